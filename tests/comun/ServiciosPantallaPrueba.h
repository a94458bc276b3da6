// The application's services as the game screen's tests see them: no video mode, no key bindings,
// state 1, a tick on every ask and no load screen. A test overrides what it watches.
#pragma once

#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"

#include <cstdint>

struct ServiciosPantallaPrueba : ServiciosPantalla {
    bool GetModoVideo(GEModoVideo&) const override { return false; }
    MapeadorInput* GetMapeador() const override { return nullptr; }
    int32_t GetNumEstadoActual() const override { return 1; }
    bool IsInterfazConsolas() const override { return false; }
    bool ConsumeTick() override { return true; }
    void PideMenuJuego() override {}
    void SalDePaginas() override {}
    const GEFuente* GetFuentePequena() const override { return nullptr; }
    void EmpiezaProgresoMision(const char*, const char*) override {}
    void TerminaProgreso() override {}
};
