// What lies under a viewer's pixel: the view-space and floor points, the floor polygon, the
// nearest entity and selection area (scene object) and the first pickable dummy (ente) found there.
#pragma once

#include <cstdint>

class Area;
class Bicho;
class Dummy;
class GEProyeccion;
class PoligonoSuelo;

struct PickVisor {
    float vista[2] = {};
    float mundo[3] = {};
    const GEProyeccion* proyeccion = nullptr;
    PoligonoSuelo* poligono = nullptr;
    Bicho* bicho = nullptr;
    Area* objetoEscena = nullptr;
    Dummy* ente = nullptr;
    int32_t datosSuelo[2] = {};
    int32_t escenario = 0;
    int32_t idVisor = -1;
};
