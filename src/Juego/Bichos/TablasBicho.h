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
    TPB_ALAMBRADA = 31,
    TPB_CHUSMA = 28,
    TPB_SOLDADO = 30,
    TPB_NINO = 46,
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
