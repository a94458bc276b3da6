// Sweeping for mines, deactivating sea mines and disabling detonators.
#include "Juego/AccionesUsuario/AUExplosivos.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

#include <bit>

namespace {

// Runs three kinds of work on explosives as small state machines. OnEvento turns an order into a
// walk or an animation on compor and sets estado; Update then polls the movement or the animation
// and moves estado one step on. Mines and detonators are changed through NotifyEvento, not by
// writing to them. Endings go through Terminar, which reads estado to decide what is still owed to
// the target, so estado and objetivo must be intact when it is called. A loaded state is
// range-checked because Update resumes straight from it.
constexpr uint32_t kTipoDetectorEx = 38;
constexpr uint32_t kBuceoExplosivos = 6;
constexpr float kGradosDetonador = 5.0f;

// The name is looked up on the first call and the id kept for the whole program. Init calls this
// once, so the lookup is done before a unit first needs the animation; the other three id helpers
// work the same way.
int32_t AnimSacarDetector() {
    static const int32_t id = FindIdAnimacion("SACAR_DETECTOR");
    return id;
}

int32_t AnimGuardarDetector() {
    static const int32_t id = FindIdAnimacion("GUARDAR_DETECTOR");
    return id;
}

int32_t AnimMinaSubmarina() {
    static const int32_t id = FindIdAnimacion("DESACTIVAR_MINA_SUBMARINA");
    return id;
}

int32_t AnimDetonador() {
    static const int32_t id = FindIdAnimacion("DESACTIVAR_EXPLOSIVO");
    return id;
}

// A missing unit or missing logical state counts as standing, so callers go straight on instead of
// waiting for a change of posture.
bool DePieExplosivos(const Bicho* b) { return !b || !b->estadoLogico || b->estadoLogico->actual == EL_NORMAL; }

// The order carries three floats at byte offsets 0, 4 and 8 and the ground polygon reference at
// 12; the sender must pack them in that layout.
PosMundo PuntoOrdenExplosivos(const Orden& o) {
    return PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), o.GetRef<PoligonoSuelo>(12)};
}

} // namespace

// --- AUDetectarExplosivos ---

void AUDetectarExplosivos::Limpia() {
    // Clears fields only. It stops no animation or movement and leaves the detector's mark alone,
    // so it can't stand in for Terminar on a running action.
    estado = REPOSO;
    radio2 = 0;
    destino = PosMundo{};
    corre = 0;
}

int AUDetectarExplosivos::Init(NodoMsb* definicion) {
    Limpia();
    AnimSacarDetector();
    AnimGuardarDetector();
    return AccionUsuario::Init(definicion);
}

int AUDetectarExplosivos::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// The first data word holds the bits of a float, already squared. For example 0x461C4000 reads as
// 10000.0, a range of 100 units, while the integer 10000 stored there would read as a tiny
// positive number and leave almost no range. Zero, negative and NaN values fail the test and take
// the default.
Bicho* AUDetectarExplosivos::TomaDetector() {
    Bicho* d = FindContenidoMarca(bicho, kTipoDetectorEx, 1);
    if (!d) return nullptr;
    const float r2 = d->datosTipo ? std::bit_cast<float>(d->datosTipo->palabras[0]) : 0.0f;
    radio2 = r2 > 0 ? r2 : kRadio2PorDefecto;
    return d;
}

// Posture 2 goes with the detector out and 0 with it away. The state change follows SetPostura,
// and a unit without a motor is left as it is.
void AUDetectarExplosivos::ModoDetector(bool activo) {
    if (!bicho || !bicho->motor) return;
    ArgsMotor a;
    a.v[0] = activo ? 2 : 0;
    bicho->motor->SetPostura(a);
    bicho->motor->CambiaEstadoBicho1(ArgsMotor{});
}

// The comparison is strict: with radio2 at 10000, a mine at 9999 is told and one at 10000 is not.
// No record is kept of mines already told, so one that stays in range gets the event again on the
// next sweep.
void AUDetectarExplosivos::Barrido() {
    if (!bicho || !g_Mundo) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* m = it.Get();
        if (!m || m == bicho || (m->tipo != TPB_MINA && m->tipo != TPB_MINACONTRACARRO)) continue;
        if (DistanciaCercania(bicho, m) < radio2) m->NotifyEvento(kEventoDetectado, 0);
    }
}

// The result of IrAPosDirecto is not checked here. A walk that can't be made shows up in Update,
// where a movement no longer in progress turns RASTREANDO into FUERA.
void AUDetectarExplosivos::Anda(const PosMundo& p, bool corriendo) {
    MarcaOrdenAceptada(bicho, 2);
    compor->SetAccionEnCurso(1);
    compor->IrAPosDirecto(p, corriendo, compor->TestGestorPostura());
    estado = RASTREANDO;
}

void AUDetectarExplosivos::Sacar() {
    // TomaDetector has to come first because it sets radio2; a sweep with the 0 left by Limpia
    // would find nothing.
    if (!TomaDetector()) return;
    // An action already running skips the animation and has the detector out at once. From rest, a
    // unit that isn't standing must rise first, and Update starts the animation when that is done.
    if (estado != REPOSO) {
        Barrido();
        ModoDetector(true);
        estado = FUERA;
    } else if (!DePieExplosivos(bicho)) {
        compor->CambiarPostura(0, nullptr);
        estado = LEVANTANDOSE;
    } else {
        MarcaOrdenAceptada(bicho, 2);
        compor->StartAnim(AnimSacarDetector());
        estado = SACANDO;
    }
}

void AUDetectarExplosivos::Rastrear(const Orden& o) {
    switch (estado) {
        // The walk can't start until the detector is out, so the place and pace are stored for
        // Update to use when the animation ends.
        case REPOSO:
            if (!TomaDetector()) return;
            destino = PuntoOrdenExplosivos(o);
            corre = o.valor == 1;
            compor->StartAnim(AnimSacarDetector());
            estado = SACANDO_Y_ANDAR;
            return;
        // An order to sweep while rising or putting the detector away is dropped, though OnEvento
        // still reports it as handled.
        case LEVANTANDOSE:
        case GUARDANDO: return;
        // A new place given during the animation doesn't wait for its end: the detector mode is
        // set now and the unit walks to this order's point, not to the stored destino.
        case SACANDO:
        case SACANDO_Y_ANDAR:
            Barrido();
            ModoDetector(true);
            [[fallthrough]];
        default: Anda(PuntoOrdenExplosivos(o), o.valor == 1); return;
    }
}

bool AUDetectarExplosivos::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_SACA_DETECTOR: Sacar(); return true;
        case V_RASTREA: Rastrear(o); return true;
        case V_GUARDA_DETECTOR:
            compor->StartAnim(AnimGuardarDetector());
            estado = GUARDANDO;
            MarcaObjetivo(bicho, 4);
            return true;
        // The first stop order during a walk only halts the unit and leaves the detector out. A
        // second one finds FUERA and goes to Terminar, which puts the detector away.
        case V_DEJA_DE_IR:
            if (estado == RASTREANDO) {
                compor->StopMovimiento();
                estado = FUERA;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        default: return false;
    }
}

int AUDetectarExplosivos::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    switch (estado) {
        case RASTREANDO:
            // Sweeping before the movement test means the place where the walk ends is swept too.
            // Failure and arrival are treated alike: the unit stays there with the detector out.
            Barrido();
            if (compor->GetEstadoMovimiento() != GestorMovimiento::EN_CURSO) estado = FUERA;
            break;
        case LEVANTANDOSE:
            if (compor->GetEstadoMovimiento() == GestorMovimiento::HECHO) {
                compor->StartAnim(AnimSacarDetector());
                estado = SACANDO;
            }
            break;
        case SACANDO:
            if (compor->GetEstadoAnim() == ReproductorAnim::TERMINADA) {
                Barrido();
                ModoDetector(true);
                estado = FUERA;
            }
            break;
        case SACANDO_Y_ANDAR:
            if (compor->GetEstadoAnim() == ReproductorAnim::TERMINADA) {
                ModoDetector(true);
                Barrido();
                compor->SetAccionEnCurso(1);
                compor->IrAPosDirecto(destino, corre != 0, compor->TestGestorPostura());
                estado = RASTREANDO;
            }
            break;
        // By now the animation is over and estado is GUARDANDO, so this call of Terminar passes
        // both of its early returns and closes the action.
        case GUARDANDO:
            if (compor->GetEstadoAnim() == ReproductorAnim::TERMINADA) {
                ModoDetector(false);
                Terminar(TERMINA_PROPIA);
            }
            break;
        default: break;
    }
    return 0;
}

// Ending normally takes two calls. From FUERA, the first starts the animation, sets GUARDANDO and
// returns; Update makes the second when the animation is over, and that one reaches REPOSO.
// TERMINA_ORDEN does it all in one call.
void AUDetectarExplosivos::Terminar(int32_t razon) {
    if (!compor) {
        Limpia();
        return;
    }
    if (estado == REPOSO) return;
    if (razon != TERMINA_ORDEN && estado != GUARDANDO) {
        compor->StartAnim(AnimGuardarDetector());
        estado = GUARDANDO;
        return;
    }
    // Further requests to end are ignored while the detector is still being put away, so they
    // can't cut the animation or restart it.
    if (razon != TERMINA_ORDEN && compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) return;
    compor->StopMovimiento();
    estado = REPOSO;
    if (razon != TERMINA_MUERTE) {
        compor->StopAnim();
        ModoDetector(false);
    }
    // Undoes the in-use mark set by TomaDetector. radio2, destino and corre keep their old values,
    // which the next order writes again before they are used.
    if (Bicho* d = bicho ? bicho->FindContenidoTipo(kTipoDetectorEx) : nullptr) MarcaContenido(bicho, d, 0);
    compor->SetAccionEnCurso(0);
}

void AUDetectarExplosivos::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->HasContenidoTipo(kTipoDetectorEx)) e.p.flagsObjetos |= 0x4000000;
}

// The same calls save and load, so their order is the format of the block. Loading clears first,
// so an early return leaves the action at rest. An action that isn't cargada has only the base
// fields.
int AUDetectarExplosivos::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaFloat(grabar, radio2);
    s->SerializaUint8(grabar, corre);
    const int fallo = SerializaPosMundo(grabar, destino, s);
    // The range test relies on REPOSO and GUARDANDO being the lowest and highest states; a state
    // added past GUARDANDO would be refused on load until this is changed. A failed save returns 1
    // but leaves the running action alone.
    if (fallo || s->HayError() || (!grabar && (estado < REPOSO || estado > GUARDANDO || corre > 1))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}

// --- AUDesactivarMinaMarina ---

void AUDesactivarMinaMarina::Limpia() {
    estado = REPOSO;
    objetivo = nullptr;
    avisada = 0;
}

int AUDesactivarMinaMarina::Init(NodoMsb* definicion) {
    Limpia();
    AnimMinaSubmarina();
    return AccionUsuario::Init(definicion);
}

int AUDesactivarMinaMarina::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

void AUDesactivarMinaMarina::Empieza(Bicho* mina, bool corriendo) {
    Bicho* anterior = objetivo;
    objetivo = mina;
    if (!TestMinaSubmarina(mina)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Repeating the order for the mine already being worked on changes nothing, so the animation
    // isn't restarted. Another mine stops the animation and begins a new walk.
    if (estado == DESACTIVANDO && anterior) {
        if (anterior == mina) return;
        compor->StopAnim();
    }
    if (compor->IrABicho(mina, corriendo, compor->TestGestorPostura(), 2) != 0) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // The mine gets the unit's pointer with the warning. avisada records this so that Terminar
    // knows a mine is owed an answer even if the work never began.
    mina->NotifyEvento(kEventoAviso, reinterpret_cast<intptr_t>(bicho));
    compor->SetAccionEnCurso(1);
    avisada = 1;
    estado = ANDANDO;
}

bool AUDesactivarMinaMarina::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_DESACTIVA_MINA_SUBMARINA: Empieza(o.GetRef<Bicho>(0), o.valor == 1); return true;
        // Diving ends the action, while the order to surface is reported as handled and changes
        // nothing.
        case V_DEJA_DE_IR:
        case V_BUCEA: Terminar(TERMINA_PROPIA); return true;
        case V_EMERGE: return true;
        default: return false;
    }
}

int AUDesactivarMinaMarina::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor || estado == REPOSO) return 0;
    // The mine is tested again on each Update because it may stop being valid during the walk, the
    // turn or the animation.
    const bool valida = TestMinaSubmarina(objetivo);
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::EN_CURSO) {
                if (!valida) Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                if (!valida) {
                    Terminar(TERMINA_PROPIA);
                    break;
                }
                compor->Girar(AnguloEntrePuntos(objetivo->pos[0], objetivo->pos[1], bicho->pos[0], bicho->pos[1]));
                estado = GIRANDO;
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GIRANDO:
            // Unlike the walk, a turn that fails doesn't end the action: whatever ends the
            // movement leads to the animation if the mine is still valid.
            if (m == GestorMovimiento::EN_CURSO) break;
            if (!valida) {
                Terminar(TERMINA_PROPIA);
                break;
            }
            compor->StartAnim(AnimMinaSubmarina());
            estado = DESACTIVANDO;
            break;
        case DESACTIVANDO:
            // Finishing and being cut short share this path. estado is still DESACTIVANDO here,
            // and that is what makes Terminar send the deactivation event.
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO || !valida) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// On TERMINA_ORDEN the animation becomes the base one and neither movement nor animation is
// stopped here; on death both are left alone; other reasons stop both.
void AUDesactivarMinaMarina::Terminar(int32_t razon) {
    if (compor) {
        if (razon == TERMINA_ORDEN) {
            if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(AnimMinaSubmarina());
        } else if (razon != TERMINA_MUERTE) {
            compor->StopAnim();
            compor->StopMovimiento();
        }
    }
    // The mine hears one answer at most: 125 if the animation had begun, or 127 if it had only
    // been warned. Limpia must stay after this, since it wipes the three fields read here.
    if (objetivo) {
        if (estado == DESACTIVANDO)
            objetivo->NotifyEvento(kEventoDesactivada, reinterpret_cast<intptr_t>(bicho));
        else if (avisada)
            objetivo->NotifyEvento(kEventoAbandonada, reinterpret_cast<intptr_t>(bicho));
    }
    if (compor) compor->SetAccionEnCurso(0);
    Limpia();
}

void AUDesactivarMinaMarina::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (bicho && bicho->tipoMotor == kBuceoExplosivos) e.p.flagsAcciones |= 0x20000;
}

int AUDesactivarMinaMarina::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    int fallo = SerializaRefBicho(grabar, objetivo, s);
    s->SerializaUint8(grabar, avisada);
    // An active state without a mine is refused on load, because the walk and the turn read the
    // mine's position and Terminar has to answer it.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > DESACTIVANDO || avisada > 1 || (estado != REPOSO && !objetivo)))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}

// --- AUDesactivarDetonador ---

bool AUDesactivarDetonador::TestDetonador(const Bicho* b) { return b && (b->flagsControl & kFlagDetonador); }

void AUDesactivarDetonador::Limpia() {
    estado = REPOSO;
    hecho = 0;
    objetivo = nullptr;
}

int AUDesactivarDetonador::Init(NodoMsb* definicion) {
    Limpia();
    AnimDetonador();
    return AccionUsuario::Init(definicion);
}

int AUDesactivarDetonador::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// A null reference is ignored and leaves current work untouched. No path is asked for unless the
// target carries the detonator flag, and a refusal goes through Terminar, which takes back
// SetAccionEnCurso(1).
void AUDesactivarDetonador::Empieza(Bicho* detonador, bool corriendo) {
    if (!detonador) return;
    compor->SetAccionEnCurso(1);
    objetivo = detonador;
    if (TestDetonador(detonador) && compor->IrABicho(detonador, corriendo, compor->TestGestorPostura(), 2) == 0) {
        estado = ANDANDO;
        MarcaOrdenAceptada(bicho, 2);
    } else {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
    }
}

// The caller must have checked objetivo. Setting hecho keeps a following Terminar from sending
// event 46 a second time.
void AUDesactivarDetonador::Desactiva() {
    objetivo->NotifyEvento(kEventoDesactivar, 0);
    hecho = 1;
    MarcaObjetivo(bicho, 4);
}

bool AUDesactivarDetonador::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    if (o.tipo == V_DESACTIVA_DETONADOR) {
        Empieza(o.GetRef<Bicho>(0), o.valor == 1);
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // A standing unit is given time to stop, and PARANDO waits for that. In other postures or
    // states the action ends at once.
    if (estado == ANDANDO && DePieExplosivos(bicho)) {
        compor->AbortaMovimiento();
        estado = PARANDO;
    } else {
        Terminar(TERMINA_PROPIA);
    }
    return true;
}

int AUDesactivarDetonador::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor || estado == REPOSO) return 0;
    // Losing the flag or the target ends the action, so the cases below can use objetivo. PARANDO
    // is exempt because it only waits for the unit to stop.
    if (estado != PARANDO && !TestDetonador(objetivo)) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (m == GestorMovimiento::HECHO) {
                // The motor flag goes to 0 for the turn and the work; Terminar puts it back to 1,
                // so a way out that bypassed Terminar would leave it at 0.
                bicho->SetMotorFlag(0);
                // A unit within the 5 degree tolerance starts work at once; one that is 20 degrees
                // off turns first and starts from GIRANDO.
                if (TestAnguloBicho(bicho, objetivo, kGradosDetonador)) {
                    compor->StartAnim(AnimDetonador());
                    estado = DESACTIVANDO;
                } else {
                    compor->GirarHaciaPos(
                        PosMundo{objetivo->pos[0], objetivo->pos[1], objetivo->pos[2], objetivo->poligono});
                    estado = GIRANDO;
                }
            }
            break;
        case GIRANDO:
            if (m == GestorMovimiento::HECHO) {
                compor->StartAnim(AnimDetonador());
                estado = DESACTIVANDO;
            }
            break;
        case DESACTIVANDO:
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) {
                Desactiva();
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PARANDO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUDesactivarDetonador::Terminar(int32_t razon) {
    if (compor) {
        compor->StopMovimiento();
        if (razon != TERMINA_MUERTE) compor->StopAnim();
    }
    // If the unit is interrupted halfway through the animation, hecho is still 0 and event 46 goes
    // out here. After a normal finish hecho is 1 and this is skipped. The base animation is set
    // after StopAnim, and Limpia must come later because it clears the fields tested.
    if (estado == DESACTIVANDO && !hecho && TestDetonador(objetivo)) {
        if (bicho) bicho->SetAnimacionBase(AnimDetonador());
        Desactiva();
    }
    if (bicho) bicho->SetMotorFlag(1);
    if (compor) compor->SetAccionEnCurso(0);
    Limpia();
}

void AUDesactivarDetonador::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsModos |= 0x800000;
}

int AUDesactivarDetonador::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, hecho);
    const int fallo = SerializaRefBicho(grabar, objetivo, s);
    // PARANDO is the highest valid state. It needs a target too, since objetivo is kept until
    // Terminar clears it.
    if (fallo || s->HayError() ||
        (!grabar && (estado < REPOSO || estado > PARANDO || hecho > 1 || (estado != REPOSO && !objetivo)))) {
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    return 0;
}
