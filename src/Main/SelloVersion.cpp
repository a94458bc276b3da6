// The build stamp.
#include "Main/SelloVersion.h"

#include <array>

namespace {

// A stamping step after linking would fill the block; this build was not stamped.
constexpr std::array<uint8_t, kTamanoSello> BloqueSinSellar() {
    std::array<uint8_t, kTamanoSello> b{};
    for (uint8_t& c : b) c = '_';
    return b;
}
constexpr std::array<uint8_t, kTamanoSello> kBloqueSello = BloqueSinSellar();

constexpr const char* kSelloPlano = "\t900[Kestrovan HD dev] " __DATE__ " " __TIME__ " ";

} // namespace

const char* DescifraSello(const uint8_t* bloque, char* salida) {
    bool sellado = false;
    for (int32_t i = 0; i < kTamanoSello; ++i) sellado |= bloque[i] != '_';
    if (!sellado) return nullptr;
    for (int32_t i = 0; i < kTamanoSello; ++i) salida[i] = char(bloque[i] ^ kClaveSello);
    salida[kTamanoSello - 1] = 0;
    return salida;
}

const char* GetSelloEjecutable() {
    static char texto[kTamanoSello];
    const char* s = DescifraSello(kBloqueSello.data(), texto);
    return s ? s : kSelloPlano;
}
