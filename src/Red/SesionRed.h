// Stand-in for the network session wrapper until that subsystem is built.
#pragma once

class SesionRed {
public:
    void Free() {}
};

extern SesionRed* g_SesionRed;
