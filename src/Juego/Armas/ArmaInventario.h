// Weapon and uniform items made in a character's inventory from the weapon item table.
#pragma once

#include <cstdint>

class Bicho;

// The item type of the grenadier's grenade.
inline constexpr int32_t kTipoGranadaGranadero = 92;

// Creates the weapon item for the owner and puts it into its contents; true on failure.
bool DaArmaInventario(Bicho* bicho, int32_t arma, bool japones, Bicho** salida, uint32_t marca);
// Gives the model's weapon; tieneArma says whether the model has one. True when the model is
// unknown or the item could not be made.
bool DaArmaABicho(Bicho* bicho, const char* nombreModelo, bool* tieneArma);

// Creates an item from its macro for the owner, with token prefijo + the owner's token, at the
// owner's position, registered in the world lists of mascara and put into its contents. Null when
// a name holds a character a macro text cannot carry, or nothing could be made.
Bicho* CreaItemPortado(Bicho* dueno, const char* macro, const char* prefijo, uint32_t mascara);
