// Small geometric helpers of the floor polygons, shared by the game and the developer tools: plane
// heights, vector scaling and turning, a cable's hanging height, a rectangle test, the trace types
// of the entity overlays and the world's collections they walk.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

class Cable;
class PoligonoSuelo;
class Bicho;
class Ente;
struct GERectangulo;
template <typename T> class ListaDiferida;
template <typename T> class ListaEnlazada;

// Height of a floor polygon's surface at (x, y): c on a level polygon, else a x + b y + c.
float GetAlturaPlano(const PoligonoSuelo* p, float x, float y);

// out = s v; out may be v itself.
void Escala(Vec3& out, const Vec3& v, float s);
void Escala(Vec2& out, const Vec2& v, float s);
// v turned about the vertical axis by the angle whose cosine and sine are c and s, placed at base.
void RotaTraslada(Vec3& out, const Vec3& base, const Vec3& v, float c, float s);

// The height at which the cable hangs over node i (its z plus its height); 0 for a node it lacks.
float SumaCamposTramo(const Cable& cable, int32_t i);

// True when left <= x < left + width and top <= y < top + height.
bool PuntoEnRect(const GERectangulo& r, int32_t x, int32_t y);

// Trace types of the entity overlays: a colour word 0x00BBGGRR and a name.
struct TipoTraza {
    uint32_t color;
    const char* nombre;
};
constexpr int32_t kNumTiposTraza = 6;
constexpr int32_t kNumSubtiposTraza = 7;
extern const TipoTraza TablaTiposTraza[kNumTiposTraza];
extern const TipoTraza TablaSubtiposTraza[kNumSubtiposTraza];
// The index of the last trace type whose name matches the text without regard to case; 0 when none
// does or the text is null.
int32_t BuscaTipoTraza(const char* nombre);

// The world's characters and entes, or null while no world exists.
ListaDiferida<Bicho*>* GetColeccionBichos();
ListaEnlazada<Ente*>* GetListaEntes();
