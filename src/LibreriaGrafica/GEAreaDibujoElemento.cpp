// Element drawing and the area fade of the drawing area: the coverage of a graphic element filled
// with one colour through the mask span renderers, at an integer position or scaled.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEEstadoSpan.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <cmath>
#include <cstdint>

namespace {

inline uint16_t* Pixel(uint8_t* base, int32_t pitch, int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(base + int64_t(y) * pitch + int64_t(x) * 2);
}

// Truncated toward zero; false when the value is not a number or does not fit 32 bits.
inline bool Trunca(float v, int64_t& out) {
    // The test is negated so that a NaN, for which both comparisons are false, is rejected too;
    // without it the cast would be undefined.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return false;
    out = int64_t(v);
    return true;
}

// The row buffer holds the samples: n at the element's own level, finer levels multiply them.
inline bool CabeFila(const GEElementoGrafico& el, int64_t n) {
    if (n < 0) return false;
    int32_t d = el.nivelResolucion < 0 ? -el.nivelResolucion : 0;
    // Level -2 makes 5 samples take 20 bytes. Past 12 levels only an empty row is accepted, which
    // also keeps the shift small.
    if (d > 12) return n == 0;
    return (n << d) < TAMANO_BUFFER_FILA_ELEMENTO;
}

// The mask renderer that draws where the element's sample is set; null for modes without one.
inline FuncionRenderSpan RenderMascara(ModoDibujo modo) {
    int32_t m = IndiceModoSpan(modo);
    return m < 0 ? nullptr : TablaSpanMascara[size_t(ModosSpan + m)];
}

} // namespace

void GEAreaDibujo::DrawPoligono(float px, float py, float escala, const int32_t* tamano, uint32_t color,
                                GEElementoGrafico* elemento, ModoDibujo modo) {
    // A NaN scale also differs from 1 and is turned away by the scaled form. That form hands
    // exactly 1 back here, and the two opposite tests keep the calls from looping.
    if (escala != 1.0f) {
        DrawPoligonoEscalado(px, py, escala, tamano, color, elemento, modo);
        return;
    }
    int64_t ix = 0, iy = 0;
    // Floor before truncation keeps negative positions right: -0.5 goes to pixel -1, not 0.
    if (!Trunca(std::floor(px), ix) || !Trunca(std::floor(py), iy)) return;
    DrawPoligonoEntero(int32_t(ix), int32_t(iy), tamano, color, elemento, modo);
}

void GEAreaDibujo::DrawPoligonoEntero(int32_t px, int32_t py, const int32_t* tamano, uint32_t color,
                                      GEElementoGrafico* elemento, ModoDibujo modo) {
    if (!superficie || !elemento || !tamano || !elemento->EsDibujable()) return;
    GERectangulo c;
    GEDesplazamiento cut;
    if (!Clip(c, cut, {px, py, tamano[0], tamano[1]})) return;
    GEEstadoSpan& e = EstadoSpan;
    // The 16-bit colour fills both halves of the word: 0xF800 becomes 0xF800F800.
    e.color = (color & 0xFFFFu) * 0x10001u;
    e.dz = 0x10000;
    FuncionRenderSpan render = RenderMascara(modo);
    if (!render) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    if (CabeFila(*elemento, c.ancho)) {
        for (int32_t fila = 0; fila < c.alto; ++fila) {
            // The renderer takes no arguments and works from EstadoSpan, so its inputs are set
            // again on each row, whatever the last one left in them.
            e.z = 0;
            e.nPixeles = c.ancho;
            e.pMascara = BufferFilaElemento;
            e.pDestino = Pixel(base, pitch, c.x, c.y + fila);
            if (elemento->LeeFila(cut.dy + fila, cut.dx, c.ancho, BufferFilaElemento, 0) == 0) render();
        }
    }
    Desbloquea();
}

void GEAreaDibujo::DrawPoligonoEscalado(float px, float py, float escala, const int32_t* tamano, uint32_t color,
                                        GEElementoGrafico* elemento, ModoDibujo modo) {
    if (escala == 1.0f) {
        DrawPoligono(px, py, escala, tamano, color, elemento, modo);
        return;
    }
    if (!superficie || !elemento || !tamano || !elemento->EsDibujable()) return;
    // A scale that is not a positive number would step the mask backwards or without end.
    if (!(escala > 0.0f) || !std::isfinite(escala)) return;
    float inv = 1.0f / escala;
    float inv16 = inv * 65536.0f;
    int64_t X = 0, Y = 0, AW = 0, AH = 0, paso = 0;
    if (!Trunca(px * 65536.0f, X) || !Trunca(py * 65536.0f, Y) || !Trunca(float(tamano[0]) * escala * 65536.0f, AW) ||
        !Trunca(float(tamano[1]) * escala * 65536.0f, AH) || !Trunca(inv16, paso))
        return;
    int64_t izq = X >> 16, arr = Y >> 16;
    // Both edges are floored in 16.16, so the width depends on the fraction: px 10.5, 3 samples
    // and scale 1.5 span 10.5 to 15.0, giving columns 10 to 14 and an = 5.
    int64_t an = ((X + AW) >> 16) - izq, al = ((Y + AH) >> 16) - arr;
    if (an > INT32_MAX || al > INT32_MAX) return;
    GERectangulo c;
    GEDesplazamiento cut;
    if (!Clip(c, cut, {int32_t(izq), int32_t(arr), int32_t(an), int32_t(al)})) return;
    int64_t sxCorte = 0, syCorte = 0;
    if (!Trunca(float(cut.dx) * inv16, sxCorte) || !Trunca(float(cut.dy) * inv16, syCorte)) return;
    // The mask is sampled at the last 16.16 step inside each pixel, which keeps this offset from
    // being negative. At px 10.5 and scale 2, paso is 32768 and the offset is (32767 * 32768) >>
    // 16 = 16383, about a quarter sample.
    int64_t sx = sxCorte + (((0xFFFF - (X & 0xFFFF)) * paso) >> 16);
    int64_t sy = syCorte + (((0xFFFF - (Y & 0xFFFF)) * paso) >> 16);
    if (sx > INT32_MAX) return;
    GEEstadoSpan& e = EstadoSpan;
    e.dz = int32_t(paso);
    e.color = (color & 0xFFFFu) * 0x10001u;
    FuncionRenderSpan render = RenderMascara(modo);
    if (!render) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    int64_t muestras = 0;
    // One pixel and one sample more than the width cover the starting fraction: 5 pixels at scale
    // 2 read ceil(6 * 0.5) + 1 = 4 samples.
    if (Trunca(std::ceil(float(c.ancho + 1) * inv), muestras) && CabeFila(*elemento, muestras + 1)) {
        int32_t n = int32_t(muestras + 1);
        for (int32_t fila = 0; fila < c.alto; ++fila, sy += paso) {
            // Only the fraction goes to the renderer; the whole part is the first column asked of
            // LeeFila, so byte 0 is that sample.
            e.z = int32_t(sx & 0xFFFF);
            e.pMascara = BufferFilaElemento;
            e.nPixeles = c.ancho;
            e.pDestino = Pixel(base, pitch, c.x, c.y + fila);
            if (elemento->LeeFila(int32_t(sy >> 16), int32_t(sx >> 16), n, BufferFilaElemento, 0) == 0) render();
        }
    }
    Desbloquea();
}

int32_t GEAreaDibujo::Atenua(float factor, uint32_t color) {
    if (!superficie) return -1;
    GEDatosSuperficie* d = nullptr;
    int32_t r = superficie->Lock(d);
    if (r != 0) return r;
    int64_t a = 0;
    // Factor 0.5 gives 16 of 32 and 2.0 is held at 32 below; a NaN gives 0.
    if (!Trunca(factor * 32.0f, a)) a = 0;
    SetAlfaSpan(int32_t(a < 0 ? 0 : a > 32 ? 32 : a));
    if (d && d->pixels && d->bytesPorPixel == 2) {
        uint16_t c = uint16_t(color);
        for (int32_t fila = 0; fila < alto; ++fila) {
            uint16_t* p = Pixel(d->pixels, d->pitch, x, y + fila);
            for (int32_t i = 0; i < ancho; ++i) p[i] = MezclaRGB565(p[i], c);
        }
    }
    // Reached also when the pixels are not 2 bytes wide and nothing was faded, so a successful
    // Lock is still paired.
    return superficie->Unlock(d);
}
