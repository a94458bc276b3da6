// The in-game interface's character panel: a MOCHILA panel is its character's token, allied index and character, its
// item entries with the armed one, the batch buttons and its saved block.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionNombrada.h"
#include "Pantalla/Interfaz/SubInterfaz.h"

#include <cstdint>
#include <memory>
#include <vector>

class NodoMsb;

// The weapons a character panel arms: item id, action index and the carried-kinds bit.
struct FilaArmaMochila {
    int32_t idItem;
    int32_t accion;
    int32_t bitLlevado;
};
constexpr int32_t kNumFilasArmasMochila = 14;
extern const FilaArmaMochila TablaArmasMochila[kNumFilasArmasMochila];
// The first (or last) row with the item id; -1 for none.
int32_t GetFilaArmaMochila(int32_t idItem, bool ultima = false);

class PanelMochila : public SubInterfaz {
public:
    // Reads TOKEN from the definition node (at most 40 characters), then the item lists
    // ITEMS_BASICOS and ITEMS; a missing TOKEN or an unknown item name fails.
    int Init(uint32_t indice, const NodoMsb* definicion);
    // Appends an entry for each name of the list; 1 for a name no item table has.
    int LoadItems(const NodoMsb* lista);
    // The page's bars and batch buttons; the first failing registration's result.
    int RegistraBarras();
    void RegistraPagina() override;
    void Libera() override;
    // The batch buttons (131 records, 132 plays or stops), then the armed-entry rule: another
    // element's entry replaces the armed one, and stays armed while its press leaves it pressed.
    // Last, the decoy buttons (16, 17) and the activator buttons (144..148) show their target
    // when it lies off the main viewer.
    void OnElemento(int32_t id) override;
    // A right click on the decoy or activator buttons shows the target wherever it lies.
    void OnElementoSecundario(int32_t indice, int32_t id) override;
    // The target of the decoy or activator button, shown as OnElemento does (forzado: always).
    void MuestraObjetivoElemento(int32_t id, bool forzado);
    // The decoy the held remote names, when set and lying in no entity's contents.
    void MuestraSenuelo(bool forzado);
    // The first placed remote bomb not spent whose number is n (n - 1 when the element's activator
    // state answers usable) is shown.
    void MuestraActivador(int32_t n, int32_t elemento, bool forzado);
    // Unless forced, nothing when the object projects inside the main viewer's rectangle. Else a
    // camera shot of it (the camera's angles, or a clear view searched when it lies in another
    // scenario or its sector refuses them) replaces the panel's running one for 75 ticks.
    void MuestraObjetivo(const Bicho* objeto, bool forzado);
    // The look offsets follow the mouse-look deltas; the camera event's countdown runs; a finished
    // batch leaves playing mode; an armed entry released meanwhile is forgotten.
    void Update() override;
    // With the mouse look on and a player-unit state, the deltas move the look offsets, x kept in
    // [-224, 224] and y in [-79, 39], or x in [0, 256] and y at 0 while the character looks through
    // a passage; otherwise both go back to 0.
    void ActualizaMira(bool miradaActiva, int32_t dx, int32_t dy);
    // Every panel, each tick: the running camera event's countdown; at 0 the event ends.
    void TickEventoCamara() override;
    // Clears the event and its countdown and takes it off the drama manager.
    void FinEventoCamara();
    const void* GetListaItems() const override { return &items; }
    AccionNombrada* GetItemArmado() const { return armada; }
    int32_t GetIndiceComando() const override { return indiceAliado; }
    // The common block, batch mode, character reference, weapon and pistol rows, 36 bytes (allied
    // index, cursor, action word, action index, look x and y, event countdown and id, event byte,
    // three reserved), the items, the stored angles, follow byte, zoom byte, zoom viewer, followed
    // scenario and 12 bytes of delayed focus. A failing part empties and releases the panel.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Count, then each entry's item id and block; the armed word and, when set, the armed item id.
    // A saved id no table row has is skipped; the armed entry is the first with the armed id.
    int SerializaItems(int grabar, StreamGrabacion* s);
    // The fields after the panel base to their initial values (weapon rows -1, no event, the
    // stored angles -1.0, follow armed).
    void Reset();
    // A right-button release is dropped while the character falls, vaults or climbs up; else, when
    // the action ends with the right button, the armed entry is released after the action had it.
    // Any other message goes to the action with the character.
    bool OnRaton(const MensajeRaton& m) override;
    // The order is the local player's; a recording batch keeps it, a playing one drops it; else
    // (soltar set) the armed entry is released and the character is given the order.
    void OnOrden(const Orden& orden, int32_t soltar) override;
    // 1 while the character is out of action, else the cursor the action last gave.
    int32_t GetCursor() const override;
    // The stored turn and tilt, in degrees.
    const float* GetAngulosCamara() const override { return angulos; }
    // The look offsets as binary angles: x x (-0.2) and y x 0.2 degrees.
    int32_t& GetDesvioGiro(int32_t& d) const override;
    int32_t& GetDesvioInclinacion(int32_t& d) const override;
    void SetSeguimiento(uint8_t s) override { seguimientoArmado = s; }
    bool GetSeguimientoForzado() const override { return zoomado != 0; }
    // The armed entry's action, else the default one.
    AccionInterfaz* GetAccion() const override;
    // The default action's index: VAZIRI's walk for VAZIRI; else by the character's container,
    // window, unit record and physical state, with modes A (weapon) and C (act).
    int32_t EligeAccion() const;
    // The weapon action while mode A is held: the last armed weapon's, else the pistol's, when
    // carried and loaded; the walk (diving: the dive) otherwise.
    int32_t AccionArma() const;
    // Whether the weapon of a TablaArmasMochila row can be used now; false for -1.
    bool TieneMunicion(int32_t fila) const;
    // For elements 16, 17 and 144..148: whether a held remote activator can be used, and greyed.
    bool EstadoActivador(int32_t elemento, bool& gris) const;
    // Each entry's button by the character's situation (an unavailable armed entry is released),
    // the condition bars, the life bar and the batch buttons. The array holds kMaxElementos.
    void GetElementos(int32_t& cuenta, ElementoPanel* elementos) override;
    // A changed mode A with no armed entry and recalcula, or a changed mode C with no armed entry
    // (or set with recalcula), takes the default action again and asks it for a cursor.
    void SetModoA(uint8_t m, bool recalcula, const InfoPuntero* info) override;
    void SetModoC(uint8_t m, bool recalcula, const InfoPuntero* info) override;
    void SetModoB(uint8_t m, bool, const InfoPuntero*) override { modoB = m; }
    // Show: visible, the character flashes, takes the keyboard when seated where keys drive (the
    // start order with its container) and, seen in the main viewer, the view angles are kept. Hide:
    // hidden, the keyboard given back (the end order), the angles kept likewise, a burning
    // flame-thrower stopped.
    void Show() override;
    void Hide() override;
    // The character's container, when in one, else the character flashes steadily.
    void Destella() override;
    // The character (when set) gets selection indicator 1, or 0: its circle while shown.
    void MarcaIndicadores() override;
    void QuitaIndicadores() override;
    // The main viewer's turn and tilt in degrees become the stored angles.
    void GuardaAngulosCamara() override;
    // While zoomed (TransicionZoom) or visible (ActivaZoom): the main viewer zooms from 4.0 to 1.0
    // and is kept as the zoom viewer. RestauraZoom only clears the zoomed byte: the viewer keeps
    // its transition.
    void TransicionZoom() override;
    void ActivaZoom() override;
    void RestauraZoom() override;
    // Each tick while keyboard or control B is set: the mapped movement keys become a driving order
    // (only while moving) or, with control B, a diving order that first releases the armed entry.
    void PasoTeclado();
    // The moods of the unit's face and face-event words (a mood the character's face table lacks
    // falls back to 1 and 2) with their sequences, key and delays.
    void GetEstadoCara(EstadoCara& cara) const override;

    int32_t indiceAliado = 0;
    // 0 orders go to the character, 1 the batch records them, 2 the batch plays.
    int32_t modoLote = 0;
    std::vector<std::unique_ptr<AccionNombrada>> items;
    AccionNombrada* armada = nullptr;
    // Rows of TablaArmasMochila: the last armed weapon entry's and the pistol's; -1 for none.
    int32_t filaArma = -1, filaPistola = -1;
    // Saved as the action in use; the action is always chosen again from the armed entry or the
    // default rules.
    int32_t indiceAccion = 0;
    // Look-around offsets, in fifths of a degree.
    int32_t miraX = 0, miraY = 0;
    int32_t cuentaEvento = 0, idEvento = -1;
    uint8_t eventoActivo = 0;
    uint8_t seguimientoArmado = 1, zoomado = 0;
    int32_t visorZoom = -1, escenarioSeguido = 0;
    uint8_t retardado = 0;
    int32_t cuentaRetardo = 0, escenarioRetardo = 0;

    // The delayed focus of a character fallen into water, then the scenario follow.
    void SigueEscenarioMochila();

private:
    void BuscaBicho();
    // Loading: marks the stream with the reason (when given and not yet marked), empties and
    // releases the panel; always 1.
    int FallaCarga(int grabar, StreamGrabacion* s = nullptr, const char* motivo = nullptr);
    // The armed-entry rule of OnElemento.
    void ArmaElemento(int32_t id);
    // Releases the armed entry when pressed and forgets it.
    void SueltaArmada();
    // The default action again; the previous action is disarmed when it changes.
    void ReeligeAccion();
    // Asks the action for a cursor for the pointer record.
    void PideCursor(const InfoPuntero* info);
};
