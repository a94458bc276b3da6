// The river bank: the harbour with an enemy lorry and an enemy patrol boat on rail patrols, and a
// shark with its figure.
#pragma once

#include <string>

// The harbour's mission file with the lorry CAMION_RAIL1 driven by CONDUCTOR_CAMION1 along the
// yard's track, the patrol boat PATRULLERA1 piloted by PILOTO1 up the basin once the mission event
// RIOS fires, and the shark TIBURON1 on its round in the basin, wearing its own figure.
std::string TextoMisionRiberaDemo();

// RIBERA with an enemy tank in the lorry's place: TANQUE_ALEMAN1 on the yard's track, driven by
// CONDUCTOR_TANQUE1 east along it; he and the patrol boat's pilot turn their turrets on a hostile
// they see and fire.
std::string TextoMisionCanoneraDemo();
