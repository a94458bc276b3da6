// The walking and guiding steps.
#include "Juego/AccionesScript/ASGoTo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// A floor polygon that links to a transfer.
constexpr uint32_t kPoligonoEnlaceTransferAS = 0x800000;

} // namespace

int ASGoTo::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo);
}

void ASGoTo::Anda(const Orden& o, bool informa) {
    // A walk order is dropped while a stop is under way; the step must get back to REPOSO first.
    // While walking, a new order is accepted and replaces the destination.
    if (estado == PARANDO) return;
    PosMundo destino;
    // The null tests come first because the position check receives the owner; destino is used
    // only when that check succeeds.
    if (!bicho || !compor || !GetPosicionAdmisible(PosOrdenAS(o), bicho, destino)) {
        if (informa) AccionScript::SelectBicho(bicho, 3);
        // A destination that is not admissible also ends a walk already under way, since Terminar
        // stops the movement.
        Terminar(TERMINA_AS_PROPIA);
        return;
    }
    bicho->accionEnCurso = 1;
    compor->IrAPos(destino, o.valor == 1, compor->GetPosturaSegunEstado(), 0);
    estado = ANDANDO;
    if (informa) AccionScript::SelectBicho(bicho, 1);
}

bool ASGoTo::ProcesaOrden(const Orden& o) {
    switch (o.tipo) {
        case 20: Anda(o, true); return true;
        case 21:
            // The order is taken in every state but acts only on a walk. The step stays busy until
            // UpdateActiva sees the movement done.
            if (estado == ANDANDO) DetieneAndar(estado, PARANDO);
            return true;
        default: return false;
    }
}

void ASGoTo::UpdateActiva() {
    ClearOcupado();
    // Read once, before the branches, because Terminar stops the movement.
    const int32_t e = EstadoMovimiento();
    if (estado == ANDANDO) {
        if (e == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_AS_PROPIA);
        } else if (e == GestorMovimiento::HECHO) {
            PoligonoSuelo* pol = bicho ? bicho->poligono : nullptr;
            // Only a completed walk that ends on a linking polygon uses the transfer; a failed one
            // does not.
            if (pol && (pol->flags & kPoligonoEnlaceTransferAS)) {
                // Set before the motor call, whose arguments are empty and so do not name the
                // polygon.
                bicho->SetReferencia2(pol);
                if (bicho->motor) bicho->motor->UsarTransferPoligono(ArgsMotor{});
            }
            Terminar(TERMINA_AS_PROPIA);
        }
    } else if (estado == PARANDO && e == GestorMovimiento::HECHO) {
        Terminar(TERMINA_AS_PROPIA);
    }
}

void ASGoTo::Terminar(int32_t) {
    if (compor) compor->Stop();
    if (bicho) bicho->accionEnCurso = 0;
    // Back in REPOSO, so Anda accepts orders again even if the step was stopping.
    estado = REPOSO;
}

int ASGoTo::SerializaPropios(int grabar, StreamGrabacion* s) {
    if (SerializaEtiquetaAS(grabar, s)) return 1;
    s->SerializaInt32(grabar, estado);
    // The second label closes the block, so the state is enclosed by a label on each side.
    if (SerializaEtiquetaAS(grabar, s)) return 1;
    // Checked only on loading, where the number comes from the stream; any value other than the
    // three states marks the stream as failed.
    if (!grabar && estado != REPOSO && estado != ANDANDO && estado != PARANDO) {
        s->MarcaError("walking step state out of range");
        return 1;
    }
    return 0;
}

bool ASGuia::ProcesaOrden(const Orden& o) {
    switch (o.tipo) {
        case 20:
            // A movement still waiting for the motor is stopped before the new walk is asked for;
            // one that is not waiting is left for Anda to replace.
            if (compor && compor->IsEsperandoMotor()) compor->Stop();
            Anda(o, false);
            return true;
        case 160:
        case 161:
            // The event goes to the entity the order refers to, not to the owner: order 160 sends
            // 118 and order 161 sends 120. Without a reference the order is still taken, with no
            // effect.
            if (Bicho* guiado = o.GetRef<Bicho>(0)) guiado->NotifyEvento(o.tipo == 160 ? 118 : 120, 0);
            return true;
        default: return ASGoTo::ProcesaOrden(o);
    }
}

void ASGuia::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    // Done and failed end the step alike, whether walking or stopping, and arriving on a linking
    // polygon does not use its transfer as it does in ASGoTo.
    if (estado != REPOSO && (e == GestorMovimiento::HECHO || e == GestorMovimiento::FALLIDO))
        Terminar(TERMINA_AS_PROPIA);
}
