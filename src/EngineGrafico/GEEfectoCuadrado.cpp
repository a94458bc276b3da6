// The circular lens effect.
#include "EngineGrafico/GEEfectoCuadrado.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Scales the arcsine's 0 to pi / 2 down to 0 to 1.
constexpr float kDosEntrePi = 0.63661975f;

// asin over [-1, 1]: rounding may carry the argument a hair past the rim.
float Arcoseno(float v) { return std::asin(std::clamp(v, -1.0f, 1.0f)); }

// Truncation toward zero, kept inside int32 whatever the factors.
int32_t Trunca(float v) { return int32_t(std::clamp(v, -1.0e6f, 1.0e6f)); }

// An entry is a pixel position in the d x d capture: for d = 99 and h = 49, a displacement of
// (-10, 5) gives 54 * 99 + 39 = 5385. The remainder keeps any displacement inside the capture.
// Entry 0 is also the value that the drawing code takes as outside the lens.
uint16_t Entrada(int32_t h, int32_t d, int32_t sx, int32_t sy) {
    const uint32_t ud = uint32_t(d);
    return uint16_t((uint32_t(h + sy) % ud) * ud + uint32_t(h + sx) % ud);
}

// The sub-pixel pattern of a table position.
float Patron(int32_t f, int32_t c) { return ((c & 1) ? 0.5f : 0.0f) + ((f & 1) ? 0.25f : 0.0f); }

// Every cell of the d x d index table from celda(f, c, dx, dy), (dx, dy) the cell less the centre.
template <class Tabla, class Celda> void RellenaTabla(Tabla& tabla, int32_t d, Celda celda) {
    const int32_t h = d >> 1;
    for (int32_t f = 0; f < d; ++f) {
        auto* destino = reinterpret_cast<uint16_t*>(tabla.GetFila(f));
        for (int32_t c = 0; c < d; ++c) destino[c] = celda(f, c, c - h, f - h);
    }
}

} // namespace

int GEEfectoCuadrado::Crea(int32_t tamano) {
    Libera();
    if (tamano < 0) return 1;
    const int32_t s = std::min(tamano, 255);
    // An odd side gives the lens a true centre cell: 100 becomes 101, 99 stays. The limit of 255
    // keeps the largest entry, 255 * 255 - 1 = 65024, within 16 bits.
    const int32_t d = s | 1;
    if (indices_.Crea(d, d, 16) != 0 || captura_.Crea(d, d, 16) != 0) {
        Libera();
        return 1;
    }
    indices_.puntoX = indices_.puntoY = s / 2;
    captura_.puntoX = captura_.puntoY = s / 2;
    return 0;
}

// The sprite made by GetBitmap belongs to this object. Setting it to null lets a later GetBitmap
// make one of the new size.
void GEEfectoCuadrado::Libera() {
    indices_.Libera();
    captura_.Libera();
    delete imagen_;
    imagen_ = nullptr;
}

void GEEfectoCuadrado::Genera(float a, float b) {
    const int32_t d = GetLado(), h = d >> 1;
    RellenaTabla(indices_, d, [&](int32_t f, int32_t c, int32_t dx, int32_t dy) -> uint16_t {
        // t is the distance from the centre, 1 at the rim; a side of 1 has h = 0 and must not
        // divide by it.
        const float t = h ? std::sqrt(float(dx * dx + dy * dy)) / float(h) : 0.0f;
        if (t > 1.0f) return 0;
        // o shrinks the displacement, so a value under 1 magnifies. With a = 1.2, b = 0.8 and h =
        // 49, the cell 20 columns right of the centre gets o = 0.573 and reads 12 columns from the
        // centre, the 0.75 of the pattern included.
        const float o = Arcoseno(b + (1.0f - b) * t) * kDosEntrePi / a;
        const float j = Patron(f, c);
        return Entrada(h, d, Trunca(float(dx) * o + j), Trunca(float(dy) * o + j));
    });
}

void GEEfectoCuadrado::Genera3(float a, float b, float k) {
    const int32_t d = GetLado(), h = d >> 1;
    RellenaTabla(indices_, d, [&](int32_t f, int32_t c, int32_t dx, int32_t dy) -> uint16_t {
        // Only the right half is stretched. With h = 37 and a = 0.9 the last column counts as 33,
        // so there the rows up to 16 from the centre still belong to the lens.
        const int32_t e = dx > 0 ? Trunca(float(dx) * a) : dx;
        const float t = h ? std::sqrt(float(e) * float(e) + float(dy * dy)) / float(h) : 0.0f;
        if (t > 1.0f) return 0;
        const float o = Arcoseno(k + (1.0f - k) * t) * kDosEntrePi / b;
        const float s = h ? float(c) / float(2 * h) : 0.0f;
        // Blends from the lens factor at the left column (s = 0) to 1 at the right column (s = 1),
        // where the displacement is kept unchanged.
        const float v = s + (1.0f - s) * o;
        const float j = Patron(f, c);
        return Entrada(h, d, Trunca(float(dx) * v + j), Trunca(float(dy) * v + j));
    });
}

// Averages the captured pixels named by four table cells: this one and those above, to the left
// and diagonal. So f and c must be at least 1. Channels are summed in place in 32 bits, and the
// masks drop the fractions after the division by 4.
uint16_t GEEfectoCuadrado::Media(int32_t f, int32_t c, bool rojo) {
    const auto* pix = reinterpret_cast<const uint16_t*>(captura_.datos);
    const uint16_t* arriba = GetFilaIndices(f - 1);
    const uint16_t* fila = GetFilaIndices(f);
    const uint16_t v[4] = {pix[arriba[c - 1]], pix[fila[c - 1]], pix[arriba[c]], pix[fila[c]]};
    uint32_t r = 0, g = 0, b = 0;
    for (uint16_t p : v) {
        r += p & 0xf800u;
        g += p & 0x07e0u;
        b += p & 0x001fu;
    }
    const uint16_t p = uint16_t(((r >> 2) & 0xf800u) | ((g >> 2) & 0x07e0u) | ((b >> 2) & 0x001fu));
    // Clearing the lowest bit of each channel stops it from spilling into its neighbour in the
    // halving. The result is the mean with a dark red: white becomes 0xB3EF.
    return rojo ? uint16_t(((p & 0xf7deu) + 0x7000u) >> 1) : p;
}

// The centres are GetLado() - 1 apart, so the two squares share one column: for a side of 99 they
// span x - 98 to x and x to x + 98. The second lens captures after the first has been drawn.
void GEEfectoCuadrado::DrawDoble(GEAreaDibujo& area, int32_t x, int32_t y) {
    const int32_t m = GetLado() / 2;
    DrawEfecto(area, x - m, y, false, false);
    DrawEfecto(area, x + m, y, false, true);
}

void GEEfectoCuadrado::DrawEfecto(GEAreaDibujo& area, int32_t x, int32_t y, bool rojo, bool espejo) {
    const int32_t d = GetLado();
    if (d == 0 || !area.superficie) return;
    const GERectangulo cuadro{x - d / 2, y - d / 2, d, d};
    GERectangulo vis;
    GEDesplazamiento desp;
    if (!area.Clip(vis, desp, cuadro)) return;
    GERectangulo r = cuadro;
    area.CapturaRect(&captura_, r);
    auto* pix = reinterpret_cast<uint16_t*>(captura_.datos);
    // Each captured row is reversed here and the pixels are written from right to left below. With
    // the whole square visible the picture comes out the right way round and only the lens shape
    // is mirrored.
    if (espejo)
        for (int32_t f = 0; f < d; ++f) std::reverse(pix + size_t(f) * d, pix + size_t(f + 1) * d);
    // Rim cells have neighbours with entry 0, and Media reads this pixel for them, so it tints the
    // rim black or red.
    pix[0] = rojo ? 0xf800 : 0x0000;

    GEDatosSuperficie* dat = nullptr;
    if (area.superficie->Lock(dat) != 0 || !dat || !dat->pixels || dat->bytesPorPixel != 2) {
        if (dat) area.superficie->Unlock(dat);
        return;
    }
    // Row and column 0 of the visible part are left out because Media looks one cell up and left.
    // desp turns visible positions into table positions when the square is clipped.
    for (int32_t f = 1; f < vis.alto; ++f) {
        const int32_t ft = desp.dy + f;
        const uint16_t* t = GetFilaIndices(ft);
        auto* destino = reinterpret_cast<uint16_t*>(dat->pixels + int64_t(vis.y + f) * dat->pitch) + vis.x;
        for (int32_t c = 1; c < vis.ancho; ++c) {
            const int32_t ct = desp.dx + c;
            // Leaving these pixels alone gives the square its round outline.
            if (t[ct] == 0) continue;
            const uint16_t p = Media(ft, ct, rojo);
            if (espejo && !rojo)
                destino[vis.ancho - c] = p;
            else
                destino[c] = p;
        }
    }
    area.superficie->Unlock(dat);
}

// Made on the first request and kept until Libera; the caller must not delete it.
GEBitmapRLE16* GEEfectoCuadrado::GetBitmap() {
    if (imagen_) return imagen_;
    const int32_t d = GetLado();
    if (d == 0) return nullptr;
    auto* im = new (std::nothrow) GEBitmapRLE16;
    if (!im) return nullptr;
    if (im->Crea(d, d, TamanoCodificado(d)) != 0) {
        delete im;
        return nullptr;
    }
    im->puntoX = im->puntoY = d >> 1;
    imagen_ = im;
    return imagen_;
}

void GEEfectoCuadrado::GeneraBitmap(GEAreaDibujo& area, int32_t x, int32_t y, bool rojo) {
    const int32_t d = GetLado();
    if (d == 0) return;
    const GERectangulo cuadro{x - d / 2, y - d / 2, d, d};
    GERectangulo vis;
    GEDesplazamiento desp;
    if (!area.Clip(vis, desp, cuadro)) return;
    // Whatever the capture does not cover then reads as 0, not as pixels of an earlier capture.
    std::memset(captura_.datos, 0, size_t(d) * size_t(d) * 2);
    GERectangulo r = cuadro;
    area.CapturaRect(&captura_, r);
    GEBitmapRLE16* im = GetBitmap();
    if (!im) return;
    std::vector<uint16_t> fila(size_t(d), 0);
    int32_t offset = 0;
    for (int32_t f = 0; f < d; ++f) {
        std::fill(fila.begin(), fila.end(), uint16_t(0));
        if (f >= 1) {
            const uint16_t* t = GetFilaIndices(f);
            for (int32_t c = 1; c < d; ++c) fila[size_t(c)] = t[c] ? Media(f, c, rojo) : uint16_t(0);
        }
        im->SetOffsetFila(f, uint32_t(offset));
        CodificaFila(im->datos, fila.data(), offset, d);
    }
}

// Cycles through skip, edge, opaque and edge, with the edge counts always 0. A pixel of value 0
// counts as transparent, even if it came from a black average. For the row 0 7 7 0 0 the bytes are
// 1, 0, 2, 7, 0, 7, 0, 0, 2.
void GEEfectoCuadrado::CodificaFila(uint8_t* buffer, const uint16_t* pixeles, int32_t& offset, int32_t d) {
    int32_t i = 0;
    uint32_t clase = 0;
    while (i < d) {
        if (clase == 0 || clase == 2) {
            const bool opaco = clase == 2;
            int32_t n = 0;
            while (i + n < d && n < 255 && (pixeles[i + n] != 0) == opaco) ++n;
            buffer[offset++] = uint8_t(n);
            if (opaco) {
                for (int32_t k = 0; k < n; ++k) {
                    buffer[offset++] = uint8_t(pixeles[i + k] & 0xff);
                    buffer[offset++] = uint8_t(pixeles[i + k] >> 8);
                }
            }
            i += n;
        } else {
            buffer[offset++] = 0;
        }
        clase = (clase + 1) & 3u;
    }
}

// Crea must come before the tables are generated, since they are written into the image it
// allocates.
int GEEfectosLente::Init() {
    if (cursor.Crea(99) != 0 || prismatico.Crea(75) != 0) return 1;
    cursor.Genera(1.2f, 0.8f);
    prismatico.Genera3(0.9f, 1.1f, 0.8f);
    return 0;
}
