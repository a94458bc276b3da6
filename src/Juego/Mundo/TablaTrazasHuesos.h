// Points and segments any code may record while a frame is drawn, for the bone-trace overlay: a
// table of 500 records made when a mission loads, emptied when the world prepares each frame's draw
// and freed when the mission ends.
#pragma once

#include <cstdint>
#include <memory>

struct TrazaHueso {
    float a[3] = {};
    float b[3] = {};
    int32_t tipo = 0;      // 1: a mark at a; else a segment from a to b
    int32_t escenario = 0; // where a mark is shown
    uint8_t color[3] = {255, 255, 255};
};

class TablaTrazasHuesos {
public:
    static constexpr uint32_t kCapacidad = 500;

    // Frees the records, then makes 500 white ones. 0, or 1 when they could not be made (the
    // table then takes nothing).
    static int Init();
    // Copies the record in: 0, or 1 when the table is full (or was not made) or r is null.
    static int Add(const TrazaHueso* r);
    static uint32_t GetNum() { return num; }
    // Record i, or null when i is not below the count.
    static const TrazaHueso* Get(uint32_t i) { return i < num ? &registros[i] : nullptr; }
    static void Clear() { num = 0; }
    static void Free();
    static uint32_t GetCapacidad() { return capacidad; }

private:
    static std::unique_ptr<TrazaHueso[]> registros;
    static uint32_t num, capacidad;
};
