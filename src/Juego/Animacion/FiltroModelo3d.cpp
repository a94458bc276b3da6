// The binder base: the loaded flag, its save and the checked node indices of derived blocks.
#include "Juego/Animacion/FiltroModelo3d.h"

#include "utils/StreamGrabacion.h"

int FiltroModelo3d::Init(Representacion*) {
    Libera();
    cargado = 1;
    return 0;
}

uint8_t FiltroModelo3d::Libera() {
    const uint8_t antes = cargado;
    cargado = 0;
    return antes;
}

int FiltroModelo3d::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint8(grabar, cargado);
    return s->HayError() ? 1 : 0;
}

void FiltroModelo3d::SerializaNodo(int grabar, int32_t& nodo, StreamGrabacion* s) const {
    s->SerializaInt32(grabar, nodo);
    if (!grabar && (nodo < 0 || (limiteNodos >= 0 && nodo >= limiteNodos))) nodo = -1;
}
