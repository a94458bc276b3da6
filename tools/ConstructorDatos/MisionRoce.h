// The brush ROCE: the armoury's doors with a low fence across the way to the breakable door.
#pragma once

#include <string>

// CERROJO's mission file with the fence VALLA_ROCE from (590 185) to (590 215), 30 high, between
// the quay east of PU_DERRIBO and the door.
std::string TextoMisionRoceDemo();
