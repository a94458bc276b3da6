// What the drawing area's background fillers ask of a view: its background, as drawn on screen,
// under a rectangle. The view sets itself up behind this so the library needs no engine header.
#pragma once

#include <cstdint>

class GELectorFondo {
public:
    virtual ~GELectorFondo() = default;
    // Copies the background under the rectangle at (x, y) of ancho x alto pixels into buffer
    // (rows of ancho pixels) with colour set juego; pixels outside the background are left.
    virtual void LeeFondoFilas(uint16_t* buffer, int32_t x, int32_t y, int32_t ancho, int32_t alto, int32_t juego) = 0;
    // The same from the background magnified: pixel (i, j) of the buffer takes the background at
    // ((x + i * paso) >> 16, (y + j * paso) >> 16), x and y in 16.16.
    virtual void LeeFondoFilasEscaladas(uint16_t* buffer, int32_t x, int32_t y, int32_t ancho, int32_t alto,
                                        int32_t juego, int32_t paso) = 0;
};
