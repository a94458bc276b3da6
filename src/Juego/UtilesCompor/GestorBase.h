// The common record of a soldier's component managers: its active byte and the snapshot of a
// watched entity's state that the senses raise as a stimulus.
#pragma once

#include "Juego/Bichos/InstantaneaPosicion.h"

#include <cstdint>

class GestorBase {
public:
    void Init() {
        Reset();
        activo = 1;
    }
    void Release() { activo = 0; }
    // Clears the snapshot.
    void Reset() { instantanea.Reset(); }

    uint8_t activo = 0;
    InstantaneaPosicion instantanea;
};
