// The entity list: adding is refused during a walk, purging drops the entries at 1, closing empties.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Vehiculos/ListaBichos.h"

#include <gtest/gtest.h>

TEST(ListaBichos, AddDuranteUnRecorridoNoHaceNada) {
    Bicho a{"A"}, b{"B"};
    ListaBichos l;
    ASSERT_TRUE(l.Add(&a));
    // Starts true so that the check after the walk also fails if the callback never runs.
    bool dentro = true;
    l.Recorre([&](ListaBichos::Entrada& e) {
        EXPECT_EQ(e.valor, ListaBichos::kValorInicial);
        dentro = l.Add(&b);
    });
    EXPECT_FALSE(dentro);
    EXPECT_EQ(l.GetNumElementos(), 1u);
    EXPECT_FALSE(l.Contiene(&b));
    // After the walk it adds again, the same entity twice too.
    EXPECT_TRUE(l.Add(&a));
    EXPECT_EQ(l.GetNumElementos(), 2u);
}

TEST(ListaBichos, PurgaQuitaLosDeValorUno) {
    Bicho a{"A"}, b{"B"}, c{"C"};
    const struct {
        // The values go in by insertion order: {1, 7, 1} loses its two ends and keeps the 7, while
        // {5, 2, 100} loses nothing, so a low value such as 2 is not enough to be dropped.
        int32_t valores[3];
        uint32_t quedan;
    } casos[] = {{{5, 2, 100}, 3}, {{1, 7, 1}, 1}, {{1, 1, 1}, 0}};
    for (const auto& k : casos) {
        ListaBichos l;
        for (Bicho* x : {&a, &b, &c}) l.Add(x);
        int i = 0;
        l.Recorre([&](ListaBichos::Entrada& e) { e.valor = k.valores[i++]; });
        l.Purga();
        EXPECT_EQ(l.GetNumElementos(), k.quedan);
        EXPECT_EQ(l.GetIteraciones(), 0);
    }
}

TEST(ListaBichos, CerrarVaciaPeroNoRechaza) {
    Bicho a{"A"};
    ListaBichos l;
    l.Add(&a);
    l.PurgaYBloquea();
    EXPECT_EQ(l.GetNumElementos(), 0u);
    EXPECT_TRUE(l.IsCerrada());
    // This entry goes in while the list is closed, so PurgaYDesbloquea has something to remove and
    // the final count of 0 proves that it purges too.
    EXPECT_TRUE(l.Add(&a));
    EXPECT_TRUE(l.Contiene(&a));
    l.PurgaYDesbloquea();
    EXPECT_FALSE(l.IsCerrada());
    EXPECT_EQ(l.GetNumElementos(), 0u);
}
