// Stand-in for the manual and objectives window until the game screen is built.
#pragma once

struct GEModoVideo;

class VentanaManual {
public:
    int Init() { return 0; }
    int LoadTextosObjetivos(const char*, const char*) { return 0; }
    bool IsInicializado() const { return true; }
    void NotificaModoVideo(const GEModoVideo&) {}
};

extern VentanaManual* g_VentanaManual;
