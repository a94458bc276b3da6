// The effect objects' base: the id counter and the saved head.
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include "utils/StreamGrabacion.h"

namespace {
uint32_t g_SiguienteId = 1;
}

int32_t GeneraIdAnimadorEscenario() { return int32_t(g_SiguienteId++ & 0x7FFFFFFFu); }
void ReiniciaIdsAnimadorEscenario() { g_SiguienteId = 1; }

AnimadorEscenario::AnimadorEscenario() : id(GeneraIdAnimadorEscenario()) {}

int AnimadorEscenario::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) return 1;
    if (!activo) return 0;
    uint8_t cabeza[4] = {activo, 0, 0, 0};
    s->Serializa(grabar, cabeza, 4);
    s->SerializaInt32(grabar, id);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    if (!grabar) activo = cabeza[0] ? 1 : 0;
    return 0;
}
