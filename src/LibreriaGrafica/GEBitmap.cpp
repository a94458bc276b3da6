// Images: plain and run-length. Run-length rows are walked with every read kept inside the block.
#include "LibreriaGrafica/GEBitmap.h"

#include "utils/Memoria.h"

#include <cstring>
#include <new>
#include <vector>

// The cached expansion of an image through one palette row.
struct GEExpansionPaleta {
    // The palette row the cached pixels were decoded with. It is a copy, so a caller that changes
    // its row in place is still noticed by the comparison.
    uint16_t fila[256] = {};
    // Calls in a row that brought these same colours; the image is decoded when it reaches 2.
    int32_t vistas = 0;
    // Empty means not decoded yet, even when fila already holds a row.
    std::vector<uint16_t> pixeles;
    std::vector<uint8_t> clases;
};

// Leaves bloque alone, so the derived classes free it before they call this. ancho becomes 0 last
// because GEBitmapPlano::Libera reads it to tell whether there is a block. The expansion pointers
// are cleared as they may point into the deleted cache.
void GEBitmap::Libera() {
    delete cacheExpansion_;
    cacheExpansion_ = nullptr;
    expansion = nullptr;
    expansionClases = nullptr;
    ancho = 0;
}

namespace {

// Decodes the run-length rows as the writers walk them: a row whose offset or runs leave the
// block ends there, runs past the width are cut.
void DecodificaRLE(const GEBitmap& im, const uint16_t* fila, uint16_t* pixeles, uint8_t* clases) {
    // Expects both outputs zeroed by the caller: transparent runs and rows cut short are left
    // unwritten and so read as class 0.
    const uint8_t* d = im.datos;
    const int32_t fin = im.tamano;
    for (int32_t y = 0; y < im.alto; y++) {
        uint16_t* px = pixeles + size_t(y) * size_t(im.ancho);
        uint8_t* cl = clases + size_t(y) * size_t(im.ancho);
        int32_t pos = im.GetOffsetFila(y);
        if (pos < 0 || pos > fin) continue;
        // estado goes round 0, 1, 2, 3: state 0 is a transparent run with no data bytes, the
        // others are followed by one index per pixel. A count of 0 only moves on to the next
        // state.
        int32_t estado = 0, col = 0;
        while (col < im.ancho && pos < fin) {
            const int32_t n = d[pos++];
            // With ancho 10, col 7 and n 5, k is 3: three pixels are written, but pos still moves
            // past all 5 data bytes.
            const int32_t k = n < im.ancho - col ? n : im.ancho - col;
            if (estado != 0) {
                if (n > fin - pos) break;
                for (int32_t j = 0; j < k; j++) px[col + j] = fila[d[pos + j]];
                std::memset(cl + col, estado == 2 ? 2 : 1, size_t(k));
                pos += n;
            }
            col += k;
            estado = (estado + 1) & 3;
        }
    }
}

} // namespace

// The first call with a row stores it, the second decodes the image, and later ones only pay for
// the comparison. The pointers belong to the cache: Libera or a call with other colours
// invalidates them.
bool GEBitmap::ExpansionPaleta(const uint16_t* fila, const uint16_t*& pixeles, const uint8_t*& clases) {
    // Small images draw as fast through the palette as the comparison of the row would cost.
    constexpr int64_t kMinimo = 1024;
    pixeles = nullptr;
    clases = nullptr;
    if (!fila || !datos || ancho <= 0 || alto <= 0 || (tipo != TIPO_RLE && tipo != TIPO_PLANO8)) return false;
    // 64-bit product, so that large sides do not overflow before the limit is checked. A 32 × 32
    // image just reaches the minimum and 8192 × 8192 just meets the maximum.
    const int64_t n = int64_t(ancho) * alto;
    if (n < kMinimo || n > (int64_t(1) << 26)) return false;
    if (!cacheExpansion_) {
        cacheExpansion_ = new (std::nothrow) GEExpansionPaleta;
        if (!cacheExpansion_) return false;
    }
    GEExpansionPaleta& c = *cacheExpansion_;
    if (std::memcmp(c.fila, fila, sizeof c.fila) != 0) {
        std::memcpy(c.fila, fila, sizeof c.fila);
        c.vistas = 1;
        // Emptying pixeles marks the old decoding as stale; clases is refilled by assign when the
        // next one is built.
        c.pixeles.clear();
        return false;
    }
    if (c.pixeles.empty()) {
        if (++c.vistas < 2) return false;
        try {
            c.pixeles.assign(size_t(n + kHolguraExpansion), 0);
            if (tipo == TIPO_RLE) c.clases.assign(size_t(n + kHolguraExpansion), 0);
        } catch (const std::bad_alloc&) {
            // Back to the not-decoded state, so a later call with the same row tries again.
            c.pixeles.clear();
            c.clases.clear();
            return false;
        }
        if (tipo == TIPO_RLE) {
            DecodificaRLE(*this, c.fila, c.pixeles.data(), c.clases.data());
        } else {
            for (int32_t y = 0; y < alto; y++) {
                const uint8_t* src = GetDatosFila(y);
                uint16_t* px = c.pixeles.data() + size_t(y) * size_t(ancho);
                for (int32_t x = 0; x < ancho; x++) px[x] = c.fila[src[x]];
            }
        }
    }
    pixeles = c.pixeles.data();
    clases = tipo == TIPO_RLE ? c.clases.data() : nullptr;
    return true;
}

// Does not check fila: the caller keeps it in 0..alto-1 with a block present. The offset itself is
// returned unchecked.
int32_t GEBitmap::OffsetFila(int32_t fila) const {
    int32_t o = 0;
    std::memcpy(&o, bloque + 4 * size_t(fila), 4);
    return o;
}

// The unsigned casts fold both bounds into one test: x = -1 becomes 4294967295 and counts as
// outside. Every pixel inside is opaque here.
bool GEBitmap::EsTransparente(int32_t x, int32_t y) {
    return uint32_t(x) >= uint32_t(ancho) || uint32_t(y) >= uint32_t(alto);
}

void GEBitmap::LeeFila(uint8_t* buffer, int32_t, int32_t, int32_t n) {
    if (n > 0) std::memset(buffer, 0, size_t(n) * size_t(GetBytesPixel()));
}

// The old image is released before the arguments are checked, so a rejected call also leaves the
// image empty.
int GEBitmapPlano::Crea(int32_t w, int32_t h, int32_t bits) {
    Libera();
    puntoX = puntoY = 0;
    if (w <= 0 || h <= 0 || (bits != 8 && bits != 16 && bits != 32)) return 1;
    // Each row takes its pixels plus 4 bytes for its table entry, and 8 spare bytes cover the
    // alignment. For 10 × 3 at 8 bits that is 3 * 14 + 8 = 50: 12 of table, 30 of pixels, 8 spare.
    int64_t bytes = bits == 32   ? int64_t(h) * (int64_t(w) + 1) * 4 + 8
                    : bits == 16 ? int64_t(h) * (int64_t(w) + 2) * 2 + 8
                                 : int64_t(h) * (int64_t(w) + 4) + 8;
    int64_t bytesFila = int64_t(w) * (bits / 8);
    // Row offsets are stored as int32, so the pixel bytes together must fit in one.
    if (bytesFila * h > INT32_MAX) return 1;
    auto* b = static_cast<uint8_t*>(AllocMemoria(size_t(bytes)));
    if (!b) return 1;
    std::memset(b, 0, size_t(bytes));
    bloque = b;
    // Pixels start after the table, rounded up to a multiple of 4, which uses at most 3 of the
    // spare bytes.
    uintptr_t fin = (reinterpret_cast<uintptr_t>(b) + 4 * uintptr_t(h) + 3) & ~uintptr_t(3);
    datos = reinterpret_cast<uint8_t*>(fin);
    for (int32_t i = 0; i < h; i++) {
        // Rows are packed without padding: a row of 10 bytes gives offsets 0, 10, 20.
        int32_t o = int32_t(i * bytesFila);
        std::memcpy(bloque + 4 * size_t(i), &o, 4);
    }
    ancho = w;
    alto = h;
    tipo = bits == 32 ? TIPO_32 : bits == 16 ? TIPO_16 : TIPO_PLANO8;
    paleta = nullptr;
    return 0;
}

// ancho other than 0 means a block is held, so it must be tested before the base sets it to 0.
void GEBitmapPlano::Libera() {
    if (ancho != 0) FreeMemoria(bloque);
    bloque = nullptr;
    datos = nullptr;
    GEBitmap::Libera();
}

int GEBitmapRLE::Crea(int32_t w, int32_t filas, int32_t t) {
    Libera();
    // Zero sizes are accepted. The sum is made in 64 bits because the block's size, table
    // included, must fit in int32.
    if (w < 0 || filas < 0 || t < 0 || int64_t(t) + 4 * int64_t(filas) > INT32_MAX) return 1;
    size_t bytes = size_t(t) + 4 * size_t(filas);
    auto* b = static_cast<uint8_t*>(AllocMemoria(bytes));
    if (!b) return 1;
    std::memset(b, 0, bytes);
    bloque = b;
    // The coded bytes follow the table directly: 3 rows and 100 coded bytes make a block of 112,
    // with datos at byte 12.
    datos = b + 4 * size_t(filas);
    ancho = w;
    alto = filas;
    tamano = t;
    tipo = TIPO_RLE;
    puntoX = puntoY = 0;
    return 0;
}

void GEBitmapRLE::Libera() {
    // An image of width 0 still holds its block.
    FreeMemoria(bloque);
    bloque = nullptr;
    datos = nullptr;
    tamano = 0;
    GEBitmap::Libera();
}

// Checks only where rows start, not their runs. An offset equal to tamano passes: it is a row with
// no coded bytes.
bool GEBitmapRLE::ValidaFilas() const {
    for (int32_t i = 0; i < alto; i++) {
        int32_t o = OffsetFila(i);
        if (o < 0 || o > tamano) return false;
    }
    return true;
}

namespace {

// A cursor over one coded row; a read past the block ends the row.
struct CursorRLE {
    const uint8_t* datos;
    int32_t pos, fin;
    // pos may already lie beyond fin after a caller skipped a run, hence >=. c keeps its old value
    // on failure.
    bool LeeCuenta(int32_t& c) {
        if (pos >= fin) return false;
        c = datos[pos++];
        return true;
    }
};

} // namespace

// The buffer is zeroed first, so transparent pixels and whatever follows an early return read as
// 0. With x = 5 and runs of 3 transparent and 4 data pixels, the first run is skipped, 2 columns
// remain to skip, and copying starts at the third data byte.
void GEBitmapRLE::LeeFila(uint8_t* buffer, int32_t fila, int32_t x, int32_t n) {
    if (n <= 0) return;
    std::memset(buffer, 0, size_t(n));
    if (fila < 0 || fila >= alto || x < 0 || !bloque) return;
    int32_t o = OffsetFila(fila);
    if (o < 0 || o > tamano) return;
    CursorRLE c{datos, o, tamano};
    int32_t estado = 0, cuenta = 0;
    // Skip x columns.
    int32_t saltar = x;
    for (;;) {
        if (!c.LeeCuenta(cuenta)) return;
        // Strictly greater: a run that ends exactly at column x is skipped, so the one kept has at
        // least one pixel left.
        if (cuenta > saltar) break;
        saltar -= cuenta;
        if (estado != 0) c.pos += cuenta;
        estado = (estado + 1) & 3;
    }
    // Inside the run: the rest of it is used.
    if (estado != 0) c.pos += saltar;
    cuenta -= saltar;
    int32_t escritos = 0;
    for (;;) {
        int32_t k = cuenta < n - escritos ? cuenta : n - escritos;
        if (estado != 0) {
            // The skips above do not check pos, so it is tested here before any byte is copied.
            if (c.pos > c.fin || k > c.fin - c.pos) return;
            std::memcpy(buffer + escritos, datos + c.pos, size_t(k));
            c.pos += cuenta;
        }
        escritos += k;
        if (escritos >= n) return;
        if (!c.LeeCuenta(cuenta)) return;
        estado = (estado + 1) & 3;
    }
}

// Walks the row's runs from its start until one covers column x. States 1, 2 and 3 all count as
// opaque, and a row that ends before x is transparent there.
bool GEBitmapRLE::EsTransparente(int32_t x, int32_t y) {
    if (uint32_t(x) >= uint32_t(ancho) || uint32_t(y) >= uint32_t(alto) || !bloque) return true;
    int32_t o = OffsetFila(y);
    if (o < 0 || o > tamano) return true;
    CursorRLE c{datos, o, tamano};
    int32_t estado = 0, cuenta = 0, resto = x;
    for (;;) {
        if (!c.LeeCuenta(cuenta)) return true;
        // With runs of 3 transparent and 4 data pixels, x = 2 stops in the first (true) and x = 3
        // in the second (false).
        if (cuenta > resto) return estado == 0;
        resto -= cuenta;
        if (estado != 0) c.pos += cuenta;
        estado = (estado + 1) & 3;
    }
}
