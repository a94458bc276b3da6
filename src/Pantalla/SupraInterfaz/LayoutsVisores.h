// The viewer layouts: eleven arrangements of up to six viewers, kept as one table of entries that
// turn into screen rectangles for the area available.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstdint>

// One viewer's place: x, y, width and height, where a negative value -n means the available size
// divided by n, each then scaled by its multiplier.
struct EntradaLayout {
    uint8_t usada = 0;
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
    int32_t mx = 1, my = 1, mancho = 1, malto = 1;
};

struct LayoutVisores {
    int32_t numVisores = 0;
    EntradaLayout entradas[6];
};

constexpr int32_t kNumLayouts = 11;
// The custom layout: one viewer on a rectangle given by the caller.
constexpr int32_t kLayoutLibre = 10;

// Builds the table once at start-up.
void InitLayoutsVisores();
// The layout n (0 to 10), null for any other.
const LayoutVisores* GetLayoutVisores(int32_t n);
// The rectangle of an entry for an available area of ancho x alto pixels.
GERectangulo CalculaRectEntrada(const EntradaLayout& e, int32_t ancho, int32_t alto);
