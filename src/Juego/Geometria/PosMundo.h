// Stand-in for a world position until the map geometry is built: a point and its floor polygon.
#pragma once

class PoligonoSuelo;

struct PosMundo {
    float x = 0, y = 0, z = 0;
    PoligonoSuelo* poligono = nullptr;
};
