// Direct steering on foot and the walk out to a second point and back, on a walled yard.
#include "PeatonEnTerreno.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>

namespace {

// A yard 600 x 300 whose border has no neighbour: a wall all round.
const char* const kPatio = "NOMBRE PATIO\n"
                           "V 0 0\nV 600 0\nV 600 300\nV 0 300\n"
                           "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";

class DireccionPeaton : public PeatonEnTerreno {
protected:
    void SetUp() override { Prepara(kPatio); }
    void Tick() { m.EjecutaPaso(); }
};

} // namespace

TEST_F(DireccionPeaton, UnaOrdenDeUnTickDaUnPasoYLuegoFrenaVeinticincoTicksCorriendo) {
    const struct {
        const char* que;
        uint8_t correr;
        int32_t ticksFrenada;
        float recorrido; // after the glide
    } casos[] = {
        // 25 ticks from 5.27 losing 0.16 each: 25 x 5.27 - 0.16 x 300.
        {"running glides", 1, 25, 0.8f + 83.75f},
        {"walking stops at once", 0, 0, 0.8f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(100, 150, Poligono(0), 0);
        m.MoverEnDireccion(0, 6.0f, c.correr);
        EXPECT_EQ(m.estadoPeaton, 172);
        Tick();
        EXPECT_FLOAT_EQ(b.pos[0], 100.8f);
        Tick();
        EXPECT_EQ(m.estadoPeaton, 176);
        EXPECT_EQ(m.ticksFrenada, c.ticksFrenada);
        float previa = b.pos[0];
        for (int i = 0; i < c.ticksFrenada; i++) {
            Tick();
            EXPECT_NEAR(b.pos[0] - previa, 5.27f - 0.16f * float(i), 1e-3f) << i;
            previa = b.pos[0];
        }
        EXPECT_EQ(m.estadoPeaton, 176);
        Tick();
        EXPECT_EQ(m.estadoPeaton, 0);
        EXPECT_NEAR(b.pos[0], 100 + c.recorrido, 1e-2f);
        EXPECT_FLOAT_EQ(m.velocidadMov[0], 0);
    }
}

TEST_F(DireccionPeaton, GiraRapidoYTomaElRumboEnSeguidaDentroDeDieciochoGrados) {
    DePie(100, 150, Poligono(0), 0);
    // 10 degrees off: taken on the first tick.
    m.MoverEnDireccion(10 * kUnGrado, 3.0f, 0);
    Tick();
    EXPECT_EQ(b.angulo, 10 * kUnGrado);
    EXPECT_EQ(m.giroArranque, 0);
    // 80 more: 16 a tick (the start's 18 is over) until within 18, then at once.
    const uint32_t objetivo = 90 * kUnGrado;
    const uint32_t esperados[] = {26 * kUnGrado, 42 * kUnGrado, 58 * kUnGrado, objetivo - 16 * kUnGrado, objetivo};
    for (uint32_t e : esperados) {
        m.MoverEnDireccion(objetivo, 3.0f, 0);
        Tick();
        EXPECT_LE(DifAngulo(b.angulo, e), 8u) << e / kUnGrado;
    }
    // A fresh start turns 18 a tick.
    DePie(100, 150, Poligono(0), 0);
    m.MoverEnDireccion(90 * kUnGrado, 3.0f, 0);
    Tick();
    EXPECT_EQ(b.angulo, 18 * kUnGrado);
}

TEST_F(DireccionPeaton, NuncaPasaDeLaVelocidadPedidaNiAndaHaciaAtras) {
    const struct {
        const char* que;
        float vel0, paso;
    } casos[] = {
        {"capped at the requested 3", 10.0f, 3.0f},
        {"a velocity behind the heading gives no step", -5.0f, 0.0f},
        {"accelerating 0.8 a tick", 1.0f, 1.8f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(100, 150, Poligono(0), 0);
        m.velocidadMov[0] = c.vel0;
        m.MoverEnDireccion(0, 3.0f, 0);
        Tick();
        EXPECT_NEAR(b.pos[0], 100 + c.paso, 1e-4f);
        EXPECT_FLOAT_EQ(b.pos[1], 150);
    }
}

TEST_F(DireccionPeaton, ContraLaParedSeQuedaJuntoAElla) {
    DePie(598.5f, 150, Poligono(0), 0);
    m.MoverEnDireccion(0, 3.0f, 0);
    Tick();
    m.MoverEnDireccion(0, 3.0f, 0);
    Tick();
    EXPECT_EQ(m.estadoPeaton, 172);
    EXPECT_LT(b.pos[0], 600);
    EXPECT_GT(b.pos[0], 599);
    EXPECT_EQ(b.poligono, Poligono(0));
}

TEST_F(DireccionPeaton, VaAlSegundoPuntoYVuelveDeCaraAEl) {
    const struct {
        const char* que;
        float x2;
        int ticksIda, ticksTotal;
        float finIda, fin;
    } casos[] = {
        // Steps of 3: out to 127 (the step onto 130 would not end between), back to 103.
        {"a walk of 30", 130, 10, 19, 127, 103},
        {"starting within 2 turns back at once", 101, 1, 2, 100, 100},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(100, 150, Poligono(0), 90 * kUnGrado);
        const PosMundo primero{100, 150, 0, Poligono(0)}, segundo{c.x2, 150, 0, Poligono(0)};
        m.IniciaEstado43(primero, segundo);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoFisico, 43);
        EXPECT_EQ(m.actividad, 18);
        EXPECT_EQ(m.estadoPeaton, 179);
        int n = 0;
        while (m.estadoPeaton == 179 && n < 50) Tick(), n++;
        EXPECT_EQ(n, c.ticksIda);
        EXPECT_FLOAT_EQ(b.pos[0], c.finIda);
        EXPECT_EQ(m.actividad, 18);
        n += Hasta(50);
        EXPECT_EQ(n, c.ticksTotal);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_FLOAT_EQ(b.pos[0], c.fin);
        // Facing the second point all the way back; the state word stays until the end order.
        EXPECT_EQ(b.angulo, 0u);
        EXPECT_EQ(m.estadoFisico, 43);
        m.TerminaEstado43();
        EXPECT_EQ(m.actividad, 0);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    }
    // Without a polygon, or ended outside the walk, the order fails.
    DePie(100, 150, Poligono(0), 0);
    m.IniciaEstado43(PosMundo{100, 150, 0, Poligono(0)}, PosMundo{130, 150, 0, nullptr});
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    DePie(100, 150, Poligono(0), 0);
    m.TerminaEstado43();
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

// The saved game keeps the second point alone; loaded mid-walk, its floor is found again under it.
TEST_F(DireccionPeaton, GrabadoEnLaIdaRecuperaElSueloDelSegundoPunto) {
    DePie(100, 150, Poligono(0), 90 * kUnGrado);
    m.IniciaEstado43(PosMundo{100, 150, 0, Poligono(0)}, PosMundo{130, 150, 0, Poligono(0)});
    Tick();
    ASSERT_EQ(m.estadoPeaton, 179);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(m.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(m.poligonoPunto2, nullptr);
    m.ResuelveReferencias();
    EXPECT_EQ(m.estadoPeaton, 179);
    EXPECT_FLOAT_EQ(m.punto2[0], 130.0f);
    EXPECT_EQ(m.poligonoPunto2, Poligono(0));
}
