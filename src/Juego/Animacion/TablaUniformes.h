// The uniform names and their ids.
#pragma once

#include <cstdint>

constexpr int32_t kUniformeNinguno = 38;

// The id of a uniform name (exact); kUniformeNinguno when none.
int32_t GetIdUniforme(const char* nombre);
// The name of a uniform id; null when none.
const char* GetNombreUniforme(int32_t id);
