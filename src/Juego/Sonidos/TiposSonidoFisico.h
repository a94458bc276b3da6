// The kinds of the world's physical sounds: one row per key with its repeat rule, and the state
// that the rule keeps per kind.
#pragma once

#include <cstdint>

struct TipoSonidoFisico {
    int32_t clave = 0;
    uint8_t repetible = 1;
    uint32_t intervalo = 0; // ms between two starts
    uint8_t sonado = 0;
    uint32_t ultimaVez = 0;
    uint8_t precargado = 0;
};

constexpr int32_t kNumTiposSonidoFisico = 345;
constexpr int32_t kTamTipoSonidoFisico = 24; // bytes of a row in the saved form

// The program's one table, built from its data the first time it is asked for.
TipoSonidoFisico* GetTablaTiposSonido();
// The first row of the key; null when the key has none.
TipoSonidoFisico* FindTipoSonido(int32_t clave);
// Back to the initial contents (keys, repeat rules; the rest 0).
void ReiniciaTablaTiposSonido();
