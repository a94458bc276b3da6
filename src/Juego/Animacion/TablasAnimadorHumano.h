// The human animator's tables: the animation of each turning, moving and standing kind, the gait
// class and stride of each moving kind, and the cross-fades between its four playing states.
#pragma once

#include <cstdint>

// The human animator's states, highest rank first.
enum EstadoHumano : int32_t {
    HUMANO_HERIDO = 0,
    HUMANO_LIBRE = 1,
    HUMANO_GIRO = 2,
    HUMANO_AVANCE = 3,
    HUMANO_QUIETO = 4,
};

// The gait class of the moving kinds that have none.
constexpr int32_t kClaseSinMovimiento = -1;

// How a moving kind measures the way the body went since the previous update.
enum DistanciaAvance : int32_t {
    DISTANCIA_NINGUNA,
    DISTANCIA_HORIZONTAL,
    DISTANCIA_HORIZONTAL_GIRO, // horizontal + 0.1388889 per degree turned
    DISTANCIA_3D,
    DISTANCIA_3D_GIRO, // 3D + 0.30555555 per degree turned
    DISTANCIA_ALTURA,
};

struct PasoAvance {
    float paso = 0.0f;
    bool reemplazable = false; // PASOAVANCEPORVALOR replaces the stride
    DistanciaAvance distancia = DISTANCIA_NINGUNA;
};

struct GiroHumano {
    int32_t derecha = -1; // animation states; -1 none
    int32_t izquierda = -1;
    uint32_t referencia = 0; // 0: the kind plays nothing
};

// A cross-fade: ticks 0 is a cut.
struct TransicionHumano {
    int32_t ticks = 0;
    bool sincronizada = false;
};

constexpr int32_t kMaxAvanceHumano = 65;
constexpr int32_t kMaxQuietoHumano = 35;
constexpr int32_t kMaxGiroHumano = 23;

// Each answers "nothing" (-1, no stride, kClaseSinMovimiento) for a kind outside its table.
int32_t GetAnimacionAvance(int32_t tipo);
int32_t GetClaseAvance(int32_t tipo);
PasoAvance GetPasoAvanceTipo(int32_t tipo);
int32_t GetAnimacionQuieto(int32_t tipo);
GiroHumano GetGiroHumano(int32_t tipo);
// The first record from "de" to "a" of the table between two playing states (LIBRE to QUIETO; a
// LIBRE key is an animation state, the others a kind); false when none matches.
bool BuscaTransicionHumano(int32_t estadoDe, int32_t estadoA, int32_t de, int32_t a, TransicionHumano* t);
// Records in one table, for the tests of its data.
int32_t GetNumTransicionesHumano(int32_t estadoDe, int32_t estadoA);
// Animation names of the tables that the state list lacks; 0 when every one resolves.
int32_t GetNombresDesconocidosHumano();
