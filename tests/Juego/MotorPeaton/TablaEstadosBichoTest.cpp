// The physical-state table: rows by code, the transition animations by pair, the carrying
// posture's codes, and the body measures a row applies.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the table lookups with literal expectations, and in the last test follows a row's
// height through a motor into a collision cylinder. Lookups outside the tables are part of what is
// fixed here: they give a default row, no transition or 0 instead of failing. NombreTransicion
// turns a pair of codes into text, so that a mismatch reads as animation names. It gives "-" for a
// pair without an animation and "?" for an id that has no name.
std::string NombreTransicion(int32_t de, int32_t a) {
    const int32_t id = TablaEstadosBicho::Get().GetTransicion(de, a).anim;
    const char* n = GetNombreAnimacion(id);
    return id < 0 ? "-" : n ? n : "?";
}

} // namespace

// Several codes may share a row, as 19 and 25 do with row 6. A code without one reports -1, yet
// GetEntrada still returns an entry for it, with these fields all zero.
TEST(TablaEstadosBicho, FilasPorCodigo) {
    const TablaEstadosBicho& t = TablaEstadosBicho::Get();
    struct Caso {
        int32_t codigo, fila;
        float altura, radio, desplazamiento;
        uint8_t charco, alEmpezar, dummy;
        int32_t actividadFinal;
    } casos[] = {
        {1, 0, 50, 12, 0, 0, 0, 0, 0},   {5, 1, 10, 17, -5, 1, 0, 0, 0},   {17, 4, 10, 18, -6, 1, 1, 0, 12},
        {11, 7, 10, 18, -6, 1, 1, 0, 0}, {19, 6, 50, 12, 0, 0, 0, 1, 12},  {25, 6, 50, 12, 0, 0, 0, 1, 12},
        {34, 12, 0, 12, 0, 0, 0, 0, 17}, {38, 14, 50, 12, 0, 0, 0, 1, 12}, {40, -1, 0, 0, 0, 0, 0, 0, 0},
        {42, -1, 0, 0, 0, 0, 0, 0, 0},   {0, -1, 0, 0, 0, 0, 0, 0, 0},     {-7, -1, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(TablaEstadosBicho::GetFila(c.codigo), c.fila);
        const EntradaEstadoBicho& e = t.GetEntrada(c.codigo);
        EXPECT_EQ(e.altura, c.altura);
        EXPECT_EQ(e.alturaCorte, c.altura);
        EXPECT_EQ(e.radio, c.radio);
        EXPECT_EQ(e.desplazamiento, c.desplazamiento);
        EXPECT_EQ(e.zonaCharco, c.charco);
        EXPECT_EQ(e.medidasAlEmpezar, c.alEmpezar);
        EXPECT_EQ(e.enganchaDummy, c.dummy);
        EXPECT_EQ(e.actividadFinal, c.actividadFinal);
        // Compared by address: the code and the index must reach the same object, not an equal
        // copy. Codes without a row have no index to try.
        if (c.fila >= 0) {
            EXPECT_EQ(&t.GetEntradaIndice(c.fila), &e);
        }
    }
    // Index 16, and any other outside the rows, is the default row.
    EXPECT_EQ(&t.GetEntradaIndice(TablaEstadosBicho::kIndicePorDefecto), &t.GetEntrada(40));
    // Code 38 sits in row 14, and 15 already falls to the default.
    EXPECT_EQ(&t.GetEntradaIndice(15), &t.GetEntrada(40));
    EXPECT_EQ(&t.GetEntradaIndice(-1), &t.GetEntrada(40));
}

// Pairs are ordered, and one direction says nothing of the other: 5 to 1 has NADAR_A_DE_PIE while
// 1 to 5 has none.
TEST(TablaEstadosBicho, TransicionesPorPar) {
    struct Caso {
        int32_t de, a;
        const char* anim;
    } casos[] = {
        {1, 16, "DE_PIE_A_ARROD"},
        {1, 11, "DE_PIE_A_EN_TIERRA"},
        {17, 1, "EN_TIERRA_A_DE_PIE"},
        {11, 25, "DE_PIE_A_VL"},
        {25, 16, "DE_PIE_A_ARROD"},
        {19, 16, "DE_PIE_A_ARROD"},
        {5, 1, "NADAR_A_DE_PIE"},
        {29, 25, "APO_ALT_A_VL"},
        {26, 11, "PA_A_EN_TIERRA"},
        {17, 11, "-"},
        {11, 17, "-"},
        {1, 5, "-"},
        {42, 1, "-"},
        {1, 42, "-"},
        {1, 1, "-"},
        {26, 16, "-"},
        {12, 29, "-"},
        {6, 1, "-"},
        {1, 27, "-"},
        {17, 19, "-"},
        {25, 11, "-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.de << " -> " << c.a);
        EXPECT_EQ(NombreTransicion(c.de, c.a), c.anim);
    }
    // 19 and 25 cannot be told apart, and every named animation exists.
    int32_t conAnimacion = 0;
    // The range deliberately takes in codes without a row, such as 0, 40 and 42, which must give
    // "-" and never "?".
    for (int32_t a = 0; a < 50; a++) {
        EXPECT_EQ(NombreTransicion(19, a), NombreTransicion(25, a));
        EXPECT_EQ(NombreTransicion(a, 19), NombreTransicion(a, 25));
        for (int32_t b = 0; b < 50; b++) {
            const std::string n = NombreTransicion(a, b);
            EXPECT_NE(n, "?");
            // 25 is left out on both sides because it repeats 19, and would count the same
            // transitions twice.
            if (n != "-" && a != 25 && b != 25) conAnimacion++;
        }
    }
    // Adding or removing a transition in the table changes this total, so the two must be updated
    // together.
    EXPECT_EQ(conAnimacion, 53);
}

TEST(TablaEstadosBicho, PosturaDeCarga) {
    EXPECT_EQ(TablaPosturaCarga::GetAvance(0), 16);
    EXPECT_EQ(TablaPosturaCarga::GetQuieto(4), 28);
    EXPECT_EQ(TablaPosturaCarga::GetGiroCorto(3), 5);
    EXPECT_EQ(TablaPosturaCarga::GetGiroLargo(5), 21);
    EXPECT_EQ(TablaPosturaCarga::GetAvance(5), 45);
    // Index 5 still has values above; -1 and 6 are the nearest on either side that must read as 0.
    for (int32_t f : {-1, 6, 1000}) {
        EXPECT_EQ(TablaPosturaCarga::GetAvance(f), 0);
        EXPECT_EQ(TablaPosturaCarga::GetGiroLargo(f), 0);
    }
}

TEST(TablaEstadosBicho, MedidasDeFilaYDeEstado) {
    Bicho b{"MEDIDO"};
    ColisionCilindro cilindro;
    b.volumen = &cilindro;
    MotorPeaton m;
    ASSERT_EQ(m.SetBicho(&b), 0);
    // Different from the 50 of row 0, so the two ways of applying measures can be told apart.
    m.alturaPropia = 47;
    // The row as it stands, 50 whatever the owner's height; a change of state uses the owner's.
    m.AplicaMedidasFila(0);
    EXPECT_EQ(cilindro.altura, 50.0f);
    m.AplicaMedidasEstado(1);
    EXPECT_EQ(cilindro.altura, 47.0f);
    // Code 11 is row 7, whose height of 10 holds: the owner's 47 does not replace it as it did for
    // state 1.
    m.AplicaMedidasEstado(11);
    EXPECT_EQ(cilindro.altura, 10.0f);
    m.AplicaMedidasFila(TablaEstadosBicho::kIndicePorDefecto);
    EXPECT_EQ(cilindro.altura, 0.0f);
    // An entity that was never loaded does not free its zone.
    RegistroVolumenes::Destruye(b.zonaSeleccion);
    b.zonaSeleccion = nullptr;
    // The cylinder is a local declared after the entity and so is destroyed before it; the
    // borrowed pointer must not outlive it.
    b.volumen = nullptr;
}
