// The enemy soldier's short alert: he walks to a point, looks round alerted and goes back to what
// he was doing.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace alerta_aleman {

constexpr int32_t kAccionAlerta = 38;
constexpr int32_t kFaseAndando = 134;
constexpr int32_t kFaseMirando = 135;
constexpr int32_t kEstimuloPropiaPos = 51;
constexpr int32_t kTicksSinPropiaPos = 1000;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicadorAlerta = 15;

} // namespace alerta_aleman

void ComporAlemanScript::IniciaAlertaBreve(const PosMundo& pos) {
    using namespace alerta_aleman;
    if (SalModo(0) == 1) {
        posAlerta = pos;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionAlerta;
        PosponCambio(1);
        return;
    }
    // Stimulus 51 gets its countdown of 1000 here, and again if the walk fails.
    if (sentidos) sentidos->SetCuentaAtras(kEstimuloPropiaPos, kTicksSinPropiaPos);
    posAlerta = pos;
    EntraAccion(kAccionAlerta, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseAndando);
    if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~0x10u;
    if (gestorMovimiento)
        gestorMovimiento->GoToPos(posAlerta, 3.0f, 0, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                  GestorMovimiento::kFlagsMovimientoDefecto);
}

void ComporAlemanScript::ActualizaAlertaBreve() {
    using namespace alerta_aleman;
    if (ReaccionaEstimulo(false)) return;
    if (fase == kFaseAndando) {
        // Without a movement manager the walk counts as failed, so the action ends instead of
        // waiting for an arrival that cannot come. States other than HECHO and FALLIDO leave the
        // phase as it is.
        const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
        if (e == GestorMovimiento::HECHO) {
            SetFase(kFaseMirando);
            if (vigilador) vigilador->Alertar();
            if (bicho) bicho->SetIndicador(kIndicadorAlerta);
            indicadorVisible = 1, indicadorFijo = 0, ticksIndicador = kTicksIndicadorAlerta;
        } else if (e == GestorMovimiento::FALLIDO) {
            if (sentidos) sentidos->SetCuentaAtras(kEstimuloPropiaPos, kTicksSinPropiaPos);
            AbandonaAccion();
        }
    } else if (fase == kFaseMirando) {
        // With no vigilador the class is taken as 1, which ends the alert; a class of 0 keeps him
        // looking.
        const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
        if (clase == 1 || clase == 2) {
            // Put out only while still marked visible, so an indicator already gone is not set to
            // 0 a second time.
            if (indicadorVisible && bicho) bicho->SetIndicador(0);
            indicadorVisible = 0;
            AbandonaAccion();
        }
    }
}

// Starts the action with the given number at a point: 38, 39 and 30 are the numbers that
// IniciaAlertaBreve, IniciaDarAlarma and IniciaArmaEstaticaPos store when they are postponed.
// PreparaAccion runs before the number is looked at, so a false result, for a number without a
// case, still leaves its effects behind.
bool ComporAlemanScript::IniciaAccionPos(int32_t numero, const PosMundo& pos) {
    PreparaAccion();
    switch (numero) {
        case 17: IniciaMirarRuido(pos); return true;
        case 22: IniciaAcudirRuido(pos); return true;
        case 23: IniciaAcudirRuidoFuente(pos); return true;
        case 38: IniciaAlertaBreve(pos); return true;
        case 39: IniciaDarAlarma(pos); return true;
        case 30: IniciaArmaEstaticaPos(pos); return true;
        default: return false;
    }
}
