// Stand-in for the tutorial state: it goes straight back to the mission until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

#include "Main/GestorAplicacion.h"

#include <string>

class EstadoTutorial : public EstadoProvisional {
public:
    EstadoTutorial() : EstadoProvisional(false) {}
    int CargaScript(const char* s) {
        script = s ? s : "";
        return 0;
    }
    void Activa() override { pendiente = true; }
    void Update() override {
        if (pendiente && g_GestorAplicacion) g_GestorAplicacion->PideVolverJuego();
        pendiente = false;
    }
    std::string script;
    bool pendiente = false;
};
