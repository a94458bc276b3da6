// The flash effect's steps: the levels a pulse, glow, flash and steady light show and how they end.
#include "Juego/Animacion/EfectoFlash.h"

#include "EngineGrafico/GEObjeto3D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Flash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(objeto.SetNumObjetos(3), 0);
        flash.Init();
        flash.SetObjeto(&objeto, 0, 2);
    }
    // What the silhouette shows after each of n steps (-1 once the effect ended).
    std::vector<int32_t> Pasos(int n) {
        std::vector<int32_t> v;
        for (int i = 0; i < n; i++) {
            const bool sigue = flash.Update();
            v.push_back(sigue && flash.GetSilueta() ? flash.GetSilueta()->paso : -1);
        }
        return v;
    }

    GEObjeto3D objeto;
    EfectoFlash flash;
};

TEST_F(Flash, PulsoSubeSaltaYBaja) {
    flash.Lanza(EfectoFlash::PULSO, 200);
    ASSERT_NE(flash.GetSilueta(), nullptr);
    EXPECT_EQ(objeto.GetObjeto(2), flash.GetSilueta());
    EXPECT_EQ(flash.GetSilueta()->paso, 0);
    EXPECT_EQ(flash.GetSilueta()->valor, 200);
    EXPECT_EQ(Pasos(17), (std::vector<int32_t>{4, 8, 12, 16, 20, 24, 28, 31, 27, 23, 19, 15, 11, 7, 3, 1, 5}));
    flash.Lanza(EfectoFlash::PULSO, 0); // the same kind again changes nothing
    EXPECT_EQ(flash.GetNivel(), 5);
    flash.Lanza(EfectoFlash::NINGUNO, 0);
    EXPECT_EQ(Pasos(2), (std::vector<int32_t>{-1, -1})); // 5 -> 1: ends
    EXPECT_EQ(objeto.GetObjeto(2), nullptr);
    EXPECT_EQ(flash.GetTipo(), EfectoFlash::NINGUNO);
}

TEST_F(Flash, EncendidoTerminaAlPrimerPasoTrasParar) {
    flash.Lanza(EfectoFlash::ENCENDIDO, 0);
    EXPECT_EQ(Pasos(3), (std::vector<int32_t>{31, 31, 31}));
    flash.Lanza(EfectoFlash::NINGUNO, 0);
    EXPECT_FALSE(flash.Update());
    EXPECT_EQ(objeto.GetObjeto(2), nullptr);
}

TEST_F(Flash, BrilloYDestello) {
    flash.Lanza(EfectoFlash::BRILLO, 0);
    EXPECT_EQ(Pasos(9), (std::vector<int32_t>{4, 8, 12, 16, 20, 24, 28, 31, 31}));
    flash.Lanza(EfectoFlash::NINGUNO, 0);
    EXPECT_EQ(Pasos(9), (std::vector<int32_t>{27, 23, 19, 15, 11, 7, 3, -1, -1}));

    flash.Lanza(EfectoFlash::DESTELLO, 0);
    int pasos = 0;
    while (flash.Update()) pasos++;
    EXPECT_EQ(pasos, 32); // the counter passes 128 on step 33
}

TEST_F(Flash, SinDuenoOSinSiluetaNoCorre) {
    EfectoFlash f;
    f.Init();
    f.Lanza(EfectoFlash::PULSO, 0);
    EXPECT_FALSE(f.Update());
    flash.Lanza(EfectoFlash::PULSO, 0);
    objeto.SetObjeto(nullptr, 2);
    EXPECT_FALSE(flash.Update());
    EXPECT_EQ(flash.GetTipo(), EfectoFlash::NINGUNO);
}

} // namespace
