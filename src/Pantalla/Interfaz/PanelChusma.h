// The CHUSMA panel: the crowd character the player commands. It arms interface actions (walk, act
// on, post) as its current action, writes its page of single-character items with a life bar before
// each and the empty condition bars, and gives the orders of its actions to its character.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionNombrada.h"
#include "Pantalla/Interfaz/SubInterfaz.h"

#include <cstdint>
#include <memory>
#include <vector>

class NodoMsb;

class PanelChusma : public SubInterfaz {
public:
    // Action table indices of the crowd character's default actions.
    static constexpr int32_t kAccionEscalar = 13, kAccionAndar = 34, kAccionActuarSobre = 35, kAccionApostarse = 38;
    static constexpr int32_t kElementoAgacharse = 6, kElementoLevantarse = 7, kElementoAtacar = 112,
                             kElementoNoAtacar = 113;

    // TOKEN names the panel (a missing TOKEN fails), then the item lists ITEMS_BASICOS and ITEMS
    // (an unknown name fails and releases the panel); 0 on success.
    int Init(uint32_t indice, const NodoMsb* definicion);
    int LoadItems(const NodoMsb* lista);
    // The page's life bar (when the token has a life value) and condition bars.
    int RegistraBarras();
    void RegistraPagina() override;
    // The crowd character: the previous one loses its marks, an armed entry is released, the
    // follow starts from its scenario and the default action is chosen.
    void SetBicho(Bicho* b);
    // Walk (act on with mode C; post with mode A for the standing states), climb on a ladder.
    int32_t EligeAccion();

    void Libera() override;
    ~PanelChusma() override { Libera(); }
    void Update() override;
    bool OnRaton(const MensajeRaton& m) override;
    void OnElemento(int32_t id) override;
    bool IsAplicable(const Bicho* b) const override;
    bool TestObjetivo(const AreaFachada* area) const override;
    bool AceptaClicEnAliado() const override;
    bool PreguntaAccionB() const override;
    // By situation: inactive (no item available), at a window or on foot (a life bar before each
    // item); then the condition bars, empty.
    void GetElementos(int32_t& cuenta, ElementoPanel* elementos) override;
    int32_t GetIndiceComando() const override { return indiceAliado; }
    const void* GetListaItems() const override { return &items; }
    void OnOrden(const Orden& orden, int32_t soltar) override;
    void Show() override;
    void Hide() override;
    void MarcaIndicadores() override;
    void QuitaIndicadores() override;
    void Destella() override;
    void SetModoA(uint8_t m, bool recalcula, const InfoPuntero* info) override;
    void SetModoB(uint8_t m, bool, const InfoPuntero*) override {
        if (m != modoB) modoB = m;
    }
    void SetModoC(uint8_t m, bool recalcula, const InfoPuntero* info) override;
    AccionInterfaz* GetAccion() const override { return accion; }
    AccionNombrada* GetItemArmado() const { return armada; }
    // The common block, character, allied index, cursor, action index, items, followed scenario and
    // follow byte. A failing part empties and releases the panel.
    int Serializa(int grabar, StreamGrabacion* s) override;
    int SerializaItems(int grabar, StreamGrabacion* s);

    std::vector<std::unique_ptr<AccionNombrada>> items;
    AccionNombrada* armada = nullptr;
    int32_t indiceAliado = 0;
    AccionInterfaz* accion = nullptr;
    int32_t indiceAccion = 0;
    int32_t escenarioSeguido = -1;
    uint8_t seguimientoArmado = 0;
    // Set when the page registers a life bar (the crowd token has a life value).
    uint8_t conBarraVida = 0;

private:
    void Reset();
    void SueltaArmada();
    void PideCursor(const InfoPuntero* info);
    int FallaCarga(int grabar, StreamGrabacion* s, const char* motivo);
};
