// The menu screen base.
#include "Menus/PantallaMenu.h"

#include "Main/EstadoAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaJugadores.h"
#include "Sonido/GestorEventosInput.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_ListaItems.h"
#include "utils/Opciones.h"

#include <new>

// Holds what the menu screens share: a tab order of children, access to the owner state, and
// placement of the 640 x 480 style layout on the display. A screen is built once with Init and
// then shown through CentraVentana, which computes the offsets before calling Abre, and hidden
// through CierraVentana. The owner kind given to Init selects which of three parallel sets of
// owner operations is used for showing screens, loading a library and finding its graphics. With
// no owner those services do nothing.
void PantallaMenu::Free() {
    if (!inicializada) return;
    // The nodes go back while nobody walks the list.
    if (navegables.GetBloqueos() == 0) navegables.Vacia();
    cursorNavegacion = nullptr;
    V_Ventana::Free();
}

int PantallaMenu::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                       const GERectangulo* r) {
    Free();
    dueno = nullptr;
    tipoDueno = DUENO_MENU_PRINCIPAL;
    cursorNavegacion = nullptr;
    offsetX = offsetY = 0;
    // The owner is stored only after the window is ready, so a failed Init leaves dueno null and
    // the owner services inert.
    if (V_Ventana::Init(0, tituloNuevo, r) != 0 || !inicializada) return 1;
    dueno = nuevoDueno;
    tipoDueno = nuevoTipo;
    return 0;
}

bool PantallaMenu::AddNavegable(V_Ventana* w) {
    // The list must not change while an iterator holds it locked.
    if (!w || navegables.GetBloqueos() != 0) return false;
    return navegables.Add(w);
}

// Finds the position of the focused child, or of the one under the mouse, and steps from it. With
// three children, down from position 2 gives 3 and wraps to 0, and up from 0 gives -1 and wraps to
// 2. With no starting child the first one is taken; a starting child outside the list counts as
// position 0, so down goes to 1.
void PantallaMenu::Navega(int32_t codigo) {
    const int32_t n = navegables.GetNumElementos();
    if (n == 0) return;
    V_Ventana* desde = enfocada ? enfocada : bajoRaton;
    int32_t destino = 0;
    if (desde) {
        int32_t i = 0, indice = 0;
        for (IteradorLista<V_Ventana*> it(navegables); !it.IsFin(); it.Next(), ++i) {
            if (it.Get() == desde) {
                indice = i;
                break;
            }
        }
        destino = indice + (codigo == 38 ? -1 : codigo == 40 ? 1 : 0);
    }
    if (destino >= n) destino = 0;
    if (destino < 0) destino = n - 1;
    V_Ventana* objetivo = nullptr;
    int32_t i = 0;
    for (IteradorLista<V_Ventana*> it(navegables); !it.IsFin(); it.Next(), ++i) {
        if (i == destino) {
            objetivo = it.Get();
            break;
        }
    }
    SetEnfocada(objetivo);
    // Remembered so that EnfocaActual can return to this child later.
    cursorNavegacion = objetivo;
}

void PantallaMenu::EnfocaActual() {
    if (navegables.IsVacia()) return;
    // The cursor is used only while it is still in the list; otherwise the first child stands in.
    V_Ventana* w =
        cursorNavegacion && navegables.Contiene(cursorNavegacion) ? cursorNavegacion : navegables.GetPrimero();
    SetEnfocada(w);
}

void PantallaMenu::MuestraPantalla(V_Ventana* pantalla) {
    if (!dueno) return;
    switch (tipoDueno) {
        case DUENO_MENU_PRINCIPAL: dueno->SetVentana(pantalla); break;
        case DUENO_MENU_JUEGO: dueno->SetVentanaC(pantalla); break;
        case DUENO_MENU_JUEGO_RED: dueno->SetVentanaB(pantalla); break;
        default: break;
    }
}

void PantallaMenu::CargaLibreria(const char* fichero, const char* fondo) {
    if (!dueno) return;
    switch (tipoDueno) {
        case DUENO_MENU_PRINCIPAL: dueno->LoadGrl(fichero, fondo); break;
        case DUENO_MENU_JUEGO: dueno->LoadGrlFondoB(fichero, fondo); break;
        case DUENO_MENU_JUEGO_RED: dueno->LoadGrlFondo(fichero, fondo); break;
        default: break;
    }
}

// The cases must stay paired with those of CargaLibreria: a graphic is looked up among those
// loaded for the same owner kind.
GEBitmap* PantallaMenu::BuscaGrafico(const char* nombre) {
    if (!dueno) return nullptr;
    switch (tipoDueno) {
        case DUENO_MENU_PRINCIPAL: return dueno->GetGrafico(nombre);
        case DUENO_MENU_JUEGO: return dueno->GetGraficoFondoB(nombre);
        case DUENO_MENU_JUEGO_RED: return dueno->GetGraficoFondo(nombre);
        default: return nullptr;
    }
}

V_BotonGrafico* PantallaMenu::CreaBotonGrafico() {
    auto* b = new (std::nothrow) V_BotonGrafico;
    if (!b) return nullptr;
    b->Init(false, false);
    AddHija(b);
    return b;
}

V_ListaItems* PantallaMenu::CreaLista() {
    auto* l = new (std::nothrow) V_ListaItems;
    if (!l) return nullptr;
    // The row height comes from the list font helper declared with the players screen, so the
    // lists made here share it.
    l->Init(GetAltoFilaMenu(), nullptr);
    AddHija(l);
    return l;
}

void PantallaMenu::BorraLista(V_ListaItems*& lista) {
    if (!lista) return;
    // Taken out before the delete, so that the screen never holds a pointer to a freed child. The
    // reference parameter then nulls the caller's own member, which makes a second call harmless.
    RemoveHija(lista);
    delete lista;
    lista = nullptr;
}

void PantallaResultado::Free() {
    if (!inicializada) return;
    // Goes straight to the window base, since these screens have no tab order to empty.
    V_Ventana::Free();
}

int PantallaResultado::Init(EstadoAplicacion* nuevoDueno) {
    Free();
    duenoResultado = nullptr;
    if (V_Ventana::Init(0, nullptr, nullptr) != 0 || !inicializada) return 1;
    // This Init fills duenoResultado and not dueno, so the owner services of PantallaMenu do not
    // act through it.
    duenoResultado = nuevoDueno;
    return 0;
}

void GetModoMenu(int32_t& ancho, int32_t& alto) {
    GEModoVideo modo;
    if (g_VentanaPrincipal) g_VentanaPrincipal->GetModoVideo(modo);
    // Each dimension falls back on its own when it is not above 0.
    ancho = modo.ancho > 0 ? modo.ancho : kAnchoDisenoMenu;
    alto = modo.alto > 0 ? modo.alto : kAltoDisenoMenu;
}

void GetDisenoMenu(int32_t& ancho, int32_t& alto) {
    // Here the two sizes are accepted or refused together, so one bad value brings back 640 x 480
    // for both.
    const bool valido = g_Opciones && g_Opciones->anchoMenu > 0 && g_Opciones->altoMenu > 0;
    ancho = valido ? g_Opciones->anchoMenu : kAnchoDisenoMenu;
    alto = valido ? g_Opciones->altoMenu : kAltoDisenoMenu;
}

void CalculaCentrado(int32_t anchoModo, int32_t altoModo, int32_t anchoDiseno, int32_t altoDiseno, int32_t& x,
                     int32_t& y) {
    if (anchoModo == anchoDiseno && altoModo == altoDiseno) {
        x = y = 0;
        return;
    }
    // A 1024 x 768 mode with a 640 x 480 design gives 512 - 320 = 192 and 384 - 240 = 144. A 640 x
    // 480 mode with an 800 x 600 design gives -80 and -60.
    x = anchoModo / 2 - anchoDiseno / 2;
    y = altoModo / 2 - altoDiseno / 2;
}

void CalculaCentrado(int32_t anchoModo, int32_t altoModo, int32_t& x, int32_t& y) {
    CalculaCentrado(anchoModo, altoModo, kAnchoDisenoMenu, kAltoDisenoMenu, x, y);
}

void CentraVentana(PantallaMenu* pantalla) {
    if (g_GestorEventosInput) g_GestorEventosInput->ResetEntrada();
    if (!pantalla) return;
    int32_t ancho = 0, alto = 0;
    GetModoMenu(ancho, alto);
    int32_t anchoDiseno = 0, altoDiseno = 0;
    GetDisenoMenu(anchoDiseno, altoDiseno);
    // Must come before Abre, because screens place their children from these offsets while
    // opening.
    CalculaCentrado(ancho, alto, anchoDiseno, altoDiseno, pantalla->offsetX, pantalla->offsetY);
    pantalla->Abre();
}

void CierraVentana(PantallaMenu* pantalla) {
    if (g_GestorEventosInput) g_GestorEventosInput->ResetEntrada();
    if (pantalla) pantalla->Cierra();
}
