// A head indicator shown over a creature for a fixed number of ticks, taken away early when the
// creature goes down.
#pragma once

#include <cstdint>

class Bicho;

class IndicadorTemporal {
public:
    static constexpr int32_t kNumIndicadores = 6;

    void Init();
    int SetBicho(Bicho* b) {
        bicho = b;
        return 0;
    }
    void Clear() { bicho = nullptr; }
    // Shows indicator "indice" of the table with its ticks; 0 and nothing for an index outside
    // 0..5 or a creature without a behaviour, else SetIndicador's result.
    int Pon(int32_t indice);
    // Removes the indicator now.
    void Para();
    // Once per tick of the owning behaviour.
    void Update();

    int32_t cuenta = 0;
    uint8_t mostrado = 0;
    Bicho* bicho = nullptr;
};
