// Object lists: elements built in their own heap nodes and destroyed with them.
#include "utils/ListaEnlazadaObj.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Number of Objeto instances alive: the constructor adds one and the destructor takes one away, so
// a leaked or doubly destroyed element shows as a wrong count.
int g_vivos = 0;
struct Objeto {
    explicit Objeto(std::string n) : nombre(std::move(n)) { g_vivos++; }
    ~Objeto() { g_vivos--; }
    std::string nombre;
};
} // namespace

TEST(ListaEnlazadaObj, ElementosEnSuNodoYDestruidosAlVaciar) {
    g_vivos = 0;
    {
        ListaEnlazadaObj<Objeto> l;
        Objeto* a = l.Add("uno");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(l.AddCabeza("cero"), nullptr);
        ASSERT_NE(l.Add("dos"), nullptr);
        EXPECT_EQ(g_vivos, 3);
        // The nodes of this list do not come from the shared node pool.
        EXPECT_FALSE(GetPoolGlobal(POOL_NODOS).Contains(l.GetPrimerNodo()));
        EXPECT_EQ(l.GetPrimero()->nombre, "cero");
        {
            IteradorListaObj<Objeto> it(l);
            // A cursor is active, so Add is refused with null.
            EXPECT_EQ(l.Add("tres"), nullptr);
            it.Next();
            EXPECT_EQ(it.Get(), a);
            // Removing the current element destroys it and moves the cursor on to "dos".
            EXPECT_TRUE(it.BorraActual());
            EXPECT_EQ(it.Get()->nombre, "dos");
        }
        EXPECT_EQ(g_vivos, 2);
        l.Vacia();
        EXPECT_EQ(g_vivos, 0);
        // Left in the list on purpose: its destructor has to destroy it for the count to be 0
        // after the block.
        ASSERT_NE(l.Add("otra"), nullptr);
    }
    EXPECT_EQ(g_vivos, 0);
}
