// The tutorial list.
#include "Menus/PantallaTutoriales.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/PantallaTutorial.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <new>

// Builds the list of tutorials on each opening and hands the chosen row to the desktop screen. A
// row number ties the parts together: it indexes this table, is kept in each ItemTutorial as fila,
// and becomes the desktop's indice, so the order of the rows is the order of play. Abre creates
// the list and its entries, Cierra removes them, while the start button lives from Init to Free.
// Button, double click, Enter and user code 1 all end in AbreTutorial.
const FilaTutorial kTablaTutoriales[kNumTutoriales] = {
    {"tutorial_1.GRL", "RY01.ROL", "TU01"},  {"tutorial_2.GRL", "RY02.ROL", "TU02"},
    {"tutorial_3.GRL", "RY03.ROL", "TU03"},  {"tutorial_4.GRL", "RY04.ROL", "TU04"},
    {"tutorial_5.GRL", "RY05.ROL", "TU05"},  {"tutorial_6.GRL", "RY06.ROL", "TU06"},
    {"tutorial_7.GRL", "RY07.ROL", "TU07"},  {"tutorial_8.GRL", "RY08.ROL", "TU08"},
    {"tutorial_9.GRL", "RY09.ROL", "TU09"},  {"tutorial_10.GRL", "RY10.ROL", "TU10"},
    {"tutorial_11.GRL", "RY11.ROL", "TU11"}, {"tutorial_12.GRL", "RY12.ROL", "TU12"},
    {"tutorial_13.GRL", "RY13.ROL", "TU13"}, {"tutorial_14.GRL", "RY14.ROL", "TU14"},
    {"tutorial_15.GRL", "RY15.ROL", "TU15"}, {"tutorial_16.GRL", "RY16.ROL", "TU16"},
};

namespace {

// Gives an empty string, not null, when the table or the text is missing; GetTextoFila then falls
// back to the library name.
const char* TextoTutorial(const char* id) {
    const char* t = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(id) : nullptr;
    return t ? t : "";
}

// The owner's type tag must be checked before the cast; null means that no main menu owns this
// screen.
EstadoMenuPrincipal* MenuPrincipal(const PantallaMenu& p) {
    return p.dueno && p.tipoDueno == DUENO_MENU_PRINCIPAL ? static_cast<EstadoMenuPrincipal*>(p.dueno) : nullptr;
}

} // namespace

// Null texts become empty strings, because a std::string cannot be built from null. The font is
// only pointed to, and the entry does not free it.
ItemTutorial::ItemTutorial(const char* t, const char* l, int32_t f, GEFuente* fu)
    : texto(t ? t : ""), libreria(l ? l : ""), fila(f), fuente(fu) {}

// The selected state chooses the prefix put before the text. A line longer than 299 characters is
// cut by snprintf, not written past the buffer.
void ItemTutorial::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool) {
    if (!fuente) return;
    char linea[300];
    // The text is drawn as data, never as a format.
    std::snprintf(linea, sizeof linea, "%s %s", seleccionado ? "\t999" : "\t666", GetTextoFila().c_str());
    DibujaTextoFila(area, *fuente, x, y, 0xFFFF, linea, seleccionado);
}

void PantallaTutoriales::Free() {
    // Lets Free be called again, as the destructor does, without repeating the base class's work.
    if (!inicializada) return;
    PantallaMenu::Free();
    botonStart = nullptr;
    lista = nullptr;
}

int PantallaTutoriales::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                             const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    botonStart = CreaBotonGrafico();
    if (!botonStart) return 1;
    return 0;
}

// The order matters: an old list goes before a new one is made, the library is loaded before the
// start graphic is looked up in it, and the list exists before SetRect so that it receives its
// place.
void PantallaTutoriales::Abre() {
    QuitaLista();
    lista = CreaLista();
    CargaLibreria(kLibreria, kFondo);
    if (botonStart) botonStart->SetGrafico(BuscaGrafico("start"));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (!lista) return;
    auto agrega = [this](ItemTutorial* item) {
        // An entry that the list refuses still belongs to this code, so it is deleted here.
        if (item && !lista->AddItem(item)) delete item;
    };
    // The first entry carries row 0, the same as tutorial 1, so choosing it opens that tutorial.
    // From here on list position and row differ by one, which is why AbreTutorial reads fila and
    // not the position.
    agrega(new (std::nothrow) ItemTutorial(TextoTutorial("TUXX"), nullptr, 0, GetFuenteListaMenu()));
    for (int32_t k = 0; k < kNumTutoriales; k++)
        agrega(new (std::nothrow) ItemTutorial(TextoTutorial(kTablaTutoriales[k].idTitulo),
                                               kTablaTutoriales[k].libreria, k, GetFuenteListaMenu()));
}

void PantallaTutoriales::QuitaLista() { BorraLista(lista); }

void PantallaTutoriales::Cierra() {
    QuitaLista();
    // The button outlives the close, so its graphic is taken away here and set again by the next
    // Abre.
    if (botonStart) botonStart->SetGrafico(nullptr);
}

// The base class goes first, as the positions below are relative to offsetX and offsetY. The
// checks allow a call while the button or list does not exist.
void PantallaTutoriales::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonStart) botonStart->SetPos(offsetX + 234, offsetY + 422);
    if (lista) lista->SetRect({offsetX + 173, offsetY + 90, 292, 241});
}

void PantallaTutoriales::AbreTutorial() {
    EstadoMenuPrincipal* estado = MenuPrincipal(*this);
    // The cast holds because Abre adds nothing but ItemTutorial entries. With no selection nothing
    // happens.
    auto* item = lista ? static_cast<ItemTutorial*>(lista->GetSeleccionado()) : nullptr;
    if (!estado || !item || !estado->pantallaTutorial) return;
    auto* escritorio = static_cast<PantallaTutorial*>(estado->pantallaTutorial);
    // Equal indices tell the desktop that the player chose this row himself: it opens without zoom
    // or hand and waits for a click.
    escritorio->indice = escritorio->indiceMostrado = item->fila;
    MuestraPantalla(escritorio);
}

void PantallaTutoriales::Vuelve() {
    if (EstadoMenuPrincipal* estado = MenuPrincipal(*this)) MuestraPantalla(estado->pantallaPrincipal);
}

void PantallaTutoriales::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if ((hija == botonStart && codigo == NOTIF_BOTON_ACTIVADO) || (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK))
        AbreTutorial();
}

bool PantallaTutoriales::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: AbreTutorial(); return true;
        case 27: Vuelve(); return true;
        // Other keys are offered to the list, whose answer tells whether the key was used.
        default: return V_ListaItems::MueveConTecla(lista, e.a);
    }
}

void PantallaTutoriales::OnMouse(int32_t contexto, const EventoInput& e) {
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}

// Codes 4 and 5 move the selection as the up and down arrows do; 0 and 1 match Escape and Enter.
void PantallaTutoriales::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 0: Vuelve(); break;
        case 1: AbreTutorial(); break;
        case 4: V_ListaItems::MueveConTecla(lista, 38); break;
        case 5: V_ListaItems::MueveConTecla(lista, 40); break;
        default: break;
    }
}
