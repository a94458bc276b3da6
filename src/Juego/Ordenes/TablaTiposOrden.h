// The order-type table: for each of the 351 order types its name, its parameter kind (which words
// of the record it uses and how they travel packed) and its variant.
#pragma once

#include "Juego/Ordenes/Orden.h"

#include <cstdint>

struct TipoOrden {
    const char* nombre;
    int32_t indice;
    // Only the low byte is tested: the modifier byte travels packed.
    int32_t byteExtra;
    int32_t clase;
    // 1: the located points of kinds 1 and 16 carry no polygon; 2: kind 2 may name no entity.
    int32_t variante;
};

extern const TipoOrden kTablaTiposOrden[kNumTiposOrden];

// The row of a type; null outside 0..350.
const TipoOrden* GetTipoOrden(int32_t tipo);
// The type of that name (exact); -1 for none.
int32_t GetTipoOrdenDeNombre(const char* nombre);
