// The demo's game screen data: the progress screen's library, the terminal and portrait
// libraries, the harbour mission's loading screen and its mission file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> GrlProgresoDemo();
// Writes every file of the game screen below the demo folder; 0 on success.
int EscribePartidaDemo(const std::string& dir);
