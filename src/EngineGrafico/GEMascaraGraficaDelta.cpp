// Delta masks: the data holders.
#include "EngineGrafico/GEMascaraGraficaDelta.h"

#include "utils/Memoria.h"

#include <new>

int GEMascaraDelta::Crea(const GERectangulo& r, uint32_t tamanoRuns) {
    Libera();
    if (r.ancho < 0 || r.alto < 0) return 1;
    uint64_t bytes = 4 * uint64_t(r.alto) + tamanoRuns;
    if (bytes > UINT32_MAX) return 1;
    datos = static_cast<uint8_t*>(AllocMemoria(bytes ? size_t(bytes) : 1));
    if (!datos) return 1;
    rect = r;
    tamano = uint32_t(bytes);
    return 0;
}

void GEMascaraDelta::Libera() {
    FreeMemoria(datos);
    datos = nullptr;
    tamano = 0;
    rect = GERectangulo{};
}

void GEMascaraDeltaRLE::SetDatos(const GERectangulo& r, const uint8_t* d, uint32_t t) {
    Libera();
    rect = r;
    datos = d;
    tamano = t;
}

int GEMascaraDeltaRLE::Construye(const GEMascaraDelta&) {
    Libera();
    return 1;
}

void GEMascaraDeltaRLE::Libera() {
    if (propios) FreeMemoria(const_cast<uint8_t*>(datos));
    datos = nullptr;
    tamano = 0;
    propios = false;
    rect = GERectangulo{};
}

int GEConjuntoMascaras::CreaRLE(uint32_t n, uint32_t obj) {
    Libera();
    objeto = obj;
    if (n == 0) return 0;
    mascaras = new (std::nothrow) GEMascaraDeltaRLE[n];
    if (!mascaras) return 1;
    numMascaras = n;
    return 0;
}

void GEConjuntoMascaras::Libera() {
    delete[] mascaras;
    mascaras = nullptr;
    numMascaras = 0;
    rect = GERectangulo{};
}

void GEConjuntoMascaras::CalculaRect() {
    bool alguno = false;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (uint32_t i = 0; i < numMascaras; i++) {
        const GERectangulo& r = mascaras[i].rect;
        if (r.ancho <= 0 || r.alto <= 0) continue;
        int64_t rx1 = int64_t(r.x) + r.ancho, ry1 = int64_t(r.y) + r.alto;
        if (!alguno) {
            x0 = r.x, y0 = r.y, x1 = rx1, y1 = ry1;
            alguno = true;
            continue;
        }
        x0 = x0 < r.x ? x0 : r.x;
        y0 = y0 < r.y ? y0 : r.y;
        x1 = x1 > rx1 ? x1 : rx1;
        y1 = y1 > ry1 ? y1 : ry1;
    }
    auto Cabe = [](int64_t v) { return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); };
    rect = alguno ? GERectangulo{Cabe(x0), Cabe(y0), Cabe(x1 - x0), Cabe(y1 - y0)} : GERectangulo{};
}
