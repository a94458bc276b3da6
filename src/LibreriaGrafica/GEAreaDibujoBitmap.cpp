// The drawing area's image operations: plain, scaled and wave draws through the images' span
// writers, optionally masked by a graphic element, and captures of the area into images.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The palette row a writer gets. Rows shorter than 256 entries are handed on zero-padded, so
// that no index of an image reads past its palette. Null: no palette.
const uint16_t* FilaPaleta(const GEBitmap& im, GEPaleta* paleta, int32_t fila, uint16_t (&copia)[256]) {
    // A palette passed by the caller wins over the image's own; the image's is only the fallback.
    GEPaleta* p = paleta ? paleta : im.paleta;
    if (!p) return nullptr;
    const uint16_t* f = p->GetFila(fila);
    // A row of 256 or more colours is returned in place, without a copy. A null row is passed on
    // for the caller to judge.
    if (!f || p->numColores >= 256) return f;
    // The result now points into the caller's buffer, so that buffer must live as long as the row
    // is in use. With 16 colours, 32 bytes are copied and entries 16 to 255 read as 0.
    std::memset(copia, 0, sizeof copia);
    std::memcpy(copia, f, size_t(p->numColores) * 2);
    return copia;
}

bool Vacia(const GEBitmap* im) { return !im || im->ancho <= 0 || im->alto <= 0; }

// n samples at level nivel against the element's own level: true when they fit the row buffer.
bool CabeFila(int64_t n, int32_t nivel, const GEElementoGrafico& e) {
    // Each level of difference doubles or halves the sample count: 100 samples become 400 at d = 2
    // and 50 at d = -1. The clamp keeps the shift count valid, and above 20 a positive n counts as
    // too large outright, so the left shift cannot overflow.
    int64_t d = int64_t(nivel) - e.nivelResolucion;
    d = std::clamp<int64_t>(d, -40, 40);
    int64_t v = d >= 0 ? (d > 20 ? (n > 0 ? INT64_MAX : 0) : n << d) : n >> (-d);
    return v < TAMANO_BUFFER_FILA_ELEMENTO;
}

// A float to a 64-bit integer, truncated toward zero; false when out of range or not a number.
bool Entero(double v, int64_t& out) {
    // The test is written as a negated "inside the range" so that a NaN, which fails every
    // comparison, is refused too. On failure out keeps its old value, and callers that ignore the
    // result rely on having initialised it.
    if (!(v > -4.0e15 && v < 4.0e15)) return false;
    out = int64_t(v);
    return true;
}

// The wave offset of wave value t: 3 to 9 pixels.
int32_t OffsetOnda(double t) {
    // The two waves add up to between -3 and 3, so floor plus 6 gives 3 to 9. At t = 0 the sum is
    // 0.75, which floors to 0 and yields 6.
    int32_t o = int32_t(std::floor(2.25 * std::sin(0.032 * t) + 0.75 * std::cos(0.025 * t))) + 6;
    return o < 0 ? 0 : o;
}

// Geometry of a scaled draw, all 16.16: the integer rectangle, the step and the sub-pixel origin.
struct Escalado {
    int64_t x0, y0, w, h;
    // Source pixels per destination pixel, times 65536. The float form is kept beside the
    // truncated integer so that long clipped distances are not multiplied from an already rounded
    // step.
    float pasoF;
    int32_t paso;
    GERectangulo rect;
};

// Fills e for an image whose hot spot lands on (x, y). Returns false, with e partly written, when
// the scale is not positive or a value leaves its range. At scale 2 the step is 32768, half a
// source pixel per destination pixel.
bool CalculaEscalado(float x, float y, float escala, const GEBitmap& im, Escalado& e) {
    if (!(escala > 0.0f)) return false;
    const float inv = 1.0f / escala;
    e.pasoF = inv * 65536.0f;
    int64_t paso;
    // A huge scale truncates the step to 0, which would never advance through the source; a tiny
    // one gives a step that does not fit 32 bits. Both are refused.
    if (!Entero(e.pasoF, paso) || paso <= 0 || paso > INT32_MAX) return false;
    e.paso = int32_t(paso);
    if (!Entero(double((x - float(im.puntoX) * escala) * 65536.0f), e.x0) ||
        !Entero(double((y - float(im.puntoY) * escala) * 65536.0f), e.y0) ||
        !Entero(double(float(im.ancho) * escala * 65536.0f), e.w) ||
        !Entero(double(float(im.alto) * escala * 65536.0f), e.h))
        return false;
    // Both edges are floored and the size is their difference, so it depends on the sub-pixel
    // position. An image 5 wide at x = 10.5 and scale 1.5 runs from 10.5 to 18.0 and covers 8
    // pixels from column 10, not 7.
    int64_t rx = e.x0 >> 16, ry = e.y0 >> 16, rw = ((e.x0 + e.w) >> 16) - rx, rh = ((e.y0 + e.h) >> 16) - ry;
    if (rx < INT32_MIN || rx > INT32_MAX || ry < INT32_MIN || ry > INT32_MAX || rw > INT32_MAX || rh > INT32_MAX)
        return false;
    e.rect = {int32_t(rx), int32_t(ry), int32_t(rw), int32_t(rh)};
    return true;
}

// First source position (16.16) after cutting `corte` destination pixels, from a sub-pixel origin.
int64_t InicioFuente(int32_t corte, float pasoF, int32_t paso, int64_t origen) {
    // If the product is out of range, base stays 0.
    int64_t base = 0;
    Entero(double(float(corte) * pasoF), base);
    // Adds the distance from the sub-pixel origin to just before the far edge of its first pixel,
    // turned into source units. With a whole origin and step 65536 this gives 65535, still source
    // pixel 0; with origin fraction 32768 and step 32768 it gives 16383, a quarter of a source
    // pixel.
    return base + (((65535 - (origen & 0xFFFF)) * int64_t(paso)) >> 16);
}

// A draw position to whole pixels (floored); false when out of range or not a number.
bool PixelEntero(float px, float py, int32_t& ix, int32_t& iy) {
    // Flooring rather than truncating keeps positions left of or above zero consistent: -0.5
    // becomes -1, not 0.
    int64_t x, y;
    if (!Entero(std::floor(double(px)), x) || !Entero(std::floor(double(py)), y) || x < INT32_MIN || x > INT32_MAX ||
        y < INT32_MIN || y > INT32_MAX)
        return false;
    ix = int32_t(x);
    iy = int32_t(y);
    return true;
}

// Source samples a masked scaled row of "ancho" pixels reads.
int64_t MuestrasEscaladas(int32_t ancho, float escala) {
    // The extra step and the extra sample cover a row that starts part way into a source pixel.
    // Ten pixels at scale 2 give 5.5, rounded up to 6, plus 1: 7 samples.
    const float inv = 1.0f / escala;
    return int64_t(std::ceil(double(float(ancho) * inv + inv))) + 1;
}

// The writers store 16-bit pixels, so a surface of any other depth is refused before anything is
// locked.
bool Dibujable(const GEAreaDibujo& area, const GEBitmap* im) {
    return !Vacia(im) && area.superficie && area.superficie->GetBytesPorPixel() == 2;
}

// An image draw once clipped: the clip, the palette row (which may point into "copia") and the mask.
struct Dibujo {
    GERectangulo c;
    GEDesplazamiento d;
    // Backing store for a padded palette row. Because fila may point here, a copied Dibujo would
    // still refer to the first one's buffer; fill it in place and pass it by reference.
    uint16_t copia[256];
    const uint16_t* fila = nullptr;
    bool mascara = false;
};

// Clips rectangle r and picks the palette row; false when nothing can be drawn.
bool PreparaDibujo(const GEAreaDibujo& area, const GERectangulo& r, const GEBitmap& im, GEPaleta* paleta,
                   int32_t filaPaleta, GEElementoGrafico* elemento, Dibujo& p) {
    if (!area.Clip(p.c, p.d, r)) return false;
    p.fila = FilaPaleta(im, paleta, filaPaleta, p.copia);
    // A missing row is an error only for images that look their colours up in a palette.
    if (!p.fila && im.UsaPaleta()) return false;
    // An element that reports itself as not drawable counts as no mask, so the image is then drawn
    // whole rather than hidden.
    p.mascara = elemento && elemento->EsDibujable();
    return true;
}

// A scaled image draw once clipped: the scaling, the clipped draw and the first source column and
// row in 16.16.
struct DibujoEscalado {
    Escalado g;
    Dibujo p;
    int64_t S = 0, R = 0;
};

// False when nothing can be drawn.
bool PreparaEscalado(const GEAreaDibujo& area, float px, float py, float escala, const GEBitmap* im, GEPaleta* paleta,
                     int32_t filaPaleta, GEElementoGrafico* elemento, DibujoEscalado& de) {
    if (!Dibujable(area, im) || !CalculaEscalado(px, py, escala, *im, de.g) ||
        !PreparaDibujo(area, de.g.rect, *im, paleta, filaPaleta, elemento, de.p))
        return false;
    // The clipped columns and rows are skipped in source units, so a partly hidden image shows the
    // same pixels it would show when fully visible.
    de.S = InicioFuente(de.p.d.dx, de.g.pasoF, de.g.paso, de.g.x0);
    de.R = InicioFuente(de.p.d.dy, de.g.pasoF, de.g.paso, de.g.y0);
    // The writers take the start column as a 32-bit 16.16 value. R needs no such check because it
    // stays 64-bit and is shifted down to a row number before use.
    return de.S <= INT32_MAX;
}

GERectangulo RectImagen(int32_t px, int32_t py, const GEBitmap& im) {
    // Moves the image so that its hot spot falls on (px, py): with puntoX 8, a draw at 100 starts
    // at column 92.
    return {int32_t(int64_t(px) - im.puntoX), int32_t(int64_t(py) - im.puntoY), im.ancho, im.alto};
}

// The surface locked for a draw: the first pixel of clip rectangle c and the even row pitch.
struct Destino {
    GEDatosSuperficie* dat = nullptr;
    uint8_t* pixel = nullptr;
    int64_t pitch = 0;
};

// The lock's error; 0 with no pixel (and the surface unlocked again) when it has no pixels.
int BloqueaDestino(GESuperficie* s, const GERectangulo& c, Destino& d) {
    // Three outcomes: an error code with nothing to unlock, 0 with a null pixel and the lock
    // already released, or 0 with a pixel, where the caller must unlock d.dat. Callers therefore
    // test both the result and the pixel.
    int e = s->Lock(d.dat);
    if (e != 0) return e;
    if (!d.dat || !d.dat->pixels) {
        s->Unlock(d.dat);
        return 0;
    }
    // Clearing the low bit keeps every row start at a whole 16-bit pixel relative to the first.
    d.pitch = d.dat->pitch & ~1;
    // c is already in surface coordinates after Clip, so the area's own origin is not added again.
    d.pixel = d.dat->pixels + int64_t(c.y) * d.pitch + int64_t(c.x) * 2;
    return 0;
}

// The image's cached expansion through the draw's palette row, for the rows of one draw.
class ExpansionDibujo {
public:
    // Stores the expansion in the image itself, where it stays for the life of this object. An
    // image therefore serves one draw at a time.
    ExpansionDibujo(GEBitmap* im, const uint16_t* fila) : im_(im) {
        im_->ExpansionPaleta(fila, im_->expansion, im_->expansionClases);
    }
    ~ExpansionDibujo() {
        // The pointers belong to one palette row, so they are dropped when the draw ends and
        // cannot be taken for those of the next draw.
        im_->expansion = nullptr;
        im_->expansionClases = nullptr;
    }
    // A copy's destructor would clear the image's pointers while the first object's draw still
    // needs them.
    ExpansionDibujo(const ExpansionDibujo&) = delete;
    ExpansionDibujo& operator=(const ExpansionDibujo&) = delete;

private:
    GEBitmap* im_;
};

} // namespace

// The only non-zero result is a lock error; an empty clip, a missing palette or an absent writer
// all return 0 without drawing.
int GEAreaDibujo::DrawBitmap(int32_t px, int32_t py, GEBitmap* im, int32_t filaPaleta, GEPaleta* paleta,
                             ModoDibujo modo, int32_t alfa, GEElementoGrafico* elemento, int32_t nivel, float factor) {
    Dibujo p;
    if (!Dibujable(*this, im) || !PreparaDibujo(*this, RectImagen(px, py, *im), *im, paleta, filaPaleta, elemento, p))
        return 0;
    const GERectangulo& c = p.c;
    const GEDesplazamiento& d = p.d;
    const uint16_t* fila = p.fila;
    const bool mascara = p.mascara;
    // A mirrored draw starts where the mirrored writer expects; only run-length images in mode 1
    // have one, other images draw unmirrored.
    int32_t salto = d.dx;
    // A mirrored row skips the columns cut from the right instead of the left. For an image 100
    // wide with 10 cut at the left and 70 visible, the skip is 100 - 70 - 10 = 20.
    if (modo & DIBUJO_ESPEJO) salto = std::max(im->ancho - c.ancho - d.dx, 0);
    // The last two arguments select scaled and masked writers. Everything that can refuse the draw
    // is settled before the lock, so these early returns have nothing to release.
    FuncionSpan f = im->GetSpan(modo & (0xFu | DIBUJO_ESPEJO), alfa, 0, mascara ? 1 : 0);
    if (!f) return 0;
    Destino b;
    int e = BloqueaDestino(superficie, c, b);
    if (e != 0 || !b.pixel) return e;
    const int64_t pitch = b.pitch;
    uint8_t* destino = b.pixel;
    // Being declared after p, it is destroyed before p.copia, which fila may point into.
    ExpansionDibujo expansion(im, fila);
    if (!mascara) {
        // A block writer, when there is one, takes all rows in a single call, with first row and
        // row step in 16.16. Otherwise the span writer is called row by row.
        if (FuncionBloque fb = im->GetBloque(modo & (0xFu | DIBUJO_ESPEJO), alfa, 0, 0))
            fb(*im, int64_t(d.dy) << 16, int64_t(1) << 16, c.alto, destino, pitch, c.ancho, salto, 0, fila, nullptr);
        else
            for (int32_t r = 0; r < c.alto; r++, destino += pitch)
                f(*im, d.dy + r, reinterpret_cast<uint16_t*>(destino), c.ancho, salto, 0, fila, nullptr);
    } else if (CabeFila(c.ancho, nivel, *elemento)) {
        // Reached only if the mask row fits the buffer. When it does not, the image is left out
        // altogether instead of being drawn unmasked.
        if (FuncionBloque fb = im->GetBloque(modo & 0xF, alfa, 0, 1)) {
            // The mask starts at the same clipped row and column as the image and advances one row
            // per row, so the two stay aligned.
            const MascaraBloque m{elemento, int64_t(d.dy) << 16, int64_t(1) << 16, d.dx, c.ancho, nivel, factor};
            fb(*im, int64_t(d.dy) << 16, int64_t(1) << 16, c.alto, destino, pitch, c.ancho, salto, 0, fila, &m);
        } else {
            for (int32_t r = 0; r < c.alto; r++, destino += pitch) {
                // The level is used only for plain rows; a factor other than 1.0 goes through the
                // scaled reader, which takes the factor in its place.
                int res = factor == 1.0f
                              ? elemento->LeeFila(d.dy + r, d.dx, c.ancho, BufferFilaElemento, nivel)
                              : elemento->LeeFilaEscalada(d.dy + r, d.dx, c.ancho, BufferFilaElemento, factor);
                // A row whose mask cannot be read is skipped and the surface keeps its pixels
                // there, since the buffer would not hold that row's mask.
                if (res == 0)
                    f(*im, d.dy + r, reinterpret_cast<uint16_t*>(destino), c.ancho, salto, 0, fila, BufferFilaElemento);
            }
        }
    }
    superficie->Unlock(b.dat);
    return 0;
}

void GEAreaDibujo::DrawBitmapEscalado(float px, float py, float escala, GEBitmap* im, int32_t filaPaleta,
                                      GEPaleta* paleta, ModoDibujo modo, int32_t alfa, GEElementoGrafico* elemento,
                                      int32_t nivel, float factor) {
    DibujoEscalado de;
    if (!PreparaEscalado(*this, px, py, escala, im, paleta, filaPaleta, elemento, de)) return;
    const Escalado& g = de.g;
    const GERectangulo& c = de.p.c;
    const GEDesplazamiento& d = de.p.d;
    const uint16_t* fila = de.p.fila;
    const int64_t S = de.S;
    int64_t R = de.R;
    const bool mascara = de.p.mascara;
    // Just the low four mode bits are passed here, so the mirror flag that DrawBitmap honours does
    // not reach scaled writers.
    FuncionSpan f = im->GetSpan(modo & 0xF, alfa, 1, mascara ? 1 : 0);
    if (!f) return;
    Destino b;
    if (BloqueaDestino(superficie, c, b) != 0 || !b.pixel) return;
    const int64_t pitch = b.pitch;
    uint8_t* destino = b.pixel;
    ExpansionDibujo expansion(im, fila);
    if (!mascara) {
        if (FuncionBloque fb = im->GetBloque(modo & 0xF, alfa, 1, 0))
            fb(*im, R, g.paso, c.alto, destino, pitch, c.ancho, int32_t(S), g.paso, fila, nullptr);
        else
            for (int32_t r = 0; r < c.alto && (R >> 16) < im->alto; r++, destino += pitch, R += g.paso)
                f(*im, int32_t(R >> 16), reinterpret_cast<uint16_t*>(destino), c.ancho, int32_t(S), g.paso, fila,
                  nullptr);
    } else {
        const int64_t n = MuestrasEscaladas(c.ancho, escala);
        if (CabeFila(n, nivel, *elemento)) {
            // The element's own sampling of the same rows (factor 1.0: the image's rows).
            int64_t eS = S, eR = R, ePaso = g.paso;
            // The element is sampled on its own grid: origin and step are both multiplied by
            // factor. At scale 2 and factor 0.5 the image step is 32768 and the element step
            // 16384, so the mask advances half as fast as the image.
            if (factor != 1.0f) {
                int64_t ex0 = 0, ey0 = 0;
                Entero(double((px - float(im->puntoX) * escala) * factor * 65536.0f), ex0);
                Entero(double((py - float(im->puntoY) * escala) * factor * 65536.0f), ey0);
                const float ePasoF = g.pasoF * factor;
                Entero(double(ePasoF), ePaso);
                // The clamp makes the narrowing to 32 bits lossless. InicioFuente uses just the
                // fraction of ex0, as whole destination pixels are already counted in d.dx.
                eS = InicioFuente(d.dx, ePasoF, int32_t(std::clamp<int64_t>(ePaso, 0, INT32_MAX)), ex0);
                eR = InicioFuente(d.dy, ePasoF, int32_t(std::clamp<int64_t>(ePaso, 0, INT32_MAX)), ey0);
            }
            if (FuncionBloque fb = im->GetBloque(modo & 0xF, alfa, 1, 1)) {
                // The mask receives the whole source column and a count of n source samples, not
                // c.ancho: the scaled writer steps through the mask as it steps through the image.
                const MascaraBloque m =
                    factor == 1.0f ? MascaraBloque{elemento, R, g.paso, int32_t(S >> 16), int32_t(n), nivel, factor}
                                   : MascaraBloque{elemento, eR, ePaso, int32_t(eS >> 16), int32_t(n), nivel, factor};
                fb(*im, R, g.paso, c.alto, destino, pitch, c.ancho, int32_t(S), g.paso, fila, &m);
            } else {
                // The extra test on R stops the loop if rounding of the start and step carries the
                // last rows past the image's bottom.
                for (int32_t r = 0; r < c.alto && (R >> 16) < im->alto; r++, destino += pitch, R += g.paso) {
                    int res = factor == 1.0f ? elemento->LeeFila(int32_t(R >> 16), int32_t(S >> 16), int32_t(n),
                                                                 BufferFilaElemento, nivel)
                                             : elemento->LeeFilaEscalada(int32_t(eR >> 16), int32_t(eS >> 16),
                                                                         int32_t(n), BufferFilaElemento, factor);
                    // Advanced even when the row could not be read, so that later mask rows still
                    // match their image rows.
                    eR += ePaso;
                    if (res == 0)
                        f(*im, int32_t(R >> 16), reinterpret_cast<uint16_t*>(destino), c.ancho, int32_t(S), g.paso,
                          fila, BufferFilaElemento);
                }
            }
        }
    }
    superficie->Unlock(b.dat);
}

void GEAreaDibujo::DrawBitmapZoom(float px, float py, float escala, GEBitmap* im, int32_t filaPaleta, GEPaleta* paleta,
                                  ModoDibujo modo, int32_t alfa, GEElementoGrafico* elemento, int32_t nivel,
                                  float factor) {
    // Only exactly 1.0 takes the plain path. A scale of 0.9999 keeps the sub-pixel position and
    // goes through the scaled writers.
    if (escala == 1.0f) {
        int32_t ix, iy;
        if (!PixelEntero(px, py, ix, iy)) return;
        DrawBitmap(ix, iy, im, filaPaleta, paleta, modo, alfa, elemento, nivel, factor);
    } else {
        DrawBitmapEscalado(px, py, escala, im, filaPaleta, paleta, modo, alfa, elemento, nivel, factor);
    }
}

void GEAreaDibujo::DrawBitmap16(float px, float py, float escala, const GEBitmap* im, GERectangulo& out) const {
    // Cleared first, so an empty image or an unusable position or scale leaves a rectangle of size
    // 0.
    out = {};
    if (Vacia(im)) return;
    if (escala == 1.0f) {
        int64_t ix, iy;
        if (!Entero(std::floor(double(px)), ix) || !Entero(std::floor(double(py)), iy)) return;
        out = {int32_t(std::clamp<int64_t>(ix - im->puntoX, INT32_MIN, INT32_MAX)),
               int32_t(std::clamp<int64_t>(iy - im->puntoY, INT32_MIN, INT32_MAX)), im->ancho, im->alto};
        return;
    }
    Escalado g;
    // Uses the same calculation as the scaled draw, so the reported size includes its edge
    // rounding.
    if (CalculaEscalado(px, py, escala, *im, g)) out = g.rect;
}

// The last argument is accepted but not read: the wave draws take the element's plain rows at the
// given level.
void GEAreaDibujo::DrawBitmapZoomEx(float px, float py, float escala, float fase, uint16_t relleno, GEBitmap* im,
                                    int32_t filaPaleta, GEPaleta* paleta, ModoDibujo modo, int32_t alfa,
                                    GEElementoGrafico* elemento, int32_t nivel, float) {
    if (escala == 1.0f) {
        int32_t ix, iy;
        if (!PixelEntero(px, py, ix, iy)) return;
        DrawBitmapOnda(ix, iy, fase, relleno, im, filaPaleta, paleta, modo, alfa, elemento, nivel);
    } else {
        DrawBitmapOndaEscalado(px, py, escala, fase, relleno, im, filaPaleta, paleta, modo, alfa, elemento, nivel);
    }
}

void GEAreaDibujo::DrawBitmapOnda(int32_t px, int32_t py, float fase, uint16_t relleno, GEBitmap* im,
                                  int32_t filaPaleta, GEPaleta* paleta, ModoDibujo modo, int32_t alfa,
                                  GEElementoGrafico* elemento, int32_t nivel) {
    Dibujo p;
    if (!Dibujable(*this, im) || !PreparaDibujo(*this, RectImagen(px, py, *im), *im, paleta, filaPaleta, elemento, p))
        return;
    const GERectangulo& c = p.c;
    const GEDesplazamiento& d = p.d;
    const uint16_t* fila = p.fila;
    const bool mascara = p.mascara;
    // Each row has its own shift, so the wave draws use span writers only and never ask for a
    // block writer.
    FuncionSpan f = im->GetSpan(modo, alfa, 0, mascara ? 1 : 0);
    if (!f) return;
    // Checked before the lock, so a mask that is too wide also suppresses the fill at the left.
    if (mascara && !CabeFila(c.ancho, nivel, *elemento)) return;
    Destino b;
    if (BloqueaDestino(superficie, c, b) != 0 || !b.pixel) return;
    const int64_t pitch = b.pitch;
    uint8_t* base = b.pixel;
    ExpansionDibujo expansion(im, fila);
    // Image rows cut at the top still count, two units each, so the wave stays fixed to the image
    // while it is clipped. With 5 rows cut and phase 0 the first visible row starts at 10, as it
    // would unclipped.
    double t = double(fase) + 2.0 * d.dy;
    for (int32_t r = 0; r < c.alto; r++, base += pitch, t += 2.0) {
        auto* destino = reinterpret_cast<uint16_t*>(base);
        const int32_t o = OffsetOnda(t), imFila = d.dy + r;
        // The mask is aligned with the image columns the writer draws.
        int32_t col = d.dx - o, n = c.ancho;
        // With nothing cut at the left and an offset of 6, six pixels take the fill and image
        // column 0 follows. With 10 columns cut, the row starts at column 4 and needs no fill.
        if (col < 0) {
            // The limit matters for narrow clips: 4 visible pixels and an offset of 6 fill just 4
            // and leave n at 0. The fill is a plain store that neither the mask nor the mode
            // affects.
            const int32_t k = std::min(o, c.ancho);
            std::fill_n(destino, k, relleno);
            destino += k;
            n = c.ancho - k;
            col = d.dx;
        }
        if (n <= 0) continue;
        if (!mascara) {
            f(*im, imFila, destino, n, col, 0, fila, nullptr);
        } else if (elemento->LeeFila(imFila, col, n, BufferFilaElemento, nivel) == 0) {
            f(*im, imFila, destino, n, col, 0, fila, BufferFilaElemento);
        }
    }
    superficie->Unlock(b.dat);
}

void GEAreaDibujo::DrawBitmapOndaEscalado(float px, float py, float escala, float fase, uint16_t relleno, GEBitmap* im,
                                          int32_t filaPaleta, GEPaleta* paleta, ModoDibujo modo, int32_t alfa,
                                          GEElementoGrafico* elemento, int32_t nivel) {
    DibujoEscalado de;
    if (!PreparaEscalado(*this, px, py, escala, im, paleta, filaPaleta, elemento, de)) return;
    const Escalado& g = de.g;
    const GERectangulo& c = de.p.c;
    const uint16_t* fila = de.p.fila;
    const int64_t S = de.S;
    int64_t R = de.R;
    const bool mascara = de.p.mascara;
    FuncionSpan f = im->GetSpan(modo, alfa, 1, mascara ? 1 : 0);
    if (!f) return;
    // Sized for the full clip width. Rows that begin with fill draw fewer pixels, so the same
    // count covers them too.
    const int64_t n = MuestrasEscaladas(c.ancho, escala);
    if (mascara && !CabeFila(n, nivel, *elemento)) return;
    Destino b;
    if (BloqueaDestino(superficie, c, b) != 0 || !b.pixel) return;
    const int64_t pitch = b.pitch;
    uint8_t* base = b.pixel;
    ExpansionDibujo expansion(im, fila);
    // Two wave units per source row, as in the unscaled draw: at scale 2 the step is 32768 and dt
    // is 1, so two destination rows advance the wave by 2.
    const double dt = double(g.paso) / 32768.0;
    double t = double(fase) + double(R >> 16) * dt;
    for (int32_t r = 0; r < c.alto && (R >> 16) < im->alto; r++, base += pitch, R += g.paso, t += dt) {
        auto* destino = reinterpret_cast<uint16_t*>(base);
        const int32_t o = OffsetOnda(t), imFila = int32_t(R >> 16);
        int64_t inicio = S - int64_t(o) * 65536;
        int32_t cuenta = c.ancho;
        if (inicio < 0) {
            const int32_t k = std::min(o, c.ancho);
            std::fill_n(destino, k, relleno);
            destino += k;
            cuenta = c.ancho - k;
            // The image part begins at the unshifted source position, right after the filled
            // pixels.
            inicio = S;
        }
        if (cuenta <= 0) continue;
        if (!mascara) {
            f(*im, imFila, destino, cuenta, int32_t(inicio), g.paso, fila, nullptr);
        } else if (elemento->LeeFila(imFila, int32_t(inicio >> 16), int32_t(n), BufferFilaElemento, nivel) == 0) {
            f(*im, imFila, destino, cuenta, int32_t(inicio), g.paso, fila, BufferFilaElemento);
        }
    }
    superficie->Unlock(b.dat);
}

void GEAreaDibujo::CapturaBitmap(GEBitmapPlano* im) {
    // The area's rectangle is read below without Clip, so it must lie inside the surface.
    if (!im || !superficie || superficie->GetBytesPorPixel() != 2 || ancho <= 0 || alto <= 0) return;
    // An image of another size or depth is remade: the rows are copied as 16-bit pixels.
    if (Vacia(im) || im->ancho != ancho || im->alto != alto || !(im->tipo & GEBitmap::TIPO_16)) {
        if (im->Crea(ancho, alto, 16) != 0) return;
    }
    im->puntoX = im->puntoY = 0;
    GEDatosSuperficie* dat = nullptr;
    if (superficie->Lock(dat) != 0 || !dat || !dat->pixels) {
        if (dat) superficie->Unlock(dat);
        // Without pixels the image is released, so that old or unset contents are not taken for a
        // capture.
        im->Libera();
        return;
    }
    const int64_t pitch = dat->pitch & ~1;
    // Copied row by row because the surface's pitch may be wider than a row of the image.
    for (int32_t r = 0; r < alto; r++)
        std::memcpy(im->GetFila(r), dat->pixels + int64_t(y + r) * pitch + int64_t(x) * 2, size_t(ancho) * 2);
    superficie->Unlock(dat);
}

void GEAreaDibujo::CapturaRect(GEBitmapPlano* im, GERectangulo& r) {
    // r's size is output as well as input to the clip: it is overwritten before the other checks,
    // and an empty image makes it 0 by 0.
    r.ancho = Vacia(im) ? 0 : im->ancho;
    r.alto = Vacia(im) ? 0 : im->alto;
    // Unlike CapturaBitmap, this never remakes the image; one that is not 16-bit is left
    // untouched.
    if (Vacia(im) || !(im->tipo & GEBitmap::TIPO_16) || !superficie || superficie->GetBytesPorPixel() != 2) return;
    GERectangulo c;
    GEDesplazamiento d;
    if (!Clip(c, d, r)) return;
    GEDatosSuperficie* dat = nullptr;
    if (superficie->Lock(dat) != 0 || !dat || !dat->pixels) {
        if (dat) superficie->Unlock(dat);
        return;
    }
    const int64_t pitch = dat->pitch & ~1;
    // Clipped rows and columns keep their place in the image. If r starts 3 pixels left of the
    // area, d.dx is 3 and each row is written from byte 6; the parts outside the area keep their
    // previous pixels.
    for (int32_t f = 0; f < c.alto; f++)
        std::memcpy(im->GetFila(d.dy + f) + 2 * size_t(d.dx), dat->pixels + int64_t(c.y + f) * pitch + int64_t(c.x) * 2,
                    size_t(c.ancho) * 2);
    superficie->Unlock(dat);
}
