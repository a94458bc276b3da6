// The interface's shared texts: group and portrait names, the word wrap and the weapon texts.
#include "Pantalla/Interfaz/TextosInterfaz.h"

#include "Pantalla/Interfaz/ElementosItems.h"
#include "Ventanas/EntornoWidgets.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Checks the shared text helpers against small tables of inputs and expected results: lookups by
// name and by index, the word wrap, and the weapon texts. The wrap tests derive their widths from
// the test font itself, so they do not depend on its pixel sizes. The weapon test swaps the global
// string table for a local one and puts the old one back.
TEST(TextosInterfaz, NombresDeGruposYRetratos) {
    const struct {
        const char* nombre;
        int32_t id;
    } grupos[] = {{"GRUPO_CARAS", 1}, {"grupo_mochila", 3}, {"GRUPO_ELEMS_ADICIONALES", 7}, {"", 0},
                  {nullptr, 0},       {"GRUPO", 0}};
    for (const auto& c : grupos) EXPECT_EQ(GetIdGrupo(c.nombre), c.id) << (c.nombre ? c.nombre : "null");
    EXPECT_EQ(GetIdElemento("mochila"), 79);
    EXPECT_STREQ(GetNombreSeleccionIndice(1), "COMANDO_SELEC");
    EXPECT_STREQ(GetNombreSeleccionIndice(10), "RARUVU_SELEC");
    for (int32_t i : {0, 11, -1}) EXPECT_EQ(GetNombreSeleccionIndice(i), nullptr) << i;
    EXPECT_EQ(GetNombreSeleccion(nullptr), nullptr);
}

TEST(TextosInterfaz, AjusteDeLineas) {
    std::unique_ptr<GEFuente> f = FuentePrueba();
    // The trailing blank counts towards the width, so "aa bb " fits exactly and a third word has
    // to wrap.
    const int32_t dos = f->GetAnchoTexto("aa bb ");
    const struct {
        const char* texto;
        int32_t ancho;
        const char* esperado;
    } casos[] = {
        {"", dos, "\n"},
        {"aa bb cc", dos, "aa bb \ncc\n"},
        // The last word that does not fit gets its own line; words keep their blank.
        {"aa bb ccccc", dos, "aa bb \nccccc\n"},
        {"aa", dos, "aa\n"},
        // A first word wider than the width leaves the text as it was.
        {"aaaaaaaaaaaaaaaa bb", dos, "aaaaaaaaaaaaaaaa bb"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        char salida[100];
        AjustaTexto(salida, sizeof salida, c.texto, *f, c.ancho);
        EXPECT_STREQ(salida, c.esperado);
    }
}

TEST(TextosInterfaz, ElAjusteNoPasaDelBuffer) {
    std::unique_ptr<GEFuente> f = FuentePrueba();
    const int32_t uno = f->GetAnchoTexto("aaaa ");
    for (const char* texto : {"aaaa bbbb cccc dddd", "aaaaaaaaaaaaaaaaaaaaaaaaa"}) {
        SCOPED_TRACE(texto);
        char salida[16];
        // The call is told of 8 bytes although the array has 16; the '#' filling shows any write
        // beyond the eighth.
        std::memset(salida, '#', sizeof salida);
        int32_t n = AjustaTexto(salida, 8, texto, *f, uno);
        // The result counts characters without the terminator: 7 of text plus the zero at index 7
        // use up the 8 bytes.
        EXPECT_EQ(n, 7);
        EXPECT_EQ(salida[7], '\0');
        for (int i = 8; i < 16; ++i) EXPECT_EQ(salida[i], '#');
    }
}

TEST(TextosInterfaz, TextoDeArma) {
    TablaCadenas t;
    const char datos[] = "ANUL Nada\nARMZ Ametralladora\nAGRA Granada\n";
    t.LoadTexto(datos, sizeof datos - 1);
    // t is local, so the global must get its old value back before the test returns. The checks
    // are EXPECT, which carry on after a failure and still reach that line.
    TablaCadenas* antes = g_TablaCadenas;
    g_TablaCadenas = &t;
    EXPECT_STREQ(GetTextoArma(1), "Ametralladora");
    EXPECT_STREQ(GetTextoArma(21), "Granada");
    // Outside 0..21: kind 0's text.
    for (int32_t tipo : {-1, 22, 1000}) EXPECT_STREQ(GetTextoArma(tipo), "Nada") << tipo;
    g_TablaCadenas = antes;
}
