// The campaign mission list: reading the files, defaults, codes, dependencies and the main line.
#include "Menus/EntornoMenus.h"

#include "ConstructorDatos/CompiladorMsb.h"
#include "ConstructorDatos/EscritorMisiones.h"
#include "utils/MensajePantalla.h"
#include "utils/RutasInstalacion.h"

#include <cstring>
#include <filesystem>

namespace {

// Passes the exact length, so the text needs no closing zero. The result is 0 on success.
int CargaTexto(ListaMisiones& l, const std::string& t) { return l.LoadTexto(t.data(), t.size()); }

// Adds a way to write list files into DATA/MISIONES of the test's own install folder, where Load()
// looks for them.
class ListaMisionesTest : public EntornoMenus {
protected:
    // A failed ASSERT leaves just this helper. The test that called it goes on and then fails at
    // its own checks.
    void EscribeLista(const std::string& nombre, const std::string& texto) {
        ASSERT_TRUE(EscribeFichero(dir_ / ("DATA/MISIONES/" + nombre), texto));
    }
};

} // namespace

// One entry with every tag, several with values longer than their field, to fix where each one is
// cut. The nested comment in the text must be skipped up to its outer end.
TEST_F(ListaMisionesTest, LeeCadaCampoDeUnaEntrada) {
    ListaMisiones l;
    ASSERT_EQ(CargaTexto(l, R"(# comment
( [ .MIS SB .DIR SBDIR .HTIT MT01xxxxxxx .ROLLING "intro sb.rol" .FICHERO_PROGRESO prog.pcx
    .ALIADOS ( COMANDO ESPIA_CON_UN_NOMBRE_DE_MAS_DE_TREINTA_Y_UN )
    .CLAVE_FACIL abcdefg .CLAVE_NORMAL NORM .CLAVE_DIFICIL DIF /* nested /* comment */ still */
    .DEPENDE_DE "" .CONCEPTOS_PUNTUA 253 .TIPO_MISION TUTORIAL ] ))"),
              0);
    ASSERT_EQ(l.GetNumMisiones(), 1);
    const EntradaMision& e = *l.GetMision(0);
    EXPECT_EQ(e.mis, "SB");
    EXPECT_EQ(e.dir, "SBDIR");
    // The title word is cut to four characters, which form the number with the first letter in the
    // highest byte: M, T, 0, 1 are 4D, 54, 30, 31.
    EXPECT_EQ(e.idTitulo, int32_t(0x4D543031));
    EXPECT_STREQ(e.titulo, "MT01");
    ASSERT_TRUE(e.rolling);
    EXPECT_EQ(*e.rolling, "intro sb.rol");
    EXPECT_EQ(e.ficheroProgreso, "prog.pcx");
    ASSERT_EQ(e.GetNumAliados(), 2);
    // An ally's name keeps 31 characters, so the word ends after the first letter of TREINTA.
    EXPECT_EQ(e.aliados[1], "ESPIA_CON_UN_NOMBRE_DE_MAS_DE_T");
    // A code keeps five characters, in the case it was written in.
    EXPECT_STREQ(e.claveFacil, "abcde");
    // The second argument is the difficulty: 1 is the normal code and 2 the hard one. 3 is past
    // the end and gives null.
    EXPECT_STREQ(l.GetClave(0, 1), "NORM");
    EXPECT_STREQ(l.GetClave(0, 2), "DIF");
    EXPECT_EQ(l.GetClave(0, 3), nullptr);
    EXPECT_FALSE(e.dependeDe) << "an empty DEPENDE_DE is a main mission";
    EXPECT_EQ(l.GetValorMision(0), 253);
    EXPECT_TRUE(l.EsTutorial(0));
}

// Three entries: one with MIS alone, one with its type word in lower case and one with the same
// word in capitals.
TEST_F(ListaMisionesTest, ValoresPorDefecto) {
    ListaMisiones l;
    ASSERT_EQ(CargaTexto(l, "( [ .MIS KW ] [ .MIS HL .TIPO_MISION chichinabo ] [ .MIS BU .TIPO_MISION CHICHINABO ] )"),
              0);
    ASSERT_EQ(l.GetNumMisiones(), 3);
    const EntradaMision& e = *l.GetMision(0);
    EXPECT_EQ(e.dir, "KW") << "DIR defaults to MIS";
    EXPECT_EQ(e.idTitulo, 0);
    EXPECT_FALSE(e.rolling);
    EXPECT_EQ(e.GetNumAliados(), 0);
    EXPECT_STREQ(e.claveFacil, "");
    EXPECT_EQ(e.conceptosPuntua, 0);
    EXPECT_TRUE(l.EsPrincipal(0));
    // A type word that is not recognised leaves the entry as a main mission and does not fail the
    // load.
    EXPECT_TRUE(l.EsPrincipal(1)) << "the type words are case-sensitive";
    // The bonus type makes GetValorMisionB true and EsPrincipal false for the same entry.
    EXPECT_TRUE(l.GetValorMisionB(2));
    EXPECT_FALSE(l.EsPrincipal(2));
}

TEST_F(ListaMisionesTest, ConsultasFueraDeRango) {
    ListaMisiones l;
    // The list is empty, so these are an index below the range, the first one past its end and one
    // far beyond. Pointers come back null, positions -1 and the rest 0 or false.
    for (int i : {-1, 0, 5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.GetMision(i), nullptr);
        EXPECT_EQ(l.GetClave(i, 0), nullptr);
        EXPECT_EQ(l.GetValorMision(i), 0);
        EXPECT_FALSE(l.EsPrincipal(i));
        EXPECT_FALSE(l.EsDependiente(i));
        EXPECT_EQ(l.FindDependiente(i), -1);
        EXPECT_EQ(l.SiguientePrincipal(i), -1);
    }
    EXPECT_EQ(l.FindMision("A", "A"), -1);
    EXPECT_EQ(l.GetRolling("A", "A"), nullptr);
}

TEST_F(ListaMisionesTest, BusquedasSinDistinguirMayusculas) {
    ListaMisiones l;
    ASSERT_EQ(CargaTexto(l, "( [ .MIS Sb .DIR sB .CLAVE_NORMAL ROJO .ROLLING r.rol ] [ .MIS KW .CLAVE_FACIL ROJO ] )"),
              0);
    EXPECT_EQ(l.FindMision("SB", "SB"), 0);
    // Both the mission and the folder must match: SB exists, but not in a folder KW.
    EXPECT_EQ(l.FindMision("SB", "KW"), -1);
    // Both entries have ROJO, the first as its normal code and the second as its easy one. The
    // search covers the difficulties of an entry before it goes on to the next.
    EXPECT_EQ(l.FindMisionPorClave("rojo"), 0) << "the first entry with the code wins";
    EXPECT_EQ(l.FindMisionPorClave("AZUL"), -1);
    EXPECT_STREQ(l.GetRolling("sb", "sb"), "r.rol") << "GetRolling takes the folder first";
}

TEST_F(ListaMisionesTest, DependenciasYLineaPrincipal) {
    ListaMisiones l;
    // The positions are A 0, B 1, C 2, X 3 and D 4. B names its parent in lower case, so the
    // parent is found without regard to case.
    ASSERT_EQ(CargaTexto(l, TextoCampana({"A", "B>a", "C", "X>NADIE", "D"})), 0);
    // B at 1 depends on A, so the main line goes from 0 to C at 2.
    EXPECT_EQ(l.SiguientePrincipal(0), 2);
    EXPECT_EQ(l.SiguientePrincipal(1), 2) << "a dependent mission continues after its parent";
    EXPECT_EQ(l.SiguientePrincipal(2), 4) << "dependent missions are skipped";
    // D follows at 4, yet X gets no successor: the search starts at the parent, and NADIE is not
    // there.
    EXPECT_EQ(l.SiguientePrincipal(3), -1) << "a parent that is not in the list";
    EXPECT_EQ(l.SiguientePrincipal(4), -1) << "the last main mission";
    EXPECT_EQ(l.FindDependiente(0), 1);
    EXPECT_EQ(l.FindDependiente(2), -1);
    EXPECT_TRUE(l.EsDependiente(1));
    EXPECT_FALSE(l.EsDependiente(0));
}

TEST_F(ListaMisionesTest, EntradasSinMisYTextosMalFormados) {
    // The result and the number of entries are separate: a list can report failure and still keep
    // the entries read before the fault.
    struct Caso {
        const char* texto;
        int resultado;
        int entradas;
    };
    const Caso casos[] = {
        {"( [ .MIS A ] [ .DIR B ] [ .MIS C ] )", 0, 2},     // an entry without MIS in the middle is skipped
        {"( [ .MIS A ] [ .MIS C ] [ .DIR B ] )", 1, 2},     // ...at the end the file reports failure
        {"( [ .MIS A ] [ .MIS C ] [ .MIS ( X ) ] )", 1, 2}, // MIS that is not a word
        // A text that does not parse adds nothing and is a failure, not a missing list.
        {"( [ .MIS A ] [ .MIS C .MIS D ] )", 1, 0}, // a tag twice
        {"( [ .MIS A ] [ .MIS \"C ] )", 1, 0},      // unterminated quoted word
        {"( [ .MIS A ] [ .MIS C ]", 1, 0},          // list not closed
        {"( [ .MIS A ] MACRO M ENDMACRO )", 1, 0},  // macro calls are not part of a list
        {"", 1, 0},
        {"# only a comment", 1, 0},
        {"( )", 0, 0},
        {"( [ .MIS A ] ) ] ] garbage", 0, 1}, // only the first value is read
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A new list for each case, because LoadTexto adds to what a list already holds.
        ListaMisiones l;
        EXPECT_EQ(CargaTexto(l, c.texto), c.resultado);
        EXPECT_EQ(l.GetNumMisiones(), c.entradas);
    }
}

TEST_F(ListaMisionesTest, PalabrasLargasSeCortanYAnidamientoProfundoSeRechaza) {
    ListaMisiones l;
    // 400 letters, well past the limit, so the cut shows while the load still succeeds.
    std::string largo(400, 'M');
    ASSERT_EQ(CargaTexto(l, "( [ .MIS " + largo + " ] )"), 0);
    ASSERT_EQ(l.GetNumMisiones(), 1);
    EXPECT_EQ(l.GetMision(0)->mis.size(), 255u) << "a word holds at most 255 bytes";
    ListaMisiones hondo;
    // A hundred thousand open brackets must end as an ordinary failure with no entries. A reader
    // that called itself for each level without a limit could exhaust the stack.
    EXPECT_EQ(CargaTexto(hondo, std::string(100000, '(')), 1);
    EXPECT_EQ(hondo.GetNumMisiones(), 0);
}

TEST_F(ListaMisionesTest, LoadLeeMisionesDatYLaListaExtra) {
    EscribeLista("MISIONES.DAT", TextoCampana({"A", "B"}));
    EscribeLista("EXTRA.DAT", TextoCampana({"E"}));
    ListaMisiones l;
    EXPECT_EQ(l.Load(), 0);
    EXPECT_TRUE(l.IsCargada());
    EXPECT_EQ(l.GetNumMisiones(), 2) << "no extra list named: only the main file";

    // From here the installation paths exist and name an extra list, which lies in the same folder
    // as MISIONES.DAT.
    g_RutasInstalacion = new RutasInstalacion;
    g_RutasInstalacion->SetValor("ExtraMision", "EXTRA.DAT");
    // The second Load on the same object gives 2 + 1 = 3 entries and not 5, so Load starts from an
    // empty list.
    EXPECT_EQ(l.Load(), 0);
    EXPECT_EQ(l.GetNumMisiones(), 3);
    // The extra list's entries come after those of the main file, so E gets position 2.
    EXPECT_EQ(l.FindMision("E", "E"), 2);
    EXPECT_EQ(l.LoadFichero("NO_EXISTE.DAT"), 0) << "a missing file adds nothing and is no failure";
    EXPECT_EQ(l.GetNumMisiones(), 3);
    // The global outlives the test, so it is removed here. Otherwise the lists loaded by later
    // tests would look for the extra file too.
    delete g_RutasInstalacion;
    g_RutasInstalacion = nullptr;
}

TEST_F(ListaMisionesTest, UltimaEntradaSinMisVaciaLaCampana) {
    EscribeLista("MISIONES.DAT", "( [ .MIS A ] [ .MIS B ] [ .HTIT XXXX ] )");
    ListaMisiones l;
    // LoadTexto keeps the good entries when the last one has no MIS, but Load treats its failure
    // as total: it drops A and B and the list does not count as loaded.
    EXPECT_EQ(l.Load(), 1);
    EXPECT_EQ(l.GetNumMisiones(), 0);
    EXPECT_FALSE(l.IsCargada());
}

TEST_F(ListaMisionesTest, LaListaDeLaDemoSeLeeEnElJuego) {
    std::string texto;
    ASSERT_TRUE(EscribeListaMisiones(ListaMisionesDemo(), texto));
    EscribeLista("MISIONES.DAT", texto);
    ListaMisiones l;
    ASSERT_EQ(l.Load(), 0);
    std::vector<MisionEscrita> demo = ListaMisionesDemo();
    ASSERT_EQ(l.GetNumMisiones(), int(demo.size()));
    for (size_t i = 0; i < demo.size(); i++) {
        SCOPED_TRACE(demo[i].mis);
        const EntradaMision& e = *l.GetMision(int(i));
        EXPECT_EQ(e.mis, demo[i].mis);
        // The writer may leave the folder empty, and the reader then fills it with the mission's
        // name.
        EXPECT_EQ(e.dir, demo[i].dir.empty() ? demo[i].mis : demo[i].dir);
        EXPECT_EQ(e.aliados, demo[i].aliados);
        EXPECT_EQ(e.conceptosPuntua, demo[i].conceptosPuntua);
        // An entry without a parent has no value when read and an empty text in the demo's data,
        // so both are brought to the empty text.
        EXPECT_EQ(e.dependeDe.value_or(""), demo[i].dependeDe);
        EXPECT_STREQ(e.claveNormal, demo[i].claves[1].c_str());
    }
    // Entry 1 is a bonus mission, so the main line goes from 0 straight to 2.
    EXPECT_EQ(l.SiguientePrincipal(0), 2);
    EXPECT_TRUE(l.GetValorMisionB(1));
}

TEST_F(ListaMisionesTest, ElEscritorRechazaValoresQueNoPuedeEscribir) {
    MisionEscrita m;
    // A quote mark inside a name would end the quoted word early, so the writer refuses the entry.
    m.mis = "CON\"COMILLA";
    std::string texto;
    EXPECT_FALSE(EscribeListaMisiones({m}, texto));
    // A blank can be written, and the name must come back as one word and not two.
    m.mis = "CON BLANCO";
    ASSERT_TRUE(EscribeListaMisiones({m}, texto));
    ListaMisiones l;
    ASSERT_EQ(CargaTexto(l, texto), 0);
    ASSERT_EQ(l.GetNumMisiones(), 1);
    EXPECT_EQ(l.GetMision(0)->mis, "CON BLANCO");
}

// Each of the demo's missions lies in a folder of its own name, as `-Warp NAME` looks it up.
TEST_F(ListaMisionesTest, DemoDelConstructorEscribeMisionesDat) {
    // Runs the data builder's own command, so the files checked below are those it leaves on disk
    // and not texts made by the test.
    ASSERT_TRUE(EjecutaDatos({"demo", dir_.Ruta()}));
    ListaMisiones l;
    ASSERT_EQ(l.Load(), 0);
    EXPECT_EQ(l.GetNumMisiones(), int(ListaMisionesDemo().size()));
    for (int i = 0; i < l.GetNumMisiones(); i++) {
        const auto* m = l.GetMision(i);
        ASSERT_NE(m, nullptr);
        SCOPED_TRACE(m->mis);
        EXPECT_EQ(m->dir, m->mis);
        // The mission file must be at DATA/MISIONES/folder/name.MIS, with the folder equal to the
        // name as checked just above.
        EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / ("DATA/MISIONES/" + m->dir + "/" + m->mis + ".MIS")));
    }
}

TEST_F(ListaMisionesTest, MisionesDatCompiladoDaLaMismaCampana) {
    std::string texto;
    ASSERT_TRUE(EscribeListaMisiones(ListaMisionesDemo(), texto));
    std::vector<uint8_t> bsmb;
    std::string error;
    ASSERT_EQ(CompilaTextoMsb(texto.c_str(), bsmb, &error), 0) << error;
    // Both lists are read through the same MISIONES.DAT, first as text and then overwritten with
    // the compiled form. Load tells the two apart by their content, since the name does not
    // change.
    ListaMisiones deTexto, compilada;
    EscribeLista("MISIONES.DAT", texto);
    ASSERT_EQ(deTexto.Load(), 0);
    // Built from the two iterators, so that zero bytes in the compiled data do not cut it short.
    EscribeLista("MISIONES.DAT", std::string(bsmb.begin(), bsmb.end()));
    ASSERT_EQ(compilada.Load(), 0);
    ASSERT_EQ(compilada.GetNumMisiones(), int(ListaMisionesDemo().size()));
    for (int i = 0; i < deTexto.GetNumMisiones(); i++) {
        SCOPED_TRACE(i);
        const EntradaMision& t = *deTexto.GetMision(i);
        const EntradaMision& c = *compilada.GetMision(i);
        EXPECT_EQ(c.mis, t.mis);
        EXPECT_EQ(c.dir, t.dir);
        EXPECT_EQ(c.idTitulo, t.idTitulo);
        EXPECT_EQ(c.aliados, t.aliados);
        EXPECT_EQ(c.rolling, t.rolling);
        EXPECT_STREQ(c.claveFacil, t.claveFacil);
        EXPECT_STREQ(c.claveDificil, t.claveDificil);
        EXPECT_EQ(c.dependeDe, t.dependeDe);
        EXPECT_EQ(c.ficheroProgreso, t.ficheroProgreso);
        EXPECT_EQ(c.conceptosPuntua, t.conceptosPuntua);
        EXPECT_EQ(c.tipo, t.tipo);
    }
}

TEST_F(ListaMisionesTest, UnaListaRotaDiceSuNombreYElMotivo) {
    std::vector<uint8_t> bsmb;
    ASSERT_EQ(CompilaTextoMsb(TextoCampana({"A", "B"}).c_str(), bsmb, nullptr), 0);
    struct Caso {
        const char* que;
        // The content of the extra list. The main list is sound in both cases, so the failure
        // comes from this one.
        std::string contenido;
        const char* motivo;
        const char* aviso; // the notice line names the place in the table's words
    };
    const Caso casos[] = {
        {"texto", "( [ .MIS A ] [ .MIS B .MIS C ] )", "Tag duplicado (line 1", "Tag duplicado (fila 1, col "},
        {"compilado cortado", std::string(bsmb.begin(), bsmb.begin() + 20), "tabla mas larga que el fichero (offset",
         "tabla mas larga que el fichero (byte "},
    };
    const std::string cadenas = "NLCO fila %s, col %s\r\nNPOS byte %s\r\n";
    g_TablaCadenas->LoadTexto(cadenas.data(), cadenas.size());
    MensajePantalla aviso;
    MensajePantalla* avisoAnterior = g_MensajePantalla;
    g_MensajePantalla = &aviso;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        aviso.Init();
        EscribeLista("MISIONES.DAT", TextoCampana({"X"}));
        EscribeLista("ROTA.DAT", c.contenido);
        g_RutasInstalacion = new RutasInstalacion;
        g_RutasInstalacion->SetValor("ExtraMision", "ROTA.DAT");
        ListaMisiones l;
        // Capturing starts just before Load, and the call after it ends the capture and returns
        // what was written.
        testing::internal::CaptureStderr();
        EXPECT_EQ(l.Load(), 1);
        std::string salida = testing::internal::GetCapturedStderr();
        // X from the main list was read without trouble, but a broken extra list empties the whole
        // campaign.
        EXPECT_EQ(l.GetNumMisiones(), 0);
        EXPECT_NE(salida.find("DATA\\MISIONES\\ROTA.DAT: "), std::string::npos) << salida;
        EXPECT_NE(salida.find(c.motivo), std::string::npos) << salida;
        ASSERT_NE(aviso.GetTexto(), nullptr);
        EXPECT_NE(std::string(aviso.GetTexto()).find(c.aviso), std::string::npos) << aviso.GetTexto();
        delete g_RutasInstalacion;
        g_RutasInstalacion = nullptr;
    }
    // The notice is a local object, so the global must stop pointing at it before the test
    // returns.
    g_MensajePantalla = avisoAnterior;
}
