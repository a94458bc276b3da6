// The demo's libraries of the options hub, of the video, sound and game options screens and of the
// keyboard configuration.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlOpcionesDemo();
std::vector<uint8_t> GrlOpcionesVideoDemo();
std::vector<uint8_t> GrlOpcionesSonidoDemo();
std::vector<uint8_t> GrlOpcionesJuegoDemo();
std::vector<uint8_t> GrlConfTecladoDemo();
