// Graphic elements: the base class and the shared row buffer.
#include "LibreriaGrafica/GEElementoGrafico.h"

uint8_t BufferFilaElemento[TAMANO_BUFFER_FILA_ELEMENTO];

int GEElementoGrafico::Init() {
    Libera();
    inicializado = true;
    nivelResolucion = 0;
    return 0;
}

bool GEElementoGrafico::CabeEnBuffer(int32_t n, int32_t nivel) const {
    if (n < 0) return false;
    int32_t d = nivel - nivelResolucion;
    if (d < 0) return false; // never asked below the element's own level
    if (d > 12) return n == 0;
    return (int64_t(n) << d) < TAMANO_BUFFER_FILA_ELEMENTO;
}
