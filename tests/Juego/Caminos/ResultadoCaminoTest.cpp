// The path result's life cycle and its save record.
#include "Juego/Caminos/ResultadoCamino.h"

#include "comun/StreamsGrabacion.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

TEST(ResultadoCamino, CicloDeVida) {
    ResultadoCamino r;
    EXPECT_FALSE(r.IsActivo());
    ASSERT_EQ(r.Reserva(3), 0);
    EXPECT_EQ(r.GetNumNodos(), 3u);
    EXPECT_EQ(r.GetNodo(1)->modo, 2);
    EXPECT_EQ(r.GetNodo(1)->indice, -1);
    EXPECT_EQ(r.GetNodo(3), nullptr);
    // Inactive: Libera frees nothing.
    r.Libera();
    EXPECT_EQ(r.GetNumNodos(), 3u);
    EXPECT_EQ(r.Reset(), 0);
    EXPECT_TRUE(r.IsActivo());
    EXPECT_EQ(r.GetNumNodos(), 0u);
    EXPECT_EQ(r.coste, -1.0f);
    ASSERT_EQ(r.Reserva(2), 0);
    r.Libera();
    EXPECT_FALSE(r.IsActivo());
    EXPECT_EQ(r.nodos, nullptr);
}

// A new search's nodes start fresh even where the last search's nodes were kept for it.
TEST(ResultadoCamino, ReservaDeNuevoDaNodosLimpios) {
    ResultadoCamino r;
    ASSERT_EQ(r.Reserva(4), 0);
    r.nodos[2].tipo = NODO_VALLA, r.nodos[2].indice = 9, r.nodos[0].palabras[1] = 3;
    ASSERT_EQ(r.Limpia(), 0);
    EXPECT_EQ(r.nodos, nullptr);
    ASSERT_EQ(r.Reserva(3), 0);
    ASSERT_EQ(r.GetNumNodos(), 3u);
    for (uint32_t i = 0; i < 3; i++) {
        EXPECT_EQ(r.GetNodo(i)->tipo, NODO_POLIGONO) << i;
        EXPECT_EQ(r.GetNodo(i)->indice, -1) << i;
        EXPECT_EQ(r.GetNodo(i)->palabras[1], 0) << i;
    }
}

// Room made while a path is held keeps that path; a later search of up to that many nodes takes
// the room as it is, with fresh nodes.
TEST(ResultadoCamino, ReservaCapacidadGuardaElCaminoYSirveLuego) {
    ResultadoCamino r;
    ASSERT_EQ(r.Reserva(3), 0);
    r.nodos[2].tipo = NODO_VALLA, r.nodos[2].indice = 9;
    r.ReservaCapacidad(40);
    ASSERT_EQ(r.GetNumNodos(), 3u);
    EXPECT_EQ(r.GetNodo(2)->tipo, NODO_VALLA);
    EXPECT_EQ(r.GetNodo(2)->indice, 9);
    const NodoCamino* sitio = r.nodos;
    r.ReservaCapacidad(10);
    EXPECT_EQ(r.nodos, sitio);
    ASSERT_EQ(r.Reserva(40), 0);
    EXPECT_EQ(r.nodos, sitio);
    EXPECT_EQ(r.GetNodo(2)->tipo, NODO_POLIGONO);
    EXPECT_EQ(r.GetNodo(39)->indice, -1);
    ASSERT_EQ(r.Reserva(41), 0);
    EXPECT_EQ(r.GetNumNodos(), 41u);
}

TEST(ResultadoCamino, GrabacionDeIdaYVueltaYCuentasQueNoCaben) {
    ResultadoCamino r;
    r.Reset();
    ASSERT_EQ(r.Reserva(2), 0);
    r.activo = 1;
    r.nodos[1].tipo = NODO_VALLA;
    r.nodos[1].indice = 4;
    r.nodos[1].aristaSalida = 2;
    r.coste = 12.5f;
    r.fin[2] = -3;
    r.recto = 0;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(r.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    {
        ResultadoCamino u;
        auto l = Lector(bytes);
        ASSERT_EQ(u.Serializa(0, l.get()), 0);
        EXPECT_TRUE(u.IsActivo());
        ASSERT_EQ(u.GetNumNodos(), 2u);
        EXPECT_EQ(u.GetNodo(1)->tipo, NODO_VALLA);
        EXPECT_EQ(u.GetNodo(1)->indice, 4);
        EXPECT_EQ(u.GetNodo(1)->aristaSalida, 2);
        EXPECT_EQ(u.GetNodo(1)->subaristaSalida, -1); // not saved
        EXPECT_EQ(u.coste, 12.5f);
        EXPECT_EQ(u.fin[2], -3.0f);
    }
    // The node count follows the active byte, two polygon references, the entity name (an empty
    // one is its length word and terminator) and the cost: a count the bytes cannot hold, and a
    // presence word that disagrees with it.
    constexpr size_t cuenta = 1 + 8 + 8 + 5 + 4;
    for (uint32_t falsa : {1000000u, 0u}) {
        SCOPED_TRACE(falsa);
        std::vector<uint8_t> b = bytes;
        std::memcpy(&b[cuenta], &falsa, 4);
        ResultadoCamino u;
        auto l = Lector(b);
        EXPECT_NE(u.Serializa(0, l.get()), 0);
        EXPECT_FALSE(u.IsActivo());
        EXPECT_EQ(u.GetNumNodos(), 0u);
    }
}
