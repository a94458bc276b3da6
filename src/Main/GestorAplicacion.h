// The application manager: runs the current application state each frame, with the frame
// limiter, adaptive draw skipping and the frame statistics. The states arrive with their own
// subsystem; until then the manager runs an empty state.
#pragma once

#include "Main/TemporizacionFrames.h"

#include <cstdint>

class GEAreaDibujo;
class MapeadorInput;
struct EventoInput;
struct GEModoVideo;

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
    float GetFramesPorSegundo() const { return tiempos_.fps; }
    const TemporizacionFrames& GetTemporizacion() const { return tiempos_; }
    // Frames per second of the running mission, 25 when none runs.
    float GetFrameRate() const { return 25.0f; }
    // 0 none, 1 running, 2 finished in this run, 3 finished in an earlier run.
    int GetFaseCalibracion() const { return tiempos_.calibracion.fase; }

    bool SetPantallaCompleta(bool activa);

    // Input of the frame, in arrival order (the states receive it once they exist).
    void OnEventoInput(const EventoInput&) {}
    void OnActivaVentana() {}
    void OnDesactivaVentana() {}
    // Start of the frame's dispatch: the key mapper's action lists of the frame end here.
    void ResetMapeo();
    // The key mapper, loaded by Init (a mapping that cannot be read fails it).
    MapeadorInput* GetMapeador() const { return mapeador_; }
    // Reads the mapping again after the player's file was written.
    int RecargaMapeo();
    // Input is off while a mission or saved game loads: events are then dropped.
    bool IsEntradaActiva() const { return entradaActiva_; }
    void SetEntrada(bool activa) { entradaActiva_ = activa; }
    bool IsModoDesarrollo() const { return modoDesarrollo; }

    bool modoDesarrollo = false; // developer mode: hotkeys on Shift+Alt
    // The screens re-lay themselves out for a new video mode (with the application states).
    void NotificaModoVideo(const GEModoVideo&) {}
    void PideEstadoPruebas() {}
    void PideMenuInicial() {}

    bool dibujar = true;      // cleared by "NoDraw"
    bool limitarFps = true;   // cleared by "NoLimitedFps"
    bool pruebasFlip = false; // "PruebasMarlix": no input, update or state drawing

private:
    bool iniciado_ = false;
    MapeadorInput* mapeador_ = nullptr;
    bool entradaActiva_ = true;
    int64_t cuentasUltimoFrame_ = 0;
    int64_t selloUltimoFrame_ = 0;
    int64_t marcaLimitador_ = 0;
    int32_t mediaPresent_ = 0; // average present time, counts
    TemporizacionFrames tiempos_;
};

extern GestorAplicacion* g_GestorAplicacion;

// Quit at the end of the frame; the main loop ends when WM_QUIT is taken from the queue.
void PideSalir();
bool IsSalirPedido();
void PideCapturaPantalla();
// True once per request: the frame that takes the screenshot clears it.
bool TomaCapturaPedida();
