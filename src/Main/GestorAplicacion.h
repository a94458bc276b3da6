// The application manager: runs the current application state each frame, with the frame
// limiter, adaptive draw skipping and the frame statistics. The states arrive with their own
// subsystem; until then the manager runs an empty state.
#pragma once

#include "Main/TemporizacionFrames.h"

#include <cstdint>

class GEAreaDibujo;

class GestorAplicacion {
public:
    int Init();
    void Destruye();

    void Update();
    void Draw(GEAreaDibujo& area);
    // A frame that drew nothing (no current video mode) still keeps the tick rate.
    void FinFrameSinDibujo();
    void LimitaFps();
    void MideFps();
    // The last frame's duration in milliseconds.
    float GetTiempoFrame() const;
    float GetFramesPorSegundo() const { return fps_; }
    // Frames per second of the running mission, 25 when none runs.
    float GetFrameRate() const { return 25.0f; }
    // 0 none, 1 running, 2 finished in this run, 3 finished in an earlier run.
    int GetFaseCalibracion() const { return calibracion_.fase; }

    bool SetPantallaCompleta(bool activa);
    void PideEstadoPruebas() {}
    void PideMenuInicial() {}

    bool dibujar = true;      // cleared by "NoDraw"
    bool limitarFps = true;   // cleared by "NoLimitedFps"
    bool pruebasFlip = false; // "PruebasMarlix": no input, update or state drawing

private:
    bool iniciado_ = false;
    int64_t cuentasUltimoFrame_ = 0;
    int64_t selloUltimoFrame_ = 0;
    int64_t marcaLimitador_ = 0;
    float fps_ = 0.0f;
    float kMin_ = 25.0f / 24.0f;
    CalibracionVelocidad calibracion_;
};

extern GestorAplicacion* g_GestorAplicacion;

// Quit at the end of the frame; the main loop ends when WM_QUIT is taken from the queue.
void PideSalir();
bool IsSalirPedido();
void PideCapturaPantalla();
