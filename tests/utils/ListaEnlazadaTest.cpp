// Lists and their cursors: the walk lock, removal and insertion through the cursor, emptying.
#include "utils/ListaEnlazada.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Walks the list with a cursor, which locks it against Add until the function returns. That is why
// the list is not taken as const.
std::vector<int> Contenido(ListaEnlazada<int>& l, bool adelante = true) {
    std::vector<int> v;
    for (IteradorLista<int> it(l, adelante); !it.IsFin(); it.Next()) v.push_back(it.Get());
    return v;
}

void Llena(ListaEnlazada<int>& l, std::initializer_list<int> valores) {
    for (int v : valores) ASSERT_TRUE(l.Add(v));
}

} // namespace

TEST(ListaEnlazada, OperacionesBasicas) {
    ListaEnlazada<int> l;
    Llena(l, {1, 2, 3});
    EXPECT_TRUE(l.AddCabeza(0));
    EXPECT_EQ(Contenido(l), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(l.GetNumElementos(), 4);
    EXPECT_TRUE(l.RemoveElemento(2));
    // Removing a null node is refused and changes nothing.
    EXPECT_FALSE(l.Remove(nullptr));
    int ultimo = 0;
    EXPECT_TRUE(l.PopUltimo(&ultimo));
    EXPECT_EQ(ultimo, 3);
    // The output pointer may be left out; the last element, 1, is dropped and only 0 remains.
    EXPECT_TRUE(l.PopUltimo());
    EXPECT_EQ(Contenido(l), (std::vector<int>{0}));
    EXPECT_EQ(l.Find(7), nullptr);
    l.Vacia();
    EXPECT_FALSE(l.PopUltimo(&ultimo));
    EXPECT_TRUE(l.IsVacia());
}

TEST(ListaEnlazada, LosNodosVuelvenAlPoolDeNodos) {
    ListaEnlazada<int> l;
    Llena(l, {1});
    NodoLista* n = l.GetPrimerNodo();
    EXPECT_TRUE(GetPoolGlobal(POOL_NODOS).Contains(n));
    l.Remove(n);
    ASSERT_TRUE(l.Add(2));
    // The node freed last is the first one handed out again, so the new element gets the same
    // address.
    EXPECT_EQ(l.GetPrimerNodo(), n);
}

TEST(IteradorLista, RecorrerListaVaciaBloqueaHastaSoltar) {
    ListaEnlazada<int> l;
    IteradorLista<int> it(l);
    EXPECT_TRUE(it.IsFin());
    // A cursor locks the list even when there is nothing to walk, so Add fails until it is
    // released.
    EXPECT_EQ(l.GetBloqueos(), 1);
    EXPECT_FALSE(l.Add(1));
    it.Release();
    EXPECT_EQ(l.GetBloqueos(), 0);
    // A second Release does nothing; the lock count must not drop below zero.
    it.Release();
    EXPECT_EQ(l.GetBloqueos(), 0);
    EXPECT_TRUE(l.Add(1));
}

TEST(IteradorLista, MientrasSeRecorreSoloSeRechazaAdd) {
    ListaEnlazada<int> l;
    Llena(l, {1, 2, 3, 4});
    {
        IteradorLista<int> it(l);
        EXPECT_FALSE(l.Add(9));
        EXPECT_EQ(l.GetNumElementos(), 4);
        // Only Add at the tail is refused during a walk. Adding at the head, removing other nodes
        // and popping the tail still work, and the cursor stays on 1.
        EXPECT_TRUE(l.AddCabeza(0));
        EXPECT_TRUE(l.Remove(l.Find(4)));
        int v = 0;
        EXPECT_TRUE(l.PopUltimo(&v));
        EXPECT_EQ(v, 3);
        // The cursor stands on 1.
        EXPECT_TRUE(it.BorraActual());
        // Deleting 1 moved the cursor to 2. The insertion below then puts 5 before 2, which gives
        // 0, 5, 2.
        EXPECT_EQ(it.Get(), 2);
        EXPECT_TRUE(it.InsertaActual(5));
        EXPECT_EQ(l.GetBloqueos(), 1);
    }
    EXPECT_EQ(l.GetBloqueos(), 0);
    EXPECT_EQ(Contenido(l), (std::vector<int>{0, 5, 2}));
    EXPECT_TRUE(l.Add(9));
}

TEST(IteradorLista, DosCursoresCuentanDosBloqueos) {
    ListaEnlazada<int> l;
    Llena(l, {1});
    IteradorLista<int> a(l), b(l);
    EXPECT_EQ(l.GetBloqueos(), 2);
    a.Release();
    EXPECT_FALSE(l.Add(2));
    // Begin gives back the lock the cursor already holds before it takes the new one, so the count
    // stays at 1.
    b.Begin(l);
    EXPECT_EQ(l.GetBloqueos(), 1);
    b.Release();
    EXPECT_TRUE(l.Add(2));
}

TEST(IteradorLista, BorrarElUltimoAdelanteDejaElCursorAlFinal) {
    ListaEnlazada<int> l;
    Llena(l, {1, 2});
    IteradorLista<int> it(l);
    it.Next();
    EXPECT_TRUE(it.BorraActual());
    EXPECT_TRUE(it.IsFin());
    // At the end there is no current element, so nothing is deleted and false is returned.
    EXPECT_FALSE(it.BorraActual());
    it.Release();
    EXPECT_EQ(Contenido(l), (std::vector<int>{1}));
}

TEST(IteradorLista, RecorridoHaciaAtras) {
    ListaEnlazada<int> l;
    Llena(l, {1, 2, 3});
    EXPECT_EQ(Contenido(l, false), (std::vector<int>{3, 2, 1}));
    IteradorLista<int> it(l, false);
    it.Next();
    ASSERT_EQ(it.Get(), 2);
    EXPECT_TRUE(it.BorraActual());
    // Deleting 2 in a backward walk moves the cursor to the previous node, 1.
    EXPECT_EQ(it.Get(), 1);
    // Inserted before the current node in the walking direction: after it in list order.
    EXPECT_TRUE(it.InsertaActual(7));
    it.Release();
    EXPECT_EQ(Contenido(l), (std::vector<int>{1, 7, 3}));
}

TEST(IteradorLista, InsertarAlFinalDelRecorrido) {
    struct Caso {
        bool adelante;
        std::vector<int> esperado;
    };
    // At the end of a walk the insertion goes where the walk finished: after the tail when going
    // forward, before the head when going backward.
    const Caso casos[] = {{true, {1, 2, 9}}, {false, {9, 1, 2}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.adelante);
        ListaEnlazada<int> l;
        Llena(l, {1, 2});
        IteradorLista<int> it(l, c.adelante);
        while (!it.IsFin()) it.Next();
        EXPECT_TRUE(it.InsertaActual(9));
        it.Release();
        EXPECT_EQ(Contenido(l), c.esperado);
    }
}

TEST(IteradorLista, VaciarConCursoresActivosNoDejaLaListaBloqueada) {
    ListaEnlazada<int> l;
    Llena(l, {1, 2, 3});
    IteradorLista<int> viejo(l);
    EXPECT_EQ(l.GetBloqueos(), 1);
    l.Vacia();
    // Vacia drops the locks of cursors that are still active, so the list can be filled again at
    // once.
    EXPECT_EQ(l.GetBloqueos(), 0);
    EXPECT_TRUE(l.Add(4));
    // The old cursor no longer walks the freed nodes.
    EXPECT_TRUE(viejo.IsFin());
    EXPECT_FALSE(viejo.BorraActual());
    EXPECT_FALSE(viejo.InsertaActual(5));
    // A new walk's lock is not given back by the old cursor.
    IteradorLista<int> nuevo(l);
    // The old cursor's lock went with the emptying, so its Release must not take away the one held
    // by the new cursor.
    viejo.Release();
    EXPECT_EQ(l.GetBloqueos(), 1);
    EXPECT_FALSE(l.Add(6));
    nuevo.Release();
    EXPECT_EQ(l.GetBloqueos(), 0);
    EXPECT_EQ(Contenido(l), (std::vector<int>{4}));
}

TEST(IteradorLista, VaciarDentroDelRecorrido) {
    ListaEnlazada<int> l;
    Llena(l, {1, 2, 3});
    int vistos = 0;
    for (IteradorLista<int> it(l); !it.IsFin(); it.Next()) {
        vistos++;
        l.Vacia();
    }
    // After Vacia the cursor stands at its end. Next must not touch the freed node, and the loop
    // stops after one round.
    EXPECT_EQ(vistos, 1);
    EXPECT_EQ(l.GetBloqueos(), 0);
    EXPECT_TRUE(l.Add(1));
}
