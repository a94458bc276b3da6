// The polygon path search: a straight line when it can be walked, else a best-first search over
// floor polygons and the passages between them (transfers, automatic transfers, fences, climbs
// and cliff jumps), with a cache of failed searches. One search runs at a time, on the main thread,
// and allocates nothing: the node pool is sized once per mission.
#pragma once

#include "Juego/Caminos/NodoCamino.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Caminos/TiposMovimiento.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;

struct NodoBusqueda {
    float g = 0;
    float h = 0;
    NodoBusqueda* padre = nullptr;
    NodoBusqueda* anterior = nullptr;
    NodoBusqueda* siguiente = nullptr;
    int32_t profundidad = 0;
    // The edge, register entry or fence entry of the parent's object through which it was reached.
    int32_t entrada = 0;
    int32_t subEntrada = -1;
    int32_t grupo = -1;
    NodoCamino nodo;
};

// A cached failure: a request identical in these fields fails at once.
struct TrazaCamino {
    PoligonoSuelo* origen = nullptr;
    int32_t grupoOrigen = -1;
    PoligonoSuelo* destino = nullptr;
    int32_t grupoDestino = -1;
    int32_t tipo = 0;
    uint32_t opciones = 0;
    CapacidadesMovimiento capacidades;
};

class BuscadorCaminos {
public:
    static constexpr int32_t kMaxTrazas = 50;

    // A pool of capacity nodes (and as many cost entries); empties the cache. 1 when the
    // allocation fails (capacity 0 then).
    static int InitNodos(int32_t capacidad);
    static void LiberaNodos();
    static int32_t GetCapacidad();

    // 0 when a path was written into the result. A negative cost limit means none. puertasGemelas:
    // a transfer door counts as open when its twin is; compruebaMotor: only characters in a
    // physical state that walks may search.
    static int BuscaCamino(Bicho* bicho, PoligonoSuelo* poligonoOrigen, const float origen[3],
                           PoligonoSuelo* poligonoDestino, const float destino[3], ResultadoCamino& resultado,
                           int32_t tipoMovimiento, uint32_t opciones, const CapacidadesMovimiento* capacidades,
                           uint8_t puertasGemelas, uint8_t compruebaMotor, float costeMaximo);
    // The straight line alone; 0 when it was written.
    static int BuscaCaminoRecto(Bicho* bicho, PoligonoSuelo* poligonoOrigen, const float origen[3],
                                PoligonoSuelo* poligonoDestino, const float destino[3], ResultadoCamino& resultado,
                                int32_t tipoMovimiento, uint32_t opciones, const CapacidadesMovimiento* capacidades);

    // Copies a node into the pool and into the open list (before the first node whose total is not
    // smaller); null when the pool is full.
    static NodoBusqueda* AddAbierto(const NodoBusqueda& n, bool guardaCoste);

    static int32_t GetNumTrazas();
    // The n-th latest cached failure (0 the latest); null when n is not below the count or when
    // not asked.
    static const TrazaCamino* GetTraza(int32_t n, bool pedida);
};

// Empties the cache of failed searches: passability has changed.
void ResetContadoresCaminos();

// The path of the interface's next-objective arrow: kind 12, every passage, an empty filter.
int BuscaCaminoSiguienteObjetivo(Bicho* bicho, const float inicio[3], PoligonoSuelo* poligonoInicio,
                                 const float destino[3], PoligonoSuelo* poligonoDestino, ResultadoCamino& resultado);
