// Stand-in for the walk search until its caller's use is built: it always answers that no walk is
// needed or found.
#pragma once

#include "Juego/Caminos/ResultadoCamino.h"

class Bicho;
class PoligonoSuelo;

// 1 when no walk is needed or none is found.
inline int BuscaCaminoAndando(Bicho*, const float[3], PoligonoSuelo*, ResultadoCamino& r) {
    r.Reset();
    return 1;
}
