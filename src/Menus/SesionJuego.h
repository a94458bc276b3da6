// Stand-in for the game session until that subsystem is built.
#pragma once

class SesionJuego {
public:
    int Init() { return 0; }
    void Free() {}
    void SetMision(const char*, const char*) {}
    void LanzaMision(bool) {}
    void LanzaRolling(const char*, const char*, int, int, int, int, int) {}

    int perfilSeleccionado = -1;
};

extern SesionJuego* g_SesionJuego;
