// The hook rope: climbing a wall rope from its foot and off over the top, the foot target of a
// window rope, stopping at the rope's end above the floor, letting go, and the climber counters.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// West: the yard at 0 (x 0..300); east: the top of a wall at 200 (x 300..600).
const char* const kTerrenoCuerda = "VERSION 0\n"
                                   "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                   "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                   "POLIGONO 1 2 5 4 ALTURA 200 FLAGS TRANSITABLE\n";

class CuerdaGancho : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kTerrenoCuerda);
        ASSERT_TRUE(tabla);
        Sector* s = tabla->GetSector(0);
        patio = s->FindPoligono(150, 150);
        muro = s->FindPoligono(450, 150);
        ASSERT_TRUE(patio && muro && patio != muro);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        b.tipo = TPB_SOLDADO;
        b.bando = b.bandoOriginal = BANDO_ALEMAN;
        ASSERT_EQ(cilindro.Set(50, 12), 0);
        b.volumen = &cilindro;
        ASSERT_EQ(m.SetBicho(&b), 0);
        b.motor = &m;
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        m.velAngularMax = 15 * kUnGrado;
        RegistraBichos(mundo, {&b});
        // A rope over the wall's edge: 200 long from the top down to the yard.
        gancho.tipo = TPB_GANCHO;
        gancho.compor = &compor;
        RegistroGancho& r = compor.registro;
        r.longitudCuerda = 200;
        r.puntoAncla[0] = 300, r.puntoAncla[1] = 150, r.puntoAncla[2] = 200;
        r.puntoBajo[0] = 295, r.puntoBajo[1] = 150, r.puntoBajo[2] = 0;
        r.poligonoAlto = muro;
        r.poligonoBajo = patio;
        r.aristaPared = patio->FindAristaHacia(muro);
        r.aristaSalida = muro->FindAristaHacia(patio);
        ASSERT_TRUE(r.aristaPared && r.aristaSalida);
        r.aristaUtil = r.colgado = 1;
    }
    void TearDown() override {
        gancho.compor = nullptr;
        VaciaBichos(mundo);
        b.volumen = nullptr;
        b.motor = nullptr;
        LiberaPartesCreadas(b);
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
    }
    void DePie(float x, float y, uint32_t rumbo) {
        const float en[3] = {x, y, 0};
        b.SetPosicionPoligono(en, patio, rumbo);
        m.pasoMov = PasoMotor{};
        m.pasoMov.pos[0] = x, m.pasoMov.pos[1] = y;
        m.pasoMov.poligono = patio;
        m.pasoMov.angulo = rumbo;
        m.actividad = 0;
        m.postura = 2;
        m.estadoFisico = m.estadoBicho = 1;
        m.SetFiltroPoligonos(0);
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
    }
    // Hanging still on the rope at height z.
    void Colgado(float z) {
        DePie(295, 150, 0);
        const float en[3] = {295, 150, z};
        b.SetPosicionPoligono(en, patio, 0);
        m.gancho = &gancho;
        m.alturaTope = 200;
        m.puntoDestino[0] = 295, m.puntoDestino[1] = 150;
        m.SetEstado(72);
        compor.registro.Quietos() = 1;
    }
    int MientrasEstado(int32_t e, int limite) {
        int n = 0;
        while (m.estadoPeaton == e && n < limite) {
            m.EjecutaPaso();
            n++;
        }
        return n;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo *patio = nullptr, *muro = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ColisionCilindro cilindro;
    Bicho b{"TREPADOR"};
    MotorPeaton m;
    Bicho gancho{"GANCHO_1"};
    ComporGancho compor;
};

} // namespace

TEST_F(CuerdaGancho, DesdeElPieSubeADosPorTickYSaleSobreElMuro) {
    DePie(280, 150, 0);
    m.CogerGancho(&gancho, true);
    EXPECT_EQ(m.estadoPeaton, 66);
    EXPECT_EQ(m.encaramarse, 1);
    EXPECT_EQ(m.GetGancho(), nullptr); // not yet on the rope
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 67);
    EXPECT_FLOAT_EQ(b.pos[0], 295);
    EXPECT_EQ(compor.registro.Subiendo(), 1);
    EXPECT_FLOAT_EQ(m.puntoDestino[2], 200);
    m.EjecutaPaso();
    ASSERT_EQ(m.estadoPeaton, 70);
    EXPECT_EQ(m.GetGancho(), &gancho);
    for (int i = 1; i <= 5; i++) {
        m.EjecutaPaso();
        EXPECT_FLOAT_EQ(b.pos[2], 2.0f * float(i));
        EXPECT_FLOAT_EQ(m.velVertical, 2.0f);
    }
    // Within 2 of the top the getting-off starts, then the climber stands on the wall's top.
    MientrasEstado(70, 200);
    EXPECT_EQ(m.estadoPeaton, 78);
    EXPECT_GT(b.pos[2], 198.0f);
    MientrasEstado(78, 20);
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(b.poligono, muro);
    EXPECT_FLOAT_EQ(b.pos[2], 200);
    EXPECT_EQ(m.gancho, nullptr);
    EXPECT_EQ(compor.registro.Subiendo(), 0);
}

TEST_F(CuerdaGancho, LasCondicionesParaAgarrarse) {
    struct Caso {
        const char* que;
        uint8_t colgado, util;
        int32_t tipo, actividad;
    } casos[] = {
        {"sin colgar", 0, 1, TPB_GANCHO, 0},
        {"arista inservible", 1, 0, TPB_GANCHO, 0},
        {"otro tipo", 1, 1, TPB_SOLDADO, 0},
        {"no de pie", 1, 1, TPB_GANCHO, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(280, 150, 0);
        compor.registro.colgado = c.colgado;
        compor.registro.aristaUtil = c.util;
        gancho.tipo = c.tipo;
        m.actividad = c.actividad;
        m.CogerGancho(&gancho, true);
        EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_EQ(m.gancho, nullptr);
        EXPECT_EQ(compor.registro.Subiendo() + compor.registro.Quietos(), 0);
    }
}

TEST_F(CuerdaGancho, ElPieDeUnaCuerdaEnVentanaLargaQuedaBajoElAlfeizar) {
    Bicho ventana{"VENTANA_1"};
    ventana.pos[2] = 300;
    RegistroGancho& r = compor.registro;
    r.enVentana = 1;
    r.ventana = &ventana;
    r.puntoBajo[2] = -14;
    struct Caso {
        float largo, pie;
    } casos[] = {{314, 300 - 264}, {400, 300 - 400 + 50}, {200, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.largo);
        Colgado(150);
        r.longitudCuerda = c.largo;
        m.BajarGancho();
        EXPECT_EQ(m.estadoPeaton, 70);
        EXPECT_EQ(m.encaramarse, 0);
        EXPECT_FLOAT_EQ(m.puntoDestino[2], c.pie);
        EXPECT_EQ(r.Quietos(), 0);
        EXPECT_EQ(r.Bajando(), 1);
        r.Bajando() = 0;
        // Preparing the rope from the window side gives the same foot.
        m.PreparaCuerda(false);
        EXPECT_FLOAT_EQ(m.puntoDestino[2], c.pie);
    }
}

TEST_F(CuerdaGancho, AlBajarSeParaAlFinDeLaCuerdaSiElSueloQuedaLejos) {
    compor.registro.longitudCuerda = 100; // its end hangs at 100, the yard is at 0
    Colgado(150);
    m.BajarGancho();
    ASSERT_EQ(m.estadoPeaton, 70);
    MientrasEstado(70, 200);
    EXPECT_EQ(m.estadoPeaton, 72);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(b.pos[2], 100);
    EXPECT_EQ(compor.registro.Bajando(), 0);
    EXPECT_EQ(compor.registro.Quietos(), 1);

    // With the whole rope it reaches the yard and gets off at the foot.
    compor.registro.longitudCuerda = 200;
    m.BajarGancho();
    MientrasEstado(70, 200);
    EXPECT_EQ(m.estadoPeaton, 79);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
    MientrasEstado(79, 20);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.gancho, nullptr);
    EXPECT_EQ(compor.registro.Bajando() + compor.registro.Quietos() + compor.registro.Subiendo(), 0);
}

TEST_F(CuerdaGancho, SoltarseCaeYLosContadoresNoBajanDeCero) {
    Colgado(150);
    m.SalirGancho();
    EXPECT_EQ(m.estadoPeaton, 133);
    EXPECT_EQ(m.actividad, 13);
    EXPECT_EQ(m.gancho, nullptr);
    EXPECT_EQ(compor.registro.Quietos(), 0);
    EXPECT_TRUE(m.IsMarcaSalto());

    // Counters already at 0: letting go, going down and up leave none below 0.
    Colgado(150);
    compor.registro.Quietos() = 0;
    m.BajarGancho();
    EXPECT_EQ(compor.registro.Quietos(), 0);
    EXPECT_EQ(compor.registro.Bajando(), 1);
    compor.registro.Bajando() = 0;
    m.SubirGancho();
    EXPECT_EQ(compor.registro.Bajando(), 0);
    EXPECT_EQ(compor.registro.Subiendo(), 1);
    compor.registro.Subiendo() = 0;
    m.SalirGancho();
    EXPECT_EQ(compor.registro.Subiendo(), 0);

    // Off the rope, letting go fails and climbing does nothing.
    DePie(280, 150, 0);
    m.SubirGancho();
    EXPECT_EQ(m.estadoPeaton, 141);
    m.SalirGancho();
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(CuerdaGancho, DejarLaActividadEnPlenaSubidaCuelgaQuieto) {
    Colgado(150);
    m.BajarGancho();
    ASSERT_EQ(m.estadoPeaton, 70);
    EXPECT_TRUE(m.DejaActividad());
    EXPECT_EQ(m.estadoPeaton, 72);
    EXPECT_EQ(compor.registro.Bajando(), 0);
    EXPECT_EQ(compor.registro.Quietos(), 1);
    // Hanging still there is nothing to leave; getting off over the top cannot be left.
    EXPECT_TRUE(m.DejaActividad());
    EXPECT_EQ(m.estadoPeaton, 72);
    m.SetEstado(78);
    m.actividad = 4;
    EXPECT_FALSE(m.DejaActividad());
}

// On a rope hung from a window the climber goes up to where the climb would go on through the
// window and hangs there, done; a rope over a wall refuses.
TEST_F(CuerdaGancho, IrAAlturaVentanaSubeYCuelgaBajoLaVentana) {
    Motor& motor = m;
    Colgado(150);
    m.actividad = 4;
    motor.IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);

    Bicho ventana{"VENTANA_1"};
    ventana.pos[2] = 300;
    RegistroGancho& r = compor.registro;
    r.enVentana = 1;
    r.ventana = &ventana;
    r.puntoBajo[2] = -14;
    r.longitudCuerda = 314;
    r.Quietos() = r.Subiendo() = 0;
    Colgado(150);
    m.actividad = 4;
    motor.IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(m.estadoPeaton, 71);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_FLOAT_EQ(m.puntoDestino[2], 250);
    EXPECT_EQ(r.Quietos(), 0);
    EXPECT_EQ(r.Subiendo(), 1);
    MientrasEstado(71, 100);
    EXPECT_EQ(m.estadoPeaton, 72);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(b.pos[2], 250);
    EXPECT_EQ(r.Quietos(), 1);
    EXPECT_EQ(r.Subiendo(), 0);
    // There already: it hangs on at once.
    motor.IrAAlturaVentana(ArgsMotor{});
    EXPECT_EQ(m.estadoPeaton, 72);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(r.Quietos(), 1);
}

// Climbing up on the rope is taken only when it hangs from a window: hanging still or going down,
// the climber turns up to the top (71), one climber moved to the rising count.
TEST_F(CuerdaGancho, EncaramarseSoloEnCuerdaDeVentana) {
    Colgado(150);
    m.actividad = 4;
    m.Encaramarse();
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO) << "a rope over a wall";

    Bicho ventana{"VENTANA_1"};
    RegistroGancho& r = compor.registro;
    r.enVentana = 1;
    r.ventana = &ventana;
    r.Quietos() = r.Subiendo() = r.Bajando() = 0;
    Colgado(150);
    m.actividad = 4;
    m.Encaramarse();
    EXPECT_EQ(m.estadoPeaton, 71);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.encaramarse, 1);
    EXPECT_FLOAT_EQ(m.puntoDestino[2], 200);
    EXPECT_EQ(r.Quietos(), 0);
    EXPECT_EQ(r.Subiendo(), 1);
    // Already climbing up: nothing changes.
    m.estado = Motor::ESTADO_HECHO;
    m.Encaramarse();
    EXPECT_EQ(m.estadoPeaton, 71);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(r.Subiendo(), 1);

    // Going down: turned up, from the falling count to the rising one.
    r.Quietos() = r.Subiendo() = r.Bajando() = 0;
    Colgado(150);
    m.actividad = 4;
    m.BajarGancho();
    ASSERT_EQ(m.estadoPeaton, 70);
    ASSERT_EQ(r.Bajando(), 1);
    m.Encaramarse();
    EXPECT_EQ(m.estadoPeaton, 71);
    EXPECT_EQ(r.Bajando(), 0);
    EXPECT_EQ(r.Subiendo(), 1);
}
