// The path tool: its table of live tools, go-to requests, the per-tick follower step, the
// notifications of changed polygons and the saved record.
#include "Juego/Caminos/PathTool.h"

#include "Juego/Caminos/AvisosPathTool.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Keeps a table of live path tools and takes each from a go-to request to a followed path.
// Comprueba vets the request, the search fills resultado, TramoCamino::Construye turns that into
// tramo, and refinador walks it as Actualiza steps it. The tool's estado and refinadorActivo
// mirror the follower and are copied again after calls that change it. Route mode instead collects
// candidate legs from one common start and offers the shortest. Map changes reach the tools
// through the table and make the affected ones plan again. Init and then SetBicho must succeed
// before a request is accepted.
PathTool** g_tabla = nullptr;
int32_t g_capacidad = 0;
// Both the number of tools in the table and the slot that Crea fills next, which is why Destruye
// moves the last tool into a gap.
int32_t g_numVivos = 0;

constexpr char kEtiqueta[4] = {'P', 'A', 'T', 'H'};

// A saved presence word: 0 absent, 1 present; anything else does not fit.
bool PresenciaValida(uint32_t p) { return p == 0 || p == 1; }

// More route candidates than this in a save is damage.
constexpr int32_t kMaxTramosRuta = 1 << 16;

// A path holds at most one node per node of the search's pool: each result and leg gets that room
// when made, up to this many nodes (past it, on large sectors, a longer path grows the reserve).
constexpr int32_t kMaxNodosReservados = 256;

// A pool of 100 nodes reserves 100, one of 1000 is cut to 256, and a negative capacity counts as
// 0.
uint32_t NodosReservados() { return uint32_t(std::clamp(BuscadorCaminos::GetCapacidad(), 0, kMaxNodosReservados)); }

// Keeps an error the stream already has, since the later and more general message would hide the
// cause. The result is 1 so that callers can return it directly.
int Falla(StreamGrabacion* s, const char* motivo) {
    if (!s->HayError()) s->MarcaError(motivo);
    return 1;
}

// A change ahead on the tool's leg (2) or at its current step (4) makes it plan again.
bool AfectaAlTramo(int32_t posicion) { return posicion == 2 || posicion == 4; }

// The saved slot when free, else the first free one from the live count on, then from the start;
// -1 with the table full.
int32_t SlotParaCarga(int32_t guardado) {
    // Indexed without a range test: Serializa has already checked the saved slot against the
    // capacity.
    if (!g_tabla[guardado]) return guardado;
    for (int32_t k = 0; k < g_capacidad; k++) {
        // With 2 live tools and 5 slots the tries run 2, 3, 4, 0, 1, so each slot is looked at
        // once.
        const int32_t i = (g_numVivos + k) % g_capacidad;
        if (!g_tabla[i]) return i;
    }
    return -1;
}

// The first occupant other than the owner whose volume holds the point: the owner never stands in
// his own way, so a target within his own volume (a ladder's end a step away) stays reachable; nor
// does the load he tows, which stands where he stands.
const Ocupante* OcupanteDeOtro(const PoligonoSuelo* poligono, const float punto[3], const Bicho* dueno) {
    // The polygon's flag spares walking the list where nobody stands.
    if (!(poligono->flags & PoligonoSuelo::kConOcupantes)) return nullptr;
    const int32_t sector = poligono->GetSector() ? poligono->GetSector()->GetIndice() : -1;
    const float p[2] = {punto[0], punto[1]};
    for (const Ocupante& o : poligono->ocupantes) {
        const Bicho* e = o.GetBicho();
        // An occupant registered under another sector's index is passed over too, even though it
        // is on this polygon's list.
        if ((dueno && e && (e == dueno || e->remolcador == dueno)) || o.GetIndiceSector() != sector) continue;
        VolColision* v = o.GetVolumen();
        if (!v) continue;
        float pos[3];
        o.GetPosicion(pos);
        // Only x and y are tested, so the height of the point plays no part in whether it counts
        // as occupied.
        if (VolColision::ContienePunto(p, v, pos, o.GetAngulo())) return &o;
    }
    return nullptr;
}

bool OcupadoPorOtro(const PoligonoSuelo* poligono, const float punto[3], const Bicho* dueno) {
    return OcupanteDeOtro(poligono, punto, dueno) != nullptr;
}

// A route candidate's start inside another occupant's volume moves 0.1 out of it (z kept), onto
// the polygon found there from the route start's; false when the moved start lies on no polygon.
// A cylinder's separation vector pushes toward its axis, so the start goes straight out from it.
bool InicioFueraDeOcupantes(const Bicho* dueno, float inicio[3], PoligonoSuelo*& poligono) {
    const Ocupante* o = OcupanteDeOtro(poligono, inicio, dueno);
    if (!o) return true;
    VolColision* v = o->GetVolumen();
    float pos[3];
    o->GetPosicion(pos);
    float d[2] = {0, 0};
    if (v->GetTipo() == VolColision::kCilindro)
        VolColision::PuntoFuera(d, inicio, 0.1f, v, pos, o->GetAngulo(), 0.0f, 0, nullptr, nullptr, nullptr);
    else
        VolColision::VectorSeparacion(d, inicio, 0.1f, v, pos, o->GetAngulo(), 0.0f);
    // The old start is kept because the polygon search goes from it to the moved one.
    const float desde[3] = {inicio[0], inicio[1], inicio[2]};
    inicio[0] += d[0];
    inicio[1] += d[1];
    const Sector* s = poligono->GetSector();
    // poligono is the caller's own pointer and turns null when nothing is found, while inicio has
    // already moved. After a false result neither may be used as a start.
    poligono = s ? s->FindPoligonoDesde(desde, inicio, poligono) : nullptr;
    return poligono != nullptr;
}

// Walks the whole capacity and not just the live count, since a loaded tool can sit at a slot
// above it.
template <class F> void ParaCadaVivo(F f) {
    for (int32_t i = 0; i < g_capacidad; i++)
        if (PathTool* t = g_tabla[i]) f(t);
}

} // namespace

// A table already there is dropped first. The new slots start as null, which the searches for a
// free slot rely on; a capacity of zero or less leaves no table and returns 1.
int PathTool::InitTabla(int32_t capacidad) {
    LiberaTabla();
    if (capacidad <= 0) return 1;
    g_tabla = new (std::nothrow) PathTool*[size_t(capacidad)]();
    if (!g_tabla) return 1;
    g_capacidad = capacidad;
    return 0;
}

// Frees the array alone, not the tools in it. Destruye needs the table to find a tool, so the
// tools have to be destroyed before this.
void PathTool::LiberaTabla() {
    delete[] g_tabla;
    g_tabla = nullptr;
    g_capacidad = 0;
    g_numVivos = 0;
}

// Makes a tool and registers it at the end of the live ones. It has no parts or owner yet: Init
// and SetBicho must follow.
int PathTool::Crea(PathTool** slot) {
    if (!slot || !g_tabla || g_numVivos >= g_capacidad || g_tabla[g_numVivos]) return 1;
    // The caller's pointer is written even when the allocation fails, so it then reads null; the
    // refusals above leave it as it was.
    PathTool* p = new (std::nothrow) PathTool;
    *slot = p;
    if (!p) return 1;
    p->indice_ = p->indiceGrabado_ = g_numVivos;
    p->registrado = 1;
    g_tabla[g_numVivos++] = p;
    return 0;
}

void PathTool::Destruye(PathTool** slot) {
    if (!slot || !*slot || !g_tabla) return;
    PathTool* p = *slot;
    // Every slot is searched: tools of a saved game come back at their saved slots in any order.
    int32_t i = 0;
    while (i < g_capacidad && g_tabla[i] != p) i++;
    // A tool that is not in the table is not deleted, and the caller's pointer stays as it was.
    if (i >= g_capacidad) return;
    g_tabla[i] = nullptr;
    const int32_t ultimo = g_numVivos - 1;
    // The last tool fills the gap: with 4 tools, removing slot 1 brings the one from slot 3 there
    // and gives it index 1. The tool object does not move, so pointers to it stay valid and only
    // its index changes.
    if (i < ultimo && g_tabla[ultimo]) {
        g_tabla[i] = g_tabla[ultimo];
        g_tabla[ultimo] = nullptr;
        g_tabla[i]->indice_ = g_tabla[i]->indiceGrabado_ = i, g_tabla[i]->registrado = 1;
    }
    g_numVivos--;
    p->quitado = 1;
    delete p;
    *slot = nullptr;
}

PathTool* PathTool::GetVivo(int32_t indice) {
    return g_tabla && indice >= 0 && indice < g_numVivos ? g_tabla[indice] : nullptr;
}

int32_t PathTool::GetNumVivos() { return g_numVivos; }

PathTool::~PathTool() { LiberaPartes(); }

// Frees the parts and the route's legs, which this tool owns. Each pointer is nulled because
// Limpia, a failed Init and the destructor can all come here for the same tool.
void PathTool::LiberaPartes() {
    for (TramoCamino* t : tramosRuta) delete t;
    tramosRuta.clear();
    modoRuta = 0;
    delete resultado;
    delete tramo;
    delete refinador;
    resultado = nullptr;
    tramo = nullptr;
    refinador = nullptr;
    for (ResultadoCamino*& r : resultadoRuta) {
        delete r;
        r = nullptr;
    }
}

// Takes the tool back to how it was before Init, without parts or owner. The index and the table
// entry are left alone, so that a load can clear a tool that is already registered.
void PathTool::Limpia() {
    LiberaPartes();
    listo = 0;
    estado = PARADO;
    tipoMovimiento = 0;
    duenoPuesto = 0;
    sinTransiciones = 1;
    palabraLibre = 0;
    corriendo = 0;
    refinadorActivo = 0;
    opciones = 0;
    velocidadRuta = velocidadRutaUso = holguraRuta = 0;
    inicioRuta[0] = inicioRuta[1] = inicioRuta[2] = 0;
    poligonoInicioRuta = nullptr;
    argumentoRuta = 0;
    tramoRutaIniciado = 0;
    mostrado = 0;
    actualizaciones = 0;
    marcaTick = 1000;
}

int PathTool::Init() {
    Limpia();
    resultado = new (std::nothrow) ResultadoCamino;
    tramo = new (std::nothrow) TramoCamino;
    refinador = new (std::nothrow) RefinadorCamino;
    for (ResultadoCamino*& r : resultadoRuta) r = new (std::nothrow) ResultadoCamino;
    // Either all five parts exist or none: a partial failure frees what was made and leaves listo
    // at 0, with which Comprueba turns requests away.
    if (!resultado || !tramo || !refinador || !resultadoRuta[0] || !resultadoRuta[1]) {
        LiberaPartes();
        return 1;
    }
    resultado->Reset();
    tramo->Reset();
    resultadoRuta[0]->Reset();
    resultadoRuta[1]->Reset();
    ReservaNodos();
    listo = 1;
    marcaTick = 1000;
    return 0;
}

void PathTool::ReservaNodos() {
    const uint32_t n = NodosReservados();
    // Null parts are passed over, because ReservaNodosTodos also reaches tools that Crea has made
    // but Init has not filled yet.
    for (ResultadoCamino* r : {resultado, resultadoRuta[0], resultadoRuta[1]})
        if (r) r->ReservaCapacidad(n);
    // A leg has an entry per node of its path, or per polygon its straight line crosses.
    if (tramo) tramo->ReservaCapacidad(n + 1);
}

// A tool reads the search pool's capacity only when it reserves, so this brings the live ones up
// to a pool that has changed since.
void PathTool::ReservaNodosTodos() {
    ParaCadaVivo([](PathTool* t) { t->ReservaNodos(); });
}

// duenoPuesto goes up only if the follower takes the owner; after a refusal it stays 0.
int PathTool::SetBicho(Bicho* b) {
    duenoPuesto = 0;
    if (!refinador || refinador->SetBicho(b)) return 1;
    duenoPuesto = 1;
    return 0;
}

// Answers once: the first call after a successful SetBicho gives 1, later ones 0 until an owner is
// set again.
uint8_t PathTool::ConsumeListo() {
    const uint8_t r = duenoPuesto;
    duenoPuesto = 0;
    return r;
}

Bicho* PathTool::GetBicho() const { return refinador ? refinador->dueno : nullptr; }

// The working copy of one request. The caller fills in kind, options and the first three switches;
// Comprueba may change the kind and options and works out the remaining fields, which the
// admission test and the search then read.
struct PeticionCamino {
    int32_t tipo = 0;
    uint32_t opciones = 0;
    // PideCamino rewrites "transfers only when needed" into a first search without them.
    bool reescribe = false;
    // A motor state that may end at once is ended first.
    bool terminaTransicion = true;
    // Already there sets the state 2; the route query only answers.
    bool marcaLlegado = true;
    // Whether a blocked polygon may be the goal, from the options or from the owner standing on
    // one.
    bool permiteBloqueado = false;
    // The goal is missing, or outside 3D mode its point lies too far above or below the floor.
    bool inalcanzable = false;
    // False for movement kinds with mode bit 4, whose filter stays at its defaults instead of
    // being fitted to the owner.
    bool ajusta = true;
    CapacidadesMovimiento filtro;
};

namespace {

// Legs of emptied routes, kept for the next route's candidates so that a steady tick allocates
// nothing.
constexpr size_t kMaxTramosLibres = 64;

// Each thread has its own pool, so no lock is needed, and the legs left in it are freed when the
// thread ends.
std::vector<std::unique_ptr<TramoCamino>>& TramosLibres() {
    thread_local std::vector<std::unique_ptr<TramoCamino>> libres;
    return libres;
}

// The caller owns the leg and must Reset it before use, since one from the pool comes back as it
// was left. Null means no memory.
TramoCamino* NuevoTramoRuta() {
    auto& libres = TramosLibres();
    if (libres.empty()) {
        // Made with room for the longest path, so that the leg never grows when it comes back.
        TramoCamino* t = new (std::nothrow) TramoCamino;
        if (t) t->ReservaCapacidad(NodosReservados() + 1);
        return t;
    }
    TramoCamino* t = libres.back().release();
    libres.pop_back();
    return t;
}

// Takes over t whatever happens: it goes into the pool, or is deleted when 64 legs already wait
// there. Null is accepted, as a route holds null entries for failed candidates.
void DevuelveTramoRuta(TramoCamino* t) {
    if (!t) return;
    auto& libres = TramosLibres();
    if (libres.size() >= kMaxTramosLibres) {
        delete t;
        return;
    }
    // Growing the vector can throw before a unique_ptr holds t, so the handler still has to delete
    // it.
    try {
        libres.emplace_back(t);
    } catch (const std::bad_alloc&) {
        delete t;
    }
}

// The owner stands in a door's zone: it is first moved out of it, onto the floor polygon there.
// False when there is no such polygon.
bool SalDeLaPuerta(Bicho* b, int32_t tipo) {
    Bicho* puerta = b->FindPuertaCerca();
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    // No door nearby, an unknown movement kind or a door without a volume all mean there is
    // nothing to leave.
    if (!puerta || !tm || !puerta->volumen) return true;
    CapacidadesMovimiento filtro;
    if (!(tm->modo & 4)) CapacidadesMovimiento::AjustaABicho(b, &filtro, 0);
    float d[2] = {0, 0};
    PoligonoSuelo* destino = nullptr;
    VolColision::PuntoFuera(d, b->pos, 0.1f, puerta->volumen, puerta->pos, puerta->angulo, 0.1f, tipo, &filtro,
                            &destino, b->poligono);
    if (!destino) return false;
    // The push only shifts x and y; the old height goes along with the new polygon.
    const float p[3] = {b->pos[0] + d[0], b->pos[1] + d[1], b->pos[2]};
    b->Teleporta(p, b->angulo, b->escenario, destino, 0);
    return true;
}

float Holgura(const Bicho* b, float holgura) {
    if (b->volumen && b->volumen->GetTipo() == VolColision::kCilindro) holgura += b->volumen->GetRadio();
    return holgura;
}

// Options of the second attempt: "transfers only when needed" now allows them.
uint32_t OpcionesSegunda(uint32_t trabajo) {
    // Reverses what Reescritas did for the first search. With only the crouching option the word
    // stays the same, and the second attempt differs through the filter fitted with it.
    if (trabajo & FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO)
        return (trabajo & ~uint32_t(FL_NO_USA_AUTOTRANSFERS)) | FL_USA_TRANSFERS;
    return trabajo;
}

bool HaySegunda(uint32_t trabajo) {
    return (trabajo & (FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS |
                       FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO)) != 0;
}

// Bars transfers and automatic transfers from the first search, so that a path without them is
// preferred if there is one. Without the option the word is unchanged.
uint32_t Reescritas(uint32_t opc) {
    if (opc & FL_USA_TRANSFERS_O_AUTOTRANSFERS_SOLO_SI_NECESARIO)
        return (opc | FL_NO_USA_AUTOTRANSFERS) & ~uint32_t(FL_USA_TRANSFERS);
    return opc;
}

bool PermiteBloqueado(uint32_t opc, const PoligonoSuelo* dueno) {
    return (opc & FL_USA_SECTORES_FUERA_MAPA) || (dueno->flags & PoligonoSuelo::kBloqueado);
}

// The gap counts upward and downward alike, and one of exactly kMaxDesnivel is still accepted.
bool FueraDeAltura(const PoligonoSuelo* poligono, const float punto[3]) {
    return std::fabs(poligono->GetAlturaEn(punto[0], punto[1]) - punto[2]) > PathTool::kMaxDesnivel;
}

} // namespace

// Vets a request and prepares it for the search. The result is 0 to go on, 1 for a refusal and 2
// when the owner already stands on the very point, which callers report as success. A refusal does
// not mark the tool as failed; that is left to the caller.
int32_t PathTool::Comprueba(PoligonoSuelo* poligono, const float punto[3], PeticionCamino& p) {
    if (!listo || !refinador) return 1;
    if (poligono && punto && !poligono->ContienePunto(punto[0], punto[1])) return 1;
    Bicho* b = GetBicho();
    if (!b || !b->poligono) return 1;
    if (p.reescribe) p.opciones = Reescritas(p.opciones);
    p.permiteBloqueado = PermiteBloqueado(p.opciones, b->poligono);
    p.inalcanzable = !poligono || !punto;
    if (!p.inalcanzable && !(p.opciones & FL_USA_MODO_3D)) p.inalcanzable = FueraDeAltura(poligono, punto);
    // The transition is ended even if the request is refused further down.
    if (p.terminaTransicion && MotorIsEstadoInterrumpible(b)) MotorTerminaTransicion(b);
    // The coordinates are compared exactly, so the slightest difference in a stored value makes
    // this an ordinary request.
    if (poligono == b->poligono && punto && punto[0] == b->pos[0] && punto[1] == b->pos[1] && punto[2] == b->pos[2]) {
        if (p.marcaLlegado) {
            refinador->estado = LLEGADO;
            estado = LLEGADO;
            mostrado = 0;
        }
        return 2;
    }
    // Owners with motor type 5 or 6 swap the common kind for its swimming or diving variant, and
    // the latter also searches in 3D. This comes before the kind is looked up, so the filter and
    // the search use the variant.
    if (b->tipoMotor == 5 && p.tipo == TMOV_ALEMAN) p.tipo = TMOV_ALEMAN_NADANDO;
    if (b->tipoMotor == 6 && p.tipo == TMOV_ALEMAN) {
        p.tipo = TMOV_ALEMAN_BUCEANDO;
        p.opciones |= FL_USA_MODO_3D;
    }
    // A missing goal ends here, so after a result of 0 inalcanzable can only mean the height gap.
    if (!punto || !poligono || OcupadoPorOtro(poligono, punto, b)) return 1;
    // This may move the owner, so it comes after the other refusals; the search then starts from
    // his new position.
    if (!SalDeLaPuerta(b, p.tipo)) return 1;
    const TipoMovimiento* tm = GetTipoMovimiento(p.tipo);
    p.ajusta = !tm || !(tm->modo & 4);
    if (p.ajusta) CapacidadesMovimiento::AjustaABicho(b, &p.filtro, 0);
    return 0;
}

// Searches a path, builds the leg and starts the follower on it; 0 means it has been started. With
// kModoRecto only the straight line is tried, otherwise the full search runs.
int PathTool::BuscaYConstruye(PoligonoSuelo* poligono, const float punto[3], float velocidad, const PeticionCamino& p,
                              uint8_t corre, float holgura, uint32_t modo) {
    Bicho* b = GetBicho();
    const bool recto = (modo & kModoRecto) != 0;
    // A full search records its request beforehand, a straight one only after success, so a failed
    // straight attempt leaves the recorded kind, options and run flag as they were.
    if (!recto) {
        tipoMovimiento = p.tipo;
        opciones = p.opciones;
        corriendo = corre;
    }
    const bool agachado = !recto && (p.opciones & FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS) &&
                          p.filtro.Test(PoligonoSuelo::kSoloAgachado) == 2 && b->tipoMotor != 11;
    holgura = Holgura(b, holgura);
    resultado->Limpia();
    // Put down as failed in advance, because the failure exit below copies the follower's state
    // into the tool's.
    refinador->estado = FALLIDO;
    const int r = recto
                      ? BuscadorCaminos::BuscaCaminoRecto(b, b->poligono, b->pos, poligono, punto, *resultado, p.tipo,
                                                          p.opciones, &p.filtro)
                      : BuscadorCaminos::BuscaCamino(b, b->poligono, b->pos, poligono, punto, *resultado, p.tipo,
                                                     p.opciones, &p.filtro, b->bando == BANDO_ALIADO ? 1 : 0, 1, -1.0f);
    if (r || TramoCamino::Construye(b, tramo, *resultado, holgura, p.tipo, (p.opciones & FL_USA_MODO_3D) != 0)) {
        estado = refinador->estado;
        return 1;
    }
    const TipoMovimiento* tm = GetTipoMovimiento(p.tipo);
    const int32_t modoTipo = tm ? tm->modo : 0;
    refinador->velocidad = velocidad;
    refinador->caminoNuevo = 1;
    refinador->corriendo = corre;
    refinador->SetTramo(tramo);
    // The follower's mode word: 0x1 and 0x8 come from modo, 0x2 and 0x10 from bits 1 and 2 of the
    // movement kind's mode, 0x4 means 3D, 0x20 crouching and 0x40 TMOV_RATA. With modo 0x9, a
    // kind's mode of 3 and nothing else, it is 0x1B.
    const uint32_t palabra = (modo & 0x9u) | ((modoTipo & 1) ? 0x2u : 0u) |
                             ((p.opciones & FL_USA_MODO_3D) ? 0x4u : 0u) | ((modoTipo & 2) ? 0x10u : 0u) |
                             (agachado ? 0x20u : 0u) | (p.tipo == TMOV_RATA ? 0x40u : 0u);
    // The speed, the run flag and the leg have to be in the follower before it starts.
    refinador->Inicia(0, palabra);
    if (recto) {
        tipoMovimiento = p.tipo;
        opciones = p.opciones;
        corriendo = corre;
    }
    refinadorActivo = refinador->activo;
    estado = refinador->estado;
    return 0;
}

// The follower is stopped first, since FALLIDO must replace whatever state stopping leaves. Unlike
// Para, this keeps the result and the leg.
void PathTool::MarcaFallo() {
    refinador->Para();
    refinador->estado = FALLIDO;
    estado = FALLIDO;
    refinadorActivo = 0;
}

// Asks for a searched path in up to two attempts. The first uses the rewritten options; if it
// fails and the options allow an alternative, the second runs with the wider ones. The failure is
// marked only after that, so the caller does not see one while a second attempt can still succeed.
int PathTool::PideCamino(PoligonoSuelo* poligono, const float punto[3], float velocidad, int32_t tipo, uint8_t corre,
                         uint32_t opc, float holgura, uint8_t sinTrans) {
    PeticionCamino p;
    p.tipo = tipo;
    p.opciones = opc;
    p.reescribe = true;
    const int32_t c = Comprueba(poligono, punto, p);
    if (c) return c == 2 ? 0 : 1;
    if (p.inalcanzable) {
        MarcaFallo();
        return 1;
    }
    // A goal polygon the owner's filter does not admit is ruled out before any search is spent on
    // it.
    if (PoligonoSuelo::AdmiteTipoMovimiento(p.tipo, poligono, &p.filtro, false, p.permiteBloqueado)) {
        sinTransiciones = sinTrans;
        if (BuscaYConstruye(poligono, punto, velocidad, p, corre, holgura, (sinTransiciones ? 0x1u : 0u) | 0x8u) == 0)
            return 0;
    }
    if (HaySegunda(p.opciones)) {
        PeticionCamino otra = p;
        otra.opciones = OpcionesSegunda(p.opciones);
        // The filter starts afresh, because the first was fitted without options and this one
        // takes the second attempt's into account.
        otra.filtro = CapacidadesMovimiento();
        Bicho* b = GetBicho();
        if (otra.ajusta) CapacidadesMovimiento::AjustaABicho(b, &otra.filtro, otra.opciones);
        if (PoligonoSuelo::AdmiteTipoMovimiento(otra.tipo, poligono, &otra.filtro, false, otra.permiteBloqueado) &&
            BuscaYConstruye(poligono, punto, velocidad, otra, corre, holgura, (sinTransiciones ? 0x1u : 0u) | 0x8u) ==
                0)
            return 0;
    }
    MarcaFallo();
    return 1;
}

// The straight-line request: one attempt, with no rewritten options and no alternative. marcaFallo
// decides whether a failure also stops the follower, and sinTransiciones is recorded only on
// success.
int PathTool::PideCaminoEx(PoligonoSuelo* poligono, const float punto[3], float velocidad, int32_t tipo, uint8_t corre,
                           uint32_t opc, float holgura, uint8_t sinTrans, uint8_t marcaFallo, uint8_t giroPrimero) {
    if (!poligono) return 1;
    PeticionCamino p;
    p.tipo = tipo;
    p.opciones = opc;
    const int32_t c = Comprueba(poligono, punto, p);
    if (c) return c == 2 ? 0 : 1;
    if (!p.inalcanzable &&
        PoligonoSuelo::AdmiteTipoMovimiento(p.tipo, poligono, &p.filtro, false, p.permiteBloqueado) &&
        BuscaYConstruye(poligono, punto, velocidad, p, corre, holgura,
                        kModoRecto | (sinTrans ? 0x1u : 0u) | (giroPrimero ? 0x8u : 0u)) == 0) {
        sinTransiciones = sinTrans;
        return 0;
    }
    if (marcaFallo) MarcaFallo();
    return 1;
}

// Asks whether a straight path leads to the end e without building a leg or starting the follower.
// The two switches keep Comprueba from ending the owner's transition or reporting an arrival; an
// owner already there counts as success.
int PathTool::RectoRuta(const PosMundo& e, int32_t tipo, uint32_t opc) {
    PeticionCamino p;
    p.tipo = tipo;
    p.opciones = opc;
    p.terminaTransicion = false;
    p.marcaLlegado = false;
    const float punto[3] = {e.x, e.y, e.z};
    const int32_t c = Comprueba(e.poligono, punto, p);
    if (c) return c == 2 ? 0 : 1;
    if (p.inalcanzable ||
        !PoligonoSuelo::AdmiteTipoMovimiento(p.tipo, e.poligono, &p.filtro, false, p.permiteBloqueado))
        return 1;
    Bicho* b = GetBicho();
    resultado->Limpia();
    refinador->estado = FALLIDO;
    return BuscadorCaminos::BuscaCaminoRecto(b, b->poligono, b->pos, e.poligono, punto, *resultadoRuta[0], p.tipo,
                                             p.opciones, &p.filtro);
}

// Searches a route to e into r in the same two attempts as PideCamino, again without a leg or the
// follower. limite is handed to both searches.
int PathTool::BuscaRuta(const PosMundo& e, int32_t tipo, uint32_t opc, ResultadoCamino* r, float limite) {
    if (!listo || !refinador || !r) return 1;
    const float punto[3] = {e.x, e.y, e.z};
    if (!e.poligono->ContienePunto(punto[0], punto[1])) return 1;
    Bicho* b = GetBicho();
    if (!b || !b->poligono) return 1;
    const uint32_t trabajo = Reescritas(opc);
    const bool permiteBloqueado = PermiteBloqueado(trabajo, b->poligono);
    if (!(trabajo & FL_USA_MODO_3D) && FueraDeAltura(e.poligono, punto)) return 1;
    const TipoMovimiento* tm = GetTipoMovimiento(tipo);
    const bool ajusta = !tm || !(tm->modo & 4);
    // Each attempt fits its own filter: the first without options, the second with the widened
    // ones.
    auto intento = [&](uint32_t o, uint32_t ajuste) {
        CapacidadesMovimiento filtro;
        if (ajusta) CapacidadesMovimiento::AjustaABicho(b, &filtro, ajuste);
        if (!PoligonoSuelo::AdmiteTipoMovimiento(tipo, e.poligono, &filtro, false, permiteBloqueado)) return 1;
        r->Limpia();
        return BuscadorCaminos::BuscaCamino(b, b->poligono, b->pos, e.poligono, punto, *r, tipo, o, &filtro,
                                            b->bando == BANDO_ALIADO ? 1 : 0, 1, limite);
    };
    if (intento(trabajo, 0) == 0) return 0;
    const uint32_t segunda = OpcionesSegunda(trabajo);
    return HaySegunda(trabajo) && intento(segunda, segunda) == 0 ? 0 : 1;
}

// Picks which of two ends the owner should make for and writes its index to elegido, which stays
// unwritten when the result is 1. Straight paths are tried before searched ones, and the nearer
// end before the farther.
int PathTool::PideCaminoRuta(int32_t tipo, uint32_t opc, const PosMundo extremos[2], int32_t* elegido) {
    if (!elegido || !extremos || !extremos[0].poligono || !extremos[1].poligono) return 1;
    Bicho* b = GetBicho();
    if (!listo || !b || !resultadoRuta[0] || !resultadoRuta[1]) return 1;
    // Squared distances are enough for comparing. For an owner at the origin, an end at (3, 4, 0)
    // gives 25 and one at (0, 6, 0) gives 36, so the first is the near one.
    auto distancia2 = [b](const PosMundo& e) {
        const float dx = e.x - b->pos[0], dy = e.y - b->pos[1], dz = e.z - b->pos[2];
        return dx * dx + dy * dy + dz * dz;
    };
    // On a tie the second end is the near one.
    const int32_t cerca = distancia2(extremos[0]) < distancia2(extremos[1]) ? 0 : 1;
    const int32_t lejos = 1 - cerca;
    if (RectoRuta(extremos[cerca], tipo, opc) == 0) {
        *elegido = cerca;
        return 0;
    }
    // A straight path to the far end is preferred to a searched one to the near end.
    if (RectoRuta(extremos[lejos], tipo, opc) == 0) {
        *elegido = lejos;
        return 0;
    }
    // One occupied end is enough to refuse the searched routes, even if the other is free.
    for (int32_t i = 0; i < 2; i++)
        if (extremos[i].poligono->FindOcupanteEnPunto(extremos[i].x, extremos[i].y).IsValido()) return 1;
    if (!b->poligono || !SalDeLaPuerta(b, tipo)) return 1;
    // The cost of the near route becomes the limit for the far one: if the near route costs 40,
    // the far end is chosen only when its search succeeds with limit 40.
    if (BuscaRuta(extremos[cerca], tipo, opc, resultadoRuta[0], -1.0f) == 0) {
        *elegido =
            BuscaRuta(extremos[lejos], tipo, opc, resultadoRuta[1], resultadoRuta[0]->coste) == 0 ? lejos : cerca;
        return 0;
    }
    if (BuscaRuta(extremos[lejos], tipo, opc, resultadoRuta[1], -1.0f) == 0) {
        *elegido = lejos;
        return 0;
    }
    return 1;
}

// Steps the follower and copies its state. A second call within the same tick returns at once, so
// the path does not advance twice.
void PathTool::Actualiza() {
    if (!refinador) return;
    const int32_t tick = GetContadorTicksCaminos();
    if (marcaTick == tick) return;
    refinador->Actualiza();
    estado = refinador->estado;
    refinadorActivo = refinador->activo;
    const Bicho* b = GetBicho();
    // Set while a path is being followed by an owner whose vida is not negative; VaciaTramos reads
    // it before it clears refinadorActivo.
    mostrado = estado == SIGUIENDO && b && b->vida >= 0 ? 1 : 0;
    marcaTick = tick;
    actualizaciones++;
}

// The follower is stopped before the leg is emptied, since it walks that same leg.
void PathTool::Para() {
    if (!refinador) return;
    refinador->Para();
    estado = refinador->estado;
    refinadorActivo = refinador->activo;
    if (resultado) resultado->Limpia();
    if (tramo) tramo->Vacia();
}

// Opens route mode. The settings and the owner's position are stored now, so that the candidates
// added later share one start even if he moves in between.
int PathTool::IniciaRuta(int32_t tipo, float velocidad, uint8_t corre, uint32_t opc, float holgura, uint8_t sinTrans) {
    Bicho* b = GetBicho();
    if (!b || !b->poligono) return 1;
    modoRuta = 1;
    tipoMovimiento = tipo;
    velocidadRuta = velocidad;
    corriendo = corre;
    opciones = opc;
    holguraRuta = holgura;
    sinTransiciones = sinTrans;
    for (int i = 0; i < 3; i++) inicioRuta[i] = b->pos[i];
    poligonoInicioRuta = b->poligono;
    tramosRuta.clear();
    tramoRutaIniciado = 0;
    return 0;
}

int PathTool::AddTramo(PoligonoSuelo* poligono, const float punto[3]) {
    Bicho* b = GetBicho();
    if (!listo || !b || !modoRuta || !poligono || !punto || !poligonoInicioRuta) return 1;
    if (OcupadoPorOtro(poligono, punto, b)) return 1;
    const bool permiteBloqueado =
        (opciones & FL_USA_SECTORES_FUERA_MAPA) || (poligonoInicioRuta->flags & PoligonoSuelo::kBloqueado);
    const bool alcanzable =
        (opciones & FL_USA_MODO_3D) || std::fabs(poligono->GetAlturaEn(punto[0], punto[1]) - punto[2]) <= kMaxDesnivel;
    CapacidadesMovimiento filtro;
    const TipoMovimiento* tm = GetTipoMovimiento(tipoMovimiento);
    if (!tm || !(tm->modo & 4)) CapacidadesMovimiento::AjustaABicho(b, &filtro, 0);
    TramoCamino* t = NuevoTramoRuta();
    if (!t || t->Reset()) {
        DevuelveTramoRuta(t);
        return 1;
    }
    float holgura = holguraRuta;
    if (b->volumen && b->volumen->GetTipo() == 1) holgura += b->volumen->GetRadio();
    // Working copies, because leaving an occupant's volume can shift them and the next candidate
    // has to begin at the stored start again.
    float inicio[3] = {inicioRuta[0], inicioRuta[1], inicioRuta[2]};
    PoligonoSuelo* poligonoInicio = poligonoInicioRuta;
    bool hecho = false;
    // The start is corrected first: when that fails its polygon may be null, and the short circuit
    // keeps the search from running with it.
    if (InicioFueraDeOcupantes(b, inicio, poligonoInicio) && alcanzable &&
        PoligonoSuelo::AdmiteTipoMovimiento(tipoMovimiento, poligono, &filtro, false, permiteBloqueado)) {
        // resultado is scratch space here and is overwritten by each candidate; what remains of
        // the search is the leg in t.
        resultado->Limpia();
        hecho =
            BuscadorCaminos::BuscaCamino(b, poligonoInicio, inicio, poligono, punto, *resultado, tipoMovimiento,
                                         opciones, &filtro, b->bando == BANDO_ALIADO ? 1 : 0, 1, -1.0f) == 0 &&
            TramoCamino::Construye(b, t, *resultado, holgura, tipoMovimiento, (opciones & FL_USA_MODO_3D) != 0) == 0;
    }
    if (hecho) {
        // The route owns the leg from here on, until VaciaTramos gives it back or LiberaPartes
        // deletes it.
        tramosRuta.push_back(t);
        return 0;
    }
    // The entry keeps the candidates' order.
    DevuelveTramoRuta(t);
    tramosRuta.push_back(nullptr);
    return 1;
}

// Returns the shortest candidate and its place in the route. On a tie the earlier one stays: with
// lengths 12, null, 7 and 7 the index is 2. With a nonzero flag or no leg at all the result is
// null and indice is not written.
TramoCamino* PathTool::GetTramoActual(int32_t flag, int32_t* indice) const {
    if (flag) return nullptr;
    TramoCamino* mejor = nullptr;
    float minimo = 3.4028235e38f;
    for (size_t i = 0; i < tramosRuta.size(); i++) {
        TramoCamino* t = tramosRuta[i];
        if (!t) continue;
        const float l = t->GetLongitud();
        if (l < minimo) {
            minimo = l;
            mejor = t;
            if (indice) *indice = int32_t(i);
        }
    }
    return mejor;
}

// Hands the legs back to the pool instead of deleting them, so that the next route can use them
// again. A path still being followed keeps refinadorActivo.
void PathTool::VaciaTramos() {
    modoRuta = 0;
    for (TramoCamino* t : tramosRuta) DevuelveTramoRuta(t);
    tramosRuta.clear();
    if (!mostrado) refinadorActivo = 0;
}

// Does the same as Para except that the follower is braked through Frena rather than stopped.
void PathTool::Reinicia() {
    if (!refinador) return;
    refinador->Frena();
    estado = refinador->estado;
    refinadorActivo = refinador->activo;
    if (resultado) resultado->Limpia();
    if (tramo) tramo->Vacia();
}

// The value is the follower's movimientoEspecial and not its estado; without a follower it is 0.
uint8_t PathTool::GetEstadoRefinador() const { return refinador ? refinador->movimientoEspecial : 0; }

PoligonoSuelo* PathTool::GetPoligonoDestino() const { return tramo ? tramo->poligonoFin : nullptr; }

// Points into the leg itself, so it must not be kept beyond the next change of the leg.
const float* PathTool::GetPuntoDestino() const { return tramo && tramo->poligonoFin ? tramo->fin : nullptr; }

float PathTool::GetLongitudTramo() { return estado == SIGUIENDO && tramo ? tramo->GetLongitud() : -1.0f; }

// Places an entry against the follower's current one: 1 is behind, 2 current and 4 ahead. With
// actual at 3, entry 2 gives 1, entry 3 gives 2 and entry 5 gives 4. Callers must have checked
// refinador.
int32_t PathTool::Posicion(uint32_t i) const {
    const uint32_t c = refinador->actual;
    return i < c ? 1 : i == c ? 2 : 4;
}

int32_t PathTool::PosicionEnTramo(const PoligonoSuelo* p) const {
    if (!tramo || !refinador || !p) return 0;
    // The bound is inclusive, since the leg has one entry more than segments: with 3 segments,
    // entries 0 to 3 are asked for.
    for (uint32_t i = 0; i <= tramo->numSegmentos; i++) {
        const NodoCamino* n = tramo->GetEntrada(i);
        if (n && n->IsPoligono() && n->objeto == p) return Posicion(i);
    }
    return 0;
}

int32_t PathTool::PosicionTransfer(const Bicho* puerta) const {
    if (!tramo || !refinador || !puerta) return 0;
    for (uint32_t i = 0; i <= tramo->numSegmentos; i++) {
        const NodoCamino* n = tramo->GetEntrada(i);
        // A transfer is matched to its door through the polygon of the entry, which has the door
        // registered.
        if (n && n->tipo == NODO_TRANSFER && n->objeto && n->objeto->puertaRegistrada == puerta) return Posicion(i);
    }
    return 0;
}

int32_t PathTool::PosicionEscala(const Bicho* entidad) const {
    if (!tramo || !refinador || !entidad) return 0;
    for (uint32_t i = 0; i <= tramo->numSegmentos; i++) {
        const NodoCamino* n = tramo->GetEntrada(i);
        if (!n || n->tipo != NODO_ESCALA_ARISTA || !n->objeto) continue;
        // A node's indice is -1 until set, so it is checked against the edge count before the edge
        // is fetched.
        if (n->indice < 0 || n->indice >= n->objeto->GetNumAristas()) continue;
        if (n->objeto->GetArista(n->indice)->escala == entidad) return Posicion(i);
    }
    return 0;
}

// REPLANIFICAR is written after Para, which would otherwise leave its own state there. The
// follower must exist; the notices come here only with a nonzero position, which requires one.
void PathTool::Invalida() {
    Para();
    refinador->estado = REPLANIFICAR;
    estado = REPLANIFICAR;
}

// Tools that do not have the polygon on their leg (0) or have already passed it (1) go on
// undisturbed.
void PathTool::AvisaTodos(const PoligonoSuelo* p) {
    ParaCadaVivo([p](PathTool* t) {
        if (AfectaAlTramo(t->PosicionEnTramo(p))) t->Invalida();
    });
}

void PathTool::AvisaCambioTodos(const Bicho* puerta) {
    ParaCadaVivo([puerta](PathTool* t) {
        if (AfectaAlTramo(t->PosicionTransfer(puerta))) t->Invalida();
    });
}

void PathTool::AvisaPuertaTodos(const Bicho* entidad) {
    ParaCadaVivo([entidad](PathTool* t) {
        if (AfectaAlTramo(t->PosicionEscala(entidad))) t->Invalida();
    });
}

// Of the changed bits only kTransitable matters to a path; a polygon whose other flags change
// interrupts nobody.
void PathTool::AvisaObjetoTodos(const PoligonoSuelo* p, uint32_t cambiados) {
    if (!(cambiados & PoligonoSuelo::kTransitable)) return;
    AvisaTodos(p);
}

// Writes or reads the tool's parts in a fixed order: resultado, tramo, refinador, the two route
// results, then the route's legs. That order is the saved format, so changing it breaks existing
// saves.
int PathTool::SerializaEstado(int grabar, StreamGrabacion* s) {
    // The five records, each behind a presence word.
    ResultadoCamino** resultados[3] = {&resultado, &resultadoRuta[0], &resultadoRuta[1]};
    for (int k = 0; k < 5; k++) {
        // k 0 is resultado, and 3 and 4 become places 1 and 2 of the array, the two route results.
        // For 1 and 2 r stays null, which sends them to the leg and follower branches.
        ResultadoCamino** r = k == 0 ? resultados[0] : k >= 3 ? resultados[k - 2] : nullptr;
        const bool hay = r ? *r != nullptr : k == 1 ? tramo != nullptr : refinador != nullptr;
        uint32_t presente = hay ? 1u : 0u;
        s->SerializaUint32(grabar, presente);
        if (s->HayError()) return 1;
        if (!grabar && !PresenciaValida(presente)) return Falla(s, "saved path tool presence word is not 0 or 1");
        if (!presente) continue;
        int error = 0;
        if (r) {
            if (!grabar && !*r) *r = new (std::nothrow) ResultadoCamino;
            error = *r ? (*r)->Serializa(grabar, s) : 1;
        } else if (k == 1) {
            if (!grabar && !tramo) tramo = new (std::nothrow) TramoCamino;
            error = tramo ? tramo->Serializa(grabar, s) : 1;
        } else {
            if (!grabar && !refinador) refinador = new (std::nothrow) RefinadorCamino;
            error = refinador ? refinador->Serializa(grabar, s) : 1;
        }
        if (error) return Falla(s, "saved path tool part does not load");
    }
    // The route's legs: a count, then each entry's presence word and leg.
    int32_t n = int32_t(tramosRuta.size());
    if (!SerializaCuenta(grabar, s, n, 4, kMaxTramosRuta)) return Falla(s, "saved path tool leg count does not fit");
    for (int32_t i = 0; i < n; i++) {
        TramoCamino* t = grabar ? tramosRuta[size_t(i)] : nullptr;
        uint32_t presente = t ? 1u : 0u;
        s->SerializaUint32(grabar, presente);
        if (s->HayError()) return 1;
        if (!grabar && !PresenciaValida(presente)) return Falla(s, "saved route leg presence word is not 0 or 1");
        if (!grabar) {
            if (presente && !(t = new (std::nothrow) TramoCamino)) return Falla(s, "no memory for a saved route leg");
            // Null entries are added as well, so that the candidates keep their indices. The leg
            // is added before it is read, so that LiberaPartes can free it if reading fails.
            tramosRuta.push_back(t);
        }
        if (t && t->Serializa(grabar, s)) return Falla(s, "saved route leg does not load");
    }
    return s->HayError() ? 1 : 0;
}

// Saves with grabar nonzero and loads otherwise, through one sequence of fields for both. A load
// clears the tool first and again on failure, so that no half-read state remains. A tool that is
// not ready consists of the listo byte alone.
int PathTool::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) return 1;
    if (!listo) return 0;
    // Marks the stream only if it has no error yet. A failed save leaves the tool as it was; only
    // a failed load clears it.
    auto falla = [&](const char* motivo) {
        if (!grabar) {
            if (motivo && !s->HayError()) s->MarcaError(motivo);
            Limpia();
        }
        return 1;
    };
    // The tag is read back unchecked.
    char etiqueta[4];
    std::memcpy(etiqueta, kEtiqueta, 4);
    s->Serializa(grabar, etiqueta, 4);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, tipoMovimiento);
    s->SerializaUint8(grabar, duenoPuesto);
    s->SerializaUint8(grabar, sinTransiciones);
    s->SerializaUint32(grabar, palabraLibre);
    s->SerializaUint8(grabar, modoRuta);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaUint8(grabar, refinadorActivo);
    s->SerializaUint32(grabar, opciones);
    s->SerializaFloat(grabar, velocidadRuta);
    s->SerializaFloat(grabar, velocidadRutaUso);
    s->SerializaFloat(grabar, holguraRuta);
    PosMundo inicio{inicioRuta[0], inicioRuta[1], inicioRuta[2], poligonoInicioRuta};
    if (SerializaPosMundo(grabar, inicio, s)) return falla(nullptr);
    inicioRuta[0] = inicio.x, inicioRuta[1] = inicio.y, inicioRuta[2] = inicio.z;
    poligonoInicioRuta = inicio.poligono;
    s->SerializaInt32(grabar, argumentoRuta);
    s->SerializaUint8(grabar, quitado);
    s->SerializaUint8(grabar, registrado);
    // Read into a local first, because the slot is claimed only after the rest has loaded.
    int32_t indice = indiceGrabado_;
    s->SerializaInt32(grabar, indice);
    s->SerializaUint8(grabar, mostrado);
    s->SerializaUint8(grabar, tramoRutaIniciado);
    s->SerializaInt32(grabar, actualizaciones);
    s->SerializaInt32(grabar, marcaTick);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        // Checked before the parts are read: the state and kind must be known ones, and
        // SlotParaCarga uses the slot as an index without a test.
        if (estado < PARADO || estado > REPLANIFICAR) return falla("saved path tool state out of range");
        if (!GetTipoMovimiento(tipoMovimiento)) return falla("saved path tool movement kind out of range");
        if (indice < 0 || indice >= g_capacidad || !g_tabla) return falla("saved path tool slot outside the table");
    }
    if (SerializaEstado(grabar, s)) return falla(nullptr);
    std::memcpy(etiqueta, kEtiqueta, 4);
    s->Serializa(grabar, etiqueta, 4);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        // The follower's step may lie past the leg's end: a leg searched again since (a breach,
        // a door) can be shorter than the one it was walking. It only indexes steps below the
        // leg's count, so such a follower takes its last step, as it would have unsaved.
        if (refinador && tramo) refinador->SetTramo(tramo);
        // Back into the table at the saved slot, or at a free one when another tool holds it.
        if (indice_ >= 0 && indice_ < g_capacidad && g_tabla[indice_] == this) {
            g_tabla[indice_] = nullptr;
            g_numVivos--;
        }
        const int32_t slot = SlotParaCarga(indice);
        if (slot < 0) {
            // Limpia does not touch the registration, so it is undone here.
            indice_ = indiceGrabado_ = -1;
            registrado = 0;
            return falla("saved path tool finds no free slot");
        }
        // The two indices can differ: indice_ is where the tool stands now, indiceGrabado_ the
        // slot named in the save.
        indice_ = slot;
        indiceGrabado_ = indice;
        g_tabla[slot] = this;
        registrado = 1;
        g_numVivos++;
    }
    return 0;
}

// The map's change notices handed to the path tools and the path search.
void AvisosPathTool::AvisaObjetoTodos(PoligonoSuelo* p, uint32_t bits) { PathTool::AvisaObjetoTodos(p, bits); }

void AvisosPathTool::AvisaTodos(PoligonoSuelo* p) { PathTool::AvisaTodos(p); }

void AvisosPathTool::AvisaCambioTodos(const Bicho* puerta) { PathTool::AvisaCambioTodos(puerta); }

void AvisosPathTool::AvisaPuertaTodos(const Bicho* entidad) { PathTool::AvisaPuertaTodos(entidad); }

// The leading colons select the free function; without them the method would call itself.
void AvisosPathTool::ResetContadoresCaminos() { ::ResetContadoresCaminos(); }

// The one instance is built on the first call and then shared by later callers.
AvisosPathTool& AvisosPathTool::Get() {
    static AvisosPathTool avisos;
    return avisos;
}
