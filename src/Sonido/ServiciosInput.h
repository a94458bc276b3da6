// What the input layer asks of the application: whether input is taken, where the frame's events
// go, the calibration run and the developer mode. The application sets it when it starts.
#pragma once

#include <cstdint>

struct CabeceraGrabacion;
struct EventoInput;

struct ServiciosInput {
    // Input is off while a mission or saved game loads: events are then dropped.
    virtual bool IsEntradaActiva() const = 0;
    // Start of the frame's dispatch.
    virtual void ResetMapeo() = 0;
    // The frame's events, in arrival order.
    virtual void OnEventoInput(const EventoInput& evento) = 0;
    virtual void OnActivaVentana() = 0;
    virtual void OnDesactivaVentana() = 0;
    // 0 none, 1 running, 2 finished in this run, 3 finished in an earlier run.
    virtual int GetFaseCalibracion() const = 0;
    // Developer mode: Shift+Alt belongs to the developer hotkeys.
    virtual bool IsModoDesarrollo() const = 0;
    // The main window's close button: quit at the end of the frame.
    virtual void PideSalir() = 0;

    // Recording and playback. The video set-up a recording's header keeps.
    virtual void GetConfigVideo(CabeceraGrabacion&) const {}
    virtual void SetConfigVideo(const CabeceraGrabacion&) {}
    // The restart count of the running mission; false when no mission runs.
    virtual bool GetVueltaMision(int32_t&) const { return false; }
    // Whether the in-game interface (terminal) is showing.
    virtual bool IsInterfazActiva() const { return false; }
    // A playback ended.
    virtual void OnFinReproduccion() {}
    // A played mouse event moves the game's cursor there.
    virtual void MueveCursorJuego(int32_t, int32_t) {}
    virtual ~ServiciosInput() = default;
};

// Null until the application starts, and after it ends: input is then dropped.
void SetServiciosInput(ServiciosInput* servicios);
ServiciosInput* GetServiciosInput();
