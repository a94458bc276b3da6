// The climbing ground's moves, as the program runs them headless from an orders file: the hook rope
// up the platform's wall, onto the step and up the wall, the ladder up and down, the springboard's
// dive into the water; each game saved halfway loads and runs on to the same end bytes.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct Escena {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;

    std::vector<std::string> Args(const std::vector<std::string>& inicio, int ticks) const {
        std::vector<std::string> a = {"-Invisible"};
        a.insert(a.end(), inicio.begin(), inicio.end());
        for (const char* s : {"-Pasos", "s.pas", "-Ordenes", "p.ord", "-Ticks"}) a.push_back(s);
        a.push_back(std::to_string(ticks));
        return a;
    }
    ResultadoProceso Corre(const std::vector<std::string>& inicio, int ticks, const std::vector<std::string>& mas) {
        std::vector<std::string> a = Args(inicio, ticks);
        a.insert(a.end(), mas.begin(), mas.end());
        return EjecutaProceso(KSTV_BINARIO, a, dir.Ruta(), entorno, 0, 15, 300);
    }
    // The orders run to the end, and saved at "mitad", loaded and run on: the same end bytes.
    void MismoFinTrasCargar(int mitad, int fin) {
        const ResultadoProceso a = Corre({"-Warp", "ESCALADA"}, fin, {"-GrabaPartida", "a.sav"});
        ASSERT_EQ(a.codigo, 0) << a.salida;
        const ResultadoProceso m = Corre({"-Warp", "ESCALADA"}, mitad, {"-GrabaPartida", "m.sav"});
        ASSERT_EQ(m.codigo, 0) << m.salida;
        const ResultadoProceso b = Corre({"-CargaPartida", "m.sav"}, fin - mitad, {"-GrabaPartida", "b.sav"});
        ASSERT_EQ(b.codigo, 0) << b.salida;
        const std::string bytes = LeeFichero(dir / "a.sav");
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == LeeFichero(dir / "b.sav")) << "the reloaded run ends on other bytes";
    }
    // The trace's lines of one character: tick token scenario x y z pedstate flags life held action ...
    std::vector<std::vector<std::string>> Traza(int ticks, const std::string& token) {
        const ResultadoProceso r = Corre({"-Warp", "ESCALADA"}, ticks, {"-Traza", "t.txt", "-Estado", "e.txt"});
        EXPECT_EQ(r.codigo, 0) << r.salida;
        auto traza = LineasTraza(LeeFichero(dir / "t.txt"), token);
        for (const auto& l : traza) EXPECT_EQ(l.size(), 15u);
        return traza;
    }
};

// The pedestrian states passed, in order.
std::vector<std::string> Estados(const std::vector<std::vector<std::string>>& traza) {
    std::vector<std::string> e;
    for (const auto& l : traza)
        if (e.empty() || e.back() != l[6]) e.push_back(l[6]);
    return e;
}

std::string Lugar(const std::vector<std::string>& l) { return l[3] + " " + l[4] + " " + l[5]; }

} // namespace

// Thrown up the wall, the rope climbed 2 a tick, and out over the top onto the platform.
TEST(EscaladaLinea, ElLancheroSubeAlAndenPorLaCuerdaDelGarfio) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA LANCHERO 230 100 40 PUERTO1 0\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 LANCHERO 323 0 PUERTO1 255 100 40\n40 LANCHERO 325 0 GARFIO1\n"));
    const auto traza = e.Traza(120, "LANCHERO");
    ASSERT_EQ(traza.size(), 120u);
    const std::vector<std::string> esperados = {"0", "38", "141", "0", "66", "67", "70", "78", "141", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    EXPECT_EQ(traza[10][10], "93");
    EXPECT_EQ(traza[11][10], "0");
    // Up the rope from the step's 40 without a pause, then over the wall's top.
    for (int t = 52; t < 76; ++t) {
        EXPECT_EQ(traza[t][6], "70") << t;
        EXPECT_FLOAT_EQ(std::stof(traza[t][5]) - std::stof(traza[t - 1][5]), 2.0f) << t;
    }
    EXPECT_EQ(Lugar(traza[76]), "248.00 100.00 90.00");
    EXPECT_EQ(Lugar(traza.back()), "270.00 100.00 140.00");
    EXPECT_EQ(traza.back()[10], "0");
    // The hook stays on the wall, its foot on the step.
    EXPECT_NE(LeeFichero(e.dir / "e.txt").find("BICHO GARFIO1 105 PUERTO1 259.990 100.000 40.000 1 - -"),
              std::string::npos);
    e.MismoFinTrasCargar(70, 120);
}

// Onto the step from the quay in one hop 45 up, then up the climbable wall to the platform.
TEST(EscaladaLinea, ElComandoSeEncaramaAlEscalonYEscalaElMuro) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA COMANDO 170 100 0 PUERTO1 0\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 COMANDO 91 0 PUERTO1 185 100 0 PUERTO1 215 100 40\n"
                                                "60 COMANDO 50 0 PUERTO1 245 100 40 PUERTO1 275 100 140\n"));
    const auto traza = e.Traza(130, "COMANDO");
    ASSERT_EQ(traza.size(), 130u);
    const std::vector<std::string> esperados = {"0", "38", "88", "141", "0", "38", "59", "50", "53", "141", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    // The hop holds the body 45 over the quay until it lands on the step.
    for (int t = 9; t < 23; ++t) {
        EXPECT_EQ(traza[t][6], "88") << t;
        EXPECT_EQ(Lugar(traza[t]), "188.00 100.00 45.00") << t;
        EXPECT_EQ(traza[t][10], "20") << t;
    }
    EXPECT_EQ(Lugar(traza[24]), "210.00 100.00 40.00");
    EXPECT_EQ(traza[24][10], "0");
    EXPECT_EQ(traza[81][10], "10");
    EXPECT_EQ(Lugar(traza[106]), "248.00 100.00 90.00");
    EXPECT_EQ(Lugar(traza.back()), "282.00 100.00 140.00");
    EXPECT_EQ(traza.back()[10], "0");
    e.MismoFinTrasCargar(15, 130);
    e.MismoFinTrasCargar(90, 130);
}

// Up the ladder from the step to the platform, and down it again.
TEST(EscaladaLinea, ElRateroSubeYBajaPorLaEscalaDelAnden) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA RATERO 230 40 40 PUERTO1 0\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 RATERO 63 0 ESCALA_ANDEN\n100 RATERO 63 0 ESCALA_ANDEN\n"));
    const auto traza = e.Traza(210, "RATERO");
    ASSERT_EQ(traza.size(), 210u);
    const std::vector<std::string> esperados = {"0",  "38", "49", "59", "50", "53", "141", "0",
                                                "36", "38", "49", "56", "50", "61", "141", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    EXPECT_EQ(Lugar(traza[66]), "282.00 50.00 140.00");
    EXPECT_EQ(traza[66][10], "0");
    // Down the ladder, never rising.
    for (int t = 165; t < 186; ++t) {
        EXPECT_EQ(traza[t][6], "50") << t;
        EXPECT_LT(std::stof(traza[t][5]), std::stof(traza[t - 1][5])) << t;
    }
    EXPECT_EQ(traza[170][10], "13");
    EXPECT_EQ(Lugar(traza.back()), "248.00 50.00 40.00");
    EXPECT_EQ(traza.back()[10], "0");
    e.MismoFinTrasCargar(40, 210);
    e.MismoFinTrasCargar(170, 210);
}

// Off the springboard headfirst: 40 ahead over the shore and down into the deep water, swimming.
TEST(EscaladaLinea, ElLancheroSeTiraDeCabezaDesdeElTrampolin) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA LANCHERO 40 150 0 PUERTO1 90\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 LANCHERO 135 0 TRAMPOLIN1\n"));
    const auto traza = e.Traza(60, "LANCHERO");
    ASSERT_EQ(traza.size(), 60u);
    const std::vector<std::string> esperados = {"0", "38", "46", "122", "135", "141", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    // The flight: from the board 4 a tick toward the water, over the quay and then below it.
    EXPECT_EQ(Lugar(traza[17]), "40.00 195.00 0.00");
    float cima = 0;
    for (int t = 18; t < 27; ++t) {
        EXPECT_EQ(traza[t][6], "122") << t;
        EXPECT_FLOAT_EQ(std::stof(traza[t][4]) - std::stof(traza[t - 1][4]), 4.0f) << t;
        cima = std::max(cima, std::stof(traza[t][5]));
    }
    EXPECT_GT(cima, 39.0f);
    EXPECT_EQ(traza[26][10], "32");
    EXPECT_EQ(Lugar(traza[27]), "40.00 235.00 -45.00");
    EXPECT_EQ(traza[28][10], "0");
    EXPECT_EQ(Lugar(traza.back()), "40.00 235.00 -45.00");
    e.MismoFinTrasCargar(10, 60);
}

// Up the facade from the step, sideways and down along it, then up to its top and out onto the
// platform.
TEST(EscaladaLinea, ElRateroTrepaLaFachadaSeMuevePorEllaYSalePorArriba) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA RATERO 230 150 40 PUERTO1 0\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 RATERO 201 0 3 PUERTO1 270 150 140 PUERTO1 245 150 40\n"
                                                "40 RATERO 203 0 3 PUERTO1 255 110 90\n"
                                                "120 RATERO 208 0 3 PUERTO1 260 110 150\n"));
    const auto traza = e.Traza(200, "RATERO");
    ASSERT_EQ(traza.size(), 200u);
    const std::vector<std::string> esperados = {"0",   "38",  "141", "156", "153", "169", "150",
                                                "171", "149", "150", "163", "141", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    // On the wall the body keeps to its face, 12 in front of it.
    for (int t = 11; t < 156; ++t) EXPECT_EQ(traza[t][3], "248.00") << t;
    EXPECT_EQ(Lugar(traza[88]), "248.00 111.70 63.88");
    EXPECT_EQ(traza[88][10], "0");
    EXPECT_EQ(traza[120][10], "55");
    EXPECT_EQ(Lugar(traza.back()), "273.18 110.10 140.00");
    e.MismoFinTrasCargar(60, 200);
    e.MismoFinTrasCargar(160, 200);
}

// Over the railing from the squad's side: the run-up, the vault above its 30 and the landing.
TEST(EscaladaLinea, ElComandoSaltaLaBaranda) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "# nobody moved\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 COMANDO 83 0 BARANDA1 PUERTO1 650 225 0 PUERTO1 650 255 0\n"));
    const auto traza = e.Traza(80, "COMANDO");
    ASSERT_EQ(traza.size(), 80u);
    const std::vector<std::string> esperados = {"0", "36", "38", "89", "90", "137", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    // The vault goes over the railing's line (y 240) above its height.
    float cima = 0;
    for (int t = 49; t < 59; ++t) {
        EXPECT_EQ(traza[t][6], "90") << t;
        if (std::stof(traza[t][4]) > 235 && std::stof(traza[t][4]) < 245) cima = std::max(cima, std::stof(traza[t][5]));
    }
    EXPECT_GT(cima, 25.0f);
    EXPECT_EQ(traza[58][10], "17");
    EXPECT_EQ(Lugar(traza.back()), "650.00 260.56 0.00");
    EXPECT_EQ(traza.back()[10], "0");
    e.MismoFinTrasCargar(55, 80);
}

// On the rope the orders to pause and to come down are taken: he hangs still, slides down and gets
// off at its foot.
TEST(EscaladaLinea, ElLancheroSeParaEnLaCuerdaYBaja) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "2 TELEPORTA LANCHERO 230 100 40 PUERTO1 0\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 LANCHERO 323 0 PUERTO1 255 100 40\n40 LANCHERO 325 0 GARFIO1\n"
                                                "60 LANCHERO 326 0\n70 LANCHERO 328 0\n"));
    const auto traza = e.Traza(110, "LANCHERO");
    ASSERT_EQ(traza.size(), 110u);
    const std::vector<std::string> esperados = {"0", "38", "141", "0", "66", "67", "70", "72", "70", "79", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    for (int t = 60; t < 70; ++t) EXPECT_EQ(Lugar(traza[t]), "248.00 100.00 56.00") << t;
    for (int t = 71; t < 77; ++t) EXPECT_FLOAT_EQ(std::stof(traza[t - 1][5]) - std::stof(traza[t][5]), 2.0f) << t;
    EXPECT_EQ(traza[80][10], "93");
    EXPECT_EQ(Lugar(traza.back()), "248.00 100.00 40.00");
    EXPECT_EQ(traza.back()[10], "0");
    e.MismoFinTrasCargar(65, 110);
}

// Up the warehouse's west wall, along it and round its corner onto the north wall, then let go to
// drop to the strip below.
TEST(EscaladaLinea, ElComandoDoblaLaEsquinaDeLaFachadaYSeDejaCaer) {
    Escena e;
    ASSERT_TRUE(PreparaJuego(e.dir, e.entorno));
    ASSERT_TRUE(EscribeFichero(e.dir / "s.pas", "# nobody moved\n"));
    ASSERT_TRUE(EscribeFichero(e.dir / "p.ord", "5 COMANDO 201 0 6 PUERTO1 720 240 100 PUERTO1 690 240 0\n"
                                                "175 COMANDO 203 0 7 PUERTO1 750 95 50\n480 COMANDO 202 0\n"));
    const auto traza = e.Traza(520, "COMANDO");
    ASSERT_EQ(traza.size(), 520u);
    const std::vector<std::string> esperados = {"0",   "38",  "141", "156", "153", "169", "171", "149",
                                                "151", "152", "150", "171", "149", "138", "141", "0"};
    EXPECT_EQ(Estados(traza), esperados);
    // On the west wall 12 in front of x 700, on the north wall 12 in front of y 100.
    for (int t = 64; t < 357; ++t) EXPECT_EQ(traza[t][3], "688.00") << t;
    for (int t = 370; t < 505; ++t) EXPECT_EQ(traza[t][4], "88.00") << t;
    EXPECT_EQ(Lugar(traza[433]), "748.35 88.00 24.08");
    EXPECT_EQ(traza[480][10], "55");
    EXPECT_EQ(Lugar(traza.back()), "748.35 88.00 0.00");
    EXPECT_EQ(traza.back()[10], "0");
    e.MismoFinTrasCargar(362, 520);
}
