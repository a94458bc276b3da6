// Network routes of vehicles.
#include "Juego/Caminos/RutaNodos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/TablaVivos.h"
#include "Juego/Caminos/TramoRed.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

namespace {

// One table shared by the whole program. The static methods below forward to it, and a loaded
// route puts itself back in it at the end of Serializa.
TablaVivos<RutaNodos> g_tablaRutas;

} // namespace

int32_t RutaNodos::InitTabla(int32_t capacidad) { return g_tablaRutas.Init(capacidad); }
void RutaNodos::LiberaTabla() { g_tablaRutas.Libera(); }
int32_t RutaNodos::Crea(RutaNodos** slot) { return g_tablaRutas.Crea(slot); }
void RutaNodos::Destruye(RutaNodos** slot) { g_tablaRutas.Destruye(slot); }
int32_t RutaNodos::GetNumVivos() { return g_tablaRutas.GetNumVivos(); }
RutaNodos* RutaNodos::GetVivo(int32_t indice) { return g_tablaRutas.GetVivo(indice); }

// Leaves registrado, indiceTabla and the table itself alone, so a route that loses its parts is
// not taken off the table by this.
void RutaNodos::LiberaPartes() {
    secuencia.reset();
    ejecutor.reset();
    listo = 0;
}

// Can be called again on a used route, since the old parts go first. If either allocation fails
// the other part is released too, so listo is set only with both present.
int32_t RutaNodos::Init() {
    LiberaPartes();
    duenoPuesto = 0;
    estado = 0;
    enMovimiento = pausada = 0;
    secuencia.reset(new (std::nothrow) EstadoRutaNodos);
    ejecutor.reset(new (std::nothrow) SecuenciaMotor);
    if (!secuencia || !ejecutor) {
        LiberaPartes();
        return 1;
    }
    secuencia->Reset();
    listo = 1;
    return 0;
}

// Needs the runner that Init creates. The flag drops first, so when the runner refuses the
// character CalculaRuta refuses to plan, even if an earlier owner had been accepted.
int32_t RutaNodos::SetBicho(Bicho* b) {
    duenoPuesto = 0;
    if (!ejecutor || !b || ejecutor->Init(b)) return 1;
    duenoPuesto = 1;
    return 0;
}

// The runner is stopped before the sequence is emptied, because it was handed a plain pointer to
// that same sequence in Arranca.
void RutaNodos::Detiene() {
    if (ejecutor) {
        // A paused route gives its motor back first: stopped or planned anew, the motor it paused
        // would stay paused under the next route's orders.
        if (pausada) ejecutor->Reanuda();
        pausada = 0;
        ejecutor->Stop();
        estado = ejecutor->resultado;
    }
    enMovimiento = 0;
    if (secuencia) secuencia->Vacia();
}

// Callers have checked both parts and filled the sequence. Speed and sequence must be set before
// Start. The route counts as moving whatever Start's result; the next Avanza clears that if the
// runner is not under way.
int32_t RutaNodos::Arranca(float velocidad) {
    ejecutor->velocidad = velocidad;
    ejecutor->SetSecuencia(secuencia.get());
    ejecutor->Start();
    estado = ejecutor->resultado;
    enMovimiento = 1;
    return 0;
}

int32_t RutaNodos::Planifica(PoligonoSuelo* poligono, const float punto[3], uint32_t opciones, int32_t filtro,
                             int32_t clave) {
    // A null polygon, a polygon without a sector or a missing world leaves the graph null, and
    // planning fails before any edge is looked up.
    const Sector* s = poligono ? poligono->GetSector() : nullptr;
    const GrafoManiobras* g = s && g_Mundo ? g_Mundo->GetGrafoManiobras(s->GetIndice()) : nullptr;
    TramoRed* destino = nullptr;
    float t = 0;
    bool alineado = false;
    if (!g || FindTramoCercano(punto, 0, g, &destino, &t, &alineado, filtro, clave)) return 1;
    return BuscaDesdeDueno(destino, t, punto, opciones);
}

// The search starts from the owner's present edge, parameter, direction and position, so the
// runner must have an owner here.
int32_t RutaNodos::BuscaDesdeDueno(TramoRed* destino, float t, const float punto[3], uint32_t opciones) {
    const Bicho* b = ejecutor->dueno;
    return BuscadorRed::Busca(b->tramoRed, b->paramRed, b->direccionRed, b->pos, b->poligono, destino, t, punto,
                              secuencia.get(), opciones);
}

int32_t RutaNodos::CalculaRuta(PoligonoSuelo* poligono, const float punto[3], float velocidad, uint32_t opciones) {
    if (!listo || !duenoPuesto || !ejecutor || !secuencia || !ejecutor->dueno || !punto) return 1;
    // The old route ends before the new one is known to exist: a failure from here on leaves the
    // vehicle's route stopped and the sequence empty.
    Detiene();
    const TramoRed* actual = ejecutor->dueno->tramoRed;
    if (!actual) return 1;
    const bool maniobra = actual->GetFlag() != 0;
    if (Planifica(poligono, punto, opciones, maniobra ? FILTRO_TRAMOS_DUENO : FILTRO_TRAMOS_SIN_MANIOBRA,
                  actual->zona)) {
        secuencia->Vacia();
        return 1;
    }
    // An owner on a flagged edge is first planned with its own filter. If that sequence leaves the
    // key, the plan is made again with the filter used for unflagged edges, and failing that
    // second plan fails the call.
    if (maniobra && secuencia->SaleDeClave() &&
        Planifica(poligono, punto, opciones, FILTRO_TRAMOS_SIN_MANIOBRA, actual->zona)) {
        secuencia->Vacia();
        return 1;
    }
    return Arranca(velocidad);
}

// The arguments are checked before Detiene, so a null edge or one lacking an end node leaves the
// current route running. Later failures leave it stopped.
int32_t RutaNodos::CalculaRutaDesdeTramo(TramoRed* tramo, float t, float velocidad, uint32_t opciones) {
    if (!tramo || !tramo->nodo0 || !tramo->nodo1) return 1;
    if (!listo || !duenoPuesto || !ejecutor || !secuencia || !ejecutor->dueno) return 1;
    Detiene();
    float punto[3];
    PoligonoSuelo* poligono = nullptr;
    uint32_t rumbo = 0;
    const TablaSectores* sectores = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    // Supplies the point that the search receives along with the edge and t. Detiene has already
    // emptied the sequence, so this failure has nothing to clear.
    if (TramoRed::PlanificaManiobra(tramo, t, true, sectores, punto, &poligono, &rumbo)) return 1;
    if (BuscaDesdeDueno(tramo, t, punto, opciones)) {
        secuencia->Vacia();
        return 1;
    }
    return Arranca(velocidad);
}

int32_t RutaNodos::Avanza() {
    if (!ejecutor) return estado;
    ejecutor->Update();
    estado = ejecutor->resultado;
    // Once the runner is no longer under way, Pausa and Reanuda do nothing until a new route
    // starts.
    if (estado != SecuenciaMotor::EN_CURSO) enMovimiento = 0;
    return estado;
}

void RutaNodos::Para() { Detiene(); }

void RutaNodos::Pausa() {
    if (!enMovimiento || pausada || !ejecutor) return;
    ejecutor->Pausa();
    pausada = 1;
}

void RutaNodos::Reanuda() {
    if (!enMovimiento || !pausada || !ejecutor) return;
    ejecutor->Reanuda();
    pausada = 0;
}

int32_t RutaNodos::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    auto falla = [&](const char* mensaje) {
        if (mensaje) s->MarcaError(mensaje);
        LiberaPartes();
        return 1;
    };
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) return falla(nullptr);
    if (!grabar && listo > 1) return falla("saved network route: ready byte neither 0 nor 1");
    if (!listo) return 0;
    s->SerializaUint8(grabar, duenoPuesto);
    s->SerializaInt32(grabar, estado);
    uint32_t haySecuencia = secuencia ? 1 : 0;
    s->SerializaUint32(grabar, haySecuencia);
    if (s->HayError() || (!grabar && haySecuencia > 1)) return falla("saved network route: bad node sequence word");
    if (!grabar) secuencia.reset(haySecuencia ? new (std::nothrow) EstadoRutaNodos : nullptr);
    if (haySecuencia && (!secuencia || secuencia->Serializa(grabar, s))) return falla(nullptr);
    uint32_t hayEjecutor = ejecutor ? 1 : 0;
    s->SerializaUint32(grabar, hayEjecutor);
    if (s->HayError() || (!grabar && hayEjecutor > 1)) return falla("saved network route: bad runner word");
    if (!grabar) ejecutor.reset(hayEjecutor ? new (std::nothrow) SecuenciaMotor : nullptr);
    if (hayEjecutor) {
        if (!ejecutor) return falla("saved network route: no memory");
        // The owner goes into the runner directly, ahead of the runner's own record, without
        // passing through SetBicho.
        if (SerializaRefBicho(grabar, ejecutor->dueno, s) || ejecutor->Serializa(grabar, s)) return falla(nullptr);
    }
    s->SerializaUint8(grabar, registrado);
    int32_t indice = indiceTabla;
    s->SerializaInt32(grabar, indice);
    s->SerializaUint8(grabar, enMovimiento);
    s->SerializaUint8(grabar, pausada);
    if (s->HayError()) return falla(nullptr);
    if (grabar) return 0;
    if (duenoPuesto > 1 || registrado > 1 || enMovimiento > 1 || pausada > 1 || estado < 0 || estado > 4)
        return falla("saved network route out of range");
    // The link between the two parts is a plain pointer, so it is made again once both have been
    // loaded, as Arranca does for a new route.
    if (ejecutor) ejecutor->SetSecuencia(secuencia.get());
    // Comes last, when the values have passed their checks, so a record rejected earlier takes no
    // slot in the table.
    if (registrado && g_tablaRutas.Registra(this, indice))
        return falla("saved network route slot outside the table or taken");
    return 0;
}
