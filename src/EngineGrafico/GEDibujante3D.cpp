// The 3D drawer's work images, packing them into run-length sprites, and the 16-bit blends.
#include "EngineGrafico/GEDibujante3D.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "LibreriaGrafica/PixelesRGB565.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// Packings whose worst case fits here need no allocation: 70 rows of 200 pixels take 808 x 70 =
// 56560 bytes, while 72 rows take 58176 and go to the heap. All drawers share these buffers, so
// two packings must not overlap.
constexpr size_t kFilasEstaticas = 256;
constexpr size_t kBytesEstaticos = 57792;

uint32_t g_filasEstaticas[kFilasEstaticas];
uint8_t g_codigoEstatico[kBytesEstaticos];

// Truncates, so 0.99 gives 31 and only a factor of 1 or more reaches 32. The blends reject results
// outside 0 to 32.
int32_t Alfa(float factor) { return int32_t(factor * 32.0f); }

// Red and blue are weighted in one multiplication because the gap left by green holds the carry of
// blue; green goes apart. The weights add up to 32, hence the shift by 5. White over black with a
// = 16 gives 0x7BEF. An a outside 0 to 32 would wrap the unsigned weights.
uint16_t MezclaAlfa(uint16_t s, uint16_t d, int32_t a) {
    const uint32_t ua = uint32_t(a), ia = uint32_t(32 - a);
    const uint32_t rb = (((s & 0xF81Fu) * ua + (d & 0xF81Fu) * ia) >> 5) & 0xF81Fu;
    const uint32_t g = (((s & 0x07E0u) * ua + (d & 0x07E0u) * ia) >> 5) & 0x07E0u;
    return uint16_t(rb | g);
}

uint16_t* Pixeles16(GEBitmapPlano& b) { return reinterpret_cast<uint16_t*>(b.datos); }

bool FilasCompatibles(const GEBitmap* fuente, const GEBitmapPlano* destino, int32_t bytesFuente) {
    return fuente && destino && destino->datos && destino->GetBytesPixel() == 2 &&
           fuente->GetBytesPixel() == bytesFuente && fuente->ancho == destino->ancho && fuente->alto == destino->alto;
}

} // namespace

GEBitmapPlano& GetBitmapColorEngine() {
    static GEBitmapPlano b;
    return b;
}

GEBitmapPlano& GetBitmapZEngine() {
    static GEBitmapPlano b;
    return b;
}

// If the depth image cannot be made the colour image is released too, so a colour image is not
// left without its depth partner.
int CreaBitmapsEngine() {
    GEBitmapPlano& c = GetBitmapColorEngine();
    GEBitmapPlano& z = GetBitmapZEngine();
    c.Libera();
    z.Libera();
    const int32_t w = int32_t(GEDibujante3D::kAnchoMax), h = int32_t(GEDibujante3D::kAltoMax);
    if (int r = c.Crea(w, h, 16); r != 0) return r;
    if (int r = z.Crea(w, h, 32); r != 0) {
        c.Libera();
        return r;
    }
    // Packing tells drawn pixels from empty ones by these values, so both images must be clean
    // before the first drawing. CreaBitmap later restores just the part it used.
    std::fill_n(Pixeles16(c), size_t(w) * size_t(h), GEDibujante3D::kVacio);
    std::fill_n(reinterpret_cast<uint32_t*>(z.datos), size_t(w) * size_t(h), GEDibujante3D::kProfVacia);
    return 0;
}

void LiberaBitmapsEngine2() {
    GetBitmapColorEngine().Libera();
    GetBitmapZEngine().Libera();
}

// Only records the sizes, and allocates nothing. The work images are then used with ancho as their
// pitch, not 512, so a drawing fills their first ancho x alto pixels without gaps. The origin is
// left as it was; Encuadra sets it.
int GEDibujante3D::Init(uint32_t w, uint32_t h, bool profundidad) {
    if (w > kAnchoMax || h > kAltoMax) {
        listo = false;
        return 1;
    }
    ancho = w;
    alto = h;
    modoProfundidad = profundidad;
    listo = true;
    return 0;
}

// Rounds the box outward and adds the border. For x from 10.3 to 20.6 the width is 21 - 10 = 11,
// ancho is 13 and origenX is -9, so screen column 10 lands in column 1 and column 20 in column 11.
// An empty or NaN box returns before anything is changed, listo included; a box that is too large
// clears listo.
int GEDibujante3D::Encuadra(const float minimo[3], const float maximo[3], bool profundidad) {
    const float x0 = std::floor(minimo[0]), y0 = std::floor(minimo[1]);
    const float fw = std::ceil(maximo[0]) - x0, fh = std::ceil(maximo[1]) - y0;
    // NaN boxes fail here too.
    if (!(fw > 0.0f && fh > 0.0f)) return 1;
    // Too large, or too far for the origin's 32 bits.
    if (!(fw <= float(kAnchoMax - 2) && fh <= float(kAltoMax - 2)) || !(std::fabs(x0) < 1e9f && std::fabs(y0) < 1e9f)) {
        listo = false;
        return 1;
    }
    if (Init(uint32_t(fw) + 2, uint32_t(fh) + 2, profundidad) != 0) return 1;
    origenX = 1 - int32_t(x0);
    origenY = 1 - int32_t(y0);
    GEBitmapPlano& c = GetBitmapColorEngine();
    c.puntoX = origenX;
    c.puntoY = origenY;
    return 0;
}

// Gives a base to be indexed with screen coordinates: point (x, y) is at y * ancho + x from it.
// The base itself may fall outside the image, so only points of the framed box may be addressed.
// With ancho 13 and origin (-9, -4) the base is at -61, and point (10, 5) lands at index 14, which
// is row 1, column 1.
uint16_t* GEDibujante3D::GetDestino() const {
    GEBitmapPlano& c = GetBitmapColorEngine();
    if (!listo || !c.datos) return nullptr;
    return Pixeles16(c) + (int64_t(origenY) * int64_t(ancho) + origenX);
}

uint32_t* GEDibujante3D::GetZBuffer() const {
    GEBitmapPlano& z = GetBitmapZEngine();
    if (!listo || !z.datos) return nullptr;
    return reinterpret_cast<uint32_t*>(z.datos) + (int64_t(origenY) * int64_t(ancho) + origenX);
}

// Classes of row y, columns 1 .. w - 2 (index x - 1): 0 empty, 1-4 edge, 5-8 opaque.
void GEDibujante3D::EmpaquetaColor(uint32_t y, uint8_t* clases, uint16_t* colores) const {
    // The one-pixel border lets the neighbour reads go without bounds checks, so y must stay
    // within 1 to alto - 2.
    const uint16_t* p = Pixeles16(GetBitmapColorEngine());
    const size_t w = ancho;
    for (size_t x = 1; x + 1 < w; x++) {
        const size_t i = y * w + x;
        const uint16_t c = p[i];
        colores[x - 1] = c;
        if (c == kVacio) {
            clases[x - 1] = 0;
        } else if (c == kMarcaSilueta) {
            // The mark counts as a drawn neighbour for the pixels around it, but is itself always
            // an edge pixel, whatever surrounds it.
            colores[x - 1] = colorSilueta;
            clases[x - 1] = 1;
        } else {
            const size_t a = i - w, b = i + w;
            // The class is the number of drawn neighbours. The corner of a filled rectangle has 3
            // and becomes edge, a pixel along its side has 5 and stays opaque, and a lone pixel
            // has 0 and is dropped.
            clases[x - 1] =
                uint8_t((p[a - 1] != kVacio) + (p[a] != kVacio) + (p[a + 1] != kVacio) + (p[i - 1] != kVacio) +
                        (p[i + 1] != kVacio) + (p[b - 1] != kVacio) + (p[b] != kVacio) + (p[b + 1] != kVacio));
        }
    }
}

// Here the depth word decides: low 16 bits all set mean empty, and bits 23 to 30 are compared with
// umbral. Colours are copied as they are, without replacing the silhouette mark.
void GEDibujante3D::EmpaquetaProfundidad(uint32_t y, int32_t umbral, uint8_t* clases, uint16_t* colores) const {
    const uint16_t* p = Pixeles16(GetBitmapColorEngine());
    const uint32_t* z = reinterpret_cast<const uint32_t*>(GetBitmapZEngine().datos);
    const size_t w = ancho;
    auto Lleno = [z](size_t k) { return (z[k] & 0xFFFFu) != 0xFFFFu; };
    for (size_t x = 1; x + 1 < w; x++) {
        const size_t i = y * w + x;
        colores[x - 1] = p[i];
        if (!Lleno(i)) {
            clases[x - 1] = 0;
        } else if (int32_t((z[i] >> 23) & 0xFFu) <= umbral) {
            clases[x - 1] = 1;
        } else {
            const size_t a = i - w, b = i + w;
            clases[x - 1] = uint8_t(Lleno(a - 1) + Lleno(a) + Lleno(a + 1) + Lleno(i - 1) + Lleno(i + 1) +
                                    Lleno(b - 1) + Lleno(b) + Lleno(b + 1));
        }
    }
}

namespace {

// Codes one row of n pixels as groups (skip, edge, opaque, edge); the bytes written.
size_t CodificaFila(const uint8_t* clases, const uint16_t* colores, size_t n, uint8_t* out) {
    // Tramo moves x over at most 255 pixels of one class and returns how many it took; Copia
    // writes that count and the colours. For classes 0 0 3 8 8 2 the row is skip 2, edge 1, opaque
    // 2, edge 1, which makes 12 bytes.
    size_t x = 0, o = 0;
    auto Tramo = [&](auto esClase) {
        const size_t inicio = x;
        while (x < n && x - inicio < 255 && esClase(clases[x])) x++;
        return x - inicio;
    };
    auto Copia = [&](size_t desde, size_t k) {
        out[o++] = uint8_t(k);
        // Counts are single bytes, so colours can start at odd addresses and must be copied as
        // bytes.
        std::memcpy(out + o, colores + desde, k * 2);
        o += k * 2;
    };
    // Each class belongs to one of the runs, so every turn consumes a pixel and the loop ends. A
    // run over 255 goes on in the next group after zero counts. All four counts are written even
    // if the row ends early, because MezclaBitmapRLE16 reads three runs after each skip.
    while (x < n) {
        out[o++] = uint8_t(Tramo([](uint8_t c) { return c == 0; }));
        size_t d = x;
        size_t k = Tramo([](uint8_t c) { return c >= 1 && c <= 4; });
        Copia(d, k);
        d = x;
        k = Tramo([](uint8_t c) { return c >= 5; });
        Copia(d, k);
        d = x;
        k = Tramo([](uint8_t c) { return c >= 1 && c <= 4; });
        Copia(d, k);
    }
    return o;
}

} // namespace

void GEDibujante3D::PonImagen(GEBitmapRLE16* imagen, int32_t w, int32_t h, int32_t x, int32_t y, const uint32_t* tabla,
                              const uint8_t* codigo, size_t largo) {
    // Each attempt is judged by bloque as well as by its result. Nothing is returned, so a null
    // bloque is the sign that no memory was had.
    const int32_t ib = int32_t(largo);
    if (imagen->Recrea(w, h, ib) != 0 || !imagen->bloque) {
        if (imagen->CreaPool(w, h, ib) != 0 || !imagen->bloque) imagen->Crea(w, h, ib);
    }
    if (imagen->bloque) {
        imagen->puntoX = x;
        imagen->puntoY = y;
        for (int32_t f = 0; f < h; f++) imagen->SetOffsetFila(f, tabla[f]);
        if (largo) std::memcpy(imagen->datos, codigo, largo);
    }
}

// Repeats what CreaBitmap did with the packing: an unmade one leaves the image untouched, an empty
// one releases it, and a full one fills it again.
int GEDibujante3D::PonPaquete(const GEPaquete3D& paquete, GEBitmapRLE16* imagen) {
    if (!paquete.hecho || !imagen) return 0;
    if (paquete.vacio) {
        imagen->Libera();
        return 0;
    }
    PonImagen(imagen, paquete.ancho, paquete.alto, paquete.puntoX, paquete.puntoY, paquete.filas.data(),
              paquete.codigo.data(), paquete.codigo.size());
    return 1;
}

int GEDibujante3D::CreaBitmap(GEBitmapRLE16* imagen, int32_t, int32_t umbral, GEPaquete3D* copia) {
    // Cleared first, so every early return below leaves the copy marked as not made.
    if (copia) copia->hecho = false;
    GEBitmapPlano& color = GetBitmapColorEngine();
    if (!listo || !imagen || !color.datos) return 0;
    if (modoProfundidad && !GetBitmapZEngine().datos) return 0;
    const uint32_t w = ancho, h = alto;
    // Below 3 x 3 nothing remains inside the border. The copy records this as made and empty, so
    // PonPaquete releases its image in the same way.
    if (w < 3 || h < 3) {
        imagen->Libera();
        if (copia) copia->hecho = copia->vacio = true;
        return 0;
    }
    const size_t filas = h - 2, n = w - 2;
    // Each group holds at least one pixel, so a row of n pixels codes in at most 4 n + 6 bytes
    // (alternating opaque and edge pixels cost 8 bytes per pair).
    const size_t bytes = (4 * n + 8) * filas;
    uint32_t* tabla = g_filasEstaticas;
    uint8_t* codigo = g_codigoEstatico;
    std::unique_ptr<uint32_t[]> tablaHeap;
    std::unique_ptr<uint8_t[]> codigoHeap;
    if (filas > kFilasEstaticas || bytes > kBytesEstaticos) {
        tablaHeap.reset(new (std::nothrow) uint32_t[filas]);
        codigoHeap.reset(new (std::nothrow) uint8_t[bytes]);
        if (!tablaHeap || !codigoHeap) return 0;
        tabla = tablaHeap.get();
        codigo = codigoHeap.get();
    }
    uint8_t clases[kAnchoMax];
    uint16_t colores[kAnchoMax];
    size_t largo = 0;
    for (uint32_t y = 1; y + 1 < h; y++) {
        // The offset of a row is the length coded before it, so it must be stored before
        // CodificaFila adds to largo.
        tabla[y - 1] = uint32_t(largo);
        if (modoProfundidad) {
            EmpaquetaProfundidad(y, umbral, clases, colores);
        } else {
            EmpaquetaColor(y, clases, colores);
        }
        largo += CodificaFila(clases, colores, n, codigo + largo);
    }
    const int32_t iw = int32_t(n), ih = int32_t(filas);
    // The border is not packed: work column 1 becomes image column 0, so the hot spot moves by
    // one. An origenX of -9 gives -10, and screen column 10 falls in column 0.
    PonImagen(imagen, iw, ih, origenX - 1, origenY - 1, tabla, codigo, largo);
    if (copia) {
        copia->hecho = true;
        copia->vacio = false;
        copia->ancho = iw;
        copia->alto = ih;
        copia->puntoX = origenX - 1;
        copia->puntoY = origenY - 1;
        copia->filas.assign(tabla, tabla + filas);
        copia->codigo.assign(codigo, codigo + largo);
    }
    // The next drawing may use another pitch, so any pixel left here would turn up elsewhere in
    // it. With ancho as pitch the used part is the first w x h pixels, 260 for 13 x 20.
    const size_t usados = size_t(w) * size_t(h);
    std::fill_n(Pixeles16(color), usados, kVacio);
    if (modoProfundidad) std::fill_n(reinterpret_cast<uint32_t*>(GetBitmapZEngine().datos), usados, kProfVacia);
    return 1;
}

int MezclaBitmaps(GEBitmapPlano* fuente, GEBitmapPlano* destino, uint16_t color, float factor) {
    const int32_t a = Alfa(factor);
    // The weights are stored before the checks, so they change even when the call returns 1.
    SetAlfaSpan(a);
    if (!fuente || !destino || !fuente->datos || fuente->GetBytesPixel() != 2 || a < 0 || a > 32) return 1;
    if (!destino->datos && destino->Crea(fuente->ancho, fuente->alto, 16) != 0) return 1;
    if (destino->ancho != fuente->ancho || destino->alto != fuente->alto || destino->GetBytesPixel() != 2) return 1;
    const uint16_t* s = Pixeles16(*fuente);
    uint16_t* d = Pixeles16(*destino);
    const size_t n = size_t(fuente->ancho) * size_t(fuente->alto);
    // Each pixel is read before the same position is written, so destino may be fuente itself. A
    // factor of 0.25 gives a = 8: 8 parts of colour to 24 of source.
    for (size_t i = 0; i < n; i++) d[i] = MezclaAlfa(color, s[i], a);
    return 0;
}

int MezclaBitmapImagenes(GEBitmapPlano* a, GEBitmapPlano* b, GEBitmapPlano* destino, float factor) {
    const int32_t al = Alfa(factor);
    SetAlfaSpan(al);
    // Unlike MezclaBitmaps, destino must already have its pixels; it may be one of the two
    // sources.
    if (!a || !b || !destino || !a->datos || !b->datos || !destino->datos || al < 0 || al > 32) return 1;
    for (GEBitmapPlano* i : {a, b, destino})
        if (i->ancho != a->ancho || i->alto != a->alto || i->GetBytesPixel() != 2) return 1;
    const uint16_t *pa = Pixeles16(*a), *pb = Pixeles16(*b);
    uint16_t* d = Pixeles16(*destino);
    const size_t n = size_t(a->ancho) * size_t(a->alto);
    for (size_t i = 0; i < n; i++) d[i] = MezclaAlfa(pb[i], pa[i], al);
    return 0;
}

int MezclaBitmapRLE16(GEBitmapRLE16* fuente, GEBitmapPlano* overlay, GEBitmapRLE16* destino, float factor) {
    const int32_t a = Alfa(factor);
    SetAlfaSpan(a);
    if (!fuente || !overlay || !destino || !fuente->bloque || !overlay->datos || a < 0 || a > 32) return 1;
    // The overlay is read row after row with the source's width as its pitch.
    if (overlay->ancho != fuente->ancho || overlay->alto < fuente->alto || overlay->GetBytesPixel() != 2) return 1;
    // The loop below advances by the counts it reads and has no bounds of its own, so the rows are
    // checked before anything is copied or blended.
    if (!fuente->ValidaFilas()) return 1;
    // Blending changes colours but not counts, so the row table and the coded rows are copied
    // whole and then edited in place. When destino is the source, the source itself is changed.
    if (destino != fuente) {
        if (destino->Crea(fuente->ancho, fuente->alto, fuente->tamano) != 0) return 1;
        destino->puntoX = fuente->puntoX;
        destino->puntoY = fuente->puntoY;
        std::memcpy(destino->bloque, fuente->bloque, 4 * size_t(fuente->alto));
        std::memcpy(destino->datos, fuente->datos, size_t(fuente->tamano));
    }
    const uint16_t* ov = Pixeles16(*overlay);
    for (int32_t y = 0; y < destino->alto; y++) {
        uint8_t* p = destino->datos + destino->GetOffsetFila(y);
        const uint16_t* fila = ov + size_t(y) * size_t(destino->ancho);
        int32_t x = 0;
        while (x < destino->ancho) {
            x += *p++;
            // After the skip come the edge, opaque and edge runs, all blended alike; x keeps the
            // overlay column in step with the coded pixel.
            for (int k = 0; k < 3; k++) {
                const int32_t c = *p++;
                for (int32_t j = 0; j < c; j++, x++, p += 2) {
                    uint16_t d = 0;
                    std::memcpy(&d, p, 2);
                    d = MezclaAlfa(fila[x], d, a);
                    std::memcpy(p, &d, 2);
                }
            }
        }
    }
    return 0;
}

int ConvierteBitmap8a16(GEBitmap* fuente, GEBitmapPlano* destino) {
    if (!FilasCompatibles(fuente, destino, 1) || !fuente->paleta) return 1;
    const uint16_t* colores = fuente->paleta->GetFila(0);
    // An index byte can be anything up to 255, so a shorter palette would be read past its end.
    if (!colores || fuente->paleta->numColores < 256) return 1;
    std::vector<uint8_t> indices(size_t(fuente->ancho));
    for (int32_t y = 0; y < fuente->alto; y++) {
        fuente->LeeFila(indices.data(), y, 0, fuente->ancho);
        auto* d = reinterpret_cast<uint16_t*>(destino->GetFila(y));
        for (int32_t x = 0; x < fuente->ancho; x++) d[x] = colores[indices[size_t(x)]];
    }
    return 0;
}

int CopiaFilasBitmap(GEBitmap* fuente, GEBitmapPlano* destino) {
    if (!FilasCompatibles(fuente, destino, 2)) return 1;
    for (int32_t y = 0; y < fuente->alto; y++) fuente->LeeFila(destino->GetFila(y), y, 0, fuente->ancho);
    return 0;
}
