// The entity's place in the world's entity list, kept between list changes: after each change it
// answers as a walk of the list would.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// The first place of b in the list, INT32_MAX when absent.
int32_t Recorrido(const Mundo& m, const Bicho* b) {
    int32_t i = 0;
    const ListaEnlazada<Bicho*>& l = m.bichos.miembros;
    for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n), i++)
        if (b && ListaEnlazada<Bicho*>::GetElemento(n) == b) return i;
    return INT32_MAX;
}

TEST(MundoNumeroBicho, SigueCadaCambioDeLaLista) {
    Mundo mundo;
    std::vector<std::unique_ptr<Bicho>> b;
    for (int i = 0; i < 6; i++) b.push_back(std::make_unique<Bicho>("B"));
    Bicho suelto("S");
    ListaEnlazada<Bicho*>& l = mundo.bichos.miembros;
    auto comprueba = [&](const char* paso) {
        for (const auto& e : b) EXPECT_EQ(mundo.NumeroBicho(e.get()), Recorrido(mundo, e.get())) << paso;
        EXPECT_EQ(mundo.NumeroBicho(&suelto), INT32_MAX) << paso;
        EXPECT_EQ(mundo.NumeroBicho(nullptr), INT32_MAX) << paso;
    };
    comprueba("empty");
    for (int i = 0; i < 4; i++) l.Add(b[i].get());
    comprueba("four added");
    l.RemoveElemento(b[1].get());
    comprueba("second removed");
    l.AddCabeza(b[4].get());
    comprueba("one added at the front");
    l.Add(b[0].get()); // listed twice: its first place counts
    comprueba("one listed twice");
    {
        IteradorLista<Bicho*> it(l);
        it.Next();
        it.InsertaActual(b[5].get());
    }
    comprueba("one inserted while walked");
    {
        IteradorLista<Bicho*> it(l);
        it.BorraActual();
    }
    comprueba("the first removed while walked");
    l.PopUltimo();
    comprueba("the last popped");
    mundo.bichos.Libera();
    comprueba("emptied");
    l.Add(b[3].get());
    comprueba("one added again");

    // Another world numbering the same entity leaves this one's answers alone after its own change.
    Mundo otro;
    otro.bichos.miembros.Add(b[2].get());
    otro.bichos.miembros.Add(b[3].get());
    EXPECT_EQ(otro.NumeroBicho(b[3].get()), 1);
    l.Add(b[2].get());
    comprueba("after another world");
    otro.bichos.Libera();
    mundo.bichos.Libera();
}

} // namespace
