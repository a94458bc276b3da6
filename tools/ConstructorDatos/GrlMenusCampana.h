// The demo's libraries of the campaign road: the players, missions, score and decorations screens
// and the mission-end pictures.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlJugadoresDemo();
std::vector<uint8_t> GrlMisionesDemo();
std::vector<uint8_t> GrlPuntosDemo();
// The decorations screen: its background "Fondo" and the lit slot image "Decoracion".
std::vector<uint8_t> GrlDecoracionesDemo();
std::vector<uint8_t> GrlIntendenciaPlusDemo();
