// Material texture records: the size factors and the checksum over texels and palette.
#include "LibreriaGrafica/GEInfoMaterial.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GEInfoMaterial, InitYSumaDeTexelesYPaleta) {
    // A 4 x 2 texture inside a page: only its own texels count, rows 256 bytes apart.
    std::vector<uint8_t> pagina(256 * 4, 200);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) pagina[size_t(y * 256 + x)] = uint8_t(1 + x + 4 * y);
    GEPaleta paleta;
    ASSERT_EQ(paleta.Crea(256, 1), 0);
    for (int i = 0; i < 768; ++i) paleta.rgb[i] = uint8_t(i % 3);
    GEInfoMaterial m;
    m.flags = 7;
    m.suma = 9;
    EXPECT_EQ(m.Init(4, 2, pagina.data(), &paleta), 0);
    EXPECT_EQ(m.flags, 0u);
    EXPECT_EQ(m.suma, 0u);
    EXPECT_FLOAT_EQ(m.factorU, 48.0f);
    EXPECT_FLOAT_EQ(m.factorV, 16.0f);
    m.CalculaSuma();
    EXPECT_EQ(m.suma, 36u + 256u * 3u);
    // Without a palette only the texels count.
    GEInfoMaterial s;
    s.Init(4, 2, pagina.data(), nullptr);
    s.CalculaSuma();
    EXPECT_EQ(s.suma, 36u);
}
