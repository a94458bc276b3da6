// Picking locks, kicking and charging doors, cracking safes.
#include "Juego/AccionesUsuario/AUForzar.h"

#include "Juego/AccionesUsuario/AUAbrirPuerta.h"
#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/DatosCaja.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Works on locks, doors and safes through three state machines with the same shape. OnEvento
// passes the order to Empieza, which checks the target and starts a walk; Update polls the
// movement, then the animation, motor or counter, and Terminar releases what was taken. What can
// be forced is read from the target's datosTipo, and locks and safes are opened by sending them an
// event. Cutting short work on a door lock, a box or a safe completes it, so Terminar must do that
// before Limpia wipes the state.
constexpr uint32_t kAgachadoForzar = 11;
constexpr int32_t kEventoCajaFuerteAbierta = 46;

// The id is looked up on the first call and then kept; Init makes that call so the lookup doesn't
// fall in the middle of an action.
int32_t AnimForzar() {
    static const int32_t id = FindIdAnimacion("FORZAR");
    return id;
}

int32_t AnimGolpearPuerta() {
    static const int32_t id = FindIdAnimacion("GOLPEAR_PUERTA");
    return id;
}

// A missing unit or logical state gives 0, the value OnEvento takes as able to make a gradual
// stop.
int32_t PosturaForzar(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : 0; }

// The pointer isn't checked, so callers must have tested it.
PosMundo PosDe(const Bicho* b) { return PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}; }

} // namespace

// --- AUForzarCerradura ---

void AUForzarCerradura::Limpia() {
    estado = REPOSO;
    forzada = ganzua = 0;
    objetivo = nullptr;
}

int AUForzarCerradura::Init(NodoMsb* definicion) {
    Limpia();
    AnimForzar();
    return AccionUsuario::Init(definicion);
}

// A lockpick or a key is enough, and the target decides the rest: a door needs both of its flags,
// a box must be closed, and a sector door must be blocked or barred. Data of another class make
// the cast null and give false. It is asked again on arrival and during the animation because the
// target can change meanwhile.
bool AUForzarCerradura::PuedeForzar(const Bicho* o) const {
    if (!o || !bicho || (!bicho->HasContenidoTipo(TPB_GANZUA) && !bicho->HasContenidoTipo(TPB_LLAVE))) return false;
    switch (o->tipo) {
        case TPB_PUERTA: {
            const auto* d = dynamic_cast<const DatosPuerta*>(o->datosTipo);
            return d && d->forzableAhora && d->forzable;
        }
        case TPB_CAJA: {
            const auto* d = dynamic_cast<const DatosCaja*>(o->datosTipo);
            return d && d->cerrada;
        }
        case TPB_PUERTASECTOR: {
            const auto* d = dynamic_cast<const DatosPuertaSector*>(o->datosTipo);
            return d && (d->Bloqueada || d->Atrancada);
        }
        default: return false;
    }
}

bool AUForzarCerradura::OnEvento(const Orden& o) {
    if (o.tipo == 21) {
        // A walk is stopped gradually through PARANDO if the posture is 0; otherwise Terminar ends
        // the action now, completing a lock that is being worked on.
        if (estado == ANDANDO && PosturaForzar(bicho) == 0) {
            if (compor) compor->AbortaMovimiento();
            estado = PARANDO;
        } else {
            Terminar(TERMINA_PROPIA);
        }
        return true;
    }
    if (o.tipo != 188 && o.tipo != 189) return false;
    // The order counts as handled even when Empieza turns the target down.
    Empieza(o);
    return true;
}

// Acts only on work under way and not yet done, so Terminar can call it from any state. The base
// animation is set even when the target can no longer be forced.
void AUForzarCerradura::CompletaInterrumpida() {
    if (forzada || estado != FORZANDO || !objetivo) return;
    if (compor && compor->GetReproductorAnim()) compor->GetReproductorAnim()->SetAnimacionBase(AnimForzar());
    if (!PuedeForzar(objetivo)) return;
    if (objetivo->tipo == TPB_PUERTA) {
        objetivo->NotifyEvento(MSG_PUERTA_FORZADA, reinterpret_cast<intptr_t>(bicho));
    } else if (objetivo->tipo == TPB_CAJA) {
        objetivo->NotifyEvento(MSG_CAJA_ABIERTA, reinterpret_cast<intptr_t>(bicho));
    } else {
        // An interrupted sector door gets no event and stays as it was; it has to be worked to the
        // end in Update to be forced.
        return;
    }
    FindContenidoMarca(bicho, TPB_GANZUA, 0);
}

void AUForzarCerradura::Empieza(const Orden& o) {
    Bicho* nuevo = o.GetRef<Bicho>(0);
    // Tested before anything changes, so an order for an unsuitable target leaves the current work
    // running.
    if (!compor || !PuedeForzar(nuevo)) return;
    if (estado == FORZANDO && !forzada && objetivo) {
        // The lock being worked is finished at once.
        compor->StopAnim();
        CompletaInterrumpida();
        forzada = 1;
        estado = REPOSO;
    }
    // The old target must be finished before this line, because CompletaInterrumpida reads
    // objetivo. It also takes the mark off the lockpick, which is why the mark is set again only
    // afterwards.
    objetivo = nuevo;
    ganzua = 1;
    FindContenidoMarca(bicho, TPB_GANZUA, 1);
    const bool corriendo = o.valor == 1;
    const int32_t postura = compor->TestGestorPostura();
    int r;
    if (objetivo->tipo == TPB_PUERTA)
        r = compor->IrABicho(objetivo, corriendo, postura, 3);
    else if (objetivo->tipo == TPB_CAJA)
        r = compor->IrABicho(objetivo, corriendo, postura, 2);
    else
        r = IrAPuertaSector(compor, bicho, objetivo, corriendo);
    // A nonzero result means the walk could not be started; Terminar then also removes the mark
    // just put on the lockpick.
    if (r) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    // Finishing a previous lock may have left this at 1, and then an interruption of the new work
    // would not complete it.
    forzada = 0;
    estado = ANDANDO;
    compor->SetAccionEnCurso(1);
}

int AUForzarCerradura::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
        case GIRANDO:
            // The walk and the turn both report through the movement state, so they share this
            // code. The first HECHO starts the turn, and the next one, seen in GIRANDO, starts the
            // animation.
            if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                if (!PuedeForzar(objetivo)) {
                    Terminar(TERMINA_PROPIA);
                } else if (estado == ANDANDO) {
                    // For a door the unit turns to the door's own angle plus half of the 32-bit
                    // range, which is the opposite heading. An angle of 0x40000000 gives
                    // 0xC0000000, and 0xC0000000 wraps round to 0x40000000.
                    if (objetivo->tipo == TPB_PUERTA)
                        compor->Girar(objetivo->angulo + 0x80000000u);
                    else if (objetivo->tipo == TPB_CAJA)
                        compor->GirarHaciaPos(PosDe(objetivo));
                    else
                        GiraHaciaBicho(compor, bicho, objetivo);
                    estado = GIRANDO;
                } else {
                    compor->StartAnim(AnimForzar());
                    // Terminar sets this back to 1, whichever way the work ends.
                    bicho->SetMotorFlag(0);
                    estado = FORZANDO;
                }
            }
            break;
        case PARANDO:
            if (m != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        case FORZANDO: {
            const int32_t a = compor->GetEstadoAnim();
            if (a == ReproductorAnim::REPRODUCIENDO) {
                // If the target stops being forceable during the animation, for instance a box
                // that is no longer closed, the action ends. CompletaInterrumpida makes the same
                // test, so no event is sent.
                if (!PuedeForzar(objetivo)) Terminar(TERMINA_PROPIA);
                break;
            }
            if (a == ReproductorAnim::TERMINADA && PuedeForzar(objetivo)) {
                // Both kinds of door get the door message here, unlike in CompletaInterrumpida,
                // which leaves sector doors out.
                const int32_t evento = objetivo->tipo == TPB_CAJA ? MSG_CAJA_ABIERTA : MSG_PUERTA_FORZADA;
                objetivo->NotifyEvento(evento, reinterpret_cast<intptr_t>(bicho));
            }
            // Must be set before Terminar: estado is still FORZANDO, and with forzada at 0
            // CompletaInterrumpida could send the event again.
            forzada = 1;
            Terminar(TERMINA_PROPIA);
            break;
        }
        default: break;
    }
    return 0;
}

// The order matters: StopAnim comes before CompletaInterrumpida sets the base animation, and
// Limpia after it has read estado, forzada and objetivo. The lockpick's mark is removed here again
// because CompletaInterrumpida often returns before doing so.
void AUForzarCerradura::Terminar(int32_t razon) {
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    CompletaInterrumpida();
    FindContenidoMarca(bicho, TPB_GANZUA, 0);
    if (bicho) bicho->SetMotorFlag(1);
    if (compor) compor->StopMovimiento();
    Limpia();
    if (compor) compor->SetAccionEnCurso(0);
}

void AUForzarCerradura::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho) return;
    // A lockpick shows both the object and its action, while a key sets just an object bit in the
    // second word.
    if (bicho->HasContenidoTipo(TPB_GANZUA)) {
        e.p.flagsObjetos |= 0x40000000u;
        e.p.flagsAcciones |= 0x8000000u;
    }
    if (bicho->HasContenidoTipo(TPB_LLAVE)) e.p.flagsObjetos2 |= 0x10000u;
}

int AUForzarCerradura::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, forzada);
    s->SerializaUint8(grabar, ganzua);
    // The state is also tested when saving. The target is read or written only if everything
    // before it went well, so it must stay the last field.
    if (s->HayError() || estado < REPOSO || estado > FORZANDO || SerializaRefBichoExistente(grabar, objetivo, s)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}

// --- AUDerribarPuerta ---

void AUDerribarPuerta::Limpia() {
    estado = REPOSO;
    puerta = nullptr;
    enUso = vistaHecha = 0;
}

int AUDerribarPuerta::Init(NodoMsb* definicion) {
    Limpia();
    AnimGolpearPuerta();
    return AccionUsuario::Init(definicion);
}

// No tool is asked for and the door's forzable flag isn't looked at, so a door that can't be
// picked may still be knocked down.
bool AUDerribarPuerta::PuedeDerribar(const Bicho* p) {
    const DatosPuerta* d = p ? dynamic_cast<const DatosPuerta*>(p->datosTipo) : nullptr;
    return d && d->forzableAhora && !d->derribada;
}

bool AUDerribarPuerta::OnEvento(const Orden& o) {
    if (o.tipo == 21) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    if (o.tipo != 288) return false;
    Empieza(o);
    return true;
}

void AUDerribarPuerta::Empieza(const Orden& o) {
    Bicho* p = o.GetRef<Bicho>(0);
    // Tested before puerta is replaced, so a bad target doesn't disturb a kick or charge already
    // going on.
    if (!p || !compor || !PuedeDerribar(p) || p->tipo != TPB_PUERTA) return;
    puerta = p;
    const bool corriendo = o.valor == 1;
    // Both ways of breaking the door head for its own position; valor 1 makes it a charge, other
    // values a walk followed by a kick.
    if (compor->IrAPosB(p->pos[0], p->pos[1], p->pos[2], p->poligono, corriendo, compor->TestGestorPostura())) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (corriendo) {
        // The charge: the motor breaks the door it runs into while the door is in use.
        enUso = 1;
        bicho->SetObjetoEnUso(puerta, 3);
        estado = CARGANDO;
    } else {
        enUso = 0;
        estado = ANDANDO;
    }
    compor->SetAccionEnCurso(1);
}

int AUDerribarPuerta::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho || estado == REPOSO) return 0;
    if (!puerta) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    switch (estado) {
        case ANDANDO:
            // Only a movement in progress waits. Once it stops, whether by arriving or failing,
            // the door is tested again and kicked if it is still standing.
            if (compor->GetEstadoMovimiento() == GestorMovimiento::EN_CURSO) break;
            if (!PuedeDerribar(puerta)) {
                Terminar(TERMINA_PROPIA);
                break;
            }
            // Clears the walk, its animation and the object in use before the kick begins, so
            // nothing of them runs on under the new animation.
            compor->StopAnim();
            compor->SetAccionEnCurso(0);
            bicho->ClearObjetoEnUso();
            compor->StopMovimiento();
            compor->StartAnim(AnimGolpearPuerta());
            // The noise is made at the unit's position when the kick starts, not when it ends.
            AddRuido(IdCuatroLetras("DPIN"), bicho->pos, bicho->poligono, bicho);
            estado = PATEANDO;
            break;
        case PATEANDO:
            if (compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) break;
            // HECHA lasts until the next Update, which ends the action. A door that can no longer
            // be knocked down ends it right here.
            if (PuedeDerribar(puerta))
                estado = HECHA;
            else
                Terminar(TERMINA_PROPIA);
            break;
        case CARGANDO: {
            // The charge follows the motor's state, not the movement's. A 1 keeps it going, 2 and
            // 3 end it, other values wait, and a unit without a motor counts as 3.
            const int32_t em = bicho->motor ? bicho->motor->GetEstado() : 3;
            if (em == 1) {
                const DatosPuerta* d = AUUsarTransfer::Datos(puerta);
                // The view is focused once per charge, as vistaHecha records, and only when the
                // unit is in the scenario named in the door's data.
                if (!vistaHecha && d && bicho->escenario == d->escenario) {
                    EnfocaBichoDesde(bicho, puerta, 0);
                    vistaHecha = 1;
                }
            } else if (em == 2 || em == 3) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case HECHA: Terminar(TERMINA_PROPIA); break;
        default: break;
    }
    return 0;
}

void AUDerribarPuerta::Terminar(int32_t razon) {
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        // With motor type 11 the action-in-progress mark is left as it is; in other cases it is
        // cleared.
        if (!bicho || bicho->tipoMotor != kAgachadoForzar) compor->SetAccionEnCurso(0);
    }
    // Only a charge sets enUso, so a kick has nothing to release here. This must come before
    // Limpia, which sets it to 0.
    if (enUso && bicho) bicho->ClearObjetoEnUso();
    if (compor) compor->StopMovimiento();
    Limpia();
}

void AUDerribarPuerta::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsModos |= 0x20000u; }

int AUDerribarPuerta::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // State 4 is refused on its own, besides the range test. The two bytes after the door are
    // handled only if all of this holds, and the order of the calls is the saved format.
    bool mal = s->HayError() || estado < REPOSO || estado > HECHA || estado == 4 ||
               SerializaRefBichoExistente(grabar, puerta, s);
    if (!mal) {
        s->SerializaUint8(grabar, enUso);
        s->SerializaUint8(grabar, vistaHecha);
        mal = s->HayError();
    }
    if (mal) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}

// --- AUAbrirCajaFuerte ---

void AUAbrirCajaFuerte::Limpia() {
    estado = REPOSO;
    cajaFuerte = nullptr;
    contador = 0;
    abierta = 0;
}

int AUAbrirCajaFuerte::Init(NodoMsb* definicion) {
    Limpia();
    AnimForzar();
    return AccionUsuario::Init(definicion);
}

// Reads the cajaFuerte member, so Empieza must store the new safe before asking. A key doesn't
// help here as it does with locks; the unit needs a lockpick.
bool AUAbrirCajaFuerte::PuedeAbrir() const {
    const auto* d = cajaFuerte ? dynamic_cast<const DatosCajaFuerte*>(cajaFuerte->datosTipo) : nullptr;
    return d && !d->abierta && bicho && bicho->HasContenidoTipo(TPB_GANZUA);
}

bool AUAbrirCajaFuerte::OnEvento(const Orden& o) {
    if (o.tipo == 21) {
        if (estado == ANDANDO && PosturaForzar(bicho) == 0) {
            estado = PARANDO;
            if (compor) compor->AbortaMovimiento();
        } else {
            Terminar(TERMINA_PROPIA);
        }
        return true;
    }
    if (o.tipo != 134) return false;
    Empieza(o);
    return true;
}

void AUAbrirCajaFuerte::Empieza(const Orden& o) {
    Bicho* caja = o.GetRef<Bicho>(0);
    if (!caja || !compor) return;
    compor->SetAccionEnCurso(1);
    cajaFuerte = caja;
    // The path is asked for only if the safe can be opened. On refusal Terminar clears the safe
    // just stored and takes back SetAccionEnCurso(1).
    if (!PuedeAbrir() || compor->IrABicho(caja, o.valor == 1, compor->TestGestorPostura(), 4)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = ANDANDO;
    FindContenidoMarca(bicho, TPB_GANZUA, 1);
    MarcaOrdenAceptada(bicho, 2);
}

// The work is timed by contador, not by the state of the animation. With 60 frames, the first 60
// Updates count down to 0, the 61st opens the safe and the 62nd ends the action. With 0 frames the
// next Update opens it.
void AUAbrirCajaFuerte::EmpiezaTrabajo() {
    contador = bicho->GetFramesAnimacion(AnimForzar());
    compor->StartAnim(AnimForzar());
    estado = TRABAJANDO;
}

// The safe must not be null; both callers test it first.
void AUAbrirCajaFuerte::Abre() {
    cajaFuerte->NotifyEvento(kEventoCajaFuerteAbierta, reinterpret_cast<intptr_t>(bicho));
    MarcaObjetivo(bicho, 4);
}

int AUAbrirCajaFuerte::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                if (!cajaFuerte) {
                    Terminar(TERMINA_PROPIA);
                    break;
                }
                bicho->SetMotorFlag(0);
                // A unit already within 5 degrees of the safe starts at once; otherwise it turns
                // and starts when the turn is HECHO.
                if (TestAnguloBicho(bicho, cajaFuerte, 5.0f)) {
                    EmpiezaTrabajo();
                } else {
                    compor->GirarHaciaPos(PosDe(cajaFuerte));
                    estado = GIRANDO;
                }
            }
            break;
        case GIRANDO:
            if (m == GestorMovimiento::HECHO) EmpiezaTrabajo();
            break;
        case TRABAJANDO:
            if (!cajaFuerte) {
                Terminar(TERMINA_PROPIA);
            } else if (contador > 0) {
                contador--;
            } else {
                Abre();
                // Records that the safe has had its event, so Terminar won't send another.
                abierta = 1;
                contador = 0;
                estado = ABIERTA;
            }
            break;
        case ABIERTA:
            // contador was set to 0 on opening, so this normally ends on the next Update; a loaded
            // value above 0 is counted down first.
            if (contador < 1)
                Terminar(TERMINA_PROPIA);
            else
                contador--;
            break;
        case PARANDO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// With 60 frames of work, a stop order after 10 still opens the safe, because estado is TRABAJANDO
// and abierta is 0. During the walk or the turn nothing is opened. Limpia has to follow that test,
// as it wipes all three fields it reads.
void AUAbrirCajaFuerte::Terminar(int32_t razon) {
    if (compor) {
        compor->StopMovimiento();
        if (razon != TERMINA_MUERTE) compor->StopAnim();
    }
    // Cracking cut short opens the safe at once.
    if (!abierta && estado == TRABAJANDO && cajaFuerte) Abre();
    if (bicho) bicho->SetMotorFlag(1);
    Limpia();
    // Takes the in-use mark off the lockpick, also when the order was refused before the mark was
    // set.
    FindContenidoMarca(bicho, TPB_GANZUA, 0);
    if (compor) compor->SetAccionEnCurso(0);
}

void AUAbrirCajaFuerte::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsAcciones |= 0x800u;
}

int AUAbrirCajaFuerte::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The counter and the open byte follow the safe's reference and are skipped if it fails. A
    // negative contador is refused, and these tests apply to saving as well as loading.
    bool mal =
        s->HayError() || estado < REPOSO || estado > PARANDO || SerializaRefBichoExistente(grabar, cajaFuerte, s);
    if (!mal) {
        s->SerializaInt32(grabar, contador);
        s->SerializaUint8(grabar, abierta);
        mal = s->HayError() || contador < 0;
    }
    if (mal) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
