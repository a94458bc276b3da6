// 16-bit run-length sprites.
#include "EngineGrafico/GEBitmapRLE16.h"

#include "EngineGrafico/PoolChunk3k.h"
#include "EngineGrafico/SpansRLE16.h"
#include "utils/Memoria.h"

#include <cstring>

uint32_t GEBitmapRLE16::numCreadas = 0;

namespace {

// bytes + 4 * alto in 64 bits; -1 when negative or past 2^31.
int64_t TamanoBloque(int32_t ancho, int32_t alto, int32_t bytes) {
    if (ancho < 0 || alto < 0 || bytes < 0) return -1;
    // The sum is made in 64 bits because 4 * alto alone overflows 32 bits from alto = 2^29.
    int64_t t = int64_t(bytes) + 4 * int64_t(alto);
    return t > INT32_MAX ? -1 : t;
}

} // namespace

// Lays the image out over block b. The sign of t is kept in tamanoBloque and tells Libera where
// the block goes back to. tamano is worked out from the whole block, so callers that use less of
// it must set tamano afterwards.
void GEBitmapRLE16::Pon(int32_t w, int32_t h, uint8_t* b, int32_t t) {
    bloque = b;
    datos = b + 4 * size_t(h);
    tamanoBloque = t;
    tamano = (t < 0 ? -t : t) - 4 * h;
    ancho = w;
    alto = h;
    tipo = TIPO_RLE16;
    puntoX = puntoY = 0;
    paleta = nullptr;
}

int GEBitmapRLE16::Crea(int32_t w, int32_t h, int32_t bytes) {
    Libera();
    const int64_t t = TamanoBloque(w, h, bytes);
    if (t < 0) return 1;
    auto* b = static_cast<uint8_t*>(AllocMemoria(size_t(t ? t : 1)));
    if (!b) return 1;
    // The zeroed row table points every row at the start of the coded data until SetOffsetFila is
    // called.
    std::memset(b, 0, size_t(t));
    Pon(w, h, b, int32_t(t));
    numCreadas++;
    return 0;
}

int GEBitmapRLE16::CreaPool(int32_t w, int32_t h, int32_t bytes) {
    Libera();
    const int64_t t = TamanoBloque(w, h, bytes);
    if (t < 0 || t > PoolChunk3k::kTamanoBloque) return 1;
    PoolChunk3k* pool = GetPoolChunk3k();
    uint8_t* b = pool ? pool->Pide() : nullptr;
    if (!b) return 1;
    // The full block size is recorded, not the part in use, so that Recrea can later fit a larger
    // picture into the same block.
    Pon(w, h, b, -PoolChunk3k::kTamanoBloque);
    tamano = int32_t(t) - 4 * h;
    numCreadas++;
    return 0;
}

int GEBitmapRLE16::Recrea(int32_t w, int32_t h, int32_t bytes) {
    if (ancho == 0 || !bloque) return 1;
    const int64_t t = TamanoBloque(w, h, bytes);
    const int64_t disponible = tamanoBloque < 0 ? -int64_t(tamanoBloque) : tamanoBloque;
    // A size equal to the block's is refused too, and the image is then gone, so the caller has to
    // create it again.
    if (t < 0 || t >= disponible) {
        Libera();
        return 1;
    }
    const int32_t guardado = tamanoBloque;
    // The old row table and coded data are not cleared: the caller must write each row and its
    // offset again.
    Pon(w, h, bloque, guardado);
    tamano = int32_t(t) - 4 * h;
    return 0;
}

void GEBitmapRLE16::Libera() {
    if (bloque) {
        if (tamanoBloque >= 0) {
            FreeMemoria(bloque);
        } else if (PoolChunk3k* pool = GetPoolChunk3k()) {
            pool->Libera(bloque);
        }
    }
    bloque = datos = nullptr;
    tamanoBloque = 0;
    tamano = 0;
    alto = 0;
    GEBitmap::Libera();
}

void GEBitmapRLE16::SetOffsetFila(int32_t fila, uint32_t offset) {
    if (bloque && fila >= 0 && fila < alto) std::memcpy(bloque + 4 * size_t(fila), &offset, 4);
}

bool GEBitmapRLE16::ValidaFilas() const {
    // An image with no rows passes even without a block, as there is nothing to check.
    if (!bloque && alto > 0) return false;
    for (int32_t y = 0; y < alto; y++) {
        uint32_t o = 0;
        std::memcpy(&o, bloque + 4 * size_t(y), 4);
        if (!ValidaFilaRLE16(datos, uint32_t(tamano), o, ancho, 4)) return false;
    }
    return true;
}

// Runs cycle through four classes and only class 0 is clear, so edge pixels count as not
// transparent. With runs of 2 clear and 1 edge, x = 2 leaves 0, which falls in the edge run. The
// walk has no end check and relies on rows that cover the width, as ValidaFilas tests.
bool GEBitmapRLE16::EsTransparente(int32_t x, int32_t y) {
    if (uint32_t(x) >= uint32_t(ancho) || uint32_t(y) >= uint32_t(alto) || !bloque) return true;
    const uint8_t* p = GetDatosFila(y);
    unsigned clase = 0;
    uint32_t resto = uint32_t(x);
    for (;;) {
        const uint32_t c = *p++;
        if (resto < c) return clase == 0;
        resto -= c;
        if (clase) p += 2 * size_t(c);
        clase = (clase + 1) & 3u;
    }
}

FuncionSpan GEBitmapRLE16::GetSpan(ModoDibujo modo, int32_t alfa, uint8_t escalado, uint8_t mascara) {
    if (ancho == 0 || !bloque) return nullptr;
    const uint32_t m = modo & 15u;
    // Modes above 6 have no writer: the table's later entries belong to the scaled and masked rows.
    if (m > 6) return nullptr;
    // The weights are set outside the image, so ask for the writer right before drawing with it.
    SetAlfaSpan(alfa);
    return TablaSpansRLE16[size_t(IndiceSpan(int32_t(m), escalado != 0, mascara != 0))];
}
