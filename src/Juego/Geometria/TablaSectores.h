// Stand-in for the world's sector table until the map geometry is built.
#pragma once

#include "Juego/Geometria/Sector.h"

#include <cstdint>
#include <memory>
#include <vector>

class TablaSectores {
public:
    // Appends a sector with n1 and n2 polygons; its index is its place in the table.
    Sector* AddSector(int32_t n1, int32_t n2, int32_t aristasPorPoligono) {
        sectores_.push_back(std::make_unique<Sector>(int32_t(sectores_.size()), n1, n2, aristasPorPoligono));
        return sectores_.back().get();
    }
    int32_t GetNumSectores() const { return int32_t(sectores_.size()); }
    // No bounds check: callers check the index against GetNumSectores.
    Sector* GetSector(int32_t i) { return sectores_[size_t(i)].get(); }

private:
    std::vector<std::unique_ptr<Sector>> sectores_;
};
