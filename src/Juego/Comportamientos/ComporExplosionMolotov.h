// The burning area a fire bottle leaves: it burns whoever moves into it while its volume ticks
// last, and goes once its animation ticks are spent too.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporExplosionMolotov : public Compor {
public:
    // The burning-area bit of the owner's flagsExtra.
    static constexpr uint32_t kBitFuego = 0x100;
    static constexpr int32_t kTamanoEfecto = 9;
    static constexpr int32_t kPlantillaFuego = 13;

    ~ComporExplosionMolotov() override;
    void Libera() override;
    // Both tick counts from the global parameters.
    int Init(NodoMsb* parametros) override;
    // Type code, no item data and the fire bit; the explosion effects at the entity.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Both counts run down; queued for removal once both are spent.
    void Update() override;
    // 38: the entity reported is burnt while volume ticks are left.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, volume ticks, animation ticks.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t ticksVolumen = 0;
    int32_t ticksAnimacion = 0;
};
