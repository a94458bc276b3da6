// Memory block streams.
#include "utils/BufferMemoria.h"

#include "utils/Memoria.h"

#include <cstring>

// Turns one memory block into a stream with a single position that Read and Write both advance.
// Set must come first: it releases the old block, then copies, adopts, allocates or borrows the
// new one, and propio_ records whether Free has to release it. tamano_ is the fixed limit, while
// usado_ is the end of the data, starting at zero in write mode and at n in the others.
int BufferMemoria::Set(int32_t n, void* fuente, int modo) {
    Free();
    if (n < 0) return 1;
    switch (modo) {
        case COPIA:
            if (!fuente && n > 0) return 1;
            datos_ = static_cast<uint8_t*>(AllocMemoria(size_t(n)));
            if (datos_ && n > 0) std::memcpy(datos_, fuente, size_t(n));
            propio_ = true;
            usado_ = n;
            break;
        case TOMA:
            datos_ = static_cast<uint8_t*>(fuente);
            propio_ = true;
            usado_ = n;
            break;
        case ESCRITURA:
            datos_ = static_cast<uint8_t*>(AllocMemoria(size_t(n)));
            propio_ = true;
            usado_ = 0;
            break;
        case PRESTADO:
            datos_ = static_cast<uint8_t*>(fuente);
            propio_ = false;
            usado_ = n;
            break;
        default: return 1;
    }
    if (!datos_) {
        propio_ = false;
        usado_ = 0;
        return 1;
    }
    tamano_ = n;
    posicion_ = 0;
    return 0;
}

void BufferMemoria::Free() {
    if (propio_) FreeMemoria(datos_);
    datos_ = nullptr;
    propio_ = false;
    tamano_ = posicion_ = usado_ = 0;
}

const void* BufferMemoria::Read(int32_t n) {
    if (!datos_ || n < 0) return nullptr;
    int32_t resto = tamano_ - posicion_;
    if (n == 0) {
        // The search stops at the size limit, and the length includes the terminator: the text AB
        // advances the position by 3.
        const void* cero = std::memchr(datos_ + posicion_, 0, size_t(resto));
        if (!cero) return nullptr;
        n = int32_t(static_cast<const uint8_t*>(cero) - (datos_ + posicion_)) + 1;
    } else if (n > resto) {
        return nullptr;
    }
    // The result points into the block itself, so it must not be used after Set or Free.
    const uint8_t* p = datos_ + posicion_;
    posicion_ += n;
    return p;
}

int32_t BufferMemoria::Write(const void* fuente, int32_t n) {
    if (!datos_ || !fuente || n < 0) return -1;
    if (n == 0) {
        size_t l = std::strlen(static_cast<const char*>(fuente)) + 1;
        if (l > size_t(tamano_ - posicion_)) return -1;
        n = int32_t(l);
    } else if (n > tamano_ - posicion_) {
        return -1;
    }
    std::memcpy(datos_ + posicion_, fuente, size_t(n));
    posicion_ += n;
    // Writing over existing data does not shrink usado_.
    if (posicion_ > usado_) usado_ = posicion_;
    return posicion_;
}
