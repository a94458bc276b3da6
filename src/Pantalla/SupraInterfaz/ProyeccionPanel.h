// A viewer's screen transform between view coordinates and the pixels of its picture: the view
// origin, the view-to-pixel scale and its inverse.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>

struct ProyeccionPanel {
    float origenX = 0.0f, origenY = 0.0f;
    float escala = 1.0f;
    float escalaInversa = 1.0f;

    // (view - origin) times the scale, each truncated toward zero; a value beyond 32 bits is held
    // at the nearest limit (and a NaN gives 0).
    PuntoVentana Proyecta(float x, float y) const;
    // Pixel times the inverse scale, plus the origin.
    void Desproyecta(const PuntoVentana& p, float& x, float& y) const;
};

// a - b, component by component.
void RestaPuntoPixel(PuntoVentana& resultado, const PuntoVentana& a, const PuntoVentana& b);
