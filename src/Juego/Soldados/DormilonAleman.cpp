// The enemy soldier who sleeps at his post: the walk to his bed, asleep with his vision off, woken
// by a sighting, a noise, a knock or a decoy; he turns toward it in bed, runs there and looks round.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Sentidos/Estimulo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>

namespace dormilon_aleman {

// Takes the soldier through five phases in order: walk to the bed (105), sleep (106), wake (107),
// run to the source (108) and look round (109). FaseDormilon starts a phase and may jump straight
// to the next; SalDormilon closes the old one; ActualizaDormilon decides when to change.
// posRuidoDormilon, set by DespiertaDormilon, links the waking to the run. Stimuli go to the
// general reaction while he walks, runs or looks round, but not while he sleeps or wakes.
constexpr int32_t kAccionDormilon = 32;
constexpr int32_t kFaseAndar = 105;
constexpr int32_t kFaseDormido = 106;
constexpr int32_t kFaseDespertar = 107;
constexpr int32_t kFaseCorrer = 108;
constexpr int32_t kFaseMirar = 109;
constexpr int32_t kIndicadorDormido = 25;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicadorAlerta = 50;
constexpr int32_t kTicksMirar = 100;
// ScriptEnMarcha tests the same bit of flags to hold the script back, so the two uses cannot be
// changed apart.
constexpr uint32_t kFlagDespertar = 0x2000;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr float kVelocidadPaso = 3.0f;
constexpr float kVelocidadCarrera = 5.5f;
constexpr int32_t kFlagsCamino = 75;
constexpr int32_t kTipoMovimiento = 7;
// The stimulus kinds that wake him: an enemy seen, the noises, a knock on a wall, a decoy.
constexpr int32_t kEnemigoVisto = 4;
constexpr int32_t kPrimerRuido = 25;
constexpr int32_t kUltimoRuido = 29;
constexpr int32_t kGolpePared = 34;
constexpr int32_t kSenuelo = 43;

// Switching vision off also empties the two lists of perceived things, so that nothing seen before
// stays perceived in his sleep.
void Vision(Bicho* b, bool activa) {
    if (!b || !b->vista) return;
    if (activa) {
        b->vista->SetActiva(true);
        return;
    }
    b->vista->flags &= ~Vista::FL_ACTIVA;
    b->vista->percibidos.clear();
    b->vista->dummiesPercibidos.clear();
}

// The binary heading from the entity toward a point.
uint32_t RumboHacia(const Bicho& b, const PosMundo& p) {
    const double a = std::atan2(double(p.y) - double(b.pos[1]), double(p.x) - double(b.pos[0]));
    // A full turn is 2^32, so pi maps to 2^31: a point straight along +y gives about 1073741824,
    // and one along -y about -1073741824, which wraps to 3221225472. The step through int64_t
    // makes the negative case wrap, as a negative double cast straight to uint32_t is undefined.
    return uint32_t(int64_t(a * (2147483648.0 / 3.14159265358979323846)));
}

} // namespace dormilon_aleman

// The object in use comes before the one he is inside; null means that he is free of both, which
// the phases read as out of bed.
Bicho* ComporAlemanScript::ObjetoUsado() const {
    if (!bicho) return nullptr;
    return bicho->objetoEnUso ? bicho->objetoEnUso : bicho->dentroDe;
}

void ComporAlemanScript::IniciaDormilon() {
    using namespace dormilon_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionDormilon;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionDormilon, 0);
    FaseDormilon(kFaseAndar, false);
}

// Closes the old phase first, as SalDormilon reads fase before SetFase changes it. A nested call
// from one of the cases leaves the later phase in force.
void ComporAlemanScript::FaseDormilon(int32_t nuevaFase, bool cerrar) {
    using namespace dormilon_aleman;
    if (cerrar) SalDormilon();
    SetFase(nuevaFase);
    switch (nuevaFase) {
        case kFaseAndar:
            if (bicho && ObjetoUsado()) return FaseDormilon(kFaseDormido, true);
            if (!gestorMovimiento || !bicho) return;
            if (modo != 3) bicho->flagsEstado &= ~kEstadoCorre;
            gestorMovimiento->GoToBicho(GetObjetivo<Bicho>(cama), kVelocidadPaso, 0, 0, 0, kTipoMovimiento,
                                        kFlagsCamino);
            return;
        case kFaseDormido:
            Vision(bicho, false);
            if (vigilador) vigilador->ResetVista();
            SetIndicadorSoldado(kIndicadorDormido, -1);
            return;
        case kFaseDespertar:
            SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicadorAlerta);
            // Out of bed there is nothing to turn in, so the run starts at once; otherwise phase
            // 107 lasts until ActualizaDormilon finds him free of the bed.
            if (bicho && !ObjetoUsado()) return FaseDormilon(kFaseCorrer, true);
            if (bicho && bicho->interaccion)
                bicho->interaccion->SetModo2(1, RumboHacia(*bicho, posRuidoDormilon), true);
            return;
        case kFaseCorrer:
            if (!gestorMovimiento || !bicho) return AbandonaAccion();
            if (modo != 3) bicho->flagsEstado &= ~kEstadoCorre;
            if (gestorMovimiento->GoToPos(posRuidoDormilon, kVelocidadCarrera, 1, 0, 0, kTipoMovimiento,
                                          kFlagsCamino) == 1)
                AbandonaAccion();
            return;
        case kFaseMirar:
            if (vigilador) vigilador->Alertar();
            ticksDormilon = kTicksMirar;
            return;
        default: return;
    }
}

// Looks only at the current stimulus; a kind outside those listed returns false and leaves the
// stimulus marks as they were. The flag alone wakes him too, but then posRuidoDormilon is not
// updated.
bool ComporAlemanScript::DespiertaDormilon() {
    using namespace dormilon_aleman;
    if (flags & kFlagDespertar) return true;
    if (!sentidos || sentidos->pendientes.IsVacia()) return false;
    Estimulo e;
    sentidos->pendientes.GetActual(e);
    // The decoy's own record (kicked three times, its position) is not kept: every decoy wakes him.
    if (e.tipo == kEnemigoVisto)
        posRuidoDormilon = e.objetivo.GetPosicion();
    else if ((e.tipo >= kPrimerRuido && e.tipo <= kUltimoRuido) || e.tipo == kGolpePared || e.tipo == kSenuelo)
        posRuidoDormilon = e.pos;
    else
        return false;
    // What woke him is taken: the run to it does not start a reaction to the same stimulus again.
    sentidos->nuevoEstimulo = sentidos->releer = 0;
    return true;
}

void ComporAlemanScript::ActualizaDormilon() {
    using namespace dormilon_aleman;
    const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    const bool terminado = mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO;
    switch (fase) {
        case kFaseAndar:
            if (ReaccionaEstimulo(true)) return;
            if (!terminado) return;
            if (bicho && bicho->interaccion) bicho->interaccion->Start(GetObjetivo<Bicho>(cama), false);
            FaseDormilon(kFaseDormido, true);
            return;
        case kFaseDormido:
            if (DespiertaDormilon()) FaseDormilon(kFaseDespertar, true);
            return;
        case kFaseDespertar:
            if (bicho && ObjetoUsado()) return;
            // Woken by the flag, he has no stimulus place to run to, so the action ends here.
            if (flags & kFlagDespertar) return AbandonaAccion();
            FaseDormilon(kFaseCorrer, true);
            return;
        case kFaseCorrer:
            if (ReaccionaEstimulo(true)) return;
            if (terminado) FaseDormilon(kFaseMirar, true);
            return;
        case kFaseMirar:
            if (ReaccionaEstimulo(true)) return;
            // The 100 ticks reach 0 in the 100th update, which also leaves the action.
            if (ticksDormilon > 0) --ticksDormilon;
            if (ticksDormilon == 0) AbandonaAccion();
            return;
        default: return;
    }
}

// Closes the phase: the exit and every change of phase.
void ComporAlemanScript::SalDormilon() {
    using namespace dormilon_aleman;
    switch (fase) {
        case kFaseAndar:
        case kFaseCorrer:
            if (gestorMovimiento) gestorMovimiento->Stop();
            break;
        case kFaseDormido: QuitaIndicador(); break;
        // Sight comes back when the waking ends, not when the sleep does, so he turns in bed still
        // blind.
        case kFaseDespertar: Vision(bicho, true); break;
        case kFaseMirar:
            if (vigilador) vigilador->ResetVista();
            break;
        default: break;
    }
}
