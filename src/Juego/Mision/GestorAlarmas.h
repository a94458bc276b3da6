// Stand-in for the mission's alarms until they are built: it reads no alarm, so a mission has
// none. Its saved block is that of an empty alarm table; one holding alarms cannot be restored.
#pragma once

#include "Juego/Mision/GrabacionMision.h"

#include <cstdint>

class NodoMsb;

class GestorAlarmas {
public:
    int Load(const NodoMsb*) {
        cargado = 1;
        return 0;
    }
    void Libera() { cargado = 0; }
    int32_t FindAlarma(const char*) const { return -1; }
    void ResolveLuces() {}
    void ResolveLuces2() {}
    void Update() {}
    int Serializa(int grabar, StreamGrabacion* s) {
        s->SerializaUint8(grabar, cargado);
        grabacion_mision::Relleno(grabar, 3, s);
        uint32_t n = 0;
        s->SerializaUint32(grabar, n);
        const bool hay = grabacion_mision::Presencia(grabar, false, s);
        if (!grabar && !s->HayError() && (n || hay))
            return grabacion_mision::Falla(s, "saved alarms cannot be restored");
        return s->HayError() ? 1 : 0;
    }

    uint8_t cargado = 0;
};
