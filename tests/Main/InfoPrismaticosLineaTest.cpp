// The binocular information window over the demo, headless: on the training ground the sniper looks
// at the soldier SOLDADO_ATONTAR through his binoculars; under the dramatic view the window shows the
// soldier's rank, the weapon in his hand and whether he may leave his post, each as a text after
// its label, over the life bar.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kAnchoInfo = 640, kAltoInfo = 480;
// The window's text lines under its title, their rows in the picture.
constexpr int kX0 = 2, kX1 = 146;
constexpr int kFilas[3][2] = {{183, 195}, {196, 208}, {209, 222}};

int Oscuros(const std::vector<uint32_t>& p, int y0, int y1) {
    if (p.size() != size_t(kAnchoInfo) * kAltoInfo) return -1;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = kX0; x < kX1; ++x) {
            const uint32_t c = p[size_t(y) * kAnchoInfo + size_t(x)];
            n += int(c >> 16 & 0xFF) < 70 && int(c >> 8 & 0xFF) < 70 && int(c & 0xFF) < 70;
        }
    return n;
}

} // namespace

TEST(InfoPrismaticosLinea, LaVentanaMuestraRangoArmaYPuestoDelSoldado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 FRANCOTIRADOR 171 0 SOLDADO_ATONTAR\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks", "80", "-Captura", "c.bmp"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::vector<uint32_t> p = PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), kAnchoInfo, kAltoInfo);
    // A label alone ("Arma: ") darkens some 45 pixels of its line, with its value ("Arma: Fusil")
    // some 95; with no texts at all only the colon is left.
    for (const auto& f : kFilas) {
        SCOPED_TRACE(f[0]);
        EXPECT_GT(Oscuros(p, f[0], f[1]), 80);
    }
}
