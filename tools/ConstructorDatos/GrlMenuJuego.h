// The demo's libraries of the in-game menu and of the load-game and save-game screens.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlMenuJuegoDemo();
std::vector<uint8_t> GrlCargarPartidaDemo();
std::vector<uint8_t> GrlGrabarPartidaDemo();
