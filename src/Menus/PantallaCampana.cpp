// The campaign missions screen.
#include "Menus/PantallaCampana.h"

#include "Juego/Mision/EstadisticasMision.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Main/EstadoFinMision.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Menus/ListaMisiones.h"
#include "Menus/PantallaJugadores.h"
#include "Menus/PantallaResultados.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Ventanas/EditTexto.h"
#include "Ventanas/V_BotonGrafico.h"
#include "Ventanas/V_Deslizador.h"
#include "Ventanas/V_VentanaPopUp.h"
#include "utils/MensajePantalla.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// Two pictures for each difficulty, the plain one and then the selected one, read as 2 * i +
// selected. Normal (i = 1) gives index 2, or 3 when it is the one shown.
const char* const kImagenesTabs[6] = {"BotonFacil",   "BotonFacil2",  "BotonNormal",
                                      "BotonNormal2", "BotonDificil", "BotonDificil2"};
// Same order as kPosEtiquetas: Draw walks both with one index and skips an entry whose x is
// negative.
const char* const kImagenesEtiquetas[5] = {"Medalla", "Keyed", "Missions", "Start", "Savedgames"};
// Where each label is drawn; the medal is not drawn on this screen.
const int32_t kPosEtiquetas[5][2] = {{-1, -1}, {258, 311}, {215, 40}, {244, 440}, {60, 311}};
// The buttons' places. kPosEtiquetasTabs holds the same x with y 20 greater, for the pictures Draw
// paints itself, so a tab that moves needs both tables changed.
const int32_t kPosTabs[3][2] = {{31, 361}, {31, 386}, {31, 411}};
const int32_t kPosEtiquetasTabs[3][2] = {{31, 381}, {31, 406}, {31, 431}};
// The greatest width the profile's name may take; Draw drops characters from its end until it
// fits.
constexpr int32_t kAnchoNombre = 180;

// A code made only of spaces counts as none, so the start button then falls back to the selected
// mission.
bool TieneCaracter(const std::string& s) {
    for (char c : s)
        if (c != ' ') return true;
    return false;
}

// A key press with code 13 and every other field zero, so without modifiers; the start button
// feeds it to the code field as if Enter had been typed there.
EventoInput TeclaEnter() {
    EventoInput e{};
    e.tipo = EVT_TECLA_ABAJO;
    e.a = 13;
    return e;
}

} // namespace

// Copies the scores and states of all three difficulties, so the row can later be asked about any
// of them; `d` only decides how the title is written. The codes are kept as pointers, not as
// copies, so the mission's entry must outlive the row.
ItemMisionCampana::ItemMisionCampana(const EntradaMision& e, const RegistroMision& r, int32_t d, GEFuente* f)
    : mis(r.mis), dir(r.dir), fuente(f) {
    for (int k = 0; k < 3; k++) {
        puntuacion[k] = r.puntuacion[k];
        estado[k] = r.estado[k];
    }
    claves[0] = e.claveFacil;
    claves[1] = e.claveNormal;
    claves[2] = e.claveDificil;
    const std::string titulo = e.titulo ? e.titulo : "";
    motivo = ListaMisiones::GetMotivoNoJugable(e);
    // Only an open mission with no reason against it gets the suffix, as in "Title ( PREV )".
    // These are the missions IniciaMision launches with `previa` true. A title too long for the
    // buffer is cut by snprintf.
    if (d >= 0 && d < 3 && estado[d] == kMisionAbierta && motivo.empty()) {
        const char* prev = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("PREV") : "PREV";
        char buf[512];
        std::snprintf(buf, sizeof buf, "%s ( %s )", titulo.c_str(), prev);
        texto = buf;
    } else {
        texto = titulo;
    }
}

void ItemMisionCampana::Draw(GEAreaDibujo& area, int32_t x, int32_t y, bool seleccionado, bool) {
    if (!fuente) return;
    char buf[900];
    // A mission without a title is listed under its `mis` name.
    const char* t = texto.empty() ? mis.c_str() : texto.c_str();
    if (motivo.empty()) {
        std::snprintf(buf, sizeof buf, "%s %s", seleccionado ? "\t999" : "\t666", t);
        DibujaTextoFila(area, *fuente, x, y, 0xFFFF, buf, seleccionado);
        return;
    }
    // A mission that cannot start: dimmed, its reason after its title.
    std::snprintf(buf, sizeof buf, "%s %s  ( %s )", seleccionado ? "\t555" : "\t444", t, motivo.c_str());
    area.DrawTexto(*fuente, x, y + fuente->GetDesplazamientoLinea(), 0xFFFF, buf,
                   seleccionado ? DIBUJO_MEDIO | DIBUJO_BRILLO : DIBUJO_MEDIO);
}

// The guard makes a second call do nothing. The child pointers are cleared after the base's Free,
// so the null checks in the other methods skip them from then on.
void PantallaCampana::Free() {
    if (!inicializada) return;
    PantallaMenu::Free();
    botonStart = botonPartidas = botonFacil = botonNormal = botonDificil = botonDecoraciones = nullptr;
    lista = listaClave = nullptr;
    barra = nullptr;
    popUp = nullptr;
}

// Makes the children that stay from one opening to the next: buttons, question window and scroll
// bar. The two lists are made again by each Abre. Returns the base's error, or 1 when a child
// cannot be made.
int PantallaCampana::Init(EstadoAplicacion* nuevoDueno, int32_t nuevoTipo, const char* tituloNuevo,
                          const GERectangulo* r) {
    int error = PantallaMenu::Init(nuevoDueno, nuevoTipo, tituloNuevo, r);
    if (error != 0) return error;
    for (V_BotonGrafico** b :
         {&botonStart, &botonPartidas, &botonFacil, &botonNormal, &botonDificil, &botonDecoraciones}) {
        *b = CreaBotonGrafico();
        if (!*b) return 1;
    }
    popUp = new (std::nothrow) V_VentanaPopUp;
    if (!popUp) return 1;
    popUp->Init("CONFIRMACION", r ? *r : GERectangulo{0, 0, kAnchoDisenoMenu, kAltoDisenoMenu});
    AddHija(popUp);
    barra = new (std::nothrow) V_DeslizadorV;
    if (!barra) return 1;
    barra->Init(30, 193, 6, 30, 23);
    AddHija(barra);
    // -1 matches no difficulty and no row, so the first SeleccionaDificultad goes through and Draw
    // has no selection to restore.
    dificultadMostrada = -1;
    filaPendiente = -1;
    return 0;
}

// Editing is ended before a list is removed, because the row being edited belongs to that list.
void PantallaCampana::QuitaListas() {
    for (V_ListaItems** l : {&lista, &listaClave}) {
        if (*l) (*l)->EditaSeleccionado(false, false);
        BorraLista(*l);
    }
}

// The order matters: the lists must exist before SeleccionaDificultad fills one and SetRect places
// both, and the library must be loaded before any BuscaGrafico. Old lists are dropped first, so
// opening twice in a row does not pile them up.
void PantallaCampana::Abre() {
    ruedaPendiente = true;
    rangoDibujado = -1;
    QuitaListas();
    lista = CreaLista();
    listaClave = CreaLista();
    if (listaClave) {
        // The code field is a list of one row, put into editing at once. GetTextoClave relies on
        // it being row 0.
        auto* item = new (std::nothrow) ItemClave(GetFuenteListaMenu());
        // The list takes the row over only when AddItem succeeds; a refused row is deleted here.
        if (item && !listaClave->AddItem(item)) delete item;
        listaClave->SetSeleccion(0);
        listaClave->EditaSeleccionado(true, false);
    }
    CargaLibreria(kLibreria, "BackGround");
    botonStart->SetGrafico(BuscaGrafico("Start2"));
    botonPartidas->SetGrafico(BuscaGrafico("Savedgames2"));
    botonDecoraciones->SetGrafico(BuscaGrafico("Decorations"));
    for (int i = 0; i < 6; i++) imagenesTabs[i] = BuscaGrafico(kImagenesTabs[i]);
    for (int i = 0; i < 5; i++) imagenesEtiquetas[i] = BuscaGrafico(kImagenesEtiquetas[i]);
    // The pictures are numbered from 1 and the array from 0, so rank 1 is insignias[0].
    for (int i = 0; i < kNumInsignias; i++) {
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "UniRango%d", i + 1);
        insignias[i] = BuscaGrafico(nombre);
    }
    const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    // Without this reset, opening with the same difficulty as before would return early from
    // SeleccionaDificultad and leave the new list empty.
    dificultadMostrada = -1;
    SeleccionaDificultad(p ? p->dificultad : Perfiles::GetDificultadActual());
    barra->imagenPulgar = BuscaGrafico("BotonV");
    // Called here as well because SeleccionaDificultad returns before setting the tabs when the
    // stored difficulty is out of range.
    PonGraficosTabs();
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    SetRect(r);
    // No mission is chosen while the screen opens; IniciaMision and IntroduceClave set one just
    // before launching.
    if (g_SesionJuego) g_SesionJuego->SetMision(nullptr, nullptr);
}

// Drops the lists and every picture pointer taken from the library; Abre looks them all up again.
// The children made by Init stay.
void PantallaCampana::Cierra() {
    rangoDibujado = -1;
    QuitaListas();
    for (V_BotonGrafico* b : {botonStart, botonPartidas, botonFacil, botonNormal, botonDificil, botonDecoraciones})
        if (b) b->SetGrafico(nullptr);
    if (barra) barra->imagenPulgar = nullptr;
    for (GEBitmap*& im : imagenesTabs) im = nullptr;
    for (GEBitmap*& im : imagenesEtiquetas) im = nullptr;
    for (GEBitmap*& im : insignias) im = nullptr;
    dificultadMostrada = -1;
}

void PantallaCampana::PonGraficosTabs() {
    V_BotonGrafico* tabs[3] = {botonFacil, botonNormal, botonDificil};
    for (int i = 0; i < 3; i++)
        if (tabs[i]) tabs[i]->SetGrafico(imagenesTabs[2 * i + (i == dificultadMostrada ? 1 : 0)]);
}

// All places are design coordinates added to the screen's offset, which is read after the base has
// taken the new rectangle. Each child is checked, as the lists may not exist at this point.
void PantallaCampana::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    const int32_t x = offsetX, y = offsetY;
    if (botonStart) botonStart->SetPos(x + 244, y + 420);
    if (botonPartidas) botonPartidas->SetPos(x + 60, y + 291);
    if (botonDecoraciones) botonDecoraciones->SetPos(x + 494, y + 431);
    V_BotonGrafico* tabs[3] = {botonFacil, botonNormal, botonDificil};
    for (int i = 0; i < 3; i++)
        if (tabs[i]) tabs[i]->SetPos(x + kPosTabs[i][0], y + kPosTabs[i][1]);
    if (lista) lista->SetRect({x + 20, y + 72, 560, 205});
    if (listaClave) listaClave->SetRect({x + 471, y + 292, 100, 50});
    if (barra) barra->SetPos(x + 583, y + 103);
}

// Stores the difficulty in the profile, makes it the current one and refills the mission list for
// it. Asking for the one already shown does nothing, so a forced refill needs dificultadMostrada
// set to -1 first.
void PantallaCampana::SeleccionaDificultad(int32_t d) {
    if (d < 0 || d >= kNumDificultades || d == dificultadMostrada) return;
    dificultadMostrada = d;
    const int32_t id = g_SesionJuego ? g_SesionJuego->idPerfil : -1;
    if (g_Perfiles) g_Perfiles->SetDificultadPerfil(id, unsigned(d));
    AplicaDificultadPerfil();
    // When the profile did not bring the current difficulty to `d`, for instance with no session,
    // it is set directly.
    if (!g_Perfiles || g_Perfiles->GetDificultadActual() != d) SetDificultad(d);
    const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    ListaMisiones* campana = GetListaCampana();
    if (p && lista) {
        lista->Clear(true);
        for (int i = 0; campana && i < campana->GetNumMisiones(); i++) {
            const EntradaMision* e = campana->GetMision(i);
            const RegistroMision* r = p->FindMision(e->mis.c_str(), e->dir.c_str());
            // Missions that the profile has no record of, or that are unavailable at this
            // difficulty, are left out. A row number is therefore not a campaign index: with
            // mission 0 left out, mission 1 is row 0. Each row carries its own `mis` and `dir` for
            // that reason.
            if (!r || r->estado[d] == kMisionNoDisponible) continue;
            auto* item = new (std::nothrow) ItemMisionCampana(*e, *r, d, GetFuenteListaMenu());
            if (item && !lista->AddItem(item)) delete item;
        }
        if (barra) barra->SetRango(0, lista->GetNumItems(), 0);
    }
    PonGraficosTabs();
}

// The owner's type is tested before the cast; under any other owner nothing is launched.
void PantallaCampana::Lanza(bool previa) {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL) static_cast<EstadoMenuPrincipal*>(dueno)->LanzaMisionMenu(previa);
}

// Launches the selected row at the current difficulty. An open mission goes with `previa` true,
// any other available state with false. The session must know the mission before Lanza is called.
void PantallaCampana::IniciaMision() {
    auto* item = lista ? static_cast<ItemMisionCampana*>(lista->GetSeleccionado()) : nullptr;
    const int32_t d = Perfiles::GetDificultadActual();
    if (!item || d < 0 || d >= kNumDificultades) return;
    const int32_t s = item->estado[d];
    if (s == kMisionNoDisponible || !item->motivo.empty()) return;
    if (g_SesionJuego) g_SesionJuego->SetMision(item->dir.c_str(), item->mis.c_str());
    Lanza(s == kMisionAbierta);
}

// Launches the mission a typed code belongs to, whatever its state in the profile: neither the
// list nor the player's record is consulted. An unknown code only brings up a message.
void PantallaCampana::IntroduceClave() {
    ListaMisiones* campana = GetListaCampana();
    const std::string clave = GetTextoClave();
    if (!campana || clave.empty()) return;
    const int i = campana->FindMisionPorClave(clave.c_str());
    const EntradaMision* e = campana->GetMision(i);
    if (i < 0 || !e) {
        PideConfirmacion(PeticionConfirmacion::TIPO_ACEPTAR, uint32_t(EmpaquetaIdTexto("KERR")), botonStart,
                         NOTIF_BOTON_ACTIVADO, 0);
        return;
    }
    // The code of a mission whose files are missing names the reason and starts nothing.
    const std::string motivo = ListaMisiones::GetMotivoNoJugable(*e);
    if (!motivo.empty()) {
        MuestraAviso("%s: %s", e->titulo ? e->titulo : e->mis.c_str(), motivo.c_str());
        return;
    }
    // The matching code also gives the difficulty: claveNormal gives 1, claveDificil 2, and
    // anything else stays 0. If two codes of a mission were equal, normal would win over
    // difficult, and either over easy.
    int32_t d = 0;
    if (IgualTextoSinCaso(clave.c_str(), e->claveNormal))
        d = 1;
    else if (IgualTextoSinCaso(clave.c_str(), e->claveDificil))
        d = 2;
    // Sets the difficulty without going through SeleccionaDificultad, so the list is not refilled
    // just before the launch.
    if (g_Perfiles && g_SesionJuego) g_Perfiles->SetDificultadPerfil(g_SesionJuego->idPerfil, unsigned(d));
    AplicaDificultadPerfil();
    if (Perfiles::GetDificultadActual() != d) SetDificultad(d);
    if (g_SesionJuego) g_SesionJuego->SetMision(e->dir.c_str(), e->mis.c_str());
    Lanza(false);
}

// While the row is being edited the typed text is in its edit control; otherwise it is in the row
// itself. Gives an empty string when there is no row.
std::string PantallaCampana::GetTextoClave() const {
    auto* item = listaClave ? static_cast<ItemClave*>(listaClave->GetItem(0)) : nullptr;
    if (!item) return {};
    if (item->edicion) return item->edicion->GetTexto();
    return item->texto;
}

// Shows the stored results of the selected mission when the click falls in a fixed area of the
// screen, x 432 to 615 and y 407 to 454, edges included. It takes surface coordinates and removes
// the offset itself.
void PantallaCampana::VerResultados(int32_t x, int32_t y) {
    x -= offsetX;
    y -= offsetY;
    if (x < 432 || x > 615 || y < 407 || y > 454) return;
    auto* item = lista ? static_cast<ItemMisionCampana*>(lista->GetSeleccionado()) : nullptr;
    const int32_t d = Perfiles::GetDificultadActual();
    if (!item || d < 0 || d >= kNumDificultades || !dueno || tipoDueno != DUENO_MENU_PRINCIPAL) return;
    // Only a mission already past the open state, with a score above zero at this difficulty, has
    // results to show.
    if (item->estado[d] == kMisionNoDisponible || item->estado[d] == kMisionAbierta || item->puntuacion[d] <= 0) return;
    const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    const RegistroMision* r = p ? p->FindMision(item->mis.c_str(), item->dir.c_str()) : nullptr;
    // The score page filled here belongs to the end-of-mission state, so that state must exist and
    // have made its page.
    auto* fin =
        g_GestorAplicacion ? static_cast<EstadoFinMision*>(g_GestorAplicacion->GetEstado(ESTADO_FIN_MISION)) : nullptr;
    PantallaPuntos* puntos = fin ? fin->pantallaPuntos : nullptr;
    if (!r || !puntos) return;
    // Abre rebuilds the list on the way back, which loses the selection; the row is kept here for
    // Draw to select again.
    filaPendiente = lista->seleccionado;
    // The profile keeps score, time, secondary, damage, kills, without shooting, gagged, seen,
    // scenarios; the score page wants time first and the score last.
    const int32_t notas[9] = {r->tiempo[d],           r->secundarios[d], r->bajas[d],
                              r->bajasSinDisparar[d], r->amordazados[d], r->dano[d],
                              r->vecesVisto[d],       r->escenarios[d],  r->puntuacion[d]};
    // A null or empty code is shown as "---".
    const char* clave = item->claves[d];
    puntos->SetDatosRegistro(notas, r->mejorTiempo[d][0], r->mejorTiempo[d][1], r->mejorTiempo[d][2], r->cuenta[d],
                             clave && *clave ? clave : "---");
    MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaVerPuntos);
}

// Labels, tabs and the player's data are painted before the base draws the children, so the
// children come out on top.
void PantallaCampana::Draw(GEAreaDibujo& area) {
    for (int i = 0; i < 5; i++)
        if (imagenesEtiquetas[i] && kPosEtiquetas[i][0] >= 0)
            area.DrawBitmap(offsetX + kPosEtiquetas[i][0], offsetY + kPosEtiquetas[i][1], imagenesEtiquetas[i]);
    for (int i = 0; i < 3; i++) {
        GEBitmap* im = imagenesTabs[2 * i + (i == dificultadMostrada ? 1 : 0)];
        if (im) area.DrawBitmap(offsetX + kPosEtiquetasTabs[i][0], offsetY + kPosEtiquetasTabs[i][1], im);
    }
    // The bar follows the selection at each draw, so the keys, wheel and arrows only have to move
    // the list.
    if (barra && lista && lista->seleccionado >= 0) barra->SetValor(lista->seleccionado);
    const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
    const GEFuente* fuente = GetFuenteListaMenu();
    // -1 stands for no player data drawn; with a profile and a font it is the rank, never below 0.
    rangoDibujado = p && fuente ? std::max(p->GetRango(), 0) : -1;
    if (p && fuente) {
        // Works on a copy, so the profile keeps its full name.
        std::string nombre = p->nombre;
        while (!nombre.empty() && fuente->GetAnchoTexto(nombre.c_str()) > kAnchoNombre) nombre.pop_back();
        area.DrawTexto(*fuente, offsetX + 252, offsetY + 393, 0xFFFF, nombre.c_str(), DIBUJO_NORMAL);
        const int32_t rango = p->GetRango();
        if (rango > 0) {
            area.DrawTexto(*fuente, offsetX + 438, offsetY + 393, 0xFFFF, GetNombreRango(rango), DIBUJO_NORMAL);
            // A rank above kNumInsignias still gets its name, but no badge; rank 0 gets neither.
            if (rango <= kNumInsignias && insignias[rango - 1])
                area.DrawBitmap(offsetX + 437, offsetY + 401, insignias[rango - 1]);
        }
    }
    V_Ventana::Draw(area);
    // Done once, after the children have drawn, so the restored row shows from the next draw.
    if (filaPendiente >= 0 && lista) {
        lista->SetSeleccion(filaPendiente);
        filaPendiente = -1;
    }
}

// Tells the children apart by pointer and code together; a null child is ignored.
void PantallaCampana::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (!hija) return;
    if (hija == botonStart && codigo == NOTIF_BOTON_ACTIVADO) {
        // The field gets an Enter first, to finish the typing before its text is read. Any
        // character other than a space then makes the code win over the selected mission.
        if (listaClave) listaClave->OnKeyEdicion(TeclaEnter());
        if (TieneCaracter(GetTextoClave()))
            IntroduceClave();
        else
            IniciaMision();
    } else if (hija == barra && codigo == NOTIF_SLIDER_V_MUEVE) {
        // The bar's value is used directly as a row number, the reverse of what Draw does with it.
        if (lista) lista->SetSeleccion(barra->valor);
    } else if (hija == lista && codigo == NOTIF_LISTA_DOBLE_CLICK) {
        IniciaMision();
    } else if (hija == botonPartidas && codigo == NOTIF_BOTON_ACTIVADO) {
        if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
            MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCargarPartida);
    } else if (hija == botonDecoraciones && codigo == NOTIF_BOTON_ACTIVADO) {
        if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
            MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaFondo);
    } else if (codigo == NOTIF_BOTON_ACTIVADO) {
        if (hija == botonFacil) SeleccionaDificultad(0);
        if (hija == botonNormal) SeleccionaDificultad(1);
        if (hija == botonDificil) SeleccionaDificultad(2);
    }
}

void PantallaCampana::Vuelve() {
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaJugadores);
}

// The code field sees every key event first, while it is being edited; only then are plain key
// presses, without modifiers, taken as the screen's own commands. Always reports the key as
// handled.
bool PantallaCampana::OnKey(int32_t, const EventoInput& e) {
    if (listaClave && listaClave->editado) listaClave->OnKeyEdicion(e);
    if (e.tipo != EVT_TECLA_ABAJO || e.modificadores != 0) return true;
    switch (e.a) {
        // Enter takes the same path as the start button, so a typed code has the same priority.
        case 13: OnNotificaHija(botonStart, NOTIF_BOTON_ACTIVADO, 0); break;
        case 27: Vuelve(); break;
        // 33 and 34 move by a page, 38 and 40 by one row.
        case 33:
        case 34:
        case 38:
        case 40:
            ruedaPendiente = false;
            if (!lista) break;
            if (e.a == 33) lista->PaginaAnterior();
            if (e.a == 34) lista->PaginaSiguiente();
            if (e.a == 38) lista->SeleccionAnterior();
            if (e.a == 40) lista->SeleccionSiguiente();
            break;
        default: break;
    }
    // The code field keeps taking what is typed.
    if (listaClave && !listaClave->editado && dueno) listaClave->EditaSeleccionado(true, false);
    return true;
}

void PantallaCampana::OnMouse(int32_t contexto, const EventoInput& e) {
    // The right button leaves the screen, and the children do not get the event.
    if (e.tipo == EVT_DCHO_ABAJO) {
        Vuelve();
        return;
    }
    if (e.tipo == EVT_RUEDA && lista) {
        ruedaPendiente = false;
        // One wheel notch is 120. A value of 240 moves two rows up; -120 with Shift gives -1 * 8,
        // eight rows down. Less than a full notch divides to 0 and moves nothing.
        int32_t filas = e.c / 120;
        if (e.modificadores == MOD_SHIFT) filas *= 8;
        for (; filas > 0; filas--) lista->SeleccionAnterior();
        for (; filas < 0; filas++) lista->SeleccionSiguiente();
    }
    if ((e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_IZQ_DOBLE) && lista) {
        const int32_t x = e.a - offsetX, y = e.b - offsetY;
        // The two arrows are plain areas of 18 by 18 beside the list, not child windows, so the
        // click is tested here in design coordinates.
        if (x >= 592 && x <= 609 && y >= 91 && y <= 108) lista->SeleccionAnterior();
        if (x >= 592 && x <= 609 && y >= 276 && y <= 293) lista->SeleccionSiguiente();
        // Passes the untouched surface point, as VerResultados subtracts the offset again.
        VerResultados(e.a, e.b);
    }
    // Wheel and left clicks handled above still go on to the children.
    V_Ventana::OnMouse(contexto, e);
}

// Takes the numbered user commands and leaves every other event to the base.
void PantallaCampana::Notifica(int32_t contexto, const EventoInput& e) {
    if (e.tipo != EVT_USUARIO_PULSA) {
        V_Ventana::Notifica(contexto, e);
        return;
    }
    switch (e.a) {
        case 0: Vuelve(); break;
        // Starts the selected mission directly; unlike the start button, it does not look at the
        // code field.
        case 1: IniciaMision(); break;
        case 4:
            if (lista) lista->SeleccionAnterior();
            break;
        case 5:
            if (lista) lista->SeleccionSiguiente();
            break;
        default: break;
    }
}
