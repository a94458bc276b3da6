// The players screen: lists the profiles and lets the player choose, create, rename or delete one.
// Choosing one makes it the session's profile and leads on to the campaign missions screen.
#pragma once

#include "Menus/PantallaMenu.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class V_BotonGrafico;
class V_VentanaPopUp;

// One profile in the list: its name (editable) and identifier.
class ItemJugador : public V_ItemLista {
public:
    static constexpr int32_t kMaxLongitud = 256;
    static constexpr uint32_t kMaxAncho = 245;

    ItemJugador(const char* nombre, int32_t id, GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    const char* GetTexto() override { return nombre.c_str(); }
    int32_t GetMaxLongitud() override { return kMaxLongitud; }
    uint32_t GetMaxAncho() override { return kMaxAncho; }
    void SetTexto(const char* texto) override { nombre = texto ? texto : ""; }
    GEFuente* GetFuente() override { return fuente; }

    std::string nombre;
    int32_t id = -1;
    GEFuente* fuente = nullptr;
};

class PantallaJugadores : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\PLAYERS.GRL";

    ~PantallaJugadores() override { PantallaJugadores::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    virtual void Acepta();
    void NuevoJugador(const char* nombre);
    bool IsEditando() const { return lista && lista->editado; }

    V_BotonGrafico* botonAceptar = nullptr;
    V_BotonGrafico* botonBorrar = nullptr;
    V_BotonGrafico* botonNuevo = nullptr;
    V_BotonGrafico* botonEditar = nullptr;
    V_ListaItems* lista = nullptr;
    V_VentanaPopUp* popUp = nullptr;

protected:
    // The list item of a profile.
    virtual ItemJugador* CreaItem(const char* nombre, int32_t id);
    void VuelvePrincipal();

private:
    // The edit ended: with acceptance the profile takes the item's text as its name.
    void TerminaEdicion(bool aceptada);
    void QuitaLista();
};

// The font of the menus' lists and its row height.
GEFuente* GetFuenteListaMenu();
int32_t GetAltoFilaMenu();
// A list row's text with its top at y (the row's top); a selected row in the highlighted style.
void DibujaTextoFila(GEAreaDibujo& area, const GEFuente& fuente, int32_t x, int32_t y, uint16_t color,
                     const char* texto, bool seleccionado);
