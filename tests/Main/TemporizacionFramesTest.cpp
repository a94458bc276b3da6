// Frame timing arithmetic: limiter, skip interval and calibration.
#include "Main/TemporizacionFrames.h"

#include <gtest/gtest.h>

#include <vector>

// Pins the frame pacing arithmetic with hand-worked numbers, first through the free functions and
// then through TemporizacionFrames, which joins them. The update time U and draw time D give N,
// the draws a second that fit, and from N comes K, which PatronSalto turns into a draw or skip
// answer for a frame. The limiter reads K and whether the frame was drawn to choose its wait, and
// it also feeds the calibration. Averages and counters carry over between calls, so the expected
// values depend on call order.
TEST(TemporizacionFrames, KminDesdeElMaximoSinPintar) {
    EXPECT_FLOAT_EQ(CalculaKminSalto(3), 4.0f / 3.0f);
    // The results fit (n + 1) / n with n held between 1 and 24: 100 gives 25/24, and 0 counts as 1
    // and gives 2 instead of dividing by zero.
    EXPECT_FLOAT_EQ(CalculaKminSalto(100), 25.0f / 24.0f);
    EXPECT_FLOAT_EQ(CalculaKminSalto(0), 2.0f);
}

TEST(TemporizacionFrames, MaquinaRapidaNoSaltaDibujos) {
    float N = 0, K = 0;
    // 25 updates of 5 ms leave 875 ms, room for 87 draws of 10 ms where 25 are enough. K then
    // equals the limit, the value that means no skipping.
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
    // Only 25 ms remain, a quarter of a 100 ms draw. K would be 25 / 24.75 = 1.01, so Kmin raises
    // it to 4/3.
    RecalculaSalto(25.0f, 39.0f, 100.0f, 4.0f / 3.0f, N, K);
    EXPECT_FLOAT_EQ(K, 4.0f / 3.0f);
}

TEST(TemporizacionFrames, EsperaDelLimitador) {
    EXPECT_FLOAT_EQ(EsperaLimitador(10.0f, 25.0f, true), 30.0f);
    // At 25 a second a frame has 40 ms; one that took 45 is already late and gets 0, not a
    // negative wait.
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
        // The short sum decides the close cases: 449 * 39 / 450 = 38.91 gives 3, while 39.1
        // averages 39.01 and gives 2.
        for (int i = 0; i < 500; i++) terminado += cal.CuentaFrame(c.ms) ? 1 : 0;
        EXPECT_EQ(terminado, 1);
        EXPECT_EQ(cal.fase, 2);
        EXPECT_EQ(cal.resultado, c.resultado);
    }
}

// Frames that loaded the calibration mission again after it ended (seconds long) are not its own:
// they neither count towards the 500 nor weigh in the average.
TEST(TemporizacionFrames, CalibracionSoloCuentaLosFramesDeLaMision) {
    CalibracionVelocidad cal;
    cal.Empieza();
    int mision = 0;
    // Six frames in seven are the mission's own, so the 500th comes before i reaches 600; the
    // bound of 1000 ends the loop if the phase stays at 1.
    for (int i = 0; cal.fase == 1 && i < 1000; i++) {
        const bool propio = i % 7 != 3;
        mision += propio;
        cal.CuentaFrame(propio ? 30.0f : 5000.0f, propio);
    }
    EXPECT_EQ(mision, 500);
    EXPECT_EQ(cal.fase, 2);
    EXPECT_EQ(cal.resultado, 3);
}

TEST(TemporizacionFrames, MuestreoDeReproduccionRapida) {
    // Draw and limiter both step the counter: each acts once every 25 frames, half a cycle apart.
    TemporizacionFrames t;
    ContadorReproduccion reproduccion;
    std::vector<int> dibujos, esperas;
    for (int frame = 1; frame <= 80; frame++) {
        // Frame f draws on step 2f - 1 and limits on step 2f. The counter acts on steps 26, 51,
        // 76, 101 and so on, so step 26 is the limiter of frame 13 and step 51 the draw of frame
        // 26.
        if (reproduccion.Paso(true)) dibujos.push_back(frame);
        if (t.Limitador(1.0f, 25.0f, true, &reproduccion, true).actualizaMarca) esperas.push_back(frame);
    }
    EXPECT_EQ(dibujos, (std::vector<int>{26, 51, 76}));
    EXPECT_EQ(esperas, (std::vector<int>{13, 38, 63}));
    // Without the fast switch every call acts.
    ContadorReproduccion c;
    for (int i = 0; i < 30; i++) EXPECT_TRUE(c.Paso(false));
}

TEST(TemporizacionFrames, PatronDeSaltos) {
    struct Caso {
        float K;
        int saltadosEn25, maximoSeguidos;
    };
    // K frames per skipped draw; Kmin bounds the run of skipped draws.
    const Caso casos[] = {{1.25f, 20, 4}, {4.0f / 3.0f, 19, 3}, {25.0f / 24.0f, 24, 24}, {25.0f, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.K);
        PatronSalto p;
        p.Reinicia(c.K);
        int saltados = 0, seguidos = 0, maximo = 0;
        for (int i = 0; i < 100; i++) {
            bool s = p.Salta(c.K, 25.0f);
            // With K = 4/3 three draws in four are skipped: 18 in the first 24 frames, and the
            // 25th makes 19. The longest run is taken over all 100 frames, so joins between cycles
            // count too.
            if (i < 25) saltados += s ? 1 : 0;
            seguidos = s ? seguidos + 1 : 0;
            if (seguidos > maximo) maximo = seguidos;
        }
        EXPECT_EQ(saltados, c.saltadosEn25);
        EXPECT_EQ(maximo, c.maximoSeguidos);
    }
}

TEST(TemporizacionFrames, ActivarNoSaltaHastaElPrimerRecalculo) {
    TemporizacionFrames t;
    t.U = 30.0f;
    t.D = 50.0f;
    t.SetAdaptativo(true, 25.0f);
    EXPECT_FLOAT_EQ(t.K, 25.0f);
    EXPECT_FLOAT_EQ(t.N, 25.0f);
    int saltados = 0;
    for (int frame = 1; frame <= 25; frame++) {
        saltados += t.EmpiezaDibujo(25.0f) ? 1 : 0;
        t.CierraDibujo(25.0f);
    }
    EXPECT_EQ(saltados, 0);
    // The 25th frame recomputed from U and D: 5 draws a second fit.
    EXPECT_FLOAT_EQ(t.N, 5.0f);
    EXPECT_FLOAT_EQ(t.K, 1.25f);
    EXPECT_TRUE(t.marca25);
    for (int frame = 26; frame <= 50; frame++) {
        saltados += t.EmpiezaDibujo(25.0f) ? 1 : 0;
        t.CierraDibujo(25.0f);
    }
    EXPECT_EQ(saltados, 20);
    // Turning it off and on again starts over.
    t.SetAdaptativo(false, 25.0f);
    t.SetAdaptativo(true, 25.0f);
    // U and D still hold the slow values, yet K is back at the limit until 25 more frames have
    // passed.
    EXPECT_FLOAT_EQ(t.K, 25.0f);
    EXPECT_FALSE(t.EmpiezaDibujo(25.0f));
}

TEST(TemporizacionFrames, DecisionesDelLimitador) {
    struct Caso {
        const char* nombre;
        bool adaptativo, dibujado;
        float K;
        bool limitador;
        bool marca;
        float espera;
    };
    const Caso casos[] = {
        {"inactivo", false, true, 25.0f, true, true, 30.0f},
        {"inactivo sin limite", false, true, 25.0f, false, true, 0.0f},
        {"activo rapido", true, true, 25.0f, true, true, 30.0f},
        {"activo lento", true, true, 2.0f, true, false, 0.0f},
        {"dibujo saltado", true, false, 25.0f, true, false, 0.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TemporizacionFrames t;
        t.adaptativo = c.adaptativo;
        t.dibujado = c.dibujado;
        t.K = c.K;
        // Skipping, whether shown by K below the limit or by an undrawn frame, means no wait and
        // an untouched mark. With the adaptive mode off the mark moves even when the limit is off.
        DecisionLimitador d = t.Limitador(10.0f, 25.0f, c.limitador, nullptr, false);
        EXPECT_EQ(d.actualizaMarca, c.marca);
        EXPECT_FLOAT_EQ(d.espera, c.espera);
    }
}

TEST(TemporizacionFrames, CalibracionDesdeElLimitador) {
    TemporizacionFrames t;
    t.calibracion.Empieza();
    int terminada = 0;
    // The calibration advances although the limiter is off. It ends on call 500, and the 100 calls
    // after that must not report the end again.
    for (int i = 0; i < 600; i++) terminada += t.Limitador(45.0f, 25.0f, false, nullptr, false).calibracionTerminada;
    EXPECT_EQ(terminada, 1);
    EXPECT_EQ(t.calibracion.resultado, 2);
}

TEST(TemporizacionFrames, EstadisticasDeFrames) {
    TemporizacionFrames t;
    t.MideFps(40, 1000, 1.0f);
    EXPECT_FLOAT_EQ(t.fps, 25.0f);

    t.adaptativo = true;
    t.ultimoDibujo = 40.0f;
    t.MideFps(100, 1000, 1.0f);
    EXPECT_FLOAT_EQ(t.U, 60.0f);
    // The update time is the frame less its last draw: 80 - 40 = 40, averaged with the earlier 60
    // to give 50.
    t.MideFps(80, 1000, 1.0f);
    EXPECT_FLOAT_EQ(t.U, 50.0f);
    // A frame shorter than its draw counts as no update time; a skipped draw is not counted.
    t.MideFps(10, 1000, 1.0f);
    EXPECT_FLOAT_EQ(t.U, 25.0f);
    t.dibujado = false;
    t.MideFps(500, 1000, 1.0f);
    EXPECT_FLOAT_EQ(t.U, 25.0f);
    // On the mark: the rate over the frames accumulated since the last mark.
    TemporizacionFrames m;
    m.adaptativo = true;
    for (int64_t c : {10, 20, 30}) m.MideFps(c, 1000, 1.0f);
    m.marca25 = true;
    // The rate is taken before this frame is added: 3 frames in 60 counts of a 1000 Hz clock are
    // 50 a second. The 50 then opens the next accumulation.
    m.MideFps(50, 1000, 1.0f);
    EXPECT_FLOAT_EQ(m.fps, 50.0f);
    EXPECT_FALSE(m.marca25);
    EXPECT_EQ(m.cuentasAcumuladas, 50);
    EXPECT_EQ(m.framesAcumulados, 1);
}

TEST(TemporizacionFrames, Medias) {
    EXPECT_FLOAT_EQ(MediaMovil(0.0f, 12.0f), 12.0f);
    EXPECT_FLOAT_EQ(MediaMovil(10.0f, 20.0f), 15.0f);
    EXPECT_EQ(MediaPresent(0, 21), 21);
    // Integer average: 31 / 2 drops the half. An average of 0 stands for no sample yet, so the
    // first one is taken whole.
    EXPECT_EQ(MediaPresent(10, 21), 15);
    TemporizacionFrames t;
    t.MideDibujo(30, 10, 0.5f);
    EXPECT_FLOAT_EQ(t.ultimoDibujo, 20.0f);
    EXPECT_FLOAT_EQ(t.D, 20.0f);
    t.MideDibujo(60, 20, 0.5f);
    EXPECT_FLOAT_EQ(t.D, 30.0f);
}
