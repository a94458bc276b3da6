// Sibling transfers (TRANSFERS_HERMANOS): pairs of entities told of each other once, when the
// mission loads. Nothing is kept: each entity keeps and saves what the event told it.
#pragma once

#include <cstdint>

class NodoMsb;

class TransfersHermanos {
public:
    // The event each entity of a pair receives, with the other as its data.
    static constexpr int32_t kEventoHermano = 77;

    // Each pair whose two token names find entities links them both ways; a pair naming a missing
    // entity is skipped. 1 for a null section, else 0 and active.
    int Load(const NodoMsb* seccion);
    bool IsActivo() const { return activo != 0; }
    int32_t GetNumEnlazados() const { return enlazados; }

private:
    uint8_t activo = 0;
    int32_t enlazados = 0;
};
