// Pushes a character (order 225): the approach, the turn toward it and the push animation, with
// the events that let the pushed character's behaviour react.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUEmpujar : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, GIRANDO = 2, EMPUJANDO = 3 };
    // Sent to the character: the approach starts, it is pushed now, the push is over.
    static constexpr int32_t kEventoAproximacion = 154;
    static constexpr int32_t kEventoEmpujado = 153;
    static constexpr int32_t kEventoFin = 155;

    static int32_t IdAnim();

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    // The push animation cannot be cut by another order.
    bool IsInterrumpible() override { return estado != EMPUJANDO; }
    int32_t GetCodigo() override { return 63; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state and the character by name. A missing character or a state
    // outside 0-3 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    bool Empujable() const;
};
