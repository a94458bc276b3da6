// Stand-in for the sound device until that subsystem is built.
#pragma once

class DispositivoSonido {
public:
    // No device yet: the game runs silent.
    int Init(int, int, int) { return 1; }
    void SetVolumen(float) {}
};

extern DispositivoSonido* g_DispositivoSonido;
