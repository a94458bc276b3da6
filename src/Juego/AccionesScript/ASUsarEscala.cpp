// The ladder and wall, transfer and interior door steps.
#include "Juego/AccionesScript/ASUsarEscala.h"

#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

namespace {

// Pedestrian motor states: on a ladder (two kinds), crouched.
constexpr uint32_t kPeatonEnEscalaAS = 2, kPeatonEnEscalaBAS = 15, kPeatonAgachadoAS = 11;
// Content type that TieneLlave searches the owner for and MarcaLlave passes on when marking the
// key.
constexpr uint32_t kTipoLlaveAS = 83;
constexpr uint32_t kFlagTumbadoTransferAS = 0x80;
// Door messages: unlock, open, close.
constexpr int32_t kMensajeDesbloqueaAS = 220, kMensajeAbreAS = 142, kMensajeCierraAS = 143;

// Gives null both for a null entity and for one whose type data is of another kind, so callers
// need just one test. PuertaSectorAS works the same way.
RegistroEscala* RegistroEscalaAS(Bicho* e) { return e ? dynamic_cast<RegistroEscala*>(e->datosTipo) : nullptr; }
DatosPuertaSector* PuertaSectorAS(Bicho* p) { return p ? dynamic_cast<DatosPuertaSector*>(p->datosTipo) : nullptr; }

// Transfers look at this one flag alone; interior doors use InvulnerableAlgunoAS, which also
// accepts invulnerableProtas.
bool InvulnerableAS() { return GetEstadoPartida().invulnerable; }
bool InvulnerableAlgunoAS() { return GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas; }

} // namespace

// Ladders and walls.

void ASUsarEscala::LimpiaPropios() {
    estado = REPOSO;
    escala = muro = nullptr;
    desdeAbajo = 0;
    escenario = 0;
    inclinacion = giro = 0;
}

int ASUsarEscala::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo) ? 1 : 0;
}

// A wall passes without further tests. A ladder is refused only when portatil is set and usable is
// not: portatil 1 with usable 0 gives false, while portatil 0 with usable 0 gives true. With
// neither a wall nor a ladder record the result is false, which makes UpdateActiva end the step.
bool ASUsarEscala::IsUsable() const {
    if (muro) return true;
    const RegistroEscala* r = RegistroEscalaAS(escala);
    return r && !(r->portatil && !r->usable);
}

void ASUsarEscala::Acerca(const Orden& o, bool esMuro) {
    Bicho* e = o.GetRef<Bicho>(0);
    // A new target is accepted when idle or still walking; once the owner is standing up,
    // mounting, climbing or stopping, the order is dropped here and the current step goes on.
    if ((estado != REPOSO && estado != ACERCANDO) || !e || !bicho || !compor) return;
    bicho->accionEnCurso = 1;
    // Starts as failure, since the walk calls return 0 on success. An entity that is not a wall
    // order's target and has no ladder record leaves it at 1 and takes the refusal path below.
    int r = 1;
    if (esMuro) {
        muro = e;
        r = compor->IrAPos(PosBichoAS(e), o.valor == 1, compor->GetPosturaSegunEstado(), 0);
    } else if (const RegistroEscala* reg = RegistroEscalaAS(e)) {
        escala = e;
        // Both ends of the ladder are offered, each with its own floor polygon, and IrAMejorPos
        // picks between them, so the same order serves for going up and for going down.
        const PosMundo extremos[2] = {
            {reg->puntoArriba[0], reg->puntoArriba[1], reg->puntoArriba[2], reg->poligonoArriba},
            {reg->puntoAbajo[0], reg->puntoAbajo[1], reg->puntoAbajo[2], reg->poligonoAbajo}};
        r = compor->IrAMejorPos(extremos, 2, o.valor == 1, 0);
    }
    // Terminar also resets the accionEnCurso mark set above, so a refused order does not leave the
    // owner marked as busy with an action.
    if (r) {
        SelectBichoInterfaz(bicho, 3);
        Terminar(TERMINA_AS_PROPIA);
        return;
    }
    SelectBichoInterfaz(bicho, 2);
    estado = ACERCANDO;
    // Sube reads this to choose the motor call: 1 passes the wall, 0 passes the ladder.
    desdeAbajo = esMuro ? 1 : 0;
}

bool ASUsarEscala::ProcesaOrden(const Orden& o) {
    // Motor state 2 is the one that lets orders 65, 66 and 67 reach the motor. In state 15, which
    // UpdateActiva also counts as being on a ladder, they are consumed without effect.
    const bool enEscala = bicho && bicho->tipoMotor == kPeatonEnEscalaAS;
    switch (o.tipo) {
        case 63:
        case 64: Acerca(o, o.tipo == 64); return true;
        case 65:
            // Before the climb, order 65 cancels the whole step. On the ladder it only halts the
            // motor and leaves the step running, so that 66 or 67 can set the owner moving again.
            if (estado == ACERCANDO || estado == LEVANTANDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (enEscala) {
                SelectBichoInterfaz(bicho, 4);
                if (bicho->motor) bicho->motor->Stop();
            }
            return true;
        case 66:
        case 67:
            if (enEscala) {
                SelectBichoInterfaz(bicho, 2);
                if (bicho->motor) {
                    if (o.tipo == 66)
                        bicho->motor->SubirEscala(ArgsMotor{});
                    else
                        bicho->motor->BajarEscala(ArgsMotor{});
                }
            }
            return true;
        case 21:
            if (estado == ACERCANDO) DetieneAndar(estado, PARANDO);
            return true;
        default: return false;
    }
}

// A wall goes straight to SUBIENDO. A ladder goes through MONTANDO first, because the motor has to
// finish UsarEscala before UpdateActiva may ask it for SubirEscala.
void ASUsarEscala::Sube() {
    Motor* m = bicho ? bicho->motor : nullptr;
    ArgsMotor args;
    args.v[2] = -1;
    if (desdeAbajo) {
        args.v[0] = reinterpret_cast<intptr_t>(muro);
        if (m) m->SubirEscalaDesdeAbajo(args);
        estado = SUBIENDO;
    } else {
        args.v[0] = reinterpret_cast<intptr_t>(escala);
        if (m) m->UsarEscala(args);
        estado = MONTANDO;
    }
    // Remembered so that UpdateActiva can tell when the climb has carried the owner into another
    // scene.
    escenario = bicho ? bicho->escenario : 0;
}

void ASUsarEscala::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    Motor* m = bicho ? bicho->motor : nullptr;
    // An owner without a motor reads as failed, so MONTANDO and SUBIENDO end the step instead of
    // waiting forever.
    const int32_t em = m ? m->GetEstado() : int32_t(Motor::ESTADO_FALLIDO);
    switch (estado) {
        case ACERCANDO:
            if (!IsUsable() || e == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                // The climb does not start on arrival: posture 0 is requested first, and
                // LEVANTANDO calls Sube once that change reports HECHO. IsUsable is tested again
                // there, as the ladder may have changed in the meantime.
                compor->CambiarPosturaHacia(0, nullptr);
                estado = LEVANTANDO;
            }
            break;
        case LEVANTANDO:
            if (!IsUsable())
                Terminar(TERMINA_AS_PROPIA);
            else if (e == GestorMovimiento::HECHO)
                Sube();
            break;
        case MONTANDO:
            if (em == Motor::ESTADO_HECHO) {
                if (m) m->SubirEscala(ArgsMotor{});
                estado = SUBIENDO;
            } else if (em == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            }
            break;
        case SUBIENDO: {
            // A finished motor order is not enough to end the climb, because the owner may still
            // be hanging on the ladder. HECHO with motor state 2 or 15 keeps the step alive for
            // further orders; HECHO in another motor state means the owner has got off.
            const bool fuera = bicho->tipoMotor != kPeatonEnEscalaAS && bicho->tipoMotor != kPeatonEnEscalaBAS;
            if ((em == Motor::ESTADO_HECHO && fuera) || em == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
                return;
            }
            // While the scene is unchanged the camera angles are fetched again on each update.
            // When it changes, the view is moved to the owner once, and storing the new scene
            // keeps that from repeating on the next update.
            if (bicho->escenario == escenario) {
                if (ServiciosPartida* s = GetServiciosPartida()) s->GetAngulosCamara(inclinacion, giro);
            } else {
                EnfocaBichoDesde(bicho, escala ? escala : muro, 0);
                escenario = bicho->escenario;
            }
            break;
        }
        case PARANDO:
            if (e == GestorMovimiento::HECHO) Terminar(TERMINA_AS_PROPIA);
            break;
        default: break;
    }
}

void ASUsarEscala::Terminar(int32_t razon) {
    // Has to come before estado is reset below, since SUBIENDO is what tells that the owner must
    // be taken off. A step that ends by itself skips it: the owner has left the ladder, or the
    // motor has failed.
    if (estado == SUBIENDO && razon != TERMINA_AS_PROPIA && bicho && bicho->motor)
        bicho->motor->SalirEscala(ArgsMotor{});
    if (compor) {
        compor->Stop();
        if (razon) compor->PararAnim();
    }
    if (bicho) bicho->accionEnCurso = 0;
    estado = REPOSO;
    escala = muro = nullptr;
}

void ASUsarEscala::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (estado == SUBIENDO)
        e.p.escalandoMuro = 3;
    else
        e.p.flagsAcciones |= 0x40 | 0x200000;
}

int ASUsarEscala::SerializaPropios(int grabar, StreamGrabacion* s) {
    // The order of these calls is the saved layout: ladder, wall, one byte, then three 32-bit
    // values. Saving and loading share it, so a field moved here changes both at once and breaks
    // existing saves.
    if (SerializaRefBichoExistente(grabar, escala, s) || SerializaRefBichoExistente(grabar, muro, s)) return 1;
    s->SerializaUint8(grabar, desdeAbajo);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint32(grabar, inclinacion);
    s->SerializaUint32(grabar, giro);
    if (!grabar) estado = REPOSO;
    return s->HayError() ? 1 : 0;
}

// Transfers.

int ASUsarTransfer::Init(NodoMsb* nodo) {
    LimpiaPropios();
    AccionScript::Init(nodo);
    return 0;
}

// Clears the state and the transfer before the base stores the new owner, so that it does not
// inherit a walk begun by the previous one.
int ASUsarTransfer::SetBicho(Bicho* b) {
    LimpiaPropios();
    return AccionScript::SetBicho(b);
}

bool ASUsarTransfer::IsBloqueado() const {
    // No transfer counts as not blocked; the null tests in ProcesaOrden and UpdateActiva deal with
    // that case.
    if (!transfer || InvulnerableAS()) return false;
    const auto* puerta = dynamic_cast<const ComporPuerta*>(transfer->GetComportamiento());
    return AUUsarTransfer::IsBloqueada(transfer) || (puerta && puerta->IsAbierta());
}

bool ASUsarTransfer::IsGatear() const {
    const DatosPuerta* d = AUUsarTransfer::Datos(transfer);
    return d && d->soloAgachado;
}

bool ASUsarTransfer::ProcesaOrden(const Orden& o) {
    if (o.tipo == 21) {
        if (estado == ACERCANDO) DetieneAndar(estado, PARANDO);
        return true;
    }
    if (o.tipo != 43) return false;
    transfer = o.GetRef<Bicho>(0);
    if (!transfer || !compor) {
        Terminar(TERMINA_AS_PROPIA);
        return true;
    }
    // The order is taken but no walk starts and estado is left alone. If the step was already
    // walking, the same test in UpdateActiva ends it on the next update.
    if (IsBloqueado()) return true;
    const int32_t postura = compor->GetPosturaSegunEstado();
    // A low transfer needs the owner beside it before crawling, so it is approached as an entity;
    // other transfers are handed to SeguirRuta. In both cases a nonzero result is a failure.
    const int r = IsGatear() ? compor->IrABicho(transfer, o.valor == 1, postura, 2)
                             : compor->SeguirRuta(transfer, o.valor == 1, postura);
    if (r) {
        Terminar(TERMINA_AS_PROPIA);
        return true;
    }
    bicho->accionEnCurso = 1;
    estado = ACERCANDO;
    return true;
}

void ASUsarTransfer::UpdateActiva() {
    ClearOcupado();
    if (estado == REPOSO) return;
    // Tested on each update before the movement state, so a transfer that becomes blocked halfway
    // ends the step even if the walk has just finished.
    if (IsBloqueado()) return Terminar(TERMINA_AS_PROPIA);
    const int32_t e = EstadoMovimiento();
    switch (estado) {
        case ACERCANDO:
            if (e == GestorMovimiento::FALLIDO || !transfer) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                // Only the low transfer goes on from here: the walk is stopped, posture 5 is
                // requested and AGACHADO waits for it. For other transfers the finished route is
                // the end of the step.
                if (IsGatear()) {
                    compor->Stop();
                    compor->CambiarPosturaHacia(5, nullptr);
                    bicho->flagsEstado |= kFlagTumbadoTransferAS;
                    estado = AGACHADO;
                } else {
                    EnfocaBichoDesde(bicho, transfer, 0);
                    Terminar(TERMINA_AS_PROPIA);
                }
            }
            break;
        case AGACHADO:
            if (e == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                if (!bicho->AcercaA(transfer)) return Terminar(TERMINA_AS_PROPIA);
                EnfocaBichoDesde(bicho, transfer, 0);
                // Until the motor reports the crouched state, estado stays AGACHADO, and the next
                // update that reads HECHO repeats AcercaA and the focus.
                if (bicho->tipoMotor == kPeatonAgachadoAS) {
                    compor->CambiarPosturaHacia(0, nullptr);
                    bicho->flagsEstado &= ~kFlagTumbadoTransferAS;
                    estado = LEVANTANDO;
                }
            }
            break;
        case LEVANTANDO:
            // Success and failure end alike, since nothing follows the change of posture.
            if (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO) Terminar(TERMINA_AS_PROPIA);
            break;
        case PARANDO:
            if (e == GestorMovimiento::HECHO) Terminar(TERMINA_AS_PROPIA);
            break;
        default: break;
    }
}

void ASUsarTransfer::Terminar(int32_t) {
    if (compor) compor->Stop();
    if (bicho) bicho->accionEnCurso = 0;
    LimpiaPropios();
}

void ASUsarTransfer::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= 0x4; }

// PARANDO, 4, is the highest state: a loaded value outside 0 to 4 is rejected. A state added after
// it needs this limit raised.
int ASUsarTransfer::SerializaPropios(int grabar, StreamGrabacion* s) {
    return SerializaEstadoYBicho(grabar, s, transfer, PARANDO, "transfer step state out of range");
}

// Interior doors.

int ASAbrirPuertaInterior::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo);
}

bool ASAbrirPuertaInterior::TieneLlave() const { return bicho && bicho->HasContenidoTipo(kTipoLlaveAS); }

void ASAbrirPuertaInterior::MarcaLlave(bool sigue) {
    if (bicho) FindContenidoMarca(bicho, kTipoLlaveAS, sigue ? 1 : 0);
}

// Not const because it refreshes cerrada: if the door was unlocked while the owner walked, cerrada
// drops to 0 and Actua opens the door instead of unlocking it. A door to be closed must still be
// open, and an unlocked door to be opened must still be shut. A locked one needs the key or
// invulnerability.
bool ASAbrirPuertaInterior::IsUsable() {
    DatosPuertaSector* d = PuertaSectorAS(puerta);
    if (!d) return false;
    if (!debeAbrir) return d->Abierta != 0;
    if (!d->Bloqueada) {
        cerrada = 0;
        return d->Abierta == 0;
    }
    return InvulnerableAlgunoAS() || TieneLlave();
}

bool ASAbrirPuertaInterior::ProcesaOrden(const Orden& o) {
    switch (o.tipo) {
        case 0: return true;
        case 21: Terminar(TERMINA_AS_PROPIA); return true;
        case 218: {
            Bicho* p = o.GetRef<Bicho>(0);
            if (!p) return true;
            DatosPuertaSector* d = PuertaSectorAS(p);
            puerta = d ? p : nullptr;
            if (d) {
                cerrada = d->Bloqueada;
                // The direction is fixed when the order arrives: an open door will be closed and a
                // shut one opened. If somebody else moves the door first, IsUsable fails later and
                // the step ends without toggling it back.
                debeAbrir = d->Abierta ? 0 : 1;
            }
            auto* c = puerta ? dynamic_cast<ComporPuertaSector*>(puerta->GetComportamiento()) : nullptr;
            if (!c || !compor || !IsUsable()) {
                Terminar(TERMINA_AS_PROPIA);
                return true;
            }
            const PosMundo puntos[2] = {c->GetPuntoCercano(bicho), c->GetPuntoAcceso(bicho)};
            if (compor->IrAMejorPos(puntos, 2, o.valor == 1, compor->GetPosturaSegunEstado())) {
                Terminar(TERMINA_AS_PROPIA);
                return true;
            }
            if (cerrada && debeAbrir && !InvulnerableAlgunoAS()) MarcaLlave(false);
            estado = ACERCANDO;
            return true;
        }
        case 190: {
            Bicho* p = o.GetRef<Bicho>(0);
            DatosPuertaSector* d = PuertaSectorAS(p);
            // An unmet condition consumes the order and leaves a step in progress untouched,
            // unlike 218, which ends it when the door cannot be used. Invulnerability does not
            // replace the key here.
            if (!d || !TieneLlave() || !d->Bloqueada || !compor) return true;
            puerta = p;
            debeAbrir = cerrada = 1;
            MarcaLlave(true);
            if (compor->IrABicho(p, o.valor == 1, compor->GetPosturaSegunEstado(), 3)) {
                Terminar(TERMINA_AS_PROPIA);
                return true;
            }
            usaLlave = 0;
            estado = ACERCANDO;
            return true;
        }
        default: return false;
    }
}

void ASAbrirPuertaInterior::Actua() {
    // Checked again because the door may have changed during the turn, and the call can also clear
    // cerrada. With debeAbrir 1 and cerrada 1, a TPB_PUERTA door gets 220; had it been unlocked
    // meanwhile, cerrada would be 0 and it would get 142.
    if (!IsUsable()) return;
    const intptr_t yo = reinterpret_cast<intptr_t>(bicho);
    if (!debeAbrir) {
        puerta->NotifyEvento(kMensajeCierraAS, yo);
    } else if (cerrada && puerta->tipo == TPB_PUERTA) {
        puerta->NotifyEvento(kMensajeDesbloqueaAS, 0);
        EnfocaBichoDesde(bicho, puerta, 0);
    } else {
        puerta->NotifyEvento(kMensajeAbreAS, yo);
    }
}

void ASAbrirPuertaInterior::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    if (estado == REPOSO) return;
    if (e == GestorMovimiento::FALLIDO) return Terminar(TERMINA_AS_PROPIA);
    if (e != GestorMovimiento::HECHO) return;
    if (estado == ACERCANDO) {
        if (!IsUsable()) return Terminar(TERMINA_AS_PROPIA);
        // Starts a new movement, so the HECHO that GIRANDO waits for is that of the turn, not that
        // of the walk.
        compor->GirarHacia(PosBichoAS(puerta));
        estado = GIRANDO;
    } else {
        Actua();
        Terminar(TERMINA_AS_PROPIA);
    }
}

void ASAbrirPuertaInterior::Terminar(int32_t razon) {
    // Must run before LimpiaPropios, which sets cerrada to 0.
    if (cerrada && !InvulnerableAlgunoAS()) MarcaLlave(false);
    if (compor) {
        if (razon) compor->PararAnim();
        compor->Stop();
    }
    LimpiaPropios();
}

void ASAbrirPuertaInterior::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    e.p.flagsAcciones |= 0x400000;
    // The key bit is written both ways, so the display follows whether the owner carries the key
    // at this moment, whatever the bit held before.
    if (TieneLlave())
        e.p.flagsObjetos2 |= 0x10000;
    else
        e.p.flagsObjetos2 &= ~0x10000u;
}

int ASAbrirPuertaInterior::SerializaPropios(int grabar, StreamGrabacion* s) {
    if (SerializaEstadoYBicho(grabar, s, puerta, GIRANDO, "door step state out of range")) return 1;
    s->SerializaUint8(grabar, debeAbrir);
    s->SerializaUint8(grabar, cerrada);
    s->SerializaUint8(grabar, usaLlave);
    return s->HayError() ? 1 : 0;
}
