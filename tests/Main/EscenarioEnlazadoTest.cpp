// A scenario that links another as an additional scene, headless: ENLACE's quay draws the warehouse's
// objects with its own, where the training ground, the same quay without the link, shows bare ground.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAncho = 640, kAlto = 480;
// A box of the quay's first view that one of the warehouse's objects covers when drawn through the link.
constexpr int kX0 = 38, kX1 = 60, kY0 = 148, kY1 = 216;

std::vector<uint32_t> Captura(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                              const std::string& mision, const std::string& fichero) {
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", mision, "-Ticks", "30", "-Captura", fichero},
                                              dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return PixelsCapturaBmp(LeeFichero(dir / fichero), kAncho, kAlto);
}

} // namespace

TEST(EscenarioEnlazado, ElMuelleDibujaLosObjetosDelAlmacenEnlazado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::vector<uint32_t> con = Captura(dir, entorno, "ENLACE", "con.bmp");
    const std::vector<uint32_t> sin = Captura(dir, entorno, "ENTRENO", "sin.bmp");
    ASSERT_EQ(con.size(), size_t(kAncho) * kAlto);
    ASSERT_EQ(sin.size(), con.size());
    int distintos = 0;
    for (int y = kY0; y < kY1; ++y)
        for (int x = kX0; x < kX1; ++x)
            distintos += con[size_t(y) * kAncho + size_t(x)] != sin[size_t(y) * kAncho + size_t(x)];
    // The object covers most of the box; rain splashes alone would change a few pixels.
    EXPECT_GT(distintos, (kX1 - kX0) * (kY1 - kY0) / 2);
}
