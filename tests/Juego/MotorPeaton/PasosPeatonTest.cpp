// The pedestrian's turning and steps over two squares, the second behind a 20-unit wall: the turn
// rule, the walking step's facing and wall, the clips, the falling and displacement steps, the
// polygon filters and the apply helpers.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Drives the step methods of MotorPeaton one call at a time, with no tick loop around them. A test
// places the owner, sets the motor fields the step reads, such as velocidad, puntoDestino or
// velocidadMov, calls the step and reads its proposal in m.pasoMov. A null polygon there means the
// step found nowhere to stand, and the clips then shorten that same proposal in place.
// AplicaPosicionYAngulo and AplicaPosicionDestino are what carry it over to the owner. The motor
// keeps its fields between the rows of a table, so a row must set again whatever its result
// depends on.
class PasosPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        // The squares share the edge at x = 100, with the left floor at 0 and the right one at 20.
        // A step over that edge meets the wall, and one below y = 0 leaves the map.
        tabla = CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 200 0\nV 0 100\nV 100 100\nV 200 100\n"
                                  "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 5 4 ALTURA 20 FLAGS TRANSITABLE\n");
        // A failed assertion ends SetUp here, before the null table would be dereferenced below.
        ASSERT_NE(tabla, nullptr);
        bajo = tabla->GetSector(0)->GetPoligono(0);
        alto = tabla->GetSector(0)->GetPoligono(1);
        ASSERT_TRUE(bajo && alto);
        ASSERT_EQ(m.SetBicho(&b), 0);
        Coloca(50, 50, 0);
    }
    // Stands the owner on the left square's floor whatever x is given, so x has to stay under 100,
    // and a test that wants height sets b.pos[2] afterwards. The motor's speed, target and last
    // stride are left as they were.
    void Coloca(float x, float y, double grados) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = bajo;
        b.angulo = GradosAAnguloMotor(grados);
    }
    float LargoPaso() const { return std::hypot(m.pasoMov.dx, m.pasoMov.dy); }

    // Owns the polygons that bajo, alto and b.poligono point to. Declared first, it is destroyed
    // last, after the motor and its owner.
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* bajo = nullptr;
    PoligonoSuelo* alto = nullptr;
    Bicho b{"ANDARIN"};
    MotorPeaton m;
};

// Reads the angle as signed, so the upper half of the circle comes out negative: 350 degrees gives
// -10. The expected turns and headings in the table below are written in that range.
int32_t Grados(uint32_t a) { return int32_t(std::lround(double(int32_t(a)) / kBinarioPorGrado)); }

} // namespace

TEST_F(PasosPeaton, GiroPorElCaminoCortoHastaElRumbo) {
    // The turn is the signed difference cut to the speed. From 350 to 5 it goes up through zero,
    // 15 and not -345. From 0 to 200 the short way is -160, cut to -100. An exact half turn reads
    // as the most negative angle, so 180 is approached by -15.
    struct Caso {
        double rumbo, objetivo, vel;
        int32_t giro, final;
    } casos[] = {
        {0, 10, 15, 10, 10},       {0, 100, 15, 15, 15}, {0, -10, 15, -10, -10}, {0, -100, 15, -15, -15},
        {30, 30, 15, 0, 30},       {350, 5, 15, 15, 5},  {5, 350, 15, -15, -10}, {0, 180, 15, -15, -15},
        {0, 200, 100, -100, -100}, {0, 60, 100, 60, 60},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.rumbo << " -> " << c.objetivo << " at " << c.vel);
        Coloca(50, 50, c.rumbo);
        m.anguloDestino = GradosAAnguloMotor(c.objetivo);
        m.velAngular = GradosAAnguloMotor(c.vel);
        m.CalculaGiro();
        EXPECT_EQ(Grados(m.pasoMov.velocidadGiro), c.giro);
        EXPECT_EQ(Grados(m.pasoMov.angulo), c.final);
        // Both sides are unsigned and wrap, so the equality also holds for the turns that cross
        // zero.
        EXPECT_EQ(m.pasoMov.angulo - b.angulo, m.pasoMov.velocidadGiro);
    }
    // Landing on the target is exact, not within a rounding of it.
    Coloca(50, 50, 0);
    // The 7 extra units are far below a degree, so Grados would round them away; the raw angles
    // are compared instead.
    m.anguloDestino = GradosAAnguloMotor(10) + 7;
    m.velAngular = GradosAAnguloMotor(15);
    m.CalculaGiro();
    EXPECT_EQ(m.pasoMov.angulo, m.anguloDestino);
}

TEST_F(PasosPeaton, AndarAvanzaSegunElCosenoDelEncaramiento) {
    // The length is the speed 2 times the cosine of the angle between facing and target: 30
    // degrees gives 1.732 and 89 gives 0.0349. From 90 on the cosine is no longer positive and the
    // step is held at zero, not turned backwards.
    struct Caso {
        double rumbo;
        float largo;
    } casos[] = {{0, 2}, {30, 1.7320508f}, {60, 1}, {89, 0.0349f}, {90, 0}, {120, 0}, {180, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rumbo);
        Coloca(50, 50, c.rumbo);
        m.velocidad = 2;
        m.puntoDestino[0] = 80, m.puntoDestino[1] = 50;
        m.PasoAndar(false);
        EXPECT_NEAR(LargoPaso(), c.largo, 1e-3f);
        EXPECT_GE(m.pasoMov.dx, 0);
        // The target lies due east, so dy stays 0 at every heading: the step runs toward the
        // point, and the facing only scales it.
        EXPECT_FLOAT_EQ(m.pasoMov.dy, 0);
        EXPECT_EQ(m.pasoMov.poligono, bajo);
        EXPECT_FLOAT_EQ(m.pasoMov.pos[0], 50 + m.pasoMov.dx);
    }
}

// At zero distance there is no direction to normalise. The step must still come out with zero
// lengths, the owner's place and its polygon, so that it can be applied like another.
TEST_F(PasosPeaton, AndarDesdeElPropioDestinoEsUnPasoNulo) {
    m.velocidad = 2;
    m.puntoDestino[0] = 50, m.puntoDestino[1] = 50;
    m.PasoAndar(false);
    EXPECT_EQ(m.pasoMov.dx, 0);
    EXPECT_EQ(m.pasoMov.dy, 0);
    EXPECT_EQ(m.pasoMov.poligono, bajo);
    EXPECT_FLOAT_EQ(m.pasoMov.pos[0], 50);
}

TEST_F(PasosPeaton, ElPuntoNuevoSeMezclaConLaVelocidadAnterior) {
    m.velocidad = 2;
    m.puntoDestino[0] = 80, m.puntoDestino[1] = 50;
    // The last stride (0, 2) is weighted 0.6 and the wanted one (2, 0) 0.4, which gives (0.8, 1.2)
    // with squared length 2.08. Facing east, its cosine is 0.8 / 1.442, so the step is about 1.109
    // long: dx 0.615 and dy 0.923.
    m.velocidadMov[0] = 0, m.velocidadMov[1] = 2;
    m.nuevoPunto = 1;
    // The blend (0.8, 1.2) turns the step; the facing still sets its length.
    m.PasoAndar(false);
    EXPECT_NEAR(m.pasoMov.dx, 0.8f * 1.6f / 2.08f, 1e-5f);
    EXPECT_NEAR(m.pasoMov.dy, 1.2f * 1.6f / 2.08f, 1e-5f);
    // With true the step goes straight at the point, at full speed and with no trace of the last
    // stride.
    m.PasoAndar(true);
    EXPECT_NEAR(m.pasoMov.dx, 2, 1e-5f);
    EXPECT_EQ(m.pasoMov.dy, 0);
}

TEST_F(PasosPeaton, DeEspaldasAlPuntoNuevoNoSigueConLaZancadaAnterior) {
    // Sent back the way it came: the last stride runs along the facing, the new point lies
    // behind. Blended, the stride would carry the body on; facing 90 degrees or more away from
    // the point it stands, and within 90 it steps toward the point.
    struct Caso {
        double rumbo;
        bool avanza;
    } casos[] = {{180, false}, {135, false}, {95, false}, {60, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rumbo);
        Coloca(50, 50, c.rumbo);
        m.velocidad = 2;
        m.puntoDestino[0] = 80, m.puntoDestino[1] = 50;
        // At 180 degrees the last stride is (-2, 0), and blending it with the wanted (2, 0) leaves
        // (-0.4, 0), right along the facing. Judged by the blend alone that would be a full step
        // away from the point, so the facing has to be measured against the point itself.
        m.velocidadMov[0] = 2 * float(std::cos(c.rumbo * M_PI / 180)),
        m.velocidadMov[1] = 2 * float(std::sin(c.rumbo * M_PI / 180));
        m.nuevoPunto = 1;
        m.PasoAndar(false);
        if (c.avanza) {
            EXPECT_GT(LargoPaso(), 0.0f);
        } else {
            EXPECT_EQ(LargoPaso(), 0.0f);
            EXPECT_FLOAT_EQ(m.pasoMov.pos[0], 50);
        }
    }
}

TEST_F(PasosPeaton, UnMuroDeMasDeDiezNoDaPoligonoYElRecorteQuedaDentro) {
    // Five units from the edge with a step of 10: the proposal ends at x = 105, beyond the wall,
    // and gets no polygon. The clip takes half of the 5 units left, which gives 97.5.
    Coloca(95, 50, 0);
    m.velocidad = 10;
    m.puntoDestino[0] = 150, m.puntoDestino[1] = 50;
    m.PasoAndar(false);
    EXPECT_EQ(m.pasoMov.poligono, nullptr);
    EXPECT_FALSE(m.PasoValido(m.pasoMov));
    // Cut to half of the way to the edge, on the owner's polygon.
    m.RecortaPasoPoligono();
    EXPECT_EQ(m.pasoMov.poligono, bajo);
    EXPECT_NEAR(m.pasoMov.pos[0], 97.5f, 1e-3f);
    EXPECT_FLOAT_EQ(m.pasoMov.pos[2], 0);
    EXPECT_TRUE(m.PasoValido(m.pasoMov));
}

TEST_F(PasosPeaton, ElRecorteDeLlegadaNoPasaDelDestino) {
    // The owner is at x = 50 and the step ends at 60. Only a target strictly between the two cuts
    // it, as 55 does. One beyond the end, behind the owner, on its own place or right at the end
    // leaves the step at 60.
    struct Caso {
        float destino, fin;
    } casos[] = {{55, 55}, {70, 60}, {40, 60}, {50, 60}, {60, 60}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.destino);
        m.pasoMov.pos[0] = 60, m.pasoMov.pos[1] = 50;
        m.pasoMov.poligono = bajo;
        m.puntoDestino[0] = c.destino, m.puntoDestino[1] = 50;
        m.RecortaPasoLlegada();
        EXPECT_NEAR(m.pasoMov.pos[0], c.fin, 1e-4f);
    }
}

TEST_F(PasosPeaton, ElPasoLentoCaeRectoSobreUnPoligonoVedado) {
    b.pos[2] = 40;
    m.velocidadMov[0] = 10;
    m.poligonoAterrizaje = alto;
    // The calls build on each other: each takes 3 more off the vertical speed. The sideways part
    // is 0.8 of the stored stride, 8 of 10, and stays the same from call to call, yet the position
    // is held at x = 50.
    for (float v : {-3.0f, -6.0f, -9.0f}) {
        m.PasoLento();
        EXPECT_FLOAT_EQ(m.velVertical, v);
        EXPECT_FLOAT_EQ(m.pasoMov.pos[0], 50);
        EXPECT_EQ(m.pasoMov.poligono, bajo);
        EXPECT_FLOAT_EQ(m.pasoMov.dx, 8);
    }
    // With no landing polygon set the walkable floor below takes the move.
    m.poligonoAterrizaje = nullptr;
    m.velVertical = 0;
    m.PasoLento();
    EXPECT_FLOAT_EQ(m.pasoMov.pos[0], 58);
    EXPECT_FLOAT_EQ(m.pasoMov.pos[2], 40);
    EXPECT_EQ(m.pasoMov.poligono, bajo);
}

TEST_F(PasosPeaton, DesplazamientoContraElMuroYEnCaida) {
    Coloca(90, 50, 0);
    // The displacement to try is passed in through pasoMov itself, so it has to be set before the
    // call: 90 + 20 crosses the wall and 90 - 20 stays on the left square.
    m.pasoMov.dx = 20, m.pasoMov.dy = 0;
    m.PasoDesplazamiento(false);
    EXPECT_EQ(m.pasoMov.poligono, nullptr);
    m.pasoMov.dx = -20;
    m.PasoDesplazamiento(false);
    EXPECT_EQ(m.pasoMov.poligono, bajo);
    EXPECT_FLOAT_EQ(m.pasoMov.pos[0], 70);
    // Falling from 30 above the floor: gravity first, never below the floor.
    b.pos[2] = 30;
    m.velVertical = 0;
    m.PasoDesplazamiento(true);
    EXPECT_FLOAT_EQ(m.velVertical, -3);
    EXPECT_FLOAT_EQ(m.pasoMov.pos[2], 27);
    // Gravity makes it -53, which from 30 would end at -23; the floor stops it at 0.
    m.velVertical = -50;
    m.PasoDesplazamiento(true);
    EXPECT_FLOAT_EQ(m.pasoMov.pos[2], 0);
}

TEST_F(PasosPeaton, LosTresPasosDeSaltoConSuAltura) {
    // A jump's displacement with the curve z0 = 5, A = -10, B = 20 over 10 frames: by the frames
    // left, by a frame given, or on the floor reached (the raised square beyond the wall).
    struct Caso {
        // The height is z0 + t * (t * A + B), with t the share of the jump done after this frame.
        // Ten frames left of ten gives t = 0.1 and 6.9, frame 4 counts as five done, 0.5 and 12.5,
        // and frame 9 is t = 1 and 15. Unlike a walking step, these reach the raised square across
        // the wall.
        const char* que;
        int forma;
        float x, z;
        bool enAlto;
    } casos[] = {
        {"frames left 10", 0, 110, 5 + 0.1f * (0.1f * -10 + 20), true},
        {"frame 4", 1, 110, 5 + 0.5f * (0.5f * -10 + 20), true},
        {"last frame", 2, 110, 5 + 1.0f * (1.0f * -10 + 20), true},
        {"on the floor", 3, 110, 20, true},
        {"on the floor, same square", 4, 70, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(90, 50, 0);
        b.pos[2] = 3;
        m.desplazamientoSalto[0] = c.x - 90, m.desplazamientoSalto[1] = 0;
        m.alturaSalto() = 5, m.curvaSaltoA() = -10, m.curvaSaltoB() = 20;
        m.framesAnim = 10;
        switch (c.forma) {
            case 0: m.PasoSaltoCurva(10); break;
            case 1: m.PasoSaltoFrame(4, 10); break;
            case 2: m.PasoSaltoFrame(9, 10); break;
            default: m.PasoSaltoSuelo(); break;
        }
        EXPECT_EQ(m.pasoMov.poligono, c.enAlto ? alto : bajo);
        EXPECT_FLOAT_EQ(m.pasoMov.pos[0], c.x);
        EXPECT_FLOAT_EQ(m.pasoMov.pos[2], c.z);
        // The curve steps leave the climb from the owner's height 3 as the vertical speed, for
        // example 6.9 - 3 = 3.9 in the first row.
        if (c.forma < 3) {
            EXPECT_FLOAT_EQ(m.velVertical, c.z - 3);
        }
    }
    // Off the map the step stays where the owner stands.
    Coloca(90, 50, 0);
    m.desplazamientoSalto[0] = 0, m.desplazamientoSalto[1] = -60;
    m.PasoSaltoSuelo();
    EXPECT_EQ(m.pasoMov.poligono, bajo);
    EXPECT_FLOAT_EQ(m.pasoMov.pos[1], 50);
    EXPECT_FLOAT_EQ(m.pasoMov.dy, 0);
}

TEST_F(PasosPeaton, ParametroYPertenenciaAlTramo) {
    // The ends themselves count as outside: 1 and beyond become 0.98, 0 and below 0.02. It is not
    // a plain clamp to that range, since 0.99 passes unchanged. NaN lands on 0.98.
    EXPECT_FLOAT_EQ(MotorPeaton::ParametroTramo(1.2f), 0.98f);
    EXPECT_FLOAT_EQ(MotorPeaton::ParametroTramo(1.0f), 0.98f);
    EXPECT_FLOAT_EQ(MotorPeaton::ParametroTramo(-0.3f), 0.02f);
    EXPECT_FLOAT_EQ(MotorPeaton::ParametroTramo(0.0f), 0.02f);
    EXPECT_FLOAT_EQ(MotorPeaton::ParametroTramo(0.99f), 0.99f);
    EXPECT_FLOAT_EQ(MotorPeaton::ParametroTramo(NAN), 0.98f);
    // A point is on the segment while it is less than 2 units from it, past the ends too: x = 11
    // is on and x = 12 is off. The parameter is the unclamped projection, -1.5 / 10 = -0.15, and
    // is written even when the answer is false.
    const float a[2] = {0, 0}, e[2] = {10, 0};
    struct Caso {
        float x, y;
        bool sobre;
        float t;
    } casos[] = {{5, 1.9f, true, 0.5f}, {5, -2.1f, false, 0.5f}, {-1.5f, 1, true, -0.15f},
                 {-2, 1, false, -0.2f}, {11, 1, true, 1.1f},     {12, 0, false, 1.2f}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const float p[2] = {c.x, c.y};
        float t = 0;
        EXPECT_EQ(MotorPeaton::EnSegmento(p, a, e, &t), c.sobre);
        EXPECT_NEAR(t, c.t, 1e-5f);
    }
}

TEST_F(PasosPeaton, FiltrosDePoligonosPorModo) {
    // Without flag 0x1 no mode admits the polygon. Modes 1 and 4 take only water, the other four
    // firm ground, and the shore passes in all six. Flag 0x20 leaves modes 2 and 3, and flag 0x800
    // leaves 3 and 5.
    struct Caso {
        const char* nombre;
        uint32_t flags;
        uint8_t suelo;
        bool admite[6];
    } casos[] = {
        {"suelo firme", 0x1, 0, {true, false, true, true, false, true}},
        {"no transitable", 0x0, 0, {false, false, false, false, false, false}},
        {"agua honda", 0x1, 2, {false, true, false, false, true, false}},
        {"orilla", 0x1, 3, {true, true, true, true, true, true}},
        {"agua honda 4", 0x1, 4, {false, true, false, false, true, false}},
        {"solo agachado", 0x21, 0, {false, false, true, true, false, false}},
        {"alambrada", 0x801, 0, {false, false, false, true, false, true}},
    };
    PoligonoSuelo p;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        p.flags = c.flags;
        p.tipoSuelo = c.suelo;
        for (int32_t modo = 0; modo < MotorPeaton::kNumFiltrosPoligonos; modo++) {
            SCOPED_TRACE(modo);
            EXPECT_EQ(MotorPeaton::AdmiteFiltroPoligonos(modo, &p), c.admite[modo]);
            // Activity 0 obeys the filter; some others pass it by, as the next test shows.
            m.actividad = 0;
            m.SetFiltroPoligonos(modo);
            EXPECT_EQ(m.PuedeEntrarPoligono(&p), c.admite[modo]);
        }
    }
    // An unknown mode keeps the current filter.
    m.SetFiltroPoligonos(3);
    m.SetFiltroPoligonos(6);
    m.SetFiltroPoligonos(-1);
    EXPECT_EQ(m.modoFiltroPoligonos, 3);
    EXPECT_FALSE(m.PuedeEntrarPoligono(nullptr));
}

TEST_F(PasosPeaton, EntradaPorActividadYPasoDeCanijos) {
    PoligonoSuelo p;
    // Filter 0 refuses this polygon, so where a row admits it the activity has bypassed the
    // filter: 3 does so, and 13 only with tipoSalto 0.
    p.flags = 0x20; // not walkable, crouch only
    m.SetFiltroPoligonos(0);
    struct Caso {
        int32_t actividad, tipoSalto;
        bool admite;
    } casos[] = {{0, 0, false}, {10, 0, false}, {18, 0, false}, {13, 1, false}, {13, 0, true}, {3, 0, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.actividad);
        m.actividad = c.actividad;
        m.tipoSalto = c.tipoSalto;
        EXPECT_EQ(m.PuedeEntrarPoligono(&p), c.admite);
    }
    // Flag 0x1000 needs a small character in every activity.
    p.flags = 0x1 | MotorPeaton::kPoligonoSoloCanijos;
    // Activity 3 got past the filter above, but not past this check; bit 0x400 of the owner's
    // state is what opens it.
    m.actividad = 3;
    EXPECT_FALSE(m.PuedeAtravesar(&p));
    EXPECT_FALSE(m.PuedeEntrarPoligono(&p));
    b.flagsEstado |= 0x400;
    EXPECT_TRUE(m.PuedeAtravesar(&p));
    EXPECT_TRUE(m.PuedeEntrarPoligono(&p));
}

TEST_F(PasosPeaton, AplicarElPasoMueveAlDueno) {
    b.flagsEstado = 0;
    m.pasoMov.angulo = GradosAAnguloMotor(45);
    m.pasoMov.velocidadGiro = GradosAAnguloMotor(15);
    m.pasoMov.pos[0] = 60, m.pasoMov.pos[1] = 55, m.pasoMov.pos[2] = 0;
    m.pasoMov.poligono = bajo;
    m.pasoMov.dx = 10, m.pasoMov.dy = 5;
    m.AplicaPosicionYAngulo();
    EXPECT_EQ(b.angulo, GradosAAnguloMotor(45));
    EXPECT_EQ(m.giroActual, GradosAAnguloMotor(15));
    EXPECT_FLOAT_EQ(b.pos[0], 60);
    EXPECT_EQ(b.poligono, bajo);
    EXPECT_NE(b.flagsEstado & 0x4000, 0u);
    EXPECT_EQ(m.velocidadMov[0], 0);
    // AplicaPosicionDestino must save this height before overwriting it with the step's 0. The
    // vertical speed is then added to 0 and not to 3, which gives 4.
    b.pos[2] = 3;
    m.AplicaPosicionDestino();
    EXPECT_FLOAT_EQ(m.velocidadMov[0], 10);
    EXPECT_FLOAT_EQ(m.velocidadMov[1], 5);
    EXPECT_FLOAT_EQ(m.alturaPrevia, 3);
    m.velVertical = 4;
    m.SetAlturaDestino();
    EXPECT_FLOAT_EQ(m.pasoMov.pos[2], 4);
}

TEST_F(PasosPeaton, InclinacionDeUnaVelocidadVertical) {
    // The slope is not linear: 1 gives 70 / sqrt(2) = 49.497, and from 2 on it stays at 70, with
    // the sign kept. Huge values must saturate and NaN must come out level.
    struct Caso {
        float v;
        double grados;
    } casos[] = {{0, 0}, {1, 49.497}, {2, 70}, {5, 70}, {-2, -70}, {-1e30f, -70}, {NAN, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.v);
        const double g = double(int32_t(MotorPeaton::ClampInclinacion(c.v))) / kBinarioPorGrado;
        EXPECT_NEAR(g, c.grados, 1e-3);
    }
}

TEST_F(PasosPeaton, EnColaFrenaTrasUnAndarinParecido) {
    Bicho otro{"DELANTERO"};
    MotorPeaton suyo;
    ASSERT_EQ(suyo.SetBicho(&otro), 0);
    otro.motor = &suyo;
    // Braking needs both in a queueing state (37, 38, 44 and 45 pass, 35 does not), the other
    // active, ahead and facing much the same way. An offset of (10, 8.4), about 40 degrees aside,
    // with headings 20 apart still counts; headings 40 apart do not. Against an own speed of 2,
    // 3.4 brakes and 3.6 does not.
    struct Caso {
        const char* nombre;
        int32_t estadoPropio, estadoSuyo, activo;
        float x, y, velocidadSuya;
        double rumboSuyo;
        bool enContactos;
        bool frena;
    } casos[] = {
        {"detras en la cola", 37, 37, 1, 60, 50, 2, 0, true, true},
        {"a cincuenta grados", 37, 45, 1, 60, 58.4f, 2, 20, true, true},
        {"anotado delante sin contactos", 38, 44, 1, 60, 50, 3.4f, 0, false, true},
        {"a su lado", 37, 37, 1, 50, 60, 2, 0, true, false},
        {"mira a otro lado", 37, 37, 1, 60, 50, 2, 40, true, false},
        {"mas rapido", 37, 37, 1, 60, 50, 3.6f, 0, true, false},
        {"parado", 37, 37, 0, 60, 50, 2, 0, true, false},
        {"en un estado sin cola", 37, 35, 1, 60, 50, 2, 0, true, false},
        {"yo en un estado sin cola", 35, 37, 1, 60, 50, 2, 0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Coloca(50, 50, 0);
        m.estadoPeaton = c.estadoPropio;
        m.velocidad = 2;
        suyo.estadoPeaton = c.estadoSuyo;
        suyo.velocidad = c.velocidadSuya;
        suyo.flags = c.activo ? Motor::kActivo : 0;
        otro.pos[0] = c.x, otro.pos[1] = c.y;
        otro.angulo = GradosAAnguloMotor(c.rumboSuyo);
        // Both routes to the other walker are emptied, so that each row tests either the contact
        // list or bichoDelante alone.
        m.contactosA.clear();
        m.bichoDelante = nullptr;
        if (c.enContactos)
            m.contactosA.push_back(&otro);
        else
            m.bichoDelante = &otro;
        m.puntoDestino[0] = 80, m.puntoDestino[1] = 50;
        m.PasoAndar(false);
        // Braking scales the step by 0.92, and 2 becomes 1.84.
        EXPECT_NEAR(m.pasoMov.dx, c.frena ? 1.84f : 2.0f, 1e-5f);
    }
    // suyo is destroyed before otro, so the raw link to it is cut first.
    otro.motor = nullptr;
}

TEST_F(PasosPeaton, PasoDeLadoAUnoYOtroLado) {
    // Left is the facing plus 90 degrees. A refused step still leaves the place it tried, y = 1 -
    // 2 = -1, with a null polygon.
    struct Caso {
        float x, y;
        bool izquierda, posible;
        float fx, fy;
    } casos[] = {{50, 50, true, true, 50, 52}, {50, 50, false, true, 50, 48}, {50, 1, false, false, 50, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.y << (c.izquierda ? " left" : " right"));
        Coloca(c.x, c.y, 0);
        m.velocidad = 2;
        EXPECT_EQ(m.PasoLateral(c.izquierda), c.posible);
        EXPECT_NEAR(m.pasoMov.pos[0], c.fx, 1e-4f);
        EXPECT_NEAR(m.pasoMov.pos[1], c.fy, 1e-4f);
        EXPECT_EQ(m.pasoMov.poligono, c.posible ? bajo : nullptr);
    }
    // Facing north, the left is west.
    Coloca(50, 50, 90);
    EXPECT_TRUE(m.PasoLateral(true));
    EXPECT_NEAR(m.pasoMov.pos[0], 48, 1e-4f);
}

TEST_F(PasosPeaton, PuntoDelTramoEmpujadoHaciaElPoligonoFinal) {
    // The segment runs along x = 100 from y 0 to 100; the end polygon's centre lies east of it.
    const float a[2] = {100, 0}, e[2] = {100, 100};
    Coloca(95, 50, 0);
    // The parameter goes through the same limits as ParametroTramo, so 1.2 lands at y = 98 and
    // -0.3 at 2. The point is then pushed 0.2 toward the centre of alto, off the shared edge, and
    // takes that floor's height.
    struct Caso {
        float c, y;
    } casos[] = {{1.2f, 98}, {-0.3f, 2}, {0.99f, 99}, {0.5f, 50}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.c);
        m.PasoPuntoTramo(k.c, a, e, alto);
        EXPECT_EQ(m.pasoMov.poligono, alto);
        const float d[2] = {alto->cx - 100, alto->cy - k.y};
        const float l = std::hypot(d[0], d[1]);
        EXPECT_NEAR(m.pasoMov.pos[0], 100 + 0.2f * d[0] / l, 1e-4f);
        EXPECT_NEAR(m.pasoMov.pos[1], k.y + 0.2f * d[1] / l, 1e-4f);
        EXPECT_FLOAT_EQ(m.pasoMov.pos[2], 20);
        EXPECT_FLOAT_EQ(m.pasoMov.dx, m.pasoMov.pos[0] - 95);
    }
    // Close to the centre the nudge is half the squared distance.
    const float cerca[2] = {alto->cx - 0.3f, alto->cy};
    m.PasoPuntoTramo(0.5f, cerca, cerca, alto);
    EXPECT_NEAR(m.pasoMov.pos[0], alto->cx - 0.3f + 0.045f, 1e-4f);
}
