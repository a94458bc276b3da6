// The outline of a door: its two points, height, double-leaf and hide-when-inverted words, kept
// in a 60-byte saved block.
#pragma once

#include "Juego/Volumenes/Esfera.h"

class Puertas : public Esfera {
public:
    ~Puertas() override { Puertas::Libera(); }
    void Reset() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    float p1[3] = {};              // P1
    float p2[3] = {};              // P2
    float alturaPuerta = 0;        // ALTURA
    uint32_t doble = 0;            // DOBLE
    uint32_t ocultarInvertido = 0; // OCULTAR_INVERTIDO
    uint32_t reservado[6] = {};    // rest of the 60-byte block
};
