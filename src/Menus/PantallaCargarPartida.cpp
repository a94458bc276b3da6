// The load-game screen.
#include "Menus/PantallaCargarPartida.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/Perfil.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/SesionJuego.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>

// Lists the current profile's slots and passes the chosen one to the state that owns the screen.
// Init makes the buttons once; Abre gives them graphics and builds the list afresh, and Cierra
// takes both away, so the rows show the profile as it was at opening. Input from buttons, list and
// keys meets in Carga, CargaRapida and Vuelve. These test tipoDueno before casting dueno, because
// the two menu states load and go back through different methods.
ItemCargaPartida::ItemCargaPartida(const char* n, const char* f, const char* h, bool u, int32_t num, GEFuente* fu)
    : nombre(n ? n : ""), fecha(f ? f : ""), hora(h ? h : ""), usado(u), numero(num), fuente(fu) {}

void ItemCargaPartida::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool) {
    DibujaFila(area, x, y, seleccionado, true);
}

// Columns sit at fixed offsets from x: with x = 43 the date starts at 337, the time at 435 and the
// number at 533. One buffer serves all the texts, so each must be drawn before the next is
// formatted.
void ItemCargaPartida::DibujaFila(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool conNombre) {
    if (!fuente) return;
    const char* color = seleccionado ? "\t999" : "\t666";
    char texto[300];
    if (conNombre) {
        // The texts are drawn as data: a name cannot bring colour codes of its own into the format.
        std::snprintf(texto, sizeof texto, "%s%s", color, nombre.c_str());
        DibujaTextoFila(area, *fuente, x, y, 0xFFFF, texto, seleccionado);
    }
    if (usado) {
        std::snprintf(texto, sizeof texto, "%s%s", color, fecha.c_str());
        DibujaTextoFila(area, *fuente, x + 294, y, 0xFFFF, texto, seleccionado);
        std::snprintf(texto, sizeof texto, "%s%s", color, hora.c_str());
        DibujaTextoFila(area, *fuente, x + 392, y, 0xFFFF, texto, seleccionado);
    }
    // The width of 2 pads small numbers: slot 7 gives "[ 7]" and slot 12 gives "[12]".
    std::snprintf(texto, sizeof texto, "[%2d]", int(numero));
    DibujaTextoFila(area, *fuente, x + 490, y, area.GetColor(130, 130, 130), texto, seleccionado);
}

// Does nothing for a screen that was never initialised. The child pointers are only cleared here,
// not deleted, so that none is used after the base has been freed.
void PantallaCargarPartida::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    botonCargar = botonCargaRapida = nullptr;
    lista = nullptr;
}

int PantallaCargarPartida::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                                const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    for (V_BotonGrafico** b : {&botonCargar, &botonCargaRapida}) {
        *b = CreaBotonGrafico();
        if (!*b) return 1;
    }
    return 0;
}

// Removes any earlier list first, so opening twice in a row does not stack two. The new list must
// exist before SetRect, which places only the children that are there.
void PantallaCargarPartida::Abre() {
    QuitaLista();
    lista = CreaLista();
    if (tipoDueno == DUENO_MENU_PRINCIPAL || tipoDueno == DUENO_MENU_JUEGO) {
        CargaLibreria(kLibreria, kFondo);
        botonCargar->SetGrafico(BuscaGrafico("start"));
        botonCargaRapida->SetGrafico(BuscaGrafico("QuickLoad"));
    }
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    const Perfil* perfil = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    if (lista && perfil) {
        const char* libre = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("UNUS") : "UNUS";
        for (int32_t i = 0; i < perfil->GetNumHuecos(); i++) {
            const HuecoPartida* h = perfil->GetHueco(i);
            if (!h) continue;
            // A slot counts as used only when it has a description. Date and time are optional on
            // their own, and the item's constructor turns a null into an empty text.
            const bool usado = h->descripcion.has_value();
            auto* item = new (std::nothrow)
                ItemCargaPartida(usado ? h->descripcion->c_str() : libre, h->fecha ? h->fecha->c_str() : nullptr,
                                 h->hora ? h->hora->c_str() : nullptr, usado, i, GetFuenteListaMenu());
            // The list takes the item over only when AddItem succeeds; a refused one still belongs
            // to this loop and is deleted.
            if (item && !lista->AddItem(item)) delete item;
        }
        lista->UltimaPagina();
    }
    SetEnfocada(nullptr);
}

void PantallaCargarPartida::QuitaLista() { BorraLista(lista); }

// The buttons outlive the closing and lose only their graphics, which Abre looks up again. The
// null checks allow for an Init that stopped before making both.
void PantallaCargarPartida::Cierra() {
    QuitaLista();
    if (botonCargar) botonCargar->SetGrafico(nullptr);
    if (botonCargaRapida) botonCargaRapida->SetGrafico(nullptr);
}

void PantallaCargarPartida::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonCargar) botonCargar->SetPos(offsetX + 231, offsetY + 411);
    if (botonCargaRapida) botonCargaRapida->SetPos(offsetX + 157, offsetY + 329);
    if (lista) lista->SetRect({offsetX + 43, offsetY + 89, 553, 237});
}

// The cast holds because Abre puts only ItemCargaPartida objects in the list. The slot comes from
// the item and not from the row, since Abre skips null slots: if slot 2 is null, row 2 holds slot
// 3. An unused slot is ignored without a message.
void PantallaCargarPartida::Carga() {
    if (!lista || !dueno) return;
    auto* item = static_cast<ItemCargaPartida*>(lista->GetSeleccionado());
    if (!item || !item->usado) return;
    if (tipoDueno == DUENO_MENU_PRINCIPAL)
        static_cast<EstadoMenuPrincipal*>(dueno)->CargaSlot(item->numero);
    else if (tipoDueno == DUENO_MENU_JUEGO)
        static_cast<EstadoMenuJuego*>(dueno)->CierraVentanas(item->numero);
}

void PantallaCargarPartida::CargaRapida() {
    if (!dueno) return;
    if (tipoDueno == DUENO_MENU_PRINCIPAL)
        static_cast<EstadoMenuPrincipal*>(dueno)->CargaRapidaMenu();
    else if (tipoDueno == DUENO_MENU_JUEGO)
        static_cast<EstadoMenuJuego*>(dueno)->CargaRapidaYCierra();
}

void PantallaCargarPartida::Vuelve() {
    if (!dueno) return;
    if (tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCampana);
    else if (tipoDueno == DUENO_MENU_JUEGO)
        MuestraPantalla(static_cast<EstadoMenuJuego*>(dueno)->pantallaInGame);
}

void PantallaCargarPartida::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if (hija == botonCargar && codigo == NOTIF_BOTON_ACTIVADO)
        Carga();
    else if (hija == botonCargaRapida && codigo == NOTIF_BOTON_ACTIVADO)
        CargaRapida();
    else if (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK)
        Carga();
}

// Keys with a modifier are left to others. Enter counts as handled even when Carga finds nothing
// to load.
bool PantallaCargarPartida::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: Carga(); return true;
        case 27: Vuelve(); return true;
        default: return V_ListaItems::MueveConTecla(lista, e.a);
    }
}

void PantallaCargarPartida::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
