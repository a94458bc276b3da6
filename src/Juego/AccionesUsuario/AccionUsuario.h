// The user actions, orders that a player character carries out: the shared fields and defaults of
// the family base, the posture change and the use of a dummy.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class ComporUsuario;
class Dummy;
class EstadoInterfazUnidad;
class NodoMsb;
class StreamGrabacion;
struct Orden;

// Reasons handed to Terminar.
enum : int32_t {
    TERMINA_MUERTE = 0,    // hit with no life left
    TERMINA_ORDEN = 1,     // a new order replaces the action
    TERMINA_TELEPORTE = 2, // the character is placed elsewhere (order type 26)
    TERMINA_ORDEN_ALT = 3, // a new order of value 1 replaces it
    TERMINA_PROPIA = 4,    // the action ends itself, or a message-started action replaces it
};

// The base of the user actions. The unit creates one object per class its description names,
// starts it by order or message, runs it while IsActiva answers true and ends it with Terminar.
class AccionUsuario {
public:
    AccionUsuario() = default;
    AccionUsuario(const AccionUsuario&) = delete;
    AccionUsuario& operator=(const AccionUsuario&) = delete;
    virtual ~AccionUsuario() { ReleaseB(); }

    virtual void Release() { ReleaseB(); }
    // Loaded, without owner; 0. Subclasses read their animation ids and settings.
    virtual int Init(NodoMsb* definicion);
    // 1 (and no owner) when either is null.
    virtual int SetBicho(Bicho* b, ComporUsuario* c);
    virtual int ClearBicho() {
        ClearBichoB();
        return 0;
    }
    virtual int Update() {
        LimpiaMarca();
        return 0;
    }
    // Whether the action took the order.
    virtual bool OnEvento(const Orden&) { return false; }
    // Message 5, an impact (parametro: a MensajeImpacto for the call): ends the action with reason
    // 0 when no life would be left, applies it through the unit and raises the hit mark; true.
    // Any other message: false.
    virtual bool OnMensaje(int32_t codigo, intptr_t parametro);
    virtual void IniciaOrden(const Orden&) {}
    virtual void IniciaPorMensaje(int32_t, intptr_t) {}
    virtual void Terminar(int32_t) {}
    virtual bool IsActiva() { return true; }
    virtual bool IsInterrumpible() { return true; }
    // A run order ends this non-interruptible action.
    virtual bool CedeACarrera() { return false; }
    // The action keeps running when the character is placed elsewhere.
    virtual bool SigueTrasTeleporte() { return false; }
    virtual void OnTeleporta() {}
    virtual void MarcaObjetivo(Bicho* b, int32_t tipoSeleccion);
    virtual int32_t GetCodigo() { return 0; }
    // Hands a pending portrait gesture to the record, once.
    virtual void AplicaRepresentacion(EstadoInterfazUnidad& e);
    // SerializaDatos; a load then takes the unit from the argument.
    virtual int Serializa(int grabar, StreamGrabacion* s, ComporUsuario* c);
    virtual void PostCargaPartida() {}
    virtual void PostInit() {}
    // The loaded byte and, when set, the owner, the mark, the gesture and its pending byte.
    virtual int SerializaDatos(int grabar, StreamGrabacion* s);
    // Lowers this action's hit mark once the unit's hit is over (state 2).
    virtual void LimpiaMarca();

    void ReleaseB();
    void ClearDatos();
    void ClearBichoB();
    // The character (when given) goes to the interface's selection while the death component has
    // nothing new; the portrait gesture 2 (accepted) or 5 (refused) waits for the record.
    void MarcaOrdenAceptada(Bicho* b, int32_t tipoSeleccion);
    void MarcaOrdenRechazada(Bicho* b, int32_t tipoSeleccion);
    // A stop order on the way: a character in normal posture has its walk aborted (true: the action
    // waits for the stop); in any other posture the action ends (false).
    bool DetieneCamino();

    uint8_t cargada = 0;
    Bicho* bicho = nullptr;
    ComporUsuario* compor = nullptr; // not saved
    uint8_t marcaPuesta = 0;
    int32_t gestoRetrato = 0;
    uint8_t gestoPendiente = 0;

protected:
    // The shared part of the saved form; false on failure (owner and loaded byte then cleared).
    bool SerializaBase(int grabar, StreamGrabacion* s);
    // A target dummy: a presence word, then its owner's name. 1 when the stream fails, the word is
    // not 0 or 1, the name finds nothing or the owner has no dummy (the field then null).
    static int SerializaRefDummy(int grabar, Dummy*& dummy, StreamGrabacion* s);

private:
    void MarcaOrden(Bicho* b, int32_t tipoSeleccion, int32_t gesto);
};

// The drop animation for the character's logical posture: "SOLTAR" standing, "SOLTAR_EN_TIERRA"
// crouched, -1 in any other posture.
int32_t GetAnimSoltarPostura(const Bicho* b);

// Crouches and stands the character: postura is 1 while the movement manager animates the change,
// destino the logical posture last asked for (0 normal, 5 crouched).
class AUCambiarPostura : public AccionUsuario {
public:
    ~AUCambiarPostura() override {
        if (cargada) postura = destino = 0;
    }
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return postura != 0; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    bool IsInterrumpible() override { return true; }
    bool CedeACarrera() override { return true; }
    bool SigueTrasTeleporte() override { return true; }
    int32_t GetCodigo() override { return 33; }
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t postura = 0;
    int32_t destino = 0;

private:
    void SetPostura(int32_t p);
    void Agacha();
    void Levanta();
};

// Walks or runs the character to a point (order 20), stops it (21) or lets the motor move it by the
// pad (22). estado: 0 idle, 1 walking, 2 stopping, 3 pad movement.
class AUGoTo : public AccionUsuario {
public:
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != 0; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 1; }
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = 0;
    uint8_t esperaTick = 0;

private:
    void IrAPunto(const Orden& o);
};

// Sets a wind-up dummy down beside the character and sends it walking to a point (order 282):
// the turn to a free place, "SOLTAR" ("SOLTAR_EN_TIERRA" crouched) and, at its event point, the
// dummy on the ground with event 225. estado: 0 idle, 1 turning, 2 set-down animation.
class AUUsarMuneco : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, GIRANDO = 1, SOLTANDO = 2 };
    enum : int32_t { V_USA_MUNECO = 282 };
    // Sent to the dummy with the address of the destination, which the dummy copies at once.
    static constexpr int32_t kEventoAndar = 225;

    ~AUUsarMuneco() override {
        if (cargada) LimpiaPropios();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // A set-down cut short is finished at once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return false; }
    int32_t GetCodigo() override { return 82; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // Its own members after the shared ones: state, colocado, the dummy and the two positions.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The set-down animation for the posture; -1 when neither standing nor crouched.
    int32_t GetAnimSoltar() const;

    int32_t estado = REPOSO;
    uint8_t colocado = 0;
    Bicho* muneco = nullptr;
    // The free place beside the character, then the destination the order names.
    PosMundo posiciones[2];

private:
    void LimpiaPropios();
    bool Montado() const;
    bool EnMano() const;
    void Suelta();
};
