// A timed head indicator over a creature: shown for a number of ticks, then taken away; a creature
// that goes down loses it at once.
#pragma once

#include <cstdint>

class Bicho;

class AnimacionTemporal {
public:
    // Indicator codes and tick counts of the six kinds Pon takes.
    static constexpr int32_t kNumTipos = 6;

    int Init() {
        Clear();
        return 0;
    }
    void SetBicho(Bicho* b) { bicho = b; }
    void Clear();
    // Shows the indicator of kind 0..5; another value does nothing.
    void Pon(int32_t tipo);
    void Para();
    void Update();
    bool IsMostrado() const { return mostrado != 0; }

    Bicho* bicho = nullptr;
    uint8_t mostrado = 0;
    int32_t ticks = 0;
};
