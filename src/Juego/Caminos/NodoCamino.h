// The element of a path: what a search node stands for (a floor polygon or a passage taken from
// one) and the edge through which the path leaves it.
#pragma once

#include <cstdint>

class PoligonoSuelo;

enum : int32_t {
    NODO_POLIGONO = 0,
    NODO_AUTOTRANSFER = 1,
    NODO_ESCALA_ARISTA = 2,
    NODO_ESCALA_REGISTRO = 3,
    NODO_TRANSFER = 4,
    NODO_PUERTA_INTERIOR = 5,
    NODO_NINGUNO = 6,
    NODO_VALLA = 7,
    NODO_ENCARAMARSE = 8,
    NODO_SALTO = 9,
};

struct NodoCamino {
    int32_t tipo = NODO_POLIGONO;
    PoligonoSuelo* objeto = nullptr;
    int32_t libre = -1;
    // The crossed edge (kinds 2, 8, 9), register entry (3) or fence entry (7) of the object.
    int32_t indice = -1;
    int32_t aristaSalida = -1;
    int32_t subaristaSalida = -1;
    int32_t posicion = 0;
    // Path legs reuse these: posture point flag, posture kind and the point.
    uint8_t marca = 0;
    int32_t modo = 2;
    int32_t palabras[3] = {};

    void Reset() { *this = NodoCamino(); }
    // Floor polygon kinds: expanded alike, and 0 and 1 can be a goal.
    bool IsPoligono() const {
        return tipo == NODO_POLIGONO || tipo == NODO_AUTOTRANSFER || tipo == NODO_PUERTA_INTERIOR;
    }
};
