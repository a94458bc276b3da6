// The slides of a blocked step over an L-shaped floor: the point along a wall, the cylinder along
// an edge and round a corner, the outline that would have to turn too far.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/Punto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A motor whose map test takes any walkable polygon.
class MotorSuelo : public Motor {
public:
    bool TestPasoMapa(PasoMotor* p) override { return p->poligono && p->poligono->IsTransitable(); }
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override {
        return VolColision::TestMapa(
            v, pos, pol, angulo, [](PoligonoSuelo* q) { return q && q->IsTransitable(); }, 15.0f, 0);
    }
};

class Deslizamiento : public ::testing::Test {
protected:
    void SetUp() override {
        // An L: a strip along x (0..200, 0..100) and a strip up y (0..100, 100..200); the inside
        // corner at (100, 100).
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 200 0\nV 200 100\nV 100 100\nV 0 100\nV 100 200\nV 0 200\n"
                                  "POLIGONO 0 1 2 3 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 4 3 5 6 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_NE(tabla, nullptr);
        franja = tabla->GetSector(0)->GetPoligono(0);
        ASSERT_NE(franja, nullptr);
        m.SetBicho(&b);
        b.poligono = franja;
        b.pos[0] = 150, b.pos[1] = 50;
    }
    void TearDown() override { b.volumen = nullptr; }
    PasoMotor Paso(float x, float y, uint32_t angulo = 0) {
        PasoMotor p;
        p.pos[0] = x, p.pos[1] = y;
        p.poligono = tabla->GetSector(0)->FindPoligono(x, y);
        if (!p.poligono) p.poligono = franja;
        p.angulo = angulo;
        return p;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* franja = nullptr;
    Punto punto;
    ColisionCilindro cilindro;
    Poligono caja;
    Bicho b{"VEHICULO"};
    MotorSuelo m;
};

} // namespace

TEST_F(Deslizamiento, PuntoLibreNoCambia) {
    b.volumen = &punto;
    PasoMotor p = Paso(160, 60, 123);
    const PasoMotor antes = p;
    EXPECT_TRUE(m.DeslizaPaso(&p));
    EXPECT_EQ(p.pos[0], antes.pos[0]);
    EXPECT_EQ(p.pos[1], antes.pos[1]);
    EXPECT_EQ(p.angulo, 123u);
}

TEST_F(Deslizamiento, PuntoRozaElMuroYGiraUnGrado) {
    b.volumen = &punto;
    b.pos[0] = 150, b.pos[1] = 95;
    b.angulo = 0;
    // Heading along +x, the step grazes the border at y = 100.
    PasoMotor p = Paso(160, 102, 0);
    p.poligono = franja;
    ASSERT_TRUE(m.DeslizaPaso(&p));
    EXPECT_LT(p.pos[1], 100.0f);
    EXPECT_NEAR(p.pos[0], 160, 0.3);
    EXPECT_EQ(p.angulo, kUnGrado);
    EXPECT_EQ(p.poligono, franja);
}

TEST_F(Deslizamiento, CilindroJuntoALaArista) {
    cilindro.Set(20, 10);
    b.volumen = &cilindro;
    struct Caso {
        const char* nombre;
        float x, y;
        float ex, ey;
    };
    // Along the middle of the bottom border: its foot plus radius + 0.1 inward. Past the inside
    // corner's end: radius + 0.1 from the corner, toward the step.
    const float d = 10.1f / std::sqrt(2.0f);
    const Caso casos[] = {{"foot", 60, 5, 60, 10.1f}, {"corner", 95, 95, 100 - d, 100 - d}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        b.pos[0] = c.x, b.pos[1] = c.y;
        PasoMotor p = Paso(c.x, c.y);
        ASSERT_TRUE(m.DeslizaPaso(&p));
        EXPECT_NEAR(p.pos[0], c.ex, 1e-3);
        EXPECT_NEAR(p.pos[1], c.ey, 1e-3);
    }
}

TEST_F(Deslizamiento, ContornoQueDeberiaGirarDemasiadoSePara) {
    const Vertice2D esquinas[4] = {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}};
    ASSERT_EQ(caja.SetContorno(10, 4, esquinas), 0);
    b.volumen = &caja;
    // Free: the step stands with the owner's heading.
    b.pos[0] = 60, b.pos[1] = 50;
    PasoMotor libre = Paso(62, 50);
    ASSERT_TRUE(m.DeslizaPaso(&libre));
    EXPECT_EQ(libre.angulo, 0u);
    // Two corners through the border: no slide.
    PasoMotor dentro = Paso(60, 5);
    EXPECT_FALSE(m.DeslizaPaso(&dentro));
    // Turned 45 degrees into the border: any slide would need more than ten degrees.
    b.pos[0] = 150, b.pos[1] = 80;
    b.angulo = 0x20000000u;
    PasoMotor giro = Paso(152, 88, 0x20000000u);
    EXPECT_FALSE(m.DeslizaPaso(&giro));
}
