// The 3,500-byte block pool.
#include "EngineGrafico/PoolChunk3k.h"

#include "utils/Opciones.h"

#include <new>

namespace {
// Cuts one allocation into equal blocks and tracks the free ones twice: as a stack of pointers,
// and as a flag per block that mirrors stack membership. Pide pops and Libera(bloque) pushes, so
// the last block returned is the next handed out. The global instance is built on first request.
PoolChunk3k* g_pool = nullptr;
} // namespace

bool PoolChunk3k::Init(int32_t bloques) {
    Libera();
    if (bloques <= 0) return false;
    memoria_ = new (std::nothrow) uint8_t[size_t(bloques) * kTamanoBloque];
    pila_ = new (std::nothrow) uint8_t*[size_t(bloques)];
    libre_ = new (std::nothrow) bool[size_t(bloques)];
    // Any of the three allocations may have failed; Libera can delete the null ones and resets the
    // state.
    if (!memoria_ || !pila_ || !libre_) {
        Libera();
        return false;
    }
    // The top of the stack is the first block.
    for (int32_t i = 0; i < bloques; ++i) {
        // With 3 blocks, pila_[2] holds memoria_ itself, and Pide pops that entry first.
        pila_[i] = memoria_ + size_t(bloques - 1 - i) * kTamanoBloque;
        libre_[i] = true;
    }
    capacidad_ = libres_ = bloques;
    iniciado_ = true;
    return true;
}

uint8_t* PoolChunk3k::Pide() {
    if (!iniciado_ || libres_ == 0) return nullptr;
    uint8_t* bloque = pila_[--libres_];
    libre_[size_t(bloque - memoria_) / kTamanoBloque] = false;
    return bloque;
}

void PoolChunk3k::Libera(uint8_t* bloque) {
    if (!iniciado_ || libres_ >= capacidad_ || !bloque) return;
    // Only a block start of this pool's memory goes back on the stack.
    if (bloque < memoria_ || bloque >= memoria_ + size_t(capacidad_) * kTamanoBloque) return;
    // Offset 7000 is block 2; 7001 falls inside a block and is refused.
    const size_t desplazamiento = size_t(bloque - memoria_);
    if (desplazamiento % kTamanoBloque != 0) return;
    bool& libre = libre_[desplazamiento / kTamanoBloque];
    if (libre) return;
    libre = true;
    pila_[libres_++] = bloque;
}

void PoolChunk3k::Libera() {
    delete[] memoria_;
    delete[] pila_;
    delete[] libre_;
    memoria_ = nullptr;
    pila_ = nullptr;
    libre_ = nullptr;
    capacidad_ = libres_ = 0;
    iniciado_ = false;
}

PoolChunk3k* GetPoolChunk3kExistente() { return g_pool; }

PoolChunk3k* GetPoolChunk3k() {
    if (!g_pool) {
        g_pool = new (std::nothrow) PoolChunk3k;
        // If Init fails the object stays, uninitialised: later calls return it without retrying,
        // and its Pide gives null.
        if (g_pool) g_pool->Init(g_Opciones ? g_Opciones->megaCache : 1250);
    }
    return g_pool;
}

void DestruyePoolChunk3k() {
    delete g_pool;
    g_pool = nullptr;
}
