// ESCALERILLA: the climbing ground with COMANDO carrying a roll-up ladder.
#pragma once

#include <string>

// ESCALADA's mission file with the roll-up ladder ESCALERILLA1 in COMANDO's backpack.
std::string TextoMisionEscalerillaDemo();
