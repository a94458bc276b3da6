// The view cone and the enemies' sightings as the program shows and reports them over the demo.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kAnchoFoto = 640, kAltoFoto = 480;
// The demo picture's basin (animated by the clock) starts at this row; above it runs repeat.
constexpr int32_t kFilaAguaFoto = 320;

// The rows above the basin of a 24-bit bottom-up BMP, top row first; empty when it is not one.
std::vector<uint8_t> FilasTierra(const std::string& bytes) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    auto Le32 = [&](size_t o) {
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    if (bytes.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(18) != uint32_t(kAnchoFoto) ||
        Le32(22) != uint32_t(kAltoFoto) || b[28] != 24)
        return {};
    const size_t datos = Le32(10), fila = size_t(kAnchoFoto) * 3;
    if (bytes.size() < datos + fila * kAltoFoto) return {};
    std::vector<uint8_t> r;
    for (int32_t y = 0; y < kFilaAguaFoto; y++) {
        const uint8_t* q = b + datos + size_t(kAltoFoto - 1 - y) * fila;
        r.insert(r.end(), q, q + fila);
    }
    return r;
}

std::vector<std::string> LineasCon(const std::string& texto, const std::string& palabra) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);)
        if (l.find(palabra) != std::string::npos) r.push_back(l);
    return r;
}

class VistaLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir_, entorno_));
        // The first run keeps the mission's camera in the settings; the compared runs come after it.
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "1"}, dir_.Ruta(), entorno_, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
    }
    ResultadoProceso Ejecuta(const std::vector<std::string>& args) {
        return EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

TEST_F(VistaLinea, ElConoDelSoldadoSeVeEnLaCaptura) {
    ASSERT_TRUE(EscribeFichero(dir_ / "v.txt", "1 VISTA SOLDADO1\n"));
    std::vector<uint8_t> fotos[3];
    const std::vector<std::string> pasos[3] = {{}, {"-Pasos", "v.txt"}, {}};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> a = {"-Warp", "PUERTO", "-Ticks", "200", "-Captura", "c.bmp"};
        a.insert(a.end(), pasos[i].begin(), pasos[i].end());
        const ResultadoProceso r = Ejecuta(a);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        fotos[i] = FilasTierra(LeeFichero(dir_ / "c.bmp"));
        ASSERT_FALSE(fotos[i].empty());
    }
    // Without the cone the land repeats; with it the picture differs.
    EXPECT_EQ(fotos[0], fotos[2]);
    size_t distintos = 0;
    for (size_t i = 0; i < fotos[0].size(); i += 3)
        distintos +=
            fotos[0][i] != fotos[1][i] || fotos[0][i + 1] != fotos[1][i + 1] || fotos[0][i + 2] != fotos[1][i + 2];
    EXPECT_GT(distintos, 1000u);
}

// The first time the soldier's vision holds the commando, once; never while he stands far off.
TEST_F(VistaLinea, LaTrazaDiceCuandoUnEnemigoVeAUnPersonaje) {
    ASSERT_TRUE(EscribeFichero(dir_ / "cerca.txt", "1 TELEPORTA COMANDO 160 200 0 PUERTO1\n"));
    ResultadoProceso r = Ejecuta({"-Warp", "PUERTO", "-Ticks", "223", "-Pasos", "cerca.txt", "-TrazaMision", "t.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    // Others (the patrol on the platform) may see him too: the soldier's own line is the one.
    const std::vector<std::string> ve = LineasCon(LeeFichero(dir_ / "t.txt"), " VE SOLDADO1 ");
    ASSERT_EQ(ve.size(), 1u);
    std::istringstream w(ve[0]);
    int64_t tick = -1;
    std::string que, dueno, visto;
    w >> tick >> que >> dueno >> visto;
    EXPECT_GT(tick, 0);
    EXPECT_LT(tick, 223);
    EXPECT_EQ(dueno, "SOLDADO1");
    EXPECT_EQ(visto, "COMANDO");

    r = Ejecuta({"-Warp", "PUERTO", "-Ticks", "223", "-TrazaMision", "t2.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_TRUE(LineasCon(LeeFichero(dir_ / "t2.txt"), " VE SOLDADO1 ").empty());
}

} // namespace
