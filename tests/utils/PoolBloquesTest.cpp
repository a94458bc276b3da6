// Block pools: hand-out order, LIFO reuse, chunk growth and compaction.
#include "utils/ListaEnlazada.h"
#include "utils/PoolBloques.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(PoolBloques, ChunkNuevoEnOrdenDeDireccionYReusoUltimoEnSalirPrimero) {
    PoolBloques pool;
    ASSERT_EQ(pool.Init(16, 10), 0);
    auto* a = static_cast<uint8_t*>(pool.Alloc());
    auto* b = static_cast<uint8_t*>(pool.Alloc());
    auto* c = static_cast<uint8_t*>(pool.Alloc());
    // A new chunk is handed out in ascending addresses, one element size apart.
    EXPECT_EQ(b, a + 16);
    EXPECT_EQ(c, b + 16);
    pool.Free(a);
    pool.Free(b);
    pool.Free(nullptr);
    // The last block freed is the first reused. Once both are taken again, the pool goes on with
    // the untouched block after c.
    EXPECT_EQ(pool.Alloc(), b);
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.Alloc(), c + 16);
}

TEST(PoolBloques, ElSiguienteTrasUnChunkLlenoAbreOtro) {
    PoolBloques pool;
    ASSERT_EQ(pool.Init(12, 4000), 0);
    for (int i = 0; i < 4000; i++) ASSERT_NE(pool.Alloc(), nullptr);
    // Filling the last slot must not open a chunk in advance; that waits for the next request.
    EXPECT_EQ(pool.CuentaChunks(), 1);
    void* e = pool.Alloc();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pool.CuentaChunks(), 2);
    PoolBloques::Chunk* ch = pool.FindChunk(e);
    ASSERT_NE(ch, nullptr);
    // The first element of the new chunk has index 0 in it.
    EXPECT_EQ(pool.GetIndiceEnChunk(ch, e), 0);
}

TEST(PoolBloques, BusquedasEnPoolSinIniciarODeDireccionAjena) {
    PoolBloques pool;
    int local = 0;
    EXPECT_EQ(pool.FindChunk(&local), nullptr);
    EXPECT_FALSE(pool.Contains(&local));
    // A pool without Init gives null instead of a block.
    EXPECT_EQ(pool.Alloc(), nullptr);
    ASSERT_EQ(pool.Init(8, 4), 0);
    void* e = pool.Alloc();
    EXPECT_TRUE(pool.Contains(e));
    EXPECT_FALSE(pool.Contains(&local));
    pool.FreeAll();
    EXPECT_FALSE(pool.IsIniciado());
    // The pointer is used here just as an address to look up; its memory is gone after FreeAll.
    EXPECT_FALSE(pool.Contains(e));
}

namespace {
// A pool of four 8-byte elements per chunk with two full chunks.
std::vector<void*> DosChunksLlenos(PoolBloques& pool) {
    EXPECT_EQ(pool.Init(8, 4), 0);
    std::vector<void*> e;
    // Elements are stored in hand-out order, so indices 0 to 3 lie in the older chunk and 4 to 7
    // in the newer one. The tests below rely on this.
    for (int i = 0; i < 8; i++) e.push_back(pool.Alloc());
    EXPECT_EQ(pool.CuentaChunks(), 2);
    return e;
}
} // namespace

TEST(PoolBloques, CompactarDevuelveElChunkNuevoYGuardaElMasViejo) {
    PoolBloques pool;
    std::vector<void*> e = DosChunksLlenos(pool);
    for (void* p : e) pool.Free(p);
    pool.Compact();
    EXPECT_EQ(pool.CuentaChunks(), 1);
    // The free list now holds exactly the oldest chunk's four elements.
    std::set<void*> viejos(e.begin(), e.begin() + 4);
    // Compaction promises no order for the free list, so the blocks are checked as members of a
    // set.
    for (int i = 0; i < 4; i++) EXPECT_EQ(viejos.count(pool.Alloc()), 1u) << i;
    EXPECT_EQ(pool.CuentaChunks(), 1);
    // The kept chunk is used up after four elements, and the fifth needs a new one.
    pool.Alloc();
    EXPECT_EQ(pool.CuentaChunks(), 2);
}

TEST(PoolBloques, CompactarNoTocaChunksConElementosEnUso) {
    PoolBloques pool;
    std::vector<void*> e = DosChunksLlenos(pool);
    // One element of each chunk stays in use.
    for (int i : {0, 1, 2, 4, 5, 6}) pool.Free(e[size_t(i)]);
    // Elements 3 and 7 are still in use, one in each chunk, so neither chunk can be released.
    pool.Compact();
    EXPECT_EQ(pool.CuentaChunks(), 2);
    std::set<void*> libres;
    for (int i = 0; i < 6; i++) libres.insert(pool.Alloc());
    // The six freed blocks come back once each. Seeing 3 or 7 here would mean handing out memory
    // still in use.
    EXPECT_EQ(libres, (std::set<void*>{e[0], e[1], e[2], e[4], e[5], e[6]}));
}

TEST(PoolBloques, CompactarSueltaElChunkActualSiTodoLoDadoEstaLibre) {
    PoolBloques pool;
    ASSERT_EQ(pool.Init(8, 4), 0);
    std::vector<void*> e;
    for (int i = 0; i < 5; i++) e.push_back(pool.Alloc());
    ASSERT_EQ(pool.CuentaChunks(), 2);
    // The second chunk has handed out just this element; its other three slots were never given.
    // With it free, the chunk can go even though it is the one being filled.
    pool.Free(e[4]);
    pool.Compact();
    EXPECT_EQ(pool.CuentaChunks(), 1);
    EXPECT_FALSE(pool.Contains(e[4]));
    // Nothing is free in the oldest chunk: the next element opens a new one.
    void* n = pool.Alloc();
    EXPECT_EQ(pool.CuentaChunks(), 2);
    EXPECT_TRUE(pool.Contains(n));
}

TEST(PoolBloques, CompactarDescartaElementosAjenosDeLaListaLibre) {
    PoolBloques pool;
    ASSERT_EQ(pool.Init(8, 4), 0);
    void* a = pool.Alloc();
    alignas(8) uint8_t ajeno[8];
    // This puts a block from outside the pool on the free list, ahead of a, without checking where
    // it belongs.
    pool.FreeUnchecked(ajeno);
    pool.Free(a);
    pool.Compact();
    EXPECT_EQ(pool.Alloc(), a);
    // Eight more requests use the three slots left in the first chunk and then go through new
    // ones, so a leftover foreign block would turn up.
    for (int i = 0; i < 8; i++) EXPECT_NE(pool.Alloc(), static_cast<void*>(ajeno));
}

TEST(PoolBloques, LosSietePoolsGlobales) {
    struct Caso {
        int pool;
        size_t minimo;
        int32_t porChunk;
    };
    const Caso casos[] = {
        {1, sizeof(NodoLista), 4000},
        {2, sizeof(NodoValor<8>), 4000},
        {3, 24, 200},
        {4, sizeof(NodoValor<12>), 200},
        {5, 72, 100},
        {6, 56, 100},
        {7, 28, 100},
    };
    EXPECT_EQ(InitPoolsBloques(), 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pool);
        PoolBloques& p = GetPoolGlobal(c.pool);
        EXPECT_TRUE(p.IsIniciado());
        // The size may be rounded up from what was asked. With 8-byte pointers, the 28 of pool 7
        // must become at least 32 to pass the alignment check below.
        EXPECT_GE(size_t(p.GetTamanoElemento()), c.minimo);
        EXPECT_EQ(p.GetTamanoElemento() % int32_t(alignof(void*)), 0);
        EXPECT_EQ(p.GetElementosPorChunk(), c.porChunk);
    }
}
