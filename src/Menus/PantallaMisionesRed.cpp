// The network mission choice screen.
#include "Menus/PantallaMisionesRed.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Menus/PantallaJugadores.h"
#include "Red/ListaMisionesRed.h"
#include "Red/PartidaRed.h"
#include "Ventanas/V_BotonGrafico.h"

#include <cstdio>
#include <new>

// Lets the host pick a network mission and opens the session for it. Abre refreshes the completion
// marks in g_ListaMisionesRed and builds a filtered list whose items carry their index in that
// table. Empieza hands this index to PartidaRed and, if the session opens, shows the matching
// lobby. The flag ruedaUsada, reset on each opening, gives the first downward wheel movement a
// special step. For a game begun from the command line, Escape asks to quit and the right button
// does not go back.
ItemMisionRed::ItemMisionRed(const char* t, int32_t f, GEFuente* fu) : titulo(t ? t : ""), fila(f), fuente(fu) {}

void ItemMisionRed::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool) {
    if (!fuente) return;
    char texto[300];
    // The colour escape and the space take 5 characters, which leaves 294 for the title; a longer
    // one is cut.
    std::snprintf(texto, sizeof texto, "%s %s", seleccionado ? "\t999" : "\t666", titulo.c_str());
    DibujaTextoFila(area, *fuente, x, y, 0xFFFF, texto, seleccionado);
}

void PantallaMisionesRed::Free() {
    if (!inicializada) return;
    PantallaMenuRed::Free();
    botonStart = nullptr;
    lista = nullptr;
}

int PantallaMisionesRed::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                              const GERectangulo* r) {
    int error = PantallaMenuRed::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    botonStart = CreaBotonGrafico();
    if (!botonStart) return 1;
    return 0;
}

void PantallaMisionesRed::Abre() {
    // Must come before CreaLista, which would otherwise replace the pointer to a list that is
    // still a child.
    QuitaLista();
    lista = CreaLista();
    CargaLibreria(kLibreria, kFondo);
    // Looked up after CargaLibreria, which loads the graphics it searches.
    botonStart->SetGrafico(BuscaGrafico("start"));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (g_ListaMisionesRed) {
        // The marks are brought up to date first, because the loop filters on Completada.
        g_ListaMisionesRed->MarcaCompletadas();
        // A list that could not be made ends the loop at once and leaves the screen empty.
        for (int32_t i = 0; lista && i < g_ListaMisionesRed->GetNumMisiones(); ++i) {
            const MisionRed* m = g_ListaMisionesRed->GetMision(i);
            if (m->Tipo != kMisionRedCooperativa || !m->Completada) continue;
            // The item stores the table index i, not its row: if missions 0 and 2 pass the filter,
            // the second row carries 2. A mission without a title shows its Mis text.
            auto* item =
                new (std::nothrow) ItemMisionRed(m->Titulo ? m->Titulo : m->Mis.c_str(), i, GetFuenteListaMenu());
            if (item && !lista->AddItem(item)) delete item;
        }
    }
    ruedaUsada = false;
}

void PantallaMisionesRed::QuitaLista() { BorraLista(lista); }

void PantallaMisionesRed::Cierra() {
    // The button lets go of the graphic that Abre took from the library, and the next opening
    // looks it up again.
    if (botonStart) botonStart->SetGrafico(nullptr);
    QuitaLista();
}

void PantallaMisionesRed::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonStart) botonStart->SetPos(offsetX + 230, offsetY + 405);
    if (lista) lista->SetRect({offsetX + 15, offsetY + 90, 560, 241});
}

void PantallaMisionesRed::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if ((hija == botonStart && codigo == NOTIF_BOTON_ACTIVADO) || (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK))
        Empieza();
}

void PantallaMisionesRed::Empieza() {
    auto* item = lista ? static_cast<ItemMisionRed*>(lista->GetSeleccionado()) : nullptr;
    PartidaRed* p = GetPartida();
    if (!item || !p) return;
    // Copied out at once, because the item belongs to the list and Cierra deletes that list when
    // another screen takes over.
    const int32_t fila = item->fila;
    if (p->DesdeLineaOrdenes) {
        p->AbreSesion(fila);
        // Success is judged by the presence of the queue; without one this screen stays on show.
        if (p->Cola) MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaPartidaRed);
        return;
    }
    // Any result other than 0 keeps this screen open, so another mission can be tried.
    if (p->AbreSesionEx(true, 0, fila) != 0) return;
    const MisionRed* m = g_ListaMisionesRed ? g_ListaMisionesRed->GetMision(fila) : nullptr;
    // The mission's type picks the lobby; a missing table or mission falls to pantallaPartidaRed.
    MuestraPantallaMenu(m && m->Tipo == kMisionRedVersus ? &EstadoMenuPrincipal::pantallaVersus
                                                         : &EstadoMenuPrincipal::pantallaPartidaRed);
}

void PantallaMisionesRed::Vuelve() { MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaSesiones); }

bool PantallaMisionesRed::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: Empieza(); break;
        case 27: {
            const PartidaRed* p = GetPartida();
            if (p && p->DesdeLineaOrdenes)
                ::PideSalir();
            else
                Vuelve();
            break;
        }
        default:
            // An unhandled key returns here, before ruedaUsada is set, so it does not use up the
            // first wheel step.
            if (!V_ListaItems::MueveConTecla(lista, e.a)) return false;
            break;
    }
    // After a handled key the selection may have moved, so the wheel goes back to its normal step.
    ruedaUsada = true;
    return true;
}

void PantallaMisionesRed::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_RUEDA && lista) {
        int32_t filas = e.c / 120;
        if (e.modificadores == MOD_SHIFT) filas *= 8;
        // The first downward turn moves kFilasPrimeraRueda rows, whatever the number of notches
        // and with or without Shift.
        if (filas < 0 && !ruedaUsada) filas = -kFilasPrimeraRueda;
        for (; filas > 0; filas--) lista->SeleccionAnterior();
        for (; filas < 0; filas++) lista->SeleccionSiguiente();
        // Set by any wheel event, so an upward turn, or one too small to move a row, also ends the
        // special first step.
        ruedaUsada = true;
        return;
    }
    if (e.tipo == EVT_DCHO_ABAJO) {
        const PartidaRed* p = GetPartida();
        // From the command line the right button is treated as an ordinary window event below.
        if (!p || !p->DesdeLineaOrdenes) {
            Vuelve();
            return;
        }
    }
    V_Ventana::OnMouse(contexto, e);
}
