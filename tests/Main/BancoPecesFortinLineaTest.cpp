// The fort's fish headless: the shoal and the piranhas take up their rounds in the pond, the
// shoal scatters from the soldier who comes near and comes back, and a save taken while they swim
// loads and saves again to the same bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using LineasBanco = std::vector<std::vector<std::string>>;

} // namespace

// Report words: COMPOR tick token mode previous.
TEST(BancoPecesFortinLinea, LosPecesNadanSusRondasYHuyen) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r =
        EjecutaJuegoInvisible({"-Warp", "FORTIN", "-Ticks", "900", "-Informe", "i.txt", "-GrabaPartida", "a.sav"},
                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");

    // Both prepare their round on the first ticks (mode 0, from 4).
    for (const char* token : {"BANCOPECES1", "PIRANAS1"}) {
        SCOPED_TRACE(token);
        const LineasBanco modos = LineasInforme(informe, "COMPOR", 2, token);
        ASSERT_FALSE(modos.empty());
        EXPECT_EQ(modos[0][3], "0");
        EXPECT_LE(std::stoi(modos[0][1]), 2);
    }
    // The shoal flees (1) from what its vision looks for, SOLDADO1 looking over the pond, and
    // goes back to its round (0).
    bool huye = false, vuelve = false;
    for (const auto& l : LineasInforme(informe, "COMPOR", 2, "BANCOPECES1")) {
        huye = huye || l[3] == "1";
        vuelve = vuelve || (huye && l[3] == "0");
    }
    EXPECT_TRUE(huye);
    EXPECT_TRUE(vuelve);

    const ResultadoProceso c = EjecutaJuegoInvisible(
        {"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav"}, dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(c.codigo, 0) << c.salida;
    const std::string a = LeeFichero(dir / "a.sav");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == LeeFichero(dir / "b.sav"));
}
