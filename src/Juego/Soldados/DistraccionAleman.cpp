// The enemy soldier distracted by an object: he looks at it for a while, and walks to or looks at
// the places its messages point him to.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/VariablesTipadas.h"

namespace distraccion_aleman {

// Keeps a soldier busy with an object that drives him through messages. MensajeDistraccion starts
// the action, or records an order and a place, and sets the mark distraccionAtendida;
// ActualizaMirarDistraido carries the order out on its next run and then clears the mark. An
// object that wants to hold him must therefore keep sending messages, since he leaves once the
// looking time is spent and no message has come since the last update. Refusals go back to the
// object as event 87.
constexpr int32_t kAccionDistraido = 3;
constexpr int32_t kEventoNoAhora = 87;
constexpr uint32_t kMirarBicho = 290;
constexpr uint32_t kMirarPos = 73;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr uint32_t kControlHostil = 0x2;
constexpr float kVelocidadAndar = 3.0f;

enum : int32_t { SIN_ORDEN = 0, ORDEN_MIRAR = 1, ORDEN_IR = 2 };
enum : int32_t { DISTRAIDO_QUIETO = 0, DISTRAIDO_ANDANDO = 1, DISTRAIDO_MIRANDO = 2 };

// The typed variable; without it (or negative) he looks for no time at all.
int32_t TicksMirando() {
    const int32_t t = GetVariableInt("TICKS_MIRANDO_DISTRAIDO");
    return t > 0 ? t : 0;
}

} // namespace distraccion_aleman

void ComporAlemanScript::RechazaDistraccion() {
    using namespace distraccion_aleman;
    if (Bicho* objeto = objetoDistraccion.GetBicho()) objeto->NotifyEvento(kEventoNoAhora, intptr_t(bicho));
}

void ComporAlemanScript::IniciaMirarDistraido(Bicho* objeto) {
    using namespace distraccion_aleman;
    // The object is stored before the change is postponed, so that the later start knows what to
    // look at.
    if (SalModo(0) == 1) {
        objetoDistraccion.SetBicho(objeto);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionDistraido;
        PosponCambio(1);
        return;
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    EntraAccion(kAccionDistraido, 0);
    faseDistraccion = DISTRAIDO_MIRANDO;
    // No looking time yet: the mark set by message 85 carries him over the first update, and the
    // next one ends the action unless another message has come.
    ticksDistraccion = 0;
    objetoDistraccion.SetBicho(objeto);
    if (objeto && EnEscenarioPropio(objetoDistraccion.GetPosicion())) {
        if (vigilador) vigilador->MirarBicho(objetoDistraccion, kMirarBicho);
    } else {
        AbandonaAccion();
    }
}

void ComporAlemanScript::ActualizaMirarDistraido() {
    using namespace distraccion_aleman;
    if (ReaccionaEstimuloFiltrado(true)) {
        RechazaDistraccion();
        distraccionAtendida = 0;
        return;
    }
    bool ordenHecha = false;
    // A look order counts only during a walk, while the walk order below is obeyed in every phase.
    // Either is cleared once obeyed, so it runs a single time.
    if (ordenDistraccion == ORDEN_MIRAR && faseDistraccion == DISTRAIDO_ANDANDO) {
        if (gestorMovimiento) gestorMovimiento->Stop();
        if (vigilador) {
            vigilador->ResetVista();
            vigilador->MirarPos(posDistraccion, kMirarPos);
        }
        ticksDistraccion = TicksMirando();
        ordenDistraccion = SIN_ORDEN;
        faseDistraccion = DISTRAIDO_MIRANDO;
        ordenHecha = true;
    } else if (ordenDistraccion == ORDEN_IR) {
        if (vigilador) vigilador->ResetVista();
        if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
        if (gestorMovimiento)
            gestorMovimiento->GoToPosYGirar(posDistraccion, kVelocidadAndar, 0, 0, 0,
                                            GestorMovimiento::kTipoMovimientoDefecto,
                                            GestorMovimiento::kFlagsMovimientoDefecto);
        ordenDistraccion = SIN_ORDEN;
        faseDistraccion = DISTRAIDO_ANDANDO;
        ordenHecha = true;
    }
    // A look order while already looking stays pending and changes nothing.
    if (!ordenHecha) {
        Bicho* objeto = objetoDistraccion.GetBicho();
        // An object with this flag set is attacked instead of watched. The test runs only in
        // updates that carried out no order, so an order delays it.
        if (objeto && (objeto->flagsControl & kControlHostil)) {
            objeto->NotifyEvento(kEventoNoAhora, intptr_t(bicho));
            distraccionAtendida = 0;
            IniciaAtacar(Objetivo(objetoDistraccion));
            return;
        }
        if (faseDistraccion == DISTRAIDO_ANDANDO) {
            const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            // Arrival and failure alike end the walk, and a missing movement handler counts as
            // failure; he then looks for the full time.
            if (e != GestorMovimiento::EN_CURSO) {
                ticksDistraccion = TicksMirando();
                faseDistraccion = DISTRAIDO_MIRANDO;
            }
        } else if (faseDistraccion == DISTRAIDO_MIRANDO) {
            if (ticksDistraccion > 0) ticksDistraccion--;
            // With 50 ticks the 50th update reaches 0 and he leaves, unless a message came since
            // the last one. Another message 85 does not refill the time, it only holds him at 0.
            if (ticksDistraccion <= 0 && !distraccionAtendida) {
                faseDistraccion = DISTRAIDO_QUIETO;
                ordenDistraccion = SIN_ORDEN;
                AbandonaAccion();
            }
        }
    }
    distraccionAtendida = 0;
}

// Messages 85 (an object distracts him), 90 (it moved: walk there) and 91 (look there).
bool ComporAlemanScript::MensajeDistraccion(int32_t evento, intptr_t parametro) {
    using namespace distraccion_aleman;
    // The parameter is a Bicho pointer for 85 and a PosMundo pointer for 90 and 91. True means the
    // message was handled, even when the object gets a refusal.
    if (evento == 85) {
        Bicho* objeto = reinterpret_cast<Bicho*>(parametro);
        auto noAhora = [&] {
            if (objeto) objeto->NotifyEvento(kEventoNoAhora, intptr_t(bicho));
        };
        if (EsAccionDeAlerta()) {
            noAhora();
            return true;
        }
        distraccionAtendida = 1;
        if ((muerte && muerte->GetEstadoVida() == 2) || modo == MSA_ESPERA_ARMA) {
            noAhora();
            return true;
        }
        // Already distracted: setting the mark above was enough, and the action is not restarted.
        if (modo == MSA_ACCION && accion == kAccionDistraido) return true;
        if (bicho && (bicho->flagsA & 0x8)) {
            PreparaAccion();
            IniciaMirarDistraido(objeto);
        } else {
            noAhora();
        }
        return true;
    }
    if (evento == 90 || evento == 91) {
        distraccionAtendida = 1;
        const PosMundo* pos = reinterpret_cast<const PosMundo*>(parametro);
        // There is room for one order, so a newer message replaces an older one not yet obeyed.
        // The place is copied, so the sender's pointer need not outlive the call.
        if (modo == MSA_ACCION && accion == kAccionDistraido && pos) {
            posDistraccion = *pos;
            ordenDistraccion = evento == 90 ? ORDEN_IR : ORDEN_MIRAR;
        }
        return true;
    }
    return false;
}
