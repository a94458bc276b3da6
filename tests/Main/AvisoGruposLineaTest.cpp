// The mission AVISO headless: a script group's member waits on the shared flag that the mission
// event AVIS sets, and acts only once the event has come.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// "X Y" of the character's trace line at that tick; empty when there is none.
std::string PosicionAviso(const std::string& traza, int tick, const std::string& token) {
    std::istringstream in(traza);
    const std::string inicio = std::to_string(tick) + " " + token + " ";
    for (std::string l; std::getline(in, l);) {
        if (l.compare(0, inicio.size(), inicio) != 0) continue;
        std::istringstream p(l);
        std::string t, b, esc, x, y;
        p >> t >> b >> esc >> x >> y;
        return x + " " + y;
    }
    return {};
}

class AvisoGruposLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir, entorno)); }
    void Corre(std::vector<std::string> args) {
        args.insert(args.end(),
                    {"-Invisible", "-Warp", "AVISO", "-Ticks", "150", "-TrazaMision", "m.txt", "-Traza", "t.txt"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        mision = LeeFichero(dir / "m.txt");
        traza = LeeFichero(dir / "t.txt");
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    std::string mision, traza;
};

TEST_F(AvisoGruposLinea, ElGrupoActuaCuandoLlegaElEvento) {
    ASSERT_TRUE(EscribeFichero(dir / "p.txt", "40 EVENTO AVIS\n"));
    Corre({"-Pasos", "p.txt"});
    // The script looks every five ticks: it sees the flag on the next tick and launches ACTU.
    const std::vector<std::string> esperados = {"0 BRFN", "40 AVIS", "41 ACTU"};
    EXPECT_EQ(EventosTraza(mision), esperados) << mision;
    EXPECT_EQ(PosicionAviso(traza, 40, "SOLDADO1"), "190.00 160.00") << traza;
    EXPECT_EQ(PosicionAviso(traza, 149, "SOLDADO1"), "100.00 100.00") << traza;
}

TEST_F(AvisoGruposLinea, SinElEventoElGrupoEspera) {
    Corre({});
    const std::vector<std::string> esperados = {"0 BRFN"};
    EXPECT_EQ(EventosTraza(mision), esperados) << mision;
    EXPECT_EQ(PosicionAviso(traza, 149, "SOLDADO1"), "190.00 160.00") << traza;
}

} // namespace
