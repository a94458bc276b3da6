// Fuzz target: a water file of arbitrary bytes; every viewpoint's surfaces are read into a
// run-length picture whose rows are all water, marked, advanced and drawn in every mode.
#include "EngineGrafico/GEAgua.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "FicheroMemoriaFuzz.h"

#include <cstring>
#include <vector>

namespace {

using AguaFuzz = SobreBytesFuzz<GEAgua>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    AguaFuzz agua(datos, tamano);
    if (agua.Abre("FUZZ.H2O") != 0) return 0;
    constexpr int32_t kAncho = 96, kAlto = 64;
    for (uint32_t i = 0; i < agua.GetNumPuntosVista() && i < 4; i++) {
        GEImagenFondoRLE im;
        if (im.Crea(kAncho, kAlto, 2 * kAlto * 2) != 0) return 0;
        for (int32_t y = 0; y < kAlto; y++) {
            const uint8_t fila[4] = {1, 48, 2, 48};
            const int32_t o = 4 * y;
            std::memcpy(im.datos + o, fila, 4);
            std::memcpy(im.bloque + 4 * y, &o, 4);
        }
        agua.LeePuntoVista(i, &im);
        agua.ticks++;
        im.AvanzaAgua();
        im.SetPaletaAgua(i & 1, nullptr);
        im.MarcaRect(-4.5f, -2.0f, 120.0f, 80.0f);
        std::vector<uint16_t> d(kAncho + 8);
        for (uint32_t modo = 1; modo <= 5; modo++)
            for (uint8_t escalado = 0; escalado < 2; escalado++) {
                FuncionSpan f = im.GetSpan(modo, 32, escalado, 0);
                if (!f) continue;
                for (int32_t y = 0; y < kAlto; y += 7)
                    f(im, y, d.data() + 1, kAncho, escalado ? 0x3000 : 3, 0x9000, nullptr, nullptr);
            }
        agua.LiberaPuntoVista(i);
    }
    return 0;
}
