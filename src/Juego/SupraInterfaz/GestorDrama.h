// Stand-in for the drama manager until the dramatic events are built: it starts no event, so it
// stays uninitialised and saves as such.
#pragma once

#include <cstdint>

class GestorDrama {
public:
    int Init() { return 0; }
    void Update() {}
    void PostCarga() {}
    uint8_t inicializado = 0;
};
