// Stand-in for the static sound manager until that subsystem is built.
#pragma once

class DispositivoSonido;
class GestorDatosSonido;

class GestorSonidosStatic {
public:
    int Init(DispositivoSonido*, GestorDatosSonido*, int) { return 0; }
    void Update() {}
    void Libera() {}
    void AplicaVolumen() {}
};

extern GestorSonidosStatic* g_GestorSonidosStatic;
