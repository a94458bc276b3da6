// The trap yard: the powder store with a foot trap for the sapper.
#pragma once

#include <string>

// The powder store's mission file with a foot trap in ARTIFICIERO's backpack.
std::string TextoMisionTrampasDemo();
