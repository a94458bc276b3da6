// The span writers of the images: one table per image kind, indexed by
// mode + 7 * scaled + 14 * masked, generated from one template over the pixel rule.
#pragma once

#include "LibreriaGrafica/GEBitmap.h"

#include <array>

using TablaSpans = std::array<FuncionSpan, 28>;

// The tables for the processor in use (the widest instruction set it offers).
// Run-length images; entry 0 holds the mirrored copy writer.
extern const TablaSpans& TablaSpansRLE;
// Plain 16-bit images.
extern const TablaSpans& TablaSpans16;
// Plain 8-bit images with a palette row.
extern const TablaSpans& TablaSpans8;

// The whole-draw writers of the entries, for GetBloque.
using TablaBloques = std::array<FuncionBloque, 28>;

// Every instruction set's tables (the baseline first), so that each can be checked whatever the
// processor in use: clase 0 run-length, 1 16-bit, 2 8-bit. Null past the last set.
const TablaSpans* TablaSpansConjunto(int32_t conjunto, int32_t clase);
// The same for the whole-draw writers.
const TablaBloques* TablaBloquesConjunto(int32_t conjunto, int32_t clase);

// Index of a writer in the tables; modes above 6 have none.
constexpr int32_t IndiceSpan(int32_t modo, bool escalado, bool mascara) {
    return modo + (escalado ? 7 : 0) + (mascara ? 14 : 0);
}
