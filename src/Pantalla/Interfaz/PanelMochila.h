// Stand-in for the in-game interface's character panels until they are built: a MOCHILA panel is
// its character's token, allied index and character, its item entries with the armed one and the
// batch buttons; the CHUSMA panel is the crowd character's. Both save the common panel block only;
// loading finds the character again by its token.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionNombrada.h"
#include "Pantalla/Interfaz/SubInterfaz.h"

#include <cstdint>
#include <memory>
#include <vector>

class NodoMsb;

class PanelMochila : public SubInterfaz {
public:
    // Reads TOKEN from the definition node (at most 40 characters), then the item lists
    // ITEMS_BASICOS and ITEMS; a missing TOKEN or an unknown item name fails.
    int Init(uint32_t indice, const NodoMsb* definicion);
    // Appends an entry for each name of the list; 1 for a name no item table has.
    int LoadItems(const NodoMsb* lista);
    void Libera() override;
    // The batch buttons (131 records, 132 plays or stops), then the armed-entry rule: another
    // element's entry replaces the armed one, and stays armed while its press leaves it pressed.
    void OnElemento(int32_t id) override;
    // An armed entry released meanwhile is forgotten.
    void Update() override;
    const void* GetListaItems() const override { return &items; }
    AccionNombrada* GetItemArmado() const { return armada; }
    int32_t GetIndiceComando() const override { return indiceAliado; }
    int Serializa(int grabar, StreamGrabacion* s) override;
    // A right-button release is dropped while the character falls, vaults or climbs up; else, when
    // the action ends with the right button, the armed entry is released after the action had it.
    // Any other message goes to the action with the character.
    bool OnRaton(const MensajeRaton& m) override;
    // The order is the local player's; a recording batch keeps it, a playing one drops it; else
    // (soltar set) the armed entry is released and the character is given the order.
    void OnOrden(const Orden& orden, int32_t soltar) override;
    // The armed entry's action, else the default one.
    AccionInterfaz* GetAccion() const override;
    // The default action's index: the dog's walk for VAZIRI, the walk otherwise. Stand-in: the
    // rules by the character's state and items are not built.
    int32_t EligeAccion() const;

    int32_t indiceAliado = 0;
    // 0 orders go to the character, 1 the batch records them, 2 the batch plays.
    int32_t modoLote = 0;
    std::vector<std::unique_ptr<AccionNombrada>> items;
    AccionNombrada* armada = nullptr;

private:
    void BuscaBicho();
    // Releases the armed entry when pressed and forgets it.
    void SueltaArmada();
};

class PanelChusma : public SubInterfaz {
public:
    int Init(uint32_t i) { return SubInterfaz::Init(i, nullptr); }
};
