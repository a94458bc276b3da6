// Command-line parsing and switch look-up.
#include "utils/OpcionesLinea.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Parses whole command lines and looks the switches up again, as a raw value or split into words.
// Parse cuts the line into pairs of switch and value; FindOpcion and Existe find a pair by name
// without regard to case, and GetValores and GetValorUnico copy its words into the caller's
// buffers. The tests cover where a switch begins and ends, what quotes protect, how long texts are
// cut, and when the list refuses new entries.
TEST(OpcionesLinea, TablaDeLineas) {
    struct Caso {
        const char* linea;
        const char* nombre;
        bool existe;
        const char* valor;
    };
    // Text before the first switch is dropped, and blanks around a value are trimmed. A switch
    // without a value is still found, with empty text. In "-NoDraw-Warp M02" the second dash ends
    // the name but starts no switch, so NODRAW gets "Warp M02". When a switch is repeated, the
    // first one answers.
    const Caso casos[] = {
        {"kstv2 -Warp M01", "WARP", true, "M01"},
        {"kstv2 -warp M01", "Warp", true, "M01"},
        {"-FXFile    DATA\\FX\\OTRO.GRL   ", "fxfile", true, "DATA\\FX\\OTRO.GRL"},
        {"-NoDraw -NoLimitedFps", "NOLIMITEDFPS", true, ""},
        {"-NoDraw-Warp M02", "NODRAW", true, "Warp M02"},
        {"programa sin guiones", "PROGRAMA", false, nullptr},
        {"", "NOCONSOLE", false, nullptr},
        {"-Warp A -Warp B", "WARP", true, "A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linea);
        OpcionesLinea o;
        o.Parse(c.linea);
        const OpcionLinea* par = o.FindOpcion(c.nombre);
        ASSERT_EQ(par != nullptr, c.existe);
        if (par) {
            EXPECT_STREQ(par->valor, c.valor);
        }
    }
}

// A switch's value is taken whole: only a '-' that begins a word starts a switch, and a quoted
// stretch keeps its blanks and may begin with '-'.
TEST(OpcionesLinea, ElValorSeTomaEntero) {
    struct Caso {
        const char* linea;
        const char* nombre;
        std::vector<std::string> palabras; // empty: the switch has no value
        bool existe = true;
    };
    // Quotes change what counts as a word: "a -b" stays whole and its dash starts nothing, while
    // an empty pair of quotes gives one empty word instead of none. A quote left open takes the
    // rest of the line, so the -Warp after it is not a switch.
    const Caso casos[] = {
        {"-GrabaPartida sv-1/x.sav", "GrabaPartida", {"sv-1/x.sav"}},
        {"-Captura out-1.bmp -Ticks 10", "Captura", {"out-1.bmp"}},
        {"-Captura out-1.bmp -Ticks 10", "Ticks", {"10"}},
        {"-Warp PUERTO -Ticks 10 -GrabaPartida /tmp/run-1/a-b/c.sav", "GrabaPartida", {"/tmp/run-1/a-b/c.sav"}},
        {"-FXFile DATA\\FX\\FX-NOCHE.GRL", "FXFile", {"DATA\\FX\\FX-NOCHE.GRL"}},
        {"-Em a-b c-d", "Em", {"a-b", "c-d"}},
        // A word beginning with '-' is the next switch, even a negative number...
        {"-Ticks -5", "Ticks", {}},
        {"-Ticks -5", "5", {}},
        // ...unless it is quoted.
        {"-Ticks \"-5\"", "Ticks", {"-5"}},
        {"-Em \"a -b\" c", "Em", {"a -b", "c"}},
        {"-GrabaPartida \"/tmp/mis partidas/a.sav\"", "GrabaPartida", {"/tmp/mis partidas/a.sav"}},
        {"-Rolling \"\"", "Rolling", {""}},
        {"-Em \"sin cerrar -Warp X", "Em", {"sin cerrar -Warp X"}},
        {"-Em \"sin cerrar -Warp X", "Warp", {}, false},
        // Tabs separate like blanks.
        {"-Warp\tM01\t-NoDraw", "Warp", {"M01"}},
        {"-Warp\tM01\t-NoDraw", "NoDraw", {}},
        // The forms the program has always read.
        {"C:\\KSTV2\\kstv2.exe -Warp M01 -NoLimitedFps", "Warp", {"M01"}},
        {"-NOCONSOLE -Rolling demo.rec", "Rolling", {"demo.rec"}},
        {"-playername Ana -host", "playername", {"Ana"}},
        {"-NoDraw-Warp M02", "NoDraw", {"Warp", "M02"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.linea) + " / " + c.nombre);
        OpcionesLinea o;
        o.Parse(c.linea);
        ASSERT_EQ(o.Existe(c.nombre), c.existe);
        char b[3][64] = {};
        char* buffers[3] = {b[0], b[1], b[2]};
        const int tamanos[3] = {64, 64, 64};
        int palabras = -1;
        o.GetValores(c.nombre, palabras, 3, buffers, tamanos);
        // Each row that was filled becomes one string, so the comparison covers the number of
        // words as well as their text.
        std::vector<std::string> leidas(b, b + palabras);
        EXPECT_EQ(leidas, c.palabras);
    }
}

TEST(OpcionesLinea, ArgumentosConBlancosSiguenSiendoUnaPalabra) {
    char prog[] = "kstv2", s1[] = "-GrabaPartida", v1[] = "/tmp/mis partidas/run-1.sav", s2[] = "-Warp",
         v2[] = "PUERTO";
    char* argv[] = {prog, s1, v1, s2, v2};
    OpcionesLinea o;
    // UneArgumentos has to protect the blank in the path when it joins the arguments into one
    // line. Otherwise the path would split into "/tmp/mis" and "partidas/run-1.sav", and
    // GetValorUnico refuses a value of two words.
    o.Parse(UneArgumentos(5, argv).c_str());
    char v[64];
    ASSERT_TRUE(o.GetValorUnico("GrabaPartida", v, sizeof v));
    EXPECT_STREQ(v, "/tmp/mis partidas/run-1.sav");
    ASSERT_TRUE(o.GetValorUnico("Warp", v, sizeof v));
    EXPECT_STREQ(v, "PUERTO");
}

TEST(OpcionesLinea, ValoresPorPalabras) {
    OpcionesLinea o;
    o.Parse("-Em a b -Rolling -Warp mision_muy_larga");
    char uno[8] = "x";
    char* buffers[1] = {uno};
    int tamanos[1] = {sizeof uno};
    int palabras = -1;
    // The result is 0 because the switch exists. The count is of words stored, not words present:
    // "a b" with one buffer gives 1.
    EXPECT_EQ(o.GetValores("Em", palabras, 1, buffers, tamanos), 0);
    EXPECT_EQ(palabras, 1);
    EXPECT_STREQ(uno, "a");
    // A switch without words and an absent switch both count 0; only the returned value, 0 or 1,
    // tells them apart.
    EXPECT_EQ(o.GetValores("Rolling", palabras, 1, buffers, tamanos), 0);
    EXPECT_EQ(palabras, 0);
    EXPECT_EQ(o.GetValores("Ausente", palabras, 1, buffers, tamanos), 1);
    EXPECT_EQ(palabras, 0);
    // One-value switches: none or several words are ignored; a long word is cut.
    char v[8];
    EXPECT_FALSE(o.GetValorUnico("Em", v, sizeof v));
    EXPECT_FALSE(o.GetValorUnico("Rolling", v, sizeof v));
    EXPECT_TRUE(o.GetValorUnico("Warp", v, sizeof v));
    // Eight bytes leave room for seven letters and the closing zero.
    EXPECT_STREQ(v, "mision_");
}

TEST(OpcionesLinea, BufferNuloNoTomaPalabra) {
    OpcionesLinea o;
    o.Parse("-Em a b c");
    char uno[4] = "", dos[4] = "", tres[4] = "-";
    // The null entry is passed over without using up a word, so "a" lands in the second place and
    // "b" in the third; "c" finds no buffer left and is not counted.
    char* buffers[3] = {nullptr, uno, dos};
    int tamanos[3] = {0, 4, 4};
    int palabras = 0;
    EXPECT_EQ(o.GetValores("EM", palabras, 3, buffers, tamanos), 0);
    EXPECT_EQ(palabras, 2);
    EXPECT_STREQ(uno, "a");
    EXPECT_STREQ(dos, "b");
    // When the words run out the remaining buffers are left alone.
    char* mas[3] = {uno, dos, tres};
    int tamanosMas[3] = {4, 4, 4};
    o.Parse("-Solo x");
    EXPECT_EQ(o.GetValores("solo", palabras, 3, mas, tamanosMas), 0);
    EXPECT_EQ(palabras, 1);
    // This "b" is left from the earlier call, since the single word of -Solo went to the first
    // buffer.
    EXPECT_STREQ(dos, "b");
    EXPECT_STREQ(tres, "-");
}

TEST(OpcionesLinea, NombresYValoresLargosSeCortanA255) {
    OpcionesLinea o;
    std::string linea = "-" + std::string(300, 'N') + " " + std::string(300, 'v');
    o.Parse(linea.c_str());
    // The stored name was cut to 255 letters, so it is found by a name of that length, here in
    // lower case.
    const OpcionLinea* par = o.FindOpcion(std::string(255, 'n').c_str());
    ASSERT_NE(par, nullptr);
    EXPECT_EQ(std::strlen(par->valor), 255u);
}

TEST(OpcionesLinea, NoSeAnadeMientrasSeRecorre) {
    OpcionesLinea o;
    o.Parse("-A 1");
    {
        // While an iterator over the list is alive, AddOpcion adds nothing. The inner block exists
        // to destroy it before the next addition.
        IteradorLista<OpcionLinea*> it(o.GetLista());
        o.AddOpcion("B", "2");
    }
    EXPECT_EQ(o.FindOpcion("B"), nullptr);
    // Added by hand, a pair is tidied as well: the name is kept in capitals and the value loses
    // its outer blanks.
    o.AddOpcion("b", " 2 ");
    ASSERT_NE(o.FindOpcion("B"), nullptr);
    EXPECT_STREQ(o.FindOpcion("B")->valor, "2");
    EXPECT_STREQ(o.FindOpcion("B")->nombre, "B");
}
