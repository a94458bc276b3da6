// Takes a player character to a springboard and dives it headfirst into the water from there:
// the walk, standing up, the turn to the board's heading, the motor's dive and a short wait
// under water before the view centres on the diver.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUTirarseDeCabeza : public AccionUsuario {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        LEVANTANDO = 2,
        GIRANDO = 3,
        TIRANDOSE = 4,
        ASENTANDO = 5,
        PARANDO = 6,
    };
    enum : int32_t { V_DEJA_DE_IR = 21, V_USA_TRAMPOLIN = 135 };
    // Ticks under water before the view centres on the diver.
    static constexpr int32_t kTicksAsentar = 10;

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
    // Once at the board the dive is not cut short.
    bool IsInterrumpible() override { return estado == REPOSO || estado == ANDANDO; }
    int32_t GetCodigo() override { return 32; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the springboard and the settle counter. A state or counter out
    // of range or a missing springboard fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    Bicho* trampolin = nullptr;
    int32_t cuenta = 0;

private:
    void Limpia();
    // Turns first when the board's heading is 5 degrees or more, else dives at once.
    void GiraOTirate();
    void Tirate();
};
