// The window layer's services as its tests see them: no mouse, no capture, no message state, an
// input method that goes nowhere and no fonts. A test overrides what it watches.
#pragma once

#include "Ventanas/ServiciosVentanas.h"

#include <cstdint>

struct ServiciosVentanasPrueba : ServiciosVentanas {
    bool IsRatonVisto() const override { return false; }
    int32_t GetRatonX() const override { return 0; }
    int32_t GetRatonY() const override { return 0; }
    void SetCapturaRaton() override {}
    void ReleaseCapturaRaton() override {}
    void ShowCursor(bool) override {}
    bool IsEstadoMensaje() const override { return false; }
    void ActivaIME() override {}
    void DesactivaIME() override {}
    void ColocaIME(int32_t, int32_t, int32_t, int32_t) override {}
    const GEFuente* GetFuenteVentanas(FuenteVentanas) const override { return nullptr; }
};
