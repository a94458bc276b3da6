// A world position: a point and the floor polygon it stands on (its sector is the polygon's).
#pragma once

class PoligonoSuelo;

struct PosMundo {
    float x = 0, y = 0, z = 0;
    PoligonoSuelo* poligono = nullptr;
};
