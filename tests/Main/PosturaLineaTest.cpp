// The crouch and stand orders of the demo's commando run headless: the motor plays the change of
// posture, the character lies on the ground in the capture and stands again on the second order.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAnchoPostura = 640, kAltoPostura = 480;

struct RunPostura {
    std::vector<std::vector<std::string>> traza;
    std::vector<uint32_t> pixels;
    int32_t x = -1, y = -1; // COMANDO's feet on the screen at the end
};

RunPostura EjecutaPostura(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                          const std::string& ordenes, int32_t ticks, const std::string& nombre) {
    RunPostura r;
    EXPECT_TRUE(EscribeFichero(dir / (nombre + ".ord"), ordenes));
    const ResultadoProceso p =
        EjecutaJuegoInvisible({"-Warp", "PUERTO", "-Ordenes", nombre + ".ord", "-Ticks", std::to_string(ticks),
                               "-Traza", nombre + ".txt", "-Informe", nombre + ".inf", "-Captura", nombre + ".bmp"},
                              dir.Ruta(), entorno, 0, 15, 600);
    EXPECT_EQ(p.codigo, 0) << p.salida;
    r.traza = LineasTraza(LeeFichero(dir / (nombre + ".txt")), "COMANDO");
    r.pixels = PixelsCapturaBmp(LeeFichero(dir / (nombre + ".bmp")), kAnchoPostura, kAltoPostura);
    const auto bichos = LineasInforme(LeeFichero(dir / (nombre + ".inf")), "BICHO", 1, "COMANDO");
    if (!bichos.empty() && bichos.back().size() >= 13) {
        r.x = std::stoi(bichos.back()[11]);
        r.y = std::stoi(bichos.back()[12]);
    }
    return r;
}

// The ticks at which the pedestrian state (trace word 6) is the value.
std::vector<int32_t> TicksEnEstado(const RunPostura& r, const std::string& estado) {
    std::vector<int32_t> t;
    for (const auto& l : r.traza)
        if (l.size() == 15 && l[6] == estado) t.push_back(std::stoi(l[0]));
    return t;
}

// Pixels that differ between two captures in the box over a character's feet.
int32_t DistintosCerca(const RunPostura& a, const RunPostura& b) {
    int32_t n = 0;
    for (int32_t y = a.y - 64; y < a.y + 24; y++)
        for (int32_t x = a.x - 32; x < a.x + 32; x++) {
            if (x < 0 || y < 0 || x >= kAnchoPostura || y >= kAltoPostura) continue;
            const size_t i = size_t(y) * kAnchoPostura + size_t(x);
            if (a.pixels[i] != b.pixels[i]) n++;
        }
    return n;
}

} // namespace

// Trace words: tick token scenario x y z pedstate flags life held action w11 w13 w20 w76.
TEST(PosturaLinea, AgacharseTumbaAlComandoYLevantarseLoPoneDePie) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const RunPostura quieto = EjecutaPostura(dir, entorno, "", 100, "quieto");
    const RunPostura tumbado = EjecutaPostura(dir, entorno, "10 COMANDO 23 0\n", 100, "tumbado");
    const RunPostura levantado = EjecutaPostura(dir, entorno, "10 COMANDO 23 0\n50 COMANDO 24 0\n", 100, "levantado");
    for (const RunPostura* r : {&quieto, &tumbado, &levantado}) {
        ASSERT_EQ(r->traza.size(), 100u);
        ASSERT_EQ(r->pixels.size(), size_t(kAnchoPostura) * kAltoPostura);
        ASSERT_GE(r->x, 0);
        ASSERT_GE(r->y, 0);
    }

    // Standing still, the motor never plays a change of posture (state 139).
    EXPECT_TRUE(TicksEnEstado(quieto, "139").empty());
    // The crouch order: the change plays from its tick for a while, then he rests on the ground,
    // crouched (flag 0x80), with no action running.
    const std::vector<int32_t> baja = TicksEnEstado(tumbado, "139");
    ASSERT_FALSE(baja.empty());
    EXPECT_EQ(baja.front(), 10);
    EXPECT_GT(baja.size(), 3u);
    EXPECT_LT(baja.back(), 40);
    const auto& finTumbado = tumbado.traza.back();
    EXPECT_EQ(finTumbado[6], "0");
    EXPECT_TRUE(std::stoul(finTumbado[7], nullptr, 16) & 0x80u) << finTumbado[7];
    EXPECT_EQ(finTumbado[10], "0");
    // The stand order plays the change again and clears the flag.
    const std::vector<int32_t> sube = TicksEnEstado(levantado, "139");
    ASSERT_FALSE(sube.empty());
    EXPECT_GT(sube.back(), 50);
    EXPECT_FALSE(std::stoul(levantado.traza.back()[7], nullptr, 16) & 0x80u);
    // He never walked: the same place throughout.
    for (const RunPostura* r : {&tumbado, &levantado})
        for (const auto& l : r->traza) {
            EXPECT_EQ(l[3], quieto.traza.front()[3]);
            EXPECT_EQ(l[4], quieto.traza.front()[4]);
        }

    // On the screen: lying, the figure differs from the standing one over his feet; stood up again,
    // it is much nearer the standing picture than the lying one.
    EXPECT_EQ(quieto.x, tumbado.x);
    EXPECT_EQ(quieto.y, tumbado.y);
    const int32_t tumbadoDePie = DistintosCerca(quieto, tumbado);
    EXPECT_GT(tumbadoDePie, 200);
    EXPECT_LT(DistintosCerca(quieto, levantado), tumbadoDePie / 4);
}
