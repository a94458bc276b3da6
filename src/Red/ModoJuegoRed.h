// Stand-in for the network-mode record until that subsystem is built.
#pragma once

class ModoJuegoRed {
public:
    int Init() { return 0; }
    void Clear() { redActiva = false; }
    bool redActiva = false;
};

extern ModoJuegoRed* g_ModoJuegoRed;
