// The save-game screen: the selected profile's saved-game slots in a list that always ends with a
// free slot. The save button, Enter or a double click names the chosen slot (a used one only after
// a yes to "CONF"); Enter in the name saves the running game into it, Escape saves nothing. A slot
// whose file cannot be written is named to the player and keeps its old texts. Escape or the
// right button goes back: to the campaign missions screen in the main menu, to the in-game menu in
// a mission.
#pragma once

#include "Menus/PantallaCargarPartida.h"
#include "Menus/PantallaMenu.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class V_BotonGrafico;

// One slot in the list, whose name can be edited: its name, date and time when used; the slot
// number always.
class ItemPartida : public ItemCargaPartida {
public:
    static constexpr int32_t kMaxLongitud = 256;
    static constexpr uint32_t kMaxAncho = 245;

    ItemPartida(const char* nombre, const char* fecha, const char* hora, bool usado, int32_t numero, GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    // The edit starts from the name of a used slot, empty for a free one.
    const char* GetTexto() override { return usado ? nombre.c_str() : ""; }
    int32_t GetMaxLongitud() override { return kMaxLongitud; }
    uint32_t GetMaxAncho() override { return kMaxAncho; }
    void SetTexto(const char* texto) override;
};

class PantallaGrabarPartida : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\save_game.GRL";
    static constexpr const char* kFondo = "savegame";

    ~PantallaGrabarPartida() override { PantallaGrabarPartida::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    bool IsEditando() const { return lista && lista->editado; }

    V_BotonGrafico* botonGrabar = nullptr;
    V_ListaItems* lista = nullptr;

private:
    void Graba();
    void TeclaEdicion(const EventoInput& evento);
    void Vuelve();
    void QuitaLista();
};
