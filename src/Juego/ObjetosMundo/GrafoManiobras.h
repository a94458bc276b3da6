// Stand-in for the manoeuvre graph until the world objects are built: nodes with identifiers,
// positions and their edges, each leading to another node, and the curved edges vehicles follow.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CurvaManiobra;
class GrafoManiobras;
class NodoManiobras;
class PoligonoSuelo;
class TablaSectores;
class TramoRed;

class AristaManiobras {
public:
    AristaManiobras(NodoManiobras* nodo, int32_t id, int32_t idDestino) : nodo_(nodo), id_(id), idDestino_(idDestino) {}
    // The node the edge starts from.
    NodoManiobras* GetNodo() const { return nodo_; }
    int32_t GetId() const { return id_; }
    // The identifier of the node it leads to.
    int32_t GetIdDestino() const { return idDestino_; }

private:
    NodoManiobras* nodo_;
    int32_t id_;
    int32_t idDestino_;
};

class NodoManiobras {
public:
    explicit NodoManiobras(int32_t id, GrafoManiobras* grafo = nullptr) : id_(id), grafo_(grafo) {}
    NodoManiobras(const NodoManiobras&) = delete;
    NodoManiobras& operator=(const NodoManiobras&) = delete;

    int32_t GetId() const { return id_; }
    GrafoManiobras* GetGrafo() const { return grafo_; }
    void SetPos(float x, float y, float z) {
        pos[0] = x;
        pos[1] = y;
        pos[2] = z;
    }
    float pos[3] = {};
    // The curved edges that start or end here.
    std::vector<TramoRed*> tramos;
    // Whether every curved edge here is a manoeuvre edge (true without edges).
    bool IsSoloManiobras() const;
    AristaManiobras* AddArista(int32_t id, int32_t idDestino) {
        aristas_.push_back(std::make_unique<AristaManiobras>(this, id, idDestino));
        return aristas_.back().get();
    }
    AristaManiobras* FindAristaPorId(int32_t id) const {
        for (const auto& a : aristas_)
            if (a->GetId() == id) return a.get();
        return nullptr;
    }
    // The edge leading to the node with that identifier.
    AristaManiobras* FindArista(int32_t idDestino) const {
        for (const auto& a : aristas_)
            if (a->GetIdDestino() == idDestino) return a.get();
        return nullptr;
    }

    // Disables the edge with that key: false when there is none or it is disabled already.
    bool DesactivaArista(int32_t clave) {
        if (!FindAristaPorId(clave) || IsAristaDesactivada(clave)) return false;
        desactivadas.push_back(clave);
        return true;
    }
    bool IsAristaDesactivada(int32_t clave) const {
        for (int32_t c : desactivadas)
            if (c == clave) return true;
        return false;
    }
    // The keys of the disabled edges, in the order they were disabled.
    std::vector<int32_t> desactivadas;

private:
    int32_t id_;
    GrafoManiobras* grafo_;
    std::vector<std::unique_ptr<AristaManiobras>> aristas_;
};

// A curved edge between two nodes with a tangent at each end.
class TramoRed {
public:
    int32_t tipo = 0; // 0 for a normal edge
    int32_t id = 0;
    int32_t claveDueno = -1;
    uint8_t maniobra = 0;
    NodoManiobras* nodo0 = nullptr;
    int32_t idNodo0 = 0;
    NodoManiobras* nodo1 = nullptr;
    int32_t idNodo1 = 0;
    float r1[2] = {}; // tangent at node 0
    float r4[2] = {}; // tangent at node 1
    float longitud = 0;
    uint32_t visita1 = 0; // stamp of travel in direction 1
    uint32_t visita0 = 0;
    uint8_t usable = 1;

    uint8_t GetFlag() const { return maniobra; }
    // Stamps the graph's current visit on that direction (true: direction 1).
    void MarcaVisita(bool direccion);
    bool TestExtremo(bool direccion) const;

    // Resets the curve with the density and gives it the edge's ends and tangents.
    static void CreaCurva(const TramoRed* t, CurvaManiobra* c, float densidad);
    // The length of the edge's curve measured with the step; FLT_MAX without both nodes or a
    // positive step.
    static float CalculaLongitud(const TramoRed* t, float paso);
    // The point (with the floor's height), floor polygon and heading at t; 0, or 1 when the
    // sector or a polygon is missing.
    static int32_t PlanificaManiobra(const TramoRed* t, float param, bool adelante, const TablaSectores* sectores,
                                     float punto[3], PoligonoSuelo** poligono, uint32_t* rumbo);
    // Advances a distance from t along the edge (forward or back) and on to the next edge. On
    // return t holds the accepted parameter, enSiguiente whether it lies on the next edge and
    // paso the last increment; 1 on bad arguments or when no trial is accepted.
    static int32_t CalculaTransicion(const TramoRed* t, const TramoRed* siguiente, bool siguienteAdelante,
                                     bool adelante, float distancia, float& param, bool& enSiguiente, float& paso);
};

class GrafoManiobras {
public:
    NodoManiobras* AddNodo(int32_t id) {
        nodos_.push_back(std::make_unique<NodoManiobras>(id, this));
        return nodos_.back().get();
    }
    // A curved edge between two nodes of the graph, its length measured; null when a node is
    // missing.
    TramoRed* AddTramo(int32_t id, int32_t idNodo0, int32_t idNodo1, const float r1[2], const float r4[2]);
    int32_t GetNumTramos() const { return int32_t(tramos_.size()); }
    // No bounds check: callers check the index against GetNumTramos.
    TramoRed* GetTramo(int32_t i) const { return tramos_[size_t(i)].get(); }
    // The index of the scenario the graph lies in.
    int32_t escenario = 0;
    // The current visit stamp of the searches.
    uint32_t marcaVisita = 0;
    int32_t GetNumNodos() const { return int32_t(nodos_.size()); }
    // No bounds check: callers check the index against GetNumNodos.
    NodoManiobras* GetNodo(int32_t i) const { return nodos_[size_t(i)].get(); }
    // The node's index in the node array, -1 when it is not in the graph.
    int32_t GetIndiceNodo(const NodoManiobras* n) const {
        for (size_t i = 0; i < nodos_.size(); i++)
            if (nodos_[i].get() == n) return int32_t(i);
        return -1;
    }
    NodoManiobras* FindNodo(int32_t id) const {
        for (const auto& n : nodos_)
            if (n->GetId() == id) return n.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<NodoManiobras>> nodos_;
    std::vector<std::unique_ptr<TramoRed>> tramos_;
};
