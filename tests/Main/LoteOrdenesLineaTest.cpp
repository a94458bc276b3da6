// Order batches and the following camera in the demo, driven through the items panel headless:
// recorded clicks played back one by one, a dead character's batch dropped, the panel usable after
// the play, and the main camera on the vehicle its character drives by keys.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// COMANDO selected and three walks recorded (the loading bay, the strip, back north-west of his
// start); ESPIA's panel records a walk and ESPIA is killed at 40 (the steps file); PLAY on ESPIA's
// panel, then on COMANDO's; a plain click at 300 walks COMANDO at once.
constexpr const char* kEntradaLote = "TICK 5\nRATON 650 150 30\nIZQ\n"
                                     "TICK 10\nELEMENTO RECBATCH\n"
                                     "TICK 12\nRATON 730 150 0\nIZQ\n"
                                     "TICK 16\nRATON 660 250 0\nIZQ\n"
                                     "TICK 20\nRATON 620 120 0\nIZQ\n"
                                     "TICK 24\nELEMENTO RECBATCH\n"
                                     "TICK 26\nELEMENTO CARAESPIA\n"
                                     "TICK 30\nELEMENTO RECBATCH\n"
                                     "TICK 32\nRATON 730 150 0\nIZQ\n"
                                     "TICK 36\nELEMENTO RECBATCH\n"
                                     "TICK 50\nELEMENTO PLAYBATCH\n"
                                     "TICK 60\nELEMENTO CARACOMANDO\n"
                                     "TICK 65\nELEMENTO PLAYBATCH\n"
                                     "TICK 300\nRATON 650 150 0\nIZQ\n";

std::vector<std::string> Lineas(const std::string& texto, const std::string& inicio) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(inicio, 0) == 0) r.push_back(l);
    return r;
}

class LoteOrdenesLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir, entorno)); }
    std::string Corre(std::vector<std::string> args) {
        args.insert(args.end(), {"-Informe", "i.txt"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / "i.txt");
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(LoteOrdenesLinea, TresClicsGrabadosSeDanEnOrdenYElMuertoNoDaLosSuyos) {
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", kEntradaLote));
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "40 MATA ESPIA\n"));
    const std::string i = Corre(
        {"-Warp", "PUERTO", "-Invisible", "-Entrada", "e.txt", "-Pasos", "p.txt", "-Ticks", "340", "-Traza", "t.txt"});
    // Nothing while recording; the three walks one after the other from PLAY; the click after the
    // play is given in its own tick.
    EXPECT_EQ(Lineas(i, "ORDEN "), (std::vector<std::string>{"ORDEN 68 COMANDO 20", "ORDEN 98 COMANDO 20",
                                                             "ORDEN 158 COMANDO 20", "ORDEN 301 COMANDO 20"}))
        << i;
    // Each walk ends on its own point before the next is given.
    const std::string t = LeeFichero(dir / "t.txt");
    for (const char* paso : {"97 COMANDO PUERTO1 730.18 150.83 ", "157 COMANDO PUERTO1 660.02 250.27 ",
                             "299 COMANDO PUERTO1 620.19 121.42 "})
        EXPECT_EQ(Lineas(t, paso).size(), 1u) << paso;
    // Both panels back to neither recording nor playing, their batches empty.
    for (const char* token : {"PANEL COMANDO ", "PANEL ESPIA "}) {
        const std::vector<std::string> p = Lineas(i, token);
        ASSERT_EQ(p.size(), 1u) << i;
        EXPECT_NE(p[0].find("RECBATCH:1,0,0,-1 PLAYBATCH:0,0,0,-1"), std::string::npos) << p[0];
    }
}

TEST_F(LoteOrdenesLinea, LaCamaraSigueAlVehiculoQueSuPersonajeConducePorTeclado) {
    // Selected once seated in JEEP1, COMANDO's panel takes the keyboard (order 31) and the main
    // camera follows the jeep; before he boards, selecting him moves no camera.
    ASSERT_TRUE(EscribeFichero(dir / "m.msj", "10 SUBE COMANDO JEEP1\n"));
    ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 3\nELEMENTO CARAESPIA\nTICK 15\nELEMENTO CARACOMANDO\n"));
    const std::string i =
        Corre({"-Warp", "PUERTO", "-Invisible", "-Mensajes", "m.msj", "-Entrada", "e.txt", "-Ticks", "40"});
    EXPECT_EQ(Lineas(i, "ORDEN "), (std::vector<std::string>{"ORDEN 17 COMANDO 31"})) << i;
    EXPECT_EQ(Lineas(i, "CAMARA "), (std::vector<std::string>{"CAMARA 18 JEEP1"})) << i;
}

} // namespace
