// The manoeuvre graph: per scenario a network of nodes joined by curved edges (TramoRed) that
// vehicles on fixed tracks follow, read from RAILES_NUEVOS; the nodes also keep the keyed edges
// the routes refer to.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CurvaManiobra;
class GrafoManiobras;
class NodoManiobras;
class NodoMsb;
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
    // The normal curved edges that start or end here, each once, in edge order.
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
    int32_t id = -1;
    int32_t zona = -1; // manoeuvre zone, -1 when none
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
    uint8_t usable = 1; // cleared while a vehicle holds the edge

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

// One scenario's network.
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
    // The index of the scenario the graph lies in; -1 until it is read.
    int32_t escenario = -1;
    uint8_t cargado = 0;
    // The current visit stamp of the searches.
    uint32_t marcaVisita = 1;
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
    // The first curved edge with that identifier, null when none.
    TramoRed* FindArista(int32_t id) const;

    // Starts a new visit stamp; when the stamp would wrap every edge's stamps are cleared and it
    // restarts at 1.
    uint32_t NuevaMarca();
    // Reads one element of RAILES_NUEVOS; the scenario index comes from the name through the
    // function. 0 when read, 1 on failure, 2 when the element has no nodes or no edges (the
    // graph stays empty).
    int32_t Load(const NodoMsb* elemento, const std::function<int32_t(const char*)>& indiceEscenario);
    // Numbers the manoeuvre zones: manoeuvre edges joined through nodes where every edge is a
    // manoeuvre edge share a zone.
    void CalculaZonas();

    // Takes the free edge with that identifier for a vehicle; false when none is free.
    bool OcupaTramo(int32_t id);
    // The identifiers of the taken edges, in the order they were taken.
    const std::vector<int32_t>& GetOcupados() const { return ocupados_; }
    void LiberaOcupados();

private:
    void DaZona(TramoRed* t, int32_t zona);

    std::vector<std::unique_ptr<NodoManiobras>> nodos_;
    std::vector<std::unique_ptr<TramoRed>> tramos_;
    std::vector<int32_t> ocupados_;
};

// The world's manoeuvre graphs, one per element of RAILES_NUEVOS.
class ListaGrafosManiobras {
public:
    // Frees the graphs and reads the list: elements up to the first without nodes or edges are
    // read, the others stay empty; then numbers the zones. 0, or 1 on failure (nothing kept).
    int32_t Load(const NodoMsb* lista, const std::function<int32_t(const char*)>& indiceEscenario);
    void Free() { grafos_.clear(); }
    GrafoManiobras* AddGrafo(int32_t escenario);
    int32_t GetNumGrafos() const { return int32_t(grafos_.size()); }
    GrafoManiobras* GetGrafo(int32_t i) const {
        return i >= 0 && i < GetNumGrafos() ? grafos_[size_t(i)].get() : nullptr;
    }
    // The graph of that scenario, null when none.
    GrafoManiobras* FindPorSector(int32_t escenario) const;

    // Nodes numbered across the graphs in order, as saved references keep them.
    int32_t GetIndiceNodo(const NodoManiobras* n) const;
    NodoManiobras* GetNodoGlobal(int32_t indice) const;
    int32_t GetNumNodos() const;
    // The first node with that identifier in any graph.
    NodoManiobras* FindNodo(int32_t id) const;

private:
    std::vector<std::unique_ptr<GrafoManiobras>> grafos_;
};
