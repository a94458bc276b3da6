// A route-network follower: a creature that patrols at will walks from node to node, choosing at
// each node the edge taken least recently, and asks the follower for the next step.
#pragma once

#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

class AristaMapaInvasion;
class Bicho;
class MapaInvasion;
class NodoMapaInvasion;
class StreamGrabacion;
class Transfer;

// Step kinds.
enum : int32_t {
    PASO_MAPA_NINGUNO = 0,
    PASO_MAPA_NODO = 1,
    PASO_MAPA_TRANSFER = 2,
    PASO_MAPA_ALAMBRADA = 3,
    PASO_MAPA_POSICION = 4,
    PASO_MAPA_RUTA = 5,
};

struct PasoMapa {
    int32_t tipo = PASO_MAPA_NINGUNO;
    // The node at the far end of the next edge.
    PosMundo posicion;
    // Transfer and wire fence: the passage's entity for the direction of travel.
    Bicho* bicho = nullptr;
    // Positions: the chosen free position.
    Transfer* posicionLista = nullptr;
    // Route: the edge's route name.
    char nombre[32] = {};
};

class SeguidorRuta {
public:
    SeguidorRuta() = default;

    // Starts on the first edge of the node with that token (node 0 when none has it), standing at
    // that node. 1 when the node has no edge.
    int Init(MapaInvasion* mapa, const char* nodo);
    // Chooses the next edge from the node reached: the least recently taken usable one, else the
    // current edge back. The chosen position of a positions passage goes to "posicion" (the caller
    // sets it to -1). False when no edge can be taken now.
    bool ElegirSiguiente(int32_t& posicion);
    // Chooses the next edge and describes the step towards its far node; kind 0 when none. A
    // current edge that cannot be travelled back at all is turned back anyway.
    void GetPaso(PasoMapa& paso);
    void Avanza();
    void GetPasoYAvanza(PasoMapa& paso) {
        GetPaso(paso);
        Avanza();
    }
    void Reset();
    // The two edge ids (-1 for none), then both directions of travel. Loading takes the world's
    // network; an id it lacks loads as none. 1 when there is no current edge afterwards, or on a
    // stream failure or a direction other than 0 and 1.
    int Serializa(int grabar, StreamGrabacion* s);

    // The node the follower has reached.
    NodoMapaInvasion* GetNodoActual() const;

    MapaInvasion* red = nullptr;
    AristaMapaInvasion* aristaActual = nullptr;
    AristaMapaInvasion* aristaSiguiente = nullptr;
    int32_t sentidoActual = 0;
    int32_t sentidoSiguiente = 0;
};
