// Stand-in for the storm ambience until the ambient sound subsystem is built: its kind, intensity
// and wind, which the scene and the weather effects read, and a per-tick step that does nothing.
#pragma once

#include <cstdint>

class AmbienteTormenta {
public:
    enum { TIPO_NINGUNO = 0, TIPO_NIEVE = 1, TIPO_LLUVIA = 2 };

    void Update() { ticks++; }

    int32_t tipo = TIPO_NINGUNO;
    float intensidad = 0.0f; // 0 to 1
    float viento = 0.0f;     // -1 to 1
    uint32_t ticks = 0;
};
