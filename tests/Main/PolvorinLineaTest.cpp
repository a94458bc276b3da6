// The powder store's scenes, as the program runs them headless from an orders file with the soldiers
// seeing: the decoy switched on by its remote draws the soldier in the yard to it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Corrida {
    std::string traza, informe, mision;
};

Corrida Ejecuta(const DirTemporal& dir, const std::map<std::string, std::string>& entorno, const std::string& ordenes,
                int ticks, bool invisible = false) {
    Corrida c;
    EXPECT_TRUE(EscribeFichero(dir / "p.ord", ordenes));
    std::vector<std::string> args = {"-Warp",  "POLVORIN", "-Ordenes", "p.ord", "-Ticks",       std::to_string(ticks),
                                     "-Traza", "t.txt",    "-Informe", "i.txt", "-TrazaMision", "m.txt"};
    if (invisible) args.insert(args.begin(), "-Invisible");
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    c.traza = LeeFichero(dir / "t.txt");
    c.informe = LeeFichero(dir / "i.txt");
    c.mision = LeeFichero(dir / "m.txt");
    return c;
}

// The token's trace line at that tick, empty for none.
std::vector<std::string> EnTick(const Corrida& c, const std::string& token, int tick) {
    for (const auto& l : LineasTraza(c.traza, token))
        if (l[0] == std::to_string(tick)) return l;
    return {};
}

// The soldier's changes of mode, action and phase in the mission trace, "TICK MODE ACTION PHASE".
std::vector<std::string> Cambios(const Corrida& c, const std::string& token) {
    std::vector<std::string> r;
    for (const auto& l : LineasInforme(c.mision, "", 2, token))
        if (l.size() >= 6 && l[1] == "SOLDADO") r.push_back(l[0] + " " + l[3] + " " + l[4] + " " + l[5]);
    return r;
}

} // namespace

// Switched on at tick 10, the decoy draws the soldier 100 from it: he turns, walks 20 past it, waits
// there, comes back and searches its place. Switched off at once, it draws nobody.
TEST(PolvorinLinea, ElSenueloEncendidoAtraeAlSoldado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const Corrida c = Ejecuta(dir, entorno, "10 COMANDO 47 0\n", 420);
    EXPECT_NE(c.informe.find("ORDEN 10 COMANDO 47"), std::string::npos);
    const auto comando = EnTick(c, "COMANDO", 10);
    ASSERT_EQ(comando.size(), 15u);
    EXPECT_EQ(comando[14], "0x2") << "the switch is taken with the accepting gesture";
    EXPECT_NE(c.mision.find("10 VOZ SOLDADO_SENUELO AL04"), std::string::npos);
    const std::vector<std::string> esperados = {"1 8 0 0", "11 2 18 67", "23 2 18 68", "60 2 18 69", "361 2 18 70"};
    EXPECT_EQ(Cambios(c, "SOLDADO_SENUELO"), esperados);
    const auto pasado = EnTick(c, "SOLDADO_SENUELO", 60);
    ASSERT_GE(pasado.size(), 5u);
    EXPECT_EQ(pasado[3] + " " + pasado[4], "551.06 562.11");
    const auto final = EnTick(c, "SOLDADO_SENUELO", 419);
    ASSERT_GE(final.size(), 5u);
    EXPECT_EQ(final[3] + " " + final[4], "560.00 580.00");

    // On and off in the same tick's neighbourhood: the noise is gone before anyone takes it up.
    const Corrida d = Ejecuta(dir, entorno, "10 COMANDO 47 0\n10 COMANDO 48 0\n", 100);
    const auto quieto = EnTick(d, "SOLDADO_SENUELO", 99);
    ASSERT_GE(quieto.size(), 5u);
    EXPECT_EQ(quieto[3] + " " + quieto[4], "600.00 660.00");
}
