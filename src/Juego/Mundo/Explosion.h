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

// What an explosion of a given size leaves on the ground.
struct DatosExplosion {
    int32_t tamano;
    int32_t variante;
    int32_t nivel;
    int32_t humo; // 0: none
    uint8_t marca;
    uint8_t fuego;
    uint8_t reserva[2];
};

constexpr int32_t kNumDatosExplosion = 11;
constexpr int32_t kFuegosExplosion = 11;

// The row of a size; sizes outside 0..10 give an empty row.
const DatosExplosion& GetDatosExplosion(int32_t tamano);

// One ground effect of an explosion: the frames "<imagenes>01".. played at the position raised by
// alzado. Named effects carry a base name, variant and level; plain ones a size and a value.
struct PasoEfectoExplosion {
    const char* base = nullptr;
    const char* segundo = nullptr;
    int32_t variante = 0, nivel = 0, imagenes = 0, flag = 0;
    float tam = 0.0f;
    int32_t valor = 0;
    float alzado = 0.0f;
    bool nombrado = false;
    // The frames played.
    const char* Imagenes() const { return segundo ? segundo : base; }
};

struct PlanEfectoExplosion {
    PasoEfectoExplosion pasos[2];
    int32_t numPasos = 0;
    bool marca = false;
    int32_t humo = 0;
    bool fuego = false;
};

// Terrain bytes of the floor polygons that change an explosion's ground effects.
enum : uint8_t {
    TERRENOGRAFICO_NIEVE = 7,
    TERRENOGRAFICO_HIELO = 8,
    TERRENOGRAFICO_ORILLA = 13,
    TERRENOGRAFICO_AGUA_PROFUNDA = 14,
};

// The effects an explosion of that size shows over a floor of that terrain and ground kind.
PlanEfectoExplosion PlanificaEfectoExplosion(uint8_t terreno, uint8_t tipoSuelo, int32_t tamano);

// The ring of fires: offset x, y and the two start values of each "FUEGO".
struct FuegoExplosion {
    float dx, dy;
    int32_t valor1, valor2;
};
const FuegoExplosion& GetFuegoExplosion(int32_t i);

// The ground effects, smoke and fires of an explosion in the polygon's scenario; nothing when the
// scenario has no scene. The result of the last step run (0 when it went well).
int CreaEfectoExplosion(const float p[3], PoligonoSuelo* poligono, int32_t tamano);

class Explosion {
public:
    // Fills the explosion and marks it started, at tick 0.
    void Inicia(const float p[3], PoligonoSuelo* pol, float radioInicial, float maximo, float alcance, float crece,
                int32_t dura, int32_t kind, Bicho* fuente);
    // Grows by its growth per tick up to its maximum radius while its ticks last.
    void Crece();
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
