// Palettes: the grey row the portraits add.
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <gtest/gtest.h>

#include <cstring>

// Creates a one-row palette of four colours, fills the row in 5:6:5, then adds the grey row and
// checks the row count and contents.
TEST(GEPaleta, FilaGrisSeAnade) {
    GEPaleta p;
    ASSERT_EQ(p.Crea(4, 1), 0);
    const uint8_t rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::memcpy(p.GetRGB(), rgb, 12);
    p.CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    GEPaleta::AddFilaGris(&p, 2);
    // Created with one row, the palette now holds rows 0 to 2.
    EXPECT_EQ(p.numFilas, 3);
    const uint16_t* f0 = p.GetFilaDirecta(0);
    const uint16_t* f2 = p.GetFilaDirecta(2);
    ASSERT_NE(f0, nullptr);
    ASSERT_NE(f2, nullptr);
    EXPECT_EQ(f0[0], 0xF800) << "row 0 recomputed at factor 1";
    EXPECT_NE(f2[0], f0[0]) << "the grey row differs";
}
