// The seated soldiers of BANCO, seen (no -Invisible), as the program runs them headless: a shot heard
// gets both up from the bench their scripts seated them on, and a game saved as they get up loads to
// the same end bytes (their scripts' bench, named in the statements, bound again to the loaded world).
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

ResultadoProceso JuegaBanco(const DirTemporal& dir, const std::map<std::string, std::string>& entorno,
                            std::vector<std::string> argumentos) {
    return EjecutaProceso(KSTV_BINARIO, argumentos, dir.Ruta(), entorno, 0, 15, 300);
}

} // namespace

// SENTADO_CUARTEL (kind 18) stands up facing the shot and walks back to the bench, where his
// instruction seats him again; SUBIDO_CUARTEL (kind 19, then a wait) is got up by the action he
// starts. Saved at 78 and at 100, after the walk back has run his instruction from the script again,
// the game ends on the bytes of the run that was not saved.
TEST(BancoLinea, UnDisparoLevantaALosSentadosYLaPartidaCargadaAcabaIgual) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "g.ord", "5 COMANDO 20 0 PUERTO1 170 150 0\n"));
    const ResultadoProceso r = JuegaBanco(
        dir, entorno,
        {"-Warp", "BANCO", "-Ordenes", "g.ord", "-Ticks", "200", "-TrazaMision", "t.txt", "-GrabaPartida", "a.sav"});
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string t = "\n" + LeeFichero(dir / "t.txt");
    for (const char* l : {"\n77 SOLDADO SENTADO_CUARTEL 3 0 0 18 1\n", "\n79 SOLDADO SENTADO_CUARTEL 3 0 0 16 1\n",
                          "\n85 SOLDADO SENTADO_CUARTEL 3 0 0 18 1\n", "\n78 SOLDADO SUBIDO_CUARTEL 2 23 81 2 1\n"})
        EXPECT_NE(t.find(l), std::string::npos) << l;
    const std::string bytes = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(bytes.empty());
    for (const int corte : {78, 100}) {
        SCOPED_TRACE(corte);
        ASSERT_EQ(JuegaBanco(dir, entorno,
                             {"-Warp", "BANCO", "-Ordenes", "g.ord", "-Ticks", std::to_string(corte), "-GrabaPartida",
                              "m.sav"})
                      .codigo,
                  0);
        ASSERT_EQ(JuegaBanco(dir, entorno,
                             {"-CargaPartida", "m.sav", "-Ordenes", "g.ord", "-Ticks", std::to_string(200 - corte),
                              "-GrabaPartida", "b.sav"})
                      .codigo,
                  0);
        EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
    }
}
