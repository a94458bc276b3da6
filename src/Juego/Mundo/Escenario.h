// Stand-in for a scenario until the scenario record is built: the zones of its sector that it
// lists (indices into the sector's zones), and what the viewers read of it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class GEEscena;

class Escenario {
public:
    std::vector<int32_t> zonas;
    char nombre[32] = {};
    GEEscena* escena = nullptr;
    bool es3D = false;
    float zoomBase = 1.0f;
    int32_t puntoVistaDefecto = 0;
    // The angle presets of a 3D scenario: turn and tilt in degrees.
    std::vector<std::array<float, 2>> presetsAngulos;
};
