// The drawable part that shows one engine effect object in a scene object's part list.
#pragma once

#include "EngineGrafico/GEObjetoMultiCanal.h"

// Does not own its effect: the effect's holder deletes it after clearing the part.
class ParteEfecto : public GEObjetoCanales {
public:
    explicit ParteEfecto(GEObjetoMultiCanal* e) {
        efecto = e;
        enUso = e != nullptr;
    }
    // Forgets the effect and clears the flag word.
    void Reset() {
        efecto = nullptr;
        enUso = false;
        flags = 0;
    }
};
