// Standing with the back to a wall and moving along it, over two floor squares side by side whose
// outer border is a wall: the turn away from the wall, the walk across the squares' shared edge and
// round a corner, the refusals and the end of the wall chain.
#include "PeatonEnTerreno.h"

#include "Juego/Caminos/EnlacesTransfer.h"
#include "Juego/Geometria/AristaPoligono.h"

#include <cmath>

namespace {

// Two squares 200 x 100 side by side, sharing the edge at x = 200.
const char* const kDosSalas = "NOMBRE PAREDES\n"
                              "V 0 0\nV 200 0\nV 400 0\nV 0 100\nV 200 100\nV 400 100\n"
                              "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                              "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE\n";

double GradosPared(uint32_t a) { return double(a) * 360.0 / 4294967296.0; }

class ParedPeaton : public PeatonEnTerreno {
protected:
    void SetUp() override {
        Prepara(kDosSalas);
        // Every border edge is a wall one may stand against.
        for (int i = 0; i < 2; i++)
            for (int k = 0; k < Poligono(i)->GetNumAristas(); k++) {
                AristaPoligono* e = Poligono(i)->GetArista(k);
                if (!e->gemela) e->flags |= AristaPoligono::kMuro | AristaPoligono::kMuroTramo;
            }
    }
    // The south wall of the left square, from (0, 0) to (200, 0).
    AristaPoligono* ParedSur() const { return Poligono(0)->GetArista(0); }
    void Contra(AristaPoligono* e) {
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(e);
        m.PegarseAPared(a);
    }
    void Hacia(float x, float y) {
        const float p[3] = {x, y, 0};
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(p);
        m.Actividad7Accion(a);
    }
    // Against the south wall of the square at x, facing away from it.
    void EnLaPared(float x) {
        PoligonoSuelo* p = Poligono(x < 200 ? 0 : 1);
        DePie(x, 20, p, GradosAAnguloMotor(90));
        Contra(p->GetArista(0));
        ASSERT_EQ(m.estadoPeaton, 131);
    }
};

} // namespace

TEST_F(ParedPeaton, SePegaALaParedDeEspaldasGirandoAntesSiNoLaEncara) {
    const struct {
        const char* que;
        double rumbo;
        int32_t estadoPeaton, estado;
    } casos[] = {
        {"facing away already: against it at once", 90, 131, Motor::ESTADO_HECHO},
        {"facing the wall: turns first", 270, 130, Motor::ESTADO_EN_CURSO},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(50, 20, Poligono(0), GradosAAnguloMotor(c.rumbo));
        Contra(ParedSur());
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estado, c.estado);
        // Put on the wall's foot, just inside the floor.
        EXPECT_NEAR(b.pos[0], 50.0f, 1e-3f);
        EXPECT_NEAR(b.pos[1], 0.1f, 1e-3f);
        EXPECT_LE(Hasta(40), 13); // 180 degrees at 15 a tick
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 131);
        EXPECT_EQ(m.actividad, 7);
        EXPECT_EQ(m.estadoFisico, 13);
        EXPECT_EQ(m.listo, 0);
        EXPECT_NEAR(GradosPared(b.angulo), 90.0, 1.0);
    }
}

TEST_F(ParedPeaton, NoSePegaNiSeMueveFueraDeSuSitio) {
    // An edge without the wall-move flag, or a character not on foot, fails.
    DePie(50, 20, Poligono(0), 0);
    ParedSur()->flags &= ~AristaPoligono::kMuroTramo;
    Contra(ParedSur());
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    ParedSur()->flags |= AristaPoligono::kMuroTramo;
    DePie(50, 20, Poligono(0), 0);
    m.actividad = 3;
    Contra(ParedSur());
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    // Moving along a wall needs the wall activity.
    DePie(50, 20, Poligono(0), 0);
    Hacia(150, 20);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.estadoPeaton, 143);
}

TEST_F(ParedPeaton, SeMueveALoLargoDeLaParedHastaLaAlturaDelObjetivo) {
    const struct {
        const char* que;
        float desde, objetivo[2];
        int32_t avance;
        float llegada[2];
        int poligono;
        double rumbo;
    } casos[] = {
        {"along the wall ahead", 50, {150, 40}, 10, {150, 0.1f}, 0, 90},
        {"back along it", 150, {60, 40}, 11, {60, 0.1f}, 0, 90},
        {"across the shared edge into the next square", 150, {330, 60}, 10, {330, 0.1f}, 1, 90},
        {"round the far corner and up the east wall", 350, {410, 60}, 10, {399.9f, 60}, 1, 180},
        {"round the near corner and up the west wall", 30, {-20, 50}, 11, {0.1f, 50}, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EnLaPared(c.desde);
        Hacia(c.objetivo[0], c.objetivo[1]);
        EXPECT_EQ(m.estadoPeaton, 132);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.peticionAnim.avance, c.avance);
        const int ticks = Hasta(1000);
        EXPECT_LT(ticks, 1000);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 131);
        EXPECT_EQ(m.actividad, 7);
        EXPECT_NEAR(b.pos[0], c.llegada[0], 1.01f);
        EXPECT_NEAR(b.pos[1], c.llegada[1], 1.01f);
        EXPECT_EQ(b.poligono, Poligono(c.poligono));
        EXPECT_NEAR(GradosPared(b.angulo), c.rumbo, 1.0);
        // One unit a tick along the wall.
        const float recorrido = std::fabs(c.llegada[0] - c.desde) + std::fabs(c.llegada[1] - 0.1f);
        EXPECT_NEAR(float(ticks), recorrido, 2.0f);
    }
}

TEST_F(ParedPeaton, UnaCadenaDeParedRotaFallaElMovimiento) {
    // The west border is no wall and has no neighbour: the walk cannot turn that corner.
    Poligono(0)->GetArista(3)->flags &= ~AristaPoligono::kMuro;
    EnLaPared(30);
    Hacia(-20, 50);
    Hasta(1000);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_NEAR(b.pos[0], 0.0f, 1.01f);
}

TEST_F(ParedPeaton, DejarLaParedVuelveAPie) {
    EnLaPared(50);
    ArgsMotor a;
    EXPECT_EQ(m.TerminaActividad7(a), 1);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
}

TEST_F(ParedPeaton, EntrarEnUnPoligonoDeTransferLoCruzaYVuelveAPie) {
    EnlaceTransfer enlace;
    enlace.pos[0] = 100, enlace.pos[1] = 50;
    enlace.poligono = Poligono(0);
    enlace.angulo = GradosAAnguloMotor(45);
    ASSERT_TRUE(mundo.enlacesTransfer.Add(Poligono(1), enlace));
    Poligono(1)->flags |= MotorPeaton::kPoligonoEnlace;
    EnLaPared(150);
    Hacia(330, 60);
    Hasta(1000);
    EXPECT_EQ(b.poligono, Poligono(0));
    EXPECT_EQ(b.pos[0], 100.0f);
    EXPECT_EQ(b.pos[1], 50.0f);
    EXPECT_NEAR(GradosPared(b.angulo), 45.0, 0.01);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
}
