// Stand-in for the inventory and exchange window until the in-game interface is built.
#pragma once

struct GEModoVideo;

class VentanaInventario {
public:
    int Load() { return 0; }
    bool IsInicializado() const { return true; }
    void NotificaModoVideo(const GEModoVideo&) {}
};

extern VentanaInventario* g_VentanaInventario;
