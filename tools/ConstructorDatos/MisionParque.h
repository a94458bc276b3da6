// The vehicle park: the training ground with a jeep on the quay before the squad, its wheels and body
// driven by its animation manager, and a time bomb at its tail that leaves it a burnt-out wreck.
#pragma once

#include <string>

// The training ground's mission file with the jeep JEEP_PARQUE and the bomb BOMBA_PARQUE.
std::string TextoMisionParqueDemo();

// The training ground's mission file with the quay's gun CANION1 ended by a bomb's blast: the bomb
// BOMBA_CANION beside it, set off by the mission event OBUS.
std::string TextoMisionObusDemo();
