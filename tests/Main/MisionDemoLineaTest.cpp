// The demo mission played to its end from the command line: the commando's way out.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LineasMision(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream in(texto);
    for (std::string l; std::getline(in, l);) r.push_back(l);
    return r;
}

bool Contiene(const std::vector<std::string>& lineas, const std::string& linea) {
    for (const std::string& l : lineas)
        if (l == linea) return true;
    return false;
}

// Walking to the far bank's shore achieves the way out and ends the run with the success screen.
TEST(MisionDemoLinea, ElComandoHuyeAlaOrillaYLaMisionSeCumple) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "exito.txt", "1 IR COMANDO 230 430 0 PUERTO1\n"));
    const ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "3000", "-Pasos", "exito.txt", "-TrazaMision", "a.txt"}, dir.Ruta(),
        entorno, 0, 15, 600);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(r.salida.find("cannot walk there"), std::string::npos) << r.salida;
    const std::vector<std::string> traza = LineasMision(LeeFichero(dir / "a.txt"));
    int64_t tickFin = -1, tickSale = -1;
    std::string nueve;
    for (const std::string& l : traza) {
        std::istringstream w(l);
        int64_t tick = -1;
        std::string que;
        if (!(w >> tick >> que)) continue;
        if (que == "EVENTO" && l.find(" SALE") != std::string::npos) tickSale = tick;
        if (que == "FIN") {
            EXPECT_EQ(tickFin, -1) << "a second end: " << l;
            int32_t tipo = -1;
            w >> tipo;
            EXPECT_EQ(tipo, 2) << l;
            tickFin = tick;
        }
    }
    // The walk from the quay's walk start takes a while; the run stops at the end, well before its ticks.
    EXPECT_GT(tickFin, 50);
    EXPECT_LT(tickFin, 3000);
    EXPECT_EQ(tickSale, tickFin);
    EXPECT_TRUE(Contiene(traza, "FLAG FL_SALIDA 1"));
    EXPECT_TRUE(Contiene(traza, "INFO OSAL 1 1"));
}

} // namespace
