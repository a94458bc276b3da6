// The viewer's screen transform.
#include "Pantalla/SupraInterfaz/ProyeccionPanel.h"

#include <cmath>

namespace {

// Converts between view coordinates and picture pixels. The range and NaN tests come before the
// cast because converting such a float to int32_t is undefined in C++.
int32_t TruncaPixel(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

} // namespace

PuntoVentana ProyeccionPanel::Proyecta(float x, float y) const {
    return {TruncaPixel((x - origenX) * escala), TruncaPixel((y - origenY) * escala)};
}

// Matches Proyecta while escalaInversa is the reciprocal of escala, less the truncated fraction:
// with origin 10 and scale 2, view 13.3 gives pixel 6, which returns as 13.
void ProyeccionPanel::Desproyecta(const PuntoVentana& p, float& x, float& y) const {
    x = float(p.x) * escalaInversa + origenX;
    y = float(p.y) * escalaInversa + origenY;
}

void RestaPuntoPixel(PuntoVentana& resultado, const PuntoVentana& a, const PuntoVentana& b) {
    // Wraps like the 32-bit words it works on, without overflow.
    resultado.x = int32_t(uint32_t(a.x) - uint32_t(b.x));
    resultado.y = int32_t(uint32_t(a.y) - uint32_t(b.y));
}
