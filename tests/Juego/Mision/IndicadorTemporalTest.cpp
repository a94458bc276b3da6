// Timed head indicators: the table's numbers and ticks, early removal and replacement.
#include "Juego/Mision/IndicadorTemporal.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Compor.h"

#include <gtest/gtest.h>

namespace {

class ComporIndicador : public Compor {};

class IndicadorTemporalPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        bicho.animador = &animador;
        bicho.compor = &compor;
        ind.Init();
        ind.SetBicho(&bicho);
    }
    void TearDown() override {
        // The animator and the behaviour are fixture members that the creature only borrows, so
        // they are taken off it before it is destroyed.
        bicho.animador = nullptr;
        bicho.compor = nullptr;
    }
    int32_t Icono() const { return animador.GetCodigoIcono(); }

    Animador animador;
    ComporIndicador compor;
    Bicho bicho{"SOLDADO"};
    IndicadorTemporal ind;
};

TEST_F(IndicadorTemporalPrueba, IndiceCeroQuitaElIndicadorOnceActualizacionesDespues) {
    ind.Pon(0);
    EXPECT_EQ(Icono(), 21);
    // The count starts at 10 and the icon outlasts all ten of these updates; the eleventh removes
    // it.
    for (int i = 1; i <= 10; i++) {
        ind.Update();
        ASSERT_EQ(Icono(), 21) << "update " << i;
    }
    ind.Update();
    EXPECT_EQ(Icono(), 0);
    EXPECT_EQ(ind.mostrado, 0);
    // It keeps counting down without touching the creature again.
    animador.SetIndicador(7);
    for (int i = 0; i < 5; i++) ind.Update();
    // The 7 was set by someone else after the indicator ended, so an expired count must not clear
    // it.
    EXPECT_EQ(Icono(), 7);
}

TEST_F(IndicadorTemporalPrueba, TablaDeIndicadores) {
    struct Caso {
        int32_t indice, numero, ticks;
    };
    const Caso casos[] = {{0, 21, 10}, {1, 23, 10}, {2, 22, 10}, {3, 21, 10}, {4, 24, 20000}, {5, 25, 10}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        ind.Pon(c.indice);
        EXPECT_EQ(Icono(), c.numero);
        EXPECT_EQ(ind.cuenta, c.ticks);
        EXPECT_EQ(ind.mostrado, 1);
    }
    // Outside the table nothing changes.
    for (int32_t malo : {-1, 6, 1000}) {
        EXPECT_EQ(ind.Pon(malo), 0);
        // 25 and 10 are left from the last row of the table, index 5: a refused index keeps the
        // shown icon and its count.
        EXPECT_EQ(Icono(), 25);
        EXPECT_EQ(ind.cuenta, 10);
    }
}

TEST_F(IndicadorTemporalPrueba, CaidoQuitaElIndicadorYNuevoPonReinicia) {
    ind.Pon(4);
    for (int i = 0; i < 100; i++) ind.Update();
    EXPECT_EQ(Icono(), 24);
    // A new indicator replaces the shown one and restarts the count.
    ind.Pon(1);
    EXPECT_EQ(Icono(), 23);
    EXPECT_EQ(ind.cuenta, 10);
    // With bit 0x20 set, the next update removes the icon at once, although the count still stood
    // at 10.
    bicho.flagsEstado |= 0x20;
    ind.Update();
    EXPECT_EQ(Icono(), 0);
    EXPECT_EQ(ind.mostrado, 0);

    // Without a behaviour nothing is shown.
    bicho.flagsEstado = 0;
    bicho.compor = nullptr;
    EXPECT_EQ(ind.Pon(2), 0);
    EXPECT_EQ(Icono(), 0);
    // Nothing is expected of these calls except that they return, first without a behaviour and
    // then after Clear.
    ind.Para();
    ind.Clear();
    ind.Para();
}

} // namespace
