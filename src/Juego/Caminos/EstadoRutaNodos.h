// The node sequence of a vehicle's route over the manoeuvre graph: the edge identifiers in route
// order and the nodes at their ends and joints.
#pragma once

#include <cstdint>
#include <vector>

class NodoManiobras;
class StreamGrabacion;
class TramoRed;

class EstadoRutaNodos {
public:
    uint8_t listo = 0;
    int32_t palabra = 0;
    // Edge count + 1 when filled: the first edge's free end, the joints, the last edge's free end.
    std::vector<NodoManiobras*> nodos;
    std::vector<int32_t> tramos;
    // The sector whose manoeuvre graph holds the edges; -1 for none.
    int32_t sector = -1;
    float inicio[3] = {};
    float fin[3] = {};
    float tInicio = 0;
    float tDestino = 0;

    // Frees the arrays, clears the points, no sector, ready; 0.
    int32_t Reset();
    // As Reset without touching ready.
    void Vacia();
    void Cierra() {
        if (!listo) return;
        Libera();
        listo = 0;
    }
    void Libera() {
        nodos.clear();
        tramos.clear();
    }
    int32_t SetNumNodos(uint32_t n);
    int32_t SetNumSegmentos(uint32_t n);
    uint32_t GetNumNodos() const { return uint32_t(nodos.size()); }
    uint32_t GetNumSegmentos() const { return uint32_t(tramos.size()); }
    // Fills the nodes from the edge identifiers; 1 when the sector has no manoeuvre graph.
    int32_t ConstruyeNodos();
    // The edge with the i-th identifier in the sector's graph; null when either is missing.
    TramoRed* GetTramo(int32_t i) const;
    // Whether a route starting on a manoeuvre edge reaches an edge that is no manoeuvre edge or
    // lies in another zone.
    bool SaleDeClave() const;
    // On load the counts must fit the stream and the nodes must be edge count + 1 (or none).
    int32_t Serializa(int grabar, StreamGrabacion* s);
};
