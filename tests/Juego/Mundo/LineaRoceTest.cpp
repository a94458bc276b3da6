// Friction lines: derived fields and the saved block (a presence byte alone for an absent line,
// the 108-byte block after it for a present one).
#include "Juego/Mundo/LineaRoce.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LineaRoce, AusenteGrabaUnByteYPresenteElBloqueTras) {
    LineaRoce ausente;
    StreamGrabacionEscritura w(16, 16);
    ausente.Serializa(1, w);
    EXPECT_EQ(w.GetTamano(), 1);

    LineaRoce presente;
    const float a[3] = {10, 40, 2}, b[3] = {-20, 80, 5};
    presente.Init(a, b, LineaRoce::GIRO_ANTIHORARIO, 3);
    EXPECT_FLOAT_EQ(presente.delta[0], -30);
    EXPECT_FLOAT_EQ(presente.direccion[0], -0.6f);
    EXPECT_FLOAT_EQ(presente.direccion[1], 0.8f);
    EXPECT_EQ(presente.minX, -20);
    EXPECT_EQ(presente.maxY, 80);
    StreamGrabacionEscritura w2(16, 16);
    ASSERT_EQ(presente.Serializa(1, w2), 0);
    std::vector<uint8_t> bytes = BytesEscritos(w2);
    ASSERT_EQ(bytes.size(), size_t(1 + LineaRoce::kTamano));
    // The presence byte stands twice (alone, then as the block's first byte); padding is zero.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[2] | bytes[3] | bytes[4], 0);
    EXPECT_EQ(bytes[5], 2);       // the permitted turn
    EXPECT_EQ(bytes[1 + 104], 3); // the scenario index, last

    auto r = Lector(bytes);
    LineaRoce leida;
    leida.p0[0] = 99;
    ASSERT_EQ(leida.Serializa(0, *r), 0);
    StreamGrabacionEscritura w3(16, 16);
    leida.Serializa(1, w3);
    EXPECT_EQ(BytesEscritos(w3), bytes);

    // Loading an absent line clears what the object held; a cut block fails and clears it too.
    auto r2 = Lector(BytesEscritos(w));
    ASSERT_EQ(leida.Serializa(0, *r2), 0);
    EXPECT_EQ(leida.iniciada, 0);
    EXPECT_EQ(leida.p0[0], 0);
    bytes.resize(60);
    auto r3 = Lector(bytes);
    EXPECT_EQ(leida.Serializa(0, *r3), 1);
    EXPECT_EQ(leida.iniciada, 0);
}
