// Stand-in for the message and briefing state: it goes straight on to its follow-up state until its screens are built.
#pragma once

#include "Main/EstadoProvisional.h"

#include "Main/GestorAplicacion.h"

#include <string>

class EstadoBriefingRed : public EstadoProvisional {
public:
    EstadoBriefingRed() : EstadoProvisional(false) {}
    // The text (a briefing script or an opening message), the state that follows and the flag.
    void SetMensaje(const char* t, int32_t v, bool f) {
        texto = t ? t : "";
        vuelta = v;
        flag = f;
    }
    void Activa() override { pendiente = true; }
    void Update() override {
        if (pendiente && g_GestorAplicacion && vuelta != ESTADO_NINGUNO) g_GestorAplicacion->PideEstado(vuelta);
        pendiente = false;
    }
    std::string texto;
    int32_t vuelta = ESTADO_NINGUNO;
    bool flag = false;
    bool pendiente = false;
};
