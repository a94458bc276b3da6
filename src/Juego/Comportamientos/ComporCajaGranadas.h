// A box of grenades standing in the world: typed, marked and shown, with no item data.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporCajaGranadas : public Compor {
public:
    static constexpr uint32_t kTipo = 63;
    static constexpr uint32_t kCategoria = 0x80000;

    ~ComporCajaGranadas() override;
    // The type code, no item data, the category bit, and the model's parts shown.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override { ClearBicho(); }
};
