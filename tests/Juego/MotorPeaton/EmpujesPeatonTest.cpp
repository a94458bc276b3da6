// Pushes on a pedestrian: the mean separation from the touching bodies earlier in the world's list,
// when a push knocks over, and the tick that moves the owner along the push.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const char* const kCampoEmpujes = "NOMBRE EMPUJES\n"
                                  "V 0 0\nV 300 0\nV 0 300\nV 300 300\n"
                                  "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n";

// A square outline of half side l.
void Caja(Poligono& p, float l) {
    const Vertice2D v[4] = {{-l, -l}, {-l, l}, {l, l}, {l, -l}};
    ASSERT_EQ(p.SetContorno(50, 4, v), 0);
}

class EmpujesPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoEmpujes);
        ASSERT_NE(tabla, nullptr);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        ASSERT_NE(suelo, nullptr);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        invulnerable = GetEstadoPartida().invulnerable;
        GetEstadoPartida().invulnerable = false;
        Caja(cajaA, 20);
        Caja(cajaC, 20);
        ASSERT_EQ(cil.Set(50, 12), 0);
        a.volumen = &cajaA;
        c.volumen = &cajaC;
        b.volumen = &cil;
        for (Bicho* e : {&a, &b, &c}) e->bando = BANDO_ALEMAN;
        // The tick counts the touching bodies of a lower collision class.
        b.tipoColision = a.tipoColision + 1;
        ASSERT_EQ(ma.SetBicho(&a), 0);
        ASSERT_EQ(mc.SetBicho(&c), 0);
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        a.motor = &ma, b.motor = &m, c.motor = &mc;
        Coloca(a, 150, 150);
        Coloca(c, 150, 150);
        Coloca(b, 135, 150);
        m.actividad = 0;
        m.postura = 2;
        m.SetEstado(0);
        m.estado = Motor::ESTADO_INACTIVO;
        // A and C came first: they push B, never the other way round.
        RegistraBichos(mundo, {&a, &c, &b});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        g_Mundo = anterior;
        GetEstadoPartida().invulnerable = invulnerable;
        m.Release();
        ma.Release();
        mc.Release();
        a.volumen = b.volumen = c.volumen = nullptr;
        a.motor = b.motor = c.motor = nullptr;
    }
    void Coloca(Bicho& e, float x, float y) {
        e.pos[0] = x, e.pos[1] = y, e.pos[2] = 0;
        e.poligono = suelo;
        e.angulo = 0;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    bool invulnerable = false;
    Poligono cajaA, cajaC;
    ColisionCilindro cil;
    Bicho a{"EMPUJADOR"};
    Bicho c{"OTRO"};
    Bicho b{"EMPUJADO"};
    MotorPeaton ma, mc, m;
};

} // namespace

TEST_F(EmpujesPeaton, SinContactosNoHayEmpujeNiDivision) {
    m.numEmpujes = 7;
    m.empujeAcumulado[0] = 3;
    EXPECT_FALSE(m.ReaccionEmpuje());
    EXPECT_EQ(m.numEmpujes, 0);
    EXPECT_EQ(m.empujeAcumulado[0], 0);
    EXPECT_EQ(m.empujeAcumulado[1], 0);
    EXPECT_EQ(m.estadoPeaton, 0);
    // A body that is not inside the owner's way out (B outside A's box) does not push either.
    b.pos[0] = 100;
    m.contactosB = {&a};
    EXPECT_FALSE(m.ReaccionEmpuje());
    EXPECT_EQ(m.numEmpujes, 0);
}

TEST_F(EmpujesPeaton, QuienDerribaYQuienSoloEmpuja) {
    struct Caso {
        const char* que;
        float vel;
        uint8_t flagEmpuje;
        bool repetido; // A pushed B before
        bool derriba;
    } casos[] = {
        {"fast body", 4.5f, 0, false, true},
        {"at speed 4 only pushes", 4.0f, 0, false, false},
        {"slow body", 2.0f, 0, false, false},
        {"slow body with the push byte", 2.0f, 1, false, true},
        {"push byte at 1.6 only pushes", 1.6f, 1, false, false},
        {"the last pusher again", 0.5f, 0, true, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        m.SetEstado(0);
        m.desactivado = 0;
        m.flags &= ~Motor::kDesactivado;
        b.angulo = 0;
        ma.velocidad = k.vel;
        ma.derribaAlEmpujar = k.flagEmpuje;
        m.bichosMov[1] = k.repetido ? &a : nullptr;
        m.contactosB = {&a};
        EXPECT_TRUE(m.ReaccionEmpuje());
        EXPECT_EQ(m.numEmpujes, 1);
        // Out of A's box to its near edge at 130, then the owner's radius and the margin.
        EXPECT_NEAR(m.empujeAcumulado[0], 130 - 12.1f - 135, 1e-4);
        EXPECT_NEAR(m.empujeAcumulado[1], 0, 1e-4);
        EXPECT_EQ(m.estadoPeaton, k.derriba ? 5 : 0);
        EXPECT_EQ(m.desactivado, k.derriba ? 1 : 0);
        EXPECT_EQ(m.bichosMov[1], k.derriba || k.repetido ? &a : nullptr);
        // Knocked over, the owner faces along the push.
        const uint32_t rumbo = k.derriba ? 0x80000000u : 0u;
        EXPECT_LT(std::abs(double(int32_t(b.angulo - rumbo))), double(kBinarioPorGrado));
    }
}

TEST_F(EmpujesPeaton, DosEmpujesSePromedianYElPosteriorNoEmpuja) {
    ma.velocidad = mc.velocidad = 1;
    c.pos[1] = 140; // C's box reaches B's point from below: the nearest edge is x = 130 too
    m.contactosB = {&a, &c};
    EXPECT_TRUE(m.ReaccionEmpuje());
    EXPECT_EQ(m.numEmpujes, 2);
    EXPECT_NEAR(m.empujeAcumulado[0], -17.1f, 1e-4);
    // B never pushes A: B came later into the world's list.
    MotorPeaton& deA = ma;
    deA.contactosB = {&b};
    ASSERT_EQ(deA.peticionAnim.Init(&a), 0);
    EXPECT_FALSE(deA.ReaccionEmpuje());
    // Nor does a body without a motor.
    mc.Release();
    c.motor = nullptr;
    m.contactosB = {&c};
    EXPECT_FALSE(m.ReaccionEmpuje());
}

TEST_F(EmpujesPeaton, UnDerriboQueNoSeAplica) {
    ma.velocidad = 6;
    struct Caso {
        const char* que;
        int32_t bando;
        bool invulnerable;
        int32_t flagsMotor;
        bool derriba;
    } casos[] = {
        {"an ally while invulnerable", BANDO_ALIADO, true, 0, false},
        {"an enemy while invulnerable", BANDO_ALEMAN, true, 0, true},
        {"an ally", BANDO_ALIADO, false, 0, true},
        {"motor flag 0x4", BANDO_ALEMAN, false, 0x4, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        m.SetEstado(0);
        m.desactivado = 0;
        m.flags = (m.flags & ~(Motor::kDesactivado | 0x4)) | k.flagsMotor;
        b.bando = k.bando;
        GetEstadoPartida().invulnerable = k.invulnerable;
        m.contactosB = {&a};
        EXPECT_TRUE(m.ReaccionEmpuje());
        EXPECT_EQ(m.estadoPeaton, k.derriba ? 5 : 0);
    }
    // Already disabled: pushed, never knocked over again.
    GetEstadoPartida().invulnerable = false;
    m.flags &= ~0x4;
    m.SetEstado(0);
    m.desactivado = 1;
    m.bichosMov[1] = nullptr;
    EXPECT_TRUE(m.ReaccionEmpuje());
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_EQ(m.bichosMov[1], nullptr);
}

TEST_F(EmpujesPeaton, ConUnaExplosionPendienteElDerriboLanza) {
    ma.velocidad = 6;
    m.explosionRecibida = &c;
    m.contactosB = {&a};
    EXPECT_TRUE(m.ReaccionEmpuje());
    EXPECT_EQ(m.estadoPeaton, 6);
    EXPECT_EQ(m.desactivado, 1);
    EXPECT_EQ(m.listo, 0);
    EXPECT_TRUE(m.flags & Motor::kDesactivado);
    m.explosionRecibida = nullptr;
}

TEST_F(EmpujesPeaton, ElEmpujeMueveYHaceFallarLaOrden) {
    ma.velocidad = 1;
    const float destino[3] = {135, 250, 0};
    m.IrA(destino, 2, 0);
    ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    const int32_t andando = m.estadoPeaton;
    m.contactosB = {&a};
    m.EmpujeTick();
    EXPECT_EQ(m.golpeado, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO) << andando;
    EXPECT_NEAR(b.pos[0], 135 - 17.1f, 1e-3);
    // Dead at rest, or in the activities without crowd tests: nothing moves.
    Coloca(b, 135, 150);
    m.golpeado = 0;
    m.SetEstado(1);
    m.EmpujeTick();
    EXPECT_EQ(m.golpeado, 0);
    EXPECT_EQ(b.pos[0], 135);
    m.SetEstado(0);
    for (int32_t act : {16, 17}) {
        m.actividad = act;
        m.EmpujeTick();
        EXPECT_EQ(m.golpeado, 0) << act;
        EXPECT_EQ(b.pos[0], 135);
    }
    m.actividad = 0;
    // At rest, through the tick: pushed without any order to fail.
    m.estado = Motor::ESTADO_HECHO;
    m.flags |= Motor::kActivo;
    m.contactosB = {&a};
    m.Tick();
    EXPECT_EQ(m.golpeado, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[0], 135 - 17.1f, 1e-3);
    EXPECT_NEAR(m.velocidadMov[0], -17.1f, 1e-3);
    // The tick empties the push when it ends.
    EXPECT_EQ(m.numEmpujes, 0);
}

TEST_F(EmpujesPeaton, UnDerriboSinMasEmpujeTerminaAlTickSiguiente) {
    ma.velocidad = 6;
    m.flags |= Motor::kActivo;
    m.contactosB = {&a};
    m.Tick();
    ASSERT_EQ(m.golpeado, 1);
    // The knock-back start took the push this tick and slid into its step.
    EXPECT_TRUE(m.estadoPeaton == 5 || m.estadoPeaton == 4) << m.estadoPeaton;
    EXPECT_EQ(m.bichosMov[1], &a);
    // No contact any more: the start ends at once into the slide.
    m.Tick();
    EXPECT_EQ(m.golpeado, 0);
    EXPECT_EQ(m.estadoPeaton, 4);
    EXPECT_EQ(m.desactivado, 1);
}

TEST_F(EmpujesPeaton, ElCirculoDeUnaExplosionEmpujaFueraYDerriba) {
    // B (radius 12) at 135 150; the blast's circle of radius 20 centred 10 west of him.
    ImpactoMotor i;
    i.radio = 20;
    i.pos[0] = 125, i.pos[1] = 150;
    i.poligono = suelo;
    struct Caso {
        const char* que;
        uint8_t tipo; // 1: it reached the attached volume, not the owner
        int32_t estado;
        bool empuja;
        int32_t estadoFinal;
    } casos[] = {
        {"at rest: pushed out and knocked over", 0, 0, true, 5},
        {"through the attached volume: nothing", 1, 0, false, 0},
        {"already thrown: the circle does not push", 0, 7, false, 7},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        m.SetEstado(k.estado);
        m.desactivado = 0;
        m.flags &= ~Motor::kDesactivado;
        b.angulo = 0x80000000u;
        i.tipo = k.tipo;
        m.impactos = {i};
        EXPECT_EQ(m.ReaccionEmpuje(), k.empuja);
        EXPECT_EQ(m.estadoPeaton, k.estadoFinal);
        if (!k.empuja) continue;
        // Out to the circle's edge plus his radius and the margin: 20 + 0.1 + 12 - 10 east.
        EXPECT_NEAR(m.empujeAcumulado[0], 22.1f, 1e-4);
        EXPECT_NEAR(m.empujeAcumulado[1], 0, 1e-4);
        // He faces away from the blast, and falls in an explosion animation.
        EXPECT_EQ(b.angulo, 0u);
        EXPECT_EQ(m.animCaida, GetIdAnimPeaton(ANP_EXPLOSION_0));
    }
    // Standing on the blast's centre: thrown along his name's direction, the circle's radius away.
    m.SetEstado(0);
    m.desactivado = 0;
    m.flags &= ~Motor::kDesactivado;
    i.tipo = 0;
    i.pos[0] = 135;
    m.impactos = {i};
    EXPECT_TRUE(m.ReaccionEmpuje());
    EXPECT_NEAR(std::hypot(m.empujeAcumulado[0], m.empujeAcumulado[1]), 20.1f, 1e-3);
    EXPECT_LT(std::abs(double(int32_t(b.angulo - MotorPeaton::DireccionNombre("EMPUJADO")))), double(kBinarioPorGrado));
    // Through the tick: the blast alone starts the push, and the body lies once the slide is over.
    Coloca(b, 135, 150);
    m.SetEstado(0);
    m.desactivado = 0;
    m.flags = (m.flags & ~Motor::kDesactivado) | Motor::kActivo;
    i.pos[0] = 125;
    m.impactos = {i};
    m.Tick();
    EXPECT_EQ(m.golpeado, 1);
    EXPECT_GT(b.pos[0], 150);
    EXPECT_TRUE(m.impactos.empty());
    for (int n = 0; n < 100 && m.estadoPeaton != 1; n++) m.Tick();
    EXPECT_EQ(m.estadoPeaton, 1);
    EXPECT_EQ(m.tendido, 1);
    EXPECT_EQ(m.IsCongelado(ArgsMotor{}), 1);
    EXPECT_EQ(m.GetAnimacionEstado(), GetIdAnimPeaton(ANP_EXPLOSION_0));
}
