// Missions on the harbour's map under a mission logic of their own, headless: NOCTURNA's two events
// that bar each other, ALMU's ending event, SUBMARINO's sailors and departure, DOCUMENTOS' papers,
// RELEVO's zone groups, the base logics of their own type and CARRERA's boat race and VERSUS's sides; and GUIADO's
// squad member walked by a script group.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The trace's events and endings, "TICK EVENTO CODE" and "TICK FIN KIND", in their order, and the
// closing line of the flag FL_CHUSMA_MUERTOS.
std::vector<std::string> EventosLogica(const std::string& traza) {
    std::vector<std::string> r;
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        std::istringstream p(l);
        std::string tick, que, codigo;
        if (p >> tick >> que >> codigo && (que == "EVENTO" || que == "FIN" || que == "FL_CHUSMA_MUERTOS"))
            r.push_back(tick + " " + que + " " + codigo);
    }
    return r;
}

class LogicasMisionLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir, entorno)); }
    // A run with the steps file, or with the orders file when ordenes is set.
    std::string Corre(const char* mision, const std::string& pasos, int ticks, bool ordenes = false) {
        EXPECT_TRUE(EscribeFichero(dir / "p.txt", pasos));
        const std::vector<std::string> args = {"-Invisible",
                                               "-Warp",
                                               mision,
                                               ordenes ? "-Ordenes" : "-Pasos",
                                               "p.txt",
                                               "-Ticks",
                                               std::to_string(ticks),
                                               "-TrazaMision",
                                               "m.txt",
                                               "-Traza",
                                               "t.txt",
                                               "-Informe",
                                               "i.txt"};
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / "m.txt");
    }
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
};

TEST_F(LogicasMisionLinea, CadaLogicaHaceLoSuyo) {
    struct Caso {
        const char* mision;
        const char* pasos;
        int ticks;
        std::vector<std::string> esperados;
    };
    const Caso casos[] = {
        // The first of RALA and RANA bars the other for the rest of the mission; itself goes again.
        {"NOCTURNA",
         "10 EVENTO RANA\n20 EVENTO RALA\n30 EVENTO RANA\n",
         40,
         {"0 EVENTO BRFN", "10 EVENTO RANA", "30 EVENTO RANA"}},
        {"NOCTURNA",
         "10 EVENTO RALA\n20 EVENTO RANA\n30 EVENTO RALA\n",
         40,
         {"0 EVENTO BRFN", "10 EVENTO RALA", "30 EVENTO RALA"}},
        // ALMU ends the mission, lost, after the ending's 100-tick delay: the guard group's GRDA at
        // 201 never comes.
        {"ALMU", "10 EVENTO ALMU\n", 300, {"0 EVENTO BRFN", "10 EVENTO ALMU", "109 FIN 0"}},
        {"ALMU", "", 300, {"0 EVENTO BRFN", "201 EVENTO GRDA"}},
        // A sailor's death (SOLDADO1, of the list MARINEROS) sets FL_CHUSMA_MUERTOS, another's does
        // not; SUAC sends the submarine off and launches ABSU.
        {"SUBMARINO",
         "10 MATA SOLDADO3\n20 MATA SOLDADO1\n30 EVENTO SUAC\n",
         40,
         {"0 EVENTO BRFN", "30 EVENTO SUAC", "30 EVENTO ABSU", "FLAG FL_CHUSMA_MUERTOS 1"}},
        {"SUBMARINO", "10 MATA SOLDADO3\n", 40, {"0 EVENTO BRFN", "FLAG FL_CHUSMA_MUERTOS 0"}},
    };
    for (const Caso& c : casos) {
        const std::string m = Corre(c.mision, c.pasos, c.ticks);
        EXPECT_EQ(EventosLogica(m), c.esperados) << c.mision << " " << c.pasos << m;
    }
}

TEST_F(LogicasMisionLinea, LosDocumentosYLosGruposDeZona) {
    // Each paper taken launches its own event; the one left lying, none.
    std::string m = Corre("DOCUMENTOS", "5 COMANDO 44 0 DOC_CODEBOOK\n60 COMANDO 44 0 DOC_REF\n", 200, true);
    EXPECT_EQ(EventosLogica(m), (std::vector<std::string>{"0 EVENTO BRFN", "14 EVENTO DOCC", "79 EVENTO DOCR"})) << m;
    EXPECT_NE(m.find("\nLOGICA 2\n"), std::string::npos) << m;
    // LZE0 moves ten soldiers: nine JALLs launch nothing, the tenth and every later one QUJA.
    std::string pasos = "10 EVENTO LZE0\n";
    for (int i = 20; i <= 30; ++i) pasos += std::to_string(i) + " EVENTO JALL\n";
    m = Corre("RELEVO", pasos, 200);
    std::vector<std::string> esperados = {"0 EVENTO BRFN", "10 EVENTO LZE0", "10 EVENTO SAJA"};
    for (int i = 20; i <= 30; ++i) {
        esperados.push_back(std::to_string(i) + " EVENTO JALL");
        if (i >= 29) esperados.push_back(std::to_string(i) + " EVENTO QUJA");
    }
    EXPECT_EQ(EventosLogica(m), esperados) << m;
    // The left group's program takes SOLDADO1, moved into it, to the quay's west end.
    EXPECT_NE(LeeFichero(dir / "t.txt").find("\n199 SOLDADO1 PUERTO1 100.00 100.00 "), std::string::npos);
    // With no soldier moved QUJA comes with LZE0's own tick.
    m = Corre("RELEVO", "10 EVENTO JALL\n", 20);
    EXPECT_EQ(EventosLogica(m), (std::vector<std::string>{"0 EVENTO BRFN", "10 EVENTO JALL", "10 EVENTO QUJA"})) << m;
}

TEST_F(LogicasMisionLinea, ElRescateSinChichinabosPasaAlFinal) {
    // The radio event counts only after COCO and CURY; with nothing to collect it ends the phases.
    const std::string m =
        Corre("RESCATE", "10 EVENTO RASM\n20 EVENTO COCO\n30 EVENTO CURY\n40 EVENTO RASM\n50 EVENTO FIMI\n", 60);
    EXPECT_EQ(EventosLogica(m),
              (std::vector<std::string>{"0 EVENTO BRFN", "10 EVENTO RASM", "20 EVENTO COCO", "30 EVENTO CURY",
                                        "40 EVENTO RASM", "40 EVENTO TOCO", "50 EVENTO FIMI"}))
        << m;
    for (const char* linea :
         {"FLAG FL_CHUSMA 1", "FLAG FL_CUMPLIDA 1", "FLAG FL_CHICHINABOS_CONSEGUIDOS 0", "LOGICA 8"})
        EXPECT_NE(m.find(std::string("\n") + linea + "\n"), std::string::npos) << linea << m;
}

TEST_F(LogicasMisionLinea, LasLogicasDeBaseDicenSuTipo) {
    const std::pair<const char*, const char*> casos[] = {
        {"LOGICA_KW", "LOGICA 5"}, {"LOGICA_PA", "LOGICA 6"}, {"LOGICA_PT", "LOGICA 7"}, {"PUERTO", "LOGICA 0"}};
    for (const auto& [mision, linea] : casos) {
        const std::string m = Corre(mision, "", 10);
        EXPECT_NE(m.find(std::string("\n") + linea + "\n"), std::string::npos) << mision << m;
    }
}

TEST_F(LogicasMisionLinea, UnGrupoLlevaAUnMiembroDelEscuadron) {
    const std::string m = Corre("GUIADO", "", 200);
    EXPECT_EQ(EventosLogica(m), (std::vector<std::string>{"0 EVENTO BRFN", "21 EVENTO PASE", "56 EVENTO LLEG"})) << m;
    const std::string t = LeeFichero(dir / "t.txt");
    EXPECT_NE(t.find("\n20 COMANDO PUERTO1 650.00 150.00 "), std::string::npos);
    EXPECT_NE(t.find("\n199 COMANDO PUERTO1 560.00 150.00 "), std::string::npos);
    // LLEG plays the interlude while the world stands still; the game then goes on.
    const std::string i = LeeFichero(dir / "i.txt");
    const size_t interludio = i.find(" EstadoInterludio\n");
    ASSERT_NE(interludio, std::string::npos) << i;
    EXPECT_NE(i.find(" EstadoJuego\n", interludio), std::string::npos) << i;
}

TEST_F(LogicasMisionLinea, LaCarreraDeLaLanchaCuentaSusVueltas) {
    // The boat put on the basin's slipway (checkpoint 0), its deep middle (1) and its far slipway,
    // off the route; the trace's EXTERIOR is the harbour's outdoor scenario.
    const auto salto = [](int tick, int x) {
        return std::to_string(tick) + " TELEPORTA LANCHA " + std::to_string(x) + " 50 0 EXTERIOR\n";
    };
    struct Caso {
        std::string pasos;
        std::vector<std::string> esperados;
        const char* flag;
    };
    const Caso casos[] = {
        // Two laps, the detour to the far slipway retraced to the middle: CACO; TIAG after it
        // changes nothing.
        {salto(10, 925) + salto(20, 1000) + salto(30, 1075) + salto(40, 1000) + salto(50, 925) + salto(60, 1000) +
             salto(70, 925) + "80 EVENTO TIAG\n",
         {"0 EVENTO BRFN", "10 EVENTO INTI", "70 EVENTO CACO", "80 EVENTO TIAG"},
         "FLAG FL_TIEMPO_AGOTADO 0"},
        // Back to the start from the detour without retracing it counts no lap: time runs out, lost.
        {salto(10, 925) + salto(20, 1000) + salto(30, 1075) + salto(40, 925) + salto(50, 1000) + salto(60, 925) +
             "70 EVENTO TIAG\n",
         {"0 EVENTO BRFN", "10 EVENTO INTI", "70 EVENTO TIAG", "169 FIN 0"},
         "FLAG FL_TIEMPO_AGOTADO 1"},
        // Off the start nothing begins.
        {salto(10, 1000) + salto(20, 1075), {"0 EVENTO BRFN"}, "FLAG FL_TIEMPO_AGOTADO 0"},
    };
    for (const Caso& c : casos) {
        const std::string m = Corre("CARRERA", c.pasos, 200);
        EXPECT_EQ(EventosLogica(m), c.esperados) << c.pasos << m;
        EXPECT_NE(m.find(std::string("\n") + c.flag + "\n"), std::string::npos) << c.pasos << m;
        EXPECT_NE(m.find("\nLOGICA 12\n"), std::string::npos) << m;
    }
}

TEST_F(LogicasMisionLinea, ElVersusAcabaConUnBandoSinNadie) {
    // The German side's fifteen, one a tick from tick 10; a game with no network side ends with 10.
    const char* const alemanes[] = {"SOLDADO1",  "SOLDADO2",       "SOLDADO3",   "SOLDADO4", "SOLDADO5",
                                    "DORMILON1", "FRANCOTIRADOR1", "GRANADERO1", "ESCOLTA1", "INVASOR1",
                                    "PAT1_S",    "PAT1_0_0",       "PAT1_0_1",   "PAT1_1_0", "PAT1_1_1"};
    std::string todos, menosUno;
    for (int i = 0; i < 15; ++i) {
        const std::string l = std::to_string(10 + i) + " MATA " + alemanes[i] + "\n";
        todos += l;
        if (i < 14) menosUno += l;
    }
    const struct {
        std::string pasos;
        std::vector<std::string> esperados;
    } casos[] = {
        {todos, {"0 EVENTO BRFN", "140 FIN 3"}},
        {menosUno, {"0 EVENTO BRFN"}},
        // On the easy level these two squad members' deaths reach no mission: the allied side stays.
        {"10 MATA COMANDO\n20 MATA ESPIA\n", {"0 EVENTO BRFN"}},
    };
    for (const auto& c : casos) {
        const std::string m = Corre("VERSUS", c.pasos, 200);
        EXPECT_EQ(EventosLogica(m), c.esperados) << c.pasos << m;
        EXPECT_NE(m.find("\nLOGICA 14\n"), std::string::npos) << m;
    }
}

} // namespace
