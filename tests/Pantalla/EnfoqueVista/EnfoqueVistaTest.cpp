// Scenario look-ups behind focusing the view: parents, kinds, the camera flag and the lists.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

namespace {

// Scenario 0 is a 2D part of scenario 1, a 3D one with the subjective camera; 2 is 3D without it.
class EnfoqueVista : public ::testing::Test {
protected:
    void SetUp() override {
        escenarios.escenarios = std::make_unique<Escenario[]>(3);
        escenarios.numEscenarios = 3;
        Escenario* e = escenarios.escenarios.get();
        e[0].tipo = Escenario::TIPO_2D, e[0].padre = 1;
        e[1].tipo = Escenario::TIPO_3D, e[1].flags = 1;
        e[2].tipo = Escenario::TIPO_3D;
        sectores = CargaFuenteSector("V 0 0\nV 100 0\nV 0 100\nPOLIGONO 0 1 2 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        // The look-ups take no world argument, so they reach this array through the global. The
        // previous world is kept for TearDown to put back.
        mundo.gestorEscenarios = &escenarios;
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The world only borrows the fixture's manager, so the pointer is dropped before either
        // member is destroyed.
        mundo.gestorEscenarios = nullptr;
        g_Mundo = anterior;
    }
    // No range check here: only 0 to 2 are valid, unlike GetEscenario, which gives null for 3.
    Escenario* E(int i) { return &escenarios.escenarios[size_t(i)]; }

    GestorEscenarios escenarios;
    std::unique_ptr<TablaSectores> sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
};

TEST_F(EnfoqueVista, PadresTiposYCamaraSubjetiva) {
    struct Caso {
        int32_t indice;
        int32_t padre;
        // Kind and camera flag are judged on the parent, so index 0 has a null e2d: it leads to
        // scenario 1, which is 3D with the flag and fills only e3d and subjetiva.
        Escenario *e2d, *e3d, *sinSubjetiva, *subjetiva;
    };
    const Caso casos[] = {
        {0, 1, nullptr, E(1), nullptr, E(1)}, // through its parent
        {1, 1, nullptr, E(1), nullptr, E(1)},         {2, 2, nullptr, E(2), E(2), nullptr},
        {3, 3, nullptr, nullptr, nullptr, nullptr}, // outside the array
        {-1, -1, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(GetEscenarioPadre(c.indice), c.padre);
        EXPECT_EQ(GetEscenario2D(c.indice), c.e2d);
        EXPECT_EQ(GetEscenario3D(c.indice), c.e3d);
        EXPECT_EQ(GetEscenarioSinSubjetiva(c.indice), c.sinSubjetiva);
        EXPECT_EQ(GetEscenarioSubjetiva(c.indice), c.subjetiva);
    }
    E(0)->padre = -1;
    EXPECT_EQ(GetEscenario2D(0), E(0)) << "without a parent it is its own";
    EXPECT_EQ(GetEscenario(0), E(0));
    EXPECT_EQ(GetEscenario(3), nullptr);
}

TEST_F(EnfoqueVista, PoligonoYListasDelEscenario) {
    EXPECT_EQ(GetEscenarioPadrePoligono(sectores->GetSector(0)->GetPoligono(0)), 1) << "sector 0's parent";
    EXPECT_EQ(GetEscenarioPadrePoligono(nullptr), -1);

    // Addresses are compared, so the look-ups must return the scenario's own lists and not copies.
    EXPECT_EQ(GetEscenarioLista1(2), &E(2)->ventanas);
    EXPECT_EQ(GetEscenarioLista2(2), &E(2)->vallas);
    EXPECT_EQ(GetEscenarioLista3(2), &E(2)->puertas);
    EXPECT_EQ(GetEscenarioLista1(3), nullptr);
    Bicho b("B");
    b.escenario = 2;
    // The three character look-ups match lists 1, 3 and 2 in this order, for the scenario held in
    // b.escenario.
    EXPECT_EQ(GetSectorDatosBicho(&b), &E(2)->ventanas);
    EXPECT_EQ(GetEscenarioDatosBicho(&b), &E(2)->puertas);
    EXPECT_EQ(GetEscenarioDatosBicho2(&b), &E(2)->vallas);
    EXPECT_EQ(GetSectorDatosBicho(nullptr), nullptr);
    b.escenario = 7;
    EXPECT_EQ(GetEscenarioDatosBicho(&b), nullptr);
}

TEST(EnfoqueVistaGiro, BarreElPrimerAnguloYGuardaElSegundo) {
    // Three squares in a row, the last a wall 500 high: looking low from the middle one towards
    // it is blocked; turned far enough the line leaves over an open border.
    auto t = CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                               "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 2 3 7 6 ALTURA 500 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(t);
    // The polygon must be the one under x and y: index 1 spans x 100 to 200, leaving 50 units to
    // the wall.
    const PosMundo pos{150, 50, 10, t->GetSector(0)->GetPoligono(1)};
    // A full turn is 2^32, so this is about 2.8 degrees. Over 50 units the line climbs some 2.5,
    // from z 10 to 12.5, far below 500.
    const uint32_t inclinacion = 0x02000000u; // a few degrees up
    EXPECT_FALSE(TestPuntoSector(pos, 0, inclinacion)) << "towards the wall";
    EXPECT_FALSE(TestPuntoSector(PosMundo{150, 50, 10, nullptr}, 0x80000000u, inclinacion));

    uint32_t a1 = 1, a2 = 2;
    // At 40 degrees the line meets x = 200 at y = 92, still on the wall's border. At 60 it reaches
    // y = 100 at x = 179 and leaves by the open side first.
    EXPECT_EQ(BuscaPuntoVistaGiro(pos, 0, inclinacion, a1, a2), 1);
    EXPECT_EQ(a1, 0x2AAAAAAAu) << "+60 degrees, after 0, 0, +20, -20, +40, -40";
    EXPECT_EQ(a2, inclinacion);
    EXPECT_TRUE(TestPuntoSector(pos, a1, a2));

    const PosMundo sinPoligono{50, 50, 10, nullptr};
    // The first search overwrote both, so they are set again to show that a failed search leaves
    // its outputs untouched.
    a1 = 1, a2 = 2;
    EXPECT_EQ(BuscaPuntoVistaGiro(sinPoligono, 0, inclinacion, a1, a2), 18) << "nothing passes";
    EXPECT_EQ(a1, 1u);
    EXPECT_EQ(a2, 2u);
}

} // namespace
