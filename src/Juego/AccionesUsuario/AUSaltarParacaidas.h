// Brings a character in from the air (order 313): the unit's parachute record, the motor's fall
// from 500 above the point and the falling animation, until the motor is done or fails.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUSaltarParacaidas : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, DESCENDIENDO = 1 };
    static constexpr int32_t kCodigo = 90;
    static constexpr int32_t V_VE_A_PUNTO_EN_PARACAIDAS = 313;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // An end from outside stops the animation and the movement only; the descent goes on.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad&) override {}
    // The base fields and the state; a state out of range fails the load (1).
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;

private:
    void Limpia() override { estado = REPOSO; }
};
