// Explosions: the kind table and the growing blast the world keeps for a few ticks, with the
// characters and doors it has already hit.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;

struct TipoExplosion {
    int32_t tipo;
    float radioInicial;
    float radioMaximo;
    float alcanceVertical;
    float crecimiento; // per tick
    int32_t duracion;  // ticks
    int32_t clase;     // 0 minor, 1 medium, 2 major
};

constexpr int32_t kNumTiposExplosion = 9;
constexpr int32_t kExplosionGranada = 4;

// The row of a kind; kinds outside the table give the last (empty) row.
const TipoExplosion& GetTipoExplosion(int32_t tipo);

class Explosion {
public:
    // Grows by its growth per tick up to its maximum radius while its ticks last.
    void Update();
    bool IsTerminada() const { return ticks >= duracion; }
    // The index of the floor polygon's sector; -1 without one.
    int32_t GetIndiceSector() const;
    // Active byte, the characters hit, radius, reach, position, polygon, causer, kind, maximum
    // radius, growth, duration and ticks. 0, or 1 when the stream failed or the saved values do
    // not make an explosion.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activa = 1;
    ListaEnlazada<Bicho*> golpeados;
    float radio = 0;
    float alcanceVertical = 0;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    Bicho* causante = nullptr;
    int32_t tipo = 0;
    float radioMaximo = 0;
    float crecimiento = 0;
    int32_t duracion = 0;
    int32_t ticks = 0;
};
