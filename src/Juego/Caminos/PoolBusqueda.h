// The node pool and open list of a best-first search: nodes with a cost so far g and an
// estimate h, sized once, the open list kept in ascending g + h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <class Nodo> class PoolBusqueda {
public:
    // False when the allocation fails (no search may run then).
    bool Init(int32_t capacidad) {
        Libera();
        if (capacidad <= 0) return false;
        try {
            nodos_.reserve(size_t(capacidad));
            abiertos_.reserve(size_t(capacidad));
        } catch (...) {
            Libera();
            return false;
        }
        capacidad_ = capacidad;
        return true;
    }
    void Libera() {
        std::vector<Nodo>().swap(nodos_);
        std::vector<int32_t>().swap(abiertos_);
        capacidad_ = 0;
    }
    bool IsListo() const { return capacidad_ > 0; }
    void Vacia() {
        nodos_.clear();
        abiertos_.clear();
    }
    // The new node's index, -1 when the pool is full.
    int32_t Nuevo(const Nodo& n) {
        if (int32_t(nodos_.size()) >= capacidad_) return -1;
        nodos_.push_back(n);
        return int32_t(nodos_.size()) - 1;
    }
    // Into the open list before the first node whose total is not smaller.
    void Abre(int32_t i) {
        const float total = nodos_[size_t(i)].g + nodos_[size_t(i)].h;
        auto it = abiertos_.begin();
        while (it != abiertos_.end() && nodos_[size_t(*it)].g + nodos_[size_t(*it)].h < total) ++it;
        abiertos_.insert(it, i);
    }
    bool HayAbiertos() const { return !abiertos_.empty(); }
    int32_t Primero() const { return abiertos_.front(); }
    void QuitaPrimero() { abiertos_.erase(abiertos_.begin()); }
    Nodo& operator[](int32_t i) { return nodos_[size_t(i)]; }

private:
    std::vector<Nodo> nodos_;
    std::vector<int32_t> abiertos_;
    int32_t capacidad_ = 0;
};
