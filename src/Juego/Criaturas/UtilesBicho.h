// Small stateless helpers over entities shared by the user actions, behaviours and interface.
#pragma once

#include <cstdint>

class Bicho;

// The life icon level of a character: 0 healthy or without a record (and out of action on a
// harder difficulty), 1 and 2 for an empty first or second gauge, else 0, 3 or 4 by thirds of
// the life points.
int32_t GetNivelVida(const Bicho* b);

// The first visible held item of the type; when found, its follow-the-holder byte takes the
// value. Null for no holder, no contents or no such item.
Bicho* FindContenidoMarca(Bicho* contenedor, uint32_t tipo, uint8_t sigue);
// When the holder's contents list the item, its follow-the-holder byte takes the value.
void MarcaContenido(Bicho* contenedor, Bicho* objeto, uint8_t sigue);
// Sorts fixed-size records in place by an unsigned byte key (selection sort: among equal keys
// the earliest is taken first).
void OrdenaPorByte(void* registros, int32_t tamano, int32_t num, int32_t offsetClave, bool ascendente);
