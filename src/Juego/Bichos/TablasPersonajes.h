// The squad members' fixed figures: life, air, endurance, load, stun, drop height and backpack
// grid per character; approach distances and footstep noises per character and suit.
#pragma once

#include <cstdint>

class Bicho;

struct CuadriculaComando {
    int32_t ancho;
    int32_t alto;
    int32_t juegoGrafico; // 5: no grid
};

struct FilaComando {
    char nombre[32];
    uint32_t codigoAyuda;
    int32_t datoExtra;
    int32_t vida;
    float aireDificil, aireNormal, aireFacil;
    float resistenciaAgarre;
    float resistenciaFrio;
    float pesoMaximo;
    int32_t valorAturdir;
    float alturaCaida;
    CuadriculaComando cuadricula;
};

struct ParamsPersonaje {
    char nombre[32];
    float distancias[8];
};

struct RuidosPaso {
    int32_t ruidoAndarRapido, ruidoAndar, ruidoNadar, ruidoNadarRapido, ruidoAgachado;
    uint8_t marca;
};

const FilaComando* GetFilaComando(const Bicho* b);
const FilaComando* GetFilaComandoToken(const char* token);
const CuadriculaComando* GetFilaComando2(const Bicho* b);
const CuadriculaComando* GetFilaComando2Token(const char* token);
// Null without a character record or for a suit kind outside 0 to 6.
const ParamsPersonaje* GetParamsPersonaje(const Bicho* b);
const ParamsPersonaje* GetParamsPersonajeToken(const char* token);
const RuidosPaso* GetFilaParamTipo(const Bicho* b);
const RuidosPaso* GetFilaParamNombre(const char* token);

uint32_t GetDatoComando(const Bicho* b);
uint32_t GetDatoComandoToken(const char* token);
int32_t GetDatoComandoExtra(const Bicho* b);
int32_t GetDatoComandoTokenExtra(const char* token);
int32_t GetVidaComando(const Bicho* b);
int32_t GetVidaComandoToken(const char* token);
// Air at the profiles' current difficulty; 0 for an unknown difficulty.
float GetValorDificultad(const Bicho* b);
float GetValorDificultad2(const char* token);
float GetDatoComandoAgarre(const Bicho* b);
float GetDatoComandoTokenAgarre(const char* token);
float GetDatoComandoFrio(const Bicho* b);
float GetDatoComandoTokenFrio(const char* token);
float GetDatoComandoPeso(const Bicho* b);
float GetDatoComandoTokenPeso(const char* token);
int32_t GetDatoComandoAturdir(const Bicho* b);
int32_t GetDatoComandoTokenAturdir(const char* token);
float GetDatoComandoCaida(const Bicho* b);

// Distances 1 to 8; -1 without a suit row.
#define KSTV_X(N)                                                                                                      \
    float GetParamDistancia##N(const Bicho* b);                                                                        \
    float GetParamTokenDistancia##N(const char* token);
// clang-format off
KSTV_X(1) KSTV_X(2) KSTV_X(3) KSTV_X(4) KSTV_X(5) KSTV_X(6) KSTV_X(7) KSTV_X(8)
// clang-format on
#undef KSTV_X

    int32_t GetRuidoAndarRapido(const Bicho* b);
int32_t GetRuidoAndar(const Bicho* b);
int32_t GetRuidoNadar(const Bicho* b);
int32_t GetRuidoNadarRapido(const Bicho* b);
int32_t GetRuidoAgachado(const Bicho* b);
uint8_t GetMarcaTipo(const Bicho* b);
uint8_t GetFlagTipoNombre(const char* token);

inline float GetCero1() { return 0.0f; }
inline float GetCero2() { return 0.0f; }
inline float GetCero3() { return 0.0f; }
inline float GetCero4() { return 0.0f; }
