// Packed tile files for the loader and cache tests: small pictures through the data builder, a
// reference decode that reads the file on its own, and a loader whose file lock a test can hold.
#pragma once

#include "ConstructorDatos/EscritorTiles.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GECacheTiles.h"
#include "EngineGrafico/GECargadorDinamicoHilo.h"
#include "EngineGrafico/GEColoresYCbCr.h"
#include "comun/Proceso.h"
#include "utils/LectorBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tiles_prueba {

inline uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// A picture whose every 8 x 8 block differs from its neighbours.
inline ImagenTilesEscrita Patron(uint32_t ancho, uint32_t alto, uint32_t nivel = 0, uint32_t semilla = 0) {
    ImagenTilesEscrita im;
    im.nivel = nivel;
    im.ancho = ancho;
    im.alto = alto;
    for (uint32_t y = 0; y < alto; y++)
        for (uint32_t x = 0; x < ancho; x++)
            im.rgb.push_back(Rgb(int((x * 3 + semilla * 40) & 0xFF), int((y * 5 + x / 8 * 17) & 0xFF),
                                 int(((x / 8 + y / 8) * 29 + semilla) & 0xFF)));
    return im;
}

inline ImagenTilesEscrita Plano(uint32_t ancho, uint32_t alto, uint32_t rgb, uint32_t nivel = 0) {
    ImagenTilesEscrita im;
    im.nivel = nivel;
    im.ancho = ancho;
    im.alto = alto;
    im.rgb.assign(size_t(ancho) * alto, rgb);
    return im;
}

inline std::string Escribe(const DirTemporal& dir, const std::string& nombre, const std::vector<uint8_t>& datos) {
    std::string ruta = dir / nombre;
    EXPECT_TRUE(EscribeFicheroDatos(ruta, datos.data(), datos.size()));
    return ruta;
}

inline uint32_t U32(const std::vector<uint8_t>& b, size_t o) {
    uint32_t v = 0;
    LectorBytes r(b);
    r.VeA(o);
    r.LeeUint32(v);
    return v;
}
inline void PonU32(std::vector<uint8_t>& b, size_t o, uint32_t v) {
    for (int k = 0; k < 4; k++) b[o + size_t(k)] = uint8_t(v >> (8 * k));
}

// Offset of entry k of file row i, read from the file's own table.
inline uint32_t OffsetEntrada(const std::vector<uint8_t>& f, uint32_t filaFichero, uint32_t k) {
    uint32_t tabla = U32(f, 44), b = U32(f, tabla + 4);
    return U32(f, tabla + 8 + 4 * (filaFichero * b + k));
}

// The picture of an entry decoded tile by tile straight from the file's bytes (plain colours;
// cells without a tile and absent blocks stay 0).
inline std::vector<uint16_t> Referencia(const std::vector<uint8_t>& f, uint32_t filaFichero, uint32_t k,
                                        uint32_t& ancho, uint32_t& alto) {
    GEColoresYCbCr colores;
    colores.Crea(f.data() + 48, nullptr);
    uint32_t e = OffsetEntrada(f, filaFichero, k);
    bool v2 = U32(f, 4) == 0x20000;
    ancho = U32(f, e + 4);
    alto = U32(f, e + 8);
    uint32_t n = v2 ? U32(f, e + 16) : 0;
    uint32_t columnas = (ancho + 63) / 64, filas = (alto + 63) / 64;
    size_t rejilla = e + (v2 ? 20 : 16);
    size_t datos = rejilla + size_t(columnas) * filas * 2 + size_t(n) * 16;
    std::vector<uint16_t> img(size_t(columnas) * 64 * filas * 64, 0);
    for (uint32_t fy = 0; fy < filas; fy++)
        for (uint32_t cx = 0; cx < columnas; cx++) {
            size_t o = rejilla + 2 * (size_t(fy) * columnas + cx);
            uint16_t t = uint16_t(f[o] | f[o + 1] << 8);
            if (t == 0xFFFF) continue;
            const uint8_t* tile = f.data() + datos + size_t(t) * 3592;
            for (uint32_t r = 0; r < 8; r++)
                for (uint32_t c = 0; c < 8; c++)
                    if (tile[r] & (0x80 >> c))
                        DecodificaBloqueTile(colores.GetTabla(0),
                                             img.data() + (size_t(fy) * 64 + r * 8) * columnas * 64 + cx * 64 + c * 8,
                                             int32_t(columnas * 64 * 2), tile + 8 + (r * 8 + c) * 56);
        }
    // Cut to the picture's own size.
    std::vector<uint16_t> out(size_t(ancho) * alto);
    for (uint32_t y = 0; y < alto; y++)
        for (uint32_t x = 0; x < ancho; x++) out[size_t(y) * ancho + x] = img[size_t(y) * columnas * 64 + x];
    return out;
}

// A threaded loader whose file lock a test holds to keep the worker from reading.
class CargadorPrueba : public GECargadorDinamicoHilo {
public:
    std::mutex& CerrojoFicheros() { return mutexFicheros; }
};

// Waits for a condition that another thread makes true; false after a generous bound.
inline bool EsperaHasta(const std::function<bool()>& condicion) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condicion()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace tiles_prueba
