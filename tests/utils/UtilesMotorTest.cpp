// Bit helpers and the binary-angle constants.
#include "utils/UtilesMotor.h"

#include <gtest/gtest.h>

TEST(UtilesMotor, Bits) {
    struct Caso {
        uint32_t valor;
        int indice, cuenta;
    };
    // Zero has no lowest bit, and its index is 32, one past the top bit. 6 is binary 110: lowest
    // bit at index 1, two bits set.
    const Caso casos[] = {{0, 32, 0}, {0x80000000u, 31, 1}, {6, 1, 2}, {0xFFFFFFFFu, 0, 32}, {1, 0, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(IndiceBitMasBajo(c.valor), c.indice);
        EXPECT_EQ(CuentaBits(c.valor), c.cuenta);
    }
    char texto[4] = "abc";
    // The text is emptied in place and the same pointer comes back.
    EXPECT_EQ(VaciaCadena(texto), texto);
    EXPECT_STREQ(texto, "");
}

TEST(UtilesMotor, AngulosTruncados) {
    struct Caso {
        uint32_t angulo, esperado;
    };
    // A full turn is 2^32 and fractions are cut, not rounded: 10 degrees is 2^32 / 36 =
    // 119304647.1, stored as 0x071C71C7. Rounding would make ANGULO_60 end in AB.
    const Caso casos[] = {
        {ANGULO_0, 0x00000000u},   {ANGULO_10, 0x071C71C7u},  {ANGULO_20, 0x0E38E38Eu},  {ANGULO_30, 0x15555555u},
        {ANGULO_45, 0x20000000u},  {ANGULO_60, 0x2AAAAAAAu},  {ANGULO_90, 0x40000000u},  {ANGULO_120, 0x55555555u},
        {ANGULO_135, 0x60000000u}, {ANGULO_180, 0x80000000u}, {ANGULO_225, 0xA0000000u}, {ANGULO_270, 0xC0000000u},
        {ANGULO_315, 0xE0000000u},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.angulo, c.esperado) << std::hex << c.esperado;
}
