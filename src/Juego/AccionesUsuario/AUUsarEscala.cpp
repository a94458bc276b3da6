// Using a ladder: the walk to its end or access, the mount, the climb on orders, the hold, the
// look through the window at the top and the way off.
#include "Juego/AccionesUsuario/AUUsarEscala.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Drives a character's use of a ladder, from the walk to one of its ends or to an access, through
// the climb, to the look through a window or the way off. OnEvento starts or redirects the action,
// while Update waits on two separate sources: the behaviour's movement for walking and standing
// up, and the motor for everything on the ladder. QUIETO and MIRANDO have no step in Update and
// last until an order or message. A look indoors owns a queued drama event, which has to be
// removed before Limpia forgets it.
constexpr uint32_t kPeatonEnEscala = 2, kPeatonEnEscalaB = 15, kPeatonAgachado = 11;
constexpr int32_t kDramaMirada = 2;

// Null for a missing object and also for one whose type data is not a ladder's, so callers need a
// single test.
RegistroEscala* RegistroDe(Bicho* e) { return e ? dynamic_cast<RegistroEscala*>(e->datosTipo) : nullptr; }

int32_t AnimMirarPorEscala() {
    static const int32_t id = FindIdAnimacion("MIRAR_POR_ESCALA");
    return id;
}

// Without a motor the answer is failure, so the states that wait on it end the action instead of
// hanging.
int32_t EstadoMotor(Bicho* b) { return b && b->motor ? b->motor->GetEstado() : Motor::ESTADO_FALLIDO; }

void IrAAlturaVentana(Motor* m) {
    if (m) m->IrAAlturaVentana(ArgsMotor{});
}

// The squared distance is enough to compare two ends and saves the root: an offset of 3, 4, 0
// gives 25, for a distance of 5.
float Distancia2(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Forgets idEvento and eventoEnCola without removing the event, so QuitaEvento has to come first
// when a look may be queued.
void AUUsarEscala::Limpia() {
    estado = REPOSO;
    escala = acceso = nullptr;
    escenario = idEvento = -1;
    porAcceso = mirarPedido = eventoEnCola = 0;
    inclinacionCamara = giroCamara = 0;
}

int AUUsarEscala::Init(NodoMsb* definicion) {
    Limpia();
    // The result is not used; the call makes the name lookup happen here rather than during a
    // climb.
    AnimMirarPorEscala();
    return AccionUsuario::Init(definicion);
}

int AUUsarEscala::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    AccionUsuario::SetBicho(b, c);
    return 0;
}

// Goes by the motor type and not by estado, so a character can be on a ladder while this action is
// idle. The climb and pause orders rely on that.
bool AUUsarEscala::EnEscala() const { return bicho && bicho->tipoMotor == kPeatonEnEscala; }

// An action that came through an access, or was idle, has no ladder of its own; the motor knows
// which one is being climbed.
void AUUsarEscala::TomaEscalaDelMotor() {
    if (bicho && bicho->motor) escala = bicho->motor->GetEscala();
}

// An access needs no check. A fixed ladder is ready as soon as it has its record, while a portable
// one also has to be usable or unrolled.
bool AUUsarEscala::EstaLista() const {
    if (porAcceso) return true;
    const RegistroEscala* r = RegistroDe(escala);
    if (!r) return false;
    return !r->portatil || r->usable || r->desenrollada;
}

// Offers the top and the foot together and lets the movement choose; like the other walk requests,
// it returns 0 when accepted.
int AUUsarEscala::IrAMejorExtremo(const RegistroEscala& r, bool corriendo, int32_t postura) {
    PosMundo extremos[2] = {{r.puntoArriba[0], r.puntoArriba[1], r.puntoArriba[2], r.poligonoArriba},
                            {r.puntoAbajo[0], r.puntoAbajo[1], r.puntoAbajo[2], r.poligonoAbajo}};
    // A rope that does not reach the ground has no foot to walk to.
    if (r.sabana && !r.llegaAlSuelo) extremos[1].poligono = nullptr;
    return compor->IrAMejorPos(extremos, 2, corriendo, postura);
}

void AUUsarEscala::UsarEscala(const Orden& o) {
    Bicho* e = o.GetRef<Bicho>(0);
    // A new ladder can be chosen while idle or walking; from standing up onwards the order is
    // ignored.
    if (!e || !bicho || !compor || (estado != REPOSO && estado != ANDANDO)) return;
    compor->SetAccionEnCurso(1);
    const bool corriendo = o.valor == 1;
    const int32_t postura = compor->TestGestorPostura();
    escala = e;
    const RegistroEscala* r = RegistroDe(e);
    if (!r) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    // A ladder hung from a window is entered only from its foot, so there must be ground there
    // and, for a sabana, it must reach down to it.
    if (r->colgadaDeVentana) {
        const bool abajoUsable = r->poligonoAbajo && (!r->sabana || r->llegaAlSuelo);
        const PosMundo abajo{r->puntoAbajo[0], r->puntoAbajo[1], r->puntoAbajo[2], r->poligonoAbajo};
        if (!abajoUsable || compor->IrAPos(abajo, corriendo, postura) != 0) {
            MarcaOrdenRechazada(bicho, 3);
            Terminar(TERMINA_PROPIA);
            return;
        }
    } else if (IrAMejorExtremo(*r, corriendo, postura) != 0) {
        Terminar(TERMINA_PROPIA);
        MarcaOrdenRechazada(bicho, 3);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    estado = ANDANDO;
    // acceso may still hold the object of an earlier order; porAcceso decides which of the two
    // Monta uses.
    porAcceso = 0;
}

// Walks to the access object instead of a ladder end and leaves escala alone, so readers of escala
// fall back on acceso or ask the motor.
void AUUsarEscala::UsarAccesoEscala(const Orden& o) {
    Bicho* a = o.GetRef<Bicho>(0);
    if (!a || !bicho || !compor || (estado != REPOSO && estado != ANDANDO)) return;
    compor->SetAccionEnCurso(1);
    acceso = a;
    if (compor->IrABicho(a, o.valor == 1, compor->TestGestorPostura(), 2) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    estado = ANDANDO;
    porAcceso = 1;
}

void AUUsarEscala::Monta() {
    // Tested once more at the last moment, since a portable ladder can stop being ready while the
    // character stands up.
    if (!EstaLista()) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Remembered so that EN_ESCALA can notice when the climb carries the character into another
    // scenario.
    escenario = bicho->escenario;
    Motor* m = bicho->motor;
    ArgsMotor args;
    args.v[2] = -1;
    if (porAcceso) {
        args.v[0] = reinterpret_cast<intptr_t>(acceso);
        if (m) m->SubirEscalaDesdeAbajo(args);
        estado = EN_ESCALA;
        return;
    }
    args.v[0] = reinterpret_cast<intptr_t>(escala);
    if (m) m->UsarEscala(args);
    const RegistroEscala* r = RegistroDe(escala);
    // Has the character come to the foot? With squared distances of 1 to the foot and 25 to the
    // top it has, so MONTANDO waits for the motor and then orders the climb; from the top it goes
    // straight to EN_ESCALA. A ladder hung from a window always counts as the foot.
    const bool abajo =
        r && (r->colgadaDeVentana || Distancia2(bicho->pos, r->puntoAbajo) < Distancia2(bicho->pos, r->puntoArriba));
    estado = abajo ? MONTANDO : EN_ESCALA;
}

void AUUsarEscala::IniciaMirada() {
    bicho->SetEscala(escala, 1);
    ServiciosPartida* s = GetServiciosPartida();
    // An interior is shown through a drama event, whose id is kept for its removal; elsewhere the
    // view is moved directly.
    if (s && s->IsEscenarioInterior(bicho->GetEscenarioEscala())) {
        idEvento = s->AddEventoDrama(bicho, kDramaMirada, escala);
        eventoEnCola = 1;
    } else if (s) {
        s->EnfocaDesdeEscala(bicho, escala);
    }
    estado = MIRANDO;
}

// Can be called at any time and repeatedly, since the flag lets only the first call after a look
// remove anything.
void AUUsarEscala::QuitaEvento() {
    if (!eventoEnCola) return;
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    eventoEnCola = 0;
}

// Undoes whichever kind of view IniciaMirada opened. It asks for the ladder's scenario, so it has
// to run before ClearEscala.
void AUUsarEscala::CierraMirada() {
    ServiciosPartida* s = GetServiciosPartida();
    if (s && !s->IsEscenarioInterior(bicho->GetEscenarioEscala()))
        s->EnfocaBichoEscala(bicho, escala);
    else
        QuitaEvento();
}

int AUUsarEscala::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t mov = compor->GetEstadoMovimiento();
    const int32_t mot = EstadoMotor(bicho);
    switch (estado) {
        case ANDANDO:
            // Readiness is tested on every tick of the walk, so a portable ladder that stops being
            // ready ends it early.
            if (!EstaLista() || mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // The ladder is mounted standing, so a crouched character rises first and mounts
                // from LEVANTANDO.
                if (bicho->tipoMotor == kPeatonAgachado) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    Monta();
                }
            }
            break;
        case LEVANTANDO:
            if (mov == GestorMovimiento::HECHO) Monta();
            break;
        case MONTANDO:
            if (mot == Motor::ESTADO_HECHO) {
                if (!EstaLista()) {
                    Terminar(TERMINA_PROPIA);
                } else if (mirarPedido) {
                    IrAAlturaVentana(bicho->motor);
                    estado = A_VENTANA;
                } else {
                    if (bicho->motor) bicho->motor->SubirEscala(ArgsMotor{});
                    estado = EN_ESCALA;
                }
            } else if (mot == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case EN_ESCALA:
            // On a change of scenario the view is moved once to the character; on the other ticks
            // the camera angles are recorded.
            if (bicho->escenario != escenario) {
                escenario = bicho->escenario;
                EnfocaBichoDesde(bicho, escala ? escala : acceso, 0);
            } else if (ServiciosPartida* s = GetServiciosPartida()) {
                s->GetAngulosCamara(inclinacionCamara, giroCamara);
            }
            // A finished motor step alone does not end the climb: while the motor type is still
            // one of the two ladder types, the character is only resting between orders.
            if ((mot == Motor::ESTADO_HECHO && bicho->tipoMotor != kPeatonEnEscala &&
                 bicho->tipoMotor != kPeatonEnEscalaB) ||
                mot == Motor::ESTADO_FALLIDO)
                Terminar(TERMINA_PROPIA);
            break;
        case BAJANDO:
            // Success and failure are treated alike here, as the action is over either way.
            if (mot != Motor::ESTADO_EN_CURSO) {
                compor->SetAccionEnCurso(0);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case A_VENTANA:
            if (mot == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mot == Motor::ESTADO_HECHO) {
                if (bicho->HasAnimacion(AnimMirarPorEscala())) {
                    compor->StartAnim(AnimMirarPorEscala());
                    estado = ANIM_MIRAR;
                } else {
                    IniciaMirada();
                }
            }
            break;
        case ANIM_MIRAR: {
            ReproductorAnim* r = compor->GetReproductorAnim();
            const bool sonando = compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO;
            // The look opens at the animation's event, or when it stops playing, so an animation
            // without such an event gets there too.
            if (!sonando ||
                (r && bicho->HasAnimacion(AnimMirarPorEscala()) && r->IsEnEvento(AnimMirarPorEscala(), nullptr)))
                IniciaMirada();
            break;
        }
        case PARANDO:
            if (mov == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

bool AUUsarEscala::OnEvento(const Orden& o) {
    Motor* m = bicho ? bicho->motor : nullptr;
    switch (o.tipo) {
        case V_USA_ESCALA:
            mirarPedido = 0;
            UsarEscala(o);
            return true;
        case V_USA_ACCESO_A_ESCALA:
            mirarPedido = 0;
            UsarAccesoEscala(o);
            return true;
        case V_PAUSA_ESCALADA:
            mirarPedido = 0;
            if (!EnEscala()) return true;
            if (estado == ANDANDO || estado == LEVANTANDO) {
                Terminar(TERMINA_PROPIA);
            } else if (estado == REPOSO || estado == QUIETO) {
                if (m) m->SalirActividad(ArgsMotor{});
                estado = BAJANDO;
                MarcaObjetivo(bicho, 4);
            } else {
                if (m) m->Stop();
                estado = QUIETO;
                MarcaObjetivo(bicho, 4);
            }
            return true;
        case V_SUBE_ESCALA:
        case V_BAJA_ESCALA:
            mirarPedido = 0;
            // REPOSO is accepted as well, so the action can take over a character that is already
            // on a ladder.
            if (!EnEscala() || (estado != REPOSO && estado != EN_ESCALA && estado != QUIETO)) return true;
            escenario = bicho->escenario;
            if (m && o.tipo == V_SUBE_ESCALA) m->SubirEscala(ArgsMotor{});
            if (m && o.tipo == V_BAJA_ESCALA) m->BajarEscala(ArgsMotor{});
            estado = EN_ESCALA;
            // Needed when the action was idle or came through an access, because escala may then
            // be null.
            TomaEscalaDelMotor();
            MarcaOrdenAceptada(bicho, 2);
            if (o.tipo == V_BAJA_ESCALA) porAcceso = 0;
            return true;
        case V_ASOMATE_A_ESCALA:
            // Set before UsarEscala, which leaves it alone when it accepts, so the wish survives
            // the walk and the mount. During MONTANDO the flag alone is enough.
            mirarPedido = 1;
            if (!EnEscala()) {
                UsarEscala(o);
            } else if (estado == EN_ESCALA || estado == QUIETO) {
                TomaEscalaDelMotor();
                IrAAlturaVentana(m);
                estado = A_VENTANA;
            }
            return true;
        case V_MIRAR_POR_VENTANA_DESDE_ESCALA:
            mirarPedido = 1;
            TomaEscalaDelMotor();
            IrAAlturaVentana(m);
            estado = A_VENTANA;
            return true;
        case V_DEJA_DE_IR:
            mirarPedido = 0;
            if (estado == ANDANDO) {
                const int32_t postura = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
                // A standing character lets its aborted step run out in PARANDO; in another
                // posture the action ends at once.
                if (postura == 0) {
                    estado = PARANDO;
                    if (compor) compor->AbortaMovimiento();
                } else {
                    Terminar(TERMINA_PROPIA);
                }
            } else if (estado == A_VENTANA) {
                if (m) m->Stop();
                estado = QUIETO;
            }
            return true;
        case V_DEJA_DE_ASOMARTE:
            if (!bicho || !compor) return true;
            // First closes the view, then clears the ladder; QUIETO keeps the character on it,
            // ready for the next order.
            CierraMirada();
            bicho->ClearEscala();
            compor->StopMovimiento();
            compor->StopAnim();
            estado = QUIETO;
            return true;
        // Leaves the look like the order above, but climbs on instead of holding.
        case V_CUELATE_POR_TRANSFER_ASOMADO:
            if (!bicho) return true;
            CierraMirada();
            bicho->ClearEscala();
            if (m) m->SubirEscala(ArgsMotor{});
            estado = EN_ESCALA;
            return true;
        default: return false;
    }
}

bool AUUsarEscala::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeAgarre) return AccionUsuario::OnMensaje(codigo, parametro);
    if (!bicho) return true;
    // In the other states the message is taken without effect. A look loses its event first, since
    // BAJANDO leads to the end of the action.
    if (estado == EN_ESCALA || estado == A_VENTANA || estado == MIRANDO || estado == QUIETO) {
        if (estado == MIRANDO) QuitaEvento();
        bicho->ClearEscala();
        if (bicho->motor) bicho->motor->SalirActividad(ArgsMotor{});
        estado = BAJANDO;
    }
    return true;
}

void AUUsarEscala::Terminar(int32_t razon) {
    // Only an end imposed from elsewhere during the climb has to tell the motor to leave the
    // ladder; the action's own end and death do not.
    if (estado == EN_ESCALA && razon != TERMINA_PROPIA && razon != TERMINA_MUERTE && bicho && bicho->motor)
        bicho->motor->SalirEscala(ArgsMotor{});
    // The look's dramatic event goes with the action, however it ends.
    QuitaEvento();
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    Limpia();
    if (razon != TERMINA_MUERTE && compor) compor->StopAnim();
}

void AUUsarEscala::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // The two bits are added in every state except the climb itself, idle included.
    if (estado != EN_ESCALA) e.p.flagsAcciones |= 0x40 | 0x200000;
    if (estado == MIRANDO) e.pasoObservado = escala;
}

int AUUsarEscala::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // A look left from before the load goes with it.
        QuitaEvento();
        Limpia();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The checks run from left to right, so with a bad state neither name is read, and the access
    // is read only after the ladder's name was found.
    if (s->HayError() || estado < REPOSO || estado > QUIETO || SerializaRefBichoExistente(grabar, escala, s) ||
        SerializaRefBichoExistente(grabar, acceso, s)) {
        if (!grabar) Release();
        return 1;
    }
    uint8_t relleno = 0;
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, idEvento);
    s->SerializaUint8(grabar, porAcceso);
    s->SerializaUint8(grabar, mirarPedido);
    s->SerializaUint8(grabar, eventoEnCola);
    // Fills the three flag bytes up to four; it is written as 0 and ignored on loading, but has to
    // be read to keep the angles in place.
    s->SerializaUint8(grabar, relleno);
    s->SerializaUint32(grabar, inclinacionCamara);
    s->SerializaUint32(grabar, giroCamara);
    if (s->HayError()) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
