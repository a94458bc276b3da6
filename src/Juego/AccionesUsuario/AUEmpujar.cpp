// The push: approach, turn, the animation and the events 154, 153 and 155.
#include "Juego/AccionesUsuario/AUEmpujar.h"

#include "Juego/AccionesUsuario/AUAcuchillar.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

constexpr int32_t kOrdenEmpujar = 225;
constexpr int32_t kAproxEmpujar = 2;

} // namespace

int32_t AUEmpujar::IdAnim() {
    static const int32_t id = FindIdAnimacion("EMPUJAR");
    return id;
}

void AUEmpujar::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
}

// Asked again during the approach and at the end of the turn, because the victim may stop
// qualifying after the order was accepted.
bool AUEmpujar::Empujable() const {
    const Bicho* v = GetVictima();
    return AUAcuchillar::AdmiteCuerpoACuerpo(v);
}

// The stop order ends the action in any state, even in the middle of the push.
bool AUEmpujar::OnEvento(const Orden& o) {
    if (o.tipo == kOrdenEmpujar) {
        Inicia(o);
        return true;
    }
    if (o.tipo != kOrdenDejaDeIr) return false;
    Terminar(TERMINA_PROPIA);
    return true;
}

void AUEmpujar::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    Bicho* v = o.GetRef<Bicho>(0);
    // An order naming the character himself is treated as one without a victim.
    SetVictima(v == bicho ? nullptr : v);
    if (!Empujable()) {
        // Refused: the character hears nothing.
        SetVictima(nullptr);
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    if (IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxEmpujar) != 0) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    estado = APROXIMANDO;
    // The victim learns of the approach only once the walk has been accepted.
    GetVictima()->NotifyEvento(kEventoAproximacion, reinterpret_cast<intptr_t>(bicho));
    MarcaOrdenAceptada(bicho, 2);
}

int AUEmpujar::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    switch (estado) {
        case APROXIMANDO:
            // The victim is tested on each update of the approach, but during the turn only when
            // it completes.
            if (!Empujable() || fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                GirarHaciaPosDe(GetVictima());
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (fallido || (hecho && !Empujable())) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                compor->StartAnim(IdAnim());
                // The victim is told as the animation starts, not when it ends, so both reactions
                // run side by side. From here on Empujable is no longer asked.
                GetVictima()->NotifyEvento(kEventoEmpujado, reinterpret_cast<intptr_t>(bicho));
                estado = EMPUJANDO;
            }
            break;
        case EMPUJANDO:
            if (!AnimandoUnidad()) {
                // The state is already REPOSO when Terminar notifies the victim, so IsActiva
                // answers false during that event.
                estado = REPOSO;
                Terminar(TERMINA_PROPIA);
            }
            break;
        default: break;
    }
    return 0;
}

void AUEmpujar::Terminar(int32_t razon) {
    // The event must go out before Limpia drops the victim. ParaUnidad receives false only when
    // the reason is death.
    if (Bicho* v = GetVictima()) v->NotifyEvento(kEventoFin, reinterpret_cast<intptr_t>(bicho));
    ParaUnidad(razon != TERMINA_MUERTE);
    Limpia();
}

void AUEmpujar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // The bit is added to the word, keeping what the base has set there.
    e.SetPalabra(12, e.GetPalabra(12) | 0x400000);
}

int AUEmpujar::SerializaDatos(int grabar, StreamGrabacion* s) {
    // The lambda returns true for a bad record: a victim that fails to serialize or a state
    // outside the range. The state goes first in the stream, then the victim.
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        return SerializaVictima(grabar, s) || estado < REPOSO || estado > EMPUJANDO;
    });
}
