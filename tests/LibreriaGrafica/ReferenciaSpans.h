// A plain per-pixel model of the span renderers, written from their rules channel by channel,
// against which the tests compare every table entry.
#pragma once

#include "LibreriaGrafica/GEEstadoSpan.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace refspans {

enum class Fuente { Plana, Fila, Bandas };
enum class Puerta { Ninguna, Z16Prueba, Z16Escribe, MascaraCero, MascaraMarcada, MascaraNo2, MascaraEs2, Z32 };

struct Canales {
    int r, g, b;
};
inline Canales Separa(uint16_t p) { return {p >> 11, (p >> 5) & 63, p & 31}; }
inline uint16_t Junta(Canales c) { return uint16_t((c.r << 11) | (c.g << 5) | c.b); }

inline uint16_t Efecto(int modo, uint16_t d, uint16_t s) {
    Canales D = Separa(d), S = Separa(s);
    switch (modo) {
        case 1: return s;
        case 2: return Junta({std::max(D.r - S.r, 0), std::max(D.g - S.g, 0), std::max(D.b - S.b, 0)});
        case 3:
        case 4: return Junta({D.r / 2 + S.r / 2, D.g / 2 + S.g / 2, D.b / 2 + S.b / 2});
        default: return Junta({std::min(D.r + S.r, 31), std::min(D.g + S.g, 63), std::min(D.b + S.b, 31)});
    }
}

// (E + (A + B + C + D) / 4) / 2 per channel.
inline uint16_t Filtra(uint16_t e, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Canales E = Separa(e), A = Separa(a), B = Separa(b), C = Separa(c), D = Separa(d);
    return Junta({(E.r + (A.r + B.r + C.r + D.r) / 4) / 2, (E.g + (A.g + B.g + C.g + D.g) / 4) / 2,
                  (E.b + (A.b + B.b + C.b + D.b) / 4) / 2});
}

struct Textura {
    int ancho = 1, alto = 8;
    std::vector<uint8_t> texeles; // 256 * alto bytes
    std::vector<uint16_t> paleta; // 256
    bool bandas = false;
    uint16_t Texel(int x, int y) const {
        x &= ancho - 1;
        y &= alto - 1;
        size_t off = bandas ? size_t((y & 7) + 8 * x + 2048 * (y >> 3)) : size_t(256 * y + x);
        return paleta[texeles[off]];
    }
};

struct Caso {
    Fuente fuente = Fuente::Plana;
    Puerta puerta = Puerta::Ninguna;
    int op = 0; // 32-bit depth operation
    int modo = 1;
    int filtro = 0;
    int inicio = 0; // first pixel in the buffers
    int n = 0;
    uint16_t color = 0;
    int32_t z = 0, dz = 0;
    int32_t u = 0, v = 0, du = 0, dv = 0, duFila = 0, dvFila = 0;
};

struct Buffers {
    std::vector<uint16_t> destino;
    std::vector<uint16_t> z16;
    std::vector<uint32_t> z32;
    std::vector<uint8_t> mascara;
};

inline bool Emparejada(const Caso& c) {
    bool puerta = c.puerta == Puerta::Ninguna || c.puerta == Puerta::Z16Prueba || c.puerta == Puerta::Z16Escribe;
    return puerta && (c.fuente == Fuente::Plana || c.filtro == 0);
}

inline int32_t Mas(int32_t a, int64_t b) { return int32_t(uint32_t(a) + uint32_t(uint64_t(b))); }
inline int32_t Desplaza(int32_t x, int nivel) { return x >> (nivel - 1); }

// Gate of pixel i, with its depth update. Returns whether the pixel is drawn.
inline bool Pasa(const Caso& c, Buffers& b, int i) {
    int32_t zi = Mas(c.z, int64_t(c.dz) * i);
    size_t k = size_t(c.inicio + i);
    switch (c.puerta) {
        case Puerta::Ninguna: return true;
        case Puerta::Z16Prueba:
        case Puerta::Z16Escribe:
            if (zi >= int32_t(b.z16[k])) return false;
            if (c.puerta == Puerta::Z16Escribe) b.z16[k] = uint16_t(zi);
            return true;
        case Puerta::Z32: {
            uint32_t e = b.z32[k];
            if ((e & 0xFFFF) <= (uint32_t(zi) & 0xFFFF)) return false;
            if (c.op == 0) b.z32[k] = uint32_t(zi);
            if (c.op == 1) b.z32[k] = 0xFFFF;
            if (c.op == 3) b.z32[k] = (uint32_t(zi) & 0xFFFF0000u) | (e & 0xFFFF);
            return c.op != 1;
        }
        default: {
            uint8_t m = b.mascara[size_t(zi >> 16)];
            switch (c.puerta) {
                case Puerta::MascaraCero: return m == 0;
                case Puerta::MascaraMarcada: return m != 0;
                case Puerta::MascaraNo2: return m != 2;
                default: return m == 2;
            }
        }
    }
}

// Runs the model on b; the texture position after the span is returned in u, v (16.16, or the
// band layout's 14-bit fraction form: position >> 2).
inline void Dibuja(const Caso& c, const Textura& t, Buffers& b, uint32_t& uFin, uint32_t& vFin) {
    std::vector<bool> pasa(size_t(std::max(c.n, 0)));
    for (int i = 0; i < c.n; ++i) pasa[size_t(i)] = Pasa(c, b, i);
    bool bandas = c.fuente == Fuente::Bandas;
    // Row layout: 16.16 positions; band layout: positions with the two lowest fraction bits gone.
    uint32_t pu = bandas ? uint32_t(c.u) >> 2 : uint32_t(c.u), pv = bandas ? uint32_t(c.v) >> 2 : uint32_t(c.v);
    auto paso = [&](int32_t x) { return bandas ? uint32_t(x) >> 2 : uint32_t(x); };
    int sh = bandas ? 14 : 16;
    auto T = [&](uint32_t a, uint32_t bb) { return t.Texel(int(a >> sh), int(bb >> sh)); };
    auto muestra = [&]() -> uint16_t {
        if (c.fuente == Fuente::Plana) return c.color;
        if (c.filtro == 0) return T(pu, pv);
        int32_t fu = Desplaza(c.du, c.filtro), fv = Desplaza(c.dv, c.filtro);
        int32_t gu = Desplaza(c.duFila, c.filtro), gv = Desplaza(c.dvFila, c.filtro);
        // The band layout adds size minus the tap for the taps backwards.
        auto menos = [&](int32_t x, int tam) {
            return bandas ? paso(int32_t(uint32_t(tam) * 65536u - uint32_t(x))) : 0u - paso(x);
        };
        return Filtra(T(pu, pv), T(pu + menos(fu, t.ancho), pv + menos(fv, t.alto)), T(pu + paso(fu), pv + paso(fv)),
                      T(pu + paso(gu), pv + paso(gv)), T(pu + menos(gu, t.ancho), pv + menos(gv, t.alto)));
    };
    auto uno = [&](int i) {
        size_t k = size_t(c.inicio + i);
        if (pasa[size_t(i)]) b.destino[k] = Efecto(c.modo, b.destino[k], muestra());
        pu += paso(c.du);
        pv += paso(c.dv);
    };
    int i = 0;
    if (Emparejada(c) && c.n > 0 && (c.inicio & 1)) uno(i++);
    while (i < c.n) {
        if (Emparejada(c) && i + 1 < c.n) {
            if (!pasa[size_t(i)] && !pasa[size_t(i + 1)]) {
                // Both pixels of a pair fail: one step of twice the size.
                pu += paso(int32_t(uint32_t(c.du) * 2));
                pv += paso(int32_t(uint32_t(c.dv) * 2));
            } else {
                uno(i);
                uno(i + 1);
            }
            i += 2;
            continue;
        }
        uno(i++);
    }
    uFin = pu;
    vFin = pv;
}

} // namespace refspans
