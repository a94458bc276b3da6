// Stand-in for the interlude state: it goes straight back to the mission until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

#include "Main/GestorAplicacion.h"

#include <string>

class EstadoInterludio : public EstadoProvisional {
public:
    EstadoInterludio() : EstadoProvisional(false) {}
    int CargaInterludio(const char* n, int32_t va, int32_t vb) {
        nombre = n ? n : "";
        a = va;
        b = vb;
        return 0;
    }
    void Activa() override { pendiente = true; }
    void Update() override {
        if (pendiente && g_GestorAplicacion) g_GestorAplicacion->PideVolverJuego();
        pendiente = false;
    }
    std::string nombre;
    int32_t a = 0, b = 0;
    bool pendiente = false;
};
