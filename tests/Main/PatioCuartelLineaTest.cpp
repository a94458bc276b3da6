// The demo's barracks yard: its soldier stands at his post, armed and in uniform, as the report
// shows it.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<std::string>> LineasBicho(const std::string& informe) {
    std::vector<std::vector<std::string>> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream campos(l);
        std::vector<std::string> p;
        for (std::string w; campos >> w;) p.push_back(w);
        if (p.size() == 11 && p[0] == "BICHO") r.push_back(p);
    }
    return r;
}

} // namespace

// After 200 ticks SOLDADO3 is still where he started, south of the yard's block, facing it, alive,
// and holds the two items of his model, the rifle (A_) and the uniform (U_), there with him.
TEST(PatioCuartelLinea, ElSoldadoDelPatioSigueEnSuPuestoArmadoYUniformado) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "200", "-Informe", "i.txt"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "i.txt");
    const std::vector<std::vector<std::string>> bichos = LineasBicho(informe);
    auto linea = [&](const std::string& token) -> std::vector<std::string> {
        for (const auto& p : bichos)
            if (p[1] == token) return p;
        return {};
    };
    const std::vector<std::string> soldado = linea("SOLDADO3");
    ASSERT_FALSE(soldado.empty()) << informe;
    EXPECT_EQ(soldado[2], "PUERTO3");
    EXPECT_LT(std::hypot(std::stod(soldado[3]) - 300.0, std::stod(soldado[4]) - 75.0), 1.0) << informe;
    EXPECT_EQ(soldado[6], "1073741824") << "a quarter turn: north, at the block";
    EXPECT_EQ(soldado[7], "100") << "alive and unhurt";
    for (const char* objeto : {"A_SOLDADO3", "U_SOLDADO3"}) {
        SCOPED_TRACE(objeto);
        const std::vector<std::string> o = linea(objeto);
        ASSERT_FALSE(o.empty()) << informe;
        EXPECT_EQ(o[2], "PUERTO3");
        EXPECT_EQ(o[3], soldado[3]);
        EXPECT_EQ(o[4], soldado[4]);
    }
}
