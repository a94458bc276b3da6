// The world's mission reader over the installed demo's sector files: sectors by scenario, night
// files, refused names, characters and their lists, difficulty filters, entes, colours and the
// sections that come from the base file.
#include "comun/Dificultad.h"
#include "comun/JuegoInstalado.h"
#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Carga hands this directory to every load, trailing separator included. The tests write sector
// file names bare, and the refused names are the ones that try to leave this directory.
constexpr const char* kDir = "DATA\\MISIONES\\PUERTO\\";

// A test writes a mission as text, Nodo or Mundo_ parses it, Carga loads the root node into the
// fixture's own world, and the checks read that world back. Googletest builds a new fixture for
// each test, so a test starts with an unloaded world; a test that loads again calls
// LiberaSiCargado first, unless the load before it failed and already left the world empty.
class MundoMision : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    // The order matters: the world is released while g_Mundo still points at it and the parsed
    // documents still exist, and only then do the documents and the global go. The difficulty
    // returns to 0 so that a value set by one test does not reach the next.
    void TearDown() override {
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
        FijaDificultadPrueba(0);
    }
    // The returned root belongs to its document, which stays in docs until TearDown, so a node can
    // be loaded more than once in a test. Text that does not parse gives null.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        docs.push_back(d);
        return d->GetRaiz();
    }
    // A MUNDO node with the scenarios (each "NAME FILE", FILE "-" for none) and more keys.
    const NodoMsb* Mundo_(const std::vector<std::string>& escenarios, const std::string& resto = "") {
        // With {"UNO PUERTO01.SEC"} and no further keys the text becomes [ .ESCENARIOS ( [ .NOMBRE
        // UNO .TIPO "3D" .SECTORES "PUERTO01.SEC" ] ) ], apart from spacing. An empty vector
        // leaves an empty scenario list.
        std::string t = "[ .ESCENARIOS (";
        for (const std::string& e : escenarios) {
            // The split is at the first space, so a scenario name cannot contain one. An entry
            // without a space would serve whole as both name and file, because npos + 1 wraps to
            // 0.
            const size_t sp = e.find(' ');
            const std::string nombre = e.substr(0, sp), fichero = e.substr(sp + 1);
            t += " [ .NOMBRE " + nombre + " .TIPO \"3D\"";
            // For "-" the key is left out altogether, which is a different input from a key with
            // an empty name.
            if (fichero != "-") t += " .SECTORES \"" + fichero + "\"";
            t += " ]";
        }
        return Nodo(t + " ) " + resto + " ]");
    }
    // Passes on the reader's result, 0 for a loaded mission and 1 for a failed one. The second
    // node is the base mission, null when the test has none.
    int Carga(const NodoMsb* m, const NodoMsb* b = nullptr) { return mundo.LoadMision(m, b, kDir); }

    // Declared before the world, so it is built first and destroyed after it.
    JuegoInstalado juego;
    ::Mundo mundo;
    ::Mundo* anterior = nullptr;
    std::vector<DocumentoMsb*> docs;
};

// A missing table or an index past the end gives an empty string, so a name check fails with a
// message instead of reading out of range. Negative indices are not checked; the callers pass 0 or
// 1.
const char* NombreSector(const ::Mundo& m, int32_t i) {
    return m.tablaSectores && i < m.tablaSectores->GetNumSectores() ? m.tablaSectores->GetSector(i)->nombre : "";
}

} // namespace

TEST_F(MundoMision, DosEscenariosLeenSusSectoresEnOrden) {
    // PUERTO01 is named first on purpose: sorted file names would give the opposite order, so only
    // the scenario order can satisfy the checks below.
    ASSERT_EQ(Carga(Mundo_({"UNO PUERTO01.SEC", "DOS PUERTO00.SEC"})), 0);
    EXPECT_TRUE(mundo.IsCargado());
    ASSERT_EQ(mundo.tablaSectores->GetNumSectores(), 2);
    EXPECT_STREQ(NombreSector(mundo, 0), "PUERTO01");
    EXPECT_STREQ(NombreSector(mundo, 1), "PUERTO00");
    EXPECT_EQ(mundo.GetNumEscenarios(), 2);
    // The scenario was written DOS, so finding it as dos shows that this lookup ignores case.
    EXPECT_EQ(mundo.FindIndiceEscenario("dos"), 1);
    EXPECT_STREQ(mundo.GetNombreEscenario(1), "DOS");
    // Two scenarios take indices 0 and 1; 2 is the first index past the end and gives null.
    EXPECT_EQ(mundo.GetNombreEscenario(2), nullptr);
    EXPECT_STREQ(mundo.rutaMision, kDir);
}

TEST_F(MundoMision, LosEscenariosDeLaBaseSiguenALosPropios) {
    const NodoMsb* base = Mundo_({"BASE PUERTO00.SEC"});
    ASSERT_EQ(Carga(Mundo_({"PROPIO PUERTO01.SEC"}), base), 0);
    EXPECT_STREQ(NombreSector(mundo, 0), "PUERTO01");
    EXPECT_STREQ(NombreSector(mundo, 1), "PUERTO00");
    EXPECT_EQ(mundo.FindIndiceEscenario("BASE"), 1);
}

// The night file is used only when two things hold: the first ESPECIAL_ESCENARIOS entry whose name
// matches exactly says NOCTURNO 1, and the scenario names a SECTORES_NOCHE file. Otherwise the
// scenario falls back to its SECTORES file.
TEST_F(MundoMision, FicheroDeNocheSoloParaEscenariosNocturnos) {
    struct Caso {
        const char* que;
        const char* especial;
        const char* noche; // SECTORES_NOCHE of scenario A, empty for none
        const char* esperado;
    };
    const Caso casos[] = {
        {"night with its file", "[ .NOMBRE A .NOCTURNO 1 ]", "PUERTO00.SEC", "PUERTO00"},
        {"night without a night file", "[ .NOMBRE A .NOCTURNO 1 ]", "", "PUERTO01"},
        {"day", "[ .NOMBRE A .NOCTURNO 0 ]", "PUERTO00.SEC", "PUERTO01"},
        {"first entry of a name wins", "[ .NOMBRE A .NOCTURNO 0 ] [ .NOMBRE A .NOCTURNO 1 ]", "PUERTO00.SEC",
         "PUERTO01"},
        {"names keep their case", "[ .NOMBRE a .NOCTURNO 1 ]", "PUERTO00.SEC", "PUERTO01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // An empty noche leaves the SECTORES_NOCHE key out. PUERTO01 is always the day file and
        // PUERTO00 the night one, so the sector's name tells which was read.
        std::string t = std::string("[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES PUERTO01.SEC") +
                        (c.noche[0] ? std::string(" .SECTORES_NOCHE ") + c.noche : "") +
                        " ] ) .ESPECIAL_ESCENARIOS ( " + c.especial + " ) ]";
        ASSERT_EQ(Carga(Nodo(t)), 0);
        EXPECT_STREQ(NombreSector(mundo, 0), c.esperado);
        mundo.LiberaSiCargado();
    }
}

// One bad scenario undoes the whole load: in the second case A names a good file, yet B's lack of
// SECTORES leaves no table, managers or characters behind. The same world takes the next case
// without a release in between.
TEST_F(MundoMision, SectoresQueFallanVacianElMundo) {
    struct Caso {
        const char* que;
        std::vector<std::string> escenarios;
    };
    const Caso casos[] = {
        {"no scenarios", {}},
        {"a scenario without SECTORES", {"A PUERTO01.SEC", "B -"}},
        {"a missing file", {"A NOHAY.SEC"}},
        {"a name climbing out", {"A ..\\PUERTO\\PUERTO01.SEC"}},
        {"a name from the root", {"A \\DATA\\MISIONES\\PUERTO\\PUERTO01.SEC"}},
        {"a drive", {"A C:PUERTO01.SEC"}},
        {"a name too long", {"A " + std::string(300, 'X') + ".SEC"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The mission also carries a well-formed character, so the empty member list checked below
        // means something.
        EXPECT_EQ(Carga(Mundo_(c.escenarios, ".BICHOS ( [ .TOKEN S1 .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] )")), 1);
        EXPECT_FALSE(mundo.IsCargado());
        EXPECT_EQ(mundo.tablaSectores, nullptr);
        EXPECT_EQ(mundo.gestorEscenarios, nullptr);
        EXPECT_EQ(mundo.gestorSndFis, nullptr);
        EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 0);
        EXPECT_STREQ(mundo.GetSeccionFallida(), "ESCENARIOS");
    }
}

// A path that climbs out is an error, while an acceptable name whose file does not exist is
// tolerated and the load goes on.
TEST_F(MundoMision, ParametricaConRutaPeligrosaFalla) {
    EXPECT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, ".PARAMETRICA_CHUSMA \"..\\X\"")), 1);
    EXPECT_STREQ(mundo.GetSeccionFallida(), "PARAMETRICA_CHUSMA");
    EXPECT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, ".PARAMETRICA_CHUSMA NOHAY.DAT")), 0);
}

TEST_F(MundoMision, BichosListasYDuplicados) {
    const NodoMsb* base =
        Mundo_({"B PUERTO00.SEC"}, ".BICHOS ( [ .TOKEN S1 .LISTAS ( EJEC ) .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] "
                                   "[ .TOKEN S3 .POS [ .ESC B .XYZ ( 1 2 0 ) ] ] )");
    const NodoMsb* m =
        Mundo_({"A PUERTO01.SEC"}, ".BICHOS ( [ .TOKEN S1 .LISTAS ( VISI CHOC ) .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] "
                                   "[ .TOKEN S2 .LISTAS ( sele EJEC XXXX ) .POS [ .ESC A .XYZ ( 3 4 0 ) ] ] "
                                   "[ .TOKEN s1 .LISTAS ( SELE ) .POS [ .ESC A .XYZ ( 5 6 0 ) ] ] )");
    ASSERT_EQ(Carga(m, base), 0);
    // Five entries leave three characters: the mission's S1 and S2 and the base's S3. The
    // mission's later s1 is dropped because names are compared without case, and the base's S1
    // because the mission is read first.
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 3);
    Bicho* s1 = mundo.FindBicho("S1");
    Bicho* s2 = mundo.FindBicho("S2");
    ASSERT_TRUE(s1 && s2 && mundo.FindBicho("S3"));
    EXPECT_EQ(s1->pos[0], 1.0f); // the mission's own, read first
    // The base's S1 stands at the same spot, so the lists tell the two apart: EJEC would show up
    // here if the base's entry had replaced the first one or been merged into it.
    EXPECT_EQ(s1->listasMundo, LISTA_VISI | LISTA_CHOC);
    EXPECT_EQ(s2->listasMundo, LISTA_EJEC); // lower case and unknown codes join nothing
    EXPECT_EQ(mundo.categorias[0].miembros.GetNumElementos(), 0);
}

// SOLOENDIFICULTAD names the difficulties in which an entity exists, and an empty list means no
// restriction. Difficulty 0 keeps only SIEMPRE, 1 adds NOFACIL, and 2 adds DURO as well.
TEST_F(MundoMision, SoloEnDificultad) {
    const std::string bichos =
        ".BICHOS ( [ .TOKEN DURO .SOLOENDIFICULTAD ( DIFICIL ) .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] "
        "[ .TOKEN SIEMPRE .SOLOENDIFICULTAD ( ) .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] "
        "[ .TOKEN NOFACIL .SOLOENDIFICULTAD ( NORMAL DIFICIL ) .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] )";
    for (int32_t d = 0; d < 3; d++) {
        SCOPED_TRACE(d);
        // Set before the load, because the filter decides while the characters are read; a dropped
        // one is simply not in the world.
        FijaDificultadPrueba(d);
        ASSERT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, bichos)), 0);
        EXPECT_EQ(mundo.FindBicho("DURO") != nullptr, d == 2);
        EXPECT_NE(mundo.FindBicho("SIEMPRE"), nullptr);
        EXPECT_EQ(mundo.FindBicho("NOFACIL") != nullptr, d >= 1);
        mundo.LiberaSiCargado();
    }
}

// S1 reads well before S2 fails, and it must go too: a failed section leaves no half-filled world.
TEST_F(MundoMision, BichoQueNoSeLeeVaciaElMundo) {
    EXPECT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, ".BICHOS ( [ .TOKEN S1 .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] "
                                               "[ .TOKEN S2 .BANDO NADIE ] )")),
              1);
    EXPECT_STREQ(mundo.GetSeccionFallida(), "BICHOS");
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 0);
    EXPECT_EQ(mundo.FindBicho("S1"), nullptr);
}

TEST_F(MundoMision, LosBichosAnidadosSiguenASuContenedor) {
    // The nested list takes the difficulty filter and the name rule of the mission's own; a holder
    // dropped as a repeated name takes its nested entities with it.
    const std::string caja = "[ .TOKEN CAJA .POS [ .ESC A .XYZ ( 1 2 0 ) ] .CONTENEDOR 1 .BICHOS ( ";
    const std::string bichos = ".BICHOS ( " + caja +
                               "[ .TOKEN LLAVE1 ] [ .TOKEN DURA .SOLOENDIFICULTAD ( DIFICIL ) ] [ .TOKEN S1 ] ) ] " +
                               caja + "[ .TOKEN LLAVE2 ] ) ] [ .TOKEN S1 .POS [ .ESC A .XYZ ( 3 4 0 ) ] ] )";
    for (int32_t d : {0, 2}) {
        SCOPED_TRACE(d);
        FijaDificultadPrueba(d);
        ASSERT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, bichos)), 0);
        Bicho* c = mundo.FindBicho("CAJA");
        Bicho* llave = mundo.FindBicho("LLAVE1");
        ASSERT_TRUE(c && llave);
        EXPECT_EQ(llave->contenedor, c);
        // No other entity is called LLAVE2; it is absent only because its holder repeats the name
        // CAJA.
        EXPECT_EQ(mundo.FindBicho("LLAVE2"), nullptr);
        Bicho* dura = mundo.FindBicho("DURA");
        EXPECT_EQ(dura != nullptr, d == 2);
        if (dura) {
            EXPECT_EQ(dura->contenedor, c);
        }
        // The holder's S1 was read first; the mission's later S1 is the one dropped.
        Bicho* s1 = mundo.FindBicho("S1");
        ASSERT_NE(s1, nullptr);
        EXPECT_EQ(s1->contenedor, c);
        // CAJA, LLAVE1 and the nested S1 make three; DURA is the fourth at difficulty 2.
        EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), d == 2 ? 4 : 3);
        mundo.LiberaSiCargado();
    }
}

TEST_F(MundoMision, LaBibliotecaDeModelosEstaListaTrasLaCarga) {
    // Made by the load itself, before any figure asks for a model.
    ASSERT_EQ(mundo.bibliotecaModelos, nullptr);
    ASSERT_EQ(Carga(Mundo_({"A PUERTO01.SEC"})), 0);
    const GEBibliotecaModelos* b = mundo.bibliotecaModelos.get();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsIniciada());
    // Both directories lie outside kDir, the only path this load was given.
    EXPECT_EQ(b->GetDirectorioTablas(), "DATA\\ANIMS\\GRL\\");
    EXPECT_EQ(b->GetDirectorioModelos(), "DATA\\ANIMS\\ABI\\");
}

TEST_F(MundoMision, ColoresVista) {
    ASSERT_EQ(Carga(Mundo_({"A PUERTO01.SEC"},
                           ".COLORVISTAALEMANCERCA ( 10 20 30 ) .COLORVISTAALIADORANGOFOCO ( 255 255 255 )")),
              0);
    // Colours are packed into 16 bits as 5, 6 and 5 bits: 10, 20, 30 become 1, 5, 3, and 1 << 11 |
    // 5 << 5 | 3 is 0x08A3. White fills every bit, giving 0xFFFF below.
    EXPECT_EQ(mundo.GetColorVistaAlemanCerca(-1), 0x08A3u);
    // The mission sets just two colours; this check and the next two expect the defaults of the
    // keys it leaves out.
    EXPECT_EQ(mundo.GetColorVistaAlemanLejos(0), 4353u);
    EXPECT_EQ(mundo.GetColorVistaAliadoCerca(5), 20865u);
    EXPECT_EQ(mundo.GetColorVistaAliadoLejos(0), 14659u);
    EXPECT_EQ(mundo.GetColorVistaAliadoRangoFoco(0), 0xFFFFu);
    mundo.LiberaSiCargado();
    // An absent focus colour goes back to its default on the next read.
    ASSERT_EQ(Carga(Mundo_({"A PUERTO01.SEC"})), 0);
    EXPECT_EQ(mundo.GetColorVistaAliadoRangoFoco(0), 63519u);
    // The near colour also returns to its default instead of keeping 0x08A3 from the first load.
    EXPECT_EQ(mundo.GetColorVistaAlemanCerca(0), 4547u);
}

TEST_F(MundoMision, SeccionesDeLaBase) {
    // FACHADAS comes from the base whole; CABLES from the base when it has them.
    const NodoMsb* base = Mundo_({"B PUERTO00.SEC"}, ".CABLES ( [ .TOKEN DeLaBase ] )");
    const NodoMsb* m =
        Mundo_({"A PUERTO01.SEC"}, ".FACHADAS ( [ .ID 4 .ESC A .LADOIZQ [ ] .LADODER [ ] .BASE [ .BASEDER ( 10 0 0 ) ] "
                                   ".RECTANGULOS ( ) ] ) .CABLES ( [ .TOKEN Propio ] )");
    ASSERT_EQ(Carga(m, base), 0);
    // The base has no FACHADAS, and the mission's own are still ignored: once a base is given it
    // decides this section, even when it has nothing to offer.
    EXPECT_EQ(mundo.FindDescFachada(4), nullptr);
    EXPECT_NE(mundo.FindCable("DeLaBase"), nullptr);
    EXPECT_EQ(mundo.FindCable("debase"), nullptr);
    // The base's cables replace the mission's list; the two are not joined.
    EXPECT_EQ(mundo.FindCable("Propio"), nullptr);
    mundo.LiberaSiCargado();
    // The same node is loaded again without a base, and now the mission's own sections count.
    ASSERT_EQ(Carga(m), 0);
    EXPECT_NE(mundo.FindDescFachada(4), nullptr);
    EXPECT_NE(mundo.FindCable("Propio"), nullptr);
}

TEST_F(MundoMision, FueraDeJuego) {
    ASSERT_EQ(
        Carga(Mundo_(
            {"A PUERTO01.SEC"},
            ".FACHADAS ( [ .ID 4 .ESC A .LADOIZQ [ ] .LADODER [ ] .BASE [ .BASEDER ( 10 0 0 ) ] .RECTANGULOS ( ) ] "
            "[ .ID 5 .ESC A .LADOIZQ [ ] .LADODER [ ] .BASE [ .BASEDER ( 10 0 0 ) ] .RECTANGULOS ( ) ] ) "
            ".FUERA_DE_JUEGO ( [ .ESC A .FACHADAS ( 5 9 ) ] )")),
        0);
    // Bit 0x10000 stays set on a facade the FUERA_DE_JUEGO list does not name and is cleared on
    // one it does. The list also names 9, which no facade has, and the load still succeeds.
    EXPECT_EQ(mundo.FindDescFachada(4)->flags & 0x10000u, 0x10000u);
    EXPECT_EQ(mundo.FindDescFachada(5)->flags & 0x10000u, 0u);
}

TEST_F(MundoMision, EntesDesconocidosYRepetidos) {
    ASSERT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, ".ENTES ( ( NoExiste [ .TOKEN X ] ) ( Ente [ .TOKEN X .TIPO 4 ] ) "
                                               "( EntePatrulla [ .TOKEN X ] ) ( Ente [ .TOKEN Y ] ) )")),
              0);
    // Of four entries two remain: the unknown class is skipped without failing the section, and
    // the second X is dropped as a repeated token.
    EXPECT_EQ(mundo.entes.GetNumElementos(), 2);
    ASSERT_NE(mundo.FindEnte("X"), nullptr);
    EXPECT_EQ(dynamic_cast<EntePatrulla*>(mundo.FindEnte("X")), nullptr); // the first one read
    EXPECT_EQ(mundo.FindEnte("X")->tipo, 4);
    EXPECT_EQ(mundo.FindEnte("Y")->tipo, 0);
    EXPECT_EQ(mundo.FindEnte("Y")->marcasMundo & FL_ENTE_REGISTRADO, FL_ENTE_REGISTRADO);
    mundo.LiberaSiCargado();
    // An ente without a token fails the section.
    EXPECT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, ".ENTES ( ( Ente [ .TIPO 3 ] ) )")), 1);
    EXPECT_STREQ(mundo.GetSeccionFallida(), "ENTES");
    mundo.LiberaSiCargado();
    // An entry with no class name at all fails the section, unlike one whose class is merely
    // unknown.
    EXPECT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, ".ENTES ( ( ) )")), 1);
    EXPECT_STREQ(mundo.GetSeccionFallida(), "ENTES");
}

TEST_F(MundoMision, GruposScriptYMapaInvasion) {
    struct Caso {
        const char* que;
        const char* claves;
        int esperado;
        bool conMapa;
    };
    const Caso casos[] = {
        {"no route network", "", 0, false},
        {"a route network", ".MAPA_INVASION ( )", 0, true},
        {"a missing script-group file is no failure", ".FILE_GRUPOS_SCRIPT NOHAY.MSB", 0, false},
        {"a script-group file that climbs out", ".FILE_GRUPOS_SCRIPT \"..\\OTRA\\G.MSB\"", 1, false},
        {"a script-group file from the root", ".FILE_GRUPOS_SCRIPT \"/etc/passwd\"", 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(Carga(Mundo_({"A PUERTO01.SEC"}, c.claves)), c.esperado);
        // The key's presence is what creates the map; an empty list is enough.
        EXPECT_EQ(mundo.GetMapaInvasion() != nullptr, c.conMapa);
        // The scenario itself is valid here, so the missing sector table shows that a refused
        // script-group path undoes the rest of the load as well.
        if (c.esperado) {
            EXPECT_STREQ(mundo.GetSeccionFallida(), "GRUPOS_SCRIPT");
            EXPECT_EQ(mundo.gestoresMapa, nullptr);
            EXPECT_EQ(mundo.tablaSectores, nullptr);
        }
        mundo.LiberaSiCargado();
    }
}
