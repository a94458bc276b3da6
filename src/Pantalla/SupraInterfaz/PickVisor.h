// What lies under a viewer's pixel: the view-space and floor points, the floor polygon and the
// nearest entity, scene object and ente found there.
#pragma once

#include <cstdint>

class Bicho;
class Ente;
class GEProyeccion;
class PoligonoSuelo;

struct PickVisor {
    float vista[2] = {};
    float mundo[3] = {};
    const GEProyeccion* proyeccion = nullptr;
    PoligonoSuelo* poligono = nullptr;
    Bicho* bicho = nullptr;
    void* objetoEscena = nullptr;
    Ente* ente = nullptr;
    int32_t datosSuelo[2] = {};
    int32_t escenario = 0;
    int32_t idVisor = -1;
};
