// The backpack grid stand-in: its set-up.
#include "Juego/Interfaz/CuadriculaMochila.h"

int CuadriculaMochila::Init(Bicho* d, int32_t w, int32_t h, int32_t g) {
    if (w < 1 || w > 64 || h < 1 || h > 64) return 1;
    dueno = d, ancho = w, alto = h, grafico = g;
    colocaciones.clear();
    cargado = 1;
    return 0;
}
