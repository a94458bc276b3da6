// The training ground's body carrying, as the program runs it headless from an orders file:
// COMANDO knocks out the soldier at the quay's north end, gags him, picks him up, carries him some
// 230 units by the quay's north edge and puts him into the crate at the strip's east end. A game
// saved halfway loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

const char* const kOrdenesLlevar = "5 COMANDO 213 0 SOLDADO_ATONTAR\n50 COMANDO 246 0 SOLDADO_ATONTAR\n"
                                   "55 COMANDO 70 0 SOLDADO_ATONTAR\n65 COMANDO 20 0 PUERTO1 615 15 0\n"
                                   "90 COMANDO 71 0 ESCONDITE_ENTRENO\n";

} // namespace

TEST(EntrenoLinea, ElComandoAtontaAmordazaYEscondeAlSoldado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", kOrdenesLlevar));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                              {"-Invisible", "-Warp", "ENTRENO", "-Ordenes", "p.ord", "-Ticks", "160",
                                               "-Traza", "t.txt", "-Informe", "i.txt", "-GrabaPartida", "a.sav"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = LeeFichero(dir / "t.txt");
    const auto comando = LineasTraza(t, "COMANDO");
    const auto soldado = LineasTraza(t, "SOLDADO_ATONTAR");
    ASSERT_EQ(comando.size(), 160u);
    ASSERT_EQ(soldado.size(), 160u);
    // The actions in turn: the blow (56), the gag (72), the carrying (14) until the body is in.
    EXPECT_EQ(comando[46][10], "56");
    EXPECT_EQ(comando[50][10], "72");
    EXPECT_EQ(comando[55][10], "14");
    EXPECT_EQ(comando[155][10], "14");
    EXPECT_EQ(comando[157][10], "0");
    // While carried the body is where its carrier is; the length walked with it.
    float llevado = 0;
    for (size_t i = 56; i < 156; ++i) {
        EXPECT_EQ(soldado[i][3] + " " + soldado[i][4], comando[i][3] + " " + comando[i][4]) << i;
        llevado += std::hypot(std::stof(comando[i][3]) - std::stof(comando[i - 1][3]),
                              std::stof(comando[i][4]) - std::stof(comando[i - 1][4]));
    }
    EXPECT_GT(llevado, 200.0f);
    // In the crate, hidden (no pixel), tied (mode 11).
    const std::string informe = LeeFichero(dir / "i.txt");
    const auto bicho = LineasInforme(informe, "BICHO", 1, "SOLDADO_ATONTAR");
    ASSERT_EQ(bicho.size(), 1u);
    EXPECT_EQ(bicho[0][3] + " " + bicho[0][4], "780.000 50.000");
    EXPECT_EQ(bicho[0][11] + " " + bicho[0][12], "-1 -1");
    const auto modo = LineasInforme(informe, "SOLDADO", 1, "SOLDADO_ATONTAR");
    ASSERT_EQ(modo.size(), 1u);
    EXPECT_EQ(modo[0][2], "11");

    for (const auto& [args, sav] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"-Warp", "ENTRENO", "-Ticks", "100"}, "m.sav"}, {{"-CargaPartida", "m.sav", "-Ticks", "60"}, "b.sav"}}) {
        std::vector<std::string> a = {"-Invisible"};
        a.insert(a.end(), args.begin(), args.end());
        a.insert(a.end(), {"-Ordenes", "p.ord", "-GrabaPartida", sav});
        const ResultadoProceso s = EjecutaProceso(KSTV_BINARIO, a, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(s.codigo, 0) << s.salida;
    }
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}
