// The soldier's watch from a firing post, a script instruction: while the cable or transfer he
// uses lets him, he raises his weapon, fires short bursts straight ahead and waits between them.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <limits>

namespace vigilar_zona_aleman {

// IniciaVigilarZona sets the length of the watch and the first phase, and ActualizaVigilarZona
// drives a loop: sweeping, waiting, raising the weapon, firing, and then waiting again or lowering
// it. TieneCable decides whether he leaves the sweep and whether he may go on firing. The weapon
// phases move on only when the disparador reports that its step is over. The watch time runs
// beside the loop and ends the instruction in the sweeping or waiting phase.
constexpr int32_t kInstruccionVigilarZona = 14;
enum : int32_t { FASE_BARRER = 8, FASE_ESPERAR = 9, FASE_BAJAR = 10, FASE_RAFAGA = 11, FASE_LEVANTAR = 12 };
constexpr uint32_t kControlApuntando = 0x400;

} // namespace vigilar_zona_aleman

// The transfer is asked only when there is no loaded cable; either one is enough.
bool ComporAlemanScript::TieneCable(const Bicho* b) {
    if (!b) return false;
    if (const Cable* c = b->GetCable(); c && c->IsCargado()) return true;
    const Transfer* t = b->GetTransfer();
    return t && t->IsCargado();
}

void ComporAlemanScript::SetFaseVigilarZona(int32_t nuevaFase) {
    using namespace vigilar_zona_aleman;
    if (bicho) bicho->flagsControl &= ~kControlApuntando;
    SetFaseInstruccion(nuevaFase);
    if (!vigilador) return;
    // Sweeping starts a new look order and lowering the weapon keeps the current one. The other
    // phases reset the view.
    if (nuevaFase == FASE_BARRER)
        vigilador->Barrer();
    else if (nuevaFase != FASE_BAJAR)
        vigilador->ResetVista();
}

void ComporAlemanScript::IniciaVigilarZona(int32_t ticks) {
    using namespace vigilar_zona_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccionVigilarZona;
        ticksVigilancia = ticks;
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccionVigilarZona, 0);
    // A negative length means a watch without end. ticksVigilancia is then left as it was, since
    // the tests on it check vigilanciaSinFin first.
    vigilanciaSinFin = ticks < 0 ? 1 : 0;
    if (ticks >= 0) ticksVigilancia = ticks;
    if (disparador) disparador->SetModoRafaga(kModoRafagaScript);
    if (bicho) {
        bicho->SetMotorFlag(0);
        bicho->ApplyOpcionModelo();
    }
    if (TieneCable(bicho)) {
        SetFaseVigilarZona(FASE_ESPERAR);
        ticksSubfaseVigilancia = 1 + aleatorio.Next() % 5;
    } else {
        SetFaseVigilarZona(FASE_BARRER);
    }
}

void ComporAlemanScript::ActualizaVigilarZona() {
    using namespace vigilar_zona_aleman;
    if (ReaccionaEstimulo(true)) return;
    const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
    const bool cable = TieneCable(bicho);
    auto espera = [this](int32_t ticks) {
        SetFaseVigilarZona(FASE_ESPERAR);
        ticksSubfaseVigilancia = ticks;
    };
    auto baja = [this] {
        SetFaseVigilarZona(FASE_BAJAR);
        if (disparador) disparador->Bajar();
    };
    switch (faseInstruccion) {
        case FASE_BARRER:
            if (cable) espera(1 + aleatorio.Next() % 5);
            break;
        case FASE_ESPERAR:
            // With a wait of 3, three updates bring it to 0 and the fourth raises the weapon, or
            // goes back to sweeping if the cable is gone.
            if (ticksSubfaseVigilancia < 1) {
                if (cable) {
                    SetFaseVigilarZona(FASE_LEVANTAR);
                    PreparaArma();
                } else {
                    SetFaseVigilarZona(FASE_BARRER);
                }
            }
            // The count may pass below 0, and the floor keeps the subtraction from overflowing.
            if (ticksSubfaseVigilancia > std::numeric_limits<int32_t>::min()) ticksSubfaseVigilancia--;
            break;
        case FASE_BAJAR:
            if (disparo == Disparador::DISP_BAJADO) {
                if (cable)
                    espera(aleatorio.GetRango(5, 15));
                else
                    SetFaseVigilarZona(FASE_BARRER);
            }
            break;
        case FASE_RAFAGA:
            if (disparo != Disparador::DISP_TERMINADO && disparo != Disparador::DISP_PERDIDO) break;
            // Once the watch time is over he lowers the weapon after the current shot, even with
            // shots left in the burst.
            if (vigilanciaSinFin || ticksVigilancia > 0) {
                // The value before the subtraction is the one tested. A burst of 3 fires once on
                // leaving the raising phase and again at 3 and at 2, then stops at 1: three shots.
                // Losing the cable cuts it short.
                const int32_t quedaban = disparosRafaga;
                if (disparosRafaga > std::numeric_limits<int32_t>::min()) disparosRafaga--;
                if (quedaban >= 2 && cable) {
                    if (disparador) disparador->DispararAlFrente();
                } else if (!bicho || !bicho->estadoLogico || bicho->estadoLogico->actual == 0) {
                    // Standing, he keeps the weapon up for the next burst.
                    espera(5 + aleatorio.Next() % 11);
                } else {
                    baja();
                }
            } else {
                baja();
            }
            break;
        case FASE_LEVANTAR:
            if (disparo == Disparador::DISP_LEVANTADO) {
                SetFaseVigilarZona(FASE_RAFAGA);
                // With both ends included and even odds, a single shot comes up two times in
                // three, and two or three shots one time in six each.
                disparosRafaga = aleatorio.GetRango(1, 2) == 1 ? 1 : aleatorio.GetRango(1, 3);
                if (disparador) disparador->DispararAlFrente();
            }
            break;
        default: break;
    }
    if (vigilanciaSinFin || instruccion != kInstruccionVigilarZona) return;
    // Time running out does not interrupt the weapon phases: the count goes on below 0 until he is
    // sweeping or waiting again. A length of 0 starting in the waiting phase ends on the first
    // update.
    if (ticksVigilancia <= 0 && faseInstruccion != FASE_BAJAR && faseInstruccion != FASE_RAFAGA &&
        faseInstruccion != FASE_LEVANTAR) {
        ContinuaScript();
        return;
    }
    if (ticksVigilancia > std::numeric_limits<int32_t>::min()) ticksVigilancia--;
}
