// The MULTIPLE panel: several player characters selected together. It holds the selection (at most
// ten), runs a group order as its current action (chosen from the make-up of the selection unless
// an item button is armed), gives every order to each selected character, writes the group item
// page with the three condition bars, drives a shared vehicle by keyboard and keeps one tracking
// record per character for the scenario follow.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionNombrada.h"
#include "Pantalla/Interfaz/SubInterfaz.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class NodoMsb;
class OrdenGrupo;

// What the panel last saw of a selected character: the passage it used, its movement marks and
// its scenario.
struct SeguimientoBicho {
    Bicho* bicho = nullptr;
    void* referencia = nullptr;
    uint8_t marcaA = 0, marcaB = 0;
    int32_t escenario = 0;
};

class PanelMultiple : public SubInterfaz {
public:
    static constexpr int32_t kMaxBichos = 10;
    static constexpr int32_t kElementoAtacar = 8, kElementoNoAtacar = 9;

    // Clears the state, takes the child "MULTIPLE" of the interface node and reads its item lists
    // ITEMS_BASICOS and ITEMS (unknown names are skipped); 0 (no page: no items).
    int Init(uint32_t indice, const NodoMsb* interfaz);
    // Appends one group entry per known name of the list.
    int LoadItems(const NodoMsb* lista);
    void RegistraPagina() override;
    // 1 for null; a character already selected is not added twice. Asks for attention when the
    // character does, marks it and checks the keyboard driver; a tracking record is added.
    int AddBicho(Bicho* b);
    // The selection becomes these characters (each added as by AddBicho).
    void PonBichos(const std::vector<Bicho*>& lista);
    // 1 for null or a character not selected.
    int QuitaBicho(Bicho* b);
    bool Contiene(const Bicho* b) const {
        return b && std::find(entradas.begin(), entradas.end(), b) != entradas.end();
    }
    // Names the character for the view focus unless another is named (that one is returned).
    Bicho* SetSeleccion(Bicho* b, int32_t escenario);
    // The named character; a naming whose character left the selection is dropped first.
    Bicho* GetSeleccion();
    // The group order the make-up of the selection asks for; taken when it changes.
    void EligeOrdenGrupo();
    // Whether some selected character carries a firearm kind of its player-unit record.
    bool HayArmado() const;
    // The character that drives by keyboard: the last seated one whose compartment is driven by
    // keys, when every selected character is in the same container; null otherwise.
    Bicho* GetConductor() const;
    OrdenGrupo* GetOrdenGrupo() const { return ordenGrupo; }
    int32_t GetIndiceOrdenGrupo() const { return indiceOrdenGrupo; }
    AccionNombradaB* GetItemArmado() const { return armada; }

    void Libera() override;
    ~PanelMultiple() override;
    void Update() override;
    bool OnRaton(const MensajeRaton& m) override;
    void OnMueve(const MensajeRaton& m) override;
    void OnElemento(int32_t id) override;
    int32_t GetCursor() const override { return cursorAccion; }
    bool IsAplicable(const Bicho* b) const override;
    bool TestObjetivo(const AreaFachada* area) const override;
    bool AceptaClicEnAliado() const override;
    bool PreguntaAccionB() const override { return false; }
    void GetElementos(int32_t& cuenta, ElementoPanel* elementos) override;
    const std::vector<Bicho*>* GetListaBichos() const override { return &entradas; }
    Bicho* GetBicho() const override { return entradas.empty() ? nullptr : entradas.front(); }
    const void* GetListaItems() const override { return &items; }
    // Every selected character gets the order; the teleport goes to one character per container.
    void OnOrden(const Orden& orden, int32_t soltar) override;
    void OnOrdenBicho(const Orden& orden, Bicho* b) override;
    void Show() override;
    void Hide() override;
    void MarcaIndicadores() override;
    void QuitaIndicadores() override;
    void Destella() override;
    // The interface closes the panel: indicators off, selection and tracking emptied, the keyboard
    // given back.
    void Suelta() override;
    void SetModoA(uint8_t m, bool recalcula, const InfoPuntero* info) override;
    void SetModoB(uint8_t m, bool, const InfoPuntero*) override {
        if (m != modoB) modoB = m;
    }
    void SetModoC(uint8_t m, bool recalcula, const InfoPuntero* info) override;
    void RevisaTeclado() override;
    void PurgaMuertos() override;
    // The common block, cursor and group order index, selection, tracking records, 12 bytes of
    // follow state, named character, items, driver, named scenario, candidate and its scenario. A
    // failing part empties the items and tracking records and clears the set byte.
    int Serializa(int grabar, StreamGrabacion* s) override;
    int SerializaItems(int grabar, StreamGrabacion* s);
    // Picks the candidate the view follows: the first tracked character that changed scenario
    // through a lift, a passage or a movement mark; then refreshes every record.
    void SigueEscenario();

    // The selection in the order the characters were added.
    std::vector<Bicho*> entradas;
    std::vector<SeguimientoBicho> seguimientos;
    std::vector<std::unique_ptr<AccionNombradaB>> items;
    AccionNombradaB* armada = nullptr;
    uint8_t seguimientoArmado = 0, retardado = 0;
    int32_t escenarioRetardo = -1, cuentaRetardo = 0;
    int32_t indiceOrdenGrupo = 0;
    OrdenGrupo* ordenGrupo = nullptr;
    // The named character and its scenario; the candidate and its scenario; the keyboard driver.
    Bicho* seleccion = nullptr;
    int32_t escenarioSeleccion = -1;
    Bicho* candidato = nullptr;
    int32_t escenarioCandidato = -1;
    Bicho* conductor = nullptr;

private:
    void Reset();
    void VaciaSeguimientos(const Bicho* b = nullptr);
    void AddSeguimiento(Bicho* b);
    void SueltaArmada();
    void PideCursor(const InfoPuntero* info);
    int FallaCarga(int grabar, StreamGrabacion* s, const char* motivo);
    void GetElementosGrupo(int32_t caso, int32_t& cuenta, ElementoPanel* elementos) const;
};
