// Frame timing arithmetic: the limiter, adaptive draw skipping and the first-run calibration.
// Kept apart from the clock so that it can be checked as plain computation.
#pragma once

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
    int fase = 0; // 0 none, 1 running, 2 finished in this run, 3 finished in an earlier run
    int resultado = 0; // 3 fast, 2 middle, 1 slow
    float suma = 0.0f;
    int indice = 0;

    void Empieza() {
        fase = 1;
        suma = 0.0f;
        indice = 0;
    }
    // Counts one frame; true on the frame that finishes the calibration.
    bool CuentaFrame(float msFrame);
};

// The skip pattern of adaptive framing: true when this frame's draw is to be skipped.
struct PatronSalto {
    int cuenta = 0;
    float umbral = 25.0f;
    bool Salta(float K, float F);
};
