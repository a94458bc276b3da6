// A rail vehicle's named routes: reading them, following one edge after another through the
// network route, pausing and stopping, and the saved block.
#include "Juego/Vehiculos/RutasVehiculo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <new>

namespace {

// The network route's flag of a route order.
constexpr uint32_t kOpcionesRutaVehiculo = 1;
// The least bytes a saved route takes: name, scenario, direction, count and presence word.
constexpr int32_t kBytesRutaMinimos = RutasVehiculo::kLargoNombre + 4 + 1 + 4 + 4;

// Frees a network route, through the table when it is registered there.
void LiberaRutaRed(RutaNodos*& r) {
    if (!r) return;
    // Serializa makes its route with plain new, so it may not be in the table. Comparing the
    // pointer also covers an index whose slot holds a different route.
    if (RutaNodos::GetVivo(r->indiceTabla) == r) {
        RutaNodos::Destruye(&r);
        return;
    }
    delete r;
    r = nullptr;
}

bool EscenarioConocido(int32_t escenario) {
    if (escenario < 0) return false;
    // Without a world there is nothing to check against, so any index that is not negative is
    // accepted.
    if (!g_Mundo) return true;
    const int32_t n =
        g_Mundo->gestorEscenarios ? g_Mundo->GetNumEscenarios() : int32_t(g_Mundo->nombresEscenarios.size());
    return escenario < n;
}

} // namespace

// The vehicle and the cursor fields are left alone: Load resets the cursor itself and gives the
// same vehicle to the new network route.
void RutasVehiculo::Release() {
    LiberaRutaRed(rutaRed);
    rutas.clear();
    cargado = 0;
}

int RutasVehiculo::Load(const NodoMsb* nodo) {
    Release();
    seleccionada = siguiendo = yendoAPunto = ultimoDado = pausada = 0;
    rutaActual = siguienteTramo = 0;
    // Both calls return nonzero on failure. The half-made route is then freed and cargado stays 0.
    if (RutaNodos::Crea(&rutaRed) || rutaRed->Init()) {
        LiberaRutaRed(rutaRed);
        return 1;
    }
    cargado = 1;
    // SetVehiculo needs a network route to exist, so on a reload the vehicle kept from before is
    // attached here.
    if (vehiculo) rutaRed->SetBicho(vehiculo);
    const NodoMsb* lista = nodo ? nodo->FindTag("RUTAS") : nullptr;
    // Without a RUTAS tag the node itself is taken as the list of routes.
    if (!lista) lista = nodo;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    rutas.reserve(size_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) continue;
        Ruta r;
        e->GetCadenaTag("NOMBRE", r.nombre, kLargoNombre, "");
        r.sentidoInicial = e->GetBoolTag("ES_SENTIDO_INICIAL_DEFECTO", false) ? 1 : 0;
        char escenario[kLargoNombre] = {};
        e->GetCadenaTag("ESCENARIO", escenario, kLargoNombre, "");
        r.escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
        if (r.escenario < 0) {
            // An unknown scenario leaves the route empty.
            r.escenario = -1;
            rutas.push_back(std::move(r));
            continue;
        }
        const NodoMsb* nodos = e->FindTag("NODOS_RECORRIDO");
        // In a known scenario the node list is required; without it the load ends with 1, and the
        // routes already read stay.
        if (!nodos) return 1;
        const int32_t m = nodos->GetNumElementos();
        r.tramos.reserve(size_t(m > 0 ? m : 0));
        for (int32_t j = 0; j < m; j++) {
            const NodoMsb* t = nodos->GetElemento(j);
            // A null element still adds a default entry, so the ones after it keep their
            // positions.
            Tramo tramo;
            if (t) {
                tramo.id = t->GetIntTag("ID_ARISTA", 0);
                tramo.t = t->GetFloatTag("T", 0);
            }
            r.tramos.push_back(tramo);
        }
        rutas.push_back(std::move(r));
    }
    return 0;
}

int RutasVehiculo::SetVehiculo(Bicho* v) {
    // The vehicle is stored only once the network route has accepted it, so Load has to come
    // first.
    if (!rutaRed || !v || rutaRed->SetBicho(v)) return 1;
    vehiculo = v;
    return 0;
}

void RutasVehiculo::ClearVehiculo() {
    vehiculo = nullptr;
    if (rutaRed) rutaRed->ClearBicho();
}

void RutasVehiculo::Avisa(int32_t valor) {
    // The vehicle reads the word behind the pointer while the call lasts.
    if (vehiculo) vehiculo->NotifyEvento(kEventoRuta, reinterpret_cast<intptr_t>(&valor));
}

// Case counts, and among duplicate names the first wins. Null or unknown gives -1, which GetRuta
// turns into null and Empieza into a failure.
int32_t RutasVehiculo::IndiceDeNombre(const char* nombre) const {
    for (size_t i = 0; nombre && i < rutas.size(); i++)
        if (std::strncmp(rutas[i].nombre, nombre, kLargoNombre) == 0) return int32_t(i);
    return -1;
}

const RutasVehiculo::Ruta* RutasVehiculo::GetRuta(int32_t ruta) const {
    return ruta >= 0 && ruta < GetNumRutas() ? &rutas[size_t(ruta)] : nullptr;
}

uint8_t RutasVehiculo::GetSentidoInicial(int32_t ruta) const {
    const Ruta* r = GetRuta(ruta);
    return r ? r->sentidoInicial : 0;
}

const RutasVehiculo::Tramo* RutasVehiculo::GetTramo(int32_t ruta, int32_t tramo) const {
    const Ruta* r = GetRuta(ruta);
    if (!r || tramo < 0 || tramo >= int32_t(r->tramos.size())) return nullptr;
    return &r->tramos[size_t(tramo)];
}

// Hands the edge at siguienteTramo to the network route and moves the cursor past it. Returns 1
// when the route has no such entry, the graph has no such edge or the network cannot calculate it;
// Empieza and Update both take that as the end of the route.
int RutasVehiculo::DaSiguiente() {
    const Ruta* r = seleccionada ? GetRuta(rutaActual) : nullptr;
    if (!r || !rutaRed || siguienteTramo < 0 || siguienteTramo >= int32_t(r->tramos.size())) return 1;
    const Tramo& e = r->tramos[size_t(siguienteTramo)];
    // The edge id is looked up in the scenario where the vehicle stands now, not in the route's
    // own escenario.
    const int32_t escenario = vehiculo ? GetEscenarioPoligono(vehiculo->poligono) : -1;
    const GrafoManiobras* g = g_Mundo && escenario >= 0 ? g_Mundo->GetGrafoManiobras(escenario) : nullptr;
    TramoRed* tramo = g ? g->FindArista(e.id) : nullptr;
    // With 3 entries this is set when index 2 is handed out. It and the cursor change before the
    // edge is known to be good, so a failed edge is already behind.
    if (siguienteTramo == int32_t(r->tramos.size()) - 1) ultimoDado = 1;
    siguienteTramo++;
    if (!tramo) return 1;
    return rutaRed->CalculaRutaDesdeTramo(tramo, e.t, kVelocidadRuta, kOpcionesRutaVehiculo) ? 1 : 0;
}

// Starts a route from its entry at index 1; entry 0 is not driven, hence the minimum of two. With
// entries A, B, C, edge B is handed out here and C by Update once B is done.
int RutasVehiculo::Empieza(int32_t indice) {
    const Ruta* r = GetRuta(indice);
    if (!r || r->tramos.size() < 2) return 1;
    // The selection survives a failed start, so Reinicia can try the same route again later.
    seleccionada = 1;
    rutaActual = indice;
    siguienteTramo = 1;
    siguiendo = 1;
    // This also clears the mark left by an earlier run, which would otherwise make Update finish
    // after the first edge.
    ultimoDado = r->tramos.size() == 2 ? 1 : 0;
    // An edge the network cannot follow ends the route before it starts.
    if (DaSiguiente()) {
        siguiendo = 0;
        return 1;
    }
    Avisa(RUTA_EMPEZADA);
    return 0;
}

int RutasVehiculo::BuscaRuta(const char* nombre) { return Empieza(IndiceDeNombre(nombre)); }

int RutasVehiculo::SeleccionaRuta(int32_t indice) { return Empieza(indice); }

// Works as well for a route that was only marked, since MarcaRutaIndice fills the same two fields
// Empieza does.
int RutasVehiculo::Reinicia() { return seleccionada ? Empieza(rutaActual) : 1; }

int RutasVehiculo::MarcaRuta(const char* nombre) { return MarcaRutaIndice(IndiceDeNombre(nombre)); }

// Selects without starting: the run in progress flag, the cursor and the vehicle's notices are
// untouched.
int RutasVehiculo::MarcaRutaIndice(int32_t indice) {
    if (!GetRuta(indice)) return 1;
    seleccionada = 1;
    rutaActual = indice;
    return 0;
}

void RutasVehiculo::Update() {
    if (pausada || !rutaRed) return;
    if (siguiendo) {
        const int32_t estado = rutaRed->Avanza();
        if (estado == SecuenciaMotor::HECHO) {
            // ultimoDado is tested first, so the end of the last edge finishes the route without
            // asking for another. Between edges the next one starts at once and the vehicle hears
            // nothing.
            if (ultimoDado || DaSiguiente()) {
                siguiendo = 0;
                Avisa(RUTA_TERMINADA);
            }
        } else if (estado == SecuenciaMotor::FALLIDO) {
            siguiendo = 0;
            Avisa(RUTA_TERMINADA);
        }
    }
    if (yendoAPunto) {
        const int32_t estado = rutaRed->Avanza();
        if (estado == SecuenciaMotor::HECHO || estado == SecuenciaMotor::FALLIDO) {
            // The flag falls before the notice, so if the vehicle answers by calling IrAPunto, the
            // new trip's flag is not wiped on return.
            yendoAPunto = 0;
            Avisa(RUTA_TERMINADA);
        }
    }
}

void RutasVehiculo::Pausa() {
    // A repeated call sends no second notice. siguiendo and yendoAPunto are kept, so after Reanuda
    // the next Update carries on from the same place.
    if (pausada) return;
    pausada = 1;
    if (rutaRed) rutaRed->Pausa();
    Avisa(RUTA_PAUSADA);
}

void RutasVehiculo::Reanuda() {
    if (!pausada) return;
    pausada = 0;
    if (rutaRed) rutaRed->Reanuda();
    Avisa(RUTA_REANUDADA);
}

void RutasVehiculo::Stop() {
    // The selection stays, so Reinicia can start the route again. The notice goes out even when no
    // route was being followed.
    if (rutaRed) rutaRed->Para();
    siguiendo = 0;
    Avisa(RUTA_TERMINADA);
}

int RutasVehiculo::IrAPunto(PoligonoSuelo* poligono, const float* punto) {
    if (!poligono || !punto || !rutaRed) return 1;
    // The run in progress is dropped and reported as finished before the new path is calculated,
    // so a failure below does not bring it back.
    rutaRed->Para();
    siguiendo = 0;
    Avisa(RUTA_TERMINADA);
    const float p[3] = {punto[0], punto[1], punto[2]};
    // Passes on the network route's own error code, so callers should test for nonzero and not for
    // 1.
    if (const int32_t error = rutaRed->CalculaRuta(poligono, p, kVelocidadRuta, kOpcionesRutaVehiculo)) return error;
    yendoAPunto = 1;
    Avisa(RUTA_EMPEZADA);
    return 0;
}

// ---- save and load ----

int RutasVehiculo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Common exit for failures: on load it also releases whatever was read so far, while on save
    // the object is left intact.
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
    if (s->HayError() || cargado > 1) return falla("saved vehicle routes: bad loaded byte");
    if (SerializaRefBicho(grabar, vehiculo, s)) return falla(nullptr);
    uint32_t hayRed = rutaRed ? 1 : 0;
    s->SerializaUint32(grabar, hayRed);
    if (s->HayError() || hayRed > 1) return falla("saved vehicle routes: bad network route word");
    if (!grabar && hayRed) {
        // The object has to exist before its own Serializa can fill it; if that read fails, falla
        // frees it through Release.
        rutaRed = new (std::nothrow) RutaNodos;
        if (!rutaRed) return falla("saved vehicle routes: no memory");
    }
    if (hayRed && rutaRed->Serializa(grabar, s)) return falla(nullptr);
    int32_t n = GetNumRutas();
    s->SerializaInt32(grabar, n);
    uint32_t hayRutas = n > 0 ? 1 : 0;
    s->SerializaUint32(grabar, hayRutas);
    if (s->HayError()) return falla(nullptr);
    // The count is held to what the remaining bytes could contain at the minimum size per route,
    // so a damaged number is refused before the vector is sized.
    if (!grabar && (n < 0 || hayRutas > 1 || (n > 0) != (hayRutas == 1) || n > s->GetRestante() / kBytesRutaMinimos))
        return falla("saved vehicle routes: route count past the end of the block");
    if (!grabar) rutas.assign(size_t(n), Ruta{});
    for (Ruta& r : rutas) {
        s->Serializa(grabar, reinterpret_cast<uint8_t*>(r.nombre), kLargoNombre);
        // A name that fills its field is cut to fit its terminator.
        r.nombre[kLargoNombre - 1] = 0;
        s->SerializaInt32(grabar, r.escenario);
        s->SerializaUint8(grabar, r.sentidoInicial);
        int32_t m = int32_t(r.tramos.size());
        s->SerializaInt32(grabar, m);
        uint32_t hayTramos = m > 0 ? 1 : 0;
        s->SerializaUint32(grabar, hayTramos);
        if (s->HayError()) return falla(nullptr);
        // An edge takes 8 bytes, an id and a float: with 80 bytes left, a count of 11 is refused.
        if (!grabar &&
            (m < 0 || hayTramos > 1 || (m > 0) != (hayTramos == 1) || m > s->GetRestante() / 8 || r.sentidoInicial > 1))
            return falla("saved vehicle route: edge count past the end of the block");
        if (!grabar) r.tramos.assign(size_t(m), Tramo{});
        for (Tramo& t : r.tramos) {
            s->SerializaInt32(grabar, t.id);
            s->SerializaFloat(grabar, t.t);
        }
        if (s->HayError()) return falla(nullptr);
        // A route whose scenario is not in this world has nothing to follow.
        if (!grabar && !EscenarioConocido(r.escenario)) {
            // The entry itself stays in the list, so rutaActual and the other indices still name
            // the same routes. Having no edges, it is refused by Empieza.
            r.escenario = -1;
            r.tramos.clear();
        }
    }
    uint8_t relleno[4] = {};
    // Five flag bytes and three filler bytes make eight; the order here is the order in the save.
    for (uint8_t* b : {&seleccionada, &siguiendo, &yendoAPunto, &ultimoDado, &pausada}) s->SerializaUint8(grabar, *b);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, rutaActual);
    s->SerializaInt32(grabar, siguienteTramo);
    std::memset(relleno, 0, sizeof relleno);
    s->Serializa(grabar, relleno, 4);
    // A list of words no route uses: saved empty, skipped on load.
    int32_t palabras = 0;
    s->SerializaInt32(grabar, palabras);
    uint32_t hayPalabras = 0;
    s->SerializaUint32(grabar, hayPalabras);
    if (s->HayError()) return falla(nullptr);
    if (!grabar &&
        (palabras < 0 || palabras > s->GetRestante() / 4 || hayPalabras > 1 || (palabras > 0) != (hayPalabras == 1)))
        return falla("saved vehicle routes: word count past the end of the block");
    // The words are read one by one only to move the stream past them; the count was checked
    // against the remaining bytes just above.
    for (int32_t i = 0; !grabar && i < palabras; i++) {
        int32_t w = 0;
        s->SerializaInt32(grabar, w);
    }
    if (s->HayError()) return falla(nullptr);
    if (grabar) return 0;
    // rutaActual is compared with the count only when a route is selected, since an empty list
    // still saves index 0. siguienteTramo may lie past the last edge, as it does after the last
    // one is handed out; DaSiguiente checks it on use.
    if (seleccionada > 1 || siguiendo > 1 || yendoAPunto > 1 || ultimoDado > 1 || pausada > 1 || rutaActual < 0 ||
        siguienteTramo < 0 || (seleccionada && rutaActual >= n))
        return falla("saved vehicle routes: cursor out of range");
    return 0;
}
