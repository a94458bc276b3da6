// The scripted action steps through which a crowd person carries out an order: the family base, the
// map from order types to step kinds and the kind names, and each step class's kind.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class Bicho;
class ComporAliadoScript;
class EstadoInterfazUnidad;
class NodoMsb;
class StreamGrabacion;
struct Orden;

// Reasons handed to Terminar.
enum : int32_t {
    TERMINA_AS_ORDEN = 1,     // replaced by another order
    TERMINA_AS_TELEPORTE = 2, // the owner is being teleported
    TERMINA_AS_PROPIA = 4,    // the step's own end, or the owner left the step mode
};

// An order's point and floor polygon (its first four words), and an entity's place.
PosMundo PosOrdenAS(const Orden& o);
PosMundo PosBichoAS(const Bicho* b);

// Fills the order-type map; start-up calls it once.
void InitTipoAccionScript();
// The step kind (1-9) that takes the order type; 0 for none and for a type outside 0..350.
int32_t GetTipoAccionScript(int32_t tipoOrden);
// The class name of kind 0 to 9 (0 gives the empty text); null outside that range.
const char* GetNombreAccionScript(int32_t tipo);
// The kind of a step class name, letter case aside; 0 for an unknown name or the empty text.
int32_t FindPasoAccion(const char* nombre);

// The base of the steps. The owner creates one step per ACCIONES entry, offers it the orders whose
// kind it answers, starts it with Ejecuta and runs UpdateActiva each tick while IsEjecutando.
class AccionScript {
public:
    AccionScript() = default;
    AccionScript(const AccionScript&) = delete;
    AccionScript& operator=(const AccionScript&) = delete;
    virtual ~AccionScript() { DestroyBase(); }

    // Active and detached; 0. Subclasses clear their fields, call it, then read their node.
    virtual int Init(NodoMsb* nodo);
    virtual void Libera();
    virtual bool IsActiva() const { return activa != 0; }
    // The owner and its behaviour (null when the behaviour is not a crowd person's); 0.
    virtual int SetBicho(Bicho* b);
    virtual void QuitaBicho();
    // Every override begins with ClearOcupado.
    virtual void UpdateActiva() { ClearOcupado(); }
    // Once after the mission's entities exist: resolves the names the step refers to.
    virtual void Update() {}
    // Code 5 (a hit): handed to the owner behaviour once per tick; true. Other codes: false.
    virtual bool Mensaje(int32_t codigo, intptr_t parametro);
    // Whether the order is the step's own (taken, even when ignored in its current state).
    virtual bool ProcesaOrden(const Orden&) { return false; }
    virtual void Ejecuta(const Orden&) {}
    virtual void GanchoVacio(int32_t, int32_t) {}
    // Ends the step at once; reasons TERMINA_AS_*.
    virtual void Terminar(int32_t) {}
    virtual bool IsEjecutando() { return false; }
    virtual bool IsInterrumpible() { return false; }
    // Whether a go-to order ends a step that is not interruptible.
    virtual bool IsInterrumpiblePorGoTo() { return false; }
    // Asks the interface to select the entity (kinds 1 walk, 2 approach, 3 refused, 4 finished),
    // unless the step handed a hit on this tick.
    virtual void SelectBicho(Bicho* b, int32_t tipoSeleccion);
    // Whether the step keeps running while its owner is teleported.
    virtual bool PermiteTeleporta() { return false; }
    virtual int32_t GetTipo() { return 0; }
    // Sets the bits of the interface actions the step offers.
    virtual void AplicaRepresentacion(EstadoInterfazUnidad&) {}
    // The active byte and, when set, the owner, the busy byte and the class's own fields; 0, or 1
    // on failure, an owner name that names no entity included (the step is then inactive).
    virtual int SerializaDatos(int grabar, StreamGrabacion* s);
    // SerializaDatos; a load then takes the owner behaviour from the argument.
    virtual int Serializa(int grabar, StreamGrabacion* s, ComporAliadoScript* c);

    void ClearOcupado() { ocupado = 0; }
    void DestroyBase() { activa = 0; }

    uint8_t activa = 0;
    Bicho* bicho = nullptr;
    ComporAliadoScript* compor = nullptr;
    uint8_t ocupado = 0;

protected:
    // The owner's movement status; idle (3) without an owner behaviour.
    int32_t EstadoMovimiento() const;
    // Whether the owner stands in its NORMAL logical posture.
    bool IsDePie() const;
    // Order 21 while walking: crouched or lower the step ends at once; standing it goes to the
    // stopping state and the walk finishes its current stretch.
    void DetieneAndar(int32_t& estado, int32_t parando);
    // The four-character chunk tag around a step's state.
    static int SerializaEtiquetaAS(int grabar, StreamGrabacion* s);
    // Clears the class's own fields; called before a load.
    virtual void LimpiaPropios() {}
    // The class's own saved fields after the base's; 0, or 1 on failure.
    virtual int SerializaPropios(int, StreamGrabacion*) { return 0; }
};

// A step run by its state word (0 idle): an order starts it as it is offered to it while it runs.
class AccionScriptEstado : public AccionScript {
public:
    void Ejecuta(const Orden& o) override { ProcesaOrden(o); }
    bool IsEjecutando() override { return estado != 0; }
    bool IsInterrumpible() override { return true; }

    int32_t estado = 0;

protected:
    // The state (32-bit, 0 to maximo on load) and an entity reference that must name an entity;
    // 0, or 1 on failure.
    int SerializaEstadoYBicho(int grabar, StreamGrabacion* s, Bicho*& b, int32_t maximo, const char* motivo);
};
