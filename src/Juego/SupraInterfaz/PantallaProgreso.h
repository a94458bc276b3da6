// Stand-in for the load and save progress screen until that subsystem is built.
#pragma once

class PantallaProgreso {
public:
    int Init() { return 0; }
    void Free() {}
};

extern PantallaProgreso* g_PantallaProgreso;
