// A flat animation of a world object.
#include "Juego/Animacion/AnimacionGRL.h"

void AnimacionGRL::Libera() {
    secuencias.reset();
    numSecuencias = 0;
    nombre.clear();
    nombreLibreria.clear();
    libreria = nullptr;
    cargada = 0;
}
