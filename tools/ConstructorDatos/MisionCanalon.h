// The gutter CANALON: the climbing ground with a window of the house's upper floor to jump out of
// onto the gutter beside it.
#pragma once

#include <string>

// ESCALADA's mission file with the window VE_CANALON (1210 420 100) on the house's west wall, its
// gutter foot (1196 420 100) on the gutter cable CANALON_CASA, and COMANDO knowing the gutter exit;
// the crate ESCONDITE_ENTRENO holds three and is in the collision list.
std::string TextoMisionCanalonDemo();
