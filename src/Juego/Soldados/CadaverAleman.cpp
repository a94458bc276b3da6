// The enemy soldier finding a body: he runs toward it and looks round, walks up to it, waits, looks
// at it, warns the bodies round it, stands alert and, over a comrade nobody claimed, shouts the alarm.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace cadaver_aleman {

constexpr int32_t kAccionCadaver = 6;
constexpr int32_t kAccionEncoger = 42;
constexpr int32_t kFaseCorrer = 27;
constexpr int32_t kFaseAcercarse = 28;
constexpr int32_t kFaseEsperar = 29;
constexpr int32_t kFaseAlerta = 30;
constexpr int32_t kFaseGritar = 31;
constexpr int32_t kFaseCorrerDirecto = 32;
// IniciaCadaver and IniciaMirarCadaver both set the senses' countdown of these kinds to
// kTicksApartado when the soldier cannot move, so a kind added or removed here changes both
// actions.
constexpr int32_t kTiposCadaver[] = {30, 31, 35, 36};
constexpr int32_t kTicksApartado = 3000;
constexpr int32_t kTicksMirarAlrededor = 25;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicadorAlerta = 15;
constexpr int32_t kIndicadorMirando = 22;
constexpr float kMasAlla = 40.0f;
constexpr float kAntes = -10.0f;
// Compared with a squared distance, so it stands for 10 units, while kRadioAviso is a plain length
// that is squared where it is used. Keep the two forms apart when changing either value.
constexpr float kDistMovido2 = 100.0f;
constexpr float kRadioAviso = 40.0f;
constexpr int32_t kMensajeCuerpoCerca = 271;
constexpr intptr_t kValorCuerpoCerca = 50;
constexpr float kVelocidadCarrera = 5.5f;
constexpr uint32_t kControlOcupado = 0x400;
constexpr uint32_t kMarchaInvadiendo = 0x10;
constexpr uint32_t kMirarPunto = 73;
constexpr int32_t kMiradaFija = 2;
constexpr uint32_t kMotorNoGrita = 6;
constexpr int32_t kTicksApuntadoBreve = 25;
constexpr int32_t kAccionMirarCadaver = 5;
constexpr int32_t kFaseMirarAcercarse = 24;
constexpr int32_t kFaseMirarMuerto = 25;
constexpr int32_t kFaseMirarAlerta = 26;

PosMundo PosDe(const Bicho& b) { return PosMundo{b.pos[0], b.pos[1], b.pos[2], b.poligono}; }

// The id -1 or a missing player counts as not animating, so a phase that waits for its animation
// to end goes on when none could be started.
bool Animando(int32_t anim, const ReproductorAnim* r) {
    return anim != -1 && r && r->GetEstado() == ReproductorAnim::REPRODUCIENDO;
}

} // namespace cadaver_aleman

// Undoes what the phase being left had set. It reads fase, so it has to run before SetFase: called
// after it, the motor flag taken for kFaseEsperar would not be given back, and the animation of
// kFaseEsperar or kFaseGritar would not be stopped.
void ComporAlemanScript::CierraFaseCadaver() {
    using namespace cadaver_aleman;
    if (bicho) bicho->flagsControl &= ~kControlOcupado;
    if (fase == kFaseEsperar && bicho) bicho->SetMotorFlag(1);
    if (fase == kFaseEsperar || fase == kFaseGritar) ParaAnimAccionSiHay();
}

void ComporAlemanScript::SalCadaver() {
    CierraFaseCadaver();
    // CierraFaseCadaver stops the animation in two phases only; this call covers an exit from the
    // others.
    ParaAnimAccionSiHay();
    alarmaTrasCadaver = 0;
    QuitaIndicador();
}

// Takes up a body by one of two routes. To a comrade whose stored position has no polygon he runs
// directly (kFaseCorrerDirecto, then kFaseEsperar); for other bodies he goes through kFaseCorrer,
// with its look round, and kFaseAcercarse first. A soldier who cannot move does neither and passes
// to kAccionEncoger. From here on ActualizaCadaver drives the phases.
void ComporAlemanScript::IniciaCadaver(const Objetivo& cuerpo) {
    using namespace cadaver_aleman;
    // Copied first because the argument may refer to one of this soldier's own members, such as
    // cadaver, which is written further down.
    const Objetivo c(cuerpo);
    Bicho* muerto = c.GetBicho();
    // A body whose descubridor is already this soldier is refused, which keeps him from going
    // through the whole action twice over the same one. GritaSobreCadaver is where he is written
    // there.
    if (!muerto || GetObjetivo<Bicho>(muerto->descubridor) == bicho ||
        (bicho && (bicho->flagsMarcha & kMarchaInvadiendo))) {
        AbandonaAccion();
        return;
    }
    // The mode cannot be left yet. The pending change carries just a mode and an action number, so
    // the body and its place have to be stored now, in the same member the action will read.
    if (SalModo(0) == 1) {
        cadaver.SetBichoPos(muerto, c.GetPosicion());
        modoPendiente = MSA_ACCION, accionPendiente = kAccionCadaver;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionCadaver, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    cadaver.SetBichoPos(muerto, c.GetPosicion());
    SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicadorAlerta);
    // The voice is for a body of his own side that has no finder yet, and needs a language.
    // hablaJP is looked at first, so it decides when both language marks are set.
    if (bicho && muerto->bando == bicho->bando && !muerto->descubridor.objetivo && (bicho->hablaAL || bicho->hablaJP))
        PlayVozBicho(int32_t(CodigoEventoRuta(bicho->hablaJP ? "JP08" : "AL08")), *bicho, 0.75f);
    if (!PuedeMoverse()) {
        RegistraApuntado(muerto, kTicksApuntadoBreve);
        if (sentidos)
            for (int32_t tipo : kTiposCadaver) sentidos->SetCuentaAtras(tipo, kTicksApartado);
        IniciaAccionSimple(kAccionEncoger);
        return;
    }
    RegistraApuntado(muerto, -1);
    if (muerto->bando == BANDO_ALEMAN && !muerto->GetPosicionGuardada().poligono) {
        SetFase(kFaseCorrerDirecto);
        vigilandoPosGuardada = 0;
        if (gestorMovimiento)
            gestorMovimiento->GoToPos(cadaver.posicion, kVelocidadCarrera, 1, 0, 0,
                                      GestorMovimiento::kTipoMovimientoDefecto,
                                      GestorMovimiento::kFlagsMovimientoDefecto);
        return;
    }
    SetFase(kFaseCorrer);
    vigilandoPosGuardada = cadaverVisto = 0;
    if (gestorMovimiento && bicho)
        gestorMovimiento->GoToPos(ProyectaHaciaPunto(PosDe(*bicho), cadaver.posicion, kMasAlla), kVelocidadCarrera, 1,
                                  0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                  GestorMovimiento::kFlagsMovimientoDefecto);
}

// Shared end of both routes to the body. The old phase is closed before SetFase, and the motor
// flag is cleared after that; CierraFaseCadaver sets it again when the wait is left. The length of
// the wait is the global parameter held in tiempoCadaver.
void ComporAlemanScript::EntraEsperaCadaver() {
    using namespace cadaver_aleman;
    if (gestorMovimiento) gestorMovimiento->Stop();
    CierraFaseCadaver();
    SetFase(kFaseEsperar);
    if (bicho) bicho->SetMotorFlag(0);
    ticksCadaver = tiempoCadaver;
}

// The argument records how he got here: 1 after he has looked at the body, 0 when a walk failed.
// ActualizaCadaver lets him go on to GritaSobreCadaver with 1 alone, so a body he did not reach
// raises no alarm.
void ComporAlemanScript::EntraAlertaCadaver(uint8_t alarma) {
    using namespace cadaver_aleman;
    CierraFaseCadaver();
    SetFase(kFaseAlerta);
    alarmaTrasCadaver = alarma;
    if (vigilador) vigilador->Alertar();
    SetIndicadorSoldado(kIndicadorMirando, -1);
}

// Warns those out of action in the body's sector and within 40 units of it, the limit included: an
// offset of (24, 32, 0) gives 576 + 1024 = 1600, exactly the squared radius, and is warned. The
// body itself is not excluded, since its own distance is 0.
void ComporAlemanScript::AvisaCuerposCercanos() {
    using namespace cadaver_aleman;
    Bicho* muerto = cadaver.GetBicho();
    if (!g_Mundo || !muerto || !muerto->poligono) return;
    const Sector* sector = muerto->poligono->GetSector();
    std::vector<Bicho*> avisados;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!Bicho::FueraDeAccion(b) || !b->poligono || b->poligono->GetSector() != sector) continue;
        const float dx = b->pos[0] - muerto->pos[0], dy = b->pos[1] - muerto->pos[1], dz = b->pos[2] - muerto->pos[2];
        if (dx * dx + dy * dy + dz * dz <= kRadioAviso * kRadioAviso) avisados.push_back(b);
    }
    // The list is walked to its end before anybody is told, so whatever the event or ProcesaAyudas
    // sets off does not run while the iterator stands on the world's list.
    for (Bicho* b : avisados) {
        b->NotifyEvento(kMensajeCuerpoCerca, kValorCuerpoCerca);
        if (sentidos) sentidos->ProcesaAyudas(b);
    }
}

void ComporAlemanScript::GritaSobreCadaver() {
    using namespace cadaver_aleman;
    Bicho* muerto = cadaver.GetBicho();
    if (!muerto) return AbandonaAccion();
    // The body belongs to one finder. A finder who is gone or out of action is replaced by this
    // soldier; one still in action keeps it, and this soldier gives up. The claim is written
    // before the side and the alarm are tested, so it stays even when the action ends just below,
    // and IniciaCadaver will then refuse him this body.
    Bicho* previo = GetObjetivo<Bicho>(muerto->descubridor);
    if (!previo || Bicho::FueraDeAccion(previo))
        RefSegura::Set(&muerto->descubridor, bicho);
    else if (previo != bicho)
        return AbandonaAccion();
    if (muerto->bando != BANDO_ALEMAN || !DaVozDeAlarma(false)) return AbandonaAccion();
    CierraFaseCadaver();
    SetFase(kFaseGritar);
    DaVozDeAlarma(false);
    const int32_t id = FindIdAnimacion("GRITAR_ALARMA");
    IniciaAnimAccion(id, 1);
}

// Advances the phase by one tick: 27, 28, 29, 30 and 31 in turn, or 32 in place of 27 and 28. A
// failed walk leads to the alert of phase 30 instead of the wait. A missing gestorMovimiento is
// read as FALLIDO, so the walking phases then end in the alert too.
void ComporAlemanScript::ActualizaCadaver() {
    using namespace cadaver_aleman;
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    Bicho* muerto = cadaver.GetBicho();
    switch (fase) {
        case kFaseCorrer:
            // This phase has two halves, told apart by cadaverVisto: the run, then the look round.
            // The tick of arrival sets the count to 25, the next 25 ticks bring it to 0, and the
            // one after that starts the approach.
            if (!cadaverVisto) {
                if (e == GestorMovimiento::HECHO) {
                    cadaverVisto = 1;
                    ticksCadaver = kTicksMirarAlrededor;
                    if (vigilador) vigilador->MirarFijo(kMiradaFija);
                } else if (e == GestorMovimiento::FALLIDO) {
                    EntraAlertaCadaver(0);
                }
            } else if (ticksCadaver > 0) {
                ticksCadaver--;
            } else {
                CierraFaseCadaver();
                SetFase(kFaseAcercarse);
                if (gestorMovimiento && bicho)
                    gestorMovimiento->GoToPos(ProyectaHaciaPunto(PosDe(*bicho), cadaver.posicion, kAntes),
                                              kVelocidadCarrera, 1, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                              GestorMovimiento::kFlagsMovimientoDefecto);
            }
            break;
        case kFaseAcercarse:
            if (e == GestorMovimiento::HECHO) {
                if (!muerto) return AbandonaAccion();
                // The walk went to the recorded place, so the body is compared with it on arrival.
                // A shift of 6 and 8 units gives 36 + 64 = 100 and already counts as moved.
                const float dx = muerto->pos[0] - cadaver.posicion.x, dy = muerto->pos[1] - cadaver.posicion.y;
                const float dz = muerto->pos[2] - cadaver.posicion.z;
                if (dx * dx + dy * dy + dz * dz >= kDistMovido2) return AbandonaAccion();
                EntraEsperaCadaver();
            } else if (e == GestorMovimiento::FALLIDO) {
                EntraAlertaCadaver(0);
            }
            break;
        case kFaseEsperar:
            // With a wait of 3, three ticks count 3, 2 and 1 down, the fourth finds 0, starts the
            // animation and leaves -1, and from the fifth on its end is awaited. Testing for the
            // end below 0 keeps the phase from closing before the animation was started.
            if (ticksCadaver == 0) {
                const int32_t id = FindIdAnimacion("MIRAR_MUERTO");
                IniciaAnimAccion(id, 1);
            }
            if (ticksCadaver < 0 && !Animando(animAccion, reproductorAnim.get())) {
                ParaAnimAccionSiHay();
                AvisaCuerposCercanos();
                EntraAlertaCadaver(1);
                return;
            }
            ticksCadaver--;
            break;
        case kFaseAlerta: {
            // Without a vigilador the alert counts as finished, otherwise the soldier would stay
            // in this phase. Classes 1 and 2 both end it; any other keeps him looking.
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            if (clase != 1 && clase != 2) break;
            QuitaIndicador();
            if (bicho && bicho->tipoMotor != kMotorNoGrita && alarmaTrasCadaver == 1)
                GritaSobreCadaver();
            else
                AbandonaAccion();
            break;
        }
        case kFaseGritar: {
            const int32_t id = FindIdAnimacion("GRITAR_ALARMA");
            // The alarm goes out at the moment the animation player reports its event, not at the
            // end of the animation. The id is tested first, so an animation missing from the table
            // cannot match an animAccion of -1.
            if (id >= 0 && animAccion == id && reproductorAnim && reproductorAnim->IsEnEvento(id, nullptr) && muerto &&
                muerto->bando == BANDO_ALEMAN)
                DaVozDeAlarma(false);
            if (!Animando(animAccion, reproductorAnim.get())) {
                ParaAnimAccionSiHay();
                AbandonaAccion();
            }
            break;
        }
        case kFaseCorrerDirecto:
            if (e == GestorMovimiento::HECHO) {
                EntraEsperaCadaver();
            } else if (e == GestorMovimiento::FALLIDO) {
                EntraAlertaCadaver(0);
            } else if (muerto && vigilador) {
                const PosGuardada g = muerto->GetPosicionGuardada();
                const PosMundo guardada{g.pos[0], g.pos[1], g.pos[2], g.poligono};
                const bool propio = EnEscenarioPropio(guardada);
                // vigilandoPosGuardada remembers which order the vigilador was last given, so it
                // gets a new one just when the stored position enters or leaves his own scene, not
                // on each tick of the run.
                if (propio && !vigilandoPosGuardada) {
                    vigilador->VigilarPos(guardada, kMirarPunto);
                    vigilandoPosGuardada = 1;
                } else if (!propio && vigilandoPosGuardada) {
                    vigilador->Barrer();
                    vigilandoPosGuardada = 0;
                }
            }
            break;
        default: break;
    }
}

// ---- The look at a body met during a fight.

void ComporAlemanScript::SalMirarCadaver() {
    using namespace cadaver_aleman;
    if (bicho) bicho->flagsControl &= ~kControlOcupado;
    // The motor flag and the animation are taken in this phase alone, so they are given back only
    // when leaving it. Like CierraFaseCadaver, this has to run before SetFase.
    if (fase == kFaseMirarMuerto) {
        if (bicho) bicho->SetMotorFlag(1);
        ParaAnimAccionSiHay();
    }
}

// Follows the pattern of IniciaCadaver with its own member, cadaver2, and without its refusals: an
// objective without a body is accepted and ends in the alert once the walk is over.
void ComporAlemanScript::IniciaMirarCadaver(const Objetivo& cuerpo) {
    using namespace cadaver_aleman;
    const Objetivo c(cuerpo);
    if (SalModo(0) == 1) {
        cadaver2.SetBichoPos(c.GetBicho(), c.GetPosicion());
        modoPendiente = MSA_ACCION, accionPendiente = kAccionMirarCadaver;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionMirarCadaver, 0);
    cadaver2.SetBichoPos(c.GetBicho(), c.GetPosicion());
    if (!PuedeMoverse()) {
        if (sentidos) {
            sentidos->ProcesaAyudas(cadaver2.GetBicho());
            for (int32_t tipo : kTiposCadaver) sentidos->SetCuentaAtras(tipo, kTicksApartado);
        }
        IniciaAccionSimple(kAccionEncoger);
        return;
    }
    SetFase(kFaseMirarAcercarse);
    if (gestorMovimiento && bicho)
        gestorMovimiento->GoToPos(ProyectaHaciaPunto(PosDe(*bicho), cadaver2.posicion, kAntes), kVelocidadCarrera, 1, 0,
                                  0, GestorMovimiento::kTipoMovimientoDefecto,
                                  GestorMovimiento::kFlagsMovimientoDefecto);
}

void ComporAlemanScript::ActualizaMirarCadaver() {
    using namespace cadaver_aleman;
    if (ReaccionaEstimulo(false)) return;
    // The exit runs while fase still holds the old phase, which it needs in order to know whether
    // to give back the motor flag.
    auto alerta = [this] {
        SalMirarCadaver();
        SetFase(kFaseMirarAlerta);
        if (vigilador) vigilador->Alertar();
    };
    switch (fase) {
        case kFaseMirarAcercarse: {
            const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (e == GestorMovimiento::HECHO) {
                const Bicho* muerto = cadaver2.GetBicho();
                const PosMundo& p = cadaver2.posicion;
                // Stricter than ActualizaCadaver, which allows for just under 10 units: here any
                // change of position or polygon since the body was recorded skips the look and
                // goes straight to the alert.
                if (muerto && muerto->pos[0] == p.x && muerto->pos[1] == p.y && muerto->pos[2] == p.z &&
                    muerto->poligono == p.poligono) {
                    SalMirarCadaver();
                    SetFase(kFaseMirarMuerto);
                    if (bicho) bicho->SetMotorFlag(0);
                    const int32_t id = FindIdAnimacion("MIRAR_MUERTO");
                    IniciaAnimAccion(id, 0);
                } else {
                    alerta();
                }
            } else if (e == GestorMovimiento::FALLIDO) {
                alerta();
            }
            break;
        }
        case kFaseMirarMuerto:
            if (!Animando(animAccion, reproductorAnim.get())) alerta();
            break;
        case kFaseMirarAlerta: {
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            if (clase == 1 || clase == 2) AbandonaAccion();
            break;
        }
        default: break;
    }
}
