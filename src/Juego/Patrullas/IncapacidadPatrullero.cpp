// The patrol soldier out of his patrol's hands: stunned (state 49), tied (48), walking back to his
// patrol (47) or walking off the map (46) when he has lost his uniform or his weapon.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Incapacidad.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/ParametrosGlobales.h"

#include <algorithm>

namespace {

// Both masks overwrite flagsA whole, so any other bit it held is lost. 0x16 is 0x6 plus 0x10:
// stunning adds the 0x10 bit and waking drops it again.
constexpr uint32_t kMascaraAtontado = 0x16;
constexpr uint32_t kMascaraDespierto = 0x6;
// Values of estadoAtontado: 4 from the moment he is stunned or trips, 3 once he walks off the map.
// Muere puts it back to 0.
constexpr int32_t kEstadoAtontadoBicho = 4;
constexpr int32_t kEstadoMarchandoBicho = 3;
constexpr uint32_t kEstadoHuyendo = 0x800000;
// Bits of flagsAtado. Desata only raises kAtadoLiberado; the release itself happens when
// UpdateAtado finds that bit in phase 2.
constexpr uint32_t kAtadoLiberado = 0x1;
constexpr uint32_t kAtadoLiberando = 0x2;
constexpr uint32_t kAtadoVozPendiente = 0x8;
constexpr float kVelocidadMarcha = 5.5f;
// Updates spent on the alert before he walks back, shared by the last phase of the stun and the
// last phase of being tied.
constexpr int32_t kTicksAlerta = 100;
// The motor's animation entry of a soldier lying stunned or tied.
constexpr intptr_t kEntradaMotorInmovil = 4;

void AnimaMotorEntradaPat(Bicho& b, intptr_t entrada) {
    if (!b.motor) return;
    ArgsMotor a;
    a.v[0] = entrada;
    b.motor->PlayAnimacion(a);
}

void AnimaMotorEstadoPat(Bicho& b) {
    if (b.motor) b.motor->PlayAnimacionEstado(ArgsMotor{});
}

// The fall of a stun by the logical posture: kneeling 1, lying 2, anything else standing 0.
int32_t FaseCaidaPorPostura(const Bicho& b) {
    // A soldier without a logical state counts as standing. The result goes straight into
    // faseAtontado, so 0, 1 and 2 must stay the falling phases of UpdateAtontado.
    switch (b.estadoLogico ? b.estadoLogico->actual : EL_NORMAL) {
        case EL_ARRODILLADO:
        case EL_VENTANA_ABAJO:
        case EL_PARAPETADO_ABAJO: return 1;
        case EL_TUMBADO:
        case EL_AGACHADO: return 2;
        default: return 0;
    }
}

} // namespace

// The phase counters are loaded from this length and wait for exactly zero, so a negative count is
// raised to 0; counting down from it would move away from zero. With no animation player the
// length is 0 and the phase ends without waiting.
int32_t ComporPatrullero::Frames(int32_t animacion) const {
    return reproductorAnim ? std::max(reproductorAnim->GetNumFrames(animacion), 0) : 0;
}

// Shared start of a stun and of a trip: he leaves his patrol without raising its alarm, and his
// movement, shot and watch all stop. It uses bicho unchecked, so callers test it first.
void ComporPatrullero::Incapacita() {
    bicho->estadoAtontado = kEstadoAtontadoBicho;
    enPatrulla = 0;
    bicho->flagsA = kMascaraAtontado;
    if (patrulla && !FueraDePatrulla()) patrulla->SacaMiembroSinAlarma(bicho);
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (disparador) disparador->Cancelar();
    if (vigilador) vigilador->Detener();
    bicho->flagsControl |= kControlIncapacitado;
    bicho->SetMotorFlag(0);
}

// Prepares the phase and counter that UpdateAtontado then runs, and leaves estado to the caller. A
// tied man is not stunned on top of it.
void ComporPatrullero::Atonta() {
    if (estado == EPR_ATADO || !bicho) return;
    despiertaYa = 0;
    if (estado == EPR_CAYENDO) {
        // Down after a trip: he lies where the fall left him.
        ID_ANIMACION(ESTAR_ATONTADO);
        bicho->flagsControl |= kControlIncapacitado;
        if (bicho->motor) bicho->motor->Stop();
        AnimaMotorEntradaPat(*bicho, kEntradaMotorInmovil);
        Anima(ESTAR_ATONTADO);
        bicho->ApplyOpcionModelo();
        // Phase 3 with an empty counter skips the falling phases: the next UpdateAtontado sets the
        // waiting time at once.
        faseAtontado = 3;
        ticksAtontado = 0;
        indicador.Pon(4);
        bicho->estadoAtontado = kEstadoAtontadoBicho;
        return;
    }
    // The posture he was struck in: stopping him may already stand it back to normal.
    const int32_t caida = FaseCaidaPorPostura(*bicho);
    const bool enVentana = bicho->estadoLogico && bicho->estadoLogico->IsEnVentana();
    Incapacita();
    if (enVentana && gestorMovimiento) gestorMovimiento->CambiarPosturaB(1, nullptr);
    ticksAtontado = 0;
    // A man already lying in phase 4 who is struck again goes back to phase 3, which draws a new
    // full wait without replaying the fall. Otherwise he starts with the fall that suits his
    // posture.
    faseAtontado = estado == EPR_ATONTADO && faseAtontado == 4 ? 3 : caida;
}

// Wakes him early from outside, and is also called by phase 4 when the wait runs out. The first
// steps run on every call, because a man woken during his fall still gets the lying pose and
// indicator in phase 3, and the second call has to undo them.
void ComporPatrullero::Despierta() {
    if (!bicho) return;
    bicho->flagsA = kMascaraDespierto;
    indicador.Para();
    bicho->ResetOpcionModelo();
    if (despiertaYa) return;
    despiertaYa = 1;
    bicho->flagsControl &= ~kControlIncapacitado;
    // Only the lying wait is cut short. In an earlier phase the fall plays out first and
    // despiertaYa shortens the wait that follows.
    if (faseAtontado == 4) ticksAtontado = 0;
}

// The stun as a chain of phases: fall (0 to 2), wait for the fall to end (3), lie (4), get up (5),
// alert (6) and leave (7). Each step loads ticksAtontado and the next one acts when it is zero.
void ComporPatrullero::UpdateAtontado() {
    ID_ANIMACION(ESTAR_ATONTADO);
    ID_ANIMACION(DESPERTAR_DE_ATONTADO);
    switch (faseAtontado) {
        case 0:
        case 1:
        case 2:
            if (ticksAtontado == 0) {
                const int32_t a = AnimCaidaAtontado(faseAtontado, empujado != 0);
                Anima(a);
                ticksAtontado = Frames(a);
                faseAtontado = 3;
            }
            break;
        case 3:
            indicador.Pon(4);
            if (ticksAtontado == 0) {
                AnimaMotorEntradaPat(*bicho, kEntradaMotorInmovil);
                // While someone drags him, the dragging pose must not be replaced by the lying
                // one; the wait still runs.
                if (!bicho->remolcador) {
                    Anima(ESTAR_ATONTADO);
                    bicho->ApplyOpcionModelo();
                }
                // A push has its own time, whatever the difficulty; only otherwise does difficulty
                // 0 pick the easy time.
                const int32_t espera = empujado                             ? tiempoEmpujado
                                       : GetEstadoPartida().dificultad == 0 ? tiempoAtontadoFacil
                                                                            : tiempoAtontado;
                // The cast to unsigned keeps the random part within 0 to 25 even for a negative
                // draw. With 30 frames, a draw of 57 and a wait of 200 he lies 30 + 5 + 200 = 235
                // ticks. If already woken he gets 1 tick, which the decrement below uses up, so he
                // rises on the next update.
                ticksAtontado =
                    despiertaYa ? 1 : Frames(ESTAR_ATONTADO) + int32_t(uint32_t(aleatorio.Next()) % 26) + espera;
                faseAtontado = 4;
            }
            break;
        case 4:
            if (ticksAtontado == 0) {
                Despierta();
                if (gestorMovimiento) gestorMovimiento->CambiarPosturaB(0, nullptr);
                AnimaMotorEstadoPat(*bicho);
                Anima(DESPERTAR_DE_ATONTADO);
                ticksAtontado = Frames(DESPERTAR_DE_ATONTADO);
                faseAtontado = 5;
                bicho->flagsControl &= ~kControlIncapacitado;
                bicho->flagsEstado &= ~kEstadoLiberando;
                PlayVozSoldado(*bicho, "03", 0.8f);
            }
            break;
        case 5:
            if (ticksAtontado != 0) break;
            if (!Apto()) return Abandona();
            indicador.Pon(1);
            if (vigilador) vigilador->ActivaVista();
            faseAtontado = 6;
            if (reproductorAnim) reproductorAnim->Stop();
            bicho->SetMotorFlag(1);
            break;
        case 6:
            ticksAtontado = kTicksAlerta;
            if (vigilador) vigilador->Alertar();
            faseAtontado = 7;
            break;
        case 7:
            if (ticksAtontado != 0) break;
            // Asked again because the answer may have changed during the alert.
            if (!Apto()) return Abandona();
            TerminaAccion();
            Vuelve();
            estado = EPR_VOLVIENDO;
            return;
        default: break;
    }
    // Counted after the phase has acted: a fall of 20 frames leaves here at 19, reaches 0 on the
    // 20th update, and phase 3 acts on the 21st.
    if (ticksAtontado != 0) ticksAtontado--;
}

// Enters phase n of being tied: does its entry work, loads ticksAtado and records the phase.
// UpdateAtado decides when to move on. If phase 4 finds him unfit he abandons and faseAtado keeps
// its old value.
void ComporPatrullero::AtadoFase(int32_t n) {
    ID_ANIMACION(SER_ATADO);
    ID_ANIMACION(ESTAR_ATADO);
    ID_ANIMACION(SER_LIBERADO);
    switch (n) {
        case 1:
            if (vigilador) vigilador->Detener();
            bicho->SetMotorFlag(0);
            bicho->flagsControl |= kControlAtado;
            bicho->estadoCuerpo |= 0x1;
            Anima(SER_ATADO);
            ticksAtado = Frames(SER_ATADO);
            AnimaMotorEntradaPat(*bicho, kEntradaMotorInmovil);
            // A plain assignment, so a release left over from an earlier tying cannot free him at
            // once.
            flagsAtado = kAtadoVozPendiente;
            break;
        case 2:
            // Dragged away, he keeps the pose and the voice waits.
            if (!bicho->remolcador) {
                if (flagsAtado & kAtadoVozPendiente) PlayVozSoldado(*bicho, "09", 0.75f);
                flagsAtado &= ~kAtadoVozPendiente;
                Anima(ESTAR_ATADO);
                bicho->ApplyOpcionModelo();
            }
            ticksAtado = Frames(ESTAR_ATADO);
            break;
        case 3:
            Anima(SER_LIBERADO);
            ticksAtado = Frames(SER_LIBERADO);
            bicho->ResetOpcionModelo();
            flagsAtado |= kAtadoLiberando;
            break;
        case 4:
            if (reproductorAnim) reproductorAnim->Stop();
            if (!Apto()) return Abandona();
            indicador.Pon(1);
            if (vigilador) {
                vigilador->ActivaVista();
                vigilador->Alertar();
            }
            bicho->SetMotorFlag(1);
            ticksAtado = kTicksAlerta;
            break;
        default: break;
    }
    faseAtado = n;
}

// Lifts the tied marks and asks for the release. Clearing flagsAtado first also drops a voice line
// still pending; the freed bit has to be set after that.
void ComporPatrullero::Desata() {
    flagsAtado = 0;
    bicho->flagsA = kMascaraDespierto;
    if (vigilador) vigilador->ActivaVista();
    bicho->flagsControl &= ~kControlAtado;
    bicho->estadoCuerpo &= ~0x1u;
    AnimaMotorEstadoPat(*bicho);
    bicho->ResetOpcionModelo();
    flagsAtado |= kAtadoLiberado;
}

void ComporPatrullero::UpdateAtado() {
    // Counted before acting, unlike the stun: a phase of 20 ticks moves on during the 20th update
    // after it was loaded.
    if (ticksAtado != 0) ticksAtado--;
    if (ticksAtado != 0) return;
    switch (faseAtado) {
        case 1: AtadoFase(2); break;
        case 2:
            // Until Desata is called he stays here with the counter at 0, tested on every update.
            // If he is freed with 12 ticks left, the getting up begins when those run out.
            if (!(flagsAtado & kAtadoLiberado)) break;
            bicho->flagsControl &= ~kControlAtado;
            bicho->flagsEstado &= ~kEstadoLiberando;
            AtadoFase(3);
            break;
        case 3:
            if (Apto())
                AtadoFase(4);
            else
                Abandona();
            break;
        case 4:
            TerminaAccion();
            Vuelve();
            estado = EPR_VOLVIENDO;
            break;
        default: break;
    }
}

// Common way out for a man who cannot go back to his patrol, whether unfit or unable to reach the
// sergeant.
void ComporPatrullero::Abandona() {
    TerminaAccion();
    Marcha();
    estado = EPR_MARCHANDOSE;
}

// Jumps out of the way towards the given escape point. Stunned or tied men cannot, and kEsquivando
// stops a second call from restarting a dodge under way.
void ComporPatrullero::Esquiva(const RegistroEscape* e) {
    if (!bicho || !e) return;
    if ((bicho->flagsControl & (kControlIncapacitado | kControlAtado)) || (bicho->flagsControl2 & 0x2) ||
        (flags & kEsquivando))
        return;
    if (disparador) {
        const int32_t d = disparador->GetEstado();
        if (d == Disparador::DISP_DISPARANDO || d == Disparador::DISP_BAJANDO || d == Disparador::DISP_LEVANTANDO)
            disparador->Cancelar();
    }
    if (reproductorAnim) reproductorAnim->Stop();
    flags |= kEsquivando;
    PosMundo destino{e->pos[0], e->pos[1], e->pos[2], nullptr};
    // The polygon is searched from the one he stands on towards the target; without a polygon or
    // sector the destination keeps a null one.
    if (bicho->poligono)
        if (const Sector* s = bicho->poligono->GetSector())
            destino.poligono =
                s->FindPoligonoDesde2D(bicho->pos[0], bicho->pos[1], e->pos[0], e->pos[1], bicho->poligono);
    if (!gestorMovimiento) return;
    gestorMovimiento->Stop();
    gestorMovimiento->GoToPos(destino, 6.5f, 1, 0, 0, 7, 75);
}

// Ends the dodge when the movement is over or he has fallen. A fallen man only loses the flag,
// since no new order should be given to him here; one still in the patrol goes back to its orders,
// and one outside it returns or walks off.
void ComporPatrullero::FinEsquiva() {
    const bool caido = (bicho->flagsEstado & kEstadoCaido) != 0;
    if (!caido && !MovimientoAcabado()) return;
    flags &= ~kEsquivando;
    if (caido) return;
    if (enPatrulla) {
        EjecutaAviso();
        return;
    }
    TerminaAccion();
    if (Apto()) {
        Vuelve();
        estado = EPR_VOLVIENDO;
    } else {
        Marcha();
        estado = EPR_MARCHANDOSE;
    }
}

// Sends him after the patrol leader. With no patrol or leader no movement order is given.
void ComporPatrullero::Vuelve() {
    Bicho* sargento = patrulla ? patrulla->GetLider() : nullptr;
    if (sargento && gestorMovimiento) gestorMovimiento->GoToBicho(sargento, kVelocidadMarcha, 1, 0, 2, 7, 75);
}

void ComporPatrullero::Marcha() {
    bicho->estadoAtontado = kEstadoMarchandoBicho;
    if (vigilador) vigilador->Detener();
    if (gestorMovimiento) CorreAPuntoDeHuida(*gestorMovimiento, *bicho, false);
    bicho->flagsEstado |= kEstadoHuyendo;
}

void ComporPatrullero::UpdateVolviendo() {
    if (!gestorMovimiento) return;
    switch (gestorMovimiento->GetEstado()) {
        case 1:
            // Seeing an intruder on the way puts him back in the patrol on alert without reaching
            // the sergeant. enPatrulla then keeps the arrival below from adding him a second time.
            if (!enPatrulla && VeIntruso()) {
                if (patrulla) patrulla->ReincorporaMiembroAlerta(bicho);
                flags |= kHecho;
                enPatrulla = 1;
            }
            break;
        case 2:
            if (!enPatrulla) {
                if (patrulla) patrulla->ReincorporaMiembro(bicho);
                enPatrulla = 1;
            }
            flags |= kHecho;
            break;
        case 4: Abandona(); break;
        default: break;
    }
}

void ComporPatrullero::UpdateMarchandose() {
    // Movement states 2 and 4 both end the walk, so he is taken off the map even if he could not
    // get to the flight point. Having no movement manager counts as 2.
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : 2;
    if (e != 2 && e != 4) return;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, bicho->listasMundo, 0);
    bicho->SetVisible(false);
    if (vigilador) vigilador->Detener();
}

bool ComporPatrullero::VeIntruso() const {
    const Vista* v = bicho ? bicho->GetVistaActiva() : nullptr;
    if (!v) return false;
    // One perceived character with either control bit is enough; entries that no longer give a
    // character are skipped.
    for (const EntradaPercibida& e : v->percibidos)
        if (const Bicho* b = e.GetBicho(); b && (b->flagsControl & (0x2 | 0x4000))) return true;
    return false;
}

void ComporPatrullero::Muere() {
    if (!bicho) return;
    bicho->estadoAtontado = 0;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (vigilador)
        if (uint64_t* m = vigilador->GetDatosVista()) *m = 0;
    if (patrulla && !FueraDePatrulla()) patrulla->SacaMiembro(bicho);
    bicho->estadoCuerpo |= 0x1;
    // Cleared only after the patrol has let him go. A second call then finds no patrol and does
    // not remove him twice.
    patrulla = nullptr;
}

void ComporPatrullero::SaleDelJuego() {
    if (!bicho) return;
    TerminaAccion();
    Muere();
    estado = EPR_MUERTO;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, 0x1FF, 1);
    bicho->SetVisible(false);
}

// Starts the trip over a wire and leaves estado to the caller; UpdateCayendo follows the fall. He
// is out of the patrol from this moment, not from the stun.
void ComporPatrullero::Tropieza() {
    if (estado == EPR_CAYENDO || !bicho) return;
    Incapacita();
    if (bicho->motor) bicho->motor->TropezarCable(ArgsMotor{});
}

void ComporPatrullero::UpdateCayendo() {
    if (bicho && bicho->motor && bicho->motor->GetEstado() == 1) return;
    TerminaAccion();
    // Must come before estado changes: Atonta looks for EPR_CAYENDO to leave him lying, and with
    // EPR_ATONTADO already set it would have him fall again.
    Atonta();
    estado = EPR_ATONTADO;
}
