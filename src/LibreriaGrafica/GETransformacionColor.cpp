// Colour transformations.
#include "LibreriaGrafica/GETransformacionColor.h"

#include <cmath>
#include <new>

// The step used is the first whose upper input reaches floor(x): with points (0, 0), (100, 200),
// (255, 255), x = 100.5 still takes the first step and gives 201. With fewer than two points x is
// only clamped.
float GEGradiente::GetValor(float x) const {
    int32_t n = numPuntos < 8 ? numPuntos : 8;
    float k = std::floor(x);
    float v = x;
    for (int32_t i = 1; i < n; i++) {
        if (float(puntos[i][0]) >= k) {
            float x0 = puntos[i - 1][0], y0 = puntos[i - 1][1];
            float x1 = puntos[i][0], y1 = puntos[i][1];
            // Coincident inputs would divide by zero: take the step's upper value.
            v = x1 == x0 ? y1 : y0 + (y1 - y0) * (x - x0) / (x1 - x0);
            break;
        }
    }
    if (v < 0.0f) v = 0.0f;
    if (v > 255.0f) v = 255.0f;
    return v;
}

bool GETransformacionColor::Crea(int32_t n, int32_t t) {
    Libera();
    tipo = t;
    valida = true;
    if (n > 0) {
        curvas = new (std::nothrow) GEGradiente[size_t(n)];
        // A failed allocation leaves numCurvas at 0, so Aplica never reaches the null array.
        if (curvas) numCurvas = n;
    }
    return valida;
}

bool GETransformacionColor::InitColor(uint8_t r, uint8_t g, uint8_t b, int32_t t) {
    Libera();
    tipo = t;
    rojo = r;
    verde = g;
    azul = b;
    valida = true;
    return true;
}

void GETransformacionColor::Libera() {
    delete[] curvas;
    curvas = nullptr;
    numCurvas = 0;
    valida = false;
}

namespace {

// Casting a float outside the int32 range is undefined, hence the checks first. Values over 255
// are cut; negative ones pass through truncated.
int32_t AEntero(float v) {
    if (v > 255.0f) return 255;
    if (!(v > -2147483648.0f)) return INT32_MIN; // also NaN
    return int32_t(v);
}

// Curves run in array order, each on the previous one's output, so a channel named by two curves
// takes factor twice when conFactor is set.
void AplicaCurvas(const GETransformacionColor& t, float c[3], float factor, bool conFactor) {
    for (int32_t i = 0; i < t.numCurvas; i++) {
        const GEGradiente& g = t.curvas[i];
        for (int k = 0; k < 3; k++) {
            if (g.canales & (1 << k)) c[k] = conFactor ? factor * g.GetValor(c[k]) : g.GetValor(c[k]);
        }
    }
}

} // namespace

void GETransformacionColor::Aplica(int32_t& r, int32_t& g, int32_t& b, float factor) const {
    if (!valida) return;
    float c[3] = {float(r), float(g), float(b)};
    const float tinte[3] = {float(rojo), float(verde), float(azul)};
    switch (tipo) {
        case TIPO_CURVAS: AplicaCurvas(*this, c, factor, true); break;
        case TIPO_GRIS_CURVAS: {
            // The factor goes into the grey here, so the curves run without it.
            float gris = (c[0] + c[1] + c[2]) * factor * 0.33333334f;
            c[0] = c[1] = c[2] = gris;
            AplicaCurvas(*this, c, factor, false);
            break;
        }
        case TIPO_TINTE_BLANCO: {
            // The constant is 2/765, so f goes from 0 for black to 2 for white: up to 1 the result
            // climbs from black to the tint, above it from the tint to white.
            float f = (c[0] + c[1] + c[2]) * 0.0026143792f;
            for (int k = 0; k < 3; k++) {
                if (f <= 1.0f) {
                    c[k] = factor * f * tinte[k];
                } else {
                    float w = 2.0f - f;
                    c[k] = factor * ((1.0f - w) * 255.0f + w * tinte[k]);
                }
            }
            break;
        }
        case TIPO_TINTE: {
            // The constant is 1/765, so white gives the tint itself times factor.
            float f = (c[0] + c[1] + c[2]) * 0.0013071896f;
            for (int k = 0; k < 3; k++) c[k] = factor * f * tinte[k];
            break;
        }
        default: break;
    }
    r = AEntero(c[0]);
    g = AEntero(c[1]);
    b = AEntero(c[2]);
}
