// Stand-in for the input event manager until that subsystem is built: only the close request.
#pragma once

class GestorEventosInput {
public:
    virtual ~GestorEventosInput() = default;
    int Init() { return 0; }
    // The window's close request: the program quits at the end of the frame.
    virtual void OnClose();
    int UpdateTeclas() { return 0; }
    int GetModoDemo() const { return 0; }
};

extern GestorEventosInput* g_GestorEventosInput;
