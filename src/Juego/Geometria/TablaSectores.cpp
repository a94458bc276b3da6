// The world's sector table.
#include "Juego/Geometria/TablaSectores.h"

#include <new>

// Owns the sector array; installing first drops the old one, then links each sector to this table.
void TablaSectores::Crea() {
    sectores_.reset();
    num_ = 0;
    valida_ = false;
}

int TablaSectores::Instala(int32_t n, std::unique_ptr<Sector[]> sectores) {
    Destruye();
    // With n at 0 and no array given, nothing is allocated and the call returns 1.
    if (!sectores && n > 0) sectores.reset(new (std::nothrow) Sector[size_t(n)]);
    if (!sectores) return 1;
    sectores_ = std::move(sectores);
    num_ = n;
    for (int32_t i = 0; i < n; i++) {
        sectores_[size_t(i)].tabla = this;
        sectores_[size_t(i)].indice = i;
    }
    valida_ = true;
    return 0;
}

void TablaSectores::Destruye() {
    sectores_.reset();
    num_ = 0;
    valida_ = false;
}
