// References that mission and map data make by text: an entity by its token name, a place by
// a point and the name of its scenario.
#pragma once

#include <cstdint>

class Bicho;
class NodoMsb;
class PoligonoSuelo;

// An entity named by its token name; the pointer is what the last resolution found.
struct RefNombreBicho {
    // Looks the name up again in the world: 0 for an empty name (pointer unchanged) or when found,
    // 1 when no entity has that name (pointer null).
    int Resolve();

    Bicho* bicho = nullptr;
    char nombre[32] = {};
};

// Reads (x, y, z, scenario name) from a list node and gives the floor polygon under the point
// (null when none). 1 for an unknown scenario or a node of fewer than four elements, else 0.
int PuntoEscenarioAPoligono(const NodoMsb* nodo, PoligonoSuelo** poligono);
