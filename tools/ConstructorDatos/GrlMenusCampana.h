// The demo's libraries of the campaign road: the players, missions and score screens and the
// mission-end pictures.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlJugadoresDemo();
std::vector<uint8_t> GrlMisionesDemo();
std::vector<uint8_t> GrlPuntosDemo();
std::vector<uint8_t> GrlIntendenciaPlusDemo();
