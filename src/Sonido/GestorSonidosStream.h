// Stand-in for the stream sound manager until that subsystem is built.
#pragma once

class DispositivoSonido;
class GestorDatosSonido;

class GestorSonidosStream {
public:
    int Init(DispositivoSonido*, GestorDatosSonido*, int) { return 0; }
    void Libera() {}
    void AplicaVolumen() {}
};

extern GestorSonidosStream* g_GestorSonidosStream;

void UpdateStreams();
