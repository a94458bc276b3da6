// The stable: the harbour with mounts the squad rides, a tank of every kind and a Japanese lorry.
#pragma once

#include <string>

// The harbour's mission file with the horse CABALLO1 and the elephant ELEFANTE1 in the yard, a row
// of tanks of the further kinds and the lorry CAMION_JAPO1.
std::string TextoMisionCuadraDemo();
