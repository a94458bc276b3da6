// The element vocabulary of the items panel: each button, bar and control of its pages has a fixed
// id (1..165), the number saved games and the item tables store.
#pragma once

#include <cstdint>

constexpr int32_t kNumElementosItems = 166;

// The id of an element name, compared without case; 0 when it is not in the vocabulary.
int32_t GetIdElemento(const char* nombre);
// The name of an id; "Desconocido" outside 1..165.
const char* GetNombreElemento(int32_t id);
