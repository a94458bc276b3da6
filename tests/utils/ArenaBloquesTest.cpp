// The block arena: blocks used by a load, reuse after a rewind, slot growth.
#include "utils/ArenaBloques.h"

#include <gtest/gtest.h>

#include <cstdint>

// Checks how the arena places requests in fixed-size blocks, reuses them after Reset, and refuses
// requests before Init, after Free or above the block size.
TEST(ArenaBloques, DiezPeticionesDeMilUsanTresBloquesYTrasResetNingunoNuevo) {
    ArenaBloques a;
    ASSERT_EQ(a.Init(500, 8), 0);
    EXPECT_EQ(a.GetTamanoBloque(), 4000);
    void* primera = nullptr;
    for (int tick = 0; tick < 2; tick++) {
        SCOPED_TRACE(tick);
        auto* anterior = static_cast<uint8_t*>(a.Alloc(1000));
        if (tick == 0) primera = anterior;
        EXPECT_EQ(anterior, primera);
        for (int i = 1; i < 10; i++) {
            auto* p = static_cast<uint8_t*>(a.Alloc(1000));
            ASSERT_NE(p, nullptr);
            // A 4000-byte block holds four requests, so numbers 4 and 8 open a new block and the
            // others follow their neighbour directly.
            if (i % 4 != 0) {
                EXPECT_EQ(p, anterior + 1000);
            }
            anterior = p;
        }
        EXPECT_EQ(a.CuentaBloques(), 3);
        a.Reset();
    }
}

TEST(ArenaBloques, CreceDeTresEnTresHuecosYRechazaLoQueNoCabe) {
    ArenaBloques a;
    EXPECT_EQ(a.Alloc(8), nullptr);
    ASSERT_EQ(a.Init(10, 10), 0);
    // Blocks are 10 * 10 = 100 bytes, so 101 can never fit, while each request of 100 below fills
    // one block.
    EXPECT_EQ(a.Alloc(101), nullptr);
    for (int i = 0; i < 7; i++) ASSERT_NE(a.Alloc(100), nullptr);
    EXPECT_EQ(a.CuentaBloques(), 7);
    a.Free();
    EXPECT_EQ(a.Alloc(8), nullptr);
}
