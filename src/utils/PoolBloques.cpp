// Block pools and the seven global instances.
#include "utils/PoolBloques.h"

#include "utils/ListaEnlazada.h"
#include "utils/Memoria.h"

#include <algorithm>
#include <cstring>

namespace {

// Serves fixed-size elements by cutting them from larger chunks and threading freed ones into a
// list written inside the elements themselves. Alloc takes the last freed element first, then the
// next uncut place in the current chunk, then a new chunk. Free just pushes onto that list; memory
// goes back through Compact or FreeAll, and FreeAll invalidates the pointers the pool gave out.
// The global pools are started by InitPoolsBloques or on first use by GetPoolGlobal.
PoolBloques g_pools[7];

// Element sizes follow the records each pool serves; the pools that serve nothing keep their
// sizes, rounded up so that every element is aligned for a pointer.
constexpr int32_t TamanoMinimo(size_t t) {
    // With 8-byte pointers 28 becomes 32 and 24 stays 24. The lower bound is there because a free
    // element must hold a link.
    return int32_t((std::max(t, sizeof(void*)) + alignof(void*) - 1) / alignof(void*) * alignof(void*));
}

struct DefinicionPool {
    int32_t tamano;
    int32_t porChunk;
};

// Row i describes pool number i + 1, so the rows must follow the order of the PoolGlobal values.
const DefinicionPool kPools[7] = {
    {TamanoMinimo(sizeof(NodoLista)), 4000},
    {TamanoMinimo(sizeof(NodoValor<8>)), 4000},
    {TamanoMinimo(24), 200},
    {TamanoMinimo(sizeof(NodoValor<12>)), 200},
    {TamanoMinimo(72), 100},
    {TamanoMinimo(56), 100},
    {TamanoMinimo(28), 100},
};

void* LeeEnlace(void* elemento) {
    void* s;
    // Init does not round sizes, so an element may be unaligned for a pointer; memcpy copes with
    // that.
    std::memcpy(&s, elemento, sizeof s);
    return s;
}

void EscribeEnlace(void* elemento, void* s) { std::memcpy(elemento, &s, sizeof s); }

} // namespace

int PoolBloques::Init(int32_t tamanoElemento, int32_t elementosPorChunk) {
    if (iniciado_) FreeAll();
    tamanoElemento_ = std::max<int32_t>(tamanoElemento, int32_t(sizeof(void*)));
    elementosPorChunk_ = std::max<int32_t>(elementosPorChunk, 1);
    // The product is a 32-bit int, so size times count must stay below 2^31.
    bytesChunk_ = tamanoElemento_ * elementosPorChunk_;
    if (!NuevoChunk()) return 1;
    // Set after the first chunk is obtained: when that fails the pool stays unstarted, with no
    // chunks, and Alloc returns null.
    iniciado_ = true;
    return 0;
}

bool PoolBloques::NuevoChunk() {
    Chunk* c = static_cast<Chunk*>(AllocMemoria(sizeof(Chunk)));
    uint8_t* bloque = static_cast<uint8_t*>(AllocMemoria(size_t(bytesChunk_)));
    // One of the two allocations may have succeeded, so both pointers are handed back.
    if (!c || !bloque) {
        FreeMemoria(c);
        FreeMemoria(bloque);
        return false;
    }
    c->inicio = bloque;
    // New chunks go to the head, which keeps the oldest one last; Compact relies on that order.
    c->siguiente = chunks_;
    chunks_ = c;
    chunkActual_ = c;
    siguienteLibre_ = bloque;
    return true;
}

void* PoolBloques::Alloc() {
    if (libres_) {
        void* e = libres_;
        libres_ = LeeEnlace(e);
        return e;
    }
    if (!iniciado_ && !chunks_) return nullptr;
    // A null current chunk means that the newest one has been cut to its end.
    if (!chunkActual_ && !NuevoChunk()) return nullptr;
    void* e = siguienteLibre_;
    siguienteLibre_ += tamanoElemento_;
    // The chunk is retired as soon as no whole element fits. With 3 elements of 16 bytes, the
    // third cut moves the offset to 48, and 48 + 16 > 48. Compact can therefore take a chunk that
    // is not current as fully cut.
    if (siguienteLibre_ + tamanoElemento_ > chunkActual_->inicio + bytesChunk_) {
        chunkActual_ = nullptr;
        siguienteLibre_ = nullptr;
    }
    return e;
}

void PoolBloques::Free(void* elemento) {
    if (elemento) FreeUnchecked(elemento);
}

void PoolBloques::FreeUnchecked(void* elemento) {
    // The link overwrites the first bytes of the element. Nothing checks the pointer: it must come
    // from this pool and not already be free, or the list would be corrupted.
    EscribeEnlace(elemento, libres_);
    libres_ = elemento;
}

// Releases the chunks without regard to elements still in use. Afterwards Alloc returns null until
// Init is called again.
void PoolBloques::FreeAll() {
    while (chunks_) {
        Chunk* s = chunks_->siguiente;
        FreeMemoria(chunks_->inicio);
        FreeMemoria(chunks_);
        chunks_ = s;
    }
    libres_ = nullptr;
    chunkActual_ = nullptr;
    siguienteLibre_ = nullptr;
    iniciado_ = false;
}

PoolBloques::Chunk* PoolBloques::FindChunk(const void* direccion) const {
    if (!iniciado_) return nullptr;
    // Compared as integers, because ordering pointers into separate blocks is not defined by the
    // language.
    auto d = reinterpret_cast<uintptr_t>(direccion);
    for (Chunk* c = chunks_; c; c = c->siguiente) {
        auto inicio = reinterpret_cast<uintptr_t>(c->inicio);
        if (d >= inicio && d < inicio + uintptr_t(bytesChunk_)) return c;
    }
    return nullptr;
}

int32_t PoolBloques::GetIndiceEnChunk(const Chunk* chunk, const void* direccion) const {
    // The division rounds down, so an address inside an element gives that element's index: offset
    // 40 with size 16 gives 2. The address must lie in the given chunk.
    return int32_t((reinterpret_cast<uintptr_t>(direccion) - reinterpret_cast<uintptr_t>(chunk->inicio)) /
                   uintptr_t(tamanoElemento_));
}

int32_t PoolBloques::CuentaChunks() const {
    int32_t n = 0;
    for (Chunk* c = chunks_; c; c = c->siguiente) n++;
    return n;
}

// Sorts the free list by chunk, releases chunks that have nothing in use, and rebuilds the list
// from the rest. Elements in use never move. If the work table cannot be allocated, the pool is
// left as it was.
void PoolBloques::Compact() {
    if (!iniciado_ || !libres_ || !chunks_) return;
    // One row per chunk, newest first; each row gathers its chunk's free elements in a list of
    // its own, linked through the elements as the pool's free list is.
    struct Fila {
        Chunk* chunk;
        void* libres;
        int32_t cuentaLibres;
        bool entero;
    };
    int32_t numFilas = CuentaChunks();
    auto* filas = static_cast<Fila*>(AllocMemoria(sizeof(Fila) * size_t(numFilas)));
    if (!filas) return;
    int32_t i = 0;
    for (Chunk* c = chunks_; c; c = c->siguiente) filas[i++] = {c, nullptr, 0, false};
    // An element that lies in no chunk is dropped.
    for (void* e = libres_; e;) {
        // The next link is read first, because adding the element to its row overwrites it.
        void* s = LeeEnlace(e);
        Chunk* c = FindChunk(e);
        for (int32_t f = 0; f < numFilas; f++) {
            if (filas[f].chunk == c) {
                EscribeEnlace(e, filas[f].libres);
                filas[f].libres = e;
                filas[f].cuentaLibres++;
                break;
            }
        }
        e = s;
    }
    bool alguno = false;
    for (int32_t f = 0; f < numFilas; f++) {
        Fila& fila = filas[f];
        // The current chunk is only partly cut, so its free count is compared with the elements
        // handed out so far: 5 cut and 5 free makes it wholly free, even with room for 100.
        int32_t dados = fila.chunk == chunkActual_ ? int32_t((siguienteLibre_ - fila.chunk->inicio) / tamanoElemento_)
                                                   : elementosPorChunk_;
        fila.entero = fila.cuentaLibres == dados;
        alguno = alguno || fila.entero;
    }
    // The oldest chunk (the last row) stays while the pool is initialised.
    if (alguno) {
        chunks_ = nullptr;
        for (int32_t f = numFilas - 1; f >= 0; f--) {
            Fila& fila = filas[f];
            if (fila.entero && f != numFilas - 1) {
                // Alloc must not go on cutting from a released chunk; with these cleared it asks
                // for a new one.
                if (fila.chunk == chunkActual_) {
                    chunkActual_ = nullptr;
                    siguienteLibre_ = nullptr;
                }
                FreeMemoria(fila.chunk->inicio);
                FreeMemoria(fila.chunk);
                fila.chunk = nullptr;
                continue;
            }
            // Going from oldest to newest and pushing at the head restores the newest-first order.
            fila.chunk->siguiente = chunks_;
            chunks_ = fila.chunk;
        }
    }
    // The free list again, from the kept rows, last row first.
    libres_ = nullptr;
    for (int32_t f = numFilas - 1; f >= 0; f--) {
        // The free elements of a released chunk went with its memory, so their links must not be
        // followed.
        if (!filas[f].chunk) continue;
        for (void* e = filas[f].libres; e;) {
            void* s = LeeEnlace(e);
            // Since the oldest row is pushed first, elements of newer chunks end up nearer the
            // head and are handed out earlier.
            FreeUnchecked(e);
            e = s;
        }
    }
    FreeMemoria(filas);
}

PoolBloques& GetPoolGlobal(int numero) {
    // Numbers out of range are clamped: 0 gives the first pool and 9 the seventh.
    int i = std::clamp(numero, 1, 7) - 1;
    // Code run before start-up (tests, tools) still gets working pools.
    if (!g_pools[i].IsIniciado()) g_pools[i].Init(kPools[i].tamano, kPools[i].porChunk);
    return g_pools[i];
}

bool PoolGlobalIniciado(int numero) { return g_pools[std::clamp(numero, 1, 7) - 1].IsIniciado(); }

int InitPoolsBloques() {
    int r = 0;
    for (int i = 0; i < 7; i++) r = g_pools[i].Init(kPools[i].tamano, kPools[i].porChunk);
    return r;
}

void FreePoolsBloques() {
    for (PoolBloques& p : g_pools) p.Destroy();
}

void DestruyePoolsBloques() {}

void CompactaPoolsBloques() {
    for (PoolBloques& p : g_pools) p.Compact();
}
