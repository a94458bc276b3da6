// The enemy soldier answering what he hears: a noise at a point (he runs there and looks round, or
// looks toward it from his place), a noise whose source is known, a far noise he only looks at, and a
// knock on a wall (he looks, walks to it, waits there and looks round).
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace ruidos_aleman {

constexpr int32_t kAccionGolpe = 16;
constexpr int32_t kAccionMirarRuido = 17;
constexpr int32_t kAccionAcudir = 22;
constexpr int32_t kAccionAcudirFuente = 23;
constexpr int32_t kAccionEncoger = 42;
constexpr int32_t kFaseMirarGolpe = 61;
constexpr int32_t kFaseAndarGolpe = 62;
constexpr int32_t kFaseEsperarGolpe = 63;
constexpr int32_t kFaseAlertaGolpe = 64;
constexpr int32_t kFaseMirarRuido = 65;
constexpr int32_t kFaseEsperarRuido = 66;
// CierraFaseRuido tests 78 to 80 and 81 to 83 as ranges, so the three phases of each of these two
// actions must keep consecutive values in this order.
constexpr int32_t kFaseCorrerRuido = 78;
constexpr int32_t kFaseAlertaRuido = 79;
constexpr int32_t kFaseMirarDesdeSitio = 80;
constexpr int32_t kFaseCorrerFuente = 81;
constexpr int32_t kFaseAlertaFuente = 82;
constexpr int32_t kFaseMirarFuente = 83;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicadorAlerta = 25;
constexpr int32_t kIndicadorMirando = 22;
constexpr int32_t kIndicadorGolpe = 21;
// Counted down once per update. The update that finds 0 ends the look, so a start of 150 gives 150
// updates of looking and ends on the 151st.
constexpr int32_t kTicksMirarDesdeSitio = 150;
constexpr int32_t kTicksTrasMirarRuido = 125;
constexpr int32_t kTicksAntesDeIrAlGolpe = 5;
constexpr uint32_t kMirarPunto = 73;
constexpr float kVelocidadCarrera = 5.5f;
constexpr float kVelocidadPaso = 3.0f;
constexpr uint32_t kControlOcupadoRuido = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr int32_t kPosturaVentanaAbajo = 3;
constexpr int32_t kPosturaDePie = 1;
constexpr int32_t kRuidoLejano = 27;
constexpr int32_t kRuidoLejano2 = 48;

// A failed movement counts as ended too, so a phase that waits on this goes on even when the point
// could not be reached.
bool Acabado(int32_t e) { return e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO; }

// Exact comparison, polygon included: the same coordinates on another floor polygon are a
// different place.
bool MismaPos(const PosMundo& a, const PosMundo& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.poligono == b.poligono;
}

} // namespace ruidos_aleman

// ---- Shared steps.

void ComporAlemanScript::CierraFaseRuido() {
    using namespace ruidos_aleman;
    // The control bit goes whatever the action or phase. Only the indicator below depends on whose
    // phase is being closed.
    if (bicho) bicho->flagsControl &= ~kControlOcupadoRuido;
    // Decides from accion and fase whether the indicator on show belongs to the noise being
    // closed. Callers must therefore run this before SetFase, while fase still holds the outgoing
    // phase. Phase 0 counts as own for the three actions listed, and the default case takes that
    // back for any other action, whose indicator is left alone.
    bool propia = fase == 0;
    switch (accion) {
        case kAccionAcudir: propia = propia || (fase >= kFaseCorrerRuido && fase <= kFaseMirarDesdeSitio); break;
        case kAccionAcudirFuente: propia = propia || (fase >= kFaseCorrerFuente && fase <= kFaseMirarFuente); break;
        // The walk (62) and the look round (64) are not counted here, which is why
        // ActualizaGolpePared calls QuitaIndicador itself when the walk ends.
        case kAccionGolpe: propia = propia || fase == kFaseMirarGolpe || fase == kFaseEsperarGolpe; break;
        default: propia = false; break;
    }
    if (propia) QuitaIndicador();
}

// Reads the action and phase still in force to decide about the indicator, so it belongs before
// either is replaced.
void ComporAlemanScript::SalRuido() {
    CierraFaseRuido();
    cambiandoPosturaGolpe = 0;
}

void ComporAlemanScript::PartirHaciaRuido(const PosMundo& p, bool corriendo) {
    using namespace ruidos_aleman;
    // Outside script mode a run bit left from earlier is dropped before the new order. In script
    // mode the bit is left as it stands.
    if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
    if (gestorMovimiento)
        gestorMovimiento->GoToPosYGirar(p, corriendo ? kVelocidadCarrera : kVelocidadPaso, corriendo ? 1 : 0, 0, 0,
                                        GestorMovimiento::kTipoMovimientoDefecto,
                                        GestorMovimiento::kFlagsMovimientoDefecto);
}

// ---- Action 22: a noise at a point. Action 23: a noise whose source is known.

void ComporAlemanScript::IniciaAcudirRuido(const PosMundo& pos) {
    using namespace ruidos_aleman;
    // Copied before SalModo, because pos is a reference and could belong to state that leaving the
    // current mode changes.
    const PosMundo p = pos;
    // A result of 1 means the change has to wait. The point and the pending mode and action are
    // stored, and nothing of the new action is started: no phase, no indicator, no movement.
    if (SalModo(1) == 1) {
        posAcudir = p;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionAcudir;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionAcudir, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    posAcudir = p;
    CierraFaseRuido();
    // A soldier who can move runs to the point with the alert indicator for 25 ticks. One who
    // cannot falls through to the look from his place.
    if (PuedeMoverse()) {
        SetFase(kFaseCorrerRuido);
        SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicadorAlerta);
        PartirHaciaRuido(posAcudir, true);
        return;
    }
    SetFase(kFaseMirarDesdeSitio);
    // Looking from his place makes sense only for a point in his own sector or the one
    // EnEscenarioDoble accepts. For any other point the action ends at once.
    if (!EnEscenarioPropio(posAcudir)) return AbandonaAccion();
    if (vigilador) vigilador->MirarPos(posAcudir, kMirarPunto);
    ticksAcudir = kTicksMirarDesdeSitio;
    SetIndicadorSoldado(kIndicadorMirando, -1);
}

void ComporAlemanScript::IniciaAcudirRuidoFuente(const PosMundo& pos) {
    using namespace ruidos_aleman;
    // A further noise of this kind is ignored while he is already answering one: the run is not
    // restarted and posAcudirFuente keeps the first point. IniciaAcudirRuido has no such test and
    // starts again with each call.
    if (modo == MSA_ACCION && accion == kAccionAcudirFuente) return;
    const PosMundo p = pos;
    // The conditional covers the whole chain: 0 only if the point is in his own scenario, he
    // exists and his portador is set. If one of these fails, the option is 1.
    const uint32_t opcion = EnEscenarioPropio(p) && bicho && bicho->portador ? 0 : 1;
    if (SalModo(opcion) == 1) {
        posAcudirFuente = p;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionAcudirFuente;
        PosponCambio(1);
        return;
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    EntraAccion(kAccionAcudirFuente, 0);
    posAcudirFuente = p;
    if (PuedeMoverse()) {
        CierraFaseRuido();
        SetFase(kFaseCorrerFuente);
        SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicadorAlerta);
        PartirHaciaRuido(posAcudirFuente, true);
    } else if (EnEscenarioPropio(posAcudirFuente)) {
        MirarFuenteDesdeSitio();
    } else {
        AbandonaAccion();
    }
}

// Shared by the start, when he cannot move, and by a run that failed. It does not check the point,
// so callers must first have tested it with EnEscenarioPropio.
void ComporAlemanScript::MirarFuenteDesdeSitio() {
    using namespace ruidos_aleman;
    // Must precede SetFase: coming from a failed run, fase is still 81 here, and that is what lets
    // the alert indicator be removed.
    CierraFaseRuido();
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseMirarFuente);
    if (vigilador) vigilador->MirarPos(posAcudirFuente, kMirarPunto);
    ticksAcudirFuente = kTicksMirarDesdeSitio;
    SetIndicadorSoldado(kIndicadorMirando, -1);
}

void ComporAlemanScript::ActualizaAcudirRuido() {
    using namespace ruidos_aleman;
    // One update serves actions 22 and 23. Their phase numbers do not overlap, so the action
    // itself matters only for the argument to ReaccionaEstimulo and for choosing the tick counter.
    const bool fuente = accion == kAccionAcudirFuente;
    // Comes first: when he reacts, this update ends at once, so the phase steps below do not act
    // on top of what the reaction started.
    if (ReaccionaEstimulo(fuente)) return;
    // Without a movement manager the state reads as failed, and without a vigilador the class
    // reads as 1, which the look phases take as finished. A missing helper thus ends a phase
    // instead of holding him in it.
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
    switch (fase) {
        case kFaseCorrerRuido:
            // Arrival and failure both lead to the look round, so he searches from wherever the
            // run left him. Action 23 tells the two apart below.
            if (!Acabado(e)) break;
            CierraFaseRuido();
            SetFase(kFaseAlertaRuido);
            if (vigilador) vigilador->Alertar();
            SetIndicadorSoldado(kIndicadorMirando, -1);
            break;
        case kFaseCorrerFuente:
            if (e == GestorMovimiento::HECHO) {
                CierraFaseRuido();
                if (gestorMovimiento) gestorMovimiento->Stop();
                SetFase(kFaseAlertaFuente);
                if (vigilador) vigilador->Alertar();
                SetIndicadorSoldado(kIndicadorMirando, -1);
            } else if (e == GestorMovimiento::FALLIDO) {
                // A failed run turns into a look from where he stands.
                if (EnEscenarioPropio(posAcudirFuente))
                    MirarFuenteDesdeSitio();
                else
                    AbandonaAccion();
            }
            break;
        case kFaseAlertaRuido:
        case kFaseAlertaFuente:
            if (clase != 1 && clase != 2) break;
            QuitaIndicador();
            AbandonaAccion();
            break;
        case kFaseMirarDesdeSitio:
        case kFaseMirarFuente: {
            // A reference, so the decrement below reaches the counter of the action in force:
            // ticksAcudirFuente for 23, ticksAcudir for 22.
            int32_t& ticks = fuente ? ticksAcudirFuente : ticksAcudir;
            if (ticks == 0) return AbandonaAccion();
            ticks--;
            break;
        }
        default: break;
    }
}

// ---- Action 17: a far noise, only looked at.

void ComporAlemanScript::IniciaMirarRuido(const PosMundo& pos) {
    using namespace ruidos_aleman;
    const PosMundo p = pos;
    SalModo(0);
    EntraAccion(kAccionMirarRuido, 0);
    MirarRuidoEn(p);
}

// Used both to start the action and to turn him to a newer far noise, so it resets the point and
// the phase each time. The stored point is what ActualizaMirarRuido compares later noises with.
void ComporAlemanScript::MirarRuidoEn(const PosMundo& pos) {
    using namespace ruidos_aleman;
    posMirarRuido = pos;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (EnEscenarioPropio(posMirarRuido)) {
        SetFase(kFaseMirarRuido);
        if (vigilador) vigilador->MirarPos(posMirarRuido, kMirarPunto);
    } else {
        // A point outside his scenario gets no look: he goes straight to the 125 tick wait, which
        // then ends the action as usual.
        SetFase(kFaseEsperarRuido);
        ticksMirarRuido = kTicksTrasMirarRuido;
    }
}

void ComporAlemanScript::ActualizaMirarRuido() {
    using namespace ruidos_aleman;
    if (sentidos && !sentidos->pendientes.IsVacia() &&
        (sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer)) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        // Only a far noise with a polygon and at another place redirects the look. One at the
        // point already being watched is not taken here and goes on to the general reaction below.
        if ((e.tipo == kRuidoLejano || e.tipo == kRuidoLejano2) && e.pos.poligono && !MismaPos(e.pos, posMirarRuido)) {
            // Another far noise: the look turns to it in place.
            sentidos->nuevoEstimulo = sentidos->releer = 0;
            MirarRuidoEn(e.pos);
            return;
        }
    }
    const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
    // While the weapon is firing, being raised or being lowered, ReaccionaEstimulo is not called,
    // so that movement is not cut short by a stimulus. The phases below still advance.
    const bool disparoOcupado = disparo == Disparador::DISP_DISPARANDO || disparo == Disparador::DISP_BAJANDO ||
                                disparo == Disparador::DISP_LEVANTANDO;
    if (!disparoOcupado && ReaccionaEstimulo(false)) return;
    switch (fase) {
        case kFaseMirarRuido: {
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            if (clase != 1 && clase != 2) break;
            if (gestorMovimiento) gestorMovimiento->Stop();
            SetFase(kFaseEsperarRuido);
            ticksMirarRuido = kTicksTrasMirarRuido;
            break;
        }
        case kFaseEsperarRuido: {
            // The old value is tested: from 125, the 125th update finds 1 and ends the action. The
            // test for a negative count catches a counter that was already 0 or less, which would
            // otherwise run on downward.
            const int32_t antes = ticksMirarRuido--;
            if (antes == 1 || ticksMirarRuido < 0) AbandonaAccion();
            break;
        }
        default: break;
    }
}

// ---- Action 16: a knock on a wall.

void ComporAlemanScript::IniciaGolpePared(const DatosEstimulo& datos) {
    using namespace ruidos_aleman;
    // The posture as he heard it: leaving his mode and stopping stand him up.
    const int32_t postura = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : -1;
    DatosEstimulo copia = datos;
    // The source is not followed by this action.
    copia.fuente = nullptr;
    // If the change must wait, only the copied data is kept. The posture read above is not stored
    // with it.
    if (SalModo(0) == 1) {
        datosGolpePared = copia;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionGolpe;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionGolpe, 0);
    datosGolpePared = copia;
    CierraFaseRuido();
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseMirarGolpe);
    SetIndicadorSoldado(kIndicadorGolpe, -1);
    // This count is not touched until the first look has ended; see ActualizaGolpePared.
    ticksGolpePared = kTicksAntesDeIrAlGolpe;
    miradaGolpeHecha = 0;
    // From posture 3 he has to stand up first. The look is held back by cambiandoPosturaGolpe and
    // given by ActualizaGolpePared once the posture change is done.
    if (postura == kPosturaVentanaAbajo) {
        cambiandoPosturaGolpe = 1;
        if (gestorMovimiento) gestorMovimiento->CambiarPostura(kPosturaDePie, nullptr);
        return;
    }
    cambiandoPosturaGolpe = 0;
    MirarGolpe();
}

// Returns whether the point can be looked at. On false the action has already been abandoned, so
// nothing more of it may be set up afterwards.
bool ComporAlemanScript::MirarGolpe() {
    using namespace ruidos_aleman;
    if (!EnEscenarioPropio(datosGolpePared.pos)) {
        AbandonaAccion();
        return false;
    }
    if (vigilador) vigilador->MirarPos(datosGolpePared.pos, kMirarPunto);
    return true;
}

void ComporAlemanScript::ActualizaGolpePared() {
    using namespace ruidos_aleman;
    if (ReaccionaEstimulo(false)) return;
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
    switch (fase) {
        case kFaseMirarGolpe:
            // The movement state here is that of the posture change, not of a walk. Only when it
            // is done does the look begin, and the end of that look is judged from the next update
            // on.
            if (cambiandoPosturaGolpe) {
                if (e != GestorMovimiento::HECHO) break;
                cambiandoPosturaGolpe = 0;
                MirarGolpe();
                break;
            }
            // Latched: once the look has ended (class 1 or 2), the countdown goes on whatever the
            // vigilador reports later.
            if (!miradaGolpeHecha) {
                if (clase != 1 && clase != 2) break;
                miradaGolpeHecha = 1;
            }
            // From 5, the update in which the look ends already takes the count to 4. The fifth
            // brings it to 0 and the sixth starts the walk. The decrement below then leaves -1,
            // which does no harm because arrival reloads the counter.
            if (ticksGolpePared < 1) {
                // Unable to walk to the knock, he goes over to action 42. The return matters: the
                // countdown below belongs to the action just left.
                if (!PuedeMoverse()) {
                    IniciaAccionSimple(kAccionEncoger);
                    return;
                }
                CierraFaseRuido();
                SetFase(kFaseAndarGolpe);
                // The walk goes to its own copy of the point, apart from the stimulus data.
                posDestinoGolpe = datosGolpePared.pos;
                PartirHaciaRuido(posDestinoGolpe, false);
            }
            ticksGolpePared--;
            break;
        case kFaseAndarGolpe:
            // A failed walk is treated like an arrival: he waits and looks round where he stopped.
            if (!Acabado(e)) break;
            QuitaIndicador();
            CierraFaseRuido();
            SetFase(kFaseEsperarGolpe);
            if (vigilador) vigilador->ResetVista();
            // The same counter now measures the wait, loaded from tiempoGolpePared. A value below
            // 1 ends the wait on the next update.
            ticksGolpePared = tiempoGolpePared;
            SetIndicadorSoldado(kIndicadorMirando, -1);
            break;
        case kFaseEsperarGolpe:
            if (ticksGolpePared < 1) {
                QuitaIndicador();
                CierraFaseRuido();
                SetFase(kFaseAlertaGolpe);
                if (vigilador) vigilador->Alertar();
            }
            ticksGolpePared--;
            break;
        case kFaseAlertaGolpe:
            // Either end of the look round, class 1 or 2, finishes the whole action.
            if (clase == 1 || clase == 2) AbandonaAccion();
            break;
        default: break;
    }
}
