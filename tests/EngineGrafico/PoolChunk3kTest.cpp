// The 3,500-byte block pool: stack order, a full pool, and the global pool's size from the options.
#include "EngineGrafico/PoolChunk3k.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <set>

TEST(PoolChunk3k, EntregaNBloquesYLuegoNulo) {
    PoolChunk3k pool;
    ASSERT_TRUE(pool.Init(3));
    uint8_t* a = pool.Pide();
    uint8_t* b = pool.Pide();
    uint8_t* c = pool.Pide();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b - a, PoolChunk3k::kTamanoBloque) << "the first block of the memory comes first";
    EXPECT_EQ(c - b, PoolChunk3k::kTamanoBloque);
    EXPECT_EQ(pool.Pide(), nullptr);

    // The block given back is exactly the next one handed out.
    pool.Libera(b);
    EXPECT_EQ(pool.Pide(), b);
    EXPECT_EQ(pool.GetLibres(), 0);
}

TEST(PoolChunk3k, DevolverAUnPoolLlenoOAjenoNoCambiaNada) {
    PoolChunk3k pool;
    ASSERT_TRUE(pool.Init(2));
    uint8_t* a = pool.Pide();
    pool.Libera(a);
    EXPECT_EQ(pool.GetLibres(), 2);
    pool.Libera(a); // a second give-back into a full pool
    EXPECT_EQ(pool.GetLibres(), 2);

    uint8_t ajeno[PoolChunk3k::kTamanoBloque];
    // One block is taken out first, so the pool has room and the refusals below depend on the
    // address alone. The address a + 1 is inside the pool's memory but is not the start of a
    // block.
    pool.Pide();
    pool.Libera(ajeno);
    pool.Libera(a + 1);
    EXPECT_EQ(pool.GetLibres(), 1) << "only this pool's block starts go back";
}

TEST(PoolChunk3k, DevolverDosVecesElMismoBloqueNoLoEntregaDosVeces) {
    PoolChunk3k pool;
    ASSERT_TRUE(pool.Init(3));
    uint8_t* a = pool.Pide();
    uint8_t* b = pool.Pide();
    pool.Libera(a);
    pool.Libera(a); // the pool is not full: only the free mark refuses it
    EXPECT_EQ(pool.GetLibres(), 2);
    // The set starts with b, which is still out. The loop drains the two free blocks, and insert
    // reports false if an address comes up twice.
    std::set<uint8_t*> entregados{b};
    for (uint8_t* p = pool.Pide(); p; p = pool.Pide()) EXPECT_TRUE(entregados.insert(p).second);
    EXPECT_EQ(entregados.size(), 3u) << "every block handed out once";
    // Handing a block out must clear its free mark, or this return would be refused like the
    // second one of a.
    pool.Libera(b);
    EXPECT_EQ(pool.Pide(), b) << "a block handed out again can be given back again";
}

TEST(PoolChunk3k, CeroBloquesNoInicia) {
    PoolChunk3k pool;
    EXPECT_FALSE(pool.Init(0));
    EXPECT_EQ(pool.Pide(), nullptr);
    // A failed Init does not spoil the object: it can be started afterwards with a valid size.
    ASSERT_TRUE(pool.Init(1));
    EXPECT_FALSE(pool.Init(0)) << "a new size frees the previous pool";
    EXPECT_FALSE(pool.IsIniciado());
}

TEST(PoolChunk3k, ElGlobalTomaMegacacheYSeCreaUnaVez) {
    Opciones opciones;
    opciones.megaCache = 7;
    // The size is read from the options when the pool is created, so they must be set before the
    // first GetPoolChunk3k.
    g_Opciones = &opciones;
    PoolChunk3k* p = GetPoolChunk3k();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetCapacidad(), 7);
    opciones.megaCache = 9;
    EXPECT_EQ(GetPoolChunk3k(), p);
    EXPECT_EQ(p->GetCapacidad(), 7);
    DestruyePoolChunk3k();
    EXPECT_EQ(GetPoolChunk3k()->GetCapacidad(), 9) << "destroyed, the next use makes a new one";
    // The pool is shared by the whole program and the options are a local, so both are dropped
    // before the test ends.
    DestruyePoolChunk3k();
    g_Opciones = nullptr;
}
