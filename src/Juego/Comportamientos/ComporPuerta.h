// Stand-in for the door behaviour until the scenery behaviours are built: its two door edges and
// the floor polygons on its two sides.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class AristaPoligono;
class PoligonoSuelo;

class ComporPuerta : public Compor {
public:
    AristaPoligono* aristas[2] = {};
    PoligonoSuelo* poligonos[2] = {};
};
