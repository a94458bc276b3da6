// Small helpers shared by the pedestrian's move orders and walking steps.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"

#include <cstdint>

class AristaPoligono;
class ComporVentana;
class Sector;

namespace andar {

inline constexpr uint32_t kGiroCorrer = 178956970; // 15 degrees a tick
inline constexpr uint32_t kGiroAndar = 95443717;   // 8 degrees a tick
inline constexpr float kLimitePeldano = 10.0f;     // the highest edge a step crosses

inline Sector* SectorDueno(const Bicho* b) { return b && b->poligono ? b->poligono->GetSector() : nullptr; }

// Squared horizontal distance.
inline float Dist2(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1];
    return x * x + y * y;
}

// Physical states the hanging, window and facade moves set.
inline constexpr int32_t kEstadoColgado = 3;
inline constexpr int32_t kEstadoCayendo = 8;
inline constexpr int32_t kEstadoPorVentana = 21;
inline constexpr int32_t kEstadoJuntoVentana = 22;
inline constexpr int32_t kEstadoEsquinaFachada = 36;
inline constexpr int32_t kEstadoEnFachada = 37;
// Idle request code of the hanging pose on a facade.
inline constexpr int32_t kQuietoFachada = 30;

// The edge's unit normal pointing into its own polygon; false for an edge without length.
bool NormalInterior(const AristaPoligono* a, float n[2]);

// The floor polygon under a point on a facade, looked up in the sector of `desde` 15 above it.
PoligonoSuelo* PoligonoEnFachada(const PoligonoSuelo* desde, const float* p);

// The window behaviour of a window entity; null for anything else.
ComporVentana* VentanaDe(Bicho* v);

} // namespace andar
