// Packed 5:6:5 pixel arithmetic shared by the drawing area, the blitters and the fonts, and the
// process-wide blend weights of the alpha mode.
#pragma once

#include <cstdint>

// Drawing modes: the low four bits of a mode word, and its flags.
enum : uint32_t {
    DIBUJO_NORMAL = 1,
    DIBUJO_RESTA = 2,
    DIBUJO_MEDIO = 3,
    DIBUJO_MEDIO_EXACTO = 4,
    DIBUJO_SUMA = 5,
    DIBUJO_ALFA = 6,
    DIBUJO_BRILLO = 0x10,
    DIBUJO_ESPEJO = 0x100,
};
using ModoDibujo = uint32_t;

// Alpha from 0 (destination unchanged) to 32 (source only), and 32 minus it.
extern int32_t AlfaSpan;
extern int32_t AlfaSpanInverso;
void SetAlfaSpan(int32_t alfa);

// Per channel floor(S/2) + floor(D/2).
inline uint16_t MedioRGB565(uint16_t d, uint16_t s) { return uint16_t(((s & 0xF7DEu) + (d & 0xF7DEu)) >> 1); }

// Per channel floor((S + D) / 2).
inline uint16_t MedioExactoRGB565(uint16_t d, uint16_t s) {
    uint32_t rb = (((s & 0xF81Fu) + (d & 0xF81Fu)) >> 1) & 0xF81Fu;
    uint32_t g = (((s & 0x07E0u) + (d & 0x07E0u)) >> 1) & 0x07E0u;
    return uint16_t(rb | g);
}

// Per channel min(D + S, maximum).
inline uint16_t SumaRGB565(uint16_t d, uint16_t s) {
    uint32_t rb = (d & 0xF81Fu) + (s & 0xF81Fu);
    uint32_t g = (d & 0x07E0u) + (s & 0x07E0u);
    uint32_t k1 = rb & 0x10020u;
    uint32_t k2 = g & 0x0800u;
    return uint16_t(((k1 - (k1 >> 5)) | (k2 - (k2 >> 6)) | (rb & 0xF81Fu) | (g & 0x07E0u)) & 0xFFFFu);
}

// Per channel max(D - S, 0).
inline uint16_t RestaRGB565(uint16_t d, uint16_t s) {
    uint32_t rb = ((d & 0xF81Fu) | 0x10020u) - (s & 0xF81Fu);
    uint32_t g = ((d & 0x07E0u) | 0x0800u) - (s & 0x07E0u);
    uint32_t k1 = rb & 0x10020u;
    uint32_t k2 = g & 0x0800u;
    return uint16_t((((k1 - (k1 >> 5)) & rb) | ((k2 - (k2 >> 6)) & g)) & 0xFFFFu);
}

// Per channel floor((S * AlfaSpan + D * AlfaSpanInverso) / 32).
inline uint16_t MezclaRGB565(uint16_t d, uint16_t s) {
    uint32_t a = uint32_t(AlfaSpan), ai = uint32_t(AlfaSpanInverso);
    uint32_t rb = (((s & 0xF81Fu) * a + (d & 0xF81Fu) * ai) >> 5) & 0xF81Fu;
    uint32_t g = (((s & 0x07E0u) * a + (d & 0x07E0u) * ai) >> 5) & 0x07E0u;
    return uint16_t(rb | g);
}

// Two pixels packed in one little-endian word, the left pixel in the low half; each half gets
// exactly what the one-pixel form gives.
inline uint32_t MedioRGB565Doble(uint32_t d, uint32_t s) { return ((s >> 1) & 0x7BEF7BEFu) + ((d >> 1) & 0x7BEF7BEFu); }

template <uint16_t (*Op)(uint16_t, uint16_t)> inline uint32_t PorMitades(uint32_t d, uint32_t s) {
    return uint32_t(Op(uint16_t(d), uint16_t(s))) | (uint32_t(Op(uint16_t(d >> 16), uint16_t(s >> 16))) << 16);
}
inline uint32_t MedioExactoRGB565Doble(uint32_t d, uint32_t s) { return PorMitades<MedioExactoRGB565>(d, s); }
inline uint32_t SumaRGB565Doble(uint32_t d, uint32_t s) { return PorMitades<SumaRGB565>(d, s); }
inline uint32_t RestaRGB565Doble(uint32_t d, uint32_t s) { return PorMitades<RestaRGB565>(d, s); }
inline uint32_t MezclaRGB565Doble(uint32_t d, uint32_t s) { return PorMitades<MezclaRGB565>(d, s); }

// The same rules written on 16-bit lanes only (shifts, masks, adds and one multiply), so that
// loops over them vectorise; each gives exactly what the one-pixel form above gives.
namespace carril {

inline uint16_t Medio(uint16_t d, uint16_t s) { return uint16_t(((s >> 1) & 0x7BEF) + ((d >> 1) & 0x7BEF)); }

inline uint16_t MedioExacto(uint16_t d, uint16_t s) { return uint16_t((s & d) + (((s ^ d) >> 1) & 0x7BEF)); }

// Unsigned 16-bit sums and differences pinned to 0xFFFF and 0: each channel is moved to the top
// of a lane so that these give the channel's maximum and 0; compilers turn them into the
// saturating vector instructions.
inline uint16_t SumaSatura(uint16_t a, uint16_t b) {
    const uint16_t s = uint16_t(a + b);
    return uint16_t(s | uint16_t(0 - uint16_t(s < a)));
}
inline uint16_t RestaSatura(uint16_t a, uint16_t b) {
    const uint16_t s = uint16_t(a - b);
    return uint16_t(s & uint16_t(0 - uint16_t(s <= a)));
}

inline uint16_t Suma(uint16_t d, uint16_t s) {
    const uint16_t r = uint16_t(SumaSatura(d & 0xF800, s & 0xF800) & 0xF800);
    const uint16_t g = uint16_t(SumaSatura(uint16_t(d << 5) & 0xFC00, uint16_t(s << 5) & 0xFC00) & 0xFC00);
    const uint16_t b = SumaSatura(uint16_t(d << 11), uint16_t(s << 11));
    return uint16_t(r | (g >> 5) | (b >> 11));
}

inline uint16_t Resta(uint16_t d, uint16_t s) {
    const uint16_t r = RestaSatura(d & 0xF800, s & 0xF800);
    const uint16_t g = RestaSatura(uint16_t(d << 5) & 0xFC00, uint16_t(s << 5) & 0xFC00);
    const uint16_t b = RestaSatura(uint16_t(d << 11), uint16_t(s << 11));
    return uint16_t(r | (g >> 5) | (b >> 11));
}

// floor((s * a + d * (32 - a)) / 32) taken as d + floor((s - d) * a / 32): one multiply per
// channel, every product within a signed 16-bit lane.
inline uint16_t CanalMezcla(uint16_t s, uint16_t d, uint16_t a) {
    return uint16_t(d + uint16_t(int16_t(int16_t(int16_t(s - d) * int16_t(a)) >> 5)));
}

// a from 0 to 32, the weight of s.
inline uint16_t Mezcla(uint16_t d, uint16_t s, uint16_t a) {
    const uint16_t r = CanalMezcla(uint16_t(s >> 11), uint16_t(d >> 11), a);
    const uint16_t g = CanalMezcla(uint16_t((s >> 5) & 63), uint16_t((d >> 5) & 63), a);
    const uint16_t b = CanalMezcla(uint16_t(s & 31), uint16_t(d & 31), a);
    return uint16_t((r << 11) | (g << 5) | b);
}

// The texture filter, per channel (E + (A + B + C + D) / 4) / 2; every sum fits a lane.
inline uint16_t Filtro(uint16_t e, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    const uint16_t r = uint16_t(((e >> 11) + (((a >> 11) + (b >> 11) + (c >> 11) + (d >> 11)) >> 2)) >> 1);
    const uint16_t g = uint16_t(
        (((e >> 5) & 63) + ((((a >> 5) & 63) + ((b >> 5) & 63) + ((c >> 5) & 63) + ((d >> 5) & 63)) >> 2)) >> 1);
    const uint16_t bl = uint16_t(((e & 31) + (((a & 31) + (b & 31) + (c & 31) + (d & 31)) >> 2)) >> 1);
    return uint16_t((r << 11) | (g << 5) | bl);
}

} // namespace carril
