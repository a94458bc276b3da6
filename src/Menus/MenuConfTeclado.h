// The keyboard configuration screen of the main menu: the key groups in a list, each with its
// actions' icons and its letter, the panel of actions by character and the letter bar. A click on
// a group asks for a key; a letter that another group uses is swapped after a yes; anything but a
// letter is refused. A click on an icon of the panel brings its group into the list. The reset
// button brings back the default letters; leaving writes the player's mapping and reloads it.
// The list's scroll bar, its arrows, the wheel over it and the controller's up and down move it;
// the panel has its own bar and arrows, and the wheel elsewhere moves it by one line of icons.
// Resting the pointer on an action's icon shows its help text.
#pragma once

#include "Menus/ConfiguracionTeclas.h"
#include "Menus/PantallaMenu.h"

#include <vector>

class GEBitmap;
class V_BotonGrafico;
class V_DeslizadorV;
class V_VentanaPopUp;

class MenuConfTeclado : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\ConfTeclado.GRL";
    static constexpr const char* kFondo = "Fondo";
    static constexpr uint8_t kSinTecla = 255;
    // The group list's area and the scale its icons are drawn at.
    static constexpr int32_t kXLista = 21, kYLista = 100, kFinXLista = 316, kFinYLista = 420;
    // The character panel: the headers' column, the top, the height shown and the right edge.
    static constexpr int32_t kXCabeceras = 344, kYPanel = 106, kAltoPanel = 215, kFinXPanel = 614;
    static constexpr int32_t kNumCategorias = 10;

    // An icon of the panel: the entry and its place in the panel's grid (its centre, from the
    // first icon column and the panel's top).
    struct IconoPanel {
        int32_t entrada = 0;
        int32_t x = 0, y = 0;
    };
    // A character category of the panel: its header image, taken from the screen's library by
    // its name, and the shown entries that have its owner bit.
    struct CategoriaPanel {
        const char* nombre = "";
        int32_t bit = 0;
        GEBitmap* cabecera = nullptr;
        std::vector<IconoPanel> iconos;
    };

    ~MenuConfTeclado() override { MenuConfTeclado::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t contexto, const EventoInput& evento) override;

    // An action that never shows: its element number is one of the hidden ones.
    static bool IsOculta(int32_t elemento);
    // Shown: usable, with an icon and owners, and not hidden.
    static bool IsMostrada(const EntradaConfTecla& e);
    // The letter of a group: that of its first shown entry; 0 when none.
    uint8_t GetTeclaGrupo(int32_t grupo) const;
    // Starts editing a row of the list: the key question is asked.
    void EditaFila(int32_t fila);
    // The row of the page under a point of the surface, -1 outside the drawn rows.
    int32_t GetFilaEn(int32_t x, int32_t y) const;
    // A point of the surface inside the group list's area.
    static bool IsEnLista(int32_t x, int32_t y);
    // The list's scroll arrow under a point of the surface: -1 up, 1 down, 0 none.
    static int32_t GetFlechaEn(int32_t x, int32_t y);
    // The panel's scroll arrow under a point of the surface: -1 up, 1 down, 0 none.
    static int32_t GetFlechaPanelEn(int32_t x, int32_t y);
    // The entry whose icon of the drawn panel lies under a point of the surface; -1 none.
    int32_t GetIconoPanelEn(int32_t x, int32_t y) const;
    // The entry whose icon of the drawn list rows lies under a point of the surface; -1 none.
    int32_t GetIconoListaEn(int32_t x, int32_t y) const;
    // The help text of an entry; null when it has none.
    const char* GetTextoAyuda(int32_t entrada) const;
    // Lays the panel out again from the entries: its steps, the categories' icons and their places.
    void CalculaPanel();
    // Scrolls the list so that the group's row shows, half a page from the top when it can, and
    // highlights it.
    void MuestraGrupo(int32_t grupo);

    ConfiguracionTeclas datos;
    // Group numbers with at least one shown entry, in group order: the list's rows.
    std::vector<int32_t> filas;
    int32_t numGrupos = 0;
    int32_t grupoEditado = -1;
    uint8_t teclaCapturada = kSinTecla;
    int32_t primeraFila = 0;
    int32_t filaResaltada = -1;
    // Layout of the group list: column step, row height, margins, rows per page.
    int32_t pasoColumna = 0, altoFila = 16, margenIzquierdo = 0, margenSuperior = 0, filasPorPagina = 1;
    V_BotonGrafico* botonReset = nullptr;
    // The list's scroll bar: its value is the first visible row.
    V_DeslizadorV* barraLista = nullptr;
    CategoriaPanel categorias[kNumCategorias];
    // Layout of the panel: icon step, line height, header width and step, the first icon
    // column's x, icons per line and the lowest icon's y.
    int32_t pasoIcono = 1, altoLinea = 10, anchoCabecera = 0, pasoCabecera = 10, xIconos = 0, iconosPorLinea = 1,
            maxYPanel = 0;
    // How far the panel is scrolled down, in pixels; the panel's bar holds it.
    int32_t scrollPanel = 0;
    V_DeslizadorV* barraPanel = nullptr;
    V_VentanaPopUp* popUp = nullptr;

private:
    // Loads the entries (the defaults when asked), numbers the groups and lays out the list.
    void CargaDatos(bool defecto);
    void CalculaLista();
    void DrawPanel(GEAreaDibujo& area);
    void AsignaTecla(int32_t grupo, uint8_t letra);
    void TerminaEdicion();
    void Vuelve();
    void MueveFilas(int32_t delta);
    void MuevePanel(int32_t delta);
    void ActualizaAyuda(int32_t x, int32_t y);
};
