// Stand-in for the animated menu model: its frame stepper, end test, screen capture onto the
// paper sheet and the sheet's tint are built; the model load, the render and the draw are not.
#pragma once

#include <cstdint>

class GECanalAnimacion3d;
class GETransformacionColor;

class AnimacionMenu {
public:
    // The model's paper sheet: 256 x 256 bytes, 8 bits per pixel.
    static constexpr int32_t kLadoHoja = 256;

    // Moves the channel by the step (backward when it runs backward) through its chained
    // sequences and their loop, ping-pong and stop rules; returns the new frame.
    static float Avanza(GECanalAnimacion3d& canal, float paso);
    // The channel stands on the last frame of its sequence (frame -1 without one).
    static bool IsFin(const GECanalAnimacion3d& canal);

    // Reduces a screen of 5:6:5 pixels (pasoFila pixels from one row to the next) to an 8-bit
    // grey picture a third as wide and half as high, and copies it centred onto the sheet;
    // whatever a screen larger than 768 x 512 would put outside the sheet is cut.
    static void CapturaEnHoja(const uint16_t* pixeles, int32_t ancho, int32_t alto, int32_t pasoFila, uint8_t* hoja);
    // The sheet's tint: grey through four curves, one per channel selection 1, 2, 4 and 7.
    static bool CreaTintaHoja(GETransformacionColor& tinta);
};
