// The growing text buffer.
#include "utils/BufferTexto.h"

#include "utils/Memoria.h"

#include <cstring>

namespace {
// Appends characters and byte runs to one heap block that is kept zero-terminated. The append
// methods go through Crece, which makes the first block on demand and moves the text to a larger
// one when needed; they then write at longitud_ and put the terminator back. longitud_ leaves the
// terminator out, so it stays below capacidad_ while there is a block.
constexpr int32_t kPaso = 4096;
}

BufferTexto::BufferTexto(BufferTexto&& otro) noexcept
    : datos_(otro.datos_), capacidad_(otro.capacidad_), longitud_(otro.longitud_), propio_(otro.propio_) {
    // The source lets go of the block, or both destructors would free it.
    otro.datos_ = nullptr;
    otro.capacidad_ = otro.longitud_ = 0;
    otro.propio_ = false;
}

BufferTexto& BufferTexto::operator=(BufferTexto&& otro) noexcept {
    if (this != &otro) {
        Free();
        datos_ = otro.datos_;
        capacidad_ = otro.capacidad_;
        longitud_ = otro.longitud_;
        propio_ = otro.propio_;
        otro.datos_ = nullptr;
        otro.capacidad_ = otro.longitud_ = 0;
        otro.propio_ = false;
    }
    return *this;
}

int BufferTexto::Init() {
    Free();
    datos_ = static_cast<char*>(AllocMemoria(kPaso));
    if (!datos_) return 1;
    capacidad_ = kPaso;
    longitud_ = 0;
    datos_[0] = 0;
    propio_ = true;
    return 0;
}

void BufferTexto::Free() {
    if (propio_ && datos_) FreeMemoria(datos_);
    datos_ = nullptr;
    capacidad_ = longitud_ = 0;
    propio_ = false;
}

int BufferTexto::Crece(int32_t bytes) {
    if (bytes < 0) return 1;
    if (!datos_ && Init() != 0) return 1;
    // Strictly less, to keep a byte for the terminator: with capacity 4096 and length 4090, 5 more
    // bytes fit and 6 do not.
    if (int64_t(longitud_) + bytes < capacidad_) return 0;
    // Steps of 4096 bytes, at least doubling, so long texts are not copied over and over.
    int64_t necesario = int64_t(longitud_) + bytes + 1;
    int64_t nueva = int64_t(capacidad_) * 2;
    if (nueva < necesario) nueva = necesario;
    // Rounds up to whole steps: length 4000 plus 5000 bytes needs 9001, more than the doubled
    // 8192, and becomes 12288.
    nueva = (nueva + kPaso - 1) / kPaso * kPaso;
    if (nueva > INT32_MAX - kPaso) return 1;
    char* bloque = static_cast<char*>(AllocMemoria(size_t(nueva)));
    if (!bloque) return 1;
    std::memcpy(bloque, datos_, size_t(longitud_) + 1);
    if (propio_) FreeMemoria(datos_);
    datos_ = bloque;
    capacidad_ = int32_t(nueva);
    propio_ = true;
    return 0;
}

int BufferTexto::AddCaracter(char c) {
    if (Crece(1) != 0) return 1;
    datos_[longitud_++] = c;
    datos_[longitud_] = 0;
    return 0;
}

int BufferTexto::AddBytes(const char* bytes, int32_t n) {
    if (n <= 0) return n < 0;
    if (Crece(n) != 0) return 1;
    std::memcpy(datos_ + longitud_, bytes, size_t(n));
    longitud_ += n;
    datos_[longitud_] = 0;
    return 0;
}

int BufferTexto::AddTexto(const char* texto) {
    if (!texto) return 0;
    size_t n = std::strlen(texto);
    if (n > size_t(INT32_MAX)) return 1;
    return AddBytes(texto, int32_t(n));
}

void BufferTexto::Vacia() {
    longitud_ = 0;
    if (datos_) datos_[0] = 0;
}
