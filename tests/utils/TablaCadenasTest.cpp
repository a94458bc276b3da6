// The string table: identifiers, the line format, comments and missing texts.
#include "MsbPrueba.h"

#include "utils/TablaCadenas.h"

#include <cstdio>
#include <cstring>
#include <string>

TEST(TablaCadenas, IdentificadorPoneElPrimerCaracterArriba) {
    EXPECT_EQ(IdCadena("DIFF"), 0x44494646u);
    EXPECT_EQ(IdCadena("DIFN"), 0x4449464Eu);
    EXPECT_EQ(IdCadena("DIFNXX"), 0x4449464Eu);
    EXPECT_EQ(IdCadena(""), 0u);
    EXPECT_EQ(IdCadena(nullptr), 0u);
}

TEST(TablaCadenas, FormatoDeLineas) {
    TablaCadenas t;
    std::string texto = "DIFF palabra  # comentario   \r\n"
                        "VACI\r\n"
                        "ABC\n"
                        "CINC \r\n"
                        "DIFF segunda\n"
                        "TABU\tcon\ttabuladores   \r"
                        "#COM no es un comentario\n"
                        "SEPX-pegado#sin blancos\r\n"
                        "FINA al final sin salto";
    t.LoadTexto(texto.data(), texto.size());
    struct Caso {
        const char* id;
        const char* esperado;
    };
    const Caso casos[] = {
        // Trailing blanks go before the comment is cut, so the blanks before '#' stay.
        {"DIFF", "palabra  "},
        {"VACI", ""},
        {"CINC", ""},
        {"TABU", "con\ttabuladores"},
        {"#COM", "no es un comentario"},
        {"SEPX", "pegado"},
        {"FINA", "al final sin salto"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        uint32_t falta = 7;
        EXPECT_STREQ(t.GetCadenaNombre(c.id, &falta), c.esperado);
        EXPECT_EQ(falta, 0u);
    }
    EXPECT_EQ(t.GetNumEntradas(), 8u); // "ABC" is no entry
    EXPECT_STREQ(t.GetCadena(0x44494646), t.GetCadenaNombre("DIFF"));
}

TEST(TablaCadenas, TextoQueFaltaEsUnBlancoCompartido) {
    TablaCadenas t;
    std::string texto = "HOLA hola\r\n";
    t.LoadTexto(texto.data(), texto.size());
    uint32_t falta = 0;
    const char* r = t.GetCadenaNombre("NADA", &falta);
    EXPECT_STREQ(r, " ");
    EXPECT_EQ(falta, 1u);
    // A caller that wrote into the shared text does not change the next answer.
    const_cast<char*>(r)[0] = 'X';
    EXPECT_STREQ(t.GetCadenaNombre("NADA"), " ");
    EXPECT_STREQ(t.GetCadena(0, &falta), " ");
    EXPECT_EQ(falta, 1u);
}

TEST(TablaCadenas, TextoLargoSeCortaA255) {
    TablaCadenas t;
    std::string texto = "LARG " + std::string(1000, 'x') + "\r\nSIGU sigue\r\n";
    t.LoadTexto(texto.data(), texto.size());
    EXPECT_EQ(std::strlen(t.GetCadenaNombre("LARG")), 255u);
    EXPECT_STREQ(t.GetCadenaNombre("SIGU"), "sigue");
}

using TablaCadenasFichero = PruebaMsb;

TEST_F(TablaCadenasFichero, FicheroQueFaltaNoCarga) {
    TablaCadenas t;
    EXPECT_EQ(t.Load("DATA\\STR\\", "GLOBAL.STR"), 1);
    EXPECT_FALSE(t.IsCargada());
    uint32_t falta = 0;
    EXPECT_STREQ(t.GetCadenaNombre("DIFF", &falta), " ");
    EXPECT_EQ(falta, 1u);
    Escribe("DATA/STR/GLOBAL.STR", "DIFF F\xE1"
                                   "cil\r\n");
    ASSERT_EQ(t.Load("DATA\\STR\\", "GLOBAL.STR"), 0);
    EXPECT_STREQ(t.GetCadenaNombre("DIFF", &falta), "F\xE1"
                                                    "cil");
    t.Clear();
    EXPECT_STREQ(t.GetCadenaNombre("DIFF", &falta), " ");
}

// A notice's format comes from the table only when it holds the built-in text's "%s" count and no
// other conversion; anything else (a printf directive, a count that differs, a missing or empty
// entry, no table) gives the built-in text, so the table never steers printf.
TEST(TablaCadenas, FormatoDeAvisoSoloConLosMismosTextos) {
    TablaCadenas t;
    const std::string texto = "UNOS Falta %s\r\n"
                              "DOSS %s: %s\r\n"
                              "PORC %s al 100%%\r\n"
                              "CERO Sin nada\r\n"
                              "MASS %s %s\r\n"
                              "MENO Sin nombre\r\n"
                              "ENTE %d ficheros\r\n"
                              "ESCR %s%n\r\n"
                              "ANCH %20s\r\n"
                              "PUNT %p\r\n"
                              "FINP %s al 100%\r\n"
                              "VACI\r\n";
    t.LoadTexto(texto.data(), texto.size());
    struct Caso {
        const char* clave;
        const char* porDefecto;
        const char* esperado; // null: the built-in text
    };
    const Caso casos[] = {
        {"UNOS", "No se pudo cargar %s", "Falta %s"},
        {"DOSS", "No se pudo montar %s por %s", "%s: %s"},
        {"PORC", "%s", "%s al 100%%"},
        {"CERO", "Nada", "Sin nada"},
        {"MASS", "Falta %s", nullptr},
        {"MENO", "Falta %s", nullptr},
        {"UNOS", "%s: %s", nullptr},
        {"ENTE", "Falta %s", nullptr},
        // A built-in text with another conversion takes nothing from the table.
        {"ENTE", "%d ficheros", nullptr},
        {"ESCR", "Falta %s", nullptr},
        {"ANCH", "Falta %s", nullptr},
        {"PUNT", "Nada", nullptr},
        {"FINP", "Falta %s", nullptr},
        {"VACI", "Nada", nullptr},
        {"NOHA", "Falta %s", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        const char* r = FormatoTabla(&t, c.clave, c.porDefecto);
        if (c.esperado)
            EXPECT_STREQ(r, c.esperado);
        else
            EXPECT_EQ(r, c.porDefecto);
        EXPECT_EQ(FormatoTabla(nullptr, c.clave, c.porDefecto), c.porDefecto);
    }
    // The global table's text, and the built-in text while none is loaded.
    TablaCadenas* anterior = g_TablaCadenas;
    g_TablaCadenas = &t;
    char r[64];
    std::snprintf(r, sizeof r, FormatoAviso("UNOS", "No se pudo cargar %s"), "A.GRL");
    EXPECT_STREQ(r, "Falta A.GRL");
    std::snprintf(r, sizeof r, FormatoAviso("ENTE", "No se pudo cargar %s"), "A.GRL");
    EXPECT_STREQ(r, "No se pudo cargar A.GRL");
    g_TablaCadenas = nullptr;
    EXPECT_STREQ(FormatoAviso("UNOS", "No se pudo cargar %s"), "No se pudo cargar %s");
    g_TablaCadenas = anterior;
}
