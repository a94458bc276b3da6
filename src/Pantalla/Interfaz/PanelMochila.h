// Stand-in for the in-game interface's character panels until they are built: a MOCHILA panel is
// its character's token, allied index and character; the CHUSMA panel is the crowd character's.
// Both save the common panel block only; loading finds the character again by its token.
#pragma once

#include "Pantalla/Interfaz/SubInterfaz.h"

#include <cstdint>

class NodoMsb;

class PanelMochila : public SubInterfaz {
public:
    // Reads TOKEN from the definition node (at most 40 characters); a missing TOKEN fails.
    int Init(uint32_t indice, const NodoMsb* definicion);
    int32_t GetIndiceComando() const override { return indiceAliado; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t indiceAliado = 0;

private:
    void BuscaBicho();
};

class PanelChusma : public SubInterfaz {
public:
    int Init(uint32_t i) { return SubInterfaz::Init(i, nullptr); }
};
