// The main window: owner of the video device, its window procedure forwarding the system's
// messages to the input event manager, and the per-frame cursor poll.
#pragma once

#include "LibreriaGrafica/GEDispositivoVideo.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Plataforma/Mensajes.h"

#include <cstddef>
#include <cstdint>

class GestorEventosInput;

class VentanaPrincipal {
public:
    static constexpr const char* kTitulo = "Kestrovan HD";

    VentanaPrincipal() = default;
    ~VentanaPrincipal() { Destruye(); }
    VentanaPrincipal(const VentanaPrincipal&) = delete;
    VentanaPrincipal& operator=(const VentanaPrincipal&) = delete;

    // 3 when a main window already exists, 1 when the system window cannot be made, else the
    // video device's result.
    int Crea(const GEModoVideo& modo, GestorEventosInput* input);
    void Destruye();
    int64_t WndProc(uint32_t mensaje, uint64_t wParam, int64_t lParam);

    void GetModoVideo(GEModoVideo& modo) const { dispositivo_.GetModo(modo); }
    // True on failure.
    bool SetModoVideo(const GEModoVideo& modo) { return dispositivo_.SetModo(modo) != 0; }
    bool SetPantallaCompleta(bool completa) { return dispositivo_.SetPantallaCompleta(completa) != 0; }
    bool Suspende();
    bool Restaura();
    bool Reactiva() { return dispositivo_.Reactiva() != 0; }

    void SetCaptura();
    bool LiberaCaptura();
    bool TieneFoco() const;
    void ActivaIME();
    void DesactivaIME();
    // The rectangle, in back-buffer pixels, of the field the open input method types into.
    void ColocaIME(int32_t x, int32_t y, int32_t ancho, int32_t alto);
    void ActualizaCursor();
    // Raises the window at another instance's request.
    void TraeAlFrente();

    // True when the device has a current mode to draw into.
    bool HayModoActual() const { return dispositivo_.HayModo(); }
    GEDispositivoVideo& GetDispositivo() { return dispositivo_; }
    HVentana GetHandle() const { return ventana_; }
    bool IsCreada() const { return (flags_ & 1) != 0; }

    bool cierrePermitido = true;

private:
    uint32_t flags_ = 0;
    GEDispositivoVideo dispositivo_;
    HVentana ventana_ = 0;
    GestorEventosInput* input_ = nullptr;
    bool liberandoCaptura_ = false;
    bool ratonDentro_ = false;
    int32_t ultimoX_ = 0;
    int32_t ultimoY_ = 0;
    bool cuentaActiva_ = false;
    int32_t cuenta_ = 0;
};

extern VentanaPrincipal* g_VentanaPrincipal;

// Switches to width × height at 16 bits keeping full screen, and tells the application manager.
void CambiaModoVideo(int32_t ancho, int32_t alto);
void ReaplicaVolumenes();
