// The enemy soldier answering a telephone: he runs to it, turns to it, lifts the receiver, talks
// (telling the telephone he answers), hangs up and waits while the call is on; when the call sends
// him somewhere he walks there and stands a while. The call itself lives in two flag bits that the
// telephone's messages set and clear.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Comportamientos/ComporTelefono.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace telefono_aleman {

constexpr int32_t kAccionTelefono = 35;
constexpr int32_t kFaseCorrer = 116;
constexpr int32_t kFaseGirar = 117;
constexpr int32_t kFaseDescolgar = 118;
constexpr int32_t kFaseHablar = 119;
constexpr int32_t kFaseColgar = 120;
constexpr int32_t kFaseIr = 121;
constexpr int32_t kFaseQuieto = 122;
constexpr int32_t kTicksHablar = 50;
constexpr int32_t kTicksQuieto = 1000;
constexpr float kVelocidadCarrera = 5.5f;
constexpr float kVelocidadPaso = 3.0f;
constexpr int32_t kAproximacion = 2;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsCamino = 75;

} // namespace telefono_aleman

void ComporAlemanScript::IniciaTelefono(Bicho* aparato) {
    using namespace telefono_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionTelefono;
        RefSegura::Set(&telefono, aparato);
        PosponCambio(1);
        return;
    }
    // Clears what an earlier call may have left, the order to go somewhere and its point, so that
    // hanging up does not send him to an old place. FL_LLAMADA_EN_CURSO is left alone, since the
    // run needs it to be set.
    flags &= ~FL_IR_TRAS_LLAMADA;
    RefSegura::Set(&telefono, aparato);
    posTrasLlamada = PosMundo{};
    EntraAccion(kAccionTelefono, 0);
    // False, because the action has only just been entered and no telephone phase is open to be
    // closed.
    SetFaseTelefono(kFaseCorrer, false);
}

// Stops what the phase in fase started: movement for the run, the turn and the walk, the animation
// for the rest. It must run before SetFase changes that number. Phase 122 started neither, so it
// needs nothing.
void ComporAlemanScript::CierraFaseTelefono() {
    using namespace telefono_aleman;
    switch (fase) {
        case kFaseCorrer:
        case kFaseIr:
            if (gestorMovimiento) gestorMovimiento->Stop();
            if (vigilador) vigilador->ResetVista();
            break;
        case kFaseGirar:
            if (gestorMovimiento) gestorMovimiento->Stop();
            break;
        case kFaseDescolgar:
        case kFaseHablar:
        case kFaseColgar: ParaAnimAccion(); break;
        default: break;
    }
}

// Closes the old phase if asked, then starts the new one's movement, animation or countdown.
// ActualizaTelefono decides when to change; this only carries the change out.
void ComporAlemanScript::SetFaseTelefono(int32_t nuevaFase, bool cerrarAnterior) {
    using namespace telefono_aleman;
    if (cerrarAnterior) CierraFaseTelefono();
    SetFase(nuevaFase);
    Bicho* aparato = GetObjetivo<Bicho>(telefono);
    // The frames of an animation the soldier's player does not have count as none.
    auto anima = [&](const char* nombre) {
        const int32_t id = FindIdAnimacion(nombre);
        IniciaAnimAccion(id, 1);
        // The phase lasts as many ticks as the animation has frames. With 0, the next update of
        // phase 118 goes straight on to talking.
        ticksTelefono = id >= 0 && reproductorAnim ? reproductorAnim->GetNumFrames(id) : 0;
        if (ticksTelefono < 0) ticksTelefono = 0;
    };
    switch (nuevaFase) {
        case kFaseCorrer:
            // A telephone gone before the run starts leaves nothing to answer.
            if (!aparato) return AbandonaAccion();
            if (gestorMovimiento)
                gestorMovimiento->GoToBicho(aparato, kVelocidadCarrera, 1, 0, kAproximacion, kTipoMovimiento,
                                            kFlagsCamino);
            if (vigilador) vigilador->ResetVista();
            return;
        case kFaseGirar:
            // With the telephone gone no turn is ordered, and the phase ends by whatever state the
            // movement manager then reports.
            if (gestorMovimiento && aparato) gestorMovimiento->GirarHaciaPos(aparato->pos);
            return;
        case kFaseDescolgar: anima("DESCOLGAR_TELEFONO"); return;
        case kFaseHablar: {
            IniciaAnimAccion(FindIdAnimacion("HABLAR_POR_TELEFONO"), 1);
            // A local passed by address in the event, so it holds good only until NotifyEvento
            // returns.
            UsoTelefono uso{bicho, 0};
            if (aparato) aparato->NotifyEvento(ComporTelefono::kMsgUsar, reinterpret_cast<intptr_t>(&uso));
            if (vigilador) vigilador->ResetVista();
            // Talking is timed by this count and not by the animation's frames: from 50, the 50th
            // update reaches 0 and he hangs up.
            ticksTelefono = kTicksHablar;
            return;
        }
        case kFaseColgar: anima("COLGAR_TELEFONO"); return;
        case kFaseIr:
            if (gestorMovimiento)
                gestorMovimiento->GoToPos(posTrasLlamada, kVelocidadPaso, 0, 0, 0, kTipoMovimiento, kFlagsCamino);
            // The order and its point are used up only after the walk has been requested from
            // them. Cleared earlier, GoToPos would get an empty position.
            flags &= ~FL_IR_TRAS_LLAMADA;
            posTrasLlamada = PosMundo{};
            return;
        case kFaseQuieto: ticksTelefono = kTicksQuieto; return;
        default: AbandonaAccion(); return;
    }
}

void ComporAlemanScript::ActualizaTelefono() {
    using namespace telefono_aleman;
    if (ReaccionaEstimulo(true)) return;
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    switch (fase) {
        case kFaseCorrer:
            // Tested during the run and again after hanging up, but not in between: once he has
            // arrived, the turn, lifting and talking are played through even if the call ends
            // meanwhile.
            if (!(flags & FL_LLAMADA_EN_CURSO)) return AbandonaAccion();
            if (e == GestorMovimiento::EN_CURSO) return;
            if (e == GestorMovimiento::HECHO) return SetFaseTelefono(kFaseGirar, true);
            return AbandonaAccion();
        case kFaseGirar:
            // However the turn ends, he lifts the receiver.
            if (e != GestorMovimiento::EN_CURSO) SetFaseTelefono(kFaseDescolgar, true);
            return;
        case kFaseDescolgar:
        case kFaseHablar:
        case kFaseQuieto:
            // Guarded so that a count of 0 does not turn negative. A count of 1 drops to 0 and
            // passes the next test in the same update.
            if (ticksTelefono != 0) --ticksTelefono;
            if (ticksTelefono != 0) return;
            if (fase == kFaseQuieto) return AbandonaAccion();
            return SetFaseTelefono(fase == kFaseDescolgar ? kFaseHablar : kFaseColgar, true);
        case kFaseColgar:
            // The end of the call is tested first, so an order to go somewhere is followed only
            // while the call is still on. With the call on and no order, he stays in this phase
            // and waits.
            if (!(flags & FL_LLAMADA_EN_CURSO)) return AbandonaAccion();
            if (flags & FL_IR_TRAS_LLAMADA) SetFaseTelefono(kFaseIr, true);
            return;
        case kFaseIr:
            if (e == GestorMovimiento::EN_CURSO) return;
            if (e == GestorMovimiento::HECHO) return SetFaseTelefono(kFaseQuieto, true);
            // If the walk fails, the action ends without the 1000 ticks of standing.
            return AbandonaAccion();
        default: return;
    }
}

// Clean-up on leaving at whatever phase. The telephone must be told before the reference is reset,
// and is told nothing if it no longer exists. Both call bits are cleared, so no later action finds
// a call still open.
void ComporAlemanScript::SalTelefono() {
    CierraFaseTelefono();
    if (Bicho* aparato = GetObjetivo<Bicho>(telefono)) aparato->NotifyEvento(ComporTelefono::kMsgColgado, 0);
    flags &= ~(FL_LLAMADA_EN_CURSO | FL_IR_TRAS_LLAMADA);
    posTrasLlamada = PosMundo{};
    RefSegura::Reset(&telefono);
    ticksTelefono = 0;
}
