// What a character carries by its model: the weapon items by owner and weapon code, the uniform
// item and help code of a model name, and the creation of those items in a character's inventory.
#pragma once

#include <cstddef>
#include <cstdint>

class Bicho;

// The item type of the grenadier's grenade.
constexpr int32_t kTipoGranadaGranadero = 92;

// The owner key of the weapon item table: 9 enemy (17 Japanese), 5 ally, +1 for a crowd member;
// (1 + crowd) | 0x20000000 for any other side; 0x30000000 without owner; marca is ORed in last.
uint32_t GetClaveArmaBando(const Bicho* bicho, bool japones, uint32_t marca);

// The item macro name of the weapon code for the owner, "ERROR ARMAINVENTARIO" without a row.
const char* GetNombreItemArmaBando(const Bicho* bicho, int32_t arma, bool japones, uint32_t marca);
// The item type of that row, 0 without one.
int32_t GetTipoItemArmaBando(const Bicho* bicho, int32_t arma, bool japones, uint32_t marca);
// The weapon code of the owner's row for an item type, 0 without one.
int32_t GetCodigoArmaBando(const Bicho* bicho, int32_t tipoItem, bool japones, uint32_t marca);
// The item type of the model's weapon for the owner's side (no Japanese key); 0 when unknown.
int32_t GetNombreArmaBando(const Bicho* bicho, const char* nombreModelo);

// The uniform item name of a model into the buffer (always terminated); false when the model is
// unknown or wears none.
bool GetNombreUniformeArma(char* buffer, size_t longitud, const char* nombreModelo);
// The four-character help code of a model: the help-code table first, then the model tables.
uint32_t GetIndiceArma(const char* nombreModelo);
int32_t GetTipoArmaPorNombre(const char* nombreModelo);

// Creates the weapon item for the owner and puts it into its contents; true on failure.
bool DaArmaInventario(Bicho* bicho, int32_t arma, bool japones, Bicho** salida, uint32_t marca);
// Gives the model's weapon; tieneArma says whether the model has one. True when the model is
// unknown or the item could not be made.
bool DaArmaABicho(Bicho* bicho, const char* nombreModelo, bool* tieneArma);

// Creates an item from its macro for the owner, with token prefijo + the owner's token, at the
// owner's position, registered in the world lists of mascara and put into its contents. Null when
// a name holds a character a macro text cannot carry, or nothing could be made.
Bicho* CreaItemPortado(Bicho* dueno, const char* macro, const char* prefijo, uint32_t mascara);
