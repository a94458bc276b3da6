// The enemy soldier's invasion walk (mode 5): node by node over the world's invasion network,
// cutting the wire fences on the way, lying down when shot at, waiting after a failed move; and
// the script's wire cutting (kind 17), which shares the fence's cut with the walk.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/SeguidorRuta.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Vehiculos/ListaOcupantes.h"

namespace {

using GM = GestorMovimiento;

constexpr uint32_t kControlOcupadoInvasion = 0x400;
constexpr uint32_t kMarchaInvasion = 0x10;
constexpr uint32_t kFlagInvasion = 0x80;
constexpr uint32_t kEstadoFantasmaInvasion = 0x4000000;
constexpr int32_t kFuenteInvasion = 3;
constexpr uint32_t kFlagPercepcionInvasion = 0x20;
constexpr int32_t kSentidosInvasion = 0x4;
// The vision mask's bits the invader's perception clears and sets.
constexpr uint64_t kVistaCortaInvasion = 0x200004;
constexpr uint64_t kVistaInvasion = 0x100000;
// The fence's events: cut (with 0), a cutter on his way (with 1) or none any more (with 0).
constexpr int32_t kEventoCortaAlambrada = 46;
constexpr int32_t kEventoCortadorEnCamino = 156;
constexpr float kVelocidadCorrerInvasion = 5.5f;
constexpr float kVelocidadAndarInvasion = 3.0f;
constexpr int32_t kEstiloBajoInvasion = 5;
constexpr int32_t kPosturaTumbadoInvasion = 5;
constexpr int32_t kPosturaDePieInvasion = 0;
constexpr const char* kMarcaCorte = "CORTA_ALAMBRADA";

// The cutting animation for the soldier's logical posture: on the ground when he lies.
int32_t AnimCorteAlambrada(const Bicho* b) {
    // Both ids are looked up once, on the first call, and kept for the rest of the run.
    static const int32_t dePie = FindIdAnimacion("CORTAR_ALAMBRADA");
    static const int32_t enTierra = FindIdAnimacion("CORTAR_ALAMBRADA_EN_TIERRA");
    // Without a creature or a logical state the value is -1, which matches neither 2 nor 5 and so
    // picks the standing animation.
    const int32_t logico = b && b->estadoLogico ? b->estadoLogico->actual : -1;
    return logico == 2 || logico == 5 ? enTierra : dePie;
}

} // namespace

// Gives null for a null creature, for one of another type and for one whose data is not a
// DatosAlambrada, so callers need to test only the result. A non-null result also proves that
// valla itself is not null.
DatosAlambrada* ComporAlemanScript::DatosDeAlambrada(Bicho* valla) {
    if (!valla || valla->tipo != uint32_t(TPB_ALAMBRADA)) return nullptr;
    return dynamic_cast<DatosAlambrada*>(valla->datosTipo);
}

// Sets the phase number directly, without DeshazFaseInvasion, so nothing of an earlier phase is
// undone here. flagsA is overwritten with the bits for the type, while flagsMarcha only gains a
// bit.
void ComporAlemanScript::EntraModoInvasionBase(int32_t tipo, int32_t nuevaFase) {
    DejaAsientoScript();
    tipoInvasion = tipo;
    faseInvasion = nuevaFase;
    modo = MSA_INVASION;
    if (bicho) {
        bicho->flagsMarcha |= kMarchaInvasion;
        bicho->flagsA = BitsInvasion(tipo);
    }
    if (sentidos) sentidos->EnableAllEstimulos();
}

// A sniper gives up his post and rifle for the weapon in hand and the normal view.
static void DejaPuestoFrancotirador(ComporAlemanScript& s) {
    // Does nothing for the other roles, so both callers can use it unconditionally.
    if (s.rol != ComporAlemanScript::ROL_FRANCOTIRADOR) return;
    if (s.disparador) s.disparador->SelectArma(2);
    s.francotiradorApostado = 0;
    if (s.sentidos) s.sentidos->SetModoVista(0);
}

void ComporAlemanScript::ActivaPercepcionInvasion() {
    DejaPuestoFrancotirador(*this);
    latchAlerta = 1;
    flags |= kFlagPercepcionInvasion;
    if (vigilador) {
        // Clears two bits and sets one, leaving the rest as they were: a mask of 0x200005 becomes
        // 0x100001. The mask is written before the view is activated.
        if (uint64_t* m = vigilador->GetDatosVista()) *m = (*m & ~kVistaCortaInvasion) | kVistaInvasion;
        vigilador->ActivaVista();
    }
    if (sentidos) sentidos->opciones |= kSentidosInvasion;
    if (bicho) bicho->flagsMarcha |= kMarchaInvasion;
}

void ComporAlemanScript::ActivaModoHuida() {
    DejaPuestoFrancotirador(*this);
    forzarAlerta = 1;
    if (vigilador) {
        // Unlike the invasion's perception, this clears all three bits and sets none: 0x300005
        // becomes 0x1. The movement and the watcher are stopped afterwards.
        if (uint64_t* m = vigilador->GetDatosVista()) *m &= ~(kVistaCortaInvasion | kVistaInvasion);
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (vigilador) vigilador->Detener();
}

void ComporAlemanScript::EntraModoInvasion(int32_t tipo) {
    LimpiaModo(0);
    // On a result of 1 the change is only noted, with its type, and postponed. Nothing below has
    // run by then, so perception, flags and phase are still those of the old mode.
    if (SalModo(0) == 1) {
        modoPendiente = MSA_INVASION, modoInvasionPendiente = tipo;
        PosponCambio(1);
        return;
    }
    modo = MSA_INVASION;
    ActivaPercepcionInvasion();
    flags |= kFlagInvasion;
    if (bicho) {
        bicho->flagsMarcha |= kMarchaInvasion;
        bicho->fuenteControl = kFuenteInvasion;
    }
    switch (tipo) {
        case 1:
            // Hidden until the walk begins: out of the world lists, unseen, blind and deaf.
            if (bicho && !(flags & FL_FANTASMA)) {
                // The lists are saved before he is taken out of them, as the removal is given the
                // saved value. The FL_FANTASMA test keeps a second entry from saving again while
                // he is already hidden.
                flagsGuardados = bicho->listasMundo;
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, flagsGuardados);
                bicho->estadoAtontado = 0;
                bicho->flagsEstado |= kEstadoFantasmaInvasion;
                bicho->SetFantasma(1);
                bicho->SetVisible(false);
                flags |= FL_FANTASMA;
            }
            if (sentidos) sentidos->percibe = 0;
            escuchaSonidos = 0;
            // Type 1 with phase 0 keeps him idle: ActualizaInvasion goes no further than its
            // dead-end check unless the type is 2.
            EntraModoInvasionBase(1, 0);
            break;
        // Type 3 and the default both run as type 2. They differ in the first step: 3 asks the
        // route follower for it, the default uses what nodoInvasion already holds.
        case 3:
            EntraModoInvasionBase(2, 0);
            SiguienteNodo(true);
            break;
        default:
            EntraModoInvasionBase(2, 0);
            SiguienteNodo(false);
            break;
    }
}

// The walk to a point: low and slow while he keeps down after being shot at, else running.
static int IrAPosInvasion(GestorMovimiento* gm, const PosMundo& pos, int32_t ticksRuta) {
    // A missing movement manager reports 1, the same value the callers treat as a failed start. A
    // ticksRuta of -1 means he is not keeping down.
    if (!gm) return 1;
    if (ticksRuta != -1)
        return gm->GoToPosYGirar(pos, kVelocidadAndarInvasion, 0, kEstiloBajoInvasion, 0, GM::kTipoMovimientoDefecto,
                                 GM::kFlagsMovimientoDefecto);
    return gm->GoToPosYGirar(pos, kVelocidadCorrerInvasion, 1, kPosturaDePieInvasion, 0, GM::kTipoMovimientoDefecto,
                             GM::kFlagsMovimientoDefecto);
}

void ComporAlemanScript::SiguienteNodo(bool avanzar) {
    // This reads a step but does not move the follower on; only the arrival in phase 1 calls
    // Avanza. With avanzar false, or without a follower, the step already in nodoInvasion is used
    // again.
    if (avanzar && seguidorRuta) seguidorRuta->GetPaso(nodoInvasion);
    switch (nodoInvasion.tipo) {
        case PASO_MAPA_NODO: EntraFaseAndar(); break;
        case PASO_MAPA_TRANSFER:
            DeshazFaseInvasion();
            faseInvasion = 2;
            if (sentidos) sentidos->EnableAllEstimulos();
            // A missing manager counts as a failed start and leads to the wait. On success, phase
            // 2 later hands over to the walk to this same step's position.
            if (!gestorMovimiento ||
                gestorMovimiento->SeguirRuta(nodoInvasion.bicho, kVelocidadCorrerInvasion, 1, kPosturaDePieInvasion, 0,
                                             GM::kTipoMovimientoDefecto, GM::kFlagsMovimientoDefecto) == 1) {
                DeshazFaseInvasion();
                EntraFaseEspera();
            }
            break;
        case PASO_MAPA_ALAMBRADA: {
            RefSegura::Set(&obstaculoInvasion, nodoInvasion.bicho);
            const DatosAlambrada* d = DatosDeAlambrada(nodoInvasion.bicho);
            if (!d || d->cortada) break;
            // A fence not yet announced is his to cut. For an announced one he runs to a free
            // waiting place and watches the fence in phase 4.
            if (!d->avisada) {
                EntraFaseCortar();
                break;
            }
            DeshazFaseInvasion();
            faseInvasion = 4;
            if (sentidos) sentidos->EnableAllEstimulos();
            Transfer* espera = ListaOcupantes::FindUltimoLibre(*d);
            if (!espera) {
                // With no waiting place free, the step is asked for again on the next
                // ActualizaInvasion instead of looping here.
                nodoSinSalida = 1;
            } else if (!gestorMovimiento ||
                       gestorMovimiento->GoToObjeto(espera, kVelocidadCorrerInvasion, 1, kPosturaDePieInvasion,
                                                    GM::kTipoMovimientoDefecto, GM::kFlagsMovimientoDefecto) == 1) {
                DeshazFaseInvasion();
                EntraFaseEspera();
            }
            break;
        }
        default: break;
    }
}

// Undoes what the current phase has set up, judged by faseInvasion, which it leaves unchanged. It
// must therefore run before the new phase number is assigned; afterwards it would undo the phase
// being entered instead of the one being left.
void ComporAlemanScript::DeshazFaseInvasion() {
    if (bicho) bicho->flagsControl &= ~kControlOcupadoInvasion;
    switch (faseInvasion) {
        case 3:
            if (Bicho* valla = GetObjetivo<Bicho>(obstaculoInvasion)) valla->NotifyEvento(kEventoCortadorEnCamino, 0);
            break;
        case 6:
        case 7:
            if (gestorMovimiento) {
                gestorMovimiento->Stop();
                // Leaving a posture phase asks for the posture that phase was heading for: lying
                // from 6, standing from 7.
                gestorMovimiento->CambiarPosturaB(faseInvasion == 6 ? kPosturaTumbadoInvasion : kPosturaDePieInvasion,
                                                  nullptr);
            }
            break;
        default: break;
    }
}

void ComporAlemanScript::EntraFaseEspera() {
    DeshazFaseInvasion();
    faseInvasion = 5;
    if (sentidos) sentidos->EnableAllEstimulos();
    ticksEsperaInvasion = tiempoEsperaGmovFallado;
}

// Starts the change to lying. ActualizaInvasion leaves this phase as soon as the manager is no
// longer under way, whether the change succeeded or failed, and then asks for the route step
// again.
void ComporAlemanScript::EntraFaseTumbarse() {
    DeshazFaseInvasion();
    faseInvasion = 6;
    if (sentidos) sentidos->EnableAllEstimulos();
    if (gestorMovimiento) {
        gestorMovimiento->Stop();
        gestorMovimiento->CambiarPostura(kPosturaTumbadoInvasion, nullptr);
    }
}

void ComporAlemanScript::EntraFaseLevantarse() {
    DeshazFaseInvasion();
    faseInvasion = 7;
    if (sentidos) sentidos->EnableAllEstimulos();
    if (gestorMovimiento) {
        gestorMovimiento->Stop();
        gestorMovimiento->CambiarPostura(kPosturaDePieInvasion, nullptr);
    }
}

// Walks to the position of the current step. It also serves after a transfer and after a cut
// fence, so those steps too end in phase 1, where the route moves on. A walk that cannot start
// turns into a wait at once.
void ComporAlemanScript::EntraFaseAndar() {
    DeshazFaseInvasion();
    faseInvasion = 1;
    if (sentidos) sentidos->EnableAllEstimulos();
    if (IrAPosInvasion(gestorMovimiento.get(), nodoInvasion.posicion, ticksRuta) == 1) {
        DeshazFaseInvasion();
        EntraFaseEspera();
    }
}

void ComporAlemanScript::EntraFaseCortar() {
    DeshazFaseInvasion();
    faseInvasion = 3;
    if (sentidos) sentidos->EnableAllEstimulos();
    Bicho* valla = GetObjetivo<Bicho>(obstaculoInvasion);
    const DatosAlambrada* d = DatosDeAlambrada(valla);
    // The fence is announced only once the walk has started, so a failed start does not claim it.
    // A non-null d guarantees valla, which makes the call on it below valid.
    if (d && IrAPosInvasion(gestorMovimiento.get(), d->posA, ticksRuta) == 0) {
        cortandoAlambrada = 1;
        valla->NotifyEvento(kEventoCortadorEnCamino, 1);
        return;
    }
    DeshazFaseInvasion();
    EntraFaseEspera();
}

// One tick of a cut, the walk's or the script's: the walk to the fence's cutting point, then the
// animation, which cuts the fence on its event frame. 0 while it goes on, 1 when the cut is over,
// 2 when the walk failed. An animation that has no frames or does not play cuts at once.
static int32_t PasoCorteAlambrada(ComporAlemanScript& s, const Bicho* yo, Bicho* valla) {
    GestorMovimiento* gm = s.gestorMovimiento.get();
    ReproductorAnim* r = s.reproductorAnim.get();
    // This flag splits the cut in two: while set he is still walking to the cutting point, once
    // cleared the animation is running. Whoever starts a cut must set it.
    if (s.cortandoAlambrada) {
        const int32_t e = gm ? gm->GetEstado() : GM::FALLIDO;
        if (e == GM::FALLIDO) return 2;
        if (e != GM::HECHO) return 0;
        s.cortandoAlambrada = 0;
        const int32_t anim = AnimCorteAlambrada(yo);
        s.IniciaAnimAccion(anim, 0);
        // The frame count is taken only if the animation really became the current action.
        // Otherwise it is 0, and the fence is cut in this same tick.
        s.ticksCorte = r && anim >= 0 && s.animAccion == anim ? r->GetNumFrames(anim) : 0;
        if (s.ticksCorte > 0) return 0;
        if (valla) valla->NotifyEvento(kEventoCortaAlambrada, 0);
        return 1;
    }
    // An animation without the cut's mark cuts on its last frame.
    const int32_t anim = AnimCorteAlambrada(yo);
    // With 10 frames and no mark, successive calls see ticksCorte at 10, 9 and so on; the tenth
    // sees 1, cuts the fence, brings the count to 0 and returns 1.
    const bool enMarca = r && r->HasEvento(anim, kMarcaCorte) ? r->IsEnEvento(anim, kMarcaCorte) : s.ticksCorte == 1;
    if (valla && enMarca) valla->NotifyEvento(kEventoCortaAlambrada, 0);
    return --s.ticksCorte <= 0 ? 1 : 0;
}

void ComporAlemanScript::ActualizaInvasion() {
    // Handled before the type and stimulus checks, and it uses up the whole tick. The flag is
    // cleared first because SiguienteNodo may set it again.
    if (nodoSinSalida) {
        nodoSinSalida = 0;
        SiguienteNodo(true);
        return;
    }
    if (tipoInvasion != 2) return;
    // Stimuli are not consulted while he cuts or waits at a fence; in the other phases a handled
    // stimulus ends the tick here.
    if (faseInvasion != 3 && faseInvasion != 4 && ReaccionaEstimulo(true)) return;
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GM::FALLIDO;
    switch (faseInvasion) {
        case 1:
            if (e == GM::HECHO) {
                // The follower must move on before the next step is read, since SiguienteNodo does
                // not advance it. Calls after a wait or a posture change skip this, as the step
                // has not been reached.
                if (seguidorRuta) seguidorRuta->Avanza();
                SiguienteNodo(true);
            } else if (e == GM::FALLIDO) {
                DeshazFaseInvasion();
                EntraFaseEspera();
            }
            break;
        case 2:
            if (e == GM::HECHO) {
                EntraFaseAndar();
            } else if (e == GM::FALLIDO) {
                DeshazFaseInvasion();
                EntraFaseEspera();
            }
            break;
        case 3:
            switch (PasoCorteAlambrada(*this, bicho, GetObjetivo<Bicho>(obstaculoInvasion))) {
                case 1:
                    // The cutting animation is stopped before the walk resumes. The walk goes to
                    // the fence step's own position, and arriving there advances the route.
                    ParaAnimAccion();
                    DeshazFaseInvasion();
                    EntraFaseAndar();
                    break;
                case 2:
                    DeshazFaseInvasion();
                    EntraFaseEspera();
                    break;
                default: break;
            }
            break;
        case 4: {
            const DatosAlambrada* d = DatosDeAlambrada(GetObjetivo<Bicho>(obstaculoInvasion));
            // A fence that no longer exists counts as cut. If it is uncut but no longer announced,
            // he takes over the cutting himself.
            if (!d || d->cortada)
                EntraFaseAndar();
            else if (!d->avisada)
                EntraFaseCortar();
            // The phase is tested again because either call above may have changed it; a failure
            // matters here only if he is still waiting.
            if (faseInvasion == 4 && gestorMovimiento && gestorMovimiento->GetEstado() == GM::FALLIDO) {
                DeshazFaseInvasion();
                EntraFaseEspera();
            }
            break;
        }
        case 5:
            // A wait of 3 counts 3, 2, 1 and asks again on the fourth pass, at 0. The decrement
            // also follows that request, so a wait started by it loses one tick at once.
            if (ticksEsperaInvasion <= 0) SiguienteNodo(true);
            ticksEsperaInvasion--;
            break;
        case 6:
        case 7:
            if (e != GM::EN_CURSO) SiguienteNodo(true);
            break;
        default: break;
    }
}

// The script's cut: the run to the cutting point, a cutter on his way marked on the fence.
static void IrACortarScript(ComporAlemanScript& s, Bicho* valla, const DatosAlambrada& d) {
    // The result of the run is not tested here: a failed or missing movement shows up in
    // PasoCorteAlambrada, which returns 2 and lets the script go on. The fence must not be null.
    s.cortandoAlambrada = 1;
    if (s.gestorMovimiento)
        s.gestorMovimiento->GoToPos(d.posA, kVelocidadCorrerInvasion, 1, kPosturaDePieInvasion, 0,
                                    GM::kTipoMovimientoDefecto, GM::kFlagsMovimientoDefecto);
    valla->NotifyEvento(kEventoCortadorEnCamino, 1);
    s.SetFaseInstruccion(13);
}

void ComporAlemanScript::IniciaCortarAlambrada(Bicho* valla) {
    const DatosAlambrada* d = DatosDeAlambrada(valla);
    // With no fence, or one already cut, there is nothing to do and the script goes straight on.
    if (!d || d->cortada) {
        ContinuaScript();
        return;
    }
    // Any result other than 0 postpones the instruction; its number and the fence are kept for
    // later.
    if (int r = SalModo(0)) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = 17;
        RefSegura::Set(&alambradaScript, valla);
        PosponCambio(r);
        return;
    }
    EntraInstruccion(17, 0);
    RefSegura::Set(&alambradaScript, valla);
    if (!d->avisada) {
        IrACortarScript(*this, valla, *d);
        return;
    }
    // If no place is free he stays where he is, but still enters phase 14 and watches the fence
    // from there.
    if (Transfer* espera = ListaOcupantes::FindUltimoLibre(*d); espera && gestorMovimiento)
        gestorMovimiento->GoToObjeto(espera, kVelocidadCorrerInvasion, 1, kPosturaDePieInvasion,
                                     GM::kTipoMovimientoDefecto, GM::kFlagsMovimientoDefecto);
    SetFaseInstruccion(14);
}

void ComporAlemanScript::ActualizaCortarAlambrada() {
    Bicho* valla = GetObjetivo<Bicho>(alambradaScript);
    const DatosAlambrada* d = DatosDeAlambrada(valla);
    if (faseInstruccion == 13) {
        // The script continues whether the cut succeeded or the walk failed, so an unreachable
        // fence does not hold it up. Only the success has an animation to stop.
        switch (PasoCorteAlambrada(*this, bicho, valla)) {
            case 1:
                ParaAnimAccion();
                ContinuaScript();
                break;
            case 2: ContinuaScript(); break;
            default: break;
        }
        return;
    }
    if (faseInstruccion != 14) return;
    if (ReaccionaEstimulo(true)) return;
    // A fence gone meanwhile counts as cut.
    if (!d || d->cortada) {
        ContinuaScript();
        return;
    }
    // The other cutter has dropped out, so he moves from waiting in phase 14 to cutting in phase
    // 13.
    if (!d->avisada) IrACortarScript(*this, valla, *d);
    if (gestorMovimiento && gestorMovimiento->GetEstado() == GM::FALLIDO) ContinuaScript();
}

void ComporAlemanScript::SalCortarAlambrada(uint32_t) {
    // Only phase 13 announced him at the fence. Leaving phase 14 must not withdraw the
    // announcement, which belongs to another cutter.
    if (faseInstruccion != 13) return;
    if (Bicho* valla = GetObjetivo<Bicho>(alambradaScript)) valla->NotifyEvento(kEventoCortadorEnCamino, 0);
}
