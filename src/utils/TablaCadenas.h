// Stand-in for the string table until that subsystem is built.
#pragma once

#include <cstdint>

class TablaCadenas {
public:
    int Load(const char*, const char*) { return 0; }
    void Clear() {}
    const char* GetCadena(uint32_t) const { return ""; }
};

extern TablaCadenas* g_TablaCadenas;
