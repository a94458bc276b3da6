// The saved form of a path node and of a path-leg entry: the fields their save references walk, in
// order. A node's exit sub-edge and position in path are not saved.
#pragma once

#include "Juego/Caminos/NodoCamino.h"

#include <cstdint>
#include <cstring>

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

    void DeNodo(const NodoCamino& n) {
        id = n.tipo, poligono = n.objeto, valorA = n.indice, valorB = n.aristaSalida, marca = n.marca, valorC = n.modo;
        std::memcpy(punto, n.palabras, sizeof(punto));
    }
    // Into a cleared node: the fields that are not saved keep their cleared values.
    void ANodo(NodoCamino& n) const {
        n.Reset();
        n.tipo = id, n.objeto = poligono, n.indice = valorA, n.aristaSalida = valorB, n.marca = marca, n.modo = valorC;
        std::memcpy(n.palabras, punto, sizeof(punto));
    }
};

struct ZonaCaminoB : ZonaCamino {
    AristaPoligono* arista = nullptr;
    int32_t valorD = 0;
    float puntoB[3] = {0, 0, 0};
};
