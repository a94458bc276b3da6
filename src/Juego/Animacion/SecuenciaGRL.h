// One sequence of a GRL animation: its name, loop flag and frames, each a list of library images
// drawn together.
#pragma once

#include "EngineGrafico/GEEfectosSuelo.h"

#include <cstdint>
#include <memory>

class GELibreriaGrafica;
class GETransformacionColor;
class NodoMsb;

class SecuenciaGRL {
public:
    SecuenciaGRL() = default;
    ~SecuenciaGRL() { Libera(); }
    SecuenciaGRL(const SecuenciaGRL&) = delete;
    SecuenciaGRL& operator=(const SecuenciaGRL&) = delete;

    // 0 on success; 1 when the node is null, "FRAMES" is absent or an image is not in the library.
    // With a colour transformation every image found gets two palette rows: plain and through it.
    int Load(const NodoMsb* nodo, GELibreriaGrafica* libreria, const GETransformacionColor* transformacion);
    void Libera();
    // Null when the index is not below the frame count.
    GEListaBitmaps* GetFrame(int32_t i);
    int32_t GetNumFrames() const { return numFrames; }

    uint8_t cargada = 0;
    uint8_t loop = 1;
    char nombre[32] = {};

private:
    int32_t numFrames = 0;
    std::unique_ptr<GEListaBitmaps[]> frames;
};
