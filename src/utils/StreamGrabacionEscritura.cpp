// The writing save stream and the SAVT block writer.
#include "utils/StreamGrabacionEscritura.h"

#include "utils/Fichero.h"
#include "utils/Memoria.h"

#include <cstring>

// Collects a saved game in one heap block that Write fills and enlarges, and that SaveBloque sends
// to a file behind an 8-byte header. usado_ counts the bytes written and capacidad_ the bytes
// allocated. A failed allocation marks the stream, and SaveBloque then refuses to write, so an
// incomplete block does not reach the file.
StreamGrabacionEscritura::StreamGrabacionEscritura(int32_t tamanoInicial, int32_t paso) : paso_(paso) {
    if (tamanoInicial < 0) tamanoInicial = 0;
    inicio_ = static_cast<uint8_t*>(AllocMemoria(size_t(tamanoInicial)));
    if (inicio_) {
        capacidad_ = tamanoInicial;
    } else {
        MarcaError("out of memory for the save block");
    }
}

StreamGrabacionEscritura::~StreamGrabacionEscritura() { FreeMemoria(inicio_); }

void StreamGrabacionEscritura::Write(const void* buffer, int32_t n) {
    if (n <= 0 || !buffer) return;
    if (!inicio_) {
        MarcaError("out of memory for the save block");
        return;
    }
    // The sum is made in 64 bits so that it cannot overflow int32_t.
    if (int64_t(usado_) + n > capacidad_) {
        // Grow by the step, or by enough whole steps past n when the step is smaller.
        int64_t aumento = paso_ > 0 ? paso_ : n;
        // With a step of 100 and n of 250 this adds 300, enough even when the block is already
        // full.
        if (paso_ > 0 && paso_ < n) aumento = int64_t(paso_) * (n / paso_ + 1);
        int64_t nueva = int64_t(capacidad_) + aumento;
        // A size past INT32_MAX is treated like a failed allocation; the old block and its data
        // stay in place.
        uint8_t* bloque = nueva <= INT32_MAX ? static_cast<uint8_t*>(AllocMemoria(size_t(nueva))) : nullptr;
        if (!bloque) {
            MarcaError("out of memory for the save block");
            return;
        }
        if (capacidad_) std::memcpy(bloque, inicio_, size_t(capacidad_));
        FreeMemoria(inicio_);
        inicio_ = bloque;
        capacidad_ = int32_t(nueva);
    }
    std::memcpy(inicio_ + usado_, buffer, size_t(n));
    usado_ += n;
}

int StreamGrabacionEscritura::SaveBloque(Fichero* fichero) {
    if (!fichero || HayError()) return 1;
    // The length is stored lowest byte first: 258 bytes used gives 2, 1, 0, 0.
    const uint8_t cabecera[8] = {'S',
                                 'A',
                                 'V',
                                 'T',
                                 uint8_t(usado_),
                                 uint8_t(uint32_t(usado_) >> 8),
                                 uint8_t(uint32_t(usado_) >> 16),
                                 uint8_t(uint32_t(usado_) >> 24)};
    if (fichero->Write(cabecera, 4) != 4 || fichero->Write(cabecera + 4, 4) != 4) return 1;
    if (usado_ > 0 && fichero->Write(inicio_, usado_) != usado_) return 1;
    return 0;
}
