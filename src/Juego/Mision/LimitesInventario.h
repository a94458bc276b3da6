// Inventory limits read by name from the global parameters: units per stack, ammunition per
// weapon, rounds per magazine and pieces of cloth per uniform. 0 without parameters.
#pragma once

#include <cstdint>

class Bicho;

int32_t GetMaxFusionables(uint32_t tipo);
int32_t GetMaxMunicion(uint32_t tipo);
// Of a magazine entity, by its weapon type number; 0 for any other entity.
int32_t GetMaxMunicionCargador(const Bicho* cargador);
int32_t GetMinRetalesUniforme();
int32_t GetMaxRetalesUniforme();
