// Approach distances: defaults by type, the character record's, and the choice by physical state.
#include "comun/MundoPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Caminos/VelocidadMarcha.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

namespace {

// Each row holds distances 1 to 8, so number n is read from d[n - 1]: for type 86, n = 5 reads
// d[4], which is 9. Types 0 and 29 stand for types with no defaults and give -1 throughout, the
// same answer as the out-of-range numbers 0 and 9.
TEST(DistanciasBicho, PorTipoSinFichaDePersonaje) {
    struct Caso {
        uint32_t tipo;
        float d[8];
    };
    const Caso casos[] = {
        {8, {3, 3, 3, 3, 3, 3, 3, 2}},
        {30, {3, 3, 3, 3, 3, 3, 3, 2}},
        {74, {2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5, -1}},
        {75, {2.5, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5, -1}},
        {86, {15, 15, 15, 5, 9, 15, 15, 5}},
        {124, {6, 6, 6, 6, 6, 6, 6, -1}},
        {0, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {29, {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    // One entity serves every row and only tipo changes, so the distances have to be looked up
    // from the current type at each call.
    Bicho b("X");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        b.tipo = c.tipo;
        for (int32_t n = 1; n <= 8; n++) {
            EXPECT_EQ(b.GetDistanciaAprox(n), c.d[n - 1]) << "distance " << n;
        }
        EXPECT_EQ(b.GetDistanciaAprox(0), -1.0f);
        EXPECT_EQ(b.GetDistanciaAprox(9), -1.0f);
    }
    b.tipo = 86;
    EXPECT_EQ(b.GetDistanciaAprox4(), 5.0f);
    EXPECT_EQ(b.GetDistanciaAprox5(), 9.0f);
    EXPECT_EQ(b.GetDistanciaAprox8(), 5.0f);
}

TEST(DistanciasBicho, LaFichaDePersonajeManda) {
    Personaje p;
    Bicho b("X");
    b.tipo = 86;
    b.personaje = &p;
    const ParamsPersonaje* f = GetParamsPersonaje(&b);
    ASSERT_NE(f, nullptr);
    for (int32_t n = 1; n <= 8; n++) {
        EXPECT_EQ(b.GetDistanciaAprox(n), f->distancias[n - 1]) << "distance " << n;
    }
    p.tipoTraje = 99; // no table for the suit: back to the type's defaults
    EXPECT_EQ(b.GetDistanciaAprox4(), 5.0f);
    // The record is a local lent to b; taking it back first keeps b's destructor from meeting it.
    b.personaje = nullptr;
}

TEST(DistanciasBicho, VelocidadesDeMarcha) {
    const float fijas[8] = {3.5f, 5.0f, 2.0f, 2.9f, 3.8f, 2.0f, 3.0f, 2.0f};
    Personaje p;
    Bicho b("X");
    b.personaje = &p;
    // The entity has a record here, but without kVelocidadesPrefijadas it is not consulted and the
    // fixed table answers.
    for (int32_t m = 0; m < 8; m++) EXPECT_EQ(GetVelocidadMarcha(&b, m), fijas[m]) << "gait " << m;
    // With preset speeds the record's values rule; a gait it leaves at -1 keeps the fixed speed.
    b.flagsEstado |= kVelocidadesPrefijadas;
    const ParamsPersonaje* f = GetParamsPersonaje(&b);
    ASSERT_NE(f, nullptr);
    for (int32_t m = 0; m < 8; m++) {
        // Gaits count from 0 and distances from 1, so gait m uses distance m + 1.
        const float d = f->distancias[m];
        EXPECT_EQ(GetVelocidadMarcha(&b, m), d > 0 ? d : fijas[m]) << "gait " << m;
    }
    b.personaje = nullptr;
    // The preset flag is still on, so gait 3 takes distance 4 of type 86, which is 5, and not the
    // fixed 2.9. Gaits outside 0 to 7 give 0.1, and a null entity gets the fixed speed, 5 for gait
    // 1.
    b.tipo = 86; // no record: the type's distances
    EXPECT_EQ(GetVelocidadMarcha(&b, 3), 5.0f);
    EXPECT_EQ(GetVelocidadMarcha(&b, 8), 0.1f);
    EXPECT_EQ(GetVelocidadMarcha(&b, -1), 0.1f);
    EXPECT_EQ(GetVelocidadMarcha(nullptr, 1), 5.0f);
}

TEST(DistanciasBicho, AproximacionPorEstadoFisico) {
    // A dummy figure (type 86) has distances 15, 15, 15, 5, 9, 15, 15; a walrus (74) 2.5 for
    // all; an unknown type -1.
    struct Caso {
        uint32_t tipo, estado;
        bool corriendo;
        float esperada;
    };
    // States 0, 43 and 1000 give 0 whatever the type, even for type 29, whose distances are all
    // -1. Type 86 tells only distances 4 and 5 from the rest, through state 5: walking 5, running
    // 9.
    const Caso casos[] = {
        {86, 0, false, 0},   {86, 43, true, 0}, {86, 1000, false, 0}, {29, 0, false, 0},  {86, 5, true, 9},
        {86, 5, false, 5},   {86, 6, true, 15}, {86, 6, false, 15},   {86, 11, true, 15}, {86, 17, false, 15},
        {74, 27, true, 2.5}, {86, 1, true, 15}, {86, 42, false, 15},  {29, 1, true, -1},  {29, 5, false, -1},
    };
    Bicho b("X");
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "type " << c.tipo << " state " << c.estado << " running " << c.corriendo);
        b.tipo = c.tipo;
        b.tipoMotor = c.estado;
        EXPECT_EQ(b.GetDistanciaAproximacion(c.corriendo), c.esperada);
    }
}

} // namespace

namespace {

// The boatman in a diving suit has seven different distances, so each state's pick shows.
class BuzoLanchero : public ::testing::Test {
protected:
    void SetUp() override {
        // The previous world is kept before it is replaced, since g_Mundo is global and other
        // tests share it.
        anterior = g_Mundo;
        RegistraBichos(mundo, {&lanchero});
        g_Mundo = &mundo;
        personaje.tipoTraje = 1;
        lanchero.personaje = &personaje;
        InitRegistroAliados();
    }
    void TearDown() override {
        // The allies' registry and the world's list are emptied while g_Mundo still points at this
        // world; only then does the old one return.
        ClearRegistroAliados();
        lanchero.personaje = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
    Personaje personaje;
    Bicho lanchero{"LANCHERO"};
};

TEST_F(BuzoLanchero, CadaEstadoTomaSuDistancia) {
    // Stops at once if another row was picked, because the cases below would then all compare with
    // the wrong numbers.
    ASSERT_EQ(lanchero.GetDistanciaAprox2(), 6.5f) << "the diving boatman's row";
    struct Caso {
        uint32_t estado;
        bool corriendo;
        float esperada;
    };
    // Distances 1 to 7: 3.2, 6.5, 1.5, 3, 4.5, 2.5, 3.5.
    const Caso casos[] = {
        {5, true, 4.5f},  {5, false, 3},   {6, true, 3.5f},  {6, false, 2.5f}, {11, true, 1.5f}, {17, false, 1.5f},
        {27, true, 3.2f}, {1, true, 6.5f}, {1, false, 3.2f}, {42, true, 6.5f}, {0, true, 0},     {43, false, 0},
    };
    // Traced by number: state 5 takes distance 5 running and 4 walking; state 6 takes 7 and 6;
    // states 11 and 17 take 3; state 1 takes 2 running and 1 walking; 27 takes 1 and 42 takes 2,
    // both running.
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message() << "state " << c.estado << " running " << c.corriendo);
        lanchero.tipoMotor = c.estado;
        EXPECT_EQ(lanchero.GetDistanciaAproximacion(c.corriendo), c.esperada);
    }
}

} // namespace
