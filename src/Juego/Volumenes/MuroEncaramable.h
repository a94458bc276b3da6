// A wall a character can climb onto.
#pragma once

#include "Juego/Volumenes/Area.h"

class MuroEncaramable : public Muro {
public:
    MuroEncaramable() { tipo = 2; }
    // The wall's load with bit 0x200 of the flags set first.
    int Load(const NodoMsb* nodo);
    // The string table's "MENC".
    const char* GetNombre() override;
};
