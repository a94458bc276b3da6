// The entity's named codes: type codes (TPB_), backpack icon codes, grid graphic sets and the
// companion icon that the inventory loads beside an item's own.
#pragma once

#include <cstdint>

constexpr uint32_t kNumTiposBicho = 130;    // codes 0..129; 128 and 129 have no name
constexpr uint32_t kTipoBichoNinguno = 130; // FindTipoBichoNombre of an unknown name
constexpr uint32_t kNumIconosCuad = 112;    // 112 means none
constexpr uint32_t kNumGraficosCuad = 5;    // 5 means none

// Type codes the entity code itself tests.
enum : uint32_t {
    TPB_NULO = 0,
    TPB_VENTANA = 1,
    TPB_PUERTA = 2,
    TPB_ESCALA = 3,
    TPB_VALLA = 4,
    TPB_ESCALA_ENROLLABLE = 70,
    TPB_GANCHO = 105,
    TPB_ACCESOESCALA = 54,
    TPB_ACCESO_CABLE = 18,
    TPB_TRAMPOLIN = 21,
    TPB_POSTE = 53,
    TPB_ALAMBRADA = 31,
    TPB_CHUSMA = 28,
    TPB_SOLDADO = 30,
    TPB_NINO = 46,
    TPB_VEHICULO = 23,
    TPB_PATRULLERO = 8,
    TPB_ANIMAL = 22,
    TPB_MORSA = 74,
    TPB_PINGUINO = 75,
    TPB_MUNECO = 86,
    TPB_SENUELO = 5,
    TPB_ACTIVADOR = 93,
    TPB_ASIENTO = 101,
    TPB_ASCENSOR = 33,
    TPB_GLOBOAEROSTATICO = 114,
    TPB_ASIENTOESCONDITE = 104,
    TPB_CHICHINABO = 123,
    TPB_COCODRILO = 124,
    TPB_COMIDA_PERRO = 59,
    TPB_COMIDA_PERRO_NARCOTIZADA = 113,
    TPB_TRAMPA_FOSO = 73,
    TPB_VALLA_ELECTRIFICABLE = 91,
    // Items.
    TPB_PISTOLA = 11,
    TPB_RIFLE = 12,
    TPB_RIFLE_FRANCO = 13,
    TPB_CUCHILLO = 14,
    TPB_BOMBA = 6,
    TPB_BOMBA_ACT = 7,
    TPB_TENAZAS = 32,
    TPB_SOPLETE = 34,
    TPB_CARGADOR = 16,
    TPB_BOTELLA = 17,
    TPB_TABACO = 19,
    TPB_BOTIQUIN = 29,
    TPB_LANZALLAMAS = 35,
    TPB_BAZOOKA = 36,
    TPB_GRANADA = 37,
    TPB_MINA = 39,
    TPB_MINACONTRACARRO = 40,
    TPB_MINA_SUBMARINA = 45,
    TPB_JERINGUILLA = 49,
    TPB_MOLOTOV = 55,
    TPB_METRALLETA = 56,
    TPB_ARPON = 61,
    TPB_TRAJEGENERICO = 80,
    TPB_AMPOLLA = 82,
    TPB_TIRACHINAS = 84,
    TPB_LATA_COMIDA = 94,
    TPB_NARCOTICOS = 98,
    TPB_CAJADEBOTELLAS = 99,
    TPB_BOTELLA_NARCOTIZADA = 112,
    TPB_BOMBA_HUMO = 103,
    TPB_TRAPOS = 107,
    TPB_BOMBA_GAS = 109,
    TPB_EXPLOSION_GAS = 110,
    TPB_BOMBA_RETARDO = 117,
    TPB_ESCALA_SABANA = 122,
    TPB_DOCS_ZEZIDIV = 125,
    // Fire and scenery effects.
    TPB_LLAMA = 41,
    TPB_COLUMNAHUMO = 106,
    TPB_SPRITE_CON_RUTA = 108,
    TPB_EXPLOSION_MOLOTOV = 119,
    TPB_FOGATA = 120,
    TPB_NOTIFICADOR_IMPACTO = 121,
    TPB_BOYA = 126,
    // Locks and what opens them.
    TPB_CAJAFUERTE = 20,
    TPB_CAJA = 43,
    TPB_GANZUA = 48,
    TPB_PUERTASECTOR = 52,
    TPB_LLAVE = 83,
};

// Null outside 0..127.
const char* NombreTipoBicho(uint32_t tipo);
// Any case; kTipoBichoNinguno when none.
uint32_t FindTipoBichoNombre(const char* nombre);

// Null outside 0..111.
const char* NombreIconoCuad(uint32_t icono);
// The first code of that name, any case; kNumIconosCuad when none.
uint32_t FindIconoCuad(const char* nombre);
// The companion icon of an icon code; kNumIconosCuad when it has none.
uint32_t GetIconoCuadTipo(uint32_t icono);

// The main library of a grid graphic set; null outside 0..4.
const char* NombreGraficoCuad(uint32_t grafico);
// Its extra library: empty for sets 0 and 1; null outside 0..4.
const char* GetGraficoCuad(uint32_t grafico);
// The first set whose main library has that name, any case; kNumGraficosCuad when none.
uint32_t FindGraficoCuad(const char* nombre);
