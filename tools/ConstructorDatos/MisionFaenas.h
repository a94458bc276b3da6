// The squad's chores: the training ground with the whistle, the knife and the mirror carried.
#pragma once

#include <string>

// The training ground's mission file with a whistle in RATERO's backpack and a tow list to carry
// the dog in, a knife in LANCHERO's and a mirror in RAVEVUR's.
std::string TextoMisionFaenasDemo();
