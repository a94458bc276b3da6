// Stand-in for the music facade until that subsystem is built.
#pragma once

class Musica {
public:
    int Init() { return 0; }
    void Free() {}
};

extern Musica* g_Musica;
