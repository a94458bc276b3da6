// Edge moves over two floor squares side by side sharing the edge at x = 200: facing the edge,
// going over and back, leaving on foot, and the refusals.
#include "PeatonEnTerreno.h"

#include "Juego/Geometria/AristaPoligono.h"

namespace {

const char* const kDosSuelos = "NOMBRE ARISTAS\n"
                               "V 0 0\nV 200 0\nV 400 0\nV 0 100\nV 200 100\nV 400 100\n"
                               "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                               "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE\n";

double Grados(uint32_t a) { return double(a) * 360.0 / 4294967296.0; }

class AristasPeaton : public PeatonEnTerreno {
protected:
    void SetUp() override { Prepara(kDosSuelos); }
    // The left square's edge onto the right one, from (200, 0) to (200, 100).
    AristaPoligono* Compartida() const {
        for (int k = 0; k < Poligono(0)->GetNumAristas(); k++)
            if (Poligono(0)->GetArista(k)->gemela) return Poligono(0)->GetArista(k);
        return nullptr;
    }
    void Arista(AristaPoligono* e, bool lado) {
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(e);
        a.v[1] = lado ? 1 : 0;
        a.v[2] = 1, a.v[3] = 2, a.v[4] = 3, a.v[5] = 4;
        m.AccionArista(a);
    }
};

} // namespace

TEST_F(AristasPeaton, EncaraLaAristaYVaYVuelve) {
    const struct {
        const char* que;
        double rumbo;
        int32_t estadoPeaton, estado;
    } casos[] = {
        {"facing the edge already", 0, 24, Motor::ESTADO_EN_CURSO},
        {"facing away: turns first", 180, 23, Motor::ESTADO_EN_CURSO},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        AristaPoligono* e = Compartida();
        ASSERT_NE(e, nullptr);
        DePie(150, 50, Poligono(0), GradosAAnguloMotor(c.rumbo));
        Arista(e, true);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estado, c.estado);
        // On the edge's foot, just inside the near floor.
        EXPECT_NEAR(b.pos[0], 199.9f, 1e-3f);
        EXPECT_NEAR(b.pos[1], 50.0f, 1e-3f);
        EXPECT_EQ(b.poligono, Poligono(0));
        Hasta(40);
        EXPECT_EQ(m.estadoPeaton, 24);
        EXPECT_EQ(m.actividad, 2);
        EXPECT_EQ(m.estadoFisico, 28);
        EXPECT_NEAR(Grados(b.angulo), 0.0, 1.0);
        // Over to the far side, then back to the edge's foot.
        m.AristaCruzar(ArgsMotor{});
        EXPECT_EQ(m.estadoPeaton, 27);
        EXPECT_EQ(m.actividad, 13);
        Hasta(40);
        EXPECT_EQ(m.estadoPeaton, 25);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        b.pos[0] = 190;
        m.AristaVolver(ArgsMotor{});
        EXPECT_EQ(m.estadoPeaton, 26);
        Hasta(40);
        EXPECT_EQ(m.estadoPeaton, 24);
        EXPECT_NEAR(b.pos[0], 199.9f, 1e-3f);
        EXPECT_EQ(m.estadoFisico, 28);
        // Off on foot.
        m.AristaSalir(ArgsMotor{});
        EXPECT_EQ(m.actividad, 0);
        EXPECT_EQ(m.estadoFisico, 1);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    }
}

TEST_F(AristasPeaton, RechazosYOrdenesFueraDeSitio) {
    // An edge without a floor beyond it fails; so does one taken off foot.
    AristaPoligono* borde = nullptr;
    for (int k = 0; k < Poligono(0)->GetNumAristas(); k++)
        if (!Poligono(0)->GetArista(k)->gemela) borde = Poligono(0)->GetArista(k);
    ASSERT_NE(borde, nullptr);
    DePie(150, 50, Poligono(0), 0);
    Arista(borde, false);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    DePie(150, 50, Poligono(0), 0);
    Arista(Compartida(), false);
    ASSERT_EQ(m.estadoPeaton, 24);
    Arista(Compartida(), false);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    // Going back from the near side, or over from the far one, does nothing.
    DePie(150, 50, Poligono(0), 0);
    Arista(Compartida(), false);
    EXPECT_EQ(m.AristaVolver(ArgsMotor{}), 2);
    EXPECT_EQ(m.estadoPeaton, 24);
    m.AristaCruzar(ArgsMotor{});
    Hasta(40);
    ASSERT_EQ(m.estadoPeaton, 25);
    EXPECT_EQ(m.AristaCruzar(ArgsMotor{}), 2);
    EXPECT_EQ(m.estadoPeaton, 25);
    // Leaving on foot outside the edge move fails.
    m.AristaSalir(ArgsMotor{});
    m.AristaSalir(ArgsMotor{});
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}
