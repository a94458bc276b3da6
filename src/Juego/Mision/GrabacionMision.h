// What the mission's saved blocks share: presence words, counted texts and checked counts.
#pragma once

#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <string>

namespace grabacion_mision {

// Longest text a saved mission block may hold.
inline constexpr int32_t kMaxTexto = 4096;

inline int Falla(StreamGrabacion* s, const char* mensaje) {
    if (!s->HayError()) s->MarcaError(mensaje);
    return 1;
}

// A presence word: written 1 when present; a load only tests for zero. False also on error.
inline bool Presencia(int grabar, bool hay, StreamGrabacion* s) {
    uint32_t p = hay ? 1 : 0;
    s->SerializaUint32(grabar, p);
    return !s->HayError() && p != 0;
}

// A count no larger than the limit and whose records of "bytesCada" still fit in the stream.
bool Cuenta(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada, int32_t maximo);
bool Cuenta(int grabar, StreamGrabacion* s, uint32_t& n, int32_t bytesCada, int32_t maximo);

// A text block: a presence word, then (present) an int32 length counting the terminator and the
// bytes with it. "hay" says whether the text exists.
int SerializaTexto(int grabar, std::string& texto, bool& hay, StreamGrabacion* s);
// The same for a text that always exists (an absent one loads empty).
int SerializaTexto(int grabar, std::string& texto, StreamGrabacion* s);

// Padding bytes: written as zeros, skipped when read.
void Relleno(int grabar, int32_t n, StreamGrabacion* s);

} // namespace grabacion_mision
