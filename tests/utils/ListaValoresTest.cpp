// Value lists: records copied into nodes of pool 2 (8 bytes) or pool 4 (12 bytes).
#include "utils/ListaValores.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Two 32-bit values make 8 bytes, and the size of the record decides which pool its nodes come
// from.
struct Par {
    int32_t a, b;
};
struct Trio {
    int32_t a, b, c;
};
} // namespace

TEST(ListaValores, CadaTamanoEnSuPoolYCopiaPorValor) {
    ListaValores<Par> pares;
    ListaValores<Trio> trios;
    EXPECT_EQ(pares.GetNumeroPool(), POOL_VALORES8);
    EXPECT_EQ(trios.GetNumeroPool(), POOL_VALORES12);
    Par p{1, 2};
    ASSERT_TRUE(pares.Add(p));
    // Changing the original after Add must not reach the list, which holds its own copy.
    p.a = 99;
    ASSERT_TRUE(trios.Add(Trio{4, 5, 6}));
    EXPECT_TRUE(GetPoolGlobal(POOL_VALORES8).Contains(pares.GetPrimerNodo()));
    EXPECT_TRUE(GetPoolGlobal(POOL_VALORES12).Contains(trios.GetPrimerNodo()));
    EXPECT_EQ(ListaValores<Par>::GetValor(pares.GetPrimerNodo()).a, 1);
    Trio t{};
    // The record is copied out to t, so it stays usable after its node has left the list.
    EXPECT_TRUE(trios.PopUltimo(&t));
    EXPECT_EQ(t.c, 6);
    EXPECT_TRUE(trios.IsVacia());
}

TEST(ListaValores, CursorConLasMismasReglas) {
    ListaValores<Par> l;
    for (int i = 0; i < 3; i++) ASSERT_TRUE(l.Add(Par{i, i * 10}));
    std::vector<int32_t> vistos;
    {
        IteradorValores<Par> it(l);
        EXPECT_FALSE(l.Add(Par{7, 7}));
        // Deletes {0, 0} and moves on to {1, 10}. The record inserted next goes before the current
        // one, where the cursor has already passed, so the walk sees only 10 and 20.
        EXPECT_TRUE(it.BorraActual());
        EXPECT_TRUE(it.InsertaActual(Par{5, 50}));
        for (; !it.IsFin(); it.Next()) vistos.push_back(it.Get().b);
    }
    EXPECT_EQ(vistos, (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(l.GetNumElementos(), 3);
    // Find compares the contents of the records, so a newly built equal value finds the stored
    // one.
    EXPECT_NE(l.Find(Par{5, 50}), nullptr);
    EXPECT_EQ(l.Find(Par{0, 0}), nullptr);
    l.Vacia();
    EXPECT_TRUE(l.Add(Par{1, 1}));
}
