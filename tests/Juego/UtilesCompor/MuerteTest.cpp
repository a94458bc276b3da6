// The death component as far as it is built: the starting life, a cable's fatal impacts, half-life
// damage and impacts after death.
#include "Juego/UtilesCompor/Muerte.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

namespace {

class MuertePrueba : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores = g_ParametrosGlobales;
        g_ParametrosGlobales = nullptr; // every multiplier 1
    }
    void TearDown() override { g_ParametrosGlobales = anteriores; }
    RegistroImpacto Impacto(int32_t tipo, int32_t modo, int32_t cantidad) {
        plantilla.datos.tipo = tipo;
        plantilla.datos.modoDano = modo;
        plantilla.datos.cantidad = cantidad;
        RegistroImpacto i;
        i.plantilla = &plantilla;
        return i;
    }

    ParametrosGlobales* anteriores = nullptr;
    PlantillaOrden plantilla;
    Bicho soldado{"SOLDADO"};
    Muerte m;
};

TEST_F(MuertePrueba, VidaCeroEnLosDatosDaCien) {
    soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
    ASSERT_EQ(m.SetBicho(&soldado), 0);
    EXPECT_EQ(soldado.vidaMaxima, 100);
    EXPECT_EQ(soldado.vida, 100);
    Bicho fuerte("FUERTE");
    fuerte.vidaMaxima = 250;
    Muerte otra;
    otra.SetBicho(&fuerte);
    EXPECT_EQ(fuerte.vida, 250);
}

TEST_F(MuertePrueba, MedioVidaDosVecesMataYNadaDespues) {
    m.SetBicho(&soldado);
    m.RecibeImpacto(Impacto(0, DANO_MITAD, 0));
    EXPECT_EQ(soldado.vida, 50);
    m.RecibeImpacto(Impacto(0, DANO_MITAD, 0));
    EXPECT_EQ(soldado.vida, 0);
    EXPECT_EQ(m.GetEstado(), Muerte::kImpactoTerminado);
    // Once dead, nothing brings the life back or below 0.
    m.RecibeImpacto(Impacto(0, DANO_RESTA, -40));
    EXPECT_EQ(soldado.vida, 0);
}

TEST_F(MuertePrueba, EnCableCualquierImpactoFueraDeLaListaMata) {
    m.SetBicho(&soldado);
    soldado.tipoMotor = 3; // crossing a cable
    struct Caso {
        int32_t impacto;
        int32_t vida, tipoMuerte;
    };
    // The fixed kinds keep their own death and damage; any other kills on the cable.
    const Caso casos[] = {{0, 0, 5}, {5, 0, 5}, {99, 0, 5}, {3, 90, 1}, {13, 90, 13}, {24, 90, 23}, {11, 90, 20}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.impacto);
        int32_t tipo = -1;
        EXPECT_EQ(m.CalculaDanio(Impacto(c.impacto, DANO_RESTA, 10), &tipo), c.vida);
        EXPECT_EQ(tipo, c.tipoMuerte);
    }
    soldado.tipoMotor = 1;
    int32_t tipo = -1;
    EXPECT_EQ(m.CalculaDanio(Impacto(0, DANO_RESTA, 10), &tipo), 90);
    EXPECT_EQ(tipo, 0);
}

} // namespace
