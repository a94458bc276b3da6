// Viewpoint pictures.
#include "EngineGrafico/GEImagenFondo.h"

#include "utils/Memoria.h"

#include <cstring>

int GEImagenFondoRLE::Crea(int32_t w, int32_t h, int32_t t) {
    Libera();
    if (w < 0 || h < 0 || t < 0 || int64_t(t) + 4 * int64_t(h) > INT32_MAX) return 1;
    size_t bytes = size_t(t) + 4 * size_t(h);
    auto* b = static_cast<uint8_t*>(AllocMemoria(bytes ? bytes : 1));
    if (!b) return 1;
    std::memset(b, 0, bytes);
    bloque = b;
    datos = b + 4 * size_t(h);
    ancho = w;
    alto = h;
    tamano = t;
    tipo = TIPO_RLE;
    return 0;
}

void GEImagenFondoRLE::Libera() {
    FreeMemoria(bloque);
    bloque = datos = nullptr;
    alto = tamano = 0;
    SetAgua(0, nullptr);
    GEBitmap::Libera();
}

int GEImagenFondoRLE::SetAgua(int32_t n, GERegistroAgua* registros) {
    if (n <= 0 || !registros) {
        numAgua = 0;
        agua = nullptr;
        return 1;
    }
    numAgua = n;
    agua = registros;
    return 0;
}

int GEImagenFondoPaleta::Crea(int32_t w, int32_t h, int32_t t) {
    Libera();
    if (GEImagenFondoRLE::Crea(w, h, t) != 0) return 1;
    if (paletaPropia.Crea(256, 1) != 0) {
        Libera();
        return 1;
    }
    paleta = &paletaPropia;
    return 0;
}

void GEImagenFondoPaleta::Libera() {
    paletaPropia.Libera();
    paleta = nullptr;
    GEImagenFondoRLE::Libera();
}
