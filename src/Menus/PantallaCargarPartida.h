// The load-game screen: the selected profile's saved-game slots in a list; the load button, Enter
// or a double click loads the chosen used slot, the quick-load button the quick save. The menus
// close only when the file is there. Escape or the right button goes back: to the campaign
// missions screen in the main menu, to the in-game menu in a mission.
#pragma once

#include "Menus/PantallaMenu.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class V_BotonGrafico;

// One slot in the list: its name, date and time when used; the slot number always.
class ItemCargaPartida : public V_ItemLista {
public:
    ItemCargaPartida(const char* nombre, const char* fecha, const char* hora, bool usado, int32_t numero,
                     GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    const char* GetTexto() override { return nombre.c_str(); }
    GEFuente* GetFuente() override { return fuente; }

    std::string nombre;
    std::string fecha;
    std::string hora;
    bool usado = false;
    int32_t numero = 0;
    GEFuente* fuente = nullptr;

protected:
    // The row: the name (unless it is being edited), date and time when used, the slot number.
    void DibujaFila(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool conNombre);
};

class PantallaCargarPartida : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\LOADSAVE.GRL";
    static constexpr const char* kFondo = "LOADSAVE";

    ~PantallaCargarPartida() override { PantallaCargarPartida::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    V_BotonGrafico* botonCargar = nullptr;
    V_BotonGrafico* botonCargaRapida = nullptr;
    V_ListaItems* lista = nullptr;

private:
    void Carga();
    void CargaRapida();
    void Vuelve();
    void QuitaLista();
};
