// Looking through a passage.
#include "Juego/AccionesUsuario/AUMirarPorTransfer.h"

#include "Juego/AccionesUsuario/AUUsarTransfer.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Half of a full circle held in 32 bits. Unsigned addition wraps, so 0xC0000000 plus this gives
// 0x40000000 and needs no range correction.
constexpr uint32_t kMediaVueltaMirar = 0x80000000u;
constexpr uint32_t kFisicoEscalandoMirar = 2, kFisicoSaltandoMirar = 21;
constexpr int32_t kDramaMirarPaso = 2;
constexpr int32_t kTrampillaSubmarinaMirar = 1, kAgachadoMirarPaso = 5;

enum ClasePasoMirar { MIRA_NINGUNO, MIRA_VENTANA, MIRA_PUERTA, MIRA_ESCALA, MIRA_ACCESO };

// Folds the passage types into the classes the rest of the action switches on. Null and unrelated
// types both give MIRA_NINGUNO, so callers can pass an unchecked reference.
ClasePasoMirar ClaseMirar(const Bicho* p) {
    if (!p) return MIRA_NINGUNO;
    switch (p->tipo) {
        case TPB_VENTANA: return MIRA_VENTANA;
        case TPB_PUERTA: return MIRA_PUERTA;
        case TPB_ESCALA:
        case TPB_ESCALA_ENROLLABLE:
        case TPB_ESCALA_SABANA: return MIRA_ESCALA;
        case TPB_ACCESOESCALA: return MIRA_ACCESO;
        default: return MIRA_NINGUNO;
    }
}

ComporVentana* CompVentanaMirar(Bicho* v) { return v ? dynamic_cast<ComporVentana*>(v->compor) : nullptr; }
// Null comes back for a missing passage and also for type data of another class, so callers test
// the result before reading fields.
const DatosVentana* DatosVentanaMirar(const Bicho* v) {
    return v ? dynamic_cast<const DatosVentana*>(v->datosTipo) : nullptr;
}
const DatosPuerta* DatosPuertaMirar(const Bicho* p) {
    return p ? dynamic_cast<const DatosPuerta*>(p->datosTipo) : nullptr;
}

// Both the door type and the diving entry mode must match. Such a hatch is looked through with the
// ladder access animation instead of the door one.
bool TrampillaBuceoMirar(const Bicho* p) {
    const DatosPuerta* d = DatosPuertaMirar(p);
    return d && d->tipoPuerta == kTrampillaSubmarinaMirar && d->modoEntrar == AUUsarTransfer::MODO_BUCEAR;
}

// The ids are looked up by name on the first call and kept in statics. The lookups stand before
// the switch, so they run even for a null passage, which then gives -1.
int32_t AnimMirarPaso(const Bicho* p) {
    static const int32_t ventana = FindIdAnimacion("MIRAR_POR_VENTANA");
    static const int32_t puerta = FindIdAnimacion("MIRAR_POR_PUERTA");
    static const int32_t escala = FindIdAnimacion("MIRAR_POR_ESCALA");
    static const int32_t acceso = FindIdAnimacion("MIRAR_POR_ACCESO_ESCALA");
    switch (ClaseMirar(p)) {
        case MIRA_VENTANA: return ventana;
        case MIRA_PUERTA: return TrampillaBuceoMirar(p) ? acceso : puerta;
        case MIRA_ESCALA: return escala;
        case MIRA_ACCESO: return acceso;
        default: return -1;
    }
}

// A character without a motor reports failure, so the states that wait for the motor end instead
// of waiting for good.
int32_t EstadoMotorMirar(Bicho* b) { return b && b->motor ? b->motor->GetEstado() : Motor::ESTADO_FALLIDO; }

// The motor takes its arguments as integers; the passage pointer travels in slot 0 and the motor
// call has to cast it back.
ArgsMotor ArgsMirarPaso(Bicho* p) {
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(p);
    return a;
}

int32_t PosturaMirarPaso(const Bicho* b) { return b->estadoLogico ? b->estadoLogico->actual : 0; }

// True while the character holds a passage of one of the four kinds. Empieza ignores a new look
// order until that passage has been let go.
bool TienePasoMirar(const Bicho* b) { return b->ventana || b->puerta || b->escala || b->accesoEscala; }

} // namespace

// Only forgets: it removes no event and clears no reference held by the character. QuitaDrama
// therefore has to run first wherever an event may be open, or its id is lost here. The exit
// abilities read by Init are kept.
void AUMirarPorTransfer::Limpia() {
    estado = REPOSO;
    escenarioVisto = -1;
    ventanaAbierta = posturaPedida = 0;
    eventoDrama = -1;
    dramaAbierto = 0;
    transfer = nullptr;
}

// An id of -1 means no event, so repeated calls do nothing more. The id is dropped even when the
// services are gone.
void AUMirarPorTransfer::QuitaDrama() {
    if (eventoDrama != -1)
        if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(eventoDrama);
    eventoDrama = -1;
    dramaAbierto = 0;
}

void AUMirarPorTransfer::Release() {
    // Goes before Limpia, which overwrites the event id needed for the removal.
    QuitaDrama();
    ReleaseB();
    Limpia();
}

int AUMirarPorTransfer::Init(NodoMsb* definicion) {
    Limpia();
    const int r = AccionUsuario::Init(definicion);
    // A missing definition or tag reads as 0, so the character lacks that exit unless its
    // definition grants it.
    auto lee = [definicion](const char* clave) -> uint8_t {
        return definicion && definicion->GetBoolTag(clave, false) ? 1 : 0;
    };
    fachada = lee("FACHADA"), canalon = lee("CANALON"), calle = lee("CALLE"), cable = lee("CABLE");
    escala = lee("MIRA_ESCALA"), gancho = lee("GANCHO"), impulso = lee("IMPULSO");
    // The result is not needed; the call makes the animation lookups happen now and not in the
    // middle of the first look.
    AnimMirarPaso(nullptr);
    return r;
}

int AUMirarPorTransfer::SetBicho(Bicho* b, ComporUsuario* c) { return AccionUsuario::SetBicho(b, c) ? 1 : 0; }

bool AUMirarPorTransfer::IsInterrumpible() {
    // While the look is starting, a character with an access in use can't be interrupted; slipping
    // through a window can't be interrupted in any case.
    if (estado == MIRANDO && bicho && bicho->GetAccesoEnUso()) return false;
    return estado != COLANDOSE;
}

// Applies the rule that belongs to the passage's class. Null or an unrelated type gives false, so
// callers need no check of their own.
bool AUMirarPorTransfer::PasoUsable(const Bicho* p) const {
    switch (ClaseMirar(p)) {
        case MIRA_VENTANA: return PuedeUsarVentana(p, bicho);
        case MIRA_PUERTA: return PuedeUsarPuerta(p, bicho);
        case MIRA_ESCALA: return PuedeUsarEscala(p, bicho);
        case MIRA_ACCESO: return PuedeUsarAccesoEscala(p, bicho);
        default: return false;
    }
}

// Starts the walk to the passage; Update carries the look on from ANDANDO. An order that comes
// while the character still holds a passage is dropped without a mark, whereas an unusable passage
// or a walk that can't start is marked as refused.
void AUMirarPorTransfer::Empieza(const Orden& o) {
    if (!bicho || !compor || TienePasoMirar(bicho)) return;
    Bicho* p = o.GetRef<Bicho>(0);
    if (PasoUsable(p)) {
        transfer = p;
        // Zero means the walk was accepted; other results fall through to the refusal below.
        if (compor->IrABicho(p, o.valor == 1, compor->TestGestorPostura(), 2) == 0) {
            compor->SetAccionEnCurso(1);
            MarcaOrdenAceptada(bicho, 2);
            estado = ANDANDO;
            return;
        }
    }
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

// Chooses between the two kinds of view: true leads to a dramatic view event, false to the direct
// view. A true result also guarantees that the services exist, which MuestraOtroLado relies on.
bool AUMirarPorTransfer::OtroLadoInterior() const {
    ServiciosPartida* s = GetServiciosPartida();
    if (!s || !bicho) return false;
    switch (ClaseMirar(transfer)) {
        case MIRA_VENTANA: return s->IsEscenarioInterior(bicho->GetValorVentana());
        case MIRA_PUERTA: return s->IsEscenarioInterior(bicho->GetValorPuerta());
        case MIRA_ESCALA: return s->IsEscenarioInterior(bicho->GetEscenarioEscala());
        case MIRA_ACCESO: return s->IsEscenarioInterior(bicho->GetEscenarioAccesoEscala());
        default: return false;
    }
}

// Binds the character to the passage with second argument 0 and starts the animation.
// MuestraOtroLado binds it again with 1 once a direct view opens, so the far side is not shown yet
// at this point.
void AUMirarPorTransfer::IniciaMirada() {
    const int32_t anim = AnimMirarPaso(transfer);
    switch (ClaseMirar(transfer)) {
        case MIRA_VENTANA: {
            bicho->SetVentana(transfer, 0);
            if (ComporVentana* c = CompVentanaMirar(transfer)) c->Abre();
            const DatosVentana* d = DatosVentanaMirar(transfer);
            ServiciosPartida* s = GetServiciosPartida();
            const bool interior = s && d && s->IsEscenarioInterior(d->escenario);
            // The dummy is attached only for a window whose far side is not an interior.
            // DejaAcceso detaches it under the matching condition, so the two have to change
            // together.
            if (!interior && d && d->tieneDummy) AttachDummy(bicho, transfer);
            compor->StartAnim(anim);
            compor->SetAnimDummy(anim);
            // Remembers that the window was opened for this look, so that CuelaVentana closes it
            // only in that case.
            ventanaAbierta = 1;
            break;
        }
        case MIRA_PUERTA:
            bicho->SetPuerta(transfer, 0);
            compor->StartAnim(anim);
            break;
        case MIRA_ESCALA:
            bicho->SetEscala(transfer, 0);
            compor->StartAnim(anim);
            break;
        case MIRA_ACCESO:
            bicho->SetAccesoEscala(transfer, 0);
            compor->StartAnim(anim);
            break;
        default: break;
    }
    // Stays at 0 for as long as the passage is held; DejaAcceso sets it back to 1.
    bicho->SetMotorFlag(0);
    estado = MIRANDO;
}

// Opens the view once the look animation has reached its event. An interior far side is shown by a
// dramatic view event whose id is kept for removal; for the rest the focus is moved and the
// passage view begins.
void AUMirarPorTransfer::MuestraOtroLado() {
    ServiciosPartida* s = GetServiciosPartida();
    if (OtroLadoInterior()) {
        // Removes an earlier event first, since the new id overwrites the only record of it.
        QuitaDrama();
        eventoDrama = s->AddEventoDrama(bicho, kDramaMirarPaso, transfer);
        dramaAbierto = 1;
        return;
    }
    switch (ClaseMirar(transfer)) {
        case MIRA_VENTANA:
            bicho->SetVentana(transfer, 1);
            if (s) s->EnfocaDesdeVentana(bicho, transfer);
            break;
        case MIRA_PUERTA:
            bicho->SetPuerta(transfer, 1);
            if (s) s->EnfocaDesdePuerta(bicho, transfer);
            break;
        case MIRA_ESCALA:
            bicho->SetEscala(transfer, 1);
            if (s) s->EnfocaDesdeEscala(bicho, transfer);
            break;
        case MIRA_ACCESO:
            bicho->SetAccesoEscala(transfer, 1);
            if (s) s->EnfocaDesdeAccesoEscala(bicho, transfer);
            break;
        default: return;
    }
    if (s) s->EmpiezaVistaPaso(bicho);
}

// Undoes the look: ends the direct view, frees the character from the passage, drops the event and
// forgets the passage. With reenfoca false the focus is not moved back, which suits a look whose
// view has not opened yet.
void AUMirarPorTransfer::DejaAcceso(bool reenfoca) {
    if (!bicho) return;
    ServiciosPartida* s = GetServiciosPartida();
    // Worked out before the passage is cleared, because the answer comes from the character's own
    // passage getters.
    const bool interior = OtroLadoInterior();
    // The event goes on every way out, also when the far side changed kind since the look.
    auto directa = [&](void (ServiciosPartida::*enfoca)(Bicho*, Bicho*)) {
        if (reenfoca && s) (s->*enfoca)(bicho, transfer);
        if (s) s->TerminaVistaPaso(bicho);
    };
    switch (ClaseMirar(transfer)) {
        case MIRA_VENTANA:
            // If the character does not hold this passage there is nothing to undo on it, as when
            // the walk was cut short; the shared steps after the switch still run.
            if (bicho->ventana != transfer) break;
            if (!interior) {
                const DatosVentana* d = DatosVentanaMirar(transfer);
                if (d && d->tieneDummy) DetachDummy(bicho);
                directa(&ServiciosPartida::EnfocaAccesoPos);
            }
            ventanaAbierta = 0;
            bicho->ClearVentana();
            if (ComporVentana* c = CompVentanaMirar(transfer)) c->Cierra();
            break;
        case MIRA_PUERTA:
            if (bicho->puerta != transfer) break;
            if (!interior) directa(&ServiciosPartida::EnfocaBichoVar);
            bicho->ClearPuerta();
            break;
        case MIRA_ESCALA:
            if (bicho->escala != transfer) break;
            if (!interior) directa(&ServiciosPartida::EnfocaBichoEscala);
            bicho->ClearEscala();
            break;
        case MIRA_ACCESO:
            if (bicho->accesoEscala != transfer) break;
            if (!interior) directa(&ServiciosPartida::EnfocaBichoAccesoEscala);
            bicho->ClearAccesoEscala();
            break;
        default: break;
    }
    QuitaDrama();
    // Comes after QuitaDrama and the switch, which still need to know the passage. Callers must
    // not use transfer after this method.
    transfer = nullptr;
    bicho->SetMotorFlag(1);
}

// Passes from looking to slipping through. The look is taken apart first (window, event,
// reference, animation) and only then does the motor get the crossing, which Update follows in
// COLANDOSE.
void AUMirarPorTransfer::CuelaVentana() {
    if (!PuedeColarsePorVentana(transfer, bicho)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (ventanaAbierta)
        if (ComporVentana* c = CompVentanaMirar(transfer)) c->Cierra();
    ventanaAbierta = 0;
    QuitaDrama();
    if (bicho->ventana) bicho->ClearVentana();
    compor->ResetAnimDummy();
    compor->StopAnim();
    const DatosVentana* d = DatosVentanaMirar(transfer);
    escenarioVisto = d ? d->escenario : -1;
    if (bicho->motor) bicho->motor->VentanaAccionF(ArgsMirarPaso(transfer));
    transfer->NotifyEvento(ComporVentana::EV_APROXIMA, reinterpret_cast<intptr_t>(bicho));
    if (ServiciosPartida* s = GetServiciosPartida()) s->TerminaVistaPaso(bicho);
    estado = COLANDOSE;
}

void AUMirarPorTransfer::CuelaPuerta() {
    if (!MismoSectorPuerta(transfer, bicho)) {
        Terminar(TERMINA_PROPIA);
    } else {
        QuitaDrama();
        if (bicho->puerta) bicho->ClearPuerta();
        compor->StopAnim();
        // A door entered by diving gets its destination from the shared water routine; other doors
        // send the motor straight to the polygon, position and angle in the door's data.
        if (const DatosPuerta* d = DatosPuertaMirar(transfer); d && bicho->motor) {
            if (d->modoEntrar == AUUsarTransfer::MODO_BUCEAR)
                AUUsarTransfer::DestinoEnAgua(bicho, *d);
            else
                bicho->motor->SetDestino(d->poligono, d->pos, d->angulo, 1, 0);
        }
        EnfocaBichoDesde(bicho, transfer, 1);
        Terminar(TERMINA_PROPIA);
    }
    if (ServiciosPartida* s = GetServiciosPartida()) s->TerminaVistaPaso(bicho);
    // Active again after the end above: the motor's crossing is followed to its end.
    estado = POR_PUERTA;
}

// Sends the character to the ladder's own approach point and leaves Update to wait in A_ESCALA for
// the motor to arrive. Without a point or a motor no destination is set.
void AUMirarPorTransfer::BajaPorEscala() {
    if (!transfer) return;
    if (!MismoSectorEscala(transfer, bicho)) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    QuitaDrama();
    if (bicho->escala) bicho->ClearEscala();
    compor->StopAnim();
    escenarioVisto = bicho->escenario;
    Bicho::PosPaso r;
    if (Bicho::GetDatosPaso(transfer, r) && bicho->motor) {
        const float punto[3] = {r.punto.pos[0], r.punto.pos[1], r.punto.pos[2]};
        bicho->motor->SetDestino(r.punto.poligono, punto, r.angulo, 1, 0);
    }
    EnfocaBichoDesde(bicho, transfer, 1);
    if (ServiciosPartida* s = GetServiciosPartida()) s->TerminaVistaPaso(bicho);
    estado = A_ESCALA;
}

// Starts the climb from the foot of a ladder. The current escenario is noted before the motor
// starts, so that Update can tell when the climb has carried the character into another one and
// move the focus along.
void AUMirarPorTransfer::SubePorAccesoEscala() {
    if (!transfer) return;
    if (!MismoSectorAccesoEscala(transfer, bicho)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    QuitaDrama();
    if (bicho->accesoEscala) bicho->ClearAccesoEscala();
    compor->ResetAnimDummy();
    compor->StopAnim();
    escenarioVisto = bicho->escenario;
    ArgsMotor a = ArgsMirarPaso(transfer);
    a.v[2] = -1;
    if (bicho->motor) bicho->motor->SubirEscalaDesdeAbajo(a);
    if (ServiciosPartida* s = GetServiciosPartida()) s->TerminaVistaPaso(bicho);
    estado = MONTANDO;
}

// Leaves the window by the exit the order names. The motor call is picked first and made in one
// place, after the look animation has stopped. Update lets go of the window once the character's
// escenario changes.
void AUMirarPorTransfer::SalDeVentana(Bicho* v, int32_t tipo) {
    if (!IsInterrumpible() || !PuedeSaltarPorVentana(v, bicho)) return;
    escenarioVisto = bicho->escenario;
    if (ClaseMirar(v) != MIRA_VENTANA) return;
    const DatosVentana* d = DatosVentanaMirar(v);
    const ComporVentana* c = CompVentanaMirar(v);
    using Op = intptr_t (Motor::*)(const ArgsMotor&);
    // Most exits need both sides to agree: the window has to offer the exit and the character has
    // to have the ability. Order 292 with a facade id of 7 and fachada set picks AsomarseVentana,
    // while an id of -1 picks nothing. Order 291 asks only for the character's ability.
    Op op = nullptr;
    if (tipo == 290 && d && d->bicho1 && escala)
        op = &Motor::VentanaAccionD;
    else if (tipo == 291 && impulso)
        op = &Motor::VentanaAccionA;
    else if (tipo == 292 && c && c->GetIdFachada() != -1 && fachada)
        op = &Motor::AsomarseVentana;
    else if (tipo == 293 && d && d->bicho2 && gancho)
        op = &Motor::VentanaAccionE;
    else if (tipo == 294 && d && d->cable && cable)
        op = &Motor::VentanaAccionC;
    if (op) {
        compor->StopAnim();
        compor->ResetAnimDummy();
        if (bicho->motor) (bicho->motor->*op)(ArgsMirarPaso(v));
    }
    if (ServiciosPartida* s = GetServiciosPartida()) s->TerminaVistaPaso(bicho);
    MarcaOrdenAceptada(bicho, 2);
    compor->SetAccionEnCurso(1);
    estado = SALIENDO_VENTANA;
    compor->flagsUnidad &= ~0x10u;
    bicho->SetMotorFlag(1);
}

// Returns true when the order belongs to this action, even if the present state makes it do
// nothing, and false to leave it to others. Orders mostly set a state and start a movement or
// motor call; Update then waits for the result.
bool AUMirarPorTransfer::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    Motor* m = bicho->motor;
    const bool escalando = bicho->tipoMotor == kFisicoEscalandoMirar;
    switch (o.tipo) {
        case 21:
            // A walk can't end at once, so the abort is followed by PARANDO until the movement
            // reports its end. Forgetting the passage here keeps the later end from treating it as
            // one being looked through.
            if (estado == ANDANDO) {
                compor->AbortaMovimiento();
                estado = PARANDO;
                transfer = nullptr;
            } else if (estado != A_ESCALA && estado != MONTANDO) {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        // Works in two steps while climbing. The first order stops the motor and pauses the climb;
        // a second one, given while paused, makes the character leave the ladder.
        case 65:
            if (!escalando) return true;
            if (estado == ANDANDO || estado == POSTURA) {
                Terminar(TERMINA_PROPIA);
            } else if (estado == ESCALADA_PAUSADA) {
                if (m) m->SalirActividad(ArgsMotor{});
                estado = BAJANDO_ESCALA;
            } else {
                if (m) m->Stop();
                estado = ESCALADA_PAUSADA;
            }
            return true;
        case 66:
        case 67:
            // Relies on the order of the enum: MONTANDO, ESCALADA_PAUSADA and ESCALANDO are 10, 11
            // and 12. Up and down thus also resume a paused climb.
            if (escalando && estado >= MONTANDO && estado <= ESCALANDO) {
                if (m && o.tipo == 66) m->SubirEscala(ArgsMotor{});
                if (m && o.tipo == 67) m->BajarEscala(ArgsMotor{});
                estado = ESCALANDO;
            }
            return true;
        case 121: Empieza(o); return true;
        case 122:
            MarcaObjetivo(bicho, 4);
            // In MIRANDO the view has not opened, so the focus has not moved and is left alone.
            // After the look the state is REPOSO and the focus is brought back.
            if (transfer) DejaAcceso(estado != MIRANDO);
            compor->StopAnim();
            compor->ResetAnimDummy();
            Terminar(TERMINA_PROPIA);
            return true;
        case 173:
            // This order counts only while a passage is being observed and the order names an
            // object; it then acts exactly like 124. Otherwise it is left unhandled.
            if (!compor->estadoInterfaz.pasoObservado) return false;
            if (!o.GetRef<Bicho>(0)) return false;
            [[fallthrough]];
        case 124: {
            if (bicho->tipoMotor == kFisicoSaltandoMirar) return true;
            Bicho* p = o.GetRef<Bicho>(0);
            const ClasePasoMirar clase = ClaseMirar(p);
            if (clase == MIRA_NINGUNO) return true;
            // The passage in the order replaces the remembered one, since the methods below work
            // on transfer and not on the order.
            transfer = p;
            if (clase == MIRA_VENTANA) CuelaVentana();
            if (clase == MIRA_PUERTA) CuelaPuerta();
            // Rollable and sheet ladders fall in the same class, so the exact type is tested again
            // to keep them out.
            if (clase == MIRA_ESCALA && p->tipo == TPB_ESCALA) BajaPorEscala();
            if (clase == MIRA_ACCESO) SubePorAccesoEscala();
            return true;
        }
        case 290:
        case 291:
        case 292:
        case 293:
        case 294: SalDeVentana(o.GetRef<Bicho>(0), o.tipo); return true;
        default: return false;
    }
}

// Moves the look forward one state at a time: ANDANDO, POSTURA, GIRANDO, MIRANDO, then REPOSO with
// the passage still held. The states set by the later orders wait here for the motor instead of
// the movement manager.
int AUMirarPorTransfer::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t mov = compor->GetEstadoMovimiento();
    // The motor is consulted from COLANDOSE (7) upward only. Earlier states see an idle motor, so
    // a result left over from another action can't end the look. This too depends on the enum's
    // order.
    const int32_t mot = estado >= COLANDOSE ? EstadoMotorMirar(bicho) : Motor::ESTADO_INACTIVO;
    const bool motorAcabado = mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO;
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::HECHO) {
                if (!transfer) {
                    Terminar(TERMINA_PROPIA);
                    break;
                }
                // The flag tells POSTURA whether to wait. A character already in the wanted
                // posture starts no change, so there would be no result to wait for.
                posturaPedida = 0;
                int32_t querida = 0;
                if (ClaseMirar(transfer) == MIRA_PUERTA) {
                    const DatosPuerta* d = DatosPuertaMirar(transfer);
                    // Doors passable only when crouched ask for posture 5; every other passage
                    // asks for 0.
                    querida = d && d->soloAgachado ? kAgachadoMirarPaso : 0;
                }
                if (PosturaMirarPaso(bicho) != querida) {
                    compor->CambiarPostura(querida, nullptr);
                    posturaPedida = 1;
                }
                estado = POSTURA;
            } else if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case POSTURA: {
            if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
                break;
            }
            if (mov != GestorMovimiento::HECHO && posturaPedida) break;
            // By default the character faces against the passage's angle: a passage at 0x40000000
            // gives 0xC0000000. A ladder with approach data supplies its own angle instead, and an
            // access uses the angle of the ladder it leads to, turned by half a circle.
            uint32_t rumbo = transfer->angulo + kMediaVueltaMirar;
            Bicho::PosPaso r;
            if (ClaseMirar(transfer) == MIRA_ESCALA && Bicho::GetDatosPaso(transfer, r)) rumbo = r.angulo;
            if (ClaseMirar(transfer) == MIRA_ACCESO) {
                const auto* a = dynamic_cast<const DatosAccesoEscala*>(transfer->datosTipo);
                if (a && a->escala) rumbo = a->escala->angulo + kMediaVueltaMirar;
            }
            compor->Girar(rumbo);
            estado = GIRANDO;
            break;
        }
        case GIRANDO:
            // The passage is checked again here because it may have become unusable during the
            // walk, the posture change or the turn.
            if (!PasoUsable(transfer) || mov == GestorMovimiento::FALLIDO)
                Terminar(TERMINA_PROPIA);
            else if (mov == GestorMovimiento::HECHO)
                IniciaMirada();
            break;
        case MIRANDO: {
            const int32_t anim = AnimMirarPaso(transfer);
            ReproductorAnim* r = compor->GetReproductorAnim();
            // Waits for the animation's event or its end. A character without a player or without
            // this animation skips the wait, so the view opens straight away.
            if (r && bicho->HasAnimacion(anim) && !r->IsEnEvento(anim, nullptr) &&
                compor->GetEstadoAnim() != ReproductorAnim::TERMINADA)
                break;
            MuestraOtroLado();
            // Ends the action but not the view: this reason keeps transfer and the character's
            // hold on the passage, so a later order can slip through it or leave it.
            Terminar(TERMINA_PROPIA);
            break;
        }
        case PARANDO:
            if (mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO) Terminar(TERMINA_PROPIA);
            break;
        case COLANDOSE:
        case ESCALANDO:
            // Acts once per change of escenario, since the new one is noted at once. Climbing
            // always moves the focus; slipping through a window moves it for an interior and
            // otherwise detaches the dummy.
            if (bicho->escenario != escenarioVisto) {
                escenarioVisto = bicho->escenario;
                ServiciosPartida* s = GetServiciosPartida();
                if (estado == ESCALANDO || (s && s->IsEscenarioInterior(bicho->escenario)))
                    EnfocaBichoDesde(bicho, transfer, 1);
                else
                    DetachDummy(bicho);
            }
            if (motorAcabado) {
                // Cleared before the end because this reason keeps transfer, and a passage already
                // crossed must not look like one still being observed.
                transfer = nullptr;
                Terminar(TERMINA_PROPIA);
            }
            break;
        case MONTANDO:
            // Only mounting needs the focus to follow a change of escenario; the rest of the work
            // is shared with the two states below.
            if (bicho->escenario != escenarioVisto) {
                escenarioVisto = bicho->escenario;
                EnfocaBichoDesde(bicho, transfer, 1);
            }
            [[fallthrough]];
        case POR_PUERTA:
        case A_ESCALA:
            if (motorAcabado) {
                MarcaObjetivo(bicho, 4);
                transfer = nullptr;
                Terminar(TERMINA_PROPIA);
            }
            break;
        case SALIENDO_VENTANA:
            // The window is let go at the moment the character changes escenario, not when the
            // motor finishes. Noting the new one makes this run once; later updates wait for the
            // motor to end.
            if (mot == Motor::ESTADO_EN_CURSO && bicho->escenario != escenarioVisto) {
                escenarioVisto = bicho->escenario;
                DetachDummy(bicho);
                if (ComporVentana* c = CompVentanaMirar(transfer)) c->Cierra();
                ventanaAbierta = 0;
                bicho->ClearVentana();
                dramaAbierto = 0;
                transfer = nullptr;
                bicho->SetMotorFlag(1);
            } else if (motorAcabado) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case BAJANDO_ESCALA:
            // Anything but a running motor ends the descent, an idle one included, which is wider
            // than the test for done or failed used by the other states.
            if (mot != Motor::ESTADO_EN_CURSO) {
                compor->SetAccionEnCurso(0);
                Terminar(TERMINA_PROPIA);
            }
            break;
        default: break;
    }
    return 0;
}

// Stops the movement and returns to REPOSO for every reason. TERMINA_PROPIA leaves it there and
// keeps the passage and the event id, which is how a finished look stays open; other reasons also
// take the view down.
void AUMirarPorTransfer::Terminar(int32_t razon) {
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    estado = REPOSO;
    if (razon == TERMINA_PROPIA) {
        dramaAbierto = 0;
        return;
    }
    if (razon != TERMINA_MUERTE && compor) compor->StopAnim();
    // Any other end leaves the passage, and the dramatic view event with it.
    if (transfer) {
        DejaAcceso(true);
        if (compor) {
            compor->StopAnim();
            compor->ResetAnimDummy();
        }
    }
    // DejaAcceso already removes the event when there was a passage; this covers an event left
    // without one.
    QuitaDrama();
}

void AUMirarPorTransfer::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // A passage only being walked to is not reported: the character has to hold it. OnEvento reads
    // the observed passage from the interface state to decide whether order 173 applies.
    if (transfer && bicho &&
        (bicho->ventana == transfer || bicho->puerta == transfer || bicho->escala == transfer ||
         bicho->accesoEscala == transfer))
        e.pasoObservado = transfer;
    if (estado == MIRANDO) e.p.flagsSituacion |= 0x1u;
    if (e.pasoObservado)
        e.p.flagsAcciones |= 0x8u;
    else
        e.p.flagsAcciones &= ~0x8u;
}

// Saves or loads through the same calls, so both directions share one field order. Returns 0 on
// success and 1 on failure.
int AUMirarPorTransfer::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // A look left from before the load goes with it.
        QuitaDrama();
        Limpia();
    }
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has nothing beyond the base block, so saving and loading both
    // stop here.
    if (!cargada) return 0;
    int32_t sinUso = -1;
    uint8_t cero = 0;
    // The sequence is the saved layout: 4+4+16+4+4+4+7+2 bytes make the 45 of kBytesPlanos.
    // Moving, adding or dropping a field, filler included, shifts everything after it in existing
    // saves.
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, sinUso);
    for (int i = 0; i < 16; i++) s->SerializaUint8(grabar, cero);
    s->SerializaInt32(grabar, escenarioVisto);
    s->SerializaUint8(grabar, ventanaAbierta);
    s->SerializaUint8(grabar, posturaPedida);
    s->SerializaUint8(grabar, cero);
    s->SerializaUint8(grabar, cero);
    s->SerializaInt32(grabar, eventoDrama);
    for (uint8_t* o : {&fachada, &canalon, &calle, &cable, &escala, &gancho, &impulso}) s->SerializaUint8(grabar, *o);
    s->SerializaUint8(grabar, cero);
    s->SerializaUint8(grabar, dramaAbierto);
    // The tests run left to right, so the passage reference is read only after the plain fields
    // arrived without error and the state is within 0 to 14.
    if (s->HayError() || estado < REPOSO || estado > BAJANDO_ESCALA ||
        SerializaRefBichoExistente(grabar, transfer, s)) {
        // Only a failed load resets the action. A failed save leaves the running one as it was.
        if (!grabar) {
            ventanaAbierta = 0;
            Release();
        }
        return 1;
    }
    return 0;
}
