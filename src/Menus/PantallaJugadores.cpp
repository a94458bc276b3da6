// The players screen.
#include "Menus/PantallaJugadores.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Ventanas/EditTexto.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_VentanaPopUp.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>

// Lets the user choose, create, rename and delete player profiles, and supplies the font, row
// height and row text drawing for menu lists. The list mirrors g_Perfiles: Abre fills it, and each
// later change is made both to the profiles and to the row, matched by profile id. Acepta stores
// the chosen id in the session and goes on to the campaign screen. While a name is being edited,
// keys go to the field, and TerminaEdicion is where the new name reaches the profile.
GEFuente* GetFuenteListaMenu() { return Fuente12Color ? Fuente12Color : Fuente14; }

int32_t GetAltoFilaMenu() {
    const GEFuente* f = GetFuenteListaMenu();
    const int32_t alto = f ? f->GetAltoTexto("A") : 0;
    // The fallback of 16 covers both a missing font and one that reports no height, so a row
    // height is never zero or negative.
    return alto > 0 ? alto : 16;
}

ItemJugador::ItemJugador(const char* n, int32_t i, GEFuente* f) : nombre(n ? n : ""), id(i), fuente(f) {}

void DibujaTextoFila(GEAreaDibujo& area, const GEFuente& fuente, int32_t x, int32_t y, uint16_t color,
                     const char* texto, bool seleccionado) {
    area.DrawTexto(fuente, x, y + fuente.GetDesplazamientoLinea(), color, texto,
                   seleccionado ? DIBUJO_NORMAL | DIBUJO_BRILLO : DIBUJO_NORMAL);
}

void ItemJugador::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool editando) {
    if (!fuente) return;
    char texto[300];
    // While editing, the name is left out because the edit field takes its place; the id in
    // parentheses is drawn either way, 255 to the right. snprintf cuts a name too long for the
    // buffer.
    if (!editando) {
        std::snprintf(texto, sizeof texto, "%s%s", seleccionado ? "\t999" : "\t666", nombre.c_str());
        DibujaTextoFila(area, *fuente, x, y, 0xFFFF, texto, seleccionado);
    }
    std::snprintf(texto, sizeof texto, "%s(%d)", "\t999", int(id));
    DibujaTextoFila(area, *fuente, x + 255, y, 0xFFFF, texto, false);
}

namespace {

// Ties a button field of the screen to its image and its position relative to the menu's offset.
// The pointer to member lets Init, Abre, Cierra and SetRect handle the four buttons in one loop
// each.
struct ImagenBoton {
    V_BotonGrafico* PantallaJugadores::*boton;
    const char* imagen;
    int32_t x, y;
};

const ImagenBoton kBotonesJugadores[] = {
    {&PantallaJugadores::botonAceptar, "accept", 234, 424},
    {&PantallaJugadores::botonBorrar, "delete", 481, 91},
    {&PantallaJugadores::botonNuevo, "new", 481, 119},
    {&PantallaJugadores::botonEditar, "edit", 481, 149},
};

} // namespace

void PantallaJugadores::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    botonAceptar = botonBorrar = botonNuevo = botonEditar = nullptr;
    lista = nullptr;
    popUp = nullptr;
}

int PantallaJugadores::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                            const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    // A failure here leaves the screen partly built, with the remaining button fields still null;
    // Cierra and SetRect test each button for that reason.
    for (const ImagenBoton& b : kBotonesJugadores) {
        auto* boton = CreaBotonGrafico();
        if (!boton) return 1;
        this->*b.boton = boton;
    }
    popUp = new (std::nothrow) V_VentanaPopUp;
    if (!popUp) return 1;
    popUp->Init("CONFIRMACION", r ? *r : GERectangulo{0, 0, kAnchoDisenoMenu, kAltoDisenoMenu});
    AddHija(popUp);
    return 0;
}

// Any earlier list is removed first, so opening the screen twice does not leave two. The new list
// has to exist before SetRect, which gives it its place.
void PantallaJugadores::Abre() {
    QuitaLista();
    lista = CreaLista();
    CargaLibreria(kLibreria, "PLAYERS");
    for (const ImagenBoton& b : kBotonesJugadores) (this->*b.boton)->SetGrafico(BuscaGrafico(b.imagen));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (lista && g_Perfiles) {
        for (int i = 0; i < g_Perfiles->GetNumPerfiles(); i++) {
            const Perfil* p = g_Perfiles->GetPerfil(i);
            ItemJugador* item = CreaItem(p->nombre.c_str(), p->id);
            // A list that refuses the item does not take it over, so it is deleted here.
            if (item && !lista->AddItem(item)) delete item;
        }
    }
    // No profile is chosen while this screen is open; leaving it without accepting keeps the -1.
    if (g_SesionJuego) g_SesionJuego->idPerfil = -1;
    SetEnfocada(nullptr);
}

void PantallaJugadores::QuitaLista() {
    if (lista) lista->EditaSeleccionado(false, false);
    BorraLista(lista);
}

void PantallaJugadores::Cierra() {
    for (const ImagenBoton& b : kBotonesJugadores)
        if (this->*b.boton) (this->*b.boton)->SetGrafico(nullptr);
    QuitaLista();
}

void PantallaJugadores::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    for (const ImagenBoton& b : kBotonesJugadores)
        if (this->*b.boton) (this->*b.boton)->SetPos(offsetX + b.x, offsetY + b.y);
    if (lista) lista->SetRect({offsetX + 173, offsetY + 86, 292, 241});
}

// The edited item is fetched before the edit is closed, since editado serves only during one. The
// profile is renamed only when the text was accepted; after Escape it keeps its name.
void PantallaJugadores::TerminaEdicion(bool aceptada) {
    if (!lista) return;
    auto* item = static_cast<ItemJugador*>(lista->editado);
    lista->EditaSeleccionado(false, false);
    if (aceptada && item && g_Perfiles) g_Perfiles->RenombraPerfil(item->id, item->nombre.c_str());
}

void PantallaJugadores::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija || !lista) return;
    // Closing the edit here makes the next IsEditando test false, so one click on accept renames
    // the profile and then reaches Acepta below.
    if (IsEditando() && hija == botonAceptar && codigo == NOTIF_BOTON_ACTIVADO) {
        // The Enter that closes the field keeps the typed text; then the same click accepts.
        EventoInput enter{};
        enter.tipo = EVT_TECLA_ABAJO;
        enter.a = 13;
        lista->OnKeyEdicion(enter);
        TerminaEdicion(true);
    }
    // During an edit the other buttons and a double click do nothing.
    if (IsEditando()) return;
    auto* item = static_cast<ItemJugador*>(lista->GetSeleccionado());
    if (hija == botonAceptar && codigo == NOTIF_BOTON_ACTIVADO) {
        if (item) Acepta();
    } else if (hija == botonBorrar && codigo == NOTIF_BOTON_ACTIVADO) {
        if (!item) return;
        if (PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, uint32_t(EmpaquetaIdTexto("CONF")), botonBorrar,
                             NOTIF_BOTON_ACTIVADO, 0) != PeticionConfirmacion::RESPUESTA_SI)
            return;
        // The profile goes first because its id is read from the item, which DeleteSeleccionado
        // then removes from the list.
        if (g_Perfiles) g_Perfiles->BorraPerfil(item->id);
        lista->DeleteSeleccionado();
    } else if (hija == botonEditar && codigo == NOTIF_BOTON_ACTIVADO) {
        lista->EditaSeleccionado(true, false);
    } else if (hija == botonNuevo && codigo == NOTIF_BOTON_ACTIVADO) {
        // The new player starts under a default text from the string table, or the bare key NUSE
        // when there is no table.
        NuevoJugador(g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("NUSE") : "NUSE");
    } else if (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK) {
        Acepta();
    }
}

bool PantallaJugadores::OnKey(int32_t, const EventoInput& e) {
    if (IsEditando()) {
        const int32_t r = lista->OnKeyEdicion(e);
        // A result of nothing means that the field stays open; any other ends the edit, and only
        // Enter counts as acceptance.
        if (r != EditTexto::RESULTADO_NADA) TerminaEdicion(r == EditTexto::RESULTADO_ENTER);
        return true;
    }
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: Acepta(); return true;
        case 27: VuelvePrincipal(); return true;
        default: return V_ListaItems::MueveConTecla(lista, e.a);
    }
}

void PantallaJugadores::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        VuelvePrincipal();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}

// Controller codes: 0 goes back, 1 accepts, 4 and 5 move the selection up and down. Other kinds of
// event go to the base window.
void PantallaJugadores::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 0: VuelvePrincipal(); break;
        case 1: Acepta(); break;
        case 4:
            if (lista) lista->SeleccionAnterior();
            break;
        case 5:
            if (lista) lista->SeleccionSiguiente();
            break;
        default: break;
    }
}

void PantallaJugadores::VuelvePrincipal() {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaPrincipal);
}

void PantallaJugadores::Acepta() {
    auto* item = lista ? static_cast<ItemJugador*>(lista->GetSeleccionado()) : nullptr;
    // Checked here as well because the keyboard, the controller and a double click arrive without
    // testing for a selected row.
    if (!item || IsEditando()) return;
    if (g_SesionJuego) g_SesionJuego->idPerfil = item->id;
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCampana);
}

ItemJugador* PantallaJugadores::CreaItem(const char* nombre, int32_t id) {
    return new (std::nothrow) ItemJugador(nombre, id, GetFuenteListaMenu());
}

void PantallaJugadores::NuevoJugador(const char* nombre) {
    if (!g_Perfiles || !lista) return;
    const int32_t id = g_Perfiles->AddPerfil(nombre);
    // The profile is read back by its id, so a failed creation ends here and the row shows the
    // name as the profile holds it.
    const Perfil* p = g_Perfiles->FindPorId(id);
    if (!p) return;
    ItemJugador* item = CreaItem(p->nombre.c_str(), p->id);
    if (!item) return;
    if (!lista->AddItem(item)) {
        delete item;
        return;
    }
    // The new row has to be selected before the edit starts, because EditaSeleccionado works on
    // the selection. Cancelling that edit leaves the profile in place under its default name.
    lista->SeleccionUltima();
    lista->EditaSeleccionado(true, false);
}
