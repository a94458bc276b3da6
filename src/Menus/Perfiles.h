// Stand-in for the player profiles until that subsystem is built.
#pragma once

class Perfiles {
public:
    int Load() { return 0; }
    void Free() {}
};

extern Perfiles* g_Perfiles;
