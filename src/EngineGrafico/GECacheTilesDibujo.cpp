// The tile cache's drawing: 1:1 or magnified, opaque or 50% blended, from decoded tiles or
// decoding the blocks while drawing, into a drawing area or a 16-bit buffer.
#include "EngineGrafico/GECacheTiles.h"

#include "EngineGrafico/GEFondoGuardado.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "LibreriaGrafica/PromedioRGB565.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Bound for converted coordinates. Near 1e12 a 64-bit integer still has ample room for the sums
// made later, such as adding a width; read as 16.16 it is about 15 million level pixels.
constexpr float kLimite = 1.0e12f;

// Truncation toward zero and floor, kept within 64 bits for any float.
int64_t Trunca(float v) {
    // Written as a negated comparison so that NaN, which compares false with everything, also ends
    // here: converting NaN or an out-of-range float to an integer is undefined.
    if (!(v > -kLimite)) return -int64_t(kLimite);
    if (v > kLimite) return int64_t(kLimite);
    return int64_t(v);
}
// Floor matters left of or above the picture: -0.25 gives -1 here, where truncation would give 0
// and fold an outside pixel onto the picture's first one.
int64_t Suelo(float v) { return Trunca(std::floor(v)); }

// With no options object the decoded path is the default.
bool OpcionDescomprimido() { return !g_Opciones || g_Opciones->yuvDescomprimido; }

// Whether block (r, c) of a tile holds picture data.
bool BloquePresente(const uint8_t* tile, int32_t r, int32_t c) { return (tile[r] & (0x80 >> c)) != 0; }

// A tile starts with 8 mask bytes, one per row of blocks, followed by fixed slots. A slot's place
// doesn't depend on the mask: block (1, 2) is slot 10 whether or not the earlier blocks are
// present.
const uint8_t* Bloque(const uint8_t* tile, int32_t r, int32_t c) { return tile + 8 + (r * 8 + c) * kTamanoBloqueTile; }

// The surface of an area locked for one drawing.
class BloqueoArea {
public:
    // Construction may fail quietly, so Bloqueada() must be checked before Pixel() or Pitch(),
    // which dereference datos_.
    explicit BloqueoArea(GEAreaDibujo* a) : area_(a) {
        GESuperficie* s = a->superficie;
        // The depth test comes first so that a surface that isn't 16-bit is never locked; a
        // nonzero result from Lock counts as failure.
        if (s->GetBytesPorPixel() != 2 || s->Lock(datos_) != 0) return;
        // The lock succeeded but gave no pixels. It has to be released here, because the
        // destructor unlocks only when bloqueada_ is set.
        if (!datos_ || !datos_->pixels) {
            s->Unlock(datos_);
            return;
        }
        bloqueada_ = true;
    }
    ~BloqueoArea() {
        if (bloqueada_) area_->superficie->Unlock(datos_);
    }
    bool Bloqueada() const { return bloqueada_; }
    uint16_t* Pixel(int32_t x, int32_t y) const {
        // The surface's pitch counts bytes, so the column is doubled; the ptrdiff_t casts keep the
        // row product from overflowing 32 bits.
        return reinterpret_cast<uint16_t*>(datos_->pixels + ptrdiff_t(y) * datos_->pitch + ptrdiff_t(x) * 2);
    }
    // Converts the pitch to 16-bit pixels, the unit the drawing cores step by.
    int32_t Pitch() const { return datos_->pitch / 2; }

private:
    GEAreaDibujo* area_;
    GEDatosSuperficie* datos_ = nullptr;
    bool bloqueada_ = false;
};

bool AreaUsable(GEAreaDibujo* a) { return a && a->superficie && a->superficie->IsInicializada(); }

// Clips "r" to the area and draws with pinta(locked surface, clipped rectangle, offset). True when
// nothing is left to draw, false when the surface cannot be locked.
template <class F> bool DibujaRecortado(GEAreaDibujo* area, const GERectangulo& r, F&& pinta) {
    GERectangulo c;
    GEDesplazamiento d;
    // Clipping comes before locking, so a picture entirely off the area costs no lock and counts
    // as success.
    if (r.ancho <= 0 || r.alto <= 0 || !area->Clip(c, d, r)) return true;
    BloqueoArea b(area);
    if (!b.Bloqueada()) return false;
    // "b" outlives the call, so the surface stays locked while pinta writes and is unlocked on
    // return, whatever the result.
    return pinta(b, c, d);
}

} // namespace

// Null when there is no loader, no scene (negative id) or the scene's colours are not created. The
// decoded paths can still draw tiles that already have an image; the compressed ones give up.
const uint16_t* GECacheTiles::Tabla(int conjunto) {
    GEColoresYCbCr* c = cargador && fuente[0] >= 0 ? cargador->GetColores(fuente[0]) : nullptr;
    return c && c->IsCreado() ? c->GetTabla(conjunto) : nullptr;
}

void GECacheTiles::PonClaveDibujo(std::vector<uint8_t>& k, int conjunto) const {
    // The count first: a tile that arrives after it is read is a change for the next key.
    PonClave(k, EstadoTile::Cambios().load(std::memory_order_acquire));
    const GEColoresYCbCr* c = cargador && fuente[0] >= 0 ? cargador->GetColores(fuente[0]) : nullptr;
    const uint16_t* tabla = c && c->IsCreado() ? c->GetTabla(conjunto) : nullptr;
    const uintptr_t punteros[3] = {reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(cargador),
                                   reinterpret_cast<uintptr_t>(tabla)};
    PonClave(k, punteros);
    // The serial goes in beside the table's address, since an equal address alone doesn't show
    // that the contents are the same. Zero stands for no colours.
    PonClave(k, c ? c->GetSerie() : 0);
    PonClave(k, version);
    // The decompression option belongs here because it selects between decoded and compressed
    // drawing. A draw on a valid cache sets peticiones, so a key built before the first one can
    // differ from the next.
    const uint8_t banderas[4] = {valido, dinamico, peticiones, uint8_t(OpcionDescomprimido() ? 1 : 0)};
    PonClave(k, banderas);
    const float escalas[5] = {razon, razonInversa, escalaNivel, escalaNivelInversa, escalaPedida};
    PonClave(k, escalas);
    // The visible tile range is included because FueraDeVista refuses requests by it, so moving
    // the view can change the result even when no tile changes.
    const int32_t enteros[13] = {anchoNivel,  altoNivel,   columnas,  filas,     numBloques, visibles[0], visibles[1],
                                 visibles[2], visibles[3], fuente[0], fuente[1], fuente[2],  conjunto};
    PonClave(k, enteros);
}

// Sets dibujo from the mask and, when there is something to draw and a colour table, builds the
// 64x64 image. Without a table dibujo is still updated but imagen is left as it was.
void GECacheTiles::DescomprimeTile(const uint16_t* tabla, RegistroTile* r) {
    if (!r) return;
    r->dibujo = 0;
    if (!r->datos) return;
    // One set bit in any of the 8 mask bytes is enough to make the tile drawable.
    for (int k = 0; k < 8; k++) r->dibujo |= r->datos[k] != 0;
    if (!r->dibujo || !tabla) return;
    // A failed allocation leaves imagen null, and the decoded drawing loops then skip the tile
    // instead of failing.
    r->imagen.reset(new (std::nothrow) uint16_t[64 * 64]);
    if (!r->imagen) return;
    // Goes through all 64 blocks whatever the mask says, because the new array is uninitialised.
    // Destination rows are 64 pixels, or 128 bytes, apart: block (1, 2) starts at 512 + 16 = pixel
    // 528.
    for (int32_t f = 0; f < 8; f++)
        for (int32_t c = 0; c < 8; c++)
            DecodificaBloqueTile(tabla, r->imagen.get() + f * 8 * 64 + c * 8, 128, Bloque(r->datos, f, c));
}

// "d" turns coordinates into tile indices: 6 for level pixels (64 per tile), 22 for 16.16 units
// (16 fraction bits more). Callers pass exclusive ends, so the test leans towards drawing: a span
// 64..128 gives tiles 1 to 2 and counts as touching column 2.
bool GECacheTiles::FueraDeVista(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int d) const {
    return !((x0 >> d) <= visibles[2] && (y0 >> d) <= visibles[3] && (x1 >> d) >= visibles[0] &&
             (y1 >> d) >= visibles[1]);
}

bool GECacheTiles::FilaTiles(int32_t fila, int32_t primera, int32_t ultima) {
    if (ultima < primera) return false;
    // Entry i belongs to column primera + i. The buffer is shared by the drawing cores and
    // refilled for each tile row, so its pointers are good only until the next call.
    filaTiles.resize(size_t(ultima - primera + 1));
    return GetFilaTiles(filaTiles.data(), fila, primera, ultima);
}

// ---- 1:1 ----

bool GECacheTiles::Recorta(const uint16_t* buf, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h,
                           RecorteNormal& r) const {
    if (!valido || !buf || pitch == 0 || w <= 0 || h <= 0) return false;
    if (FueraDeVista(x0, y0, x0 + w, y0 + h, 6)) return false;
    // Clips to the level while the caller keeps the unclipped x0 for buffer offsets. With x0 =
    // -10, w = 100 and a level 80 wide, the span is 0..80 and lands at buffer columns 10 to 89;
    // the rest is not written.
    r.sx0 = std::max<int64_t>(x0, 0), r.sx1 = std::min<int64_t>(x0 + w, anchoNivel);
    r.sy0 = std::max<int64_t>(y0, 0), r.sy1 = std::min<int64_t>(y0 + h, altoNivel);
    if (r.sx0 >= r.sx1 || r.sy0 >= r.sy1) return false;
    // The span's end is exclusive, hence the -1: an end of 128 stops at column 1, not 2.
    r.tc0 = int32_t(r.sx0 >> 6), r.tc1 = std::min(int32_t((r.sx1 - 1) >> 6), columnas - 1);
    return true;
}

bool GECacheTiles::Normal(uint16_t* buf, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h, int conjunto,
                          Modo modo) {
    RecorteNormal rc;
    if (!Recorta(buf, pitch, x0, y0, w, h, rc)) return false;
    const int64_t sx0 = rc.sx0, sx1 = rc.sx1, sy0 = rc.sy0, sy1 = rc.sy1;
    const int32_t tc0 = rc.tc0, tc1 = rc.tc1;
    const uint16_t* tabla = Tabla(conjunto);
    for (int32_t tr = int32_t(sy0 >> 6); tr <= int32_t((sy1 - 1) >> 6); tr++) {
        FilaTiles(tr, tc0, tc1);
        // The part of this tile row inside the request; the same is done per column below, so
        // border tiles are copied partially.
        int64_t ry0 = std::max<int64_t>(sy0, tr * 64), ry1 = std::min<int64_t>(sy1, tr * 64 + 64);
        for (int32_t tc = tc0; tc <= tc1; tc++) {
            RegistroTile* t = filaTiles[size_t(tc - tc0)];
            int64_t rx0 = std::max<int64_t>(sx0, tc * 64), rx1 = std::min<int64_t>(sx1, tc * 64 + 64);
            // Tiles are decoded on demand by the first draw that needs them, and the image stays
            // in the record for later draws.
            if (t && t->datos && !t->imagen && tabla) {
                DescomprimeTile(tabla, t);
                // Decoding may have changed dibujo and imagen, and drawing keys rely on version to
                // notice that.
                version++;
            }
            // A record with nothing to show leaves the buffer as it was, unlike a null record,
            // which is painted black below.
            if (t && (!t->dibujo || !t->imagen)) continue;
            size_t n = size_t(rx1 - rx0);
            for (int64_t y = ry0; y < ry1; y++) {
                uint16_t* d = buf + ptrdiff_t(y - y0) * pitch + ptrdiff_t(rx0 - x0);
                if (!t) {
                    std::memset(d, 0, n * 2);
                    continue;
                }
                // The low 6 bits give the position inside the tile: level pixel (70, 130) is in
                // tile column 1, row 2, at index 2 * 64 + 6 = 134.
                const uint16_t* s = t->imagen.get() + (y & 63) * 64 + (rx0 & 63);
                if (modo == COPIA)
                    std::memcpy(d, s, n * 2);
                else
                    PromedioFilaRGB565(d, s, int32_t(n));
            }
        }
    }
    return true;
}

// Works in 8x8 blocks and stores no decoded image in the tile, so repeated draws decode again and
// version doesn't change.
bool GECacheTiles::NormalComprimido(uint16_t* buf, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h,
                                    int conjunto, Modo modo, bool negroNulos) {
    RecorteNormal rc;
    if (!Recorta(buf, pitch, x0, y0, w, h, rc)) return false;
    const int64_t sx0 = rc.sx0, sx1 = rc.sx1, sy0 = rc.sy0, sy1 = rc.sy1;
    const int32_t tc0 = rc.tc0, tc1 = rc.tc1;
    const uint16_t* tabla = Tabla(conjunto);
    if (!tabla) return false;
    int32_t filaActual = -1;
    uint16_t temporal[64];
    for (int64_t br = sy0 >> 3; br <= (sy1 - 1) >> 3; br++) {
        // Eight block rows share one tile row, so the records are fetched once per tile row.
        if (int32_t(br >> 3) != filaActual) {
            filaActual = int32_t(br >> 3);
            FilaTiles(filaActual, tc0, tc1);
        }
        int64_t by0 = std::max<int64_t>(sy0, br * 8), by1 = std::min<int64_t>(sy1, br * 8 + 8);
        for (int64_t bc = sx0 >> 3; bc <= (sx1 - 1) >> 3; bc++) {
            int32_t tc = int32_t(bc >> 3);
            if (tc > tc1) break;
            RegistroTile* t = filaTiles[size_t(tc - tc0)];
            int64_t bx0 = std::max<int64_t>(sx0, bc * 8), bx1 = std::min<int64_t>(sx1, bc * 8 + 8);
            size_t n = size_t(bx1 - bx0);
            uint16_t* d = buf + ptrdiff_t(by0 - y0) * pitch + ptrdiff_t(bx0 - x0);
            if (!t) {
                // The caller decides what a null record looks like: black for the opaque buffer
                // drawing, background untouched for the blended area drawing.
                if (negroNulos)
                    for (int64_t y = by0; y < by1; y++, d += pitch) std::memset(d, 0, n * 2);
                continue;
            }
            int32_t r = int32_t(br & 7), c = int32_t(bc & 7);
            // A block absent from the mask leaves the destination as it was.
            if (!t->dibujo || !t->datos || !BloquePresente(t->datos, r, c)) continue;
            const uint8_t* bloque = Bloque(t->datos, r, c);
            // A whole opaque block is decoded straight into the buffer. The decoder takes its
            // pitch in bytes, hence the doubling.
            if (modo == COPIA && n == 8 && by1 - by0 == 8) {
                DecodificaBloqueTile(tabla, d, pitch * 2, bloque);
                continue;
            }
            // Blocks cut by the border go through a temporary so that nothing is written outside
            // the request, and blended ones because the averaging needs the decoded source beside
            // the old pixels.
            DecodificaBloqueTile(tabla, temporal, 16, bloque);
            for (int64_t y = by0; y < by1; y++, d += pitch) {
                // Skips the clipped part of the block: a span starting at level pixel 13 enters
                // block 1 at column 5 and copies up to 3 pixels.
                const uint16_t* s = temporal + (y & 7) * 8 + (bx0 & 7);
                if (modo == COPIA)
                    std::memcpy(d, s, n * 2);
                else
                    PromedioFilaRGB565(d, s, int32_t(n));
            }
        }
    }
    return true;
}

// ---- magnified ----

namespace {

// The stepping of a magnified request after clipping to the picture.
struct Paso {
    int64_t s = 0;          // level 16.16 step per buffer pixel
    int64_t x = 0, y = 0;   // start after the clamp at 0
    int32_t i0 = 0, j0 = 0; // buffer columns and rows skipped
    int32_t columnas = 0, filas = 0;
};

bool CalculaPaso(float razon, float razonInversa, int64_t x0, int64_t y0, int32_t w, int32_t h, int32_t anchoNivel,
                 int32_t altoNivel, int64_t& xe, int64_t& ye, Paso& p) {
    if (razon <= 0.0f) return false;
    // At razon 2, with razonInversa 0.5, the step is 32768: half a level pixel per buffer pixel.
    float sp = razonInversa * 65536.0f;
    p.s = Trunca(sp);
    // Cuenta divides by the step, so a step that truncates to zero has to be refused here.
    if (p.s <= 0) return false;
    // Exclusive end of the sampled span, held to the level's right edge; the same is done for the
    // rows.
    xe = std::min<int64_t>(x0 + Trunca(sp * float(w)), int64_t(anchoNivel) << 16);
    ye = std::min<int64_t>(y0 + Trunca(sp * float(h)), int64_t(altoNivel) << 16);
    p.x = x0;
    p.y = y0;
    if (x0 < 0) {
        // Turns the part left of the picture into buffer columns to skip: 10 level pixels at razon
        // 2 skip 20. The cap at w keeps the remaining count from going negative.
        p.i0 = int32_t(std::min<int64_t>(Trunca(razon * float(-x0)) >> 16, w));
        p.x = 0;
    }
    if (y0 < 0) {
        p.j0 = int32_t(std::min<int64_t>(Trunca(razon * float(-y0)) >> 16, h));
        p.y = 0;
    }
    return true;
}

void Cuenta(Paso& p, int32_t w, int32_t h, int64_t xe, int64_t ye) {
    // Rounds up, to count the samples that fall before xe: a span of 163840 with step 50000 gives
    // 4, at 0, 50000, 100000 and 150000. The buffer columns left after the skip limit it.
    p.columnas = xe > p.x ? int32_t(std::min<int64_t>(w - p.i0, (xe - p.x + p.s - 1) / p.s)) : 0;
    p.filas = ye > p.y ? int32_t(std::min<int64_t>(h - p.j0, (ye - p.y + p.s - 1) / p.s)) : 0;
}

} // namespace

bool GECacheTiles::Zoom(uint16_t* buf, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h, int conjunto,
                        Modo modo) {
    if (!valido || !buf || pitch == 0 || w <= 0 || h <= 0) return false;
    int64_t xe = 0, ye = 0;
    Paso p;
    if (!CalculaPaso(razon, razonInversa, x0, y0, w, h, anchoNivel, altoNivel, xe, ye, p)) return false;
    if (FueraDeVista(x0, y0, xe, ye, 22)) return false;
    // Decoded tiles are sampled from whole level pixels.
    p.x &= ~int64_t(0xFFFF);
    // Dropping the start's fraction changes which pixels repeat: from 3.75 at half steps the
    // samples are 3, 3, 4, 4 instead of 3, 4, 4, 5. It must precede Cuenta, which counts from this
    // start.
    p.y &= ~int64_t(0xFFFF);
    Cuenta(p, w, h, xe, ye);
    if (p.columnas <= 0 || p.filas <= 0) return false;
    const uint16_t* tabla = Tabla(conjunto);
    int32_t tc0 = int32_t(p.x >> 22);
    int32_t tc1 = std::min(int32_t((p.x + int64_t(p.columnas - 1) * p.s) >> 22), columnas - 1);
    int32_t filaActual = -1;
    for (int32_t j = 0; j < p.filas; j++) {
        int64_t sy = (p.y + int64_t(j) * p.s) >> 16;
        if (sy >= altoNivel) break;
        // When magnified, many buffer rows fall in one tile row, so fetching and decoding happen
        // only on a change of tile row and the pixel loop just reads images.
        if (int32_t(sy >> 6) != filaActual) {
            filaActual = int32_t(sy >> 6);
            FilaTiles(filaActual, tc0, tc1);
            for (RegistroTile* t : filaTiles)
                if (t && t->datos && !t->imagen && tabla) {
                    DescomprimeTile(tabla, t);
                    version++;
                }
        }
        uint16_t* d = buf + ptrdiff_t(p.j0 + j) * pitch + p.i0;
        int64_t sxf = p.x;
        for (int32_t i = 0; i < p.columnas; i++, sxf += p.s) {
            int32_t sx = int32_t(sxf >> 16), tc = sx >> 6;
            if (tc > tc1) break;
            const RegistroTile* t = filaTiles[size_t(tc - tc0)];
            // Here a null record also leaves the buffer untouched, where the 1:1 drawing paints it
            // black.
            if (!t || !t->dibujo || !t->imagen) continue;
            uint16_t v = t->imagen[(sy & 63) * 64 + (sx & 63)];
            d[i] = modo == COPIA ? v : PromedioRGB565(d[i], v);
        }
    }
    return true;
}

bool GECacheTiles::ZoomComprimido(uint16_t* buf, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h,
                                  int conjunto, Modo modo) {
    if (!valido || !buf || pitch == 0 || w <= 0 || h <= 0) return false;
    int64_t xe = 0, ye = 0;
    Paso p;
    if (!CalculaPaso(razon, razonInversa, x0, y0, w, h, anchoNivel, altoNivel, xe, ye, p)) return false;
    if (FueraDeVista(x0, y0, xe, ye, 22)) return false;
    Cuenta(p, w, h, xe, ye);
    if (p.columnas <= 0 || p.filas <= 0) return false;
    const uint16_t* tabla = Tabla(conjunto);
    if (!tabla) return false;
    // The strip: 8 decoded source rows over the sampled block columns, sized from the request.
    int32_t bx0 = int32_t(p.x >> 19), bx1 = int32_t((p.x + int64_t(p.columnas - 1) * p.s) >> 19);
    // Row length of the strip, in whole blocks: sampling level pixels 20 to 45 uses blocks 2 to 5,
    // so 32 pixels per row and 256 in all.
    anchoTira = (bx1 - bx0 + 1) * 8;
    if (tira.size() < size_t(anchoTira) * 8) tira.resize(size_t(anchoTira) * 8);
    int32_t tc0 = bx0 >> 3, tc1 = std::min(bx1 >> 3, columnas - 1);
    int32_t filaTile = -1, filaBloques = -1;
    int64_t syPrevia = -1;
    const uint16_t* previa = nullptr;
    const int64_t base = int64_t(bx0) << 19;
    for (int32_t j = 0; j < p.filas; j++) {
        int64_t sy = (p.y + int64_t(j) * p.s) >> 16;
        if (sy >= altoNivel) break;
        // The strip holds one row of blocks and is refilled only when the sampled row enters
        // another one.
        if (int32_t(sy >> 3) != filaBloques) {
            filaBloques = int32_t(sy >> 3);
            if ((filaBloques >> 3) != filaTile) {
                filaTile = filaBloques >> 3;
                FilaTiles(filaTile, tc0, tc1);
            }
            for (int32_t bc = bx0; bc <= bx1; bc++) {
                int32_t tc = bc >> 3;
                if (tc > tc1) break;
                const RegistroTile* t = filaTiles[size_t(tc - tc0)];
                uint16_t* d = tira.data() + (bc - bx0) * 8;
                if (!t) {
                    for (int32_t y = 0; y < 8; y++) std::memset(d + y * anchoTira, 0, 16);
                    continue;
                }
                int32_t r = filaBloques & 7, c = bc & 7;
                if (!t->dibujo || !t->datos || !BloquePresente(t->datos, r, c)) continue;
                DecodificaBloqueTile(tabla, d, anchoTira * 2, Bloque(t->datos, r, c));
            }
        }
        uint16_t* d = buf + ptrdiff_t(p.j0 + j) * pitch + p.i0;
        // A repeated source row gives the same opaque pixels, so the row above is copied. Blending
        // can't do this, since each row mixes with its own background.
        if (modo == COPIA && sy == syPrevia && previa) {
            std::memmove(d, previa, size_t(p.columnas) * 2);
        } else {
            const uint16_t* fila = tira.data() + (sy & 7) * anchoTira;
            // Rebases the position to the strip's first column: a start at 20.5 with bx0 = 2
            // (level pixel 16) reads strip column 4.
            int64_t sxf = p.x - base;
            if (modo == COPIA)
                for (int32_t i = 0; i < p.columnas; i++, sxf += p.s) d[i] = fila[sxf >> 16];
            else
                for (int32_t i = 0; i < p.columnas; i++, sxf += p.s) d[i] = PromedioRGB565(d[i], fila[sxf >> 16]);
        }
        syPrevia = sy;
        previa = d;
    }
    return true;
}

// ---- buffer operations ----

bool GECacheTiles::PintaNormal(uint16_t* b, int32_t pitch, float x, float y, int32_t w, int32_t h, int conjunto) {
    // escalaNivel takes projected units to level pixels: at 0.5, x = 100 starts at pixel 50 and x
    // = -1 at pixel -1.
    return Normal(b, pitch, Suelo(x * escalaNivel), Suelo(y * escalaNivel), w, h, conjunto, COPIA);
}

bool GECacheTiles::PintaNormalMezcla(uint16_t* b, int32_t pitch, float x, float y, int32_t w, int32_t h, int conjunto) {
    return Normal(b, pitch, Suelo(x * escalaNivel), Suelo(y * escalaNivel), w, h, conjunto, MEZCLA);
}

bool GECacheTiles::PintaNormalComprimido(uint16_t* b, int32_t pitch, float x, float y, int32_t w, int32_t h,
                                         int conjunto) {
    // Passes true for negroNulos so that null records come out black, as in PintaNormal.
    return NormalComprimido(b, pitch, Suelo(x * escalaNivel), Suelo(y * escalaNivel), w, h, conjunto, COPIA, true);
}

bool GECacheTiles::PintaZoom(uint16_t* b, int32_t pitch, float x, float y, int32_t w, int32_t h, int conjunto) {
    // The same conversion carried to 16.16: x = 10 at escalaNivel 0.5 becomes 327680, which is
    // 5.0.
    return Zoom(b, pitch, Suelo(x * escalaNivel * 65536.0f), Suelo(y * escalaNivel * 65536.0f), w, h, conjunto, COPIA);
}

bool GECacheTiles::PintaZoomMezcla(uint16_t* b, int32_t pitch, float x, float y, int32_t w, int32_t h, int conjunto) {
    return Zoom(b, pitch, Suelo(x * escalaNivel * 65536.0f), Suelo(y * escalaNivel * 65536.0f), w, h, conjunto, MEZCLA);
}

bool GECacheTiles::PintaZoomComprimido(uint16_t* b, int32_t pitch, float x, float y, int32_t w, int32_t h,
                                       int conjunto) {
    return ZoomComprimido(b, pitch, Suelo(x * escalaNivel * 65536.0f), Suelo(y * escalaNivel * 65536.0f), w, h,
                          conjunto, COPIA);
}

// ---- area operations ----

void GECacheTiles::Draw(GEAreaDibujo* area, float x, float y, int conjunto) {
    if (!valido) return;
    // A razon below 1 draws nothing: the cores magnify or copy, and the 1:1 case asks for exactly
    // 1.
    if (razon > 1.0f)
        DrawZoom(area, x, y, conjunto, false);
    else if (razon == 1.0f)
        DrawNormal(area, x, y, conjunto, false);
}

void GECacheTiles::DrawMezcla(GEAreaDibujo* area, float x, float y, int conjunto) {
    if (!valido) return;
    // The blended compressed functions are chosen here because DrawNormal and DrawZoom, with the
    // option off, take the opaque compressed path without looking at mezcla.
    bool decodificados = OpcionDescomprimido();
    if (razon > 1.0f) {
        if (decodificados)
            DrawZoom(area, x, y, conjunto, true);
        else
            DrawZoomMezclaComprimido(area, x, y, conjunto);
    } else if (razon == 1.0f) {
        if (decodificados)
            DrawNormal(area, x, y, conjunto, true);
        else
            DrawNormalMezclaComprimido(area, x, y, conjunto);
    }
}

bool GECacheTiles::EmpiezaDibujo(GEAreaDibujo* area) {
    if (!valido) return false;
    // Set before the area is checked, so a draw attempt on an unusable area still turns tile
    // requests on.
    peticiones = 1;
    return AreaUsable(area);
}

bool GECacheTiles::DrawNormal(GEAreaDibujo* area, float x, float y, int conjunto, bool mezcla) {
    if (!EmpiezaDibujo(area)) return false;
    GERectangulo r{int32_t(Trunca(x)), int32_t(Trunca(y)), int32_t(Trunca(float(anchoNivel) * escalaNivelInversa)),
                   int32_t(Trunca(float(altoNivel) * escalaNivelInversa))};
    return DibujaRecortado(area, r, [&](const BloqueoArea& b, const GERectangulo& c, const GEDesplazamiento& d) {
        // The clipped-off pixels become projected units because the Pinta functions multiply by
        // escalaNivel to get back to level pixels.
        float px = float(d.dx) * escalaNivelInversa, py = float(d.dy) * escalaNivelInversa;
        uint16_t* buf = b.Pixel(c.x, c.y);
        if (!OpcionDescomprimido()) return PintaNormalComprimido(buf, b.Pitch(), px, py, c.ancho, c.alto, conjunto);
        return mezcla ? PintaNormalMezcla(buf, b.Pitch(), px, py, c.ancho, c.alto, conjunto)
                      : PintaNormal(buf, b.Pitch(), px, py, c.ancho, c.alto, conjunto);
    });
}

namespace {

// The screen rectangle of the magnified picture and the 16.16 positions it starts at.
GERectangulo RectZoom(float x, float y, int32_t w, int32_t h, float d, int64_t& fx, int64_t& fy) {
    fx = Trunca(65536.0f * x);
    fy = Trunca(65536.0f * y);
    int64_t sw = Trunca(float(w) * d * 65536.0f), sh = Trunca(float(h) * d * 65536.0f);
    // The size is the difference of the floored edges, so it follows the fraction of the position:
    // x = 10.75 with a width of 20.5 ends at 31.25 and covers 31 - 10 = 21 pixels.
    return {int32_t(fx >> 16), int32_t(fy >> 16), int32_t(((fx + sw) >> 16) - (fx >> 16)),
            int32_t(((fy + sh) >> 16) - (fy >> 16))};
}

// The sample point of the first drawn pixel: the right and bottom edge of its own pixel.
int64_t Inicio(int64_t f, int32_t corte, float paso) {
    int64_t s = Trunca(paso);
    // For f = 10.25 and a step of 32768, the first term is 24575, about 0.375; clipping 4 pixels
    // adds 131072, so sampling starts near 2.375.
    return ((s * (0xFFFF - (f & 0xFFFF))) >> 16) + Trunca(float(corte) * paso);
}

} // namespace

bool GECacheTiles::DrawZoom(GEAreaDibujo* area, float x, float y, int conjunto, bool mezcla) {
    if (!EmpiezaDibujo(area)) return false;
    int64_t fx = 0, fy = 0;
    GERectangulo r = RectZoom(x, y, anchoNivel, altoNivel, razon, fx, fy);
    return DibujaRecortado(area, r, [&](const BloqueoArea& b, const GERectangulo& c, const GEDesplazamiento& d) {
        // The step is in projected units per screen pixel, because PintaZoom and its variants
        // apply escalaNivel themselves. A scale that isn't positive gives step 0, and so a start
        // of 0.
        float paso = escalaPedida > 0.0f ? (1.0f / escalaPedida) * 65536.0f : 0.0f;
        float px = float(Inicio(fx, d.dx, paso)) / 65536.0f, py = float(Inicio(fy, d.dy, paso)) / 65536.0f;
        uint16_t* buf = b.Pixel(c.x, c.y);
        if (!OpcionDescomprimido()) return PintaZoomComprimido(buf, b.Pitch(), px, py, c.ancho, c.alto, conjunto);
        return mezcla ? PintaZoomMezcla(buf, b.Pitch(), px, py, c.ancho, c.alto, conjunto)
                      : PintaZoom(buf, b.Pitch(), px, py, c.ancho, c.alto, conjunto);
    });
}

bool GECacheTiles::DrawNormalMezclaComprimido(GEAreaDibujo* area, float x, float y, int conjunto) {
    if (!EmpiezaDibujo(area)) return false;
    GERectangulo r{int32_t(Trunca(x)), int32_t(Trunca(y)), anchoNivel, altoNivel};
    return DibujaRecortado(area, r, [&](const BloqueoArea& b, const GERectangulo& c, const GEDesplazamiento& d) {
        // At 1:1 the clip offset already is a level pixel position, so it goes to the core without
        // scaling.
        NormalComprimido(b.Pixel(c.x, c.y), b.Pitch(), d.dx, d.dy, c.ancho, c.alto, conjunto, MEZCLA, false);
        // The core's result is dropped: a request out of view or without a colour table still
        // counts as done, and false is left for an unusable cache or area or a failed lock.
        return true;
    });
}

bool GECacheTiles::DrawZoomMezclaComprimido(GEAreaDibujo* area, float x, float y, int conjunto) {
    if (!EmpiezaDibujo(area)) return false;
    int64_t fx = 0, fy = 0;
    GERectangulo r = RectZoom(x, y, anchoNivel, altoNivel, razon, fx, fy);
    return DibujaRecortado(area, r, [&](const BloqueoArea& b, const GERectangulo& c, const GEDesplazamiento& d) {
        // This step comes from razon, not escalaPedida, because the start goes straight to the
        // core, which expects level 16.16 units.
        float paso = razon > 0.0f ? 65536.0f * (1.0f / razon) : 0.0f;
        ZoomComprimido(b.Pixel(c.x, c.y), b.Pitch(), Inicio(fx, d.dx, paso), Inicio(fy, d.dy, paso), c.ancho, c.alto,
                       conjunto, MEZCLA);
        return true;
    });
}
