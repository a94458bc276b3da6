// The posture change step: the target posture and lying flag of each order, the wait for the
// movement manager and the saved state and posture.
#include "Juego/AccionesScript/ASCambiarPostura.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// The owner's lying flag in its state word.
constexpr uint32_t kFlagTumbadoAS = 0x80;

} // namespace

int ASCambiarPostura::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo);
}

void ASCambiarPostura::Libera() {
    LimpiaPropios();
    AccionScript::Libera();
}

bool ASCambiarPostura::ProcesaOrden(const Orden& o) {
    // Target posture, then the lying flag: 1 set, 0 cleared, -1 unchanged.
    int32_t destino = 0, tumbado = -1;
    // Without an owner this is false; the order is still recognised and taken below.
    const bool tumbadoAhora = bicho && (bicho->flagsEstado & kFlagTumbadoAS);
    switch (o.tipo) {
        case 23: destino = EL_AGACHADO, tumbado = 1; break;
        case 24:
        case 144: destino = EL_NORMAL, tumbado = 0; break;
        case 25:
            // Order 25 is a toggle: a lying owner goes to EL_NORMAL and loses the flag, any other
            // goes to EL_AGACHADO and gains it.
            destino = tumbadoAhora ? EL_NORMAL : EL_AGACHADO;
            tumbado = tumbadoAhora ? 0 : 1;
            break;
        case 145: destino = EL_TUMBADO, tumbado = 1; break;
        // This order and 147 leave tumbado at -1, so the owner's lying flag stays as it was.
        case 146: destino = EL_ARRODILLADO; break;
        case 147: destino = EL_PARAPETADO_ABAJO; break;
        case 148: destino = EL_PARAPETADO_DE_PIE, tumbado = 0; break;
        default: return false;
    }
    // Comes after the switch so that orders of other kinds are still refused during a change.
    if (estado == 1 || !bicho || !compor) return true;
    // The flag changes when the change starts, not when it ends, so it already holds the new value
    // while the movement runs.
    if (tumbado == 1) bicho->flagsEstado |= kFlagTumbadoAS;
    if (tumbado == 0) bicho->flagsEstado &= ~kFlagTumbadoAS;
    compor->CambiarPosturaHacia(destino, nullptr);
    bicho->accionEnCurso = 1;
    estado = 1;
    // Kept so that Terminar can force this posture if the change is cut short.
    postura = destino;
    return true;
}

void ASCambiarPostura::UpdateActiva() {
    ClearOcupado();
    if (estado != 1 || !compor) return;
    const int32_t e = compor->GetEstadoMovimiento();
    if (e == GestorMovimiento::HECHO) {
        // Only a completed change makes this call; a failed one just ends the step.
        SelectBicho(bicho, 4);
        Terminar(TERMINA_AS_PROPIA);
    } else if (e == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_AS_PROPIA);
    }
}

void ASCambiarPostura::Terminar(int32_t) {
    // UpdateActiva calls this once the movement is done or failed, so the block is for an end that
    // comes from elsewhere in mid-change. The owner then takes the target posture at once instead
    // of staying between two.
    if (compor && compor->GetEstadoMovimiento() == GestorMovimiento::EN_CURSO) {
        compor->Stop();
        compor->CambiarPosturaYa(postura);
    }
    if (bicho) bicho->accionEnCurso = 0;
    estado = 0;
}

void ASCambiarPostura::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (estado == 1) e.p.flagsModos |= 0x2000;
}

int ASCambiarPostura::SerializaPropios(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, postura);
    return s->HayError() ? 1 : 0;
}
