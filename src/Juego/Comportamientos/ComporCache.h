// A marker behaviour with no state of its own: it gives its entity's model the options' display
// setting.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class ComporCache : public Compor {
public:
    // Owner's flagsB bit cleared when the marker leaves it.
    static constexpr uint32_t kFlagCache = 0x400;

    ~ComporCache() override { DestroyBase(); }
    // The base, then the options' model setting on the entity.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
};
