// What door and window behaviours read alike from their description: vectors, and the passage's
// place and angles.
#pragma once

#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <cstdint>

// The vector under tag, when the node has it; v is left alone otherwise.
inline void LeeVector(const NodoMsb* n, const char* tag, float v[3]) {
    if (const NodoMsb* e = n->FindTag(tag)) e->GetVector3(v[0], v[1], v[2]);
}

// The POS node, when there is one: the point, the scenario (a name of up to 31 characters), the
// floor polygon under the point by height or else under its ground point, and the ANGULO and
// MEJOR_ANGULO tags beside it. The scenario's sector; null without one.
template <class Datos> Sector* LeePosPaso(const NodoMsb* p, Datos& datos) {
    const NodoMsb* pos = p->FindTag("POS");
    if (!pos) return nullptr;
    datos.tienePos = 1;
    LeeVector(pos, "XYZ", datos.pos);
    char esc[32] = {};
    pos->GetCadenaTag("ESC", esc, 32, "");
    datos.escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    Sector* sec = g_Mundo && datos.escenario >= 0 ? g_Mundo->GetSector(uint32_t(datos.escenario)) : nullptr;
    if (sec) {
        datos.poligono = sec->FindPoligonoZ(datos.pos[0], datos.pos[1], datos.pos[2]);
        if (!datos.poligono) datos.poligono = sec->FindPoligono(datos.pos[0], datos.pos[1]);
    }
    if (const NodoMsb* a = p->FindTag("ANGULO")) a->GetAngulo(datos.angulo);
    if (const NodoMsb* a = p->FindTag("MEJOR_ANGULO")) {
        datos.tieneMejorAngulo = 1;
        a->GetAngulo(datos.mejorAngulo);
        datos.mejorAnguloForzado = p->GetBoolTag("MEJOR_ANGULO_FORZADO", false);
    }
    return sec;
}
