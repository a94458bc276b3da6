// Surfaces and memory surfaces.
#include "LibreriaGrafica/GESuperficie.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Derives each channel's shifts from its mask, assuming the mask's bits are contiguous. For 0xF800
// there are 5 bits, so desplDer is 3 and desplIzq is 11; a 10-bit mask gives a desplDer of -2,
// which ComponeColor handles.
GEFormatoPixel FormatoDeMascaras(uint32_t mascaraR, uint32_t mascaraG, uint32_t mascaraB) {
    GEFormatoPixel f;
    auto canal = [](uint32_t m, int32_t& der, int32_t& izq, int32_t& mascara) {
        mascara = int32_t(m);
        der = m ? 8 - std::popcount(m) : 0;
        // countr_zero of 0 is 32, too wide a shift for a 32-bit value, so an absent channel gets
        // 0.
        izq = m ? std::countr_zero(m) : 0;
    };
    canal(mascaraR, f.desplDerR, f.desplIzqR, f.mascaraR);
    canal(mascaraG, f.desplDerG, f.desplIzqG, f.mascaraG);
    canal(mascaraB, f.desplDerB, f.desplIzqB, f.mascaraB);
    return f;
}

// Drops each component to its channel's width, moves it into place and adds the three, which works
// as OR while the masks don't overlap. In 5-6-5, (255, 128, 0) gives 31 << 11 plus 32 << 5, or
// 0xFC00.
uint32_t ComponeColor(const GEFormatoPixel& f, int32_t r, int32_t g, int32_t b) {
    // A channel wider than 8 bits would give a negative right shift: shift left instead.
    auto canal = [](int32_t v, int32_t der, int32_t izq) {
        // Only the low 8 bits count: 256 becomes 0, it isn't clamped to 255.
        uint32_t u = uint32_t(v & 0xFF);
        u = der >= 0 ? u >> der : u << -der;
        return u << izq;
    };
    return canal(r, f.desplDerR, f.desplIzqR) + canal(g, f.desplDerG, f.desplIzqG) + canal(b, f.desplDerB, f.desplIzqB);
}

GESuperficie::~GESuperficie() { inicializada_ = false; }

void GESuperficie::Libera() { inicializada_ = false; }

int GESuperficie::Lock(GEDatosSuperficie*& out) {
    if (cuentaBloqueos_ == 0) {
        int r = LockReal();
        // A failed first lock leaves the count at 0 and out untouched, so it must not be paired
        // with an Unlock.
        if (r != 0) return r;
    }
    ++cuentaBloqueos_;
    out = &datos_;
    return 0;
}

int GESuperficie::Unlock(GEDatosSuperficie*& out) {
    if (cuentaBloqueos_ == 0) return 0;
    if (--cuentaBloqueos_ == 0) {
        out = nullptr;
        return UnlockReal();
    }
    return cuentaBloqueos_;
}

// Compares pixel size and masks only. Two 8-bit surfaces both keep the default formato, so they
// match and their indices are copied unchanged.
bool GESuperficie::MismoFormato(const GESuperficie& otra) const {
    return inicializada_ && otra.inicializada_ && datos_.bytesPorPixel == otra.datos_.bytesPorPixel &&
           datos_.formato.mascaraR == otra.datos_.formato.mascaraR &&
           datos_.formato.mascaraG == otra.datos_.formato.mascaraG &&
           datos_.formato.mascaraB == otra.datos_.formato.mascaraB;
}

void GESuperficie::Inicia() {
    // Virtual: in a derived class this runs its own Libera, which can wipe what was set up before
    // Inicia if the surface is still initialised.
    Libera();
    cuentaBloqueos_ = 0;
    inicializada_ = true;
}

void GESuperficie::Clear(int32_t r, int32_t g, int32_t b) {
    GEDatosSuperficie* d = nullptr;
    // Going through Lock lets this work on any derived surface. If the caller already holds a
    // lock, only the count goes up and down, and the caller's pixel pointer stays valid.
    if (Lock(d) != 0) return;
    uint32_t v = ComponeColor(d->formato, r, g, b);
    for (int32_t y = 0; y < d->alto; ++y) {
        uint8_t* fila = d->pixels + size_t(y) * size_t(d->pitch);
        switch (d->bytesPorPixel) {
            case 1: std::memset(fila, int(v & 0xFF), size_t(d->ancho)); break;
            case 2:
                for (int32_t x = 0; x < d->ancho; ++x) {
                    uint16_t p = uint16_t(v);
                    // memcpy needs no alignment, which matters because wrapped pixels and their
                    // pitch may come at any address.
                    std::memcpy(fila + x * 2, &p, 2);
                }
                break;
            case 3:
                for (int32_t x = 0; x < d->ancho; ++x) {
                    fila[x * 3] = uint8_t(v);
                    fila[x * 3 + 1] = uint8_t(v >> 8);
                    fila[x * 3 + 2] = uint8_t(v >> 16);
                }
                break;
            case 4:
                for (int32_t x = 0; x < d->ancho; ++x) std::memcpy(fila + x * 4, &v, 4);
                break;
            default: break;
        }
    }
    Unlock(d);
}

// The base destructor can no longer reach this class's Libera, so the release has to happen here.
GESuperficieMemoria::~GESuperficieMemoria() { GESuperficieMemoria::Libera(); }

void GESuperficieMemoria::Libera() {
    if (inicializada_) {
        // One call is enough whatever the count, since only the first lock reached LockReal.
        if (cuentaBloqueos_ > 0) UnlockReal();
        // For wrapped pixels propia_ is already empty, so only the pointer to them is dropped.
        propia_.clear();
        propia_.shrink_to_fit();
        memoria_ = nullptr;
        datos_ = GEDatosSuperficie{};
        bits_ = 0;
    }
    GESuperficie::Libera();
}

// Validates the request and fills datos_ and bits_ without touching the pixels. On an error both
// keep their earlier values.
int GESuperficieMemoria::Prepara(int32_t ancho, int32_t alto, int32_t bits, uint32_t mascaraR, uint32_t mascaraG,
                                 uint32_t mascaraB) {
    if (ancho < 0 || alto < 0) return 5;
    GEDatosSuperficie d;
    d.ancho = ancho;
    d.alto = alto;
    if (bits == 1 || bits == 2 || bits == 4) {
        d.bytesPorPixel = 0;
    } else if (bits == 8) {
        d.bytesPorPixel = 1;
    } else if (bits == 15 || bits == 16 || bits == 24 || bits == 32) {
        // 15 and 16 bits both give 2 bytes, 24 gives 3 and 32 gives 4.
        d.bytesPorPixel = (bits + 1) / 8;
        d.formato = FormatoDeMascaras(mascaraR, mascaraG, mascaraB);
    } else {
        return 9;
    }
    // Rounds the row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, hence 16 bytes.
    // The 64-bit product keeps a large width from overflowing.
    d.pitch = int32_t((int64_t(ancho) * bits + 31) / 32 * 4);
    datos_ = d;
    bits_ = bits;
    return 0;
}

int GESuperficieMemoria::CreaOffscreen(int32_t ancho, int32_t alto, int32_t bits, uint32_t mascaraR, uint32_t mascaraG,
                                       uint32_t mascaraB) {
    Libera();
    int r = Prepara(ancho, alto, bits, mascaraR, mascaraG, mascaraB);
    if (r != 0) return r;
    // The extra byte keeps data() non-null for a surface of zero width or height, which LockReal
    // would otherwise refuse.
    propia_.assign(size_t(datos_.pitch) * size_t(alto) + 1, 0);
    memoria_ = propia_.data();
    GEDatosSuperficie d = datos_;
    int b = bits_;
    // The Libera at the top left inicializada_ false, so the one inside Inicia skips the release
    // and the new pixels survive.
    Inicia();
    datos_ = d;
    bits_ = b;
    return 0;
}

int GESuperficieMemoria::Crea(int32_t ancho, int32_t alto, const GESuperficie& modelo) {
    const GEFormatoPixel& f = modelo.GetFormato();
    int32_t bits = modelo.GetBytesPorPixel() * 8;
    // Bytes times 8 would turn 15 bits into 16 and the depths below 8 into 0, which Prepara
    // refuses, so the exact depth is taken when the model is a memory surface.
    if (const auto* m = dynamic_cast<const GESuperficieMemoria*>(&modelo)) bits = m->bits_;
    return CreaOffscreen(ancho, alto, bits, uint32_t(f.mascaraR), uint32_t(f.mascaraG), uint32_t(f.mascaraB));
}

int GESuperficieMemoria::SetMemoria(void* pixels, int32_t pitch, int32_t ancho, int32_t alto, int32_t bits,
                                    uint32_t mascaraR, uint32_t mascaraG, uint32_t mascaraB) {
    Libera();
    if (!pixels) return 9;
    int r = Prepara(ancho, alto, bits, mascaraR, mascaraG, mascaraB);
    if (r != 0) return r;
    // Prepara's pitch is the least accepted, which also rules out negative, bottom-up pitches.
    if (pitch < datos_.pitch) {
        datos_ = GEDatosSuperficie{};
        return 9;
    }
    datos_.pitch = pitch;
    GEDatosSuperficie d = datos_;
    int b = bits_;
    Inicia();
    datos_ = d;
    bits_ = b;
    memoria_ = static_cast<uint8_t*>(pixels);
    return 0;
}

int GESuperficieMemoria::LockReal() {
    if (!memoria_) return 10;
    datos_.pixels = memoria_;
    return 0;
}

int GESuperficieMemoria::UnlockReal() {
    datos_.pixels = nullptr;
    return 0;
}

// No bounds check: callers must clip first and have memoria_ set. The bytes land in the low end of
// v on a little-endian machine, and the rest stay 0.
uint32_t GESuperficieMemoria::LeePixel(int32_t x, int32_t y) const {
    const uint8_t* p = memoria_ + size_t(y) * size_t(datos_.pitch) + size_t(x) * size_t(datos_.bytesPorPixel);
    uint32_t v = 0;
    std::memcpy(&v, p, size_t(datos_.bytesPorPixel));
    return v;
}

void GESuperficieMemoria::EscribePixel(int32_t x, int32_t y, uint32_t valor) {
    uint8_t* p = memoria_ + size_t(y) * size_t(datos_.pitch) + size_t(x) * size_t(datos_.bytesPorPixel);
    std::memcpy(p, &valor, size_t(datos_.bytesPorPixel));
}

namespace {

// One channel of a pixel scaled to 8 bits (the high bits repeated into the low ones).
int32_t Canal8(uint32_t pixel, int32_t mascara) {
    if (mascara == 0) return 0;
    // Unsigned, so that a mask reaching bit 31 shifts down without copies of the sign bit.
    uint32_t m = uint32_t(mascara);
    int ancho = std::popcount(m);
    uint32_t v = (pixel & m) >> std::countr_zero(m);
    if (ancho >= 8) return int32_t(v >> (ancho - 8));
    // Repeat the channel's bits downwards so that full intensity stays 255.
    uint32_t r = 0;
    // A 5-bit 22 (10110) is placed at pos 3 as 176, then at pos -2 as 5, giving 181. A 1-bit
    // channel repeats from pos 7 to 0 and gives 0 or 255.
    for (int pos = 8 - ancho;; pos -= ancho) {
        r |= pos >= 0 ? v << pos : v >> -pos;
        if (pos <= 0) break;
    }
    return int32_t(r & 0xFF);
}

} // namespace

void GESuperficieMemoria::Blit(int32_t dx, int32_t dy, const GESuperficieMemoria& origen, int32_t sx, int32_t sy,
                               int32_t ancho, int32_t alto) {
    if (!inicializada_ || !origen.inicializada_ || !memoria_ || !origen.memoria_) return;
    if (datos_.bytesPorPixel < 1 || origen.datos_.bytesPorPixel < 1) return;
    // Clip against this surface, then against the source.
    if (dx < 0) {
        // Whatever is cut from the left also moves the source start: dx -3, sx 0 and ancho 10
        // become 0, 3 and 7.
        sx -= dx;
        ancho += dx;
        dx = 0;
    }
    if (dx + ancho > datos_.ancho) ancho = datos_.ancho - dx;
    if (dy < 0) {
        sy -= dy;
        alto += dy;
        dy = 0;
    }
    if (dy + alto > datos_.alto) alto = datos_.alto - dy;
    if (ancho < 1 || alto < 1) return;
    if (sx < 0) {
        // The destination moves right by as much as the width shrinks, so its right edge stays put
        // and the first clip still holds.
        dx -= sx;
        ancho += sx;
        sx = 0;
    }
    if (sx + ancho > origen.datos_.ancho) ancho = origen.datos_.ancho - sx;
    if (sy < 0) {
        dy -= sy;
        alto += sy;
        sy = 0;
    }
    if (sy + alto > origen.datos_.alto) alto = origen.datos_.alto - sy;
    if (ancho < 1 || alto < 1) return;
    if (MismoFormato(origen)) {
        size_t bpp = size_t(datos_.bytesPorPixel);
        for (int32_t y = 0; y < alto; ++y)
            std::memmove(memoria_ + size_t(dy + y) * size_t(datos_.pitch) + size_t(dx) * bpp,
                         origen.memoria_ + size_t(sy + y) * size_t(origen.datos_.pitch) + size_t(sx) * bpp,
                         size_t(ancho) * bpp);
        return;
    }
    const GEFormatoPixel& fo = origen.datos_.formato;
    for (int32_t y = 0; y < alto; ++y)
        for (int32_t x = 0; x < ancho; ++x) {
            uint32_t p = origen.LeePixel(sx + x, sy + y);
            EscribePixel(
                dx + x, dy + y,
                ComponeColor(datos_.formato, Canal8(p, fo.mascaraR), Canal8(p, fo.mascaraG), Canal8(p, fo.mascaraB)));
        }
}

int GESuperficieMemoria::StretchBlt(int32_t dx, int32_t dy, int32_t dAncho, int32_t dAlto,
                                    const GESuperficieMemoria& origen, int32_t sx, int32_t sy, int32_t sAncho,
                                    int32_t sAlto) {
    if (!inicializada_ || !origen.inicializada_ || !memoria_ || !origen.memoria_) return 1;
    if (dAncho <= 0 || dAlto <= 0 || sAncho <= 0 || sAlto <= 0) return 1;
    if (datos_.bytesPorPixel < 1 || origen.datos_.bytesPorPixel < 1) return 1;
    bool mismo = MismoFormato(origen);
    const GEFormatoPixel& fo = origen.datos_.formato;
    for (int32_t y = 0; y < dAlto; ++y) {
        int32_t ty = dy + y;
        // Truncation picks the source row: 2 rows stretched to 4 read 0, 0, 1, 1. The product is
        // 64-bit so large sizes don't overflow.
        int32_t oy = sy + int32_t(int64_t(y) * sAlto / dAlto);
        if (ty < 0 || ty >= datos_.alto || oy < 0 || oy >= origen.datos_.alto) continue;
        for (int32_t x = 0; x < dAncho; ++x) {
            int32_t tx = dx + x;
            int32_t ox = sx + int32_t(int64_t(x) * sAncho / dAncho);
            // Pixels outside either surface are skipped one by one instead of trimming the
            // rectangles, so clipping never alters the scale. The result is still 0 if nothing was
            // drawn.
            if (tx < 0 || tx >= datos_.ancho || ox < 0 || ox >= origen.datos_.ancho) continue;
            uint32_t p = origen.LeePixel(ox, oy);
            if (!mismo)
                p = ComponeColor(datos_.formato, Canal8(p, fo.mascaraR), Canal8(p, fo.mascaraG),
                                 Canal8(p, fo.mascaraB));
            EscribePixel(tx, ty, p);
        }
    }
    return 0;
}
