// The mission-complete screen's text with its shadow, as a won mission's end capture shows it.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

// PUERTO won by SALIDA.PAS: the capture is the mission-complete screen. Its text stands on y 260
// and its shadow five pixels lower, so the five rows under the text hold the shadow alone.
TEST(FinMisionSombraLinea, ElTextoDeMisionCompletaLlevaSombra) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                              {"-Warp", "PUERTO", "-Pasos", "DATA/PRUEBAS/SALIDA.PAS", "-TrazaMision",
                                               "t", "-Ticks", "40", "-Captura", "c.bmp"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<uint32_t> p = PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), 640, 480);
    ASSERT_EQ(p.size(), size_t(640 * 480));
    const uint32_t fondo = p[300 * 640 + 100];
    auto distintos = [&](int32_t y0, int32_t y1) {
        int32_t n = 0;
        for (int32_t y = y0; y < y1; y++)
            for (int32_t x = 200; x < 440; x++) n += p[size_t(y) * 640 + size_t(x)] != fondo;
        return n;
    };
    EXPECT_GT(distintos(250, 261), 200) << "the text";
    EXPECT_GT(distintos(261, 266), 100) << "the shadow under it";
    EXPECT_EQ(distintos(266, 290), 0);
}
