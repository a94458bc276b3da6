// Approach distances: per character from the parameter tables, else by type.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasPersonajes.h"

namespace {

constexpr uint32_t kPatrullero = 8, kSoldado = 30, kMorsa = 74, kPinguino = 75, kMuneco = 86, kCocodrilo = 124;

float DistanciaPorTipo(uint32_t tipo, int32_t n) {
    switch (tipo) {
        case kPatrullero:
        case kSoldado: return n == 8 ? 2.0f : 3.0f;
        case kMorsa:
        case kPinguino: return n == 8 ? -1.0f : 2.5f;
        case kMuneco: return n == 4 ? 5.0f : n == 5 ? 9.0f : n == 8 ? 5.0f : 15.0f;
        case kCocodrilo: return n == 8 ? -1.0f : 6.0f;
        default: return -1.0f;
    }
}

// Physical states with their own approach.
constexpr uint32_t kNadando = 5, kBuceando = 6, kAgachado = 11, kTumbado = 17, kLlevandoAlgo = 27;
constexpr uint32_t kUltimoEstado = 42;

} // namespace

float Bicho::GetDistanciaAprox(int32_t n) const {
    if (n < 1 || n > 8) return -1.0f;
    if (const ParamsPersonaje* p = GetParamsPersonaje(this)) return p->distancias[n - 1];
    return DistanciaPorTipo(tipo, n);
}

float Bicho::GetDistanciaAproximacion(bool corriendo) const {
    if (tipoMotor < 1 || tipoMotor > kUltimoEstado) return 0.0f;
    switch (tipoMotor) {
        case kNadando: return corriendo ? GetDistanciaAprox5() : GetDistanciaAprox4();
        case kBuceando: return corriendo ? GetDistanciaAprox7() : GetDistanciaAprox6();
        case kAgachado:
        case kTumbado: return GetDistanciaAprox3();
        case kLlevandoAlgo: return GetDistanciaAprox1();
        default: return corriendo ? GetDistanciaAprox2() : GetDistanciaAprox1();
    }
}
