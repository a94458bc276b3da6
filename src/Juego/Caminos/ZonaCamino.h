// Stand-in for the two zone records of the path tool until path finding is built: the fields their
// save references walk, in order.
#pragma once

#include <cstdint>

class AristaPoligono;
class PoligonoSuelo;

struct ZonaCamino {
    int32_t id = -1;
    PoligonoSuelo* poligono = nullptr;
    int32_t valorA = 0;
    int32_t valorB = 0;
    uint8_t marca = 0;
    int32_t valorC = 0;
    float punto[3] = {0, 0, 0};
};

struct ZonaCaminoB : ZonaCamino {
    AristaPoligono* arista = nullptr;
    int32_t valorD = 0;
    float puntoB[3] = {0, 0, 0};
};
