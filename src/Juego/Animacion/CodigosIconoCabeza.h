// The head-icon codes of the animators and the sequence rows of the icon table they show.
#pragma once

#include <cstdint>

constexpr int32_t NUM_CODIGOS_ICONO_CABEZA = 26;

// The code and the icon-table row of entry i; -1 outside 0..25.
int32_t GetCodigoIconoCabeza(int32_t i);
int32_t GetFilaIconoCabeza(int32_t i);
// The icon-table row of a head-icon code; -1 for a code the table does not know.
int32_t GetFilaCodigoIconoCabeza(int32_t codigo);
