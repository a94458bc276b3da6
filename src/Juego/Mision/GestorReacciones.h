// Stand-in for the mission's reactions to noise until they are built: it reads no reaction and
// hears nothing. Its saved block is that of an empty table; one holding reactions cannot be
// restored.
#pragma once

#include "Juego/Mision/GrabacionMision.h"

#include <cstdint>

class NodoMsb;
struct Ruido;

class GestorReacciones {
public:
    int Load(const NodoMsb*) {
        cargado = 1;
        return 0;
    }
    void Libera() { cargado = 0; }
    void OnRuido(const Ruido&) {}
    int Serializa(int grabar, StreamGrabacion* s) {
        s->SerializaUint8(grabar, cargado);
        grabacion_mision::Relleno(grabar, 3, s);
        int32_t n = 0;
        s->SerializaInt32(grabar, n);
        const bool hay = grabacion_mision::Presencia(grabar, false, s);
        s->SerializaInt32(grabar, ultimaAlarma);
        if (!grabar && !s->HayError() && (n || hay))
            return grabacion_mision::Falla(s, "saved reactions cannot be restored");
        return s->HayError() ? 1 : 0;
    }

    uint8_t cargado = 0;
    int32_t ultimaAlarma = -1;
};
