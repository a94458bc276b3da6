// Tests that read difficulty-dependent data set the current difficulty here: a profiles object
// that is never loaded stands for the player's profiles.
#pragma once

#include "Menus/Perfiles.h"

inline void FijaDificultadPrueba(int32_t dificultad) {
    static Perfiles perfiles;
    g_Perfiles = &perfiles;
    perfiles.dificultad = dificultad;
}
