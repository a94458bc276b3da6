// Stand-in for the decorative effects until they are built: the effect base and its registered
// classes.
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class NodoMsb;

// The running world's next decorative-effect key (0 without a world), advanced.
uint32_t NuevaClaveChuminada();

class AnimadorEscenario {
public:
    AnimadorEscenario() : clave(NuevaClaveChuminada()) {}
    virtual ~AnimadorEscenario() = default;
    // Starts at a position; 1 on failure.
    virtual int Start(int32_t, const float[3], float, float, float, float, const void*) { return 0; }
    // Reads its description; 1 on failure.
    virtual int Load(const NodoMsb*) { return 0; }
    virtual void Update() {}
    virtual uint8_t IsTerminado() const { return terminado; }

    uint32_t clave = 0;
    uint8_t terminado = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(AnimadorEscenario, Clase)
KSTV_CLASES_CHUMINADAS(KSTV_X, KSTV_X)
#undef KSTV_X
