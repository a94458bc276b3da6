// The aiming posture: plays the raise, lower, fire and hold animations by the owner's logical
// posture, aims the upper body at the aim point, and mirrors the animation on the window figure.
#pragma once

#include "Juego/Armas/DatosArma.h"

#include <cstdint>

class Bicho;
class StreamGrabacion;

class PosturaDisparo {
public:
    enum : int32_t {
        POSTURA_NINGUNA = 0,
        POSTURA_SUBIR = 1,
        POSTURA_BAJAR = 2,
        POSTURA_FUEGO = 3,
        POSTURA_MANTENER = 4
    };

    PosturaDisparo() { Reset(); }

    void Reset();
    void Release() { Reset(); }
    // Valid, the owner and the weapon data of that name; 0.
    int SetBicho(Bicho* b, const char* nombreArma);
    // Nothing when already in that posture; aimPoint may be null.
    void SetPostura(int32_t p, const float* puntoApuntar);
    void Update(const float puntoApuntar[3]);
    void Stop();
    // Whether the body animation has played to its end.
    bool IsAnimacionAcabada() const { return contador >= numFrames; }
    // 1 byte valid; then the owner, posture, frame counter, frame count, body and figure animation
    // ids, the 24-byte weapon data and the aim point. 0, or 1 with the controller reset.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valido = 0;
    Bicho* dueno = nullptr;
    int32_t postura = POSTURA_NINGUNA;
    DatosArma datosArma;
    int32_t contador = 0;
    int32_t numFrames = 0;
    int32_t animCuerpo = -1;
    int32_t animDummy = -1;
    float punto[3] = {};

private:
    void PlayCuerpo(int32_t anim, bool ultimo);
    void PlayDummy(int32_t anim, bool ultimo);
    void SetAlturas(float altura);
    void Mantener();
};
