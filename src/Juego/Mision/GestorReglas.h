// Stand-in for the mission's rules until they are built: it reads no rule, so a mission has none.
// Its saved block is that of an empty rule set; a saved game holding rules cannot be restored.
#pragma once

#include "Juego/Mision/GrabacionMision.h"

#include <cstdint>

class Bicho;
class NodoMsb;

class GestorReglas {
public:
    int Load(const NodoMsb*) {
        cargado = 1;
        return 0;
    }
    void Libera() { cargado = 0; }
    void Resolve() {}
    void Resolve2() {}
    void Update() {}
    void OnEvento(int32_t) {}
    void OnBichoMuerto(Bicho*) {}
    void OnInteraccion(Bicho*, Bicho*) {}
    void OnInteraccion2(Bicho*, Bicho*) {}
    int Serializa(int grabar, StreamGrabacion* s) {
        s->SerializaUint8(grabar, cargado);
        grabacion_mision::Relleno(grabar, 3, s);
        uint32_t n = 0;
        s->SerializaUint32(grabar, n);
        const bool hay = grabacion_mision::Presencia(grabar, false, s);
        if (!grabar && !s->HayError() && (n || hay))
            return grabacion_mision::Falla(s, "saved rules cannot be restored");
        return s->HayError() ? 1 : 0;
    }

    uint8_t cargado = 0;
};
