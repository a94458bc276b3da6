// Frame timing arithmetic: the limiter, adaptive draw skipping and the first-run calibration.
// Kept apart from the clock so that it can be checked as plain computation.
#pragma once

#include "Sonido/ContadorReproduccion.h"

#include <cstdint>

// Kmin from "NUMEROMAXIMODERUNSINPINTAR": 1 + 1/n (n raised to 1), raised to 25/24.
float CalculaKminSalto(int n);

// Every 25 frames with adaptive framing on: the drawable rate N and the skip interval K
// from the frame rate F and the average update and draw times U and D (ms).
void RecalculaSalto(float F, float U, float D, float kMin, float& N, float& K);

// Milliseconds the limiter still has to wait in a frame that has taken msFrame.
float EsperaLimitador(float msFrame, float F, bool limitadorActivo);

// The first-run speed calibration: frames 52 to 500 are summed and divided by 450.
struct CalibracionVelocidad {
    int fase = 0;      // 0 none, 1 running, 2 finished in this run, 3 finished in an earlier run
    int resultado = 0; // 3 fast, 2 middle, 1 slow
    float suma = 0.0f;
    int indice = 0;

    void Empieza() {
        fase = 1;
        suma = 0.0f;
        indice = 0;
    }
    // Counts one frame; true on the frame that finishes the calibration. A frame that did not run
    // the calibration mission alone (its load, a reload) is not counted.
    bool CuentaFrame(float msFrame, bool mision = true);
};

// The skip pattern of adaptive framing: true when this frame's draw is to be skipped.
// The threshold is kept in double: a float sum of K drifts and lets a run of n + 1 draws be
// skipped where Kmin = 1 + 1/n promises at most n.
struct PatronSalto {
    int cuenta = 0;
    double umbral = 25.0;
    bool Salta(float K, float F);
    void Reinicia(float nuevoUmbral) {
        cuenta = 0;
        umbral = nuevoUmbral;
    }
};

// Running average of the program: the first value, then the mean of the average and the new one.
float MediaMovil(float media, float nuevo);
// The average present time in whole counts.
int32_t MediaPresent(int32_t media, int32_t nuevo);

// What the limiter does in one frame.
struct DecisionLimitador {
    bool actualizaMarca = false; // the limiter mark moves to now
    float espera = 0.0f;         // milliseconds to busy-wait first
    bool calibracionTerminada = false;
};

// The adaptive framing and frame statistics of the application manager, as plain computation:
// the caller reads the clock and hands in counts and milliseconds.
class TemporizacionFrames {
public:
    // Start of every update: when adaptive framing turns on, nothing is skipped until the first
    // recomputation.
    void SetAdaptativo(bool activo, float F);
    // Start of the draw: true when adaptive framing skips this frame's draw.
    bool EmpiezaDibujo(float F);
    // A timed state draw: counts between the two readings plus the average present counts.
    void MideDibujo(int64_t cuentasDibujo, int64_t cuentasPresent, float msPorCuenta);
    // End of the draw: every 25th call recomputes the skip interval (adaptive framing on) and sets
    // the 25-frame mark.
    void CierraDibujo(float F);
    // The frame limiter for a frame that has taken msDesdeMarca since the limiter mark; the playback
    // counter is given while a recording plays; misionCalibrada: the frame only ran the calibration
    // mission, so the calibration counts it.
    DecisionLimitador Limitador(float msDesdeMarca, float F, bool limitador, ContadorReproduccion* reproduccion,
                                bool rapido, bool misionCalibrada = true);
    // Frame statistics for a frame of cuentasFrame counts.
    void MideFps(int64_t cuentasFrame, int64_t frecuencia, float msPorCuenta);

    bool adaptativo = false;
    float kMin = 25.0f / 24.0f;
    float K = 25.0f;
    float N = 25.0f;
    PatronSalto patron;
    bool dibujado = true;
    float U = 0.0f, D = 0.0f;
    float ultimoDibujo = 0.0f;
    int contadorFrames = 0;
    bool marca25 = false;
    float fps = 0.0f;
    int64_t cuentasAcumuladas = 0;
    int framesAcumulados = 0;
    CalibracionVelocidad calibracion;
};
