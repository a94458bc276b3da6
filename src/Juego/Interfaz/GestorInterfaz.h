// Stand-in for the in-game interface manager until that subsystem is built: only its table of
// interface element names, whose positions the key configuration stores as element numbers.
#pragma once

#include <cstdint>

class GestorInterfaz {
public:
    // The position of an element name in the table (from 1); 0 when it is not in it.
    static int32_t GetNumeroElemento(const char* nombre);
    static const char* GetNombreElemento(int32_t numero);
};
