// Span writers of the viewpoint pictures. Rows are trusted (checked when read). Water runs ask
// each water surface in list order to draw its texture over the run; what no surface covers is
// left alone.
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/KernelsAgua.h"
#include "EngineGrafico/SpansRLE16.h"

#include <array>
#include <cstring>
#include <utility>

namespace {

enum Agua { NADA = 0, OPACA = 1, MEZCLA = 2 };

// The run-length picture's treatment of water codes 1 and 2 per mode.
constexpr Agua AguaRLE(int modo, uint8_t codigo) {
    if (codigo != 1 && codigo != 2) return NADA;
    switch (modo) {
        case 1: return codigo == 1 ? OPACA : MEZCLA;
        case 2: return codigo == 2 ? OPACA : NADA;
        case 3:
        case 4: return MEZCLA;
        case 5: return codigo == 1 ? OPACA : NADA;
        default: return NADA;
    }
}

ListaAgua* Lista(const GEBitmap& im) { return static_cast<const GEImagenFondoRLE&>(im).agua.get(); }

// The surfaces over m pixels of a run from source column x; the destination ends after the run.
void AguaRun(ListaAgua* l, Agua a, int32_t fila, int32_t x, int32_t m, uint16_t*& d) {
    int32_t c = m;
    if (l && a != NADA) {
        const KernelAgua k = a == OPACA ? &DrawAguaFila : &DrawAguaFilaMezcla;
        for (GESuperficieAgua& s : *l) {
            if (c <= 0) break;
            k(s, fila, x + (m - c), c, d);
        }
    }
    SaltaAguaFila(c, d);
}

// Scaled: from 16.16 position u within a run of resto pixels starting at column col. Repeat
// makes full passes over the surfaces while a pass still draws something.
void AguaRunEscalado(ListaAgua* l, Agua a, bool repite, int32_t fila, uint32_t du, uint32_t resto, int64_t col,
                     uint32_t& n, uint32_t& u, uint16_t*& d) {
    int32_t c = int32_t(n);
    if (l && a != NADA) {
        const KernelAguaEscalado k = a == OPACA ? &DrawAguaFilaEscalado : &DrawAguaFilaEscaladoMezcla;
        bool dibuja = true;
        while (dibuja && c > 0 && (u >> 16) < resto) {
            dibuja = false;
            for (GESuperficieAgua& s : *l) {
                if (c <= 0 || (u >> 16) >= resto) break;
                const int32_t antes = c;
                k(s, fila, du, resto, col << 16, c, u, d);
                dibuja = dibuja || c != antes;
            }
            if (!repite) break;
        }
    }
    SaltaAguaFilaEscalado(du, resto, c, u, d);
    n = uint32_t(c);
}

// Past the runs a scaled position u has left behind; false when the row ends first. siguiente
// reads the next run and gives its length.
template <class Siguiente>
bool PasaRuns(uint32_t& u, uint32_t& resto, int64_t& col, uint32_t ancho, Siguiente siguiente) {
    while ((u >> 16) >= resto) {
        u -= resto << 16;
        col += resto;
        if (col >= int64_t(ancho)) return false;
        resto = siguiente();
    }
    return true;
}

// Clear parts of a scaled row: one division when three or more pixels fall into them.
void SaltaEscalado(uint32_t du, uint32_t resto, uint32_t& n, uint32_t& u, uint16_t*& d) {
    int32_t c = int32_t(n);
    SaltaAguaFilaEscalado(du, resto, c, u, d);
    n = uint32_t(c);
}

// The next run of a run-length row: its code, p at the header after it; returns its pixel count.
inline uint32_t SiguienteRunRLE(const uint8_t*& p, uint8_t& codigo) {
    codigo = p[0];
    uint32_t cuenta = p[1];
    p += 2;
    return cuenta;
}
// From the row's first header, the run holding column x: its code; returns its pixels from x on.
inline uint32_t RunRLEDeColumna(const uint8_t*& p, uint32_t x, uint8_t& codigo) {
    uint32_t resto = SiguienteRunRLE(p, codigo);
    while (x >= resto) {
        x -= resto;
        resto = SiguienteRunRLE(p, codigo);
    }
    return resto - x;
}

// Run-length picture, unscaled.
template <int M>
void SpanFondoRLE(const GEBitmap& im, int32_t fila, uint16_t* d, int32_t cuenta, int32_t x0, int32_t, const uint16_t*,
                  const uint8_t*) {
    if (x0 < 0 || x0 >= im.ancho || cuenta <= 0 || uint32_t(fila) >= uint32_t(im.alto)) return;
    ListaAgua* l = Lista(im);
    int32_t n = cuenta < im.ancho - x0 ? cuenta : im.ancho - x0;
    const uint8_t* p = im.GetDatosFila(fila);
    uint8_t codigo = 0;
    int32_t resto = int32_t(RunRLEDeColumna(p, uint32_t(x0), codigo)), col = x0;
    for (;;) {
        const int32_t m = resto < n ? resto : n;
        n -= m;
        const Agua a = AguaRLE(M, codigo);
        if (a != NADA)
            AguaRun(l, a, fila, col, m, d);
        else
            d += m;
        col += m;
        if (n == 0) return;
        resto = int32_t(SiguienteRunRLE(p, codigo));
    }
}

// Run-length picture, scaled.
template <int M>
void SpanFondoRLEEscalado(const GEBitmap& im, int32_t fila, uint16_t* d, int32_t cuenta, int32_t inicio, int32_t paso,
                          const uint16_t*, const uint8_t*) {
    if (inicio < 0 || paso <= 0 || cuenta <= 0 || uint32_t(fila) >= uint32_t(im.alto)) return;
    const uint32_t du = uint32_t(paso), ancho = uint32_t(im.ancho);
    uint32_t u = uint32_t(inicio), x = u >> 16, n = uint32_t(cuenta);
    if (x >= ancho) return;
    ListaAgua* l = Lista(im);
    const uint8_t* p = im.GetDatosFila(fila);
    uint8_t codigo = 0;
    uint32_t resto = RunRLEDeColumna(p, x, codigo);
    int64_t col = x;
    u &= 0xFFFFu;
    for (;;) {
        const Agua a = AguaRLE(M, codigo);
        if (a != NADA)
            AguaRunEscalado(l, a, true, fila, du, resto, col, n, u, d);
        else
            SaltaEscalado(du, resto, n, u, d);
        if (n == 0 || !PasaRuns(u, resto, col, ancho, [&] { return SiguienteRunRLE(p, codigo); })) return;
    }
}

// The palettised picture's colour rule: mode 1 copies; modes 3 and 4 average, exactly in one
// form and halving each channel first in the other (mode 3 exact unscaled, mode 4 exact scaled).
template <int M, bool E> inline uint16_t Color(uint16_t d, uint16_t c) {
    if constexpr (M == 1)
        return c;
    else if constexpr ((M == 3) != E)
        return PromedioRGB565(d, c);
    else
        return MedioRGB565(d, c);
}
template <int M, bool E> inline uint32_t ColorPar(uint32_t d, uint32_t c) {
    if constexpr (M == 1)
        return c;
    else if constexpr ((M == 3) != E)
        return PromedioRGB565Doble(d, c);
    else
        return MedioRGB565Doble(d, c);
}

inline uint32_t Lee32(const uint16_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Escribe32(uint16_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

struct CabeceraPaleta {
    uint8_t codigo;
    uint32_t cuenta;
};
inline CabeceraPaleta LeeCabecera(const uint8_t*& p) {
    CabeceraPaleta c{p[0], uint32_t(p[1]) | uint32_t(p[2]) << 8};
    p += 3;
    return c;
}
// The next run: q at its indices, p past them when the run carries any.
inline CabeceraPaleta SiguienteRun(const uint8_t*& p, const uint8_t*& q) {
    CabeceraPaleta c = LeeCabecera(p);
    q = p;
    if (!(c.codigo & 0x80)) p += c.cuenta;
    return c;
}
// From the row's first header, the run holding column x: q at x's index and "resto" the run's
// pixels from x on.
inline CabeceraPaleta RunDeColumna(const uint8_t*& p, const uint8_t*& q, uint32_t x, uint32_t& resto) {
    CabeceraPaleta c = SiguienteRun(p, q);
    while (x >= c.cuenta) {
        x -= c.cuenta;
        c = SiguienteRun(p, q);
    }
    q += x;
    resto = c.cuenta - x;
    return c;
}

// Palettised picture, unscaled. p always points at the next header, q at the current run's
// indices.
template <int M>
void SpanFondoPaleta(const GEBitmap& im, int32_t fila, uint16_t* d, int32_t cuenta, int32_t x0, int32_t,
                     const uint16_t* paleta, const uint8_t*) {
    if (!paleta || x0 < 0 || x0 >= im.ancho || cuenta <= 0 || uint32_t(fila) >= uint32_t(im.alto)) return;
    ListaAgua* l = Lista(im);
    uint32_t n = uint32_t(cuenta < im.ancho - x0 ? cuenta : im.ancho - x0);
    const uint8_t* p = im.GetDatosFila(fila);
    const uint8_t* q = nullptr;
    uint32_t resto = 0;
    CabeceraPaleta c = RunDeColumna(p, q, uint32_t(x0), resto);
    uint32_t col = uint32_t(x0);
    for (;;) {
        const uint32_t m = resto < n ? resto : n;
        n -= m;
        if (c.codigo == 1 || c.codigo == 2) {
            uint16_t* inicio = d;
            uint32_t k = m;
            if (k && (reinterpret_cast<uintptr_t>(d) & 2)) {
                *d = Color<M, false>(*d, paleta[*q++]);
                ++d;
                --k;
            }
            for (; k >= 4; k -= 4, d += 4, q += 4) {
                Escribe32(d, ColorPar<M, false>(Lee32(d), uint32_t(paleta[q[0]]) | uint32_t(paleta[q[1]]) << 16));
                Escribe32(d + 2,
                          ColorPar<M, false>(Lee32(d + 2), uint32_t(paleta[q[2]]) | uint32_t(paleta[q[3]]) << 16));
            }
            for (; k; --k, ++d, ++q) *d = Color<M, false>(*d, paleta[*q]);
            if (c.codigo == 2) {
                d = inicio;
                AguaRun(l, MEZCLA, fila, int32_t(col), int32_t(m), d);
            }
        } else if (c.codigo == 130) {
            AguaRun(l, OPACA, fila, int32_t(col), int32_t(m), d);
        } else {
            d += m;
        }
        col += m;
        if (n == 0) return;
        c = SiguienteRun(p, q);
        resto = c.cuenta;
    }
}

// Palettised picture, scaled.
template <int M>
void SpanFondoPaletaEscalado(const GEBitmap& im, int32_t fila, uint16_t* d, int32_t cuenta, int32_t inicio,
                             int32_t paso, const uint16_t* paleta, const uint8_t*) {
    if (!paleta || inicio < 0 || paso <= 0 || cuenta <= 0 || uint32_t(fila) >= uint32_t(im.alto)) return;
    const uint32_t du = uint32_t(paso), ancho = uint32_t(im.ancho);
    uint32_t u = uint32_t(inicio), x = u >> 16, n = uint32_t(cuenta);
    if (x >= ancho) return;
    ListaAgua* l = Lista(im);
    const uint8_t* p = im.GetDatosFila(fila);
    const uint8_t* q = nullptr;
    uint32_t resto = 0;
    CabeceraPaleta c = RunDeColumna(p, q, x, resto);
    int64_t col = x;
    u &= 0xFFFFu;
    for (;;) {
        if (c.codigo == 1 || c.codigo == 2) {
            uint16_t* d0 = d;
            const uint32_t u0 = u, n0 = n;
            if (n && (reinterpret_cast<uintptr_t>(d) & 2) && (u >> 16) < resto) {
                *d = Color<M, true>(*d, paleta[q[u >> 16]]);
                ++d;
                u += du;
                --n;
            }
            while (n >= 2 && ((u + du) >> 16) < resto) {
                const uint32_t s = uint32_t(paleta[q[u >> 16]]) | uint32_t(paleta[q[(u + du) >> 16]]) << 16;
                Escribe32(d, ColorPar<M, true>(Lee32(d), s));
                d += 2;
                u += 2 * du;
                n -= 2;
            }
            while (n && (u >> 16) < resto) {
                *d = Color<M, true>(*d, paleta[q[u >> 16]]);
                ++d;
                u += du;
                --n;
            }
            if (c.codigo == 2) {
                d = d0;
                u = u0;
                n = n0;
                AguaRunEscalado(l, MEZCLA, false, fila, du, resto, col, n, u, d);
            }
        } else if (c.codigo == 130) {
            AguaRunEscalado(l, OPACA, false, fila, du, resto, col, n, u, d);
        } else {
            SaltaEscalado(du, resto, n, u, d);
        }
        if (n == 0 || !PasaRuns(u, resto, col, ancho, [&] {
                c = SiguienteRun(p, q);
                return c.cuenta;
            }))
            return;
    }
}

using TablaFondo = std::array<FuncionSpan, 12>; // modes 0-5, unscaled then scaled

template <size_t... I> constexpr TablaFondo GeneraRLE(std::index_sequence<I...>) {
    return {(I % 6 == 0 ? nullptr
             : I < 6    ? FuncionSpan(&SpanFondoRLE<int(I % 6)>)
                        : FuncionSpan(&SpanFondoRLEEscalado<int(I % 6)>))...};
}
template <int M> constexpr FuncionSpan EntradaPaleta(bool escalado) {
    if constexpr (M == 1 || M == 3 || M == 4)
        return escalado ? FuncionSpan(&SpanFondoPaletaEscalado<M>) : FuncionSpan(&SpanFondoPaleta<M>);
    else
        return nullptr;
}
template <size_t... I> constexpr TablaFondo GeneraPaleta(std::index_sequence<I...>) {
    return {EntradaPaleta<int(I % 6)>(I >= 6)...};
}

const TablaFondo kSpansFondoRLE = GeneraRLE(std::make_index_sequence<12>{});
const TablaFondo kSpansFondoPaleta = GeneraPaleta(std::make_index_sequence<12>{});

} // namespace

FuncionSpan GEImagenFondoRLE::GetSpan(ModoDibujo modo, int32_t, uint8_t escalado, uint8_t mascara) {
    const uint32_t m = modo & 15u;
    if (!Cargada() || mascara || m > 5 || GetNumAgua() == 0) return nullptr;
    return kSpansFondoRLE[size_t(m) + (escalado ? 6 : 0)];
}

FuncionSpan GEImagenFondoPaleta::GetSpan(ModoDibujo modo, int32_t, uint8_t escalado, uint8_t mascara) {
    const uint32_t m = modo & 15u;
    if (!Cargada() || mascara || m > 5) return nullptr;
    return kSpansFondoPaleta[size_t(m) + (escalado ? 6 : 0)];
}
