// The driver's seat: the engine states of driving, drive orders and key steering.
#include "Juego/Comportamientos/ComporAsientoConductor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "utils/StreamGrabacion.h"

namespace {
using GEV = GestorEstadosVehiculo;
}

// Translates the driver's orders into motor commands and matching engine states. Enlazado copies
// the speeds and borrows the engine-state manager from the tank's data; the pointer is only
// dropped here, never deleted. Sitting down starts the engine and getting up shuts it off, while
// MensajePropio handles driving to a point, stopping and key steering in between. Most steps
// accept a missing manager or motor and do the rest.
void ComporAsientoConductor::Libera() {
    estados = nullptr;
    Compor::Libera();
}

int ComporAsientoConductor::Init(NodoMsb* p) {
    estados = nullptr, velNormal = velRapida = 0, velGiro = 0, controlDirecto = 0;
    return ComporAsientoInterior::Init(p);
}

// Needs datos to be set. The speeds are copies, so later changes in the tank's data do not reach
// the seat until it is linked again.
void ComporAsientoConductor::Enlazado() {
    velNormal = datos->velNormal, velRapida = datos->velRapida, velGiro = datos->velGiro;
    estados = datos->estados;
}

void ComporAsientoConductor::Sentado() {
    if (estados) estados->CambiaEstado(GEV::ST_ARRANCANDO);
}

void ComporAsientoConductor::Levantado() {
    if (estados) estados->CambiaEstado(GEV::ST_APAGANDO);
}

// Brings the engine back to idle when a fast drive ends, that is, when the motor reports state 2
// or 3. ST_MOVIENDOSE is not watched here.
void ComporAsientoConductor::Ocupado() {
    if (!estados || estados->GetEstado() != GEV::ST_MOVIENDOSE_RAPIDO || !tanque || !tanque->motor) return;
    const int32_t e = tanque->motor->GetEstado();
    if (e == 2 || e == 3) estados->CambiaEstado(GEV::ST_RALENTI);
}

// Expects at least six bytes. A set t[4] drops the whole message, leaving the motor's flags and
// the engine state as they were.
void ComporAsientoConductor::Teclas(const uint8_t* t) {
    if (t[4]) return;
    int32_t flags = 0;
    if (t[2]) flags |= 0x1;
    if (t[3]) flags |= 0x2;
    if (t[0]) flags |= 0x4;
    if (t[1]) flags |= 0x8;
    if (t[5]) flags |= 0x40;
    if (estados) {
        // Only the low four bits count as movement. t[0] with t[5] gives 0x44 and the fast state;
        // t[5] alone gives 0x40, which counts as no movement.
        if (flags & 0xF)
            estados->CambiaEstado(t[5] ? GEV::ST_MOVIENDOSE_RAPIDO : GEV::ST_MOVIENDOSE);
        else if (estados->GetEstado() != GEV::ST_ARRANCANDO)
            estados->CambiaEstado(GEV::ST_RALENTI);
    }
    if (tanque->motor) tanque->motor->SetFlagsMovimiento(flags);
}

// tanque is used unchecked, so the caller must have linked the seat to its tank first.
void ComporAsientoConductor::MensajePropio(int32_t evento, intptr_t parametro) {
    Motor* m = tanque->motor;
    switch (evento) {
        case EV_IR_A: {
            const auto* d = reinterpret_cast<const Destino*>(parametro);
            if (!d) return;
            if (m) m->SetDestinoVehiculo(d->pos, d->rapido ? velRapida : velNormal, d->rapido);
            if (estados) estados->CambiaEstado(d->rapido ? GEV::ST_MOVIENDOSE_RAPIDO : GEV::ST_MOVIENDOSE);
            return;
        }
        case EV_PARA:
            if (!estados) return;
            // The range test relies on the moving states being consecutive in the enum. An engine
            // that is starting, idling or shutting down is left alone.
            if (const int32_t e = estados->GetEstado();
                e >= GEV::ST_MOVIENDOSE && e <= GEV::ST_MOVIENDOSE_SUPER_RAPIDO) {
                if (m) m->Stop();
                estados->CambiaEstado(GEV::ST_RALENTI);
            }
            return;
        case EV_CONTROL_DIRECTO:
            controlDirecto = 1;
            if (m) m->SetVelocidadVehiculoB(velNormal, velRapida, velGiro);
            return;
        case EV_FIN_CONTROL:
            controlDirecto = 0;
            if (m) m->TestAndClearFlag10();
            return;
        case EV_TECLAS:
            if (parametro) Teclas(reinterpret_cast<const uint8_t*>(parametro));
            return;
        default: return;
    }
}

// The manager pointer is not saved, since it belongs to the tank's data.
bool ComporAsientoConductor::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaFloat(grabar, velNormal);
    s->SerializaFloat(grabar, velRapida);
    s->SerializaUint32(grabar, velGiro);
    s->SerializaUint8(grabar, controlDirecto);
    return !s->HayError();
}
