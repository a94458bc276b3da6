// Collections: the cursor holds an outer lock and a list cursor and gives both back.
#include "utils/Coleccion.h"

#include <gtest/gtest.h>

TEST(CColeccion, ElCursorBloqueaFueraYDentro) {
    CColeccion<int> c;
    ASSERT_TRUE(c.Add(1));
    ASSERT_TRUE(c.Add(2));
    {
        // Creating the cursor takes both locks and leaving the scope returns them. While they are
        // held Add is refused, but the cursor itself may delete and then stands on the next
        // element.
        IteradorColeccion<int> it(c);
        EXPECT_EQ(c.GetBloqueos(), 1);
        EXPECT_EQ(c.GetLista().GetBloqueos(), 1);
        EXPECT_FALSE(c.Add(3));
        EXPECT_EQ(it.Get(), 1);
        EXPECT_TRUE(it.BorraActual());
        EXPECT_EQ(it.Get(), 2);
    }
    EXPECT_EQ(c.GetBloqueos(), 0);
    EXPECT_EQ(c.GetLista().GetBloqueos(), 0);
    EXPECT_TRUE(c.Add(3));
    EXPECT_EQ(c.GetNumElementos(), 2);
}

TEST(CColeccion, VaciarConUnCursorActivo) {
    CColeccion<int> c;
    ASSERT_TRUE(c.Add(1));
    IteradorColeccion<int> viejo(c);
    c.Vacia();
    EXPECT_EQ(c.GetBloqueos(), 0);
    EXPECT_TRUE(c.Add(2));
    IteradorColeccion<int> nuevo(c);
    // Vacia already cancelled this cursor's lock, so releasing it must not take away the one held
    // by nuevo.
    viejo.Release();
    EXPECT_EQ(c.GetBloqueos(), 1);
    nuevo.Release();
    EXPECT_EQ(c.GetBloqueos(), 0);
}
