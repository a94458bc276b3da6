// The armoured tank mission BLINDADO played headless: COMANDO boards the tank and is put in its
// interior, drives it from the driver's seat and gets out through the hatch; from the gunner's seat
// he fires the cannon at a point. A game saved while he drives plays on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using Lineas = std::vector<std::vector<std::string>>;

const char* const kOrdenesBlindado =
    "5 COMANDO 37 0 BLINDADO1\n100 COMANDO 38 0 ASIENTO_CONDUCTOR1\n140 COMANDO 31 0 BLINDADO1\n"
    "250 COMANDO 41 0 ESCOTILLA1\n";
const char* const kTeclasBlindado = "150 TECLAS ASIENTO_CONDUCTOR1 ADELANTE\n170 TECLAS ASIENTO_CONDUCTOR1 ADELANTE "
                                    "DERECHA\n190 TECLAS ASIENTO_CONDUCTOR1 -\n";

} // namespace

// Trace words: tick token scenario x y z ... Report: BICHO token scenario x y z heading ...
TEST(BlindadoLinea, LaTripulacionSubeConduceYSalePorLaEscotilla) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "t.ord", kOrdenesBlindado));
    ASSERT_TRUE(EscribeFichero(dir / "t.msj", kTeclasBlindado));
    const std::vector<std::string> base = {"-Warp", "BLINDADO", "-Ordenes", "t.ord", "-Mensajes", "t.msj"};
    auto con = [&](std::vector<std::string> extra) {
        std::vector<std::string> a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    };
    const ResultadoProceso r =
        EjecutaJuegoInvisible(con({"-Ticks", "400", "-Informe", "i.txt", "-Traza", "t.txt", "-GrabaPartida", "a.sav"}),
                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const Lineas comando = LineasTraza(LeeFichero(dir / "t.txt"), "COMANDO");
    ASSERT_EQ(comando.size(), 400u);
    // Boarded: inside, in the warehouse; then on the driver's seat.
    EXPECT_EQ(comando[78][2], "PUERTO2");
    EXPECT_EQ(comando[78][3], "120.00");
    EXPECT_EQ(comando[118][3], "90.00");
    EXPECT_EQ(comando[118][4], "95.00");
    // Out through the hatch, on the quay before the tank's bow, facing it.
    EXPECT_EQ(comando[298][2], "PUERTO1");
    const std::string informe = LeeFichero(dir / "i.txt");
    const Lineas tanque = LineasInforme(informe, "BICHO", 1, "BLINDADO1");
    ASSERT_EQ(tanque.size(), 1u);
    const float tx = std::stof(tanque[0][3]), ty = std::stof(tanque[0][4]);
    // Driven west and round to the right from (760 140).
    EXPECT_LT(tx, 700.0f);
    EXPECT_GT(ty, 150.0f);
    const float cx = std::stof(comando[298][3]), cy = std::stof(comando[298][4]);
    EXPECT_NEAR(std::hypot(cx - tx, cy - ty), 55.0f, 0.5f);

    // Saved while he drives, the game plays on to the same end.
    ASSERT_EQ(
        EjecutaJuegoInvisible(con({"-Ticks", "160", "-GrabaPartida", "m.sav"}), dir.Ruta(), entorno, 0, 15, 300).codigo,
        0);
    const ResultadoProceso c = EjecutaJuegoInvisible({"-CargaPartida", "m.sav", "-Ordenes", "t.ord", "-Mensajes",
                                                      "t.msj", "-Ticks", "240", "-GrabaPartida", "b.sav"},
                                                     dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(c.codigo, 0) << c.salida;
    const std::string a = LeeFichero(dir / "a.sav");
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
}

// State words: EXPLOSION kind radius ticks.
TEST(BlindadoLinea, ElArtilleroDisparaElCanon) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "c.ord", "5 COMANDO 37 0 BLINDADO1\n100 COMANDO 39 0 ASIENTO_ARTILLERO1\n"
                                              "150 COMANDO 34 0 PUERTO1 650 350 0\n"));
    bool estalla = false;
    for (const int ticks : {150, 190, 192}) {
        SCOPED_TRACE(ticks);
        const ResultadoProceso r = EjecutaJuegoInvisible(
            {"-Warp", "BLINDADO", "-Ordenes", "c.ord", "-Ticks", std::to_string(ticks), "-Estado", "e.txt"}, dir.Ruta(),
            entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string estado = LeeFichero(dir / "e.txt");
        const bool hay = estado.find("EXPLOSION 6 ") != std::string::npos;
        // Nothing bursts until the turret has turned and the shell has flown.
        if (ticks < 192) {
            EXPECT_FALSE(hay);
        } else {
            estalla = hay;
        }
    }
    EXPECT_TRUE(estalla);
}
