// Bouncing debris: the graphic follows the moving entity, is left lying when the motor stops, and
// the saved block.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporRebote.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

namespace {

class ReboteMundo : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&pieza});
        pieza.pos[0] = 10, pieza.pos[1] = 20, pieza.pos[2] = 5;
        pieza.angulo = 0x10000000u;
        motor.estado = Motor::ESTADO_EN_CURSO;
        pieza.motor = &motor;
        c.Reinicia("FAROLA_FAROL");
        ASSERT_EQ(c.SetBicho(&pieza), 0);
        pieza.compor = &c;
    }
    void TearDown() override {
        pieza.compor = nullptr;
        pieza.motor = nullptr;
        mundo.bichosABorrar.Vacia();
        VaciaBichos(mundo);
        g_Mundo = anterior;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho pieza{"FAROL_1"};
    Motor motor;
    ComporRebote c;
};

} // namespace

TEST_F(ReboteMundo, FollowsWhileMovingThenLiesAndGoes) {
    ASSERT_TRUE(c.IsActivo());
    ASSERT_TRUE(c.grafico);
    EXPECT_STREQ(c.grafico->nombre, "FAROLA_FAROL");
    EXPECT_EQ(c.grafico->angulo, 0x90000000u);
    pieza.pos[0] = 40, pieza.angulo = 0x20000000u;
    c.Update();
    EXPECT_EQ(c.estado, ComporRebote::kMoviendo);
    EXPECT_FLOAT_EQ(c.grafico->pos[0], 40);
    EXPECT_FLOAT_EQ(c.grafico->posSombra[0], 40);
    EXPECT_EQ(c.grafico->angulo, 0xA0000000u);
    EXPECT_EQ(mundo.bichosABorrar.GetNumElementos(), 0);

    motor.estado = Motor::ESTADO_HECHO;
    pieza.pos[0] = 90;
    c.Update();
    EXPECT_EQ(c.estado, ComporRebote::kTirado);
    EXPECT_EQ(c.grafico->tipoLista, 2);
    EXPECT_FLOAT_EQ(c.grafico->pos[0], 40) << "a stopped piece keeps its last place";
    // Kept while drawn in the last frame; not drawn, it goes.
    const int32_t sello = GetSelloRepresentaciones();
    SetSelloRepresentaciones(c.grafico->selloDibujo);
    c.Update();
    EXPECT_FALSE(mundo.bichosABorrar.Contiene(&pieza));
    SetSelloRepresentaciones(c.grafico->selloDibujo + 1);
    c.Update();
    SetSelloRepresentaciones(sello);
    EXPECT_TRUE(mundo.bichosABorrar.Contiene(&pieza));
}

TEST_F(ReboteMundo, SavedBlockRoundTripsAndRefusesACutOne) {
    c.Update();
    const std::vector<uint8_t> datos = GrabaBloque(c);
    {
        ComporRebote leido;
        ASSERT_EQ(leido.Serializa(0, Lector(datos).get()), 0);
        EXPECT_EQ(leido.estado, ComporRebote::kMoviendo);
        EXPECT_STREQ(leido.animacion, "FAROLA_FAROL");
        EXPECT_EQ(GrabaBloque(leido), datos);
        leido.ClearBicho();
    }
    // A block cut inside the graphic's fields.
    std::vector<uint8_t> roto(datos.begin(), datos.end() - 100);
    ComporRebote corto;
    EXPECT_EQ(corto.Serializa(0, Lector(roto).get()), 1);
    EXPECT_FALSE(corto.IsActivo());
    EXPECT_FALSE(corto.grafico);
}
