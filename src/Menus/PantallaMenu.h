// The base of every menu screen: its owner state and owner kind, keyboard navigation between its
// buttons, centring on the display, opening and closing; the base of the mission-end screens.
#pragma once

#include "Ventanas/V_Ventana.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class EstadoAplicacion;
class GEBitmap;
class V_BotonGrafico;
class V_ListaItems;

// Which kind of state built a screen: it picks the state operation a screen calls.
enum : int32_t {
    DUENO_MENU_PRINCIPAL = 0,
    DUENO_MENU_JUEGO = 1,
    DUENO_MENU_JUEGO_RED = 2,
};

// The design area of the menus, centred on the display.
constexpr int32_t kAnchoDisenoMenu = 640;
constexpr int32_t kAltoDisenoMenu = 480;

// The menu colours (5:6:5).
constexpr int32_t kColorMenuNormal = 0xD634;
constexpr int32_t kColorMenuResaltado = 0xFFFF;

class PantallaMenu : public V_Ventana {
public:
    PantallaMenu() = default;
    ~PantallaMenu() override { PantallaMenu::Free(); }

    void Free() override;

    // One more hook after the window's own; no screen uses it.
    virtual void HookVacio() {}
    // The screen becomes the top window (CentraVentana calls it once the offsets are set).
    virtual void Abre() {}
    // The screen stops being the top window.
    virtual void Cierra() {}
    // Called once by the building state; 0 on success.
    virtual int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r);

    // Appends a child to the keyboard tab order; false when it could not be added.
    bool AddNavegable(V_Ventana* w);
    // Up (38) or down (40) through the tab order, wrapping; the target child takes the focus.
    void Navega(int32_t tecla);
    // The focus to the navigation cursor, or to the first navigable child.
    void EnfocaActual();

    // The owner's services, by owner kind.
    void MuestraPantalla(V_Ventana* pantalla);
    void CargaLibreria(const char* fichero, const char* fondo);
    GEBitmap* BuscaGrafico(const char* nombre);

    // A graphic button, a child of the screen; null when it cannot be made.
    V_BotonGrafico* CreaBotonGrafico();
    // An empty item list with the menus' row height, a child of the screen; null when it cannot be
    // made.
    V_ListaItems* CreaLista();
    // The list taken out of the screen and deleted; null after.
    void BorraLista(V_ListaItems*& lista);

    EstadoAplicacion* dueno = nullptr;
    int32_t tipoDueno = DUENO_MENU_PRINCIPAL;
    ListaEnlazada<V_Ventana*> navegables;
    V_Ventana* cursorNavegacion = nullptr;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

// The base of the mission-end screens: an owner of its own, no navigation.
class PantallaResultado : public PantallaMenu {
public:
    ~PantallaResultado() override { PantallaResultado::Free(); }
    void Free() override;
    // True when the mission-end state is to draw the network status over this screen.
    virtual bool MuestraEstadoRed() { return false; }
    virtual int Init(EstadoAplicacion* duenoResultado);

    EstadoAplicacion* duenoResultado = nullptr;

private:
    using PantallaMenu::Init;
};

// The design size of the menus and the current video mode (640 x 480 without a main window).
void GetModoMenu(int32_t& ancho, int32_t& alto);
// The menus' design size from the options; 640 x 480 without options or with a size not above 0.
void GetDisenoMenu(int32_t& ancho, int32_t& alto);
// Offsets that centre the design area on the mode (negative when it is larger than the mode).
void CalculaCentrado(int32_t anchoModo, int32_t altoModo, int32_t& x, int32_t& y);
void CalculaCentrado(int32_t anchoModo, int32_t altoModo, int32_t anchoDiseno, int32_t altoDiseno, int32_t& x,
                     int32_t& y);
// Clears the frame's input, centres the screen on the display and opens it.
void CentraVentana(PantallaMenu* pantalla);
// Clears the frame's input and closes the screen.
void CierraVentana(PantallaMenu* pantalla);
