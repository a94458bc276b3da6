// The enemy soldier out of action: knocked out, tripped over a cable, tied up, running off the map
// undressed, running to a point he is sent to, putting his weapon away, and the way back.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Estimulo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Incapacidad.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <algorithm>

namespace {

// The flagsA words of a soldier down and of one on his feet. They share 0x206; 0x10 belongs only
// to the first and 0x2000 only to the second.
constexpr uint32_t kMascaraSoldadoCaido = 0x216;
constexpr uint32_t kMascaraSoldadoEnPie = 0x2206;
constexpr uint32_t kSoldadoDesnudo = 0x20000;
// Holds the undressed bit 0x20000 and 0x40000 besides: for entities other than TPB_SOLDADO either
// one is enough to stop them from going on.
constexpr uint32_t kSoldadoNoSigue = 0x60000;
constexpr uint32_t kSoldadoHuyendo = 0x800000;
// A tripped soldier is seen as a fallen comrade: bit 0x2 of the second perception word.
constexpr uint32_t kVisibleTropezado = 0x2;
constexpr uint32_t kVisibleAtado = 0x1;
constexpr int32_t kAnimTablaTumbado = 4;
constexpr int32_t kTicksAlertaDespierto = 100;
constexpr int32_t kTicksIndicadorDespierto = 20;
constexpr int32_t kIndicadorDespierto = 23;
constexpr int32_t kIndicadorAtontado = 24;
constexpr int32_t kIndicadorNarcotizado = 25;
constexpr int32_t kTicksEnElSuelo = 200;
constexpr float kVelocidadCorreAPos = 5.5f;
constexpr int32_t kTicksSinImpacto = 10;
constexpr int32_t kDanioGolpe = 1;
constexpr int32_t kDanioFuego = 8;
constexpr int32_t kDanioConVoz = 13;
constexpr int32_t kSentidosAlertadoImpacto = 0x1;
constexpr uint32_t kMarchaAlertadoImpacto = 0x4;
constexpr int32_t kAccionGranadaImpacto = 10;
constexpr int32_t kFaseGranadaEnMano = 43;
constexpr float kValorGranadaCaida = 100.0f;
constexpr uint32_t kFlagImpactoMontado = 0x800;
// The entity was hit while in action (flagsControl).
constexpr uint32_t kControlAtacado = 0x400;
// An attacker lying in wait at his post (flagsEstado).
constexpr uint32_t kBichoApostado = 0x80000;
constexpr int32_t kTicksVistaEspecialImpacto = 500;
// Felled on this kind of floor indoors, he leads the grenadiers to a window.
constexpr uint8_t kSueloAvisaVentana = 4;
constexpr uint32_t kEstadoGranaderoCaida = 0x1000000;
constexpr int32_t kEventoVentanaTrasCaida = 210;

void PlayAnimacionTabla(Bicho* b, int32_t n) {
    if (!b || !b->motor) return;
    ArgsMotor a;
    a.v[0] = n;
    b->motor->PlayAnimacion(a);
}

void AnimaEstadoMotor(Bicho* b) {
    if (b && b->motor) b->motor->PlayAnimacionEstado(ArgsMotor{});
}

} // namespace

// A null entity counts as motor state 0, so the answer is false.
bool ComporAlemanScript::EnVehiculo(const Bicho* b) {
    // The entity's motor state word, not its motor's order state (2 is also an order done).
    const uint32_t e = b ? b->tipoMotor : 0;
    return e == 2 || e == 14 || e == 15;
}

int32_t ComporAlemanScript::TiempoAtontado() const {
    // Difficulty 0 has a time of its own; the other levels share one.
    return GetEstadoPartida().dificultad == 0 ? tiempoAtontadoFacil : tiempoAtontado;
}

// Decides between going back to duty and running away when an incapacity ends. With no entity the
// answer is false, which sends the callers to Huye.
bool ComporAlemanScript::PuedeSeguir() const {
    if (!bicho) return false;
    return !(bicho->flagsEstado & (bicho->tipo == TPB_SOLDADO ? kSoldadoDesnudo : kSoldadoNoSigue));
}

namespace {

// A missing player, a negative id or a negative frame count gives 0, so a phase timed by the
// animation passes on without waiting.
int32_t FramesAnim(const ReproductorAnim* r, int32_t id) { return r && id >= 0 ? std::max(r->GetNumFrames(id), 0) : 0; }

// The body-state bit a tied soldier shows (death sets it too).
constexpr uint32_t kCuerpoAtado = 0x1;

void PosturaAtado(Bicho* b, bool atado) {
    if (!b) return;
    if (atado)
        b->estadoCuerpo |= kCuerpoAtado;
    else
        b->estadoCuerpo &= ~kCuerpoAtado;
}

} // namespace

// Only prepares the knock-out; ActualizaAtontado plays the fall, the lying and the waking. A
// duration of 0 means the usual time for the difficulty, chosen when he reaches the floor.
void ComporAlemanScript::Atonta(int32_t duracion) {
    ID_ANIMACION(ESTAR_ATONTADO);
    // Already down: only the lying still starts again.
    auto reinicia = [&] {
        PlayAnimacionTabla(bicho, kAnimTablaTumbado);
        // In life state 2 the action animation is not stopped first.
        if (!(muerte && muerte->GetEstadoVida() == 2)) ParaAnimAccionSiHay();
        IniciaAnimAccion(ESTAR_ATONTADO, 1);
        ticksAtontado = TiempoAtontado();
    };
    // Phases 0 to 4 are the fall and the lying. From phase 5 he is already waking, so a new blow
    // goes through the whole start again.
    if (modo == MSA_ATONTADO && faseAtontado >= 0 && faseAtontado <= 4) return reinicia();

    if (DisparoOcupado()) disparador->Cancelar();
    LimpiaModo(0);
    SalModo(17);
    if (bicho) bicho->estadoAtontado = 4;
    modo = MSA_ATONTADO;
    // With the knocked-out flag still up, the mode is set again but the phase and the saved weapon
    // are left alone.
    if (flags & FL_ATONTADO) return reinicia();

    if (bicho) {
        bicho->flagsA = kMascaraSoldadoCaido;
        if (bicho->interaccion) bicho->interaccion->SetModo(1, true);
    }
    if (disparador) disparador->Cancelar();
    if (vigilador) vigilador->Detener();
    if (sentidos) sentidos->percibe = 0;
    if (bicho && bicho->estadoLogico && bicho->estadoLogico->IsEnVentana() && gestorMovimiento)
        gestorMovimiento->CambiarPosturaB(1, nullptr);
    if (bicho) {
        MarcaBichoFuera(bicho, kBichoIncapacitado, true);
        bicho->SetMotorFlag(0);
    }
    // What he had pending is thrown away, so that on waking he does not react to something noticed
    // before the blow.
    if (sentidos) {
        sentidos->pendientes.Clear();
        sentidos->nuevoEstimulo = 0;
        sentidos->nuevoEstimuloTick = 0;
    }
    faseAtontado = 0;
    ticksAtontado = 0;
    flags |= FL_INCAPACITADO | FL_ATONTADO;
    duracionAtontado = duracion;
    // Kept so that he takes the same weapon again on waking; 0 stands for none and is skipped
    // there.
    armaAntesDeAtontar = disparador ? disparador->GetTipoArma() : 0;
    // The posture picks the starting phase, 0, 1 or 2, and that number later picks the fall
    // animation. Without a logical state he falls as from the normal posture.
    const int32_t postura = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : EL_NORMAL;
    if (postura == EL_ARRODILLADO || postura == EL_VENTANA_ABAJO || postura == EL_PARAPETADO_ABAJO)
        faseAtontado = 1;
    else if (postura == EL_TUMBADO || postura == EL_AGACHADO)
        faseAtontado = 2;
}

// Phases 0 to 2 choose the fall, 3 waits for it to end, 4 lies, 5 plays the waking, 6 and 7 keep
// him alert before he returns to duty or flees. Each timed phase loads ticksAtontado for the next
// one, which acts on finding it at 0.
void ComporAlemanScript::ActualizaAtontado() {
    ID_ANIMACION(ESTAR_ATONTADO);
    ID_ANIMACION(DESPERTAR_DE_ATONTADO);
    switch (faseAtontado) {
        case 0:
        case 1:
        case 2: {
            if (ticksAtontado != 0) break;
            if (faseAtontado != 0) QuitaIndicador();
            const int32_t a = AnimCaidaAtontado(faseAtontado, (flags & FL_EMPUJADO) != 0);
            IniciaAnimAccion(a, 0);
            ticksAtontado = FramesAnim(reproductorAnim.get(), a);
            faseAtontado = 3;
            break;
        }
        case 3:
            if (ticksAtontado != 0) break;
            QuitaIndicador();
            PlayAnimacionTabla(bicho, kAnimTablaTumbado);
            // With FL_MANTENER_ANIM up, whatever animation he has is kept while he lies.
            if (!(flags & FL_MANTENER_ANIM)) IniciaAnimAccion(ESTAR_ATONTADO, 1);
            if (bicho) bicho->ResetOpcionModelo();
            // The still's frames, the duration and 0 to 25 extra ticks. With 40 frames, a duration
            // of 200 and a draw of 85, the extra is 85 % 26 = 7 and the total 247. The unsigned
            // cast keeps the remainder from being negative.
            ticksAtontado = FramesAnim(reproductorAnim.get(), ESTAR_ATONTADO) +
                            (duracionAtontado ? duracionAtontado : TiempoAtontado()) +
                            int32_t(uint32_t(aleatorio.Next()) % 26);
            // A drugged soldier gets an indicator with no tick count, because phase 4 holds him
            // for as long as the flag stands.
            if (flags & FL_NARCOTIZADO)
                SetIndicadorSoldado(kIndicadorNarcotizado, -1);
            else
                SetIndicadorSoldado(kIndicadorAtontado, ticksAtontado);
            // Woken while still falling: one tick is left, the countdown below takes it, and the
            // next update gets him up.
            if (despiertoPorGolpe) ticksAtontado = 1;
            faseAtontado = 4;
            break;
        case 4:
            if (ticksAtontado != 0 || (flags & FL_NARCOTIZADO)) break;
            QuitaIndicador();
            if (bicho) {
                bicho->ResetOpcionModelo();
                // Of the two masks, the net effect is that 0x10 goes and 0x2000 comes; bits
                // outside them are kept.
                bicho->flagsA = (bicho->flagsA & ~kMascaraSoldadoCaido) | kMascaraSoldadoEnPie;
            }
            if (gestorMovimiento) gestorMovimiento->UsarObjeto(nullptr);
            AnimaEstadoMotor(bicho);
            IniciaAnimAccion(DESPERTAR_DE_ATONTADO, 0);
            ticksAtontado = FramesAnim(reproductorAnim.get(), DESPERTAR_DE_ATONTADO);
            faseAtontado = 5;
            if (bicho) {
                MarcaBichoFuera(bicho, kBichoIncapacitado, false);
                PlayVozSoldado(*bicho, "03", 0.8f);
            }
            // He may have lost the weapon while lying there, so it is selected only if he still
            // has it.
            if (disparador && armaAntesDeAtontar && disparador->TieneArma(armaAntesDeAtontar))
                disparador->SelectArma(armaAntesDeAtontar);
            // FL_INCAPACITADO is not lowered yet: he stays out of action until the waking
            // animation ends in phase 5.
            flags &= ~(FL_NARCOTIZADO | FL_ATONTADO | FL_EMPUJADO);
            if (sentidos) sentidos->percibe = 1;
            break;
        case 5:
            if (ticksAtontado != 0) break;
            // An undressed soldier does not go on alert; he runs from here.
            if (!PuedeSeguir()) return Huye();
            flags &= ~FL_INCAPACITADO;
            SetIndicadorSoldado(kIndicadorDespierto, kTicksIndicadorDespierto);
            if (vigilador) vigilador->ActivaVista();
            faseAtontado = 6;
            ticksAtontado = 0;
            // In life state 2 the animation is only forgotten, not stopped.
            if (!(muerte && muerte->GetEstadoVida() == 2))
                ParaAnimAccion();
            else
                animAccion = -1;
            if (bicho) bicho->SetMotorFlag(1);
            break;
        case 6:
            // The stimulus is asked first, so it is attended to on every update and not only when
            // the ticks are up.
            if (ReaccionaEstimulo(true) || ticksAtontado != 0) break;
            ticksAtontado = kTicksAlertaDespierto;
            if (vigilador) vigilador->Alertar();
            faseAtontado = 7;
            break;
        case 7:
            if (ReaccionaEstimulo(true) || ticksAtontado != 0) break;
            if (PuedeSeguir())
                IniciaBuscarPuntosZona();
            else
                Huye();
            return;
        default: break;
    }
    // Counted after the phases, so a value loaded above already loses one on the same update: 30
    // frames end it at 29, and the next phase acts 30 updates after the load. The mode is tested
    // because a reaction above may have left the knock-out.
    if (modo == MSA_ATONTADO && ticksAtontado > 0) ticksAtontado--;
}

// Ignored if he is already tripped or the weapon is busy. Prepares the state and lets
// CambiaFaseTropiezo start the fall.
void ComporAlemanScript::Tropieza() {
    if (modo == MSA_TROPEZADO || DisparoOcupado()) return;
    LimpiaModo(0);
    SalModo(1);
    modo = MSA_TROPEZADO;
    if (bicho) bicho->flagsA = kMascaraSoldadoCaido;
    // Emptied here, or a wake-up left from an earlier fall would raise him as soon as he lay down.
    bitsTropiezo = 0;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (disparador) disparador->SetEstadoEspera();
    if (vigilador) {
        vigilador->ResetVista();
        vigilador->Detener();
    }
    if (sentidos) sentidos->percibe = 0;
    flags |= FL_INCAPACITADO | FL_TROPEZADO;
    CambiaFaseTropiezo(1);
}

// The entry work of each phase: 1 falling, 3 on the floor, 4 getting up, 5 alert; another number
// ends it. Called outside the tripped mode it does nothing.
void ComporAlemanScript::CambiaFaseTropiezo(int32_t n) {
    ID_ANIMACION(ESTAR_ATONTADO);
    ID_ANIMACION(DESPERTAR_DE_ATONTADO);
    if (modo != MSA_TROPEZADO) return;
    faseTropiezo = n;
    switch (n) {
        case 1:
            if (bicho && bicho->motor) bicho->motor->TropezarCable(ArgsMotor{});
            if (bicho) bicho->estadoAtontado = 4;
            break;
        case 3:
            // No tick count on the indicator: phase 4 takes it away, whether he gets up by time or
            // is woken.
            SetIndicadorSoldado(kIndicadorAtontado, -1);
            if (bicho && bicho->motor) bicho->motor->Stop();
            if (bicho) {
                bicho->estadoAtontado = 4;
                bicho->ResetOpcionModelo();
                bicho->flagsPercepcion2 |= kVisibleTropezado;
                MarcaBichoFuera(bicho, kBichoIncapacitado, true);
            }
            PlayAnimacionTabla(bicho, kAnimTablaTumbado);
            ticksTropiezo = kTicksEnElSuelo;
            IniciaAnimAccion(ESTAR_ATONTADO, 0);
            break;
        case 4:
            QuitaIndicador();
            if (bicho) {
                bicho->ResetOpcionModelo();
                bicho->estadoAtontado = 2;
                bicho->flagsPercepcion2 &= ~kVisibleTropezado;
                MarcaBichoFuera(bicho, kBichoIncapacitado, false);
            }
            flags &= ~FL_TROPEZADO;
            // He perceives again while still getting up, but remains out of action until the
            // animation is over.
            if (sentidos) sentidos->percibe = 1;
            AnimaEstadoMotor(bicho);
            IniciaAnimAccion(DESPERTAR_DE_ATONTADO, 1);
            ticksTropiezo = FramesAnim(reproductorAnim.get(), DESPERTAR_DE_ATONTADO);
            break;
        case 5:
            QuitaIndicador();
            if (vigilador) vigilador->Alertar();
            SetIndicadorSoldado(kIndicadorDespierto, kTicksIndicadorDespierto);
            ParaAnimAccion();
            if (muerte) muerte->animAccionEnUso = 1;
            ticksTropiezo = 0;
            break;
        default: VuelveANormalidad(); break;
    }
}

void ComporAlemanScript::ActualizaTropiezo() {
    // Counted before the phases, unlike the knock-out: the 200 loaded on reaching the floor first
    // drops on the next update, and the 200th gets him up.
    if (ticksTropiezo > 0) ticksTropiezo--;
    switch (faseTropiezo) {
        case 1:
            // The fall lasts as long as the motor is in state 1; without a motor he is on the
            // floor at once.
            if (bicho && bicho->motor && bicho->motor->GetEstado() == 1) break;
            if (bicho && bicho->motor) bicho->motor->Stop();
            CambiaFaseTropiezo(3);
            break;
        case 3:
            // Bit 0x1 comes from Despierta and cuts the time on the floor short.
            if (ticksTropiezo == 0 || (bitsTropiezo & 0x1)) CambiaFaseTropiezo(4);
            break;
        case 4:
            if (ticksTropiezo != 0) break;
            flags &= ~FL_INCAPACITADO;
            CambiaFaseTropiezo(5);
            break;
        case 5:
            // The alert has no ticks of its own: it ends when the watch is free, or at once if
            // there is none.
            if (!vigilador || vigilador->IsLibre()) VuelveANormalidad();
            break;
        default: VuelveANormalidad(); break;
    }
}

// The same bits go to the control and the visibility words, so the two agree on his being out of
// action.
void ComporAlemanScript::MarcaBichoFuera(Bicho* b, uint32_t bits, bool activa) {
    if (!b) return;
    if (activa) {
        b->flagsControl |= bits;
        b->flagsVisibilidad |= bits;
    } else {
        b->flagsControl &= ~bits;
        b->flagsVisibilidad &= ~bits;
    }
}

void ComporAlemanScript::SueltaVisibleAtado(Bicho* b) {
    // Bit 0x1 of the visibility word is left up while bit 0x1 of flagsControl is set, which would
    // still need it.
    if (b && !(b->flagsControl & 0x1)) b->flagsVisibilidad &= ~kVisibleAtado;
}

// Only someone knocked out or tripped can be tied; in another mode the call does nothing.
// FL_INCAPACITADO is raised after leaving the old mode, and the mode is set before the phase,
// which CambiaFaseAtado demands.
void ComporAlemanScript::Ata() {
    if (modo != MSA_ATONTADO && modo != MSA_TROPEZADO) return;
    LimpiaModo(0);
    SalModo(17);
    flags |= FL_INCAPACITADO;
    if (sentidos) {
        sentidos->percibe = 0;
        sentidos->pendientes.Clear();
    }
    modo = MSA_ATADO;
    CambiaFaseAtado(1);
}

// The entry work of each phase: 1 being tied, 2 lying tied, 3 being released, 4 alert; another
// number ends the state. The phase is written at the end, so a call that passes on to another
// phase leaves the writing to that one.
void ComporAlemanScript::CambiaFaseAtado(int32_t n) {
    ID_ANIMACION(SER_ATADO);
    ID_ANIMACION(ESTAR_ATADO);
    ID_ANIMACION(SER_LIBERADO);
    if (modo != MSA_ATADO) return;
    switch (n) {
        case 1:
            if (flags & FL_ATADO) {
                // Tied again while lying tied: the sub-state he was in goes on.
                if (bitsAtado & 0x2) return CambiaFaseAtado(3);
                if (bitsAtado & 0x4) return CambiaFaseAtado(4);
                bitsAtado = 0;
                return CambiaFaseAtado(2);
            }
            PosturaAtado(bicho, true);
            if (bicho) {
                bicho->flagsA = kMascaraSoldadoCaido;
                bicho->SetMotorFlag(0);
                MarcaBichoFuera(bicho, kBichoAtado, true);
                bicho->flagsVisibilidad |= kVisibleAtado;
            }
            if (vigilador) vigilador->Detener();
            IniciaAnimAccion(SER_ATADO, 0);
            ticksAtado = FramesAnim(reproductorAnim.get(), SER_ATADO);
            PlayAnimacionTabla(bicho, kAnimTablaTumbado);
            // Bit 0x8 says he still has to cry out. Phase 2 plays the voice once and lowers it, so
            // coming back to that phase does not repeat it.
            bitsAtado = 0x8;
            flags |= FL_ATADO;
            break;
        case 2:
            QuitaIndicador();
            PosturaAtado(bicho, true);
            if (!(flags & FL_MANTENER_ANIM)) {
                if ((bitsAtado & 0x8) && bicho) {
                    PlayVozSoldado(*bicho, "09", 0.75f);
                    bitsAtado &= ~0x8;
                }
                IniciaAnimAccion(ESTAR_ATADO, 1);
            }
            ticksAtado = FramesAnim(reproductorAnim.get(), ESTAR_ATADO);
            break;
        case 3:
            QuitaIndicador();
            PosturaAtado(bicho, false);
            if (bicho) {
                bicho->flagsA = (bicho->flagsA & ~kMascaraSoldadoCaido) | kMascaraSoldadoEnPie;
                SueltaVisibleAtado(bicho);
                bicho->SetMotorFlag(1);
            }
            IniciaAnimAccion(SER_LIBERADO, 0);
            ticksAtado = FramesAnim(reproductorAnim.get(), SER_LIBERADO);
            flags &= ~FL_ATADO;
            if (sentidos) sentidos->percibe = 1;
            bitsAtado |= 0x2;
            break;
        case 4:
            PosturaAtado(bicho, false);
            QuitaIndicador();
            if (sentidos) sentidos->percibe = 1;
            // Goes off without writing faseAtado, as Huye leaves the tied mode for its own.
            if (!PuedeSeguir()) return Huye();
            SetIndicadorSoldado(kIndicadorDespierto, kTicksIndicadorDespierto);
            if (vigilador) {
                vigilador->ActivaVista();
                vigilador->Alertar();
            }
            if (bicho) bicho->SetMotorFlag(1);
            ticksAtado = kTicksAlertaDespierto;
            break;
        default:
            bitsAtado = 0;
            flags &= ~FL_ATADO;
            if (sentidos) sentidos->percibe = 1;
            PosturaAtado(bicho, false);
            // Written here because this branch returns before the common assignment, and handing
            // over to the next mode comes after it.
            faseAtado = n;
            if (PuedeSeguir())
                IniciaBuscarPuntosZona();
            else
                Huye();
            return;
    }
    faseAtado = n;
}

void ComporAlemanScript::ActualizaAtado() {
    if (ticksAtado > 0) ticksAtado--;
    bool continua = false;
    switch (faseAtado) {
        case 1:
            if (ticksAtado == 0) CambiaFaseAtado(2);
            return;
        case 2:
            // There is no time limit on being tied: once the animation's ticks are spent he waits
            // for bit 0x1, which Despierta raises.
            if (ticksAtado != 0 || !(bitsAtado & 0x1)) return;
            if (bicho) MarcaBichoFuera(bicho, kBichoAtado, false);
            // He takes his initial weapon if he still has it, whatever he was carrying when he was
            // put down.
            if (disparador && disparador->TieneArma(armaInicial)) disparador->SelectArma(armaInicial);
            CambiaFaseAtado(3);
            return;
        case 3:
            if (ticksAtado != 0) return;
            flags &= ~FL_INCAPACITADO;
            // If he can go on he passes through the alert; otherwise he falls to the common end
            // below, which sends him running.
            if (PuedeSeguir()) return CambiaFaseAtado(4);
            continua = true;
            break;
        case 4:
            // The stimulus is asked on every tick of the alert, and a reaction skips the common
            // end.
            if (ReaccionaEstimulo(true) || ticksAtado != 0) return;
            continua = true;
            break;
        default: return;
    }
    if (!continua) return;
    // The tied state is cleared before the next mode is started, so the search or the flight
    // begins without it.
    bitsAtado = 0;
    flags &= ~FL_ATADO;
    if (sentidos) sentidos->percibe = 1;
    if (bicho) bicho->estadoAtontado = 2;
    if (PuedeSeguir())
        IniciaBuscarPuntosZona();
    else
        Huye();
}

// Leaves marks for the update of each mode, which does the actual getting up. In the other modes
// it does nothing.
void ComporAlemanScript::Despierta() {
    switch (modo) {
        case MSA_ATONTADO:
            // A second call during the same knock-out changes nothing.
            if (despiertoPorGolpe) return;
            if (bicho) {
                bicho->estadoAtontado = 2;
                MarcaBichoFuera(bicho, kBichoIncapacitado, false);
            }
            despiertoPorGolpe = 1;
            QuitaIndicador();
            // Lying, he gets up on the next update. Still falling, he finishes the fall and
            // despiertoPorGolpe shortens the lying to one tick.
            if (faseAtontado == 4) ticksAtontado = 0;
            // Lowering the drugged flag matters here: phase 4 would hold him down with 0 ticks
            // left.
            flags &= ~(FL_NARCOTIZADO | FL_ATONTADO | FL_EMPUJADO);
            break;
        case MSA_TROPEZADO: bitsTropiezo |= 0x1; break;
        case MSA_ATADO: bitsAtado |= 0x1; break;
        default: break;
    }
}

// Leaves whatever he was doing, drops what he carries and runs for a way out; ActualizaHuida takes
// him away at the end of the run.
void ComporAlemanScript::Huye() {
    tengoLinterna = 0;
    flags |= FL_INCAPACITADO;
    LimpiaModo(0);
    SalModo(1);
    // Leaving the knock-out marks him awake; he is marching off.
    if (bicho) {
        bicho->estadoAtontado = 3;
        bicho->flagsA = kMascaraSoldadoEnPie;
    }
    modo = MSA_HUYENDO;
    if (vigilador) vigilador->Detener();
    // What he carries stays behind at his feet.
    SueltaObjetos();
    if (!bicho) return;
    if (gestorMovimiento) CorreAPuntoDeHuida(*gestorMovimiento, *bicho, true);
    bicho->flagsEstado |= kSoldadoHuyendo;
}

// Manager states 2 and 4 both end the run, and a missing manager counts as 2. He is then taken off
// the world lists and hidden.
void ComporAlemanScript::ActualizaHuida() {
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : 2;
    if (e != 2 && e != 4) return;
    if (bicho) {
        if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, bicho->listasMundo, 0);
        bicho->SetVisible(false);
    }
    if (vigilador) vigilador->Detener();
}

// The shot is cancelled and the action animation stopped even when the point turns out to be
// unreachable; the mode changes only after the point is accepted.
void ComporAlemanScript::CorreAPos(const PosMundo& punto) {
    if (modo == MSA_CORRIENDO_A_POS) return;
    if (disparador && disparador->GetEstado() == Disparador::DISP_DISPARANDO) disparador->Cancelar();
    ParaAnimAccionSiHay();
    PosMundo destino = punto;
    // The polygon given by the caller is replaced by one looked up in the soldier's own sector, so
    // a point outside it is refused.
    const Sector* sector = bicho && bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    destino.poligono = sector ? sector->FindPoligonoZ(destino.x, destino.y, destino.z) : nullptr;
    // Without an entity there is no sector and so no polygon; this return is also what lets the
    // lines below use bicho without asking.
    if (!destino.poligono || (bicho->flagsEstado & Bicho::kFueraDeAccion)) return;
    LimpiaModo(0);
    SalModo(1);
    bicho->flagsA = kMascaraSoldadoEnPie;
    modo = MSA_CORRIENDO_A_POS;
    if (disparador) disparador->SetEstadoEspera();
    if (vigilador) vigilador->ResetVista();
    if (gestorMovimiento) gestorMovimiento->GoToPosYGirar(destino, kVelocidadCorreAPos, 1, 0, 0, 7, 75);
}

// Lowers the weapon according to what it is doing now; ActualizaGuardaArma waits for it and
// changes the weapon.
void ComporAlemanScript::GuardaArma() {
    LimpiaModo(0);
    SalModo(1);
    if (bicho) bicho->flagsA = kMascaraSoldadoEnPie;
    modo = MSA_GUARDA_ARMA;
    apuntarAntes = 0;
    bajandoArma = 0;
    // Nothing raised: there is nothing to lower and the next update finishes.
    if (!disparador || !disparador->levantada) return;
    const int32_t e = disparador->GetEstado();
    // A weapon on its way up is not lowered yet; the mark has the update do it once it is fully
    // raised.
    if (e == Disparador::DISP_LEVANTANDO) {
        apuntarAntes = 1;
    } else if (e == Disparador::DISP_BAJANDO) {
        bajandoArma = 1;
    } else if (disparador->levantada == 1) {
        disparador->Bajar();
        bajandoArma = 1;
    }
}

void ComporAlemanScript::ActualizaGuardaArma() {
    if (apuntarAntes && disparador && disparador->GetEstado() == Disparador::DISP_LEVANTADO) {
        disparador->Bajar();
        bajandoArma = 1;
    }
    // He keeps waiting while the weapon is up, so the change to weapon 2 comes only after lowering
    // it. Without a shooter the action ends at once.
    if (disparador && disparador->levantada) return;
    if (disparador) disparador->SelectArma(2);
    AbandonaAccion();
}

// The common way out of a trip. The state is put back to awake and perceiving before the action is
// given up, and the view is switched on last.
void ComporAlemanScript::VuelveANormalidad() {
    flags &= ~FL_TROPEZADO;
    if (bicho) bicho->estadoAtontado = 2;
    if (sentidos) sentidos->percibe = 1;
    // Resetting the view, dropping the stimulus dealt with, the release and the resume are the end of
    // an action's.
    AbandonaAccion();
    if (vigilador) vigilador->ActivaVista();
}

// Filters impacts before they count. Out of action only type 8 passes; in action type 1 is dropped
// while ticksSinImpacto is not 0, and other types get through.
void ComporAlemanScript::MensajeGolpe(const MensajeImpacto& m) {
    const int32_t tipo = m.plantilla ? m.plantilla->datos.tipo : 0;
    if (bicho && (bicho->flagsEstado & Bicho::kFueraDeAccion)) {
        if (tipo != kDanioFuego) return;
        // A fall still in progress is finished before the fire is passed on.
        if (muerte && muerte->GetEstado() == 2) muerte->TerminaCaida();
    } else if (ticksSinImpacto != 0 && tipo == kDanioGolpe) {
        return;
    }
    // Each accepted impact, of whatever type, opens a new interval of 10 in which blows of type 1
    // are ignored.
    ticksSinImpacto = kTicksSinImpacto;
    RecibeImpacto(m);
}

// Puts him on alert, notes who hit him, and prepares weapon and movement for whether he stays up,
// before handing the impact to muerte.
void ComporAlemanScript::RecibeImpacto(const MensajeImpacto& m) {
    // Raised before the attacker is noted, since that test below treats a mounted soldier as out
    // of action.
    if (EnVehiculo(bicho)) flags |= kFlagImpactoMontado;
    if (vigilador) vigilador->Pausar();
    flags |= FL_IMPACTO;
    alertado = 1;
    ticksAlerta = ticksCalma;
    if (sentidos) sentidos->opciones |= kSentidosAlertadoImpacto;
    if (bicho) bicho->flagsMarcha |= kMarchaAlertadoImpacto;
    // The attacker, or the window double he fired through, is kept for the comrades' questions
    // while the soldier is in action (a hit while mounted counts as out of it).
    if (flags & (FL_FUERA_DE_ACCION | kFlagImpactoMontado)) {
        bichoCombate.Clear();
        objetivoCombate.Clear();
    } else {
        // A hit with no shooter, or his own, leaves no attacker noted.
        if (!m.tirador || m.tirador == bicho)
            bichoCombate.Clear();
        else
            bichoCombate.SetBicho(m.tirador);
        objetivoCombate.Set(m.dummyTirador);
        if (bicho) bicho->flagsControl |= kControlAtacado;
    }
    // On the hard level a hit from an attacker lying in wait shows the special view for a while.
    const Bicho* atacante = m.tirador ? m.tirador : objetivoCombate.GetBicho();
    if (GetEstadoPartida().dificultad == 2 && atacante && (atacante->flagsEstado & kBichoApostado))
        MuestraVistaEspecialTemporal();
    const RegistroImpacto impacto = RegistroDeImpacto(m);
    // The damage is worked out ahead, before muerte receives the impact, and a result above 0
    // means he is still standing. Without muerte he counts as standing.
    const bool enPie = !muerte || muerte->CalculaDanio(impacto, nullptr) > 0;
    if (enPie) {
        if (disparador) disparador->SetEstadoEspera();
    } else {
        if (disparador) disparador->Cancelar();
        if (gestorMovimiento) gestorMovimiento->Stop();
        // Felled with a grenade ready in his hand: it falls and goes off where he lies.
        if (modo == MSA_ACCION && accion == kAccionGranadaImpacto && fase == kFaseGranadaEnMano && bicho)
            EncolaGranada(PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono}, kValorGranadaCaida);
    }
    // Type 13 has a voice of its own. When it cannot sound, the impact flag raised at the start is
    // taken back.
    if (m.plantilla && m.plantilla->datos.tipo == kDanioConVoz) {
        if (!sinVozDeImpacto && bicho)
            PlayVozSoldado(*bicho, "14", 0.8f);
        else
            flags &= ~FL_IMPACTO;
    }
    // Handed on after the grenade test, which needs the mode, action and phase he had when he was
    // hit.
    if (muerte) muerte->RecibeImpacto(impacto);
    if (!enPie) AvisaVentanaTrasCaida();
}

// Sends the grenadier nearest to the outer side of the window. It needs a fallen soldier with
// latchAlerta set, on floor kind 4, in a 3D scene and with a useful window; if one is lacking,
// nobody is called.
void ComporAlemanScript::AvisaVentanaTrasCaida() {
    if (!bicho || !latchAlerta || !bicho->poligono || bicho->poligono->tipoSuelo != kSueloAvisaVentana || !g_Mundo)
        return;
    const Escenario* e = g_Mundo->GetEscenario(bicho->escenario);
    if (!e || e->tipo != Escenario::TIPO_3D) return;
    const PosMundo aqui{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
    const Bicho* exterior = GetVentanaExterior(BuscaVentanaUtil(aqui));
    if (!exterior) return;
    DatosDosPosiciones d;
    // The first position is outside the window and the second is where he lies; the search below
    // measures from the first.
    d.a = PosMundo{exterior->pos[0], exterior->pos[1], exterior->pos[2], exterior->poligono};
    d.b = aqui;
    // Fallen, he is nobody's grenadier, though his death has not marked him yet.
    const uint32_t propio = bicho->flagsEstado & kEstadoGranaderoCaida;
    // His own grenadier bit is lowered for the search and then put back, so he cannot be the one
    // chosen. If he had none, propio is 0 and both operations change nothing.
    bicho->flagsEstado &= ~propio;
    Bicho* granadero = BuscaBichoMasCercano(d.a, kEstadoGranaderoCaida, true);
    bicho->flagsEstado |= propio;
    // The event carries the address of a local, good only during the call: a receiver that needs
    // the positions later must copy them.
    if (granadero) granadero->NotifyEvento(kEventoVentanaTrasCaida, reinterpret_cast<intptr_t>(&d));
}

// Calling it again while the view is showing starts the 500 ticks over.
void ComporAlemanScript::MuestraVistaEspecialTemporal() {
    vistaEspecialTemporal = 1;
    ticksVistaEspecial = kTicksVistaEspecialImpacto;
}

// Null when no double is kept or when it has no owner.
Bicho* ComporAlemanScript::ObjetivoDummy::GetBicho() const {
    const Dummy* d = GetDummy();
    return d ? d->bicho : nullptr;
}

// Cleared first, so a null double leaves the target empty. The positions are copied at this moment
// and do not follow later movement; without an owner posDueno stays empty.
void ComporAlemanScript::ObjetivoDummy::Set(Dummy* d) {
    Clear();
    if (!d) return;
    RefSegura::SetPlano(&dummy, d);
    pos = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
    if (const Bicho* b = d->bicho) posDueno = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
}

void ComporAlemanScript::ObjetivoDummy::Clear() {
    RefSegura::Reset(&dummy);
    pos = posDueno = PosMundo{};
}
