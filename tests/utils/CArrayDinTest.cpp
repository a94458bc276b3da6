// Growable arrays: reservation, growth from the elements in use, owner label.
#include "utils/CArrayDin.h"

#include <gtest/gtest.h>

TEST(CArrayDin, ReservasYCrecimiento) {
    CArrayDin<int32_t> a;
    EXPECT_STREQ(a.GetUsuario(), "CArrayDin sin USER");
    EXPECT_FALSE(a.IsIniciado());
    // A step of 0 is raised to 1, so an array that starts without capacity can still grow.
    ASSERT_TRUE(a.Init(0, 0));
    EXPECT_EQ(a.GetCapacidad(), 0);
    EXPECT_EQ(a.GetPaso(), 1);
    EXPECT_EQ(a.AddElementos(0), -1);
    EXPECT_EQ(a.AddElementos(-2), -1);
    // A successful call returns the index of the first new element, here 0; a count of zero or
    // less gives -1.
    EXPECT_EQ(a.AddElementos(3), 0);
    EXPECT_EQ(a.GetCapacidad(), 3);
    EXPECT_EQ(a.GetNumElementos(), 3);
    for (int32_t i = 0; i < 3; i++) a[i] = i + 10;
    // Growth goes from 3 used to 3 + max(1, 1) = 4, and the earlier values must survive the move.
    EXPECT_EQ(a.AddElementos(1), 3);
    EXPECT_EQ(a.GetCapacidad(), 4);
    EXPECT_EQ(a[2], 12);
    EXPECT_EQ(a.GetItem(4), nullptr);
    EXPECT_EQ(a.GetItem(-1), nullptr);
    a.SetUsuario("Mundo");
    EXPECT_STREQ(a.GetUsuario(), "Mundo");
    a.Free();
    EXPECT_FALSE(a.IsIniciado());
    EXPECT_EQ(a.GetNumElementos(), 0);
}

TEST(CArrayDin, LaCapacidadNuevaCuentaDesdeLosUsados) {
    struct Caso {
        int32_t inicial, paso, pedidos, capacidad;
    };
    // Reserving within the capacity never grows; beyond it, count + max(step, n).
    const Caso casos[] = {{8, 4, 8, 8}, {2, 5, 3, 7}, {2, 5, 9, 9}, {0, 0, 1, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedidos);
        CArrayDin<int16_t> a;
        ASSERT_TRUE(a.Init(c.inicial, c.paso));
        // At most two elements are added first, so the second request grows from 2 in use. With
        // step 5, three in total give 2 + max(5, 1) = 7, and nine give 2 + max(5, 7) = 9.
        ASSERT_EQ(a.AddElementos(2 < c.pedidos ? 2 : c.pedidos), 0);
        if (c.pedidos > 2) {
            ASSERT_EQ(a.AddElementos(c.pedidos - 2), 2);
        }
        EXPECT_EQ(a.GetCapacidad(), c.capacidad);
        EXPECT_EQ(a.GetNumElementos(), c.pedidos);
    }
}

namespace {
// The default value and the nested array show whether new elements were really constructed, since
// raw memory would hold neither.
struct Registro {
    int32_t valor = 7;
    CArrayDin<int32_t> interno;
};
} // namespace

TEST(CArrayDin, ElementosConConstructorSeConstruyenEnSitio) {
    CArrayDin<Registro> a;
    ASSERT_TRUE(a.Init(1, 1));
    ASSERT_EQ(a.AddElementos(1), 0);
    ASSERT_TRUE(a[0].interno.Init(2, 1));
    ASSERT_EQ(a[0].interno.AddElementos(2), 0);
    a[0].interno[1] = 42;
    // This exceeds the capacity of 1, so record 0 is moved while its nested array holds memory;
    // the new records are 1 and 2.
    ASSERT_EQ(a.AddElementos(2), 1);
    EXPECT_EQ(a[2].valor, 7);
    EXPECT_STREQ(a[2].interno.GetUsuario(), "CArrayDin sin USER");
    // The grown buffer kept the first record and its own array.
    EXPECT_EQ(a[0].interno[1], 42);
}
