// The captured mouse: while the game holds the mouse, positions come from the relative movement,
// optionally confined to a clip rectangle, instead of the system cursor.
#pragma once

#include "Sonido/GestorDirectInput.h"

#include <cstdint>

struct RectClip {
    int32_t izquierda = 0;
    int32_t arriba = 0;
    int32_t ancho = 0;
    int32_t alto = 0;
};

class GestorRaton {
public:
    int Init() { return 0; }
    // Shut-down hook.
    void Nada() {}

    // Enters relative mode at a client position (the system cursor is hidden).
    void Captura(int32_t x, int32_t y);
    // Leaves relative mode and puts the system cursor back where the capture started.
    void Libera();
    void SetRectClip(const RectClip& rect);
    MovimientoRaton GetMovimiento() const { return movimiento_; }
    void SetMovimiento(int32_t dx, int32_t dy, int32_t rueda) { movimiento_ = {dx, dy, rueda}; }
    // Every frame: the frame's movement while captured.
    void Update();
    // Adds the movement read now to the clipped position and returns it.
    void Acumula(int32_t& x, int32_t& y);
    void GetPosicion(int32_t& x, int32_t& y) const { x = posX_, y = posY_; }
    void GetPosicionCaptura(int32_t& x, int32_t& y) const { x = capturaX_, y = capturaY_; }
    void GetPosicionFija(int32_t& x, int32_t& y) const { x = fijaX_, y = fijaY_; }
    // Written by the in-game state every frame.
    void SetPosicionFija(int32_t x, int32_t y) { fijaX_ = x, fijaY_ = y; }
    void SetPosicion(int32_t x, int32_t y) { posX_ = x, posY_ = y; }

    bool IsCapturado() const { return capturado_; }
    bool IsConClip() const { return conClip_; }

private:
    bool conClip_ = false;
    int32_t posX_ = 0, posY_ = 0;
    int32_t capturaX_ = 0, capturaY_ = 0;
    int32_t fijaX_ = 0, fijaY_ = 0;
    RectClip clip_;
    bool capturado_ = false;
    MovimientoRaton movimiento_;
};

extern GestorRaton* g_GestorRaton;
