// The enemy soldier raising the alarm: shouting toward a point, waiting and running there to look
// round, or shouting at an intruder while he faces him.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>
#include <cstdlib>

namespace alarma_aleman {

constexpr int32_t kAccionDarAlarma = 39;
constexpr int32_t kAccionGritarAlarma = 40;
constexpr int32_t kAccionEncoger = 42;
constexpr int32_t kFaseGritando = 136;
constexpr int32_t kFaseEsperando = 137;
constexpr int32_t kFaseCorriendo = 138;
constexpr int32_t kFaseMirando = 139;
constexpr int32_t kFaseGritandoAlIntruso = 140;
constexpr int32_t kTicksEspera = 250;
constexpr int32_t kTicksGrito = 100;
constexpr int32_t kEstimuloAlarma = 9;
constexpr int32_t kTicksApartado = 3000;
constexpr int32_t kIndicadorAlarma = 23;
constexpr int32_t kTicksIndicador = 15;
constexpr uint32_t kControlApuntando = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;
// Five degrees as a binary angle.
constexpr int64_t kToleranciaGiro = 59652323;

int32_t AnimGritar() { return FindIdAnimacion("GRITAR_ALARMA"); }

// Facing the point within five degrees, the limit excluded.
bool Encara(const Bicho& b, const PosMundo& p) {
    const double a = std::atan2(double(p.y) - double(b.pos[1]), double(p.x) - double(b.pos[0]));
    // The factor maps pi to 2^31, so a full turn is 2^32 and the angle wraps as a uint32_t: pi/2
    // gives 1073741824, and -pi/2 gives -1073741824, which wraps to 3221225472. The step through
    // int64_t matters, because converting a negative double straight to an unsigned type is
    // undefined.
    const uint32_t hacia = uint32_t(int64_t(a * (2147483648.0 / 3.14159265358979323846)));
    // The unsigned subtraction wraps, and reading it as int32_t gives the shorter turn with its
    // sign: 359 degrees against 1 comes out as 2, not 358. Widening to 64 bits lets llabs take the
    // half turn, whose positive value does not fit in 32 bits.
    return std::llabs(int64_t(int32_t(hacia - b.angulo))) < kToleranciaGiro;
}

// The intruder alarm: the noise every soldier within hearing perceives, and the voice.
void Grita(Bicho& b) {
    AddRuido(int32_t(CodigoEventoRuta("ALAR")), b.pos, b.poligono, &b);
    // hablaJP wins when both marks are set. With neither, the noise still goes out but no voice is
    // played.
    if (b.hablaAL || b.hablaJP) PlayVozBicho(int32_t(CodigoEventoRuta(b.hablaJP ? "JP02" : "AL02")), b, 0.8f);
}

} // namespace alarma_aleman

// Undoes what the current phase started, picking it by fase, so it has to run before SetFase
// overwrites that value. It leaves fase as it is.
void ComporAlemanScript::SalFaseDarAlarma() {
    using namespace alarma_aleman;
    if (bicho) bicho->flagsControl &= ~kControlApuntando;
    if (fase == kFaseGritando)
        ParaAnimAccion();
    else if (fase == kFaseCorriendo && gestorMovimiento)
        gestorMovimiento->Stop();
    else if (fase == kFaseMirando && vigilador)
        vigilador->ResetVistaB();
    ParaAnimAccionSiHay();
}

void ComporAlemanScript::IniciaDarAlarma(const PosMundo& pos) {
    using namespace alarma_aleman;
    // A point with no polygon is refused before SalModo is asked, so nothing is stored or
    // postponed for it.
    if (!pos.poligono) {
        AbandonaAccion();
        return;
    }
    if (SalModo(1) == 1) {
        posAlarma = pos;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionDarAlarma;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionDarAlarma, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    posAlarma = pos;
    SetIndicadorSoldado(kIndicadorAlarma, kTicksIndicador);
    SalFaseDarAlarma();
    SetFase(kFaseGritando);
    if (gestorMovimiento) {
        const float punto[3] = {pos.x, pos.y, pos.z};
        gestorMovimiento->GirarHaciaPos(punto);
    }
    const int32_t id = AnimGritar();
    // With the animation running, the voice waits for its event in ActualizaDarAlarma. If it
    // cannot start, that event would not come, so the voice is given here.
    if (!IniciaAnimAccion(id, 1)) DaVozDeAlarma(false);
}

// Advances at most one phase per call, from shout to wait, run and look round, and does nothing
// more in a tick where ReaccionaEstimulo returns true.
void ComporAlemanScript::ActualizaDarAlarma() {
    using namespace alarma_aleman;
    if (ReaccionaEstimulo(true)) return;
    switch (fase) {
        case kFaseGritando: {
            if (animAccion != -1 && reproductorAnim && reproductorAnim->IsEnEvento(animAccion, nullptr))
                DaVozDeAlarma(false);
            const bool animando =
                animAccion != -1 && reproductorAnim && reproductorAnim->GetEstado() == ReproductorAnim::REPRODUCIENDO;
            const bool girando = gestorMovimiento && gestorMovimiento->GetEstado() == GestorMovimiento::EN_CURSO;
            // Both the animation and the turn must be over. A missing player or movement manager
            // counts as finished, so the phase cannot hang on it.
            if (animando || girando) return;
            SalFaseDarAlarma();
            SetFase(kFaseEsperando);
            ticksAlarma = kTicksEspera;
            break;
        }
        case kFaseEsperando:
            // Decrements before testing: from 250, the first 249 calls return and the 250th goes
            // on to the run.
            if (--ticksAlarma > 0) return;
            SalFaseDarAlarma();
            SetFase(kFaseCorriendo);
            if (PuedeMoverse()) {
                if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
                if (gestorMovimiento)
                    gestorMovimiento->GoToPos(posAlarma, 5.5f, 1, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                              GestorMovimiento::kFlagsMovimientoDefecto);
            } else {
                // He cannot leave his place, so stimulus 9 gets a countdown of 3000 and action 42
                // replaces the run.
                if (sentidos) sentidos->SetCuentaAtras(kEstimuloAlarma, kTicksApartado);
                IniciaAccionSimple(kAccionEncoger);
            }
            break;
        case kFaseCorriendo:
            // A failed move passes as well as a finished one, so he looks round from wherever he
            // got to.
            if (gestorMovimiento && gestorMovimiento->GetEstado() == GestorMovimiento::EN_CURSO) return;
            SalFaseDarAlarma();
            SetFase(kFaseMirando);
            if (vigilador) vigilador->Alertar();
            break;
        case kFaseMirando:
            if (!vigilador || vigilador->GetClaseEstado() != 0) AbandonaAccion();
            break;
        default: break;
    }
}

void ComporAlemanScript::SalDarAlarma() {
    SalFaseDarAlarma();
    posAlarma = PosMundo{};
}

void ComporAlemanScript::IniciaGritarAlarma(const Objetivo& objetivo) {
    using namespace alarma_aleman;
    // A copy, so the target survives if SalModo changes the object the reference names.
    const Objetivo o(objetivo);
    if (SalModo(1) == 1) {
        objetivoAlarma.CopyBicho(o);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionGritarAlarma;
        PosponCambio(1);
        return;
    }
    objetivoAlarma.CopyBicho(o);
    // Least length of the shout: the 100th update brings it to 0, and only then can
    // ActualizaGritarAlarma end the action.
    ticksGritoAlarma = kTicksGrito;
    EntraAccion(kAccionGritarAlarma, 0);
    SetFase(kFaseGritandoAlIntruso);
    if (gestorMovimiento) {
        gestorMovimiento->Stop();
        const PosMundo& p = objetivoAlarma.GetPosicion();
        const float punto[3] = {p.x, p.y, p.z};
        gestorMovimiento->GirarHaciaPos(punto);
    }
    const int32_t id = AnimGritar();
    if (!IniciaAnimAccion(id, 1) && bicho) Grita(*bicho);
}

void ComporAlemanScript::ActualizaGritarAlarma() {
    using namespace alarma_aleman;
    if (ReaccionaEstimulo(true)) return;
    if (ticksGritoAlarma > 0) ticksGritoAlarma--;
    if (animAccion != -1 && reproductorAnim && reproductorAnim->IsEnEvento(animAccion, nullptr) && bicho) Grita(*bicho);
    const PosMundo& p = objetivoAlarma.GetPosicion();
    // The intruder may move, so his position is asked for each tick and a new turn starts once he
    // is five degrees or more off. A turn still in progress holds the action open below.
    if (bicho && gestorMovimiento && !Encara(*bicho, p)) {
        gestorMovimiento->Stop();
        const float punto[3] = {p.x, p.y, p.z};
        gestorMovimiento->GirarHaciaPos(punto);
    }
    const bool animando =
        animAccion != -1 && reproductorAnim && reproductorAnim->GetEstado() == ReproductorAnim::REPRODUCIENDO;
    const bool girando = gestorMovimiento && gestorMovimiento->GetEstado() == GestorMovimiento::EN_CURSO;
    if (!animando && !girando && ticksGritoAlarma == 0) AbandonaAccion();
}
