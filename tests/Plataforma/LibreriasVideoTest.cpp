// The video libraries are open only while a decoder holds them: the first video opens them, the
// last one closed lets them go, and the next video opens them again and decodes as before.
#include "ConstructorDatos/EscritorVideo.h"
#include "Plataforma/DecodificadorVideo.h"
#include "Plataforma/LibreriasVideo.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Grey 200 is 25, 50, 25 in 5:6:5; the encoding may be a step off.
bool EsGris(uint16_t p) {
    return std::abs((p >> 11) - 25) <= 1 && std::abs(((p >> 5) & 63) - 50) <= 2 && std::abs((p & 31) - 25) <= 1;
}

TEST(LibreriasVideo, AbiertasSoloMientrasUnVideoLasUsa) {
    DirTemporal dir;
    DescripcionVideo d;
    d.ancho = 32;
    d.alto = 24;
    d.frames = 3;
    const std::string ruta = dir / "v.avi";
    ASSERT_EQ(EscribeVideo(ruta, d, [&](int32_t, uint8_t* rgb) { std::memset(rgb, 200, 32 * 24 * 3); }), 0);

    EXPECT_FALSE(PlataformaLibreriasVideoAbiertas());
    EXPECT_EQ(PlataformaLibreriasVideo(), nullptr);
    uint16_t primero = 0;
    {
        DecodificadorVideo a, b;
        ASSERT_EQ(a.Abre(ruta.c_str(), 0), 0);
        EXPECT_TRUE(PlataformaLibreriasVideoAbiertas());
        ASSERT_EQ(b.Abre(ruta.c_str(), 22050), 0);
        a.Cierra();
        // The other decoder still holds them.
        EXPECT_TRUE(PlataformaLibreriasVideoAbiertas());
        ASSERT_EQ(b.Siguiente(), 0);
        primero = b.GetFrame()[0];
        EXPECT_TRUE(EsGris(primero)) << std::hex << primero;
    }
    EXPECT_FALSE(PlataformaLibreriasVideoAbiertas());

    // Opened again for the next video, which decodes as the first did.
    DecodificadorVideo c;
    ASSERT_EQ(c.Abre(ruta.c_str(), 0), 0);
    ASSERT_EQ(c.Siguiente(), 0);
    EXPECT_EQ(c.GetFrame()[0], primero);
    c.Cierra();
    EXPECT_FALSE(PlataformaLibreriasVideoAbiertas());

    // A file that does not open lets them go as well.
    DecodificadorVideo e;
    EXPECT_NE(e.Abre((dir / "missing.avi").c_str(), 0), 0);
    EXPECT_FALSE(PlataformaLibreriasVideoAbiertas());
}

} // namespace
