// The small helpers the world's saved game shares between its files.
#pragma once

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

namespace grabacion_mundo {

// Most characters, entes and other elements one saved world may hold.
inline constexpr int32_t kMaxElementos = 100000;

inline int Falla(StreamGrabacion* s, const char* mensaje) {
    s->MarcaError(mensaje);
    return 1;
}

// A saved count within its limit and what the stream still holds; a bad one fails the stream.
inline bool Cuenta(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada, int32_t maximo = kMaxElementos) {
    if (SerializaCuenta(grabar, s, n, bytesCada, maximo)) return true;
    if (!s->HayError()) s->MarcaError("saved count out of range");
    return false;
}

// A presence word: 1 when the object exists, 0 when not; only zero or non-zero matters to a load.
inline bool Presencia(int grabar, bool hay, StreamGrabacion* s) {
    uint32_t p = hay ? 1 : 0;
    s->SerializaUint32(grabar, p);
    return !s->HayError() && p != 0;
}

// The saved form of a list a failed load leaves empty and inactive: a load empties it first (vacia),
// then cuerpo reads or writes it (0, or 1 on failure).
template <class Vacia, class Cuerpo> int SerializaOVacia(int grabar, uint8_t& activo, Vacia vacia, Cuerpo cuerpo) {
    if (!grabar) vacia();
    if (cuerpo() == 0) return 0;
    if (!grabar) {
        vacia();
        activo = 0;
    }
    return 1;
}

inline void Progreso(int32_t fase, int32_t paso, int32_t porcentaje) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->Progreso(fase, paso, porcentaje);
}

} // namespace grabacion_mundo
