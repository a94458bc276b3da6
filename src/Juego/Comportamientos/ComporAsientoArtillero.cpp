// The gunner's seat: aiming the turret with its sound, and the cannon shot once the turret stops.
#include "Juego/Comportamientos/ComporAsientoArtillero.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporInteriorVehiculo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

// Turns an aim order into a turret movement followed by one cannon shot. Mensaje accepts an entity
// or a point while the seat is occupied, and Apunta sets the turret's target and marks the shot as
// pending. Ocupado then holds it until the turret has stopped, fires and clears the mark. The
// target is copied when the order arrives, so an entity that moves afterwards is not followed, and
// a newer order replaces a waiting one.
int ComporAsientoArtillero::Init(NodoMsb* p) {
    reserva = 0, disparoPendiente = 0, objetivo[0] = objetivo[1] = objetivo[2] = 0;
    return ComporAsientoInterior::Init(p);
}

void ComporAsientoArtillero::Apunta(const float p[3]) {
    ControlGiro* torreta = datos->torreta;
    if (!torreta) return;
    const double rad = std::atan2(double(p[1]) - double(tanque->pos[1]), double(p[0]) - double(tanque->pos[0]));
    // A full turn is 2^32, so pi maps to 2^31 and the subtraction wraps by itself. A target
    // straight along +y gives 0x40000000; with the tank at 0x80000000 the result is 0xC0000000,
    // three quarters of a turn. The step through int64_t keeps negative angles defined.
    const uint32_t relativo = uint32_t(int64_t(rad * 2147483648.0 / M_PI)) - tanque->angulo;
    // Read before SetObjetivo, which may change it; the comparison below restarts the sound only
    // when the turn reverses.
    const uint8_t direccion = torreta->direccion;
    torreta->SetObjetivo(relativo, 1);
    for (int k = 0; k < 3; k++) objetivo[k] = p[k];
    disparoPendiente = 1;
    if (GestorEstadosVehiculo* e = datos->estados) {
        if (!e->TieneFlag(kExtraTorreta))
            e->ActivaExtra(kExtraTorreta);
        else if (torreta->direccion != direccion)
            e->DesactivaExtra(kExtraTorreta), e->ActivaExtra(kExtraTorreta);
    }
}

void ComporAsientoArtillero::Mensaje(int32_t evento, intptr_t parametro) {
    if (evento != EV_APUNTA_BICHO && evento != EV_APUNTA_PUNTO) {
        ComporAsientoInterior::Mensaje(evento, parametro);
        return;
    }
    // Apunta follows tanque, datos and the parameter without checking them, so they are tested
    // here.
    if (!activo || !bicho || estado != OCUPADO || !tanque || !datos || !parametro) return;
    if (evento == EV_APUNTA_BICHO)
        Apunta(reinterpret_cast<const Bicho*>(parametro)->pos);
    else
        Apunta(reinterpret_cast<const float*>(parametro));
}

void ComporAsientoArtillero::Ocupado() {
    if (!disparoPendiente || !datos || !tanque) return;
    if (datos->torreta && datos->torreta->GetModo() != ControlGiro::PARADO) return;
    // If the cannon is already firing, no new shot starts, yet the order is still used up below.
    if (datos->tanque && !datos->tanque->disparando) {
        // Converts the 2^32 turn to degrees: 0x40000000 becomes 90.
        const float grados = datos->torreta ? float(double(datos->torreta->GetAngulo()) * 360.0 / 4294967296.0) : 0.0f;
        StartInteraccion40(tanque, objetivo, 10, int32_t(grados), 0, 1, 1.0f);
        Sector* sec = g_Mundo && tanque->escenario >= 0 ? g_Mundo->GetSector(uint32_t(tanque->escenario)) : nullptr;
        // The polygon stays null when the tank has no scenario or no sector is found; the shot is
        // started all the same.
        PoligonoSuelo* pol = sec ? sec->FindPoligono(objetivo[0], objetivo[1]) : nullptr;
        datos->tanque->IniciaDisparo(objetivo, pol);
    }
    if (datos->estados) datos->estados->DesactivaExtra(kExtraTorreta);
    disparoPendiente = 0;
}

// The pending mark and the target are saved together, so a shot waiting for the turret survives a
// load.
bool ComporAsientoArtillero::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaUint32(grabar, reserva);
    s->SerializaUint8(grabar, disparoPendiente);
    for (float& f : objetivo) s->SerializaFloat(grabar, f);
    return !s->HayError();
}
