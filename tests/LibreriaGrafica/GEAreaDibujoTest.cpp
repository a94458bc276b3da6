// The drawing area: fill modes, clipping, lines, ellipses and the built-in text, pixel by pixel.
#include "LibreriaGrafica/FuenteSistema8x16.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

// Packs channels already in their stored ranges, 0 to 31 for red and blue and 0 to 63 for green,
// so Rgb(3, 4, 5) is 0x1885. Nothing is masked: a larger value spills into the channel above it.
uint16_t Rgb(int r, int g, int b) { return uint16_t((r << 11) | (g << 5) | b); }

// Background and checks go straight to the surface memory and bypass the area, so a drawing error
// cannot hide itself in the expected picture. The area is set up from the address of sup, which is
// declared first and therefore destroyed last.
class Lienzo {
public:
    Lienzo(int ancho, int alto, uint16_t fondo = 0) {
        EXPECT_EQ(sup.CreaOffscreen(ancho, alto, 16, 0xF800, 0x07E0, 0x001F), 0);
        Rellena(fondo);
        area.Init(&sup);
    }
    void Rellena(uint16_t v) {
        for (int y = 0; y < sup.GetAlto(); ++y)
            for (int x = 0; x < sup.GetAncho(); ++x) Pon(x, y, v);
    }
    // Reads through memcpy, which needs no aligned or typed pointer into the byte buffer.
    // Coordinates are not checked; callers must stay within the surface.
    uint16_t Px(int x, int y) const {
        uint16_t v;
        std::memcpy(&v, sup.GetMemoria() + y * Pitch() + x * 2, 2);
        return v;
    }
    void Pon(int x, int y, uint16_t v) {
        std::memcpy(const_cast<uint8_t*>(sup.GetMemoria()) + y * Pitch() + x * 2, &v, 2);
    }
    // Rows are padded to a multiple of four bytes: at width 5, 80 bits round up to 3 words, giving
    // 12 bytes instead of 10. Px and Pon both depend on this matching the surface's real layout.
    int Pitch() const { return (sup.GetAncho() * 16 + 31) / 32 * 4; }
    // Every pixel of the surface is what the rule says.
    void Comprueba(const std::function<uint16_t(int, int)>& esperado) const {
        // Counts every mismatch but reports only the first five, so a wholly wrong picture doesn't
        // flood the log.
        int fallos = 0;
        for (int y = 0; y < sup.GetAlto(); ++y)
            for (int x = 0; x < sup.GetAncho(); ++x)
                if (Px(x, y) != esperado(x, y) && ++fallos <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") = " << std::hex << Px(x, y) << ", expected "
                                  << esperado(x, y);
    }
    int Cuenta(uint16_t v) const {
        int n = 0;
        for (int y = 0; y < sup.GetAlto(); ++y)
            for (int x = 0; x < sup.GetAncho(); ++x) n += Px(x, y) == v;
        return n;
    }
    GESuperficieMemoria sup;
    GEAreaDibujo area;
};

} // namespace

TEST(GEAreaDibujo, ModosDeRellenoSobreColoresConocidos) {
    struct Caso {
        const char* nombre;
        ModoDibujo modo;
        int alfa;
        uint16_t color, destino, esperado;
    };
    // Results are worked out per channel. Fast half halves each side before adding, so 1 and 1
    // give 0, while the exact one adds first and gives 1. Alpha is in 32nds with the fraction
    // dropped: 31 * 8 / 32 gives 7 and 63 * 8 / 32 gives 15. Subtraction stops at 0, as in 20 -
    // 30, and addition stops at the channel's top without carrying into its neighbour.
    const Caso casos[] = {
        {"normal", DIBUJO_NORMAL, 32, Rgb(3, 4, 5), Rgb(9, 9, 9), Rgb(3, 4, 5)},
        {"normal with both flags", DIBUJO_NORMAL | DIBUJO_BRILLO | DIBUJO_ESPEJO, 32, Rgb(3, 4, 5), 0, Rgb(3, 4, 5)},
        {"fast half white on black", DIBUJO_MEDIO, 32, 0xFFFF, 0x0000, 0x7BEF},
        {"fast half drops each low bit", DIBUJO_MEDIO, 32, Rgb(1, 2, 1), Rgb(1, 2, 1), Rgb(0, 2, 0)},
        {"exact half keeps it", DIBUJO_MEDIO_EXACTO, 32, Rgb(1, 2, 1), Rgb(1, 2, 1), Rgb(1, 2, 1)},
        {"exact half rounds down", DIBUJO_MEDIO_EXACTO, 32, Rgb(31, 63, 31), Rgb(0, 0, 2), Rgb(15, 31, 16)},
        {"add red saturates", DIBUJO_SUMA, 32, 0xF800, 0xF800, 0xF800},
        {"add blue saturates, green untouched", DIBUJO_SUMA, 32, 0x001F, 0x001F, 0x001F},
        {"add green saturates alone", DIBUJO_SUMA, 32, Rgb(1, 40, 2), Rgb(3, 40, 4), Rgb(4, 63, 6)},
        {"add below the top", DIBUJO_SUMA, 32, Rgb(3, 4, 5), Rgb(1, 2, 3), Rgb(4, 6, 8)},
        {"subtract is colour minus destination", DIBUJO_RESTA, 32, Rgb(10, 20, 10), Rgb(4, 30, 12), Rgb(6, 0, 0)},
        {"subtract of black is black", DIBUJO_RESTA, 32, 0x0000, Rgb(31, 63, 31), 0x0000},
        {"alpha 8 of 32", DIBUJO_ALFA, 8, Rgb(31, 63, 31), 0, Rgb(7, 15, 7)},
        {"alpha 16 of 32", DIBUJO_ALFA, 16, Rgb(31, 0, 10), Rgb(1, 63, 0), Rgb(16, 31, 5)},
        {"alpha 32 is the colour", DIBUJO_ALFA, 32, Rgb(3, 4, 5), Rgb(9, 9, 9), Rgb(3, 4, 5)},
        {"alpha 0 is the destination", DIBUJO_ALFA, 0, Rgb(3, 4, 5), Rgb(9, 9, 9), Rgb(9, 9, 9)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The alpha is not an argument of the drawing calls but state that outlives them, so it is
        // set before each case draws.
        SetAlfaSpan(c.alfa);
        Lienzo l(5, 3, c.destino); // odd width: the last column too
        l.area.FillRect({0, 0, 5, 3}, c.color, c.modo);
        l.Comprueba([&](int, int) { return c.esperado; });
        // The blending modes read what is already there, so the destination must be restored
        // before the second round of drawing.
        l.Rellena(c.destino);
        l.area.PutPixel(2, 1, c.color, c.modo);
        l.area.DrawLineaH(0, 0, 2, c.color, c.modo);
        l.area.DrawLineaV(4, 1, 2, c.color, c.modo);
        // The three calls touch separate pixels: (2, 1), then (0, 0) and (1, 0), then (4, 1) and
        // (4, 2). An overlap would blend twice and no longer match a single application.
        l.Comprueba([&](int x, int y) {
            bool pintado = (x == 2 && y == 1) || (y == 0 && x < 2) || (x == 4 && y >= 1);
            return pintado ? c.esperado : c.destino;
        });
    }
    // Puts full alpha back so that the last case's 0 does not leak into later tests.
    SetAlfaSpan(32);
}

TEST(GEAreaDibujo, RellenoRecortadoEnCadaBorde) {
    struct Caso {
        int x, y, w, h;
    };
    // Rectangles crossing each edge, one covering the whole area, three that only touch an edge
    // from outside, and two with an empty or negative size, which must paint nothing.
    const Caso casos[] = {
        {-3, 2, 6, 4}, {7, 2, 10, 4}, {2, -5, 3, 7}, {2, 6, 3, 9}, {-20, -20, 50, 50},
        {10, 0, 4, 4}, {0, 10, 4, 4}, {-4, 0, 4, 4}, {2, 2, 0, 3}, {2, 2, 3, -1},
    };
    // An area at (3, 2) of size 10 × 8 inside a 16 × 12 surface.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        Lienzo l(16, 12);
        GEAreaDibujo sub;
        sub.InitSubArea(l.area, {3, 2, 10, 8});
        sub.FillRect({c.x, c.y, c.w, c.h}, 0xFFFF, DIBUJO_NORMAL);
        l.Comprueba([&](int sx, int sy) {
            // The rectangle is in area coordinates and the surface is scanned in its own. For the
            // first case, columns -3 to 2 clip to 0 to 2, which are surface columns 3 to 5. The
            // margin around the area would reveal a spill.
            int ax = sx - 3, ay = sy - 2;
            bool dentro =
                ax >= 0 && ax < 10 && ay >= 0 && ay < 8 && ax >= c.x && ax < c.x + c.w && ay >= c.y && ay < c.y + c.h;
            return dentro ? uint16_t(0xFFFF) : uint16_t(0);
        });
    }
}

TEST(GEAreaDibujo, SubAreaFueraDelPadreNoDibujaNada) {
    Lienzo l(16, 16);
    GEAreaDibujo sub;
    sub.InitSubArea(l.area, {20, 3, 5, 5});
    EXPECT_EQ(sub.ancho, 0);
    sub.FillRect({0, 0, 5, 5}, 0xFFFF, DIBUJO_NORMAL);
    sub.PutPixel(0, 0, 0xFFFF, DIBUJO_NORMAL);
    sub.DrawLinea(0, 0, 4, 4, 0xFFFF, DIBUJO_NORMAL);
    // Text and shadow share the counted colour, so either one leaking out would be noticed.
    sub.DrawTextoSistema(0, 0, 0xFFFF, 0xFFFF, "X");
    sub.DrawCirculo(2, 2, 2, 2, 0, 0xFFFF, DIBUJO_NORMAL);
    EXPECT_EQ(l.Cuenta(0xFFFF), 0);

    GEAreaDibujo rect;
    // Clipping moves the origin as well as the size: columns -4 to 3 become 0 to 3, and rows 10 to
    // 29 end at the surface's last row, 15, leaving 6.
    rect.InitRect(&l.sup, {-4, 10, 8, 20});
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.ancho, 4);
    EXPECT_EQ(rect.y, 10);
    EXPECT_EQ(rect.alto, 6);
}

TEST(GEAreaDibujo, RellenoFueraDeUnRectangulo) {
    Lienzo l(8, 6);
    l.area.FillFuera({-1, -1, 10, 10}, 0xFFFF, DIBUJO_NORMAL);
    EXPECT_EQ(l.Cuenta(0xFFFF), 0);
    // A rectangle that misses the area excludes nothing, so all 8 * 6 = 48 pixels are painted.
    l.area.FillFuera({20, 20, 3, 3}, 0xFFFF, DIBUJO_NORMAL);
    EXPECT_EQ(l.Cuenta(0xFFFF), 48);
    l.Rellena(0);
    l.area.FillFuera({2, 1, 3, 2}, 0xFFFF, DIBUJO_NORMAL);
    l.Comprueba([](int x, int y) { return (x >= 2 && x < 5 && y >= 1 && y < 3) ? uint16_t(0) : uint16_t(0xFFFF); });
}

TEST(GEAreaDibujo, LineasYMarcos) {
    Lienzo l(16, 8);
    // The end point is not drawn: a line from 0 to 10 covers columns 0 to 9.
    l.area.DrawLinea(0, 0, 10, 0, 0xFFFF, DIBUJO_SUMA);
    l.Comprueba([](int x, int y) { return (y == 0 && x < 10) ? uint16_t(0xFFFF) : uint16_t(0); });

    l.Rellena(0);
    l.area.DrawLineaH(5, 3, -3, 0xFFFF, DIBUJO_NORMAL); // x = 2, 3, 4
    l.Comprueba([](int x, int y) { return (y == 3 && x >= 2 && x <= 4) ? uint16_t(0xFFFF) : uint16_t(0); });

    // A steep line from outside the top-left corner to outside the bottom: clipped, nothing outside.
    l.Rellena(0);
    // The line advances one column every four rows, so it enters row 0 at x = 0 and is at 1.75,
    // drawn in column 1, on row 7.
    l.area.DrawLinea(-2, -8, 6, 24, 0xFFFF, DIBUJO_NORMAL);
    EXPECT_EQ(l.Cuenta(0xFFFF), 8); // one pixel per row
    EXPECT_EQ(l.Px(0, 0), 0xFFFF);
    EXPECT_EQ(l.Px(1, 7), 0xFFFF);
    // Entirely left of the area, although its ends are not both on one side.
    l.Rellena(0);
    // This one crosses row 0 at x = -2 and row 7 at -0.25, reaching column 0 only on row 8, below
    // the surface. Rounding -0.25 towards zero would wrongly light a pixel in column 0.
    l.area.DrawLinea(-4, -8, 4, 24, 0xFFFF, DIBUJO_NORMAL);
    EXPECT_EQ(l.Cuenta(0xFFFF), 0);
    l.Rellena(0);
    // The total of 8 could also come from a row with two pixels and another with none, so each row
    // is counted by itself.
    l.area.DrawLinea(-2, -8, 6, 24, 0xFFFF, DIBUJO_NORMAL);
    for (int y = 0; y < 8; ++y) {
        int enFila = 0;
        for (int x = 0; x < 16; ++x) enFila += l.Px(x, y) == 0xFFFF;
        EXPECT_EQ(enFila, 1) << "row " << y;
    }

    // A line leaving through the right edge is cut there.
    l.Rellena(0);
    l.area.DrawLinea(10, 2, 30, 2, 0xFFFF, DIBUJO_NORMAL);
    l.Comprueba([](int x, int y) { return (y == 2 && x >= 10) ? uint16_t(0xFFFF) : uint16_t(0); });

    // A frame two pixels thick.
    l.Rellena(0);
    l.area.DrawMarco({1, 1, 6, 6}, 0xFFFF, 2, DIBUJO_NORMAL);
    l.Comprueba([](int x, int y) {
        bool exterior = x >= 1 && x <= 6 && y >= 1 && y <= 6;
        bool hueco = x >= 3 && x <= 4 && y >= 3 && y <= 4;
        return exterior && !hueco ? uint16_t(0xFFFF) : uint16_t(0);
    });
}

TEST(GEAreaDibujo, ElipsesConSuNumeroDeSegmentos) {
    struct Caso {
        int radio, segmentos;
    };
    for (const Caso& c : {Caso{100, 10}, Caso{400, 20}}) {
        SCOPED_TRACE(c.radio);
        int lado = 2 * c.radio + 20, centro = c.radio + 10;
        Lienzo l(lado, lado);
        l.area.DrawCirculo(centro, centro, c.radio, c.radio, 0, 0xFFFF, DIBUJO_NORMAL);
        // Each corner of the polygon is drawn.
        for (int k = 0; k < c.segmentos; ++k) {
            // The angle is built as a 32-bit fraction of a turn, with the step cut to an integer,
            // and then turned into radians. Corners are truncated to whole pixels, so a slightly
            // different angle could move the expected one by a pixel.
            float a = float(double(uint32_t(k) * uint32_t(4294967296.0 / c.segmentos)) * 3.14159265358979323846 /
                            2147483648.0);
            int px = centro + int(std::cos(a) * float(c.radio)), py = centro + int(std::sin(a) * float(c.radio));
            EXPECT_EQ(l.Px(px, py), 0xFFFF) << "corner " << k;
        }
        // Half way between the first two corners the chord lies inside the true circle.
        double medio = 3.14159265358979323846 / c.segmentos;
        // For radius 100 with 10 segments the chord's middle is about 95.1 from the centre,
        // against 99.5 for the tested point. Radius 400 with 20 leaves a similar gap, so an
        // outline closer to a true circle would fail here.
        int qx = centro + int(std::cos(medio) * (c.radio - 0.5)), qy = centro + int(std::sin(medio) * (c.radio - 0.5));
        EXPECT_EQ(l.Px(qx, qy), 0) << "circle point " << qx << "," << qy;
    }

    // A cylinder: two ellipses and two sides of its own colour.
    Lienzo l(60, 60);
    // The centre given is that of the base; the height 15 puts the top ellipse at y = 25, and the
    // radius 20 puts the sides at x = 10 and 50. The colours go top, sides, base, and the
    // ellipses' own colours must show where the sides meet them.
    l.area.DrawElipse(30, 40, 20, 6, 15, Rgb(31, 0, 0), Rgb(0, 63, 0), Rgb(0, 0, 31), DIBUJO_NORMAL);
    EXPECT_EQ(l.Px(50, 25), Rgb(31, 0, 0)); // top ellipse at its right end
    EXPECT_EQ(l.Px(50, 40), Rgb(0, 0, 31)); // base ellipse
    EXPECT_EQ(l.Px(10, 32), Rgb(0, 63, 0)); // left side
    EXPECT_EQ(l.Px(50, 32), Rgb(0, 63, 0)); // right side
}

TEST(GEAreaDibujo, TextoSistemaConColorSombraYSaltos) {
    Lienzo l(120, 40);
    // The shadow is neither black nor a glyph colour, so it can be told from both.
    const uint16_t blanco = 0xFFFF, sombra = Rgb(1, 1, 1);
    l.area.DrawTextoSistema(100, 0, blanco, sombra, "\t900A\nB");
    // A glyph takes 16 bytes, one per row, with the highest bit as the leftmost column.
    const uint8_t* a = FuenteSistema8x16 + 'A' * 16;
    const uint8_t* b = FuenteSistema8x16 + 'B' * 16;
    for (int fila = 0; fila < 16; ++fila)
        for (int col = 0; col < 8; ++col) {
            // Only set bits are checked, because a clear one may hold shadow instead of
            // background.
            bool enA = a[fila] & (0x80 >> col), enB = b[fila] & (0x80 >> col);
            if (enA) {
                EXPECT_EQ(l.Px(100 + col, fila), 0xF800) << "A " << col << "," << fila;
            }
            // After the line feed: back to the area's left edge, still red.
            if (enB) {
                EXPECT_EQ(l.Px(col, 16 + fila), 0xF800) << "B " << col << "," << fila;
            }
        }
    // The shadow shows one pixel right and down where the glyph itself is not.
    bool hayTsombra = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) hayTsombra |= l.Px(x, y) == sombra;
    EXPECT_TRUE(hayTsombra);
    // The escape itself drew nothing: the A sits at x = 100, not 132.
    EXPECT_EQ(l.Cuenta(blanco), 0);

    // Each digit is a channel in ninths of 255.
    GESuperficieMemoria s;
    s.CreaOffscreen(4, 4, 16, 0xF800, 0x07E0, 0x001F);
    GEAreaDibujo area;
    area.Init(&s);
    // Digit 5 becomes 141 of 255, which is 17 once reduced to five bits; 9 reaches the full 31.
    EXPECT_EQ(area.GetColor(5 * 255 / 9, 0, 9 * 255 / 9), Rgb(141 >> 3, 0, 31));
    // In the packed form blue is the third byte, not the lowest.
    EXPECT_EQ(area.GetColorRGB(0x00FF0000), Rgb(0, 0, 31));
}

TEST(GEAreaDibujo, MedidaDeTextoSaltaElEscapeDeColor) {
    struct Caso {
        const char* texto;
        int ancho;
    };
    // Eight pixels per character, and the widest line counts: "CDE" gives 24. A tab is skipped
    // only with three digits after it; otherwise it and what follows are measured as ordinary
    // characters, so "\t9x9A" is 5 * 8 = 40.
    const Caso casos[] = {
        {"AB", 16},     {"\t900AB", 16}, {"A\t555B\t000", 16}, {"AB\nCDE", 24}, {"\t12", 24},
        {"\t9x9A", 40}, {"", 0},         {"\t999", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(GEAreaDibujo::MideTextoSistema(c.texto), c.ancho);
    }
}

TEST(GEAreaDibujo, PrintfSistemaRecortaEnElBorde) {
    Lienzo l(20, 20);
    l.area.PrintfSistema(-4, -8, 0xFFFF, 0x0000, "%d", 8);
    const uint8_t* g = FuenteSistema8x16 + '8' * 16;
    // Only the glyph's lower-right part is visible (the shadow is drawn in the background colour).
    l.Comprueba([&](int x, int y) {
        // Surface pixel (0, 0) shows glyph column 4, row 8. The limits on x and y come first,
        // which keeps the row index within the glyph's 16 bytes.
        bool glifo = x < 4 && y < 8 && (g[y + 8] & (0x80 >> (x + 4)));
        return glifo ? uint16_t(0xFFFF) : uint16_t(0);
    });
    // Without this, a glyph with no bits in that quarter would let the comparison pass on an empty
    // picture.
    EXPECT_GT(l.Cuenta(0xFFFF), 0);
}
