// Stand-in for the input event manager until that subsystem is built: the window procedure's
// entry points, of which only the close request does anything yet.
#pragma once

#include <cstdint>

class GestorEventosInput {
public:
    virtual ~GestorEventosInput() = default;
    int Init() { return 0; }

    // Called by the main window's procedure, in this order of the virtual table.
    virtual void OnClose();
    virtual void OnCaptureChanged() {}
    virtual void AddEventoRatonFuera() {}
    virtual void OnKeyDown(uint32_t /*teclaVirtual*/, uint32_t /*repeticion*/, uint32_t /*datosAltos*/) {}
    virtual void OnKeyUp(uint32_t /*teclaVirtual*/, uint32_t /*repeticion*/, uint32_t /*datosAltos*/) {}
    virtual void OnChar(uint32_t /*codigo*/, uint32_t /*repeticion*/) {}
    virtual void OnMouseMove(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnWheel(int32_t /*x*/, int32_t /*y*/, uint16_t /*cantidad*/, int32_t /*divisor*/) {}
    virtual void OnLButtonDown(int32_t, int32_t) {}
    virtual void OnMButtonDown(int32_t, int32_t) {}
    virtual void OnRButtonDown(int32_t, int32_t) {}
    virtual void OnLButtonUp(int32_t, int32_t) {}
    virtual void OnMButtonUp(int32_t, int32_t) {}
    virtual void OnRButtonUp(int32_t, int32_t) {}
    virtual void OnLButtonDblClk(int32_t, int32_t) {}
    virtual void OnMButtonDblClk(int32_t, int32_t) {}
    virtual void OnRButtonDblClk(int32_t, int32_t) {}

    int UpdateTeclas() { return 0; }
    // 0 normal, 1 playing back a recording, 2 recording.
    int GetModoDemo() const { return 0; }
};

extern GestorEventosInput* g_GestorEventosInput;
