// The block arena.
#include "utils/ArenaBloques.h"

#include "utils/Memoria.h"

#include <cstring>

namespace {
// Hands out memory by advancing an offset through the current block. bloques_ is a table of block
// pointers that grows by three slots at a time, where a null slot is a block not allocated yet.
// Init must succeed before Alloc returns memory. Reset goes back to the first block, so later
// requests overwrite what was given out before it.
constexpr int32_t kHuecosPorCrecimiento = 3;
}

int ArenaBloques::Init(int32_t cuenta, int32_t tamanoElemento) {
    Free();
    if (cuenta <= 0 || tamanoElemento <= 0 || cuenta > INT32_MAX / tamanoElemento) return 1;
    tamanoBloque_ = cuenta * tamanoElemento;
    bloques_ = static_cast<uint8_t**>(AllocMemoria(sizeof(uint8_t*) * kHuecosPorCrecimiento));
    if (!bloques_) return 1;
    std::memset(bloques_, 0, sizeof(uint8_t*) * kHuecosPorCrecimiento);
    huecos_ = kHuecosPorCrecimiento;
    bloques_[0] = static_cast<uint8_t*>(AllocMemoria(size_t(tamanoBloque_)));
    // listo_ is still false here, so Free would do nothing and the table is released by hand.
    if (!bloques_[0]) {
        FreeMemoria(bloques_);
        bloques_ = nullptr;
        huecos_ = 0;
        return 1;
    }
    listo_ = true;
    Reset();
    return 0;
}

void* ArenaBloques::Alloc(int32_t n) {
    if (!listo_ || n < 0 || n > tamanoBloque_) return nullptr;
    if (usado_ + n <= tamanoBloque_) {
        void* p = actual_ + usado_;
        usado_ += n;
        return p;
    }
    // With 100-byte blocks and 90 bytes used, a request for 20 moves on and leaves the last 10
    // unused until Reset.
    int32_t siguiente = indiceActual_ + 1;
    if (siguiente >= huecos_) {
        size_t viejos = sizeof(uint8_t*) * size_t(huecos_);
        auto* mas = static_cast<uint8_t**>(AllocMemoria(viejos + sizeof(uint8_t*) * kHuecosPorCrecimiento));
        if (!mas) return nullptr;
        std::memcpy(mas, bloques_, viejos);
        std::memset(mas + huecos_, 0, sizeof(uint8_t*) * kHuecosPorCrecimiento);
        FreeMemoria(bloques_);
        bloques_ = mas;
        huecos_ += kHuecosPorCrecimiento;
    }
    if (!bloques_[siguiente]) {
        bloques_[siguiente] = static_cast<uint8_t*>(AllocMemoria(size_t(tamanoBloque_)));
        if (!bloques_[siguiente]) return nullptr;
    }
    // The position changes only once the block exists, so a failed call leaves the current block
    // usable.
    indiceActual_ = siguiente;
    actual_ = bloques_[siguiente];
    usado_ = n;
    return actual_;
}

void ArenaBloques::Reset() {
    if (!listo_) return;
    indiceActual_ = 0;
    usado_ = 0;
    actual_ = bloques_[0];
}

void ArenaBloques::Free() {
    if (!listo_) return;
    for (int32_t i = 0; i < huecos_; i++) FreeMemoria(bloques_[i]);
    FreeMemoria(bloques_);
    bloques_ = nullptr;
    huecos_ = 0;
    actual_ = nullptr;
    indiceActual_ = usado_ = 0;
    listo_ = false;
}

int32_t ArenaBloques::CuentaBloques() const {
    int32_t n = 0;
    for (int32_t i = 0; i < huecos_; i++) n += bloques_[i] ? 1 : 0;
    return n;
}
