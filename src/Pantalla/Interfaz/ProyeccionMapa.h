// World positions to pixels of a map picture and back: calibrated by two reference pixels, turned
// about a centre pixel by the map angle.
#pragma once

#include "utils/Ayudantes.h"

#include <cstdint>

struct PixelMapa {
    int32_t x = 0, y = 0;
};

class ProyeccionMapa {
public:
    // (x1, y1) is the pixel of the world origin, (x2, y2) that of the world point (n, 0).
    void Init(int32_t n, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t angulo, int32_t centroX,
              int32_t centroY);
    // Binary angle, 2^32 a turn.
    void SetAngulo(int32_t angulo);
    void GetAngulo(int32_t& angulo) const { angulo = angulo_; }
    PixelMapa Proyecta(const Vector3Float& v) const;
    Vector3Float Desproyecta(const PixelMapa& p) const;
    // A world displacement in map pixels, without turning or origin.
    PixelMapa ProyectaVector(const Vector3Float& v) const;

    int32_t referenciaX = 0, referenciaY = 0;
    float escala = 0;
    float ejeA = 0, ejeB = 0, ejeC = 0, ejeD = 0;
    float senoG = 0, cosenoG = 1, senoF = 0, cosenoF = 1;
    int32_t centroX = 0, centroY = 0;
    int32_t origenX = 0, origenY = 0;

private:
    int32_t angulo_ = 0;
};
