// The save-game screen.
#include "Menus/PantallaGrabarPartida.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/Perfil.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/FicherosDisco.h"
#include "Plataforma/Rutas.h"
#include "Ventanas/EditTexto.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/MensajePantalla.h"
#include "utils/TablaCadenas.h"
#include "utils/Utilidades.h"

#include <cstdio>
#include <new>

namespace {

// Lets the player name a slot and save the running game into it. Abre turns the profile's slots
// into list items that carry the slot number; Graba opens the name field on the chosen one, and
// from then on OnKey sends its events to TeclaEdicion until Enter or Escape closes the field. Only
// Enter goes on to the disk: the slot file is probed first, then the profile's slot data, the
// saved game and the list item are brought up to date. The list is built anew by Abre and removed
// by Cierra.
constexpr int kTamNombreSlot = 260;

// Whether the slot file can be written: its folder takes a new file, and a file already there can
// be opened for writing. Nothing is left behind.
bool SePuedeGrabarSlot(const char* nombre) {
    if (PlataformaEsDirectorio(nombre)) return false;
    const std::string real = PlataformaRutaReal(nombre);
    if (PlataformaExiste(nombre)) {
        // Mode r+b opens the file for writing without truncating it, so an existing save survives
        // the probe; wb would empty it.
        std::FILE* f = std::fopen(real.c_str(), "r+b");
        if (!f) return false;
        std::fclose(f);
    }
    // A writable file says nothing about its folder, so a sibling is created and removed as well:
    // for a slot file X it is X.prueba.
    const std::string prueba = real + ".prueba";
    std::FILE* f = std::fopen(prueba.c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    PlataformaBorraFichero(prueba);
    return true;
}

const char* TextoLibre() { return g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("UNUS") : "UNUS"; }

} // namespace

ItemPartida::ItemPartida(const char* n, const char* f, const char* h, bool u, int32_t num, GEFuente* fu)
    : ItemCargaPartida(n, f, h, u, num, fu) {}

// Naming a free slot marks it as used at once, before anything is on disk, which is why
// TeclaEdicion puts both fields back when the slot cannot be written.
void ItemPartida::SetTexto(const char* texto) {
    nombre = texto ? texto : "";
    usado = true;
}

void ItemPartida::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) {
    // The list draws the edit field over the name while it is edited.
    DibujaFila(area, x, y, seleccionado, !editando);
}

void PantallaGrabarPartida::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    botonGrabar = nullptr;
    lista = nullptr;
}

int PantallaGrabarPartida::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                                const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    botonGrabar = CreaBotonGrafico();
    if (!botonGrabar) return 1;
    return 0;
}

// The list is created before SetRect so that it is placed together with the button, and the
// library is loaded before BuscaGrafico looks for the button's image.
void PantallaGrabarPartida::Abre() {
    QuitaLista();
    lista = CreaLista();
    if (tipoDueno == DUENO_MENU_PRINCIPAL || tipoDueno == DUENO_MENU_JUEGO) {
        CargaLibreria(kLibreria, kFondo);
        botonGrabar->SetGrafico(BuscaGrafico("save"));
    }
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    Perfil* perfil = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    if (lista && perfil) {
        bool ultimoLibre = false;
        for (int32_t i = 0; i < perfil->GetNumHuecos(); i++) {
            const HuecoPartida* h = perfil->GetHueco(i);
            if (!h) continue;
            const bool usado = h->descripcion.has_value();
            // Overwritten for each slot found, so after the loop it describes the last one only; a
            // free slot earlier in the list does not count.
            ultimoLibre = !usado;
            auto* item = new (std::nothrow)
                ItemPartida(usado ? h->descripcion->c_str() : TextoLibre(), h->fecha ? h->fecha->c_str() : nullptr,
                            h->hora ? h->hora->c_str() : nullptr, usado, i, GetFuenteListaMenu());
            if (item && !lista->AddItem(item)) delete item;
        }
        // Every save can go to a new slot: the list always ends with a free one.
        if (!ultimoLibre) {
            // Slots count from 0, so the new number is the count before AddHueco: with slots 0 to
            // 2 used, the item gets 3, and AddHueco gives the profile the slot that Graba later
            // looks up under that number.
            const int32_t numero = perfil->GetNumHuecos();
            auto* item =
                new (std::nothrow) ItemPartida(TextoLibre(), nullptr, nullptr, false, numero, GetFuenteListaMenu());
            if (item && !lista->AddItem(item)) delete item;
            perfil->AddHueco(nullptr, nullptr, nullptr);
        }
        lista->UltimaPagina();
    }
    SetEnfocada(nullptr);
}

void PantallaGrabarPartida::QuitaLista() {
    // An open edit is ended first, while the list and its edited item still exist.
    if (lista) lista->EditaSeleccionado(false, false);
    BorraLista(lista);
}

void PantallaGrabarPartida::Cierra() {
    QuitaLista();
    if (botonGrabar) botonGrabar->SetGrafico(nullptr);
}

void PantallaGrabarPartida::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonGrabar) botonGrabar->SetPos(offsetX + 230, offsetY + 409);
    if (lista) lista->SetRect({offsetX + 61, offsetY + 89, 553, 237});
}

void PantallaGrabarPartida::Graba() {
    if (!lista) return;
    // While a name is being typed, the button acts as Enter: a made-up key event takes the same
    // path as the keyboard, so both save in the same way.
    if (IsEditando()) {
        EventoInput enter;
        enter.tipo = EVT_TECLA_ABAJO;
        enter.a = 13;
        TeclaEdicion(enter);
        return;
    }
    const Perfil* perfil = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    auto* item = static_cast<ItemPartida*>(lista->GetSeleccionado());
    if (!perfil || !item) return;
    const HuecoPartida* h = perfil->GetHueco(item->numero);
    if (!h) return;
    // The profile's description, not the item's flag, decides whether the slot is used. Any answer
    // other than yes stops before the name field opens.
    if (h->descripcion.has_value() &&
        PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, uint32_t(EmpaquetaIdTexto("CONF")), botonGrabar,
                         NOTIF_BOTON_ACTIVADO, 0) != PeticionConfirmacion::RESPUESTA_SI)
        return;
    lista->EditaSeleccionado(true, false);
}

void PantallaGrabarPartida::TeclaEdicion(const EventoInput& e) {
    auto* item = static_cast<ItemPartida*>(lista->editado);
    if (!item) return;
    // Copied before the list handles the key, because accepting the text changes the item's name
    // and used flag through SetTexto.
    const std::string nombreAntes = item->nombre;
    const bool usadoAntes = item->usado;
    const int32_t r = lista->OnKeyEdicion(e);
    // Ordinary keys end here with the field still open. Past this point the edit is over, and the
    // code goes on with the item fetched beforehand, not with editado.
    if (r != EditTexto::RESULTADO_ENTER && r != EditTexto::RESULTADO_ESCAPE) return;
    lista->EditaSeleccionado(false, false);
    if (r == EditTexto::RESULTADO_ESCAPE || !g_SesionJuego) return;
    char fichero[kTamNombreSlot];
    g_SesionJuego->GetNombrePartidaSlot(item->numero, fichero, sizeof fichero);
    if (!SePuedeGrabarSlot(fichero)) {
        // Nothing is saved: the slot keeps what it showed and the profile what it held.
        item->nombre = nombreAntes;
        item->usado = usadoAntes;
        std::fprintf(stderr, "kstv2: the saved game %s cannot be written\n", fichero);
        MuestraAviso(FormatoAviso("NPGE", "No se puede escribir la partida %s"), fichero);
        return;
    }
    char fecha[16];
    char hora[16];
    GetFechaTexto(fecha);
    GetHoraTexto(hora);
    g_SesionJuego->SetHuecoInfo(item->numero, item->nombre.c_str(), fecha, hora);
    g_SesionJuego->GrabaPartidaSlot(item->numero);
    // The row is updated by hand because the list is filled from the profile only in Abre.
    item->usado = true;
    item->fecha = fecha;
    item->hora = hora;
}

void PantallaGrabarPartida::Vuelve() {
    if (!dueno) return;
    if (tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCampana);
    else if (tipoDueno == DUENO_MENU_JUEGO)
        MuestraPantalla(static_cast<EstadoMenuJuego*>(dueno)->pantallaInGame);
}

// A double click during an edit is ignored, whereas the button still reaches Graba, which then
// finishes the edit.
void PantallaGrabarPartida::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if (hija == botonGrabar && codigo == NOTIF_BOTON_ACTIVADO)
        Graba();
    else if (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK && !IsEditando())
        Graba();
}

bool PantallaGrabarPartida::OnKey(int32_t, const EventoInput& e) {
    // An edit takes every event, so Enter and Escape act on the name field and do not start
    // another save or leave the screen.
    if (IsEditando()) {
        TeclaEdicion(e);
        return true;
    }
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: Graba(); return true;
        case 27: Vuelve(); return true;
        default: return V_ListaItems::MueveConTecla(lista, e.a);
    }
}

void PantallaGrabarPartida::OnMouse(int32_t contexto, const EventoInput& e) {
    // The right button leaves the screen only outside an edit; during one it goes to the base
    // window like other mouse events.
    if (e.tipo == EVT_DCHO_ABAJO && !IsEditando()) {
        Vuelve();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
