// Fuzz target: polygons in both forms read from arbitrary bytes into shared pools until one fails.
#include "EngineGrafico/GEPoligonoMalla.h"
#include "FicheroMemoriaFuzz.h"

#include <vector>

// Up to 64 polygons are loaded through one set of pools, each with its own reader, and the first
// failure ends the loading. The pools are then adjusted, and all 64 polygons are resolved and
// their indices summed, including those the loading never reached. Bit 0 of the first byte picks
// the form and bit 1 whether the index map is passed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 1) return 0;
    const bool compacto = datos[0] & 1;
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    GEPoolPoligonos pools;
    if (pools.Crea(8, 4) != 0) return 0;
    std::vector<GEPoligonoMalla> polis(64);
    const uint32_t mapa[4] = {3, 2, 1, 0};
    for (GEPoligonoMalla& p : polis) {
        GELectorPoligono l;
        if (l.Init(&pools, &f, &p) != 0 || l.Lee(compacto, (datos[0] & 2) ? mapa : nullptr, 4) != 0) break;
    }
    pools.Ajusta();
    uint32_t suma = 0;
    for (GEPoligonoMalla& p : polis) {
        pools.Resuelve(p);
        const uint16_t* ind = pools.GetIndices(p);
        for (uint32_t k = 0; ind && k < p.numVertices; k++) suma += ind[k];
    }
    // The volatile store keeps the sum, and with it the index reads, from being optimised away.
    volatile uint32_t sumidero = suma;
    (void)sumidero;
    return 0;
}
