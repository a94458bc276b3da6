// Where an approach stops, by the physical state.
#include "Juego/Bichos/Bicho.h"

namespace {

// Physical states with their own approach.
constexpr uint32_t kNadando = 5, kBuceando = 6, kAgachado = 11, kTumbado = 17, kLlevandoAlgo = 27;
constexpr uint32_t kUltimoEstado = 42;

} // namespace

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
