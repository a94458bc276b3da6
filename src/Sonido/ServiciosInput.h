// What the input layer asks of the application: whether input is taken, where the frame's events
// go, the calibration run and the developer mode. The application sets it when it starts.
#pragma once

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
    virtual ~ServiciosInput() = default;
};

// Null until the application starts, and after it ends: input is then dropped.
void SetServiciosInput(ServiciosInput* servicios);
ServiciosInput* GetServiciosInput();
