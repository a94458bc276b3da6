// Viewpoint pictures.
#include "EngineGrafico/GEImagenFondo.h"

#include "EngineGrafico/GEAgua.h"
#include "EngineGrafico/GEFondoGuardado.h"

#include "utils/Memoria.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The counter starts at 0 and the returned number is one higher, so no picture ever receives 0,
// the value serie has before a first Crea. Relaxed ordering is enough because only uniqueness
// matters, not the order against other memory.
uint64_t NuevaSerieImagen() {
    static std::atomic<uint64_t> siguiente{0};
    return siguiente.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

int GEImagenFondoRLE::Crea(int32_t w, int32_t h, int32_t t) {
    Libera();
    // The sum is made in 64 bits because 4 * h alone can pass INT32_MAX: h = 0x20000000 already
    // gives 2^31. The old content is gone by now, so a refused size leaves the picture empty.
    if (w < 0 || h < 0 || t < 0 || int64_t(t) + 4 * int64_t(h) > INT32_MAX) return 1;
    size_t bytes = size_t(t) + 4 * size_t(h);
    auto* b = static_cast<uint8_t*>(AllocMemoria(bytes ? bytes : 1));
    if (!b) return 1;
    std::memset(b, 0, bytes);
    bloque = b;
    // The row table sits at the front of the block and its offsets count from datos, just behind
    // it. Both pointers share one allocation, so only bloque is ever freed.
    datos = b + 4 * size_t(h);
    ancho = w;
    alto = h;
    tamano = t;
    tipo = TIPO_RLE;
    serie = NuevaSerieImagen();
    return 0;
}

void GEImagenFondoRLE::Libera() {
    // A fresh number here makes keys built by PonClaveDibujo from the former content stop
    // matching.
    serie = NuevaSerieImagen();
    FreeMemoria(bloque);
    bloque = datos = nullptr;
    alto = tamano = 0;
    agua.reset();
    GEBitmap::Libera();
}

int GEImagenFondoRLE::SetAgua(ListaAguaCompartida lista) {
    serie = NuevaSerieImagen();
    if (!lista || lista->empty()) {
        agua.reset();
        return 1;
    }
    agua = std::move(lista);
    return 0;
}

void GEImagenFondoRLE::AvanzaAgua() {
    // The surfaces step whether the picture's rows are loaded or not: drawing only reads them.
    if (!agua) return;
    for (GESuperficieAgua& s : *agua)
        if (s.TieneDatos()) s.Avanza();
}

void GEImagenFondoRLE::AvanzaOndasAgua() {
    if (!agua) return;
    for (GESuperficieAgua& s : *agua) s.AvanzaOndas();
}

void GEImagenFondoRLE::SetPaletaAgua(bool noche, const uint16_t* fila) {
    if (!agua || !Cargada()) return;
    for (GESuperficieAgua& s : *agua) s.SetPaleta(noche, fila);
}

bool GEImagenFondoRLE::MarcaRect(float x, float y, float w, float h) {
    if (!agua || (!IsPaleta() && !Cargada())) return false;
    const double x1 = std::floor(double(x)), y1 = std::floor(double(y));
    const double x2 = std::ceil(double(x) + double(w)), y2 = std::ceil(double(y) + double(h));
    // Limits a value to the int32_t range before converting, since converting an out-of-range
    // double is undefined.
    auto Entero = [](double v) {
        return int32_t(v < -2147483648.0 ? -2147483648.0 : v > 2147483647.0 ? 2147483647.0 : v);
    };
    // A NaN differs from itself, so it is turned away before the conversion. An ordinary x = 1.5
    // with w = 2 gives 1 to 4, a width of 3.
    if (!(x1 == x1) || !(y1 == y1) || !(x2 == x2) || !(y2 == y2)) return false;
    const int32_t ix = Entero(x1), iy = Entero(y1);
    const int32_t iw = Entero(x2 - x1), ih = Entero(y2 - y1);
    bool marcado = false;
    // Every surface is visited even after one has been met, because the call itself refreshes the
    // water.
    for (GESuperficieAgua& s : *agua)
        if (s.TieneDatos() && s.MarcaRect(ix, iy, iw, ih)) marcado = true;
    return marcado;
}

bool GEImagenFondoRLE::ValidaFilas() const {
    for (int32_t y = 0; y < alto; y++) {
        const int32_t o = GetOffsetFila(y);
        if (o < 0 || o > tamano) return false;
        int64_t pos = o, cubierto = 0;
        while (cubierto < ancho) {
            // Both bytes of the pair must be inside the data. Pairs with count 0 cover nothing but
            // still move pos, so a row made of them ends here instead of looping forever.
            if (pos + 2 > tamano) return false;
            cubierto += datos[pos + 1];
            pos += 2;
        }
        if (cubierto != ancho) return false;
    }
    return true;
}

bool GEImagenFondoPaleta::ValidaFilas() const {
    for (int32_t y = 0; y < alto; y++) {
        const int32_t o = GetOffsetFila(y);
        if (o < 0 || o > tamano) return false;
        int64_t pos = o, cubierto = 0;
        while (cubierto < ancho) {
            if (pos + 3 > tamano) return false;
            const uint8_t codigo = datos[pos];
            // The count is 16 bits, low byte first: bytes 0x2C and 0x01 give 44 + 256 = 300
            // pixels.
            const int64_t n = int64_t(datos[pos + 1]) | int64_t(datos[pos + 2]) << 8;
            pos += 3;
            // Without bit 7 the run is followed by one byte per pixel, which must also fit; with
            // it the run has no bytes of its own.
            if (!(codigo & 0x80)) {
                if (n > tamano - pos) return false;
                pos += n;
            }
            cubierto += n;
        }
        if (cubierto != ancho) return false;
    }
    return true;
}

int GEImagenFondoPaleta::Crea(int32_t w, int32_t h, int32_t t) {
    Libera();
    if (GEImagenFondoRLE::Crea(w, h, t) != 0) return 1;
    // The palette has to come after the base Crea, which calls the virtual Libera and so would
    // release a palette made earlier.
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

void GEImagenFondoRLE::PonClaveDibujo(std::vector<uint8_t>& k) const {
    const int64_t cabeza[5] = {int64_t(serie), ancho, alto, tamano, int64_t(GetNumAgua())};
    PonClave(k, cabeza);
    if (!agua) return;
    for (const GESuperficieAgua& s : *agua) {
        const uintptr_t punteros[3] = {reinterpret_cast<uintptr_t>(s.agua), reinterpret_cast<uintptr_t>(s.textura),
                                       reinterpret_cast<uintptr_t>(s.filaPaleta)};
        PonClave(k, punteros);
        const uint64_t estadoAgua[2] = {s.agua ? s.agua->GetSerie() : 0, s.agua ? s.agua->ticks : 0};
        PonClave(k, estadoAgua);
        // The row's colours go in as well as its address, because they can change in place while
        // the pointer stays the same.
        if (s.filaPaleta) PonClaveBytes(k, s.filaPaleta, 256 * sizeof(uint16_t));
        const float flujo[4] = {s.flujoX, s.flujoY, s.offsetFlujoX, s.offsetFlujoY};
        PonClave(k, flujo);
        const int32_t enteros[7] = {int32_t(s.indiceTextura), int32_t(s.primeraFila), s.cache.fila, s.cache.restantes,
                                    int32_t(s.cache.actual),  s.columnaMin,           s.columnaMax};
        PonClave(k, enteros);
        PonClaveVector(k, s.sellosVertice);
        PonClaveVector(k, s.sellosPoligono);
        PonClaveVector(k, s.vertices);
        PonClaveVector(k, s.poligonos);
        PonClaveVector(k, s.reposoU);
        PonClaveVector(k, s.reposoV);
        PonClaveVector(k, s.filas);
        PonClaveVector(k, s.tramos);
        PonClaveVector(k, s.finMaximo);
    }
}
