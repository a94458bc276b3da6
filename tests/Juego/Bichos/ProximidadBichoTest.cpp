// An entity's company of its own side within 100 units, found through the tick's character grid.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ProximidadBicho.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

namespace {

// Each test runs in its own world, placed in g_Mundo and taken out at the end, with a single
// walkable square of 640 units as its ground.
class Compania : public testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        t = CargaFuenteSector("VERSION 0\nV 0 0\nV 640 0\nV 640 640\nV 0 640\n"
                              "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(t);
        mundo.tablaSectores = t.get();
        suelo = t->GetSector(0)->GetPoligono(0);
    }
    void TearDown() override {
        // The lists point to entities that are locals of the tests, so they are emptied first. The
        // sector table is detached afterwards because t is destroyed before the world.
        for (auto& l : mundo.categorias) l.VaciaYAplica();
        mundo.bichos.Libera();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    void Entra(Bicho& b, float x, float y, int32_t bando) {
        b.pos[0] = x, b.pos[1] = y;
        // The polygon is assigned and not looked up, so an entity can stand outside the square, as
        // the row with dx -70 needs: 50 - 70 = -20.
        b.poligono = suelo;
        b.bando = bando;
        ASSERT_EQ(mundo.AddBicho(&b), 0);
        // Additions wait in a queue. The entity's entry into the world is applied before it is
        // added to the visible list, which is then applied in turn.
        mundo.AplicaColas();
        ASSERT_EQ(mundo.AddBichoAListas(&b, LISTA_VISI), 0);
        mundo.AplicaColas();
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> t;
    PoligonoSuelo* suelo = nullptr;
};

} // namespace

TEST_F(Compania, DelMismoBandoAMenosDeCien) {
    // The limit is strict: 99 counts as company and 100 does not. The state of each row goes to
    // the entity that asks, not to its neighbour.
    struct Caso {
        float dx, dy;
        int32_t bando;
        uint32_t estado;
        bool esperado;
    } casos[] = {
        {99, 0, BANDO_ALIADO, 0, true},  {100, 0, BANDO_ALIADO, 0, false},
        {70, 70, BANDO_ALIADO, 0, true}, {71, 71, BANDO_ALIADO, 0, false},  // 99.0 and 100.4 away
        {10, 0, BANDO_ALEMAN, 0, false}, {10, 0, BANDO_ALIADO, 0x1, false}, // out of action
        {-70, 0, BANDO_ALIADO, 0, true},                                    // off the grid, entered in its clamped cell
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.bando);
        Bicho a("A"), b("B");
        Entra(a, 50, 50, BANDO_ALIADO);
        Entra(b, 50 + c.dx, 50 + c.dy, c.bando);
        a.flagsEstado = c.estado;
        // The search reads the grid and not the positions, so the grid is filled again after the
        // entities are placed.
        mundo.RellenaRejillasBichos();
        EXPECT_EQ(MarcaBichosCerca(&a), c.esperado);
        // Asked twice in a row, the marks of the first search do not hide the company.
        EXPECT_EQ(MarcaBichosCerca(&a), c.esperado);
        // Both entities end with this round of the loop, so they must leave the list and the world
        // before that. The removals are queued too and take effect in AplicaColas.
        for (Bicho* x : {&a, &b}) mundo.QuitaBichoDeListas(x, LISTA_VISI);
        for (Bicho* x : {&a, &b}) Mundo::EncolaBaja(x, mundo.bichos);
        mundo.AplicaColas();
    }
    Bicho solo("SOLO");
    Entra(solo, 300, 300, BANDO_ALIADO);
    mundo.RellenaRejillasBichos();
    // The entity is in the grid itself but does not count as its own company.
    EXPECT_FALSE(MarcaBichosCerca(&solo));
    solo.poligono = nullptr;
    EXPECT_FALSE(MarcaBichosCerca(&solo));
    mundo.QuitaBichoDeListas(&solo, LISTA_VISI);
    mundo.AplicaColas();
}

TEST_F(Compania, VistoPorUnSoldadoCercaEnAccion) {
    // Here the flags go to the soldier who might see, 30 units away, and not to the entity that
    // asks.
    struct Caso {
        int32_t bando;
        uint32_t estado, control;
        bool visto;
    } casos[] = {
        {BANDO_ALEMAN, 0, 0, true},
        {BANDO_ALEMAN, 0x20, 0, false},      // out of action
        {BANDO_ALEMAN, 0, 0x8000000, false}, // switched off
        {BANDO_ALIADO, 0, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.bando << " " << c.estado << " " << c.control);
        Bicho a("A"), s("S");
        Entra(a, 50, 50, BANDO_ALIADO);
        Entra(s, 80, 50, c.bando);
        s.flagsEstado = c.estado, s.flagsControl = c.control;
        mundo.RellenaRejillasBichos();
        EXPECT_EQ(a.IsVistoPorAlemanCerca(), c.visto);
        // This also holds for the first row, where the same soldier saw the entity a moment
        // before: without a polygon the answer is false.
        a.poligono = nullptr;
        EXPECT_FALSE(a.IsVistoPorAlemanCerca()) << "no floor";
        for (Bicho* x : {&a, &s}) mundo.QuitaBichoDeListas(x, LISTA_VISI);
        for (Bicho* x : {&a, &s}) Mundo::EncolaBaja(x, mundo.bichos);
        mundo.AplicaColas();
    }
}
