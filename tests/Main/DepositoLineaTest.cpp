// The depot's items, as the program runs them headless: every item laid out is made by its own
// behaviour, and ESPIA's syringe of three doses gives three and refuses the fourth; a game saved
// halfway loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Runs the program in the test's own directory, which is why callers can pass bare names such as
// "p.ord" and then read the outputs back through dir. The exit code is left for the caller to
// check.
ResultadoProceso JuegaDeposito(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                               std::vector<std::string> argumentos) {
    return EjecutaProceso(KSTV_BINARIO, argumentos, dir.Ruta(), entorno, 0, 15, 300);
}

// The item text of the syringe ESPIA carries, from the end state of a run of "ticks".
std::string DosisAlFinal(const DirTemporal& dir, const std::map<std::string, std::string>& entorno, int ticks) {
    // Each call plays the mission again from its start, so "ticks" is a moment on the orders
    // file's own clock and not an addition to the previous call.
    const ResultadoProceso r = JuegaDeposito(
        dir, entorno,
        {"-Invisible", "-Warp", "DEPOSITO", "-Ordenes", "p.ord", "-Ticks", std::to_string(ticks), "-Estado", "e.txt"});
    // A fatal ASSERT needs a function returning void, so failures here are recorded and the
    // function still has to return a text.
    EXPECT_EQ(r.codigo, 0) << r.salida;
    const auto lineas = LineasInforme(LeeFichero(dir / "e.txt"), "BICHO", 1, "JERINGUILLA1");
    // Guards the indexing below: words 8 and 9 exist only in a line of ten. "?" matches no
    // expected count, so the caller's comparison fails too.
    if (lineas.size() != 1 || lineas[0].size() != 10) return "?";
    EXPECT_EQ(lineas[0][8], "ESPIA");
    return lineas[0][9];
}

} // namespace

TEST(DepositoLinea, CadaObjetoLoHaceSuComportamiento) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        JuegaDeposito(dir, entorno, {"-Invisible", "-Warp", "DEPOSITO", "-Ticks", "20", "-Informe", "r.txt"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "r.txt");
    // The newline closing each searched text matters, because some names begin others: without it
    // "ComporCaja" would also be found in the line of "ComporCajaFuerte".
    for (const char* clase : {"ComporJeringuilla", "ComporLlave",      "ComporGanzua",          "ComporPrismaticos",
                              "ComporSilbato",     "ComporSoplete",    "ComporBotella",         "ComporComidaPeces",
                              "ComporTenazas",     "ComporPala",       "ComporTrapo",           "ComporMochila",
                              "ComporCaja",        "ComporCajaFuerte", "ComporEspejo",          "ComporCepo",
                              "ComporAmpolla",     "ComporArpon",      "ComporBazooka",         "ComporBombaGas",
                              "ComporLanzallamas", "ComporLataComida", "ComporMinaContraCarro", "ComporMolotov",
                              "ComporTirachinas",  "ComporTrampaFoso", "ComporCajaGranadas",    "ComporCajaDeBotellas",
                              "ComporDocsEnigma",  "ComporSantoYSena", "ComporCodigosRadio",    "ComporMapaInv",
                              "ComporDocsZezidiv", "ComporMuneco",     "ComporPista",           "ComporCajaDelOro",
                              "ComporMonoOro",     "ComporGenerico",   "ComporChichinabo",      "ComporEnigma"})
        EXPECT_NE(informe.find(std::string("CLASE Compor ") + clase + "\n"), std::string::npos) << clase;
}

// Three doses from NUMDOSIS 3, one an order; the fourth order finds the syringe empty and gives none.
TEST(DepositoLinea, LaJeringuillaDaTresDosisYRechazaLaCuarta) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // The orders fall at ticks 5, 80, 160 and 240, and the runs below end between them: 4 is
    // before the first, 50, 100 and 200 follow one, two and three orders, and 320 follows all
    // four.
    ASSERT_TRUE(EscribeFichero(dir / "p.ord", "5 ESPIA 192 0 LANCHERO\n80 ESPIA 192 0 LANCHERO\n"
                                              "160 ESPIA 192 0 LANCHERO\n240 ESPIA 192 0 LANCHERO\n"));
    EXPECT_EQ(DosisAlFinal(dir, entorno, 4), "3/5");
    EXPECT_EQ(DosisAlFinal(dir, entorno, 50), "2/5");
    EXPECT_EQ(DosisAlFinal(dir, entorno, 100), "1/5");
    EXPECT_EQ(DosisAlFinal(dir, entorno, 200), "0/5");
    EXPECT_EQ(DosisAlFinal(dir, entorno, 320), "0/5");

    // The reference game: all 320 ticks in one run.
    ASSERT_EQ(JuegaDeposito(
                  dir, entorno,
                  {"-Invisible", "-Warp", "DEPOSITO", "-Ordenes", "p.ord", "-Ticks", "320", "-GrabaPartida", "a.sav"})
                  .codigo,
              0);
    // Stops between the second order (80) and the third (160), so the save holds a partly used
    // syringe.
    ASSERT_EQ(JuegaDeposito(
                  dir, entorno,
                  {"-Invisible", "-Warp", "DEPOSITO", "-Ordenes", "p.ord", "-Ticks", "120", "-GrabaPartida", "m.sav"})
                  .codigo,
              0);
    // 120 ticks saved plus 200 more make the reference's 320. The orders file is passed again
    // because the last two orders are still to come.
    ASSERT_EQ(JuegaDeposito(dir, entorno,
                            {"-Invisible", "-CargaPartida", "m.sav", "-Ordenes", "p.ord", "-Ticks", "200",
                             "-GrabaPartida", "b.sav"})
                  .codigo,
              0);
    const std::string bytes = LeeFichero(dir / "a.sav");
    // Two empty strings would compare equal, so the reference must hold something first.
    ASSERT_FALSE(bytes.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the message and not both binary saves.
    EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
}
