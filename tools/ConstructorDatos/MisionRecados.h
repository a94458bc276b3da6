// The squad's errands: the training ground with a slingshot, an item to set down and a sea mine.
#pragma once

#include <string>

// The training ground's mission file with a slingshot in RATERO's backpack, a hand mirror RAVEVUR
// can set down, and a sea mine floating in the water off the quay's shore for LANCHERO.
std::string TextoMisionRecadosDemo();
