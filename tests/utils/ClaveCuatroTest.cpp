#include "utils/ClaveCuatro.h"

#include <gtest/gtest.h>

// The first character lands in the high byte; characters past 127 are taken as bytes, not
// sign-extended over their neighbours.
TEST(ClaveCuatro, PrimerCaracterEnElByteAlto) {
    static_assert(ClaveCuatro("SCHZ") == 0x5343485A);
    EXPECT_EQ(ClaveCuatro("ABCD"), 0x41424344);
    EXPECT_EQ(ClaveCuatro("\xFF"
                          "ABC"),
              int32_t(0xFF414243u));
    EXPECT_EQ(ClaveCuatro("A\x80\x80Z"), int32_t(0x4180805Au));
}
