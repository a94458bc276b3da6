// The follower's motor orders through the motor base's current interface.
#include "Juego/Caminos/OrdenesMotor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Partida/EstadoPartida.h"

void MotorIrA(Bicho* b, const float punto[3], PoligonoSuelo* poligono, float velocidad, uint32_t flags, int32_t tipo) {
    if (!b || !b->motor || !punto) return;
    (void)velocidad;
    b->motor->SetDestino(poligono, punto, uint32_t(b->angulo), int(flags), tipo);
}

int32_t MotorGetEstado(const Bicho* b) { return b && b->motor ? b->motor->GetEstado() : 0; }
void MotorStop(Bicho* b) {
    if (b && b->motor) b->motor->Stop();
}
void MotorFrenar(Bicho* b) {
    if (b && b->motor) b->motor->Parar();
}
void MotorSetPuedeApartarse(Bicho*, int32_t) {}
bool MotorIsEstadoInterrumpible(const Bicho*) { return false; }
void MotorTerminaTransicion(Bicho*) {}

// The session's frame stamp, which the game screen sets before each tick.
int32_t GetContadorTicksCaminos() { return GetEstadoPartida().cuadro; }
void SetContadorTicksCaminos(int32_t ticks) { GetEstadoPartida().cuadro = ticks; }
