// The mission-end screens.
#include "Menus/PantallaResultados.h"

#include "Juego/Mision/EstadisticasMision.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "Main/EstadoFinMision.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Pantalla/SupraInterfaz/Coleccionario.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Red/ModoJuegoRed.h"
#include "Sonido/Musica.h"
#include "Ventanas/V_BotonTexto.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

// Runs the pages shown when a mission ends, and the menu's review of a score. Abre sizes a page to
// the menu mode and loads its music or graphics, Cierra releases them, and keys or clicks move on,
// either through the owning state or through a request to the application manager. The score page
// must be fed first, by SetDatos or SetDatosRegistro, because its Abre picks the page mode from
// the stored rating and decoration. The review page keeps no data of its own: it borrows the score
// page held by the mission-end state. Network games take separate branches when continuing,
// retrying or leaving.
EstadoFinMision* Dueno(const PantallaResultado& p) { return static_cast<EstadoFinMision*>(p.duenoResultado); }

bool IsRedActiva() { return GestorAplicacion::IsRed(); }

// Starts a mission-end stream when game music is on; -1 when none was started.
int32_t EmpiezaMusica(const char* nombre) {
    if (!g_Opciones || !g_Opciones->musicaJuego) return -1;
    return PlayMusica(nombre, g_Opciones->volMusicaJuego, 0);
}

// Resetting the channel to -1 makes a second call harmless, and covers the case where music was
// off and nothing was started.
void ParaMusica(int32_t& canal) {
    if (canal >= 0) StopMusica(canal);
    canal = -1;
}

// Goes through the virtual SetRect, so the pages that override it also place their Continue button
// here.
void PonRectModo(V_Ventana& w) {
    GERectangulo r{0, 0, 0, 0};
    GetModoMenu(r.ancho, r.alto);
    w.SetRect(r);
}

bool IsEnterOEscape(const EventoInput& e) { return e.tipo == EVT_TECLA_ABAJO && (e.a == 13 || e.a == 27); }

Coleccionario* GetColeccionario() { return g_SupraInterfaz ? g_SupraInterfaz->coleccionario.get() : nullptr; }

void PideMenuPrincipal() {
    if (g_GestorAplicacion) g_GestorAplicacion->PideEstado(ESTADO_MENU_PRINCIPAL);
}

// The state's text centred on x 320 (plus the offsets).
void DibujaTextoCentrado(GEAreaDibujo& area, const GEFuente* fuente, const PantallaResultado& p, int32_t y) {
    const EstadoFinMision* e = Dueno(p);
    if (!fuente || !e) return;
    const char* t = e->GetTexto();
    // Half the text width is taken off the centre: a text 100 wide starts at x 270 plus offsetX.
    area.DrawTexto(*fuente, p.offsetX + 320 - fuente->GetAnchoTexto(t) / 2, p.offsetY + y, 0xFFFF, t, DIBUJO_NORMAL);
}

// Builds the Continue button shared by the failure page and the notice. It returns null only when
// the allocation fails, which makes the caller's Init fail. Without a string table the label is a
// single space.
V_BotonTexto* CreaBotonContinuar(V_Ventana& padre) {
    auto* b = new (std::nothrow) V_BotonTexto;
    if (!b) return nullptr;
    const char* texto = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("CONT") : " ";
    b->Init(Fuente14, 0, 0xFFFF, texto, -1, nullptr);
    padre.AddHija(b);
    return b;
}

} // namespace

EstadoFinMision* GetEstadoFinMision() {
    // The cast relies on the manager keeping an EstadoFinMision under this state number.
    return g_GestorAplicacion ? static_cast<EstadoFinMision*>(g_GestorAplicacion->GetEstado(ESTADO_FIN_MISION))
                              : nullptr;
}

void ContinuaTrasMision() {
    if (!g_GestorAplicacion) return;
    // Back in the network game, a slower player's wait shows at once for a while.
    if (IsRedActiva()) g_GestorAplicacion->partidaRed.ActivaAvisoRapido();
    g_GestorAplicacion->PideVolverJuego();
}

// In a network game the restart is only asked for through the match; nothing is launched locally.
// A solo game relaunches at once with the session's current folder and name.
void ReintentaMision() {
    if (IsRedActiva()) {
        if (g_GestorAplicacion) g_GestorAplicacion->partidaRed.PideReinicio();
        return;
    }
    // LanzaMision takes the folder before the name, the reverse of FindMision, so the two argument
    // lists must not be copied from one another.
    if (g_GestorAplicacion && g_SesionJuego)
        g_GestorAplicacion->LanzaMision(g_SesionJuego->GetDirMision(), g_SesionJuego->GetNombreMision(), false);
}

// Mission complete.

void PantallaMisionCompleta::Abre() {
    PonRectModo(*this);
    if (EstadoFinMision* e = Dueno(*this)) e->LoadGrlCursor(kLibreria, "MISION_COMPLETA");
    // The channel is kept because Cierra needs it to stop the stream.
    canalMusica = EmpiezaMusica("M_EXITO.WAV");
}

void PantallaMisionCompleta::Cierra() { ParaMusica(canalMusica); }

void PantallaMisionCompleta::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    const EstadoFinMision* e = Dueno(*this);
    if (!Fuente19Color || !e) return;
    const char* t = e->GetTexto();
    const int32_t x = offsetX + 320 - Fuente19Color->GetAnchoTexto(t) / 2;
    // The shadow five pixels lower, subtracted and then half blended; a double-byte font has none.
    if (!dynamic_cast<const GEFuenteBFT*>(Fuente19Color)) {
        area.DrawTexto(*Fuente19Color, x, offsetY + 265, 0xFFFF, t, DIBUJO_RESTA);
        area.DrawTexto(*Fuente19Color, x, offsetY + 265, 0xFFFF, t, DIBUJO_MEDIO);
    }
    area.DrawTexto(*Fuente19Color, x, offsetY + 260, 0xFFFF, t, DIBUJO_NORMAL);
}

// The key counts as handled even when there is no owner to move on.
bool PantallaMisionCompleta::OnKey(int32_t, const EventoInput& e) {
    if (!IsEnterOEscape(e)) return false;
    if (EstadoFinMision* d = Dueno(*this)) d->VuelvePantalla();
    return true;
}

void PantallaMisionCompleta::OnMouse(int32_t contexto, const EventoInput& e) {
    // The middle button also closes this page, unlike the collection and score pages, which take
    // only left and right. Other events go on to the base window.
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_MEDIO_ABAJO || e.tipo == EVT_DCHO_ABAJO) {
        if (EstadoFinMision* d = Dueno(*this)) d->VuelvePantalla();
        return;
    }
    V_Ventana::OnMouse(contexto, e);
}

// The collection.

void PantallaColeccionario::Abre() {
    PonRectModo(*this);
    Coleccionario* c = GetColeccionario();
    // Records whether this page loaded the collection. Draw and Cierra test it, so Libera is
    // called only to match a Load made here.
    cargado = c && c->HasTrozos();
    if (cargado) {
        c->Load();
        return;
    }
    // With no pieces to show the page is skipped: it reports itself finished while still opening.
    Sigue();
}

// The single way out, used by the empty case, the keys and the clicks. It hands the owner the
// current mission's statistics and leaves the choice of the next page to it.
void PantallaColeccionario::Sigue() {
    if (EstadoFinMision* d = Dueno(*this)) d->OnDialogo(4, GetEstadisticasMisionActual());
}

void PantallaColeccionario::Cierra() {
    if (cargado)
        if (Coleccionario* c = GetColeccionario()) c->Libera();
    cargado = false;
}

void PantallaColeccionario::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    if (cargado)
        if (Coleccionario* c = GetColeccionario()) c->Draw(area);
}

bool PantallaColeccionario::OnKey(int32_t, const EventoInput& e) {
    if (!IsEnterOEscape(e)) return false;
    Sigue();
    return true;
}

void PantallaColeccionario::OnMouse(int32_t, const EventoInput& e) {
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_DCHO_ABAJO) Sigue();
}

// The score.

const int32_t PantallaPuntos::kFilasNotas[NUM_NOTAS] = {66, 101, 137, 192, 248, 283, 321, 358, 395};

// The destructor calls this too, so a page that is not initialised returns at once. The graphics
// go before the base class is released.
void PantallaPuntos::Free() {
    if (!inicializada) return;
    LiberaGraficos();
    PantallaResultado::Free();
}

// Takes the results of the mission just played. It must run before Abre, since CalculaModo reads
// the score rating and the decoration stored here.
void PantallaPuntos::SetDatos(EstadisticasMision& e) {
    uint32_t h = 0, m = 0, s = 0;
    e.GetTiempo(h, m, s);
    char buf[64];
    // 1 hour, 2 minutes and 3 seconds give "01:02:03". Three 32-bit numbers and two colons need at
    // most 32 characters, so the buffer cannot truncate them.
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", h, m, s);
    textoTiempo = buf;
    textoCuenta = std::to_string(e.GetCargas());
    // The dashes stay unless the whole chain below succeeds: the mission is in the campaign list,
    // a main mission follows it, and that one has a non-empty key for the current difficulty.
    textoClave = "---";
    ListaMisiones* lista = GetListaCampana();
    if (lista && g_SesionJuego) {
        const int i = lista->FindMision(g_SesionJuego->GetNombreMision(), g_SesionJuego->GetDirMision());
        const int siguiente = i >= 0 ? lista->SiguientePrincipal(i) : -1;
        const char* clave = siguiente >= 0 ? lista->GetClave(siguiente, Perfiles::GetDificultadActual()) : nullptr;
        if (clave && *clave) textoClave = clave;
    }
    // The slots follow the row enum, not the order of these calls: the score is computed first but
    // lands in the last slot, index 8.
    notas[NOTA_PUNTUACION] = e.CalculaPuntuacion();
    notas[NOTA_TIEMPO] = e.TestTiempo();
    notas[NOTA_SECUNDARIOS] = e.GetNotaObjetivosSecundarios();
    notas[NOTA_BAJAS] = e.TestBajas();
    notas[NOTA_SIN_DISPARAR] = e.TestBajasSinDisparar();
    notas[NOTA_AMORDAZADOS] = e.TestAmordazados();
    notas[NOTA_DANO] = e.TestDanoRecibido();
    notas[NOTA_VISTO] = e.TestVecesVisto();
    notas[NOTA_ESCENARIOS] = e.TestEscenariosVisitados();
    condecoracion = e.HayPremio() ? 1 : 0;
}

// Fills the page from a recorded score instead of live statistics. Without ratings every slot
// becomes 0, which is drawn as dashes.
void PantallaPuntos::SetDatosRegistro(const int32_t n[NUM_NOTAS], int32_t horas, int32_t minutos, int32_t segundos,
                                      int32_t cuenta, const char* clave) {
    for (int i = 0; i < NUM_NOTAS; i++) notas[i] = n ? n[i] : 0;
    char buf[64];
    // Negative parts are shown as zero: -1, 5, 7 gives "00:05:07".
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", std::max(horas, 0), std::max(minutos, 0), std::max(segundos, 0));
    textoTiempo = buf;
    textoCuenta = std::to_string(cuenta);
    // Only a null key turns into dashes. An empty one is kept, and DibujaPagina then draws nothing
    // on that line.
    textoClave = clave ? clave : "---";
    // Clears any decoration left by an earlier SetDatos, so it cannot affect the mode chosen for
    // this record.
    condecoracion = 0;
}

// Chooses which pages to show. Without a mission the score alone decides: 0 gives the decoration
// page, 3 the points page. With one, a mission absent from the list gives no page, a main mission
// gives points, and a main mission with decoration 1 gives points followed by the decoration.
int32_t PantallaPuntos::CalculaModoDe(bool hayMision, const ListaMisiones* lista, const char* mis, const char* dir,
                                      int32_t puntuacion, int32_t decoracion) {
    if (!hayMision) return puntuacion <= 0 ? MODO_CONDECORACION : MODO_PUNTOS;
    const int i = lista ? lista->FindMision(mis, dir) : -1;
    if (i < 0) return MODO_NADA;
    // Tested before EsPrincipal, so a decorated mission with this value set shows the decoration
    // alone even if it is also a main one.
    if (lista->GetValorMisionB(i) && decoracion > 0) return MODO_CONDECORACION;
    if (lista->EsPrincipal(i)) return decoracion > 0 ? MODO_PUNTOS_Y_CONDECORACION : MODO_PUNTOS;
    return MODO_NADA;
}

int32_t PantallaPuntos::CalculaModo() const {
    return CalculaModoDe(GetEstadisticasMisionActual() != nullptr, GetListaCampana(),
                         g_SesionJuego ? g_SesionJuego->GetNombreMision() : nullptr,
                         g_SesionJuego ? g_SesionJuego->GetDirMision() : nullptr, notas[NOTA_PUNTUACION],
                         condecoracion);
}

int PantallaPuntos::CargaGraficos() {
    // A mode already set is respected. Sale depends on this when it forces the decoration page and
    // reloads.
    if (modo == MODO_NADA) modo = CalculaModo();
    // Drops the previous library first, so repeated calls do not leak it.
    LiberaGraficos();
    libreria = new (std::nothrow) GELibreriaGrafica;
    if (!libreria || libreria->Carga(kLibreria) != 0) {
        // After a failed load all three pointers are null, and DibujaPagina draws without
        // background or medals.
        delete libreria;
        libreria = nullptr;
        return 1;
    }
    libreria->CalculaPaletas(FormatoRGB565);
    const bool puntos = modo == MODO_PUNTOS || modo == MODO_PUNTOS_Y_CONDECORACION;
    // Both bitmaps come from the library and are not owned separately. The medal stays null on the
    // decoration page, which has no rating rows.
    medalla = puntos ? libreria->GetBitmap("MEDALLA") : nullptr;
    fondo = libreria->GetBitmap(puntos ? "BackGroundPuntos" : "BackGroundCondecoracion");
    return 0;
}

// The bitmap pointers are cleared along with the library they came from, so a later draw skips
// them.
void PantallaPuntos::LiberaGraficos() {
    delete libreria;
    libreria = nullptr;
    medalla = nullptr;
    fondo = nullptr;
}

void PantallaPuntos::Abre() {
    ascensoDibujado = -1;
    // Computed afresh on each opening, whatever mode was left over. With no page to show, Sale
    // leaves at once and no graphics are loaded.
    modo = CalculaModo();
    if (modo == MODO_NADA) {
        Sale();
        return;
    }
    PonRectModo(*this);
    CargaGraficos();
}

void PantallaPuntos::Cierra() {
    LiberaGraficos();
    ascensoDibujado = -1;
    // Back to 0 so that the next CargaGraficos works out the mode again. The decoration is cleared
    // as well, so new data must be set before the next opening for one to count.
    modo = MODO_NADA;
    condecoracion = 0;
}

// Also called by the review page, so it uses only this object's data and fixed coordinates,
// without the window offsets.
void PantallaPuntos::DibujaPagina(GEAreaDibujo& area) {
    if (fondo) area.DrawBitmap(0, 0, fondo);
    ascensoDibujado = -1;
    // The decoration page is just its background.
    if (modo != MODO_PUNTOS && modo != MODO_PUNTOS_Y_CONDECORACION) return;
    const GEFuente* fuente = Fuente12Color;
    if (fuente) {
        const int d = Perfiles::GetDificultadActual();
        area.DrawTexto(*fuente, 465, 128, 0xFFFF, textoTiempo.c_str(), DIBUJO_NORMAL);
        area.DrawTexto(*fuente, 465, 208, 0xFFFF, GetTextoDificultad(unsigned(d)), DIBUJO_NORMAL);
        area.DrawTexto(*fuente, 465, 288, 0xFFFF, textoCuenta.c_str(), DIBUJO_NORMAL);
        if (!textoClave.empty()) area.DrawTexto(*fuente, 465, 368, 0xFFFF, textoClave.c_str(), DIBUJO_NORMAL);
        const Perfil* p = g_SesionJuego ? g_SesionJuego->GetPerfil() : nullptr;
        // The promotion line appears only when the rank has risen: previous 2 and current 3 draws
        // it, equal ranks do not.
        if (p && p->GetRangoAnterior() < p->GetRango()) {
            char linea[300];
            const char* prom = g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre("PROM") : "PROM";
            std::snprintf(linea, sizeof linea, "%s: %s", prom, GetNombreRango(p->GetRango()));
            area.DrawTexto(*fuente, 85, 467, 0xFFFF, linea, DIBUJO_NORMAL);
            ascensoDibujado = p->GetRango();
        }
    }
    for (int i = 0; i < NUM_NOTAS; i++) {
        const int32_t y = kFilasNotas[i];
        const int32_t n = notas[i];
        // Dashes stand for a rating outside 1 to 5, so 0 and 6 both show "---".
        if (!IsNotaConMedallas(n)) {
            if (fuente) area.DrawTexto(*fuente, 209, y, 0xFFFF, "---", DIBUJO_NORMAL);
            continue;
        }
        if (!medalla) continue;
        // Medals sit 40 apart and are centred vertically on the row. A rating of 3 puts them at x
        // 209, 249 and 289; on the first row, at 66, a medal 30 high starts at y 51.
        for (int k = 0; k < n; k++) area.DrawBitmap(209 + 40 * k, y - medalla->alto / 2, medalla);
    }
}

void PantallaPuntos::Draw(GEAreaDibujo& area) {
    // The page goes first so that whatever the base window draws ends up on top of it.
    DibujaPagina(area);
    V_Ventana::Draw(area);
}

bool PantallaPuntos::OnKey(int32_t, const EventoInput& e) {
    // Any key pressed moves on, not just Enter or Escape.
    if (e.tipo != EVT_TECLA_ABAJO) return false;
    Sale();
    return true;
}

void PantallaPuntos::OnMouse(int32_t, const EventoInput& e) {
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_DCHO_ABAJO) Sale();
}

// Leaves the current page. Mode 3 needs two calls: the first swaps the points for the decoration,
// setting mode 2, and the second really leaves. A solo game then launches the next mission if
// there is one, and otherwise returns to the main menu.
void PantallaPuntos::Sale() {
    if (modo == MODO_PUNTOS_Y_CONDECORACION) {
        LiberaGraficos();
        modo = MODO_CONDECORACION;
        CargaGraficos();
        return;
    }
    if (!g_GestorAplicacion) return;
    if (IsRedActiva()) {
        // The match is abandoned and the network mode cleared before the menu is requested, so a
        // network game does not continue to a next mission from here.
        g_GestorAplicacion->partidaRed.Abandona();
        if (g_ModoJuegoRed) g_ModoJuegoRed->Clear();
        PideMenuPrincipal();
        return;
    }
    if (g_SesionJuego && g_SesionJuego->HaySiguienteMision()) {
        g_SesionJuego->LanzaSiguiente();
        return;
    }
    PideMenuPrincipal();
}

// Mission failed.

void PantallaMisionFracasada::Free() {
    if (!inicializada) return;
    PantallaResultado::Free();
    // The button is a child of this window, so it is not deleted here; the pointer is only cleared
    // once the base class has been released.
    botonContinuar = nullptr;
}

int PantallaMisionFracasada::Init(EstadoAplicacion* d) {
    if (PantallaResultado::Init(d) != 0) return 1;
    botonContinuar = CreaBotonContinuar(*this);
    return botonContinuar ? 0 : 1;
}

// The button is created after the base Init, so a resize may arrive while it is still null.
void PantallaMisionFracasada::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonContinuar) botonContinuar->SetPosCentro(offsetX + 320, offsetY + 447);
}

void PantallaMisionFracasada::Abre() {
    PonRectModo(*this);
    if (EstadoFinMision* e = Dueno(*this)) e->SetGraficoCursor("INTENDENCIA");
    canalMusica = EmpiezaMusica("M_FRACA.WAV");
    // The other machines learn that this one failed; the restart waits for all of them.
    if (IsRedActiva() && g_GestorAplicacion) g_GestorAplicacion->partidaRed.MisionFracasada();
}

void PantallaMisionFracasada::Cierra() { ParaMusica(canalMusica); }

void PantallaMisionFracasada::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    DibujaTextoCentrado(area, Fuente14, *this, 275);
}

bool PantallaMisionFracasada::OnKey(int32_t, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || (e.a != 13 && e.a != 27)) return false;
    // Escape gives up only in a solo game. In a network game it asks for the restart, as Enter
    // does.
    if (e.a == 27 && !IsRedActiva())
        PideMenuPrincipal();
    else
        ReintentaMision();
    return true;
}

void PantallaMisionFracasada::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (hija == botonContinuar && codigo == NOTIF_BOTON_ACTIVADO) ReintentaMision();
}

// The quartermaster notice.

void PantallaFinMision::Free() {
    if (!inicializada) return;
    PantallaResultado::Free();
    botonContinuar = nullptr;
}

// Fails when either the base page or the button cannot be set up, so a page that initialised
// correctly has its button.
int PantallaFinMision::Init(EstadoAplicacion* d) {
    if (PantallaResultado::Init(d) != 0) return 1;
    botonContinuar = CreaBotonContinuar(*this);
    return botonContinuar ? 0 : 1;
}

void PantallaFinMision::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    if (botonContinuar) botonContinuar->SetPosCentro(offsetX + 320, offsetY + 447);
}

// This page starts no music, so it needs no Cierra of its own.
void PantallaFinMision::Abre() {
    PonRectModo(*this);
    if (EstadoFinMision* e = Dueno(*this)) e->SetGraficoCursor("INTENDENCIA");
}

void PantallaFinMision::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    DibujaTextoCentrado(area, Fuente14, *this, 275);
}

// Enter and Escape both continue here; this notice offers no way to the main menu.
bool PantallaFinMision::OnKey(int32_t, const EventoInput& e) {
    if (!IsEnterOEscape(e)) return false;
    ContinuaTrasMision();
    return true;
}

void PantallaFinMision::OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t) {
    if (hija == botonContinuar && codigo == NOTIF_BOTON_ACTIVADO) ContinuaTrasMision();
}

// The score review from the menus.

void PantallaVerPuntos::Abre() {
    PonRectModo(*this);
    EstadoFinMision* fin = GetEstadoFinMision();
    // Without a score page to borrow there is nothing to review, so the menu page comes back
    // immediately.
    if (!fin || !fin->pantallaPuntos) {
        Vuelve();
        return;
    }
    fin->pantallaPuntos->CargaGraficos();
}

void PantallaVerPuntos::Cierra() {
    EstadoFinMision* fin = GetEstadoFinMision();
    // Only the graphics are released. The score page and its texts and ratings stay with the
    // mission-end state.
    if (fin && fin->pantallaPuntos) fin->pantallaPuntos->LiberaGraficos();
}

void PantallaVerPuntos::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    EstadoFinMision* fin = GetEstadoFinMision();
    if (fin && fin->pantallaPuntos) fin->pantallaPuntos->DibujaPagina(area);
}

bool PantallaVerPuntos::OnKey(int32_t, const EventoInput& e) {
    // A key combined with a modifier is left unhandled, unlike on the mission-end pages.
    if (!IsEnterOEscape(e) || e.modificadores != 0) return false;
    Vuelve();
    return true;
}

void PantallaVerPuntos::OnMouse(int32_t, const EventoInput& e) {
    if (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_DCHO_ABAJO) Vuelve();
}

void PantallaVerPuntos::Notifica(int32_t contexto, const EventoInput& e) {
    // These user codes close the review like a click; the return keeps the base class from
    // handling them as well.
    if (e.tipo == EVT_USUARIO_PULSA && (e.a == 1 || (e.a >= 4 && e.a <= 7))) {
        Vuelve();
        return;
    }
    PantallaMenu::Notifica(contexto, e);
}

void PantallaVerPuntos::Vuelve() {
    // The owner type is checked first because the cast is valid only for the main menu state. With
    // another owner nothing happens.
    if (dueno && tipoDueno == DUENO_MENU_PRINCIPAL)
        MuestraPantalla(static_cast<EstadoMenuPrincipal*>(dueno)->pantallaCampana);
}
