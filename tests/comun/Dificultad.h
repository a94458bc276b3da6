// Tests that read difficulty-dependent data set the current difficulty here, as the profiles do
// when the player's difficulty changes.
#pragma once

#include "utils/ParserMsb.h"

inline void FijaDificultadPrueba(int32_t dificultad) { ParserMsb::SetDificultad(dificultad); }
