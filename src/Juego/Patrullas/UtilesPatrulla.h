// Small helpers of the patrols: binary-angle maths, the vector sum and turn of the formation, the
// route-event code search and the notices of fixed types that a patrol gives its soldiers.
#pragma once

#include "Juego/Bichos/Aviso.h"

#include <cstdint>

namespace Angulo {
// A binary angle (2^32 units per turn, read as signed) in radians; GetSinCosRad is the engine's.
float ARadianes(uint32_t angulo);
void GetSinCos(uint32_t angulo, float& seno, float& coseno);
} // namespace Angulo

namespace Vector3 {
void Suma(float dst[3], const float a[3], const float b[3]);
// Turns v about the vertical axis: x' = c x - s y, y' = c y + s x; z is kept.
void Rota(float dst[3], const float v[3], float coseno, float seno);
} // namespace Vector3

// The entity's position with its floor polygon.
PosMundo PosDeBicho(const Bicho* b);

// Whether the value is one of the n codes (searched from the last).
bool EsEventoRuta(int32_t valor, const int32_t* codigos, uint32_t n);

// The speed a notice carries by default, which the soldier reads as his normal pace.
constexpr float kVelocidadNormalAviso = 1e8f;

// The notice's speed lives in its second data word as float bits; the posture word is its parameter.
void SetVelocidadAviso(Aviso& a, float v);
float GetVelocidadAviso(const Aviso& a);

// Notice builders: each fills the caller's notice and returns it.
Aviso& AvisoIrYGirar(Aviso& a, const PosMundo& pos, uint32_t rumbo);
Aviso& AvisoCorrerYGirar(Aviso& a, const PosMundo& pos, uint32_t rumbo);
Aviso& AvisoPosFormacion(Aviso& a, const PosMundo& pos, uint32_t valor, uint8_t corriendo, int32_t postura);
Aviso& AvisoIrAPos(Aviso& a, const PosMundo& pos);
// Running, posture 0: to the position (type 4), along the route object (type 6).
Aviso& AvisoCorrerAPos(Aviso& a, const PosMundo& pos);
Aviso& AvisoSeguirRuta(Aviso& a, Bicho* ruta);
Aviso& AvisoMirarPos(Aviso& a, const PosMundo& pos);
Aviso& AvisoDispararPos(Aviso& a, const PosMundo& pos);
Aviso& AvisoQuieto(Aviso& a, const Objetivo& objetivo);
Aviso& AvisoIrAObjetivo(Aviso& a, const Objetivo& objetivo);
Aviso& AvisoGirar(Aviso& a, uint32_t angulo);
Aviso& AvisoPostura(Aviso& a, int32_t codigo);
Aviso& AvisoTipo(Aviso& a, int32_t tipo);
