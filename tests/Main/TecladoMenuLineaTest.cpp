// The keyboard configuration screen as a player uses it from the main menu: the crouch group's
// letter is changed there, the new letter crouches in the mission and the player's key map keeps it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The orders COMANDO was given, each as "TICK ORDER".
std::vector<std::string> OrdenesComando(const std::string& informe) {
    std::vector<std::string> ordenes;
    for (const auto& l : LineasInforme(informe, "ORDEN", 0, "ORDEN"))
        if (l.size() == 4 && l[2] == "COMANDO") ordenes.push_back(l[1] + " " + l[3]);
    return ordenes;
}

} // namespace

// TECLADO.ENT gives the crouch group X on the keyboard screen and plays PUERTO: X crouches COMANDO
// (order 23 at tick 10), the old C does nothing (tick 40) and X stands him up (order 24 at tick 70).
// The player's key map binds the action to X alone; a later run straight into the mission reads it.
TEST(TecladoMenuLinea, LaNuevaTeclaAgachaYElMapeadoLaGuarda) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Entrada", "DATA/PRUEBAS/TECLADO.ENT", "-Ticks", "90", "-Informe", "r"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "r");
    EXPECT_NE(informe.find(" MenuConfTeclado\n"), std::string::npos) << informe;
    EXPECT_EQ(OrdenesComando(informe), (std::vector<std::string>{"10 23", "70 24"})) << informe;

    const std::string mapeado = LeeFichero(dir / "OUTPUT/MAPEADOINPUT.MSB");
    EXPECT_NE(mapeado.find("( AGACHARSE_LEVANTARSE ( KEY_X ) )"), std::string::npos) << mapeado;
    EXPECT_EQ(mapeado.find("KEY_C "), std::string::npos) << mapeado;
    // The other groups keep their letters.
    for (const char* l : {"( BOTON_CUCHILLO ( KEY_K ) )", "( OJO ( KEY_O ) )", "( BOTON_PONER_TRAJE_BUZO ( KEY_B ) )"})
        EXPECT_NE(mapeado.find(l), std::string::npos) << l << "\n" << mapeado;

    ASSERT_TRUE(EscribeFichero(dir / "g.txt", "TICK 5\nELEMENTO CARACOMANDO\nTICK 10\nTECLA C\nTICK 20\nTECLA X\n"));
    r = EjecutaProceso(KSTV_BINARIO,
                       {"-Warp", "PUERTO", "-Invisible", "-Entrada", "g.txt", "-Ticks", "30", "-Informe", "w"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(OrdenesComando(LeeFichero(dir / "w")), (std::vector<std::string>{"20 23"}));
}
