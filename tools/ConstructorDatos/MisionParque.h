// The vehicle park: the training ground with a jeep on the quay before the squad, its wheels and body
// driven by its animation manager, and a time bomb at its tail that leaves it a burnt-out wreck.
#pragma once

#include <string>

// The training ground's mission file with the jeep JEEP_PARQUE and the bomb BOMBA_PARQUE.
std::string TextoMisionParqueDemo();
