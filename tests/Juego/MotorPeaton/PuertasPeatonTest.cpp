// Stepping off a polygon onto its neighbour and passing through open doors.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Two neighbouring floors (x 0..100 and 100..200) and a third apart from them (x 300..400).
const char* const kFuentePuertas = "VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 200 0\nV 200 100\n"
                                   "V 300 0\nV 400 0\nV 400 100\nV 300 100\n"
                                   "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                   "POLIGONO 1 4 5 2 ALTURA 10 FLAGS TRANSITABLE\n"
                                   "POLIGONO 6 7 8 9 ALTURA 0 FLAGS TRANSITABLE\n";

// Builds a small world of three floors and one walker, then checks two ways off a floor:
// SalirAPoligono, which moves the owner within the call, and CruzarPuerta, which starts a passage
// that EjecutaPaso carries on tick by tick. The fixture installs its own world as g_Mundo for the
// length of a test and registers the walker, Peaton, which pairs a Bicho with the motor that moves
// it. Tests bring the motor to rest, place the owner with Pon, give the order, and then read the
// order's state from the motor and the polygon, position and heading from the owner.
class PuertasPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kFuentePuertas);
        ASSERT_TRUE(tabla);
        a = tabla->GetSector(0)->GetPoligono(0);
        b = tabla->GetSector(0)->GetPoligono(1);
        lejos = tabla->GetSector(0)->GetPoligono(2);
        ASSERT_TRUE(a && b && lejos);
        mundo.tablaSectores = tabla.get();
        // Kept so TearDown can put it back: mundo is a member of the fixture and dies with it, so
        // a g_Mundo still pointing there would dangle.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&p.b});
        p.Prepara();
    }
    void TearDown() override {
        VaciaBichos(mundo);
        // The world only borrows the table through a raw pointer; the unique_ptr tabla owns and
        // frees it.
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        // The walker is never loaded: its release would not free the selection zone its steps gave it.
        RegistroVolumenes::Destruye(p.b.zonaSeleccion);
        p.b.zonaSeleccion = nullptr;
    }

    struct Peaton {
        void Prepara() {
            b.tipo = TPB_SOLDADO;
            ASSERT_EQ(m.SetBicho(&b), 0);
            ASSERT_EQ(m.peticionAnim.Init(&b), 0);
            m.cargado = 1;
            // The 90 degree case of the open door test rests on this figure: its seven ticks fit
            // six turns of 15 degrees plus the one tick that state 145 takes.
            m.velAngularMax = GradosAAnguloMotor(15.0);
            Reposo();
        }
        // Undoes what an earlier case left behind, such as a failed order or another actividad.
        // estado is written after SetEstado so that HECHO stands whatever that call leaves there.
        void Reposo() {
            m.actividad = 0;
            m.postura = 2;
            m.SetEstado(141);
            m.estado = Motor::ESTADO_HECHO;
        }
        // Takes the heading in degrees and converts it to motor units. The height is the caller's
        // and is not read from the polygon, so z has to match the floor given.
        void Pon(float x, float y, float z, PoligonoSuelo* pol, double grados) {
            const float en[3] = {x, y, z};
            b.SetPosicionPoligono(en, pol, GradosAAnguloMotor(grados));
        }
        Bicho b{"PEATON"};
        MotorPeaton m;
    };

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo *a = nullptr, *b = nullptr, *lejos = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Peaton p;
};

} // namespace

// The owner is projected onto the shared edge at x = 100 and lands a little beyond it, toward b's
// centre. From (50, 50) with the centre at x = 150 the squared distance is 2500, so the step is
// 0.2 and x ends at 100.2. With the centre at 100.3 it is 0.09, below the 0.2 limit, so the step
// is 0.045.
TEST_F(PuertasPeaton, SalirAPoligonoPisaElBordeHaciaElCentroYFallaLaOrden) {
    AristaPoligono* e = a->FindAristaHacia(b);
    ASSERT_TRUE(e && e->v0);
    const float sx = e->v0->x, sy = e->v0->y;
    // Towards b's centre from a point of the edge: 0.2, or half the squared distance when closer.
    const struct {
        float x, y;   // the owner, on a
        float cx;     // b's centre x (y 50)
        float ex, ey; // expected landing
    } casos[] = {{50, 50, 150, 100.2f, 50},
                 {50, 50, 100.3f, 100.045f, 50},
                 // Projecting before the edge's start: the start vertex, then toward the centre.
                 {95, sy - (e->dy > 0 ? 20.0f : -20.0f), 100.0f, 0, 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.cx);
        // The centre is overwritten in the loaded table itself; SetUp loads a new one for each
        // test, so nothing needs restoring.
        b->cx = k.cx;
        b->cy = 50;
        p.Reposo();
        p.Pon(k.x, k.y, 0, a, 30);
        // Set as under way so that the FALLIDO read below can only come from the call.
        p.m.estado = Motor::ESTADO_EN_CURSO;
        p.m.SalirAPoligono(b);
        // The order ends as failed although the move is made, so the polygon and position are what
        // prove the step. The heading is kept and the height becomes b's 10.
        EXPECT_EQ(p.m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_EQ(p.b.poligono, b);
        EXPECT_EQ(p.b.angulo, GradosAAnguloMotor(30.0));
        float ex = k.ex, ey = k.ey;
        // A zero marks the case whose landing depends on which end of the edge v0 is. From (100,
        // 0) toward (100, 50) it is (100, 0.2); from (100, 100) it is (100, 99.8).
        if (k.ex == 0) {
            ex = sx, ey = sy;
            const float dx = 100 - ex, dy = 50 - ey, d2 = dx * dx + dy * dy;
            const float paso = d2 >= 0.2f ? 0.2f : d2 / 2;
            ex += dx / std::sqrt(d2) * paso, ey += dy / std::sqrt(d2) * paso;
        }
        EXPECT_NEAR(p.b.pos[0], ex, 1e-4);
        EXPECT_NEAR(p.b.pos[1], ey, 1e-4);
        EXPECT_FLOAT_EQ(p.b.pos[2], 10);
    }
}

// lejos shares no edge with a, while the other cases name the real neighbour and are stopped by
// actividad alone. A step that succeeds also ends in FALLIDO, so the unchanged polygon and x are
// what show that nothing moved.
TEST_F(PuertasPeaton, SalirAPoligonoNoMueveSinVecinoNiColgadoOBuceando) {
    const struct {
        int32_t actividad;
        bool vecino;
    } casos[] = {{0, false}, {5, true}, {6, true}, {10, true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.actividad);
        p.Reposo();
        p.Pon(50, 50, 0, a, 0);
        p.m.actividad = k.actividad;
        p.m.estado = Motor::ESTADO_EN_CURSO;
        p.m.SalirAPoligono(k.vecino ? b : lejos);
        EXPECT_EQ(p.m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_EQ(p.b.poligono, a);
        EXPECT_FLOAT_EQ(p.b.pos[0], 50);
    }
}

// The passage runs through 144 while turning, 145 while crossing and 146 on arrival, then back to
// 141. Headings of 0.5 and -0.9 degrees off count as faced and skip 144; 90 does not.
TEST_F(PuertasPeaton, UnaPuertaAbiertaSeCruzaGirandoSoloSiHaceFalta) {
    Bicho puerta{"PUERTA"};
    DatosPuerta datos;
    datos.abierta = 1;
    datos.poligono = b;
    datos.pos[0] = 150, datos.pos[1] = 50, datos.pos[2] = 10;
    // Unlike every starting heading below, so the final angle can only have come from the door's
    // data.
    datos.angulo = GradosAAnguloMotor(20.0);
    puerta.tipo = TPB_PUERTA;
    puerta.datosTipo = &datos;
    puerta.angulo = GradosAAnguloMotor(180.0); // faced with heading 0
    const struct {
        double rumbo;
        int pasos145; // ticks until the owner stands at the target
    } casos[] = {{0, 1}, {0.5, 1}, {-0.9, 1}, {90, 7}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.rumbo);
        p.Reposo();
        p.Pon(90, 50, 0, a, k.rumbo);
        p.m.CruzarPuerta(&puerta);
        EXPECT_EQ(p.m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(p.m.estadoPeaton, k.pasos145 == 1 ? 145 : 144);
        int n = 0;
        // The limit of 20 stops a motor that never reaches 146 from hanging the test; the tick
        // count checked below would then be wrong.
        while (n < 20 && p.m.estadoPeaton != 146) {
            p.m.EjecutaPaso();
            n++;
        }
        EXPECT_EQ(n, k.pasos145);
        EXPECT_EQ(p.b.poligono, b);
        EXPECT_FLOAT_EQ(p.b.pos[0], 150);
        EXPECT_EQ(p.b.angulo, datos.angulo);
        // Standing at the target is not yet the end: the order stays under way in 146 until one
        // more tick.
        EXPECT_EQ(p.m.estado, Motor::ESTADO_EN_CURSO);
        // The passage ends on the next tick.
        p.m.EjecutaPaso();
        EXPECT_EQ(p.m.estadoPeaton, 141);
        EXPECT_EQ(p.m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(p.m.actividad, 0);
    }
}

// This kind of door has a single state, 147, which survives the first tick and ends on the second.
// Only states are checked here, not where the walker ends up.
TEST_F(PuertasPeaton, UnaPuertaDeSectorSeCruzaEnDosTicks) {
    Bicho puerta{"PUERTASECTOR"};
    DatosPuertaSector datos;
    datos.Abierta = 1;
    datos.PuntoAcceso1 = PosMundo{130, 40, 0};
    datos.PuntoAcceso2 = PosMundo{130, 60, 0};
    puerta.tipo = ComporPuertaSector::kTipo;
    puerta.datosTipo = &datos;
    p.Pon(90, 50, 0, a, 0);
    p.m.CruzarPuerta(&puerta);
    ASSERT_EQ(p.m.estadoPeaton, 147);
    p.m.EjecutaPaso();
    EXPECT_EQ(p.m.estadoPeaton, 147);
    p.m.EjecutaPaso();
    EXPECT_EQ(p.m.estadoPeaton, 141);
    EXPECT_EQ(p.m.estado, Motor::ESTADO_HECHO);
}

// Each case has its own ground for refusal: a closed door of either kind, an entity that is no
// door, no entity at all, and an open door while actividad is 3.
TEST_F(PuertasPeaton, UnaPuertaCerradaOAjenaFallaLaOrden) {
    Bicho puerta{"PUERTA"};
    DatosPuerta datos;
    datos.poligono = b;
    puerta.tipo = TPB_PUERTA;
    puerta.datosTipo = &datos;
    Bicho sector{"PUERTASECTOR"};
    DatosPuertaSector datosSector;
    sector.tipo = ComporPuertaSector::kTipo;
    sector.datosTipo = &datosSector;
    Bicho otro{"OTRO"};
    otro.tipo = TPB_ESCALA;
    const struct {
        Bicho* puerta;
        int32_t actividad;
        uint8_t abierta;
    } casos[] = {{&puerta, 0, 0}, {&sector, 0, 0}, {&otro, 0, 1}, {nullptr, 0, 1}, {&puerta, 3, 1}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.puerta ? k.puerta->GetNombreToken() : "none");
        // Both doors get the flag, so the case's own door has it whichever kind it is.
        datos.abierta = datosSector.Abierta = k.abierta;
        p.Reposo();
        p.Pon(90, 50, 0, a, 0);
        p.m.actividad = k.actividad;
        p.m.CruzarPuerta(k.puerta);
        EXPECT_EQ(p.m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_EQ(p.b.poligono, a);
    }
}
