// Hops across a floor edge, climbs onto a raised place and jumps down a precipice, over a terrace,
// the low ground beside it and a pool below that.
#include "PeatonEnTerreno.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// West to east: a terrace 10 high, low ground at 0 and a pool whose surface lies 40 lower; north
// of the low ground a dry pit 60 deep.
const char* const kTerreno = "NOMBRE TERRAZA\n"
                             "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\nV 900 0\nV 900 300\n"
                             "V 300 600\nV 600 600\n"
                             "POLIGONO 0 1 4 3 ALTURA 10 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 2 6 7 5 ALTURA -40 SUELO 2 FLAGS TRANSITABLE\n"
                             "POLIGONO 4 5 9 8 ALTURA -60 FLAGS TRANSITABLE\n";

constexpr uint32_t kGrado = kUnGrado;

class SaltosPeaton : public PeatonEnTerreno {
protected:
    void SetUp() override {
        Prepara(kTerreno);
        terraza = Poligono(0);
        bajo = Poligono(1);
        poza = Poligono(2);
        foso = Poligono(3);
        ASSERT_TRUE(terraza && bajo && poza && foso);
    }
    // Standing at rest at (x, y) on the polygon's floor, in the standing state.
    void DePie(float x, float y, PoligonoSuelo* p, uint32_t rumbo) {
        PeatonEnTerreno::DePie(x, y, p, rumbo);
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
    }

    PoligonoSuelo *terraza = nullptr, *bajo = nullptr, *poza = nullptr, *foso = nullptr;
};

} // namespace

TEST_F(SaltosPeaton, UnSaltitoEmpiezaEnSeguidaSoloEncaradoAlBorde) {
    AristaPoligono* borde = terraza->FindAristaHacia(bajo);
    ASSERT_NE(borde, nullptr);
    ASSERT_TRUE(borde->flags & AristaPoligono::kOtroLadoMasBajo);
    const struct {
        const char* que;
        uint32_t desvio;
        int32_t estadoPeaton;
    } casos[] = {
        {"half a degree off hops at once", kGrado / 2, 88},
        {"two degrees off turns first", 2 * kGrado, 87},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(280, 150, terraza, c.desvio);
        const float inicio[3] = {290, 150, 10}, llegada[3] = {330, 150, 0};
        m.SaltitoA(borde, inicio, llegada);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.encaramarse, 0);
        EXPECT_EQ(m.aristaAccion, borde->gemela);
        // The hop's start lies 24.7757 over the edge's normal.
        EXPECT_NEAR(m.pasoMov.pos[0], 290 + 24.7757f, 1e-3f);
        EXPECT_NEAR(m.pasoMov.pos[1], 150, 1e-3f);
        Hasta(60);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(b.poligono, bajo);
        EXPECT_FLOAT_EQ(b.pos[0], 330);
        EXPECT_FLOAT_EQ(b.pos[2], 0);
        EXPECT_LE(DifAngulo(b.angulo, 0), kGrado);
    }
}

TEST_F(SaltosPeaton, EncaramarseSubeCuarentaYCincoYAcabaEnLoAlto) {
    AristaPoligono* borde = bajo->FindAristaHacia(terraza);
    ASSERT_NE(borde, nullptr);
    ASSERT_FALSE(borde->flags & AristaPoligono::kOtroLadoMasBajo);
    // Facing west, the way up.
    DePie(320, 150, bajo, 0x80000000u);
    m.estadoFisico = m.estadoBicho = 11;
    const float inicio[3] = {310, 150, 0}, llegada[3] = {280, 150, 10};
    m.SaltitoA(borde, inicio, llegada);
    ASSERT_EQ(m.estadoPeaton, 88);
    EXPECT_EQ(m.encaramarse, 1);
    EXPECT_EQ(m.enTierra, 1);
    EXPECT_FLOAT_EQ(b.pos[2], 45);
    EXPECT_FLOAT_EQ(b.pos[0], 310);
    Hasta(60);
    EXPECT_EQ(b.poligono, terraza);
    EXPECT_FLOAT_EQ(b.pos[2], 10);
    // Up from a crouch, it stays crouched.
    EXPECT_EQ(m.postura, 3);
    EXPECT_EQ(m.estadoFisico, 11);
}

TEST_F(SaltosPeaton, UnaSubidaCortadaAcabaEnSeguidaEnLoAlto) {
    AristaPoligono* borde = bajo->FindAristaHacia(terraza);
    ASSERT_NE(borde, nullptr);
    DePie(320, 150, bajo, 0x80000000u);
    const float inicio[3] = {310, 150, 0}, llegada[3] = {280, 150, 10};
    m.SaltitoA(borde, inicio, llegada);
    ASSERT_EQ(m.estadoPeaton, 88);
    // Completing the transition puts the owner up on the terrace at once, standing, the order done.
    m.TerminaTransicion();
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(b.poligono, terraza);
    EXPECT_FLOAT_EQ(b.pos[0], 280);
    EXPECT_FLOAT_EQ(b.pos[2], 10);
    EXPECT_EQ(m.postura, 2);
    EXPECT_EQ(m.estadoFisico, 1);
}

TEST_F(SaltosPeaton, UnSaltitoSinAristaGemelaOFueraDePieFalla) {
    AristaPoligono* borde = terraza->FindAristaHacia(bajo);
    const float inicio[3] = {290, 150, 10}, llegada[3] = {330, 150, 0};
    DePie(280, 150, terraza, 0);
    m.actividad = 3;
    m.SaltitoA(borde, inicio, llegada);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    DePie(280, 150, terraza, 0);
    m.SaltitoA(borde, nullptr, llegada);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(SaltosPeaton, ElSaltoDelPrecipicioSigueSuCurva) {
    // The curve rises 2.5 above the take-off and ends the drop below it, 23.5 at most.
    const struct {
        const char* que;
        PoligonoSuelo *desde, *hacia;
        float x, caida;
    } casos[] = {
        {"a drop of 10", terraza, bajo, 280, 10},
        {"a drop of 40 is shaped as 23.5", bajo, poza, 580, 23.5f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(c.x, 150, c.desde, 0);
        m.SaltarPrecipicio(c.desde->FindAristaHacia(c.hacia));
        ASSERT_EQ(m.estadoPeaton, 129);
        m.EjecutaPaso();
        ASSERT_EQ(m.estadoPeaton, 128);
        EXPECT_EQ(m.tipoSalto, 7);
        EXPECT_EQ(m.poligonoAterrizaje, c.hacia);
        // A jump animation shorter than 10 frames lasts 10.
        EXPECT_EQ(m.framesAnim, 10);
        const float bb = (std::sqrt((c.caida + 2.5f) * 0.4f) + 1) * 5;
        EXPECT_NEAR(m.curvaSaltoB(), bb, 1e-4f);
        EXPECT_NEAR(m.curvaSaltoA(), -c.caida - bb, 1e-4f);
        // Taken off 12 behind the edge, nudged toward the polygon's centre.
        EXPECT_NEAR(b.pos[0], c.x == 280 ? 288 : 588, 0.5f);
        const float z0 = b.pos[2];
        float cima = z0;
        while (m.estadoPeaton == 128) {
            m.EjecutaPaso();
            cima = std::max(cima, b.pos[2]);
        }
        EXPECT_LE(cima, z0 + 2.5f + 1e-3f);
        EXPECT_NEAR(b.pos[2], z0 - c.caida, 1e-3f);
    }
}

TEST_F(SaltosPeaton, DelPrecipicioAlAguaDeCabezaYANadar) {
    // Facing away: it turns to the drop first.
    DePie(560, 150, bajo, 0x80000000u);
    m.SaltarPrecipicio(bajo->FindAristaHacia(poza));
    int giros = 0;
    while (m.estadoPeaton == 129 && giros < 30) {
        m.EjecutaPaso();
        giros++;
    }
    EXPECT_GT(giros, 1);
    ASSERT_EQ(m.estadoPeaton, 128);
    while (m.estadoPeaton == 128) m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 135);
    EXPECT_EQ(m.deCabeza, 1);
    EXPECT_TRUE(m.IsMarcaSalto());
    EXPECT_FLOAT_EQ(m.velVertical, -13);
    Hasta(60);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, poza);
    EXPECT_GT(b.pos[0], 600);
    EXPECT_FLOAT_EQ(b.pos[2], -40);
    EXPECT_EQ(m.postura, 1);
    EXPECT_EQ(m.estadoFisico, 5);
}

TEST_F(SaltosPeaton, ElSeguidorSaltaDelPrecipicioYSigueNadando) {
    // A leg whose head is a cliff jump into the pool, then the swim to its end: the follower
    // gives the jump as a special move, and after it swims on at the slower gait.
    b.motor = &m;
    AristaPoligono* borde = bajo->FindAristaHacia(poza);
    ASSERT_NE(borde, nullptr);
    TramoCamino t;
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(t.SetNumEntradas(2), 0);
    t.cabeza.tipo = NODO_SALTO;
    t.cabeza.objeto = bajo;
    t.cabeza.indice = bajo->GetIndiceArista(borde);
    t.segmentos[0].nodo.objeto = poza;
    t.segmentos[0].punto[0] = 620, t.segmentos[0].punto[1] = 150, t.segmentos[0].punto[2] = -40;
    t.fin[0] = 700, t.fin[1] = 150, t.fin[2] = -40;
    t.poligonoFin = poza;
    DePie(560, 150, bajo, 0);
    RefinadorCamino r;
    ASSERT_EQ(r.SetBicho(&b), 0);
    r.SetTramo(&t);
    r.velocidad = 3.5f;
    r.Inicia(0, 0);
    ASSERT_EQ(r.estado, RefinadorCamino::SIGUIENDO);
    EXPECT_EQ(r.movimientoEspecial, 1);
    EXPECT_EQ(r.velocidadAgachadoTras, 1);
    EXPECT_EQ(m.estadoPeaton, 129);
    for (int32_t i = 0; r.estado == RefinadorCamino::SIGUIENDO && i < 400; i++) {
        m.EjecutaPaso();
        r.Actualiza();
    }
    EXPECT_EQ(r.estado, RefinadorCamino::LLEGADO);
    EXPECT_EQ(b.poligono, poza);
    EXPECT_EQ(m.estadoFisico, 5);
    EXPECT_NEAR(b.pos[0], 700, 2);
    EXPECT_FLOAT_EQ(r.velocidad, 2.9f);
    // A jump entry without its edge fails the leg at once.
    t.cabeza.indice = 99;
    DePie(560, 150, bajo, 0);
    ASSERT_EQ(r.SetBicho(&b), 0);
    r.SetTramo(&t);
    r.velocidad = 3.5f;
    r.Inicia(0, 0);
    EXPECT_EQ(r.estado, RefinadorCamino::FALLIDO);
    b.motor = nullptr;
}

TEST_F(SaltosPeaton, DelPrecipicioAlSueloAterriza) {
    DePie(280, 150, terraza, 0);
    m.SaltarPrecipicio(terraza->FindAristaHacia(bajo));
    Hasta(80);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, bajo);
    EXPECT_FLOAT_EQ(b.pos[2], 0);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(m.actividad, 0);
}

TEST_F(SaltosPeaton, LaCurvaDeLaBarandaCulminaSobreElla) {
    // Peaks exactly w above the take-off and ends 38.3671 below it; no height above it falls.
    const struct { float w, b, a; } casos[] = {{10, 63.985f, -102.352f}, {0, 0, -38.3671f}, {-5, 0, -38.3671f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.w);
        m.CurvaBaranda(c.w);
        EXPECT_NEAR(m.curvaSaltoB(), c.b, 2e-3f);
        EXPECT_NEAR(m.curvaSaltoA(), c.a, 2e-3f);
        EXPECT_TRUE(std::isfinite(m.curvaSaltoA()));
        if (c.w > 0) {
            EXPECT_NEAR(-c.b * c.b / (4 * c.a), c.w, 1e-3f);
        }
    }
}

TEST_F(SaltosPeaton, SaltaLaBarandaPorSuLadoPermitidoYAterrizaMasAlla) {
    // A railing across the terrace at x = 200, 10 high; its front faces west.
    MotorPeaton::BarandaSalto r;
    r.inicio[0] = 200, r.inicio[1] = 0, r.fin[0] = 200, r.fin[1] = 300;
    r.altura = 10;
    r.desdeDetras = 0;
    // From behind it, refused.
    DePie(230, 150, terraza, 0x80000000u);
    m.SaltarBaranda(r);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_FLOAT_EQ(b.pos[0], 230);
    // Beyond its south end, facing east: at the end point, at once.
    DePie(150, 10, terraza, 0);
    r.inicio[1] = 20;
    m.SaltarBaranda(r);
    ASSERT_EQ(m.estadoPeaton, 90);
    EXPECT_NEAR(b.pos[0], 200 - 22.14f, 1e-3f);
    EXPECT_NEAR(b.pos[1], 20, 1e-3f);
    EXPECT_NEAR(m.puntoDestino[0], 200 + 20.56f, 1e-3f);
    EXPECT_NEAR(m.curvaSaltoB(), 63.985f, 2e-3f);
    Hasta(40);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[0], 220.56f, 1e-3f);
    EXPECT_FLOAT_EQ(b.pos[2], 10);
    EXPECT_EQ(m.estadoFisico, 1);
}

TEST_F(SaltosPeaton, MasAllaDeLaBarandaCaeAlFosoOAlAgua) {
    const struct {
        const char* que;
        float x, y;
        uint32_t rumbo;
        float ix, iy, fx, fy;
        float zFinal;
    } casos[] = {
        // Along the pit's edge: the vault ends 21.6 above its floor and falls on.
        {"into the pit", 450, 250, 0x40000000u, 300, 290, 600, 290, -60},
        // Along the pool's edge: it lands in the water.
        {"into the pool", 550, 150, 0, 590, 300, 590, 0, -40},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        MotorPeaton::BarandaSalto r;
        r.inicio[0] = c.ix, r.inicio[1] = c.iy, r.fin[0] = c.fx, r.fin[1] = c.fy;
        r.altura = 10;
        DePie(c.x, c.y, bajo, c.rumbo);
        m.SaltarBaranda(r);
        ASSERT_EQ(m.estadoPeaton, 90);
        while (m.estadoPeaton == 90) m.EjecutaPaso();
        EXPECT_EQ(m.estadoPeaton, 133);
        if (c.zFinal == -60) {
            EXPECT_FLOAT_EQ(m.velocidadMov[1], 2.0333f);
            EXPECT_NEAR(m.velVertical, -14.3671f, 1e-4f);
        }
        Hasta(60);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_FLOAT_EQ(b.pos[2], c.zFinal);
        EXPECT_EQ(b.poligono, c.zFinal == -60 ? foso : poza);
    }
}

TEST_F(SaltosPeaton, DeCabezaAlAguaYANadarDondeApunta) {
    const struct {
        const char* que;
        int32_t tipo;
        uint32_t rumbo;
        int32_t estadoPeaton;
    } casos[] = {
        {"headfirst, facing the water", 1, 0, 126},
        {"stepping in, facing the water", 0, 0, 127},
        {"facing away it turns first", 1, 0x80000000u, 125},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(590, 150, bajo, c.rumbo);
        const float punto[3] = {590, 150, 0}, segundo[3] = {650, 150, -40};
        m.DeCabezaExt(punto, bajo, c.rumbo, segundo, 0, c.tipo);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        Hasta(40);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(b.poligono, poza);
        EXPECT_FLOAT_EQ(b.pos[0], 650);
        EXPECT_FLOAT_EQ(b.pos[2], -40);
        EXPECT_EQ(m.postura, 1);
        EXPECT_EQ(m.estadoFisico, 5);
    }
    // Forward over another body: 50 ahead.
    DePie(590, 150, bajo, 0);
    const float punto[3] = {590, 150, 0};
    m.DeCabezaSobreBicho(punto, bajo, 0);
    EXPECT_EQ(m.estadoPeaton, 124);
    Hasta(40);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(b.pos[0], 640);
    EXPECT_EQ(b.poligono, poza);
}

TEST_F(SaltosPeaton, UnSaltoAlAguaCortadoAcabaEnSeguidaNadandoDondeIba) {
    // Cut short from the water's edge: the headfirst jumps end at once swimming where they were
    // going; the step into the water is not a transition to complete and goes on.
    const struct {
        const char* que;
        int32_t estadoPeaton;
        bool acaba;
        float x;
    } casos[] = {
        {"headfirst toward a point", 126, true, 680},
        {"headfirst over a body", 124, true, 655},
        {"stepping in", 127, false, 605},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        DePie(605, 150, poza, 0);
        const float punto[3] = {605, 150, -40}, segundo[3] = {680, 150, -40};
        if (c.estadoPeaton == 124)
            m.DeCabezaSobreBicho(punto, poza, 0);
        else
            m.DeCabezaExt(punto, poza, 0, segundo, 0, c.estadoPeaton == 126 ? 1 : 0);
        ASSERT_EQ(m.estadoPeaton, c.estadoPeaton);
        m.TerminaTransicion();
        if (!c.acaba) {
            EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
            EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
            EXPECT_FLOAT_EQ(b.pos[0], c.x);
            continue;
        }
        EXPECT_NE(m.estadoPeaton, c.estadoPeaton);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(b.poligono, poza);
        EXPECT_FLOAT_EQ(b.pos[0], c.x);
        EXPECT_FLOAT_EQ(b.pos[2], -40);
        EXPECT_EQ(m.postura, 1);
        EXPECT_EQ(m.estadoFisico, 5);
    }
}

TEST_F(SaltosPeaton, UnaVallaSeSaltaDesdeSuAccesoHastaSuLlegadaTambienSiguiendoUnTramo) {
    // A fence across the terrace at x = 200, 10 high, crossed west to east.
    ComporValla compor;
    compor.posIni[1] = 0, compor.posFin[1] = 300;
    compor.posIni[0] = compor.posFin[0] = 200;
    compor.altura = 10;
    Bicho valla{"VALLA"};
    valla.tipo = 4;
    valla.compor = &compor;
    PasoValla paso;
    paso.acceso[0] = 180, paso.acceso[1] = 150, paso.acceso[2] = 10;
    paso.llegada[0] = 225, paso.llegada[1] = 150, paso.llegada[2] = 10;
    paso.poligonoLlegada = terraza;
    paso.valla = &valla;
    terraza->pasosValla.push_back(paso);
    // The motor alone: not a fence entity, refused; from the access, over to the landing point.
    DePie(150, 150, terraza, 0);
    valla.tipo = 3;
    m.SaltarBarandaDesde(&valla, paso.acceso, paso.llegada);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    valla.tipo = 4;
    DePie(150, 150, terraza, 0x80000000u);
    m.SaltarBarandaDesde(&valla, paso.acceso, paso.llegada);
    EXPECT_EQ(m.estadoPeaton, 89); // facing away: turns first
    EXPECT_FLOAT_EQ(b.pos[0], 180);
    EXPECT_EQ(m.ladoBaranda, 0);
    Hasta(80);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[0], 225, 1e-3f);
    EXPECT_FLOAT_EQ(b.pos[2], 10);
    EXPECT_EQ(m.estadoFisico, 1);
    // The follower: a fence entry of the leg hands the crossing to the motor, then walks on.
    b.motor = &m;
    TramoCamino t;
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(t.SetNumEntradas(2), 0);
    t.cabeza.tipo = NODO_VALLA;
    t.cabeza.objeto = terraza;
    t.cabeza.indice = 0;
    t.segmentos[0].nodo.objeto = terraza;
    t.segmentos[0].punto[0] = 240, t.segmentos[0].punto[1] = 150, t.segmentos[0].punto[2] = 10;
    t.fin[0] = 260, t.fin[1] = 150, t.fin[2] = 10;
    t.poligonoFin = terraza;
    DePie(180, 150, terraza, 0);
    RefinadorCamino r;
    ASSERT_EQ(r.SetBicho(&b), 0);
    r.SetTramo(&t);
    r.velocidad = 3.5f;
    r.Inicia(0, 0);
    bool salto = false;
    for (int32_t i = 0; r.estado == RefinadorCamino::SIGUIENDO && i < 600; i++) {
        m.EjecutaPaso();
        r.Actualiza();
        salto |= m.estadoPeaton == 90;
    }
    EXPECT_TRUE(salto);
    EXPECT_EQ(r.estado, RefinadorCamino::LLEGADO);
    EXPECT_NEAR(b.pos[0], 260, 2);
    b.motor = nullptr;
    terraza->pasosValla.clear();
}
