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
    int32_t posX = 0, posY = 0;
    Bicho* bicho = nullptr;
};
