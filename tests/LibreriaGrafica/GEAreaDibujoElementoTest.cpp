// Element drawing and the area fade: positions, cuts, scaling, modes and the row buffer limit.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEEstadoSpan.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// An element of w x h mask bytes (column + row * w), read at level 0 only.
class ElementoPrueba : public GEElementoGrafico {
public:
    ElementoPrueba(int ancho, int alto, std::function<uint8_t(int, int)> f) : ancho_(ancho), alto_(alto), f_(f) {
        Init();
    }
    int Situa(const GEOrigenElemento&) override { return 0; }
    // Each request is logged before anything else, so tests can check which samples were asked for
    // even when the row turns out empty. The expectations hold the drawing code to its contract:
    // level 0, the shared row buffer, and a count below that buffer's size.
    int LeeFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, int32_t nivel) override {
        llamadas.push_back({fila, x, n});
        EXPECT_EQ(nivel, 0);
        EXPECT_EQ(buffer, BufferFilaElemento);
        EXPECT_LT(n, TAMANO_BUFFER_FILA_ELEMENTO);
        // A nonzero result means the row has nothing to draw; the buffer is left untouched.
        if (vacio) return 1;
        for (int32_t i = 0; i < n; ++i) {
            int32_t c = x + i;
            buffer[i] = (fila >= 0 && fila < alto_ && c >= 0 && c < ancho_) ? f_(c, fila) : 0;
        }
        return 0;
    }
    // Scaled reads report an empty row, so whatever a scaled draw shows has to come through
    // LeeFila.
    int LeeFilaEscalada(int32_t, int32_t, int32_t, uint8_t*, float) override { return 1; }
    bool EsDibujable() override { return dibujable; }
    GEElementoGrafico* CreaRecorte(const GERectElemento&, int32_t) override { return nullptr; }
    void LiberaRecorte(GEElementoGrafico*) override {}

    struct Llamada {
        int32_t fila, x, n;
    };
    std::vector<Llamada> llamadas;
    bool vacio = false;
    bool dibujable = true;
    // Same bounds rule as LeeFila, without logging, so computing expected pixels does not disturb
    // the recorded calls.
    uint8_t Muestra(int c, int f) const { return (f >= 0 && f < alto_ && c >= 0 && c < ancho_) ? f_(c, f) : 0; }

private:
    int ancho_, alto_;
    std::function<uint8_t(int, int)> f_;
};

class Lienzo {
public:
    Lienzo(int ancho, int alto, uint16_t fondo) {
        // The surface has to exist before Pon can write the background into its memory.
        EXPECT_EQ(sup.CreaOffscreen(ancho, alto, 16, 0xF800, 0x07E0, 0x001F), 0);
        for (int y = 0; y < alto; ++y)
            for (int x = 0; x < ancho; ++x) Pon(x, y, fondo);
        area.Init(&sup);
    }
    // Rows are rounded up to whole 4-byte units: 9 pixels need 18 bytes but occupy 20. Px and Pon
    // both depend on this to find a row.
    int Pitch() const { return (sup.GetAncho() * 16 + 31) / 32 * 4; }
    uint16_t Px(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, sup.GetMemoria() + y * Pitch() + x * 2, 2);
        return v;
    }
    void Pon(int x, int y, uint16_t v) {
        std::memcpy(const_cast<uint8_t*>(sup.GetMemoria()) + y * Pitch() + x * 2, &v, 2);
    }
    // Compares the whole surface, so stray writes outside the drawn shape fail as well. Only the
    // first five differences are reported, to keep a broken draw readable.
    void Comprueba(const std::function<uint16_t(int, int)>& esperado) const {
        int fallos = 0;
        for (int y = 0; y < sup.GetAlto(); ++y)
            for (int x = 0; x < sup.GetAncho(); ++x)
                if (Px(x, y) != esperado(x, y) && ++fallos <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") = " << std::hex << Px(x, y) << ", expected "
                                  << esperado(x, y);
    }
    // Declared before area, which is given its address, so it is destroyed after it.
    GESuperficieMemoria sup;
    GEAreaDibujo area;
};

uint8_t Ajedrez(int c, int f) { return uint8_t((c + f) & 1); }

} // namespace

TEST(GEAreaDibujoElemento, PosicionRedondeadaHaciaAbajoYCorteIzquierdo) {
    Lienzo l(10, 10, 0);
    ElementoPrueba el(4, 3, [](int, int) { return uint8_t(1); });
    const int32_t tam[2] = {4, 3};
    l.area.DrawPoligono(-0.5f, 2.7f, 1.0f, tam, 0xFFFF, &el, DIBUJO_NORMAL);
    // Rounding down puts the corner at (-1, 2), so the 4 columns cover -1 to 2 and the 3 rows
    // cover 2 to 4. Rounding toward zero would reach column 3 instead.
    l.Comprueba([](int x, int y) { return uint16_t(x <= 2 && y >= 2 && y <= 4 ? 0xFFFF : 0); });
    ASSERT_EQ(el.llamadas.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(el.llamadas[i].fila, int32_t(i));
        EXPECT_EQ(el.llamadas[i].x, 1); // read from the column where the area begins
        // Column 0 of the element falls at x = -1, outside the area, which leaves 3 samples to
        // read.
        EXPECT_EQ(el.llamadas[i].n, 3);
    }
}

TEST(GEAreaDibujoElemento, ModosYMascara) {
    // Half blend of white over black where the mask is set, black where it is 0.
    Lienzo l(12, 8, 0);
    ElementoPrueba el(7, 5, Ajedrez);
    const int32_t tam[2] = {7, 5};
    l.area.DrawPoligonoEntero(3, 1, tam, 0xFFFF, &el, DIBUJO_MEDIO);
    // Each channel of white is halved and truncated: 31 gives 15 and 63 gives 31, which pack into
    // 0x7BEF.
    l.Comprueba([&](int x, int y) { return uint16_t(el.Muestra(x - 3, y - 1) ? 0x7BEF : 0); });
    // Modes without span renderers draw nothing.
    for (ModoDibujo m : {0u, 6u, 9u}) {
        // A background other than black or white makes any write by these modes visible.
        Lienzo k(12, 8, 0x1234);
        k.area.DrawPoligonoEntero(0, 0, tam, 0xFFFF, &el, m);
        k.area.DrawPoligono(0.5f, 0.5f, 2.0f, tam, 0xFFFF, &el, m);
        k.Comprueba([](int, int) { return uint16_t(0x1234); });
    }
}

TEST(GEAreaDibujoElemento, NadaSinElementoDibujableOFilas) {
    const int32_t tam[2] = {5, 5};
    ElementoPrueba vacio(5, 5, Ajedrez), oculto(5, 5, Ajedrez);
    // Two different ways to draw nothing: vacio is asked for its rows and answers that they are
    // empty, while oculto must be turned down through EsDibujable before any row is read.
    vacio.vacio = true;
    oculto.dibujable = false;
    for (float escala : {1.0f, 1.5f}) {
        Lienzo l(8, 8, 0x0841);
        l.area.DrawPoligono(1, 1, escala, tam, 0xFFFF, &vacio, DIBUJO_NORMAL);
        l.area.DrawPoligono(1, 1, escala, tam, 0xFFFF, &oculto, DIBUJO_NORMAL);
        l.area.DrawPoligono(1, 1, escala, tam, 0xFFFF, nullptr, DIBUJO_NORMAL);
        // A scale that is not positive steps nowhere.
        l.area.DrawPoligono(1, 1, -escala, tam, 0xFFFF, &oculto, DIBUJO_NORMAL);
        l.area.DrawPoligono(1, 1, 0.0f, tam, 0xFFFF, &vacio, DIBUJO_NORMAL);
        l.Comprueba([](int, int) { return uint16_t(0x0841); });
        EXPECT_TRUE(oculto.llamadas.empty());
        EXPECT_FALSE(vacio.llamadas.empty());
    }
}

TEST(GEAreaDibujoElemento, EscalaDosCubreDosPorDos) {
    struct Caso {
        float x, y;
    };
    // Whole positions, and one partly left and above the area (read from the scaled cut).
    const Caso casos[] = {{2, 1}, {-3, -2}, {0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Lienzo l(16, 12, 0);
        // The clear sample moves one column right on each row (column 0, then 1, 2, 3), so a
        // shifted, swapped or repeated row shows up in the comparison.
        ElementoPrueba el(5, 4, [](int col, int fila) { return uint8_t((col * 3 + fila) % 4 != 0); });
        const int32_t tam[2] = {5, 4};
        l.area.DrawPoligono(c.x, c.y, 2.0f, tam, 0xF800, &el, DIBUJO_NORMAL);
        // The step through the element is half a sample per pixel, 0x10000 / 2 with 16 fractional
        // bits.
        EXPECT_EQ(EstadoSpan.dz, 0x8000);
        // The positions are whole numbers, so the cast is exact for the negative ones too.
        int ix = int(c.x), iy = int(c.y);
        l.Comprueba([&](int x, int y) {
            int dx = x - ix, dy = y - iy;
            if (dx < 0 || dy < 0 || dx >= 10 || dy >= 8) return uint16_t(0);
            // Each sample covers a 2 x 2 block. With the corner at (-3, -2), pixel (0, 0) has dx =
            // 3 and dy = 2 and shows sample (1, 1), which is clear.
            return uint16_t(el.Muestra(dx / 2, dy / 2) ? 0xF800 : 0);
        });
    }
}

TEST(GEAreaDibujoElemento, FilasQueNoCabenEnElBuffer) {
    // One level finer than asked: the row needs twice the samples.
    for (int ancho : {2047, 2048}) {
        SCOPED_TRACE(ancho);
        Lienzo l(ancho, 2, 0);
        ElementoPrueba el(ancho, 2, [](int, int) { return uint8_t(1); });
        el.nivelResolucion = -1;
        const int32_t tam[2] = {ancho, 2};
        l.area.DrawPoligonoEntero(0, 0, tam, 0xFFFF, &el, DIBUJO_NORMAL);
        // Doubled, 2047 columns need 4094 samples and both rows are read; 2048 need 4096, and the
        // draw is dropped whole, without a single read.
        EXPECT_EQ(el.llamadas.size(), ancho < 2048 ? 2u : 0u);
    }
}

TEST(GEAreaDibujoElemento, AtenuaHaciaUnColor) {
    struct Caso {
        float factor;
        std::function<uint16_t(uint16_t, uint16_t)> esperado;
    };
    const Caso casos[] = {
        {0.0f, [](uint16_t p, uint16_t) { return p; }},
        {1.0f, [](uint16_t, uint16_t c) { return c; }},
        {0.5f,
         [](uint16_t p, uint16_t c) {
             // Channels are averaged apart because a sum of packed values would carry from one
             // into the next. Halves are dropped: red 10 with the colour's 19 gives 14.
             int r = ((p >> 11) + (c >> 11)) >> 1, g = (((p >> 5) & 63) + ((c >> 5) & 63)) >> 1,
                 b = ((p & 31) + (c & 31)) >> 1;
             return uint16_t((r << 11) | (g << 5) | b);
         }},
    };
    const uint16_t color = 0x9A6B;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.factor);
        Lienzo l(9, 7, 0);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x) l.Pon(x, y, uint16_t(x * 7919 + y * 104729));
        GEAreaDibujo sub;
        // Columns 2 to 6 and rows 1 to 4 of the same surface. Fading through sub must change
        // pixels seen through l, and leave those around the rectangle alone.
        sub.InitSubArea(l.area, {2, 1, 5, 4});
        EXPECT_EQ(sub.Atenua(c.factor, color), 0);
        l.Comprueba([&](int x, int y) {
            uint16_t p = uint16_t(x * 7919 + y * 104729);
            bool dentro = x >= 2 && x < 7 && y >= 1 && y < 5;
            return dentro ? c.esperado(p, color) : p;
        });
        // The two blend weights left behind by the fade must add up to 32 at every factor, the
        // extremes 0 and 1 included.
        EXPECT_EQ(AlfaSpan + AlfaSpanInverso, 32);
    }
    // A surface that cannot be locked: its error code.
    GESuperficieMemoria sinMemoria;
    // CreaOffscreen is not called on this surface, so Atenua has to return something other than
    // the 0 it gives on success.
    GEAreaDibujo a;
    a.Init(&sinMemoria);
    EXPECT_NE(a.Atenua(0.5f, color), 0);
}
