// The world's transfer links: for a floor polygon that moves whoever enters it (flag 0x800000),
// the point, floor polygon and heading it leads to. The motors read them when they place a
// character on such a polygon.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

class PoligonoSuelo;

struct EnlaceTransfer {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    uint32_t angulo = 0;
};

class MapaEnlacesTransfer {
public:
    // The first link given for a polygon stays; false without a polygon or when it has one already.
    bool Add(const PoligonoSuelo* origen, const EnlaceTransfer& enlace) {
        if (!origen || Find(origen)) return false;
        entradas.push_back({origen, enlace});
        return true;
    }
    // The polygon's link; null when it has none.
    const EnlaceTransfer* Find(const PoligonoSuelo* origen) const {
        for (const Entrada& e : entradas)
            if (e.origen == origen) return &e.enlace;
        return nullptr;
    }
    // Drops the polygon's link.
    void Quita(const PoligonoSuelo* origen) {
        entradas.erase(
            std::remove_if(entradas.begin(), entradas.end(), [&](const Entrada& e) { return e.origen == origen; }),
            entradas.end());
    }
    void Vacia() { entradas.clear(); }
    int32_t GetNumEnlaces() const { return int32_t(entradas.size()); }

private:
    struct Entrada {
        const PoligonoSuelo* origen;
        EnlaceTransfer enlace;
    };
    std::vector<Entrada> entradas;
};
