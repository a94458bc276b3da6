// The 5:6:5 back buffer converted into window formats: every pixel of rows of odd widths matches
// the one-pixel reference, on every instruction set, and a larger window takes the nearest pixel.
#include "Plataforma/ConversorPixeles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct FormatoNombrado {
    const char* nombre;
    FormatoPixeles formato;
};

const FormatoNombrado kFormatos[] = {
    {"XRGB8888", {4, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
    {"ARGB8888", {4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000}},
    {"XBGR8888", {4, 0x0000FF, 0x00FF00, 0xFF0000, 0}},
    {"RGBA8888", {4, 0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF}},
    {"BGRA8888", {4, 0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF}},
    {"ARGB2101010", {4, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
    {"RGB565", {2, 0xF800, 0x07E0, 0x001F, 0}},
    {"BGR565", {2, 0x001F, 0x07E0, 0xF800, 0}},
    {"XRGB1555", {2, 0x7C00, 0x03E0, 0x001F, 0}},
    {"ARGB4444", {2, 0x0F00, 0x00F0, 0x000F, 0xF000}},
    {"RGB24", {3, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
    {"BGR24", {3, 0x0000FF, 0x00FF00, 0xFF0000, 0}},
};

uint32_t Lee(const uint8_t* p, int32_t bytes) {
    uint32_t v = 0;
    for (int32_t i = 0; i < bytes; i++) v |= uint32_t(p[i]) << (8 * i);
    return v;
}

std::vector<uint16_t> Pixeles(size_t n) {
    std::vector<uint16_t> v(n);
    uint32_t x = 0x1234567u;
    for (size_t i = 0; i < n; i++) {
        x = x * 1664525u + 1013904223u;
        v[i] = uint16_t(x >> 16);
    }
    // The extremes of every channel.
    const uint16_t bordes[] = {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x0821, 0x8410};
    for (size_t i = 0; i < std::size(bordes) && i < n; i++) v[i] = bordes[i];
    return v;
}

// The reference itself, at the points where the widening is plain to see.
TEST(ConversorPixeles, LaReferenciaRepiteLosBits) {
    const FormatoPixeles xrgb{4, 0xFF0000, 0x00FF00, 0x0000FF, 0};
    EXPECT_EQ(ConviertePixel565(0xFFFF, xrgb), 0xFFFFFFu);
    EXPECT_EQ(ConviertePixel565(0x8410, xrgb), 0x848284u);
    EXPECT_EQ(ConviertePixel565(0x0821, xrgb), 0x080408u);
    const FormatoPixeles x1555{2, 0x7C00, 0x03E0, 0x001F, 0};
    EXPECT_EQ(ConviertePixel565(0x07E0, x1555), 0x03E0u);
    EXPECT_EQ(ConviertePixel565(0x0020, x1555), 0x0000u); // the lowest green bit goes
    const FormatoPixeles a2101010{4, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000};
    EXPECT_EQ(ConviertePixel565(0x8410, a2101010), 0xC0000000u | (0x210u << 20) | (0x208u << 10) | 0x210u);
}

TEST(ConversorPixeles, CadaFormatoCadaAnchoComoLaReferencia) {
    const int32_t anchos[] = {1, 3, 7, 15, 17, 33, 63, 1023};
    const std::vector<uint16_t> origen = Pixeles(1023);
    for (int32_t conjunto : {ConversorPixeles::kConjuntoBase, ConversorPixeles::kConjuntoAvx2}) {
        for (const FormatoNombrado& c : kFormatos) {
            SCOPED_TRACE(testing::Message() << c.nombre << " set " << conjunto);
            ConversorPixeles conversor;
            if (!conversor.Prepara(c.formato, conjunto)) {
                ASSERT_EQ(conjunto, ConversorPixeles::kConjuntoAvx2) << "the baseline takes every format";
                continue;
            }
            for (int32_t n : anchos) {
                // A guard after the row shows writes past its end.
                std::vector<uint8_t> destino(size_t(n + 1) * 4, 0xA5);
                conversor.Fila(origen.data(), destino.data(), n);
                int32_t distintos = 0;
                for (int32_t i = 0; i < n; i++) {
                    const uint32_t esperado = ConviertePixel565(origen[size_t(i)], c.formato);
                    const uint32_t leido = Lee(&destino[size_t(i) * size_t(c.formato.bytes)], c.formato.bytes);
                    if (leido != esperado && distintos++ < 3)
                        ADD_FAILURE() << "width " << n << " pixel " << i << " of " << std::hex << origen[size_t(i)]
                                      << ": " << leido << " not " << esperado;
                }
                for (size_t i = size_t(n) * size_t(c.formato.bytes); i < destino.size(); i++)
                    ASSERT_EQ(destino[i], 0xA5) << "width " << n << " wrote past the row";
            }
        }
    }
}

TEST(ConversorPixeles, RechazaLoQueNoSabeEscribir) {
    const struct {
        const char* nombre;
        FormatoPixeles formato;
    } casos[] = {
        {"a channel in two runs", {4, 0xF0F000, 0x00000F00, 0x0000FF, 0}},
        {"overlapping channels", {4, 0xFF0000, 0x01FF00, 0x0000FF, 0}},
        {"alpha over a channel", {4, 0xFF0000, 0x00FF00, 0x0000FF, 0x000001}},
        {"a missing channel", {4, 0xFF0000, 0x00FF00, 0, 0}},
        {"a channel over twice its bits", {4, 0x7FF00000, 0x000FFC00, 0x000003FF, 0}},
        {"a mask past the pixel", {2, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
        {"one byte a pixel", {1, 0xE0, 0x1C, 0x03, 0}},
    };
    for (const auto& c : casos) {
        ConversorPixeles conversor;
        EXPECT_FALSE(conversor.Prepara(c.formato, ConversorPixeles::kConjuntoBase)) << c.nombre;
        EXPECT_FALSE(conversor.IsPreparado()) << c.nombre;
    }
}

// A picture into a larger or smaller one, with pitches wider than the rows: each pixel is the source pixel
// its position falls on.
TEST(ConversorPixeles, LaImagenEscaladaTomaElPixelMasCercano) {
    const int32_t anchoO = 7, altoO = 5, pitchO = 2 * anchoO + 6;
    std::vector<uint8_t> origen(size_t(pitchO) * altoO, 0);
    const std::vector<uint16_t> pixeles = Pixeles(size_t(anchoO) * altoO);
    for (int32_t y = 0; y < altoO; y++)
        std::memcpy(&origen[size_t(y) * pitchO], &pixeles[size_t(y) * anchoO], size_t(anchoO) * 2);
    const FormatoNombrado& xrgb = kFormatos[0];
    const FormatoNombrado& rgb24 = kFormatos[10];
    for (const FormatoNombrado* c : {&xrgb, &rgb24, &kFormatos[7]}) {
        SCOPED_TRACE(c->nombre);
        ConversorPixeles conversor;
        ASSERT_TRUE(conversor.Prepara(c->formato));
        for (auto [ancho, alto] : {std::pair{7, 5}, std::pair{16, 11}, std::pair{9, 13}, std::pair{4, 3}}) {
            const int32_t bytes = c->formato.bytes, pitch = ancho * bytes + 4;
            std::vector<uint8_t> destino(size_t(pitch) * alto, 0);
            conversor.Imagen(origen.data(), pitchO, anchoO, altoO, destino.data(), pitch, ancho, alto);
            for (int32_t y = 0; y < alto; y++)
                for (int32_t x = 0; x < ancho; x++) {
                    const uint16_t p = pixeles[size_t(y * altoO / alto) * anchoO + size_t(x * anchoO / ancho)];
                    ASSERT_EQ(Lee(&destino[size_t(y) * pitch + size_t(x) * bytes], bytes),
                              ConviertePixel565(p, c->formato))
                        << ancho << "x" << alto << " at " << x << "," << y;
                }
        }
    }
}

} // namespace
