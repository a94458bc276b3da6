// A viewer's camera control: the origin and zoom it hands to the scene view, the view's size and
// the scenario's 3D camera boxes, saved with the viewer.
#pragma once

#include <cstdint>
#include <memory>

class StreamGrabacion;
class Visor;

// A scenario's 3D camera box: its eight corners and their projected rectangle.
struct CajaLimite3D {
    uint8_t valida = 0;
    float esquinas[8][3] = {};
    int32_t rect[4] = {0, 0, -1, -1};
    int32_t tipoFuente = 0;

    // The box in the saved form: valid byte, then when valid the byte again and the box.
    void Serializa(int grabar, StreamGrabacion* s);
};

class ControlCamara {
public:
    ControlCamara() = default;

    // The cleared state, bound to the viewer, with both boxes allocated (invalid). 0.
    int Init(Visor* visor);
    void Libera();
    // The view's size in pixels from the viewer.
    void TomaTamano();
    // Stores the origin and zoom and writes them into the viewer's view; at zoom 1.0 with the
    // manager's pixel snap the view gets whole-pixel origins.
    void Aplica(float x, float y, float zoom);
    // Restores a saved camera: recomputes the limits, applies the origin and zoom, marks the
    // viewer for redraw.
    void SetEstado(float x, float y, float zoom);
    void CalculaLimites();
    // Centres the view on a view-space point with a zoom; the limits come with the camera
    // behaviours, so the plain rule applies.
    void SetZoomEnPunto(float px, float py, float zoom);
    // Keeps the view's origin x even at zoom 1.0 in 2D scenarios once the camera has rested.
    void AlineaOrigenPar();
    int Serializa(int grabar, StreamGrabacion* s, Visor* visor);

    int32_t modoPivote = 0;
    uint8_t cajasReservadas = 0;
    float origenX = 0.0f, origenY = 0.0f;
    float zoom = 1.0f;
    int32_t ancho = 0, alto = 0;
    int32_t framesDesdeCambio = 25;
    uint8_t cambiado = 0;
    Visor* visor = nullptr;
    int32_t tipoLimite = 0;
    int32_t limitesPendientes = 2;
    std::unique_ptr<CajaLimite3D> cajaLimite;
    std::unique_ptr<CajaLimite3D> cajaZoomMaximo;
};
