// The game-pad interface headless: with INTERFAZ_CONSOLAS on, -Entrada's MANDO lines plug in a
// virtual game controller; its squad button shows the face row, its cross picks COMANDO and its stick
// walks him, and a game saved mid-walk plays on as the unbroken run.
#include "comun/CapturaBmp.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The trace's lines of that tick range, as they stand.
std::string TrazaDesdeMando(const std::string& traza, int desde, int hasta) {
    std::string r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        int tick = -1;
        if (p >> tick && tick >= desde && tick <= hasta) r += l + "\n";
    }
    return r;
}

// The x and y of that entity's trace line at that tick; empty when there is none.
std::string PuntoMando(const std::string& traza, int tick, const std::string& token) {
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        std::string t, b, esc, x, y;
        if (p >> t >> b >> esc >> x >> y && t == std::to_string(tick) && b == token) return x + " " + y;
    }
    return {};
}

class MandoConsolaLinea : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        std::string par = LeeFichero(dir / "DATA/PARGLOBAL.DAT");
        const std::string apagada = ".INTERFAZ_CONSOLAS 0";
        const size_t i = par.find(apagada);
        ASSERT_NE(i, std::string::npos);
        par.replace(i, apagada.size(), ".INTERFAZ_CONSOLAS 1");
        ASSERT_TRUE(EscribeFichero(dir / "DATA/PARGLOBAL.DAT", par));
        // Squad button held, the cross right once (COMANDO), let go; the stick up from 20 to 40.
        ASSERT_TRUE(EscribeFichero(dir / "pad.txt", "TICK 10\nMANDO 0 0 RB\nTICK 12\nMANDO 0 0 RB DERECHA\n"
                                                    "TICK 14\nMANDO 0 0 RB\nTICK 16\nMANDO 0 0\n"
                                                    "TICK 20\nMANDO 0 -32767\nTICK 40\nMANDO 0 0\n"));
    }
    void Corre(std::vector<std::string> args) {
        args.insert(args.end(), {"-Invisible", "-Entrada", "pad.txt"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(MandoConsolaLinea, ElMandoEscogeAComandoYLaPalancaLoLleva) {
    Corre({"-Warp", "PUERTO", "-Ticks", "80", "-Informe", "i.txt", "-Traza", "t.txt"});
    const std::string informe = LeeFichero(dir / "i.txt");
    const std::string traza = LeeFichero(dir / "t.txt");
    // Picked when the squad button is let go; the stick's first order follows the camera onto him.
    EXPECT_NE(informe.find("ACTIVO 17 COMANDO\n"), std::string::npos) << informe;
    EXPECT_NE(informe.find("ORDEN 21 COMANDO 22\nCAMARA 21 COMANDO\n"), std::string::npos) << informe;
    EXPECT_NE(informe.find("ORDEN 40 COMANDO 22\n"), std::string::npos) << informe;
    EXPECT_EQ(informe.find("ORDEN 41 COMANDO 22\n"), std::string::npos) << informe;
    // Still until the stick, then up the screen (north along the quay) while it is held.
    EXPECT_EQ(PuntoMando(traza, 20, "COMANDO"), "650.00 150.00");
    EXPECT_EQ(PuntoMando(traza, 40, "COMANDO"), "650.98 274.00");
    EXPECT_EQ(PuntoMando(traza, 79, "COMANDO"), "651.64 357.74");
    EXPECT_EQ(PuntoMando(traza, 79, "ESPIA"), "620.00 230.00");
}

TEST_F(MandoConsolaLinea, ElBotonDeEscuadraMuestraLasCaras) {
    Corre({"-Warp", "PUERTO", "-Ticks", "13", "-Captura", "c.bmp"});
    const std::vector<uint32_t> p = PixelsCapturaBmp(LeeFichero(dir / "c.bmp"), 640, 480);
    ASSERT_EQ(p.size(), size_t(640 * 480));
    auto en = [&p](int x, int y) { return p[size_t(y) * 640 + size_t(x)]; };
    // The row's two cells along the top edge's middle, each a tile with its face's box in it: the
    // boxes' edges at x 257 and 335 alike and unlike the tile; the blinking cursor round the first
    // cell only, COMANDO's, after the cross moved onto it.
    const uint32_t tile = en(250, 20), borde = en(257, 36), cursor = en(243, 36);
    EXPECT_NE(borde, tile);
    EXPECT_EQ(en(335, 36), borde);
    EXPECT_EQ(en(304, 36), borde);
    EXPECT_NE(cursor, tile);
    EXPECT_NE(cursor, borde);
    EXPECT_EQ(en(318, 36), cursor);
    EXPECT_NE(en(322, 36), cursor);
}

TEST_F(MandoConsolaLinea, CargadaAMitadDelPaseoSigueIgual) {
    Corre({"-Warp", "PUERTO", "-Ticks", "80", "-Traza", "t.txt"});
    Corre({"-Warp", "PUERTO", "-Ticks", "40", "-GrabaPartida", "m.sav"});
    Corre({"-CargaPartida", "m.sav", "-Ticks", "40", "-Traza", "t2.txt"});
    const std::string seguida = TrazaDesdeMando(LeeFichero(dir / "t.txt"), 41, 79);
    EXPECT_FALSE(seguida.empty());
    EXPECT_EQ(TrazaDesdeMando(LeeFichero(dir / "t2.txt"), 41, 79), seguida);
}

} // namespace
