// Gives a character a dose from the held syringe (order 192): the approach, the turn, the
// injection animation by posture and the dose, or the pit trap's own event.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUUsarJeringuilla : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, GIRANDO = 2, INYECTANDO = 3, PARANDO = 4 };
    static constexpr int32_t kEventoDosis = 215;
    static constexpr int32_t kEventoTrampa = 178;
    // The unit's notice about syringes.
    static constexpr int32_t kMensajeJeringuilla = 214;

    int Update() override;
    bool OnEvento(const Orden& o) override;
    // Message 214 is taken with no effect; the others go to the base.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != INYECTANDO; }
    int32_t GetCodigo() override { return 51; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, victim by name and the dose flag. A missing victim or a state
    // outside 0-4 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The injection for the postures now.
    int32_t GetAnimacion() const;
    // The doses left in the held syringe; 0 without one.
    int32_t GetDosis() const;

    int32_t estado = REPOSO;
    uint8_t golpeDado = 0;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    void Inyecta();
};
