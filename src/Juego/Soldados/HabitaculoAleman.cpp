// The soldier getting into a compartment by script (instruction kind 19): the walk up to it, then
// seated inside, the script going on.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

namespace habitaculo_aleman {

enum : int32_t { kFaseAndar = 22, kFaseDentro = 23 };
constexpr int32_t kInstruccion = 19;
constexpr uint32_t kSentadoPorScript = 0x2000000;
constexpr float kVelocidad = 3.0f;
constexpr int32_t kTipoMovimiento = 7;
constexpr int32_t kFlagsMovimiento = 75;

} // namespace habitaculo_aleman

void ComporAlemanScript::IniciaEntraEnHabitaculo(Bicho* compartimento) {
    using namespace habitaculo_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccion;
        RefSegura::Set(&habitaculoEntrada, compartimento);
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccion, 0);
    RefSegura::Set(&habitaculoEntrada, compartimento);
    SetFaseEntraEnHabitaculo(kFaseAndar, false);
}

void ComporAlemanScript::CierraFaseEntraEnHabitaculo() {
    using namespace habitaculo_aleman;
    if (faseInstruccion == kFaseAndar) {
        if (gestorMovimiento) gestorMovimiento->Stop();
    } else if (faseInstruccion != kFaseDentro) {
        AbandonaAccion();
    }
}

void ComporAlemanScript::SetFaseEntraEnHabitaculo(int32_t nuevaFase, bool cerrar) {
    using namespace habitaculo_aleman;
    if (cerrar) CierraFaseEntraEnHabitaculo();
    SetFaseInstruccion(nuevaFase);
    if (nuevaFase == kFaseAndar) {
        if (bicho && bicho->dentroDe) {
            SetFaseEntraEnHabitaculo(kFaseDentro, false);
            return;
        }
        Bicho* destino = GetObjetivo<Bicho>(habitaculoEntrada);
        // A compartment gone or refused at once skips the instruction: giving it up would run it
        // again at once, without end.
        if (!gestorMovimiento || !destino ||
            gestorMovimiento->GoToBicho(destino, kVelocidad, 0, 0, 0, kTipoMovimiento, kFlagsMovimiento) == 1)
            ContinuaScript();
    } else if (nuevaFase == kFaseDentro) {
        if (!ScriptEnMarcha()) return;
        script->Run();
        flags |= kSentadoPorScript;
        AbandonaAccion();
    }
}

void ComporAlemanScript::ActualizaEntraEnHabitaculo() {
    using namespace habitaculo_aleman;
    if (faseInstruccion == kFaseDentro) return;
    if (faseInstruccion != kFaseAndar) {
        AbandonaAccion();
        return;
    }
    if (ReaccionaEstimulo(true)) {
        scriptInterrumpido = 0;
        return;
    }
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    if (e == GestorMovimiento::HECHO) {
        Bicho* destino = GetObjetivo<Bicho>(habitaculoEntrada);
        if (bicho && bicho->interaccion && destino) bicho->interaccion->Start(destino, false);
        SetFaseEntraEnHabitaculo(kFaseDentro, true);
    } else if (e == GestorMovimiento::FALLIDO) {
        AbandonaAccion();
    }
}
