// Animation definitions: representative frames, anchor steps and release.
#include "Juego/Animacion/DefinicionAnimacion.h"

// Compares a definition's representative frames, empties its lists and works out its anchor steps.
bool DefinicionAnimacion::GetFramesRepresentativos(int32_t& primero, int32_t& ultimo) const {
    if (frameInicial == frameFinal) return false;
    primero = frameInicial;
    ultimo = frameFinal;
    return true;
}

void DefinicionAnimacion::Libera() {
    marcas.clear();
    marcasPasos.clear();
    transiciones.reset();
    sonidos.clear();
    anclajes.reset();
    porTick.clear();
    texturas.clear();
}

void TablaAnclajes::CalculaPasos() {
    const size_t n = anclajes.size();
    for (size_t i = 0; i < n; i++) {
        Anclaje& a = anclajes[i];
        // Unswitched first values 1, 4, 9 give steps -3, -5 and 8; a lone unswitched anchor wraps
        // to itself and gets 0.
        a.paso = (a.interruptor ? a.valor2 : a.valor1) - anclajes[(i + 1) % n].valor1;
    }
}
