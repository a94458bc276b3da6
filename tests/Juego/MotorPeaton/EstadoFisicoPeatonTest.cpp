// The pedestrian's physical-state changes: standing up and lying down with their transition
// animations, changes applied at once, body measures, carrying, and the admission tests by floor.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how a MotorPeaton changes its physical state on a strip of four floor squares, one for
// each sort of floor. The fixture wires motor, character and cylinder together by hand, and DePie
// writes the motor's members directly to give a known standing start. A change ordered on the
// motor either finishes within the call or runs as a transition, and then Tick is repeated until
// estado leaves ESTADO_EN_CURSO. Results are read from the motor, the cylinder's height and the
// applied animation.
const char* const kCampoPosturas = "NOMBRE POSTURAS\n"
                                   "V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 400 0\n"
                                   "V 0 100\nV 100 100\nV 200 100\nV 300 100\nV 400 100\n"
                                   "POLIGONO 0 1 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                   "POLIGONO 1 2 7 6 ALTURA 0 FLAGS TRANSITABLE,SOLOAGACHADO\n"
                                   "POLIGONO 2 3 8 7 ALTURA 0 FLAGS TRANSITABLE\n"
                                   "POLIGONO 3 4 9 8 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";

// The values follow the order of the polygons in kCampoPosturas and index p. DePie also turns them
// into a place: AGUA is 3, so x is 50 + 300 = 350, the middle of the square from 300 to 400.
enum { SUELO, AGACHADO, ALAMBRADA, AGUA };

class EstadoFisicoPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoPosturas);
        ASSERT_NE(tabla, nullptr);
        for (int i = 0; i < 4; i++) p[i] = tabla->GetSector(0)->GetPoligono(i);
        ASSERT_TRUE(p[0] && p[1] && p[2] && p[3]);
        // Set on the loaded polygon, since the text gives this square nothing but TRANSITABLE and
        // it would otherwise behave like SUELO.
        p[ALAMBRADA]->flags |= 0x800;
        b.volumen = &cilindro;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.alturaPropia = 47;
        DePie();
    }
    // The zone is destroyed through its registry and both pointers are cleared, so b's destructor
    // meets neither a dead zone nor the cylinder, which belongs to the fixture.
    void TearDown() override {
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
        b.volumen = nullptr;
    }
    // Standing at rest on the plain floor.
    void DePie(int32_t poligono = SUELO) {
        b.pos[0] = 50 + 100.0f * float(poligono), b.pos[1] = 50, b.pos[2] = 0;
        b.poligono = p[poligono];
        m.actividad = 0;
        m.postura = 2;
        m.estadoBicho = m.estadoFisico = 1;
        m.SetEstado(0);
        // Written after SetEstado so that the start is ESTADO_INACTIVO whatever that call leaves
        // there. tipoPose, the body radius and the animation request are not written here, so a
        // test that runs several cases resets the ones it compares.
        m.estado = Motor::ESTADO_INACTIVO;
        cilindro.altura = 47;
    }
    // The request is applied before it is cleared; the other way round, what the step asked for
    // would be lost.
    void Tick() {
        m.EjecutaPaso();
        m.peticionAnim.Aplica();
        m.peticionAnim.Limpia();
    }
    // Reads the applied animation, not the pending one, so it has a value right after an order
    // without a Tick. An id with no name gives "-", which the case tables use for "no animation".
    std::string AnimPedida() const {
        const char* n = GetNombreAnimacion(m.peticionAnim.animAplicada);
        return n ? n : "-";
    }

    // Declared first and so destroyed last: p and b.poligono point into this table.
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* p[4] = {};
    ColisionCilindro cilindro;
    Bicho b{"POSTURAS"};
    MotorPeaton m;
};

} // namespace

TEST_F(EstadoFisicoPeaton, LevantarseDeTumbadoPasaPorSuAnimacion) {
    // PonEstadoFisico takes effect within the call, so the lying measures can be checked with no
    // Tick.
    m.PonEstadoFisico(17);
    ASSERT_EQ(m.estadoFisico, 17);
    EXPECT_EQ(m.actividad, 12);
    EXPECT_EQ(m.tipoPose, 2);
    EXPECT_EQ(cilindro.altura, 10.0f);
    m.CambiaEstadoBicho1(ArgsMotor{});
    EXPECT_EQ(m.estadoPeaton, 139);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.actividad, 11);
    EXPECT_EQ(AnimPedida(), "EN_TIERRA_A_DE_PIE");
    // Standing measures come only at the end, with the owner's own height.
    EXPECT_EQ(cilindro.altura, 10.0f);
    // The bound keeps a transition that does not end from hanging the run; the check of
    // ESTADO_HECHO below then reports it.
    for (int i = 0; i < 10 && m.estado == Motor::ESTADO_EN_CURSO; i++) Tick();
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(m.postura, 2);
    EXPECT_EQ(m.actividad, 0);
    // 47 is the alturaPropia given in SetUp, not a measure from a table.
    EXPECT_EQ(cilindro.altura, 47.0f);
    EXPECT_EQ(m.radioCuerpo, 12.0f);
}

TEST_F(EstadoFisicoPeaton, DeTumbadoAAgachadoDeGolpe) {
    m.PonEstadoFisico(17);
    // Lying to crouching needs no transition: with no Tick in between, the order is already done
    // and estadoPeaton is 0 instead of 139.
    m.CambiaEstadoBicho11(ArgsMotor{});
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoFisico, 11);
    EXPECT_EQ(m.postura, 3);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estadoPeaton, 0);
}

TEST_F(EstadoFisicoPeaton, AgacharseAplicaLasMedidasAlEmpezar) {
    m.CambiaEstadoBicho11(ArgsMotor{});
    EXPECT_EQ(m.estadoPeaton, 139);
    EXPECT_EQ(AnimPedida(), "DE_PIE_A_EN_TIERRA");
    // The reverse of standing up: the low body applies from the start of the transition, while
    // estadoFisico follows at its end.
    EXPECT_EQ(cilindro.altura, 10.0f);
    EXPECT_EQ(m.radioCuerpo, 18.0f);
    EXPECT_EQ(m.desplazamientoCuerpo, -6.0f);
    // While the transition runs the motor may be interrupted: crouching leads to activity 0.
    EXPECT_TRUE(m.IsEstadoInterrumpible(ArgsMotor{}));
    // A new order completes the change first.
    m.Stop();
    // No Tick has run since the order, so the crouched state can come from Stop alone.
    EXPECT_EQ(m.estadoFisico, 11);
    EXPECT_EQ(m.postura, 3);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
}

TEST_F(EstadoFisicoPeaton, CambiosDeEstadoFisicoDesdeDePie) {
    // The rows fall into three groups by `estado`. With 1 a transition has begun: activity 11, an
    // animation, and estadoFisico still 1. With 2 the new code is in place at once and no
    // animation is applied. With 3 everything stays as DePie left it.
    struct Caso {
        int32_t codigo, estado, estadoFisico, actividad, postura, tipoPose;
        const char* anim;
    } casos[] = {
        {40, 2, 40, 12, 2, 9, "-"}, {6, 3, 1, 0, 2, 0, "-"},
        {8, 3, 1, 0, 2, 0, "-"},    {99, 3, 1, 0, 2, 0, "-"},
        {7, 2, 7, 0, 2, 0, "-"},    {12, 1, 1, 11, 2, 0, "DE_PIE_A_MA"},
        {27, 2, 27, 0, 5, 0, "-"},  {16, 1, 1, 11, 2, 0, "DE_PIE_A_ARROD"},
        {5, 3, 1, 0, 2, 0, "-"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        DePie();
        // Cleared by hand because DePie leaves them: row 40 ends with tipoPose 9 and row 12 with
        // DE_PIE_A_MA, which would spoil later rows that expect 0 and "-".
        m.tipoPose = 0;
        m.peticionAnim.animAplicada = -1;
        m.CambiaEstadoFisico(c.codigo, nullptr);
        EXPECT_EQ(m.estado, c.estado);
        EXPECT_EQ(m.estadoFisico, c.estadoFisico);
        EXPECT_EQ(m.actividad, c.actividad);
        EXPECT_EQ(m.postura, c.postura);
        EXPECT_EQ(m.tipoPose, c.tipoPose);
        EXPECT_EQ(AnimPedida(), c.anim);
    }
    // 40 takes the default row's measures.
    DePie();
    m.CambiaEstadoFisico(40, nullptr);
    EXPECT_EQ(cilindro.altura, 0.0f);
    EXPECT_EQ(m.radioCuerpo, 0.0f);
}

TEST_F(EstadoFisicoPeaton, UnaPosturaDeVentanaAtaElDummyYAlDejarlaLoSuelta) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    // The local world replaces the global one during the test; the old pointer is put back at the
    // end, before `mundo` goes out of scope.
    g_Mundo = &mundo;
    auto* d = new Dummy;
    d->cargado = 1;
    d->bicho = &b;
    b.dummy = d;
    mundo.AddDummy(d);
    mundo.AplicaColas();
    Bicho ventana("VENTANA");
    DatosVentana dv;
    ventana.tipo = TPB_VENTANA;
    ventana.datosTipo = &dv;
    dv.tienePos = 1;
    dv.poligono = p[SUELO];

    // A stance that ties nothing leaves the dummy alone.
    m.CambiaEstadoFisico(16, &ventana);
    // Being added to the world is not enough to be in dummiesActivos: the count is still 0 here.
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 0);

    DePie();
    m.CambiaEstadoFisico(18, &ventana);
    // The tie is made as the order is given, before the first Tick, and the count of 1 after
    // arriving shows that it is not made a second time.
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 1);
    for (int i = 0; i < 100 && m.estado == Motor::ESTADO_EN_CURSO; i++) Tick();
    ASSERT_EQ(m.estadoFisico, 18);
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 1);
    // Leaving the stance takes no window; the dummy's release is checked once the change back to 1
    // has ended.
    m.CambiaEstadoFisico(1, nullptr);
    for (int i = 0; i < 100 && m.estado == Motor::ESTADO_EN_CURSO; i++) Tick();
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(mundo.dummiesActivos.CuentaMiembro(d), 0);

    // dv is declared after ventana and so destroyed first; without this, ventana would be
    // destroyed while pointing at dead data.
    ventana.datosTipo = nullptr;
    mundo.BorraDummies();
    g_Mundo = anterior;
}

TEST_F(EstadoFisicoPeaton, LlevarCargaSoloDePie) {
    // Only the posture differs from the standing start, so the failure below is due to it and not
    // to the physical state, which is still 1.
    m.postura = 3;
    m.CambiaEstadoBicho27(4);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    DePie();
    m.CambiaEstadoBicho27(4);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.postura, 5);
    EXPECT_EQ(m.varianteCarga, 4);
    // The load's row gives the idle, advance and turn codes.
    EXPECT_EQ(m.peticionAnim.quietoAplicado, TablaPosturaCarga::GetQuieto(4));
    m.PlayAvancePostura();
    EXPECT_EQ(m.peticionAnim.avance, TablaPosturaCarga::GetAvance(4));
    m.capacidades = 0x20;
    // The angle from the owner's own heading picks the row's turn: 120 degrees takes the long one
    // and 60 the short one.
    m.PlayGiro(b.angulo + GradosAAnguloMotor(120));
    EXPECT_EQ(m.peticionAnim.giro, TablaPosturaCarga::GetGiroLargo(4));
    m.PlayGiro(b.angulo + GradosAAnguloMotor(60));
    EXPECT_EQ(m.peticionAnim.giro, TablaPosturaCarga::GetGiroCorto(4));
}

TEST_F(EstadoFisicoPeaton, AdmisionPorSuelo) {
    // Codes 11 and 17 are admitted on the crouch-only square as well as the plain one, 5 on water
    // alone, and 6, 7 and 42 on none of the four. A null polygon is refused for each code.
    struct Caso {
        int32_t codigo;
        bool suelo, agachado, alambrada, agua;
    } casos[] = {
        {1, true, false, false, false},  {11, true, true, false, false},  {17, true, true, false, false},
        {16, true, false, false, false}, {27, true, false, false, false}, {5, false, false, false, true},
        {6, false, false, false, false}, {7, false, false, false, false}, {42, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(m.PuedeEstadoBichoEn(c.codigo, p[SUELO]), c.suelo);
        EXPECT_EQ(m.PuedeEstadoBichoEn(c.codigo, p[AGACHADO]), c.agachado);
        EXPECT_EQ(m.PuedeEstadoBichoEn(c.codigo, p[ALAMBRADA]), c.alambrada);
        EXPECT_EQ(m.PuedeEstadoBichoEn(c.codigo, p[AGUA]), c.agua);
        EXPECT_FALSE(m.PuedeEstadoBichoEn(c.codigo, nullptr));
    }
    // One who crosses wire fences may crouch on them; the vehicle states are always allowed here.
    m.flags |= MotorPeaton::kAtraviesaAlambradas;
    EXPECT_TRUE(m.PuedeEstadoBichoEn(11, p[ALAMBRADA]));
    EXPECT_FALSE(m.PuedeEstadoBichoEn(1, p[ALAMBRADA]));
    // The table above refuses 7 on each square through PuedeEstadoBichoEn; this call, which takes
    // no polygon, admits it.
    EXPECT_TRUE(m.PuedeEstadoBicho(7));
    // Not from a ladder.
    m.actividad = 3;
    // Code 11 on this same floor was admitted in the table, so the refusal comes from the
    // activity.
    EXPECT_FALSE(m.PuedeEstadoBichoEn(11, p[SUELO]));
}

TEST_F(EstadoFisicoPeaton, PonerDePieOAgachadoEnUnPunto) {
    // The points lie in squares 1, 0 and 2: x 150 is in 100..200, x 30 in 0..100 and x 250 in
    // 200..300.
    const float agachado[3] = {150, 50, 0}, suelo[3] = {30, 60, 0}, alambrada[3] = {250, 50, 0};
    m.PonerEstadoBicho1En(agachado, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    // A refused placement leaves the owner on the floor where it stood.
    EXPECT_EQ(b.poligono, p[SUELO]);
    DePie();
    m.PonerEstadoBicho11En(agachado, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, p[AGACHADO]);
    EXPECT_EQ(m.estadoFisico, 11);
    EXPECT_EQ(m.postura, 3);
    m.PonerEstadoBicho11En(alambrada, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    m.PonerEstadoBicho1En(suelo, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, p[SUELO]);
    EXPECT_FLOAT_EQ(b.pos[0], 30);
    EXPECT_EQ(m.postura, 2);
    EXPECT_EQ(m.estadoFisico, 1);
}

// The posture requests of the movement manager reach the motor through the interface: asked, the
// change plays its transition; put, it is applied at once. Either way the owner's physical state
// follows, so the actions that read it see the character crouched or standing.
TEST_F(EstadoFisicoPeaton, LasPosturasPedidasYPuestasLlegan) {
    Motor& motor = m;
    ASSERT_EQ(b.tipoMotor, 1u);
    motor.PidePostura(11, nullptr);
    EXPECT_EQ(m.estadoPeaton, 139);
    EXPECT_EQ(AnimPedida(), "DE_PIE_A_EN_TIERRA");
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(b.tipoMotor, 1u) << "still standing while the change plays";
    for (int i = 0; i < 20 && m.estado == Motor::ESTADO_EN_CURSO; i++) Tick();
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoFisico, 11);
    EXPECT_EQ(b.tipoMotor, 11u);
    EXPECT_EQ(m.postura, 3);

    // No Tick follows, so the new state and the owner's tipoMotor must both be in place when
    // PonPostura returns.
    motor.PonPostura(1, nullptr);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(b.tipoMotor, 1u);
    EXPECT_EQ(m.postura, 2);
    EXPECT_NE(m.estadoPeaton, 139);

    // A posture the floor refuses: asked, the order fails and nothing changes.
    DePie(AGUA);
    // The owner stands on water here, where the admission table refuses 11.
    motor.PidePostura(11, nullptr);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.estadoFisico, 1);
}

// The walk-variation operation sets the variation of a loaded motor, 0 to 6, and nothing else.
TEST_F(EstadoFisicoPeaton, LaPosturaDelMotorEsLaVariacionDeAndar) {
    Motor& motor = m;
    // The values 7 and -1 lie just outside the range and leave the 0 set before the call; the last
    // row is a valid value refused because the motor is not loaded.
    const struct {
        uint8_t cargado;
        intptr_t valor;
        uint8_t queda;
    } casos[] = {{1, 2, 2}, {1, 6, 6}, {1, 0, 0}, {1, 7, 0}, {1, -1, 0}, {0, 3, 0}};
    for (const auto& c : casos) {
        m.variacionAndar = 0;
        m.cargado = c.cargado;
        ArgsMotor a;
        a.v[0] = c.valor;
        motor.SetPostura(a);
        EXPECT_EQ(m.variacionAndar, c.queda) << int(c.cargado) << " " << c.valor;
        EXPECT_EQ(m.estadoFisico, 1);
        EXPECT_EQ(m.estado, Motor::ESTADO_INACTIVO);
    }
}
