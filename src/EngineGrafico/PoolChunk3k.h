// The process-wide pool of 3,500-byte blocks from which small 16-bit run-length images take
// their data: one allocation, handed out as a stack.
#pragma once

#include <cstdint>

class PoolChunk3k {
public:
    static constexpr int32_t kTamanoBloque = 3500;

    PoolChunk3k() = default;
    ~PoolChunk3k() { Libera(); }
    PoolChunk3k(const PoolChunk3k&) = delete;
    PoolChunk3k& operator=(const PoolChunk3k&) = delete;

    // Frees a previous pool; 0 blocks leaves it uninitialised. Returns the initialised flag.
    bool Init(int32_t bloques);
    // A free block, or null when none is free or the pool is not initialised. The first block
    // of the memory is the first one handed out.
    uint8_t* Pide();
    // Gives a block back; ignored when the pool is not initialised, is full, does not own it or
    // the block is already free (it would be handed out twice).
    void Libera(uint8_t* bloque);
    // Frees the blocks and the stack; the pool is uninitialised after it.
    void Libera();

    bool IsIniciado() const { return iniciado_; }
    int32_t GetCapacidad() const { return capacidad_; }
    int32_t GetLibres() const { return libres_; }

private:
    bool iniciado_ = false;
    int32_t capacidad_ = 0;
    uint8_t* memoria_ = nullptr;
    uint8_t** pila_ = nullptr;
    bool* libre_ = nullptr; // per block: on the stack
    int32_t libres_ = 0;
};

// The global pool, initialised on first use with the options' "MEGACACHE" block count.
PoolChunk3k* GetPoolChunk3k();
// The global pool when it has been made; never makes one.
PoolChunk3k* GetPoolChunk3kExistente();
// Destroys the global pool; the next GetPoolChunk3k makes a new one.
void DestruyePoolChunk3k();
