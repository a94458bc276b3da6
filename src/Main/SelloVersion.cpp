// The build stamp.
#include "Main/SelloVersion.h"

// Turns the build's block into readable text by XOR with a one-byte key, falling back to a plain
// line when the block is all '_'.
const char* DescifraSello(const uint8_t* bloque, char* salida) {
    bool sellado = false;
    for (int32_t i = 0; i < kTamanoSello; ++i) sellado |= bloque[i] != '_';
    if (!sellado) return nullptr;
    for (int32_t i = 0; i < kTamanoSello; ++i) salida[i] = char(bloque[i] ^ kClaveSello);
    salida[kTamanoSello - 1] = 0;
    return salida;
}

std::string SelloPlano(const char* fecha) { return std::string("\t900[Kestrovan HD dev] ") + fecha + " "; }

const char* GetSelloEjecutable() {
    static char texto[kTamanoSello];
    // Static, so the returned c_str stays valid after the call.
    static const std::string plano = SelloPlano(g_FechaSello);
    const char* s = DescifraSello(g_BloqueSello, texto);
    return s ? s : plano.c_str();
}
