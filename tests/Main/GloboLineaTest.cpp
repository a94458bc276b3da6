// The balloon's field GLOBO played headless: COMANDO boards the balloon, which rises to its flying
// height, flies east, turns north on the way and lands where it was sent; he gets off on foot.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using TablaLineas = std::vector<std::vector<std::string>>;

// Its fly-to before the take-off is refused: the balloon stays on the ground until 60.
constexpr const char* kOrdenesGlobo = "5 COMANDO 27 0 GLOBO1\n"
                                      "55 COMANDO 28 0 PUERTO1 1750 430 0\n"
                                      "60 COMANDO 338 0\n"
                                      "200 COMANDO 28 0 PUERTO1 1750 430 0\n"
                                      "260 COMANDO 28 0 PUERTO1 1750 850 0\n"
                                      "400 COMANDO 339 0\n"
                                      "500 COMANDO 30 0\n";

} // namespace

// Trace words: tick token scenario x y z ...
TEST(GloboLinea, SubeVuelaGiraYAterriza) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "globo.ord", kOrdenesGlobo));
    const ResultadoProceso r = EjecutaJuegoInvisible(
        {"-Warp", "GLOBO", "-Ordenes", "globo.ord", "-Ticks", "600", "-Informe", "i.txt", "-Traza", "t.txt"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const TablaLineas t = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    ASSERT_EQ(t.size(), 600u);
    auto x = [&](size_t i) { return std::stof(t[i][3]); };
    auto y = [&](size_t i) { return std::stof(t[i][4]); };
    auto z = [&](size_t i) { return std::stof(t[i][5]); };
    // Aboard on the ground until the take-off, whatever he was sent to before it.
    for (size_t i = 49; i < 60; i++) {
        EXPECT_FLOAT_EQ(x(i), 1330.0f) << i;
        EXPECT_FLOAT_EQ(z(i), 0.0f) << i;
    }
    // The rise: never down, its speed changing by 0.25 a tick but for its top speed, 10, up to 500.
    float velocidad = 0.0f;
    size_t arriba = 0;
    for (size_t i = 60; i < 200 && !arriba; i++) {
        const float v = z(i) - z(i - 1);
        EXPECT_GE(v, 0.0f) << i;
        EXPECT_LE(v, 10.0f) << i;
        if (z(i) < 500.0f && !(v == 10.0f && velocidad == 10.0f)) {
            EXPECT_NEAR(std::fabs(v - velocidad), 0.25f, 1e-3f) << i;
        }
        velocidad = v;
        if (z(i) >= 500.0f) arriba = i;
    }
    ASSERT_GT(arriba, 100u);
    EXPECT_NEAR(z(arriba), 500.0f, 1.0f);
    // East at its height, then north after the turn, to the point it was sent to.
    EXPECT_FLOAT_EQ(y(250), 430.0f);
    EXPECT_GT(x(250), 1400.0f);
    EXPECT_FLOAT_EQ(x(330), 1750.0f);
    EXPECT_FLOAT_EQ(y(330), 850.0f);
    EXPECT_GT(z(330), 450.0f);
    // Down on the field, then off on foot beside the basket.
    EXPECT_FLOAT_EQ(z(499), 0.0f);
    EXPECT_FLOAT_EQ(y(499), 850.0f);
    const TablaLineas globo = LineasInforme(LeeFichero(dir / "i.txt"), "BICHO", 1, "GLOBO1");
    ASSERT_EQ(globo.size(), 1u);
    EXPECT_EQ(globo[0][3], "1750.000");
    EXPECT_EQ(globo[0][4], "850.000");
    EXPECT_EQ(globo[0][5], "0.000");
    const TablaLineas comando = LineasInforme(LeeFichero(dir / "i.txt"), "BICHO", 1, "COMANDO");
    ASSERT_EQ(comando.size(), 1u);
    EXPECT_EQ(comando[0][4], "800.000");
    EXPECT_EQ(comando[0][9], "-");
}

// Saved in flight, the game loads and plays on to the same end as the game that went on.
TEST(GloboLinea, PartidaGrabadaEnVueloSigueIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "globo.ord", kOrdenesGlobo));
    auto juega = [&](std::vector<std::string> args) {
        const ResultadoProceso r = EjecutaJuegoInvisible(args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    };
    juega({"-Warp", "GLOBO", "-Ordenes", "globo.ord", "-Ticks", "600", "-GrabaPartida", "a.sav"});
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    // Rising, flying the turn and coming down.
    for (const int tick : {100, 280, 450}) {
        SCOPED_TRACE(tick);
        juega({"-Warp", "GLOBO", "-Ordenes", "globo.ord", "-Ticks", std::to_string(tick), "-GrabaPartida", "m.sav"});
        juega({"-CargaPartida", "m.sav", "-Ordenes", "globo.ord", "-Ticks", std::to_string(600 - tick), "-GrabaPartida",
               "b.sav"});
        EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
    }
}
