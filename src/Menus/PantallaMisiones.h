// The mission file list: every .mis file below the install folder's DATA\MISIONES\ folders, and a
// difficulty slider; the start button, Enter or a double click launches the chosen file at the
// slider's difficulty. Escape or the right button goes back to the main menu screen.
#pragma once

#include "Menus/PantallaMenu.h"
#include "Ventanas/V_ListaItems.h"

#include <string>

class GEFuente;
class V_BotonTexto;
class V_Deslizador;

// One mission file: its name without the extension and its folder.
class ItemFicheroMision : public V_ItemLista {
public:
    ItemFicheroMision(const char* nombre, const char* dir, GEFuente* fuente);
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) override;
    const char* GetTexto() override { return nombre.c_str(); }
    GEFuente* GetFuente() override { return fuente; }
    // The row's text after the colour escape: "folder\ name", or the name alone when the two match.
    std::string GetTextoFila() const;

    std::string nombre;
    std::string dir;
    GEFuente* fuente = nullptr;
};

class PantallaMisiones : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\MISSIONS.GRL";
    static constexpr const char* kFondo = "BackGround";
    static constexpr const char* kDirMisiones = "DATA\\MISIONES\\";
    // Longest path the scan builds; a longer one is skipped.
    static constexpr size_t kMaxRuta = 260;

    ~PantallaMisiones() override { PantallaMisiones::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // Fills the list from the install folder's mission folders, folders and files by name.
    void EscaneaMisiones();

    V_BotonTexto* botonStart = nullptr;
    V_Deslizador* dificultad = nullptr;
    V_ListaItems* lista = nullptr;

private:
    void Inicia();
    void Vuelve();
    void QuitaLista();
};
