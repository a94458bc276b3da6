// The in-mission briefing of the tutorial.
#include "Pantalla/Briefing/BriefingMision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads a list of briefing orders from a parsed document and plays them, one after another, as the
// game ticks. Loading turns each order into a typed record and refuses the whole list if one is
// bad. Update then advances a single index: Ejecuta starts the current order, and an order that
// has to wait raises a flag that CompruebaEspera or OnEvento lowers. Marks, texts and sounds live
// in one shared list of named elements, which later orders search by name and which is emptied
// when the briefing ends.
struct PalabraOrden {
    const char* texto;
    int32_t argumentos;
};

// The position of a row is its order type, so the rows must keep the sequence of the enum in
// OrdenBriefing. The number is the minimum of arguments; ParseComando accepts further tokens and
// ignores them.
constexpr PalabraOrden kOrdenes[OrdenBriefing::NUM_TIPOS] = {
    {"ESPERAR_TIEMPO", 1},
    {"ESPERAR_EVENTO", 1},
    {"ESPERAR_BICHO_EN_SECTOR", 2},
    {"ESPERAR_BICHO_CERCA_POS", 2},
    {"ESPERAR_BICHO_MUERTO", 1},
    {"ESPERAR_FIN_WAV", 1},
    {"LANZAR_EVENTO", 1},
    {"GLOG", 1},
    {"SELECCIONAR_VISOR", 0},
    {"ENGANCHA_VISOR_EN_BICHO", 1},
    {"VISOR_VE_A_POS", 1},
    {"VISOR_PON_EN_POS", 1},
    {"DESENGANCHA_VISOR", 0},
    {"SET_FORMATO_VISORES", 1},
    {"SET_ZOOM_VISOR", 1},
    {"SET_NEXT_CAMARA_VISOR", 0},
    {"SET_PREV_CAMARA_VISOR", 0},
    {"SET_FLAG_INTENDENCIA", 1},
    {"NOTIFICA_BRIEFING", 1},
    {"SI_CONTROLA", 0},
    {"NO_CONTROLA", 0},
    {"PON_MARCA_GRAFICA", 2},
    {"QUITA_MARCA_GRAFICA", 1},
    {"PON_TEXTO", 2},
    {"QUITA_TEXTO", 1},
    {"LANZAR_WAV", 2},
    {"LANZAR_WAV_LOOP", 2},
    {"FINALIZAR_WAV", 1},
};

// A token as a text of at most 31 characters (a list gives an empty text).
std::string Token(const NodoMsb* n) {
    char b[32] = "";
    if (n && n->GetNumElementos() == 0) n->CopyCadena(b, sizeof b);
    return b;
}

// Only a plain "$" token separates orders; a "$" inside a nested list does not.
bool IsDolar(const NodoMsb* n) { return n && n->GetNumElementos() == 0 && Token(n) == "$"; }

// A list of x, y, z and a scenario name resolved to the scenario and its floor polygon there.
bool LeePosicion(const NodoMsb& n, PosicionBriefing& p) {
    // Reading fails on fewer than four elements, without a world, for an unknown scenario, or
    // where no floor polygon is found at the point.
    if (n.GetNumElementos() < 4 || !g_Mundo) return false;
    p.x = n.GetElemento(0)->GetFloat();
    p.y = n.GetElemento(1)->GetFloat();
    p.z = n.GetElemento(2)->GetFloat();
    p.escenario = g_Mundo->FindIndiceEscenario(Token(n.GetElemento(3)).c_str());
    const Escenario* e = p.escenario >= 0 ? g_Mundo->GetEscenario(p.escenario) : nullptr;
    const Sector* s = e ? e->GetSector() : nullptr;
    p.poligono = s ? s->FindPoligonoZ(p.x, p.y, p.z) : nullptr;
    // Requiring a polygon means that the pointer compared in the ESPERAR_BICHO_EN_SECTOR wait is
    // not null, so an entity standing on no polygon cannot match by accident.
    return p.poligono != nullptr;
}

// A position (a list) or an entity name.
bool LeePosicionOBicho(const NodoMsb& n, OrdenBriefing& o) {
    // A list must be a complete position, or the order fails. A plain token is looked up as an
    // entity and accepted whatever the search finds, so later steps have to cope with an empty
    // reference.
    if (n.GetNumElementos() >= 1) {
        o.hayPos = true;
        return LeePosicion(n, o.pos);
    }
    o.bicho.Set(BuscaBicho(Token(&n).c_str()));
    return true;
}

GestorVisores* VisoresBriefingMision() { return g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr; }

Visor* VisorPrincipalBriefing() {
    GestorVisores* g = VisoresBriefingMision();
    return g ? g->GetVisorPrincipal() : nullptr;
}

// The entity's position when it is there, else the order's point.
void PuntoDe(const OrdenBriefing& o, float p[3]) {
    // The entity's position is read when the order starts, not when it was loaded, so one that has
    // walked since then gives its present place.
    if (const Bicho* b = o.bicho.Get()) {
        p[0] = b->pos[0];
        p[1] = b->pos[1];
        p[2] = b->pos[2];
    } else {
        p[0] = o.pos.x;
        p[1] = o.pos.y;
        p[2] = o.pos.z;
    }
}

} // namespace

BriefingMision::BriefingMision() = default;
BriefingMision::~BriefingMision() { Free(); }

int BriefingMision::Load(const char* nombre) {
    if (cargado) Free();
    cargado = false;
    // The name is checked before it is joined to the directory, and a refused name fails before
    // the parser is touched.
    if (!IsNombreRutaSeguro(nombre, kMaxNombreBriefingMision) || !g_ParserMsb) return 1;
    const std::string ruta = std::string("DATA\\BRIEFING\\") + nombre;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(ruta.c_str(), nullptr);
    if (!doc) return 1;
    const int r = LoadDocumento(doc->GetRaiz());
    // The document can be freed at once, whether or not the orders were read, because they keep
    // their own copies of the texts and numbers.
    g_ParserMsb->FreeDocumento(doc);
    if (r != 0) std::fprintf(stderr, "in-mission briefing %s cannot be read\n", ruta.c_str());
    return r;
}

int BriefingMision::LoadDocumento(const NodoMsb* raiz) {
    // Everything is reset before the root is looked at, so each failing return leaves an empty,
    // unloaded briefing in place of the previous one.
    Free();
    cargado = empezado = terminado = esperando = control = false;
    cuentaEspera = 0;
    indice = -1;
    nombreBriefing.clear();
    if (!raiz) return 1;
    const NodoMsb* lista = raiz->FindTag("ORDENES");
    // A bad order may leave earlier ones already in the list, which is why Free runs again on this
    // path.
    if (!lista || LeeOrdenes(*lista) != 0) {
        Free();
        return 1;
    }
    const NodoMsb* briefing = raiz->FindTag("BRIEFING");
    if (!briefing) {
        Free();
        return 1;
    }
    nombreBriefing = Token(briefing);
    // Set last, once both ORDENES and BRIEFING have been found; Update and OnEvento do nothing
    // until then.
    cargado = true;
    return 0;
}

// Splits the flat token list at each "$". For "$ ESPERAR_TIEMPO 50 $ SI_CONTROLA" the first order
// starts at position 1 with 2 tokens and the second at position 4 with 1. Tokens before the first
// "$" are skipped, and a list with no "$" loads as zero orders.
int BriefingMision::LeeOrdenes(const NodoMsb& lista) {
    const int32_t n = lista.GetNumElementos();
    int32_t cuenta = 0;
    // This first pass only counts the separators, to reserve room for the orders.
    for (int32_t i = 0; i < n; i++)
        if (IsDolar(lista.GetElemento(i))) cuenta++;
    ordenes.reserve(size_t(cuenta));
    for (int32_t i = 0; i < n; i++) {
        if (!IsDolar(lista.GetElemento(i))) continue;
        int32_t fin = i + 1;
        while (fin < n && !IsDolar(lista.GetElemento(fin))) fin++;
        auto orden = std::make_unique<OrdenBriefing>();
        // Two separators in a row give an order of 0 tokens, which ParseComando refuses, and so
        // the whole load fails.
        if (ParseComando(lista, i + 1, fin - i - 1, *orden) != 0) return 1;
        ordenes.push_back(std::move(orden));
        // Steps back one place because the loop's own increment then lands on the next "$".
        i = fin - 1;
    }
    return 0;
}

int BriefingMision::ParseComando(const NodoMsb& lista, int32_t posicion, int32_t tokens, OrdenBriefing& o) {
    if (tokens < 1) return 1;
    const std::string palabra = Token(lista.GetElemento(posicion));
    o.tipo = -1;
    for (int32_t t = 0; t < OrdenBriefing::NUM_TIPOS; t++)
        if (IgualTextoSinCaso(palabra.c_str(), kOrdenes[t].texto)) o.tipo = t;
    // The command word itself is one of the tokens, so an order with 2 arguments needs at least 3.
    // The cases below rely on this check when they use a and b without testing them.
    if (o.tipo < 0 || tokens - 1 < kOrdenes[o.tipo].argumentos) return 1;
    // Meaningful only for orders that take an argument; for the others this position may hold the
    // next "$".
    const NodoMsb* a = lista.GetElemento(posicion + 1);
    const NodoMsb* b = tokens > 2 ? lista.GetElemento(posicion + 2) : nullptr;
    switch (o.tipo) {
        case OrdenBriefing::ESPERAR_TIEMPO:
        case OrdenBriefing::SET_FORMATO_VISORES: o.entero = a->GetInt(); break;
        case OrdenBriefing::SET_ZOOM_VISOR: o.real = a->GetFloat(); break;
        case OrdenBriefing::ESPERAR_EVENTO:
        case OrdenBriefing::LANZAR_EVENTO: o.codigo = CodigoCuatroLetras(Token(a).c_str()); break;
        case OrdenBriefing::ESPERAR_BICHO_EN_SECTOR:
        case OrdenBriefing::ESPERAR_BICHO_CERCA_POS:
            // An entity that is not found does not fail the load; the wait simply ends the first
            // time it is checked. A bad position does fail it.
            o.bicho.Set(BuscaBicho(Token(a).c_str()));
            o.hayPos = true;
            if (!LeePosicion(*b, o.pos)) return 1;
            break;
        case OrdenBriefing::ESPERAR_BICHO_MUERTO:
        case OrdenBriefing::ENGANCHA_VISOR_EN_BICHO: o.bicho.Set(BuscaBicho(Token(a).c_str())); break;
        case OrdenBriefing::VISOR_VE_A_POS:
        case OrdenBriefing::VISOR_PON_EN_POS:
            if (!LeePosicionOBicho(*a, o)) return 1;
            break;
        case OrdenBriefing::GLOG:
        case OrdenBriefing::SET_FLAG_INTENDENCIA:
        case OrdenBriefing::NOTIFICA_BRIEFING: o.texto = Token(a); break;
        case OrdenBriefing::ESPERAR_FIN_WAV:
        case OrdenBriefing::QUITA_MARCA_GRAFICA:
        case OrdenBriefing::QUITA_TEXTO:
        case OrdenBriefing::FINALIZAR_WAV: o.nombre = Token(a); break;
        case OrdenBriefing::PON_MARCA_GRAFICA:
            o.nombre = Token(a);
            if (!LeePosicionOBicho(*b, o)) return 1;
            break;
        case OrdenBriefing::PON_TEXTO:
            o.nombre = Token(a);
            // Here the four-letter code is the key of a string in the text table, not an event;
            // Ejecuta looks it up when the order runs.
            o.codigo = CodigoCuatroLetras(Token(b).c_str());
            break;
        case OrdenBriefing::LANZAR_WAV:
        case OrdenBriefing::LANZAR_WAV_LOOP:
            o.nombre = Token(a);
            o.texto = Token(b);
            // A sound file name that is empty or refused by the path check fails the whole load,
            // so playback does not meet one.
            if (!IsNombreRutaSeguro(o.texto.c_str(), 31) || o.texto.empty()) return 1;
            break;
        default: break;
    }
    return 0;
}

// Each call starts at most one order, so a run of orders without waits takes one tick apiece. When
// a wait ends in CompruebaEspera, the next order starts in the same call.
void BriefingMision::Update() {
    if (!cargado) return;
    for (auto& e : elementos) e->Update();
    // The first call after loading starts order 0 and returns, so a wait begun there is not
    // checked until the next tick.
    if (!empezado) {
        indice = 0;
        esperando = false;
        empezado = true;
        terminado = false;
        if (ordenes.empty())
            Termina();
        else
            Ejecuta();
        return;
    }
    if (terminado) return;
    CompruebaEspera();
    if (esperando) return;
    if (++indice >= GetNumOrdenes())
        Termina();
    else
        Ejecuta();
}

// Dropping the elements takes remaining marks, texts and sounds with them. The orders, cargado and
// control stay as they are, so whoever had control when the list ended keeps it.
void BriefingMision::Termina() {
    terminado = true;
    elementos.clear();
}

// Starts the order at indice, which Update has already checked against the count. An order is over
// at once unless its case sets esperando.
void BriefingMision::Ejecuta() {
    const OrdenBriefing& o = *ordenes[size_t(indice)];
    GestorVisores* g = VisoresBriefingMision();
    Visor* v = VisorPrincipalBriefing();
    float p[3];
    switch (o.tipo) {
        case OrdenBriefing::ESPERAR_TIEMPO:
            // A count of 3 started on one tick goes 2, 1, 0 on the next three, and the following
            // order starts on the third. Zero and 1 both end on the next tick.
            cuentaEspera = o.entero;
            esperando = true;
            break;
        case OrdenBriefing::ESPERAR_EVENTO:
        case OrdenBriefing::ESPERAR_BICHO_EN_SECTOR:
        case OrdenBriefing::ESPERAR_BICHO_CERCA_POS:
        case OrdenBriefing::ESPERAR_BICHO_MUERTO:
        case OrdenBriefing::ESPERAR_FIN_WAV: esperando = true; break;
        case OrdenBriefing::LANZAR_EVENTO:
            if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(o.codigo);
            break;
        case OrdenBriefing::SELECCIONAR_VISOR:
            if (g && g->GetVisor(0)) g->SetVisorPrincipal(g->GetVisor(0));
            break;
        case OrdenBriefing::ENGANCHA_VISOR_EN_BICHO:
            // The entity is looked up again because it may have gone since the load; the order
            // then does nothing and the briefing goes on.
            if (v && o.bicho.Get()) v->SetCamaraSigueBicho(o.bicho.Get(), 1, 4.0f, 40.0f);
            break;
        case OrdenBriefing::VISOR_VE_A_POS:
            PuntoDe(o, p);
            if (v) v->MoveCamaraA(p, 4.0f, 40.0f);
            // The wait is set even without a viewer; CompruebaEspera sees that there is none and
            // ends it on the next tick, so the list cannot stall here.
            esperando = true;
            break;
        case OrdenBriefing::VISOR_PON_EN_POS:
            PuntoDe(o, p);
            if (v) v->CentraEn(p);
            esperando = true;
            break;
        case OrdenBriefing::DESENGANCHA_VISOR:
            if (v) v->StopCamara();
            break;
        case OrdenBriefing::SET_FORMATO_VISORES:
            if (g) {
                const GERectangulo vacio{};
                g->SetLayout(o.entero, true, &vacio);
            }
            break;
        case OrdenBriefing::SET_ZOOM_VISOR:
            if (g) g->SetZoom(o.real);
            break;
        case OrdenBriefing::SET_NEXT_CAMARA_VISOR:
            if (v) v->PuntoVistaSiguiente();
            break;
        case OrdenBriefing::SET_PREV_CAMARA_VISOR:
            if (v) v->PuntoVistaAnterior();
            break;
        case OrdenBriefing::NOTIFICA_BRIEFING: GetServiciosMision().NotificaEvento(o.texto.c_str()); break;
        case OrdenBriefing::SI_CONTROLA: control = true; break;
        case OrdenBriefing::NO_CONTROLA: control = false; break;
        case OrdenBriefing::PON_MARCA_GRAFICA: {
            const float q[3] = {o.pos.x, o.pos.y, o.pos.z};
            // A mark is tied either to a point, with its scenario, or to an entity, in which case
            // the scenario is -1 and the coordinates are the order's defaults.
            auto e = std::make_unique<TareaPos>(q, o.hayPos ? o.pos.escenario : -1, o.bicho.Get());
            // Names are shortened with the same function that FindElemento and BorraElemento
            // apply, otherwise a long name could not be found again.
            e->nombre = ElementoBriefing::CortaNombre(o.nombre);
            elementos.push_back(std::move(e));
            break;
        }
        case OrdenBriefing::PON_TEXTO: {
            const char* t = g_TablaCadenas ? g_TablaCadenas->GetCadena(uint32_t(o.codigo)) : "";
            auto e = std::make_unique<TareaTexto>(t);
            e->nombre = ElementoBriefing::CortaNombre(o.nombre);
            elementos.push_back(std::move(e));
            break;
        }
        case OrdenBriefing::LANZAR_WAV:
        case OrdenBriefing::LANZAR_WAV_LOOP: {
            auto e = std::make_unique<TareaStream>(o.texto.c_str(), o.tipo == OrdenBriefing::LANZAR_WAV_LOOP);
            e->nombre = ElementoBriefing::CortaNombre(o.nombre);
            elementos.push_back(std::move(e));
            break;
        }
        case OrdenBriefing::QUITA_MARCA_GRAFICA:
        case OrdenBriefing::QUITA_TEXTO:
        // Removal goes by name alone and does not look at the kind of element, so marks, texts and
        // sounds share one set of names.
        case OrdenBriefing::FINALIZAR_WAV: BorraElemento(o.nombre); break;
        default: break;
    }
}

void BriefingMision::CompruebaEspera() {
    if (!esperando) return;
    const OrdenBriefing& o = *ordenes[size_t(indice)];
    const Bicho* b = o.bicho.Get();
    switch (o.tipo) {
        case OrdenBriefing::ESPERAR_TIEMPO:
            if (--cuentaEspera <= 0) esperando = false;
            break;
        // A wait on an entity that is missing, or gone, ends.
        case OrdenBriefing::ESPERAR_BICHO_EN_SECTOR:
            // Being in the sector means standing on the very polygon found at load, compared by
            // pointer, and not merely close to the point.
            if (!b || b->poligono == o.pos.poligono) esperando = false;
            break;
        case OrdenBriefing::ESPERAR_BICHO_CERCA_POS: {
            if (!b) {
                esperando = false;
                break;
            }
            const float dx = b->pos[0] - o.pos.x, dy = b->pos[1] - o.pos.y, dz = b->pos[2] - o.pos.z;
            // Squared distances avoid a root: 2500 is 50 squared. Offsets of 30, 39, 0 give 2421
            // and end the wait, while 30, 40, 0 give exactly 2500 and do not. The entity must also
            // be in the same scenario.
            if (b->escenario == o.pos.escenario && dx * dx + dy * dy + dz * dz < 2500.0f) esperando = false;
            break;
        }
        case OrdenBriefing::ESPERAR_BICHO_MUERTO:
            // A missing entity counts as dead, so the briefing does not wait for one that has
            // already been removed.
            if (!b || (b->flagsEstado & 0x01)) esperando = false;
            break;
        case OrdenBriefing::ESPERAR_FIN_WAV: {
            const ElementoBriefing* e = FindElemento(o.nombre);
            // A name with no element ends the wait too, for instance when the sound was removed by
            // an earlier order. A finished one is deleted here, which frees its name for reuse.
            if (!e || e->IsTerminado()) {
                BorraElemento(o.nombre);
                esperando = false;
            }
            break;
        }
        case OrdenBriefing::VISOR_VE_A_POS:
        case OrdenBriefing::VISOR_PON_EN_POS: {
            const Visor* v = VisorPrincipalBriefing();
            // Both camera orders last until the viewer has no journey pending.
            if (!v || !v->viaje) esperando = false;
            break;
        }
        // ESPERAR_EVENTO lands here and keeps waiting, because only OnEvento can end it.
        default: break;
    }
}

// The comparison ignores case and returns the oldest match. The pointer belongs to the list and is
// no longer valid once that element is erased.
ElementoBriefing* BriefingMision::FindElemento(const std::string& n) const {
    const std::string nombre = ElementoBriefing::CortaNombre(n);
    for (const auto& e : elementos)
        if (IgualTextoSinCaso(e->nombre.c_str(), nombre.c_str())) return e.get();
    return nullptr;
}

void BriefingMision::BorraElemento(const std::string& n) {
    const std::string nombre = ElementoBriefing::CortaNombre(n);
    for (size_t i = 0; i < elementos.size(); i++) {
        if (IgualTextoSinCaso(elementos[i]->nombre.c_str(), nombre.c_str())) {
            elementos.erase(elementos.begin() + std::ptrdiff_t(i));
            // Only the first match goes, so of two elements with the same name the newer one stays
            // until another removal. An unknown name changes nothing.
            return;
        }
    }
}

void BriefingMision::Draw(GEAreaDibujo& area) {
    // Elements are drawn in the order they were added, so a later one lies over an earlier one.
    for (auto& e : elementos) e->Draw(area);
}

void BriefingMision::OnEvento(int32_t codigo) {
    // Events count only while an order is waiting; one that arrives earlier is not remembered. The
    // index test guards the access below, as indice is -1 before the start and equals the count
    // after the last order.
    if (!cargado || !esperando || indice < 0 || indice >= GetNumOrdenes()) return;
    const OrdenBriefing& o = *ordenes[size_t(indice)];
    // This only lowers the flag; the next order starts in the following Update, not inside the
    // event call.
    if (o.tipo == OrdenBriefing::ESPERAR_EVENTO && o.codigo == codigo) esperando = false;
}

// Ends playback early and drops the elements, but keeps the orders loaded.
void BriefingMision::Stop() {
    terminado = true;
    elementos.clear();
}

// Empties only the two lists; the flags and the index are left for LoadDocumento, which resets
// them right after calling this.
void BriefingMision::Free() {
    ordenes.clear();
    elementos.clear();
}
