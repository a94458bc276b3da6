// The build stamp: a scrambled block gives its text, an unstamped one the red version line.
#include "Main/GestorAplicacion.h"
#include "Main/SelloVersion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SelloVersion, BloqueCifradoSeDescifraYSinSellarDaLaLineaRoja) {
    const char texto[] = "Kestrovan HD 1.2 build 340";
    uint8_t bloque[kTamanoSello];
    std::memset(bloque, kClaveSello, sizeof bloque); // scrambled zeros
    for (size_t i = 0; texto[i]; ++i) bloque[i] = uint8_t(texto[i]) ^ kClaveSello;
    char salida[kTamanoSello];
    ASSERT_NE(DescifraSello(bloque, salida), nullptr);
    EXPECT_STREQ(salida, texto);

    // A block without its terminating zero still gives a terminated text.
    std::memset(bloque, 'A' ^ kClaveSello, sizeof bloque);
    ASSERT_NE(DescifraSello(bloque, salida), nullptr);
    EXPECT_EQ(std::strlen(salida), size_t(kTamanoSello - 1));

    std::memset(bloque, '_', sizeof bloque);
    EXPECT_EQ(DescifraSello(bloque, salida), nullptr);

    // This build is not stamped: the plain line in red, ending in a blank.
    GestorAplicacion g;
    std::string s = g.GetSello();
    EXPECT_EQ(s.rfind("\t900[", 0), 0u);
    EXPECT_EQ(s.back(), ' ');
}
