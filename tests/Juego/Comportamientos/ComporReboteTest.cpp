// Bouncing debris: the graphic follows the moving entity, is left lying when the motor stops, goes
// after lying still a while by the world's ticks alone, and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporRebote.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
    // It lies for a fixed count of ticks, drawn or not, and goes on the last of them.
    for (int32_t t = 1; t < ComporRebote::kTicksTirado; t++) {
        c.Update();
        ASSERT_FALSE(mundo.bichosABorrar.Contiene(&pieza)) << t;
    }
    EXPECT_EQ(c.ticksTirado, ComporRebote::kTicksTirado - 1);
    c.Update();
    EXPECT_TRUE(mundo.bichosABorrar.Contiene(&pieza));
    EXPECT_EQ(c.ticksTirado, ComporRebote::kTicksTirado);
}

// A piece that lies without a graphic has nothing to show and goes at its first tick lying.
TEST_F(ReboteMundo, WithoutAGraphicGoesAtOnce) {
    motor.estado = Motor::ESTADO_HECHO;
    c.grafico.reset();
    c.Update();
    EXPECT_EQ(c.estado, ComporRebote::kTirado);
    EXPECT_FALSE(mundo.bichosABorrar.Contiene(&pieza));
    c.Update();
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

// The ticks lain still travel at the block's end; a count out of its range, or one on a moving
// piece, refuses the load.
TEST_F(ReboteMundo, SavedTicksLyingRoundTripAndAreChecked) {
    const std::vector<uint8_t> moviendo = GrabaBloque(c);
    motor.estado = Motor::ESTADO_HECHO;
    for (int i = 0; i < 4; i++) c.Update();
    ASSERT_EQ(c.ticksTirado, 3);
    const std::vector<uint8_t> tirado = GrabaBloque(c);
    {
        ComporRebote leido;
        ASSERT_EQ(leido.Serializa(0, Lector(tirado).get()), 0);
        EXPECT_EQ(leido.estado, ComporRebote::kTirado);
        EXPECT_EQ(leido.ticksTirado, 3);
        EXPECT_EQ(GrabaBloque(leido), tirado);
        leido.ClearBicho();
    }
    auto ConTicks = [](std::vector<uint8_t> b, int32_t t) {
        const uint32_t u = uint32_t(t);
        for (size_t i = 0; i < 4; i++) b[b.size() - 4 + i] = uint8_t(u >> (8 * i));
        return b;
    };
    ASSERT_EQ(ConTicks(tirado, 3), tirado);
    struct Caso {
        const std::vector<uint8_t>* bloque;
        int32_t ticks;
        int esperado;
    };
    for (const Caso& k :
         {Caso{&tirado, ComporRebote::kTicksTirado, 0}, Caso{&tirado, -1, 1},
          Caso{&tirado, ComporRebote::kTicksTirado + 1, 1}, Caso{&moviendo, 0, 0}, Caso{&moviendo, 1, 1}}) {
        SCOPED_TRACE(k.ticks);
        ComporRebote leido;
        EXPECT_EQ(leido.Serializa(0, Lector(ConTicks(*k.bloque, k.ticks)).get()), k.esperado);
        EXPECT_EQ(leido.IsActivo(), k.esperado == 0);
        leido.ClearBicho();
    }
}
