// Stand-in for the manoeuvre graph until the world objects are built: nodes with identifiers and
// their edges, each leading to another node.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class NodoManiobras;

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
    explicit NodoManiobras(int32_t id) : id_(id) {}
    NodoManiobras(const NodoManiobras&) = delete;
    NodoManiobras& operator=(const NodoManiobras&) = delete;

    int32_t GetId() const { return id_; }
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
    std::vector<std::unique_ptr<AristaManiobras>> aristas_;
};

class GrafoManiobras {
public:
    NodoManiobras* AddNodo(int32_t id) {
        nodos_.push_back(std::make_unique<NodoManiobras>(id));
        return nodos_.back().get();
    }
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
};
