// The selection volume base and the stand-ins of its registered classes not built yet. A volume
// keeps an owned byte and a 28-byte state; derived volumes add their own members after it.
#pragma once

#include "Juego/Registros/ListasClases.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class NodoMsb;

class Esfera {
public:
    Esfera() = default;
    Esfera(const Esfera&) = delete;
    Esfera& operator=(const Esfera&) = delete;
    // The base's destructor body clears the owned byte.
    virtual ~Esfera() { propio = 0; }

    // The description's parameters; 0 on success.
    virtual int Load(const NodoMsb*) {
        propio = 1;
        return 0;
    }
    virtual void Libera() { propio = 0; }
    // Back to an empty state; the owned byte is left to the caller.
    virtual void Reset() {
        radio = altura = 0;
        sector = 0;
        pos[0] = pos[1] = pos[2] = 0;
        flags = 0;
    }
    virtual int32_t GetTipo() const { return 0; }
    virtual void SetParametro(uint32_t) {}
    virtual int32_t GetNumPuntosMuestra() const { return 4; }
    // The base keeps the radius, which is half its size.
    virtual float GetSemiTamano() const { return radio; }
    virtual float GetAlturaCentro() const { return altura * 0.5f; }

    // A cylinder of that radius and height.
    void SetCilindro(float r, float h) {
        propio = 1;
        radio = r;
        altura = h;
    }
    // The owned byte and, when set, the 28-byte state.
    virtual int Serializa(int grabar, StreamGrabacion* s) {
        if (!grabar) Reset();
        return SerializaBase(grabar, s) ? 0 : 1;
    }

    uint8_t propio = 0;
    float radio = 0;
    float altura = 0;
    int32_t sector = 0;
    float pos[3] = {};
    uint32_t flags = 0;

protected:
    // The owned byte and the state; false on a stream failure.
    bool SerializaBase(int grabar, StreamGrabacion* s) {
        if (!s) return false;
        s->SerializaUint8(grabar, propio);
        if (!grabar) propio = propio ? 1 : 0;
        if (propio) {
            s->SerializaFloat(grabar, radio);
            s->SerializaFloat(grabar, altura);
            s->SerializaInt32(grabar, sector);
            for (float& v : pos) s->SerializaFloat(grabar, v);
            s->SerializaUint32(grabar, flags);
        }
        if (s->HayError()) {
            if (!grabar) propio = 0;
            return false;
        }
        return true;
    }
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Esfera, Clase)
KSTV_CLASES_VOLUMENES(KSTV_X, KSTV_X)
#undef KSTV_X
