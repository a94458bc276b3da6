// Inventory limits read by name from the global parameters: units per stack, ammunition per
// weapon, rounds per magazine and pieces of cloth per uniform. A missing parameter is 0.
#pragma once

#include <cstdint>

class Bicho;

// Reads every limit again (at each mission load); until the first load the getters read the
// parameters directly.
void CargaLimitesInventario();
// Forgets the loaded values: the getters read the parameters directly again.
void OlvidaLimitesInventario();

int32_t GetMaxFusionables(uint32_t tipo);
int32_t GetMaxMunicion(uint32_t tipo);
// Of a magazine entity, by its weapon type number; 0 for any other entity.
int32_t GetMaxMunicionCargador(const Bicho* cargador);
int32_t GetMinRetalesUniforme();
int32_t GetMaxRetalesUniforme();
