// Stand-in for the motors until they are built: the motor base and its registered classes.
#pragma once

#include "Juego/Registros/ListasClases.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class Bicho;
class Explosion;
class NodoMsb;
class PoligonoSuelo;

class Motor {
public:
    virtual ~Motor() = default;
    // True while the motor moves its entity.
    virtual bool IsMovil() const { return false; }
    // A value for the motor's own flag; the base motor ignores it.
    virtual void SetFlagMotor(int32_t) {}
    // The description's parameters; 0 on success.
    virtual int Load(NodoMsb*) {
        cargado = 1;
        return 0;
    }
    virtual void Tick() {}
    virtual void Activa() {}
    virtual void PostCargaPartida() {}
    virtual bool IsEnAgua() const { return false; }
    // Heads for a point (or, given one, an entity): flag and kind as the callers pass them.
    virtual void SetDestino(const float* /*pos*/, PoligonoSuelo* /*pol*/, uint32_t /*angulo*/, Bicho* /*objetivo*/,
                            int /*flag*/, int /*tipo*/) {}
    // Turns towards the binary angle; the motor's answer.
    virtual int GirarA(uint32_t /*angulo*/) { return 0; }
    // 2 once the destination is reached; a motor that cannot move never gets there.
    virtual int32_t GetEstado() const { return 0; }
    // Current speed; negative backwards.
    virtual float GetVelocidad() const { return velocidad; }
    // The ladder being climbed and the window whose hook the entity hangs from; none here.
    virtual Bicho* GetEscala() const { return nullptr; }
    virtual Bicho* GetGancho() const { return nullptr; }
    // The loaded byte.
    virtual int Serializa(int grabar, StreamGrabacion* s) {
        s->SerializaUint8(grabar, cargado);
        return s->HayError() ? 1 : 0;
    }

    // Explosions: whether the motor shields its entity, keeping its carrier, and the blasts that
    // reached the entity (A) or its dummy (B) this tick.
    virtual bool IsProtegidoExplosion() const { return false; }
    virtual void GuardaPortador() {}
    virtual void AddPuntoA(const Explosion&) {}
    virtual void AddPuntoB(const Explosion&) {}

    uint8_t cargado = 0;
    float velocidad = 0;
    // The word after the order state: while 0 the shield question is asked.
    uint32_t palabraPrueba = 0;

    uint32_t flags = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Motor, Clase)
KSTV_CLASES_MOTORES(KSTV_X, KSTV_X)
#undef KSTV_X
