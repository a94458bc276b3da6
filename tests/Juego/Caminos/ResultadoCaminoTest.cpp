// The path result's life cycle and its save record.
#include "Juego/Caminos/ResultadoCamino.h"

#include "comun/StreamsGrabacion.h"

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
