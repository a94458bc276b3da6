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
    // A right-button release is dropped while the character falls, vaults or climbs up; any other
    // message goes to the action with the character.
    bool OnRaton(const MensajeRaton& m) override;
    // The order is the local player's; a recording batch keeps it, a playing one drops it; else the
    // character is given it.
    void OnOrden(const Orden& orden, int32_t soltar) override;
    AccionInterfaz* GetAccion() const override;
    // The default action's index: the dog's walk for VAZIRI, the walk otherwise. Stand-in: the
    // rules by the character's state and items are not built.
    int32_t EligeAccion() const;

    int32_t indiceAliado = 0;
    // 0 orders go to the character, 1 the batch records them, 2 the batch plays.
    int32_t modoLote = 0;

private:
    void BuscaBicho();
};

class PanelChusma : public SubInterfaz {
public:
    int Init(uint32_t i) { return SubInterfaz::Init(i, nullptr); }
};
