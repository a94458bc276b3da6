// The animation-sequence player: one named animation state played on the owner, counted down
// frame by frame, with one sound tied to its event frame.
#pragma once

#include <cstdint>

class Bicho;
class NodoMsb;
class StreamGrabacion;

class ReproductorAnim {
public:
    // 1 playing, 2 finished (also before any start and for a missing animation), 3 stopped.
    enum Estado : int32_t { REPRODUCIENDO = 1, TERMINADA = 2, PARADA = 3 };
    // The sound value while none was given.
    static constexpr float kSinValorSonido = 100000000.0f;

    virtual ~ReproductorAnim() = default;
    // Cleared and loaded; the node is not read. 0.
    virtual int Init(NodoMsb* nodo = nullptr);
    // As Init, keeping the loaded byte.
    void Reset();
    virtual void Release() { cargado = 0; }
    void Unload() { cargado = 0; }
    virtual int SetBicho(Bicho* b) {
        bicho = b;
        return 0;
    }
    virtual void ClearBicho() { bicho = nullptr; }
    void Nada() {}

    // The new state: 1 when the owner has the animation and plays it, else 2.
    virtual int32_t Start(int32_t animacion);
    // Start, then the sound: held for the animation's event frame when it has one, else played now.
    int32_t StartConSonido(int32_t animacion, int32_t sonido, float valor);
    // Once per tick while waiting: the sound on the event frame, then one frame less; state 2 on
    // the tick that finds no frame left, so n frames finish on the (n + 1)-th update.
    void Update();
    // Drops the owner's requested animation; state 3.
    virtual void Stop();
    virtual int32_t GetEstado() const { return estado; }

    int32_t GetNumFrames(int32_t animacion) const;
    // The frame of the named point; -1 when the animation has no event point or not that one.
    virtual int32_t GetFrameEvento(int32_t animacion, const char* evento) const;
    bool IsEnEvento(int32_t animacion, const char* evento) const;
    bool IsEnFrame(int32_t animacion, int32_t frame) const;
    bool HasPuntoEvento(int32_t animacion) const;
    bool HasEvento(int32_t animacion, const char* evento) const;
    // Frames played of the current animation.
    int32_t GetFramesJugados() const;
    // Loaded byte (0 ends the block), owner, then animation, sound, sound value, frames left and
    // state. A load resets first; a state outside 1..3 fails it. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);

    // Pass-throughs to the owner's animator; nothing (zeros) without an owner.
    void GetVectorAnim(int32_t animacion, float (&punto)[3]) const;
    uint32_t GetValorAnim(int32_t animacion) const;
    virtual void SetAnimacionBase(int32_t animacion);
    void SetBichoAnimador(Bicho* otro);

    uint8_t cargado = 0;
    Bicho* bicho = nullptr;
    int32_t animacion = -1;
    int32_t sonido = 0;
    float valorSonido = kSinValorSonido;
    int32_t framesRestantes = -1;
    int32_t estado = TERMINADA;

private:
    void PlaySonido();
};
