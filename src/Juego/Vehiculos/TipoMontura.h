// The mount manager of a ridden animal: it records the animal's motion each tick and carries the
// riders seated in its compartment along with it.
#pragma once

#include <cstdint>

class Bicho;
class NodoMsb;
class StreamGrabacion;

class TipoMontura {
public:
    enum : int32_t { ELEFANTE = 0, CABALLO = 1 };

    TipoMontura() = default;
    TipoMontura(const TipoMontura&) = delete;
    TipoMontura& operator=(const TipoMontura&) = delete;

    // TIPO ELEFANTE or CABALLO, and the mounts' three sounds preloaded; 1 for anything else, no
    // node or a sound that cannot be preloaded.
    int Init(const NodoMsb* nodo);
    void Release();
    // 1 when already attached or the entity has no animator.
    int SetBicho(Bicho* b);
    void ClearBicho() { dueno = nullptr; }
    bool IsListo() const { return true; }
    void Muere() {}
    // Records the motor's motion and moves the seated riders to the animal.
    void Update();
    // The loaded byte and, when set, "GEST", the owner, 68 bytes of state and "GEST"; 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    Bicho* dueno = nullptr;
    int32_t tipo = ELEFANTE;
    float pos[3] = {};
    uint32_t angulo = 0;
    float velocidad[2] = {};
    float rapidez = 0;
    float velocidadConSigno = 0;
    uint32_t giro = 0;
};
