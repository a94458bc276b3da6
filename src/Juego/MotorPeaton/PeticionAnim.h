// The animation requests of a pedestrian motor: what the steps of one tick ask of the owner's
// animator, pushed to it all at once at the end of the tick.
#pragma once

#include <cstdint>

class Bicho;
class StreamGrabacion;

class PeticionAnim {
public:
    // Clears the requests; with an owner, keeps it and is loaded. 1 when never given an owner.
    int Init(Bicho* b);
    void SetQuieto(int32_t codigo) {
        quieto = codigo;
        quitarQuieto = codigo == 0;
    }
    void SetAvance(int32_t codigo) {
        avance = codigo;
        quitarAvance = codigo == 0;
    }
    void SetGiro(int32_t codigo, int32_t cantidad) {
        giro = codigo;
        cantidadGiro = cantidad;
        quitarGiro = codigo == 0;
    }
    void SetAnim(int32_t id) {
        anim = id;
        playAnim = 1;
        stopAnim = 0;
    }
    void StopAnim() {
        stopAnim = 1;
        playAnim = 0;
    }
    // Pushes the requests to the owner's animator (and to its dummy when that follows it).
    void Aplica();
    // Every request lives one tick.
    void Limpia();
    // The loaded byte, the 41 bytes of requests and flags, the owner. 0, or 1 on failure or when
    // the saved record was not loaded.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t quieto = 0;
    int32_t avance = 0;
    int32_t giro = 0;
    int32_t cantidadGiro = 0;
    int32_t anim = -1;
    int32_t quietoAplicado = 0;
    int32_t avanceAplicado = 0;
    int32_t giroAplicado = 0;
    int32_t animAplicada = -1;
    uint8_t playAnim = 0;
    uint8_t stopAnim = 0;
    uint8_t quitarGiro = 0;
    uint8_t quitarAvance = 0;
    uint8_t quitarQuieto = 0;
    Bicho* bicho = nullptr;
};
