// Images for the span and drawing tests: plain 8- and 16-bit images and run-length images built
// from runs, with a one-pixel-at-a-time decoder of run-length rows.
#pragma once

#include "LibreriaGrafica/GEBitmap.h"

#include <cstdint>
#include <cstring>
#include <vector>

// A deterministic generator for test data.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t semilla) : s(semilla) {}
    uint32_t operator()() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

// One run-length row: count bytes with their palette indices, states 0, 1, 2, 3 in turn.
using FilaRLE = std::vector<uint8_t>;

// A run-length image made of the given coded rows.
inline void CreaRLE(GEBitmapRLE& im, int32_t ancho, const std::vector<FilaRLE>& filas) {
    int32_t total = 0;
    for (const FilaRLE& f : filas) total += int32_t(f.size());
    im.Crea(ancho, int32_t(filas.size()), total);
    int32_t o = 0;
    for (size_t i = 0; i < filas.size(); i++) {
        std::memcpy(im.bloque + 4 * i, &o, 4);
        if (!filas[i].empty()) std::memcpy(im.datos + o, filas[i].data(), filas[i].size());
        o += int32_t(filas[i].size());
    }
}

// Decodes a coded row into per-column index and state; columns past the row's runs are absent.
struct PixelRLE {
    uint8_t indice;
    int estado;
};
inline std::vector<PixelRLE> DecodificaFila(const FilaRLE& f) {
    std::vector<PixelRLE> r;
    size_t p = 0;
    int estado = 0;
    while (p < f.size()) {
        int n = f[p++];
        for (int i = 0; i < n; i++) r.push_back({estado ? f[p + size_t(i)] : uint8_t(0), estado});
        if (estado) p += size_t(n);
        estado = (estado + 1) & 3;
    }
    return r;
}

// A random coded row exactly ancho pixels long, with empty runs and every state.
inline FilaRLE FilaRLEAleatoria(Lcg& a, int32_t ancho) {
    FilaRLE f;
    int estado = 0, hecho = 0;
    while (hecho < ancho) {
        int n = int(a() % 9);
        if (n > ancho - hecho) n = ancho - hecho;
        f.push_back(uint8_t(n));
        if (estado)
            for (int i = 0; i < n; i++) f.push_back(uint8_t(a()));
        hecho += n;
        estado = (estado + 1) & 3;
    }
    return f;
}
