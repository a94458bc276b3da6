// The game cursor element: drawn with its hot spot at its position while visible, and nothing
// when hidden or without an image.
#include "EngineGrafico/GEElementoVentana.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

namespace {

// Tests the cursor element in two ways: drawn into a frame through a GEAreaDibujo, and moved on an
// already presented picture through Actualiza. Results are checked by reading 16-bit pixels back
// from memory surfaces and by the element's own record of its copies. Pantalla holds the setup for
// the moving tests: the cursor is drawn into the back surface, that surface is copied to the front
// one, and later moves change the front one directly. Draw has to come first, because the pixels
// under the cursor then survive only in what the element saved.
uint16_t Pixel(GESuperficieMemoria& sup, int32_t x, int32_t y) {
    GEDatosSuperficie* d = nullptr;
    sup.Lock(d);
    // pitch counts bytes, so the row offset is added while the pointer is still a byte pointer;
    // only then does x step in 16-bit pixels.
    uint16_t v = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d->pixels) + y * d->pitch)[x];
    sup.Unlock(d);
    return v;
}

int32_t Cuenta(GESuperficieMemoria& sup, uint16_t color) {
    int32_t n = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) n += Pixel(sup, x, y) == color;
    return n;
}

} // namespace

TEST(GEElementoVentana, DibujaLaImagenConSuPuntoCalienteSoloSiEsVisible) {
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(32, 32, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    GEBitmapPlano im;
    ASSERT_EQ(im.Crea(3, 2, 16), 0);
    for (int32_t f = 0; f < 2; ++f)
        for (int32_t c = 0; c < 3; ++c) reinterpret_cast<uint16_t*>(im.GetFila(f))[c] = 0x07E0;
    // With the hot spot at (1, 1), the 3 x 2 image placed at (10, 20) covers x 9 to 11 and y 19 to
    // 20, six pixels in all.
    im.puntoX = 1;
    im.puntoY = 1;

    GEElementoVentana e;
    ASSERT_EQ(e.Init(nullptr), 0);
    // Init parks the element far outside the surface until SetBitmap gives it a place.
    EXPECT_EQ(e.x, 1000000);
    e.SetBitmap(10, 20, &im);
    e.Draw(area);
    EXPECT_EQ(Cuenta(sup, 0x07E0), 0) << "not visible yet";
    EXPECT_FALSE(e.IsVisible());

    e.SetVisible(true);
    EXPECT_TRUE(e.IsVisible());
    e.Draw(area);
    EXPECT_EQ(Cuenta(sup, 0x07E0), 6);
    EXPECT_EQ(Pixel(sup, 9, 19), 0x07E0) << "the hot spot lies on the position";
    EXPECT_EQ(Pixel(sup, 11, 20), 0x07E0);
    // One column past the image's right edge at x 11.
    EXPECT_EQ(Pixel(sup, 12, 20), 0);

    // Half outside the area: only the visible part.
    area.FillRect({0, 0, 32, 32}, 0, DIBUJO_NORMAL);
    // The area has just been cleared so that the six earlier pixels do not count. At (31, 31) the
    // image spans x 30 to 32 and y 30 to 31; column 32 is off the surface, leaving 2 x 2 = 4.
    e.SetBitmap(31, 31, &im);
    e.Draw(area);
    EXPECT_EQ(Cuenta(sup, 0x07E0), 4) << "two columns of the three";

    e.Libera();
    EXPECT_EQ(e.flags, 0u);
}

namespace {

// A frame whose every pixel differs, a cursor of 3 x 2 with its hot spot at (1, 1), drawn into the
// frame and the frame then taken as the presented picture.
struct Pantalla {
    static constexpr int32_t kLado = 32;
    // Background values run from 1 to 1024, so no background pixel can be mistaken for this
    // colour.
    static constexpr uint16_t kCursor = 0xF81F;
    GESuperficieMemoria trasera, frente;
    GEBitmapPlano im;
    GEElementoVentana e;

    // Gives each pixel its own value, for example 1 + 3 + 32 * 2 = 68 at (3, 2), so a background
    // restored even one pixel off shows up.
    static uint16_t Fondo(int32_t x, int32_t y) { return uint16_t(1 + x + kLado * y); }

    Pantalla() {
        EXPECT_EQ(trasera.CreaOffscreen(kLado, kLado, 16, 0xF800, 0x07E0, 0x001F), 0);
        for (int32_t y = 0; y < kLado; ++y)
            for (int32_t x = 0; x < kLado; ++x) Fila(trasera, y)[x] = Fondo(x, y);
        EXPECT_EQ(im.Crea(3, 2, 16), 0);
        for (int32_t f = 0; f < 2; ++f)
            for (int32_t c = 0; c < 3; ++c) reinterpret_cast<uint16_t*>(im.GetFila(f))[c] = kCursor;
        im.puntoX = im.puntoY = 1;
        e.Init(nullptr);
        e.SetVisible(true);
    }
    static uint16_t* Fila(GESuperficieMemoria& s, int32_t y) {
        GEDatosSuperficie* d = nullptr;
        s.Lock(d);
        auto* f = reinterpret_cast<uint16_t*>(d->pixels + y * d->pitch);
        s.Unlock(d);
        return f;
    }
    void DibujaYPresenta(int32_t x, int32_t y) {
        e.SetBitmap(x, y, &im);
        GEAreaDibujo area;
        area.Init(&trasera);
        e.Draw(area);
        EXPECT_EQ(frente.Crea(kLado, kLado, trasera), 0);
        frente.Blit(0, 0, trasera, 0, 0, kLado, kLado);
    }
    // SetBitmap is given no surface, so the picture changes only in Actualiza, which works on
    // frente without redrawing trasera.
    void Mueve(int32_t x, int32_t y) {
        e.SetBitmap(x, y, &im);
        e.Actualiza(frente, {0, 0, kLado, kLado}, true);
    }
    // The presented picture is the background with the cursor at (x, y) and nothing else.
    void CompruebaCursorEn(int32_t cx, int32_t cy, bool visible = true) {
        for (int32_t y = 0; y < kLado; ++y)
            for (int32_t x = 0; x < kLado; ++x) {
                // Half-open bounds from the hot spot (1, 1) and the size 3 x 2: x from cx - 1 to
                // cx + 1, y from cy - 1 to cy. Places partly off the surface need no special case,
                // since the loops visit only its own pixels.
                const bool dentro = visible && x >= cx - 1 && x < cx + 2 && y >= cy - 1 && y < cy + 1;
                // A failed ASSERT leaves this function only; the calling test carries on.
                ASSERT_EQ(Fila(frente, y)[x], dentro ? kCursor : Fondo(x, y)) << x << "," << y;
            }
    }
};

bool Igual(const GERectangulo& a, const GERectangulo& b) {
    return a.x == b.x && a.y == b.y && a.ancho == b.ancho && a.alto == b.alto;
}

} // namespace

TEST(GEElementoVentana, UnMovimientoCortoEsUnaSolaCopiaDelRectanguloQueCubreAmbos) {
    struct Caso {
        int32_t dx, dy;
        GERectangulo volcado;
    };
    // From (10, 20): the image covers (9, 19, 3, 2).
    const Caso casos[] = {
        {1, 0, {9, 19, 4, 2}},  {-1, 0, {8, 19, 4, 2}}, {0, 1, {9, 19, 3, 3}},
        {0, -1, {9, 18, 3, 3}}, {1, 1, {9, 19, 4, 3}},  {-2, -1, {7, 18, 5, 3}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // A fresh screen for each case, so that volcados reflects this move alone.
        Pantalla p;
        p.DibujaYPresenta(10, 20);
        p.CompruebaCursorEn(10, 20);
        p.Mueve(10 + c.dx, 20 + c.dy);
        EXPECT_EQ(p.e.volcados, 1) << "old and new place in one copy: the cursor is never missing";
        // For the move (-2, -1) the new place is (7, 18, 3, 2). Joined with the old (9, 19, 3, 2)
        // it spans x 7 to 11 and y 18 to 20, hence {7, 18, 5, 3}.
        EXPECT_TRUE(Igual(p.e.ultimoVolcado, c.volcado)) << p.e.ultimoVolcado.x << "," << p.e.ultimoVolcado.y << " "
                                                         << p.e.ultimoVolcado.ancho << "x" << p.e.ultimoVolcado.alto;
        p.CompruebaCursorEn(10 + c.dx, 20 + c.dy);
    }
}

TEST(GEElementoVentana, MovimientosLejosEnElBordeYOcultoRestauranElFondo) {
    Pantalla p;
    p.DibujaYPresenta(10, 20);
    p.Mueve(25, 5); // apart: the old place restored, the new one drawn
    EXPECT_EQ(p.e.volcados, 2);
    // The last of the two copies is the new place, so the old one was restored before it.
    EXPECT_TRUE(Igual(p.e.ultimoVolcado, {24, 4, 3, 2}));
    p.CompruebaCursorEn(25, 5);

    p.Mueve(31, 31); // half outside: only the visible part is kept and drawn
    EXPECT_TRUE(Igual(p.e.rectSalvado, {30, 30, 2, 2}));
    p.CompruebaCursorEn(31, 31);
    p.Mueve(30, 31);
    p.CompruebaCursorEn(30, 31);
    // Here the image starts at (-1, -1), so just two pixels of its lower row are visible.
    p.Mueve(0, 0);
    p.CompruebaCursorEn(0, 0);

    // Hiding is followed by an Actualiza, which puts the background back and leaves FLAG_DIBUJO
    // clear.
    p.e.SetVisible(false);
    p.e.Actualiza(p.frente, {0, 0, Pantalla::kLado, Pantalla::kLado}, true);
    p.CompruebaCursorEn(0, 0, false);
    EXPECT_FALSE(p.e.flags & GEElementoVentana::FLAG_DIBUJO);
}

TEST(GEElementoVentana, SinFondoGuardadoNoRestauraNada) {
    // After the owner forgets the saved background (a repaint), a move draws the new place only.
    Pantalla p;
    p.DibujaYPresenta(10, 20);
    p.e.ResetDibujo();
    const int32_t antes = p.e.volcados;
    p.Mueve(11, 20);
    EXPECT_EQ(p.e.volcados, antes + 1);
    // The new place alone; with the background still saved, this move would have copied {9, 19, 4,
    // 2}, as in the short-move cases.
    EXPECT_TRUE(Igual(p.e.ultimoVolcado, {10, 19, 3, 2}));
    // Column 9 belongs to the old place only, since the new one starts at 10.
    EXPECT_EQ(Pantalla::Fila(p.frente, 19)[9], Pantalla::kCursor) << "the old place is left as it was";
}
