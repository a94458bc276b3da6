// The document arena.
#include "utils/ArenaMsb.h"

#include "utils/Memoria.h"

#include <cstring>
#include <mutex>

namespace {

// Nodes hold pointers and 32-bit words at most.
constexpr size_t kAlineacion = alignof(void*);
// Below the allocator's threshold for mapping memory of its own: freed blocks are reused by the next
// document instead of being faulted in afresh.
constexpr size_t kTamanoMaximoBloque = 64 * 1024;

// Full-size blocks of freed documents are kept for the next ones, up to this much: a document
// parsed after another takes memory already mapped instead of faulting in fresh pages.
constexpr size_t kRetenidoMaximo = 32 * 1024 * 1024;

constexpr size_t Redondea(size_t n) { return (n + kAlineacion - 1) & ~(kAlineacion - 1); }

struct Retenidos {
    std::mutex cerrojo;
    void* primero = nullptr; // each kept block starts with the pointer to the next
    size_t bytes = 0;
};

// Never destroyed: documents of static objects may still be freed at exit.
Retenidos& GetRetenidos() {
    static Retenidos* r = new Retenidos;
    return *r;
}

void* TomaBloque(size_t tamano) {
    if (tamano == kTamanoMaximoBloque) {
        Retenidos& r = GetRetenidos();
        std::lock_guard<std::mutex> l(r.cerrojo);
        if (void* b = r.primero) {
            std::memcpy(&r.primero, b, sizeof(void*));
            r.bytes -= tamano;
            return b;
        }
    }
    return AllocMemoria(tamano);
}

void DevuelveBloque(void* b, size_t tamano) {
    if (tamano == kTamanoMaximoBloque) {
        Retenidos& r = GetRetenidos();
        std::lock_guard<std::mutex> l(r.cerrojo);
        if (r.bytes + tamano <= kRetenidoMaximo) {
            std::memcpy(b, &r.primero, sizeof(void*));
            r.primero = b;
            r.bytes += tamano;
            return;
        }
    }
    FreeMemoria(b);
}

} // namespace

void* ArenaMsb::Alloc(size_t n) {
    // Keep the next request aligned: texts leave the free pointer anywhere.
    const size_t ajuste = size_t(-reinterpret_cast<uintptr_t>(libre_)) & (kAlineacion - 1);
    if (ajuste <= queda_) {
        libre_ += ajuste;
        queda_ -= ajuste;
    }
    return Bytes(n ? n : 1);
}

void* ArenaMsb::Bytes(size_t n) {
    if (n > queda_) {
        // A new block: at least the request, growing to a ceiling.
        const size_t cabecera = Redondea(sizeof(Bloque));
        size_t tamano = siguiente_;
        if (siguiente_ < kTamanoMaximoBloque) siguiente_ *= 2;
        if (tamano < n + cabecera) tamano = n + cabecera;
        auto* b = static_cast<uint8_t*>(TomaBloque(tamano));
        if (!b) return nullptr;
        auto* bloque = reinterpret_cast<Bloque*>(b);
        bloque->anterior = ultimo_;
        bloque->tamano = tamano;
        ultimo_ = bloque;
        libre_ = b + cabecera;
        queda_ = tamano - cabecera;
    }
    void* p = libre_;
    libre_ += n;
    queda_ -= n;
    return p;
}

char* ArenaMsb::CopiaTextoBloqueNuevo(const char* texto, size_t n) {
    auto* copia = static_cast<char*>(Bytes(n + 1));
    if (!copia) return nullptr;
    std::memcpy(copia, texto, n);
    copia[n] = 0;
    return copia;
}

void ArenaMsb::Free() {
    while (ultimo_) {
        Bloque* anterior = ultimo_->anterior;
        DevuelveBloque(ultimo_, ultimo_->tamano);
        ultimo_ = anterior;
    }
    libre_ = nullptr;
    queda_ = 0;
    siguiente_ = 4 * 1024;
    pares.clear();
    clavesPares.clear();
    nodos.clear();
}
