// The buoys: the harbour with a drifting sea mine and a goods train whose flat car only turns and
// takes the places it is given.
#pragma once

#include <string>

// The harbour's mission file with the sea mine MINA_DERIVA1 (the mine motor; disarmed, it drifts
// to its tow point) and the engine TREN_BOYAS pulling the flat car PLATAFORMA1 (the object motor),
// leaving on the mission event TREN.
std::string TextoMisionBoyasDemo();
