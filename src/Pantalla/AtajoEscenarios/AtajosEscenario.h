// The scenario shortcut file (.ATE): one 256 x 192 preview with a 256-colour palette per scenario
// of a mission, made from the artists' 8-bit BMP pictures; and the grid the shortcut window lays
// the previews out in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kAnchoAtajo = 256, kAltoAtajo = 192;
constexpr size_t kMaxTextoAtajo = 127;

struct AtajoEscenario {
    std::string nombre;          // the scene file's name without extension, or "EXTERIOR"
    std::string nombreEscenario; // the scenario's NOMBRE
    int32_t ancho = kAnchoAtajo, alto = kAltoAtajo;
    uint16_t paleta[256] = {};    // RGB 5:6:5
    std::vector<uint8_t> pixeles; // palette indices, top row first; empty for a scenario without one
};

// An 8-bit picture: palette indices, top row first.
struct ImagenBmp8 {
    int32_t ancho = 0, alto = 0;
    uint16_t paleta[256] = {};
    std::vector<uint8_t> pixeles;
};

// The picture in the bytes of a BMP file; false, and the white picture (256 x 192, every pixel
// index 0, entry 0 white), when the sizes, the stride, the palette or the rows do not fit.
bool LeeBmp8(const uint8_t* datos, size_t tamano, ImagenBmp8& imagen);
// The same from a file; a file that cannot be read gives the white picture.
ImagenBmp8 LeeBmp8(const char* ruta);
// The picture reduced to a preview, every pixel taken by the ratio of the larger side; the pixels
// outside it take the palette's darkest entry.
void ReduceAtajo(const ImagenBmp8& imagen, AtajoEscenario& atajo);

// The file: header 2, 256, 192, n, then n entries.
std::vector<uint8_t> SaveAte(const std::vector<AtajoEscenario>& atajos);
// Reads the entries into one per scenario name, in order: an entry whose scenario name is not
// the next scenario's is skipped. False, and nothing kept, when the header is wrong or an entry
// does not fit the bytes or holds a text over 127 characters; "n" is the file's entry count.
bool LoadAte(const uint8_t* datos, size_t tamano, const std::vector<std::string>& escenarios,
             std::vector<AtajoEscenario>& atajos, int32_t& n);

// The grid of previews reduced by f (1..8) in a window of that size.
struct RejillaAtajos {
    int32_t f = 1;
    int32_t anchoCelda = 0, altoCelda = 0;
    int32_t columnas = 0, filasVisibles = 0, filasTotales = 0;
    static RejillaAtajos Calcula(int32_t entradas, int32_t ancho, int32_t alto, int32_t f);
    // The entry under a window point with that first row; -1 for none.
    int32_t EntradaEn(int32_t x, int32_t y, int32_t primeraFila, int32_t entradas) const;
};
