// Short actions that go to an entity (or only turn to it when within reach) and send it one event:
// working a switch (order 236), acting on an object the unit's description names (341) and
// interacting with another character (297).
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <array>
#include <cstdint>
#include <vector>

// Works a switch: the walk or the turn, "USAR_INTERRUPTOR" ("USAR_INTERRUPTOR_EN_TIERRA" lying) and
// event 46 at its action point. Rests in estado 1.
class AUUsarInterruptor : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 1, ANDANDO = 2, GIRANDO = 3, USANDO = 4 };
    enum : int32_t { V_USA_INTERRUPTOR = 236 };
    static constexpr int32_t kEventoUsar = 46;
    // The kind every unit may work.
    static constexpr int32_t kMascaraBase = 4;

    ~AUUsarInterruptor() override {
        if (cargada) Limpia();
    }
    // The mask: GENERICO and the kind of every name of the list "INTERRUPTORES".
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    // Hits are not this action's business.
    bool OnMensaje(int32_t, intptr_t) override { return false; }
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // An end during the animation tells the switch, once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return estado != USANDO; }
    int32_t GetCodigo() override { return 69; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the mask, hecho and the switch by name. A state out of range or
    // a cut block fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t GetAnimUsar() const;

    int32_t estado = REPOSO;
    int32_t mascaraInterruptores = kMascaraBase;
    uint8_t hecho = 0;
    Bicho* objetivo = nullptr;

private:
    void Limpia();
    void Empieza(Bicho* interruptor, bool corriendo);
    void Avisa();
};

// Acts on an object that the unit's description lists in "TOKENSACTUASOBRE": the walk or turn and
// event 46 on arrival. OnEvento always answers false.
class AUActuarSobre : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2 };
    enum : int32_t { V_ACTUA_SOBRE = 341 };
    static constexpr int32_t kEventoActuar = 46;
    // More saved objects than this is a damaged save.
    static constexpr int32_t kMaxObjetos = 256;

    ~AUActuarSobre() override {
        if (cargada) Limpia();
    }
    // The tokens of the list "TOKENSACTUASOBRE", each cut to 31 characters.
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return 98; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // Each token found in the world becomes an object; the others are dropped.
    void PostInit() override;
    // The base fields, estado, the target by name, the count of objects and each by name. A
    // state out of range, a count the stream cannot hold or a name that finds nothing fails the
    // load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    std::vector<std::array<char, 32>> tokensActuaSobre;
    std::vector<Bicho*> objetosActuaSobre;
    Bicho* objetivo = nullptr;

private:
    void Limpia();
    void Empieza(Bicho* b, bool corriendo);
    bool Buceando() const;
};

// Walks to another character (or to what a tied one is inside or on) and sends it event 235.
class AUInteractuar : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, GIRANDO = 2 };
    enum : int32_t { V_INTERACTUA = 297 };
    static constexpr int32_t kEventoInteractuar = 235;
    // A character held by an examination, a theft or a network player.
    static constexpr uint32_t kFlagBloqueado = 0x2000000;
    static constexpr uint32_t kCautivoAtado = 0x20;

    ~AUInteractuar() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 86; }
    // The base fields, estado and the target by name; a state out of range or a cut block fails
    // the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    static bool TestObjetivo(const Bicho* b);

    Bicho* objetivo = nullptr;
    int32_t estado = REPOSO;

private:
    void Limpia();
    void Empieza(Bicho* b, bool corriendo);
};
