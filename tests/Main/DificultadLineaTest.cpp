// The difficulty as the menus set it, headless: PUENTE started from the campaign screen by its
// easy, normal and hard codes, with the commando walking into the guard's sight. The guard's
// sighting wait, his life and the commando's life follow the level; so does the time the guard
// stays alerted once the commando is gone from his sight.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct NivelDificultad {
    const char* clave;
    int espera;      // ticks from the sighting to the alert: TICKS_ESPERA_VISTA_MODO_FACIL's 20, halved, quartered
    int vidaSoldado; // 100 times MULTIPLO_VIDA_ALEMANES_*
};

// The first tick of a -TrazaMision file whose line holds "texto" from its second word on; -1 without.
int PrimerTick(const std::string& traza, const std::string& texto) {
    std::istringstream in(traza);
    for (std::string l; std::getline(in, l);) {
        const size_t b = l.find(' ');
        if (b != std::string::npos && l.compare(b + 1, texto.size(), texto) == 0) return std::stoi(l);
    }
    return -1;
}

// The game started from the campaign screen by the mission's code "clave", its briefing skipped.
std::string EntradaDificultadLinea(const std::string& clave) {
    return "ESPERA PantallaVideo\nTECLA ESCAPE\nESPERA PantallaPrincipal\nFRAMES 3\nTECLA ENTER\n"
           "ESPERA PantallaJugadores\nTECLA ENTER\nESPERA PantallaCampana\nTEXTO " +
           clave + "\nTECLA ENTER\nESPERA EstadoBriefing\nTECLA ESCAPE\n";
}

} // namespace

TEST(DificultadLinea, CadaNivelCambiaLaEsperaYLaVida) {
    const NivelDificultad niveles[] = {{"ARCO", 20, 100}, {"PILAR", 10, 100}, {"RIO", 5, 200}};
    const std::string pierde = "1 COMANDO 20 0 PUENTE1 880 240 0\n60 COMANDO 20 0 PUENTE1 880 440 0\n";
    std::vector<size_t> disparos;
    for (const NivelDificultad& n : niveles) {
        SCOPED_TRACE(n.clave);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(EscribeFichero(dir / "pierde.ord", pierde));
        ASSERT_TRUE(EscribeFichero(dir / "d.ent", std::string("ESPERA PantallaVideo\nTECLA ESCAPE\n"
                                                              "ESPERA PantallaPrincipal\nFRAMES 3\nTECLA ENTER\n"
                                                              "ESPERA PantallaJugadores\nTECLA ENTER\n"
                                                              "ESPERA PantallaCampana\nTEXTO ") +
                                                      n.clave +
                                                      "\nTECLA ENTER\nESPERA EstadoBriefing\nTECLA ESCAPE\n"));
        const ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO,
            {"-Entrada", "d.ent", "-Ordenes", "pierde.ord", "-Ticks", "1500", "-Informe", "r", "-TrazaMision", "t"},
            dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string traza = LeeFichero(dir / "t"), informe = LeeFichero(dir / "r");
        const int visto = PrimerTick(traza, "VE SOLDADO1 COMANDO");
        ASSERT_GT(visto, 0) << traza;
        // SOLDADO TOKEN MODE ACTION PHASE INSTRUCTION ALERTED: the sighting wait (action 33, phase
        // 110) runs out and he is alerted.
        EXPECT_EQ(PrimerTick(traza, "SOLDADO SOLDADO1 2 33 110 0 1"), visto + n.espera) << traza;
        EXPECT_GT(PrimerTick(traza, "FIN 0"), visto) << "not lost";
        disparos.push_back(LineasInforme(traza, "", 1, "DISPARO").size());
        const auto soldado = LineasInforme(informe, "BICHO", 1, "SOLDADO1");
        ASSERT_EQ(soldado.size(), 1u);
        ASSERT_GT(soldado[0].size(), 7u);
        EXPECT_EQ(soldado[0][7], std::to_string(n.vidaSoldado));
    }
    // The commando's life is doubled on easy (MULTIPLO_VIDA_ALIADOS_FACIL): more shots fell him.
    ASSERT_EQ(disparos.size(), 3u);
    EXPECT_GT(disparos[0], disparos[1]);
    EXPECT_EQ(disparos[1], disparos[2]);
}

// The calm time (TIEMPO_PARA_LA_CALMA, 500 ticks): the commando seen at the bridge's foot is taken
// to the north bank's west corner, behind its wall, before the guard's shots reach him. The guard
// searches, goes back to his round still alerted, and calms down 500 ticks later on easy, 1000 on
// normal, never on hard.
TEST(DificultadLinea, CadaNivelCambiaLaCalma) {
    struct NivelCalma {
        const char* clave;
        int ronda; // back on his round (mode 8), still alerted
        int calma; // alerted no more; -1 never
    };
    const NivelCalma niveles[] = {{"ARCO", 960, 1460}, {"PILAR", 950, 1950}, {"RIO", 945, -1}};
    for (const NivelCalma& n : niveles) {
        SCOPED_TRACE(n.clave);
        DirTemporal dir;
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(dir, entorno));
        ASSERT_TRUE(
            EscribeFichero(dir / "visto.ord", "1 COMANDO 20 0 PUENTE1 880 240 0\n60 COMANDO 20 0 PUENTE1 880 440 0\n"));
        ASSERT_TRUE(EscribeFichero(dir / "lejos.pas", "835 TELEPORTA COMANDO 60 900 0 PUENTE1\n"));
        ASSERT_TRUE(EscribeFichero(dir / "d.ent", EntradaDificultadLinea(n.clave)));
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO,
                                                  {"-Entrada", "d.ent", "-Ordenes", "visto.ord", "-Pasos", "lejos.pas",
                                                   "-Ticks", "4000", "-TrazaMision", "t"},
                                                  dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string traza = LeeFichero(dir / "t");
        EXPECT_EQ(PrimerTick(traza, "VE SOLDADO1 COMANDO"), 810) << traza;
        EXPECT_EQ(PrimerTick(traza, "SOLDADO SOLDADO1 8 1 3 0 1"), n.ronda) << traza;
        EXPECT_EQ(PrimerTick(traza, "SOLDADO SOLDADO1 8 1 3 0 0"), n.calma) << traza;
        EXPECT_EQ(PrimerTick(traza, "FIN "), -1) << traza;
    }
}

// Every campaign mission on its own map is won unseen at every level by its demo order file, and
// left alone plays 1500 ticks unseen; in the snow camp's cold the waiting commando's reserve runs
// out and the cold's blows fell him at 1574 on easy (his life doubled), at 1335 on normal and hard.
TEST(DificultadLinea, CadaMisionSeGanaEnCadaNivel) {
    struct MisionNivel {
        const char* mision;
        const char* clave;
        int finQuieto; // the idle run's end, -1 when it plays its 1500 ticks
    };
    const MisionNivel casos[] = {{"PUENTE", "ARCO", -1}, {"PUENTE", "PILAR", -1},  {"PUENTE", "RIO", -1},
                                 {"FORTIN", "MURO", -1}, {"FORTIN", "TORRE", -1},  {"FORTIN", "FOSO", -1},
                                 {"NIEVE", "ABETO", -1}, {"NIEVE", "HIELO", 1335}, {"NIEVE", "VENTISCA", 1335}};
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    for (const MisionNivel& c : casos) {
        SCOPED_TRACE(c.clave);
        ASSERT_TRUE(EscribeFichero(dir / "d.ent", EntradaDificultadLinea(c.clave)));
        const std::string ordenes = std::string("DATA/PRUEBAS/") + c.mision + ".ORD";
        ASSERT_EQ(EjecutaProceso(KSTV_BINARIO,
                                 {"-Entrada", "d.ent", "-Ordenes", ordenes, "-Ticks", "3000", "-TrazaMision", "g"},
                                 dir.Ruta(), entorno, 0, 15, 300)
                      .codigo,
                  0);
        const std::string gana = LeeFichero(dir / "g");
        EXPECT_GT(PrimerTick(gana, "FIN 2 "), 0) << gana;
        EXPECT_EQ(PrimerTick(gana, "VE "), -1) << gana;
        ASSERT_EQ(EjecutaProceso(KSTV_BINARIO, {"-Entrada", "d.ent", "-Ticks", "1500", "-TrazaMision", "q"}, dir.Ruta(),
                                 entorno, 0, 15, 300)
                      .codigo,
                  0);
        const std::string quieto = LeeFichero(dir / "q");
        EXPECT_EQ(PrimerTick(quieto, "FIN "), c.finQuieto) << quieto;
        EXPECT_EQ(PrimerTick(quieto, "VE "), -1) << quieto;
    }
}
