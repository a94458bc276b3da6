// The world's array of sectors: the sector of scenario i is element i.
#pragma once

#include "Juego/Geometria/Sector.h"

#include <cstdint>
#include <memory>

class TablaSectores {
public:
    TablaSectores() { Crea(); }
    ~TablaSectores() { Destruye(); }
    TablaSectores(const TablaSectores&) = delete;
    TablaSectores& operator=(const TablaSectores&) = delete;

    // Empty: no array, count 0, not valid.
    void Crea();
    // Takes over a built sector array, or allocates n cleared sectors when given none. 1 when
    // there is no array.
    int Instala(int32_t n, std::unique_ptr<Sector[]> sectores);
    void Destruye();

    int32_t GetNumSectores() const { return num_; }
    bool IsValida() const { return valida_; }
    // No bounds check: callers check the index against GetNumSectores.
    Sector* GetSector(int32_t i) const { return sectores_.get() + i; }

private:
    std::unique_ptr<Sector[]> sectores_;
    int32_t num_ = 0;
    bool valida_ = false;
};
