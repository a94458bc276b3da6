// Stand-in for the string table until that subsystem is built: every identifier reads as its own
// four characters, so callers get a stable, recognisable text.
#pragma once

#include <cstdint>

class TablaCadenas {
public:
    int Load(const char*, const char*) { return 0; }
    void Clear() {}
    // The text of a four-character identifier (first character in the high byte); " " for 0.
    const char* GetCadena(int32_t id, int32_t* falta = nullptr);
    const char* GetCadenaNombre(const char* nombre, int32_t* falta = nullptr);
};

// Packs the first four characters of a text, first character in the high byte; 0 when empty.
int32_t EmpaquetaIdTexto(const char* texto);

extern TablaCadenas* g_TablaCadenas;
