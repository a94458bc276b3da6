// The enemy soldier's shrug: he stops, shrugs his shoulders in his posture and goes back to what he
// was doing.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

namespace encoger_aleman {

constexpr int32_t kAccionEncoger = 42;
constexpr int32_t kFaseEncoger = 145;

// The shrug of a posture: standing, kneeling, lying or crouched; -1 for the others.
int32_t AnimEncoger(const Bicho& b) {
    switch (b.estadoLogico ? b.estadoLogico->actual : -1) {
        case 0: return FindIdAnimacion("ENCOGER_HOMBROS");
        case 1: return FindIdAnimacion("ENCOGER_HOMBROS_ARROD");
        case 2:
        case 5: return FindIdAnimacion("ENCOGER_HOMBROS_TUMB");
        default: return -1;
    }
}

} // namespace encoger_aleman

void ComporAlemanScript::IniciaEncogerHombros() {
    using namespace encoger_aleman;
    if (modo == MSA_ACCION && accion == kAccionEncoger) return;
    if (SalModo(1) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionEncoger;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionEncoger, 0);
    SetFase(kFaseEncoger);
    if (gestorMovimiento) gestorMovimiento->Stop();
    const int32_t id = bicho ? AnimEncoger(*bicho) : -1;
    IniciaAnimAccion(id, 1);
}

void ComporAlemanScript::ActualizaEncogerHombros() {
    if (ReaccionaEstimulo(true)) return;
    if (animAccion != -1 && reproductorAnim && reproductorAnim->GetEstado() == ReproductorAnim::REPRODUCIENDO) return;
    AbandonaAccion();
}
