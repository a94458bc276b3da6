// The pedestrian's move orders and walking steps over two floor squares and a basin: how an order
// starts, a walk to its end, the braking glides of runners and swimmers, stop and brake, and a
// path tool walking a pedestrian across polygons.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/SecuenciaMotor.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Three squares of 300 by 300 in a row along x, with shared edges at x = 300 and x = 600, so
// walking from one to the next needs no link of its own. Polygons 0 and 1 are plain floor. SUELO 2
// makes polygon 2 the basin, where Coloca gives the swimming posture.
const char* const kCampoAndar = "NOMBRE ANDAR\n"
                                "V 0 0\nV 300 0\nV 600 0\nV 900 0\nV 0 300\nV 300 300\nV 600 300\nV 900 300\n"
                                "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                "POLIGONO 2 3 7 6 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";

class OrdenesPeaton : public ::testing::Test {
protected:
    // The polygon pointers are filled and checked before Coloca, which reads p[poligono]. The
    // closing Coloca means that a test without its own placement starts at (50, 150), facing 0
    // degrees.
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoAndar);
        ASSERT_NE(tabla, nullptr);
        for (int i = 0; i < 3; i++) p[i] = tabla->GetSector(0)->GetPoligono(i);
        ASSERT_TRUE(p[0] && p[1] && p[2]);
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        Coloca(50, 150, 0);
    }
    // Standing at rest on the first square (or swimming in the basin).
    void Coloca(float x, float y, double grados, int32_t poligono = 0) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = p[poligono];
        b.angulo = GradosAAnguloMotor(grados);
        // Order state, posture, filter and speed go back to rest, so a table row does not inherit
        // them from the row before. capacidades, variacionAndar, desactivado and cargaPuerta are
        // not touched here: a test that changes them must set them again itself.
        m.actividad = 0;
        // Posture and polygon filter go together: 1 and 1 in the basin, 2 and 0 on the squares.
        m.postura = poligono == 2 ? 1 : 2;
        m.SetFiltroPoligonos(poligono == 2 ? 1 : 0);
        m.SetEstado(0);
        m.estado = Motor::ESTADO_INACTIVO;
        m.velocidadMov[0] = m.velocidadMov[1] = 0;
    }
    // The step comes first because it may ask for an animation; Aplica then takes up that request,
    // and Limpia empties it so that the next step starts with none. The tests read the applied
    // fields afterwards, which outlive the cleaning.
    void Tick() {
        m.EjecutaPaso();
        m.peticionAnim.Aplica();
        m.peticionAnim.Limpia();
    }
    // Ticks while the order runs, at most n; the ticks taken.
    int32_t Corre(int32_t n) {
        // A result of n means that the cap may have cut the run short, so callers pass a cap above
        // the ticks they expect. An order that is not in progress gives 0.
        int32_t t = 0;
        while (m.estado == Motor::ESTADO_EN_CURSO && t < n) {
            Tick();
            t++;
        }
        return t;
    }
    float Distancia(float x, float y) const { return std::hypot(b.pos[0] - x, b.pos[1] - y); }

    // Members are destroyed in reverse order: the motor goes before the Bicho it was given, and
    // both go before the table that owns the polygons.
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* p[3] = {};
    Bicho b{"ANDARIN"};
    MotorPeaton m;
};

} // namespace

TEST_F(OrdenesPeaton, ComoEmpiezaUnaOrdenIrA) {
    struct Caso {
        const char* que;
        double rumboObjetivo; // from the owner facing 0 degrees
        float distancia;
        uint32_t flags;
        // orden is the raw value of m.estado: 1 while the order runs, 2 when it is done. estado is
        // the pedestrian's own state: 35 turns on the spot before leaving, 37 is under way, 141
        // has arrived.
        int32_t estadoPrevio, capacidades, estado, orden;
    } casos[] = {
        {"already there", 0, 1.5f, 0, 0, 0, 141, 2},
        {"straight on", 0, 100, 0, 0, 0, 37, 1},
        {"a walker 120 behind turns first", 120, 100, 0, 0, 0, 35, 1},
        {"a runner 120 behind runs on", 120, 100, MOV_CORRER, 0, 0, 37, 1},
        {"a runner with bit 2 from rest turns", 120, 100, MOV_CORRER | MOV_GIRO_PRIMERO, 0, 0, 35, 1},
        {"a runner with bit 2 just stopped runs on", 120, 100, MOV_CORRER | MOV_GIRO_PRIMERO, 141, 0, 37, 1},
        {"60 degrees with a start turn", 60, 100, 0, 0, 0x20, 35, 1},
        {"60 degrees without transitions", 60, 100, MOV_SIN_TRANSICIONES, 0, 0x20, 37, 1},
        {"60 degrees without start-turn animations", 60, 100, 0, 0, 0, 37, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(150, 150, 0);
        // Must follow Coloca, which puts the state back to 0. The two rows with bit 2 differ in
        // nothing but this earlier state: from 0 the runner turns first, from 141 he runs on.
        m.SetEstado(c.estadoPrevio);
        m.capacidades = uint32_t(c.capacidades);
        const double r = c.rumboObjetivo * 3.14159265358979323846 / 180;
        // The bearing becomes a point around (150, 150): 120 degrees at 100 gives about (100,
        // 236.6). Every row stays inside the first square, so no order can fail for its polygon.
        const float d[3] = {150 + c.distancia * float(std::cos(r)), 150 + c.distancia * float(std::sin(r)), 0};
        m.IrA(d, 3, c.flags);
        EXPECT_EQ(m.estadoPeaton, c.estado);
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_EQ(m.actividad, 0);
    }
    // A start turn asks the walk variation's short turn-start animation.
    Coloca(150, 150, 0);
    // The same 60 degree case as in the table, since (50, 86.6) lies 100 away at that bearing. The
    // turn is read straight after the order, with no tick between.
    m.capacidades = 0x20;
    const float izquierda[3] = {150 + 50, 150 + 86.6f, 0};
    m.IrA(izquierda, 3, 0);
    EXPECT_EQ(m.peticionAnim.giroAplicado, 5);
}

TEST_F(OrdenesPeaton, OrdenesQueFallan) {
    struct Caso {
        const char* que;
        float x, y, velocidad;
        // The earlier state 141 in three rows shows that a failed order replaces the state of a
        // finished one with 143, and does not leave the old arrival standing.
        int32_t actividad, estadoPrevio;
    } casos[] = {
        {"a point of another polygon", 350, 150, 3, 0, 141},
        {"no speed", 100, 150, 0, 0, 141},
        {"on a ladder", 100, 150, 3, 3, 141},
        {"off the map", 100, 900, 3, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(150, 150, 0);
        m.SetEstado(c.estadoPrevio);
        m.actividad = c.actividad;
        const float d[3] = {c.x, c.y, 0};
        m.IrA(d, c.velocidad, 0);
        EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_EQ(m.estadoPeaton, 143);
    }
    // A disabled motor ignores the order and keeps its state.
    Coloca(150, 150, 0);
    // HECHO can be told apart from what a started order (EN_CURSO) or a refused one (FALLIDO)
    // would leave, so finding it unchanged proves that the order was ignored.
    m.estado = Motor::ESTADO_HECHO;
    m.desactivado = 1;
    const float d[3] = {200, 150, 0};
    m.IrA(d, 3, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 0);
}

TEST_F(OrdenesPeaton, AvanzarLlegaSegunElRadioDeCarrera) {
    // 3.9 lies between the two arrival radii: near enough for a runner to be done at once, too far
    // for a walker, who has to take steps in state 44 until he is within 2.
    const float d[3] = {50 + 3.9f, 150, 0};
    m.AvanzarA(d, 3, MOV_CORRER);
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    Coloca(50, 150, 0);
    m.AvanzarA(d, 3, 0);
    EXPECT_EQ(m.estadoPeaton, 44);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_LT(Corre(10), 10);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_LT(Distancia(d[0], d[1]), 2.0f);
    // Carrying, the run bit keeps the wider radius though the carrier walks.
    Coloca(50, 150, 0);
    // Set after Coloca, which would put posture 2 back. The radius follows the flag of the order,
    // while corriendo follows what the carrier can do, so the two disagree here.
    m.postura = 5;
    m.AvanzarA(d, 3, MOV_CORRER);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.corriendo, 0);
}

// The generic entries carry the point, the speed's bits and the move flags to the typed orders.
TEST_F(OrdenesPeaton, LasEntradasGenericasDeIrYAvanzar) {
    struct Caso {
        const char* que;
        bool avanzar;
        float velocidad;
        uint32_t flags;
        int32_t estado, orden;
    } casos[] = {
        {"go, walking", false, 2.5f, 0, 37, 1},
        {"go, running", false, 6.25f, MOV_CORRER, 37, 1},
        {"advance", true, 2.5f, 0, 44, 1},
        {"no speed", false, 0, 0, 143, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(50, 150, 0);
        const float d[3] = {120, 150, 0};
        ArgsMotor a;
        // The slot holds the address of d, not a copy of the point, so d has to live until the
        // call returns.
        a.v[0] = reinterpret_cast<intptr_t>(d);
        // The float goes in as its bit pattern. A numeric conversion to an integer would turn 2.5
        // into 2, and the exact comparison of m.velocidad below would fail.
        a.v[1] = SecuenciaMotor::PalabraFloat(c.velocidad);
        a.v[2] = intptr_t(c.flags);
        // Through a Motor reference the call resolves to the entries that take ArgsMotor, not to
        // the typed orders of MotorPeaton that bear the same names.
        Motor& motor = m;
        // The generic entry returns the order state it leaves in m.estado, so both are compared
        // with the same column.
        EXPECT_EQ(c.avanzar ? motor.AvanzarA(a) : motor.IrA(a), c.orden);
        EXPECT_EQ(m.estadoPeaton, c.estado);
        EXPECT_EQ(m.estado, c.orden);
        if (c.orden == 1) {
            EXPECT_EQ(m.velocidad, c.velocidad);
            EXPECT_EQ(m.corriendo, c.flags & MOV_CORRER ? 1 : 0);
        }
    }
}

TEST_F(OrdenesPeaton, UnAndarinGiraPrimeroYTerminaEnElPunto) {
    // Facing away: it turns 8 degrees a tick on the spot, then walks and stops on the point.
    Coloca(250, 150, 0);
    // The target is straight behind. Half a turn at 8 degrees a tick takes about 23 ticks and 200
    // units at 3 about 67, so the cap of 200 leaves ample room.
    const float d[3] = {50, 150, 0};
    m.IrA(d, 3, 0);
    ASSERT_EQ(m.estadoPeaton, 35);
    Tick();
    EXPECT_EQ(m.giroActual, GradosAAnguloMotor(8));
    EXPECT_FLOAT_EQ(b.pos[0], 250);
    const int32_t ticks = Corre(200);
    EXPECT_LT(ticks, 200);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_LT(Distancia(50, 150), 2.0f);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
    // A runner turns 15 a tick on its way.
    Coloca(50, 150, 0);
    // The point is 90 degrees to the left. The runner enters state 37 directly and turns while he
    // moves, without the turning state 35.
    const float lado[3] = {50, 250, 0};
    m.IrA(lado, 6, MOV_CORRER);
    ASSERT_EQ(m.estadoPeaton, 37);
    Tick();
    EXPECT_EQ(m.giroActual, GradosAAnguloMotor(15));
}

TEST_F(OrdenesPeaton, ElCorredorFrenaAntesDelUltimoPunto) {
    Coloca(20, 150, 0);
    // 0x200 stands for having the braking animation; the first row of sinFrenada drops it and gets
    // no glide.
    m.capacidades = 0x200;
    const float d[3] = {280, 150, 0};
    m.IrA(d, 6, MOV_CORRER);
    ASSERT_EQ(m.estadoPeaton, 37);
    int32_t t = 0;
    while (m.estadoPeaton == 37 && t++ < 100) Tick();
    ASSERT_EQ(m.estadoPeaton, 40);
    // The glide covers 55: twenty steps that start at 4.27 and lose 0.16 each add up to 85.4 -
    // 30.4 = 55. The distance is looked at once per running step of 6, so the switch can miss 55
    // by up to 6 either way.
    EXPECT_LT(Distancia(280, 150), 55.0f + 6.0f);
    EXPECT_GE(Distancia(280, 150), 55.0f - 6.0f);
    EXPECT_STREQ(GetNombreAnimacion(m.peticionAnim.animAplicada), "CORRER_FRENADA");
    // The brake starts at its own speed of 4.27, not at the run's 6. The runner faces 0 degrees,
    // so all of it is along x.
    EXPECT_NEAR(m.velocidadMov[0], 4.27f, 1e-4f);
    // At most 20 ticks of glide.
    const int32_t ticks = Corre(30);
    EXPECT_LE(ticks, 21);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    // A glide ends at rest in state 0, not in the arrival state 141 of a plain walk.
    EXPECT_EQ(m.estadoPeaton, 0);
    // The glide has a fixed length and does not aim at the point, so the error of one step from
    // where it began stays to the end. The runs without a glide below come within 2.
    EXPECT_LT(Distancia(280, 150), 6.0f);
    // Without the brake's animation, without transitions, or walking variation 1: no glide.
    struct Caso {
        uint32_t capacidades, flags;
        int32_t variacion;
    } sinFrenada[] = {{0, MOV_CORRER, 0}, {0x200, MOV_CORRER | MOV_SIN_TRANSICIONES, 0}, {0x200, MOV_CORRER, 1}};
    for (const Caso& c : sinFrenada) {
        SCOPED_TRACE(c.flags);
        Coloca(20, 150, 0);
        m.capacidades = c.capacidades;
        // Set on every row, as Coloca leaves both the variation and the capabilities as they were.
        m.variacionAndar = c.variacion;
        m.IrA(d, 6, c.flags);
        bool glide = false;
        // Ticked by hand and not with Corre, because a glide that came and went would not show in
        // the final state. 260 units at 6 take some 44 ticks of the 100.
        for (int32_t i = 0; i < 100 && m.estado == Motor::ESTADO_EN_CURSO; i++) {
            Tick();
            glide = glide || m.estadoPeaton == 40;
        }
        EXPECT_FALSE(glide);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_LT(Distancia(280, 150), 2.0f);
    }
    m.variacionAndar = 0;
}

TEST_F(OrdenesPeaton, LaFrenadaDelCorredorPierdeVelocidadCadaTick) {
    Coloca(20, 150, 0);
    m.capacidades = 0x200;
    const float d[3] = {280, 150, 0};
    m.IrA(d, 6, MOV_CORRER);
    while (m.estadoPeaton == 37) Tick();
    ASSERT_EQ(m.estadoPeaton, 40);
    float x = b.pos[0];
    // The expected steps are 4.27, 4.11, 3.95, 3.79 and 3.63: the first tick moves at full glide
    // speed and the loss shows from the second on.
    float esperado = 4.27f;
    for (int32_t i = 0; i < 5 && m.estadoPeaton == 40; i++) {
        Tick();
        EXPECT_NEAR(b.pos[0] - x, esperado, 1e-3f);
        // The base moves along with the owner, so each tick is measured alone and a wrong step is
        // not hidden in a sum.
        x = b.pos[0];
        esperado -= 0.16f;
    }
}

TEST_F(OrdenesPeaton, ElNadadorSeDeslizaHastaParar) {
    // Polygon 2 makes Coloca set the swimming posture and filter; start and target both lie
    // between x = 600 and x = 900.
    Coloca(620, 150, 0, 2);
    m.tieneNadoQuieto = 1;
    const float d[3] = {880, 150, 0};
    m.IrA(d, 3.5f, 0);
    ASSERT_EQ(m.estadoPeaton, 37);
    EXPECT_EQ(m.peticionAnim.avanceAplicado, 41 + 1); // no slow swim in the set
    int32_t t = 0;
    while (m.estadoPeaton == 37 && t++ < 200) Tick();
    ASSERT_EQ(m.estadoPeaton, 41);
    // The same reasoning as for the runner, with a glide of 37.2 and a swimming step of 3.5 as the
    // margin. The swimmer's glide is state 41, the runner's is 40.
    EXPECT_LT(Distancia(880, 150), 37.2f + 3.5f);
    EXPECT_GE(Distancia(880, 150), 37.2f - 3.5f);
    float x = b.pos[0];
    Tick();
    // The first glide step is 3.0, already below the swimming speed of 3.5.
    EXPECT_NEAR(b.pos[0] - x, 3.0f, 1e-3f);
    // One glide tick was spent just above, so 20 more keep to the same limit of 21 as the
    // runner's.
    EXPECT_LE(Corre(30), 20);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_STREQ(GetNombreAnimacion(m.peticionAnim.animAplicada), "NADAR_A_QUIETO_NADAR");
}

TEST_F(OrdenesPeaton, PararYFrenar) {
    // Stop in the middle of a walk: done, at rest, no speed.
    const float d[3] = {250, 150, 0};
    m.IrA(d, 3, 0);
    Tick();
    m.Stop();
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    // A stopped walk rests in state 0; 141 is kept for reaching the point.
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_EQ(m.GetVelocidad(), 0);
    // A brake at 5 does not glide; one on a ladder does nothing.
    Coloca(50, 150, 0);
    m.capacidades = 0x200;
    m.IrA(d, 5, MOV_CORRER);
    Tick();
    // Frenar returns true both when it stops the runner on the spot, as at speed 5, and when it
    // starts a glide, as at 6 below. The result alone does not tell whether the order is still
    // running.
    EXPECT_TRUE(m.Frenar());
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    Coloca(50, 150, 0);
    // The capability 0x200 set above still holds, since Coloca does not clear it.
    m.IrA(d, 6, MOV_CORRER);
    Tick();
    Tick();
    EXPECT_TRUE(m.Frenar());
    // A brake asked for from outside glides in state 39; the one that a run starts by itself near
    // its last point uses 40. The order stays in progress until the glide ends.
    EXPECT_EQ(m.estadoPeaton, 39);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_LE(Corre(30), 21);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    // posicionFinal is where the glide comes to rest, short of the ordered point at 250.
    EXPECT_NEAR(b.pos[0], m.posicionFinal.x, 1e-3f);
    Coloca(50, 150, 0);
    // State 50 is put in by hand, with the order marked as running, to show that a refused brake
    // changes neither.
    m.SetEstado(50);
    m.estado = Motor::ESTADO_EN_CURSO;
    EXPECT_FALSE(m.Frenar());
    EXPECT_EQ(m.estadoPeaton, 50);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    // Resetting the order leaves the motor idle.
    m.ResetOrden();
    EXPECT_EQ(m.estado, Motor::ESTADO_INACTIVO);
}

TEST_F(OrdenesPeaton, ElGiroEnElSitioNoSePasa) {
    for (double objetivo : {10.0, 100.0, -170.0, 181.0}) {
        SCOPED_TRACE(objetivo);
        Coloca(150, 150, 0);
        m.SetEstado(46);
        m.estado = Motor::ESTADO_EN_CURSO;
        // The targets are not multiples of 15, so the last step has to be cut: 100 degrees is six
        // steps to 90 and then 10. An uncut step would swing past the heading and miss the exact
        // comparison below.
        m.velGiroFijo = GradosAAnguloMotor(15);
        m.anguloDestino = GradosAAnguloMotor(objetivo);
        const uint32_t inicial = DifAngulo(b.angulo, m.anguloDestino);
        uint32_t previa = inicial;
        // Thirteen steps of 15 make 195 degrees, enough for the widest of these turns.
        EXPECT_LE(Corre(20), 13);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(b.angulo, m.anguloDestino);
        EXPECT_LE(DifAngulo(b.angulo, m.anguloDestino), previa);
    }
}

TEST_F(OrdenesPeaton, LaHerramientaDeCaminosLlevaAlPeatonDePoligonoEnPoligono) {
    // The search nodes and the tool table have to exist before a tool is created; the end of the
    // test frees them in the opposite order.
    ASSERT_EQ(BuscadorCaminos::InitNodos(16), 0);
    ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
    PathTool* tool = nullptr;
    ASSERT_EQ(PathTool::Crea(&tool), 0);
    // The tool gets only the Bicho, so this pointer is its way to the motor that walks the legs.
    b.motor = &m;
    b.bando = BANDO_ALIADO;
    b.tipoMotor = 1;
    ASSERT_EQ(tool->Init(), 0);
    ASSERT_EQ(tool->SetBicho(&b), 0);
    SetContadorTicksCaminos(1);
    // The target lies in polygon 1 and the owner starts in polygon 0, so the path has to cross the
    // edge at x = 300. About 461 units at speed 3 take some 154 ticks, well below the limit of
    // 400.
    const float d[3] = {500, 250, 0};
    ASSERT_EQ(tool->PideCamino(p[1], d, 3, TMOV_ALIADO, 0, 0, 0.0f, 0), 0);
    int32_t tick = 1;
    while (tool->GetEstado() == PathTool::SIGUIENDO && tick < 400) {
        // The path clock moves on before the motor and the tool run, and the tool is updated after
        // the motor's step. m.Tick() is the motor's own tick, not the fixture's.
        SetContadorTicksCaminos(++tick);
        m.Tick();
        tool->Actualiza();
    }
    EXPECT_EQ(tool->GetEstado(), PathTool::LLEGADO);
    EXPECT_LT(tick, 400);
    EXPECT_EQ(b.poligono, p[1]);
    EXPECT_LT(Distancia(500, 250), 2.0f);
    // m is destroyed before b, so b must not keep pointing at it.
    b.motor = nullptr;
    PathTool::Destruye(&tool);
    PathTool::LiberaTabla();
    BuscadorCaminos::LiberaNodos();
}

TEST_F(OrdenesPeaton, LadoDeLaCurvaSiguiente) {
    // The owner stands at (50, 150), so he comes into this point heading along +x; the side is the
    // turn from that heading to the next leg.
    m.puntoDestino[0] = 150, m.puntoDestino[1] = 150;
    struct Caso {
        float x, y;
        int32_t lado;
    } casos[] = {{250, 150, 0}, {250, 170, 0}, {250, 180, 1}, {250, 250, 1}, {250, 50, 2}, {150, 250, 1}, {50, 140, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const float siguiente[3] = {c.x, c.y, 0};
        EXPECT_EQ(m.LadoCamino(siguiente), c.lado);
    }
    EXPECT_EQ(m.LadoCamino(nullptr), 0);
    // A leg entry with a point after it keeps the side for the run's lean.
    const float d[3] = {150, 150, 0}, despues[3] = {150, 50, 0};
    // The next leg goes from (150, 150) down to (150, 50), a right angle to the right, hence 2.
    m.IrAExt(d, p[0], 3, despues, 0);
    EXPECT_EQ(m.ladoCamino, 2);
}

TEST_F(OrdenesPeaton, ElGiroPrevioAlAvanceEntraEnSuAvance) {
    struct Caso {
        // Each turning state has its own advance to go on to: 42 leads to 44 and 43 to 45.
        int32_t estado, siguiente;
    } casos[] = {{42, 44}, {43, 45}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        Coloca(50, 150, 0);
        // As the order enters it: the step stands at the owner.
        m.SetEstado(c.estado);
        // The state is set directly, without an order to prepare the step, so the step's position
        // and polygon are filled in by hand.
        m.pasoMov.pos[0] = b.pos[0], m.pasoMov.pos[1] = b.pos[1], m.pasoMov.pos[2] = b.pos[2];
        m.pasoMov.poligono = b.poligono;
        m.anguloDestino = GradosAAnguloMotor(40);
        m.velAngular = GradosAAnguloMotor(15);
        // The state is tested before t is raised, so t counts just the ticks taken in the turning
        // state.
        int32_t t = 0;
        while (m.estadoPeaton == c.estado && t++ < 10) Tick();
        // 15, 30, then the last 10 lands on the heading.
        EXPECT_EQ(t, 3);
        EXPECT_EQ(m.estadoPeaton, c.siguiente);
        EXPECT_EQ(b.angulo, m.anguloDestino);
        EXPECT_EQ(m.giroIniciado, 1);
        // The tick that reaches the heading changes state but does not move yet.
        EXPECT_FLOAT_EQ(b.pos[0], 50);
    }
}

TEST_F(OrdenesPeaton, ElEmpujonTrasLaPuertaSeQuedaEnSuPoligono) {
    struct Caso {
        float x, vx, xFinal;
    } casos[] = {{50, 4, 54}, {50, -4, 46}, {298, 4, 298}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        // Facing 90 degrees, square to the push, so that the turn toward the glide shows: 15
        // degrees give 75 for a push along +x and 105 for one along -x.
        Coloca(c.x, 150, 90);
        m.velocidadMov[0] = c.vx;
        m.velAngular = GradosAAnguloMotor(15);
        m.SetEstado(148);
        Tick();
        EXPECT_FLOAT_EQ(b.pos[0], c.xFinal);
        EXPECT_EQ(b.poligono, p[0]);
        // It turns toward the glide and slows by an eighth.
        EXPECT_LE(DifAngulo(b.angulo, GradosAAnguloMotor(c.vx > 0 ? 75 : 105)), 2u);
        // The position moved by the full 4 and the step then keeps 3.5 for the next tick. The loss
        // applies to the row held at the edge as well.
        EXPECT_FLOAT_EQ(m.pasoMov.dx, 0.875f * c.vx);
        // Without a model the burst animation has a single frame: the glide is over at once and
        // the walker rests.
        EXPECT_EQ(m.estadoPeaton, 0);
        EXPECT_EQ(m.velocidadMov[0], 0);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    }
}

namespace {

// A door's behaviour that only counts the knock-down events it gets.
class ComporDerribos : public Compor {
public:
    // The comparison adds 1 for a knock-down and 0 for other events, which pass unnoticed.
    void Mensaje(int32_t evento, intptr_t) override { derribos += evento == ComporPuerta::EV_DERRIBAR; }
    int derribos = 0;
};

} // namespace

TEST_F(OrdenesPeaton, LaCargaContraLaPuertaLaDerribaYSeDeslizaDesdeSuSitio) {
    const struct {
        const char* que;
        uint32_t uso;
        uint8_t carga;
        float xPuerta;
        double rumboPuerta;
        bool derriba;
        // Where the man sets off after the charge: 120 + 9 = 129. With the door at 5 facing 180
        // degrees, 5 - 9 = -4 would be off the floor, so he stays at 5. Rows without a knock-down
        // do not read it.
        float xTrasCarga;
    } casos[] = {
        {"charging a door in use", 3, 1, 120, 0, true, 129},
        {"charging against the floor's edge", 3, 1, 5, 180, true, 5},
        {"the door used another way", 2, 1, 120, 0, false, 0},
        {"walking without charging", 3, 0, 120, 0, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DatosPuerta datos;
        datos.pos[0] = c.xPuerta, datos.pos[1] = 150, datos.pos[2] = 0;
        datos.poligono = p[0];
        datos.angulo = GradosAAnguloMotor(c.rumboPuerta);
        ComporDerribos registro;
        Bicho puerta{"PUERTA"};
        puerta.tipo = 2;
        puerta.datosTipo = &datos;
        puerta.compor = &registro;
        // A charge needs both things together: the object in use with value 3, and cargaPuerta
        // set. The last two rows each lack one of them.
        b.objetoEnUso = &puerta;
        b.valorObjetoEnUso = c.uso;
        Coloca(50, 150, 0);
        m.cargaPuerta = c.carga;
        // The walk ends at 100, short of the door at 120, so finding him at 129 shows that the
        // charge sets him on the door's own point and does not go on from where he stood.
        const float destino[3] = {100, 150, 0};
        m.IrA(destino, 3, 0);
        while (m.estado == Motor::ESTADO_EN_CURSO && m.estadoPeaton != 148 && b.pos[0] < 101) Tick();
        EXPECT_EQ(registro.derribos, c.derriba ? 1 : 0);
        if (c.derriba) {
            // Set off from the door's stand point 9 along its heading (or kept there by the edge),
            // facing the door's way, gliding at 4.27.
            EXPECT_EQ(m.estadoPeaton, 148);
            EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
            EXPECT_NEAR(b.pos[0], c.xTrasCarga, 1e-3f);
            EXPECT_NEAR(b.pos[1], 150, 1e-3f);
            EXPECT_EQ(b.angulo, datos.angulo);
            EXPECT_NEAR(std::hypot(m.velocidadMov[0], m.velocidadMov[1]), 4.27f, 1e-4f);
            EXPECT_EQ(m.peticionAnim.animAplicada, GetIdAnimPeaton(ANP_DERRIBAR_PUERTA_T2));
            EXPECT_EQ(m.puntoDestino[0], m.posicionFinal.x);
            // Without a model the burst animation has one frame: the next tick ends the glide.
            Tick();
            EXPECT_EQ(m.estadoPeaton, 0);
            EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        } else {
            // Without the charge this is a plain walk that arrives in 141 at its target, door or
            // no door.
            EXPECT_EQ(m.estadoPeaton, 141);
            EXPECT_FLOAT_EQ(b.pos[0], 100);
        }
        // puerta, datos and registro end with this round while b lives on, so the links are cut
        // before they go.
        b.objetoEnUso = nullptr;
        puerta.compor = nullptr;
        puerta.datosTipo = nullptr;
    }
}

TEST_F(OrdenesPeaton, HacerSitioSeApartaDeLosDeSuBando) {
    Bicho otro{"VECINO"};
    // The neighbour needs a motor of his own, because whether he is coming closer is read from its
    // velocity.
    MotorPeaton suyo;
    ASSERT_EQ(suyo.SetBicho(&otro), 0);
    otro.motor = &suyo;
    b.bando = BANDO_ALIADO;
    // "ANDARIN": 7 x 'A' x 13 = 5915 degrees, 155 once wrapped.
    struct Caso {
        const char* nombre;
        float x, vx;
        int32_t bando;
        bool cuenta;
        double grados;
    } casos[] = {
        {"aliado quieto detras", 45, 0, BANDO_ALIADO, true, -10}, {"aliado que viene", 45, 1, BANDO_ALIADO, true, 10},
        {"neutral que se va", 45, -1, BANDO_NEUTRAL, true, -10},  {"enemigo", 45, 0, BANDO_ALEMAN, false, 0},
        {"en el mismo punto", 50, 0, BANDO_ALIADO, true, 145},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Coloca(50, 150, 0);
        otro.pos[0] = c.x, otro.pos[1] = 150, otro.pos[2] = 0;
        otro.poligono = p[0];
        otro.bando = c.bando;
        suyo.velocidadMov[0] = c.vx;
        m.contactosA.assign(1, &otro);
        EXPECT_EQ(m.PasoApartarse(), c.cuenta);
        const double a = c.grados * 3.14159265358979323846 / 180;
        // The step is 1.6 long whatever the bearing; 10 degrees off the line gives about 1.576
        // along x.
        EXPECT_NEAR(m.pasoMov.dx, c.cuenta ? 1.6 * std::cos(a) : 0, 1e-4);
        EXPECT_NEAR(m.pasoMov.dy, c.cuenta ? 1.6 * std::sin(a) : 0, 1e-4);
        EXPECT_EQ(m.pasoMov.poligono, p[0]);
        // Only a mean turn past 10 degrees turns the body, by 10.
        EXPECT_EQ(m.pasoMov.angulo, c.grados > 10 ? GradosAAnguloMotor(10) : 0u);
    }
    m.contactosA.clear();
    // suyo is declared after otro and so destroyed first; the pointer must not outlive it.
    otro.motor = nullptr;
}

TEST_F(OrdenesPeaton, HacerSitioTerminaTresTicksDespuesDelUltimoVecino) {
    Bicho otro{"VECINO"};
    MotorPeaton suyo;
    ASSERT_EQ(suyo.SetBicho(&otro), 0);
    otro.motor = &suyo;
    b.bando = otro.bando = BANDO_ALIADO;
    otro.pos[0] = 45, otro.pos[1] = 150;
    otro.poligono = p[0];
    m.SetEstado(140);
    m.estado = Motor::ESTADO_EN_CURSO;
    m.cuentaContactos = 0;
    for (int32_t i = 0; i < 4; i++) {
        // The contact is put in again before every tick, as if the neighbour were touching all the
        // time, which keeps the state at 140.
        m.contactosA.assign(1, &otro);
        Tick();
        ASSERT_EQ(m.estadoPeaton, 140);
    }
    // Four steps of 1.6 away, each 10 degrees off the line from the neighbour.
    EXPECT_GT(std::hypot(b.pos[0] - 45, b.pos[1] - 150), 5 + 4 * 1.55);
    EXPECT_LT(std::hypot(b.pos[0] - 45, b.pos[1] - 150), 5 + 4 * 1.6);
    m.contactosA.clear();
    int32_t t = 0;
    while (m.estadoPeaton == 140 && t++ < 10) Tick();
    // The third tick without a contact ends the state. The failing test of the state comes before
    // t++, so t is exactly 3.
    EXPECT_EQ(t, 3);
    EXPECT_EQ(m.estadoPeaton, 0);
    otro.motor = nullptr;
}

TEST_F(OrdenesPeaton, LaPuertaQueRetieneAlQueCargaLeArmaLaCarga) {
    // The door holding a charging man asks his motor for the charge: once, with the first burst
    // animation; a charge already armed is left as it is.
    m.cargaPuerta = 0;
    // -1 is a marker: if it is still there after the call, no animation was asked for. That is how
    // the second call shows that it did nothing.
    m.peticionAnim.anim = -1;
    static_cast<Motor&>(m).Congelar(ArgsMotor{});
    EXPECT_EQ(m.cargaPuerta, 1);
    EXPECT_EQ(m.peticionAnim.anim, GetIdAnimPeaton(ANP_DERRIBAR_PUERTA_T1));
    m.peticionAnim.anim = -1;
    static_cast<Motor&>(m).Congelar(ArgsMotor{});
    EXPECT_EQ(m.cargaPuerta, 1);
    EXPECT_EQ(m.peticionAnim.anim, -1);
}
