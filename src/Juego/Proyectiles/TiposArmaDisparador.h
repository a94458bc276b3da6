// The shooting component's weapon kinds: their names and the string-table ids of their texts.
#pragma once

#include <cstdint>

class TablaCadenas;

constexpr int32_t kNumTiposArmaDisparador = 22;

int32_t GetNumTiposArmaDisparador();
// The kind's name; "" for kind 0 and for an index out of range.
const char* GetNombreTipoArma(int32_t i);
const char* GetNombreTipoArmaDisparador(int32_t i);
// The four-character text id; "ANUL" out of range.
const char* GetIdTextoTipoArma(int32_t i);
// The kind's display text from the table (g_TablaCadenas when null).
const char* GetTextoTipoArma(int32_t i, const TablaCadenas* tabla = nullptr);
