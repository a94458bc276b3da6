// The best-first search over the manoeuvre graph: a route of edges from a start edge and
// parameter to a destination edge and parameter, joining only edges that meet nearly straight.
// One search at a time, on the main thread, over a pool sized at mission set-up.
#pragma once

#include <cstdint>

class EstadoRutaNodos;
class PoligonoSuelo;
class TramoRed;

class BuscadorRed {
public:
    // Options: any end may be left and the destination parameter need not lie ahead.
    static constexpr uint32_t kIgnoraSentido = 1;

    // A pool of capacity nodes; 0 always, but no search runs when the allocation failed.
    static int32_t InitNodos(int32_t capacidad);
    static void LiberaNodos();
    static bool IsListo();
    // Writes the edge identifiers into the route and has its nodes filled: the route's result,
    // or 1 when no route is found or an argument is missing. direccion 1 travels from the start
    // edge's node 0 toward node 1.
    static int32_t Busca(TramoRed* inicio, float tInicio, uint8_t direccion, const float puntoInicio[3],
                         PoligonoSuelo* poligonoInicio, TramoRed* destino, float tDestino, const float puntoFin[3],
                         EstadoRutaNodos* ruta, uint32_t opciones);
};
