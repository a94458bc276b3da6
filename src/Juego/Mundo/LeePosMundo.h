// A map object's place as its description gives it: the POSMUNDO node's point and scenario.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <cstddef>
#include <cstdint>

// A world position from the node (directo) or its "POS" child: the scenario named ESC, exactly three
// numbers in XYZ and the highest floor polygon under the point at most 0.1 above it. Without the
// node the position is zero and the answer is obligatorio; 0, or 1 when anything is missing.
int LeePosMundo(const NodoMsb* nodo, PosMundo& pos, bool directo, bool obligatorio);
// The same for an XYZ list in a known scenario.
int LeePosXYZ(const NodoMsb* xyz, PosMundo& pos, int32_t escenario, bool obligatorio);
// "( x y z <scenario> ) Nsec: <polygon> " or "( x y z NULL", cut to the buffer.
void FormatoPosicion(const PosMundo& pos, char* salida, size_t tamano);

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
