// The follower's motor orders through the motor base's current interface.
#include "Juego/Caminos/OrdenesMotor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/Motor.h"

namespace {
int32_t g_ticks = 0;
} // namespace

void MotorIrA(Bicho* b, const float punto[3], PoligonoSuelo* poligono, float velocidad, uint32_t flags, int32_t tipo) {
    if (!b || !b->motor || !punto) return;
    (void)velocidad;
    b->motor->SetDestino(punto, poligono, b->angulo, nullptr, int(flags), tipo);
}

int32_t MotorGetEstado(const Bicho* b) { return b && b->motor ? b->motor->GetEstado() : 0; }
void MotorStop(Bicho*) {}
void MotorFrenar(Bicho*) {}
void MotorSetPuedeApartarse(Bicho*, int32_t) {}
bool MotorIsEstadoInterrumpible(const Bicho*) { return false; }
void MotorTerminaTransicion(Bicho*) {}

int32_t GetContadorTicksCaminos() { return g_ticks; }
void SetContadorTicksCaminos(int32_t ticks) { g_ticks = ticks; }
