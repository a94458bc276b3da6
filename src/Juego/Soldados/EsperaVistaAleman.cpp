// The enemy soldier watching an enemy before he takes him in: the sighting delay of a soldier not
// yet alerted, and the keep-watching look at a target while it stays in sight.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace espera_vista_aleman {

// Holds the soldier's gaze on a target in two separate actions. The wait, entered by
// IniciaEsperaVista, ends in AlertaSoldado when its delay runs out, when the senses ask for no
// wait or when the enemy is near; it ends in AbandonaAccion when stimuli stop coming. The look
// entered by IniciaSeguirMirando goes on while VeObjetivo holds. Each action keeps its own target,
// in objetivoAvistado and objetivoMirado.
constexpr int32_t kAccionEsperaVista = 33;
constexpr int32_t kAccionSeguirMirando = 26;
constexpr int32_t kFaseEsperaVista = 110;
constexpr int32_t kFaseSeguirMirando = 87;
constexpr uint32_t kMirarDisparando = 146;
constexpr int32_t kTicksSinEstimulo = 5;
// An enemy closer than 200 units cuts the delay short.
constexpr float kDistanciaCorteCuad = 40000.0f;
constexpr int32_t kTicksSeguirMirando = 125;
constexpr int32_t kTicksSeguirMirandoVisto = 50;
constexpr uint32_t kControlApuntando = 0x400;

bool EsLejano(int32_t tipo) { return tipo == 10 || tipo == 11; }

} // namespace espera_vista_aleman

void ComporAlemanScript::IniciaEsperaVista(const Objetivo& objetivo) {
    using namespace espera_vista_aleman;
    // Stored before the exit, so that a postponed start still has its target.
    objetivoAvistado.CopyBicho(Objetivo(objetivo));
    if (SalModo(1) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionEsperaVista;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionEsperaVista, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseEsperaVista);
    if (vigilador) vigilador->MirarBicho(objetivoAvistado, kMirarDisparando);
    ticksEsperaVista = Sentidos::GetEsperaModoFacil();
    ticksSinEstimulo = kTicksSinEstimulo;
}

void ComporAlemanScript::ActualizaEsperaVista() {
    using namespace espera_vista_aleman;
    bool alertar = false;
    // With a delay of 30 the 30th update alerts him. A delay of 0 is not counted, so then only the
    // other causes can alert him.
    if (ticksEsperaVista > 0 && --ticksEsperaVista == 0) alertar = true;
    if (sentidos && sentidos->sinEspera) alertar = true;
    if (sentidos && !sentidos->pendientes.IsVacia()) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        ticksSinEstimulo = kTicksSinEstimulo;
        // Kinds 10 and 11 keep the wait going; other kinds go to the general reaction, which ends
        // this update if it acts.
        if (!EsLejano(e.tipo)) {
            if (ReaccionaEstimulo(true)) return;
        } else {
            if (vigilador) vigilador->MirarBicho(objetivoAvistado, kMirarDisparando);
            // Squared distances are compared: 199 units give 39601 and alert him, exactly 200 does
            // not.
            if (Distancia2Bichos(bicho, objetivoAvistado.GetBicho()) < kDistanciaCorteCuad) alertar = true;
        }
    } else if (--ticksSinEstimulo <= 0) {
        // The fifth update in a row without a stimulus ends the wait, since a pending one sets the
        // count back to 5. This returns before the alert, even if the delay ran out in the same
        // update.
        AbandonaAccion();
        return;
    }
    if (alertar) AlertaSoldado();
}

void ComporAlemanScript::SalEsperaVista() {
    if (vigilador) vigilador->ResetVista();
    if (sentidos) sentidos->SetModoVista(sentidos->modoVista);
}

void ComporAlemanScript::IniciaSeguirMirando(const Objetivo& objetivo) {
    using namespace espera_vista_aleman;
    // Copied before the exit, which could change the target if the argument refers to a member.
    const Objetivo o(objetivo);
    SalModo(0);
    EntraAccion(kAccionSeguirMirando, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    objetivoMirado.CopyBicho(o);
    if (bicho) bicho->flagsControl &= ~kControlApuntando;
    SetFase(kFaseSeguirMirando);
    ticksSeguirMirando = kTicksSeguirMirando;
    if (vigilador) vigilador->MirarBicho(objetivoMirado, kMirarDisparando);
}

void ComporAlemanScript::ActualizaSeguirMirando() {
    using namespace espera_vista_aleman;
    // He does not react while a shot is busy. The phase is checked next because the call may have
    // moved him to another one and still returned false.
    if (!DisparoOcupado() && ReaccionaEstimulo(false)) return;
    if (fase != kFaseSeguirMirando) return;
    if (ticksSeguirMirando > 0) {
        if (VeObjetivo(objetivoMirado))
            ticksSeguirMirando = kTicksSeguirMirandoVisto;
        else
            AbandonaAccion();
        return;
    }
    ticksSeguirMirando--;
    const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
    if (clase == 1 || clase == 2) AbandonaAccion();
}

void ComporAlemanScript::SalSeguirMirando() {
    using namespace espera_vista_aleman;
    if (bicho) bicho->flagsControl &= ~kControlApuntando;
}
