// The squad's chores: the training ground with the small things the squad's calls and throws need.
#pragma once

#include <string>

// The training ground's mission file with a whistle in RATERO's backpack and a tow list to carry
// the dog in, a knife in LANCHERO's, cigarettes in ESPIA's, and a mirror, a bottle and dog food in
// RAVEVUR's.
std::string TextoMisionFaenasDemo();
