// The effect palettes and their ramps.
#include "LibreriaGrafica/GEPaletasEfectos.h"

#include <cmath>

// Loads a library of palettes and turns six of them, found by name, into rows of increasing
// brightness or, for one, a moving band. Loading first releases the previous library, then fills
// row 0 of every palette, and only then builds the ramps, which replace the rows of their own
// palettes. Names that are not found are skipped.
GEPaletasEfectos g_PaletasEfectos;

void GEPaletasEfectos::Libera() {
    if (cargada) biblioteca.Libera();
    cargada = false;
}

namespace {

template <class Factores> void Rampa(GEPaleta* p, int32_t filas, Factores factores) {
    RampaPaleta(p, filas, FormatoRGB565Efectos, factores);
}

// Each row is black but for one band, which starts where the previous row's ends and gets fainter
// row by row. With 256 colours row 0 lights indices 0 to 30, rising to 74 at index 29 and halving
// its peak intensity at the last.
void Onda(GEPaleta* p) {
    if (!p || p->SetNumFilas(16) != 0) return;
    p->filtro = nullptr;
    int32_t n = p->numColores;
    for (int32_t i = 0; i < 16; i++) {
        p->CalculaFila(FormatoRGB565Efectos, 0.0f, 0.0f, 0.0f, i);
        float c = 1.0f - float(i) / 16.0f;
        float c2 = 1.0f - float(i + 1) / 16.0f;
        int32_t inicio = int32_t(float(n) * (1.0f - c * c));
        int32_t fin = int32_t(float(n) * (1.0f - c2 * c2));
        float intensidad = 0.3f * c;
        for (int32_t j = inicio; j < fin; j++) {
            float v = j == fin - 1 ? intensidad * 0.5f : intensidad * float(j - inicio + 1) / float(fin - inicio);
            float q = std::trunc(v * 255.0f);
            int32_t b = q < 0.0f ? 0 : q > 255.0f ? 255 : int32_t(q);
            // The factor 0x0841 copies the five-bit level into red, the upper five bits of green,
            // and blue.
            p->SetColor16(i, j, uint16_t((b >> 3) * 0x0841));
        }
    }
}

} // namespace

int CargaPaletasEfectos(const char* ruta) {
    g_PaletasEfectos.Libera();
    GELibreriaGrafica& lib = g_PaletasEfectos.biblioteca;
    int r = lib.Carga(ruta);
    if (r != 0) return r;
    lib.CalculaPaletas(FormatoRGB565);
    Rampa(lib.GetPaleta("Gray32"), 32, [](int32_t i, float f[3]) { f[0] = f[1] = f[2] = float(i + 1) / 64.0f; });
    Rampa(lib.GetPaleta("GrndDark72"), 16, [](int32_t i, float f[3]) { f[0] = f[1] = f[2] = float(i + 1) / 32.0f; });
    Rampa(lib.GetPaleta("Reddish32"), 32, [](int32_t i, float f[3]) {
        float b = float(i + 1) / 32.0f;
        // Red rises faster than the other channels: in row 15 b is 0.5 and red 0.75, while in the
        // last row all three reach 1.
        f[0] = 1.0f - (1.0f - b) * (1.0f - b);
        f[1] = f[2] = b;
    });
    Onda(lib.GetPaleta("Shock16"));
    Rampa(lib.GetPaleta("Flare16"), 16, [](int32_t i, float f[3]) {
        float b = float(i + 1) / 16.0f;
        f[0] = 1.0f - (1.0f - b) * (1.0f - b);
        f[1] = f[2] = b;
    });
    Rampa(lib.GetPaleta("LanzallamasPal"), 16,
          [](int32_t i, float f[3]) { f[0] = f[1] = f[2] = (float(i + 1) / 16.0f) * 0.5f; });
    g_PaletasEfectos.cargada = true;
    return 0;
}
