// Polygon fillers of the drawing area: coverage against the sample rule within the box and the
// area, clipping, masks direct and zoomed, textures, and the background repaint through alpha.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEInfoMaterial.h"
#include "LibreriaGrafica/GELectorFondo.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "comun/ReferenciaPoligonos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kFondo = 0x1234;

// A memory surface that counts its real locks.
class SuperficieContada : public GESuperficieMemoria {
public:
    int bloqueos = 0;

protected:
    int LockReal() override {
        ++bloqueos;
        return GESuperficieMemoria::LockReal();
    }
};

// A surface with an area at (ax, ay) of aw x ah inside it.
struct Lienzo {
    Lienzo(int ancho, int alto, GERectangulo r) {
        EXPECT_EQ(sup.CreaOffscreen(ancho, alto, 16, 0xF800, 0x07E0, 0x001F), 0);
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x) Pon(x, y, kFondo);
        area.InitRect(&sup, r);
    }
    int Pitch() const { return (sup.GetAncho() * 16 + 31) / 32 * 4; }
    uint16_t Px(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, sup.GetMemoria() + y * Pitch() + x * 2, 2);
        return v;
    }
    void Pon(int x, int y, uint16_t v) {
        std::memcpy(const_cast<uint8_t*>(sup.GetMemoria()) + y * Pitch() + x * 2, &v, 2);
    }
    // Pixel (c, r) of the area.
    uint16_t A(int c, int r) const { return Px(area.x + c, area.y + r); }
    // Every surface pixel against f(area column, area row); outside the area it must be untouched.
    void Comprueba(const std::function<uint16_t(int, int)>& f, const std::string& que = "") const {
        int fallos = 0;
        for (int y = 0; y < sup.GetAlto(); ++y)
            for (int x = 0; x < sup.GetAncho(); ++x) {
                int c = x - area.x, r = y - area.y;
                bool dentro = c >= 0 && r >= 0 && c < area.ancho && r < area.alto;
                uint16_t e = dentro ? f(c, r) : kFondo;
                if (Px(x, y) != e && ++fallos <= 5)
                    ADD_FAILURE() << que << " pixel " << c << "," << r << " = " << std::hex << Px(x, y) << ", expected "
                                  << e;
            }
    }
    SuperficieContada sup;
    GEAreaDibujo area;
};

std::vector<PuntoRef> Ref(const std::vector<GEVerticeArea>& v) {
    std::vector<PuntoRef> r;
    for (const auto& p : v) r.push_back({p.x, p.y});
    return r;
}

// Covered by the sample rule and inside the polygon's integer box.
std::function<bool(int, int)> Cubre(const std::vector<GEVerticeArea>& v) {
    CoberturaRef ref = CoberturaReferencia(Ref(v));
    float minX = v[0].x, maxX = v[0].x;
    for (const auto& p : v) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    int c0 = int(std::floor(minX)), c1 = int(std::floor(maxX));
    return [=](int c, int r) { return c >= c0 && c < c1 && ref.Cubre(c, r); };
}

std::vector<GEVerticeArea> Mueve(std::vector<GEVerticeArea> v, float dx, float dy) {
    for (auto& p : v) p.x += dx, p.y += dy;
    return v;
}

struct CasoPoligono {
    const char* nombre;
    std::vector<GEVerticeArea> v;
};
// Counter-clockwise on the screen; slopes exact in binary.
const std::vector<CasoPoligono>& Poligonos() {
    static const std::vector<CasoPoligono> t = {
        {"cuadrado", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"y entera 3 y 5", {{6, 3}, {2, 5}, {10, 5}}},
        {"fracciones", {{5.25f, 0.5f}, {1.5f, 8.5f}, {13.75f, 4.5f}}},
        {"izquierda negativa", {{20, 2}, {12, 18}, {28, 18}}},
        {"derecha negativa", {{12, 2}, {4, 10}, {6, 26}, {16, 10}}},
        {"pentagono", {{20.5f, 2.25f}, {6.5f, 10.25f}, {10.5f, 26.25f}, {36.5f, 34.25f}, {40.5f, 18.25f}}},
    };
    return t;
}

TEST(GEAreaDibujoPoligonos, CoberturaRecortadaAlAreaYALaCaja) {
    // Each polygon inside the area and moved across its top, left, right and bottom edges.
    const float desplazamientos[][2] = {{2, 3}, {-7.5f, -9}, {-9, 4}, {22, 1}, {3, 12}, {0.5f, -3.75f}};
    for (const CasoPoligono& p : Poligonos())
        for (const auto& d : desplazamientos) {
            std::string que = std::string(p.nombre) + " +" + std::to_string(d[0]) + "," + std::to_string(d[1]);
            auto v = Mueve(p.v, d[0], d[1]);
            Lienzo l(64, 56, {7, 5, 40, 30});
            l.area.FillPoligono(int32_t(v.size()), v.data(), 0x0F0F, DIBUJO_NORMAL, 32);
            auto cubre = Cubre(v);
            l.Comprueba([&](int c, int r) { return cubre(c, r) ? uint16_t(0x0F0F) : kFondo; }, que);
        }
}

TEST(GEAreaDibujoPoligonos, CuadradoColumnas0a8YFilas0a9) {
    Lienzo l(16, 16, {0, 0, 16, 16});
    std::vector<GEVerticeArea> q = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    l.area.FillPoligono(4, q.data(), 0xFFFF, DIBUJO_NORMAL);
    l.Comprueba([](int c, int r) { return c <= 8 && r <= 9 ? uint16_t(0xFFFF) : kFondo; });
    Lienzo k(16, 16, {0, 0, 16, 16});
    std::vector<GEVerticeArea> reves(q.rbegin(), q.rend());
    k.area.FillPoligono(4, reves.data(), 0xFFFF, DIBUJO_NORMAL);
    k.Comprueba([](int, int) { return kFondo; }, "reversed");
}

TEST(GEAreaDibujoPoligonos, FueraDelAreaOUnaSolaFilaNiBloquea) {
    std::vector<GEVerticeArea> q = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const float fuera[][2] = {{0, -20}, {-20, 0}, {30, 0}, {0, 30}};
    for (const auto& d : fuera) {
        Lienzo l(20, 20, {0, 0, 20, 20});
        auto v = Mueve(q, d[0], d[1]);
        l.area.FillPoligono(4, v.data(), 0xFFFF, DIBUJO_NORMAL);
        EXPECT_EQ(l.sup.bloqueos, 0);
        l.Comprueba([](int, int) { return kFondo; });
    }
    Lienzo l(20, 20, {0, 0, 20, 20});
    std::vector<GEVerticeArea> plano = {{3, 5.1f}, {2, 5.9f}, {9, 5.5f}};
    l.area.FillPoligono(3, plano.data(), 0xFFFF, DIBUJO_NORMAL);
    l.Comprueba([](int, int) { return kFondo; }, "one row number");
    // More vertices than the row array holds: refused.
    std::vector<GEVerticeArea> muchos(33);
    for (int i = 0; i < 33; ++i) {
        double a = -2 * 3.14159265 * i / 33;
        muchos[size_t(i)] = {float(10 + 8 * std::sin(a)), float(10 - 8 * std::cos(a))};
    }
    l.area.FillPoligono(33, muchos.data(), 0xFFFF, DIBUJO_NORMAL);
    l.Comprueba([](int, int) { return kFondo; }, "33 vertices");
}

// An element of mask bytes given by a function, counting its row reads.
class MascaraPrueba : public GEElementoGrafico {
public:
    explicit MascaraPrueba(std::function<uint8_t(int, int)> f) : f_(f) { Init(); }
    int Situa(const GEOrigenElemento&) override { return 0; }
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t) override {
        ++lecturas;
        EXPECT_LT(n, TAMANO_BUFFER_FILA_ELEMENTO);
        if (sinOcultos) return 1;
        for (int32_t i = 0; i < n; ++i) buffer[i] = f_(x + i, fila);
        return 0;
    }
    int LeeFilaEscalada(int32_t, int32_t, int32_t, uint8_t*, float) override { return 1; }
    bool EsDibujable() override { return activa; }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}
    int lecturas = 0;
    bool sinOcultos = false;
    bool activa = true;

private:
    std::function<uint8_t(int, int)> f_;
};

// Hidden (2) in a checkered pattern of element cells, 1 on the diagonal.
uint8_t Patron(int c, int r) { return (c + r) % 5 == 0 ? 1 : ((c / 2 + r) & 1) ? 2 : 0; }

TEST(GEAreaDibujoPoligonos, MascaraDirectaYZoomConSentidoInverso) {
    std::vector<GEVerticeArea> v = {{5.25f, 0.5f}, {1.5f, 16.5f}, {27.75f, 8.5f}};
    auto cubre = Cubre(v);
    struct Caso {
        float escala;
        uint8_t inverso;
    };
    for (Caso k : {Caso{1.0f, 0}, Caso{1.0f, 1}, Caso{2.0f, 0}, Caso{2.0f, 1}}) {
        SCOPED_TRACE(testing::Message() << "escala " << k.escala << " inverso " << int(k.inverso));
        // Origin (1, 0): element (0, 0) at area pixel (1, 0).
        MascaraPrueba m(Patron);
        Lienzo l(40, 24, {0, 0, 40, 24});
        l.area.FillPoligonoMascara(3, v.data(), 1, 0, k.escala, 0xFFFF, &m, k.inverso, DIBUJO_NORMAL);
        l.Comprueba([&](int c, int r) {
            // Direct: the element at the pixel; zoomed: at its sample point scaled.
            int ec = k.escala == 1.0f ? c - 1 : c / 2;
            int er = k.escala == 1.0f ? r : r / 2;
            bool oculto = Patron(ec, er) != 0;
            return cubre(c, r) && oculto == (k.inverso != 0) ? uint16_t(0xFFFF) : kFondo;
        });
    }
}

TEST(GEAreaDibujoPoligonos, SinMascaraOFilaSinOcultos) {
    std::vector<GEVerticeArea> v = {{5.25f, 0.5f}, {1.5f, 16.5f}, {27.75f, 8.5f}};
    auto cubre = Cubre(v);
    auto lleno = [&](int c, int r) { return cubre(c, r) ? uint16_t(0xFFFF) : kFondo; };
    auto nada = [](int, int) { return kFondo; };
    MascaraPrueba inactiva(Patron), sinOcultos(Patron);
    inactiva.activa = false;
    sinOcultos.sinOcultos = true;
    for (float escala : {1.0f, 1.5f})
        for (uint8_t inverso : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "escala " << escala << " inverso " << int(inverso));
            // No mask, or an inactive one: flat with the flag clear, nothing with it set.
            for (GEElementoGrafico* m :
                 {static_cast<GEElementoGrafico*>(nullptr), static_cast<GEElementoGrafico*>(&inactiva)}) {
                Lienzo l(40, 24, {0, 0, 40, 24});
                l.area.FillPoligonoMascara(3, v.data(), 0, 0, escala, 0xFFFF, m, inverso, DIBUJO_NORMAL);
                if (inverso)
                    l.Comprueba(nada);
                else
                    l.Comprueba(lleno);
            }
            // A row with nothing hidden: plain writer with the flag clear, nothing with it set.
            Lienzo l(40, 24, {0, 0, 40, 24});
            l.area.FillPoligonoMascara(3, v.data(), 0, 0, escala, 0xFFFF, &sinOcultos, inverso, DIBUJO_NORMAL);
            if (inverso)
                l.Comprueba(nada);
            else
                l.Comprueba(lleno);
        }
    EXPECT_EQ(inactiva.lecturas, 0);
}

TEST(GEAreaDibujoPoligonos, MascaraDe4096ElementosNoDibuja) {
    MascaraPrueba m([](int, int) { return uint8_t(0); });
    struct Caso {
        float ancho, escala;
        bool dibuja;
    };
    // Direct: the clipped width must stay below 4096; zoomed: ceil(w / s + 1 / s) + 1.
    const Caso casos[] = {{4095, 1.0f, true}, {4096, 1.0f, false}, {4095, 1.0005f, true}, {4096, 1.0005f, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.ancho << " / " << k.escala);
        Lienzo l(4100, 3, {0, 0, 4100, 3});
        std::vector<GEVerticeArea> v = {{0, 0}, {0, 2}, {k.ancho, 2}, {k.ancho, 0}};
        l.area.FillPoligonoMascara(4, v.data(), 0, 0, k.escala, 0xFFFF, &m, 0, DIBUJO_NORMAL);
        EXPECT_EQ(l.A(5, 1) == 0xFFFF, k.dibuja);
    }
}

// A 16 x 8 texture (index = x + 16 y) with a palette row of distinct colours.
struct Textura {
    std::vector<uint8_t> texeles = std::vector<uint8_t>(256 * 8);
    GEPaleta paleta;
    GEInfoMaterial info;
    explicit Textura(bool bandas = false) {
        paleta.Crea(256, 1);
        paleta.filtro = nullptr;
        for (int i = 0; i < 256; ++i) paleta.SetColor16(0, i, uint16_t(0x8000 | (i * 37)));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                texeles[size_t(bandas ? (y & 7) + 8 * x + 2048 * (y >> 3) : y * 256 + x)] = uint8_t(x + 16 * y);
        info.Init(16, 8, texeles.data(), &paleta);
        if (bandas) info.flags |= GEInfoMaterial::FLAG_BANDAS;
    }
    uint16_t Texel(int u, int v) const { return uint16_t(0x8000 | (((u & 15) + 16 * (v & 7)) * 37)); }
};

std::vector<GECoordTexturaArea> Coords(const std::vector<GEVerticeArea>& v, float u0, float v0) {
    std::vector<GECoordTexturaArea> c;
    for (const auto& p : v) c.push_back({(p.x + u0) * 65536.0f, (p.y + v0) * 65536.0f, 1.0f});
    return c;
}

TEST(GEAreaDibujoPoligonos, TexturaEnElPuntoDeMuestraConCorteIzquierdo) {
    // Area-pixel sample point (c + 1, r + 1) takes the texel (c + 1 - 21.5, r + 1 + 3), wrapped;
    // the polygon crosses the area's left and top edges. Area 256 keeps the gradients exact.
    std::vector<GEVerticeArea> v = Mueve({{9, 1}, {1, 17}, {25, 33}}, -6, -4);
    auto c = Coords(v, -21.5f, 3.0f);
    auto cubre = Cubre(v);
    for (bool bandas : {false, true}) {
        SCOPED_TRACE(bandas ? "bands" : "rows");
        Textura t(bandas);
        Lienzo l(40, 40, {3, 2, 30, 30});
        l.area.FillPoligonoTextura(3, v.data(), c.data(), &t.info, 0, DIBUJO_NORMAL);
        l.Comprueba(
            [&](int x, int y) { return cubre(x, y) ? t.Texel(int(std::floor(x + 1 - 21.5)), y + 1 + 3) : kFondo; });
    }
    // Through the dispatcher with a mask that hides value 1 as well as 2, inverse clear.
    Textura t;
    MascaraPrueba m(Patron);
    Lienzo l(40, 40, {3, 2, 30, 30});
    l.area.FillPoligonoTexturado(3, v.data(), c.data(), &t.info, 0, 0, 1.0f, &m, 0, 0, DIBUJO_NORMAL);
    l.Comprueba([&](int x, int y) {
        return cubre(x, y) && Patron(x, y) == 0 ? t.Texel(int(std::floor(x + 1 - 21.5)), y + 1 + 3) : kFondo;
    });
    // Inverse: only the hidden pixels.
    Lienzo k(40, 40, {3, 2, 30, 30});
    k.area.FillPoligonoTexturado(3, v.data(), c.data(), &t.info, 0, 0, 1.0f, &m, 0, 1, DIBUJO_NORMAL);
    k.Comprueba([&](int x, int y) {
        return cubre(x, y) && Patron(x, y) != 0 ? t.Texel(int(std::floor(x + 1 - 21.5)), y + 1 + 3) : kFondo;
    });
}

TEST(GEAreaDibujoPoligonos, TexturaSigueLosCambiosDeSuPaleta) {
    // The material keeps its texels widened through the palette: a colour changed between two
    // fills shows in the second.
    std::vector<GEVerticeArea> v = {{2, 2}, {30, 4}, {20, 30}};
    auto c = Coords(v, 0.0f, 0.0f);
    auto cubre = Cubre(v);
    for (bool bandas : {false, true}) {
        SCOPED_TRACE(bandas ? "bands" : "rows");
        Textura t(bandas);
        Lienzo a(40, 40, {0, 0, 40, 40});
        a.area.FillPoligonoTextura(3, v.data(), c.data(), &t.info, 0, DIBUJO_NORMAL);
        a.Comprueba([&](int x, int y) { return cubre(x, y) ? t.Texel(x + 1, y + 1) : kFondo; });
        for (int i = 0; i < 256; ++i) t.paleta.SetColor16(0, i, uint16_t(0x0400 + i * 3));
        Lienzo b(40, 40, {0, 0, 40, 40});
        b.area.FillPoligonoTextura(3, v.data(), c.data(), &t.info, 0, DIBUJO_NORMAL);
        b.Comprueba([&](int x, int y) {
            return cubre(x, y) ? uint16_t(0x0400 + (((x + 1) & 15) + 16 * ((y + 1) & 7)) * 3) : kFondo;
        });
    }
}

// A background whose pixel (x, y) is its own colour, with the reads recorded.
class FondoPrueba : public GELectorFondo {
public:
    static uint16_t Color(int64_t x, int64_t y) { return uint16_t((x * 7 + y * 131) & 0xFFFF); }
    void LeeFondoFilas(uint16_t* b, int32_t x, int32_t y, int32_t w, int32_t h, int32_t juego) override {
        EXPECT_EQ(juego, 0);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) b[j * w + i] = Color(x + i, y + j);
    }
    void LeeFondoFilasEscaladas(uint16_t* b, int32_t x, int32_t y, int32_t w, int32_t h, int32_t,
                                int32_t paso) override {
        pasoLeido = paso;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                b[j * w + i] = Color((int64_t(x) + int64_t(i) * paso) >> 16, (int64_t(y) + int64_t(j) * paso) >> 16);
    }
    int32_t pasoLeido = 0;
};

// An alpha texture holding one value, or a value per texel.
struct TexturaAlfa {
    std::vector<uint8_t> texeles = std::vector<uint8_t>(256 * 256);
    GEInfoMaterial info;
    explicit TexturaAlfa(std::function<uint8_t(int, int)> f) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) texeles[size_t(y * 256 + x)] = f(x, y);
        info.Init(256, 256, texeles.data(), nullptr);
    }
};

uint16_t Mezcla(uint16_t d, uint16_t f, int a) {
    auto ch = [&](int sh, int m) { return ((((f >> sh) & m) * a + ((d >> sh) & m) * (32 - a)) / 32) << sh; };
    return uint16_t(ch(11, 31) | ch(5, 63) | ch(0, 31));
}

TEST(GEAreaDibujoPoligonos, FondoATravesDeLaTexturaAlfa) {
    // Crossing the area's left edge; offset (100.5, 40.25) is the background under the box corner.
    std::vector<GEVerticeArea> v = {{-3.25f, 1.5f}, {2.5f, 17.5f}, {21.75f, 9.5f}};
    auto c = Coords(v, 0, 0);
    auto cubre = Cubre(v);
    int minX = -4, minY = 1;
    FondoPrueba fondo;
    auto bg = [&](int x, int y) { return FondoPrueba::Color(x - minX + 100, y - minY + 40); };
    struct Caso {
        const char* nombre;
        std::function<uint8_t(int, int)> alfa;
        std::function<uint16_t(int, int, uint16_t)> esperado; // area pixel, background
    };
    const Caso casos[] = {
        {"32 copies", [](int, int) { return uint8_t(32); }, [](int, int, uint16_t b) { return b; }},
        {"0 leaves", [](int, int) { return uint8_t(0); }, [](int, int, uint16_t) { return kFondo; }},
        {"16 blends", [](int, int) { return uint8_t(16); }, [](int, int, uint16_t b) { return Mezcla(kFondo, b, 16); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        TexturaAlfa a(k.alfa);
        Lienzo l(30, 24, {0, 0, 30, 24});
        l.area.FillPoligonoFondo(3, v.data(), c.data(), &a.info, &fondo, 100.5f, 40.25f);
        l.Comprueba([&](int x, int y) { return cubre(x, y) ? k.esperado(x, y, bg(x, y)) : kFondo; });
    }
    // Alpha read once per aligned pair: texel columns alternate 0 and 32, so each pair takes its
    // first pixel's value.
    TexturaAlfa rayas([](int x, int) { return uint8_t((x & 1) ? 0 : 32); });
    std::vector<GEVerticeArea> q = {{1, 1}, {1, 9}, {17, 9}, {17, 1}};
    auto cq = Coords(q, 0, 0);
    auto cubreQ = Cubre(q);
    Lienzo l(30, 24, {1, 0, 28, 24}); // area column 0 is unaligned
    l.area.FillPoligonoFondo(4, q.data(), cq.data(), &rayas.info, &fondo, 0, 0);
    l.Comprueba([&](int x, int y) {
        if (!cubreQ(x, y)) return kFondo;
        int primero = x == 0 ? 0 : ((x - 1) & ~1) + 1; // the pair's first pixel after the single one
        return ((primero + 1) & 1) ? kFondo : FondoPrueba::Color(x - 1, y - 1);
    });
}

TEST(GEAreaDibujoPoligonos, FondoConMascaraYConZoom) {
    std::vector<GEVerticeArea> v = {{2.5f, 1.5f}, {2.5f, 17.5f}, {21.75f, 9.5f}};
    auto c = Coords(v, 0, 0);
    auto cubre = Cubre(v);
    FondoPrueba fondo;
    TexturaAlfa a([](int, int) { return uint8_t(32); });
    // Mask at the box corner (2, 1).
    MascaraPrueba m(Patron);
    Lienzo l(30, 24, {0, 0, 30, 24});
    l.area.FillPoligonoFondoMascara(3, v.data(), c.data(), &a.info, &fondo, 0, 0, 0, &m);
    l.Comprueba([&](int x, int y) {
        return cubre(x, y) && Patron(x - 2, y - 1) == 0 ? FondoPrueba::Color(x - 2, y - 1) : kFondo;
    });
    // Zoomed: the background read at 1/scale per pixel from origin (0, 0).
    Lienzo z(30, 24, {0, 0, 30, 24});
    z.area.FillPoligonoFondoZoom(3, v.data(), c.data(), &a.info, &fondo, 0, 0, 0, 0, 2.0f);
    EXPECT_EQ(fondo.pasoLeido, 32768);
    z.Comprueba([&](int x, int y) { return cubre(x, y) ? FondoPrueba::Color(x / 2, y / 2) : kFondo; });
}

} // namespace
