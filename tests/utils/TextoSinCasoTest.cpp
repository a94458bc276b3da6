// The one case-blind compare and the one form of archive names.
#include "utils/TextoSinCaso.h"

#include <gtest/gtest.h>

TEST(TextoSinCaso, ComparaSoloLetrasAsciiSinCaso) {
    struct Caso {
        const char* a;
        const char* b;
        bool igual;
    };
    const Caso casos[] = {
        {"DATA\\Str\\global.STR", "data\\STR\\GLOBAL.str", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"abcd", "abc", false},
        // Only letters fold: these differ by the case bit but are not letters.
        {"[", "{", false},
        {"@", "`", false},
        {"_", "\x7f", false},
        // Bytes above ASCII (Windows-1252 letters) are compared as they are.
        {"\xe9", "\xc9", false},
        {"\xe9", "\xe9", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(IgualTextoSinCaso(c.a, c.b), c.igual);
        EXPECT_EQ(IgualTextoSinCaso(c.b, c.a), c.igual);
    }
    EXPECT_TRUE(IgualTextoSinCaso(nullptr, nullptr));
    EXPECT_FALSE(IgualTextoSinCaso("a", nullptr));
    EXPECT_FALSE(IgualTextoSinCaso(nullptr, "a"));
}

TEST(TextoSinCaso, CampoDeAnchoFijoYPrefijo) {
    // A 32-byte name field need not end in a zero: the compare stops at the width.
    const char campo[32] = {'P', 'A', 'L', 'E', 'T', 'A', 'P', 'A', 'L', 'E', 'T', 'A', 'P', 'A', 'L', 'E',
                            'T', 'A', 'P', 'A', 'L', 'E', 'T', 'A', 'P', 'A', 'L', 'E', 'T', 'A', 'X', 'Y'};
    EXPECT_TRUE(IgualTextoSinCaso(campo, "paletapaletapaletapaletapaletaxyz", 32));
    EXPECT_FALSE(IgualTextoSinCaso(campo, "paletapaletapaletapaletapaletaxz", 32));
    EXPECT_TRUE(IgualTextoSinCaso("fx", "FX\0basura", 32));
    EXPECT_FALSE(IgualTextoSinCaso("fx", "FXa", 32));

    EXPECT_TRUE(EmpiezaTextoSinCaso("float  VELOCIDAD", "FLOAT"));
    EXPECT_TRUE(EmpiezaTextoSinCaso("Int", "INT"));
    EXPECT_FALSE(EmpiezaTextoSinCaso("IN", "INT"));
    EXPECT_TRUE(EmpiezaTextoSinCaso("", ""));
}

TEST(TextoSinCaso, NombreDeArchivoEnMayusculas) {
    EXPECT_EQ(NombreArchivo("data\\Sonidos\\disparo.wav"), "DATA\\SONIDOS\\DISPARO.WAV");
    EXPECT_EQ(NombreArchivo("a_b-1[2]{3}"), "A_B-1[2]{3}");
    EXPECT_EQ(NombreArchivo("caf\xe9"), "CAF\xe9");
    EXPECT_EQ(NombreArchivo(nullptr), "");
}
