// A map object's place as its description gives it: the POSMUNDO node's point and scenario.
#pragma once

#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <cstdint>

// The point XYZ and the scenario named ESC (-1 when unknown or without a world) of the node's
// POSMUNDO child; false, with nothing read, when it has none.
inline bool LeePosMundo(const NodoMsb& nodo, float pos[3], int32_t& escenario) {
    const NodoMsb* pm = nodo.FindTag("POSMUNDO");
    if (!pm) return false;
    pm->GetVector3Tag("XYZ", pos[0], pos[1], pos[2], 0, 0, 0);
    char esc[100] = {};
    pm->GetCadenaTag("ESC", esc, sizeof esc, "");
    escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    return true;
}
