// The enemy soldier freeing a bound comrade: he runs to him, turns to him, plays the freeing
// animation and tells him he is free. The first soldier to start marks the comrade as being freed;
// another who reaches him meanwhile stands by for a while and leaves.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace liberar_aleman {

constexpr int32_t kAccionLiberar = 4;
constexpr int32_t kFaseLlegar = 22;
constexpr int32_t kFaseLiberar = 23;
constexpr int32_t kTicksEsperaSinMarca = 69;
constexpr int32_t kMsjLiberar = 148;
constexpr uint32_t kControlAtado = 0x80000;
constexpr uint32_t kControl2Atado = 0x2;
// The comrade's state bit: somebody is freeing him (the tied bit of his control word has the same
// value).
constexpr uint32_t kEstadoLiberandose = 0x8000000;
constexpr uint32_t kControlAgachado = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr uint32_t kMirarCompanero = 146;
constexpr float kVelocidadCarrera = 5.5f;
constexpr float kGradosDeFrente = 5.0f;
constexpr float kMovido2 = 100.0f; // 10 units
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsCamino = 75;

// Either word alone is enough to count as tied, so a test for being untied has to find both bits
// clear.
bool Atado(const Bicho& b) { return (b.flagsControl & kControlAtado) || (b.flagsControl2 & kControl2Atado); }

} // namespace liberar_aleman

// If SalModo reports that the weapon must go down first, the request is parked: target, mode and
// action number are stored, PosponCambio starts the wait, and EjecutaCambioPendiente later calls
// this method again with preso.
void ComporAlemanScript::IniciaLiberar(const Objetivo& companero) {
    using namespace liberar_aleman;
    // A copy comes first, because SalModo may run SalLiberar, which clears preso; a reference to
    // that same member would then be empty.
    const Objetivo c(companero);
    if (SalModo(0) == 1) {
        preso.SetBichoPos(c.GetBicho(), c.GetPosicion());
        modoPendiente = MSA_ACCION, accionPendiente = kAccionLiberar;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionLiberar, 0);
    preso.SetBichoPos(c.GetBicho(), c.GetPosicion());
    presoMarcado = 0;
    AcercaseAPreso();
    // AcercaseAPreso can abandon the action on the spot, and then there is nothing left to
    // register.
    if (modo == MSA_ACCION && accion == kAccionLiberar) RegistraApuntado(preso.GetBicho(), -1);
}

void ComporAlemanScript::MiraPreso() {
    using namespace liberar_aleman;
    if (!vigilador || !EnEscenarioPropio(preso.GetPosicion())) return AbandonaAccion();
    vigilador->MirarBicho(preso, kMirarCompanero);
}

// Out of contact he walks, in contact but failing the 5-degree test he turns, and in contact and
// facing the comrade he starts at once. Walking and turning share phase 22.
void ComporAlemanScript::AcercaseAPreso() {
    using namespace liberar_aleman;
    Bicho* c = preso.GetBicho();
    if (!bicho || !c) return AbandonaAccion();
    if (!TestContactoVolumenes(bicho, c, kTipoMovimiento)) {
        bicho->flagsControl &= ~kControlAgachado;
        SetFase(kFaseLlegar);
        if (modo != 3) bicho->flagsEstado &= ~kEstadoCorre;
        if (gestorMovimiento) gestorMovimiento->GoToBicho(c, kVelocidadCarrera, 1, 0, 2, kTipoMovimiento, kFlagsCamino);
        // This flag tells ActualizaLiberar whom to ask within phase 22: gestorMovimiento while it
        // is 1, vigilador while it is 0.
        andandoHaciaPreso = 1;
        return;
    }
    if (TestAnguloBicho(bicho, c, kGradosDeFrente)) {
        if (gestorMovimiento) gestorMovimiento->Stop();
        return EmpiezaLiberar();
    }
    bicho->flagsControl &= ~kControlAgachado;
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseLlegar);
    andandoHaciaPreso = 0;
    MiraPreso();
}

void ComporAlemanScript::EmpiezaLiberar() {
    using namespace liberar_aleman;
    Bicho* c = preso.GetBicho();
    // The comrade must still be near the position stored in preso. The limit is a squared
    // distance: 9 units away gives 81 and passes, 10 gives 100 and ends the action.
    if (!bicho || !c || Distancia2BichoPos(c, preso.posicion) >= kMovido2) return AbandonaAccion();
    bicho->flagsControl &= ~kControlAgachado;
    SetFase(kFaseLiberar);
    bicho->SetMotorFlag(0);
    if (!(c->flagsEstado & kEstadoLiberandose)) {
        c->flagsEstado |= kEstadoLiberandose;
        presoMarcado = 1;
    }
    ticksLiberar = kTicksEsperaSinMarca;
    if (!presoMarcado) return;
    const int32_t id = FindIdAnimacion("LIBERAR");
    IniciaAnimAccion(id, 1);
    // The frame count replaces the default wait only when animAccion confirms that this animation
    // was started.
    if (reproductorAnim && id >= 0 && animAccion == id) ticksLiberar = reproductorAnim->GetNumFrames(id);
    c->NotifyEvento(kMsjLiberar, reinterpret_cast<intptr_t>(bicho));
}

void ComporAlemanScript::ActualizaLiberar() {
    using namespace liberar_aleman;
    if (fase == kFaseLiberar) {
        if (ReaccionaEstimulo(true)) return;
        // Unless a stimulus steps in, the tick that takes the counter from 1 to 0 also ends the
        // action; the test for 0 keeps it from going negative.
        if (ticksLiberar != 0) --ticksLiberar;
        if (ReaccionaEstimulo(true) || ticksLiberar != 0) return;
        Bicho* c = preso.GetBicho();
        // The message of EmpiezaLiberar is repeated if the comrade is still tied when the time is
        // up.
        if (presoMarcado && c && Atado(*c)) c->NotifyEvento(kMsjLiberar, reinterpret_cast<intptr_t>(bicho));
        return AbandonaAccion();
    }
    if (fase != kFaseLlegar || ReaccionaEstimulo(true)) return;
    if (!andandoHaciaPreso) {
        // With no vigilador the turn counts as failed (2), so he gives up instead of waiting
        // forever; 1 starts the freeing.
        const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 2;
        if (clase == 1) return EmpiezaLiberar();
        if (clase == 2) AbandonaAccion();
        return;
    }
    const Bicho* c = preso.GetBicho();
    switch (gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO) {
        case GestorMovimiento::EN_CURSO:
            if (c && !Atado(*c) && !(c->flagsEstado & kEstadoLiberandose)) {
                if (gestorMovimiento) gestorMovimiento->Stop();
                EmpiezaLiberar();
            }
            return;
        case GestorMovimiento::HECHO: andandoHaciaPreso = 0; return MiraPreso();
        case GestorMovimiento::FALLIDO: return AbandonaAccion();
        default: return;
    }
}

void ComporAlemanScript::SalLiberar() {
    using namespace liberar_aleman;
    QuitaApuntado();
    if (bicho) bicho->flagsControl &= ~kControlAgachado;
    // Only the soldier who set the mark takes it off, and he does so before preso is cleared,
    // since the comrade is reached through it.
    if (presoMarcado) {
        presoMarcado = 0;
        if (Bicho* c = preso.GetBicho()) c->flagsEstado &= ~kEstadoLiberandose;
    }
    preso.Clear();
    ParaAnimAccionSiHay();
}
