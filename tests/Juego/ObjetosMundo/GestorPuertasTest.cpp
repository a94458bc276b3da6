// The door table: flags by token (the first entry wins, names in any case, unknown names ignored)
// and the fences that start electrified.
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

namespace {

class TablaPuertas : public PruebaNodosMsb {};

} // namespace

TEST_F(TablaPuertas, FlagsPorTokenYVallas) {
    GestorPuertas t;
    ASSERT_EQ(t.LoadPostInit(Nodo("[ .PUERTAS ( [ .TOKEN PUERTA1 .FLAGS ( CANDADA electrificada RARA ) ]"
                                  "             [ .TOKEN puerta1 .FLAGS ( BLOQUEADA ) ]"
                                  "             [ .TOKEN PUERTA2 .FLAGS ( EMPIEZA_ABIERTA Inutilizada ) ] )"
                                  "  .VALLAS_ELECTRIFICADAS ( VALLA_NORTE VALLA_SUR ) ]")),
              0);
    EXPECT_TRUE(t.IsCargado());
    struct Caso {
        const char* token;
        int32_t flags;
    };
    const Caso casos[] = {
        {"PUERTA1", GestorPuertas::CANDADA | GestorPuertas::ELECTRIFICADA},
        {"Puerta1", GestorPuertas::CANDADA | GestorPuertas::ELECTRIFICADA},
        {"PUERTA2", GestorPuertas::EMPIEZA_ABIERTA | GestorPuertas::INUTILIZADA},
        {"PUERTA3", 0},
        {"", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(t.GetFlagsPuerta(c.token), c.flags);
    }
    EXPECT_TRUE(t.IsVallaElectrificada("valla_sur"));
    EXPECT_FALSE(t.IsVallaElectrificada("VALLA_ESTE"));
    t.Release();
    EXPECT_EQ(t.GetFlagsPuerta("PUERTA1"), 0);
    EXPECT_FALSE(t.IsVallaElectrificada("VALLA_SUR"));
}

TEST_F(TablaPuertas, EntradaSinTokenNoCoincideYLasVallasSeLeenIgual) {
    GestorPuertas t;
    ASSERT_EQ(t.LoadPostInit(Nodo("[ .PUERTAS ( [ .TOKEN PUERTA1 .FLAGS ( CANDADA ) ] [ .FLAGS ( BLOQUEADA ) ] )"
                                  "  .VALLAS_ELECTRIFICADAS ( VALLA_NORTE ) ]")),
              0);
    EXPECT_EQ(t.GetFlagsPuerta("PUERTA1"), GestorPuertas::CANDADA);
    EXPECT_EQ(t.GetFlagsPuerta(""), 0);
    // A last entry without TOKEN does not hide the fences.
    EXPECT_TRUE(t.IsVallaElectrificada("VALLA_NORTE"));

    // No section at all: an empty table, loaded; a second read replaces the first.
    ASSERT_EQ(t.LoadPostInit(nullptr), 0);
    EXPECT_TRUE(t.IsCargado());
    EXPECT_EQ(t.GetFlagsPuerta("PUERTA1"), 0);
}

TEST_F(TablaPuertas, ElMundoGuardaLosEstadosDeLaTabla) {
    GestorPuertas t;
    ASSERT_EQ(t.LoadPostInit(Nodo("[ .PUERTAS ( [ .TOKEN PUERTA1 .FLAGS ( CANDADA ) ] [ .FLAGS ( BLOQUEADA ) ]"
                                  "             [ .TOKEN Puerta1 .FLAGS ( BLOQUEADA ) ]"
                                  "             [ .TOKEN PUERTA2 .FLAGS ( INUTILIZADA ) ] ) ]")),
              0);
    Mundo mundo;
    mundo.SetEstadoPuerta("PUERTA2", GestorPuertas::CERRADA_CON_LLAVE);
    mundo.CopiaEstadosPuertas(t);
    // The first entry of a token wins; a state already set stays; an entry without TOKEN adds nothing.
    EXPECT_EQ(mundo.GetEstadoPuerta("puerta1"), GestorPuertas::CANDADA);
    EXPECT_EQ(mundo.GetEstadoPuerta("PUERTA2"), GestorPuertas::CERRADA_CON_LLAVE);
    EXPECT_EQ(mundo.GetEstadoPuerta(""), 0);
    // The world keeps them once the table is gone.
    t.Release();
    EXPECT_EQ(mundo.GetEstadoPuerta("PUERTA1"), GestorPuertas::CANDADA);
}
