// Stand-in for the selection and wall volumes until they are built: the volume base and its
// registered classes.
#pragma once

#include "Juego/Registros/ListasClases.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class NodoMsb;

class Esfera {
public:
    virtual ~Esfera() = default;
    // The description's parameters; 0 on success.
    virtual int Load(const NodoMsb*) {
        propio = 1;
        return 0;
    }
    // A cylinder of that radius and height.
    void SetCilindro(float r, float h) {
        propio = 1;
        radio = r;
        altura = h;
    }
    // The owned byte and, when set, the 28-byte state.
    virtual int Serializa(int grabar, StreamGrabacion* s) {
        s->SerializaUint8(grabar, propio);
        if (propio) {
            s->SerializaFloat(grabar, radio);
            s->SerializaFloat(grabar, altura);
            s->SerializaInt32(grabar, sector);
            for (float& v : pos) s->SerializaFloat(grabar, v);
            s->SerializaUint32(grabar, flags);
        }
        return s->HayError() ? 1 : 0;
    }

    uint8_t propio = 0;
    float radio = 0;
    float altura = 0;
    int32_t sector = 0;
    float pos[3] = {};
    uint32_t flags = 0;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Esfera, Clase)
KSTV_CLASES_VOLUMENES(KSTV_X, KSTV_X)
#undef KSTV_X
