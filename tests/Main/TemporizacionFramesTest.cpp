// Frame timing arithmetic: limiter, skip interval and calibration.
#include "Main/TemporizacionFrames.h"

#include <gtest/gtest.h>

TEST(TemporizacionFrames, KminDesdeElMaximoSinPintar) {
    EXPECT_FLOAT_EQ(CalculaKminSalto(3), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(CalculaKminSalto(100), 25.0f / 24.0f);
    EXPECT_FLOAT_EQ(CalculaKminSalto(0), 2.0f);
}

TEST(TemporizacionFrames, MaquinaRapidaNoSaltaDibujos) {
    float N = 0, K = 0;
    RecalculaSalto(25.0f, 5.0f, 10.0f, 25.0f / 24.0f, N, K);
    EXPECT_FLOAT_EQ(K, 25.0f);
    PatronSalto p;
    for (int i = 0; i < 100; i++) EXPECT_FALSE(p.Salta(K, 25.0f));
}

TEST(TemporizacionFrames, MaquinaLentaSaltaDibujosSinBajarDeKmin) {
    float N = 0, K = 0;
    // 25 updates of 30 ms leave 250 ms for draws of 50 ms: 5 draws a second.
    RecalculaSalto(25.0f, 30.0f, 50.0f, 25.0f / 24.0f, N, K);
    EXPECT_FLOAT_EQ(N, 5.0f);
    EXPECT_FLOAT_EQ(K, 25.0f / 20.0f);
    RecalculaSalto(25.0f, 39.0f, 100.0f, 4.0f / 3.0f, N, K);
    EXPECT_FLOAT_EQ(K, 4.0f / 3.0f);
}

TEST(TemporizacionFrames, EsperaDelLimitador) {
    EXPECT_FLOAT_EQ(EsperaLimitador(10.0f, 25.0f, true), 30.0f);
    EXPECT_FLOAT_EQ(EsperaLimitador(45.0f, 25.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(EsperaLimitador(10.0f, 25.0f, false), 0.0f);
    EXPECT_FLOAT_EQ(EsperaLimitador(0.0f, 50.0f, true), 20.0f);
}

TEST(TemporizacionFrames, CalibracionSumaFrames52a500YDivideEntre450) {
    struct Caso {
        float ms;
        int resultado;
    };
    // 449 frames summed, divided by 450.
    const Caso casos[] = {{39.0f, 3}, {39.1f, 2}, {48.0f, 2}, {49.2f, 1}, {60.0f, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ms);
        CalibracionVelocidad cal;
        cal.Empieza();
        int terminado = 0;
        for (int i = 0; i < 500; i++) terminado += cal.CuentaFrame(c.ms) ? 1 : 0;
        EXPECT_EQ(terminado, 1);
        EXPECT_EQ(cal.fase, 2);
        EXPECT_EQ(cal.resultado, c.resultado);
    }
}
