// The parachute descent over a yard at height 0 with a pool beside it.
#include "PeatonEnTerreno.h"

#include "Juego/Volumenes/ColisionCilindro.h"

#include <cmath>

namespace {

// Two squares joined at x = 300: plain yard on the left and, with SUELO 2, the pool on the right,
// both at height 0 so that the fall is equally long.
const char* const kPatioParacaidas = "NOMBRE PATIO\n"
                                     "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                     "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";

class ParacaidasPeaton : public PeatonEnTerreno {
protected:
    void SetUp() override { Prepara(kPatioParacaidas); }
    // Ticks the descent; the ticks it took to leave state 177.
    int Desciende() {
        // The cap of 200 is more than twice the 91 ticks of a full descent; it just keeps a
        // descent that does not end from hanging the test.
        int n = 0;
        while (m.estadoPeaton == 177 && n < 200) {
            m.EjecutaPaso();
            n++;
        }
        return n;
    }
};

} // namespace

TEST_F(ParacaidasPeaton, CaeCincoYMedioPorTickDesdeQuinientosHastaElSueloOElAgua) {
    const struct {
        const char* que;
        float x;
        int32_t estadoPeaton, estadoFisico, postura;
    } casos[] = {
        {"on the yard it lands standing", 150, 137, 1, 2},
        {"over the pool it falls straight in", 450, 141, 5, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(50, 50, Poligono(0), 0);
        // What an earlier fall left must not start the landing early.
        m.velVertical = -40.0f;
        m.aterrizajeSuave = 1;
        const float punto[3] = {c.x, 150, 0};
        // The polygon has to be the one under the point, so it is chosen by the same x.
        m.DescenderEnParacaidas(punto, Poligono(c.x < 300 ? 0 : 1));
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, 177);
        EXPECT_EQ(m.estadoFisico, 42);
        EXPECT_EQ(m.actividad, 13);
        // The order itself lifts him to 500 at once, before any step, and the descent is straight
        // down with x unchanged.
        EXPECT_FLOAT_EQ(b.pos[2], 500);
        EXPECT_FLOAT_EQ(m.velVertical, 0);
        EXPECT_EQ(m.aterrizajeSuave, 0);
        m.EjecutaPaso();
        EXPECT_FLOAT_EQ(b.pos[2], 494.5f);
        EXPECT_FLOAT_EQ(b.pos[0], c.x);
        // 500 / 5.5 = 90.9: down on the 91st tick.
        EXPECT_EQ(1 + Desciende(), 91);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estadoFisico, c.estadoFisico);
        EXPECT_EQ(m.postura, c.postura);
        EXPECT_EQ(m.actividad, 0);
        EXPECT_FLOAT_EQ(b.pos[2], 0);
    }
}

TEST_F(ParacaidasPeaton, SinSueloTransitableBajoElPuntoNoEmpieza) {
    DePie(50, 50, Poligono(0), 0);
    // Polygon and point are checked separately: here the polygon is good but the point lies
    // outside it, and below the point is good but there is no polygon.
    const float fuera[3] = {900, 900, 0};
    m.DescenderEnParacaidas(fuera, Poligono(0));
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
    DePie(50, 50, Poligono(0), 0);
    const float punto[3] = {150, 150, 0};
    m.DescenderEnParacaidas(punto, nullptr);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_NE(m.estadoPeaton, 177);
    // A disabled motor ignores the order.
    DePie(50, 50, Poligono(0), 0);
    m.desactivado = 1;
    m.DescenderEnParacaidas(punto, Poligono(0));
    m.desactivado = 0;
    // HECHO is the state from before the order; an accepted one would show EN_CURSO and a refused
    // one FALLIDO.
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NE(m.estadoPeaton, 177);
}

TEST_F(ParacaidasPeaton, SobreOtroQuedaJuntoAEl) {
    Bicho otro{"OTRO"};
    ColisionCilindro cilOtro, cilPropio;
    ASSERT_EQ(cilOtro.Set(50, 12), 0);
    ASSERT_EQ(cilPropio.Set(50, 12), 0);
    otro.volumen = &cilOtro;
    b.volumen = &cilPropio;
    const float en[3] = {150, 150, 0};
    // The other stands exactly on the landing point, so the descent has to end beside him, at
    // least 12 away on the ground.
    otro.SetPosicionPoligono(en, Poligono(0), 0);
    // The other stands earlier in the world's list and among the floor's occupants.
    VaciaBichos(mundo);
    RegistraBichos(mundo, {&otro, &b});
    DePie(50, 50, Poligono(0), 0);
    PoligonoSuelo* p = Poligono(0);
    p->flags |= PoligonoSuelo::kConOcupantes;
    Ocupante oo, ob;
    oo.SetBicho(&otro);
    ob.SetBicho(&b);
    p->ocupantes = {ob, oo};
    m.DescenderEnParacaidas(en, p);
    int n = 0;
    while (m.estadoPeaton == 177 && n < 200) m.EjecutaPaso(), n++;
    EXPECT_EQ(m.estadoPeaton, 137);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
    EXPECT_GE(std::hypot(b.pos[0] - 150, b.pos[1] - 150), 12.0f);
    // The floor's occupants, the world's list and the volumes point at locals of this test, so
    // they are all unhooked before those locals go. The other's selection zone is given back
    // through the registry.
    p->ocupantes.clear();
    VaciaBichos(mundo);
    otro.volumen = b.volumen = nullptr;
    RegistroVolumenes::Destruye(otro.zonaSeleccion);
    otro.zonaSeleccion = nullptr;
}
