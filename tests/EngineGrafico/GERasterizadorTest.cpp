// The polygon rasterisers: coverage against the sample rule, texels and wrapping, facing,
// depth policies and the depth word's carries, depth images, band textures and the 8-bit form.
#include "EngineGrafico/GERasterizador.h"

#include "LibreriaGrafica/GEEstadoSpan.h"
#include "LibreriaGrafica/GETexturaAncha.h"
#include "comun/ReferenciaPoligonos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The width is also the row pitch passed to the rasterisers. The calls receive no height, so the
// polygons used here have to stay within the 64 rows.
constexpr int32_t kAncho = 64, kAlto = 64;
// A pixel counts as drawn when it differs from this value, so a test that measures coverage must
// use colours whose result cannot be 0x1234.
constexpr uint16_t kFondo = 0x1234;

// Target, depth buffer, depth image and a texture of 16 x 8 texels (index = x + 16 y, each its own
// colour) in both layouts.
struct Lienzo {
    std::vector<uint16_t> pix = std::vector<uint16_t>(kAncho * kAlto, kFondo);
    std::vector<uint32_t> z = std::vector<uint32_t>(kAncho * kAlto, PALABRAZ_VACIA);
    std::vector<uint16_t> prof = std::vector<uint16_t>(kAncho * kAlto, 0xFFFF);
    // Rows are 256 bytes apart although the texture is only 16 texels wide, so texel (3, 2) lies
    // at 2 * 256 + 3 = 515.
    std::vector<uint8_t> tex = std::vector<uint8_t>(256 * 8, 0);
    std::vector<uint8_t> bandas = std::vector<uint8_t>(2048, 0);
    uint16_t paleta[256];
    Lienzo() {
        // Since i * 37 is at most 9435, it never reaches bit 15: the 256 colours are all
        // different, and the set top bit keeps them apart from kFondo.
        for (int i = 0; i < 256; ++i) paleta[i] = uint16_t(0x8000 | (i * 37));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                tex[size_t(y * 256 + x)] = uint8_t(x + 16 * y);
                // In the band layout a band is 8 rows high and stored column by column, so texel
                // (3, 2) lies at 2 + 8 * 3 = 26. Eight rows fill exactly one band, which is why
                // 2048 bytes suffice.
                bandas[size_t((y & 7) + 8 * x + 2048 * (y >> 3))] = uint8_t(x + 16 * y);
            }
    }
    uint16_t& P(int c, int r) { return pix[size_t(r * kAncho + c)]; }
    uint32_t& Z(int c, int r) { return z[size_t(r * kAncho + c)]; }
    // Texel of (u, v) in texels, wrapped.
    uint16_t Texel(int32_t u, int32_t v) const { return paleta[(u & 15) + 16 * (v & 7)]; }
};

std::vector<PuntoRef> Ref(const std::vector<VerticePantalla>& v) {
    std::vector<PuntoRef> r;
    for (const auto& p : v) r.push_back({p.x, p.y});
    return r;
}

// Polygons counter-clockwise on the screen, coordinates whose slopes are exact in binary.
struct CasoPoligono {
    const char* nombre;
    std::vector<VerticePantalla> v;
};
const std::vector<CasoPoligono>& Poligonos() {
    // The shapes vary what edge setup depends on: vertices on whole and fractional rows, slopes of
    // either sign on both sides, and thin forms. In the case with y from 5.5 to 6.75 only the
    // sample line y = 6 is crossed, so no row but 5 may be touched.
    static const std::vector<CasoPoligono> t = {
        {"cuadrado", {{1, 1, 0}, {1, 11, 0}, {11, 11, 0}, {11, 1, 0}}},
        {"y entera 3 y 5", {{6, 3, 0}, {2, 5, 0}, {10, 5, 0}}},
        {"fracciones", {{5.25f, 0.5f, 0}, {1.5f, 8.5f, 0}, {13.75f, 4.5f, 0}}},
        {"izquierda negativa en enteros", {{20, 2, 0}, {12, 18, 0}, {28, 18, 0}}},
        {"derecha negativa en enteros", {{12, 2, 0}, {4, 10, 0}, {6, 26, 0}, {16, 10, 0}}},
        {"pendiente entera negativa", {{20, 2, 0}, {4, 18, 0}, {28, 18, 0}}},
        {"pentagono",
         {{20.5f, 2.25f, 0}, {6.5f, 10.25f, 0}, {10.5f, 26.25f, 0}, {36.5f, 34.25f, 0}, {40.5f, 18.25f, 0}}},
        {"pendientes medias", {{9.5f, 1, 0}, {1.25f, 33, 0}, {30, 17, 0}}},
        {"vertices en una fila", {{3, 5.5f, 0}, {2, 6.5f, 0}, {9, 6.75f, 0}, {12, 5.75f, 0}}},
        {"aguja", {{30.25f, 1.5f, 0}, {29.5f, 33.5f, 0}, {31.75f, 17.5f, 0}}},
    };
    return t;
}

// Pixels that differ from the background, as a map.
std::vector<bool> Cambiados(const Lienzo& l) {
    std::vector<bool> r(l.pix.size());
    for (size_t i = 0; i < r.size(); ++i) r[i] = l.pix[i] != kFondo;
    return r;
}

// Compares the picture with the reference pixel by pixel, in both directions: missing pixels and
// extra ones are errors. At most five are reported for each call, and the failures are not fatal,
// so the remaining polygons and rasterisers still run.
void EsperaCobertura(const Lienzo& l, const CoberturaRef& ref, const std::string& que) {
    int errores = 0;
    for (int r = 0; r < kAlto; ++r)
        for (int c = 0; c < kAncho; ++c) {
            bool esperado = ref.Cubre(c, r);
            bool hay = l.pix[size_t(r * kAncho + c)] != kFondo;
            if (esperado != hay && ++errores <= 5) ADD_FAILURE() << que << ": pixel " << c << "," << r;
        }
}

// Makes the texel position equal to the screen position plus (u0, v0), in 1/65536 of a texel: x =
// 3 with u0 = 0 gives 196608. Being linear in x and y, it lets a test work out the expected texel
// of a pixel from its position alone.
std::vector<CoordTextura> CoordsLineales(const std::vector<VerticePantalla>& v, float u0, float v0) {
    std::vector<CoordTextura> c;
    for (const auto& p : v) c.push_back({(p.x + u0) * 65536.0f, (p.y + v0) * 65536.0f});
    return c;
}

// The result holds the addresses of the elements of v, so v must outlive it and must not grow
// while the pointers are in use.
template <class T> std::vector<const T*> Punteros(const std::vector<T>& v) {
    std::vector<const T*> r;
    for (const auto& x : v) r.push_back(&x);
    return r;
}

// Every rasteriser, drawing a polygon opaque with the texture at texel = pixel sample point.
using Dibujo = std::function<void(Lienzo&, const std::vector<VerticePantalla>&)>;
// Brings calls with different argument lists to one signature, so that a single loop can test them
// all against the same polygons.
struct Rasterizador {
    const char* nombre;
    Dibujo dibuja;
};
const std::vector<Rasterizador>& Todos() {
    static const std::vector<Rasterizador> t = {
        {"TexturaZ",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             auto c = CoordsLineales(v, 0, 0);
             RasterizaPoligonoTexturaZ(uint32_t(v.size()), v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16,
                                       8, l.paleta, 0, 1, l.z.data());
         }},
        {"TexturaZIndirecto",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             auto c = CoordsLineales(v, 0, 0);
             auto pv = Punteros(v);
             auto pc = Punteros(c);
             RasterizaPoligonoTexturaZIndirecto(uint32_t(v.size()), pv.data(), pc.data(), l.pix.data(), kAncho,
                                                l.tex.data(), 16, 8, l.paleta, 0, 1, l.z.data());
         }},
        {"TexturaZTest",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             auto c = CoordsLineales(v, 0, 0);
             RasterizaPoligonoTexturaZTest(uint32_t(v.size()), v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(),
                                           16, 8, l.paleta, 0, 1, l.z.data());
         }},
        {"TexturaZInverso",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             // This form draws the opposite winding, so the vertex order is reversed first. The
             // coordinates are computed from the reversed list, which keeps each one paired with
             // its vertex.
             std::vector<VerticePantalla> r(v.rbegin(), v.rend());
             auto c = CoordsLineales(r, 0, 0);
             RasterizaPoligonoTexturaZInverso(uint32_t(r.size()), r.data(), c.data(), l.pix.data(), kAncho,
                                              l.tex.data(), 16, 8, l.paleta, 0, 1, l.z.data());
         }},
        {"TrianguloTexturaZ",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             auto c = CoordsLineales(v, 0, 0);
             auto pv = Punteros(v);
             auto pc = Punteros(c);
             RasterizaTrianguloTexturaZ(pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, 0,
                                        l.z.data());
         }},
        {"PoligonoTextura (cara)",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             auto c = CoordsLineales(v, 0, 0);
             auto pv = Punteros(v);
             auto pc = Punteros(c);
             size_t k = v.size() - 1;
             // The face record holds the edges from vertex 0 to the last vertex and from vertex 0
             // to vertex 1, and their cross product as area. For the square from 1 to 11 that is
             // 10 * 10 - 0 * 0 = 100, positive for a counter-clockwise polygon.
             DeltasCara f{v[k].x - v[0].x, v[k].y - v[0].y, v[1].x - v[0].x, v[1].y - v[0].y, 0};
             f.area = f.dx1 * f.dy2 - f.dx2 * f.dy1;
             RasterizaPoligonoTextura(uint32_t(v.size()), pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16,
                                      8, l.paleta, &f, &f.dx2, f.area, 0);
         }},
        {"ColorZ",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             RasterizaPoligonoColorZ(uint32_t(v.size()), v.data(), l.pix.data(), kAncho, 0x0F0F, 1, l.z.data(), 0);
         }},
        {"ColorZFondo",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             RasterizaPoligonoColorZFondo(uint32_t(v.size()), v.data(), l.pix.data(), kAncho, 0x0F0F, l.z.data());
         }},
        {"TexturaProf",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             auto c = CoordsLineales(v, 0, 0);
             RasterizaPoligonoTexturaProf(uint32_t(v.size()), v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(),
                                          16, 8, l.paleta, 0, 0, 1, l.prof.data());
         }},
        {"TexturaProfCombinado",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             std::vector<VerticeCompleto> w;
             // Here position, depth and texture coordinates travel in one vertex, so the scaling
             // to 1/65536 of a texel is done in place, without CoordsLineales.
             for (const auto& p : v) w.push_back({p.x, p.y, 0.0f, p.x * 65536.0f, p.y * 65536.0f, 0});
             RasterizaPoligonoTexturaProfCombinado(uint32_t(w.size()), w.data(), l.pix.data(), kAncho, l.tex.data(), 16,
                                                   8, l.paleta, 0, 0, 1, nullptr);
         }},
        {"ColorProfIndirecto",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             auto pv = Punteros(v);
             RasterizaPoligonoColorProfIndirecto(uint32_t(v.size()), pv.data(), l.pix.data(), kAncho, 0x0F0F, 1,
                                                 l.prof.data(), 1);
         }},
        {"ColorProfMarcado",
         [](Lienzo& l, const std::vector<VerticePantalla>& v) {
             std::vector<VerticeCompleto> w;
             // All vertices are marked, so none is singled out as the origin of the gradients;
             // with depth 0 everywhere that choice cannot affect coverage.
             for (const auto& p : v) w.push_back({p.x, p.y, 0.0f, 0, 0, 1});
             RasterizaPoligonoColorProfMarcado(uint32_t(w.size()), w.data(), l.pix.data(), kAncho, 0x0F0F, 1,
                                               l.prof.data(), 1);
         }},
    };
    return t;
}

TEST(GERasterizador, CoberturaDeCadaRasterizadorSegunLaReglaDeMuestreo) {
    for (const Rasterizador& r : Todos())
        for (const CasoPoligono& p : Poligonos()) {
            // The triangle form draws the polygon's first three vertices.
            std::vector<VerticePantalla> v = p.v;
            // The reference below is built from the trimmed list as well; with the full polygon it
            // would demand pixels that the triangle form cannot draw.
            if (std::string(r.nombre).rfind("Triangulo", 0) == 0) v.resize(3);
            // Each pair of rasteriser and polygon gets its own canvas, as pixels or depths left by
            // an earlier drawing would distort the coverage.
            Lienzo l;
            r.dibuja(l, v);
            EsperaCobertura(l, CoberturaReferencia(Ref(v)), std::string(r.nombre) + " / " + p.nombre);
        }
}

TEST(GERasterizador, TexelEnElPuntoDeMuestraConCoordenadasQueDanLaVuelta) {
    // u = (x - 21.5) texels and v = (y + 3) texels: negative and beyond the texture, both wrap.
    // Areas are powers of two so that the gradients are exact.
    const std::vector<CasoPoligono> casos = {
        {"cuadrado", {{1, 1, 0}, {1, 17, 0}, {17, 17, 0}, {17, 1, 0}}},
        {"paralelogramo", {{4, 1, 0}, {1, 17, 0}, {17, 17, 0}, {20, 1, 0}}},
        {"triangulo", {{9, 1, 0}, {1, 17, 0}, {25, 33, 0}}},
    };
    for (const CasoPoligono& p : casos) {
        SCOPED_TRACE(p.nombre);
        Lienzo l;
        // Pixel (c, r) is sampled at (c + 1, r + 1). Pixel (0, 1) of the square therefore has u =
        // 1 - 21.5 = -20.5, which floors to -21 and wraps to 11, and v = 2 + 3 = 5. Truncating u
        // would give -20 and the wrong texel, 12.
        auto c = CoordsLineales(p.v, -21.5f, 3.0f);
        ASSERT_TRUE(RasterizaPoligonoTexturaZ(uint32_t(p.v.size()), p.v.data(), c.data(), l.pix.data(), kAncho,
                                              l.tex.data(), 16, 8, l.paleta, 0, 1, l.z.data()));
        CoberturaRef ref = CoberturaReferencia(Ref(p.v));
        int errores = 0;
        for (int r = 0; r < kAlto; ++r)
            for (int col = 0; col < kAncho; ++col)
                if (ref.Cubre(col, r) && l.P(col, r) != l.Texel(int32_t(std::floor(col + 1 - 21.5)), r + 1 + 3) &&
                    ++errores <= 3)
                    ADD_FAILURE() << col << "," << r;
    }
}

TEST(GERasterizador, BordesCompartidosSeCubrenUnaVez) {
    // A quad cut along both diagonals into four triangles, each drawn adding 1.
    std::vector<VerticePantalla> q = {{2, 2, 0}, {2, 34, 0}, {34, 34, 0}, {34, 2, 0}};
    // The point lies inside the quad, so all four triangles keep the counter-clockwise order and
    // none is culled.
    VerticePantalla m{12, 18, 0};
    Lienzo l;
    // The canvas starts at 0 instead of kFondo, so each pixel ends up as a count of how often it
    // was drawn: 2 would reveal an overlap along a shared edge and 0 inside the quad a gap.
    std::fill(l.pix.begin(), l.pix.end(), 0);
    for (int i = 0; i < 4; ++i) {
        std::vector<VerticePantalla> t = {q[size_t(i)], q[size_t((i + 1) % 4)], m};
        RasterizaPoligonoColorProf(3, t.data(), l.pix.data(), kAncho, 1, 5, nullptr, 0);
    }
    CoberturaRef ref = CoberturaReferencia(Ref(q));
    for (int r = 0; r < kAlto; ++r)
        for (int c = 0; c < kAncho; ++c) ASSERT_EQ(l.P(c, r), ref.Cubre(c, r) ? 1 : 0) << c << "," << r;
}

TEST(GERasterizador, CaraTraseraCeroYModos) {
    Lienzo l;
    std::vector<CoordTextura> c(4);
    // The return value tells whether the polygon was accepted, not whether it painted anything:
    // several degenerate shapes below return true and leave the canvas untouched.
    auto dibuja = [&](std::vector<VerticePantalla> v, int32_t modo) {
        return RasterizaPoligonoTexturaZ(uint32_t(v.size()), v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16,
                                         8, l.paleta, 0, modo, l.z.data());
    };
    std::vector<VerticePantalla> cuadrado = {{1, 1, 0}, {1, 9, 0}, {9, 9, 0}, {9, 1, 0}};
    std::vector<VerticePantalla> reves(cuadrado.rbegin(), cuadrado.rend());
    EXPECT_FALSE(dibuja(reves, 1)) << "clockwise faces away";
    // The sign bit of a zero area decides. With the cross product used for DeltasCara, this order
    // gives -4 * 0 - 2 * 0 = -0.0, while the next one gives 2 * 0 - (-2 * 0) = +0.0.
    EXPECT_FALSE(dibuja({{5, 2, 0}, {7, 2, 0}, {1, 2, 0}}, 1)) << "A = -0.0 is culled";
    EXPECT_TRUE(dibuja({{5, 2, 0}, {3, 2, 0}, {7, 2, 0}}, 1)) << "A = +0.0 is drawn";
    EXPECT_TRUE(dibuja({{5, 2, 0}, {4, 6, 0}, {3, 10, 0}}, 1)) << "collinear, A = +0.0";
    // All y values lie between 5.1 and 5.9, so no whole sample line is crossed. The area is
    // positive and the polygon is accepted, yet it has no row to draw.
    EXPECT_TRUE(dibuja({{3, 5.1f, 0}, {2, 5.9f, 0}, {9, 5.5f, 0}}, 1)) << "one row number";
    EXPECT_EQ(Cambiados(l), std::vector<bool>(l.pix.size(), false));
    EXPECT_FALSE(dibuja(cuadrado, 0)) << "mode 0 has no writer";
    EXPECT_FALSE(dibuja(reves, 0));
    EXPECT_EQ(Cambiados(l), std::vector<bool>(l.pix.size(), false));
    // More vertices than the row array holds are refused.
    std::vector<VerticePantalla> muchos(33);
    for (int i = 0; i < 33; ++i) {
        // The negative angle walks the circle counter-clockwise on a screen whose y grows
        // downwards, so the polygon faces the viewer. Its first 32 vertices also form such a
        // polygon, which leaves the vertex count as the only reason for the refusal of 33.
        double a = -2 * 3.14159265 * i / 33;
        muchos[size_t(i)] = {float(30 + 20 * std::sin(a)), float(30 - 20 * std::cos(a)), 0};
    }
    std::vector<CoordTextura> c33(33);
    EXPECT_FALSE(RasterizaPoligonoTexturaZ(33, muchos.data(), c33.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8,
                                           l.paleta, 0, 1, l.z.data()));
    EXPECT_TRUE(RasterizaPoligonoTexturaZ(32, muchos.data(), c33.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8,
                                          l.paleta, 0, 1, l.z.data()));
    // The inverse form draws what the others cull and culls what they draw.
    EXPECT_FALSE(RasterizaPoligonoTexturaZInverso(4, cuadrado.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16,
                                                  8, l.paleta, 0, 1, l.z.data()));
}

TEST(GERasterizador, DosVecesConPalabraEnteraNoCambiaNingunPixel) {
    // The depths differ at each vertex, so the second pass must reproduce interpolated words
    // exactly and not just a constant.
    std::vector<VerticePantalla> v = {{5.5f, 1, 100}, {1.5f, 17, 300}, {25, 9, 200}};
    for (int32_t modo = 1; modo <= 5; ++modo)
        for (int32_t filtro : {0, 2}) {
            SCOPED_TRACE(testing::Message() << "modo " << modo << " filtro " << filtro);
            Lienzo l;
            auto c = CoordsLineales(v, 0, 0);
            auto dibuja = [&] {
                return RasterizaPoligonoTexturaZ(3, v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8,
                                                 l.paleta, filtro, modo, l.z.data());
            };
            ASSERT_TRUE(dibuja());
            auto antes = l.pix;
            auto zAntes = l.z;
            // Without this check a rasteriser that draws nothing would pass the comparisons below.
            EXPECT_NE(Cambiados(l), std::vector<bool>(l.pix.size(), false));
            // At each pixel the new depth equals the stored one, and the depth test rejects
            // equality. If it accepted it, the modes that mix with the picture, such as the adding
            // mode 5, would change the pixels a second time.
            ASSERT_TRUE(dibuja());
            EXPECT_EQ(l.pix, antes);
            EXPECT_EQ(l.z, zAntes);
        }
}

TEST(GERasterizador, PasoDeProfundidadNegativoLlevaAlCampoAuxiliar) {
    // Depth 1000 at x = 1 falling 10 per pixel; auxiliary value 2 (bits 17-30) everywhere.
    const uint32_t aux = 2u << 17;
    std::vector<VerticePantalla> v = {{1, 0, aux | 1000}, {1, 4, aux | 1000}, {17, 4, aux | 840}, {17, 0, aux | 840}};
    Lienzo l;
    std::vector<CoordTextura> c(4);
    // The depth step is (840 - 1000) / 16 = -10. Taken as the 17-bit value 0x1FFF6 and added to
    // 1000, it gives 990 plus a carry into bit 17, so the auxiliary value rises by one per pixel.
    // At k = 3 the word holds depth 970 and auxiliary value 5.
    ASSERT_TRUE(RasterizaPoligonoTexturaZ(4, v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, 0,
                                          1, l.z.data()));
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 16; ++k)
            ASSERT_EQ(l.Z(k, r), aux + uint32_t(k) * 0x20000u + 1000u - 10u * uint32_t(k)) << k << "," << r;
}

TEST(GERasterizador, PoliticasDeColorZ) {
    std::vector<VerticePantalla> v = {{1, 1, 500}, {1, 9, 500}, {9, 9, 500}, {9, 1, 500}};
    Lienzo l;
    EXPECT_FALSE(RasterizaPoligonoColorZ(4, v.data(), l.pix.data(), kAncho, 0x0F0F, 1, l.z.data(), 4));
    EXPECT_FALSE(RasterizaPoligonoColorZ(4, v.data(), l.pix.data(), kAncho, 0x0F0F, 1, l.z.data(), -1));
    // Policy 0 draws and stores; policy 1 then empties the entries and leaves the pixels.
    ASSERT_TRUE(RasterizaPoligonoColorZ(4, v.data(), l.pix.data(), kAncho, 0x0F0F, 1, l.z.data(), 0));
    EXPECT_EQ(l.Z(3, 3), 500u);
    auto pixeles = l.pix;
    // 400 is nearer than the 500 just stored, so the second drawing passes the depth test. The
    // unchanged picture is then due to policy 1 and not to rejected pixels.
    for (auto& p : v) p.z = 400;
    ASSERT_TRUE(RasterizaPoligonoColorZ(4, v.data(), l.pix.data(), kAncho, 0x7777, 3, l.z.data(), 1));
    EXPECT_EQ(l.pix, pixeles);
    EXPECT_EQ(l.Z(0, 1), 0x0000FFFFu);
    EXPECT_EQ(l.Z(5, 7), 0x0000FFFFu);
    EXPECT_EQ(l.Z(9, 9), PALABRAZ_VACIA) << "outside stays";
    // Any nearer depth passes there again; policy 2 draws without storing.
    for (auto& p : v) p.z = 0xFFFE;
    // 0xFFFE is the farthest depth that still beats the 0xFFFF left by policy 1, so these pixels
    // also confirm that the entries were really emptied. The same word is still there afterwards,
    // as policy 2 does not store.
    ASSERT_TRUE(RasterizaPoligonoColorZ(4, v.data(), l.pix.data(), kAncho, 0x0001, 1, l.z.data(), 2));
    EXPECT_EQ(l.P(4, 4), 0x0001);
    EXPECT_EQ(l.Z(4, 4), 0x0000FFFFu);
}

TEST(GERasterizador, SiluetasAProfundidadConstante) {
    // The vertices carry depth 0, which would win against any of the values planted below. That
    // the pixel holding 100 survives shows that the constant PROF_FONDO_Z is compared and the
    // vertex depth ignored.
    std::vector<VerticePantalla> v = {{1, 1, 0}, {1, 9, 0}, {9, 9, 0}, {9, 1, 0}};
    auto pv = Punteros(v);
    Lienzo l;
    l.Z(2, 2) = 100;   // nearer: kept
    l.Z(3, 3) = 65500; // equal: kept
    l.Z(4, 4) = 65501; // farther: taken
    ASSERT_TRUE(RasterizaPoligonoColorZFondoIndirecto(4, pv.data(), l.pix.data(), kAncho, 0x0F0F, l.z.data()));
    EXPECT_EQ(l.P(2, 2), kFondo);
    EXPECT_EQ(l.P(3, 3), kFondo);
    EXPECT_EQ(l.P(4, 4), 0x0F0F);
    EXPECT_EQ(l.Z(4, 4), PROF_FONDO_Z);
    EXPECT_EQ(l.Z(5, 5), PROF_FONDO_Z);
    auto antes = l.pix;
    // After the first drawing the covered entries hold PROF_FONDO_Z or something nearer. An equal
    // depth fails the test, so overlapping silhouettes do not paint over each other.
    ASSERT_TRUE(RasterizaPoligonoColorZFondoIndirecto(4, pv.data(), l.pix.data(), kAncho, 0x7FFF, l.z.data()));
    EXPECT_EQ(l.pix, antes) << "a second silhouette paints nothing";
}

TEST(GERasterizador, TexelFiltradoPorLosCuatroVecinos) {
    // 1.5 texels per pixel along x, 0.75 along y: the taps lie half a step either way.
    std::vector<VerticePantalla> v = {{1, 1, 0}, {1, 17, 0}, {33, 17, 0}, {33, 1, 0}};
    std::vector<CoordTextura> c;
    // 98304 is 1.5 * 65536 and 49152 is 0.75 * 65536. The unequal steps make a mix-up of the two
    // axes visible in the result.
    for (const auto& p : v) c.push_back({p.x * 98304.0f, p.y * 49152.0f});
    auto pv = Punteros(v);
    auto pc = Punteros(c);
    Lienzo a, b;
    ASSERT_TRUE(RasterizaPoligonoTexturaZ(4, v.data(), c.data(), a.pix.data(), kAncho, a.tex.data(), 16, 8, a.paleta, 2,
                                          1, a.z.data()));
    // The first three vertices share two edges with the quad and have the same linear coordinates,
    // so the triangle has to produce the same texels wherever it draws.
    std::vector<const VerticePantalla*> t = {pv[0], pv[1], pv[2]};
    std::vector<const CoordTextura*> tc = {pc[0], pc[1], pc[2]};
    ASSERT_TRUE(RasterizaTrianguloTexturaZFiltrado(t.data(), tc.data(), b.pix.data(), kAncho, b.tex.data(), 16, 8,
                                                   b.paleta, 2, b.z.data()));
    // Splits an RGB565 pixel into its 5-bit, 6-bit and 5-bit channels, so that averages are taken
    // per channel and nothing carries from one into the next.
    auto canal = [](uint16_t p, int k) { return k == 0 ? p >> 11 : k == 1 ? (p >> 5) & 63 : p & 31; };
    auto texel = [&](int32_t tu, int32_t tv) { return a.paleta[((tu >> 16) & 15) + 16 * ((tv >> 16) & 7)]; };
    // The quad from (1, 1) to (33, 17) fills columns 0-31 and rows 1-16: the left edge counts and
    // the right one does not, while for rows the top edge is left out and the bottom one included.
    for (int r = 1; r < 17; ++r)
        for (int col = 0; col < 32; ++col) {
            // At pixel (0, 1) both u and v are 1.5 texels. The taps along u fall at 0.75 and 2.25,
            // in texels 0 and 2, and those along v at 1.125 and 1.875, both still in texel 1.
            int32_t u = (col + 1) * 98304, vv = (r + 1) * 49152, du = 98304 >> 1, ev = 49152 >> 1;
            uint16_t e = texel(u, vv),
                     n[4] = {texel(u - du, vv), texel(u + du, vv), texel(u, vv - ev), texel(u, vv + ev)};
            uint16_t esperado = 0;
            for (int k = 0; k < 3; ++k) {
                // The centre weighs one half and each neighbour one eighth, with the fraction
                // dropped at both divisions. Neighbours of 10, 11, 12 and 14 sum to 47 and give
                // 11; with a centre of 20 the channel becomes 31 / 2 = 15.
                int s = (canal(n[0], k) + canal(n[1], k) + canal(n[2], k) + canal(n[3], k)) / 4;
                int x = (s + canal(e, k)) / 2;
                esperado = uint16_t(esperado | (k == 0 ? x << 11 : k == 1 ? x << 5 : x));
            }
            ASSERT_EQ(a.P(col, r), esperado) << col << "," << r;
            // The triangle covers the lower-left half with the same texels.
            if (b.P(col, r) != kFondo) {
                ASSERT_EQ(b.P(col, r), esperado) << col << "," << r;
            }
        }
}

TEST(GERasterizador, CaraReescaladaEnElRegistro) {
    std::vector<VerticePantalla> v = {{1, 1, 0}, {1, 9, 0}, {17, 9, 0}};
    auto c = CoordsLineales(v, 0, 0);
    auto pv = Punteros(v);
    auto pc = Punteros(c);
    // The edges are those from vertex 0 to vertices 2 and 1, (16, 8) and (0, 8), so the area is 16
    // * 8 - 0 * 8 = 128, the divisor in the checks below.
    DeltasCara f{16, 8, 0, 8, 0};
    f.area = f.dx1 * f.dy2 - f.dx2 * f.dy1;
    Lienzo l;
    RasterizaTrianguloTextura(pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, &f, &f.dx2,
                              f.area, 0);
    // The call writes into the caller's record: the edges are divided by the area, and dx1 also
    // changes sign. A record that has been drawn with no longer holds plain edge lengths, so a
    // further drawing needs a new one.
    EXPECT_FLOAT_EQ(f.dx1, -16.0f / 128);
    EXPECT_FLOAT_EQ(f.dy1, 8.0f / 128);
    EXPECT_FLOAT_EQ(f.dy2, 8.0f / 128);
    for (int r = 0; r < 8; ++r)
        for (int col = 0; col < 16; ++col)
            if (l.P(col, r) != kFondo) {
                ASSERT_EQ(l.P(col, r), l.Texel(col + 1, r + 1));
            }
    // A face of area zero draws nothing.
    Lienzo m;
    DeltasCara cero{};
    // The vertices are those of the visible triangle above, so the empty result comes from the
    // face record and the area passed in, not from the positions.
    RasterizaTrianguloTextura(pv.data(), pc.data(), m.pix.data(), kAncho, m.tex.data(), 16, 8, m.paleta, &cero,
                              &cero.dx2, 0.0f, 0);
    EXPECT_EQ(Cambiados(m), std::vector<bool>(m.pix.size(), false));
}

TEST(GERasterizador, ImagenDeProfundidadYTexturaEnBandas) {
    std::vector<VerticePantalla> v(3);
    v[0] = {2, 1, 0};
    v[1] = {1.5f, 17, 0};
    v[2] = {30, 9, 0};
    // Equal depth at the three vertices makes the gradients zero, so each covered pixel has depth
    // 100 and the stored value can be compared exactly.
    v[0].SetProf(100.0f);
    v[1].SetProf(100.0f);
    v[2].SetProf(100.0f);
    auto c = CoordsLineales(v, -3.0f, 5.0f);
    // Without an image every covered pixel is drawn; the band layout gives the same texels.
    Lienzo fila, bandas;
    RasterizaPoligonoTexturaProf(3, v.data(), c.data(), fila.pix.data(), kAncho, fila.tex.data(), 16, 8, fila.paleta, 0,
                                 0, 1, nullptr);
    // The flag after the palette tells the layout and must agree with the texel pointer: 0 goes
    // with the rows 256 bytes apart, 1 with the bands.
    RasterizaPoligonoTexturaProf(3, v.data(), c.data(), bandas.pix.data(), kAncho, bandas.bandas.data(), 16, 8,
                                 bandas.paleta, 1, 0, 1, nullptr);
    EXPECT_EQ(bandas.pix, fila.pix);
    EsperaCobertura(fila, CoberturaReferencia(Ref(v)), "sin imagen");
    // With an image: nearer stored depths keep their pixels, the rest take depth 100.
    Lienzo l;
    // Pixel (10, 5) lies inside the triangle and gets a depth nearer than 100, so it alone must
    // stay unpainted. Its neighbour (11, 5) still holds 0xFFFF and takes both the texel and the
    // new depth.
    l.prof[size_t(5 * kAncho + 10)] = 50;
    RasterizaPoligonoTexturaProf(3, v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, 0, 0, 1,
                                 l.prof.data());
    EXPECT_EQ(l.P(10, 5), kFondo);
    EXPECT_EQ(l.prof[size_t(5 * kAncho + 11)], 100);
    EXPECT_EQ(l.P(11, 5), fila.P(11, 5));
}

TEST(GERasterizador, ColorProfSinImagenIgnoraLaEscritura) {
    std::vector<VerticePantalla> v = {{2, 1, 0}, {1.5f, 17, 0}, {30, 9, 0}};
    Lienzo a, b;
    RasterizaPoligonoColorProf(3, v.data(), a.pix.data(), kAncho, 0x0F0F, 3, nullptr, 0);
    // Only the last argument differs from the call above. With no image there is nowhere to store
    // a depth, so it must neither change the pixels nor lead to a write through the null pointer.
    RasterizaPoligonoColorProf(3, v.data(), b.pix.data(), kAncho, 0x0F0F, 3, nullptr, 1);
    EXPECT_EQ(a.pix, b.pix);
    // Mode 3 averages the colour with what the pixel already held, which here is the background.
    EXPECT_EQ(a.P(10, 5), MedioRGB565(kFondo, 0x0F0F));
}

TEST(GERasterizador, MarcadoTomaElUltimoVerticeSinMarca) {
    // A quad whose depths are not planar: the gradients depend on the vertex they come from.
    std::vector<VerticeCompleto> v = {
        {2, 2, 1000, 0, 0, 1}, {2, 18, 1000, 0, 0, 1}, {34, 18, 3000, 0, 0, 1}, {34, 2, 1400, 0, 0, 1}};
    // Returns the depth image, where the choice of vertex shows. Along the edges at vertex 0 depth
    // grows 400 / 32 = 12.5 per pixel in x and 0 in y; at vertex 2 it grows 2000 / 32 = 62.5 in x
    // and 1600 / 16 = 100 in y.
    auto dibuja = [](const std::vector<VerticeCompleto>& w) {
        Lienzo l;
        RasterizaPoligonoColorProfMarcado(uint32_t(w.size()), w.data(), l.pix.data(), kAncho, 0x0F0F, 5, l.prof.data(),
                                          0);
        return l.prof;
    };
    auto ninguno = dibuja(v);
    auto conDos = v;
    // Two vertices are unmarked so that the test can tell the last one from the first: taking
    // vertex 1 would start from other edges.
    conDos[1].marca = 0;
    conDos[2].marca = 0; // the last unmarked vertex counts: 2
    auto desde2 = dibuja(conDos);
    EXPECT_NE(desde2, ninguno);
    // The same polygon listed from vertex 2, all marked, takes vertex 0 = the same vertex.
    std::vector<VerticeCompleto> rotado = {v[2], v[3], v[0], v[1]};
    // Rotating the list keeps the winding and the neighbours of each vertex, so the gradients
    // start from the same corner and the whole depth image must match.
    EXPECT_EQ(dibuja(rotado), desde2);
}

TEST(GERasterizador, Entero8) {
    std::vector<uint8_t> t(kAncho * kAlto, 0);
    auto cuenta = [&](int r) { return std::count(t.begin() + r * kAncho, t.begin() + (r + 1) * kAncho, 7); };
    // A rectangle from the leftmost of its two top vertices: rows 2-5, columns 3-9.
    std::vector<PuntoEntero> rect = {{10, 2}, {3, 2}, {3, 6}, {10, 6}};
    // In this integer form columns start at the x of the left edge itself, without the shift by
    // one of the other forms. The right and bottom edges are left out: x from 3 to 10 fills 7
    // columns and y from 2 to 6 fills 4 rows.
    RasterizaPoligonoEntero8(4, rect.data(), t.data(), kAncho, 7);
    for (int r = 0; r < kAlto; ++r) EXPECT_EQ(cuenta(r), (r >= 2 && r < 6) ? 7 : 0) << r;
    EXPECT_EQ(t[size_t(2 * kAncho + 3)], 7);
    EXPECT_EQ(t[size_t(2 * kAncho + 10)], 0);
    // Clockwise: nothing. A triangle whose top row has no width writes nothing there.
    std::fill(t.begin(), t.end(), 0);
    std::vector<PuntoEntero> reves(rect.rbegin(), rect.rend());
    // The buffer is not cleared after this call, so the triangle counts below check it too: a
    // painted rectangle would leave seven marked columns in row 5, where none are expected.
    RasterizaPoligonoEntero8(4, reves.data(), t.data(), kAncho, 7);
    // Each side moves one column per row away from x = 8, so the width is twice the distance from
    // the top: 0 in row 1, 2 in row 2 and 6 in row 4. Row 5 is the bottom edge and stays empty.
    std::vector<PuntoEntero> tri = {{8, 1}, {4, 5}, {12, 5}};
    RasterizaPoligonoEntero8(3, tri.data(), t.data(), kAncho, 7);
    EXPECT_EQ(cuenta(1), 0);
    EXPECT_EQ(cuenta(2), 2);
    EXPECT_EQ(cuenta(4), 6);
    EXPECT_EQ(cuenta(5), 0);
}

TEST(GERasterizador, TexturaAnchaDaLosMismosTexelesQueLaPaleta) {
    // A polygon wider than the span writers' vector stretches, its texture stepping both ways along
    // a row and wrapping: every mesh rasteriser draws the same pixels and depths from the texture
    // widened through the palette as from the texels and the palette, on each instruction set.
    std::vector<VerticePantalla> v = {{1.5f, 1, 0}, {2, 40, 0}, {60.5f, 44, 0}, {58, 3.25f, 0}};
    std::vector<CoordTextura> c;
    // At (2, 40) this gives u = 2.6 + 16 = 18.6 and v = 0.6 - 36 = -35.4 texels, so both
    // coordinates leave the 16 x 8 texture, v on the negative side.
    for (const auto& p : v) c.push_back({(1.3f * p.x + 0.4f * p.y) * 65536.0f, (0.3f * p.x - 0.9f * p.y) * 65536.0f});
    auto pv = Punteros(v);
    auto pc = Punteros(c);
    using Forma = std::function<void(Lienzo&, const uint16_t*)>;
    // Builds a new record for each drawing, because the rasteriser rescales the one it receives.
    // The argument chooses the last vertex: 4 for the polygon forms, and 3 for the triangle forms,
    // which use only the first three vertices.
    auto cara = [&](uint32_t n) {
        size_t k = n - 1;
        DeltasCara f{v[k].x - v[0].x, v[k].y - v[0].y, v[1].x - v[0].x, v[1].y - v[0].y, 0};
        f.area = f.dx1 * f.dy2 - f.dx2 * f.dy1;
        return f;
    };
    // Each entry takes the widened texture as its last argument: null makes the rasteriser look
    // texels up through the palette. Everything else is the same in both runs, so a difference can
    // only come from the texture source.
    const std::pair<const char*, Forma> formas[] = {
        {"TexturaZ",
         [&](Lienzo& l, const uint16_t* a) {
             RasterizaPoligonoTexturaZ(4, v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, 0, 1,
                                       l.z.data(), a);
         }},
        {"TexturaZ filtrada, suma",
         [&](Lienzo& l, const uint16_t* a) {
             RasterizaPoligonoTexturaZ(4, v.data(), c.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, 2, 5,
                                       l.z.data(), a);
         }},
        {"TexturaZIndirecto filtrada",
         [&](Lienzo& l, const uint16_t* a) {
             RasterizaPoligonoTexturaZIndirecto(4, pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8,
                                                l.paleta, 2, 1, l.z.data(), a);
         }},
        {"TrianguloTexturaZ",
         [&](Lienzo& l, const uint16_t* a) {
             RasterizaTrianguloTexturaZ(pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, 0,
                                        l.z.data(), a);
         }},
        {"TrianguloTexturaZFiltrado",
         [&](Lienzo& l, const uint16_t* a) {
             RasterizaTrianguloTexturaZFiltrado(pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8,
                                                l.paleta, 2, l.z.data(), a);
         }},
        {"PoligonoTextura",
         [&](Lienzo& l, const uint16_t* a) {
             DeltasCara f = cara(4);
             RasterizaPoligonoTextura(4, pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, &f,
                                      &f.dx2, f.area, 0, a);
         }},
        {"PoligonoTexturaFiltrado",
         [&](Lienzo& l, const uint16_t* a) {
             DeltasCara f = cara(4);
             RasterizaPoligonoTexturaFiltrado(4, pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8,
                                              l.paleta, &f, &f.dx2, f.area, 2, a);
         }},
        {"TrianguloTextura",
         [&](Lienzo& l, const uint16_t* a) {
             DeltasCara f = cara(3);
             RasterizaTrianguloTextura(pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8, l.paleta, &f,
                                       &f.dx2, f.area, 0, a);
         }},
        {"TrianguloTexturaFiltrado",
         [&](Lienzo& l, const uint16_t* a) {
             DeltasCara f = cara(3);
             RasterizaTrianguloTexturaFiltrado(pv.data(), pc.data(), l.pix.data(), kAncho, l.tex.data(), 16, 8,
                                               l.paleta, &f, &f.dx2, f.area, 2, a);
         }},
    };
    Lienzo base;
    GETexturaAncha cache;
    // Each canvas fills its texture and palette with the same values, so the one widened from base
    // serves all the drawings below. The cache is declared outside the loops and lasts as long as
    // the pointer is used.
    const uint16_t* ancha = cache.Prepara(base.tex.data(), 16, 8, false, base.paleta, 1);
    ASSERT_NE(ancha, nullptr);
    // The comparison is repeated for each set from 0 up to the highest this machine offers, so how
    // much is tested depends on the processor.
    for (int32_t conjunto = 0; conjunto <= ConjuntoSpansMaximo(); conjunto++) {
        ASSERT_TRUE(UsaConjuntoSpans(conjunto));
        for (const auto& [nombre, dibuja] : formas) {
            Lienzo paleta, ancho;
            dibuja(paleta, nullptr);
            dibuja(ancho, ancha);
            // Two blank pictures would also be equal, so a minimum amount of drawing is required.
            // Even the triangle, with an area of about 1140 pixels, clears 600 comfortably.
            EXPECT_GT(std::count_if(paleta.pix.begin(), paleta.pix.end(), [](uint16_t p) { return p != kFondo; }), 600)
                << nombre;
            EXPECT_EQ(ancho.pix, paleta.pix) << nombre << ", instruction set " << conjunto;
            // The four forms that take no depth buffer leave it as it started on both sides, so
            // this comparison matters only for the forms with Z in their name.
            EXPECT_EQ(ancho.z, paleta.z) << nombre << ", instruction set " << conjunto;
        }
    }
    // The chosen set is not part of a canvas and outlasts the loop, so the highest one is selected
    // again for whatever is drawn afterwards.
    UsaConjuntoSpans(ConjuntoSpansMaximo());
}

} // namespace
