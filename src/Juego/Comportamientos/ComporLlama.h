// The flame a flame-thrower puts in front of its carrier: whatever runs into it is burnt when the
// carrier has a free line to it.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporLlama : public Compor {
public:
    static constexpr int32_t kLargoNombre = 32;
    static constexpr int32_t kPlantillaFuego = 13;

    ~ComporLlama() override;
    void Libera() override;
    // "LANZALLAMAS_DUENO": the carrier, looked up by name in the world.
    int Init(NodoMsb* parametros) override;
    // Type code, no item data.
    int SetBicho(Bicho* dueno) override;
    // 38: the entity reported is burnt, with the carrier as source, unless it is the carrier or
    // the line from the carrier to it is blocked.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block and the carrier.
    int Serializa(int grabar, StreamGrabacion* s) override;

    Bicho* origen = nullptr;
};
