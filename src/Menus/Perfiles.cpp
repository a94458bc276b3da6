// Stand-in for the player profiles.
#include "Menus/Perfiles.h"

Perfiles* g_Perfiles = nullptr;

namespace {
int32_t g_dificultad = 1;
}

int32_t Perfiles::GetDificultadActual() { return g_dificultad; }

void Perfiles::SetDificultad(int32_t dificultad) { g_dificultad = dificultad; }
