// The demo's libraries of the network menus: the lobby's background (partidared).
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlPartidaRedDemo();
