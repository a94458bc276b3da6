// The span renderers: the one process-wide span state they read, their dispatch tables and the
// texture set-up routines.
#pragma once

#include "LibreriaGrafica/PixelesRGB565.h"

#include <array>
#include <cstdint>

// Everything a span renderer reads. Callers set the per-span fields before every call; the
// renderer leaves the fields it steps advanced past the span.
struct GEEstadoSpan {
    uint16_t* pDestino = nullptr;
    int32_t nPixeles = 0;
    uint32_t color = 0; // the pixel in both halves
    const uint8_t* pMascara = nullptr;
    uint16_t* pZ16 = nullptr;
    uint32_t* pZ32 = nullptr;
    int32_t z = 0;
    int32_t dz = 0;
    int32_t dzPar = 0; // 2 * dz

    // Texture description and position (16.16).
    int32_t u = 0, v = 0, du = 0, dv = 0, duFila = 0, dvFila = 0;
    const uint8_t* pTexeles = nullptr;
    const uint16_t* pPaleta = nullptr;
    int32_t texAncho = 0;
    int32_t texAlto = 0;
    // The same texels already through the palette (GETexturaAncha, with its spare texels), or
    // null: set by the set-up.
    const uint16_t* pTexeles16 = nullptr;

    // Derived by PreparaSpanTextura.
    int32_t duPar = 0, dvPar = 0;
    int32_t duFiltro = 0, dvFiltro = 0, duFiltroFila = 0, dvFiltroFila = 0;

    // Derived by PreparaSpanTexturaBandas: masks, packed steps and the packed filter taps
    // (along +, along -, across +, across -).
    uint32_t mascaraU = 0, mascaraV = 0;
    uint32_t pasoU = 0, pasoV = 0, pasoUPar = 0, pasoVPar = 0;
    uint32_t filtroU[4] = {0, 0, 0, 0};
    uint32_t filtroV[4] = {0, 0, 0, 0};

    // Destination of the 3D engine's own 8-bit flat loop; no renderer reads it.
    uint8_t* pDestino8 = nullptr;
};

extern GEEstadoSpan EstadoSpan;

// The instruction set the renderers' loops run on: 0 the baseline, 1 AVX2, 2 AVX2 with the
// AVX-512 byte and word instructions (the texture look-ups). Set at start-up to the widest one the
// processor offers.
extern int32_t ConjuntoSpans;
// Makes the renderers use instruction set `conjunto`; false (nothing changed) when the processor
// or the build lacks it.
bool UsaConjuntoSpans(int32_t conjunto);
// The widest instruction set the processor offers.
int32_t ConjuntoSpansMaximo();

// A span renderer: no arguments, everything in EstadoSpan.
using FuncionRenderSpan = void (*)();

// Entry of mode m in a table row at offset (m - 1) + row; the modes 1 to 5 have renderers.
constexpr int32_t ModosSpan = 5;
// Index of a mode word inside a row of five, or -1 when the span tables have no such mode.
inline int32_t IndiceModoSpan(ModoDibujo modo) {
    uint32_t m = modo & 0xF;
    return (m >= DIBUJO_NORMAL && m <= DIBUJO_SUMA) ? int32_t(m) - 1 : -1;
}

// Flat colour: [escribeZ 2][usaZ 2][mode 5].
extern const std::array<FuncionRenderSpan, 20> TablaSpanPlano;
// Flat colour gated by the mask: [sentido 2][mode 5], 0 where the sample is 0, 1 where it is not.
extern const std::array<FuncionRenderSpan, 10> TablaSpanMascara;
// Flat colour over the 32-bit depth buffer: [operation 4][mode 5].
extern const std::array<FuncionRenderSpan, 20> TablaSpanZ32Plano;

// Textures, row layout gated by the mask: [filtrada 2][sentido 2][mode 5], 0 where the sample is
// not 2, 1 where it is 2.
extern const std::array<FuncionRenderSpan, 20> TablaSpanMascaraTextura;
// Textures, row layout: [filtrada 2][usaZ 2][mode 5].
extern const std::array<FuncionRenderSpan, 20> TablaSpanTextura;
// Textures, band layout: [filtrada 2][usaZ 2][mode 5].
extern const std::array<FuncionRenderSpan, 20> TablaSpanTexturaBandas;
// Textures over the 32-bit depth buffer: [operation row 3 (0, 2, 3)][filtrada 2][usaZ 2][mode 5];
// the usaZ 0 entries are empty.
extern const std::array<FuncionRenderSpan, 60> TablaSpanZ32Textura;

// Once per shape, after the texture size and steps are set. Rewrites texAncho and texAlto. ancha,
// when given, is the texture widened through the palette now in pPaleta; the renderers then read
// it in place of the texels and the palette.
void PreparaSpanTextura(int32_t nivelFiltro, const uint16_t* ancha = nullptr);
// The same for textures in the band layout (bands of 8 rows, column by column).
void PreparaSpanTexturaBandas(int32_t nivelFiltro, const uint16_t* ancha = nullptr);

// The packed forms of a 16.16 step in the band layout.
uint32_t PasoBandasU(int32_t x);
uint32_t PasoBandasV(int32_t x);
