// The gas cloud a gas bomb leaves: after a short delay it gasses whoever moves into it, until its
// ticks run out and it goes.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporExplosionGas : public Compor {
public:
    static constexpr int32_t kRetraso = 12;

    ~ComporExplosionGas() override;
    // Gas ticks from the global parameter "TICKS_EXPLOSION_GAS"; the delay.
    int Init(NodoMsb* parametros) override;
    // Type code, no item data, the item bit, and the cloud's smoke at the entity.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // The delay first, then the gas; queued for removal once both are spent.
    void Update() override;
    // 38: the entity reported is gassed (257) while gas is left and the delay is over.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, gas ticks, delay.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t ticksGas = 0;
    int32_t retraso = kRetraso;
};
