// Small geometric helpers of the developer tools.
#include "Juego/Geometria/UtilesGeometria.h"

#include "Juego/Geometria/PoligonoSuelo.h"

float GetAlturaPlano(const PoligonoSuelo* p, float x, float y) {
    if (p->flags & PoligonoSuelo::kPlano) return p->c;
    return p->a * x + p->b * y + p->c;
}
