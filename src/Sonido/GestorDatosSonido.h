// Stand-in for the sound data manager until that subsystem is built.
#pragma once

class GestorDatosSonido {
public:
    int Init(const char*, const char*) { return 0; }
    void Libera() {}
};

extern GestorDatosSonido* g_GestorDatosSonido;
