// The pedestrian's sidestep toward a point (state 28): sideways at the order's speed, on the side
// chosen at the order, until a step would take it farther from the point than it stands.
#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

namespace {

float Dist3(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

} // namespace

void MotorPeaton::PasoGirarYAvanzarE() {
    if (!dueno) return;
    velocidad = GetVelocidadMax();
    pasoMov.angulo = dueno->angulo;
    pasoMov.velocidadGiro = 0;
    if (!PasoLateral(ladoDesplazar != 0) || !PasoAdmisible()) return Abortar();
    const bool alejado = Dist3(pasoMov.pos, puntoDestino) > Dist3(dueno->pos, puntoDestino);
    AplicaPosicionDestino();
    if (alejado) SetEstadoQuieto();
}
