// The session list screen.
#include "Menus/PantallaSesiones.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Menus/PantallaJugadores.h"
#include "Red/ListaMisionesRed.h"
#include "Red/PartidaRed.h"
#include "Ventanas/V_BotonGrafico.h"

#include <cstdio>
#include <new>

// Lists the network sessions that answer a probe and lets the player join one or go on to create
// another. Update counts frames: when the count runs out Refresca rebuilds the rows and sends a
// new probe, and in between HayNuevas decides whether Rellena should rebuild them early. Each row
// holds its own copy of the session record, so Une looks the session up again before checking
// versions and opening it. The list lives from Abre to Cierra, while the three buttons last from
// Init to Free.
ItemSesionRed::ItemSesionRed(const SesionEncontrada& s, const char* t, int32_t tipo, GEFuente* f)
    : sesion(s), titulo(t ? t : ""), tipoMision(tipo), unible(s.Unible), fuente(f) {}

void ItemSesionRed::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool) {
    if (!fuente) return;
    char texto[300];
    // An overlong text is cut to fit the buffer. The player count is padded to four places.
    std::snprintf(texto, sizeof texto, "%s %s %s %4d", seleccionado ? "\t999" : "\t666", titulo.c_str(),
                  sesion.Nombre.c_str(), int(sesion.NumJugadores));
    DibujaTextoFila(area, *fuente, x + 67, y, 0xFFFF, texto, seleccionado);
}

namespace {

// Ties a button member to its image and its position relative to the window offsets, so that Init,
// Abre, Cierra and SetRect can loop over the same table.
struct BotonSesiones {
    V_BotonGrafico* PantallaSesiones::*boton;
    const char* imagen;
    int32_t x, y;
};
constexpr BotonSesiones kBotonesSesiones[] = {
    {&PantallaSesiones::botonJoin, "JOIN", 236, 424},
    {&PantallaSesiones::botonCreate, "CREATE", 301, 341},
    {&PantallaSesiones::botonRefresh, "REFRESH", 460, 342},
};

// Address and port alone identify a session. Changes in its player count or openness are compared
// separately by HayNuevas.
bool MismaSesion(const SesionEncontrada& a, const SesionEncontrada& b) { return a.Ip == b.Ip && a.Puerto == b.Puerto; }

} // namespace

void PantallaSesiones::Free() {
    if (!inicializada) return;
    PantallaMenuRed::Free();
    botonJoin = botonCreate = botonRefresh = nullptr;
    lista = nullptr;
}

int PantallaSesiones::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                           const GERectangulo* r) {
    int error = PantallaMenuRed::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    for (const BotonSesiones& b : kBotonesSesiones) {
        auto* boton = CreaBotonGrafico();
        if (!boton) return 1;
        this->*b.boton = boton;
    }
    return 0;
}

void PantallaSesiones::Abre() {
    QuitaLista();
    // The list must exist before SetRect below, which gives it its position and size.
    lista = CreaLista();
    CargaLibreria(kLibreria, kFondo);
    // Relies on a successful Init, which has created every button in the table.
    for (const BotonSesiones& b : kBotonesSesiones) (this->*b.boton)->SetGrafico(BuscaGrafico(b.imagen));
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    if (g_ListaMisionesRed) g_ListaMisionesRed->MarcaCompletadas();
    cuentaRefresco = kFramesRefresco;
    Refresca();
}

void PantallaSesiones::QuitaLista() { BorraLista(lista); }

void PantallaSesiones::Cierra() {
    // The buttons outlive this visit, so only their images are taken away; the next Abre sets them
    // again.
    for (const BotonSesiones& b : kBotonesSesiones)
        if (this->*b.boton) (this->*b.boton)->SetGrafico(nullptr);
    QuitaLista();
}

void PantallaSesiones::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    for (const BotonSesiones& b : kBotonesSesiones)
        if (this->*b.boton) (this->*b.boton)->SetPos(offsetX + b.x, offsetY + b.y);
    if (lista) lista->SetRect({offsetX, offsetY + 90, 560, 241});
}

void PantallaSesiones::Update() {
    PantallaMenuRed::Update();
    // Starting from 25, the 25th call reaches 0 and probes. The else matters: Refresca has already
    // rebuilt the rows, so they are not compared in that same frame.
    if (--cuentaRefresco <= 0) {
        cuentaRefresco = kFramesRefresco;
        Refresca();
    } else if (HayNuevas()) {
        Rellena();
    }
}

bool PantallaSesiones::HayNuevas() {
    if (!lista || !g_SesionRed) return false;
    const int32_t n = g_SesionRed->GetNumSesiones();
    // Fewer sessions than rows is not treated as news, so the list does not shrink while answers
    // are still arriving. With 3 rows shown, 1 session keeps them and 4 rebuild them; the next
    // Refresca drops those that stayed silent.
    if (n < lista->GetNumItems()) return false;
    if (n > lista->GetNumItems()) return true;
    for (int32_t i = 0; i < n; ++i) {
        SesionEncontrada s;
        auto* item = static_cast<ItemSesionRed*>(lista->GetItem(i));
        // Rows are compared by position, so a changed order also counts as a difference, as does a
        // record that cannot be read.
        if (!g_SesionRed->GetSesion(i, s) || !item || !MismaSesion(s, item->sesion) ||
            s.NumJugadores != item->sesion.NumJugadores || s.Unible != item->unible)
            return true;
    }
    return false;
}

void PantallaSesiones::Rellena() {
    if (!lista) return;
    // Saved before clearing, because the selection is restored by row number and not by session.
    const int32_t anterior = lista->seleccionado;
    lista->Clear(true);
    for (int32_t i = 0; g_SesionRed && i < g_SesionRed->GetNumSesiones(); ++i) {
        SesionEncontrada s;
        if (!g_SesionRed->GetSesion(i, s)) continue;
        const MisionRed* m = g_ListaMisionesRed ? g_ListaMisionesRed->GetMision(s.Usuario1) : nullptr;
        // The title falls back to the mission's Mis text, and to an empty one when the mission is
        // not in the local list.
        const char* nombreMision = m ? (m->Titulo ? m->Titulo : m->Mis.c_str()) : "";
        auto* item = new (std::nothrow)
            ItemSesionRed(s, nombreMision, m ? m->Tipo : kMisionRedDesconocida, GetFuenteListaMenu());
        // A row the list refuses still belongs to this code and must be deleted here.
        if (item && !lista->AddItem(item)) delete item;
    }
    const int32_t n = lista->GetNumItems();
    if (n == 0)
        lista->SetSeleccion(-1);
    else if (anterior >= n)
        lista->SetSeleccion(n - 1);
    else
        lista->SetSeleccion(anterior < 0 ? 0 : anterior);
}

void PantallaSesiones::Refresca() {
    // Answers come as they arrive: the list shows what answered the last probe, then probes anew.
    Rellena();
    // Without a session object, or when the probe fails, the network session is reset before going
    // back to the connection screen.
    if (!g_SesionRed || g_SesionRed->EnumeraSesiones() != 0) {
        ReiniciaSesionRed();
        MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaConexion);
    }
}

void PantallaSesiones::Une() {
    auto* item = lista ? static_cast<ItemSesionRed*>(lista->GetSeleccionado()) : nullptr;
    PartidaRed* p = GetPartida();
    if (!item || !p) return;
    // Uses the state recorded in the row, so a closed session is turned down before any lookup.
    if (!item->unible) {
        MuestraAviso("ANJS", botonJoin);
        return;
    }
    // The list may have been probed again since it was drawn: the session is found by its address,
    // its record as listed while its answer to the latest probe has not come.
    SesionEncontrada s = item->sesion;
    const int32_t indice = g_SesionRed ? g_SesionRed->RecuerdaSesion(item->sesion) : -1;
    if (g_SesionRed) g_SesionRed->GetSesion(indice, s);
    // Both the data and the program versions must match ours, and this is tested before any
    // attempt to open the session.
    if (s.Usuario2 != p->VersionDatos || s.Usuario3 != p->VersionPrograma) {
        MuestraAviso("VJUI", botonJoin);
        return;
    }
    // An index of -1, when the session could not be found again, gives the same notice as a failed
    // opening.
    if (indice < 0 || p->AbreSesionEx(false, indice, 0) != 0) {
        MuestraAviso("ECON", botonJoin);
        return;
    }
    // The mission's kind picks the lobby; a mission unknown here goes to the ordinary network game
    // screen.
    const MisionRed* m = g_ListaMisionesRed ? g_ListaMisionesRed->GetMision(s.Usuario1) : nullptr;
    MuestraPantallaMenu(m && m->Tipo == kMisionRedVersus ? &EstadoMenuPrincipal::pantallaVersus
                                                         : &EstadoMenuPrincipal::pantallaPartidaRed);
}

void PantallaSesiones::Draw(GEAreaDibujo& area) {
    PantallaMenuRed::Draw(area);
    if (PartidaRed* p = GetPartida()) p->DrawEstadoCorto(area);
}

void PantallaSesiones::MuestraMisiones() { MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaMisionesRed); }

void PantallaSesiones::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if ((hija == botonJoin && codigo == NOTIF_BOTON_ACTIVADO) || (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK)) {
        // When CierraAviso reports that it closed a notice, the press is used up and does not also
        // join.
        if (!CierraAviso()) Une();
    } else if (hija == botonCreate && codigo == NOTIF_BOTON_ACTIVADO) {
        if (!CierraAviso()) MuestraMisiones();
    } else if (hija == botonRefresh && codigo == NOTIF_BOTON_ACTIVADO) {
        Refresca();
    }
}

// The session is reset before the screen changes, so the connection screen does not inherit it.
void PantallaSesiones::Vuelve() {
    ReiniciaSesionRed();
    MuestraPantallaMenu(&EstadoMenuPrincipal::pantallaConexion);
}

bool PantallaSesiones::OnKey(int32_t, const EventoInput& e) {
    // Handled before the modifier test below, so a capital C typed with Shift works too.
    if (e.tipo == EVT_CARACTER && (e.a == 'C' || e.a == 'c')) {
        MuestraMisiones();
        return true;
    }
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return false;
    switch (e.a) {
        case 13: Une(); break;
        case 27: Vuelve(); break;
        case 33:
            if (lista) lista->PaginaAnterior();
            break;
        case 34: MuestraMisiones(); break;
        case 38:
            if (lista) lista->SeleccionAnterior();
            break;
        case 40:
            if (lista) lista->SeleccionSiguiente();
            break;
        default: return false;
    }
    return true;
}

void PantallaSesiones::OnMouse(int32_t contexto, const EventoInput& e) {
    // A right click goes back wherever it lands, without reaching the buttons or the list.
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}
