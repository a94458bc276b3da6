// Takes a player character onto a lift (order 175), sends the lift up (176) or down (177) while
// the character is aboard and takes it off again (30).
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"

#include <cstdint>

class AUUsarAscensor : public AccionUsuario {
public:
    // estado: idle, walking to the lift, aboard, riding, turning to the lift, halted on the way.
    enum : int32_t { REPOSO = 0, ANDANDO = 1, DENTRO = 2, VIAJANDO = 3, GIRANDO = 4, PARADO = 5 };
    enum : int32_t {
        V_DEJA_DE_IR = 21,
        V_SAL_DE_VEHICULO = 30,
        V_USA_ASCENSOR = 175,
        V_SUBE_ASCENSOR = 176,
        V_BAJA_ASCENSOR = 177,
    };
    enum : int32_t { EV_SUBIR = 27, EV_BAJAR = 28 };
    // The character boards only when it faces the lift within this many degrees.
    static constexpr float kGradosEncarado = 2.0f;

    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // Off the keyboard when aboard an inter-scenario lift; the character stays on the lift.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != DENTRO && estado != VIAJANDO; }
    int32_t GetCodigo() override { return 47; }
    // The base fields, estado and the lift by name. A name that names nothing or a state out of
    // range fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    Bicho* ascensor = nullptr;

private:
    void Limpia();
    void Empieza(const Orden& o);
    void Sube();
    void Sal();
    bool EnInterescenarios() const;
};
