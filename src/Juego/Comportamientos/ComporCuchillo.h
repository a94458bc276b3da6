// The knife item: it types its entity as a knife and marks it a weapon. It reads no keys and
// holds no item data.
#pragma once

#include "Juego/Comportamientos/Compor.h"

class ComporCuchillo : public Compor {
public:
    ~ComporCuchillo() override;
    void Libera() override { activo = 0; }
    void Mensaje(int32_t, intptr_t) override {}
    int Init(NodoMsb* parametros) override;
    // A refused attach is returned and leaves the entity as it was; else the type code 14, no item
    // data and the weapon bit.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override { bicho = nullptr; }
    // Only the frame's block; a load types the owner again.
    int Serializa(int grabar, StreamGrabacion* s) override;

private:
    void Marca(Bicho* dueno);
};
