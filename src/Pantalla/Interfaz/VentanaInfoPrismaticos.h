// Stand-in for the binocular information window until the interface panels are built: a plain
// window that remembers where it stands and which entity it shows.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>

class Bicho;

class VentanaInfoPrismaticos : public V_Ventana {
public:
    // 0, or 1 when the window cannot be made.
    int Init(int32_t capaVentana) {
        GERectangulo r{0, 0, 160, 40};
        return V_Ventana::Init(capaVentana, "INFO PRISMATICOS", &r);
    }
    void SetPosicion(int32_t px, int32_t py) {
        posX = px;
        posY = py;
    }
    void SetBicho(Bicho* b) { bicho = b; }
    // The gauge line: the bar image of w x h cut to trunc(b / a x w) (at most w), its top-left at
    // (x0 + 5, y0 + 75 - h / 2). False when nothing is drawn (a = 0, an empty or negative share).
    static bool GetRectIndicador(int32_t a, int32_t b, int32_t ancho, int32_t alto, int32_t x0, int32_t y0,
                                 GERectangulo& r) {
        if (a == 0 || ancho <= 0 || alto <= 0) return false;
        const double w = double(b) / double(a) * double(ancho);
        if (!(w >= 1.0)) return false;
        r = GERectangulo{x0 + 5, y0 + 75 - alto / 2, w >= double(ancho) ? ancho : int32_t(w), alto};
        return true;
    }

    int32_t posX = 0, posY = 0;
    Bicho* bicho = nullptr;
};
