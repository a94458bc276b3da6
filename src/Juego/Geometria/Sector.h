// Stand-in for sectors and their floor polygons until the map geometry is built: a sector holds
// two polygon arrays; a polygon knows its sector, its index over both arrays and its edges.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class PoligonoSuelo;
class Sector;

class AristaPoligono {
public:
    PoligonoSuelo* GetPoligono() const { return poligono_; }

private:
    friend class PoligonoSuelo;
    PoligonoSuelo* poligono_ = nullptr;
};

class PoligonoSuelo {
public:
    PoligonoSuelo(Sector* sector, int32_t indice, int32_t numAristas)
        : sector_(sector), indice_(indice), aristas_(size_t(numAristas > 0 ? numAristas : 0)) {
        for (AristaPoligono& a : aristas_) a.poligono_ = this;
    }
    PoligonoSuelo(const PoligonoSuelo&) = delete;
    PoligonoSuelo& operator=(const PoligonoSuelo&) = delete;

    Sector* GetSector() const { return sector_; }
    // Counted over the sector's first polygon array, then its second.
    int32_t GetIndice() const { return indice_; }
    int32_t GetNumAristas() const { return int32_t(aristas_.size()); }
    AristaPoligono* GetArista(int32_t i) { return &aristas_[size_t(i)]; }
    // The edge's place in this polygon's edge array, -1 when it is not one of them.
    int32_t GetIndiceArista(const AristaPoligono* a) const {
        for (size_t i = 0; i < aristas_.size(); i++)
            if (&aristas_[i] == a) return int32_t(i);
        return -1;
    }

private:
    Sector* sector_;
    int32_t indice_;
    std::vector<AristaPoligono> aristas_;
};

class Sector {
public:
    // A sector at that index of the world's table with n1 and n2 polygons, each with the given
    // number of edges.
    Sector(int32_t indice, int32_t n1, int32_t n2, int32_t aristasPorPoligono) : indice_(indice) {
        for (int32_t i = 0; i < n1; i++)
            primeros_.push_back(std::make_unique<PoligonoSuelo>(this, i, aristasPorPoligono));
        for (int32_t i = 0; i < n2; i++)
            segundos_.push_back(std::make_unique<PoligonoSuelo>(this, n1 + i, aristasPorPoligono));
    }
    Sector(const Sector&) = delete;
    Sector& operator=(const Sector&) = delete;

    int32_t GetIndice() const { return indice_; }
    int32_t GetNumPoligonos1() const { return int32_t(primeros_.size()); }
    int32_t GetNumPoligonos2() const { return int32_t(segundos_.size()); }
    PoligonoSuelo* GetPoligono1(int32_t i) { return primeros_[size_t(i)].get(); }
    PoligonoSuelo* GetPoligono2(int32_t i) { return segundos_[size_t(i)].get(); }

private:
    int32_t indice_;
    std::vector<std::unique_ptr<PoligonoSuelo>> primeros_, segundos_;
};
