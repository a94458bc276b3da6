// The demo's quay lift run headless: a character boards it, the up order takes both from the quay
// to the platform, and a game saved mid-ride ends the ride where an unbroken run does.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of the report's line for that entity; empty when there is none.
std::vector<std::string> LineaBicho(const std::string& informe, const std::string& token) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::vector<std::string> p;
        std::istringstream palabras(l);
        for (std::string w; palabras >> w;) p.push_back(w);
        if (p.size() >= 10 && p[0] == "BICHO" && p[1] == token) return p;
    }
    return {};
}

class AscensorLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        // COMANDO beside the lift's quay stop gets in; the lift is ordered up once it has.
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", "2 TELEPORTA COMANDO 175 190 0 PUERTO1 0\n"));
        ASSERT_TRUE(EscribeFichero(dir / "m.msj", "5 SUBE COMANDO ASCENSOR1\n40 MENSAJE ASCENSOR1 27\n"));
    }
    std::string Corre(std::vector<std::string> args, const std::string& informe) {
        args.insert(args.end(), {"-Informe", informe});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / informe);
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(AscensorLinea, SubeDelMuelleALaPlataformaConSuPasajero) {
    const std::string antes =
        Corre({"-Warp", "PUERTO", "-Pasos", "p.txt", "-Mensajes", "m.msj", "-Ticks", "30"}, "a.txt");
    const std::vector<std::string> a = LineaBicho(antes, "ASCENSOR1");
    const std::vector<std::string> c = LineaBicho(antes, "COMANDO");
    ASSERT_FALSE(a.empty()) << antes;
    ASSERT_FALSE(c.empty()) << antes;
    EXPECT_EQ(a[5], "0.000");
    EXPECT_EQ(c[9], "ASCENSOR1");

    const std::string despues =
        Corre({"-Warp", "PUERTO", "-Pasos", "p.txt", "-Mensajes", "m.msj", "-Ticks", "300"}, "b.txt");
    const std::vector<std::string> a2 = LineaBicho(despues, "ASCENSOR1");
    const std::vector<std::string> c2 = LineaBicho(despues, "COMANDO");
    ASSERT_FALSE(a2.empty()) << despues;
    ASSERT_FALSE(c2.empty()) << despues;
    EXPECT_EQ(a2[3] + " " + a2[4] + " " + a2[5], "270.000 190.000 140.000");
    EXPECT_EQ(c2[3] + " " + c2[4] + " " + c2[5], "270.000 190.000 140.000");
    EXPECT_EQ(c2[9], "ASCENSOR1");
}

TEST_F(AscensorLinea, CargadaAMitadDeSubidaLlegaIgual) {
    Corre({"-Warp", "PUERTO", "-Pasos", "p.txt", "-Mensajes", "m.msj", "-Ticks", "70", "-GrabaPartida", "m.sav"},
          "a.txt");
    const std::string mitad = LeeFichero(dir / "a.txt");
    const std::vector<std::string> a = LineaBicho(mitad, "ASCENSOR1");
    ASSERT_FALSE(a.empty()) << mitad;
    EXPECT_GT(std::stod(a[5]), 0.0);
    EXPECT_LT(std::stod(a[5]), 140.0);
    const std::string fin = Corre({"-CargaPartida", "m.sav", "-Ticks", "230"}, "b.txt");
    const std::vector<std::string> a2 = LineaBicho(fin, "ASCENSOR1");
    const std::vector<std::string> c2 = LineaBicho(fin, "COMANDO");
    ASSERT_FALSE(a2.empty()) << fin;
    ASSERT_FALSE(c2.empty()) << fin;
    EXPECT_EQ(a2[3] + " " + a2[4] + " " + a2[5], "270.000 190.000 140.000");
    EXPECT_EQ(c2[9], "ASCENSOR1");
}

} // namespace
