// The child behaviour's attachment: the entity becomes a child in the world's list of children,
// which the nearness tests walk, once, until the entity is deleted.
#include "comun/MundoPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporNino.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class ComporNinoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        mundo.ninos.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(ComporNinoPrueba, ElNinoSeRegistraUnaVezYLoVenLasPruebasDeCercania) {
    std::unique_ptr<Compor, void (*)(Compor*)> c(RegistroCompor::Create("ComporNino"), RegistroCompor::Destruye);
    ASSERT_TRUE(c);
    Bicho nino("NINO1"), soldado("SOLDADO1");
    nino.pos[0] = 100, soldado.pos[0] = 150;
    EXPECT_FALSE(HayNinoCerca(&soldado, 100.0f, false, false));
    ASSERT_EQ(c->SetBicho(&nino), 0);
    EXPECT_EQ(nino.tipo, uint32_t(TPB_NINO));
    ASSERT_EQ(mundo.ninos.size(), 1u);
    EXPECT_EQ(mundo.ninos[0], &nino);
    EXPECT_TRUE(HayNinoCerca(&soldado, 100.0f, false, false));
    EXPECT_FALSE(HayNinoCerca(&soldado, 40.0f, false, false));
    // A child already listed, or no entity, is refused.
    EXPECT_EQ(mundo.AddNino(&nino), 1);
    EXPECT_EQ(mundo.AddNino(nullptr), 1);
    EXPECT_EQ(mundo.ninos.size(), 1u);
    c->QuitaBicho();
}

TEST_F(ComporNinoPrueba, UnNinoBorradoDejaLaLista) {
    auto* nino = new Bicho("NINO1");
    RegistraBichos(mundo, {nino});
    ASSERT_EQ(mundo.AddNino(nino), 0);
    mundo.AddBichoABorrar(nino);
    mundo.BorraBichosPendientes();
    EXPECT_TRUE(mundo.ninos.empty());
}
