// Breaks a character's neck from behind (order 191): the walk to the point behind it, the turn to
// its heading, matching its crouch, closing in and one animation shared by both models.
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AURomperCuello : public AccionCuerpoACuerpo {
public:
    enum : int32_t {
        REPOSO = 0,
        ANDANDO = 1,
        GIRANDO = 2,
        LEVANTANDOSE = 3,
        AGACHANDOSE = 4,
        ACERCANDOSE = 5,
        ROMPIENDO = 6,
        PARANDO = 7,
    };
    // How far behind the victim the walk ends.
    static constexpr float kDistanciaDetras = 30.0f;
    static constexpr int32_t kPlantillaCuello = 3;

    enum : int32_t { ANIM_DE_PIE, ANIM_EN_TIERRA };
    static int32_t IdAnim(int32_t cual);

    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    // Once started it cannot be replaced by another order.
    bool IsInterrumpible() override { return false; }
    int32_t GetCodigo() override { return 50; }
    // Shows nothing, not even a gesture.
    void AplicaRepresentacion(EstadoInterfazUnidad&) override {}
    // The base fields, the state, the victim by name and the two flags. A missing victim or a state
    // outside 0-7 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t sujetando = 0;
    uint8_t animEnlazada = 0;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    // The victim is alive and the attacker was not seen last tick.
    bool PuedeSeguir() const;
    void Acercate();
    void Rompe();
};
