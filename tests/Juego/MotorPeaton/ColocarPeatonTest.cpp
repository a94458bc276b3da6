// Teleport placements, pushes from another body, floating bodies and the explosion kept, over a
// floor square, a fenced strip, a basin and deep water.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Caminos/EnlacesTransfer.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// 0 floor, 1 wire fence strip, 2 restricted strip, 3 basin, 4 deep water.
const char* const kCampoColocar = "NOMBRE COLOCAR\n"
                                  "V 0 0\nV 300 0\nV 400 0\nV 500 0\nV 800 0\nV 1100 0\n"
                                  "V 0 300\nV 300 300\nV 400 300\nV 500 300\nV 800 300\nV 1100 300\n"
                                  "POLIGONO 0 1 7 6 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 8 7 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 2 3 9 8 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 3 4 10 9 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n"
                                  "POLIGONO 4 5 11 10 ALTURA 0 SUELO 4 FLAGS TRANSITABLE\n";

// Fixture for one pedestrian motor m driving the body b, with otro as the second body that blocks
// or pushes. It installs its own world in g_Mundo, and each test begins with b at rest at 150, 150
// on polygon 0.
class ColocarPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoColocar);
        ASSERT_NE(tabla, nullptr);
        // The index follows the order of the POLIGONO lines in the source text, and the tests pick
        // ground by that number, so a new polygon belongs at the end.
        for (int i = 0; i < 5; i++) p[i] = tabla->GetSector(0)->GetPoligono(i);
        for (PoligonoSuelo* q : p) ASSERT_NE(q, nullptr);
        // The source text marks all five polygons only as walkable; the fence and the restriction
        // are added here as flag bits.
        p[1]->flags |= 0x800;
        p[2]->flags |= MotorPeaton::kPoligonoSoloCanijos;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        Coloca(150, 150);
    }
    void TearDown() override {
        VaciaBichos(mundo);
        g_Mundo = anterior;
        // The cylinders are declared after the bodies and so are destroyed before them; clearing
        // the pointers keeps the bodies from holding dead volumes.
        otro.volumen = b.volumen = nullptr;
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
    }
    // Standing at rest on the floor square, facing along x.
    void Coloca(float x, float y) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        // The polygon is always the floor square, whatever x and y are. A test that wants other
        // ground must set b.poligono after this call.
        b.poligono = p[0];
        b.angulo = 0;
        m.actividad = 0;
        m.postura = 2;
        m.estadoFisico = m.estadoBicho = 1;
        m.desactivado = 0;
        // Being disabled is held twice, in the field and in this flag bit, and both must be
        // cleared when a case follows one that killed or floated the body.
        m.flags &= ~MotorPeaton::kDesactivado;
        m.SetFiltroPoligonos(0);
        m.SetEstado(0);
        // Starting from inactive means that a later HECHO or FALLIDO can only come from the call
        // under test.
        m.estado = Motor::ESTADO_INACTIVO;
    }

    // Declared first so that it is destroyed last: p and the polygon pointers in the bodies and
    // the motor point into this table.
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* p[5] = {};
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"VIAJERO"};
    Bicho otro{"ESTORBO"};
    ColisionCilindro cilB, cilOtro;
    MotorPeaton m;
};

} // namespace

// Each row makes one placement from the same start. With the check on, unwalkable, fenced and
// restricted ground is refused; the crossing flag admits the fence even when it is unwalkable, and
// with the check off both strips are accepted.
TEST_F(ColocarPeaton, SetDestinoBColocaSoloDondePuedePisar) {
    const struct {
        const char* que;
        int poligono;
        float x;
        int comprueba;
        int32_t flagsMotor;
        bool ok;
        int32_t fisico;     // the physical state taken from the ground
        bool noTransitable; // the polygon loses its walkable flag
    } casos[] = {
        {"floor, checked", 0, 200, 1, 0, true, 1, false},
        {"unwalkable floor, checked", 0, 200, 1, 0, false, 1, true},
        {"wire fence, checked", 1, 350, 1, 0, false, 1, false},
        {"wire fence, crossing allowed", 1, 350, 1, MotorPeaton::kAtraviesaAlambradas, true, 11, false},
        {"unwalkable wire fence, crossing allowed", 1, 350, 1, MotorPeaton::kAtraviesaAlambradas, true, 11, true},
        {"wire fence, unchecked", 1, 350, 0, 0, true, 11, false},
        {"restricted, checked", 2, 450, 1, 0, false, 1, false},
        {"restricted, unchecked", 2, 450, 0, 0, true, 1, false},
        {"basin, checked", 3, 650, 1, 0, true, 5, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // The polygons are shared by all rows, so the flags are saved here and put back right
        // after the call, before a refused row leaves the loop.
        const uint32_t flagsPrevios = p[c.poligono]->flags;
        if (c.noTransitable) p[c.poligono]->flags &= ~PoligonoSuelo::kTransitable;
        Coloca(150, 150);
        // Coloca leaves the crossing flag alone, so it is masked out first; otherwise one row's
        // permission would carry over to the next.
        m.flags = (m.flags & ~MotorPeaton::kAtraviesaAlambradas) | c.flagsMotor;
        // Running and a speed of 3 are set so that the zeros expected after a placement show that
        // it stops the body.
        m.corriendo = 1;
        m.velocidadMov[0] = 3;
        // Height 40 is above ground of ALTURA 0, so a placement that dropped the body to the floor
        // would show.
        const float punto[3] = {c.x, 100, 40};
        EXPECT_EQ(m.SetDestinoB(p[c.poligono], punto, GradosAAnguloMotor(90), c.comprueba), c.ok);
        p[c.poligono]->flags = flagsPrevios;
        // A refused row checks only that the body stayed and the order failed; its expected
        // physical state is not compared.
        if (!c.ok) {
            EXPECT_FLOAT_EQ(b.pos[0], 150.0f);
            EXPECT_EQ(b.poligono, p[0]);
            EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
            continue;
        }
        EXPECT_FLOAT_EQ(b.pos[0], c.x);
        EXPECT_FLOAT_EQ(b.pos[2], 40.0f); // at the point as given
        EXPECT_EQ(b.poligono, p[c.poligono]);
        EXPECT_EQ(b.angulo, GradosAAnguloMotor(90));
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoFisico, c.fisico);
        EXPECT_EQ(m.corriendo, 0);
        EXPECT_FLOAT_EQ(m.velocidadMov[0], 0.0f);
    }
    // Without a polygon nothing moves.
    Coloca(150, 150);
    const float punto[3] = {200, 100, 0};
    // The check is off here, so the null polygon is refused on its own account.
    EXPECT_FALSE(m.SetDestinoB(nullptr, punto, 0, 0));
    EXPECT_FLOAT_EQ(b.pos[0], 150.0f);
}

TEST_F(ColocarPeaton, SetDestinoBMueveAunCuerpoDesactivadoSinTocarSuEstado) {
    Coloca(150, 150);
    m.Muere(); // lying dead: state 2, disabled
    ASSERT_TRUE(m.desactivado);
    const int32_t estadoMuerto = m.estadoPeaton;
    const float punto[3] = {650, 100, 0};
    // The basin gives physical state 5 to an enabled body, so the 1 left by Coloca shows that the
    // ground was not read.
    EXPECT_TRUE(m.SetDestinoB(p[3], punto, 0, 0));
    EXPECT_EQ(b.poligono, p[3]);
    EXPECT_FLOAT_EQ(b.pos[0], 650.0f);
    EXPECT_EQ(m.estadoPeaton, estadoMuerto);
    EXPECT_EQ(m.estadoFisico, 1); // the ground is not read again for a disabled body
}

TEST_F(ColocarPeaton, SetDestinoBRechazaUnSitioOcupadoYSigueElEnlace) {
    ASSERT_EQ(cilB.Set(50, 12), 0);
    ASSERT_EQ(cilOtro.Set(50, 12), 0);
    b.volumen = &cilB;
    otro.volumen = &cilOtro;
    otro.pos[0] = 200, otro.pos[1] = 100, otro.pos[2] = 0;
    otro.poligono = p[0];
    RegistraBichos(mundo, {&otro, &b});
    Ocupante oo, ob;
    oo.SetBicho(&otro);
    ob.SetBicho(&b);
    p[0]->flags |= PoligonoSuelo::kConOcupantes;
    p[0]->ocupantes = {ob, oo};
    // The point is 5 units from otro, while the two radii of 12 add up to 24, so the cylinders
    // would overlap.
    const float ocupado[3] = {205, 100, 0};
    EXPECT_FALSE(m.SetDestinoB(p[0], ocupado, 0, 1));
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_FLOAT_EQ(b.pos[0], 150.0f);
    Coloca(150, 150);
    EXPECT_TRUE(m.SetDestinoB(p[0], ocupado, 0, 0)); // unchecked, taken anyway
    EXPECT_FLOAT_EQ(b.pos[0], 205.0f);
    // Emptied so that otro no longer counts as an occupant in the link part below.
    p[0]->ocupantes.clear();

    // A polygon with a transfer link sends the body to the link's end.
    EnlaceTransfer enlace;
    enlace.pos[0] = 950, enlace.pos[1] = 200, enlace.pos[2] = 0;
    enlace.poligono = p[4];
    enlace.angulo = GradosAAnguloMotor(180);
    // The link is stored under its starting polygon, which also gets the link flag; its end lies
    // in the deep water.
    ASSERT_TRUE(mundo.enlacesTransfer.Add(p[2], enlace));
    p[2]->flags |= MotorPeaton::kPoligonoEnlace;
    Coloca(150, 150);
    const float punto[3] = {450, 100, 0};
    EXPECT_TRUE(m.SetDestinoB(p[2], punto, 0, 1)); // the restricted polygon is not the one checked
    EXPECT_EQ(b.poligono, p[4]);
    EXPECT_FLOAT_EQ(b.pos[0], 950.0f);
    // The call asked for angle 0, so the 180 comes from the link, as the position does.
    EXPECT_EQ(b.angulo, GradosAAnguloMotor(180));
    EXPECT_EQ(m.estadoFisico, 5);
}

TEST_F(ColocarPeaton, EmpujarSoloEnElEstado1YSegunElRumbo) {
    // otro stays at this spot in every row, so the sign of the push depends on the two headings
    // and not on where the pusher stands.
    otro.pos[0] = 100, otro.pos[1] = 150;
    const struct {
        const char* que;
        int32_t estadoPeaton;
        double rumboEmpujador;
        int32_t empujes;
        float x; // the push along the owner's heading (x)
    } casos[] = {
        {"from behind", 1, 0, 1, -2.0f},
        {"from ahead", 1, 180, 1, 2.0f},
        {"from the side: counted, no push", 1, 90, 1, 0.0f},
        {"at rest", 0, 0, 0, 0.0f},
        {"walking", 37, 0, 0, 0.0f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(150, 150);
        // This has to follow Coloca, which puts the state back to 0.
        m.SetEstado(c.estadoPeaton);
        // Pushes add up and Coloca does not clear them, so each row empties the count and the sum
        // first.
        m.ResetEmpuje();
        otro.angulo = GradosAAnguloMotor(c.rumboEmpujador);
        m.Empujar(&otro, 2.0f);
        EXPECT_EQ(m.numEmpujes, c.empujes);
        EXPECT_NEAR(m.empujeAcumulado[0], c.x, 1e-5);
        EXPECT_NEAR(m.empujeAcumulado[1], 0.0f, 1e-5);
    }
}

TEST_F(ColocarPeaton, FlotarCuerpoSoloEnElAgua) {
    const struct {
        const char* que;
        int poligono;
        float x;
        bool flota;
        uint8_t profunda;
    } casos[] = {
        {"floor", 0, 150, false, 0},
        {"basin", 3, 650, true, 0},
        {"deep water", 4, 950, true, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(c.x, 150);
        // Coloca has just set the floor square; without this line every row would test the floor.
        b.poligono = p[c.poligono];
        // Preset to the opposite of the expected value, so the call has to write it: the basin
        // starts at 1 and must end at 0.
        m.aguaProfunda = 1 - c.profunda;
        m.FlotarCuerpo();
        EXPECT_EQ(m.estadoPeaton, c.flota ? 8 : 0);
        EXPECT_EQ(m.desactivado, c.flota ? 1 : 0);
        EXPECT_EQ((m.flags & MotorPeaton::kDesactivado) != 0, c.flota);
        if (!c.flota) continue;
        EXPECT_EQ(m.aguaProfunda, c.profunda);
        EXPECT_FLOAT_EQ(m.corrienteAgua, 1.0f);
        EXPECT_FLOAT_EQ(m.velVertical, 0.0f);
        EXPECT_EQ(m.listo, 0);
        // The movement step is set to the body's own place and polygon, so drifting starts from
        // where it lies.
        EXPECT_FLOAT_EQ(m.pasoMov.pos[0], c.x);
        EXPECT_EQ(m.pasoMov.poligono, p[c.poligono]);
    }
}

// Goes through three stages: no reference object, an empty one, and one that names the explosion.
// Only the last stores anything.
TEST_F(ColocarPeaton, GuardaExplosionSoloConReferencia) {
    Bicho explosion{"EXPLOSION"};
    m.GuardaExplosion(); // the owner holds no references
    EXPECT_EQ(m.explosionRecibida, nullptr);
    ReferenciaBicho ref;
    b.referencia = &ref;
    m.GuardaExplosion(); // nor a first one
    EXPECT_EQ(m.explosionRecibida, nullptr);
    b.SetReferencia1(&explosion);
    m.GuardaExplosion();
    EXPECT_EQ(m.explosionRecibida, &explosion);
    // A later call without a reference keeps the one kept.
    ref.bicho = nullptr;
    m.GuardaExplosion();
    EXPECT_EQ(m.explosionRecibida, &explosion);
    // ref is local and dies with this test, while b lives on until the fixture is destroyed, so
    // the pointer is taken back.
    b.referencia = nullptr;
}
