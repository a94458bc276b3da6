// Stand-in for the in-game interface manager until that subsystem is built: its table of
// interface element names, whose positions the key configuration stores as element numbers, and
// what the game screen asks of it (it loads nothing from its "INTERFAZ" section).
#pragma once

#include <cstdint>

class NodoMsb;

class GestorInterfaz {
public:
    int Load(const NodoMsb*) { return 0; }
    void Update() {}
    void SetTerminalVisible(bool v) { terminalVisible = v; }
    bool IsTerminalVisible() const { return terminalVisible; }
    bool terminalVisible = true;

    // The position of an element name in the table (from 1); 0 when it is not in it.
    static int32_t GetNumeroElemento(const char* nombre);
    static const char* GetNombreElemento(int32_t numero);
};
