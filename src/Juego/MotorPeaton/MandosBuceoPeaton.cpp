// The diving control: a diver steered directly (state 30) by thrust, turn and rise or sink
// controls, started by the control's speeds and ended by clearing it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

#include <algorithm>
#include <cmath>

bool MotorPeaton::SetVelocidadVehiculo(uint32_t giro, float adelante, float atras, float, float) {
    if (desactivado || !IniciaControlDirecto()) return false;
    velAngular = giro;
    giroBuceo() = avanceBuceo() = subidaBuceo() = 0;
    velNadoRapido = adelante;
    velNadoAtras = atras;
    if (dueno) anguloDestino = dueno->angulo;
    nuevoPunto = 1;
    EntraEstado30();
    return true;
}

bool MotorPeaton::TestAndClearFlag10() { return Motor::TestAndClearFlag10(); }

bool MotorPeaton::MandoBuceo() {
    if (IsSobrecargado()) {
        EntraEstado33();
        return false;
    }
    return (flags & kControlDirecto) != 0;
}

float& MotorPeaton::VelocidadMandoBuceo() { return mandoLatch ? velNadoAtras : velNadoRapido; }

void MotorPeaton::OrdenAvanzar() {
    if (!MandoBuceo()) return;
    EntraEstado30();
    mandoLatch = mandos[3];
    VelocidadMandoBuceo() = std::fabs(VelocidadMandoBuceo());
    avanceBuceo() = 1;
}

// The backward choice for this tick's thrust.
void MotorPeaton::OrdenModoA() { mandos[3] = 1; }

// Letting the thrust go changes nothing for a pedestrian.
void MotorPeaton::OrdenRetroceder() { MandoBuceo(); }

void MotorPeaton::GiroMandoBuceo(bool positivo) {
    if (!MandoBuceo()) return;
    EntraEstado30();
    giroBuceo() = 1;
    const bool haciaDelante = VelocidadMandoBuceo() >= 0;
    const uint32_t magnitud = int32_t(velAngular) < 0 ? 0u - velAngular : velAngular;
    velAngular = positivo == haciaDelante ? magnitud : 0u - magnitud;
}

void MotorPeaton::OrdenGiroPositivo() { GiroMandoBuceo(true); }
void MotorPeaton::OrdenGiroNegativo() { GiroMandoBuceo(false); }

void MotorPeaton::OrdenAccionA() {
    if (!MandoBuceo()) return;
    EntraEstado30();
    subidaBuceo() = 1;
    velVertical = std::min(velVertical + 0.2f, 2.0f);
}

void MotorPeaton::OrdenAccionB() {
    if (!MandoBuceo()) return;
    EntraEstado30();
    subidaBuceo() = 1;
    velVertical = std::max(velVertical - 0.2f, -2.0f);
}
