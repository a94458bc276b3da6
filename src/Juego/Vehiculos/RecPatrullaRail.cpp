// The rail patrol: reading the routes of orders, running the current order each tick, stopping
// and resuming, and the saved blocks of the patrol, its routes and orders.
#include "Juego/Vehiculos/RecPatrullaRail.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Vehiculos/TorretaRail.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Takes a vehicle through a route of orders such as driving an arc, waiting, turning the turret,
// firing, and sending or awaiting an event. Init reads the routes and leaves the patrol stopped in
// LISTA; Reanudar starts the engine and the first order. EjecutaOrden runs orders until one needs
// time and records it in estado, then Update watches that state and calls SiguienteOrden when the
// work is done, until the route ends in Termina. The place in the route is the index kept by
// RutasRail, which these methods share. SetVehiculo belongs after Init, since it registers the
// driver for the events named in the loaded routes.
constexpr const char* kPrefijoRutaRail = "RUTA_RAIL_";

// VEL_NORMAL, VEL_RAPIDA or VEL_TURBO without case; anything else the default.
int32_t TipoVelRail(const NodoMsb* p, const char* tag, int32_t defecto) {
    char texto[RutaRail::kLargoNombre] = {};
    if (p) p->GetCadenaTag(tag, texto, sizeof texto, "");
    if (IgualTextoSinCaso(texto, "VEL_NORMAL")) return EscalaRail::VEL_NORMAL;
    if (IgualTextoSinCaso(texto, "VEL_RAPIDA")) return EscalaRail::VEL_RAPIDA;
    if (IgualTextoSinCaso(texto, "VEL_TURBO")) return EscalaRail::VEL_TURBO;
    return defecto;
}

// NaN fails every ordered comparison, so the range checks on loaded values would let it through
// without this test.
bool FinitosRail(const float* v, int n) {
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// A count and its presence word as read from a block: each element takes at least one byte.
bool CuentaBuenaRail(int32_t n, uint32_t hay, const StreamGrabacion* s) {
    // A count of 3 needs hay at 1 and at least 3 bytes left, and a count of 0 needs hay at 0.
    // Checking this before any storage is sized keeps a damaged count from asking for a huge
    // amount of memory.
    return n >= 0 && hay <= 1 && (n > 0) == (hay == 1) && n <= s->GetRestante();
}

} // namespace

// ---- orders ----

void EscalaRail::LeeApuntado(const NodoMsb* p) {
    tipoApuntado = APUNTA_LOCAL;
    angulo = 0;
    if (!p) return;
    // The first tag found wins: a local angle hides a world angle, and either of them hides a
    // position. With none of the three the aim stays at local angle 0.
    if (const NodoMsb* a = p->FindTag("ANG_LOCAL")) {
        a->GetAngulo(angulo);
    } else if (const NodoMsb* m = p->FindTag("ANG_MUNDO")) {
        m->GetAngulo(angulo);
        tipoApuntado = APUNTA_MUNDO;
    } else if (p->FindTag("POS_MUNDO")) {
        p->GetVector3Tag("POS_MUNDO", pos[0], pos[1], pos[2], 0, 0, 0);
        tipoApuntado = APUNTA_POSICION;
    }
}

void EscalaRail::Load(const NodoMsb* entrada, int32_t escenarioRuta, int32_t velDefecto) {
    *this = EscalaRail{};
    cargado = nueva = 1;
    escenario = escenarioRuta;
    tipoVel = velDefecto;
    // An entry is a pair: the order's name, then the node with its parameters. If either is
    // missing, the order keeps its default type but is still marked as loaded.
    const NodoMsb* n = entrada ? entrada->GetElemento(0) : nullptr;
    const NodoMsb* p = entrada ? entrada->GetElemento(1) : nullptr;
    if (!n || !p) return;
    char nombre[kLargoEvento] = {};
    n->CopyCadena(nombre, sizeof nombre);
    char texto[kLargoEvento + 1] = {};
    if (IgualTextoSinCaso(nombre, "SIGUE_ARISTA")) {
        if (const NodoMsb* t = p->FindTag("ENCARA_TORRETA")) {
            LeeApuntado(t);
            encaraTorreta = 1;
        }
        idTramo = p->GetIntTag("ID_ARISTA", -1);
        lambda = p->GetFloatTag("LAMBDA", 1.0f);
        tipoVel = TipoVelRail(p, "VEL", velDefecto);
        tipo = SIGUE_ARISTA;
        // GetTramo works from the escenario and idTramo set above, so both must be filled in
        // first. Without a world, with a scenario of -1 or with an unknown arc the order becomes
        // INVALIDA, and the route passes over it.
        if (!std::isfinite(lambda) || !GetTramo()) tipo = INVALIDA;
    } else if (IgualTextoSinCaso(nombre, "ESPERA")) {
        ticks = p->GetIntTag("TIEMPO", 0);
        tipo = ESPERA;
    } else if (IgualTextoSinCaso(nombre, "ENCARA_TORRETA")) {
        LeeApuntado(p);
        tipo = ENCARA_TORRETA;
    } else if (IgualTextoSinCaso(nombre, "DISPARA")) {
        if (p->FindTag("POS_MUNDO")) {
            p->GetVector3Tag("POS_MUNDO", pos[0], pos[1], pos[2], 0, 0, 0);
            tipo = DISPARA;
        }
    } else if (IgualTextoSinCaso(nombre, "LANZA_EVENTO") || IgualTextoSinCaso(nombre, "ESPERA_EVENTO")) {
        p->GetCadenaTag("FLI_EVENTO", texto, sizeof texto, "");
        evento = IdCuatroLetras(texto);
        tipo = IgualTextoSinCaso(nombre, "LANZA_EVENTO") ? LANZA_EVENTO : ESPERA_EVENTO;
    }
    // A point that is no number aims nowhere.
    if ((tipo == DISPARA || tipoApuntado == APUNTA_POSICION) && !FinitosRail(pos, 3)) tipo = INVALIDA;
}

// True on the first call after Load and false from then on until the order is loaded again. The
// flag is not part of the saved block.
bool EscalaRail::TestAndClearNueva() {
    const bool r = nueva != 0;
    nueva = 0;
    return r;
}

// Searches the graph on each call and keeps no pointer, so an order is made of plain values that
// can be saved. Null covers a missing world, graph or arc as well as a negative scenario or arc
// number.
TramoRed* EscalaRail::GetTramo() const {
    const GrafoManiobras* g = g_Mundo && escenario >= 0 ? g_Mundo->GetGrafoManiobras(escenario) : nullptr;
    return g && idTramo >= 0 ? g->FindArista(idTramo) : nullptr;
}

int EscalaRail::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) *this = EscalaRail{};
    s->SerializaUint8(grabar, cargado);
    if (s->HayError() || cargado > 1) {
        if (!s->HayError()) s->MarcaError("saved rail order: bad loaded byte");
        return 1;
    }
    if (!cargado) return 0;
    // Saving and loading go through the same calls in the same order, so moving, adding or
    // removing a field here changes the layout and makes existing saves unreadable.
    s->SerializaInt32(grabar, tipo);
    s->SerializaFloat(grabar, lambda);
    s->SerializaInt32(grabar, tipoVel);
    s->SerializaUint8(grabar, encaraTorreta);
    s->SerializaUint32(grabar, angulo);
    for (float& f : pos) s->SerializaFloat(grabar, f);
    s->SerializaInt32(grabar, ticks);
    s->SerializaInt32(grabar, tipoApuntado);
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, evento);
    s->SerializaInt32(grabar, idTramo);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    // INVALIDA counts as within range, because orders that could not be resolved stay in their
    // route and are saved with it.
    if (tipo < INVALIDA || tipo > ESPERA_EVENTO || tipoVel < VEL_NORMAL || tipoVel > VEL_TURBO || encaraTorreta > 1 ||
        tipoApuntado < APUNTA_LOCAL || tipoApuntado > APUNTA_POSICION || !std::isfinite(lambda) ||
        !FinitosRail(pos, 3)) {
        s->MarcaError("saved rail order out of range");
        return 1;
    }
    return 0;
}

// ---- routes ----

void RutaRail::Load(const NodoMsb* nodo) {
    cargado = 1;
    std::memset(nombre, 0, sizeof nombre);
    escalas.clear();
    if (nodo) nodo->GetCadenaTag("NOMBRE", nombre, kLargoNombre, "");
    // A save refers to the current and default routes by name, so a route without one is given a
    // generated name here.
    if (!nombre[0]) GetGeneradorNombres().Genera(nombre, sizeof nombre, kPrefijoRutaRail);
    char esc[kLargoNombre] = {};
    if (nodo) nodo->GetCadenaTag("ESCENARIO", esc, kLargoNombre, "");
    // Without a scenario name the route belongs to scenario 0. A name that is not found, or that
    // cannot be looked up for lack of a world, gives -1, and the route's SIGUE_ARISTA orders then
    // come out INVALIDA.
    escenario = !esc[0] ? 0 : g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    if (escenario < 0) escenario = -1;
    velocidades[0] = nodo ? nodo->GetFloatTag("VEL_NORMAL", 1.0f) : 1.0f;
    // Each missing speed is one more than the speed below it: a route that gives only VEL_NORMAL
    // as 4 gets 4, 5 and 6, and one that gives none gets 1, 2 and 3.
    velocidades[1] = nodo ? nodo->GetFloatTag("VEL_RAPIDA", velocidades[0] + 1.0f) : velocidades[0] + 1.0f;
    velocidades[2] = nodo ? nodo->GetFloatTag("VEL_TURBO", velocidades[1] + 1.0f) : velocidades[1] + 1.0f;
    tipoVelDefecto = TipoVelRail(nodo, "TIPO_VEL_DEFECTO", EscalaRail::VEL_NORMAL);
    flags = nodo && nodo->GetBoolTag("LOOP", false) ? kFlagLoop : 0u;
    const NodoMsb* lista = nodo ? nodo->FindTag("ESCALAS") : nullptr;
    // A missing list gives a route without orders, which is accepted here and ends as soon as it
    // is run.
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    escalas.resize(size_t(n > 0 ? n : 0));
    // The scenario and the default speed are handed to each order, so they have to be read before
    // this loop.
    for (int32_t i = 0; i < n; i++) escalas[size_t(i)].Load(lista->GetElemento(i), escenario, tipoVelDefecto);
}

// Falls back twice, first to the route's own default and then to VEL_NORMAL, so that the type used
// to pick a slot of velocidades is one of the known ones.
float RutaRail::GetVelocidad(int32_t tipoVel) const {
    if (tipoVel < EscalaRail::VEL_NORMAL || tipoVel > EscalaRail::VEL_TURBO) tipoVel = tipoVelDefecto;
    if (tipoVel < EscalaRail::VEL_NORMAL || tipoVel > EscalaRail::VEL_TURBO) tipoVel = EscalaRail::VEL_NORMAL;
    return velocidades[tipoVel - 1];
}

int RutaRail::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        cargado = 0;
        escalas.clear();
    }
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (cargado > 1) {
        s->MarcaError("saved rail route: bad loaded byte");
        return 1;
    }
    if (!cargado) return 0;
    if (SerializaNombreFijo(grabar, nombre, s)) return 1;
    s->SerializaInt32(grabar, escenario);
    int32_t n = GetNumEscalas();
    s->SerializaInt32(grabar, n);
    for (float& v : velocidades) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, tipoVelDefecto);
    // A word no route uses.
    int32_t libre = 0;
    // Written as 0 and dropped on loading, but it has to stay in the sequence or the fields after
    // it would be read from the wrong place.
    s->SerializaInt32(grabar, libre);
    uint32_t hay = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return 1;
    if (!grabar && !CuentaBuenaRail(n, hay, s)) {
        s->MarcaError("saved rail route: order count past the end of the block");
        return 1;
    }
    // On loading this creates the orders that the loop below fills in; on saving the loop runs
    // over those already there.
    if (!grabar) escalas.assign(size_t(n), EscalaRail{});
    for (EscalaRail& e : escalas)
        if (e.Serializa(grabar, s)) return 1;
    s->SerializaUint32(grabar, flags);
    if (s->HayError()) return 1;
    // A scenario of -1 is accepted, since Load stores it for a name it could not resolve. A flag
    // bit other than kFlagLoop rejects the block.
    if (!grabar && (escenario < -1 || tipoVelDefecto < EscalaRail::VEL_NORMAL ||
                    tipoVelDefecto > EscalaRail::VEL_TURBO || !FinitosRail(velocidades, 3) || (flags & ~kFlagLoop))) {
        s->MarcaError("saved rail route out of range");
        return 1;
    }
    return 0;
}

// ---- the route set ----

void RutasRail::Release() {
    rutas.clear();
    cargado = 0;
    rutaDefecto = rutaActual = indice = -1;
}

int RutasRail::Load(const NodoMsb* nodo) {
    Release();
    const NodoMsb* lista = nodo ? nodo->FindTag("RUTAS") : nullptr;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    // A set without routes counts as a failure and stays released, which sends the patrol's Init
    // to FALLO_CARGA.
    if (n <= 0) return 1;
    for (int32_t i = 0; i < n; i++) {
        auto r = std::make_unique<RutaRail>();
        r->Load(lista->GetElemento(i));
        rutas.push_back(std::move(r));
    }
    char nombre[RutaRail::kLargoNombre] = {};
    nodo->GetCadenaTag("RUTA_DEFECTO", nombre, sizeof nombre, "");
    rutaDefecto = nombre[0] ? FindRuta(nombre) : -1;
    // A default route that is not named, or whose name matches none, becomes the first route.
    if (rutaDefecto < 0) rutaDefecto = 0;
    rutaActual = rutaDefecto;
    // One place before the first order, so that the first call to Siguiente lands on order 0.
    indice = -1;
    cargado = 1;
    return 0;
}

RutaRail* RutasRail::Ruta(int32_t i) const { return i >= 0 && i < GetNumRutas() ? rutas[size_t(i)].get() : nullptr; }

// When two names differ only in case the first route wins. A null name finds nothing.
int32_t RutasRail::FindRuta(const char* nombre) const {
    for (int32_t i = 0; nombre && i < GetNumRutas(); i++)
        if (IgualTextoSinCaso(rutas[size_t(i)]->nombre, nombre)) return i;
    return -1;
}

// Null both before the start, at index -1, and past the last order; EjecutaOrden takes null as the
// end of the route.
EscalaRail* RutasRail::GetEscala() const {
    RutaRail* r = GetActual();
    if (!r || indice < 0 || indice >= r->GetNumEscalas()) return nullptr;
    return &r->escalas[size_t(indice)];
}

// Steps to the next order that is not INVALIDA; an index equal to the number of orders means
// finished. With three orders of which the second is invalid, it goes from 0 to 2, and then to 3
// without loop or back to 0 with it.
void RutasRail::Siguiente() {
    const RutaRail* r = GetActual();
    if (!r) return;
    const int32_t n = r->GetNumEscalas();
    // A finished route without loop stays finished, while a looping one goes on below and wraps
    // round to order 0.
    if (indice >= n && !r->IsLoop()) return;
    // One whole lap at most: a route without a valid order finishes.
    for (int32_t paso = 0; paso <= n; paso++) {
        indice++;
        if (indice >= n) {
            if (!r->IsLoop() || n == 0) {
                indice = n;
                return;
            }
            indice = 0;
        }
        if (r->escalas[size_t(indice)].tipo != EscalaRail::INVALIDA) return;
    }
    indice = n;
}

// Sets the index to 0 and not to -1 as Load does, because SetPosicion runs the current order
// directly without stepping first. An unknown name leaves the route and the place in it unchanged.
int RutasRail::SetRuta(const char* nombre) {
    const int32_t i = FindRuta(nombre);
    if (i < 0) return 1;
    rutaActual = i;
    indice = 0;
    return 0;
}

int RutasRail::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A failed load leaves the set empty rather than half filled, while a failed save leaves the
    // live routes alone.
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        if (!grabar) Release();
        return 1;
    };
    if (!grabar) Release();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return falla(nullptr);
    if (cargado > 1) return falla("saved rail routes: bad loaded byte");
    if (!cargado) return 0;
    int32_t n = GetNumRutas();
    s->SerializaInt32(grabar, n);
    uint32_t hay = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && !CuentaBuenaRail(n, hay, s))
        return falla("saved rail routes: route count past the end of the block");
    if (!grabar)
        for (int32_t i = 0; i < n; i++) rutas.push_back(std::make_unique<RutaRail>());
    for (auto& r : rutas)
        if (r->Serializa(grabar, s)) return falla(nullptr);
    s->SerializaInt32(grabar, indice);
    // The current and the default route by name; none is an empty name.
    for (int32_t* campo : {&rutaActual, &rutaDefecto}) {
        char nombre[RutaRail::kLargoNombre] = {};
        const RutaRail* r = Ruta(*campo);
        if (grabar && r) std::memcpy(nombre, r->nombre, sizeof nombre - 1);
        if (SerializaCadena(grabar, grabar && !r ? nullptr : nombre, sizeof nombre, s)) return falla(nullptr);
        if (grabar) continue;
        *campo = nombre[0] ? FindRuta(nombre) : -1;
        // The lookup needs the routes read above, which is why the names come after them in the
        // block. A name that matches no route rejects the save, but no name at all simply leaves
        // -1.
        if (nombre[0] && *campo < 0) return falla("saved rail routes: a route name not among the routes");
    }
    if (grabar) return 0;
    const RutaRail* actual = GetActual();
    // The index may run from -1, not started, to the number of orders, finished: with three
    // orders, -1 to 3 pass. Without a current route only -1 and 0 do.
    if (indice < -1 || (actual ? indice > actual->GetNumEscalas() : indice > 0))
        return falla("saved rail routes: order index out of range");
    return 0;
}

// ---- the patrol ----

void RecPatrullaRail::Release() {
    // Clears the routes and the progress but not vehiculo, torreta or rutaRed; Serializa drops the
    // vehicle itself before loading.
    if (rutas) rutas->Release();
    rutas.reset();
    cargado = 0;
    estado = SIN_ESTADO;
    resultado = ocupado = 0;
    detenida = disparoPendiente = eventoLlegado = 0;
    espera = 0;
    std::memset(posDisparo, 0, sizeof posDisparo);
    marchaAtras = 1;
    eventoEsperado = 0;
}

int RecPatrullaRail::Init(const NodoMsb* nodo) {
    Release();
    const NodoMsb* e = nodo ? nodo->FindTag("RECPATRULLA_RAIL") : nullptr;
    // The settings may sit in a child node of their own or directly in the node given.
    if (!e) e = nodo;
    marchaAtras = e && e->GetBoolTag("NO_MARCHA_ATRAS", false) ? 0 : 1;
    rutas.reset(new (std::nothrow) RutasRail);
    // Set even if the routes fail to load, so that a patrol in FALLO_CARGA is saved with its state
    // and not as an unloaded one.
    cargado = 1;
    if (!rutas || rutas->Load(e)) {
        rutas.reset();
        estado = FALLO_CARGA;
        return 1;
    }
    estado = LISTA;
    // Update does nothing while this is set, so the patrol waits in LISTA until Reanudar is
    // called.
    detenida = 1;
    return 0;
}

// Registers the driver for the awaited events of all the routes, not just the current one, since
// SetPosicion can switch between them. This needs the routes loaded and the driver already seated;
// otherwise only the vehicle is stored.
void RecPatrullaRail::SetVehiculo(Bicho* v) {
    vehiculo = v;
    Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    const OcupanteHabitaculo* c = v && v->habitaculo ? v->habitaculo->GetConductor() : nullptr;
    if (!m || !c || !c->bicho || !rutas) return;
    for (const auto& r : rutas->rutas)
        for (const EscalaRail& e : r->escalas)
            if (e.tipo == EscalaRail::ESPERA_EVENTO) m->AddReceptorEvento(e.evento, c->bicho);
}

void RecPatrullaRail::AvisaRuta(int32_t marcha) {
    // The event carries the address of this method's parameter, so the value can be read only
    // while the call lasts.
    if (vehiculo) vehiculo->NotifyEvento(kEventoRuta, reinterpret_cast<intptr_t>(&marcha));
}

void RecPatrullaRail::EnviaArranque() {
    // The vehicle starts its engine for its driver; one already running ignores it.
    const OcupanteHabitaculo* c = vehiculo && vehiculo->habitaculo ? vehiculo->habitaculo->GetConductor() : nullptr;
    if (c && c->bicho) vehiculo->NotifyEvento(kEventoArranca, reinterpret_cast<intptr_t>(c->bicho));
}

void RecPatrullaRail::Arranca() {
    EnviaArranque();
    SiguienteOrden();
}

// Treated as a shot still going on: Update stays on the DISPARA order while it is true, and
// Detener then tells the vehicle to let go.
bool RecPatrullaRail::DisparoVehiculo() const {
    return vehiculo && vehiculo->datosTipo && vehiculo->datosTipo->GetFlag();
}

void RecPatrullaRail::Apunta(const EscalaRail& e) {
    if (!torreta) return;
    switch (e.tipoApuntado) {
        case EscalaRail::APUNTA_MUNDO: torreta->ApuntarAnguloMundo(e.angulo, 0); break;
        case EscalaRail::APUNTA_POSICION: torreta->ApuntarAPos(e.pos, 0); break;
        default: torreta->GiraA(e.angulo, 0); break;
    }
}

// Update and Reanudar start nothing from TERMINADA; choosing a route with SetPosicion does.
void RecPatrullaRail::Termina() {
    AvisaRuta(kMarchaParada);
    resultado = RESULTADO_ACABADA;
    estado = TERMINADA;
}

void RecPatrullaRail::SiguienteOrden() {
    if (rutas) rutas->Siguiente();
    EjecutaOrden();
}

// Runs orders from the current one on until one takes time. Those done at once move on within the
// same call, the others set estado and return. For LANZA_EVENTO followed by ESPERA with 30 ticks,
// one call sends the event, sets espera to 30 and returns in ESPERANDO.
void RecPatrullaRail::EjecutaOrden() {
    const RutaRail* ruta = rutas ? rutas->GetActual() : nullptr;
    // Back at the first order looked at: a whole lap started nothing lasting, and the route ends
    // rather than looping on within the tick.
    int32_t primera = -1;
    for (;;) {
        EscalaRail* e = rutas ? rutas->GetEscala() : nullptr;
        // Siguiente already passes over invalid orders, so this matters when the index was set
        // without it, as SetRuta does.
        if (e && e->tipo == EscalaRail::INVALIDA) {
            rutas->Siguiente();
            e = rutas->GetEscala();
        }
        // A looping route of two LANZA_EVENTO orders sends both, comes back to index 0 and ends
        // here.
        if (!e || rutas->indice == primera) {
            Termina();
            return;
        }
        if (primera < 0) primera = rutas->indice;
        switch (e->tipo) {
            case EscalaRail::SIGUE_ARISTA: {
                TramoRed* tramo = e->GetTramo();
                // The result decides what follows: 0 announces the speed and waits for the drive,
                // 1 goes to the next order without a word, and any other value announces the speed
                // but also moves on at once. A missing road route or arc counts as 1.
                const int32_t r = rutaRed && tramo
                                      ? rutaRed->CalculaRutaDesdeTramo(tramo, e->lambda, ruta->GetVelocidad(e->tipoVel),
                                                                       uint32_t(marchaAtras))
                                      : 1;
                if (r != 1) {
                    const int32_t t = e->tipoVel;
                    AvisaRuta(t == EscalaRail::VEL_NORMAL   ? 0
                              : t == EscalaRail::VEL_RAPIDA ? 1
                              : t == EscalaRail::VEL_TURBO  ? 2
                                                            : 3);
                }
                if (r != 0) {
                    rutas->Siguiente();
                    continue;
                }
                // One bit for the drive and one for the turret; Update clears each as it finishes,
                // and the order is over when none is left.
                ocupado = OCUPADO_RUTA;
                if (e->encaraTorreta && torreta) {
                    Apunta(*e);
                    ocupado |= OCUPADO_TORRETA;
                }
                estado = SIGUIENDO;
                return;
            }
            case EscalaRail::ESPERA:
                AvisaRuta(kMarchaParada);
                espera = e->ticks;
                estado = ESPERANDO;
                return;
            case EscalaRail::ENCARA_TORRETA:
                // Without a turret there is nothing to face: on with the next order.
                if (!torreta) {
                    rutas->Siguiente();
                    continue;
                }
                Apunta(*e);
                estado = GIRANDO_TORRETA;
                return;
            case EscalaRail::DISPARA:
                estado = DISPARANDO;
                // Kept apart from the order because Update passes the address of this copy with
                // the shot, and the patrol's save stores it.
                std::memcpy(posDisparo, e->pos, sizeof posDisparo);
                disparoPendiente = 1;
                if (torreta) torreta->ApuntarAPos(posDisparo, 0);
                return;
            case EscalaRail::LANZA_EVENTO:
                if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) m->LanzaEvento(e->evento);
                rutas->Siguiente();
                continue;
            case EscalaRail::ESPERA_EVENTO:
                estado = ESPERANDO_EVENTO;
                eventoEsperado = e->evento;
                return;
            default: rutas->Siguiente(); continue;
        }
    }
}

void RecPatrullaRail::Update() {
    if (detenida) return;
    // Having no turret counts as ready; otherwise a DISPARA order would hold its shot forever.
    const bool torretaLista = !torreta || torreta->GetResultado() == TorretaRail::HECHO;
    switch (estado) {
        case SIGUIENDO:
            // A drive that failed frees the bit just like one that arrived, so the patrol goes on
            // to the next order instead of stalling.
            if ((ocupado & OCUPADO_RUTA) &&
                (!rutaRed || rutaRed->estado == SecuenciaMotor::HECHO || rutaRed->estado == SecuenciaMotor::FALLIDO))
                ocupado &= ~OCUPADO_RUTA;
            if ((ocupado & OCUPADO_TORRETA) && torretaLista) ocupado &= ~OCUPADO_TORRETA;
            if (!ocupado) SiguienteOrden();
            break;
        case ESPERANDO:
            // The tick that finds zero is the one that moves on: with espera at 2, two updates
            // count down and the third starts the next order.
            if (espera <= 0)
                SiguienteOrden();
            else
                espera--;
            break;
        case GIRANDO_TORRETA:
            if (torretaLista) SiguienteOrden();
            break;
        case DISPARANDO:
            // Firing has two stages: wait for the turret and send the shot, then, from the
            // following tick on, wait until the vehicle no longer reports it.
            if (disparoPendiente) {
                if (!torretaLista) break;
                disparoPendiente = 0;
                if (vehiculo) vehiculo->NotifyEvento(kEventoDispara, reinterpret_cast<intptr_t>(posDisparo));
                break;
            }
            if (!DisparoVehiculo()) SiguienteOrden();
            break;
        case ESPERANDO_EVENTO:
            if (eventoLlegado) {
                // Both are cleared before moving on because the next order may itself be
                // ESPERA_EVENTO, and clearing them afterwards would wipe out the event it has just
                // begun to await.
                eventoLlegado = 0;
                eventoEsperado = 0;
                SiguienteOrden();
            }
            break;
        default: break;
    }
}

void RecPatrullaRail::OnMensaje(int32_t mensaje, intptr_t valor) {
    // Just notes the arrival; Update acts on it. Since 0 means that nothing is awaited, an event
    // numbered 0 is never matched.
    if (mensaje == kMensajeEventoMision && eventoEsperado != 0 && int32_t(valor) == eventoEsperado) eventoLlegado = 1;
}

// Cancels the work in progress but keeps estado and the route index, from which Reanudar works out
// what to start again.
void RecPatrullaRail::Detener() {
    if (detenida) return;
    switch (estado) {
        case SIGUIENDO:
            if ((ocupado & OCUPADO_RUTA) && rutaRed) rutaRed->Para();
            if ((ocupado & OCUPADO_TORRETA) && torreta) torreta->Stop();
            ocupado = 0;
            break;
        case ESPERANDO: espera = 0; break;
        case GIRANDO_TORRETA:
            if (torreta) torreta->Stop();
            break;
        case DISPARANDO:
            if (disparoPendiente) {
                if (torreta) torreta->Stop();
            } else if (DisparoVehiculo()) {
                // No null check is needed, as DisparoVehiculo is true only when there is a
                // vehicle.
                vehiculo->NotifyEvento(kEventoSueltaDisparo, 0);
            }
            break;
        default: break;
    }
    detenida = 1;
    resultado = RESULTADO_DETENIDA;
}

void RecPatrullaRail::Reanudar() {
    if (!detenida) return;
    // Cleared first: the order started below may end the route.
    detenida = 0;
    // An interrupted drive, turn or shot starts over, since the index still points at its order,
    // while the rest of an interrupted wait is dropped and the next order begins. ESPERANDO_EVENTO
    // needs nothing: an event that came while stopped is already noted, and the next Update takes
    // it.
    switch (estado) {
        case SIN_ESTADO:
        case ESPERANDO: SiguienteOrden(); break;
        case LISTA: Arranca(); break;
        case SIGUIENDO:
        case GIRANDO_TORRETA:
        case DISPARANDO: EjecutaOrden(); break;
        default: break;
    }
}

// An unknown route name gives 1 and changes nothing. Otherwise the new route's first valid order
// starts within this call.
int RecPatrullaRail::SetPosicion(const char* nombre) {
    if (!rutas || rutas->SetRuta(nombre)) return 1;
    EjecutaOrden();
    return 0;
}

int RecPatrullaRail::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        if (!grabar) Release();
        return 1;
    };
    if (!grabar) {
        Release();
        vehiculo = nullptr;
    }
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return falla(nullptr);
    if (cargado > 1) return falla("saved rail patrol: bad loaded byte");
    if (!cargado) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, resultado);
    s->SerializaInt32(grabar, ocupado);
    if (s->HayError()) return falla(nullptr);
    if (SerializaRefBicho(grabar, vehiculo, s)) return falla(nullptr);
    uint32_t hayRutas = rutas ? 1 : 0;
    s->SerializaUint32(grabar, hayRutas);
    if (s->HayError()) return falla(nullptr);
    if (hayRutas > 1) return falla("saved rail patrol: bad route set word");
    // A patrol whose routes failed to load is saved without a set, so a 0 here is valid and leaves
    // rutas null.
    if (!grabar && hayRutas) {
        rutas.reset(new (std::nothrow) RutasRail);
        if (!rutas) return falla("saved rail patrol: no memory");
    }
    if (hayRutas && rutas->Serializa(grabar, s)) return falla(nullptr);
    s->SerializaUint8(grabar, detenida);
    s->SerializaInt32(grabar, espera);
    s->SerializaUint8(grabar, disparoPendiente);
    for (float& f : posDisparo) s->SerializaFloat(grabar, f);
    s->SerializaUint8(grabar, eventoLlegado);
    s->SerializaInt32(grabar, marchaAtras);
    s->SerializaInt32(grabar, eventoEsperado);
    if (s->HayError()) return falla(nullptr);
    if (grabar) return 0;
    // Without a route set only FALLO_CARGA and SIN_ESTADO are accepted, because the other states
    // are reached with one loaded.
    if (estado < SIN_ESTADO || estado > ESPERANDO_EVENTO ||
        (resultado != 0 && resultado != RESULTADO_ACABADA && resultado != RESULTADO_DETENIDA) || ocupado < 0 ||
        ocupado > (OCUPADO_RUTA | OCUPADO_TORRETA) || detenida > 1 || disparoPendiente > 1 || eventoLlegado > 1 ||
        marchaAtras < 0 || marchaAtras > 1 || !FinitosRail(posDisparo, 3) ||
        (!rutas && estado != FALLO_CARGA && estado != SIN_ESTADO))
        return falla("saved rail patrol out of range");
    return 0;
}
