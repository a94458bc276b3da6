// The 5:6:5 pixel rules sixteen pixels at a time on AVX2 lanes, for the writers' AVX2 loops:
// each gives exactly what its one-pixel form in PixelesRGB565.h gives, written with the
// saturating adds, blends and in-place products that the compiler does not find in those.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#define KSTV_CARRIL16 __attribute__((target("avx2"), always_inline))

namespace carril16 {

using V = __m256i;

KSTV_CARRIL16 inline V Todos(uint16_t x) { return _mm256_set1_epi16(short(x)); }
KSTV_CARRIL16 inline V Carga(const uint16_t* p) { return _mm256_loadu_si256(reinterpret_cast<const V*>(p)); }
KSTV_CARRIL16 inline void Guarda(uint16_t* p, V x) { _mm256_storeu_si256(reinterpret_cast<V*>(p), x); }
// Sixteen bytes widened to one lane each.
KSTV_CARRIL16 inline V Bytes(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}
// m ? b : a, lane by lane, for m all ones or all zeros.
KSTV_CARRIL16 inline V Elige(V a, V b, V m) { return _mm256_blendv_epi8(a, b, m); }

KSTV_CARRIL16 inline V Medio(V d, V s) {
    const V m = Todos(0x7BEF);
    return _mm256_add_epi16(_mm256_and_si256(_mm256_srli_epi16(s, 1), m), _mm256_and_si256(_mm256_srli_epi16(d, 1), m));
}
KSTV_CARRIL16 inline V MedioExacto(V d, V s) {
    return _mm256_add_epi16(_mm256_and_si256(s, d),
                            _mm256_and_si256(_mm256_srli_epi16(_mm256_xor_si256(s, d), 1), Todos(0x7BEF)));
}
KSTV_CARRIL16 inline V Suma(V d, V s) {
    const V mr = Todos(0xF800), mg = Todos(0xFC00);
    const V r = _mm256_and_si256(_mm256_adds_epu16(_mm256_and_si256(d, mr), _mm256_and_si256(s, mr)), mr);
    const V g =
        _mm256_adds_epu16(_mm256_and_si256(_mm256_slli_epi16(d, 5), mg), _mm256_and_si256(_mm256_slli_epi16(s, 5), mg));
    const V b = _mm256_adds_epu16(_mm256_slli_epi16(d, 11), _mm256_slli_epi16(s, 11));
    return _mm256_or_si256(_mm256_or_si256(r, _mm256_and_si256(_mm256_srli_epi16(g, 5), Todos(0x07E0))),
                           _mm256_srli_epi16(b, 11));
}
KSTV_CARRIL16 inline V Resta(V d, V s) {
    const V mr = Todos(0xF800), mg = Todos(0xFC00);
    const V r = _mm256_subs_epu16(_mm256_and_si256(d, mr), _mm256_and_si256(s, mr));
    const V g =
        _mm256_subs_epu16(_mm256_and_si256(_mm256_slli_epi16(d, 5), mg), _mm256_and_si256(_mm256_slli_epi16(s, 5), mg));
    const V b = _mm256_subs_epu16(_mm256_slli_epi16(d, 11), _mm256_slli_epi16(s, 11));
    return _mm256_or_si256(_mm256_or_si256(r, _mm256_srli_epi16(g, 5)), _mm256_srli_epi16(b, 11));
}
// The weight vector of Mezcla for a weight a from 0 to 32 (the share of s): a << 6 in every lane.
KSTV_CARRIL16 inline V Peso(uint16_t a) { return Todos(uint16_t(a << 6)); }

// Per channel floor((s * a + d * (32 - a)) / 32), taken as d + floor((s - d) * a / 32); w is
// Peso(a), a lane of weight 0 gives d. Each channel's signed change is placed at its position
// and the three are added to d: the sum is the blended pixel exactly, as every channel's result
// lies in its range. Green's and blue's differences go in at bit 5 so that the high half of the
// product by a << 6 is the change itself; red's change needs only its five low bits, the top of
// the low half of the product.
KSTV_CARRIL16 inline V Mezcla(V d, V s, V w) {
    const V mg = Todos(0x07E0), mb = Todos(0x001F);
    const V r = _mm256_and_si256(
        _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_srli_epi16(s, 11), _mm256_srli_epi16(d, 11)), w), Todos(0xF800));
    const V g =
        _mm256_slli_epi16(_mm256_mulhi_epi16(_mm256_sub_epi16(_mm256_and_si256(s, mg), _mm256_and_si256(d, mg)), w), 5);
    const V b =
        _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(_mm256_and_si256(s, mb), _mm256_and_si256(d, mb)), 5), w);
    return _mm256_add_epi16(_mm256_add_epi16(d, r), _mm256_add_epi16(g, b));
}

} // namespace carril16

#undef KSTV_CARRIL16

#endif
