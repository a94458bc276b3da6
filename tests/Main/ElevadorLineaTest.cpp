// The mission ELEVADOR headless: COMANDO, selected, rides the quay lift that rises into the barracks
// yard, and the main camera follows the lift into the yard; a game saved mid-ride follows it there
// too.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The report's CAMARA and SIGUE lines, in their order.
std::vector<std::string> LineasCamaraElevador(const std::string& informe) {
    std::vector<std::string> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("CAMARA ", 0) == 0 || l.rfind("SIGUE ", 0) == 0) r.push_back(l);
    return r;
}

// The report's BICHO line of that entity: its token, scenario and position.
std::string PosicionElevador(const std::string& informe, const std::string& token) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        std::string que, t, esc, x, y, z;
        if (p >> que >> t >> esc >> x >> y >> z && que == "BICHO" && t == token)
            return t + " " + esc + " " + x + " " + y + " " + z;
    }
    return {};
}

class ElevadorLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        // COMANDO beside the lift's quay stop gets in; the lift is ordered up once he has.
        ASSERT_TRUE(EscribeFichero(dir / "p.txt", "2 TELEPORTA COMANDO 175 190 0 PUERTO1 0\n"));
        ASSERT_TRUE(EscribeFichero(dir / "m.msj", "5 SUBE COMANDO ASCENSOR1\n40 MENSAJE ASCENSOR1 27\n"));
        ASSERT_TRUE(EscribeFichero(dir / "e.txt", "TICK 3\nELEMENTO CARAESPIA\nTICK 15\nELEMENTO CARACOMANDO\n"));
    }
    std::string Corre(std::vector<std::string> args, const std::string& informe) {
        args.insert(args.end(), {"-Invisible", "-Informe", informe});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / informe);
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(ElevadorLinea, LaCamaraSigueAlAscensorHastaElPatio) {
    const std::string informe = Corre(
        {"-Warp", "ELEVADOR", "-Pasos", "p.txt", "-Mensajes", "m.msj", "-Entrada", "e.txt", "-Ticks", "300"}, "i.txt");
    // Followed from COMANDO's selection on, never dropped, and carried into the yard.
    const std::vector<std::string> esperadas = {"CAMARA 18 ASCENSOR1", "SIGUE 93 ASCENSOR1 PUERTO3"};
    EXPECT_EQ(LineasCamaraElevador(informe), esperadas) << informe;
    EXPECT_EQ(PosicionElevador(informe, "ASCENSOR1"), "ASCENSOR1 PUERTO3 40.000 200.000 0.000") << informe;
    EXPECT_EQ(PosicionElevador(informe, "COMANDO"), "COMANDO PUERTO3 40.000 200.000 0.000") << informe;
}

TEST_F(ElevadorLinea, CargadaAMitadDeSubidaLaCamaraSigueIgual) {
    Corre({"-Warp", "ELEVADOR", "-Pasos", "p.txt", "-Mensajes", "m.msj", "-Entrada", "e.txt", "-Ticks", "70",
           "-GrabaPartida", "m.sav"},
          "a.txt");
    const std::string informe = Corre({"-CargaPartida", "m.sav", "-Ticks", "230"}, "b.txt");
    // The saved follow starts again on the first tick played, and goes into the yard as before.
    const std::vector<std::string> esperadas = {"CAMARA 71 ASCENSOR1", "SIGUE 93 ASCENSOR1 PUERTO3"};
    EXPECT_EQ(LineasCamaraElevador(informe), esperadas) << informe;
    EXPECT_EQ(PosicionElevador(informe, "COMANDO"), "COMANDO PUERTO3 40.000 200.000 0.000") << informe;
}

} // namespace
