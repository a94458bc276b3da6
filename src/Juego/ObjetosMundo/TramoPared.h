// Stand-in for a fixed wall segment until the wall-segment builder is built: what a floor
// polygon's occupant reads of it.
#pragma once

#include <cstdint>

class PoligonoSuelo;
class VolColision;

class TramoPared {
public:
    float posicion[3] = {0, 0, 0};
    uint32_t angulo = 0;
    PoligonoSuelo* poligono = nullptr;
    PoligonoSuelo* poligonoAlternativo = nullptr; // when it has none of its own
    VolColision* volColision = nullptr;
};
