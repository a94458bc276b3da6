// A special volume that holds a motor's owner, as the motor's saved form keeps it: a placed shape
// with its distances and two sector references.
#pragma once

#include <cstdint>

class PoligonoSuelo;
class StreamGrabacion;
class VolColision;

class ZonaForma {
public:
    ZonaForma();
    ~ZonaForma();
    ZonaForma(const ZonaForma&) = delete;
    ZonaForma& operator=(const ZonaForma&) = delete;

    // 52 raw bytes, two polygon references, the shape's class name and its own block; 0, or 1 when
    // a reference, the name or the shape fails.
    int Serializa(int grabar, StreamGrabacion* s);

    uint32_t flags = 0;
    uint8_t colocacion[28] = {};
    float distancias[3] = {1e8f, 1e8f, 1e8f};
    uint32_t palabras[2] = {};
    PoligonoSuelo* sectores[2] = {};
    VolColision* forma = nullptr;
};
