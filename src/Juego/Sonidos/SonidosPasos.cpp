// Footstep sounds: a stand-in that loads and plays nothing and counts what it is asked.
#include "Juego/Sonidos/SonidosPasos.h"

namespace {

int32_t g_pasosPedidos = 0;

} // namespace

int CargaSonidosPasos() { return 0; }

void ReproduceSonidoPasos(const float pos[3], PoligonoSuelo* poligono, uint8_t, float) {
    if (pos && poligono && g_pasosPedidos < INT32_MAX) g_pasosPedidos++;
}

int32_t GetNumPasosPedidos() { return g_pasosPedidos; }
