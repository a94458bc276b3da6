// The in-game interface manager.
#include "Pantalla/Interfaz/GestorInterfaz.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/GestorRespuestasESA.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Pantalla/Interfaz/ElementoPanel.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/FlechaGuia.h"
#include "Pantalla/Interfaz/InterfazConsola.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/ManejadorModal.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/ServiciosConsolaJuego.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/Interfaz/VentanasTerminal.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// SerializaCampos puts this tag at both ends of its block. A field read with the wrong size shifts
// what follows, and the shift shows at the closing tag even if the values themselves looked
// plausible.
constexpr char kEtiqueta[4] = {'S', 'U', 'P', 'R'};
// The squad has ten named characters: at most one MOCHILA panel each.
constexpr int32_t kMaxPaneles = 10;
// What the smallest saved batch takes: its set byte.
constexpr int64_t kBytesLoteMinimos = 1;

// In a game where each player has his characters, only the local player's.
bool ControlaJugadorLocal(const Bicho* b) {
    // Null gives false. When controlPorPersonaje is off the side is not compared, so any character
    // passes.
    const EstadoPartida& partida = GetEstadoPartida();
    return b && !(partida.controlPorPersonaje && partida.bandoLocal != b->bando);
}

// SeleccionaPorTecla tests this before adding to the MULTIPLE panel: with nine aboard a tenth
// still gets in, with ten the key adds nobody.
constexpr int32_t kMaxSeleccion = 10;

// A presence word: non-zero when saving with the object there; read back as it lies.
uint32_t Presencia(int grabar, bool hay, StreamGrabacion* s) {
    // On a zero answer the callers leave the object's fields out, both when writing and when
    // reading, so the two directions stay in step. On a load, a non-zero answer makes them create
    // the object if it does not exist yet.
    uint32_t v = grabar && hay ? 1u : 0u;
    s->SerializaUint32(grabar, v);
    return v;
}

// The main viewer; null without a game screen.
const Visor* GetVisorPrincipalInterfaz() {
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return gv ? gv->GetVisorPrincipal() : nullptr;
}

// Every window of type T on the terminal's pages, page by page.
template <class T> std::vector<T*> VentanasTerminal(Terminal* terminal) {
    // The order of this list is a rule of the saved data: SerializaCaras and
    // SerializaCaraSeleccionada write the windows' states one after another without names, so a
    // load pairs them by position alone. A null terminal gives an empty list.
    std::vector<T*> ventanas;
    for (int32_t p = 0; terminal && p < Terminal::kNumPaginas; p++)
        for (const std::unique_ptr<ControlTerminal>& c : terminal->GetControles(p))
            if (auto* v = c ? dynamic_cast<T*>(c->ventana.get()) : nullptr) ventanas.push_back(v);
    return ventanas;
}

// A list's count, written, or read and checked against the list's own: false on a stream error or
// a count out of step (marked on the stream).
bool SerializaCuenta(int grabar, StreamGrabacion* s, size_t cuenta, const char* error) {
    // The states that follow carry no names, so they can be paired only if both sides have as
    // many. With seven windows here and a saved count of 6, the load stops before it touches the
    // first window.
    int32_t n = int32_t(cuenta);
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return false;
    if (!grabar && n != int32_t(cuenta)) {
        s->MarcaError(error);
        return false;
    }
    return true;
}

// A panel's face: "CARA" and the panel's name; a squad member whose name names none (the dog,
// whose face is CARATARVOK) has the face of its allied index.
int32_t IdCaraPanel(const ElementoInterfaz& e) {
    // GetIdElemento's 0 stands for no such element and sends the search on to the allied index.
    // That fallback exists only for a PanelMochila; another kind of element gets 0, which the
    // callers take as having no face.
    char nombre[48];
    std::snprintf(nombre, sizeof nombre, "CARA%s", e.nombre);
    if (const int32_t id = GetIdElemento(nombre)) return id;
    const auto* panel = dynamic_cast<const PanelMochila*>(&e);
    return panel ? GetElementoCaraComando(panel->GetIndiceComando()) : 0;
}

} // namespace

GestorInterfaz::GestorInterfaz() { Reset(); }

GestorInterfaz::~GestorInterfaz() {
    // The pointer is cleared only while it still names this object, so another manager that has
    // registered itself in the meantime keeps its place.
    if (GetConsultasInterfaz() == this) SetConsultasInterfaz(nullptr);
    if (cargado) LiberaElementos();
    // This call and the clear below serve a manager whose cargado is 0, where LiberaElementos was
    // skipped. After LiberaElementos they find nothing left to do.
    SueltaPunteroAyuda();
    elementos.clear();
}

void GestorInterfaz::SueltaPunteroAyuda() {
    if (!punteroAyuda) return;
    GestorVentanas* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVentanas() : nullptr;
    // The window manager must let go of the handler before it is deleted, or it would keep a
    // dangling pointer. If a different handler has become the modal one, it is left in place.
    if (g && g->manejadorModal == punteroAyuda.get()) g->SetModal(nullptr);
    punteroAyuda.reset();
}

// The test for null comes first because, with no active panel and no MULTIPLE panel built, both
// pointers are null and would compare equal.
bool GestorInterfaz::IsSeleccionMultiple() const { return subInterfazActiva && subInterfazActiva == multiple.get(); }

SubInterfaz* GestorInterfaz::PanelTeclado(const Bicho* b) const {
    return b ? dynamic_cast<SubInterfaz*>(FindElementoDeBicho(b)) : nullptr;
}

// Hands the keyboard to the character's own panel, provided this player may control him. While
// MULTIPLE is active the single panels are not touched: a character aboard makes that panel choose
// again through RevisaTeclado, one outside it changes nothing.
void GestorInterfaz::EmpiezaControlTeclado(Bicho* b) {
    if (!b || !GetEstadoPartida().PuedeControlar(b->GetNombreToken())) return;
    // The MULTIPLE panel chooses its driver itself, once every selected character is aboard.
    if (IsSeleccionMultiple()) {
        if (multiple->Contiene(b)) multiple->RevisaTeclado();
        return;
    }
    if (SubInterfaz* p = PanelTeclado(b)) p->teclado = 1;
}

// Not the mirror of the start: the character's own panel is cleared even while MULTIPLE is active,
// and MULTIPLE's byte as well if he is aboard. ActualizaControlTeclado can then have MULTIPLE
// choose a driver again.
void GestorInterfaz::TerminaControlTeclado(Bicho* b) {
    if (!b || !GetEstadoPartida().PuedeControlar(b->GetNombreToken())) return;
    if (SubInterfaz* p = PanelTeclado(b)) p->teclado = 0;
    if (IsSeleccionMultiple() && multiple->Contiene(b)) multiple->teclado = 0;
}

void GestorInterfaz::ActualizaControlTeclado() {
    if (IsSeleccionMultiple()) multiple->RevisaTeclado();
}

// A message longer than the buffer is cut and still ends in a zero.
void GestorInterfaz::Falla(const char* mensaje) { std::snprintf(error, sizeof error, "%s", mensaje); }

// The order follows who points at whom. The console interface goes first, as it was given raw
// pointers to its services and to the panels; the active-panel pointers are cleared before the
// panels are freed, and the panels go before the batches they refer to. The text in error is left
// alone, so Load can call Falla first and free afterwards without losing the reason.
void GestorInterfaz::LiberaElementos() {
    if (interfazConsola) interfazConsola->Libera();
    interfazConsola.reset();
    serviciosConsola.reset();
    elementoActivo = nullptr;
    subInterfazActiva = nullptr;
    panelMultiple = nullptr;
    elementos.clear();
    multiple.reset();
    chusma.reset();
    lotes.clear();
    adicionales.clear();
    registros.clear();
    accionElemento = nullptr;
    QuitaFlecha();
    SueltaPunteroAyuda();
    gruposSeleccion.reset();
    respuestas.reset();
    aleatorio.reset();
    terminal.reset();
    estadoMultiTerminal.reset();
    cargado = 0;
}

// Brings both copies to {-1, -1, -1, 0, 0, -1, -1}. Word 4 has to start at 0 and not at -1,
// because SerializaCaraSeleccionada refuses a value below 0 there when it loads.
void GestorInterfaz::ResetEstadoCara() {
    for (int32_t* e : {estadoCara, estadoCaraEnviado})
        for (int32_t i = 0; i < 7; i++) e[i] = (i == 3 || i == 4) ? 0 : -1;
}

// Gives the plain fields their starting values but frees neither panels, batches nor terminal.
// That is why Load and Serializa call LiberaElementos first when something is loaded.
void GestorInterfaz::Reset() {
    QuitaFlecha();
    cargado = mostrado = carasMostradas = mochilaMostrada = activadoresMostrados = globalMostrado = adicionalMostrado =
        0;
    cuentaRespuesta = rotacionRespuesta = consola = modo = modoAnterior = tipoActivo = 0;
    std::memset(cursores, 0, sizeof cursores);
    teclasArrastre = camaraFijada = ojoFijado = reinicioTestigo = siguiendo = accionElementoArmada = 0;
    elementoArmado = cuentaMarca = cuentaOcio = 0;
    cursorChusma = 2;
    recordado = anotado = resaltado = inventarioDueno = inventarioPareja = ascensorSeguido = nullptr;
    elementoActivo = nullptr;
    subInterfazActiva = nullptr;
    std::memset(grupos, 0, sizeof grupos);
    teclaSensible = teclaArmas = teclaVista = teclaCamara = teclaGiro = punteroMovido = seleccionTragada = 0;
    calidadNueva = 0;
    ultimoX = ultimoY = giro = arrastreX = arrastreY = 0;
    visorCamara = nullptr;
    infoPuntero = InfoPuntero{};
    hayInfoPuntero = 0;
    ResetEstadoCara();
    registros.clear();
    estadoMultiTerminal.reset();
    error[0] = 0;
}

// Swaps neighbours for as long as TeclaComandoMenor holds for the left name against the right one,
// and ends after a pass without a swap. The comparison must therefore be strict: if it held both
// ways for two equal names, the loop would not end. Lists of no or one panel pass straight
// through.
void GestorInterfaz::OrdenaPaneles() {
    for (bool cambio = true; cambio;) {
        cambio = false;
        for (size_t i = 1; i < elementos.size(); i++)
            if (::TeclaComandoMenor(elementos[i - 1]->nombre, elementos[i]->nombre)) {
                std::swap(elementos[i], elementos[i - 1]);
                cambio = true;
            }
    }
}

// Returns 0, or 1 with the reason in error and the elements freed, when SUBINTERFACES is missing
// or names CHUSMA twice. Each entry holds its type in element 0 and its definition in element 1; a
// type other than MOCHILA or CHUSMA is passed over. The terminal is not built here but in
// LoadTerminal, from the records gathered on the way.
int GestorInterfaz::Load(const NodoMsb* interfaz) {
    if (cargado) LiberaElementos();
    Reset();
    LoadElementos(interfaz);
    const NodoMsb* subs = interfaz ? interfaz->FindTag("SUBINTERFACES") : nullptr;
    if (!subs) {
        Falla("INTERFAZ: no SUBINTERFACES");
        LiberaElementos();
        return 1;
    }
    const int32_t n = subs->GetNumElementos();
    // The console interface shows no backpack pages.
    const bool enConsola = g_ParametrosGlobales && g_ParametrosGlobales->interfazConsolas;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* entrada = subs->GetElemento(i);
        const NodoMsb* nodoTipo = entrada ? entrada->GetElemento(0) : nullptr;
        const NodoMsb* definicion = entrada ? entrada->GetElemento(1) : nullptr;
        char tipo[32] = {};
        if (nodoTipo) nodoTipo->GetNombre(tipo);
        // The index is the entry's place plus one and doubles as the panel's page in the terminal,
        // where page 0 holds the faces. With entries MOCHILA, CHUSMA, MOCHILA the panels get 1, 2
        // and 3, and MULTIPLE gets n + 1 = 4. An entry left out leaves its number unused, and the
        // later sorting does not change the numbers.
        const uint32_t indice = uint32_t(i + 1);
        if (IgualesSinMayusculas(tipo, "MOCHILA")) {
            char token[LoteOrdenes::kLargoToken] = {};
            if (definicion) definicion->GetCadenaTag("TOKEN", token, sizeof token, "");
            lotes.push_back(std::make_unique<LoteOrdenes>());
            LoteOrdenes* lote = lotes.back().get();
            lote->Init(token);
            // A panel without a character to show is left out; its batch stays.
            auto panel = std::make_unique<PanelMochila>();
            panel->gestor = this;
            int r = panel->Init(indice, definicion);
            for (int32_t id : {79, 127, 128, 129, 130})
                if (r == 0 && !enConsola) r = RegistraElemento(int32_t(indice), kDuenoMochila, id);
            if (r != 0 || !panel->GetBicho()) {
                // The page elements were recorded before it was known whether the panel stays.
                // Left in, they would make LoadTerminal create elements for a page that has no
                // panel.
                std::erase_if(registros, [indice](const RegistroElemento& e) { return e.indice == int32_t(indice); });
                continue;
            }
            // The raw pointer stays good while lotes grows, because the vector moves its
            // unique_ptrs and not the batches they own. It has to be set before the panel is moved
            // into elementos, which leaves the local pointer empty.
            panel->SetLoteOrdenes(lote);
            elementos.push_back(std::move(panel));
        } else if (IgualesSinMayusculas(tipo, "CHUSMA")) {
            if (chusma) {
                Falla("INTERFAZ: SUBINTERFACES names a second CHUSMA panel");
                LiberaElementos();
                return 1;
            }
            chusma = std::make_unique<PanelChusma>();
            chusma->gestor = this;
            // A crowd panel without TOKEN stays, nameless and with no items.
            chusma->Init(indice, definicion);
            if (!enConsola) RegistraElemento(int32_t(indice), kDuenoChusma, 80);
        }
    }
    OrdenaPaneles();
    multiple = std::make_unique<PanelMultiple>();
    multiple->gestor = this;
    multiple->Init(uint32_t(n + 1), interfaz);
    if (!enConsola) RegistraElemento(n + 1, kDuenoMultiple, 79);
    panelMultiple = multiple.get();
    gruposSeleccion = std::make_unique<GruposSeleccion>();
    gruposSeleccion->Init();
    static constexpr int32_t kCursores[kNumCursores] = {1, 11, 25, 14, 14, 19, 2, 21};
    std::memcpy(cursores, kCursores, sizeof cursores);
    cargado = 1;
    // ToggleInterfaz inverts this value a few lines below, so it starts as the opposite of what is
    // wanted: consola 0 gives 0 and then 1, shown; consola 1 gives 1 and then 0, hidden.
    mostrado = uint8_t(consola);
    carasMostradas = mochilaMostrada = activadoresMostrados = globalMostrado = adicionalMostrado = 0;
    ToggleInterfaz();
    CreaRespuestas();
    // The generator is made anew and seeded from the same name on each successful Load, so it does
    // not carry on from the previous interface. A loaded game takes its state from the stream
    // instead, in SerializaCampos.
    aleatorio = std::make_unique<Aleatorio>();
    aleatorio->SetSemillaNombre("POR_EJEMPLO");
    if (g_ParametrosGlobales && g_ParametrosGlobales->interfazConsolas) CreaInterfazConsola();
    return 0;
}

// Has to come after OrdenaPaneles, since the console interface receives the MOCHILA panels in the
// order elementos has at this moment. CHUSMA and MULTIPLE are not in that list. It keeps no
// ownership: the panels still belong to elementos.
void GestorInterfaz::CreaInterfazConsola() {
    serviciosConsola = std::make_unique<ServiciosConsolaJuego>(this);
    interfazConsola = std::make_unique<InterfazConsola>(serviciosConsola.get());
    std::vector<SubInterfaz*> paneles;
    for (const auto& e : elementos)
        if (auto* p = dynamic_cast<PanelMochila*>(e.get())) paneles.push_back(p);
    interfazConsola->Init(paneles);
}

void GestorInterfaz::OnEventoPad(const EventoInput& e) {
    if (cargado && interfazConsola) interfazConsola->OnEvento(e);
}

// An index below 0 or past the last batch gives null, so callers can probe without knowing the
// count.
LoteOrdenes* GestorInterfaz::GetLote(int32_t i) const {
    return i >= 0 && i < int32_t(lotes.size()) ? lotes[size_t(i)].get() : nullptr;
}

// The groups are derived, not set by hand: mostrado masks the others. With mostrado 1 and
// carasMostradas 0, group 4 is on and group 1 off; with mostrado 0 all the groups written here are
// off. Code that changes one of these flags must call this for it to show. Group 2 stays on in the
// terminal whatever the flags say. Without a terminal only the table is filled, and LoadTerminal
// applies it later.
void GestorInterfaz::AplicaGrupos() {
    grupos[4] = mostrado;
    grupos[1] = mostrado && carasMostradas;
    grupos[3] = mostrado && mochilaMostrada;
    grupos[5] = mostrado && globalMostrado;
    grupos[6] = mostrado && activadoresMostrados;
    grupos[7] = mostrado && adicionalMostrado;
    if (terminal)
        for (int32_t g = 1; g < 8; ++g) terminal->SetActivoGrupo(g, g == 2 || grupos[g] != 0);
}

// Must run before LoadTerminal, which passes these pointers on to the terminal it makes. A
// non-null root also tells Serializa that there is a screen on which to rebuild the terminal after
// a load.
void GestorInterfaz::SetVentanasTerminal(V_Ventana* raiz, GestorLibreriasGraficas* graficos, int32_t ancho,
                                         int32_t alto) {
    raizTerminal = raiz;
    graficosTerminal = graficos;
    anchoPantalla = ancho;
    altoPantalla = alto;
}

// The size is kept as well as passed on, because LoadTerminal gives it to a terminal made later.
void GestorInterfaz::SetTamanoPantalla(int32_t ancho, int32_t alto) {
    anchoPantalla = ancho;
    altoPantalla = alto;
    if (terminal) terminal->SetOrigen(ancho, alto);
}

// Builds the terminal from its file, then adds what only the code knows: the faces, the panels'
// registered pages and the additional elements. All of these must exist before FinCarga. If the
// file cannot be read the half-made terminal is dropped and 1 returned, with the panels left as
// they were.
int GestorInterfaz::LoadTerminal() {
    terminal = std::make_unique<Terminal>();
    terminal->raizVentanas = raizTerminal;
    terminal->graficos = graficosTerminal;
    terminal->libreta = libretaTerminal;
    terminal->SetOrigen(anchoPantalla, altoPantalla);
    if (terminal->Load(this) != 0) {
        terminal.reset();
        Falla("INTERFAZ: DATA\\INTERFAZ\\INTERFAZ.MSB cannot be read");
        return 1;
    }
    // Index 0 and owner 0 put this element and the faces on page 0, which is refreshed whichever
    // panel is active. The registered elements further down carry their own panel's index instead.
    terminal->CreaElementoCodigo(0, 0, GetIdElemento("CARASELECCIONADA"));
    for (const auto& e : elementos)
        if (const int32_t id = IdCaraPanel(*e)) terminal->CreaElementoCodigo(0, 0, id);
    // The panels' pages, as the panels registered them.
    for (const RegistroElemento& r : registros) terminal->CreaElementoCodigo(r.indice, r.dueno, r.idElemento);
    for (const ElementoSupra& e : adicionales)
        if (e.idElemento) terminal->CreaElementoCodigo(0, 0, e.idElemento);
    // A loaded game's open MULTI and choices, which FinCarga applies.
    if (estadoMultiTerminal) terminal->SetEstadoMulti(*estadoMultiTerminal);
    terminal->FinCarga();
    AplicaGrupos();
    // A loaded game's active panel shows its page.
    if (subInterfazActiva) terminal->SetPaginaActiva(int32_t(subInterfazActiva->indice), true);
    // The face row places the faces made after the terminal's own first update; page 0 shows as it
    // was (a loaded game's before its first tick).
    terminal->ActualizaPagina(0, nullptr, 0);
    // A running game's active page shows what its character carries at once.
    const bool enJuego = g_SupraInterfaz && g_SupraInterfaz->GetVueltaPrograma() > 0;
    if (enJuego) EnviaElementosPanel();
    EnviaElementos(false);
    if (!enJuego) return 0;
    // A MULTI settled before its buttons had their state, on the first available one: the saved
    // choices again, now that they stand as saved.
    if (estadoMultiTerminal) terminal->AplicaEleccionesMulti(true);
    // The selected face stands over the panels, as it does once a character is selected: its window
    // is shown again, last.
    for (const std::unique_ptr<ControlTerminal>& c : terminal->GetControles(0))
        if (c && c->mostrado && dynamic_cast<VentanaCaraSeleccionada*>(c->ventana.get())) {
            c->Oculta();
            c->Muestra();
        }
    return 0;
}

namespace {

// While the MULTIPLE panel is active: characters out of action leave it; none left closes it, one
// left switches to that character's own panel (the crowd panel for a crowd member).
void MantieneMultiple(GestorInterfaz& gi) {
    PanelMultiple* m = gi.panelMultiple;
    if (!m || gi.GetPanelActivo() != m) return;
    m->PurgaMuertos();
    if (m->entradas.empty()) {
        gi.DesactivaPanel();
        return;
    }
    if (m->entradas.size() != 1) return;
    // Taken before any switch, because DesactivaPanel calls Suelta on the MULTIPLE panel and its
    // list should not be read after that.
    Bicho* b = m->entradas.front();
    if (auto* p = dynamic_cast<SubInterfaz*>(gi.FindElementoDeBicho(b))) {
        // SeleccionaPanel closes MULTIPLE by itself. enfoca is false, yet with sinReset false too
        // the view still moves to the character if the main viewer does not show him.
        gi.SeleccionaPanel(p, false, false);
    } else if (PanelChusma* c = gi.GetPanelChusma()) {
        // MULTIPLE is closed first, so the crowd panel receives its character while no panel is
        // active, and SeleccionaPanel then takes its branch for a first selection.
        gi.DesactivaPanel();
        c->SetBicho(b);
        gi.SeleccionaPanel(c, false, false);
    }
}

} // namespace

// One tick. The order carries meaning: MULTIPLE is trimmed before the active panel is stepped, so
// the steps after it work on the reduced selection or on the panel that replaced it. The panels
// and batches advance before the elements are sent, so the terminal gets this tick's state and not
// the last one's.
void GestorInterfaz::Update() {
    if (!interfazConsola) ActualizaTeclasResaltado();
    PasaModosPanel();
    if (flecha) flecha->Update();
    MantieneMultiple(*this);
    // The options' enemy views go off the tick after a right click on the eye asked it.
    if (reinicioTestigo) {
        if (g_Opciones) g_Opciones->permiteVistasAlemanes = false;
        reinicioTestigo = 0;
    }
    DesbloqueaAdicionales();
    if (subInterfazActiva) PasoSeguimiento();
    if (subInterfazActiva && tipoActivo == kMochila) PasoEstadoCara();
    if (subInterfazActiva) subInterfazActiva->Update();
    // The mark goes on the tick that finds the count already at 0. A count of 2 becomes 1, then 0,
    // and the third tick clears the flag and the scenario. From then on the clearing repeats
    // without effect until MarcaEscenario sets the count again.
    if (cuentaMarca <= 0) {
        if (g_SupraInterfaz) {
            g_SupraInterfaz->ClearFlags(kEstadoMarca);
            g_SupraInterfaz->escenarioMarcado = -1;
        }
    } else {
        --cuentaMarca;
    }
    for (const auto& l : lotes) l->Update();
    EnviaElementosPanel();
    EnviaElementos(true);
    if (interfazConsola) interfazConsola->Update();
    // Every panel's camera event counts down, the active one's a second time in its own tick.
    for (const auto& e : elementos)
        if (auto* p = dynamic_cast<SubInterfaz*>(e.get())) p->TickEventoCamara();
    if (respuestas) respuestas->Update();
}

// Works on changes, not on states: siguiendo remembers that the camera was already told to follow,
// so the command goes out once when control starts and once when it ends. ascensorSeguido does the
// same for a lift between scenarios, which is followed only for a MOCHILA panel that is not being
// controlled.
void GestorInterfaz::PasoSeguimiento() {
    GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    Visor* principal = gv ? gv->GetVisorPrincipal() : nullptr;
    SubInterfaz* panel = subInterfazActiva;
    const bool controlando = panel->IsControlando();
    auto suelta = [&] {
        if (g_SupraInterfaz) g_SupraInterfaz->SetControlCamara(true);
        if (principal) principal->StopCamara();
    };
    if (controlando && !siguiendo) {
        // The character's vehicle or mount when it is in one.
        Bicho* b = panel->GetBicho();
        if (b && b->dentroDe) b = b->dentroDe;
        // siguiendo is still 0 here, so the next tick tries again.
        if (!b) return;
        if (g_SupraInterfaz) g_SupraInterfaz->SetControlCamara(false);
        if (principal) principal->SetCamaraSigueBicho(b, 1, kAceleracionSeguir, kVelocidadSeguir);
        siguiendo = 1;
        // Control takes the camera over from a lift that was being followed. Forgetting the lift
        // means it counts as a new one if the character is still inside when control ends, and the
        // camera is told to follow it again.
        ascensorSeguido = nullptr;
        return;
    }
    if (!controlando && siguiendo) {
        suelta();
        siguiendo = 0;
        return;
    }
    if (controlando || tipoActivo != kMochila) return;
    Bicho* b = panel->GetBicho();
    Bicho* ascensor = b ? b->dentroDe : nullptr;
    if (ascensor && ascensor->tipo == FindTipoBichoNombre("TPB_ASCENSOR_INTERESCENARIOS")) {
        // Still the lift of the last tick, so the camera already has its order. For a different
        // lift the old follow is stopped before the new one begins. Unlike the follow under
        // control, this one does not call SetControlCamara(false).
        if (ascensor == ascensorSeguido) return;
        if (ascensorSeguido && principal) principal->StopCamara();
        if (principal) principal->SetCamaraSigueBicho(ascensor, 1, kAceleracionSeguir, kVelocidadSeguir);
        ascensorSeguido = ascensor;
    } else if (ascensorSeguido) {
        suelta();
        ascensorSeguido = nullptr;
    }
}

// A new call restarts the full count and replaces the marked scenario, so two marks do not queue
// up. Update takes the mark away when the count has run out.
void GestorInterfaz::MarcaEscenario(int32_t escenario) {
    cuentaMarca = kTicksMarca;
    if (!g_SupraInterfaz) return;
    g_SupraInterfaz->SetFlags(kEstadoMarca);
    g_SupraInterfaz->escenarioMarcado = escenario;
}

namespace {

// The faces' records, one per MOCHILA panel: a player character or one out of action shows.
void AnadeCarasInterfaz(const GestorInterfaz& gi, std::vector<ElementoPanel>& caras) {
    const ElementoInterfaz* elementoActivo = gi.elementoActivo;
    const PanelMultiple* panelMultiple = gi.panelMultiple;
    for (const auto& e : gi.elementos) {
        const auto* panel = dynamic_cast<const PanelMochila*>(e.get());
        const Bicho* b = e->bicho.Get();
        const int32_t id = IdCaraPanel(*e);
        // An element without a character, without a face, or that is not a MOCHILA panel gets no
        // record.
        if (!panel || !b || !id) continue;
        ElementoPanel c;
        c.idElemento = id;
        c.estadoNormal = 1;
        const bool fuera = (b->flagsEstado & Bicho::kFueraDeAccion) != 0;
        if (b->interfaz || fuera) {
            c.disponible = 1;
            // With MULTIPLE active, several faces can be selected at once, because each panel asks
            // whether its own character is aboard; otherwise only the active panel's face is. The
            // null test comes first so that a missing active element and a missing MULTIPLE panel
            // do not count as a match and lead to a call through null.
            c.seleccionada = uint8_t(elementoActivo && elementoActivo == panelMultiple ? panelMultiple->Contiene(b)
                                                                                       : elementoActivo == e.get());
            c.estadoNormal = uint8_t(!fuera);
        }
        // The percentage is held within -100 to 100 and loses its fraction: 37.8 becomes 37 and
        // -3.2 becomes -3. A maximum of 0 or less gives 0 without asking for a percentage.
        c.vida = b->vidaMaxima > 0 ? int32_t(std::clamp(b->GetPorcentajeVida(), -100.0f, 100.0f)) : 0;
        c.tipoPersonaje = panel->indiceAliado;
        c.variante = GetNivelVida(b);
        caras.push_back(c);
    }
}

// Page 0's faces alone.
void EnviaCarasInterfaz(const GestorInterfaz& gi) {
    Terminal* t = gi.GetTerminal();
    if (!t) return;
    std::vector<ElementoPanel> caras;
    AnadeCarasInterfaz(gi, caras);
    t->ActualizaPagina(0, caras.data(), int32_t(caras.size()));
}

} // namespace

void GestorInterfaz::EnviaElementos(bool paraCuenta) {
    thread_local std::vector<ElementoPanel> caras; // kept between ticks
    caras.clear();
    AnadeElementosModo(caras, paraCuenta);
    AnadeElementosAdicionales(caras, paraCuenta);
    // The test stands after the two gathering calls, so those run on each tick even while there is
    // no terminal to send to.
    if (!terminal) return;
    // A new items panel's faces wait for the first tick, as the face player does.
    if (paraCuenta) AnadeCarasInterfaz(*this, caras);
    caras.push_back(ElementoPanel::Boton(124, tipoActivo == kMochila, -1, false, false, false));
    terminal->ActualizaPagina(0, caras.data(), int32_t(caras.size()));
}

void GestorInterfaz::ToggleInterfaz() {
    mostrado = !mostrado;
    AplicaGrupos();
}

// Notes the pair and asks the screen services for the inventory; the window itself is opened later
// by CierraInventario. examinado may be null, but without an examiner or an initialised window
// nothing happens. The groups are zeroed directly and the flags behind them kept, so the next
// AplicaGrupos brings back what was shown before.
void GestorInterfaz::AbreExamen(Bicho* examinador, Bicho* examinado) {
    if (!examinador || !g_VentanaInventario || !g_VentanaInventario->IsInicializado()) return;
    inventarioDueno = examinador;
    inventarioPareja = examinado;
    for (int32_t g = 1; g < 8; ++g) {
        grupos[g] = 0;
        if (terminal) terminal->SetActivoGrupo(g, false);
    }
    if (subInterfazActiva) {
        if (g_Mundo) {
            const ListaEnlazada<Bicho*>& miembros = g_Mundo->bichos.miembros;
            for (NodoLista* m = miembros.GetPrimerNodo(); m; m = miembros.GetSiguiente(m))
                if (Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) b->SetFlashGrafico(0);
        }
        // The panels' characters are gone through separately, which also reaches one that is not
        // in the world's list and works when there is no world.
        for (const auto& e : elementos)
            if (auto* p = dynamic_cast<const PanelMochila*>(e.get()))
                if (Bicho* b = p->GetBicho()) b->SetFlashGrafico(0);
    }
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->PideInventario();
}

// Opens the inventory window on the pair AbreExamen stored. The fields are emptied before Abre, so
// a second call, even one made from inside Abre, finds no owner and does nothing.
void GestorInterfaz::CierraInventario() {
    Bicho* dueno = inventarioDueno;
    Bicho* pareja = inventarioPareja;
    inventarioDueno = inventarioPareja = nullptr;
    if (dueno && g_VentanaInventario) g_VentanaInventario->Abre(dueno, pareja);
}

// Does not hide a panel that was active before: to change panels, DesactivaPanel must run first,
// as SeleccionaPanel does. The current mode moves to modoAnterior and starts again at 0. The face
// state is reset so that the new panel does not inherit the old one's face. carasMostradas and
// adicionalMostrado stay as they are.
void GestorInterfaz::ActivaPanel(SubInterfaz* panel) {
    if (!panel) return;
    const bool esMochila = panel != multiple.get() && panel != chusma.get();
    if (!recordado && esMochila && panel->GetBicho()) {
        recordado = panel->GetBicho();
        panel->MarcaVisto();
    }
    elementoActivo = subInterfazActiva = panel;
    ResetEstadoCara();
    panel->Show();
    if (terminal) terminal->SetPaginaActiva(int32_t(panel->indice), true);
    modoAnterior = modo;
    modo = 0;
    tipoActivo = panel == chusma.get() ? kChusma : panel == multiple.get() ? kMultiple : kMochila;
    mochilaMostrada = globalMostrado = activadoresMostrados = 1;
    AplicaGrupos();
}

// The character is remembered before Hide and Suelta, while the panel still holds him;
// SeleccionaPanel later takes a scenario from recordado. For a panel without a character,
// recordado becomes null. Safe to call with no active panel.
void GestorInterfaz::DesactivaPanel() {
    SubInterfaz* panel = subInterfazActiva;
    if (!panel) return;
    siguiendo = 0;
    recordado = panel->GetBicho();
    panel->Hide();
    if (terminal) terminal->SetPaginaActiva(int32_t(panel->indice), false);
    if (panel == multiple.get()) multiple->Suelta();
    elementoActivo = subInterfazActiva = nullptr;
    tipoActivo = kNinguno;
    mochilaMostrada = activadoresMostrados = globalMostrado = 0;
    AplicaGrupos();
}

// otraVez and fuera decide whether the view moves, cambiado whether the stored group is forgotten.
// Take a plain key, with enfoca and sinReset both true: the first press finds no active panel, so
// otraVez becomes IsControlando, normally false, and the view stays. The second press finds the
// same panel, otraVez is still true, and the view goes to the character. Switching from another
// panel sets otraVez false, so the view moves only if the character is out of sight and sinReset
// is false.
void GestorInterfaz::SeleccionaPanel(SubInterfaz* panel, bool enfoca, bool sinReset) {
    bool otraVez = true, fuera = false, cambiado = false;
    auto fueraDeVista = [](const Bicho* b) {
        const Visor* v = GetVisorPrincipalInterfaz();
        return b && v && !(v->escenario == b->escenario && v->IsPuntoVisible(b->pos));
    };
    if (panel && !subInterfazActiva) {
        ActivaPanel(panel);
        cambiado = true;
        otraVez = panel->IsControlando();
        if (!sinReset) fuera = fueraDeVista(panel->GetBicho());
    } else if (panel && panel == subInterfazActiva) {
        if (panel == chusma.get()) {
            ActivaPanel(panel);
        } else if (panel->IsControlando()) {
            // Choosing the controlled panel again does not move the view, yet it still counts as a
            // new selection and drops the current group.
            otraVez = false;
            cambiado = true;
        }
    } else if (panel) {
        DesactivaPanel();
        ActivaPanel(panel);
        siguiendo = 0;
        otraVez = false;
        cambiado = true;
        if (!sinReset) fuera = fueraDeVista(panel->GetBicho());
    }
    // The remembered character's scenario, through the container it is in.
    int32_t escenario = -1;
    if ((otraVez || fuera) && recordado) escenario = (recordado->dentroDe ? recordado->dentroDe : recordado)->escenario;
    // A new selection is no stored group's any more.
    if (cambiado && gruposSeleccion) gruposSeleccion->grupoActual = -1;
    SubInterfaz* actual = subInterfazActiva;
    if (!actual) return;
    actual->Destella();
    Bicho* b = actual->GetBicho();
    // MULTIPLE is left out, as it stands for several characters. anotado is set before the call
    // and compared after it, so TransicionZoom runs only if the panel's character and the noted
    // one have come to differ meanwhile.
    if (actual != multiple.get() && (enfoca || fuera) && (otraVez || fuera) && b) {
        anotado = b;
        EnfocaBichoEscenario(b, escenario);
        if (actual->GetBicho() != anotado) actual->TransicionZoom();
    }
}

// Gives the first match in elementos, or null. MULTIPLE and CHUSMA are held apart and are not
// searched. SerializaLotes uses it to join loaded batches to their panels.
SubInterfaz* GestorInterfaz::FindPanelPorIndice(int32_t indiceAliado) const {
    for (const auto& e : elementos)
        if (auto* p = dynamic_cast<SubInterfaz*>(e.get()); p && p->GetIndiceComando() == indiceAliado) return p;
    return nullptr;
}

// The leading :: picks the free function of the same name; without it the method would call itself
// without end.
const char* GestorInterfaz::GetTokenComandoDeTecla(char digito) { return ::GetTokenComandoDeTecla(digito); }

// Without conMultiple the key selects one character. With it, the key adds him to the selection or
// takes him out. A key without a panel, a panel without a character, or one that belongs to
// another player changes no selection, though QuitaModal has already run by then.
void GestorInterfaz::SeleccionaPorTecla(char digito, bool conMultiple) {
    QuitaModal();
    const char* token = GetTokenComandoDeTecla(digito);
    auto* panel = dynamic_cast<SubInterfaz*>(token ? FindElementoPorNombre(token) : nullptr);
    Bicho* b = panel ? panel->GetBicho() : nullptr;
    if (!b || !ControlaJugadorLocal(b)) return;
    if (b->flagsEstado & 0x01) {
        // Out of action: only the easiest difficulty or the dog.
        if (GetEstadoPartida().dificultad == 0 || IgualesSinMayusculas(token, "VAZIRI"))
            SeleccionaPanel(panel, true, true);
        return;
    }
    if (!conMultiple || !subInterfazActiva) {
        // enfoca is true only for the plain key, so pressing it twice brings the view to the
        // character, while the combined key on an empty selection just selects him.
        SeleccionaPanel(panel, !conMultiple, true);
        return;
    }
    if (subInterfazActiva != multiple.get()) {
        Bicho* anterior = subInterfazActiva->GetBicho();
        if (!anterior) {
            SeleccionaPanel(panel, false, true);
            return;
        }
        if (anterior == b) {
            DesactivaPanel();
            return;
        }
        // Two different characters now make a group. The single panel is closed first, because
        // ActivaPanel does not hide it, and MULTIPLE gets its members before it is shown.
        DesactivaPanel();
        multiple->PonBichos({anterior, b});
        ActivaPanel(multiple.get());
        return;
    }
    auto& lista = multiple->entradas;
    if (multiple->Contiene(b)) {
        // A group of two that loses one is no longer a group: with A and B aboard, B's key selects
        // A's own panel. From three upwards the character is simply taken out and MULTIPLE stays.
        if (lista.size() == 2) {
            Bicho* otro = lista[0] == b ? lista[1] : lista[0];
            if (auto* p = dynamic_cast<SubInterfaz*>(FindElementoDeBicho(otro))) SeleccionaPanel(p, false, true);
        } else {
            multiple->QuitaBicho(b);
        }
    } else if (int32_t(lista.size()) < kMaxSeleccion) {
        multiple->PurgaMuertos();
        multiple->AddBicho(b);
    }
}

namespace {

bool ControlableRed(const Bicho* b) { return b && GetEstadoPartida().PuedeControlar(b->GetNombreToken()); }

} // namespace

// In a network game, drops from the selection those this player may no longer control. A single
// panel is closed, the crowd panel excepted; MULTIPLE loses the characters concerned but keeps its
// crowd members. With three aboard and two of them lost, MantieneMultiple then switches to the
// panel of the one who is left.
void GestorInterfaz::RevisaControlRed() {
    if (!GetEstadoPartida().red || !subInterfazActiva) return;
    if (subInterfazActiva != multiple.get()) {
        if (subInterfazActiva != chusma.get() && !ControlableRed(subInterfazActiva->GetBicho())) DesactivaPanel();
        return;
    }
    // Collected first and removed afterwards, because QuitaBicho changes the very list being
    // walked.
    std::vector<Bicho*> ajenos;
    for (Bicho* b : multiple->entradas)
        if (b && b->tipo != TPB_CHUSMA && !ControlableRed(b)) ajenos.push_back(b);
    for (Bicho* b : ajenos) multiple->QuitaBicho(b);
    MantieneMultiple(*this);
}

// Does nothing while b can still be controlled. Otherwise the dog leaves the selection. The loop
// walks a copy of the list, since QuitaBicho alters the original. A MULTIPLE panel left empty is
// closed by the next Update.
void GestorInterfaz::RevisaPerroRed(const Bicho* b) {
    if (!GetEstadoPartida().red || !b || ControlableRed(b) || !subInterfazActiva) return;
    if (subInterfazActiva == multiple.get()) {
        for (Bicho* m : std::vector<Bicho*>(multiple->entradas))
            if (m && IgualesSinMayusculas(m->GetNombreToken(), "VAZIRI")) multiple->QuitaBicho(m);
        if (multiple->entradas.size() == 1) MantieneMultiple(*this);
        return;
    }
    const Bicho* suyo = subInterfazActiva->GetBicho();
    if (suyo && IgualesSinMayusculas(suyo->GetNombreToken(), "VAZIRI")) DesactivaPanel();
}

Bicho* GestorInterfaz::GetBichoActivo() const { return subInterfazActiva ? subInterfazActiva->GetBicho() : nullptr; }

// Returns 0 or 1. An interface that is not loaded takes a single byte. A load frees and resets
// what was there before it reads, so a refused part ends with no interface at all, not with a
// mixture of old and new.
int GestorInterfaz::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        if (cargado) LiberaElementos();
        Reset();
    }
    uint8_t c = cargado;
    s->SerializaUint8(grabar, c);
    if (s->HayError()) return 1;
    if (!c) return 0;
    if (SerializaCampos(grabar, s) != 0 || s->HayError()) {
        // Marked only if the stream has no error yet, so the more exact message from inside
        // SerializaCampos is kept.
        if (!s->HayError()) s->MarcaError("interface part: damaged");
        // A failed save leaves the running interface as it is.
        if (!grabar) LiberaElementos();
        return 1;
    }
    if (!grabar) {
        cargado = 1;
        // The saved part has no place for the following byte. The camera-follow step keeps it set
        // from its first tick on while the active panel controls and has a character, and every
        // change of panel clears it, so the loaded panel gives it back.
        const SubInterfaz* panel = subInterfazActiva;
        siguiendo = panel && panel->IsControlando() && panel->GetBicho() ? 1 : 0;
        CreaRespuestas();
        // Comes before LoadTerminal because it may close the active panel, whose page would
        // otherwise be shown. RegistraPaginas also comes first: registros was emptied by the
        // reset, and LoadTerminal makes the panels' pages from it.
        RevisaControlRed();
        RegistraPaginas();
        // On the game screen the items panel is built again for the loaded interface.
        if (raizTerminal) LoadTerminal();
        // The face row shows the loaded characters' state before the first tick, as the saved game
        // showed it; one saved before its own first tick waits for it, as that game did.
        if (g_SupraInterfaz && g_SupraInterfaz->GetVueltaPrograma() > 0) EnviaCarasInterfaz(*this);
    }
    return 0;
}

// On a load the terminal must already be built, since the states go into its existing windows and
// no window is created here. Without a terminal the list is empty and only a count of 0 matches.
int GestorInterfaz::SerializaCaras(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    const std::vector<VentanaCara*> caras = VentanasTerminal<VentanaCara>(terminal.get());
    if (!SerializaCuenta(grabar, s, caras.size(), "face count out of step")) return 1;
    for (VentanaCara* v : caras)
        if (v->SerializaEstado(grabar, s)) return 1;
    return s->HayError() ? 1 : 0;
}

int GestorInterfaz::SerializaCaraSeleccionada(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Read into copies: a refused part leaves the face state the load reset.
    int32_t estado[2][7];
    std::memcpy(estado[0], estadoCara, sizeof estadoCara);
    std::memcpy(estado[1], estadoCaraEnviado, sizeof estadoCaraEnviado);
    for (int32_t(&e)[7] : estado)
        for (int32_t& v : e) s->SerializaInt32(grabar, v);
    if (s->HayError()) return 1;
    // For example, word 4 may be 0x0102 but not 0x10000, and another word may be -1 but not -2.
    // The check is for loading alone; the running state is saved as it stands.
    if (!grabar) {
        // Word 4 holds two bytes; the others are keys and sequences, -1 for none.
        for (const int32_t(&e)[7] : estado)
            for (int32_t i = 0; i < 7; i++)
                if (i == 4 ? (e[i] < 0 || e[i] > 0xffff) : e[i] < -1) {
                    s->MarcaError("selected face state out of range");
                    return 1;
                }
    }
    const std::vector<VentanaCaraSeleccionada*> ventanas = VentanasTerminal<VentanaCaraSeleccionada>(terminal.get());
    if (!SerializaCuenta(grabar, s, ventanas.size(), "selected face count out of step")) return 1;
    for (VentanaCaraSeleccionada* v : ventanas)
        if (v->animacion.SerializaEstado(grabar, s)) return 1;
    if (s->HayError()) return 1;
    if (!grabar) {
        // The loaded face goes on as the saved one did: nothing is asked of it again.
        std::memcpy(estadoCara, estado[0], sizeof estadoCara);
        std::memcpy(estadoCaraEnviado, estado[1], sizeof estadoCaraEnviado);
    }
    return 0;
}

// The same statements write and read, so their order and the field sizes are the format itself:
// moving, adding or removing one makes existing saves unreadable. The range checks apply to loads
// only.
int GestorInterfaz::SerializaCampos(int grabar, StreamGrabacion* s) {
    char etiqueta[4];
    std::memcpy(etiqueta, kEtiqueta, sizeof etiqueta);
    s->Serializa(grabar, etiqueta, sizeof etiqueta);
    if (s->HayError() || std::memcmp(etiqueta, kEtiqueta, sizeof etiqueta) != 0) {
        s->MarcaError("interface part: no SUPR tag");
        return 1;
    }
    s->SerializaInt32(grabar, consola);
    s->SerializaInt32(grabar, modo);
    s->SerializaInt32(grabar, modoAnterior);
    s->SerializaInt32(grabar, tipoActivo);
    if (!grabar && (consola < 0 || consola > 1 || modo < 0 || modo > 4 || modoAnterior < 0 || modoAnterior > 4)) {
        s->MarcaError("interface part: bad mode");
        return 1;
    }
    // Reserved bytes are written as zeros, and what a load finds there is dropped. The buffer is
    // cleared before each use because a read leaves the stream's bytes in it.
    uint8_t reservado[4] = {};
    for (uint8_t* b :
         {&mostrado, &carasMostradas, &mochilaMostrada, &activadoresMostrados, &globalMostrado, &adicionalMostrado})
        s->SerializaUint8(grabar, *b);
    s->Serializa(grabar, reservado, 1);
    for (int32_t& c : cursores) s->SerializaInt32(grabar, c);
    std::memset(reservado, 0, sizeof reservado);
    s->Serializa(grabar, reservado, 3);
    s->SerializaUint8(grabar, teclasArrastre);
    std::memset(reservado, 0, sizeof reservado);
    s->Serializa(grabar, reservado, 1);
    s->SerializaUint8(grabar, camaraFijada);
    s->SerializaUint8(grabar, ojoFijado);
    s->SerializaUint8(grabar, reinicioTestigo);
    if (Presencia(grabar, aleatorio != nullptr, s)) {
        if (!aleatorio) aleatorio = std::make_unique<Aleatorio>();
        if (aleatorio->Serializa(grabar, s)) return 1;
    }
    if (SerializaAdicionales(grabar, s)) return 1;
    s->SerializaInt32(grabar, cuentaRespuesta);
    s->SerializaUint8(grabar, accionElementoArmada);
    s->SerializaInt32(grabar, elementoArmado);
    s->SerializaInt32(grabar, cuentaMarca);
    if (!grabar && accionElementoArmada) {
        // The armed action is taken again from the element's row; an element with none is damage.
        accionElementoArmada = 1;
        if (!GetAccionDeElemento(elementoArmado)) {
            s->MarcaError("interface part: the armed element arms no action");
            return 1;
        }
        accionElemento = GetAccionInterfaz(GetAccionDeElemento(elementoArmado));
    }
    // Panels come before batches: SerializaLotes looks for each batch's panel by its allied index,
    // and on a load it finds one only if the panels already exist.
    if (s->HayError() || SerializaTerminal(grabar, s) || SerializaPaneles(grabar, s) || SerializaLotes(grabar, s))
        return 1;
    if (Presencia(grabar, flecha != nullptr, s)) {
        if (!flecha) flecha = std::make_unique<FlechaGuia>();
        if (flecha->Serializa(grabar, s)) return 1;
    }
    if (SerializaRefBicho(grabar, resaltado, s) || SerializaRefBicho(grabar, recordado, s) ||
        SerializaRefBicho(grabar, anotado, s))
        return 1;
    s->SerializaInt32(grabar, cuentaOcio);
    // This word holds its place in the format: 0 is written, and the value read is not used.
    int32_t palabraReservada = 0;
    s->SerializaInt32(grabar, palabraReservada);
    s->SerializaInt32(grabar, cursorChusma);
    if (SerializaGrupos(grabar, s)) return 1;
    if (SerializaRefBicho(grabar, inventarioDueno, s) || SerializaRefBicho(grabar, inventarioPareja, s) ||
        SerializaRefBicho(grabar, ascensorSeguido, s))
        return 1;
    std::memcpy(etiqueta, kEtiqueta, sizeof etiqueta);
    s->Serializa(grabar, etiqueta, sizeof etiqueta);
    if (s->HayError() || std::memcmp(etiqueta, kEtiqueta, sizeof etiqueta) != 0) {
        s->MarcaError("interface part: no closing SUPR tag");
        return 1;
    }
    return 0;
}

// A load comes before the terminal exists, so the state is parked in estadoMultiTerminal for
// LoadTerminal to apply. When saving, a live terminal gives its current state; without one, a
// parked state from an earlier load is passed on, so it survives a save made before the terminal
// is built. With neither, a default state is written.
int GestorInterfaz::SerializaTerminal(int grabar, StreamGrabacion* s) {
    auto e = std::make_unique<EstadoMultiTerminal>();
    if (grabar && terminal)
        terminal->GetEstadoMulti(*e);
    else if (grabar && estadoMultiTerminal)
        *e = *estadoMultiTerminal;
    if (e->Serializa(grabar, s)) return 1;
    if (!grabar) estadoMultiTerminal = std::move(e);
    return 0;
}

int GestorInterfaz::SerializaPaneles(int grabar, StreamGrabacion* s) {
    int32_t num = int32_t(elementos.size());
    s->SerializaInt32(grabar, num);
    if (s->HayError()) return 1;
    // A count is believed only if the rest of the stream could hold that many common blocks, so a
    // damaged number is refused before any panel is made. The product is taken in 64 bits so that
    // it cannot overflow.
    if (!grabar && (num < 0 || num > kMaxPaneles || num * int64_t(SubInterfaz::kBytesBloqueComun) > s->GetRestante())) {
        s->MarcaError("interface part: bad panel count");
        return 1;
    }
    for (int32_t i = 0; i < num; i++) {
        if (grabar) {
            auto* p = dynamic_cast<SubInterfaz*>(elementos[size_t(i)].get());
            if (!p) {
                s->MarcaError("interface part: an element is not a panel");
                return 1;
            }
            if (p->Serializa(grabar, s)) return 1;
        } else {
            auto p = std::make_unique<PanelMochila>();
            if (p->Serializa(grabar, s)) return 1;
            // Load leaves out panels without a character, so a saved one is taken as damage.
            if (!p->puesto || !p->GetBicho()) {
                s->MarcaError("interface part: a panel without its character");
                return 1;
            }
            elementos.push_back(std::move(p));
        }
    }
    // The place in the list comes from the key order, not from the order in the stream.
    if (!grabar) OrdenaPaneles();
    if (Presencia(grabar, multiple != nullptr, s)) {
        if (!multiple) multiple = std::make_unique<PanelMultiple>();
        panelMultiple = multiple.get();
        if (multiple->Serializa(grabar, s)) return 1;
    }
    if (Presencia(grabar, chusma != nullptr, s)) {
        if (!chusma) chusma = std::make_unique<PanelChusma>();
        if (chusma->Serializa(grabar, s)) return 1;
    }
    // A pointer means nothing in a save, so the active panel goes by name, and after all the
    // panels, so that a load can find it. MULTIPLE and CHUSMA have fixed names because they are
    // not in elementos.
    char nombre[kLargoNombrePanel] = {};
    if (grabar && subInterfazActiva) {
        const char* n = subInterfazActiva == multiple.get() ? "MULTIPLE"
                        : subInterfazActiva == chusma.get() ? "CHUSMA"
                                                            : subInterfazActiva->nombre;
        std::snprintf(nombre, sizeof nombre, "%s", n);
    }
    if (!Presencia(grabar, subInterfazActiva != nullptr, s)) return s->HayError() ? 1 : 0;
    s->Serializa(grabar, nombre, sizeof nombre);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    // The field comes from the stream and may lack its ending zero, which the string comparisons
    // below rely on.
    nombre[sizeof nombre - 1] = 0;
    SubInterfaz* panel = nullptr;
    if (std::strcmp(nombre, "MULTIPLE") == 0)
        panel = multiple.get();
    else if (std::strcmp(nombre, "CHUSMA") == 0)
        panel = chusma.get();
    else
        panel = dynamic_cast<SubInterfaz*>(FindElementoPorNombre(nombre));
    if (!panel) {
        s->MarcaError("interface part: the active panel names no panel");
        return 1;
    }
    // Set directly and not through ActivaPanel, which would put modo back to 0 and switch the
    // groups on, overwriting the values just read.
    elementoActivo = subInterfazActiva = panel;
    ResetEstadoCara();
    tipoActivo = panel == chusma.get() ? kChusma : panel == multiple.get() ? kMultiple : kMochila;
    return 0;
}

// Three depths are possible: no groups at all, groups marked not valid, which end after that one
// byte, or the full data. The current group runs from -1, for none, to kNumGrupos - 1. If the full
// data cannot be read, the half-filled object is dropped.
int GestorInterfaz::SerializaGrupos(int grabar, StreamGrabacion* s) {
    if (!Presencia(grabar, gruposSeleccion != nullptr, s)) {
        if (!grabar) gruposSeleccion.reset();
        return s->HayError() ? 1 : 0;
    }
    if (!gruposSeleccion) gruposSeleccion = std::make_unique<GruposSeleccion>();
    GruposSeleccion& g = *gruposSeleccion;
    if (!grabar) g.Clear();
    s->SerializaUint8(grabar, g.valido);
    if (s->HayError()) return 1;
    if (!g.valido) return 0;
    // A saved byte may be any non-zero value; from here on it is exactly 1.
    g.valido = 1;
    s->SerializaInt32(grabar, g.grupoActual);
    if (!grabar && (g.grupoActual < -1 || g.grupoActual >= GruposSeleccion::kNumGrupos)) {
        s->MarcaError("interface part: bad current selection group");
        return 1;
    }
    if (s->HayError() || g.Serializa(grabar, s)) {
        if (!grabar) gruposSeleccion.reset();
        return 1;
    }
    return 0;
}

// A batch takes at least its set byte, so a count of 5 with 4 bytes left in the stream is refused
// before anything is created.
int GestorInterfaz::SerializaLotes(int grabar, StreamGrabacion* s) {
    int32_t num = int32_t(lotes.size());
    s->SerializaInt32(grabar, num);
    if (s->HayError()) return 1;
    if (!grabar && (num < 0 || num * kBytesLoteMinimos > s->GetRestante())) {
        s->MarcaError("interface part: bad batch count");
        return 1;
    }
    for (int32_t i = 0; i < num; i++) {
        // The index i names the batch just added because lotes is empty when a load begins.
        if (!grabar) lotes.push_back(std::make_unique<LoteOrdenes>());
        LoteOrdenes* l = lotes[size_t(i)].get();
        s->SerializaUint8(grabar, l->iniciado);
        if (s->HayError()) return 1;
        // A batch that was not set up ends here, which is why the smallest one takes a single
        // byte.
        if (!l->iniciado) continue;
        s->Serializa(grabar, l->token, sizeof l->token);
        l->token[sizeof l->token - 1] = 0;
        s->SerializaInt32(grabar, l->indiceAliado);
        Bicho* b = l->bicho;
        if (SerializaRefBicho(grabar, b, s)) return 1;
        l->bicho = b;
        s->SerializaUint8(grabar, l->reproduciendo);
        if (s->HayError() || l->SerializaOrdenes(grabar, s)) return 1;
        // A batch whose panel is not there stays in the list without one, just as Load keeps it.
        if (!grabar)
            if (SubInterfaz* p = FindPanelPorIndice(l->indiceAliado)) p->SetLoteOrdenes(l);
    }
    return 0;
}

// Slots count from 1, so that 0 can mean the type is no weapon of this table: TPB_ARPON stands at
// position 4 and gives 5. The loop's 8 has to match the table's length.
int32_t GestorInterfaz::GetIndiceArmaDeTipo(uint32_t tipo) {
    // The sniper rifle takes slot 2 and the ordinary rifle slot 3.
    static constexpr uint32_t kArmas[] = {TPB_PISTOLA, TPB_RIFLE_FRANCO, TPB_RIFLE,   TPB_METRALLETA,
                                          TPB_ARPON,   TPB_LANZALLAMAS,  TPB_BAZOOKA, TPB_TIRACHINAS};
    for (int32_t i = 0; i < 8; i++)
        if (kArmas[i] == tipo) return i + 1;
    return 0;
}
