// The main window. Until the video device exists it is a handle registered with the platform
// layer whose procedure turns a close request into the input manager's close path.
#pragma once

#include "Plataforma/Mensajes.h"

#include <cstdint>

class GestorEventosInput;

struct GEModoVideo {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bitsPorPixel = 0;
    bool pantallaCompleta = false;
};

class VentanaPrincipal {
public:
    static constexpr const char* kTitulo = "Kestrovan HD";

    VentanaPrincipal() = default;
    ~VentanaPrincipal() { Destruye(); }
    VentanaPrincipal(const VentanaPrincipal&) = delete;
    VentanaPrincipal& operator=(const VentanaPrincipal&) = delete;

    // 3 when a main window already exists.
    int Crea(const GEModoVideo& modo, GestorEventosInput* input);
    void Destruye();
    int64_t WndProc(uint32_t mensaje, uint64_t wParam, int64_t lParam);
    void ActualizaCursor() {}
    // Raises the window at another instance's request.
    void TraeAlFrente() {}
    // True when the device has a current mode to draw into.
    bool HayModoActual() const { return false; }
    bool SetPantallaCompleta(bool) { return false; }

    bool cierrePermitido = true;

private:
    uint32_t flags_ = 0;
    HVentana ventana_ = 0;
    GestorEventosInput* input_ = nullptr;
    GEModoVideo modo_;
};

extern VentanaPrincipal* g_VentanaPrincipal;
