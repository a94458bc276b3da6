// The turning motor: a turn in place, one step a tick, its speed growing by the acceleration.
#include "Juego/Motores/MotorObjeto.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {
// Turns the owner on the spot toward rumboObjetivo. GirarA sets the heading and enters GIRANDO,
// which raises kActivo; each Tick then has PasoGiro propose an angle and a rate in paso, tests
// them against floor and bodies, and lets AplicaGiro copy them to the owner. velGiroActual carries
// the rate from one tick to the next, and it changes when a step is accepted, not when it is
// proposed.
constexpr uint32_t kMovidoObjeto = 0x4000;
// A full circle is 2^32 units, so 45 degrees is 2^32 / 8 = 536870912 and unsigned sums wrap by
// themselves at a whole turn.
constexpr uint32_t kCuarentaYCinco = 536870912;
} // namespace

void MotorObjeto::LimpiaPropios() {
    estadoObjeto = estadoGuardado = 0;
    paso = PasoMotor{};
    pasoAnterior = PasoMotor{};
    rumboObjetivo = velAngularMax = velGiroActual = acelAngular = 0;
    // The rate PasoGiro climbs toward.
    velGiro = kCuarentaYCinco;
}

// GIRANDO is the one state that raises kActivo. A negative orden leaves the order status as it
// was.
void MotorObjeto::SetEstadoObjeto(int32_t nuevo, int32_t orden) {
    estadoObjeto = nuevo;
    if (nuevo == GIRANDO)
        flags |= kActivo;
    else
        flags &= ~kActivo;
    if (orden >= 0) estado = orden;
}

int MotorObjeto::Init(NodoMsb* nodo, Bicho* b) {
    LimpiaPropios();
    if (Motor::Init(nodo, b)) {
        Release();
        return 1;
    }
    // Without a node the turn values fall back to 45 and 5 degrees.
    velAngularMax = GradosAAnguloMotor(nodo ? double(nodo->GetFloatTag("VELANGULARMAX", 45)) : 45.0);
    acelAngular = GradosAAnguloMotor(nodo ? double(nodo->GetFloatTag("ACELANGULAR", 5)) : 5.0);
    dueno->tipoMotor = 1;
    flags &= ~kActivo;
    estadoObjeto = INACTIVO;
    tipoMotor = 4;
    return 0;
}

void MotorObjeto::GirarA(uint32_t angulo) {
    if ((flags & kDesactivado) || !dueno) return;
    // A difference of one degree or more starts a turn, matching the limit at which Tick calls it
    // finished.
    if (DifAngulo(angulo, dueno->angulo) > kUnGrado - 1) {
        rumboObjetivo = angulo;
        SetEstadoObjeto(GIRANDO, ESTADO_EN_CURSO);
    } else {
        dueno->tipoMotor = 1;
        SetEstadoObjeto(HECHO, ESTADO_HECHO);
    }
}

bool MotorObjeto::SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) {
    if ((flags & kDesactivado) || !dueno || !punto) return false;
    std::memcpy(paso.pos, punto, sizeof paso.pos);
    paso.poligono = pol;
    paso.angulo = angulo;
    // An unchecked placement is accepted whatever the floor; a refused one leaves the owner
    // unmoved.
    if (!comprueba || TestPasoMapa(&paso)) {
        SetEstadoObjeto(HECHO, ESTADO_HECHO);
        const float p[3] = {punto[0], punto[1], punto[2]};
        dueno->SetPosicionPoligono(p, pol, angulo);
        return true;
    }
    SetEstadoObjeto(FALLIDO, ESTADO_FALLIDO);
    return false;
}

void MotorObjeto::Stop() {
    if (!(flags & kDesactivado)) SetEstadoObjeto(INACTIVO, ESTADO_HECHO);
}

void MotorObjeto::Parar() {
    if (!(flags & kDesactivado)) SetEstadoObjeto(INACTIVO, ESTADO_INACTIVO);
}

void MotorObjeto::Desactivar() {
    if (flags & kDesactivado) return;
    SetEstadoObjeto(DESACTIVADO, ESTADO_HECHO);
    flags |= kDesactivado;
}

void MotorObjeto::Pausar() {
    // A second pause must not get through, or PAUSADO would overwrite the saved state and Reanudar
    // could not restore the turn.
    if ((flags & kDesactivado) || estadoObjeto == PAUSADO) return;
    estadoGuardado = estadoObjeto;
    // Set directly, so kActivo stays as it is. Tick still computes steps but applies none outside
    // GIRANDO, and velGiroActual keeps its value for the resumption.
    estadoObjeto = PAUSADO;
}

void MotorObjeto::Reanudar() {
    if (estadoObjeto == PAUSADO) estadoObjeto = estadoGuardado;
}

void MotorObjeto::AplicaGiro(PasoMotor* p) {
    if (!p || !dueno) return;
    velGiroActual = p->velocidadGiro;
    dueno->angulo = p->angulo;
    dueno->flagsEstado |= kMovidoObjeto;
}

bool MotorObjeto::TestPasoMapa(PasoMotor* p) {
    if (!p || !p->poligono) return false;
    const uint32_t f = p->poligono->flags;
    // Needs at least one of the first two bits and the third one clear: 0x1 passes, 0x20000001
    // does not.
    return (f & (0x1u | 0x8000000u)) && !(f & 0x20000000u);
}

bool MotorObjeto::TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) {
    if (!p || !e || !dueno || !p->poligono || !e->poligono || !e->volumen) return false;
    // Bodies in another sector, or with a collision class equal to or above the owner's, do not
    // block the turn.
    if (p->poligono->GetSector() != e->poligono->GetSector() || e->tipoColision >= dueno->tipoColision) return false;
    const float radio = dueno->volumen ? dueno->volumen->GetRadio() : 0;
    if (!VolColision::IntersectaCirculo(p->pos, radio, e->volumen, pos, angulo)) return false;
    const float alto = dueno->volumen ? dueno->volumen->GetAltura() : 0;
    return pos[2] + e->volumen->GetAltura() >= p->pos[2] && pos[2] <= p->pos[2] + alto;
}

bool MotorObjeto::TestColisionCon(PasoMotor* p, Bicho* e) { return e && TestColisionBicho(p, e, e->pos, e->angulo); }

void MotorObjeto::Resincroniza() {
    if (!cargado || !dueno) return;
    paso.angulo = dueno->angulo;
    paso.poligono = dueno->poligono;
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    // A turn continued after this builds its rate up again from zero.
    paso.velocidadGiro = velGiroActual = 0;
    pasoAnterior = paso;
}

void MotorObjeto::PasoGiro() {
    // The object turns where it stands.
    std::memcpy(paso.pos, dueno->pos, sizeof paso.pos);
    paso.poligono = dueno->poligono;
    // Beyond ten degrees from velGiro the rate moves by acelAngular, and within ten it jumps
    // there. With an acceleration of 6 degrees and a goal of 45 it goes 6, 12 and so on to 36,
    // then 45.
    if (DifAngulo(velGiro, velGiroActual) > kDiezGrados)
        paso.velocidadGiro =
            int32_t(velGiro) > int32_t(velGiroActual) ? velGiroActual + acelAngular : velGiroActual - acelAngular;
    else
        paso.velocidadGiro = velGiro;
    // With 30 degrees left and a rate of 45 the turn lands exactly on the heading instead of
    // swinging past it.
    if (DifAngulo(rumboObjetivo, dueno->angulo) > paso.velocidadGiro) {
        // The signed difference picks the shorter way across zero: from 350 to 10 degrees it is
        // +20, so the angle grows. An exact half turn comes out negative and goes down.
        paso.angulo = int32_t(rumboObjetivo - dueno->angulo) >= 0 ? dueno->angulo + paso.velocidadGiro
                                                                  : dueno->angulo - paso.velocidadGiro;
    } else {
        paso.angulo = rumboObjetivo;
        paso.velocidadGiro = 0;
    }
}

void MotorObjeto::Tick() {
    if ((flags & kActivo) && dueno) {
        if (dueno->dentroDe) {
            // Stops the turning but leaves estadoObjeto alone; a new GirarA raises the flag again.
            flags &= ~kActivo;
        } else {
            PasoGiro();
            if (!TestPasoMapa(&paso) || TestChoqueBichos(&paso)) {
                // A blocked turn fails with the owner still at its last accepted angle.
                if (estadoObjeto == GIRANDO) SetEstadoObjeto(FALLIDO, ESTADO_FALLIDO);
            } else if (estadoObjeto == GIRANDO) {
                // The state changes first, yet the final angle is still applied below.
                if (DifAngulo(rumboObjetivo, paso.angulo) < kUnGrado) SetEstadoObjeto(HECHO, ESTADO_HECHO);
                AplicaGiro(&paso);
            }
        }
    }
    Motor::Tick();
}

int MotorObjeto::Serializa(int grabar, StreamGrabacion* s) {
    if (Motor::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    if (!grabar) LimpiaPropios();
    s->SerializaInt32(grabar, estadoObjeto);
    s->SerializaInt32(grabar, estadoGuardado);
    // The steps are read before the turn values, so an error here leaves those at their cleared
    // defaults until Release.
    if (s->HayError() || paso.Serializa(grabar, s) || pasoAnterior.Serializa(grabar, s)) {
        Release();
        return 1;
    }
    // Saving and loading share this list, so its order is part of the save format.
    for (uint32_t* v : {&rumboObjetivo, &velAngularMax, &velGiro, &velGiroActual, &acelAngular})
        s->SerializaUint32(grabar, *v);
    if (s->HayError()) {
        Release();
        return 1;
    }
    return 0;
}
