// The slingshot item: typed and marked usable, without item data.
#pragma once

#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"

class ComporTirachinas : public Compor {
public:
    static constexpr uint32_t kCategoria = 0x40000;

    ~ComporTirachinas() override;
    // The type code, no item data and the usable bit.
    int SetBicho(Bicho* dueno) override;
    // Clears the usable bit and the owner.
    void QuitaBicho() override;
    void Update() override {}
    // The frame's block alone; a load types its owner again.
    int Serializa(int grabar, StreamGrabacion* s) override;
};
