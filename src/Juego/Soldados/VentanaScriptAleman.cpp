// The soldier's posture at a window, a script instruction: he walks to the window, looks at it,
// steps into it facing out and takes the side or low posture; then the script goes on.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace ventana_script_aleman {

constexpr int32_t kInstruccionVentana = 11;
enum : int32_t { FASE_ANDAR = 5, FASE_MIRAR = 6, FASE_POSTURA = 7 };
constexpr uint32_t kControlApuntandoVentana = 0x400;
constexpr uint32_t kMediaVuelta = 0x80000000u;
constexpr int32_t kTipoMovimientoVentana = 7;
constexpr uint32_t kOpcionesMovimientoVentana = 75;

} // namespace ventana_script_aleman

void ComporAlemanScript::SetFaseVentana(int32_t nuevaFase) {
    using namespace ventana_script_aleman;
    if (bicho) bicho->flagsControl &= ~kControlApuntandoVentana;
    SetFaseInstruccion(nuevaFase);
}

void ComporAlemanScript::IniciaVentana(int32_t postura, Bicho* ventana) {
    using namespace ventana_script_aleman;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccionVentana;
        posturaVentana = postura;
        ventanaScript.SetBicho(ventana);
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccionVentana, 0);
    ventanaScript.SetBicho(ventana);
    posturaVentana = postura;
    SetFaseVentana(FASE_ANDAR);
    // A window gone (or never named) skips the instruction.
    if (!ventanaScript.HasBicho()) {
        ContinuaScript();
        return;
    }
    if (gestorMovimiento)
        gestorMovimiento->GoToPos(ventanaScript.GetPosicion(), kVelocidadAndar, 0, 0, 0, kTipoMovimientoVentana,
                                  kOpcionesMovimientoVentana);
}

void ComporAlemanScript::ActualizaVentana() {
    using namespace ventana_script_aleman;
    if (ReaccionaEstimulo(true)) return;
    Bicho* ventana = ventanaScript.GetBicho();
    if (!ventana) {
        ContinuaScript();
        return;
    }
    const PosMundo& pos = ventanaScript.GetPosicion();
    switch (faseInstruccion) {
        case FASE_ANDAR: {
            const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (e != GestorMovimiento::HECHO && e != GestorMovimiento::FALLIDO) return;
            SetFaseVentana(FASE_MIRAR);
            // A window outside his scenario skips the posture: leaving the action would walk back
            // and run the same instruction again.
            if (!EnEscenarioPropio(pos)) {
                ContinuaScript();
                return;
            }
            if (vigilador) vigilador->MirarPos(pos, 0);
            return;
        }
        case FASE_MIRAR: {
            // Turned to the window, or it cannot be turned to.
            const uint32_t vista = vigilador ? vigilador->GetEstado() : Vigilador::MIRANDO_POS;
            if (vista != Vigilador::MIRANDO_POS && vista != Vigilador::POS_INALCANZABLE) return;
            if (bicho) {
                const float p[3] = {pos.x, pos.y, pos.z};
                bicho->Teleporta(p, ventana->angulo + kMediaVuelta, ventana->escenario, pos.poligono, 0);
            }
            SetFaseVentana(FASE_POSTURA);
            if (gestorMovimiento) gestorMovimiento->CambiarPostura(posturaVentana, ventana);
            return;
        }
        case FASE_POSTURA: {
            const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (e != GestorMovimiento::HECHO && e != GestorMovimiento::FALLIDO) return;
            RefSegura::Set(&ventanaAsomado, ventana);
            ContinuaScript();
            return;
        }
        default: return;
    }
}
