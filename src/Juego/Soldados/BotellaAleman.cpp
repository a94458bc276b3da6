// The enemy soldier and a bottle: he walks to one lying free, reserving it so that no comrade goes
// for it too, waits a moment, picks it up on the animation's event frame and keeps it; when his idle
// event hands it back to him he drinks it where he stands and is drunk, or knocked out by a drugged
// one, and the bottle is gone.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/ParametrosGlobales.h"

namespace botella_aleman {

// Carries a bottle through two separate runs of one action. In the first the soldier walks to it,
// waits, picks it up and leaves the action with ticksEventoOcioso set; in the second he already
// holds it, and FaseBeberBotella turns the walk into the drink. ActualizaBeberBotella counts
// ticksBotella down in each phase that has a length and picks the next one. The bit
// kBotellaReservada on the bottle itself keeps other soldiers from starting towards it.
constexpr int32_t kAccionBotella = 36;
constexpr int32_t kFaseAndar = 123;
constexpr int32_t kFaseEsperar = 124;
constexpr int32_t kFaseCoger = 125;
constexpr int32_t kFaseBeber = 126;
constexpr int32_t kTicksEspera = 50;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicador = 50;
constexpr int32_t kBotellaVista = 46;
constexpr int32_t kTicksBotellaFallida = 1000;
constexpr int32_t kTicksEfecto = 150;
// The bottle's second control word: a soldier is on his way to it.
constexpr uint32_t kBotellaReservada = 0x800;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr float kVelocidadPaso = 3.0f;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsCamino = 75;

// The container comes before the carrier; null means that the bottle lies free.
const Bicho* Tenedor(const Bicho& o) { return o.contenedor ? o.contenedor : o.portador; }

// The drink in the soldier's posture: standing, kneeling, lying (2 and 5); -1 otherwise.
int32_t AnimBeber(const Bicho& b) {
    switch (b.estadoLogico ? b.estadoLogico->actual : -1) {
        case 0: return FindIdAnimacion("BEBER_BOTELLA");
        case 1: return FindIdAnimacion("BEBER_BOTELLA_ARROD");
        case 2:
        case 5: return FindIdAnimacion("BEBER_BOTELLA_TUMB");
        default: return -1;
    }
}

// Read when used: a loaded game reads it as a fresh one does.
int32_t TicksHastaBeber() {
    return g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TICKS_HASTA_BEBER_DE_LA_BOTELLA", 0) : 0;
}

// An animation's frames, none when the soldier's player lacks it.
int32_t Frames(const ReproductorAnim* r, int32_t id) {
    const int32_t n = id >= 0 && r ? r->GetNumFrames(id) : 0;
    return n > 0 ? n : 0;
}

} // namespace botella_aleman

void ComporAlemanScript::IniciaBeberBotella(const Objetivo& objetivo) {
    using namespace botella_aleman;
    // Copied first, since the argument may be the member botella or other state that SalModo
    // changes.
    const Objetivo o(objetivo);
    if (SalModo(0) == 1) {
        botella = o;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionBotella;
        PosponCambio(1);
        return;
    }
    botella = o;
    RegistraApuntado(botella.GetBicho(), -1);
    EntraAccion(kAccionBotella, 0);
    // No phase of this action is open yet, so there is nothing to close.
    FaseBeberBotella(kFaseAndar, false);
}

// Undoes the phase being left, judged by the current fase. The wait needs no closing.
void ComporAlemanScript::CierraFaseBeberBotella() {
    using namespace botella_aleman;
    switch (fase) {
        case kFaseAndar:
            if (gestorMovimiento) gestorMovimiento->Stop();
            QuitaIndicador();
            if (vigilador) vigilador->ResetVista();
            break;
        case kFaseCoger: ParaAnimAccion(); break;
        case kFaseBeber:
            // Comes off however the drink ends, since leaving the action closes the phase too.
            if (Bicho* o = botella.GetBicho()) o->flagsControl2 &= ~kBotellaReservada;
            ParaAnimAccion();
            break;
        default: break;
    }
}

// Closes the old phase if asked, then sets up the new one. The order matters: after SetFase the
// closing would act on the new phase.
void ComporAlemanScript::FaseBeberBotella(int32_t nuevaFase, bool cerrar) {
    using namespace botella_aleman;
    if (cerrar) CierraFaseBeberBotella();
    Bicho* o = botella.GetBicho();
    // Every start asks for the walk. It becomes the drink when the soldier himself is the bottle's
    // holder, and this is settled before SetFase so that the reservation test of the walk isn't
    // applied to his own bottle.
    if (nuevaFase == kFaseAndar && o && bicho && Tenedor(*o) == bicho) nuevaFase = kFaseBeber; // the drink
    SetFase(nuevaFase);
    switch (nuevaFase) {
        case kFaseAndar: {
            // Someone is already on his way to the bottle, or there is no bottle: the action ends
            // before anything is set up.
            if (!o || !bicho || (o->flagsControl2 & kBotellaReservada)) return AbandonaAccion();
            SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicador);
            if (modo != 3) bicho->flagsEstado &= ~kEstadoCorre;
            const PosMundo destino{o->pos[0], o->pos[1], o->pos[2], o->poligono};
            if (gestorMovimiento)
                gestorMovimiento->GoToPos(destino, kVelocidadPaso, 0, 0, 0, kTipoMovimiento, kFlagsCamino);
            // Set only after the test above, which would otherwise stop the soldier at his own
            // mark.
            o->flagsControl2 |= kBotellaReservada;
            return;
        }
        case kFaseEsperar:
            if (vigilador) vigilador->ResetVista();
            ticksBotella = kTicksEspera;
            return;
        case kFaseCoger: {
            const int32_t id = FindIdAnimacion("COGER");
            IniciaAnimAccion(id, 0);
            // The phase lasts as many updates as the animation has frames. With no frames it ends
            // on its first update.
            ticksBotella = Frames(reproductorAnim.get(), id);
            const int32_t evento = id >= 0 && reproductorAnim ? reproductorAnim->GetFrameEvento(id, nullptr) : 0;
            // Without an event frame the count starts at 0 and the bottle may be picked up on the
            // first update.
            ticksEventoCoger = evento > 0 ? evento : 0;
            return;
        }
        case kFaseBeber: {
            if (gestorMovimiento) gestorMovimiento->Stop();
            const int32_t id = bicho ? AnimBeber(*bicho) : -1;
            IniciaAnimAccion(id, 1);
            ticksBotella = Frames(reproductorAnim.get(), id);
            return;
        }
        default: return;
    }
}

void ComporAlemanScript::ActualizaBeberBotella() {
    using namespace botella_aleman;
    // A stimulus that is taken up ends the update here, so the countdowns below don't move.
    if (ReaccionaEstimulo(true)) return;
    Bicho* o = botella.GetBicho();
    switch (fase) {
        case kFaseAndar: {
            if (!o) return AbandonaAccion();
            const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (e == GestorMovimiento::EN_CURSO) {
                // He stops as soon as he touches the bottle, without waiting for the path to end.
                if (!TocaObjeto(o)) return;
                if (gestorMovimiento) gestorMovimiento->Stop();
                if (Tenedor(*o)) return AbandonaAccion();
                return FaseBeberBotella(kFaseEsperar, true);
            }
            if (e == GestorMovimiento::HECHO) {
                // Reaching the end of the path is not enough: the bottle must still lie free and
                // be within touch, as it may have been taken or moved meanwhile.
                if (!Tenedor(*o) && TocaObjeto(o)) return FaseBeberBotella(kFaseEsperar, true);
                return AbandonaAccion();
            }
            if (e == GestorMovimiento::FALLIDO) {
                // He couldn't get there, so the mark is lifted for others, and a countdown of 1000
                // is set in his senses for this kind of stimulus.
                o->flagsControl2 &= ~kBotellaReservada;
                if (sentidos) sentidos->SetCuentaAtras(kBotellaVista, kTicksBotellaFallida);
                return AbandonaAccion();
            }
            return;
        }
        case kFaseEsperar:
            if (ticksBotella > 0) --ticksBotella;
            // The count starts at 50, so the 50th update brings it to 0 and goes on to the tests
            // below. They are made again because things can change during the wait.
            if (ticksBotella != 0) return;
            if (o && !o->contenido && PuedeRecoger(o) && TocaObjeto(o)) return FaseBeberBotella(kFaseCoger, true);
            return AbandonaAccion();
        case kFaseCoger:
            if (ticksBotella > 0) --ticksBotella;
            if (ticksEventoCoger > 0) --ticksEventoCoger;
            // The count stays at 0 until the animation ends, so the test of the holder keeps a
            // bottle already held from being picked up again. With the event at frame 8 of 20, he
            // takes it on the 8th update and the action ends on the 20th.
            if (ticksEventoCoger == 0 && o && !Tenedor(*o) && TocaObjeto(o) && PuedeRecoger(o)) {
                flags |= FL_BEBIDA_NARCOTIZADA;
                // Sets the time until the idle event that brings the drink.
                ticksEventoOcioso = TicksHastaBeber();
                RecogeObjeto(o);
            }
            if (ticksBotella == 0) AbandonaAccion();
            return;
        case kFaseBeber: {
            if (ticksBotella > 0) --ticksBotella;
            // Nothing happens to him or to the bottle until the drink is over; an interrupted one
            // has no effect and leaves the bottle in being.
            if (ticksBotella != 0) return;
            if (!o) return AbandonaAccion();
            // Leaving the action for his new mode closes the drink and frees the bottle's mark.
            if (o->tipo == TPB_BOTELLA_NARCOTIZADA) {
                flags |= FL_NARCOTIZADO;
                Atonta(kTicksEfecto);
            } else {
                EntraBeodo(kTicksEfecto);
            }
            // Taken out of its container before it is handed over for deletion, so that the
            // container doesn't keep hold of it.
            if (Bicho* tenedor = o->contenedor) tenedor->RemoveContenido(o);
            if (g_Mundo) g_Mundo->AddBichoABorrar(o);
            return;
        }
        default: return;
    }
}

void ComporAlemanScript::SalBeberBotella() { CierraFaseBeberBotella(); }
