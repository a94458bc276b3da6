// Span writers of the 16-bit run-length images: GEBitmapRLE16 (runs of kinds 0, 1, 2, 3: clear,
// edge, opaque, edge) and GEBitmapRLC (runs of kinds 0, 1: clear, opaque). One table of 28 per
// image, indexed by mode + 7 * scaled + 14 * masked, generated from one template.
#pragma once

#include "LibreriaGrafica/PromedioRGB565.h"
#include "LibreriaGrafica/SpansBitmap.h"

#include <cstdint>

extern const TablaSpans TablaSpansRLE16;
// Mode 6 entries are null: "rlc " images have no alpha mode.
extern const TablaSpans TablaSpansRLC;

// Checks one coded row of width ancho starting at byte inicio of datos[0, tamano): every run it
// reads and every pixel it holds lies inside, and its runs cover exactly the width. ciclo is 4
// (edge, opaque, edge after each clear run) or 2 (one opaque run after each clear run).
bool ValidaFilaRLE16(const uint8_t* datos, uint32_t tamano, uint32_t inicio, int32_t ancho, int ciclo);
