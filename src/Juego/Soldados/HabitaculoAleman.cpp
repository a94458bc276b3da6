// The soldier getting into a compartment by script (instruction kind 19): the walk up to it, then
// seated inside, the script going on. And the stay in a compartment (kind 18): the walk, seated for
// a number of ticks or until something calls him, knocked out there by a drugged drink, then up and
// to the place that called him.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Criaturas/InstanciaScript.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace habitaculo_aleman {

// Both instructions of this file keep their phase in faseInstruccion, so 22 and 23 stay clear of
// the values 15 to 21 used by the stay.
enum : int32_t { kFaseAndar = 22, kFaseDentro = 23 };
constexpr int32_t kInstruccion = 19;
constexpr uint32_t kSentadoPorScript = 0x2000000;
constexpr float kVelocidad = 3.0f;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsMovimiento = 75;

} // namespace habitaculo_aleman

namespace ponte_habitaculo_aleman {

enum : int32_t {
    kFaseIr = 15,
    kFaseEntrar = 16,
    kFaseSentado = 17,
    kFaseAtontado = 18,
    kFaseLevantarse = 19,
    kFaseAcudir = 20,
    kFaseAlerta = 21,
};
constexpr int32_t kInstruccion = 18;
// A request bit: found on entering the seated phase or on a later tick of it, it turns the stay
// into the knocked-out phase.
constexpr uint32_t kAtontarSentado = 0x20000;
constexpr uint32_t kDormirCompaneros = 0x40000;
// Gets a seated soldier up, and once he is out ends the instruction there, with no walk to the
// place that called him.
constexpr uint32_t kScriptEsperando = 0x2000;
// Remembers that the ticks ran out, so that getting up ends the instruction and is not followed by
// a walk to posLevantarse.
constexpr uint32_t kTiempoCumplido = 0x4000;
constexpr uint32_t kEstadoAndando = 0x10;
constexpr int32_t kAtontadoSentado = 3;
constexpr int32_t kAtontadoNo = 2;
constexpr int32_t kIndicadorLevantarse = 23;
constexpr int32_t kTicksIndicador = 50;
constexpr int32_t kTicksAlerta = 100;
constexpr float kVelocidadIr = 3.0f;
constexpr float kVelocidadAcudir = 5.5f;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsMovimiento = 75;
constexpr int32_t kEstimuloEnemigo = 4;
constexpr int32_t kEstimuloSenuelo = 43;

// Where a stimulus that gets a seated soldier up calls him; false for the kinds that do not.
bool LugarQueLevanta(const Estimulo& e, const ComporAlemanScript& s, PosMundo& donde) {
    // An enemy gets him up wherever the target stands; the decoy test further down does not touch
    // this kind.
    if (e.tipo == kEstimuloEnemigo) {
        donde = e.objetivo.GetPosicion();
        return true;
    }
    // Kinds 25 to 29, 34 and 43 go on from here; kind 30, for one, returns false with donde
    // untouched.
    const bool ruido = (e.tipo >= 25 && e.tipo <= 29) || e.tipo == 34 || e.tipo == kEstimuloSenuelo;
    if (!ruido) return false;
    // The class tells which field holds the place: the target for 1 and 2, the stimulus position
    // for 3, the noise for the others. A refused decoy has already written donde, so the caller
    // may use it only when the answer is true.
    switch (e.clase) {
        case 1:
        case 2: donde = e.objetivo.GetPosicion(); break;
        case 3: donde = e.pos; break;
        default: donde = e.ruido.pos; break;
    }
    // A worn-out decoy, or one where the last one was, leaves him seated.
    if (e.tipo == kEstimuloSenuelo &&
        (s.senueloAgotado || (s.posSenuelo.poligono && donde.poligono && IsPosicionCerca(s.posSenuelo, donde))))
        return false;
    return true;
}

} // namespace ponte_habitaculo_aleman

// Starts at once, or, when SalModo(0) answers 1, notes mode, instruction and compartment as
// pending and puts the change off.
void ComporAlemanScript::IniciaEntraEnHabitaculo(Bicho* compartimento) {
    using namespace habitaculo_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccion;
        RefSegura::Set(&habitaculoEntrada, compartimento);
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccion, 0);
    RefSegura::Set(&habitaculoEntrada, compartimento);
    SetFaseEntraEnHabitaculo(kFaseAndar, false);
}

// Undoes what the current phase has going: the walk is stopped, being seated needs nothing, and a
// phase of another instruction gives the action up.
void ComporAlemanScript::CierraFaseEntraEnHabitaculo() {
    using namespace habitaculo_aleman;
    if (faseInstruccion == kFaseAndar) {
        if (gestorMovimiento) gestorMovimiento->Stop();
    } else if (faseInstruccion != kFaseDentro) {
        AbandonaAccion();
    }
}

void ComporAlemanScript::SetFaseEntraEnHabitaculo(int32_t nuevaFase, bool cerrar) {
    using namespace habitaculo_aleman;
    // The old phase is closed first because the closing decides by faseInstruccion, which the next
    // call replaces.
    if (cerrar) CierraFaseEntraEnHabitaculo();
    SetFaseInstruccion(nuevaFase);
    if (nuevaFase == kFaseAndar) {
        // Already inside a compartment, he skips the walk. Which compartment it is does not matter
        // here: dentroDe is not compared with habitaculoEntrada.
        if (bicho && bicho->dentroDe) {
            SetFaseEntraEnHabitaculo(kFaseDentro, false);
            return;
        }
        Bicho* destino = GetObjetivo<Bicho>(habitaculoEntrada);
        // A compartment gone or refused at once skips the instruction: giving it up would run it
        // again at once, without end.
        if (!gestorMovimiento || !destino ||
            gestorMovimiento->GoToBicho(destino, kVelocidad, 0, 0, 0, kTipoMovimiento, kFlagsMovimiento) == 1)
            ContinuaScript();
    } else if (nuevaFase == kFaseDentro) {
        // The work of this phase is done on entering it: the script runs on, the seated bit goes
        // up and the action is given up. With no script under way nothing happens, and the update
        // then leaves this phase alone.
        if (!ScriptEnMarcha()) return;
        script->Run();
        flags |= kSentadoPorScript;
        AbandonaAccion();
    }
}

void ComporAlemanScript::ActualizaEntraEnHabitaculo() {
    using namespace habitaculo_aleman;
    if (faseInstruccion == kFaseDentro) return;
    if (faseInstruccion != kFaseAndar) {
        AbandonaAccion();
        return;
    }
    // A stimulus he reacts to takes precedence over the arrival, and leaves scriptInterrumpido at
    // 0.
    if (ReaccionaEstimulo(true)) {
        scriptInterrumpido = 0;
        return;
    }
    // Without a movement manager the walk counts as failed, so the phase ends and does not wait
    // for an arrival.
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    if (e == GestorMovimiento::HECHO) {
        Bicho* destino = GetObjetivo<Bicho>(habitaculoEntrada);
        // The interaction is started and the phase goes to seated in the same tick, without
        // waiting for dentroDe; the stay has a phase of its own for that wait.
        if (bicho && bicho->interaccion && destino) bicho->interaccion->Start(destino, false);
        SetFaseEntraEnHabitaculo(kFaseDentro, true);
    } else if (e == GestorMovimiento::FALLIDO) {
        AbandonaAccion();
    }
}

// The compartment and the ticks are stored before SalModo is asked, so a start that is put off
// finds them later. The ticks asked for are kept apart from ticksHabitaculo, which is loaded only
// when he sits.
void ComporAlemanScript::IniciaPonteEnHabitaculo(Bicho* compartimento, int32_t ticks) {
    using namespace ponte_habitaculo_aleman;
    RefSegura::Set(&habitaculo, compartimento);
    ticksHabitaculoPedidos = ticks;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccion;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccion, 0);
    SetFasePonteEnHabitaculo(kFaseIr, false);
}

// The counterpart of entering a phase: both walks are stopped, the knocked-out state goes back to
// 2 and the alert's view is reset. Entering and getting up have nothing to undo, but must be
// listed or they would fall into the default and give the action up.
void ComporAlemanScript::CierraFasePonteEnHabitaculo() {
    using namespace ponte_habitaculo_aleman;
    switch (faseInstruccion) {
        case kFaseIr:
        case kFaseAcudir:
            if (gestorMovimiento) gestorMovimiento->Stop();
            break;
        case kFaseSentado: QuitaIndicador(); break;
        case kFaseAtontado:
            if (bicho) bicho->estadoAtontado = kAtontadoNo;
            break;
        case kFaseAlerta:
            if (vigilador) vigilador->ResetVista();
            break;
        case kFaseEntrar:
        case kFaseLevantarse: break;
        default: AbandonaAccion(); break;
    }
}

void ComporAlemanScript::SetFasePonteEnHabitaculo(int32_t nuevaFase, bool cerrar) {
    using namespace ponte_habitaculo_aleman;
    if (cerrar) CierraFasePonteEnHabitaculo();
    SetFaseInstruccion(nuevaFase);
    switch (nuevaFase) {
        case kFaseIr: {
            // Already inside, he is seated at once, with no walk and no interaction to start.
            if (bicho && bicho->dentroDe) {
                SetFasePonteEnHabitaculo(kFaseSentado, false);
                return;
            }
            Bicho* destino = GetObjetivo<Bicho>(habitaculo);
            // A compartment gone skips the instruction; a walk refused at once ends as a failed one.
            if (!destino) {
                ContinuaScript();
                return;
            }
            if (gestorMovimiento)
                gestorMovimiento->GoToBicho(destino, kVelocidadIr, 0, 0, 0, kTipoMovimiento, kFlagsMovimiento);
            break;
        }
        case kFaseSentado:
            if (vigilador) vigilador->ResetVista();
            // A knock-out asked for before he was seated is taken up here. The bit is consumed and
            // the tick counter is not loaded.
            if (flags & kAtontarSentado) {
                flags &= ~kAtontarSentado;
                SetFasePonteEnHabitaculo(kFaseAtontado, false);
                return;
            }
            // Loaded on sitting down, so the time spent walking does not shorten the stay.
            ticksHabitaculo = ticksHabitaculoPedidos;
            break;
        // Takes him out of play in his seat: watch stopped, senses off, flag words emptied, off
        // the world lists, then the animation. The update does nothing in this phase, so it does
        // not end by itself.
        case kFaseAtontado:
            if (!bicho) break;
            bicho->estadoAtontado = kAtontadoSentado;
            if (vigilador) vigilador->Detener();
            if (sentidos) sentidos->percibe = 0;
            bicho->flagsA = 0;
            bicho->flagsControl = 0;
            bicho->flagsCautivo = 0;
            if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, 1, 1);
            IniciaAnimAccion(FindIdAnimacion("ESTAR_ATONTADO"), 0);
            // The bit is lowered before the companions are put to sleep, so one request acts once.
            if (flags & kDormirCompaneros) {
                flags &= ~kDormirCompaneros;
                DuermeCompaneros(bicho);
            }
            break;
        case kFaseLevantarse:
            // Someone already outside has nothing to get up from and goes straight to the walk.
            if (!bicho || !bicho->dentroDe) {
                SetFasePonteEnHabitaculo(kFaseAcudir, false);
                return;
            }
            // The script creature is updated only when the mark goes from 0 to 1, not again if the
            // script was already interrupted.
            if (scriptInterrumpido == 0) {
                scriptInterrumpido = 1;
                if (script) script->UpdateCreatura();
            }
            // The angle runs from where he is to posLevantarse, the place kept from the stimulus.
            if (bicho->interaccion)
                bicho->interaccion->SetModo2(
                    1, AnguloEntrePuntos(bicho->pos[0], bicho->pos[1], posLevantarse.x, posLevantarse.y), true);
            break;
        case kFaseAcudir:
            if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoAndando;
            // A walk that cannot start gives the action up here, since there would be no arrival
            // for the update to wait for.
            if (!gestorMovimiento || gestorMovimiento->GoToPos(posLevantarse, kVelocidadAcudir, 1, 0, 0,
                                                               kTipoMovimiento, kFlagsMovimiento) == 1)
                AbandonaAccion();
            break;
        case kFaseAlerta:
            if (vigilador) vigilador->Alertar();
            // The stay's counter is used again for the alert: from 100, the hundredth update
            // brings it to 0 and gives the action up.
            ticksHabitaculo = kTicksAlerta;
            break;
        default: break;
    }
}

void ComporAlemanScript::ActualizaPonteEnHabitaculo() {
    using namespace ponte_habitaculo_aleman;
    // True for a walk done as well as failed; a missing movement manager counts as failed, so
    // neither walking phase waits for ever.
    const auto movido = [this] {
        const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        return e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO;
    };
    switch (faseInstruccion) {
        case kFaseIr:
            if (ReaccionaEstimulo(true)) return;
            if (movido()) {
                // A failed walk still tries the interaction; a compartment gone gives the stay up.
                Bicho* destino = GetObjetivo<Bicho>(habitaculo);
                if (!destino) {
                    AbandonaAccion();
                    return;
                }
                if (bicho && bicho->interaccion) bicho->interaccion->Start(destino, false);
                SetFasePonteEnHabitaculo(kFaseEntrar, true);
            }
            break;
        case kFaseEntrar:
            // Waits until dentroDe shows that he really is inside. If the compartment disappears
            // meanwhile the stay is given up.
            if (bicho && bicho->dentroDe)
                SetFasePonteEnHabitaculo(kFaseSentado, true);
            else if (!GetObjetivo<Bicho>(habitaculo))
                AbandonaAccion();
            break;
        case kFaseSentado: {
            // The knock-out goes before stimuli, the waiting script and the countdown, so none of
            // them gets him up on the same tick.
            if (flags & kAtontarSentado) {
                SetFasePonteEnHabitaculo(kFaseAtontado, true);
                return;
            }
            bool tomado = false;
            if (sentidos && !sentidos->pendientes.IsVacia()) {
                Estimulo e;
                sentidos->pendientes.GetActual(e);
                PosMundo donde;
                if (LugarQueLevanta(e, *this, donde)) {
                    posLevantarse = donde;
                    SetIndicadorSoldado(kIndicadorLevantarse, kTicksIndicador);
                    SetFasePonteEnHabitaculo(kFaseLevantarse, true);
                    tomado = true;
                }
            }
            // The phase is asked again because a stimulus may just have moved him on; without that
            // test he would be sent to get up twice in one tick.
            if (faseInstruccion == kFaseSentado && (flags & kScriptEsperando)) {
                SetFasePonteEnHabitaculo(kFaseLevantarse, true);
                return;
            }
            if (tomado) return;
            // -1 (and any other negative count) stays without end; 0 likewise never counts down.
            if (ticksHabitaculo > 0 && --ticksHabitaculo == 0 && ScriptEnMarcha()) {
                script->Run();
                flags |= kTiempoCumplido;
                SetFasePonteEnHabitaculo(kFaseLevantarse, true);
            }
            break;
        }
        case kFaseAtontado: break;
        case kFaseLevantarse:
            // Holds the phase until he is out of the compartment.
            if (bicho && bicho->dentroDe) return;
            // A waiting script or an expired time ends the instruction; a stimulus sends him on to
            // the place. Only the time bit is lowered here, the script's is left as it was.
            if (flags & (kScriptEsperando | kTiempoCumplido)) {
                flags &= ~kTiempoCumplido;
                AbandonaAccion();
            } else {
                SetFasePonteEnHabitaculo(kFaseAcudir, true);
            }
            break;
        case kFaseAcudir:
            if (ReaccionaEstimulo(true)) return;
            // A walk that fails also ends in the alert, so he looks around wherever he got to.
            if (movido()) SetFasePonteEnHabitaculo(kFaseAlerta, true);
            break;
        case kFaseAlerta:
            if (ReaccionaEstimulo(true)) return;
            if (ticksHabitaculo > 0) ticksHabitaculo--;
            if (ticksHabitaculo <= 0) AbandonaAccion();
            break;
        default: AbandonaAccion(); break;
    }
}
