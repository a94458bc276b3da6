// Crossing an obstacle between two walkable places: over a climbable wall (AUEscalar), onto or
// down from a ledge (AUEncaramarse), over a fence (AUSaltarValla). The character walks to the side
// it reaches best, stands up first for a ledge or a fence, and the motor carries it across.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AristaPoligono;

// The shared shape of the wall and ledge crossings: the walk to a side and the floor-polygon link
// toward the other side's polygon.
class AccionCruceArista : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, CRUZANDO = 2, LEVANTANDO = 3, PARANDO = 5 };

    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != CRUZANDO; }
    // The base fields, the state and the flag word, then the link. A state out of range or a
    // missing link fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint32_t flags = 0;
    AristaPoligono* arista = nullptr;

protected:
    void Limpia();
    // Orders 50 and 91: the walk to the better side and the link from it; false when refused (the
    // action has ended).
    bool EmpiezaCruce(const Orden& o);
    virtual void Cruza() = 0;
    // The pedestrian state the motor keeps while the crossing lasts.
    virtual uint32_t EstadoDuranteCruce() const = 0;
    virtual bool SeLevantaAntes() const { return false; }
    virtual uint32_t FlagsIniciales() const { return 0; }
    // Whether the portrait shows the order taken or refused.
    virtual bool ConGestos() const { return false; }
};

class AUEscalar : public AccionCruceArista {
public:
    enum : int32_t { V_ESCALA_MURO = 50 };
    // The unit's grip endurance ran out.
    static constexpr int32_t kMensajeAgarre = 177;

    bool OnEvento(const Orden& o) override;
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaPorMensaje(int32_t codigo, intptr_t parametro) override { OnMensaje(codigo, parametro); }
    void Terminar(int32_t razon) override;
    int32_t GetCodigo() override { return 10; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

protected:
    void Cruza() override;
    uint32_t EstadoDuranteCruce() const override { return 2; }
    bool ConGestos() const override { return true; }
};

class AUEncaramarse : public AccionCruceArista {
public:
    enum : int32_t { V_ENCARAMATE = 91 };

    // Every order is taken: a new one is swallowed while the action runs.
    bool OnEvento(const Orden& o) override;
    void Terminar(int32_t razon) override;
    int32_t GetCodigo() override { return 20; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;

protected:
    void Cruza() override;
    uint32_t EstadoDuranteCruce() const override { return 10; }
    bool SeLevantaAntes() const override { return true; }
    uint32_t FlagsIniciales() const override { return 0x200; }
};

class AUSaltarValla : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, SALTANDO = 2, LEVANTANDO = 3, PARANDO = 5 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_SALTA_VALLA = 83 };

    void Release() override {
        if (cargada) ReleaseB();
        Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != SALTANDO; }
    int32_t GetCodigo() override { return 17; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state and the fence. A state out of range or a missing fence fails
    // the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    Bicho* valla = nullptr;

private:
    void Limpia();
    void Empieza(const Orden& o);
    void Salta();
};
