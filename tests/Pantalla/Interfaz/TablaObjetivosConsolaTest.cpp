// The console target picker's table: each kind's mask and orders by its element id, the first row
// of a kind, and the kinds it does not know.
#include "Pantalla/Interfaz/TablaObjetivosConsola.h"

#include "Pantalla/Interfaz/ElementosItems.h"

#include <gtest/gtest.h>

TEST(TablaObjetivosConsola, MascaraYOrdenesPorElemento) {
    const struct {
        const char* elemento;
        uint32_t mascara;
        int32_t bicho, dummy, posicion;
    } casos[] = {
        {"PISTOLA", 2, 5, 11, 8},          {"METRALLETA", 2, 239, 241, 240},
        {"RIFLECORTO", 2, 249, 251, 250},  {"ARPON", 2, 230, 232, 231},
        {"RIFLE", 2, 7, 13, 10},           {"CUCHILLO", 4, 19, 0, 0},
        {"INSIGNIA", 8, 78, 0, 0},         {"PINTALABIOS", 8, 78, 0, 0},
        {"BAZOOKA", 2, 166, 167, 168},     {"GRANADA", 0, 0, 0, 116},
        {"BOMBA_GAS", 0, 0, 0, 336},       {"LANZARTABACO", 0, 0, 0, 234},
        {"PEGARSE_A_BICHO", 4, 222, 0, 0}, {"GOLPEAR", 4, 213, 0, 0},
        {"MOCHILA", 0, 0, 0, 0}, // not in the table
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elemento);
        const int32_t tipo = GetIdElemento(c.elemento);
        ASSERT_GT(tipo, 0);
        EXPECT_EQ(GetMascaraObjetivosConsola(tipo), c.mascara);
        EXPECT_EQ(GetOrdenObjetivoConsola(tipo, OBJETIVO_BICHO), c.bicho);
        EXPECT_EQ(GetOrdenObjetivoConsola(tipo, OBJETIVO_DUMMY), c.dummy);
        EXPECT_EQ(GetOrdenObjetivoConsola(tipo, OBJETIVO_POSICION), c.posicion);
    }
    // Every row names a known element, each once.
    for (int32_t i = 0; i < kNumFilasObjetivosConsola; ++i) {
        const int32_t tipo = GetIdElemento(g_TablaObjetivosConsola[i].elemento);
        EXPECT_GT(tipo, 0) << g_TablaObjetivosConsola[i].elemento;
        EXPECT_EQ(FindFilaObjetivosConsola(tipo), &g_TablaObjetivosConsola[i]);
    }
    for (int32_t tipo : {0, -1, 9999}) {
        EXPECT_EQ(FindFilaObjetivosConsola(tipo), nullptr);
        EXPECT_EQ(GetOrdenObjetivoConsola(tipo, OBJETIVO_POSICION), 0);
    }
}
