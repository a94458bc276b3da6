// Macro calls: files in DATA\MACROS\, arguments and defaults, conditional parts, difficulty
// arguments, the macro table, nesting limits and names that would leave the macro folder.
#include "comun/Dificultad.h"
#include "MsbPrueba.h"

#include "Menus/Perfiles.h"
#include "utils/MacrosMsb.h"

#include <string>

namespace {

class MacrosMsbTest : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        Escribe("DATA/MACROS/BOTIQUIN.MAC",
                "* PARAM Token\n"
                "* PARAM Dosis 1\n"
                "# un comentario\n"
                "\n"
                "* PARAM Extra\r\n"
                "---\n"
                "[ .TOKEN $Token .DOSIS $Dosis $$Extra .EXTRA $Extra $$ $$!Extra .SINEXTRA 1 $$ ]");
        Escribe("DATA/MACROS/CINCO.MAC", "-----\n");
        Escribe("DATA/MACROS/RECURSIVA.MAC", "---\n( MACRO RECURSIVA ENDMACRO )");
        Escribe("DATA/MACROS/ROTA.MAC", "PARAM X\n---\n[ .A $X");
        Escribe("DATA/MACROS/INDEFINIDA.MAC", "PARAM X 1\n---\n[ .A $Y ]");
        Escribe("DATA/MACROS/ANIDADA.MAC", "PARAM N 3\n---\n[ .DENTRO MACRO BOTIQUIN Token $N ENDMACRO ]");
        Escribe("DATA/MACROS/SINSEPARADOR.MAC", "PARAM X 1\n[ .A 1 ]");
        Escribe("DATA/FUERA.MAC", "---\n[ .FUERA 1 ]");
        FijaDificultadPrueba(1);
    }
    void TearDown() override {
        FijaDificultadPrueba(1);
        PruebaMsb::TearDown();
    }
    // The text of a node written back, to compare whole values.
    static std::string Texto(const NodoMsb* n) {
        BufferTexto b;
        if (n) n->WriteTexto(b);
        return b.GetTexto();
    }
};

} // namespace

TEST_F(MacrosMsbTest, ArgumentosDefectosYPartesCondicionales) {
    struct Caso {
        const char* llamada;
        const char* resultado;
    };
    const Caso casos[] = {
        {"MACRO BOTIQUIN Token T1 ENDMACRO", "[ .TOKEN T1 .DOSIS 1 .SINEXTRA 1 ] "},
        {"MACRO botiquin token T1 DOSIS 3 Extra 7 ENDMACRO", "[ .TOKEN T1 .DOSIS 3 .EXTRA 7 ] "},
        // The first of two arguments of one name; an undeclared argument is ignored.
        {"MACRO BOTIQUIN Token A Token B Otro 5 ENDMACRO", "[ .TOKEN A .DOSIS 1 .SINEXTRA 1 ] "},
        // Bracketed values are copied verbatim, comments and line ends included; brackets inside a
        // comment would count.
        {"MACRO BOTIQUIN Token [ .X ( 1 2 ) # nota\n ] Dosis ( 4\n5 ) ENDMACRO",
         "[ .TOKEN [ .X ( 1 2 ) ] .DOSIS ( 4 5 ) .SINEXTRA 1 ] "},
        // A quoted plain value is cut at its blank; the rest is the next argument's name.
        {"MACRO BOTIQUIN Token \"a b\" ENDMACRO", "[ .TOKEN \"a .DOSIS 1 .SINEXTRA 1 ] "},
        {"MACRO CINCO ENDMACRO", "-- "},
        {"( MACRO ANIDADA ENDMACRO MACRO ANIDADA N 4 ENDMACRO )",
         "( [ .DENTRO [ .TOKEN 3 .DOSIS 1 .SINEXTRA 1 ] ] [ .DENTRO [ .TOKEN 4 .DOSIS 1 .SINEXTRA 1 ] ] ) "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.llamada);
        DocumentoMsb* d = Parse(c.llamada);
        if (std::string(c.resultado).find('"') != std::string::npos) {
            // "a is an unterminated quoted word in the expansion.
            EXPECT_EQ(d, nullptr);
            EXPECT_EQ(parser.GetUltimoError().codigo, ERROR_MSB_MACRO_EXPANDIDA);
            continue;
        }
        ASSERT_NE(d, nullptr) << parser.GetUltimoError().mensaje;
        EXPECT_EQ(Texto(d->raiz), c.resultado);
    }
}

TEST_F(MacrosMsbTest, ArgumentosDeDificultad) {
    struct Caso {
        int32_t dificultad;
        const char* dosis;
    };
    const Caso casos[] = {{1, "100 "}, {0, "150 "}, {2, "80 "}, {7, "( 100 150 80 ) "}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dificultad);
        FijaDificultadPrueba(c.dificultad);
        DocumentoMsb* d = Parse("MACRO BOTIQUIN Token T Dosis< ( 100 150 80 ) ENDMACRO");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Texto(d->raiz->FindTag("DOSIS")), c.dosis);
    }
    // An element that is a record comes back as its one-line text; a value that is not a list of
    // the selected element stays as written.
    FijaDificultadPrueba(1);
    DocumentoMsb* d = Parse("[ .A MACRO BOTIQUIN Token< ( [ .X 1 ] 2 3 ) Dosis< ( 5 ) ENDMACRO"
                            "    .B MACRO BOTIQUIN Token< palabra Dosis< [ .Y 2 ] ENDMACRO ]");
    ASSERT_NE(d, nullptr) << parser.GetUltimoError().mensaje;
    EXPECT_EQ(Texto(d->raiz->FindTag("A")), "[ .TOKEN [ .X 1 ] .DOSIS 5 .SINEXTRA 1 ] ");
    EXPECT_EQ(Texto(d->raiz->FindTag("B")), "[ .TOKEN palabra .DOSIS [ .Y 2 ] .SINEXTRA 1 ] ");
    FijaDificultadPrueba(0);
    EXPECT_EQ(Parse("MACRO BOTIQUIN Token T Dosis< ( 5 ) ENDMACRO")->raiz->GetCadena(), nullptr);
    EXPECT_EQ(Texto(documentos.back()->raiz->FindTag("DOSIS")), "( 5 ) ");
}

TEST_F(MacrosMsbTest, ErroresDeLlamadaYExpansion) {
    struct Caso {
        const char* texto;
        int codigo;
    };
    const Caso casos[] = {
        {"MACRO ( ENDMACRO", ERROR_MSB_NOMBRE_MACRO},
        {"MACRO BOTIQUIN .Token 1 ENDMACRO", ERROR_MSB_PARAMETRO},
        {"MACRO BOTIQUIN Token ( 1 2 ENDMACRO", ERROR_MSB_VALOR_PARAMETRO},
        {"MACRO BOTIQUIN Token 1", ERROR_MSB_ENDMACRO},
        {"MACRO NOEXISTE ENDMACRO", ERROR_MSB_CARGA_MACRO},
        {"MACRO SINSEPARADOR ENDMACRO", ERROR_MSB_CARGA_MACRO},
        {"MACRO BOTIQUIN ENDMACRO", ERROR_MSB_EXPANSION},
        {"MACRO INDEFINIDA ENDMACRO", ERROR_MSB_EXPANSION},
        {"MACRO ROTA X 1 ENDMACRO", ERROR_MSB_MACRO_EXPANDIDA},
        {"MACRO RECURSIVA ENDMACRO", ERROR_MSB_MACROS_ANIDADAS},
        // Names that would leave the macro folder are refused even when the file exists.
        {"MACRO \"..\\FUERA\" ENDMACRO", ERROR_MSB_CARGA_MACRO},
        {"MACRO \"../FUERA\" ENDMACRO", ERROR_MSB_CARGA_MACRO},
        {"MACRO x/../../FUERA ENDMACRO", ERROR_MSB_CARGA_MACRO},
        {"MACRO ..\\FUERA ENDMACRO", ERROR_MSB_NOMBRE_MACRO},
        {"MACRO MACROS\\BOTIQUIN Token 1 ENDMACRO", ERROR_MSB_CARGA_MACRO},
        {"MACRO \"..\" ENDMACRO", ERROR_MSB_CARGA_MACRO},
        {"MACRO \"\" ENDMACRO", ERROR_MSB_CARGA_MACRO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Parse(c.texto), nullptr);
        EXPECT_EQ(parser.GetUltimoError().codigo, c.codigo);
    }
    EXPECT_FALSE(IsNombreMacroValido("a/b"));
    EXPECT_FALSE(IsNombreMacroValido(""));
    EXPECT_TRUE(IsNombreMacroValido("BOTIQUIN"));
}

TEST_F(MacrosMsbTest, ErrorDeExpansionSeSenalaAlPrincipioDeLaLlamada) {
    EXPECT_EQ(Parse("[ .A 1\n  .B MACRO BOTIQUIN\n Dosis 2 ENDMACRO ]"), nullptr);
    const ErrorMsb& e = parser.GetUltimoError();
    EXPECT_EQ(e.codigo, ERROR_MSB_EXPANSION);
    EXPECT_EQ(e.linea, 2);
    EXPECT_EQ(e.columna, 10);
}

TEST_F(MacrosMsbTest, LaTablaCargaCadaMacroUnaVez) {
    TablaMacros tabla;
    tabla.Clear();
    ASSERT_NE(Parse("MACRO BOTIQUIN Token 1 ENDMACRO", &tabla), nullptr);
    ASSERT_NE(Parse("MACRO Botiquin Token 2 ENDMACRO", &tabla), nullptr);
    EXPECT_EQ(tabla.GetNumMacros(), 1);
    // Later calls reuse the loaded body even when the file has gone.
    std::remove((dir / "DATA/MACROS/BOTIQUIN.MAC").c_str());
    EXPECT_NE(Parse("MACRO BOTIQUIN Token 3 ENDMACRO", &tabla), nullptr);
    EXPECT_EQ(Parse("MACRO BOTIQUIN Token 3 ENDMACRO"), nullptr);
    // A failed load is not remembered.
    EXPECT_EQ(tabla.GetMacro("NUEVA"), nullptr);
    Escribe("DATA/MACROS/NUEVA.MAC", "---\n1");
    EXPECT_NE(tabla.GetMacro("NUEVA"), nullptr);
    EXPECT_EQ(tabla.GetNumMacros(), 2);
}

TEST_F(MacrosMsbTest, CabeceraYCuerpo) {
    MacroMsb m;
    ASSERT_EQ(m.LoadTexto("M", "*** PARAM Uno 1 2 3\n"
                               "PARAM *Dos\n"
                               "\tPARAM Tres 3\n"
                               "PARAM Cuatro\n"
                               "---- resto\n"
                               "PARAM Cinco 5\n"
                               "--- $Uno $$$$ $$!Cuatro sin cuatro $$$$Cuatro con cuatro $$"),
              0);
    const auto& p = m.GetParametros();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].nombre, "Uno");
    EXPECT_EQ(p[0].porDefecto, "1 2 3");
    EXPECT_EQ(p[1].nombre, "Dos");
    EXPECT_TRUE(p[1].tieneDefecto); // the star adds a blank
    EXPECT_EQ(p[1].porDefecto, " ");
    EXPECT_EQ(p[2].nombre, "Cuatro");
    EXPECT_FALSE(p[2].tieneDefecto);
    EXPECT_EQ(m.GetCuerpo(), "- resto\nPARAM Cinco 5\n--- $Uno $$$$ $$!Cuatro sin cuatro $$$$Cuatro con cuatro $$");
}
