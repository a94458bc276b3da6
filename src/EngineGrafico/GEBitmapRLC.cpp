// "rlc " images.
#include "EngineGrafico/GEBitmapRLC.h"

#include "EngineGrafico/LectorStream.h"
#include "EngineGrafico/SpansRLE16.h"
#include "LibreriaGrafica/LimitesImagen.h"
#include "utils/LectorBytes.h"
#include "utils/Memoria.h"

#include <cstring>

// Takes over the source's block instead of copying it. The source's pointers and sizes are
// cleared, so when it is destroyed it frees nothing and the memory has one owner.
GEBitmapRLC::GEBitmapRLC(GEBitmapRLC&& o) noexcept {
    ancho = o.ancho;
    alto = o.alto;
    tipo = o.tipo;
    puntoX = o.puntoX;
    puntoY = o.puntoY;
    paleta = o.paleta;
    tamano = o.tamano;
    bloque = o.bloque;
    datos = o.datos;
    o.bloque = o.datos = nullptr;
    o.ancho = o.alto = o.tamano = 0;
}

// datos points inside bloque, so one free covers the row table and the coded data.
void GEBitmapRLC::Libera() {
    FreeMemoria(bloque);
    bloque = datos = nullptr;
    alto = tamano = 0;
    GEBitmap::Libera();
}

// The image already held is dropped first, so a failed read never leaves the old picture behind.
int GEBitmapRLC::Lee(Fichero* f) {
    Libera();
    if (!f) return 1;
    auto Falla = [this]() {
        Libera();
        tipo = TIPO_16 | 1;
        puntoX = puntoY = 0;
        paleta = nullptr;
        return 1;
    };
    LectorStream r(f);
    uint8_t cab[kCabecera];
    if (!r.Lee(cab, kCabecera) || std::memcmp(cab, "rlc ", 4) != 0) return Falla();
    LectorBytes lb(cab + 4, kCabecera - 4);
    uint32_t w = 0, h = 0, noUsado = 0, bytes = 0;
    lb.LeeUint32(w);
    lb.LeeUint32(h);
    lb.LeeUint32(noUsado);
    lb.LeeUint32(bytes);
    // The size covers the row table; nothing is allocated before the stream is known to hold it.
    if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX) || ImagenDemasiadoGrande(w, h) || uint64_t(h) * 4 > bytes ||
        bytes > r.Restante() || bytes > uint32_t(INT32_MAX))
        return Falla();
    auto* b = static_cast<uint8_t*>(AllocMemoria(bytes ? bytes : 1));
    if (!b) return Falla();
    // The block is stored before the read, so that Falla can free it through Libera when the
    // stream or a row fails.
    bloque = b;
    // The row table takes 4 bytes a row: with h = 2 and bytes = 30, datos starts at byte 8 and
    // tamano is 22.
    datos = b + 4 * size_t(h);
    ancho = int32_t(w);
    alto = int32_t(h);
    tamano = int32_t(bytes - 4 * h);
    if (!r.Lee(bloque, bytes)) return Falla();
    for (uint32_t y = 0; y < h; y++) {
        uint32_t o = 0;
        std::memcpy(&o, bloque + 4 * size_t(y), 4);
        // EsTransparente walks a row without looking for its end, so a row that fails here rejects
        // the whole image.
        if (!ValidaFilaRLE16(datos, uint32_t(tamano), o, ancho, 2)) return Falla();
    }
    tipo = TIPO_16 | 1;
    puntoX = puntoY = 0;
    paleta = nullptr;
    return 0;
}

// Walks the runs until one holds x. With 3 clear then 2 opaque pixels, x = 4 leaves 1 after the
// first run, which is below 2, so the pixel is opaque. Points outside the image count as
// transparent.
bool GEBitmapRLC::EsTransparente(int32_t x, int32_t y) {
    if (uint32_t(x) >= uint32_t(ancho) || uint32_t(y) >= uint32_t(alto) || !bloque) return true;
    const uint8_t* p = GetDatosFila(y);
    unsigned opaco = 0;
    uint32_t resto = uint32_t(x);
    for (;;) {
        const uint32_t c = *p++;
        if (resto < c) return opaco == 0;
        resto -= c;
        if (opaco) p += 2 * size_t(c);
        opaco ^= 1u;
    }
}

FuncionSpan GEBitmapRLC::GetSpan(ModoDibujo modo, int32_t, uint8_t escalado, uint8_t mascara) {
    if (ancho == 0 || !bloque) return nullptr;
    const uint32_t m = modo & 15u;
    if (m > 5) return nullptr;
    return TablaSpansRLC[size_t(IndiceSpan(int32_t(m), escalado != 0, mascara != 0))];
}
