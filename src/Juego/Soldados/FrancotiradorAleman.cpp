// The sniper: the aimed shot with his rifle, the aim marker swaying over his target while he aims,
// and the walk to a firing post.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoContador.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/TablaIconos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>
#include <new>

namespace francotirador_aleman {

// Runs two actions of the sniper, the aimed shot and the walk to a post, each with a start, an
// update and an exit. The shot turns him to the target, then moves between aiming and watching as
// the target is seen or lost; lowering the weapon at a window and retreating are side branches.
// The target, the phase, the countdowns and the marker are members shared by these steps, so a
// phase must be closed while its number is still in place, before the next one is set. The rifle,
// the posted flag and the senses' view mode are changed together.
constexpr int32_t kAccionDisparo = 25;
constexpr int32_t kAccionPosicion = 8;
// These numbers are also row indexes into the phase table, so they cannot be renumbered here
// alone. Rows 15 to 19 have equal settings; the post's rows 35 and 36 differ in the view mode.
enum : int32_t { FASE_GIRAR = 15, FASE_VIGILAR = 16, FASE_APUNTAR = 17, FASE_BAJAR_ARMA = 18, FASE_RETIRADA = 19 };
enum : int32_t { FASE_IR_A_PUESTO = 35, FASE_EN_PUESTO = 36 };
// Tied to the scale step below: 125 * 0.008 = 1, so the sway starts a cycle at full size and
// reaches nothing at its end. Change one and the other must follow.
constexpr int32_t kTicksCiclo = 125;
constexpr float kEscalaPorTick = 0.008f;
// Nearer than 200 units the rifle is no use.
constexpr float kDistanciaMinima2 = 40000.0f;
constexpr int32_t kIndicadorAtaque = 21;
constexpr int32_t kTicksIndicadorAtaque = 15;
constexpr int32_t kIndicadorPerdido = 22;
// Serves both as the patience of the watching phase and as the time its indicator is shown, which
// keeps the two in step.
constexpr int32_t kTicksVigilar = 30;
constexpr int32_t kIndicadorPuesto = 23;
constexpr int32_t kTicksIndicadorPuesto = 50;
constexpr int32_t kTicksPuesto = 200;
constexpr uint32_t kFlashAtaque = 4;
constexpr uint32_t kMirarEnemigo = 2;
constexpr uint32_t kVigilarPuesto = 73;
constexpr int32_t kMirarFijo = 2;
constexpr uint32_t kControlApuntando = 0x400;
constexpr uint32_t kControlEscondido = 0x1000;
constexpr uint32_t kSentidosAtacando = 0x2;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr int32_t kEventoFoco = 217;
constexpr int32_t kEventoFocoFin = 218;
constexpr int32_t kArmaFrancotirador = 8;
constexpr int32_t kArmaNormal = 2;
constexpr int32_t kVistaFrancotirador = 2;
constexpr int32_t kEstadoTumbado = 3;
constexpr int32_t kPosturaPuesto = 5;
// The marker: a scene object of kind 4 with a counting part and the picture part.
constexpr int32_t kTipoMarca = 4;
constexpr float kRadioMarca = 50.0f;
constexpr float kAlturaMarca = 10.0f;
constexpr float kAlturaSobreObjetivo = 20.0f;

// The scene is looked up by index at each use instead of being kept as a pointer. No world, or an
// index out of range such as the -1 that stands for no marker, gives null. The scenario keeps
// ownership of the scene.
GEEscena* EscenaMarca(int32_t indice) {
    if (!g_Mundo || indice < 0 || indice >= g_Mundo->GetNumEscenarios()) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(indice);
    return e ? e->escena.get() : nullptr;
}

// A ring slot taken non-negative, whatever the index.
int32_t RanuraHistorial(int32_t i) { return ((i % 4) + 4) % 4; }

} // namespace francotirador_aleman

// Starts the shot, or files it for later when the current mode cannot be left yet. It can also be
// called while he is already aiming, to change target.
void ComporAlemanScript::IniciaFrancotiradorDisparo(const Objetivo& objetivo) {
    using namespace francotirador_aleman;
    // A copy: the target may be the field the start overwrites.
    const Objetivo o(objetivo);
    // On this result the mode is still being left, so only the target and the pending action are
    // noted. No count is taken and no phase is set, which leaves nothing to undo.
    if (SalModo(1) == 1) {
        objetivoDisparo = o;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionDisparo;
        PosponCambio(1);
        return;
    }
    // This count on the target lasts for the whole action and is released in
    // SalFrancotiradorDisparo, unlike contadoB, which lasts only as long as the aiming phase.
    AsignaContador(contadoA, 0, o.GetBicho());
    if (sentidos) sentidos->opciones |= int32_t(kSentidosAtacando);
    if (tieneFocoAsociado)
        if (Bicho* foco = GetObjetivo<Bicho>(focoAsociado)) foco->NotifyEvento(kEventoFoco, intptr_t(&o));
    // Must be read before EntraAccion, since afterwards the action would be the shot itself and
    // the test would no longer tell a fresh attack from a change of target. The indicator and the
    // flash below are for a fresh attack.
    const bool yaApuntando = modo == MSA_ACCION && (accion == 1 || accion == 12 || accion == kAccionDisparo);
    EntraAccion(kAccionDisparo, 0);
    // Written after EntraAccion and from the copy, so that leaving or entering an action cannot
    // spoil the target.
    objetivoDisparo = o;
    if (!yaApuntando) {
        SetIndicadorSoldado(kIndicadorAtaque, kTicksIndicadorAtaque);
        if (bicho) bicho->SetFlash(kFlashAtaque);
    }
    if (EnVentanaConObjetivoDentro()) {
        // The closing comes before SetFase because it decides by the old phase what to release. In
        // the other order the marker and the second count of an interrupted aim would be left
        // behind.
        CierraFaseFrancotirador();
        SetFase(FASE_BAJAR_ARMA);
        BajaArmaEnVentana();
    } else {
        EncaraFrancotirador();
    }
    if (bicho) {
        bicho->SetMotorFlag(0);
        bicho->ApplyOpcionModelo();
    }
}

// Undoes what the current phase holds, so call it before the phase number changes. Leaving 17
// releases contadoB, removes the marker and turns the view back on; leaving 16 does the last two;
// leaving 15, 18 or 19 touches at most the control flag. With limpiaControl false that flag is
// left as it is.
void ComporAlemanScript::CierraFaseFrancotirador(bool limpiaControl) {
    using namespace francotirador_aleman;
    if (bicho && limpiaControl) bicho->flagsControl &= ~kControlApuntando;
    if (fase == FASE_APUNTAR) QuitaContador(contadoB, 1);
    if (fase == FASE_VIGILAR || fase == FASE_APUNTAR) {
        DestruyeMarcaPunteria();
        if (vigilador) vigilador->ActivaVista();
    }
}

// Picks the phase from how he stands to the target: a posture change first if his logical state
// calls for it, aiming or watching if he already faces it, turning if it is in his own scenario,
// and otherwise the watching entry. Also serves as the step that follows lowering the weapon at a
// window.
void ComporAlemanScript::EncaraFrancotirador() {
    using namespace francotirador_aleman;
    if (gestorMovimiento) gestorMovimiento->Stop();
    cambiandoPostura = 0;
    Bicho* enemigo = objetivoDisparo.GetBicho();
    const PosMundo p = objetivoDisparo.GetPosicion();
    // Without a logical state the value is -1, which fails the comparison below, so he goes
    // straight on to the facing test.
    const int32_t logico = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : -1;
    if (logico == kEstadoTumbado && enemigo && bicho && enemigo->escenario == bicho->escenario) {
        CierraFaseFrancotirador();
        SetFase(FASE_GIRAR);
        if (gestorMovimiento) gestorMovimiento->CambiarPostura(1, nullptr);
        cambiandoPostura = 1;
        return;
    }
    // Both possible next steps are handed over as method pointers, the same pair that the turning
    // phase passes on in its update.
    if (DeFrenteA(p)) {
        TomaObjetivoVisto(&ComporAlemanScript::EntraApuntarFrancotirador,
                          &ComporAlemanScript::EntraVigilarFrancotirador);
        return;
    }
    if (EnEscenarioPropio(p)) {
        CierraFaseFrancotirador();
        SetFase(FASE_GIRAR);
        if (vigilador) vigilador->MirarBicho(objetivoDisparo, kMirarEnemigo);
        return;
    }
    // EntraVigilarFrancotirador repeats the own-scenario test that has just failed, so this way
    // normally ends with the action given up.
    EntraVigilarFrancotirador();
}

void ComporAlemanScript::EntraVigilarFrancotirador() {
    using namespace francotirador_aleman;
    if (gestorMovimiento) gestorMovimiento->Stop();
    // At a window he watches from the scenario his double stands in.
    const PoligonoSuelo* suelo = bicho && bicho->ventana && bicho->dummy ? bicho->dummy->poligono
                                 : bicho                                 ? bicho->poligono
                                                                         : nullptr;
    // Compared before the old phase is closed or a new one set. When the target stands in another
    // scenario there is nothing to watch for, and the action ends.
    if (EscenarioDePoligono(suelo) != EscenarioDePoligono(objetivoDisparo.GetPosicion().poligono)) {
        AbandonaAccion();
        return;
    }
    CierraFaseFrancotirador();
    SetFase(FASE_VIGILAR);
    ticksObjetivo = kTicksVigilar;
    if (!EnEscenarioPropio(objetivoDisparo.GetPosicion())) {
        AbandonaAccion();
        return;
    }
    if (vigilador) vigilador->MirarBicho(objetivoDisparo, kMirarEnemigo);
    SetIndicadorSoldado(kIndicadorPerdido, kTicksVigilar);
}

void ComporAlemanScript::EntraApuntarFrancotirador() {
    using namespace francotirador_aleman;
    // Closing first also keeps the counts balanced: if he was already aiming, contadoB is released
    // here before it is taken again below.
    CierraFaseFrancotirador();
    SetFase(FASE_APUNTAR);
    AsignaContador(contadoB, 1, objetivoDisparo.GetBicho());
    // The watcher stands still while he aims, as the turning is done by the movement manager;
    // CierraFaseFrancotirador turns the view back on afterwards.
    if (vigilador) vigilador->Detener();
    ticksPunteria = kTicksCiclo;
    if (!disparador || disparador->levantada != 1) PreparaArma();
    const PosMundo p = objetivoDisparo.GetPosicion();
    const float xyz[3] = {p.x, p.y, p.z};
    if (gestorMovimiento) gestorMovimiento->GirarHaciaPos(xyz, 0);
    // All four places get the present position. The first marker update of a cycle reads three
    // places back, and would otherwise show where an earlier target had been.
    for (float(&h)[3] : historialPosObjetivo) h[0] = p.x, h[1] = p.y, h[2] = p.z;
}

// Handles the current stimulus first, then a hidden target, and only then the step of the phase.
// Whichever of the first two starts another action ends the update, so that no phase step runs on
// a target or action that has been replaced.
void ComporAlemanScript::ActualizaFrancotiradorDisparo() {
    using namespace francotirador_aleman;
    bool continuar = true, reaccionar = false;
    const bool ocupado = DisparoOcupado();
    auto avisaFoco = [this] {
        if (tieneFocoAsociado)
            if (Bicho* foco = GetObjetivo<Bicho>(focoAsociado))
                foco->NotifyEvento(kEventoFoco, intptr_t(&objetivoDisparo));
    };
    if (sentidos && (sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) &&
        !sentidos->pendientes.IsVacia()) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        Bicho* otro = e.objetivo.GetBicho();
        // The null test matters: without it a stimulus with no creature would match a target that
        // has none either.
        const bool delObjetivo = otro && otro == objetivoDisparo.GetBicho();
        switch (e.tipo) {
            // From the target itself this kind ends the attack; from anybody else it is passed
            // over.
            case 1:
                if (!delObjetivo) break;
                QuitaIndicador();
                AbandonaAccion();
                return;
            // While turning, news of the target refreshes it, and another enemy takes over unless
            // a shot is under way. While aiming he keeps his target and just informs the
            // searchlight. While watching or lowering the weapon he turns to whoever was noticed.
            case 4:
                if (fase == FASE_GIRAR) {
                    if (delObjetivo) {
                        objetivoDisparo.Update();
                        avisaFoco();
                    } else if (!ocupado) {
                        Objetivo t(e.objetivo);
                        t.Update();
                        IniciaReaccionEnemigo(t);
                        continuar = false;
                    }
                } else if (fase == FASE_APUNTAR) {
                    avisaFoco();
                } else if ((fase == FASE_VIGILAR || fase == FASE_BAJAR_ARMA) && !ocupado) {
                    IniciaReaccionEnemigo(e.objetivo);
                    continuar = false;
                }
                break;
            case 25: break;
            default: reaccionar = true; break;
        }
    }
    if (continuar) {
        Bicho* enemigo = objetivoDisparo.GetBicho();
        // A shot in preparation is cancelled before the search begins, so that it does not go off
        // at a target who has hidden.
        if (enemigo && (enemigo->flagsControl & kControlEscondido)) {
            if (disparador) disparador->Cancelar();
            IniciaBuscarAlrededor(enemigo);
            continuar = false;
        }
    }
    // A reaction is only asked for while the aim goes on: a search already started stays.
    if (continuar && reaccionar && !ocupado) continuar = !ReaccionaEstimulo(false);
    // Mode and action are checked again because the calls above can change them, and a phase
    // number means nothing to this switch once another action is running.
    if (!continuar || modo != MSA_ACCION || accion != kAccionDisparo) return;
    switch (fase) {
        case FASE_GIRAR: {
            PasoGiroHaciaObjetivo(&ComporAlemanScript::EntraApuntarFrancotirador,
                                  &ComporAlemanScript::EntraVigilarFrancotirador);
            return;
        }
        case FASE_VIGILAR: {
            ActualizaMarcaPunteria(1.0f, 0);
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            // The countdown moves only while the watcher is in class 1 or 2; with no watcher it
            // counts as 1. Starting from 30, thirty such updates bring it to 0 and the next one
            // gives up.
            if (clase != 1 && clase != 2) return;
            if (ticksObjetivo <= 0) {
                AbandonaAccion();
                return;
            }
            ticksObjetivo--;
            return;
        }
        case FASE_APUNTAR: ApuntaFrancotirador(); return;
        case FASE_BAJAR_ARMA: PasoBajaArmaEnVentana(&ComporAlemanScript::EncaraFrancotirador); return;
        // Waits for the running shot, then goes back to the normal weapon and drops the posted
        // state with it. If that weapon cannot be selected he attacks by hitting, with a copy of
        // the target because the new action may overwrite the member.
        case FASE_RETIRADA:
            if (ocupado) return;
            if (disparador && disparador->SelectArma(kArmaNormal)) {
                francotiradorApostado = 0;
                if (sentidos) sentidos->SetModoVista(0);
                AbandonaAccion();
            } else {
                IniciaGolpear(Objetivo(objetivoDisparo));
            }
            return;
        default: return;
    }
}

// One update of the aim: the checks that end it come first, then the marker and the turning, then
// the countdown, which fires as it reaches zero.
void ComporAlemanScript::ApuntaFrancotirador() {
    using namespace francotirador_aleman;
    const PosMundo p = objetivoDisparo.GetPosicion();
    if (bicho) {
        const PosMundo propia{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
        // Positions in different sectors are far apart.
        if (Distancia2Posiciones(p, propia) < kDistanciaMinima2) {
            CierraFaseFrancotirador();
            SetFase(FASE_RETIRADA);
            return;
        }
    }
    Bicho* enemigo = objetivoDisparo.GetBicho();
    // A vehicle with nobody left inside counts as a lost target, even when it is in plain sight.
    if (!VeObjetivo(objetivoDisparo) ||
        (enemigo && enemigo->habitaculo && enemigo->habitaculo->GetNumOcupantes() == 0)) {
        // Cleared so that the next aim begins again with a full-size cycle before its first shot.
        primerDisparoHecho = 0;
        ticksPunteria = 0;
        EntraVigilarFrancotirador();
        return;
    }
    // The first cycle sways at full size; each later one shrinks to nothing as it ends. The marker
    // lags up to three updates behind the target at a cycle's start.
    const float escala = primerDisparoHecho ? float(ticksPunteria) * kEscalaPorTick : 1.0f;
    // The lag falls as the count runs down: at 125 it is 496 / 125 = 3, from 94 it is 2, from 63
    // it is 1 and from 32 it is 0. At count 0 the division -4 / 125 also gives 0.
    ActualizaMarcaPunteria(escala, (ticksPunteria * 4 - 4) / kTicksCiclo);
    // A missing manager reads as PARADO, which fails the test below and so protects the call
    // inside it. A new turn is ordered only when the last one has ended, not restarted at every
    // update.
    const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::PARADO;
    if ((mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO) && !DeFrenteA(p)) {
        const float xyz[3] = {p.x, p.y, p.z};
        gestorMovimiento->GirarHaciaPos(xyz, 0);
    }
    objetivoDisparo.Update();
    // Reached after the second and later shots, which leave the count at 0. It starts again at 125
    // only when that shot has ended or been lost and he is able to fire.
    if (ticksPunteria == 0) {
        // The next cycle waits for the last shot.
        const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
        if ((disparo != Disparador::DISP_TERMINADO && disparo != Disparador::DISP_PERDIDO) || !PuedeDisparar()) return;
        if (Bicho::FueraDeAccion(enemigo)) {
            primerDisparoHecho = 0;
            AbandonaAccion();
            return;
        }
        ticksPunteria = kTicksCiclo;
        return;
    }
    // The count drops at every update but the shot comes only on the step from 1 to 0, which is
    // the 125th update of a cycle.
    if (ticksPunteria-- != 1) return;
    if (disparador) disparador->SetModoRafaga(ComporAlemanScript::kModoRafagaScript);
    if (Bicho::FueraDeAccion(enemigo)) {
        primerDisparoHecho = 0;
        AbandonaAccion();
        return;
    }
    // The first shot restarts the count at once, so the second cycle runs without waiting for its
    // outcome. From then on the flag makes the marker shrink: full size at 125, half at about 62,
    // 0.008 at 1.
    if (!primerDisparoHecho) {
        primerDisparoHecho = 1;
        ticksPunteria = kTicksCiclo;
        // A creature in a vehicle or off its feet is fired at as a creature, one standing at its place.
        const bool comoBicho =
            enemigo && (enemigo->habitaculo || !enemigo->motor || !enemigo->motor->IsParadoEnSuelo(ArgsMotor{}));
        if (disparador) {
            if (comoBicho)
                disparador->DispararABicho(enemigo);
            else
                disparador->DispararAPos(p);
        }
    } else if (disparador) {
        // From the second shot on, the creature itself is the mark whenever there is one, standing
        // or not.
        if (enemigo)
            disparador->DispararABicho(enemigo);
        else
            disparador->DispararAPos(p);
    }
    // Checked right after firing, in case the rifle is no longer among his weapons. The control
    // flag is left alone here because the shot just ordered may still be running, and the retreat
    // phase waits for it.
    if (disparador && !disparador->TieneArma(kArmaFrancotirador)) {
        CierraFaseFrancotirador(false);
        SetFase(FASE_RETIRADA);
    }
}

// Moves the marker to a swaying point above the target, creating it first if there is none. escala
// sets the size of the sway and retraso how many updates the marker trails behind, from 0 to 3.
void ComporAlemanScript::ActualizaMarcaPunteria(float escala, int32_t retraso) {
    using namespace francotirador_aleman;
    if (!bicho) return;
    const PosMundo objetivo = objetivoDisparo.GetPosicion();
    const int32_t escenarioObjetivo = EscenarioDePoligono(objetivo.poligono);
    // Where the sniper watches from: his place, or his double's at a window into the target's
    // scenario; his place when neither is there.
    float origen[2] = {bicho->pos[0], bicho->pos[1]};
    if (EscenarioDePoligono(bicho->poligono) != escenarioObjetivo && bicho->ventana && bicho->dummy &&
        EscenarioDePoligono(bicho->dummy->poligono) == escenarioObjetivo)
        origen[0] = bicho->dummy->pos[0], origen[1] = bicho->dummy->pos[1];
    fasePunteria += 0.1f;
    const float t = fasePunteria;
    const int32_t ranura = RanuraHistorial(indiceHistorial);
    historialPosObjetivo[ranura][0] = objetivo.x;
    historialPosObjetivo[ranura][1] = objetivo.y;
    historialPosObjetivo[ranura][2] = objetivo.z;
    // Read after the present position is stored, so a lag of 0 gives that one. In slot 1 with a
    // lag of 3, 1 - 3 = -2 wraps to slot 2, written three updates ago. Four slots allow no longer
    // lag.
    const float* previa = historialPosObjetivo[RanuraHistorial(ranura - retraso)];
    indiceHistorial = RanuraHistorial(ranura + 1);
    // Across the line of sight (no side sway when the target stands on the watching point).
    const float dx = objetivo.x - origen[0], dy = objetivo.y - origen[1];
    const float largo = std::sqrt(dx * dx + dy * dy);
    const float nx = largo > 0.0f ? dx / largo : 0.0f, ny = largo > 0.0f ? dy / largo : 0.0f;
    // Waves of different pace are added so that the path does not visibly repeat. The side sway
    // stays within 84 units either way; the height term runs from 0 to 104, so with the fixed 20
    // the marker never drops below the target's own height.
    const float h = 40.0f * std::cos(1.3f * t + 0.4488f) + 16.0f * std::cos(4.777f * t + 0.6283f) + 28.0f * std::cos(t);
    const float v = 24.0f * std::cos(0.9f * t + 0.5236f) + 28.0f * std::cos(0.7f * t) + 52.0f;
    // (ny, -nx) is the line of sight turned by a right angle: looking along x, the side sway falls
    // wholly on y.
    const Vec3 m{previa[0] + escala * h * ny, previa[1] - escala * h * nx,
                 previa[2] + escala * v + kAlturaSobreObjetivo};

    if (!marcaPunteria) {
        // The scenario is remembered so that the marker can later be removed from the scene it was
        // made in, even if the target has moved to another.
        escenarioMarca = escenarioObjetivo;
        if (GEEscena* e = EscenaMarca(escenarioMarca)) {
            GEObjeto3D* o = e->CreaObjeto(kTipoMarca);
            auto* contador = o ? new (std::nothrow) GEObjetoContador : nullptr;
            auto* efecto = o ? new (std::nothrow) GEObjetoEfecto : nullptr;
            GEBitmap* imagen = g_TablaIconosMision ? g_TablaIconosMision->GetPunteria() : nullptr;
            // The two places must exist before the parts are put in, and nothing is attached until
            // every step has succeeded. A failed allocation gives null here and ends in the
            // cleanup branch.
            if (contador && efecto && imagen && contador->Init(0) == 0 && efecto->Init() == 0 &&
                o->SetNumObjetos(2) == 0) {
                efecto->imagen = imagen;
                efecto->conjunto = nullptr;
                efecto->registro = nullptr;
                o->SetObjeto(contador, 0);
                o->SetObjeto(efecto, 1);
                o->flags &= ~uint32_t(GEObjeto3D::FLAG_OCULTO);
                o->volumen.SetCilindro(kRadioMarca, kAlturaMarca);
                marcaPunteria = o;
            } else {
                // The parts were not attached to the object yet, so they have to be deleted one by
                // one; deleting a null pointer does nothing.
                delete contador;
                delete efecto;
                if (o) e->QuitaObjeto(o);
            }
        }
        // Tried again at the next update.
        if (!marcaPunteria) DestruyeMarcaPunteria();
    }
    if (marcaPunteria) marcaPunteria->posicion = marcaPunteria->posicionVolumen = m;
}

// May be called with no marker present. The pointer and index are cleared even if the scene can no
// longer be found, so a later update starts afresh.
void ComporAlemanScript::DestruyeMarcaPunteria() {
    using namespace francotirador_aleman;
    if (marcaPunteria)
        if (GEEscena* e = EscenaMarca(escenarioMarca)) e->QuitaObjeto(marcaPunteria);
    marcaPunteria = nullptr;
    escenarioMarca = -1;
}

// The searchlight is let go and the target's counts are released, the first one too, which the
// start took.
void ComporAlemanScript::SalFrancotiradorDisparo() {
    using namespace francotirador_aleman;
    if (tieneFocoAsociado)
        if (Bicho* foco = GetObjetivo<Bicho>(focoAsociado)) foco->NotifyEvento(kEventoFocoFin, 0);
    QuitaContador(contadoC, 2);
    // Has to run while the phase number is still that of the shot, since it decides by it whether
    // the marker and contadoB are to be released.
    CierraFaseFrancotirador();
    QuitaContador(contadoA, 0);
    QuitaIndicador();
}

// Sends him to a firing post with a second place in reserve; a second place without a polygon
// means there is none.
void ComporAlemanScript::IniciaFrancotiradorPosicion(const PosMundo& pos1, const PosMundo& pos2) {
    using namespace francotirador_aleman;
    // Copied because the parameters are references and may refer to the very members written
    // below.
    const PosMundo a = pos1, b = pos2;
    if (SalModo(1) == 1) {
        posFrancotirador = a, posFrancotirador2 = b;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionPosicion;
        PosponCambio(1);
        return;
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    // He needs to be able to move and to own the rifle. Both are tested before weapon, posted flag
    // and view mode change, so a refusal leaves those three as they were.
    if (!PuedeMoverse() || !disparador || !disparador->TieneArma(kArmaFrancotirador)) {
        AbandonaAccion();
        return;
    }
    disparador->SelectArma(kArmaFrancotirador);
    francotiradorApostado = 1;
    if (sentidos) sentidos->SetModoVista(kVistaFrancotirador);
    EntraAccion(kAccionPosicion, 0);
    posFrancotirador = a, posFrancotirador2 = b;
    SetIndicadorSoldado(kIndicadorPuesto, kTicksIndicadorPuesto);
    SetFaseFrancotiradorPosicion(FASE_IR_A_PUESTO);
}

void ComporAlemanScript::SetFaseFrancotiradorPosicion(int32_t nuevaFase) {
    using namespace francotirador_aleman;
    SetFase(nuevaFase);
    if (nuevaFase == FASE_IR_A_PUESTO) {
        if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
        // The result 1 is the one that calls for the reserve place. The outcome of that second
        // order is not read here; the update sees it through the manager's state.
        if (gestorMovimiento && gestorMovimiento->GoToPosYGirar(posFrancotirador, kVelocidadAndar, 0, kPosturaPuesto, 0,
                                                                GestorMovimiento::kTipoMovimientoDefecto,
                                                                GestorMovimiento::kFlagsMovimientoDefecto) == 1) {
            if (!posFrancotirador2.poligono) {
                AbandonaAccion();
                return;
            }
            gestorMovimiento->GoToPos(posFrancotirador2, kVelocidadAndar, 0, kPosturaPuesto, 0,
                                      GestorMovimiento::kTipoMovimientoDefecto,
                                      GestorMovimiento::kFlagsMovimientoDefecto);
        }
        // The first place is the one watched, even when he is walking to the reserve.
        if (vigilador) vigilador->VigilarPos(posFrancotirador, kVigilarPuesto);
    } else if (nuevaFase == FASE_EN_PUESTO) {
        if (vigilador) vigilador->MirarFijo(kMirarFijo);
        ticksFrancotirador = kTicksPuesto;
    }
}

void ComporAlemanScript::ActualizaFrancotiradorPosicion() {
    using namespace francotirador_aleman;
    if (ReaccionaEstimulo(false)) return;
    if (fase == FASE_IR_A_PUESTO) {
        // A failed walk counts as an arrival, and so does a missing manager: he then keeps his
        // watch from wherever he stands.
        const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        if (mov != GestorMovimiento::HECHO && mov != GestorMovimiento::FALLIDO) return;
        SetFaseFrancotiradorPosicion(FASE_EN_PUESTO);
        return;
    }
    if (fase != FASE_EN_PUESTO) return;
    // Counts 200 updates down to 0 and ends the action on the following one. Updates in which he
    // reacts to a stimulus do not get this far.
    if (ticksFrancotirador > 0) {
        ticksFrancotirador--;
        return;
    }
    AbandonaAccion();
}

// Only the walk and the watcher are undone. Rifle, posted flag and view mode stay, so he is still
// armed as a sniper in whatever he does next.
void ComporAlemanScript::SalFrancotiradorPosicion() {
    using namespace francotirador_aleman;
    if (fase == FASE_IR_A_PUESTO && gestorMovimiento) gestorMovimiento->Stop();
    if ((fase == FASE_IR_A_PUESTO || fase == FASE_EN_PUESTO) && vigilador) vigilador->ResetVista();
}

// Brings weapon, posted flag and view mode back into line with what he carries. With the rifle he
// takes it up; without it, but still marked as posted, he returns to the normal weapon; otherwise
// nothing changes.
void ComporAlemanScript::CogeFusilFrancotirador() {
    using namespace francotirador_aleman;
    if (!disparador) return;
    if (disparador->TieneArma(kArmaFrancotirador)) {
        disparador->SelectArma(kArmaFrancotirador);
        francotiradorApostado = 1;
        if (sentidos) sentidos->SetModoVista(kVistaFrancotirador);
    } else if (francotiradorApostado) {
        disparador->SelectArma(kArmaNormal);
        francotiradorApostado = 0;
        if (sentidos) sentidos->SetModoVista(0);
    }
}
