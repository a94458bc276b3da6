// The effect objects' base: the id counter and the saved head.
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

namespace {
int32_t g_SiguienteId = 1;

// Positive ids only: past the largest the count starts again at 1.
int32_t Toma(int32_t& contador) {
    if (contador < 1) contador = 1;
    const int32_t id = contador;
    contador = id == INT32_MAX ? 1 : id + 1;
    return id;
}
} // namespace

int32_t GeneraIdAnimadorEscenario() { return Toma(g_Mundo ? g_Mundo->siguienteIdChuminada : g_SiguienteId); }

void ReiniciaIdsAnimadorEscenario() {
    if (g_Mundo) g_Mundo->siguienteIdChuminada = 1;
    g_SiguienteId = 1;
}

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
