// Route-network followers.
#include "Juego/Bichos/SeguidorRuta.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ListaOcupantes.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Whether the edge can be taken in that direction now, and the free position it offers.
bool IsUsable(const AristaMapaInvasion* e, int32_t sentido, int32_t& posicion) {
    // ElegirSiguiente may pass its current edge without checking it, so null has to be refused
    // here.
    if (!e || !e->PermiteSentido(sentido)) return false;
    switch (e->GetTipoPaso()) {
        case PASO_ALAMBRADA: {
            // A cutter on his way leaves the wire to those who find a free waiting place.
            Bicho* valla = e->GetBichoPaso(false);
            // A passage without an entity, or whose data is not a wire fence's, does not block the
            // edge.
            auto* datos = valla ? dynamic_cast<const DatosAlambrada*>(valla->datosTipo) : nullptr;
            if (!datos || !datos->avisada) return true;
            return ListaOcupantes::FindUltimoLibre(*datos) != nullptr;
        }
        case PASO_POSICIONES:
            // Takes the first unoccupied position in list order. The output is written only on
            // success, so a refused edge leaves it alone.
            for (int32_t i = 0; i < e->GetNumPosiciones(); i++) {
                const Transfer* p = e->GetPosicion(i);
                if (p && !p->GetOcupante()) {
                    posicion = i;
                    return true;
                }
            }
            return false;
        default: return true;
    }
}

} // namespace

// Both edges are cleared first, so a failed start leaves no edge from an earlier network.
int SeguidorRuta::Init(MapaInvasion* mapa, const char* nodo) {
    aristaActual = aristaSiguiente = nullptr;
    sentidoActual = sentidoSiguiente = 0;
    red = mapa;
    if (!mapa) return 1;
    NodoMapaInvasion* inicio = mapa->FindNodoPorToken(nodo);
    if (!inicio) inicio = mapa->GetNodo(0);
    if (!inicio || inicio->IteraAristas().empty()) return 1;
    aristaActual = inicio->IteraAristas().front();
    // The stored direction is the one that arrives at the start node, as if the edge had just been
    // walked. If leaving the node is direction 0, 1 is stored, and GetNodoActual then returns the
    // start node.
    sentidoActual = 1 - aristaActual->SentidoDesde(inicio);
    return 0;
}

NodoMapaInvasion* SeguidorRuta::GetNodoActual() const {
    return aristaActual ? aristaActual->GetNodoOpuesto(sentidoActual) : nullptr;
}

// Makes one pass over the node's edges, keeping the usable one with the lowest timer, and falls
// back to the way it came. It changes timers on every call, so it is not a query to repeat freely.
bool SeguidorRuta::ElegirSiguiente(int32_t& posicion) {
    NodoMapaInvasion* nodo = GetNodoActual();
    if (!nodo) return false;
    uint32_t mejor = 0xFFFFFFFFu;
    AristaMapaInvasion* elegida = nullptr;
    for (AristaMapaInvasion* r : nodo->IteraAristas()) {
        int32_t a = r->SentidoDesde(nodo);
        // Every edge of the node counts down, chosen or not.
        uint32_t t = r->DecrementaTimer();
        // Avoids turning straight back. Right after Init there is no next edge yet, so the
        // starting edge, which was not really walked, may still be chosen.
        if (aristaSiguiente && r == aristaActual) continue;
        if (r == aristaSiguiente) continue;
        // The strict comparison gives ties to the earlier edge: timers 5, 3, 3 select the second.
        if (t >= mejor) continue;
        int32_t p = -1;
        if (!IsUsable(r, a, p)) continue;
        elegida = r;
        mejor = t;
        // Copied even when it is -1, so that a position found on an edge beaten later does not
        // survive.
        posicion = p;
    }
    if (!elegida && IsUsable(aristaActual, 1 - sentidoActual, posicion)) elegida = aristaActual;
    if (!elegida) return false;
    aristaSiguiente = elegida;
    // Only the chosen edge restarts its timer, while its neighbours go on counting down towards
    // their turn.
    if (aristaActual) aristaSiguiente->ResetTimer();
    sentidoSiguiente = aristaSiguiente->SentidoDesde(nodo);
    return true;
}

// The step is reset first, so fields that its kind does not use hold their defaults and not those
// of an earlier step.
void SeguidorRuta::GetPaso(PasoMapa& paso) {
    paso = PasoMapa{};
    int32_t posicion = -1;
    if (ElegirSiguiente(posicion)) {
        if (NodoMapaInvasion* lejano = aristaSiguiente->GetNodoOpuesto(sentidoSiguiente)) paso.posicion = lejano->pos;
        switch (aristaSiguiente->GetTipoPaso()) {
            case PASO_NINGUNO: paso.tipo = PASO_MAPA_NODO; break;
            case PASO_TRANSFER:
                paso.tipo = PASO_MAPA_TRANSFER;
                paso.bicho = aristaSiguiente->GetBichoPaso(false);
                break;
            case PASO_ALAMBRADA:
                paso.tipo = PASO_MAPA_ALAMBRADA;
                paso.bicho = aristaSiguiente->GetBichoPaso(false);
                break;
            case PASO_POSICIONES:
                paso.tipo = PASO_MAPA_POSICION;
                if (posicion >= 0 && posicion < aristaSiguiente->GetNumPosiciones())
                    paso.posicionLista = aristaSiguiente->GetPosicion(posicion);
                break;
            case PASO_RUTA:
                paso.tipo = PASO_MAPA_RUTA;
                aristaSiguiente->GetRuta(paso.nombre);
                break;
            default: break;
        }
        return;
    }
    // A reverse refused only because its passage is busy: wait and ask again later.
    if (!aristaActual || aristaActual->PermiteSentido(1 - sentidoActual)) return;
    // A one-way edge with no other exit at its end would hold the follower for good. Turning it
    // round without a step fixes the position: arriving with direction 0 stores 1, and after
    // Avanza GetNodoActual gives the node the edge started from.
    aristaSiguiente = aristaActual;
    sentidoSiguiente = 1 - sentidoActual;
}

// The next edge is kept, so both pointers name the edge just taken; that is how the following
// choice recognises it and leaves it out.
void SeguidorRuta::Avanza() {
    aristaActual = aristaSiguiente;
    sentidoActual = sentidoSiguiente;
}

void SeguidorRuta::Reset() {
    red = nullptr;
    aristaActual = aristaSiguiente = nullptr;
    sentidoActual = sentidoSiguiente = 0;
}

int SeguidorRuta::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Edges travel as ids because pointers mean nothing in another session; -1 stands for no edge.
    int32_t ids[2] = {-1, -1};
    if (grabar) {
        ids[0] = aristaActual ? aristaActual->GetId() : -1;
        ids[1] = aristaSiguiente ? aristaSiguiente->GetId() : -1;
    } else {
        red = g_Mundo ? g_Mundo->GetMapaInvasion() : nullptr;
    }
    s->SerializaInt32(grabar, ids[0]);
    s->SerializaInt32(grabar, ids[1]);
    // Loading reads into copies, so a stream error or a bad direction leaves the edges and
    // directions of the follower unchanged.
    int32_t sentidos[2] = {sentidoActual, sentidoSiguiente};
    s->SerializaInt32(grabar, sentidos[0]);
    s->SerializaInt32(grabar, sentidos[1]);
    if (s->HayError()) return 1;
    if (!grabar) {
        // The rest of the class reverses a direction as 1 minus its value, so a stored 2 would
        // turn into -1.
        for (int32_t d : sentidos)
            if (d != 0 && d != 1) {
                s->MarcaError("route follower: direction of travel is neither 0 nor 1");
                return 1;
            }
        aristaActual = red ? red->FindAristaPorId(ids[0]) : nullptr;
        aristaSiguiente = red ? red->FindAristaPorId(ids[1]) : nullptr;
        sentidoActual = sentidos[0];
        sentidoSiguiente = sentidos[1];
    }
    // Saving a follower without a current edge also returns 1, although its data has been written.
    return aristaActual ? 0 : 1;
}
