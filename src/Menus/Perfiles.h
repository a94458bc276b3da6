// Stand-in for the player profiles until that subsystem is built: only the current difficulty.
#pragma once

#include <cstdint>

class Perfiles {
public:
    int Load() { return 0; }
    void Free() {}

    // The current difficulty: 0 easy, 1 normal, 2 hard.
    static int32_t GetDificultadActual();
    static void SetDificultad(int32_t dificultad);
};

extern Perfiles* g_Perfiles;
