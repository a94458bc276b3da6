// The allocator and the timing base.
#include "utils/Memoria.h"

#include "utils/PoolBloques.h"

#include <gtest/gtest.h>

// Checks that a zero-byte request still yields a pointer to free, that freeing null is accepted,
// and that InitBase and FreeBase turn the base and pools 1 to 7 on and off together.
TEST(Memoria, InitBaseYFreeBase) {
    FreeMemoria(nullptr);
    void* p = AllocMemoria(0);
    EXPECT_NE(p, nullptr);
    FreeMemoria(p);
    ASSERT_EQ(InitBase(), 0);
    EXPECT_TRUE(IsBaseIniciada());
    EXPECT_GT(g_MilisegundosPorCuenta, 0.0f);
    for (int i = 1; i <= 7; i++) EXPECT_TRUE(PoolGlobalIniciado(i)) << i;
    FreeBase();
    EXPECT_FALSE(IsBaseIniciada());
    for (int i = 1; i <= 7; i++) EXPECT_FALSE(PoolGlobalIniciado(i)) << i;
    FreeBase();
}
