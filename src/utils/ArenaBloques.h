// A block arena: scratch memory handed out in order from fixed-size blocks and rewound every
// tick; the blocks are kept, so a steady load allocates nothing after the first ticks.
#pragma once

#include <cstdint>

class ArenaBloques {
public:
    ArenaBloques() = default;
    ~ArenaBloques() { Free(); }
    ArenaBloques(const ArenaBloques&) = delete;
    ArenaBloques& operator=(const ArenaBloques&) = delete;

    // Blocks of count × element size bytes; 0 on success, 1 when the first block cannot be had.
    int Init(int32_t cuenta, int32_t tamanoElemento);
    // n bytes from the current block, or from the next one when they do not fit. Null for a
    // request larger than a block, before Init, or when a new block cannot be had.
    void* Alloc(int32_t n);
    void Reset();
    void Free();

    int32_t GetTamanoBloque() const { return tamanoBloque_; }
    // Blocks allocated so far.
    int32_t CuentaBloques() const;

private:
    bool listo_ = false;
    uint8_t** bloques_ = nullptr;
    int32_t huecos_ = 0;
    int32_t indiceActual_ = 0;
    uint8_t* actual_ = nullptr;
    int32_t usado_ = 0;
    int32_t tamanoBloque_ = 0;
};
