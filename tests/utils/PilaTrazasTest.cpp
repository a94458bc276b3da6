// The overlay identifier stack.
#include "utils/PilaTrazas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Lists the identifiers from the bottom of the stack to the top.
std::vector<int> Contenido(PilaTrazas& p) {
    std::vector<int> v;
    for (IteradorLista<uint8_t> it(p.GetLista()); !it.IsFin(); it.Next()) v.push_back(it.Get());
    return v;
}
} // namespace

TEST(PilaTrazas, CimaYBorradoDelKesimo) {
    PilaTrazas p;
    EXPECT_TRUE(p.IsTopVacio());
    for (uint8_t v : {3, 5, 3, 7, 3}) ASSERT_TRUE(p.Push(v));
    EXPECT_EQ(p.GetTop(), 3);
    // Removes one occurrence of the value, counted from 0 at the bottom: index 1 is the middle 3.
    p.Find(3, 1);
    EXPECT_EQ(Contenido(p), (std::vector<int>{3, 5, 7, 3}));
    // An absent value or an index past the last occurrence changes nothing.
    p.Find(9, 0);
    p.Find(3, 2);
    p.Find(3, 10);
    EXPECT_EQ(p.GetNumElementos(), 4);
    p.Find(3, 1);
    EXPECT_EQ(Contenido(p), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(p.GetTop(), 7);
    ASSERT_TRUE(p.Push(0));
    // An identifier of 0 on top reads as an empty top, even though it was pushed.
    EXPECT_TRUE(p.IsTopVacio());
}

TEST(PilaTrazas, NoSeApilaMientrasSeRecorre) {
    PilaTrazas p;
    ASSERT_TRUE(p.Push(1));
    IteradorLista<uint8_t> it(p.GetLista());
    // A live iterator blocks pushes until it is released.
    EXPECT_FALSE(p.Push(2));
    it.Release();
    EXPECT_TRUE(p.Push(2));
    EXPECT_EQ(&GetPilaTrazas(), &GetPilaTrazas());
}
