// The powder store's thrown things across a load, as the program runs them headless: a game saved
// while a fire bottle's flames burn on two soldiers, or while a gas cloud's smoke fades, runs on
// to the bytes of the unbroken run; the last gas bomb of a stack lands; gassed soldiers get up.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

int EjecutaPolvorinCarga(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                         std::vector<std::string> args) {
    args.insert(args.end(), {"-Ordenes", "p.ord"});
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    return r.codigo;
}

// The straight run of `ticks` and each run saved at a cut, loaded and run on, end on the same bytes.
void MismoFinalPolvorinCarga(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                             const std::string& ordenes, int ticks, const std::vector<int>& cortes) {
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", ordenes));
    ASSERT_EQ(EjecutaPolvorinCarga(dir, entorno,
                                   {"-Warp", "POLVORIN", "-Ticks", std::to_string(ticks), "-GrabaPartida", "a.sav"}),
              0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    for (const int corte : cortes) {
        ASSERT_EQ(EjecutaPolvorinCarga(
                      dir, entorno, {"-Warp", "POLVORIN", "-Ticks", std::to_string(corte), "-GrabaPartida", "m.sav"}),
                  0);
        ASSERT_EQ(EjecutaPolvorinCarga(
                      dir, entorno,
                      {"-CargaPartida", "m.sav", "-Ticks", std::to_string(ticks - corte), "-GrabaPartida", "b.sav"}),
                  0);
        EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "saved at " << corte << ", the reload ends on other bytes";
    }
}

const char* const kBotellaPolvorinCarga =
    "5 ARTIFICIERO 20 0 PUERTO1 680 140 0\n40 ARTIFICIERO 219 0 PUERTO1 660 60 0\n";
const char* const kGasPolvorinCarga = "5 CONDUCTOR 20 0 PUERTO1 680 140 0\n40 CONDUCTOR 336 0 PUERTO1 660 60 0\n";

} // namespace

// The bottle lands at tick 61: saved in flight, just after, with the bodies burning and after
// them, the game reloads to the same end bytes; so does the gas cloud, saved before it gasses,
// while it billows, while its smoke fades after it stops (tick 100) and once it is gone.
TEST(PolvorinCargaLinea, LoLanzadoSeGuardaYSeCarga) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    MismoFinalPolvorinCarga(dir, entorno, kBotellaPolvorinCarga, 200, {60, 62, 65, 80, 150});
    MismoFinalPolvorinCarga(dir, entorno, kGasPolvorinCarga, 300, {70, 90, 100, 120, 200});
}

// The second gas bomb order throws the last of CONDUCTOR's stack: it leaves his hand at tick 137
// and lands, a second cloud standing at its point; the stack is gone from the world.
TEST(PolvorinCargaLinea, ElUltimoDeLaPilaAterriza) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(
        EscribeFichero(dir / "p.ord", std::string(kGasPolvorinCarga) + "120 CONDUCTOR 336 0 PUERTO1 700 60 0\n"));
    ASSERT_EQ(EjecutaPolvorinCarga(dir, entorno,
                                   {"-Warp", "POLVORIN", "-Ticks", "160", "-Traza", "t.txt", "-Estado", "e.txt"}),
              0);
    const std::string estado = LeeFichero(dir / "e.txt");
    EXPECT_NE(estado.find("BICHO 13SAGNOISOLPXE1300001 110 PUERTO1 700.000 60.000 0.000 1 - -"), std::string::npos)
        << estado;
    EXPECT_EQ(estado.find("BICHO BOMBAGAS1 "), std::string::npos) << "the thrown stack still lies about";
    bool visto = false;
    for (const auto& l : LineasTraza(LeeFichero(dir / "t.txt"), "CONDUCTOR")) {
        if (l[0] != "137") continue;
        visto = true;
        EXPECT_EQ(l[9] + " " + l[10], "0 26") << "nothing left in his hand";
    }
    EXPECT_TRUE(visto);
}

// Gassed at the easy level at tick 73, the two soldiers stay down while the cloud lasts and the
// lying still after it; they get up (14 ticks) and attack CONDUCTOR, in sight, at ticks 1727 and 1736.
TEST(PolvorinCargaLinea, LosGaseadosSeLevantan) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", kGasPolvorinCarga));
    ASSERT_EQ(EjecutaPolvorinCarga(dir, entorno, {"-Warp", "POLVORIN", "-Ticks", "1800", "-TrazaMision", "m.txt"}), 0);
    const std::string mision = LeeFichero(dir / "m.txt");
    for (const auto& [soldado, tick] :
         std::vector<std::pair<std::string, std::string>>{{"SOLDADO_ATONTAR", "1727"}, {"SOLDADO_BOMBA", "1736"}}) {
        // "TICK MODE" at each change of mode.
        std::vector<std::string> modos;
        std::string ultimo;
        for (const auto& l : LineasInforme(mision, "", 2, soldado)) {
            if (l.size() < 4 || l[1] != "SOLDADO" || l[3] == ultimo) continue;
            ultimo = l[3];
            modos.push_back(l[0] + " " + l[3]);
        }
        ASSERT_GE(modos.size(), 3u) << soldado;
        EXPECT_EQ(modos[1], "73 9") << soldado;
        EXPECT_EQ(modos[2], tick + " 2") << soldado;
    }
}
