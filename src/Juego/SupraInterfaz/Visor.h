// Stand-in for the viewer until the game screen is built: what the options keep of the main
// viewer of a mission (the scenario it shows, the point at the centre of its view, its camera).
#pragma once

#include "utils/Opciones.h"

#include <cstdint>

class Visor : public VisorOpciones {
public:
    const char* GetNombreEscenario() const override { return nombreEscenario; }
    void GetPuntoCentro(float& x, float& y, float& z) const override {
        x = centro[0];
        y = centro[1];
        z = centro[2];
    }
    int32_t GetCamara() const override { return camara; }
    // The camera's turn as a 32-bit binary angle.
    void GetAngulo(uint32_t& a) const override { a = angulo; }
    float GetZoom() const override { return zoom; }

    char nombreEscenario[32] = {};
    float centro[3] = {};
    int32_t camara = 0;
    uint32_t angulo = 0;
    float zoom = 1.0f;
};
