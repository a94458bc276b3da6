// Stand-in for the footprint actions until they are built: the action base, which has no virtual
// destructor, and its registered classes.
#pragma once

#include "Juego/Registros/ListasClases.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class Bicho;
class NodoMsb;

class Accion {
public:
    Accion() = default;
    ~Accion() { DestroyBase(); }
    Accion(const Accion&) = delete;
    Accion& operator=(const Accion&) = delete;

    virtual void Libera() { activo = 0; }
    // The description's parameters; 0 on success.
    virtual int Init(NodoMsb*) {
        activo = 1;
        return 0;
    }
    virtual void SetBicho(Bicho* b) { bicho = b; }
    virtual void Tick() {}
    virtual void Activa() {}
    // The active byte.
    virtual int Serializa(int grabar, StreamGrabacion* s) {
        s->SerializaUint8(grabar, activo);
        return s->HayError() ? 1 : 0;
    }

    void DestroyBase() { activo = 0; }
    void ClearBicho() { bicho = nullptr; }

    Bicho* bicho = nullptr;
    uint8_t activo = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Accion, Clase)
KSTV_CLASES_ACCIONES(KSTV_X, KSTV_X)
#undef KSTV_X
