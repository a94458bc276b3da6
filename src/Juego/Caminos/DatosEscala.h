// What the path search reads of a ladder (its two sides, the two polygon edges it spans, the
// alternative arrival polygons and its length) and of a ladder access (its ladder and side).
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"

#include <cstdint>

class AristaPoligono;
class Bicho;
class PoligonoSuelo;

class DatosEscala : public DatosEspecificos {
public:
    // Side A (0) and side B (1): the polygon and the point where the ladder stands on it.
    PoligonoSuelo* poligonos[2] = {};
    float puntos[2][3] = {};
    // The first and the second spanned edge.
    AristaPoligono* aristas[2] = {};
    // A' and B': where the ladder really leads on each side, when set.
    PoligonoSuelo* alternativas[2] = {};
    float puntosAlternativos[2][3] = {};
    float longitud = 0;
    uint8_t bloqueada = 0;
};

class DatosAccesoEscala : public DatosEspecificos {
public:
    Bicho* escala = nullptr;
    // Set: the access leads to side B.
    uint8_t lado = 0;
};
