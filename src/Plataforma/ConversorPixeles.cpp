// Row converters built once for the baseline instruction set and once for AVX2 from one loop.
#include "Plataforma/ConversorPixeles.h"

#include <algorithm>
#include <cstring>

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
    for (int32_t i = 0; i < n; i++) {
        const uint32_t p = origen[i];
        const uint32_t r = p >> 11, g = (p >> 5) & 63u, b = p & 31u;
        destino[i] = T(alfa | ((((r << ri) >> rd) | (r >> rr)) << rp) | ((((g << gi) >> gd) | (g >> gr)) << gp) |
                       ((((b << bi) >> bd) | (b >> br)) << bp));
    }
}

void Fila24(const uint16_t* origen, void* destino, int32_t n, const Canales& c) {
    auto* d = static_cast<uint8_t*>(destino);
    uint32_t v = 0;
    for (int32_t i = 0; i < n; i++) {
        FilaCanales<uint32_t>(origen + i, &v, 1, c);
        d[3 * i] = uint8_t(v);
        d[3 * i + 1] = uint8_t(v >> 8);
        d[3 * i + 2] = uint8_t(v >> 16);
    }
}

namespace base {
void Fila16(const uint16_t* o, void* d, int32_t n, const Canales& c) {
    FilaCanales(o, static_cast<uint16_t*>(d), n, c);
}
void Fila32(const uint16_t* o, void* d, int32_t n, const Canales& c) {
    FilaCanales(o, static_cast<uint32_t*>(d), n, c);
}
} // namespace base

#if defined(__x86_64__)
#define KSTV_CONVERSOR_AVX2 1
namespace avx2 {
__attribute__((target("avx2"))) void Fila16(const uint16_t* o, void* d, int32_t n, const Canales& c) {
    FilaCanales(o, static_cast<uint16_t*>(d), n, c);
}
__attribute__((target("avx2"))) void Fila32(const uint16_t* o, void* d, int32_t n, const Canales& c) {
    FilaCanales(o, static_cast<uint32_t*>(d), n, c);
}
} // namespace avx2
#endif

// Four-byte formats whose channels are whole bytes, R, G and B at the byte numbers of the template
// (the rest alpha or nothing): each channel widened in 16-bit lanes by a multiply, the bytes
// paired into the pixel's low and high words and the words interleaved.
#if defined(__x86_64__)
// Byte k of the pixel: the channel that lies there, the alpha word's byte or 0.
template <int R, int G, int B, int K, class V>
[[gnu::always_inline]] inline const V& Byte(const V& r, const V& g, const V& b, const V& cero) {
    return R == K ? r : G == K ? g : B == K ? b : cero;
}

template <int R, int G, int B> void FilaBytesBase(const uint16_t* origen, void* destino, int32_t n, const Canales& c) {
    auto* d = static_cast<uint32_t*>(destino);
    const __m128i mr = _mm_set1_epi16(short(0xF800)), mg = _mm_set1_epi16(0x07E0), cero = _mm_setzero_si128();
    const __m128i kr = _mm_set1_epi16(264), kg = _mm_set1_epi16(8320);
    const __m128i a0 = _mm_set1_epi16(short(c.alfa & 0xFFFF)), a1 = _mm_set1_epi16(short(c.alfa >> 16));
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(origen + i));
        // (v << 11) * 264 >> 16 and (v << 5) * 8320 >> 16 repeat a channel's high bits below it.
        const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, mr), kr);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, mg), kg);
        const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), kr);
        const __m128i w0 = _mm_or_si128(
            _mm_or_si128(Byte<R, G, B, 0>(r, g, b, cero), _mm_slli_epi16(Byte<R, G, B, 1>(r, g, b, cero), 8)), a0);
        const __m128i w1 = _mm_or_si128(
            _mm_or_si128(Byte<R, G, B, 2>(r, g, b, cero), _mm_slli_epi16(Byte<R, G, B, 3>(r, g, b, cero), 8)), a1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi16(w0, w1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), _mm_unpackhi_epi16(w0, w1));
    }
    base::Fila32(origen + i, d + i, n - i, c);
}

template <int R, int G, int B>
__attribute__((target("avx2"))) void FilaBytesAvx2(const uint16_t* origen, void* destino, int32_t n, const Canales& c) {
    auto* d = static_cast<uint32_t*>(destino);
    const __m256i mr = _mm256_set1_epi16(short(0xF800)), mg = _mm256_set1_epi16(0x07E0), cero = _mm256_setzero_si256();
    const __m256i kr = _mm256_set1_epi16(264), kg = _mm256_set1_epi16(8320);
    const __m256i a0 = _mm256_set1_epi16(short(c.alfa & 0xFFFF)), a1 = _mm256_set1_epi16(short(c.alfa >> 16));
    int32_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // Quarters 0, 2, 1, 3: the unpacks, which work within each half, then write in order.
        const __m256i p =
            _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(origen + i)), 0xD8);
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, mr), kr);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, mg), kg);
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), kr);
        const __m256i w0 = _mm256_or_si256(
            _mm256_or_si256(Byte<R, G, B, 0>(r, g, b, cero), _mm256_slli_epi16(Byte<R, G, B, 1>(r, g, b, cero), 8)),
            a0);
        const __m256i w1 = _mm256_or_si256(
            _mm256_or_si256(Byte<R, G, B, 2>(r, g, b, cero), _mm256_slli_epi16(Byte<R, G, B, 3>(r, g, b, cero), 8)),
            a1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_unpacklo_epi16(w0, w1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), _mm256_unpackhi_epi16(w0, w1));
    }
    base::Fila32(origen + i, d + i, n - i, c);
}

// The byte orders windows use: XRGB, XBGR, RGBX and BGRX, alpha in the spare byte or none.
ConversorPixeles::FuncionFila FilaBytes(const FormatoPixeles& f, bool avx2) {
    const struct {
        uint32_t r, g, b;
        ConversorPixeles::FuncionFila base, avx2;
    } kOrdenes[] = {
        {0xFF0000, 0xFF00, 0xFF, FilaBytesBase<2, 1, 0>, FilaBytesAvx2<2, 1, 0>},
        {0xFF, 0xFF00, 0xFF0000, FilaBytesBase<0, 1, 2>, FilaBytesAvx2<0, 1, 2>},
        {0xFF000000, 0xFF0000, 0xFF00, FilaBytesBase<3, 2, 1>, FilaBytesAvx2<3, 2, 1>},
        {0xFF00, 0xFF0000, 0xFF000000, FilaBytesBase<1, 2, 3>, FilaBytesAvx2<1, 2, 3>},
    };
    if (f.bytes != 4) return nullptr;
    const uint32_t resto = ~(f.mascaraR | f.mascaraG | f.mascaraB);
    if (f.mascaraA != 0 && f.mascaraA != resto) return nullptr;
    for (const auto& o : kOrdenes)
        if (f.mascaraR == o.r && f.mascaraG == o.g && f.mascaraB == o.b) return avx2 ? o.avx2 : o.base;
    return nullptr;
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
    copia_ = false;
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
    const bool avx2 = conjunto == kConjuntoAvx2 || (conjunto == kConjuntoMejor && TieneAvx2());
    if (conjunto == kConjuntoAvx2 && !TieneAvx2()) return false;
    if (conjunto < kConjuntoMejor || conjunto > kConjuntoAvx2) return false;
    if (f.bytes == 2 && f.mascaraR == 0xF800 && f.mascaraG == 0x07E0 && f.mascaraB == 0x001F) {
        copia_ = true;
        return true;
    }
#ifdef KSTV_CONVERSOR_AVX2
    if ((funcion_ = FilaBytes(f, avx2)) != nullptr) return true;
    if (avx2) {
        funcion_ = f.bytes == 2 ? avx2::Fila16 : f.bytes == 4 ? avx2::Fila32 : Fila24;
        return true;
    }
#else
    (void)avx2;
#endif
    funcion_ = f.bytes == 2 ? base::Fila16 : f.bytes == 4 ? base::Fila32 : Fila24;
    return true;
}

void ConversorPixeles::Fila(const uint16_t* origen, void* destino, int32_t n) const {
    if (n <= 0) return;
    if (copia_)
        std::memcpy(destino, origen, size_t(n) * 2);
    else if (funcion_)
        funcion_(origen, destino, n, canales_);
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
            Fila(fuente, d + int64_t(y) * pitchDestino, anchoOrigen);
            if (copia)
                std::memcpy(static_cast<uint8_t*>(copia) + int64_t(y) * pitchCopia, fuente, size_t(anchoOrigen) * 2);
        }
        return copia != nullptr;
    }
    if (escalaX) {
        columnas_.resize(size_t(anchoDestino));
        for (int32_t x = 0; x < anchoDestino; x++)
            columnas_[size_t(x)] = int32_t(int64_t(x) * anchoOrigen / anchoDestino);
        fila_.resize(size_t(anchoOrigen) * bytes);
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
            Fila(fuente, fila, anchoOrigen);
            continue;
        }
        Fila(fuente, fila_.data(), anchoOrigen);
        const uint8_t* t = fila_.data();
        switch (bytes) {
            case 2:
                for (int32_t x = 0; x < anchoDestino; x++) std::memcpy(fila + 2 * x, t + 2 * columnas_[size_t(x)], 2);
                break;
            case 3:
                for (int32_t x = 0; x < anchoDestino; x++) std::memcpy(fila + 3 * x, t + 3 * columnas_[size_t(x)], 3);
                break;
            default:
                for (int32_t x = 0; x < anchoDestino; x++) std::memcpy(fila + 4 * x, t + 4 * columnas_[size_t(x)], 4);
                break;
        }
    }
    return false;
}
