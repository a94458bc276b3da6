// The bone-trace table: fixed capacity per frame, cleared each frame, freed with the mission.
#include "Juego/Mundo/TablaTrazasHuesos.h"

#include <gtest/gtest.h>

namespace {

TEST(TablaTrazasHuesosTest, QuinientosPorFrameYVaciaAlLimpiar) {
    ASSERT_EQ(TablaTrazasHuesos::Init(), 0);
    TrazaHueso t;
    t.tipo = 1;
    for (int32_t i = 0; i < 500; i++) {
        t.a[0] = float(i);
        ASSERT_EQ(TablaTrazasHuesos::Add(&t), 0) << i;
    }
    EXPECT_EQ(TablaTrazasHuesos::Add(&t), 1);
    EXPECT_EQ(TablaTrazasHuesos::GetNum(), 500u);
    ASSERT_NE(TablaTrazasHuesos::Get(499), nullptr);
    EXPECT_FLOAT_EQ(TablaTrazasHuesos::Get(499)->a[0], 499);
    EXPECT_EQ(TablaTrazasHuesos::Get(500), nullptr);
    EXPECT_EQ(TablaTrazasHuesos::Get(0)->color[2], 255);
    TablaTrazasHuesos::Clear();
    EXPECT_EQ(TablaTrazasHuesos::Get(0), nullptr);
    EXPECT_EQ(TablaTrazasHuesos::Add(nullptr), 1);
    // A second creation starts over; after freeing nothing is taken.
    EXPECT_EQ(TablaTrazasHuesos::Add(&t), 0);
    ASSERT_EQ(TablaTrazasHuesos::Init(), 0);
    EXPECT_EQ(TablaTrazasHuesos::GetNum(), 0u);
    TablaTrazasHuesos::Free();
    EXPECT_EQ(TablaTrazasHuesos::GetCapacidad(), 0u);
    EXPECT_EQ(TablaTrazasHuesos::Add(&t), 1);
}

} // namespace
