// Dazzles a character with a mirror (order 317): turns toward the target and, when it already faces
// it on the next step, sends it event 250 with the mirror's value. No animation of its own, no gestures.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class AUDeslumbrar : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, GIRANDO = 1 };
    static constexpr int32_t kCodigo = 92;
    static constexpr int32_t kOrdenDeslumbrar = 317;
    static constexpr int32_t kEventoDeslumbrado = 250;
    // The mirror's entity type.
    static constexpr uint32_t kTipoEspejo = 102;
    // Word 12 of the interface record while a mirror is held.
    static constexpr int32_t kPalabraEspejo = 12;
    static constexpr uint32_t kBitEspejo = 0x1000000;

    ~AUDeslumbrar() override;
    void Release() override;
    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    // Only the mirror bit: the action never hands over a portrait gesture.
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state and the target's name. A name that finds nothing or a state out of
    // range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    Bicho* GetObjetivo() const { return static_cast<Bicho*>(objetivoBicho.objetivo); }

    int32_t estado = REPOSO;
    RefSegura objetivoBicho;

private:
    void SetObjetivo(Bicho* b);
    // The target, when the turn is done and a mirror with type data is held.
    void Deslumbra();
};
