// Safe references: rings on an anchor, clearing, copies and assignment.
#include "utils/RefSegura.h"

#include <gtest/gtest.h>

namespace {
// Just the addresses of these two serve as targets; their values are not read.
int g_objA, g_objB;

// Counts the references on the ring without the anchor. The null test also ends the walk on an
// anchor that was not initialised.
int TamanoAnillo(const RefSegura& ancla) {
    int n = 0;
    for (const RefSegura* r = ancla.siguiente; r && r != &ancla; r = r->siguiente) n++;
    return n;
}
} // namespace

TEST(RefSegura, ClearAllDejaElAnilloVacioYLosObjetivosANulo) {
    RefSegura ancla;
    RefSegura::InitAncla(ancla);
    RefSegura r1, r2, r3;
    EXPECT_EQ(RefSegura::Link(r1, &g_objA, ancla), &ancla);
    RefSegura::Link(r2, &g_objA, ancla);
    RefSegura::Link(r3, &g_objA, ancla);
    EXPECT_EQ(TamanoAnillo(ancla), 3);
    // New references go in right after the anchor, so the latest one comes first.
    EXPECT_EQ(ancla.siguiente, &r3);
    RefSegura::ClearAll(ancla);
    EXPECT_EQ(TamanoAnillo(ancla), 0);
    // An empty ring is an anchor pointing to itself, while an unlinked reference has a null next
    // pointer.
    EXPECT_EQ(ancla.siguiente, &ancla);
    for (RefSegura* r : {&r1, &r2, &r3}) {
        EXPECT_EQ(r->objetivo, nullptr);
        EXPECT_EQ(r->siguiente, nullptr);
    }
}

TEST(RefSegura, EnlazarANuloNoEnlazaNada) {
    RefSegura ancla;
    RefSegura::InitAncla(ancla);
    RefSegura r;
    // A null target gives null back and leaves the ring untouched.
    EXPECT_EQ(RefSegura::Link(r, nullptr, ancla), nullptr);
    EXPECT_EQ(TamanoAnillo(ancla), 0);
    EXPECT_EQ(r.siguiente, nullptr);
}

TEST(RefSegura, CopiasYReferenciasQueDesaparecen) {
    RefSegura ancla;
    RefSegura::InitAncla(ancla);
    RefSegura r;
    RefSegura::Link(r, &g_objA, ancla);
    // Copying a linked reference puts the copy on the same ring, so clearing the anchor reaches it
    // too.
    RefSegura copia(r);
    EXPECT_EQ(copia.objetivo, &g_objA);
    EXPECT_EQ(TamanoAnillo(ancla), 2);
    RefSegura vacia;
    RefSegura copiaVacia(vacia);
    EXPECT_EQ(copiaVacia.objetivo, nullptr);
    {
        RefSegura temporal(r);
        EXPECT_EQ(TamanoAnillo(ancla), 3);
    }
    // A reference that goes away leaves the ring.
    EXPECT_EQ(TamanoAnillo(ancla), 2);
    RefSegura::ClearAll(ancla);
    EXPECT_EQ(copia.objetivo, nullptr);
}

TEST(RefSegura, AnclaQueDesapareceLimpiaSusReferencias) {
    // Declared outside the block so that it outlives its anchor, whose destruction must not leave
    // it with a stale target.
    RefSegura r;
    {
        RefSegura ancla;
        RefSegura::InitAncla(ancla);
        RefSegura::Link(r, &g_objA, ancla);
    }
    EXPECT_EQ(r.objetivo, nullptr);
    EXPECT_EQ(r.siguiente, nullptr);
}

TEST(RefSeguraConValor, AsignaCambiaDeAnilloYCopiaElValor) {
    RefSegura anclaA, anclaB;
    RefSegura::InitAncla(anclaA);
    RefSegura::InitAncla(anclaB);
    RefSeguraConValor x, y;
    RefSegura::Link(x.ref, &g_objA, anclaA);
    x.valor = 1;
    RefSegura::Link(y.ref, &g_objB, anclaB);
    y.valor = 2;
    // Assignment takes x off the ring of anclaA before it joins y on that of anclaB, giving sizes
    // 0 and 2.
    x.Asigna(y);
    EXPECT_EQ(x.ref.objetivo, &g_objB);
    EXPECT_EQ(x.valor, 2u);
    EXPECT_EQ(TamanoAnillo(anclaA), 0);
    EXPECT_EQ(TamanoAnillo(anclaB), 2);
    x.valor = 5;
    // Assigning to itself must neither drop the link nor add a second one.
    x.Asigna(x);
    EXPECT_EQ(x.ref.objetivo, &g_objB);
    EXPECT_EQ(TamanoAnillo(anclaB), 2);
    RefSeguraConValor vacia;
    vacia.valor = 9;
    // An unlinked source clears the target and leaves the ring, but its value 9 is still copied; y
    // alone stays linked.
    x.Asigna(vacia);
    EXPECT_EQ(x.ref.objetivo, nullptr);
    EXPECT_EQ(x.valor, 9u);
    EXPECT_EQ(TamanoAnillo(anclaB), 1);
}
