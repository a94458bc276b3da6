// The parachute jump: the start of the descent and its end when the motor lands or fails.
#include "Juego/AccionesUsuario/AUSaltarParacaidas.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "utils/StreamGrabacion.h"

bool AUSaltarParacaidas::OnEvento(const Orden& o) {
    if (o.tipo != V_VE_A_PUNTO_EN_PARACAIDAS) return false;
    if (ServiciosPartida* s = GetServiciosPartida()) s->ReiniciaElementoRadioParacaidas();
    if (!bicho || !compor || !compor->IniciaParacaidas()) {
        Terminar(TERMINA_PROPIA);
        return true;
    }
    compor->SetAccionEnCurso(1);
    const float punto[3] = {o.GetFloat(0), o.GetFloat(4), o.GetFloat(8)};
    // The motor fails at once when no polygon lies under the point; the next tick ends the descent.
    if (bicho->motor) bicho->motor->DescenderEnParacaidas(punto, o.GetRef<PoligonoSuelo>(12));
    ID_ANIMACION(CAYENDO_PARACAIDAS);
    compor->StartAnim(CAYENDO_PARACAIDAS);
    estado = DESCENDIENDO;
    return true;
}

int AUSaltarParacaidas::Update() {
    if (estado == DESCENDIENDO) {
        const int32_t m = bicho && bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
        if (m == Motor::ESTADO_HECHO || m == Motor::ESTADO_FALLIDO) {
            if (compor) compor->TerminaParacaidas();
            Terminar(TERMINA_PROPIA);
            // The byte is cleared as every other action does when it ends.
            if (compor) compor->SetAccionEnCurso(0);
        }
    }
    LimpiaMarca();
    return 0;
}

void AUSaltarParacaidas::Terminar(int32_t razon) {
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        compor->StopMovimiento();
    }
    estado = REPOSO;
}

int AUSaltarParacaidas::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        return estado < REPOSO || estado > DESCENDIENDO;
    });
}
