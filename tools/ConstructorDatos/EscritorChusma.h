// Writer of the crowd parameter file (DATA\PARAMETRICA\CHUSMA.DAT): vision, weapon and crowd types.
#pragma once

#include <string>

// The demo's crowd parameter file as structured text.
std::string TextoChusmaDemo();
