// The enemy soldier held at his place who sees an enemy: he turns to him, fires while he sees him,
// watches the place when he loses him and at last reports the sighting to the mission.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>
#include <cstdlib>

namespace avistar_aleman {

// Runs the sighting action of a soldier who holds his place, as a loop around EncaraAvistar, which
// picks the next phase from where the enemy stands and whether he is seen. IniciaAvistar takes the
// target and enters the loop, by way of FASE_VENTANA at a window. ActualizaAvistar handles one
// pending stimulus and then steps the phase. An enemy in view leads to firing and each finished
// shot back to EncaraAvistar; a lost one leads to watching, FASE_ULTIMOS and the report. The
// phases share objetivoDisparo, ticksObjetivo and fase, and CierraFaseAvistar has to run before
// SetFase because it undoes what the old fase set up.
constexpr int32_t kAccionAvistar = 12;
enum : int32_t { FASE_GIRANDO = 10, FASE_VIGILANDO = 11, FASE_DISPARANDO = 12, FASE_VENTANA = 13, FASE_ULTIMOS = 14 };
constexpr int32_t kIndicadorAtaque = 21;
constexpr int32_t kTicksIndicadorAtaque = 15;
constexpr int32_t kIndicadorPerdido = 22;
constexpr int32_t kTicksVigilando = 30;
constexpr int32_t kTicksUltimos = 40;
constexpr uint32_t kMirarEnemigo = 2;
constexpr uint32_t kControlApuntando = 0x400;
constexpr uint32_t kSentidosAtacando = 0x2;
constexpr int32_t kEventoFoco = 217;
constexpr int32_t kEventoFocoFin = 218;
constexpr int32_t kEstadoTumbado = 3;
// Five degrees as a binary angle.
constexpr int64_t kToleranciaGiro = 59652323;

} // namespace avistar_aleman

// Steps a turn begun by EncaraAvistar, possibly with a change of posture before it. The two phase
// entries come in as method pointers, so the caller decides what follows when the target is seen
// or not.
void ComporAlemanScript::PasoGiroHaciaObjetivo(EntradaFase apunta, EntradaFase vigila) {
    if (cambiandoPostura) {
        if (!gestorMovimiento || gestorMovimiento->GetEstado() != GestorMovimiento::HECHO) return;
        cambiandoPostura = 0;
        // The enemy may have left the soldier's own scenario while the posture changed; then there
        // is nothing to turn to and the action ends.
        if (!EnEscenarioPropio(objetivoDisparo.GetPosicion())) {
            AbandonaAccion();
            return;
        }
        if (vigilador) vigilador->MirarBicho(objetivoDisparo, avistar_aleman::kMirarEnemigo);
        return;
    }
    // Without a vigilador the turn counts as finished (class 1), so the soldier doesn't wait for a
    // look that will not come. Classes other than 1 and 2 keep him turning.
    const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
    if (clase != 1 && clase != 2) return;
    TomaObjetivoVisto(apunta, vigila);
}

// Chooses between aiming and watching once the turn is over. Seeing the enemy is not enough: one
// who is out of action still refreshes the target and clears ticksSinVer, but leads to vigila.
void ComporAlemanScript::TomaObjetivoVisto(EntradaFase apunta, EntradaFase vigila) {
    if (VeObjetivo(objetivoDisparo)) {
        objetivoDisparo.Update();
        ticksSinVer = 0;
        if (!Bicho::FueraDeAccion(objetivoDisparo.GetBicho())) {
            (this->*apunta)();
            return;
        }
    }
    (this->*vigila)();
}

// True just when the soldier is at a window and the enemy shares his scenario. IniciaAvistar then
// has him leave the window posture before he faces the enemy.
bool ComporAlemanScript::EnVentanaConObjetivoDentro() const {
    Bicho* enemigo = objetivoDisparo.GetBicho();
    return bicho && bicho->ventana && enemigo && enemigo->escenario == bicho->escenario;
}

// First half of leaving the window. A raised weapon is lowered before the posture changes, and
// bajandoArma tells PasoBajaArmaEnVentana that the posture change is still to be ordered.
void ComporAlemanScript::BajaArmaEnVentana() {
    if (disparador && disparador->levantada == 1) {
        bajandoArma = 1;
        disparador->Bajar();
    } else if (disparador && disparador->GetEstado() == Disparador::DISP_LEVANTANDO) {
        bajandoArma = 1;
    } else {
        // With no weapon up or on its way up, the posture change starts at once and only its end
        // has to be awaited.
        bajandoArma = 0;
        if (gestorMovimiento) gestorMovimiento->CambiarPostura(0, nullptr);
    }
}

// Second half, run on each update of FASE_VENTANA: wait for the weapon to be down, order the
// posture change, then wait for HECHO and call encara. The return after the order leaves the
// reading of the movement state to a later update.
void ComporAlemanScript::PasoBajaArmaEnVentana(EntradaFase encara) {
    if (bajandoArma) {
        if (!disparador || disparador->GetEstado() != Disparador::DISP_BAJADO) return;
        if (gestorMovimiento) gestorMovimiento->CambiarPostura(0, nullptr);
        bajandoArma = 0;
        return;
    }
    if (gestorMovimiento && gestorMovimiento->GetEstado() == GestorMovimiento::HECHO) (this->*encara)();
}

// Compares the bearing to p with the soldier's angle, both as binary angles where the full circle
// is 2^32. The unsigned subtraction wraps and the signed cast takes the shorter way round: facing
// 358 degrees with the enemy at 2 degrees gives 4 degrees, not 356, and so passes the five-degree
// limit.
bool ComporAlemanScript::DeFrenteA(const PosMundo& p) const {
    if (!bicho) return false;
    const double a = std::atan2(double(p.y) - double(bicho->pos[1]), double(p.x) - double(bicho->pos[0]));
    const uint32_t hacia = uint32_t(int64_t(a * (2147483648.0 / 3.14159265358979323846)));
    return std::llabs(int64_t(int32_t(hacia - bicho->angulo))) <= avistar_aleman::kToleranciaGiro;
}

// Starts the action, or leaves it pending when SalModo returns 1. The target is stored in both
// cases, so the later start still finds it in objetivoDisparo.
void ComporAlemanScript::IniciaAvistar(const Objetivo& objetivo) {
    using namespace avistar_aleman;
    // Works on a copy, because the argument may refer to the soldier's own state, which leaving
    // the old mode or entering the action can change.
    const Objetivo o(objetivo);
    if (SalModo(1) == 1) {
        objetivoDisparo.CopyBicho(o);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionAvistar;
        PosponCambio(1);
        return;
    }
    AsignaContador(contadoA, 0, o.GetBicho());
    // Has to be read before EntraAccion replaces the action. A soldier already in action 1 or in
    // this one doesn't get the attack indicator again.
    const bool yaAtacando = modo == MSA_ACCION && (accion == 1 || accion == kAccionAvistar);
    EntraAccion(kAccionAvistar, 0);
    objetivoDisparo.CopyBicho(o);
    // The event carries the address of objetivoDisparo, not a copy of it, so the receiver reads
    // the soldier's own member.
    if (tieneFocoAsociado)
        if (Bicho* foco = GetObjetivo<Bicho>(focoAsociado)) foco->NotifyEvento(kEventoFoco, intptr_t(&objetivoDisparo));
    if (sentidos) sentidos->opciones |= int32_t(kSentidosAtacando);
    if (!yaAtacando) SetIndicadorSoldado(kIndicadorAtaque, kTicksIndicadorAtaque);
    if (EnVentanaConObjetivoDentro()) {
        CierraFaseAvistar();
        SetFase(FASE_VENTANA);
        BajaArmaEnVentana();
    } else {
        EncaraAvistar();
    }
    if (bicho) {
        bicho->SetMotorFlag(0);
        bicho->ApplyOpcionModelo();
    }
}

// Undoes what the current phase set up: the aiming flag in any phase, the indicator of
// FASE_VIGILANDO and the contadoB count of FASE_DISPARANDO. Called after SetFase it would look at
// the new phase and leave the old count held.
void ComporAlemanScript::CierraFaseAvistar() {
    using namespace avistar_aleman;
    if (bicho) bicho->flagsControl &= ~kControlApuntando;
    if (fase == FASE_VIGILANDO) QuitaIndicador();
    if (fase == FASE_DISPARANDO) QuitaContador(contadoB, 1);
}

// The decision point of the action, reached at the start, after the window, after each shot and
// when news of the target arrives. In order it tries to get up from lying, to fire, to turn, and
// otherwise to watch. Any movement is stopped first.
void ComporAlemanScript::EncaraAvistar() {
    using namespace avistar_aleman;
    if (gestorMovimiento) gestorMovimiento->Stop();
    cambiandoPostura = 0;
    Bicho* enemigo = objetivoDisparo.GetBicho();
    const PosMundo& p = objetivoDisparo.GetPosicion();
    const int32_t logico = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : -1;
    // A lying soldier changes posture before he turns or fires, but only for an enemy in his own
    // scenario. PasoGiroHaciaObjetivo sees cambiandoPostura and holds the turn back until that is
    // done.
    if (logico == kEstadoTumbado && enemigo && bicho && enemigo->escenario == bicho->escenario) {
        CierraFaseAvistar();
        SetFase(FASE_GIRANDO);
        if (gestorMovimiento) gestorMovimiento->CambiarPostura(1, nullptr);
        cambiandoPostura = 1;
        return;
    }
    // Firing straight away needs both the angle and the sight. An enemy seen off to the side goes
    // through FASE_GIRANDO first.
    if (DeFrenteA(p) && VeObjetivo(objetivoDisparo)) {
        objetivoDisparo.Update();
        ticksSinVer = 0;
        if (!Bicho::FueraDeAccion(objetivoDisparo.GetBicho()))
            EntraDisparoAvistar();
        else
            EntraVigilarAvistar();
        return;
    }
    if (EnEscenarioPropio(p)) {
        CierraFaseAvistar();
        SetFase(FASE_GIRANDO);
        if (vigilador) vigilador->MirarBicho(objetivoDisparo, kMirarEnemigo);
        return;
    }
    EntraVigilarAvistar();
}

// Keeps looking at the place where the target was last known. If that place is outside the
// soldier's scenario the action ends instead, with no report to the mission.
void ComporAlemanScript::EntraVigilarAvistar() {
    using namespace avistar_aleman;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (!EnEscenarioPropio(objetivoDisparo.GetPosicion())) {
        AbandonaAccion();
        return;
    }
    CierraFaseAvistar();
    SetFase(FASE_VIGILANDO);
    ticksObjetivo = kTicksVigilando;
    if (vigilador) vigilador->MirarBicho(objetivoDisparo, kMirarEnemigo);
    SetIndicadorSoldado(kIndicadorPerdido, kTicksVigilando);
}

// Takes up aiming at the target. Closing the phase first matters when one shot follows another: it
// releases the old contadoB before AsignaContador takes the new one, and it clears the flag that
// the last line sets again.
void ComporAlemanScript::EntraDisparoAvistar() {
    using namespace avistar_aleman;
    CierraFaseAvistar();
    SetFase(FASE_DISPARANDO);
    if (vigilador && EnEscenarioPropio(objetivoDisparo.GetPosicion()))
        vigilador->MirarBicho(objetivoDisparo, kMirarEnemigo);
    AsignaContador(contadoB, 1, objetivoDisparo.GetBicho());
    // A weapon already up fires now. Otherwise apuntarAntes makes the update wait for
    // DISP_LEVANTADO, and PreparaArma is skipped when the weapon is already rising.
    if (disparador && disparador->levantada == 1) {
        apuntarAntes = 0;
        DisparaAvistar();
    } else {
        if (!disparador || disparador->GetEstado() != Disparador::DISP_LEVANTANDO) PreparaArma();
        apuntarAntes = 1;
    }
    if (bicho) bicho->flagsControl |= kControlApuntando;
}

// A static-weapon operator hands a valid target to his weapon; anyone else fires his own.
void ComporAlemanScript::DisparaAvistar() {
    if (rol == ROL_CONDUCTOR_ARMA_ESTATICA && TestObjetivoArma(objetivoDisparo.GetBicho()) == 1) {
        IniciaAccionPos(30, objetivoDisparo.GetPosicion());
        return;
    }
    if (disparador) disparador->DispararABicho(objetivoDisparo.GetBicho());
}

// Handles the stimulus first and the phase second; a stimulus that starts another reaction ends
// the update before the phase is touched. While ocupado is true such reactions are held back and
// the phase steps on.
void ComporAlemanScript::ActualizaAvistar() {
    using namespace avistar_aleman;
    bool continuar = true, reaccionar = false;
    const bool ocupado = DisparoOcupado();
    if (sentidos && (sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) &&
        !sentidos->pendientes.IsVacia()) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        Bicho* otro = e.objetivo.GetBicho();
        const bool delObjetivo = otro && otro == objetivoDisparo.GetBicho();
        switch (e.tipo) {
            // Ends the action when it concerns the target, even while a shot is under way; about
            // anyone else it is ignored.
            case 1:
                if (!delObjetivo) break;
                QuitaIndicador();
                AbandonaAccion();
                return;
            case 4:
                // While turning or firing, news of the same enemy only refreshes the target and
                // the searchlight, so the aim isn't restarted. In the other phases even the same
                // enemy starts the reaction anew.
                if (fase == FASE_GIRANDO || fase == FASE_DISPARANDO) {
                    if (delObjetivo) {
                        objetivoDisparo.Update();
                        if (tieneFocoAsociado)
                            if (Bicho* foco = GetObjetivo<Bicho>(focoAsociado))
                                foco->NotifyEvento(kEventoFoco, intptr_t(&objetivoDisparo));
                    } else if (!ocupado) {
                        Objetivo t(e.objetivo);
                        t.Update();
                        IniciaReaccionEnemigo(t);
                        continuar = false;
                    }
                } else if (!ocupado) {
                    IniciaReaccionEnemigo(e.objetivo);
                    continuar = false;
                }
                break;
            case 25: {
                Bicho* fuente = e.GetObjeto();
                if (ocupado || !fuente || Bicho::FueraDeAccion(fuente)) break;
                // The source is the target himself, so the target is replaced by the one the
                // stimulus carries. A soldier who had lost him faces him again at once; the other
                // phases pick the new data up as they go.
                if (fuente == objetivoDisparo.GetBicho()) {
                    objetivoDisparo.CopyBicho(e.objetivo);
                    if (fase == FASE_VIGILANDO || fase == FASE_ULTIMOS) {
                        EncaraAvistar();
                        return;
                    }
                }
                break;
            }
            default: reaccionar = true; break;
        }
    }
    // ReaccionaEstimulo returns true when it took the stimulus up, and then this action's phase
    // must not be stepped.
    if (reaccionar && !ocupado) continuar = !ReaccionaEstimulo(false);
    if (!continuar) return;
    switch (fase) {
        case FASE_GIRANDO: {
            PasoGiroHaciaObjetivo(&ComporAlemanScript::EntraDisparoAvistar, &ComporAlemanScript::EntraVigilarAvistar);
            return;
        }
        case FASE_VIGILANDO:
            if (ticksObjetivo > 0) {
                ticksObjetivo--;
                return;
            }
            CierraFaseAvistar();
            SetFase(FASE_ULTIMOS);
            // One less because the update that changes the phase counts as the first: 39 updates
            // count down and the next one reports, 40 after this one.
            ticksObjetivo = kTicksUltimos - 1;
            return;
        case FASE_DISPARANDO: {
            const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
            if (apuntarAntes) {
                if (disparo != Disparador::DISP_LEVANTADO) return;
                apuntarAntes = 0;
                // The enemy may have gone out of sight while the weapon came up, so the sight is
                // tested again before the shot.
                if (VeObjetivo(objetivoDisparo))
                    DisparaAvistar();
                else
                    EncaraAvistar();
                return;
            }
            // The next decision waits until the shot has ended, hit or lost, and the soldier may
            // fire again. EncaraAvistar then leads to another shot, a turn or the watch.
            if ((disparo != Disparador::DISP_TERMINADO && disparo != Disparador::DISP_PERDIDO) || !PuedeDisparar())
                return;
            if (Bicho::FueraDeAccion(objetivoDisparo.GetBicho()))
                AbandonaAccion();
            else
                EncaraAvistar();
            return;
        }
        case FASE_VENTANA: PasoBajaArmaEnVentana(&ComporAlemanScript::EncaraAvistar); return;
        case FASE_ULTIMOS:
            if (ticksObjetivo <= 0) {
                // An emptied target isn't reported, but the action ends all the same. The position
                // is copied to a local because the mission receives its address.
                if (!objetivoDisparo.IsVacio())
                    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) {
                        const PosMundo p = objetivoDisparo.GetPosDueno();
                        m->OnBichoDetectado(objetivoDisparo.GetBicho(), &p);
                    }
                AbandonaAccion();
                return;
            }
            ticksObjetivo--;
            return;
        default: return;
    }
}

// The searchlight is let go and the target's counts are released; the first one too, which the
// start took.
void ComporAlemanScript::SalAvistar() {
    if (tieneFocoAsociado)
        if (Bicho* foco = GetObjetivo<Bicho>(focoAsociado)) foco->NotifyEvento(avistar_aleman::kEventoFocoFin, 0);
    QuitaContador(contadoC, 2);
    // Relies on fase still being the one the action ended in, so that contadoB is released when he
    // was firing.
    CierraFaseAvistar();
    QuitaContador(contadoA, 0);
    QuitaIndicador();
}
