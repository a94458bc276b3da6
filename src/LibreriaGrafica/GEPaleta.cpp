// Palettes and the default colour filter.
#include "LibreriaGrafica/GEPaleta.h"

#include "LibreriaGrafica/GETransformacionColor.h"
#include "utils/Memoria.h"

#include <atomic>
#include <cstring>

namespace {

// The palette's three tables back to the memory manager, the pointers cleared.
void LiberaTablas(uint8_t*& rgb, uint16_t*& filas, int32_t*& sellos) {
    FreeMemoria(rgb);
    FreeMemoria(filas);
    FreeMemoria(sellos);
    rgb = nullptr;
    filas = nullptr;
    sellos = nullptr;
}

} // namespace

// Takes a number from one counter shared by all palettes, so two palettes never hold the same
// version until the counter wraps. Adding 1 leaves 0 to palettes that have not changed yet.
// Relaxed order is enough because only the uniqueness of the number matters.
void GEPaleta::Cambiada() {
    // Palettes are made by the loader thread too.
    static std::atomic<uint32_t> siguiente{0};
    version = siguiente.fetch_add(1, std::memory_order_relaxed) + 1;
}

// With 32 rows the middle is 16: a channel of 200 gives 200 * 8 * 16 >> 8 = 100 in row 8, and (200
// * 128 + 32768) >> 8 = 228 in row 24. A palette of one row has its middle at row 0, so its
// colours pass unchanged.
void GEFiltroColor::Aplica(int32_t nivel, int32_t niveles, const uint8_t entrada[3], uint8_t salida[3]) {
    int32_t d = niveles / 2;
    for (int k = 0; k < 3; k++) {
        uint32_t c = entrada[k];
        if (nivel > d) {
            uint32_t f = uint32_t(niveles - nivel) * 16u;
            uint32_t a = uint32_t(nivel - d) * 4096u;
            salida[k] = uint8_t((c * f + a) >> 8);
        } else if (nivel == d) {
            salida[k] = uint8_t(c);
        } else {
            salida[k] = uint8_t((c * uint32_t(nivel) * uint32_t(d)) >> 8);
        }
    }
}

void GEFiltroColor::CalculaFila(int32_t nivel, int32_t niveles, uint16_t* destino, const uint8_t* rgb, int32_t cuenta) {
    for (int32_t i = 0; i < cuenta; i++) {
        uint8_t c[3];
        Aplica(nivel, niveles, rgb + 3 * size_t(i), c);
        // Keeps the top 5, 6 and 5 bits: (255, 128, 64) becomes 0xFC08.
        destino[i] = uint16_t(((c[0] & 0xF8) << 8) | ((c[1] & 0xFC) << 3) | (c[2] >> 3));
    }
}

GEFiltroColor& GetFiltroColorDefecto() {
    static GEFiltroColor filtro;
    return filtro;
}

int GEPaleta::Crea(int32_t n, int32_t r) {
    Libera();
    // Libera takes no new version when the palette is already empty, so this call covers that
    // case.
    Cambiada();
    if (n <= 0 || r < 0) return 1;
    size_t entradas = size_t(n) * size_t(r);
    rgb = static_cast<uint8_t*>(AllocMemoria(size_t(n) * 3));
    filas = static_cast<uint16_t*>(AllocMemoria(entradas * 2));
    sellos = static_cast<int32_t*>(AllocMemoria(size_t(r) * 4));
    if (!rgb || !filas || !sellos) {
        LiberaTablas(rgb, filas, sellos);
        return 1;
    }
    std::memset(rgb, 0, size_t(n) * 3);
    std::memset(filas, 0, entradas * 2);
    // Stamp 0 differs from the default filter's initial 1, so the first GetFila of each row
    // computes it.
    std::memset(sellos, 0, size_t(r) * 4);
    numColores = n;
    numFilas = r;
    filtro = &GetFiltroColorDefecto();
    return 0;
}

void GEPaleta::Libera() {
    if (numColores == 0 && !rgb) return;
    Cambiada();
    LiberaTablas(rgb, filas, sellos);
    numColores = 0;
    numFilas = 0;
}

// Asking for the current count keeps the rows as they are. Any other count discards them without
// copying, so earlier row pointers become invalid and the new rows start at zero until they are
// computed.
int GEPaleta::SetNumFilas(int32_t r) {
    if (r == numFilas) return 0;
    Cambiada();
    FreeMemoria(filas);
    FreeMemoria(sellos);
    filas = nullptr;
    sellos = nullptr;
    numFilas = 0;
    if (r <= 0 || numColores <= 0) return 1;
    size_t entradas = size_t(numColores) * size_t(r);
    filas = static_cast<uint16_t*>(AllocMemoria(entradas * 2));
    sellos = static_cast<int32_t*>(AllocMemoria(size_t(r) * 4));
    if (!filas || !sellos) {
        FreeMemoria(filas);
        FreeMemoria(sellos);
        filas = nullptr;
        sellos = nullptr;
        return 1;
    }
    std::memset(filas, 0, entradas * 2);
    std::memset(sellos, 0, size_t(r) * 4);
    numFilas = r;
    return 0;
}

// A negative or too large cuenta is cut to the end of the palette: with 256 colours, primero 250
// and cuenta 10 leave 6. Comparing with the remainder avoids overflowing primero + cuenta.
bool GEPaleta::Rango(int32_t fila, int32_t& primero, int32_t& cuenta) const {
    if (fila < 0 || fila >= numFilas || primero < 0 || primero >= numColores) return false;
    if (cuenta < 0 || cuenta > numColores - primero) cuenta = numColores - primero;
    return cuenta > 0;
}

namespace {

uint8_t Escala(uint8_t c, float f) {
    float v = float(c) * f;
    // The negated test also sends NaN to 0; both limits come before the cast, which is undefined
    // for values out of range.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return uint8_t(v);
}

uint16_t Compone(const GEFormatoPixel& d, uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t(ComponeColor(d, int32_t(r), int32_t(g), int32_t(b)));
}

} // namespace

// Starts from rgb each time, so factors do not accumulate over calls. The row's stamp is left
// alone: while a filter is bound, GetFila overwrites these pixels if the stamp is out of date.
void GEPaleta::CalculaFila(const GEFormatoPixel& d, float fR, float fG, float fB, int32_t fila, int32_t primero,
                           int32_t cuenta) {
    if (!Rango(fila, primero, cuenta)) return;
    Cambiada();
    bool uno = fR == 1.0f && fG == 1.0f && fB == 1.0f;
    uint16_t* destino = filas + size_t(fila) * size_t(numColores);
    for (int32_t i = primero; i < primero + cuenta; i++) {
        const uint8_t* c = rgb + 3 * size_t(i);
        uint8_t r = c[0], g = c[1], b = c[2];
        if (!uno) {
            r = Escala(r, fR);
            g = Escala(g, fG);
            b = Escala(b, fB);
        }
        destino[i] = Compone(d, r, g, b);
    }
}

void GEPaleta::CalculaFilaTransformada(const GEFormatoPixel& d, float factor, const GETransformacionColor& t,
                                       int32_t fila, int32_t primero, int32_t cuenta) {
    if (!Rango(fila, primero, cuenta)) return;
    Cambiada();
    uint16_t* destino = filas + size_t(fila) * size_t(numColores);
    for (int32_t i = primero; i < primero + cuenta; i++) {
        const uint8_t* c = rgb + 3 * size_t(i);
        int32_t r = c[0], g = c[1], b = c[2];
        t.Aplica(r, g, b, factor);
        // Keep to a byte so the shifts stay within the channel.
        auto byte = [](int32_t v) { return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
        destino[i] = Compone(d, byte(r), byte(g), byte(b));
    }
}

void GEPaleta::SetColor16(int32_t fila, int32_t indice, uint16_t valor) {
    if (fila < 0 || fila >= numFilas || indice < 0 || indice >= numColores) return;
    filas[size_t(fila) * size_t(numColores) + size_t(indice)] = valor;
    Cambiada();
}

// The version may change here, so a caller that keeps a copy of the row must read GetVersion after
// this call. Without a filter the stored pixels are returned as they are.
const uint16_t* GEPaleta::GetFila(int32_t fila) {
    if (fila < 0 || fila >= numFilas) return nullptr;
    uint16_t* f = filas + size_t(fila) * size_t(numColores);
    if (filtro && sellos[fila] != filtro->sello) {
        filtro->CalculaFila(fila, numFilas, f, rgb, numColores);
        sellos[fila] = filtro->sello;
        Cambiada();
    }
    return f;
}

void GEPaleta::AddFilaGris(GEPaleta* p, int32_t fila) {
    // INT32_MAX is refused because fila + 1 would overflow.
    if (!p || fila < 0 || fila == INT32_MAX) return;
    GETransformacionColor gris;
    gris.InitColor(128, 128, 128, GETransformacionColor::TIPO_TINTE);
    // With a filter still bound, GetFila could replace the grey row with filtered colours.
    p->filtro = nullptr;
    // Growing drops the old rows and only row 0 is rebuilt: going from 1 row to fila 3 leaves rows
    // 1 and 2 at zero.
    if (p->numFilas < fila + 1) {
        if (p->SetNumFilas(fila + 1) != 0) return;
        p->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    }
    p->CalculaFilaTransformada(FormatoRGB565, 1.0f, gris, fila);
}
