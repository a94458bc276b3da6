// Stand-in for the physical-state table until the posture transitions are built: the body
// measures of each physical state a pedestrian can hold, without the transition animations.
#pragma once

#include <cstdint>

struct FilaEstadoBicho {
    float altura = 0;
    float alturaCorte = 0;
    float radio = 0;
    float desplazamiento = 0;
    int32_t actividadFinal = 0; // only whether it is zero is read
};

// The row of a physical-state code; a code without a row gives all zeros.
const FilaEstadoBicho& GetFilaEstadoBicho(int32_t estadoBicho);
