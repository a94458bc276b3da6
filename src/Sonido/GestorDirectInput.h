// The input devices read directly: the system mouse's relative movement and the first joystick.
#pragma once

#include "Plataforma/Joystick.h"

#include <cstdint>
#include <string>
#include <vector>

// A line of a developer page: where it is printed, its colour and its text (colour escapes in it).
struct LineaPaginaEntrada {
    int32_t x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255;
    std::string texto;
};

struct MovimientoRaton {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t rueda = 0;
};

class GestorDirectInput {
public:
    static constexpr int kNumTipos = 5;
    // The kind a game controller of no listed make reads as.
    static constexpr int kTipoDosPalancas = 2;

    // 0 on success; no joystick is not a failure.
    int Init();
    void Libera();
    bool IsIniciado() const { return inicializado_; }

    void AdquiereRaton();
    void LiberaRaton();
    // The mouse's movement since the last read; zeros when nothing was read.
    MovimientoRaton LeeRaton();
    // 0 when the joystick was read.
    int LeeJoystick(EstadoJoystickCrudo& estado);

    // -1 without a joystick, else a kind of the table of known pads (4: any other).
    int GetTipoJoystick() const { return tipoJoystick_; }
    static const char* GetNombreTipo(int tipo);
    // The kind of a device from its vendor and product ids.
    static int TipoDeIds(uint16_t vendedor, uint16_t producto);
    // The joystick trace page: the kind found, then the joystick read now (hats, sliders, axes
    // and the pressed buttons), or the read error.
    std::vector<LineaPaginaEntrada> GetLineasTrazas();

private:
    bool inicializado_ = false;
    int tipoJoystick_ = -1;
};

extern GestorDirectInput* g_GestorDirectInput;
