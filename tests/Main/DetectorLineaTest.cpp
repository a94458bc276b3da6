// The commando sweeps the quay's buried mines with his detector, as the program runs the demo
// headless from an orders file: taking it out near them finds them, taking it out far away does
// not.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of the report's "MINA MINAS ..." line; empty when there is none.
std::vector<std::string> LineaMinaDetector(const std::string& informe) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        std::vector<std::string> w;
        for (std::string x; p >> x;) w.push_back(x);
        if (w.size() == 5 && w[0] == "MINA" && w[1] == "MINAS") return w;
    }
    return {};
}

// The mine's words after a run that puts the commando at the point and gives the orders.
std::vector<std::string> BarridoDetector(const std::string& pasos, const std::string& ordenes, int32_t ticks) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    EXPECT_TRUE(PreparaJuego(dir, entorno));
    EXPECT_TRUE(EscribeFichero(dir / "p.txt", pasos));
    EXPECT_TRUE(EscribeFichero(dir / "o.txt", ordenes));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                              {"-Warp", "PUERTO", "-Pasos", "p.txt", "-Ordenes", "o.txt", "-Informe",
                                               "i.txt", "-Ticks", std::to_string(ticks)},
                                              dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    const std::vector<std::string> w = LineaMinaDetector(LeeFichero(dir / "i.txt"));
    EXPECT_EQ(w.size(), 5u) << LeeFichero(dir / "i.txt");
    return w;
}

} // namespace

// Words: MINA token visible selectable detected. The quay's mines lie buried at (190, 320, -45),
// off the quay's north edge; the sweep reaches them from the quay's corner.
TEST(DetectorLinea, SacarElDetectorCercaEncuentraLasMinasYLejosNo) {
    struct Caso {
        const char* caso;
        const char* pasos;
        const char* ordenes;
        const char* esperado;
    };
    const Caso casos[] = {
        {"taken out 130 away", "1 TELEPORTA COMANDO 190 190 0 PUERTO1\n", "5 COMANDO 118 0\n", "1 1 1"},
        {"not taken out", "1 TELEPORTA COMANDO 190 190 0 PUERTO1\n", "5 COMANDO 23 0\n", "0 0 0"},
        {"taken out 308 away", "1 TELEPORTA COMANDO 60 40 0 PUERTO1\n", "5 COMANDO 118 0\n", "0 0 0"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.caso);
        const std::vector<std::string> w = BarridoDetector(k.pasos, k.ordenes, 80);
        ASSERT_EQ(w.size(), 5u);
        EXPECT_EQ(w[2] + " " + w[3] + " " + w[4], k.esperado);
    }
}
