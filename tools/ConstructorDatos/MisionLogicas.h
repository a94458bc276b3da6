// Missions on the harbour's map under mission logics that need nothing else of the map.
#pragma once

#include <string>

// NOCTURNA: the logic SB_NOCTURNA, where RALA and RANA bar each other.
std::string TextoMisionNocturnaDemo();
// ALMU: the logic TU02, where ALMU ends the mission.
std::string TextoMisionAlmuDemo();
