// The grenade of the demo's orders script OBJETOS.ORD seen headless: with the effects library its
// blast draws its burst and then leaves its scorch on the ground; without the library the same run
// shows neither, and nothing else on screen changes.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAnchoExplosion = 640, kAltoExplosion = 480;

int32_t LuzExplosion(uint32_t c) { return int32_t((c >> 16) & 0xFF) + int32_t((c >> 8) & 0xFF) + int32_t(c & 0xFF); }

// Runs the script headless for the ticks and reads the captured frame.
std::vector<uint32_t> CapturaExplosion(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                                       int32_t ticks) {
    const std::string ruta = dir / ("c" + std::to_string(ticks) + ".bmp");
    const ResultadoProceso r = EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ordenes", "DATA/MISIONES/PUERTO/OBJETOS.ORD",
                                                      "-Ticks", std::to_string(ticks), "-Captura", ruta},
                                                     dir.Ruta(), entorno, 0, 15, 600);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return PixelsCapturaBmp(LeeFichero(ruta), kAnchoExplosion, kAltoExplosion);
}

TEST(EfectosExplosionLinea, LaGranadaDibujaSuEstallidoYDejaSuMarca) {
    DirTemporal con, sin;
    std::map<std::string, std::string> entornoCon, entornoSin;
    ASSERT_TRUE(PreparaJuego(con, entornoCon));
    ASSERT_TRUE(PreparaJuego(sin, entornoSin));
    std::error_code ec;
    ASSERT_TRUE(std::filesystem::remove(sin / "DATA/FX/FX.GRL", ec)) << ec.message();
    const int32_t explosion = MarcaGuion(LeeFichero(con / "DATA/MISIONES/PUERTO/OBJETOS.ORD"), "EXPLOSION");
    ASSERT_GT(explosion, 20);

    // A few ticks in, the burst; once it has played, the scorch alone, darker than the ground.
    const struct {
        const char* que;
        int32_t ticks, minimo;
    } casos[] = {{"the burst", explosion + 3, 800}, {"the scorch", explosion + 28, 800}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const std::vector<uint32_t> a = CapturaExplosion(con, entornoCon, c.ticks);
        const std::vector<uint32_t> b = CapturaExplosion(sin, entornoSin, c.ticks);
        ASSERT_EQ(a.size(), size_t(kAnchoExplosion) * kAltoExplosion);
        ASSERT_EQ(b.size(), a.size());
        int32_t x0 = kAnchoExplosion, y0 = kAltoExplosion, x1 = -1, y1 = -1, distintos = 0, oscuros = 0;
        for (int32_t y = 0; y < kAltoExplosion; y++)
            for (int32_t x = 0; x < kAnchoExplosion; x++) {
                const size_t i = size_t(y) * kAnchoExplosion + size_t(x);
                if (a[i] == b[i]) continue;
                distintos++;
                oscuros += LuzExplosion(a[i]) < LuzExplosion(b[i]);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        EXPECT_GE(distintos, c.minimo);
        // All of it about the blast: no wider than the burst's frames and the scorch.
        EXPECT_LE(x1 - x0, 120) << x0 << ".." << x1;
        EXPECT_LE(y1 - y0, 80) << y0 << ".." << y1;
        EXPECT_GE(oscuros * 10, distintos * 9);
    }
}

} // namespace
