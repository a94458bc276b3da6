// Span writers of the 16-bit run-length images. The rows are trusted: their readers and makers
// check them, so the walks below read count bytes and pixels without bounds tests. Transparent
// runs are crossed with a pointer step (one division when scaled); pixel runs are written two
// pixels to a 32-bit store once the destination is aligned.
#include "EngineGrafico/SpansRLE16.h"

#include "LibreriaGrafica/Carriles16.h"
#include "LibreriaGrafica/GEEstadoSpan.h"
#include "LibreriaGrafica/PixelesRGB565.h"

#include <cstring>
#include <utility>

namespace {

inline uint32_t Lee32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint16_t Lee16(const void* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Escribe32(uint16_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint64_t Lee64(const void* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The alpha blend with the three channels apart in one word (green high, red and blue low) and
// room for the products: per channel floor((S * a + D * (32 - a)) / 32), as MezclaRGB565.
struct Pesos {
    uint32_t a, ai;
};
inline uint16_t Mezcla(uint16_t d, uint16_t s, Pesos w) {
    const uint32_t a = w.a, ai = w.ai;
    const uint32_t cs = (s | uint32_t(s) << 16) & 0x07E0F81Fu, cd = (d | uint32_t(d) << 16) & 0x07E0F81Fu;
    const uint32_t r = ((cs * a + cd * ai) >> 5) & 0x07E0F81Fu;
    return uint16_t(r | r >> 16);
}
inline uint32_t MezclaPar(uint32_t d, uint32_t s, Pesos w) {
    return uint32_t(Mezcla(uint16_t(d), uint16_t(s), w)) | uint32_t(Mezcla(uint16_t(d >> 16), uint16_t(s >> 16), w))
                                                               << 16;
}
inline Pesos PesosActuales() { return {uint32_t(AlfaSpan), uint32_t(AlfaSpanInverso)}; }

// The pixel rule of a mode; medio marks half-transparent source pixels (edge runs, or mask byte 1
// on an opaque pixel in mode 1).
template <int M> struct Op {
    // Pixels per step of the unscaled writers without a mask.
    static constexpr int kGrupo = (M == 1 || M == 3 || M == 4) ? 4 : 2;
    // Whether scaled writers without a mask go two pixels per step.
    static constexpr bool kParEscalado = (M == 1 || M == 3 || M == 4);

    static inline uint16_t Uno(uint16_t d, uint16_t s, bool medio, Pesos w) {
        if constexpr (M == 1)
            return medio ? MedioRGB565(d, s) : s;
        else if constexpr (M == 2)
            return RestaRGB565(d, s);
        else if constexpr (M == 3 || M == 4)
            return MedioRGB565(d, s);
        else if constexpr (M == 5)
            return SumaRGB565(d, s);
        else
            return medio ? Mezcla(d, PromedioRGB565(d, s), w) : Mezcla(d, s, w);
    }
    static inline uint32_t Par(uint32_t d, uint32_t s, bool medio, Pesos w) {
        if constexpr (M == 1)
            return medio ? MedioRGB565Doble(d, s) : s;
        else if constexpr (M == 2)
            return RestaRGB565Doble(d, s);
        else if constexpr (M == 3 || M == 4)
            return MedioRGB565Doble(d, s);
        else if constexpr (M == 5)
            return SumaRGB565Doble(d, s);
        else
            return medio ? MezclaPar(d, PromedioRGB565Doble(d, s), w) : MezclaPar(d, s, w);
    }
};

// The run kinds of a row: Ciclo 4 for GEBitmapRLE16, 2 for GEBitmapRLC.
template <int Ciclo> struct Tipos {
    static inline unsigned Siguiente(unsigned t) { return (t + 1) & unsigned(Ciclo - 1); }
    static inline bool Medio(unsigned t) { return Ciclo == 4 && (t & 1u) != 0; }
};

// One mask byte: 2 keeps the destination; 1 turns an opaque pixel of mode 1 half-transparent.
template <int M> inline void PonMascara(uint16_t* d, uint16_t s, bool medio, uint8_t v, Pesos w) {
    if (v == 2) return;
    *d = Op<M>::Uno(*d, s, medio || (M == 1 && v == 1), w);
}

// Runs at least this long blend on 16-bit lanes.
constexpr uint32_t kTramoCarriles = 8;

// k source pixels from p onto d by the rule of mode 2, 5 or 6 written on 16-bit lanes, so that the
// loop vectorises; the same results as Op<M>::Uno.
template <int M>
__attribute__((always_inline)) inline void CarrilesCuerpo(uint16_t* __restrict d, const uint8_t* __restrict p,
                                                          uint32_t k, bool medio, uint16_t a) {
    const size_t n = k;
    if constexpr (M == 2) {
        for (size_t i = 0; i < n; i++) d[i] = carril::Resta(d[i], Lee16(p + 2 * i));
    } else if constexpr (M == 5) {
        for (size_t i = 0; i < n; i++) d[i] = carril::Suma(d[i], Lee16(p + 2 * i));
    } else if (medio) {
        for (size_t i = 0; i < n; i++) d[i] = carril::Mezcla(d[i], carril::MedioExacto(d[i], Lee16(p + 2 * i)), a);
    } else {
        for (size_t i = 0; i < n; i++) d[i] = carril::Mezcla(d[i], Lee16(p + 2 * i), a);
    }
}

template <int M>
void TramoCarriles(uint16_t* __restrict d, const uint8_t* __restrict p, uint32_t k, bool medio, uint16_t a) {
    CarrilesCuerpo<M>(d, p, k, medio, a);
}

#if defined(__x86_64__)
// The same on AVX2 lanes, sixteen pixels a step, for the span instruction set 1. The last
// pixels of a run go as one more group that overlaps the one before, worked out from the
// destination as it was and stored last, so that the pixels both hold get the same values; runs
// of 8 to 15 pixels go as two overlapping halves of one group. k is at least 8.
template <int M>
__attribute__((target("avx2"), always_inline)) inline carril16::V ReglaAvx2(carril16::V x, carril16::V s, bool medio,
                                                                            carril16::V av) {
    if constexpr (M == 2)
        return carril16::Resta(x, s);
    else if constexpr (M == 5)
        return carril16::Suma(x, s);
    else
        return carril16::Mezcla(x, medio ? carril16::MedioExacto(x, s) : s, av);
}

template <int M>
__attribute__((target("avx2"))) void TramoCarrilesAvx2(uint16_t* __restrict d, const uint8_t* __restrict p, uint32_t k,
                                                       bool medio, uint16_t a) {
    namespace c = carril16;
    const c::V av = c::Peso(a);
    if (k < 16) {
        const uint32_t u = k - 8;
        const __m128i* d8 = reinterpret_cast<const __m128i*>(d);
        const __m128i* p8 = reinterpret_cast<const __m128i*>(p);
        const c::V x = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(d8)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + u)), 1);
        const c::V s = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(p8)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * u)), 1);
        const c::V r = ReglaAvx2<M>(x, s, medio, av);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + u), _mm256_extracti128_si256(r, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(r));
        return;
    }
    const uint32_t u = k - 16;
    const c::V ultimo =
        ReglaAvx2<M>(c::Carga(d + u), _mm256_loadu_si256(reinterpret_cast<const c::V*>(p + 2 * u)), medio, av);
    for (uint32_t i = 0; i + 16 <= k; i += 16)
        c::Guarda(d + i, ReglaAvx2<M>(c::Carga(d + i), _mm256_loadu_si256(reinterpret_cast<const c::V*>(p + 2 * i)),
                                      medio, av));
    c::Guarda(d + u, ultimo);
}
#endif

// k source pixels from p onto d, unmasked.
template <int M> inline void Tramo(uint16_t* d, const uint8_t* p, uint32_t k, bool medio, Pesos w) {
    if constexpr (M == 2 || M == 5 || M == 6) {
        if (k >= kTramoCarriles) {
#if defined(__x86_64__)
            if (ConjuntoSpans >= 1) {
                TramoCarrilesAvx2<M>(d, p, k, medio, uint16_t(w.a));
                return;
            }
#endif
            TramoCarriles<M>(d, p, k, medio, uint16_t(w.a));
            return;
        }
    }
    if (k == 1) {
        *d = Op<M>::Uno(*d, Lee16(p), medio, w);
        return;
    }
    if constexpr (M == 1) {
        if (!medio) {
            std::memcpy(d, p, size_t(k) * 2);
            return;
        }
    }
    if (k && (reinterpret_cast<uintptr_t>(d) & 2)) {
        *d = Op<M>::Uno(*d, Lee16(p), medio, w);
        ++d;
        p += 2;
        --k;
    }
    constexpr uint32_t G = uint32_t(Op<M>::kGrupo);
    for (; k >= G; k -= G, d += G, p += 2 * G) {
        Escribe32(d, Op<M>::Par(Lee32(d), Lee32(p), medio, w));
        if constexpr (G == 4) Escribe32(d + 2, Op<M>::Par(Lee32(d + 2), Lee32(p + 4), medio, w));
    }
    for (; k >= 2; k -= 2, d += 2, p += 4) Escribe32(d, Op<M>::Par(Lee32(d), Lee32(p), medio, w));
    if (k) *d = Op<M>::Uno(*d, Lee16(p), medio, w);
}

// k source pixels from p onto d under mask bytes m: tested two (modes 1, 3, 4) or four at a time,
// a group of equal bytes drawn with the wide rule or skipped whole.
template <int M>
inline void TramoMascara(uint16_t* d, const uint8_t* p, uint32_t k, bool medio, const uint8_t* m, Pesos w) {
    constexpr uint32_t G = (M == 1 || M == 3 || M == 4) ? 2 : 4;
    if (k && (reinterpret_cast<uintptr_t>(d) & 2)) {
        PonMascara<M>(d, Lee16(p), medio, *m, w);
        ++d;
        p += 2;
        ++m;
        --k;
    }
    for (; k >= G; k -= G, d += G, p += 2 * G, m += G) {
        // Long stretches of one value, eight bytes at a time: drawn whole or skipped whole.
        while (k >= 8) {
            const uint64_t v8 = Lee64(m);
            if (v8 == 0x0202020202020202ull) {
            } else if (v8 == 0) {
                if (M == 1 && !medio)
                    std::memcpy(d, p, 16);
                else
                    for (uint32_t j = 0; j < 8; j += 2)
                        Escribe32(d + j, Op<M>::Par(Lee32(d + j), Lee32(p + 2 * j), medio, w));
            } else {
                break;
            }
            k -= 8;
            d += 8;
            p += 16;
            m += 8;
        }
        if (k < G) break;
        uint32_t v;
        if constexpr (G == 2) {
            v = Lee16(m);
            v |= v << 16;
        } else {
            v = Lee32(m);
        }
        if (v == 0x02020202u) continue;
        if (v == 0 || v == 0x01010101u) {
            const bool h = medio || (M == 1 && v != 0);
            for (uint32_t j = 0; j < G; j += 2) Escribe32(d + j, Op<M>::Par(Lee32(d + j), Lee32(p + 2 * j), h, w));
            continue;
        }
        for (uint32_t j = 0; j < G; j++) PonMascara<M>(d + j, Lee16(p + 2 * j), medio, m[j], w);
    }
    for (; k; --k, ++d, p += 2, ++m) PonMascara<M>(d, Lee16(p), medio, *m, w);
}

// Unscaled: n destination pixels from source column x0.
template <int Ciclo, int M, bool K>
void SpanRLE16(const GEBitmap& im, int32_t fila, uint16_t* d, int32_t cuenta, int32_t x0, int32_t, const uint16_t*,
               const uint8_t* m) {
    using T = Tipos<Ciclo>;
    const Pesos w = PesosActuales();
    if (x0 < 0 || x0 >= im.ancho || cuenta <= 0 || uint32_t(fila) >= uint32_t(im.alto)) return;
    uint32_t n = uint32_t(cuenta < im.ancho - x0 ? cuenta : im.ancho - x0);
    const uint8_t* p = im.GetDatosFila(fila);
    unsigned tipo = 0;
    uint32_t resto = *p++;
    uint32_t salto = uint32_t(x0);
    while (salto > 0) {
        if (salto < resto) {
            if (tipo) p += 2 * salto;
            resto -= salto;
            break;
        }
        salto -= resto;
        if (tipo) p += 2 * resto;
        tipo = T::Siguiente(tipo);
        resto = *p++;
    }
    for (;;) {
        const uint32_t k = resto < n ? resto : n;
        n -= k;
        if (tipo) {
            if constexpr (K)
                TramoMascara<M>(d, p, k, T::Medio(tipo), m, w);
            else
                Tramo<M>(d, p, k, T::Medio(tipo), w);
            p += 2 * k;
        }
        d += k;
        if constexpr (K) m += k;
        if (n == 0) return;
        tipo = T::Siguiente(tipo);
        resto = *p++;
    }
}

// Scaled: destination pixel i shows source column (u + i * du) >> 16; u counts from the start of
// the rest of the current run once rebased. Stops at the row's end whatever the caller asked.
template <int Ciclo, int M, bool K>
void SpanRLE16Escalado(const GEBitmap& im, int32_t fila, uint16_t* d, int32_t cuenta, int32_t inicio, int32_t paso,
                       const uint16_t*, const uint8_t* m) {
    using T = Tipos<Ciclo>;
    const Pesos w = PesosActuales();
    if (inicio < 0 || paso <= 0 || cuenta <= 0 || uint32_t(fila) >= uint32_t(im.alto)) return;
    const uint32_t du = uint32_t(paso), ancho = uint32_t(im.ancho);
    uint32_t u = uint32_t(inicio);
    uint32_t x = u >> 16;
    if (x >= ancho) return;
    uint32_t n = uint32_t(cuenta);
    const uint8_t* p = im.GetDatosFila(fila);
    unsigned tipo = 0;
    uint32_t resto = *p++;
    while (x >= resto) {
        x -= resto;
        if (tipo) p += 2 * resto;
        tipo = T::Siguiente(tipo);
        resto = *p++;
    }
    if (tipo) p += 2 * x;
    resto -= x;
    u &= 0xFFFFu;
    uint32_t columna = uint32_t(inicio) >> 16; // source column where the rest of the run starts
    for (;;) {
        if (tipo == 0) {
            uint32_t k = ((resto << 16) - u) / du;
            if (k > n) k = n;
            if (k >= 3) {
                d += k;
                u += k * du;
                n -= k;
            }
            while (n && (u >> 16) < resto) {
                ++d;
                u += du;
                --n;
            }
        } else {
            const bool medio = T::Medio(tipo);
            if constexpr (!K && Op<M>::kParEscalado) {
                if (n && (reinterpret_cast<uintptr_t>(d) & 2) && (u >> 16) < resto) {
                    *d = Op<M>::Uno(*d, Lee16(p + 2 * (u >> 16)), medio, w);
                    ++d;
                    u += du;
                    --n;
                }
                while (n >= 2 && ((u + du) >> 16) < resto) {
                    const uint32_t s = uint32_t(Lee16(p + 2 * (u >> 16))) | uint32_t(Lee16(p + 2 * ((u + du) >> 16)))
                                                                                << 16;
                    Escribe32(d, Op<M>::Par(Lee32(d), s, medio, w));
                    d += 2;
                    u += 2 * du;
                    n -= 2;
                }
            }
            while (n && (u >> 16) < resto) {
                const uint32_t c = u >> 16;
                if constexpr (K)
                    PonMascara<M>(d, Lee16(p + 2 * c), medio, m[c], w);
                else
                    *d = Op<M>::Uno(*d, Lee16(p + 2 * c), medio, w);
                ++d;
                u += du;
                --n;
            }
        }
        if (n == 0) return;
        while ((u >> 16) >= resto) {
            u -= resto << 16;
            if (tipo) p += 2 * resto;
            if constexpr (K) m += resto;
            columna += resto;
            if (columna >= ancho) return;
            tipo = T::Siguiente(tipo);
            resto = *p++;
        }
    }
}

template <int Ciclo, size_t I> constexpr FuncionSpan Entrada() {
    constexpr int M = int(I % 7);
    constexpr bool E = (I / 7) % 2 != 0;
    constexpr bool K = I >= 14;
    if constexpr (M == 0 || (Ciclo == 2 && M == 6)) {
        return nullptr;
    } else {
        // Modes 3 and 4 are one writer.
        constexpr int M2 = M == 4 ? 3 : M;
        if constexpr (E)
            return &SpanRLE16Escalado<Ciclo, M2, K>;
        else
            return &SpanRLE16<Ciclo, M2, K>;
    }
}

template <int Ciclo, size_t... I> constexpr TablaSpans Genera(std::index_sequence<I...>) {
    return {Entrada<Ciclo, I>()...};
}

} // namespace

const TablaSpans TablaSpansRLE16 = Genera<4>(std::make_index_sequence<28>{});
const TablaSpans TablaSpansRLC = Genera<2>(std::make_index_sequence<28>{});

bool ValidaFilaRLE16(const uint8_t* datos, uint32_t tamano, uint32_t inicio, int32_t ancho, int ciclo) {
    if (inicio > tamano || ancho < 0) return false;
    uint64_t pos = inicio, cubierto = 0;
    unsigned tipo = 0;
    while (cubierto < uint64_t(ancho)) {
        if (pos >= tamano) return false;
        const uint32_t c = datos[pos++];
        if (tipo) {
            if (2 * uint64_t(c) > tamano - pos) return false;
            pos += 2 * uint64_t(c);
        }
        cubierto += c;
        tipo = (tipo + 1) & unsigned(ciclo - 1);
    }
    return cubierto == uint64_t(ancho);
}
