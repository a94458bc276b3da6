// Stand-in for the mission's music manager until the music requests are built: it reads nothing
// from its "MUSICA" section and plays nothing.
#pragma once

class NodoMsb;

class GestorMusica {
public:
    int Carga(const NodoMsb*) { return 0; }
    void Update() {}
    void Reset() {}
    void Libera() {}
};
