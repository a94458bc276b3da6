// The grenade of the demo's orders script OBJETOS.ORD seen headless: with the effects library its
// blast draws its burst and then leaves its scorch on the ground; without the library the same run
// shows neither, and nothing else on screen changes.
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

// A 24-bit bottom-up BMP of the window's size as 0xRRGGBB pixels, top row first; empty when it is not one.
std::vector<uint32_t> PixelsExplosion(const std::string& bytes) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    auto Le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(18) != uint32_t(kAnchoExplosion) ||
        Le32(22) != uint32_t(kAltoExplosion) || b[28] != 24)
        return {};
    const size_t datos = Le32(10), fila = size_t(kAnchoExplosion) * 3;
    if (bytes.size() < datos + fila * kAltoExplosion) return {};
    std::vector<uint32_t> p(size_t(kAnchoExplosion) * kAltoExplosion);
    for (int32_t y = 0; y < kAltoExplosion; y++)
        for (int32_t x = 0; x < kAnchoExplosion; x++) {
            const uint8_t* q = b + datos + size_t(kAltoExplosion - 1 - y) * fila + size_t(x) * 3;
            p[size_t(y) * kAnchoExplosion + size_t(x)] = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
        }
    return p;
}

// The tick of the script's mark "#NAME TICK"; 0 when it has none.
int32_t MarcaExplosion(const std::string& guion, const std::string& nombre) {
    std::istringstream in(guion);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string marca;
        int32_t tick = 0;
        if (w >> marca >> tick && marca == "#" + nombre) return tick;
    }
    return 0;
}

int32_t LuzExplosion(uint32_t c) { return int32_t((c >> 16) & 0xFF) + int32_t((c >> 8) & 0xFF) + int32_t(c & 0xFF); }

// Runs the script headless for the ticks and reads the captured frame.
std::vector<uint32_t> CapturaExplosion(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                                       int32_t ticks) {
    const std::string ruta = dir / ("c" + std::to_string(ticks) + ".bmp");
    const ResultadoProceso r = EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ordenes", "DATA/MISIONES/PUERTO/OBJETOS.ORD",
                                                      "-Ticks", std::to_string(ticks), "-Captura", ruta},
                                                     dir.Ruta(), entorno, 0, 15, 600);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return PixelsExplosion(LeeFichero(ruta));
}

TEST(EfectosExplosionLinea, LaGranadaDibujaSuEstallidoYDejaSuMarca) {
    DirTemporal con, sin;
    std::map<std::string, std::string> entornoCon, entornoSin;
    ASSERT_TRUE(PreparaJuego(con, entornoCon));
    ASSERT_TRUE(PreparaJuego(sin, entornoSin));
    std::error_code ec;
    ASSERT_TRUE(std::filesystem::remove(sin / "DATA/FX/FX.GRL", ec)) << ec.message();
    const int32_t explosion = MarcaExplosion(LeeFichero(con / "DATA/MISIONES/PUERTO/OBJETOS.ORD"), "EXPLOSION");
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
