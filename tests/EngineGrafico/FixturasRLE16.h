// Run-length 16-bit images for the engine tests: random rows with empty runs, an image of
// either kind made from coded rows, and a one-pixel decoder of the rows.
#pragma once

#include "ConstructorDatos/EscritorSprites.h"
#include "EngineGrafico/GEBitmapRLC.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "comun/FicheroMemoria.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Builds run-length rows as bytes, turns them into either kind of image and reads them back one
// pixel at a time, so a test can compare drawing with a plain decode. A fixed seed repeats the
// same rows, since every draw steps the one state s. The builder and decoder of rows must be given
// the same ciclo, because the bytes hold counts but no run types.
struct GeneradorPrueba {
    uint32_t s;
    explicit GeneradorPrueba(uint32_t semilla) : s(semilla) {}
    uint32_t operator()() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

// A coded row exactly ancho pixels long with runs of every kind of the cycle and empty runs, each
// at most largoMax pixels.
inline std::vector<uint8_t> FilaAleatoria(GeneradorPrueba& g, int32_t ancho, int ciclo, int largoMax = 6) {
    std::vector<uint8_t> f;
    int tipo = 0, hecho = 0;
    while (hecho < ancho) {
        int n = int(g() % uint32_t(largoMax + 1));
        // The last run is cut to fit: with ancho 10, hecho 7 and a draw of 6, n becomes 3.
        if (n > ancho - hecho) n = ancho - hecho;
        f.push_back(uint8_t(n));
        if (tipo)
            for (int i = 0; i < n; i++) {
                const uint16_t p = uint16_t(g());
                f.push_back(uint8_t(p));
                f.push_back(uint8_t(p >> 8));
            }
        hecho += n;
        // The type advances even after an empty run, so a first count of 0 lets a row begin with
        // coloured pixels.
        tipo = (tipo + 1) % ciclo;
    }
    return f;
}

struct PixelCodificado {
    uint16_t color;
    int tipo;
};
inline std::vector<PixelCodificado> DecodificaFila(const std::vector<uint8_t>& f, int ciclo) {
    std::vector<PixelCodificado> r;
    size_t p = 0;
    int tipo = 0;
    while (p < f.size()) {
        const int n = f[p++];
        for (int i = 0; i < n; i++) {
            uint16_t c = 0;
            if (tipo) c = uint16_t(f[p + 2 * size_t(i)] | f[p + 2 * size_t(i) + 1] << 8);
            r.push_back({c, tipo});
        }
        // Type 0 runs store only their count; other runs also skip two bytes per pixel, so a count
        // of 3 moves p by 6.
        if (tipo) p += 2 * size_t(n);
        tipo = (tipo + 1) % ciclo;
    }
    return r;
}

inline std::unique_ptr<GEBitmapRLE16> CreaRLE16(int32_t ancho, const std::vector<std::vector<uint8_t>>& filas) {
    auto im = std::make_unique<GEBitmapRLE16>();
    int32_t total = 0;
    for (const auto& f : filas) total += int32_t(f.size());
    if (im->Crea(ancho, int32_t(filas.size()), total) != 0) return nullptr;
    uint32_t o = 0;
    for (size_t i = 0; i < filas.size(); i++) {
        // Offsets are running byte sums: rows of 5 and 3 bytes start at 0 and 5.
        im->SetOffsetFila(int32_t(i), o);
        if (!filas[i].empty()) std::memcpy(im->datos + o, filas[i].data(), filas[i].size());
        o += uint32_t(filas[i].size());
    }
    return im;
}

inline std::unique_ptr<GEBitmapRLC> CreaRLC(int32_t ancho, const std::vector<std::vector<uint8_t>>& filas) {
    auto im = std::make_unique<GEBitmapRLC>();
    // This kind goes through its own file reader, and a failed read gives null.
    FicheroMemoria f(EscribeRLC(ancho, filas));
    if (im->Lee(&f) != 0) return nullptr;
    return im;
}

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

// A 16-bit surface in memory with its drawing area.
struct LienzoPrueba {
    LienzoPrueba(int32_t w, int32_t h, uint16_t fondo = 0) {
        sup.CreaOffscreen(w, h, 16, 0xF800, 0x07E0, 0x001F);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++) Pon(x, y, fondo);
        area.Init(&sup);
    }
    // Rows are padded to four bytes: a width of 3 takes 48 bits, rounded up to 8 bytes.
    int32_t Pitch() const { return (sup.GetAncho() * 16 + 31) / 32 * 4; }
    uint16_t Pixel(int32_t x, int32_t y) const {
        uint16_t v;
        std::memcpy(&v, sup.GetMemoria() + y * Pitch() + x * 2, 2);
        return v;
    }
    void Pon(int32_t x, int32_t y, uint16_t v) {
        std::memcpy(const_cast<uint8_t*>(sup.GetMemoria()) + y * Pitch() + x * 2, &v, 2);
    }
    // Declared before area, which is given its address, so it is destroyed after it.
    GESuperficieMemoria sup;
    GEAreaDibujo area;
};
