// Timed noise makers that draw soldiers: the little trumpet (order 340: take it out, play, put it
// away) and the dog's barking (order 289, 21 ends it). Each starts a continuous noise with its
// positioned loop where the character stands and keeps it for a tick budget from the global
// parameters.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class Ruido;

// The shared fields and the noise: estado, the loop's id, the running noise and the tick count.
class AURuidoTemporizado : public AccionUsuario {
public:
    ~AURuidoTemporizado() override;
    void Release() override;
    bool IsActiva() override { return estado != 0; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    // The base fields; the five words as one 20-byte block with the noise's word as 0; the noise
    // by its place in the world's list (-1 for none). A state out of range, a negative count or a
    // place that names no noise fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = 0;
    int32_t idBucle = 0;
    Ruido* ruido = nullptr;
    int32_t ticksRestantes = 0;
    int32_t ticksTotales = 0;

protected:
    // The base Init, then ticksTotales from the named global parameter (0, named on the error
    // output, when it is missing).
    int InitTicks(NodoMsb* definicion, const char* parametro);
    // Any running noise stopped, then the noise and its loop started at the character.
    void EmpiezaRuido(int32_t clave);
    void ParaRuido();
    virtual int32_t GetEstadoMaximo() const = 0;

private:
    void Limpia();
};

class AUTocarFlauta : public AURuidoTemporizado {
public:
    enum : int32_t { REPOSO = 0, TOCANDO = 1, SACANDO = 2, GUARDANDO = 3 };
    enum : int32_t { V_TOCAR_FLAUTA = 340 };

    int Init(NodoMsb* definicion) override;
    int Update() override;
    // A second order while playing restarts the count; otherwise the take-out starts. False.
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Reason 1 or 4 and above while playing puts the trumpet away first.
    void Terminar(int32_t razon) override;
    int32_t GetCodigo() override { return 97; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

    // The animations for the character's posture.
    int32_t GetAnimSacar() const;
    int32_t GetAnimTocar() const;
    int32_t GetAnimGuardar() const;

protected:
    int32_t GetEstadoMaximo() const override { return GUARDANDO; }
};

class AULadrarDistraer : public AURuidoTemporizado {
public:
    enum : int32_t { REPOSO = 0, LADRANDO = 1 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_LADRA_DISTRAE = 289 };

    int Init(NodoMsb* definicion) override;
    int Update() override;
    // A repeated order restarts the barking and its count. False.
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    int32_t GetCodigo() override { return 85; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

protected:
    int32_t GetEstadoMaximo() const override { return LADRANDO; }
};
