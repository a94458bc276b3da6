// The sound data manager: SONIDOS.LIS, variants loaded on demand and chosen without repeats.
#include "Sonido/GestorDatosSonido.h"

#include "Sonido/EntornoSonido.h"

#include <gtest/gtest.h>

TEST(GestorDatosSonido, ClavesYCubetas) {
    // The first character goes into the highest byte: 'P' is 0x50, 'I' 0x49, 'S' 0x53 and 'T'
    // 0x54.
    EXPECT_EQ(ClaveSonido("PIST"), 0x50495354);
    // The bucket adds the four characters and takes the remainder by 16. For PIST that is 80 + 73
    // + 83 + 84 = 320, which gives bucket 0.
    EXPECT_EQ(GestorDatosSonido::Cubeta(ClaveSonido("PIST")), ('P' + 'I' + 'S' + 'T') % 16);
}

TEST(GestorDatosSonido, LeeLaListaComoEstaEscrita) {
    EntornoSonido e;
    // The text mixes the irregular forms the parser has to take: extra spaces, a lower-case key, a
    // key with a hyphen, an entry in the middle of a line without a space after its asterisk, an
    // overlong name, a key without names and an entry cut off by the end of the text.
    ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/SONIDOS.LIS",
                               "*  ab1c  X.WAV  Y\r\n* AB-C Z\r\nbasura *PIST P1 P2.WAV\r\n"
                               "* LARG UNNOMBREDEFICHEROMUCHOMASLARGODELOQUECABE\r\n* VACI\r\n*AB"));
    GestorDatosSonido g;
    // The first folder is given without its final backslash, and the list must be found all the
    // same.
    ASSERT_EQ(g.Init("DATA\\SONIDOS", "DATA\\SONIDOS\\"), 0);
    EXPECT_STREQ(g.GetCarpetaEfectos(), "DATA\\SONIDOS\\");
    const EntradaListaSonidos* a = g.GetEntrada(ClaveSonido("ab1c"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nombres, (std::vector<std::string>{"X", "Y"}));
    // A value of -1 means that no variant has been chosen yet.
    EXPECT_EQ(a->ultima, -1);
    EXPECT_EQ(g.GetEntrada(ClaveSonido("AB-C")), nullptr);
    ASSERT_NE(g.GetEntrada(ClaveSonido("PIST")), nullptr);
    EXPECT_EQ(g.GetEntrada(ClaveSonido("PIST"))->nombres, (std::vector<std::string>{"P1", "P2"}));
    // The name in the list has 41 characters and is cut to 35 when stored.
    EXPECT_EQ(std::string(g.GetNombreFichero(ClaveSonido("LARG"))).size(), 35u);
    EXPECT_NE(g.GetEntrada(ClaveSonido("VACI")), nullptr);
    // A key without file names still gets an entry, but there is nothing to load, so asking for
    // its sound gives null.
    EXPECT_EQ(g.GetSonido(ClaveSonido("VACI")), nullptr);
    EXPECT_EQ(g.GetNumRegistrados(), 5);
}

TEST(GestorDatosSonido, SinListaFalla) {
    EntornoSonido e;
    GestorDatosSonido g;
    EXPECT_EQ(g.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 1);
    EXPECT_FALSE(g.IsInicializado());
}

TEST(GestorDatosSonido, DosVariantesNuncaSeguidasIguales) {
    EntornoSonido e;
    ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/SONIDOS.LIS", "* PIST UNO DOS\r\n"));
    ASSERT_TRUE(e.EscribeWAVSonidos("UNO.WAV", Wav8Mono(22050, Patron(100, 1))));
    ASSERT_TRUE(e.EscribeWAVSonidos("DOS.WAV", Wav8Mono(22050, Patron(200, 2))));
    GestorDatosSonido g;
    ASSERT_EQ(g.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
    const SonidoCargado* anterior = nullptr;
    int cuentas[2] = {0, 0};
    for (int i = 0; i < 100; i++) {
        const SonidoCargado* s = g.GetSonido(ClaveSonido("PIST"));
        ASSERT_NE(s, nullptr);
        // With two variants, never repeating the last one means strict alternation. That is why
        // 100 requests give exactly 50 of each whichever comes first.
        EXPECT_NE(s, anterior);
        // The lengths, 100 and 200 bytes, tell the two variants apart.
        cuentas[s->longitud == 100 ? 0 : 1]++;
        anterior = s;
    }
    EXPECT_EQ(cuentas[0], 50);
    EXPECT_EQ(g.GetNumCargados(), 2);
    EXPECT_EQ(anterior->clave, ClaveSonido("PIST"));

    // Unloading drops the sounds but keeps the entries read from the list, so they can be loaded
    // again without another Init. Pointers obtained from GetSonido before this call must not be
    // used afterwards.
    g.DescargaSonidos();
    EXPECT_EQ(g.GetNumCargados(), 0);
    EXPECT_EQ(g.GetEntrada(ClaveSonido("PIST"))->numVariantes, 0);
    // Loads both variants at once, where GetSonido would also choose one of them.
    g.Precarga(ClaveSonido("PIST"));
    EXPECT_EQ(g.GetNumCargados(), 2);
}

TEST(GestorDatosSonido, VarianteQueFaltaDejaSuHuecoAlFinal) {
    EntornoSonido e;
    // FALTA has no file. The variants that do load are packed to the front, giving A, C and null,
    // while the count stays at 3. The choice can therefore land on the empty slot, and GetSonido
    // then returns null.
    ASSERT_TRUE(e.EscribeTexto("DATA/SONIDOS/SONIDOS.LIS", "* TRES A FALTA C\r\n"));
    ASSERT_TRUE(e.EscribeWAVSonidos("A.WAV", Wav8Mono(22050, Patron(100))));
    ASSERT_TRUE(e.EscribeWAVSonidos("C.WAV", Wav8Mono(22050, Patron(300))));
    GestorDatosSonido g;
    ASSERT_EQ(g.Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\"), 0);
    int nulos = 0;
    for (int i = 0; i < 60; i++) {
        const SonidoCargado* s = g.GetSonido(ClaveSonido("TRES"));
        if (!s) nulos++;
    }
    const EntradaListaSonidos* t = g.GetEntrada(ClaveSonido("TRES"));
    ASSERT_EQ(t->numVariantes, 3);
    EXPECT_EQ(t->variantes[0]->longitud, 100);
    EXPECT_EQ(t->variantes[1]->longitud, 300);
    EXPECT_EQ(t->variantes[2], nullptr);
    EXPECT_GT(nulos, 0);
    EXPECT_EQ(g.GetNumCargados(), 2);
}
