// The 5:6:5 back buffer converted into window formats: every pixel of rows of odd widths matches
// the one-pixel reference, on every instruction set, the source copied on the way is exact, and a
// window of another size takes the nearest pixel.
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
    {"RGBA5551", {2, 0xF800, 0x07C0, 0x003E, 0x0001}},
    {"XBGR4444", {2, 0x000F, 0x00F0, 0x0F00, 0}},
    {"XBGR1555", {2, 0x001F, 0x03E0, 0x7C00, 0}},
    {"RGB664", {2, 0xFC00, 0x03F0, 0x000F, 0}},
    // Both channels widened and shifted right: more right shifts than the term converters take.
    {"GRB763", {2, 0x1F80, 0x007F, 0xE000, 0}},
    {"RGB24", {3, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
    {"BGR24", {3, 0x0000FF, 0x00FF00, 0xFF0000, 0}},
    {"GRB24", {3, 0x00FF00, 0xFF0000, 0x0000FF, 0}},
    {"XRGB666", {3, 0x03F000, 0x000FC0, 0x00003F, 0}},
};

const int32_t kConjuntos[] = {ConversorPixeles::kConjuntoBase, ConversorPixeles::kConjuntoSsse3,
                              ConversorPixeles::kConjuntoAvx2};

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
    // Every width to 40, past the blocks of 16 and 32 pixels and the pixel or two some writes run
    // past them, and a few long rows.
    std::vector<int32_t> anchos;
    for (int32_t n = 1; n <= 40; n++) anchos.push_back(n);
    for (int32_t n : {63, 65, 130, 1023}) anchos.push_back(n);
    const std::vector<uint16_t> origen = Pixeles(1023);
    for (int32_t conjunto : kConjuntos) {
        for (const FormatoNombrado& c : kFormatos) {
            SCOPED_TRACE(testing::Message() << c.nombre << " set " << conjunto);
            ConversorPixeles conversor;
            if (!conversor.Prepara(c.formato, conjunto)) {
                ASSERT_NE(conjunto, ConversorPixeles::kConjuntoBase) << "the baseline takes every format";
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

// The nearest palette entry by a plain search: the least sum of squared differences from the
// colour widened to eight bits a channel, the lowest index of those as near.
uint8_t EntradaCercana(uint16_t pixel, const std::vector<ColorPaleta>& colores) {
    const uint32_t c = ConviertePixel565(pixel, {4, 0xFF0000, 0x00FF00, 0x0000FF, 0});
    const int32_t r = int32_t(c >> 16), g = int32_t(c >> 8 & 255), b = int32_t(c & 255);
    int32_t mejor = 0, distancia = INT32_MAX;
    for (size_t i = 0; i < colores.size(); i++) {
        const int32_t dr = r - colores[i].r, dg = g - colores[i].g, db = b - colores[i].b;
        const int32_t d = dr * dr + dg * dg + db * db;
        if (d < distancia) {
            distancia = d;
            mejor = int32_t(i);
        }
    }
    return uint8_t(mejor);
}

// Every 5:6:5 colour into palettes of 256 colours, a few, one, and repeated ones, on every set, as
// the plain search finds them, flat stretches too; a scaled picture with padded pitches takes them
// too.
TEST(ConversorPixeles, LaPaletaTomaElColorMasCercano) {
    std::vector<ColorPaleta> azar(256), grises(16), repetidos, cubo(256), uno{{200, 10, 60}};
    uint32_t x = 99u;
    for (ColorPaleta& c : azar) {
        x = x * 1664525u + 1013904223u;
        c = {uint8_t(x >> 24), uint8_t(x >> 16), uint8_t(x >> 8)};
    }
    for (size_t i = 0; i < grises.size(); i++) grises[i] = {uint8_t(i * 17), uint8_t(i * 17), uint8_t(i * 17)};
    // The same colours twice over, the copies first: the lower index of a tie.
    for (int32_t i = 0; i < 2; i++)
        for (uint8_t v : {uint8_t(0), uint8_t(96), uint8_t(200), uint8_t(255)})
            repetidos.push_back({v, uint8_t(255 - v), v});
    for (size_t i = 0; i < cubo.size(); i++)
        cubo[i] = {uint8_t((i >> 5) * 255 / 7), uint8_t((i >> 2 & 7) * 255 / 7), uint8_t((i & 3) * 85)};
    const struct {
        const char* nombre;
        const std::vector<ColorPaleta>* colores;
    } paletas[] = {{"random", &azar}, {"greys", &grises}, {"one", &uno}, {"repeated", &repetidos}, {"cube", &cubo}};
    std::vector<uint16_t> todos(65536);
    for (size_t i = 0; i < todos.size(); i++) todos[i] = uint16_t(i);
    for (const auto& p : paletas) {
        const std::vector<ColorPaleta>& colores = *p.colores;
        std::vector<uint8_t> esperado(todos.size());
        for (size_t i = 0; i < todos.size(); i++) esperado[i] = EntradaCercana(todos[i], colores);
        for (int32_t conjunto : kConjuntos) {
            SCOPED_TRACE(testing::Message() << p.nombre << " set " << conjunto);
            ConversorPixeles conversor;
            if (!conversor.PreparaPaleta(colores.data(), int32_t(colores.size()), conjunto)) {
                ASSERT_NE(conjunto, ConversorPixeles::kConjuntoBase);
                continue;
            }
            std::vector<uint8_t> destino(todos.size() + 1, 0xA5);
            conversor.Fila(todos.data(), destino.data(), int32_t(todos.size()));
            int32_t distintos = 0;
            for (size_t i = 0; i < todos.size(); i++)
                if (destino[i] != esperado[i] && distintos++ < 3)
                    ADD_FAILURE() << std::hex << i << ": " << int(destino[i]) << " not " << int(esperado[i]);
            EXPECT_EQ(destino.back(), 0xA5) << "wrote past the row";
            // Flat stretches of nine, some covering a block of eight and some not.
            std::vector<uint16_t> tramos(203);
            for (size_t i = 0; i < tramos.size(); i++) tramos[i] = uint16_t((i / 9) * 2731);
            std::vector<uint8_t> planos(tramos.size());
            conversor.Fila(tramos.data(), planos.data(), int32_t(tramos.size()));
            for (size_t i = 0; i < tramos.size(); i++) ASSERT_EQ(planos[i], esperado[tramos[i]]) << "flat, pixel " << i;
            // 37x5 into 52x11, the pitches padded.
            const int32_t anchoO = 37, altoO = 5, pitchO = 2 * anchoO + 6, ancho = 52, alto = 11, pitch = ancho + 3;
            const std::vector<uint16_t> pixeles = Pixeles(size_t(anchoO) * altoO);
            std::vector<uint8_t> origen(size_t(pitchO) * altoO, 0), imagen(size_t(pitch) * alto, 0);
            for (int32_t y = 0; y < altoO; y++)
                std::memcpy(&origen[size_t(y) * pitchO], &pixeles[size_t(y) * anchoO], size_t(anchoO) * 2);
            conversor.Imagen(origen.data(), pitchO, anchoO, altoO, imagen.data(), pitch, ancho, alto);
            for (int32_t y = 0; y < alto; y++)
                for (int32_t xx = 0; xx < ancho; xx++)
                    ASSERT_EQ(imagen[size_t(y) * pitch + size_t(xx)],
                              esperado[pixeles[size_t(y * altoO / alto) * anchoO + size_t(xx * anchoO / ancho)]])
                        << xx << "," << y;
        }
    }
    ConversorPixeles conversor;
    EXPECT_FALSE(conversor.PreparaPaleta(azar.data(), 0));
    EXPECT_FALSE(conversor.PreparaPaleta(nullptr, 4));
    std::vector<ColorPaleta> demasiados(257);
    EXPECT_FALSE(conversor.PreparaPaleta(demasiados.data(), 257));
    EXPECT_FALSE(conversor.IsPreparado());
}

// The source row copied by the pass that converts it, into a copy aligned for stores past the
// caches and one that is not, equals the source and stops at the row's end; the conversion is the
// one made without a copy.
TEST(ConversorPixeles, LaCopiaDelOrigenEsExacta) {
    const std::vector<uint16_t> origen = Pixeles(1023);
    for (int32_t conjunto : kConjuntos) {
        for (const FormatoNombrado& c : kFormatos) {
            SCOPED_TRACE(testing::Message() << c.nombre << " set " << conjunto);
            ConversorPixeles conversor;
            if (!conversor.Prepara(c.formato, conjunto)) continue;
            for (int32_t n : {1, 8, 17, 40, 1023}) {
                for (int32_t desplazamiento : {0, 1, 8}) {
                    // Aligned storage, the copy starting 0, 1 or 8 pixels into it, and a guard after it.
                    std::vector<uint16_t> guarda(size_t(n) + 48, 0x5A5A);
                    uint16_t* copia = guarda.data();
                    while (reinterpret_cast<uintptr_t>(copia) % 32 != 0) copia++;
                    copia += desplazamiento;
                    std::vector<uint8_t> conCopia(size_t(n) * 4), sinCopia(size_t(n) * 4);
                    conversor.Fila(origen.data(), conCopia.data(), n, copia);
                    conversor.Fila(origen.data(), sinCopia.data(), n);
                    ASSERT_EQ(std::memcmp(copia, origen.data(), size_t(n) * 2), 0) << "width " << n;
                    EXPECT_EQ(copia[n], 0x5A5A) << "width " << n << " copied past the row";
                    EXPECT_EQ(conCopia, sinCopia) << "width " << n;
                }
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

// A picture into a larger or smaller one, with pitches wider than the rows: each pixel is the source
// pixel its position falls on, on every instruction set, for widths whose blocks of eight gather
// from one load, from more than eight source pixels, and reach the end of the source row.
TEST(ConversorPixeles, LaImagenEscaladaTomaElPixelMasCercano) {
    const int32_t anchoO = 37, altoO = 5, pitchO = 2 * anchoO + 6;
    std::vector<uint8_t> origen(size_t(pitchO) * altoO, 0);
    const std::vector<uint16_t> pixeles = Pixeles(size_t(anchoO) * altoO);
    for (int32_t y = 0; y < altoO; y++)
        std::memcpy(&origen[size_t(y) * pitchO], &pixeles[size_t(y) * anchoO], size_t(anchoO) * 2);
    const std::pair<int32_t, int32_t> tamanos[] = {{37, 5}, {52, 11}, {74, 13}, {80, 3}, {16, 4}, {7, 2}, {9, 9}};
    for (int32_t conjunto : kConjuntos) {
        for (const FormatoNombrado& c : kFormatos) {
            SCOPED_TRACE(testing::Message() << c.nombre << " set " << conjunto);
            ConversorPixeles conversor;
            if (!conversor.Prepara(c.formato, conjunto)) continue;
            for (auto [ancho, alto] : tamanos) {
                const int32_t bytes = c.formato.bytes, pitch = ancho * bytes + 4;
                std::vector<uint8_t> destino(size_t(pitch) * alto, 0);
                conversor.Imagen(origen.data(), pitchO, anchoO, altoO, destino.data(), pitch, ancho, alto);
                for (int32_t y = 0; y < alto; y++)
                    for (int32_t x = 0; x < ancho; x++) {
                        const uint16_t p = pixeles[size_t(y * altoO / alto) * anchoO + size_t(x * anchoO / ancho)];
                        ASSERT_EQ(Lee(&destino[size_t(y) * pitch + size_t(x) * bytes], bytes),
                                  ConviertePixel565(p, c.formato))
                            << ancho << "x" << alto << " at " << x << "," << y;
                    }
            }
        }
    }
}

// Unscaled into rows of odd pitches: every pixel as the reference, and the bytes between one row's
// end and the next row untouched.
TEST(ConversorPixeles, LaImagenConPitchImparNoTocaElHueco) {
    const int32_t alto = 3;
    const std::vector<uint16_t> pixeles = Pixeles(size_t(40) * alto);
    for (int32_t conjunto : kConjuntos) {
        for (const FormatoNombrado& c : kFormatos) {
            SCOPED_TRACE(testing::Message() << c.nombre << " set " << conjunto);
            ConversorPixeles conversor;
            if (!conversor.Prepara(c.formato, conjunto)) continue;
            const int32_t bytes = c.formato.bytes;
            for (int32_t ancho = 1; ancho <= 40; ancho++) {
                for (int32_t hueco : {1, 3}) {
                    const int32_t pitch = ancho * bytes + hueco;
                    std::vector<uint8_t> destino(size_t(pitch) * alto, 0xA5);
                    conversor.Imagen(pixeles.data(), 2 * ancho, ancho, alto, destino.data(), pitch, ancho, alto);
                    for (int32_t y = 0; y < alto; y++) {
                        const uint8_t* fila = &destino[size_t(y) * size_t(pitch)];
                        for (int32_t x = 0; x < ancho; x++)
                            ASSERT_EQ(Lee(fila + size_t(x) * size_t(bytes), bytes),
                                      ConviertePixel565(pixeles[size_t(y * ancho + x)], c.formato))
                                << "width " << ancho << " pitch " << pitch << " at " << x << "," << y;
                        for (int32_t k = ancho * bytes; k < pitch; k++)
                            ASSERT_EQ(fila[k], 0xA5) << "width " << ancho << " pitch " << pitch << " row " << y;
                    }
                }
            }
        }
    }
}

// Unscaled with a copy: the copy is the picture, row by row at its own pitch.
TEST(ConversorPixeles, LaImagenConCopia) {
    const int32_t ancho = 45, alto = 6, pitchO = 2 * ancho + 10, pitchC = 2 * ancho + 6;
    std::vector<uint8_t> origen(size_t(pitchO) * alto, 0x33), copia(size_t(pitchC) * alto, 0);
    const std::vector<uint16_t> pixeles = Pixeles(size_t(ancho) * alto);
    for (int32_t y = 0; y < alto; y++)
        std::memcpy(&origen[size_t(y) * pitchO], &pixeles[size_t(y) * ancho], size_t(ancho) * 2);
    for (int32_t conjunto : kConjuntos) {
        for (const FormatoNombrado* c : {&kFormatos[0], &kFormatos[6], &kFormatos[12]}) {
            SCOPED_TRACE(testing::Message() << c->nombre << " set " << conjunto);
            ConversorPixeles conversor;
            if (!conversor.Prepara(c->formato, conjunto)) continue;
            std::vector<uint8_t> destino(size_t(ancho) * 4 * alto);
            std::fill(copia.begin(), copia.end(), 0);
            EXPECT_TRUE(conversor.Imagen(origen.data(), pitchO, ancho, alto, destino.data(), ancho * 4, ancho, alto,
                                         copia.data(), pitchC));
            for (int32_t y = 0; y < alto; y++) {
                EXPECT_EQ(std::memcmp(&copia[size_t(y) * pitchC], &pixeles[size_t(y) * ancho], size_t(ancho) * 2), 0)
                    << "row " << y;
                EXPECT_EQ(Lee(&destino[size_t(y) * ancho * 4 + size_t(ancho - 1) * size_t(c->formato.bytes)],
                              c->formato.bytes),
                          ConviertePixel565(pixeles[size_t(y) * ancho + size_t(ancho - 1)], c->formato));
            }
        }
    }
}

} // namespace
