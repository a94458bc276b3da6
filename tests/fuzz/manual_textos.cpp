// Fuzz target: manual texts of any bytes read into pages, laid out and split, then every page
// shown and turned as a player would.
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "LibreriaGrafica/GEFuente.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Glyph widths 3 to 9 pixels by character, so lines break at varied places.
class FuenteFuzz : public GEFuenteFNM {
public:
    FuenteFuzz() {
        cargada = true;
        espaciado = 1;
        for (int i = 0; i < 7; ++i) glifos.push_back({3 + i, 10, 8, 0});
        std::memset(mapa, 255, sizeof mapa);
        for (int c = 32; c < 256; ++c) mapa[c] = uint8_t(c % 7);
        numCaracteres = 224;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static FuenteFuzz fuente;
    VentanaManual v;
    v.fuente = &fuente;
    v.LeeTextos(reinterpret_cast<const char*>(datos), tamano);
    for (int32_t i = 0; i < v.GetNumPaginas() && i < 64; ++i) {
        v.SetPagina(i);
        v.PaginaSiguiente();
        v.PaginaAnterior();
        for (auto& e : v.GetPagina(i)->elementos) (void)e->GetLink(v, 3);
    }
    v.SetPaginaPorNombre("MENUPRIN");
    return 0;
}
