// Fuzz target: arbitrary band data bound to a band mask of a size taken from the first bytes;
// when it is accepted, every row is filled and merged over the whole width and beyond it, and the
// mask is converted to bands again, which must fill the same.
#include "EngineGrafico/GEMascaraGraficaDelta.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 4) return 0;
    int32_t ancho = int32_t(datos[0] | (datos[1] & 7) << 8), alto = int32_t(datos[2] | (datos[3] & 1) << 8);
    std::vector<uint8_t> banda(datos + 4, datos + tamano);
    GEMascaraDeltaRLE m;
    GERectangulo r{0, 0, ancho, alto};
    if (m.SetDatos(r, banda.data(), uint32_t(banda.size())) != 0) return 0;
    std::vector<uint8_t> fila(size_t(ancho) + 16), mezcla(size_t(ancho) + 16, 1);
    GERectangulo recorte{-3, -2, ancho + 8, alto + 4};
    m.Prepara(1, recorte);
    std::vector<uint8_t> imagen;
    for (int32_t y = 0; y < alto + 4; y++) {
        m.LlenaFila(1, y, 0, int32_t(fila.size()), fila.data());
        m.MezclaFila(1, y, 0, int32_t(mezcla.size()), mezcla.data());
        if (y >= 2 && y < alto + 2) imagen.insert(imagen.end(), fila.begin() + 3, fila.begin() + 3 + ancho);
    }
    GEMascaraDeltaRLE copia;
    if (!copia.Construye(m)) return 0;
    copia.Prepara(0, r);
    for (int32_t y = 0; y < alto; y++) {
        copia.LlenaFila(0, y, 0, ancho, fila.data());
        if (std::memcmp(fila.data(), imagen.data() + size_t(y) * size_t(ancho), size_t(ancho)) != 0) __builtin_trap();
    }
    return 0;
}
