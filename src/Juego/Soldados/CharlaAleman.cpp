// The enemy soldier face to face without fighting: a child's report (he turns to the child,
// listens, sends it off with 115 and chases the reported character) and the two chats (he walks up
// to the partner or turns to him and plays the chat animation). The partner is told when the chat
// starts (113, or 116 with the soldier), when it begins (114) and, once, when it is over (115).
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cstdint>
#include <limits>

namespace charla_aleman {

constexpr int32_t kAccionInforme = 19;
constexpr int32_t kAccionCharla = 20;
constexpr int32_t kAccionCharla2 = 21;
constexpr int32_t kFaseGirarANino = 72;
constexpr int32_t kFaseEscuchar = 73;
constexpr int32_t kFaseAcercarse = 74;
constexpr int32_t kFaseCharlar = 75;
constexpr int32_t kFaseAcercarse2 = 76;
constexpr int32_t kFaseCharlar2 = 77;
constexpr int32_t kTicksEscuchar = 15;
constexpr int32_t kMsjEmpieza = 113, kMsjCharla = 114, kMsjTermina = 115, kMsjEmpieza2 = 116;
constexpr float kGradosDeFrente = 5.0f;
constexpr uint32_t kMirarCompanero = 146;
constexpr float kVelocidadPaso = 3.0f;
constexpr float kVelocidadCarrera = 5.5f;
constexpr int32_t kAproximacion = 2;
constexpr int32_t kTipoMovCharla = 7;
constexpr int32_t kFlagsCamino = 75;
// Held at his place, a partner this far (squared) or in another sector is too far to turn to.
constexpr float kLejos2 = 90000.0f;
constexpr uint32_t kControlCharla = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;

// Accepts null, so callers can pass what a reference resolves to without testing whether the
// character still exists.
void Avisa(Bicho* b, int32_t mensaje, intptr_t dato) {
    if (b) b->NotifyEvento(mensaje, dato);
}

// A missing player counts as finished, so a chat without an animation ends on its next tick rather
// than holding both partners.
bool AnimTerminada(const ReproductorAnim* r) { return !r || r->GetEstado() != ReproductorAnim::REPRODUCIENDO; }

} // namespace charla_aleman

// Changes phase and gives back what the old one took: the control bit and, for the two phases that
// stand him still, the motor flag. A caller that wants the motor flag at 0 in the new phase has to
// clear it after this call, because leaving one of those phases sets it to 1.
void ComporAlemanScript::SetFaseCharla(int32_t nuevaFase) {
    using namespace charla_aleman;
    if (bicho) {
        bicho->flagsControl &= ~kControlCharla;
        if (fase == kFaseGirarANino || fase == kFaseCharlar2) bicho->SetMotorFlag(1);
    }
    SetFase(nuevaFase);
}

// ---- the child's report ----

void ComporAlemanScript::IniciaInformeNino(Bicho* nino, const Objetivo& reportado) {
    using namespace charla_aleman;
    const Objetivo r(reportado);
    // When the change has to wait, the child and the reported character are stored at once, since
    // the pending action carries only its number.
    if (SalModo(0) == 1) {
        RefSegura::Set(&informante, nino);
        objetivoInforme.SetBichoPos(r.GetBicho(), r.GetPosicion());
        modoPendiente = MSA_ACCION, accionPendiente = kAccionInforme;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionInforme, 0);
    RefSegura::Set(&informante, nino);
    objetivoInforme.SetBichoPos(r.GetBicho(), r.GetPosicion());
    if (gestorMovimiento) gestorMovimiento->Stop();
    // A soldier already within 5 degrees of the child skips the turn and starts listening;
    // otherwise the vigilador has to bring him round first.
    if (bicho && nino && TestAnguloBicho(bicho, nino, kGradosDeFrente)) {
        SetFaseCharla(kFaseEscuchar);
        ticksInforme = kTicksEscuchar;
        return;
    }
    SetFaseCharla(kFaseGirarANino);
    if (bicho) bicho->SetMotorFlag(0);
    Objetivo mirado;
    if (nino) mirado.SetBichoPos(nino, PosMundo{nino->pos[0], nino->pos[1], nino->pos[2], nino->poligono});
    // Turning needs the child, a vigilador and a place in his own scene. Lacking one of them the
    // action is dropped here, without the chase.
    if (nino && vigilador && EnEscenarioPropio(mirado.GetPosicion()))
        vigilador->MirarBicho(mirado, kMirarCompanero);
    else
        AbandonaAccion();
}

// A stimulus comes first and may take him out of the action. Otherwise he turns until the
// vigilador reports class 1, listens for the count, and closes the report. Class 2 closes it
// without the listening, so a turn that does not work out still leads to the chase.
void ComporAlemanScript::ActualizaInformeNino() {
    using namespace charla_aleman;
    if (ReaccionaEstimulo(false)) return;
    // Told: the child is sent off and the reported character chased.
    auto cierra = [this] {
        Avisa(GetObjetivo<Bicho>(informante), kMsjTermina, 0);
        charlaTerminada = 1;
        Bicho* reportado = objetivoInforme.GetBicho();
        if (!reportado) return AbandonaAccion();
        // The chase starts from where the reported character stands now, not from the place given
        // in the report. If he no longer exists, the child is still told, but the action just
        // ends.
        Objetivo o;
        o.SetBichoPos(reportado,
                      PosMundo{reportado->pos[0], reportado->pos[1], reportado->pos[2], reportado->poligono});
        IniciaAtacar(o);
    };
    if (fase == kFaseGirarANino) {
        const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 2;
        if (clase == 1) {
            SetFaseCharla(kFaseEscuchar);
            ticksInforme = kTicksEscuchar;
        } else if (clase == 2) {
            cierra();
        }
        return;
    }
    if (fase != kFaseEscuchar) return;
    // The test comes before the count: 15 closes on the sixteenth tick.
    const bool termina = ticksInforme <= 0;
    // The lower limit keeps the subtraction from overflowing.
    if (ticksInforme > std::numeric_limits<int32_t>::min()) ticksInforme--;
    if (termina) cierra();
}

void ComporAlemanScript::SalInformeNino() {
    using namespace charla_aleman;
    if (!bicho) return;
    bicho->flagsControl &= ~kControlCharla;
    if (fase == kFaseGirarANino) bicho->SetMotorFlag(1);
}

// ---- the chat of action 20 ----

void ComporAlemanScript::IniciaCharla(const Objetivo& companero) {
    using namespace charla_aleman;
    const Objetivo c(companero);
    if (SalModo(0) == 1) {
        companeroCharla.SetBichoPos(c.GetBicho(), c.GetPosicion());
        modoPendiente = MSA_ACCION, accionPendiente = kAccionCharla;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionCharla, 0);
    companeroCharla.SetBichoPos(c.GetBicho(), c.GetPosicion());
    // The mark is shared with the child's report, which leaves it at 1. Without this reset
    // SalCharla would take the new chat for finished and not tell the partner when it is
    // interrupted.
    charlaTerminada = 0;
    Bicho* otro = companeroCharla.GetBicho();
    if (!otro) return AbandonaAccion();
    Avisa(otro, kMsjEmpieza, 0);
    if (bicho) bicho->flagsControl &= ~kControlCharla;
    SetFase(kFaseAcercarse);
    if (gestorMovimiento)
        gestorMovimiento->GoToBicho(otro, kVelocidadPaso, 0, 0, kAproximacion, kTipoMovCharla, kFlagsCamino);
}

// Walks, then chats, then closes. AnimTerminada is asked from the tick after the animation was
// started, because the branch that starts it returns.
void ComporAlemanScript::ActualizaCharla() {
    using namespace charla_aleman;
    if (ReaccionaEstimulo(false)) return;
    if (fase == kFaseAcercarse) {
        const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        // A failed walk chats where it stopped.
        if (mov != GestorMovimiento::HECHO && mov != GestorMovimiento::FALLIDO) return;
        SetFaseCharla(kFaseCharlar);
        Avisa(companeroCharla.GetBicho(), kMsjCharla, 0);
        IniciaAnimAccion(FindIdAnimacion("ECHAR_CHARLA"), 1);
        return;
    }
    if (fase != kFaseCharlar || !AnimTerminada(reproductorAnim.get())) return;
    Avisa(companeroCharla.GetBicho(), kMsjTermina, 0);
    // Set before the action is left, so that SalCharla does not send 115 a second time.
    charlaTerminada = 1;
    AbandonaAccion();
}

// The way out for interrupted chats as well: if ActualizaCharla has not closed the chat, the
// partner gets 115 from here, whether he was still being approached or already talking. In another
// phase he is told nothing.
void ComporAlemanScript::SalCharla() {
    using namespace charla_aleman;
    if (bicho) bicho->flagsControl &= ~kControlCharla;
    if (fase != kFaseAcercarse && fase != kFaseCharlar) return;
    if (!charlaTerminada) Avisa(companeroCharla.GetBicho(), kMsjTermina, 0);
    if (fase == kFaseCharlar) ParaAnimAccionSiHay();
}

// ---- the chat of action 21 ----

void ComporAlemanScript::IniciaCharla2(const Objetivo& companero) {
    using namespace charla_aleman;
    const Objetivo c(companero);
    if (SalModo(0) == 1) {
        companeroCharla2.SetBichoPos(c.GetBicho(), c.GetPosicion());
        modoPendiente = MSA_ACCION, accionPendiente = kAccionCharla2;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionCharla2, 0);
    companeroCharla2.SetBichoPos(c.GetBicho(), c.GetPosicion());
    charlaTerminada2 = 0;
    Bicho* otro = companeroCharla2.GetBicho();
    // Message 116 carries the soldier himself, unlike 113, so this chat needs his entity as well
    // as the partner.
    if (!bicho || !otro) return AbandonaAccion();
    Avisa(otro, kMsjEmpieza2, reinterpret_cast<intptr_t>(bicho));
    // Near means touching volumes for a soldier who may leave his place, and a squared distance
    // below 90000 for one who may not: at 299 units the value is 89401 and he turns to the
    // partner, at 300 it is 90000 and counts as far.
    const bool lejos = PuedeMoverse() ? !TestContactoVolumenes(bicho, otro, kTipoMovCharla)
                                      : !(Distancia2BichoPos(bicho, companeroCharla2.GetPosicion()) < kLejos2);
    if (lejos) {
        SetFaseCharla(kFaseAcercarse2);
        if (modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
        if (gestorMovimiento)
            gestorMovimiento->GoToBicho(otro, kVelocidadCarrera, 1, 0, kAproximacion, kTipoMovCharla, kFlagsCamino);
        // kFaseAcercarse2 covers both the walk and the turn. This mark tells ActualizaCharla2
        // whether to ask the gestorMovimiento or the vigilador.
        andandoHaciaCompanero = 1;
        return;
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (TestAnguloBicho(bicho, otro, kGradosDeFrente)) return EmpiezaCharla2();
    SetFaseCharla(kFaseAcercarse2);
    andandoHaciaCompanero = 0;
    MiraCompanero2();
}

// Used for a partner who is already near and again when the walk ends. The partner's present
// position is taken each time, and the turn is given up if it lies outside the soldier's own
// scene.
void ComporAlemanScript::MiraCompanero2() {
    using namespace charla_aleman;
    Bicho* otro = companeroCharla2.GetBicho();
    Objetivo mirado;
    if (otro) mirado.SetBichoPos(otro, PosMundo{otro->pos[0], otro->pos[1], otro->pos[2], otro->poligono});
    if (otro && vigilador && EnEscenarioPropio(mirado.GetPosicion()))
        vigilador->MirarBicho(mirado, kMirarCompanero);
    else
        AbandonaAccion();
}

// If a chat is already running, SalCharla2 closes it first, including its 115 if that was still
// owed. The motor flag is cleared after SetFaseCharla, which may just have set it. Message 114
// carries the soldier here, whereas the chat of action 20 sends 0.
void ComporAlemanScript::EmpiezaCharla2() {
    using namespace charla_aleman;
    if (fase == kFaseCharlar2) SalCharla2();
    SetFaseCharla(kFaseCharlar2);
    if (bicho) bicho->SetMotorFlag(0);
    Avisa(companeroCharla2.GetBicho(), kMsjCharla, reinterpret_cast<intptr_t>(bicho));
    IniciaAnimAccion(FindIdAnimacion("ECHAR_CHARLA"), 1);
}

void ComporAlemanScript::ActualizaCharla2() {
    using namespace charla_aleman;
    if (ReaccionaEstimulo(false)) return;
    // Tells the partner and marks the chat as over before leaving, so SalCharla2 does not repeat
    // the message.
    auto abandona = [this] {
        Avisa(companeroCharla2.GetBicho(), kMsjTermina, 0);
        charlaTerminada2 = 1;
        AbandonaAccion();
    };
    if (fase == kFaseCharlar2) {
        if (AnimTerminada(reproductorAnim.get())) abandona();
        return;
    }
    if (fase != kFaseAcercarse2) return;
    if (andandoHaciaCompanero) {
        const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        // Unlike the chat of action 20, which goes on where a failed walk stopped, this one is
        // called off.
        if (mov == GestorMovimiento::FALLIDO) return abandona();
        if (mov != GestorMovimiento::HECHO) return;
        // Cleared before looking at the partner, so the next tick reads the vigilador's result and
        // not the finished walk again.
        andandoHaciaCompanero = 0;
        return MiraCompanero2();
    }
    const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 2;
    if (clase == 1) return EmpiezaCharla2();
    if (clase == 2) abandona();
}

// Does nothing beyond clearing the control bit unless the chat had begun. From kFaseCharlar2 it
// sends the 115 still owed, stops the animation and gives back the motor flag that EmpiezaCharla2
// took.
void ComporAlemanScript::SalCharla2() {
    using namespace charla_aleman;
    if (bicho) bicho->flagsControl &= ~kControlCharla;
    if (fase != kFaseCharlar2) return;
    if (!charlaTerminada2) Avisa(companeroCharla2.GetBicho(), kMsjTermina, 0);
    ParaAnimAccionSiHay();
    if (bicho) bicho->SetMotorFlag(1);
}
