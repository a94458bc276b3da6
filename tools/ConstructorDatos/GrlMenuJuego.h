// The demo's library of the in-game menu.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlMenuJuegoDemo();
