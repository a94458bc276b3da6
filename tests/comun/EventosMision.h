// Test helper: records, in order, every mission event that reaches the application state, while
// it lives.
#pragma once

#include "Juego/Mision/ServiciosMision.h"

#include <cstdint>
#include <vector>

struct EventosMision : ServiciosMision {
    EventosMision() { SetServiciosMision(this); }
    ~EventosMision() override { SetServiciosMision(nullptr); }
    void EnviaEstado(int32_t codigo) override { eventos.push_back(uint32_t(codigo)); }

    std::vector<uint32_t> eventos;
};
