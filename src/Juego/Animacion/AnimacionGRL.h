// A flat animation of a world object: its sequences of GRL images, its advance speed, sticker
// height and draw mode, over a library of the mission's GRL cache.
#pragma once

#include "Juego/Animacion/SecuenciaGRL.h"

#include <cstdint>
#include <memory>
#include <string>

class GELibreriaGrafica;

class AnimacionGRL {
public:
    enum : uint32_t {
        DIBUJO_NORMAL = 1,
        DIBUJO_SUSTRACTIVO = 2,
        DIBUJO_BLEND50 = 3,
        DIBUJO_ADITIVO = 5,
        DIBUJO_BITMAPS_FONDO = 0x400
    };

    // The caller keeps the index below the sequence count.
    SecuenciaGRL* GetSecuencia(int32_t i) { return &secuencias[size_t(i)]; }
    int32_t GetNumSecuencias() const { return numSecuencias; }
    void Libera();

    uint8_t cargada = 0;
    float velAvance = 1.0f;
    float alturaPegotes = 0.0f;
    uint32_t modoDibujo = DIBUJO_NORMAL;
    uint8_t curvaAmbiente = 1;
    int32_t numSecuencias = 0;
    std::string nombre;
    std::unique_ptr<SecuenciaGRL[]> secuencias;
    GELibreriaGrafica* libreria = nullptr; // owned by the GRL cache
    std::string nombreLibreria;
};
