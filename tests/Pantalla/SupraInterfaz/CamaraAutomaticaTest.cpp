// The automatic camera's smoothers: planned steps, the first step's speeds, wrapping angles and
// the point smoother's budget.
#include "Pantalla/SupraInterfaz/CamaraAutomatica.h"

#include "EngineGrafico/GEProyeccion.h"

#include <gtest/gtest.h>

TEST(CamaraAutomatica, PasosPlaneados) {
    struct Caso {
        float actual, objetivo;
        int32_t pasos;
    };
    const Caso casos[] = {{170, -170, 10}, {0, 100, 20}, {0, 200, 10}, {0, 170, 30}, {0, -60, 10}, {10, 10, 10}};
    for (const Caso& k : casos) EXPECT_EQ(PasosCamaraAutomatica(k.actual, k.objetivo), k.pasos) << k.objetivo;
}

TEST(CamaraAutomatica, SuavizadorDeZoom) {
    SuavizadorValor s;
    s.velocidadMinima = 0.006f;
    s.objetivo = 0.5f;
    s.hecho = 0;
    s.pasos = 10;
    s.Update(1.0f);
    EXPECT_FLOAT_EQ(s.velocidadMaxima, 0.05f);
    EXPECT_FLOAT_EQ(s.distanciaParada, 0.005f);
    EXPECT_NEAR(s.distanciaFrenado, 0.0833f, 1e-4);
    // The first step is limited by the acceleration from rest.
    EXPECT_LT(s.salida, 1.0f);
    EXPECT_GT(s.salida, 0.95f);
    // It gets there and stops.
    float z = s.salida;
    for (int i = 0; i < 60 && !s.hecho; i++) {
        s.Update(z);
        z = s.salida;
    }
    EXPECT_TRUE(s.hecho);
    EXPECT_NEAR(z, 0.5f, 0.005f);
}

TEST(CamaraAutomatica, GiroPasaPor180SinSalto) {
    SuavizadorValor s;
    s.vuelta = 1;
    s.velocidadMinima = 1.0f;
    s.objetivo = -170.0f;
    s.hecho = 0;
    s.pasos = PasosCamaraAutomatica(170.0f, -170.0f);
    float g = 170.0f;
    for (int i = 0; i < 40 && !s.hecho; i++) {
        s.Update(g);
        float d = s.salida - g;
        if (d < -180.0f) d += 360.0f;
        EXPECT_LE(d, 2.5f) << i; // always the short way, a few degrees at a time
        EXPECT_GE(d, 0.0f) << i;
        EXPECT_GT(s.salida, -180.0f);
        EXPECT_LE(s.salida, 180.0f);
        g = s.salida;
    }
    EXPECT_TRUE(s.hecho);
    EXPECT_NEAR(g, -170.0f, 0.3f);
}

TEST(CamaraAutomatica, SuavizadorDePuntoSinPasosRestantes) {
    GEProyeccion p;
    p.Init(0, ANGULO_90, Vec3{});
    SuavizadorPunto s;
    s.objetivo[0] = 100.0f;
    s.hecho = 0;
    s.pasos = 5;
    s.cuenta = 5; // the plan has run out: a budget of one step
    const float c[2] = {0.0f, 0.0f};
    s.Update(c, p);
    EXPECT_FLOAT_EQ(s.velocidadMaxima, 100.0f);
    EXPECT_GT(s.centro[0], 0.0f);
    EXPECT_EQ(s.cuenta, 6);
}
