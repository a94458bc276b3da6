// The demo's libraries of the network menus: the lobby's background (partidared) and the mission choice.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlPartidaRedDemo();
// The network mission choice's background "missionsred" and its "start" button.
std::vector<uint8_t> GrlMisionesRedDemo();
