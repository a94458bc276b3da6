// The soldier's everyday animation (script instruction kind 20): an optional intro, the main
// animation and an optional second one repeated until the total ticks run out, an optional outro.
// A stimulus with a place interrupts it; a seated soldier first turns toward that place.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

namespace costumbrista {

// Plays a scene as a phase machine over one owned record, animCostumbrista, with its animations,
// repetition ranges and total ticks. IniciaAnimCostumbrista takes the record and enters the intro
// phase; ActualizaAnimCostumbrista then counts down the total and the current animation, and picks
// the next phase when the animation's ticks are spent. SetFaseAnimCostumbrista makes the phase
// changes and can pass through several in one call. At the end the script runs on before the
// action is left.
enum : int32_t { kFaseIntro = 24, kFaseElegir = 25, kFasePrincipal = 26, kFaseSegunda = 27, kFaseOutro = 28 };
constexpr int32_t kInstruccion = 20;
constexpr uint32_t kScriptSentado = 0x2000000;
constexpr uint32_t kEstadoGirado = 0x4000;
constexpr uint32_t kScriptEnEspera = 0x2000;

} // namespace costumbrista

// Draws a count with both ends included: 2 and 4 give 2 plus Next() % 3, so 2, 3 or 4. A negative
// minimum becomes 0, and a maximum not above the minimum returns the minimum, which keeps the
// modulo off a zero divisor.
int32_t ComporAlemanScript::SorteaRepeticiones(int32_t minimo, int32_t maximo) {
    using namespace costumbrista;
    if (minimo < 0) minimo = 0;
    if (minimo >= maximo) return minimo;
    return minimo + int32_t(aleatorio.Next() % uint32_t(maximo - minimo + 1));
}

// Hands out a blank record, reusing the spare if there is one. The spare still holds its last
// values, so it is reset before it is moved out.
std::unique_ptr<AnimCostumbrista> ComporAlemanScript::NuevaAnimCostumbrista() {
    if (!costumbristaLibre) return std::make_unique<AnimCostumbrista>();
    *costumbristaLibre = AnimCostumbrista{};
    return std::move(costumbristaLibre);
}

// Keeps the current record as the spare if that place is free; otherwise the reset destroys it.
void ComporAlemanScript::SueltaAnimCostumbrista() {
    if (animCostumbrista && !costumbristaLibre) costumbristaLibre = std::move(animCostumbrista);
    animCostumbrista.reset();
}

void ComporAlemanScript::IniciaAnimCostumbrista(std::unique_ptr<AnimCostumbrista> registro) {
    using namespace costumbrista;
    if (!registro) return;
    // A 1 here postpones the start: the record waits in animCostumbrista with the pending
    // instruction, and the timers and the phase stay untouched.
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccion;
        SueltaAnimCostumbrista();
        animCostumbrista = std::move(registro);
        PosponCambio(1);
        return;
    }
    if (registro != animCostumbrista) SueltaAnimCostumbrista();
    animCostumbrista = std::move(registro);
    ticksCostumbrista = animCostumbrista->ticks;
    EntraInstruccion(kInstruccion, 0);
    SetFaseAnimCostumbrista(kFaseIntro, false);
    if (bicho) bicho->ApplyOpcionModelo();
}

void ComporAlemanScript::CierraFaseAnimCostumbrista() {
    using namespace costumbrista;
    switch (faseInstruccion) {
        case kFaseIntro:
        case kFaseOutro: ParaAnimAccionSiHay(); break;
        case kFasePrincipal: ParaAnimAccion(); break;
        case kFaseSegunda:
            if (animCostumbrista && animCostumbrista->haySegunda) ParaAnimAccion();
            break;
        default: break;
    }
}

bool ComporAlemanScript::ScriptEnMarcha() const {
    using namespace costumbrista;
    return ScriptValido() && !script->terminado && !(flags & kScriptEnEspera);
}

// Runs the script first, then clears the interruption mark and leaves the action. The script can
// start something else in that call, so a caller must check mode, instruction and phase before it
// goes on.
void ComporAlemanScript::FinAnimCostumbrista() {
    using namespace costumbrista;
    if (ScriptEnMarcha()) script->Run();
    scriptInterrumpido = 0;
    AbandonaAccion();
}

// Closing reads faseInstruccion, so it comes before the new phase is set. The calls nest: without
// an intro, 24 leads through 25 to 26 in one call. Without a record the phase number changes but
// nothing plays.
void ComporAlemanScript::SetFaseAnimCostumbrista(int32_t nuevaFase, bool cerrar) {
    using namespace costumbrista;
    if (cerrar) CierraFaseAnimCostumbrista();
    SetFaseInstruccion(nuevaFase);
    const AnimCostumbrista* r = animCostumbrista.get();
    if (!r) return;
    // The intro and the outro keep the animation for the death component; the loops do not.
    auto toca = [this](int32_t id, int32_t mantener) {
        IniciaAnimAccion(id, mantener);
        // No creature or a negative id gives 0 ticks, so the next update goes on instead of
        // waiting.
        ticksAnimCostumbrista = bicho && id >= 0 ? bicho->GetFramesAnimacion(id) : 0;
    };
    switch (nuevaFase) {
        case kFaseIntro:
            if (!r->hayIntro)
                SetFaseAnimCostumbrista(kFaseElegir, false);
            else
                toca(r->intro, 1);
            break;
        case kFaseElegir:
            ticksAnimCostumbrista = 0;
            repeticionesCostumbrista = SorteaRepeticiones(r->minimo, r->maximo);
            repeticionesCostumbrista2 = r->haySegunda ? SorteaRepeticiones(r->minimo2, r->maximo2) : 0;
            SetFaseAnimCostumbrista(kFasePrincipal, false);
            break;
        case kFasePrincipal:
            toca(r->anim, 0);
            // Counted when a play starts: a draw of 3 leaves 2, 1 and 0, which makes three plays.
            // A draw of 0 still plays once.
            if (repeticionesCostumbrista > 0) repeticionesCostumbrista--;
            break;
        case kFaseSegunda:
            toca(r->anim2, 0);
            if (repeticionesCostumbrista2 > 0) repeticionesCostumbrista2--;
            break;
        case kFaseOutro:
            if (r->hayOutro)
                toca(r->outro, 1);
            else
                FinAnimCostumbrista();
            break;
        default: break;
    }
}

void ComporAlemanScript::ActualizaAnimCostumbrista() {
    using namespace costumbrista;
    if (ticksCostumbrista > 0) ticksCostumbrista--;
    if (ticksAnimCostumbrista > 0) ticksAnimCostumbrista--;
    const AnimCostumbrista* r = animCostumbrista.get();
    if (!r) {
        AbandonaAccion();
        return;
    }
    // The total does not cut an animation short: with 100 ticks and plays of 40, the third play
    // ends at tick 120 and the outro starts there. A negative total is not counted down and never
    // equals 0, so it sets no end.
    if (ticksCostumbrista == 0 && ticksAnimCostumbrista == 0 && faseInstruccion != kFaseOutro) {
        SetFaseAnimCostumbrista(kFaseOutro, true);
        // Without an outro the end ran, and the script may have started anything meanwhile.
        if (modo != MSA_SCRIPT || instruccion != kInstruccion || faseInstruccion != kFaseOutro) return;
    } else if (sentidos && !sentidos->pendientes.IsVacia() &&
               (sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer)) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        PosMundo donde;
        bool hay = true;
        switch (e.clase) {
            case 1:
            case 2: donde = e.objetivo.GetPosicion(); break;
            case 3: donde = e.pos; break;
            case 5: donde = e.ruido.pos; break;
            default: hay = false; break;
        }
        if (hay) {
            if (bicho && bicho->dentroDe) {
                if (scriptInterrumpido == 0) {
                    scriptInterrumpido = 1;
                    if (script) script->UpdateCreatura();
                }
                const uint32_t rumbo = AnguloEntrePuntos(bicho->pos[0], bicho->pos[1], donde.x, donde.y);
                if (bicho->interaccion) {
                    if (donde.poligono)
                        bicho->interaccion->SetModo2(1, rumbo, true);
                    else
                        bicho->interaccion->SetModo(1, true);
                }
                flags &= ~kScriptSentado;
                bicho->angulo = rumbo;
                bicho->flagsEstado |= kEstadoGirado;
            }
            // The reaction or the script may replace the instruction, so the phase is not touched
            // after them.
            ReaccionaEstimulo(false);
            if (ScriptEnMarcha()) script->Run();
            return;
        }
    }
    if (ticksAnimCostumbrista != 0) return;
    switch (faseInstruccion) {
        case kFaseIntro: SetFaseAnimCostumbrista(kFasePrincipal, true); break;
        case kFasePrincipal:
            if (repeticionesCostumbrista > 0)
                SetFaseAnimCostumbrista(kFasePrincipal, true);
            else
                SetFaseAnimCostumbrista(r->haySegunda ? kFaseSegunda : kFaseElegir, true);
            break;
        case kFaseSegunda:
            SetFaseAnimCostumbrista(repeticionesCostumbrista2 > 0 ? kFaseSegunda : kFaseElegir, true);
            break;
        case kFaseOutro:
            CierraFaseAnimCostumbrista();
            FinAnimCostumbrista();
            break;
        default: break;
    }
}

// Stops the current phase's animation but keeps the record, which the next start turns into the
// spare or destroys.
void ComporAlemanScript::SalAnimCostumbrista() { CierraFaseAnimCostumbrista(); }
