// The items panel: loading INTERFAZ.MSB, the pages, groups, keys and saved MULTI choices.
#include "Pantalla/Interfaz/Terminal.h"

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Interfaz/ControlMulti.h"
#include "Pantalla/Interfaz/ControlesTerminal.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelesConsola.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/MacrosMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstdio>

namespace {

// Page 0's fixed elements, in creation order.
constexpr int32_t kFijos[] = {105, 82, 87, 88, 120, 121, 124, 90, 89, 91, 92, 106, 83, 84, 85, 86};

// Out-of-range indexes and a null parent both give null, so calls can be nested on a malformed
// document without a check at each level.
const NodoMsb* Item(const NodoMsb* n, int32_t i) {
    return n && i >= 0 && i < n->GetNumElementos() ? n->GetElemento(i) : nullptr;
}

// A missing node reads as an empty string, which callers treat as "not given". The text passes
// through a 256-byte buffer.
std::string TextoDe(const NodoMsb* n) {
    if (!n) return {};
    char b[256];
    n->CopyCadena(b, sizeof b);
    return b;
}

bool PaginaValida(int32_t p) { return p >= 0 && p < Terminal::kNumPaginas; }

// The setting is read afresh on each call and counts as off when there are no global parameters.
// LoadDocumento builds the console panels by it and CreaElementoCodigo picks its route by it, so
// it should not change between the two.
bool ModoConsola() {
    return g_ParametrosGlobales && g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "INTERFAZ_CONSOLAS", 0) != 0;
}

} // namespace

Terminal::Terminal() { Reset(); }

Terminal::~Terminal() { Free(); }

// Returns the state to that of an empty terminal but releases nothing, so a reload calls Free
// first. The owner, the window, the graphic set and the screen size are kept, because the next
// load still needs them.
void Terminal::Reset() {
    opcionDesarrollo = 0;
    visible = 1;
    oculto = 0;
    origenAplicado = 0;
    std::fill(std::begin(paginaActiva), std::end(paginaActiva), uint8_t(0));
    std::fill(std::begin(multiAbierto), std::end(multiAbierto), 0);
    for (auto& p : eleccionesMulti) std::fill(std::begin(p), std::end(p), 0);
}

// Leaves the page flags and the MULTI choices alone; those belong to Reset. It can run on a
// half-built terminal, which is how the failure paths of LoadDocumento use it.
void Terminal::Free() {
    panelCaras.reset();
    for (auto& c : panelesCursores) c.reset();
    for (auto& e : panelesElementos) e.reset();
    // Controls first: a MULTI takes itself out of its page's list as it goes.
    for (int32_t p = 0; p < kNumPaginas; ++p) {
        // The list is moved out first, so a control that looks up its page while it is being
        // released finds it empty instead of meeting half-released neighbours. Every control of
        // the page gets Libera before the first one is destroyed.
        std::vector<std::unique_ptr<ControlTerminal>> controles = std::move(paginas[p]);
        paginas[p].clear();
        for (auto& c : controles) c->Libera();
        controles.clear();
        multis[p].clear();
    }
    botones.clear();
    fondoItems.reset();
    if (documento && g_ParserMsb) g_ParserMsb->FreeDocumento(documento);
    // The root points into the document, so both pointers are dropped together.
    documento = nullptr;
    raiz = nullptr;
    enCreacion.clear();
    cargado = 0;
}

void Terminal::Libera() {
    if (cargado) Free();
    botones.clear();
}

// A document still held from a load that FinCarga has not ended is used again instead of parsing
// the file a second time. When there is neither a held document nor a readable file, the former
// panel is released too, so a failed load never leaves old controls behind.
int Terminal::Load(GestorInterfaz* d) {
    DocumentoMsb* doc = nullptr;
    if (!documento && g_ParserMsb && g_GestorFicheros && g_GestorFicheros->GetTamano(kFichero) >= 0)
        doc = g_ParserMsb->LoadFichero(kFichero, nullptr);
    if (!documento && !doc) {
        if (cargado) Free();
        Reset();
        std::fprintf(stderr, "kstv2: %s cannot be read; there is no items panel\n", kFichero);
        return 1;
    }
    return LoadDocumento(d, doc ? doc : documento);
}

// Takes over the document: it is freed here on failure and by FinCarga or Free later on. A null
// document, or one without a root, ends with everything released and 1.
int Terminal::LoadDocumento(GestorInterfaz* d, DocumentoMsb* doc) {
    // The document in hand survives the release of the former terminal.
    if (documento == doc) documento = nullptr;
    if (cargado || documento) Free();
    Reset();
    dueno = d;
    documento = doc;
    raiz = doc ? doc->GetRaiz() : nullptr;
    if (!raiz) {
        Free();
        return 1;
    }
    // The console panels must exist before the fixed elements are made, because in that mode the
    // elements are only registered in them.
    if (ModoConsola() && CreaPanelesConsola() != 0) {
        Free();
        return 1;
    }
    // The button records come before the elements, which find their pictures by name through
    // FindInfoBoton.
    LoadBotones();
    // The results are ignored on purpose of the loop: an id without an entry in the file is
    // skipped and the rest are still made.
    for (int32_t id : kFijos) CreaElementoCodigo(0, 0, id);
    // The background library is optional; if it is missing or does not load, the pointer goes back
    // to null and the load still succeeds.
    fondoItems = std::make_unique<GELibreriaGrafica>();
    if (!g_GestorFicheros || g_GestorFicheros->GetTamano(kFicheroFondo) < 0 || fondoItems->Carga(kFicheroFondo) != 0)
        fondoItems.reset();
    // Page 0 is still inactive after Reset, so this pass only updates the containers and draws
    // nothing. Once the flag is set, the loop below refreshes every control with all containers
    // already settled.
    ActualizaPagina(0, nullptr, 0);
    paginaActiva[0] = 1;
    for (auto& c : paginas[0]) c->Refresca();
    cargado = 1;
    return 0;
}

void Terminal::LoadBotones() {
    botones.clear();
    const NodoMsb* lista = raiz ? raiz->FindTag("BOTONES") : nullptr;
    const bool noVioletas = g_Opciones && g_Opciones->noVioletas;
    const NodoMsb* primero = nullptr;
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); ++i) {
        const NodoMsb* registro = lista->GetElemento(i);
        const NodoMsb* info = registro ? registro->FindTag("INFOBOTON") : nullptr;
        if (!info) continue;
        if (!primero) primero = registro;
        InfoBoton b;
        b.nombre = TextoDe(Item(info, 0));
        // With the option set, a record marked MORADO keeps its own name but takes frames and
        // library from the first record, so lookups by name still succeed and only the picture
        // changes.
        const NodoMsb* fuente = noVioletas && registro->GetBoolTag("MORADO", false) ? primero : registro;
        const NodoMsb* juegos = Item(fuente->FindTag("INFOBOTON"), 1);
        // A record without a name, its frame sets or a set's first frame is skipped whole.
        if (b.nombre.empty() || !juegos) continue;
        bool valido = true;
        for (int32_t j = 0; j < juegos->GetNumElementos(); ++j) {
            const NodoMsb* juego = juegos->GetElemento(j);
            std::array<std::string, 4> f;
            // Frames missing at the end of a set become empty strings: a set with two names gives
            // {a, b, "", ""} and is valid, while one without its first name rejects the record.
            for (int32_t k = 0; k < 4; ++k) f[size_t(k)] = TextoDe(Item(juego, k));
            if (f[0].empty()) valido = false;
            b.frames.push_back(f);
        }
        if (!valido) continue;
        b.libreria = TextoDe(fuente->FindTag("LIBRERIA"));
        b.usarLibreria = fuente->GetBoolTag("USARLIBRERIA", false);
        botones.push_back(std::move(b));
    }
}

// The root is gone after FinCarga, so from then on every section lookup (layout, positions, sizes)
// gives null. Anything that needs one must ask during the load.
const NodoMsb* Terminal::FindSeccion(const char* seccion, const char* nombre) const {
    const NodoMsb* s = raiz ? raiz->FindTag(seccion) : nullptr;
    return s && nombre && nombre[0] ? s->FindTag(nombre) : nullptr;
}

// The first match wins, without regard to case. The records outlive the document, but the pointer
// is only good until the next load or release, which empties the list.
const InfoBoton* Terminal::FindInfoBoton(const char* nombre) const {
    for (const InfoBoton& b : botones)
        if (nombre && IgualesSinMayusculas(b.nombre.c_str(), nombre)) return &b;
    return nullptr;
}

ControlTerminal* Terminal::FindControl(int32_t pagina, int32_t id) const {
    if (!PaginaValida(pagina)) return nullptr;
    for (const auto& c : paginas[pagina])
        if (c->idElemento == id) return c.get();
    return nullptr;
}

// An invalid page gives a shared empty list, so callers can iterate over the result without a
// check.
const std::vector<std::unique_ptr<ControlTerminal>>& Terminal::GetControles(int32_t pagina) const {
    static const std::vector<std::unique_ptr<ControlTerminal>> vacia;
    return PaginaValida(pagina) ? paginas[pagina] : vacia;
}

// The page is not used: an owner's entries are the same for all pages. In an entry, child 0 is the
// kind and child 1 the attributes. Id 0 never matches, so an element name that maps to 0 cannot be
// found this way.
const NodoMsb* Terminal::FindEntradaDueno(int32_t, int32_t d, int32_t id) const {
    const NodoMsb* lista = Item(raiz ? raiz->FindTag("DUENOS") : nullptr, d);
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); ++i) {
        const NodoMsb* entrada = lista->GetElemento(i);
        const NodoMsb* attr = Item(entrada, 1);
        if (!attr) continue;
        char elem[64];
        attr->GetCadenaTag("ELEM", elem, sizeof elem, "");
        if (id != 0 && GetIdElemento(elem) == id) return entrada;
    }
    return nullptr;
}

int Terminal::CreaElementoCodigo(int32_t pagina, int32_t d, int32_t id) {
    if (!raiz) return 1;
    if (!PaginaValida(pagina)) return 0;
    const NodoMsb* entrada = FindEntradaDueno(pagina, d, id);
    if (!entrada) return 0;
    if (ModoConsola())
        CreaElementoConsola(entrada);
    else
        CreaElemento(pagina, d, entrada);
    return 0;
}

int Terminal::CreaPanelesConsola() {
    // Cursor pictures set from outside are kept; the screen services are asked only when there are
    // none.
    if (!cursores)
        if (const ServiciosPantalla* s = GetServiciosPantalla()) cursores = s->GetCursoresJuego();
    panelCaras = std::make_unique<PanelCarasConsola>();
    if (const int e = panelCaras->Init(graficos, raizVentanas)) return e;
    // Index 0 holds the panels that show rows, index 1 those that show a single cursor or item. An
    // error returns at once and leaves the panels made so far to the caller's Free.
    panelesCursores[0] = std::make_unique<PanelCursoresConsola>(true, cursores);
    if (const int e = panelesCursores[0]->Init(graficos, raizVentanas)) return e;
    panelesElementos[0] = std::make_unique<PanelElementosConsola>();
    if (const int e = panelesElementos[0]->Init(graficos, raizVentanas)) return e;
    panelesCursores[1] = std::make_unique<PanelCursoresConsola>(false, cursores);
    if (const int e = panelesCursores[1]->Init(graficos, raizVentanas)) return e;
    panelesElementos[1] = std::make_unique<PanelElementosConsola>();
    return panelesElementos[1]->Init(graficos, raizVentanas);
}

// No control is made here: the first frame of the button's first set is registered under the
// element id. A picture that cannot be found is passed on as null and the entry still goes through
// to the panel.
bool Terminal::CreaElementoConsola(const NodoMsb* entrada) {
    const std::string tipo = TextoDe(Item(entrada, 0));
    const NodoMsb* attr = Item(entrada, 1);
    if (!attr) return false;
    const int32_t id = GetIdElemento(TextoDe(attr->FindTag("ELEM")).c_str());
    const InfoBoton* info = FindInfoBoton(TextoDe(attr->FindTag("BMPS")).c_str());
    if (id <= 0 || !info || info->frames.empty() || info->frames[0][0].empty()) return false;
    if (tipo == "CARA") {
        GEBitmap* cara = graficos ? graficos->FindGrafico(info->frames[0][0].c_str()) : nullptr;
        return panelCaras && panelCaras->Registra(id, cara);
    }
    if (tipo != "BOTON") return false;
    if (graficos) {
        // A button without a library of its own uses the shared one, giving
        // DATA\INTERFAZ\ITEMSMOCHILA.GRL. The library is requested before the lookup below, which
        // searches the same graphic set.
        const std::string libreria = info->usarLibreria ? info->libreria : std::string("ITEMSMOCHILA.GRL");
        if (!libreria.empty()) graficos->GetLibreria(("DATA\\INTERFAZ\\" + libreria).c_str());
    }
    GEBitmap* icono = graficos ? graficos->FindGrafico(info->frames[0][0].c_str()) : nullptr;
    // Registered in both panels, since the same item can appear in the row and as the single item.
    for (auto& e : panelesElementos)
        if (e) e->Registra(id, icono);
    return true;
}

void Terminal::MuestraCaras(const int32_t* claves, int32_t n, int32_t seleccion) {
    if (panelCaras) panelCaras->Muestra(claves, n, seleccion, {320, 0});
}

void Terminal::MuestraCursores(const int32_t* c, int32_t n, int32_t seleccion, const PuntoVentana& p) {
    if (panelesCursores[0]) panelesCursores[0]->Muestra(c, n, seleccion, p);
}

void Terminal::MuestraElementos(const int32_t* e, int32_t n, int32_t seleccion, const PuntoVentana& p) {
    if (panelesElementos[0]) panelesElementos[0]->Muestra(e, n, seleccion, p);
}

void Terminal::MuestraCursor(int32_t cursor, const PuntoVentana& p) {
    if (panelesCursores[1]) panelesCursores[1]->Muestra(&cursor, 1, -1, p);
}

void Terminal::QuitaCursor() {
    if (panelesCursores[1]) panelesCursores[1]->Muestra(nullptr, 0, -1, {0, 0});
}

void Terminal::MuestraElemento(int32_t elemento) {
    if (panelesElementos[1]) panelesElementos[1]->Muestra(&elemento, 1, -1, {10000, -10000});
}

void Terminal::QuitaElemento() {
    if (panelesElementos[1]) panelesElementos[1]->Muestra(nullptr, 0, -1, {0, 0});
}

// Makes the container first, if the entry names one, so a container always stands before its
// contents in the page list. Returns the existing control when the page already has the id, and
// null when the entry cannot make one.
ControlTerminal* Terminal::CreaElemento(int32_t pagina, int32_t d, const NodoMsb* entrada) {
    const NodoMsb* attr = Item(entrada, 1);
    if (!attr || !PaginaValida(pagina)) return nullptr;
    // The list holds the entries waiting for their container. If A lies in B and B in A, making A
    // starts B, which asks for A again and is refused here; B is then made without a container and
    // A goes inside B.
    if (std::find(enCreacion.begin(), enCreacion.end(), entrada) != enCreacion.end()) {
        std::fprintf(stderr, "kstv2: %s: the containers of %s form a cycle\n", kFichero,
                     TextoDe(attr->FindTag("ELEM")).c_str());
        return nullptr;
    }
    char texto[64];
    attr->GetCadenaTag("CONTENIDOEN", texto, sizeof texto, "");
    ControlTerminal* contenedor = nullptr;
    if (texto[0]) {
        const int32_t idCont = GetIdElemento(texto);
        contenedor = FindControl(pagina, idCont);
        if (!contenedor && raiz) {
            enCreacion.push_back(entrada);
            if (const NodoMsb* e = FindEntradaDueno(pagina, d, idCont)) CreaElemento(pagina, d, e);
            enCreacion.pop_back();
            // Looked up again because creation may have failed; the element is then made without a
            // container.
            contenedor = FindControl(pagina, idCont);
        }
    }
    attr->GetCadenaTag("ELEM", texto, sizeof texto, "");
    const int32_t id = GetIdElemento(texto);
    // Id 0 skips this check, so elements with unknown names are not taken for one another.
    if (ControlTerminal* ya = id ? FindControl(pagina, id) : nullptr) return ya;
    const std::string tipo = TextoDe(Item(entrada, 0));
    std::unique_ptr<ControlTerminal> c(CreaControlTerminal(tipo.c_str()));
    if (!c) {
        std::fprintf(stderr, "kstv2: %s: %s has an unknown kind \"%s\"; not created\n", kFichero, texto, tipo.c_str());
        return nullptr;
    }
    if (c->Init(this, pagina, attr, contenedor) != 0) {
        std::fprintf(stderr, "kstv2: %s: the %s entry \"%s\" cannot make a control\n", kFichero, tipo.c_str(), texto);
        // The control has not yet been added to its container or its page, so releasing it here
        // leaves no pointer to it in either.
        c->Libera();
        return nullptr;
    }
    c->SetActivo(true);
    c->contenedor = contenedor;
    if (contenedor) contenedor->AddHijo(c.get());
    // Made after the load: anchored like the others.
    if (origenAplicado) c->AddOrigen(anchoPantalla, altoPantalla);
    // The page owns the control; the container and the caller hold plain pointers. These stay good
    // when the list grows, because only the owning pointers move.
    paginas[pagina].push_back(std::move(c));
    return paginas[pagina].back().get();
}

// After this CreaElementoCodigo returns 1 until the next load. A second call does not anchor the
// controls again, which would add the screen size twice, but it does reapply the choices.
void Terminal::FinCarga() {
    if (!origenAplicado)
        for (auto& p : paginas)
            for (auto& c : p) c->AddOrigen(anchoPantalla, altoPantalla);
    origenAplicado = 1;
    if (documento && g_ParserMsb) g_ParserMsb->FreeDocumento(documento);
    documento = nullptr;
    raiz = nullptr;
    AplicaEleccionesMulti(false);
}

// A choice of 0 means none. Without soloPulsables the chosen control only has to exist on the
// page; with it, it must also belong to the MULTI, be available and be clickable. Choices that
// fail are passed over but stay stored.
void Terminal::AplicaEleccionesMulti(bool soloPulsables) {
    for (int32_t p = kNumPaginas - 1; p >= 0; --p)
        for (int32_t id = kNumElementosItems - 1; id >= 0; --id) {
            const int32_t elegido = eleccionesMulti[p][id];
            if (!elegido) continue;
            ControlMulti* m = nullptr;
            for (ControlMulti* x : multis[p])
                if (x->idPropio == id) m = x;
            const ControlTerminal* h = FindControl(p, elegido);
            if (m && h && (!soloPulsables || (m->Contiene(h) && h->disponible && h->IsPulsable()))) m->Elige(h);
        }
}

// Before FinCarga the size is only noted for later. Afterwards the old origin is taken off with
// the old size before the new one is added: going from 800x600 to 1024x768 calls QuitaOrigen(800,
// 600), then AddOrigen(1024, 768). The stored size must therefore change last.
void Terminal::SetOrigen(int32_t ancho, int32_t alto) {
    if (origenAplicado)
        for (auto& p : paginas)
            for (auto& c : p) {
                c->QuitaOrigen(anchoPantalla, altoPantalla);
                c->AddOrigen(ancho, alto);
            }
    anchoPantalla = ancho;
    altoPantalla = alto;
}

int EstadoMultiTerminal::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Reading goes into a copy, so a short or invalid record leaves the present state untouched.
    // The order, open MULTIs first and then the choices page by page, is the saved format.
    EstadoMultiTerminal leido = *this;
    for (int32_t& v : leido.abierto) s->SerializaInt32(grabar, v);
    for (auto& p : leido.elecciones)
        for (int32_t& v : p) s->SerializaInt32(grabar, v);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    auto fuera = [](int32_t v) { return v < 0 || v >= kNumElementosItems; };
    for (int32_t v : leido.abierto)
        if (fuera(v)) {
            s->MarcaError("items panel: an open MULTI outside the elements");
            return 1;
        }
    for (const auto& p : leido.elecciones)
        for (int32_t v : p)
            if (fuera(v)) {
                s->MarcaError("items panel: a MULTI choice outside the elements");
                return 1;
            }
    *this = leido;
    return 0;
}

void Terminal::GetEstadoMulti(EstadoMultiTerminal& e) const {
    std::copy(std::begin(multiAbierto), std::end(multiAbierto), std::begin(e.abierto));
    for (int32_t p = 0; p < kNumPaginas; ++p)
        std::copy(std::begin(eleccionesMulti[p]), std::end(eleccionesMulti[p]), std::begin(e.elecciones[p]));
}

void Terminal::SetEstadoMulti(const EstadoMultiTerminal& e) {
    std::copy(std::begin(e.abierto), std::end(e.abierto), std::begin(multiAbierto));
    for (int32_t p = 0; p < kNumPaginas; ++p)
        std::copy(std::begin(e.elecciones[p]), std::end(e.elecciones[p]), std::begin(eleccionesMulti[p]));
}

int Terminal::Serializa(int grabar, StreamGrabacion* s, GestorInterfaz* d) {
    if (!s) return 1;
    // The load has to come first, because it clears the choices that are then read from the
    // stream. They are only stored here; FinCarga applies them once the controls exist.
    if (!grabar && Load(d) != 0) return 1;
    EstadoMultiTerminal e;
    GetEstadoMulti(e);
    if (e.Serializa(grabar, s)) return 1;
    if (!grabar) SetEstadoMulti(e);
    return 0;
}

// Records are applied on inactive pages too, so a page is up to date when it is shown; only the
// redraw depends on the page being active.
void Terminal::ActualizaPagina(int32_t pagina, const ElementoPanel* elementos, int32_t n) {
    if (!PaginaValida(pagina)) return;
    auto& lista = paginas[pagina];
    // Going by index and reading the size each time keeps the loop valid if controls are appended
    // during the pass, and they are handled as well.
    for (size_t i = 0; i < lista.size(); ++i) {
        ControlTerminal* c = lista[i].get();
        // A control whose ActualizaContenedor returns true takes no records; the others are
        // offered each one in turn.
        if (!c->ActualizaContenedor() && n > 0 && elementos)
            for (int32_t k = 0; k < n; ++k) c->AplicaEstado(elementos[k]);
        if (paginaActiva[pagina]) c->Refresca();
    }
}

void Terminal::SetPaginaActiva(int32_t pagina, bool activa) {
    if (!PaginaValida(pagina)) return;
    paginaActiva[pagina] = uint8_t(activa);
    for (auto& c : paginas[pagina]) {
        if (activa)
            c->Refresca();
        else
            c->Oculta();
    }
}

bool Terminal::IsPaginaActiva(int32_t pagina) const { return PaginaValida(pagina) && paginaActiva[pagina]; }

// Reaches the group's controls on all pages. Those on inactive pages change state without a redraw
// and are refreshed when SetPaginaActiva shows them.
void Terminal::SetActivoGrupo(int32_t grupo, bool activo) {
    for (int32_t p = 0; p < kNumPaginas; ++p)
        for (auto& c : paginas[p]) {
            if (c->grupo != grupo) continue;
            c->SetActivo(activo);
            if (paginaActiva[p]) c->Refresca();
        }
}

// A key acts like a left click on each matching control of the active pages. The search does not
// stop at the first match, so one event can press several controls.
void Terminal::OnInput(const EventoInput& e) {
    for (int32_t p = 0; p < kNumPaginas; ++p) {
        if (!paginaActiva[p]) continue;
        for (size_t i = 0; i < paginas[p].size(); ++i) {
            ControlTerminal* c = paginas[p][i].get();
            // A MULTI's keys are its children's.
            if (dynamic_cast<ControlMulti*>(c)) continue;
            if (!c->disponible || c->gris || c->accion == ControlTerminal::kSinAccion) continue;
            if (!GestorInterfaz::IsAccionEnEvento(c->accion, e)) continue;
            // The owner hears of the press before the MULTIs that contain the control do. The
            // control is used again afterwards, so the owner's handler must not release it.
            NotificaPulsado(p, c->idElemento);
            for (ControlMulti* m : multis[p])
                if (m->Contiene(c)) m->HijoPulsado(c);
        }
    }
}

void Terminal::Notifica(int32_t pagina, int32_t id, int32_t evento, const int32_t* datos) {
    if (!PaginaValida(pagina)) return;
    for (auto& c : paginas[pagina])
        if (c->idElemento == id) c->Notifica(evento, datos);
}

// Both mouse clicks and keys end up here; the false flag tells the owner it is not a right click.
// Without an owner the press is dropped.
void Terminal::NotificaPulsado(int32_t pagina, int32_t id) {
    if (dueno) dueno->OnPulsadoTerminal(pagina, id, false);
}

void Terminal::NotificaPulsadoDerecho(int32_t pagina, int32_t id) {
    if (dueno) dueno->OnPulsadoTerminal(pagina, id, true);
}

bool Terminal::GetTooltipDueno(int32_t, int32_t, const char*, int32_t, char*, int32_t) const { return false; }

// At most one MULTI is open per page, and 0 stands for none. A second one is refused until the
// first has closed.
bool Terminal::AbreMulti(const ControlMulti* m) {
    if (!m || !PaginaValida(m->pagina) || multiAbierto[m->pagina] != 0) return false;
    multiAbierto[m->pagina] = m->idPropio;
    return true;
}

// Only the MULTI that is open can close itself: with 40 open, a call from 41 returns false and 40
// stays open.
bool Terminal::CierraMulti(const ControlMulti* m) {
    if (!m || !PaginaValida(m->pagina) || multiAbierto[m->pagina] != m->idPropio) return false;
    multiAbierto[m->pagina] = 0;
    return true;
}

// Clears the record whichever MULTI is open; the control itself is not told.
void Terminal::ResetMultiAbierto(int32_t pagina) {
    if (PaginaValida(pagina)) multiAbierto[pagina] = 0;
}

// The chosen id is stored unchecked, so it must be an element id or 0:
// EstadoMultiTerminal::Serializa refuses anything else when the game is loaded.
void Terminal::GuardaEleccionMulti(const ControlMulti* m, int32_t id) {
    if (m && PaginaValida(m->pagina) && m->idPropio > 0 && m->idPropio < kNumElementosItems)
        eleccionesMulti[m->pagina][m->idPropio] = id;
}

// The list does not own the MULTIs. Each must take itself out with RemoveMulti before it is
// destroyed, and its page must stay the same in between, since that selects the list to search.
void Terminal::AddMulti(ControlMulti* m) {
    if (m && PaginaValida(m->pagina)) multis[m->pagina].push_back(m);
}

void Terminal::RemoveMulti(ControlMulti* m) {
    if (!m || !PaginaValida(m->pagina)) return;
    auto& l = multis[m->pagina];
    l.erase(std::remove(l.begin(), l.end(), m), l.end());
}

int32_t Terminal::GetMultiAbierto(int32_t pagina) const { return PaginaValida(pagina) ? multiAbierto[pagina] : 0; }

int32_t Terminal::GetEleccionMulti(int32_t pagina, int32_t id) const {
    return PaginaValida(pagina) && id >= 0 && id < kNumElementosItems ? eleccionesMulti[pagina][id] : 0;
}
