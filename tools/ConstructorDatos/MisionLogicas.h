// Missions on the harbour's map under mission logics that need nothing else of the map.
#pragma once

#include <string>

// NOCTURNA: the logic SB_NOCTURNA, where RALA and RANA bar each other.
std::string TextoMisionNocturnaDemo();
// SUBMARINO: the logic SB, with SOLDADO1 as the list MARINEROS and the flag
// FL_CHUSMA_MUERTOS his death sets.
std::string TextoMisionSubmarinoDemo();
// ALMU: the logic TU02, where ALMU ends the mission.
std::string TextoMisionAlmuDemo();
