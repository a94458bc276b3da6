// Row converters built once for the baseline instruction set and once for AVX2 from one loop.
#include "Plataforma/ConversorPixeles.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

using Canal = ConversorPixeles::Canal;
using Canales = ConversorPixeles::Canales;

// Lowest set bit and width of a mask that is one run of bits; false otherwise.
bool Tramo(uint32_t mascara, uint32_t& pos, uint32_t& ancho) {
    pos = ancho = 0;
    if (mascara == 0) return false;
    while (!(mascara & 1u)) {
        mascara >>= 1;
        pos++;
    }
    while (mascara & 1u) {
        mascara >>= 1;
        ancho++;
    }
    return mascara == 0;
}

// A channel of k bits into one of w bits, w at most 2k.
Canal CanalDe(uint32_t k, uint32_t w, uint32_t pos) {
    Canal c;
    c.pos = pos;
    if (w < k) {
        c.der = k - w;
    } else {
        c.izq = w - k;
        if (w > k) c.rep = 2 * k - w;
    }
    return c;
}

// The loop every converter is made of; the vectoriser widens it to the set of its caller.
template <class T>
[[gnu::always_inline]] inline void FilaCanales(const uint16_t* __restrict origen, T* __restrict destino, int32_t n,
                                               const Canales& c) {
    const uint32_t ri = c.r.izq, rd = c.r.der, rr = c.r.rep, rp = c.r.pos;
    const uint32_t gi = c.g.izq, gd = c.g.der, gr = c.g.rep, gp = c.g.pos;
    const uint32_t bi = c.b.izq, bd = c.b.der, br = c.b.rep, bp = c.b.pos;
    const uint32_t alfa = c.alfa;
    // A window's rows need not be aligned to its pixels (odd pitches).
    typedef T Suelto __attribute__((aligned(1)));
    Suelto* __restrict d = reinterpret_cast<Suelto*>(destino);
    for (int32_t i = 0; i < n; i++) {
        const uint32_t p = origen[i];
        const uint32_t r = p >> 11, g = (p >> 5) & 63u, b = p & 31u;
        d[i] = T(alfa | ((((r << ri) >> rd) | (r >> rr)) << rp) | ((((g << gi) >> gd) | (g >> gr)) << gp) |
                 ((((b << bi) >> bd) | (b >> br)) << bp));
    }
}

// The source row into the copy, when one is asked for.
inline void Copia(const uint16_t* origen, uint16_t* copia, int32_t n) {
    if (copia && n > 0) std::memcpy(copia, origen, size_t(n) * 2);
}

// 16-bit formats: the channels worked in 16-bit lanes, W bytes of them at a time.
template <int W>
[[gnu::always_inline]] inline void Fila16Carriles(const uint16_t* __restrict origen, uint16_t* __restrict destino,
                                                  int32_t n, const Canales& c) {
    typedef uint16_t V __attribute__((vector_size(W)));
    constexpr int32_t kCarriles = W / 2;
    // A lane shifted by 16 or more is not defined; a channel of at most six bits is gone by 15.
    const int ri = int(c.r.izq), rd = int(c.r.der), rr = int(std::min(c.r.rep, 15u)), rp = int(c.r.pos);
    const int gi = int(c.g.izq), gd = int(c.g.der), gr = int(std::min(c.g.rep, 15u)), gp = int(c.g.pos);
    const int bi = int(c.b.izq), bd = int(c.b.der), br = int(std::min(c.b.rep, 15u)), bp = int(c.b.pos);
    const uint16_t alfa = uint16_t(c.alfa);
    int32_t i = 0;
    for (; i + kCarriles <= n; i += kCarriles) {
        V p;
        std::memcpy(&p, origen + i, W);
        const V r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        const V s = (((r << ri) >> rd | r >> rr) << rp) | (((g << gi) >> gd | g >> gr) << gp) |
                    (((b << bi) >> bd | b >> br) << bp) | alfa;
        std::memcpy(destino + i, &s, W);
    }
    FilaCanales(origen + i, destino + i, n - i, c);
}

// Two-byte formats as terms of the source pixel, each shifted and masked, W bytes at a time. With
// M 1 only the first term shifted left is masked: the others' shifts leave nothing else.
template <int NL, int NR, int M, int W>
[[gnu::always_inline]] inline void Fila16Terminos(const uint16_t* __restrict origen, uint16_t* __restrict destino,
                                                  int32_t n, const Canales& c, uint16_t* __restrict copia) {
    typedef uint16_t V __attribute__((vector_size(W)));
    constexpr int32_t kCarriles = W / 2;
    const ConversorPixeles::Terminos& t = c.terminos;
    int izq[3] = {}, der[3] = {};
    uint16_t mizq[3] = {}, mder[3] = {};
    for (int k = 0; k < 3; k++) {
        izq[k] = t.izq[k];
        der[k] = t.der[k];
        mizq[k] = t.mascaraIzq[k];
        mder[k] = t.mascaraDer[k];
    }
    const V alfa = V{} | uint16_t(c.alfa);
    int32_t i = 0;
    for (; i + kCarriles <= n; i += kCarriles) {
        V p;
        std::memcpy(&p, origen + i, W);
        if (copia) std::memcpy(copia + i, &p, W);
        V s = V{};
        for (int k = 0; k < NL; k++) s |= M == 1 && k > 0 ? p << izq[k] : (p << izq[k]) & mizq[k];
        for (int k = 0; k < NR; k++) s |= M == 1 ? p >> der[k] : (p >> der[k]) & mder[k];
        s |= alfa;
        std::memcpy(destino + i, &s, W);
    }
    FilaCanales(origen + i, destino + i, n - i, c);
    if (copia) Copia(origen + i, copia + i, n - i);
}

// The terms of a two-byte format: each channel's kept bits moved to their place, and for a channel
// wider than its 5:6:5 bits, its high bits repeated below; terms of the same shift are one. False
// when there are more than three of a direction.
bool CalculaTerminos(const FormatoPixeles& f, ConversorPixeles::Terminos& t) {
    struct Termino {
        int32_t desplazamiento;
        uint32_t mascara;
    };
    Termino lista[6];
    int32_t n = 0;
    auto anade = [&](int32_t desplazamiento, uint32_t mascara) {
        if (mascara == 0) return;
        for (int32_t k = 0; k < n; k++)
            if (lista[k].desplazamiento == desplazamiento) {
                lista[k].mascara |= mascara;
                return;
            }
        lista[n++] = {desplazamiento, mascara};
    };
    const uint32_t mascaras[3] = {f.mascaraR, f.mascaraG, f.mascaraB};
    const int32_t origenes[3] = {11, 5, 0}, bits[3] = {5, 6, 5};
    for (int c = 0; c < 3; c++) {
        uint32_t pos = 0, ancho = 0;
        if (!Tramo(mascaras[c], pos, ancho)) return false;
        const int32_t p = int32_t(pos), w = int32_t(ancho), k = bits[c], o = origenes[c];
        if (w <= k) {
            anade(p - (o + k - w), ((1u << w) - 1) << p);
        } else {
            anade(p + w - k - o, ((1u << k) - 1) << (p + w - k));
            anade(p - o - (2 * k - w), ((1u << (w - k)) - 1) << p);
        }
    }
    // In order of shift (a handful of terms).
    for (int32_t k = 1; k < n; k++)
        for (int32_t j = k; j > 0 && lista[j].desplazamiento < lista[j - 1].desplazamiento; j--)
            std::swap(lista[j], lista[j - 1]);
    t = ConversorPixeles::Terminos();
    for (int32_t k = 0; k < n; k++) {
        const Termino& e = lista[k];
        if (e.desplazamiento >= 0) {
            if (t.nIzq == 3) return false;
            t.izq[t.nIzq] = uint16_t(e.desplazamiento);
            t.mascaraIzq[t.nIzq++] = uint16_t(e.mascara);
        } else {
            if (t.nDer == 3) return false;
            t.der[t.nDer] = uint16_t(-e.desplazamiento);
            t.mascaraDer[t.nDer++] = uint16_t(e.mascara);
        }
    }
    // The least left shift comes first; a term whose shift leaves only its own bits needs no mask.
    t.soloPrimeraMascara = true;
    for (int32_t k = 1; k < t.nIzq; k++)
        if (t.mascaraIzq[k] != uint16_t(0xFFFFu << t.izq[k])) t.soloPrimeraMascara = false;
    for (int32_t k = 0; k < t.nDer; k++)
        if (t.mascaraDer[k] != uint16_t(0xFFFFu >> t.der[k])) t.soloPrimeraMascara = false;
    return true;
}

// The 5:6:5 format itself: a copy, and the second copy past the caches when it is aligned.
void Identidad(const uint16_t* origen, void* destino, int32_t n, const Canales&, uint16_t* copia) {
    std::memcpy(destino, origen, size_t(n) * 2);
    if (!copia) return;
    int32_t i = 0;
#if defined(__x86_64__)
    if (reinterpret_cast<uintptr_t>(copia) % 16 == 0)
        for (; i + 8 <= n; i += 8)
            _mm_stream_si128(reinterpret_cast<__m128i*>(copia + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(origen + i)));
#endif
    Copia(origen + i, copia + i, n - i);
}

namespace base {
void Fila16(const uint16_t* o, void* d, int32_t n, const Canales& c, uint16_t* copia) {
    Fila16Carriles<16>(o, static_cast<uint16_t*>(d), n, c);
    Copia(o, copia, n);
}
void Fila32(const uint16_t* o, void* d, int32_t n, const Canales& c, uint16_t* copia) {
    FilaCanales(o, static_cast<uint32_t*>(d), n, c);
    Copia(o, copia, n);
}
template <int NL, int NR, int M>
void Fila16T(const uint16_t* o, void* d, int32_t n, const Canales& c, uint16_t* copia) {
    Fila16Terminos<NL, NR, M, 16>(o, static_cast<uint16_t*>(d), n, c, copia);
}
} // namespace base

#if defined(__x86_64__)
#define KSTV_CONVERSOR_AVX2 1
namespace avx2 {
__attribute__((target("avx2"))) void Fila16(const uint16_t* o, void* d, int32_t n, const Canales& c, uint16_t* copia) {
    Fila16Carriles<32>(o, static_cast<uint16_t*>(d), n, c);
    Copia(o, copia, n);
}
__attribute__((target("avx2"))) void Fila32(const uint16_t* o, void* d, int32_t n, const Canales& c, uint16_t* copia) {
    FilaCanales(o, static_cast<uint32_t*>(d), n, c);
    Copia(o, copia, n);
}
template <int NL, int NR, int M>
__attribute__((target("avx2"))) void Fila16T(const uint16_t* o, void* d, int32_t n, const Canales& c, uint16_t* copia) {
    Fila16Terminos<NL, NR, M, 32>(o, static_cast<uint16_t*>(d), n, c, copia);
}
} // namespace avx2
#endif

// The term converters by their counts left and right and whether only the first is masked, for each
// set.
template <int... I>
constexpr std::array<ConversorPixeles::FuncionFila, 32> TablaTerminosBase(std::integer_sequence<int, I...>) {
    return {{base::Fila16T<I / 4 % 4, I % 4, I / 16>...}};
}
#ifdef KSTV_CONVERSOR_AVX2
template <int... I>
constexpr std::array<ConversorPixeles::FuncionFila, 32> TablaTerminosAvx2(std::integer_sequence<int, I...>) {
    return {{avx2::Fila16T<I / 4 % 4, I % 4, I / 16>...}};
}
#endif

ConversorPixeles::FuncionFila FilaTerminos(const ConversorPixeles::Terminos& t, bool avx2) {
    const size_t k = size_t((t.soloPrimeraMascara ? 16 : 0) + t.nIzq * 4 + t.nDer);
#ifdef KSTV_CONVERSOR_AVX2
    static constexpr auto kAvx2 = TablaTerminosAvx2(std::make_integer_sequence<int, 32>());
    if (avx2) return kAvx2[k];
#else
    (void)avx2;
#endif
    static constexpr auto kBase = TablaTerminosBase(std::make_integer_sequence<int, 32>());
    return kBase[k];
}

#if defined(__x86_64__)
// Four pixels of three bytes, each in the low three bytes of its 32-bit lane, written as twelve
// bytes with two 8-byte stores that run two bytes past them: each 64-bit lane becomes its two
// pixels side by side, the second moved down a byte (p0 * 256 + p1 << 32, then shifted right 8).
[[gnu::always_inline]] inline void Escribe12(__m128i v, uint8_t* d) {
    const __m128i x = _mm_srli_epi64(_mm_add_epi64(v, _mm_mul_epu32(v, _mm_set_epi32(0, 255, 0, 255))), 8);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), x);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 6), _mm_unpackhi_epi64(x, x));
}
#endif

// Three-byte pixels: made as four-byte ones a stretch at a time, then packed four (or eight) at a
// time. Each group's writes run a few bytes past it, so groups stop where that would pass the
// row's "libres" bytes; the pixels packed are returned.
int32_t Empaqueta24Base(const uint32_t* t, uint8_t* d, int32_t m, int32_t libres) {
    int32_t k = 0;
#if defined(__x86_64__)
    for (; k + 4 <= m && 3 * k + 14 <= libres; k += 4)
        Escribe12(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t + k)), d + 3 * k);
#else
    (void)t, (void)d, (void)m, (void)libres;
#endif
    return k;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) int32_t Empaqueta24Avx2(const uint32_t* t, uint8_t* d, int32_t m, int32_t libres) {
    const __m256i orden = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                           9, 10, 12, 13, 14, -1, -1, -1, -1);
    int32_t k = 0;
    for (; k + 8 <= m && 3 * k + 28 <= libres; k += 8) {
        const __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + k)), orden);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * k), _mm256_castsi256_si128(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * k + 12), _mm256_extracti128_si256(v, 1));
    }
    return k;
}
#endif

template <bool kAvx2> void Fila24(const uint16_t* origen, void* destino, int32_t n, const Canales& c, uint16_t* copia) {
    constexpr int32_t kTramo = 64;
    alignas(32) uint32_t t[kTramo];
    auto* d = static_cast<uint8_t*>(destino);
    for (int32_t i = 0; i < n; i += kTramo) {
        const int32_t m = std::min(n - i, kTramo);
        c.fila32(origen + i, t, m, c, nullptr);
        uint8_t* fila = d + int64_t(i) * 3;
        int32_t k = 0;
#if defined(__x86_64__)
        if constexpr (kAvx2) k = Empaqueta24Avx2(t, fila, m, 3 * (n - i));
#endif
        k += Empaqueta24Base(t + k, fila + 3 * k, m - k, 3 * (n - i - k));
        for (; k < m; k++) {
            fila[3 * k] = uint8_t(t[k]);
            fila[3 * k + 1] = uint8_t(t[k] >> 8);
            fila[3 * k + 2] = uint8_t(t[k] >> 16);
        }
    }
    Copia(origen, copia, n);
}

// Four-byte formats whose channels are whole bytes, R, G and B at the byte numbers of the template
// (the rest alpha, A, or nothing): each channel widened in 16-bit lanes by a multiply, the bytes
// paired into the pixel's low and high words and the words interleaved. The copy of the source
// (C 1) is stored from the register it was loaded into, past the caches when aligned (C 2).
#if defined(__x86_64__)
// Byte k of the pixel: the channel that lies there, the alpha word's byte or 0.
template <int R, int G, int B, int K, class V>
[[gnu::always_inline]] inline const V& Byte(const V& r, const V& g, const V& b, const V& cero) {
    return R == K ? r : G == K ? g : B == K ? b : cero;
}

template <int R, int G, int B, bool A, int C>
[[gnu::always_inline]] inline int32_t BucleBytesBase(const uint16_t* origen, uint32_t* d, int32_t n, const Canales& c,
                                                     uint16_t* copia) {
    const __m128i mr = _mm_set1_epi16(short(0xF800)), mg = _mm_set1_epi16(0x07E0), cero = _mm_setzero_si128();
    const __m128i kr = _mm_set1_epi16(264), kg = _mm_set1_epi16(8320);
    const __m128i a0 = _mm_set1_epi16(short(c.alfa & 0xFFFF)), a1 = _mm_set1_epi16(short(c.alfa >> 16));
    int32_t i = 0;
    // Four blocks an iteration: with one, its speed swung by a third with where it fell in the code.
#pragma GCC unroll 4
    for (; i + 8 <= n; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origen + i));
        if constexpr (C == 1) _mm_storeu_si128(reinterpret_cast<__m128i*>(copia + i), p);
        if constexpr (C == 2) _mm_stream_si128(reinterpret_cast<__m128i*>(copia + i), p);
        // (v << 11) * 264 >> 16 and (v << 5) * 8320 >> 16 repeat a channel's high bits below it.
        const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, mr), kr);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, mg), kg);
        const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), kr);
        __m128i w0 = _mm_or_si128(Byte<R, G, B, 0>(r, g, b, cero), _mm_slli_epi16(Byte<R, G, B, 1>(r, g, b, cero), 8));
        __m128i w1 = _mm_or_si128(Byte<R, G, B, 2>(r, g, b, cero), _mm_slli_epi16(Byte<R, G, B, 3>(r, g, b, cero), 8));
        if constexpr (A) {
            w0 = _mm_or_si128(w0, a0);
            w1 = _mm_or_si128(w1, a1);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi16(w0, w1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), _mm_unpackhi_epi16(w0, w1));
    }
    return i;
}

template <int R, int G, int B, bool A, int C>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline int32_t
BucleBytesAvx2(const uint16_t* origen, uint32_t* d, int32_t n, const Canales& c, uint16_t* copia) {
    const __m256i mr = _mm256_set1_epi16(short(0xF800)), mg = _mm256_set1_epi16(0x07E0), cero = _mm256_setzero_si256();
    const __m256i kr = _mm256_set1_epi16(264), kg = _mm256_set1_epi16(8320);
    const __m256i a0 = _mm256_set1_epi16(short(c.alfa & 0xFFFF)), a1 = _mm256_set1_epi16(short(c.alfa >> 16));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i leido = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(origen + i));
        if constexpr (C == 1) _mm256_storeu_si256(reinterpret_cast<__m256i*>(copia + i), leido);
        if constexpr (C == 2) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(copia + i), _mm256_castsi256_si128(leido));
            _mm_stream_si128(reinterpret_cast<__m128i*>(copia + i + 8), _mm256_extracti128_si256(leido, 1));
        }
        // Quarters 0, 2, 1, 3: the unpacks, which work within each half, then write in order.
        const __m256i p = _mm256_permute4x64_epi64(leido, 0xD8);
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, mr), kr);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, mg), kg);
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), kr);
        __m256i w0 =
            _mm256_or_si256(Byte<R, G, B, 0>(r, g, b, cero), _mm256_slli_epi16(Byte<R, G, B, 1>(r, g, b, cero), 8));
        __m256i w1 =
            _mm256_or_si256(Byte<R, G, B, 2>(r, g, b, cero), _mm256_slli_epi16(Byte<R, G, B, 3>(r, g, b, cero), 8));
        if constexpr (A) {
            w0 = _mm256_or_si256(w0, a0);
            w1 = _mm256_or_si256(w1, a1);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_unpacklo_epi16(w0, w1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), _mm256_unpackhi_epi16(w0, w1));
    }
    return i;
}

// The loop for the copy asked for, then the row's last pixels.
template <int R, int G, int B, bool A>
void FilaBytesBase(const uint16_t* origen, void* destino, int32_t n, const Canales& c, uint16_t* copia) {
    auto* d = static_cast<uint32_t*>(destino);
    const int32_t i = !copia ? BucleBytesBase<R, G, B, A, 0>(origen, d, n, c, copia)
                      : reinterpret_cast<uintptr_t>(copia) % 16 == 0
                          ? BucleBytesBase<R, G, B, A, 2>(origen, d, n, c, copia)
                          : BucleBytesBase<R, G, B, A, 1>(origen, d, n, c, copia);
    base::Fila32(origen + i, d + i, n - i, c, copia ? copia + i : nullptr);
}

template <int R, int G, int B, bool A>
__attribute__((target("avx2"))) void FilaBytesAvx2(const uint16_t* origen, void* destino, int32_t n, const Canales& c,
                                                   uint16_t* copia) {
    auto* d = static_cast<uint32_t*>(destino);
    const int32_t i = !copia ? BucleBytesAvx2<R, G, B, A, 0>(origen, d, n, c, copia)
                      : reinterpret_cast<uintptr_t>(copia) % 16 == 0
                          ? BucleBytesAvx2<R, G, B, A, 2>(origen, d, n, c, copia)
                          : BucleBytesAvx2<R, G, B, A, 1>(origen, d, n, c, copia);
    base::Fila32(origen + i, d + i, n - i, c, copia ? copia + i : nullptr);
}

// Three-byte pixels of whole-byte channels: the four-byte loop's pixels packed in their registers,
// sixteen at a time, with 16-byte stores that each run four bytes past their pixels; the pixels
// before the row's end go through the stretch-by-stretch packing.
template <int R, int G, int B>
__attribute__((target("avx2"))) void FilaBytes24Avx2(const uint16_t* origen, void* destino, int32_t n, const Canales& c,
                                                     uint16_t* copia) {
    auto* d = static_cast<uint8_t*>(destino);
    const __m256i mr = _mm256_set1_epi16(short(0xF800)), mg = _mm256_set1_epi16(0x07E0), cero = _mm256_setzero_si256();
    const __m256i kr = _mm256_set1_epi16(264), kg = _mm256_set1_epi16(8320);
    const __m256i orden = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5, 6, 8,
                                           9, 10, 12, 13, 14, -1, -1, -1, -1);
    int32_t i = 0;
    for (; i + 18 <= n; i += 16) {
        const __m256i leido = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(origen + i));
        if (copia) _mm256_storeu_si256(reinterpret_cast<__m256i*>(copia + i), leido);
        const __m256i p = _mm256_permute4x64_epi64(leido, 0xD8);
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, mr), kr);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, mg), kg);
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), kr);
        const __m256i w0 =
            _mm256_or_si256(Byte<R, G, B, 0>(r, g, b, cero), _mm256_slli_epi16(Byte<R, G, B, 1>(r, g, b, cero), 8));
        const __m256i w1 = Byte<R, G, B, 2>(r, g, b, cero);
        const __m256i bajos = _mm256_shuffle_epi8(_mm256_unpacklo_epi16(w0, w1), orden);
        const __m256i altos = _mm256_shuffle_epi8(_mm256_unpackhi_epi16(w0, w1), orden);
        uint8_t* f = d + int64_t(i) * 3;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(f), _mm256_castsi256_si128(bajos));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(f + 12), _mm256_extracti128_si256(bajos, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(f + 24), _mm256_castsi256_si128(altos));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(f + 36), _mm256_extracti128_si256(altos, 1));
    }
    Fila24<true>(origen + i, d + int64_t(i) * 3, n - i, c, copia ? copia + i : nullptr);
}

// The same on SSE2: sixteen pixels made as four-byte ones in four registers, each register's four
// written as twelve bytes by two 8-byte stores, the last running two bytes past the sixteen.
template <int R, int G, int B>
[[gnu::always_inline]] inline void Cuartetos(const uint16_t* origen, __m128i q[4], uint16_t* copia) {
    const __m128i mr = _mm_set1_epi16(short(0xF800)), mg = _mm_set1_epi16(0x07E0), cero = _mm_setzero_si128();
    const __m128i kr = _mm_set1_epi16(264), kg = _mm_set1_epi16(8320);
    for (int h = 0; h < 2; h++) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origen + 8 * h));
        if (copia) _mm_storeu_si128(reinterpret_cast<__m128i*>(copia + 8 * h), p);
        const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, mr), kr);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, mg), kg);
        const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), kr);
        const __m128i w0 =
            _mm_or_si128(Byte<R, G, B, 0>(r, g, b, cero), _mm_slli_epi16(Byte<R, G, B, 1>(r, g, b, cero), 8));
        const __m128i w1 = Byte<R, G, B, 2>(r, g, b, cero);
        q[2 * h] = _mm_unpacklo_epi16(w0, w1);
        q[2 * h + 1] = _mm_unpackhi_epi16(w0, w1);
    }
}

template <int R, int G, int B>
void FilaBytes24Base(const uint16_t* origen, void* destino, int32_t n, const Canales& c, uint16_t* copia) {
    auto* d = static_cast<uint8_t*>(destino);
    int32_t i = 0;
    for (; i + 17 <= n; i += 16) {
        __m128i q[4];
        Cuartetos<R, G, B>(origen + i, q, copia ? copia + i : nullptr);
        uint8_t* f = d + int64_t(i) * 3;
        for (int k = 0; k < 4; k++) Escribe12(q[k], f + 12 * k);
    }
    Fila24<false>(origen + i, d + int64_t(i) * 3, n - i, c, copia ? copia + i : nullptr);
}

// On SSSE3 each four pixels are shuffled out of their four-byte form into twelve bytes and stored
// with a 16-byte write that runs four bytes past them, as with AVX2.
template <int R, int G, int B>
__attribute__((target("ssse3"))) void FilaBytes24Ssse3(const uint16_t* origen, void* destino, int32_t n,
                                                       const Canales& c, uint16_t* copia) {
    auto* d = static_cast<uint8_t*>(destino);
    const __m128i mr = _mm_set1_epi16(short(0xF800)), mg = _mm_set1_epi16(0x07E0), cero = _mm_setzero_si128();
    const __m128i kr = _mm_set1_epi16(264), kg = _mm_set1_epi16(8320);
    const __m128i orden = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int32_t i = 0;
    for (; i + 18 <= n; i += 16) {
        __m128i bajos[2], terceros[2];
        for (int h = 0; h < 2; h++) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origen + i + 8 * h));
            if (copia) _mm_storeu_si128(reinterpret_cast<__m128i*>(copia + i + 8 * h), p);
            const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, mr), kr);
            const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, mg), kg);
            const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), kr);
            bajos[h] =
                _mm_or_si128(Byte<R, G, B, 0>(r, g, b, cero), _mm_slli_epi16(Byte<R, G, B, 1>(r, g, b, cero), 8));
            terceros[h] = Byte<R, G, B, 2>(r, g, b, cero);
        }
        uint8_t* f = d + int64_t(i) * 3;
        for (int h = 0; h < 2; h++) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(f + 24 * h),
                             _mm_shuffle_epi8(_mm_unpacklo_epi16(bajos[h], terceros[h]), orden));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(f + 24 * h + 12),
                             _mm_shuffle_epi8(_mm_unpackhi_epi16(bajos[h], terceros[h]), orden));
        }
    }
    Fila24<false>(origen + i, d + int64_t(i) * 3, n - i, c, copia ? copia + i : nullptr);
}

// The byte orders windows use: XRGB, XBGR, RGBX and BGRX, alpha in the spare byte or none.
template <int R, int G, int B> struct Orden {
    static ConversorPixeles::FuncionFila Elige(bool alfa, bool avx2) {
        if (avx2) return alfa ? FilaBytesAvx2<R, G, B, true> : FilaBytesAvx2<R, G, B, false>;
        return alfa ? FilaBytesBase<R, G, B, true> : FilaBytesBase<R, G, B, false>;
    }
};

ConversorPixeles::FuncionFila FilaBytes(const FormatoPixeles& f, bool avx2) {
    const struct {
        uint32_t r, g, b;
        ConversorPixeles::FuncionFila (*elige)(bool, bool);
    } kOrdenes[] = {
        {0xFF0000, 0xFF00, 0xFF, Orden<2, 1, 0>::Elige},
        {0xFF, 0xFF00, 0xFF0000, Orden<0, 1, 2>::Elige},
        {0xFF000000, 0xFF0000, 0xFF00, Orden<3, 2, 1>::Elige},
        {0xFF00, 0xFF0000, 0xFF000000, Orden<1, 2, 3>::Elige},
    };
    if (f.bytes != 4) return nullptr;
    const uint32_t resto = ~(f.mascaraR | f.mascaraG | f.mascaraB);
    if (f.mascaraA != 0 && f.mascaraA != resto) return nullptr;
    for (const auto& o : kOrdenes)
        if (f.mascaraR == o.r && f.mascaraG == o.g && f.mascaraB == o.b) return o.elige(f.mascaraA != 0, avx2);
    return nullptr;
}

// Eight destination pixels of a scaled row at a time, each block's source pixels gathered from
// one 16-byte load by a byte shuffle.
__attribute__((target("ssse3"))) void EscalaFilaSsse3(const uint16_t* origen, uint16_t* destino, int32_t n,
                                                      const int32_t* columnas,
                                                      const ConversorPixeles::BloqueColumnas* bloques) {
    const int32_t nBloques = n / 8;
    for (int32_t k = 0; k < nBloques; k++) {
        const ConversorPixeles::BloqueColumnas& b = bloques[k];
        uint16_t* d = destino + 8 * k;
        if (b.base < 0) {
            for (int32_t j = 0; j < 8; j++) d[j] = origen[columnas[8 * k + j]];
            continue;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origen + b.base));
        const __m128i orden = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.bytes));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_shuffle_epi8(v, orden));
    }
    for (int32_t x = nBloques * 8; x < n; x++) destino[x] = origen[columnas[x]];
}

// On SSE2 each block's eight pixels are inserted into a register and stored at once.
void EscalaFilaSse2(const uint16_t* origen, uint16_t* destino, int32_t n, const int32_t* columnas) {
    int32_t x = 0;
    for (; x + 8 <= n; x += 8) {
        const int32_t* c = columnas + x;
        __m128i v = _mm_cvtsi32_si128(origen[c[0]]);
        v = _mm_insert_epi16(v, origen[c[1]], 1);
        v = _mm_insert_epi16(v, origen[c[2]], 2);
        v = _mm_insert_epi16(v, origen[c[3]], 3);
        v = _mm_insert_epi16(v, origen[c[4]], 4);
        v = _mm_insert_epi16(v, origen[c[5]], 5);
        v = _mm_insert_epi16(v, origen[c[6]], 6);
        v = _mm_insert_epi16(v, origen[c[7]], 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + x), v);
    }
    for (; x < n; x++) destino[x] = origen[columnas[x]];
}
#endif

bool TieneAvx2() {
#ifdef KSTV_CONVERSOR_AVX2
    static const bool tiene = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return tiene;
#else
    return false;
#endif
}

bool TieneSsse3() {
#ifdef KSTV_CONVERSOR_AVX2
    static const bool tiene = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return tiene;
#else
    return false;
#endif
}

// One-byte pixels: each pixel's index looked up; eight pixels of one colour (a flat stretch of the
// picture) take one look-up and one store.
void FilaPaleta(const uint16_t* origen, void* destino, int32_t n, const Canales& c, uint16_t* copia) {
    const uint8_t* __restrict tabla = c.paleta;
    auto* __restrict d = static_cast<uint8_t*>(destino);
    int32_t i = 0;
#if defined(__x86_64__)
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origen + i));
        const __m128i primero = _mm_shuffle_epi32(_mm_shufflelo_epi16(v, 0), 0);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(v, primero)) == 0xFFFF) {
            const uint64_t ocho = uint64_t(tabla[origen[i]]) * 0x0101010101010101ull;
            std::memcpy(d + i, &ocho, 8);
            continue;
        }
        for (int32_t k = 0; k < 8; k++) d[i + k] = tabla[origen[i + k]];
    }
#endif
    for (; i < n; i++) d[i] = tabla[origen[i]];
    Copia(origen, copia, n);
}

// The nearest entry of every 5:6:5 colour. Each entry's distance is kept as distance * 256 + index,
// so the least key is the nearest entry of lowest index; the red and green parts are summed once
// for the 32 blues.
void TablaPaleta(const ColorPaleta* colores, int32_t n, uint8_t* tabla) {
    std::vector<int32_t> azules(size_t(32) * size_t(n));
    std::vector<int32_t> parcial(static_cast<size_t>(n));
    auto cuadrado = [](int32_t a, int32_t b) { return (a - b) * (a - b); };
    for (int32_t b = 0; b < 32; b++)
        for (int32_t i = 0; i < n; i++) azules[size_t(b * n + i)] = cuadrado((b << 3) | (b >> 2), colores[i].b) * 256;
    for (int32_t r = 0; r < 32; r++) {
        const int32_t rojo = (r << 3) | (r >> 2);
        for (int32_t g = 0; g < 64; g++) {
            const int32_t verde = (g << 2) | (g >> 4);
            for (int32_t i = 0; i < n; i++)
                parcial[size_t(i)] = (cuadrado(rojo, colores[i].r) + cuadrado(verde, colores[i].g)) * 256 + i;
            for (int32_t b = 0; b < 32; b++) {
                const int32_t* az = &azules[size_t(b * n)];
                int32_t mejor = INT_MAX;
                for (int32_t i = 0; i < n; i++) mejor = std::min(mejor, parcial[size_t(i)] + az[i]);
                tabla[(r << 11) | (g << 5) | b] = uint8_t(mejor & 255);
            }
        }
    }
}

// The set asked for, or the best there is; false when the processor lacks it.
bool EligeConjunto(int32_t conjunto, int32_t& nivel) {
    if (conjunto == ConversorPixeles::kConjuntoMejor)
        conjunto = TieneAvx2()    ? ConversorPixeles::kConjuntoAvx2
                   : TieneSsse3() ? ConversorPixeles::kConjuntoSsse3
                                  : ConversorPixeles::kConjuntoBase;
    nivel = conjunto;
    switch (conjunto) {
        case ConversorPixeles::kConjuntoBase: return true;
        case ConversorPixeles::kConjuntoSsse3: return TieneSsse3();
        case ConversorPixeles::kConjuntoAvx2: return TieneAvx2();
        default: return false;
    }
}

} // namespace

uint32_t ConviertePixel565(uint16_t pixel, const FormatoPixeles& f) {
    const uint32_t valores[3] = {uint32_t(pixel >> 11), uint32_t((pixel >> 5) & 63), uint32_t(pixel & 31)};
    const uint32_t bits[3] = {5, 6, 5};
    const uint32_t mascaras[3] = {f.mascaraR, f.mascaraG, f.mascaraB};
    uint32_t salida = f.mascaraA;
    for (int c = 0; c < 3; c++) {
        // Each bit of the mask, highest first, takes the next bit of the channel's bits repeated.
        uint32_t i = 0;
        for (int bit = 31; bit >= 0; bit--) {
            if (!(mascaras[c] >> bit & 1u)) continue;
            const uint32_t fuente = bits[c] - 1 - i % bits[c];
            if (valores[c] >> fuente & 1u) salida |= 1u << bit;
            i++;
        }
    }
    if (f.bytes < 4) salida &= (1u << (8 * f.bytes)) - 1;
    return salida;
}

bool ConversorPixeles::Prepara(const FormatoPixeles& f, int32_t conjunto) {
    funcion_ = nullptr;
    formato_ = f;
    if (f.bytes < 2 || f.bytes > 4) return false;
    const uint64_t limite = f.bytes == 4 ? 0xFFFFFFFFull : (1ull << (8 * f.bytes)) - 1;
    if ((f.mascaraR | f.mascaraG | f.mascaraB | f.mascaraA) > limite) return false;
    if ((f.mascaraR & f.mascaraG) || (f.mascaraR & f.mascaraB) || (f.mascaraG & f.mascaraB) ||
        ((f.mascaraR | f.mascaraG | f.mascaraB) & f.mascaraA))
        return false;
    const uint32_t mascaras[3] = {f.mascaraR, f.mascaraG, f.mascaraB};
    const uint32_t bits[3] = {5, 6, 5};
    Canal* destinos[3] = {&canales_.r, &canales_.g, &canales_.b};
    for (int c = 0; c < 3; c++) {
        uint32_t pos = 0, ancho = 0;
        if (!Tramo(mascaras[c], pos, ancho) || ancho > 2 * bits[c]) return false;
        *destinos[c] = CanalDe(bits[c], ancho, pos);
    }
    canales_.alfa = f.mascaraA;
    canales_.fila32 = nullptr;
    canales_.paleta = nullptr;
    int32_t nivel = 0;
    if (!EligeConjunto(conjunto, nivel)) return false;
    const bool avx2 = nivel == kConjuntoAvx2, ssse3 = nivel >= kConjuntoSsse3;
    ssse3_ = ssse3;
    if (f.bytes == 2 && f.mascaraR == 0xF800 && f.mascaraG == 0x07E0 && f.mascaraB == 0x001F) {
        funcion_ = Identidad;
        return true;
    }
    if (f.bytes == 2 && CalculaTerminos(f, canales_.terminos)) {
        funcion_ = FilaTerminos(canales_.terminos, avx2);
        return true;
    }
    if (f.bytes == 3) {
        FormatoPixeles cuatro = f;
        cuatro.bytes = 4;
#ifdef KSTV_CONVERSOR_AVX2
        canales_.fila32 = FilaBytes(cuatro, avx2);
        funcion_ = avx2 ? Fila24<true> : Fila24<false>;
        if (canales_.fila32 && f.mascaraA == 0) {
            const bool rgb = f.mascaraR == 0xFF0000;
            if (avx2)
                funcion_ = rgb ? FilaBytes24Avx2<2, 1, 0> : FilaBytes24Avx2<0, 1, 2>;
            else if (ssse3)
                funcion_ = rgb ? FilaBytes24Ssse3<2, 1, 0> : FilaBytes24Ssse3<0, 1, 2>;
            else
                funcion_ = rgb ? FilaBytes24Base<2, 1, 0> : FilaBytes24Base<0, 1, 2>;
        }
        if (!canales_.fila32) canales_.fila32 = avx2 ? avx2::Fila32 : base::Fila32;
#else
        canales_.fila32 = base::Fila32;
        funcion_ = Fila24<false>;
#endif
        return true;
    }
#ifdef KSTV_CONVERSOR_AVX2
    if ((funcion_ = FilaBytes(f, avx2)) != nullptr) return true;
    if (avx2) {
        funcion_ = f.bytes == 2 ? avx2::Fila16 : avx2::Fila32;
        return true;
    }
#endif
    funcion_ = f.bytes == 2 ? base::Fila16 : base::Fila32;
    return true;
}

bool ConversorPixeles::PreparaPaleta(const ColorPaleta* colores, int32_t n, int32_t conjunto) {
    funcion_ = nullptr;
    formato_ = FormatoPixeles{1, 0, 0, 0, 0};
    int32_t nivel = 0;
    if (!colores || n <= 0 || n > 256 || !EligeConjunto(conjunto, nivel)) return false;
    ssse3_ = nivel >= kConjuntoSsse3;
    tablaPaleta_.resize(65536);
    TablaPaleta(colores, n, tablaPaleta_.data());
    canales_ = Canales();
    canales_.paleta = tablaPaleta_.data();
    funcion_ = FilaPaleta;
    return true;
}

namespace {
// Copies stored past the caches are ordered before what follows.
void Valla() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}
} // namespace

void ConversorPixeles::Fila(const uint16_t* origen, void* destino, int32_t n, uint16_t* copia) const {
    if (n <= 0 || !funcion_) return;
    funcion_(origen, destino, n, canales_, copia);
    if (copia) Valla();
}

bool ConversorPixeles::Imagen(const void* origen, int32_t pitchOrigen, int32_t anchoOrigen, int32_t altoOrigen,
                              void* destino, int32_t pitchDestino, int32_t anchoDestino, int32_t altoDestino,
                              void* copia, int32_t pitchCopia) {
    if (!IsPreparado() || anchoOrigen <= 0 || altoOrigen <= 0 || anchoDestino <= 0 || altoDestino <= 0) return false;
    const auto* o = static_cast<const uint8_t*>(origen);
    auto* d = static_cast<uint8_t*>(destino);
    const size_t bytes = size_t(formato_.bytes);
    const bool escalaX = anchoDestino != anchoOrigen;
    if (!escalaX && altoDestino == altoOrigen) {
        for (int32_t y = 0; y < altoOrigen; y++) {
            const auto* fuente = reinterpret_cast<const uint16_t*>(o + int64_t(y) * pitchOrigen);
            auto* filaCopia =
                copia ? reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(copia) + int64_t(y) * pitchCopia) : nullptr;
            funcion_(fuente, d + int64_t(y) * pitchDestino, anchoOrigen, canales_, filaCopia);
        }
        if (copia) Valla();
        return copia != nullptr;
    }
    if (escalaX && (columnasDe_ != anchoOrigen || columnasA_ != anchoDestino)) {
        columnasDe_ = anchoOrigen;
        columnasA_ = anchoDestino;
        columnas_.resize(size_t(anchoDestino));
        for (int32_t x = 0; x < anchoDestino; x++)
            columnas_[size_t(x)] = int32_t(int64_t(x) * anchoOrigen / anchoDestino);
        bloques_.assign(size_t(anchoDestino / 8), BloqueColumnas());
        for (size_t k = 0; k < bloques_.size(); k++) {
            const int32_t* c = &columnas_[8 * k];
            if (c[7] - c[0] >= 8 || c[0] + 8 > anchoOrigen) continue;
            bloques_[k].base = c[0];
            for (int32_t j = 0; j < 8; j++) {
                bloques_[k].bytes[2 * j] = uint8_t(2 * (c[j] - c[0]));
                bloques_[k].bytes[2 * j + 1] = uint8_t(2 * (c[j] - c[0]) + 1);
            }
        }
        fila_.resize(size_t(anchoDestino));
    }
    int32_t anterior = -1;
    for (int32_t y = 0; y < altoDestino; y++) {
        const int32_t fy = int32_t(int64_t(y) * altoOrigen / altoDestino);
        uint8_t* fila = d + int64_t(y) * pitchDestino;
        if (fy == anterior) {
            std::memcpy(fila, fila - pitchDestino, size_t(anchoDestino) * bytes);
            continue;
        }
        anterior = fy;
        const auto* fuente = reinterpret_cast<const uint16_t*>(o + int64_t(fy) * pitchOrigen);
        if (!escalaX) {
            funcion_(fuente, fila, anchoOrigen, canales_, nullptr);
            continue;
        }
        // The row scaled in 5:6:5, then converted.
#ifdef KSTV_CONVERSOR_AVX2
        if (ssse3_)
            EscalaFilaSsse3(fuente, fila_.data(), anchoDestino, columnas_.data(), bloques_.data());
        else
            EscalaFilaSse2(fuente, fila_.data(), anchoDestino, columnas_.data());
#else
        for (int32_t x = 0; x < anchoDestino; x++) fila_[size_t(x)] = fuente[columnas_[size_t(x)]];
#endif
        funcion_(fila_.data(), fila, anchoDestino, canales_, nullptr);
    }
    return false;
}
