// The generator: a linear congruential recurrence modulo 2^32 returning 15 bits.
#include "utils/Aleatorio.h"

#include "utils/StreamGrabacion.h"

int Aleatorio::SetSemillaNombre(const char* nombre) {
    inicializado_ = 0;
    uint32_t s = 0x12345678u;
    if (nombre) {
        for (const char* p = nombre; *p; p++) {
            // Characters above 127 count as negative factors.
            int32_t c = int8_t(uint8_t(*p));
            s = ((s * 128u) * uint32_t(c)) ^ 0xBACABEFAu;
        }
    }
    semilla_ = s;
    inicializado_ = 1;
    return 0;
}

int32_t Aleatorio::Next() {
    semilla_ = semilla_ * 214013u + 2531011u;
    return int32_t((semilla_ >> 16) & 0x7FFFu);
}

int32_t Aleatorio::GetRango(int32_t minimo, int32_t maximo) {
    // Every draw takes one value, also from an empty range, so owners stay in step.
    const int64_t valor = Next();
    if (maximo < minimo) return minimo;
    int64_t ancho = int64_t(maximo) - int64_t(minimo) + 1;
    return int32_t(int64_t(minimo) + valor % ancho);
}

int Aleatorio::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) PreparaCarga();
    uint8_t ini = inicializado_ ? 1 : 0;
    s->SerializaUint8(grabar, ini);
    if (!grabar) inicializado_ = ini;
    if (ini) {
        s->SerializaUint32(grabar, semilla_);
        s->SerializaUint32(grabar, extra_);
    }
    return s->HayError() ? 1 : 0;
}
