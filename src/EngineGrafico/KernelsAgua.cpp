// Water kernels: texture positions stepped in 16.16, texels through the bound palette row, four
// pixels to a 64-bit store. The one-row cache of the surface lets the calls for the next run of
// the same row start at the span where the last one stopped.
#include "EngineGrafico/KernelsAgua.h"

#include "LibreriaGrafica/PixelesRGB565.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A texture coordinate to 16.16, reduced to one texture period first: the texture repeats every
// 256 texels, and the reduction keeps large flow offsets inside the integer range.
uint32_t A1616(float t) {
    float r = t - 256.0f * std::floor(t / 256.0f);
    if (!(r >= 0.0f && r < 256.0f)) r = 0.0f;
    return uint32_t(FloatAEntero(r * 65536.0f));
}

// The texture position of polygon p at row fila, from its reference vertex or, in its lower part,
// from its third vertex; stored in the polygon.
void PosicionFila(GESuperficieAgua& s, PoligonoAgua& p, int32_t fila, uint32_t& u, uint32_t& v) {
    const VerticeAgua& a = s.vertices[p.v1];
    const VerticeAgua& c = s.vertices[p.v3];
    const float f = float(fila);
    if (p.inferior && f >= c.y) {
        p.u = (f - c.y) * p.dudyInferior + c.u;
        p.v = (f - c.y) * p.dvdyInferior + c.v;
    } else {
        p.u = (f - a.y) * p.dudy + a.u;
        p.v = (f - a.y) * p.dvdy + a.v;
    }
    p.fila = int16_t(fila);
    u = A1616(p.u);
    v = A1616(p.v);
}

template <bool Mezcla> inline uint16_t Pon(uint16_t d, uint16_t c) { return Mezcla ? MedioRGB565(d, c) : c; }

inline uint16_t Texel(const uint8_t* textura, const uint16_t* paleta, uint32_t u, uint32_t v) {
    return paleta[textura[((v >> 8) & 0xFF00u) | ((u >> 16) & 0xFFu)]];
}

// k pixels from (u, v) stepping (du, dv): four to a 64-bit store once the row is 32-bit aligned.
// The positions and tables are kept in locals, which the stores cannot reach.
template <bool Mezcla>
void Pinta(const GESuperficieAgua& s, uint16_t*& destino, int32_t k, uint32_t& uRef, uint32_t& vRef, uint32_t du,
           uint32_t dv) {
    const uint8_t* const textura = s.textura;
    const uint16_t* const paleta = s.filaPaleta;
    uint16_t* d = destino;
    uint32_t u = uRef, v = vRef;
    if (k > 0 && (reinterpret_cast<uintptr_t>(d) & 2)) {
        *d = Pon<Mezcla>(*d, Texel(textura, paleta, u, v));
        ++d;
        u += du;
        v += dv;
        --k;
    }
    for (; k >= 4; k -= 4, d += 4) {
        const uint64_t a = Texel(textura, paleta, u, v), b = Texel(textura, paleta, u + du, v + dv),
                       c = Texel(textura, paleta, u + 2 * du, v + 2 * dv),
                       e = Texel(textura, paleta, u + 3 * du, v + 3 * dv);
        uint64_t cuatro = a | b << 16 | c << 32 | e << 48;
        if constexpr (Mezcla) {
            // The half-way colour of each 16-bit lane: no bit crosses into the next lane.
            uint64_t viejo;
            std::memcpy(&viejo, d, 8);
            constexpr uint64_t kMascara = 0x7BEF7BEF7BEF7BEFull;
            cuatro = ((cuatro >> 1) & kMascara) + ((viejo >> 1) & kMascara);
        }
        std::memcpy(d, &cuatro, 8);
        u += 4 * du;
        v += 4 * dv;
    }
    for (; k > 0; --k, ++d) {
        *d = Pon<Mezcla>(*d, Texel(textura, paleta, u, v));
        u += du;
        v += dv;
    }
    destino = d;
    uRef = u;
    vRef = v;
}

// The span of row fila where column x lies or that follows it: the cache's when it holds this
// row and its span starts before x, else the row's first. False when none is left.
bool BuscaTramo(GESuperficieAgua& s, int32_t fila, int32_t x, uint32_t& actual, uint32_t& restantes) {
    if (!s.textura || !s.filaPaleta || s.filas.empty() || fila < int32_t(s.primeraFila)) return false;
    const int64_t k = int64_t(fila) - int64_t(s.primeraFila);
    if (k >= int64_t(s.filas.size())) return false;
    const FilaAgua& f = s.filas[size_t(k)];
    if (s.cache.fila == fila && s.cache.restantes > 0 && s.tramos[s.cache.actual].inicio < x) {
        actual = s.cache.actual;
        restantes = uint32_t(s.cache.restantes);
    } else if (s.finMaximo.size() == s.tramos.size()) {
        // The first span ending past x is the first whose row's largest end so far is past x.
        const int16_t* m = s.finMaximo.data() + f.primera;
        const uint32_t saltados =
            uint32_t(std::partition_point(m, m + f.cuenta, [x](int16_t fin) { return fin <= x; }) - m);
        actual = f.primera + saltados;
        restantes = f.cuenta - saltados;
    } else {
        actual = f.primera;
        restantes = f.cuenta;
    }
    while (restantes > 0 && s.tramos[actual].fin <= x) {
        actual++;
        restantes--;
    }
    s.cache = {fila, int32_t(restantes), actual};
    return restantes > 0;
}

template <bool Mezcla> void Kernel(GESuperficieAgua& s, int32_t fila, int32_t x, int32_t& cuenta, uint16_t*& destino) {
    uint32_t actual = 0, restantes = 0;
    if (cuenta <= 0 || !BuscaTramo(s, fila, x, actual, restantes)) return;
    if (int64_t(s.tramos[actual].inicio) >= int64_t(x) + cuenta) return;
    PoligonoAgua* p = &s.poligonos[s.tramos[actual].poligono];
    uint32_t u, v;
    PosicionFila(s, *p, fila, u, v);
    const uint32_t desde = uint32_t(x - s.tramos[actual].inicio);
    u += desde * uint32_t(p->dudx);
    v += desde * uint32_t(p->dvdx);
    int32_t n = cuenta;
    uint16_t* d = destino;
    for (;;) {
        int32_t k = int32_t(s.tramos[actual].fin) - x;
        if (k > n) k = n;
        if (k <= 0) break;
        Pinta<Mezcla>(s, d, k, u, v, uint32_t(p->dudx), uint32_t(p->dvdx));
        n -= k;
        x += k;
        if (n == 0 || restantes <= 1) break;
        actual++;
        restantes--;
        s.cache = {fila, int32_t(restantes), actual};
        p = &s.poligonos[s.tramos[actual].poligono];
    }
    cuenta = n;
    destino = d;
}

// Destination pixels from u until the position reaches lim (16.16, relative like u).
inline uint32_t PixelesHasta(uint64_t lim, uint64_t u, uint32_t du) {
    return lim > u ? uint32_t((lim - u + du - 1) / du) : 0;
}

template <bool Mezcla>
void KernelEscalado(GESuperficieAgua& s, int32_t fila, uint32_t du, uint32_t resto, int64_t inicio, int32_t& cuenta,
                    uint32_t& u, uint16_t*& destino) {
    if (cuenta <= 0 || du == 0) return;
    const int64_t pos0 = inicio + int64_t(u);
    if (pos0 < 0 || (pos0 >> 16) > INT16_MAX) return;
    uint32_t actual = 0, restantes = 0;
    if (!BuscaTramo(s, fila, int32_t(pos0 >> 16), actual, restantes)) return;
    const uint64_t finRun = uint64_t(resto) << 16;
    int32_t n = cuenta;
    uint16_t* d = destino;
    uint64_t ur = u;
    uint32_t tu = 0, tv = 0, su = 0, sv = 0;
    bool hay = false;
    for (;;) {
        const TramoAgua& t = s.tramos[actual];
        const int64_t pos = inicio + int64_t(ur);
        if ((int64_t(t.inicio) << 16) >= pos + int64_t(uint64_t(n) * du)) break;
        PoligonoAgua& p = s.poligonos[t.poligono];
        PosicionFila(s, p, fila, tu, tv);
        const int64_t desde = pos - (int64_t(t.inicio) << 16);
        tu += uint32_t(uint64_t((desde * int64_t(p.dudx)) >> 16));
        tv += uint32_t(uint64_t((desde * int64_t(p.dvdx)) >> 16));
        su = uint32_t(uint64_t((int64_t(p.dudx) * int64_t(du)) >> 16));
        sv = uint32_t(uint64_t((int64_t(p.dvdx) * int64_t(du)) >> 16));
        hay = true;
        const int64_t limTramo = (int64_t(t.fin) << 16) - inicio;
        uint32_t k = limTramo > 0 ? PixelesHasta(uint64_t(limTramo), ur, du) : 0;
        const uint32_t kRun = PixelesHasta(finRun, ur, du);
        if (k > kRun) k = kRun;
        if (k > uint32_t(n)) k = uint32_t(n);
        Pinta<Mezcla>(s, d, int32_t(k), tu, tv, su, sv);
        ur += uint64_t(k) * du;
        n -= int32_t(k);
        if (n == 0 || ur >= finRun || restantes <= 1) break;
        actual++;
        restantes--;
        s.cache = {fila, int32_t(restantes), actual};
    }
    // The run's last one or two pixels past the spans take the coordinates running on.
    if (hay && n > 0) {
        const uint32_t kRun = PixelesHasta(finRun, ur, du);
        if (kRun > 0 && kRun <= 2) {
            const uint32_t k = kRun < uint32_t(n) ? kRun : uint32_t(n);
            Pinta<Mezcla>(s, d, int32_t(k), tu, tv, su, sv);
            ur += uint64_t(k) * du;
            n -= int32_t(k);
        }
    }
    u = uint32_t(ur);
    cuenta = n;
    destino = d;
}

} // namespace

void DrawAguaFila(GESuperficieAgua& s, int32_t fila, int32_t x, int32_t& cuenta, uint16_t*& destino) {
    Kernel<false>(s, fila, x, cuenta, destino);
}
void DrawAguaFilaMezcla(GESuperficieAgua& s, int32_t fila, int32_t x, int32_t& cuenta, uint16_t*& destino) {
    Kernel<true>(s, fila, x, cuenta, destino);
}
void DrawAguaFilaEscalado(GESuperficieAgua& s, int32_t fila, uint32_t du, uint32_t resto, int64_t inicio,
                          int32_t& cuenta, uint32_t& u, uint16_t*& destino) {
    KernelEscalado<false>(s, fila, du, resto, inicio, cuenta, u, destino);
}
void DrawAguaFilaEscaladoMezcla(GESuperficieAgua& s, int32_t fila, uint32_t du, uint32_t resto, int64_t inicio,
                                int32_t& cuenta, uint32_t& u, uint16_t*& destino) {
    KernelEscalado<true>(s, fila, du, resto, inicio, cuenta, u, destino);
}

void SaltaAguaFila(int32_t& cuenta, uint16_t*& destino) {
    if (cuenta > 0) destino += cuenta;
    cuenta = 0;
}

void SaltaAguaFilaEscalado(uint32_t du, uint32_t resto, int32_t& cuenta, uint32_t& u, uint16_t*& destino) {
    if (du == 0 || cuenta <= 0) return;
    const uint64_t fin = uint64_t(resto) << 16;
    if (u >= fin) return;
    uint64_t k = (fin - u) / du;
    if (k > uint64_t(cuenta)) k = uint64_t(cuenta);
    if (k >= 3) {
        destino += k;
        u += uint32_t(k * du);
        cuenta -= int32_t(k);
    }
    while (cuenta > 0 && (u >> 16) < resto) {
        ++destino;
        u += du;
        --cuenta;
    }
}
