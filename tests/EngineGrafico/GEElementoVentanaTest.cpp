// The game cursor element: drawn with its hot spot at its position while visible, and nothing
// when hidden or without an image.
#include "EngineGrafico/GEElementoVentana.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

namespace {

uint16_t Pixel(GESuperficieMemoria& sup, int32_t x, int32_t y) {
    GEDatosSuperficie* d = nullptr;
    sup.Lock(d);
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
    im.puntoX = 1;
    im.puntoY = 1;

    GEElementoVentana e;
    ASSERT_EQ(e.Init(nullptr), 0);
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
    EXPECT_EQ(Pixel(sup, 12, 20), 0);

    // Half outside the area: only the visible part.
    area.FillRect({0, 0, 32, 32}, 0, DIBUJO_NORMAL);
    e.SetBitmap(31, 31, &im);
    e.Draw(area);
    EXPECT_EQ(Cuenta(sup, 0x07E0), 4) << "two columns of the three";

    e.Libera();
    EXPECT_EQ(e.flags, 0u);
}
