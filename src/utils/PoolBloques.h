// Fixed-size block pools: list nodes and small records are cut from chunks and recycled LIFO.
#pragma once

#include <cstdint>

class PoolBloques {
public:
    struct Chunk {
        uint8_t* inicio;
        Chunk* siguiente;
    };

    PoolBloques() = default;
    ~PoolBloques() { FreeAll(); }
    PoolBloques(const PoolBloques&) = delete;
    PoolBloques& operator=(const PoolBloques&) = delete;

    // 0 on success, 1 when the first chunk cannot be had. Releases everything first.
    int Init(int32_t tamanoElemento, int32_t elementosPorChunk);
    void* Alloc();
    void Free(void* elemento);
    void FreeUnchecked(void* elemento);
    void FreeAll();
    void Destroy() { FreeAll(); }
    // Gives back every chunk, except the oldest, whose elements are all free.
    void Compact();

    Chunk* FindChunk(const void* direccion) const;
    bool Contains(const void* direccion) const { return FindChunk(direccion) != nullptr; }
    int32_t GetIndiceEnChunk(const Chunk* chunk, const void* direccion) const;

    bool IsIniciado() const { return iniciado_; }
    int32_t GetTamanoElemento() const { return tamanoElemento_; }
    int32_t GetElementosPorChunk() const { return elementosPorChunk_; }
    int32_t CuentaChunks() const;

private:
    bool NuevoChunk();

    bool iniciado_ = false;
    int32_t bytesChunk_ = 0;
    int32_t tamanoElemento_ = 0;
    int32_t elementosPorChunk_ = 0;
    Chunk* chunks_ = nullptr;
    void* libres_ = nullptr;
    Chunk* chunkActual_ = nullptr;
    uint8_t* siguienteLibre_ = nullptr;
};

// The seven global pools, by number 1..7.
enum PoolGlobal {
    POOL_NODOS = 1,
    POOL_VALORES8 = 2,
    POOL_3 = 3,
    POOL_VALORES12 = 4,
    POOL_RUIDOS = 5,
    POOL_6 = 6,
    POOL_7 = 7
};
PoolBloques& GetPoolGlobal(int numero);
bool PoolGlobalIniciado(int numero);

// Initialises the seven pools in order; returns the last pool's result.
int InitPoolsBloques();
void FreePoolsBloques();
void DestruyePoolsBloques();
void CompactaPoolsBloques();
