// Stand-in for the mouse manager until that subsystem is built.
#pragma once

class GestorRaton {
public:
    int Init() { return 0; }
    void Update() {}
    void Libera() {}
};

extern GestorRaton* g_GestorRaton;
