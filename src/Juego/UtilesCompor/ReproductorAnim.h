// Stand-in for the animation-sequence player until it is built: it keeps the animation asked for
// and answers as stopped.
#pragma once

#include <cstdint>

class Bicho;
class NodoMsb;

class ReproductorAnim {
public:
    // 1 playing, 2 finished, 3 stopped.
    enum Estado : int32_t { REPRODUCIENDO = 1, TERMINADA = 2, PARADA = 3 };

    virtual ~ReproductorAnim() = default;
    virtual int Init(NodoMsb*) { return 0; }
    virtual void Release() { bicho = nullptr; }
    virtual void SetBicho(Bicho* b) { bicho = b; }
    virtual void QuitaBicho() { bicho = nullptr; }
    virtual void Start(int32_t id) {
        anim = id;
        estado = REPRODUCIENDO;
    }
    virtual void Stop() { estado = PARADA; }
    virtual int32_t GetEstado() const { return estado; }

    Bicho* bicho = nullptr;
    int32_t anim = -1;
    int32_t estado = PARADA;
};
