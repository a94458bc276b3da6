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

// A channel sum with bit `tope` set on overflow, pinned to the channel's maximum.
inline uint16_t Satura(uint16_t suma, int tope, uint16_t maximo) {
    return uint16_t((suma | uint16_t(0 - (suma >> tope))) & maximo);
}

inline uint16_t Suma(uint16_t d, uint16_t s) {
    const uint16_t r = Satura(uint16_t((d >> 11) + (s >> 11)), 5, 31);
    const uint16_t g = Satura(uint16_t(((d >> 5) & 63) + ((s >> 5) & 63)), 6, 63);
    const uint16_t b = Satura(uint16_t((d & 31) + (s & 31)), 5, 31);
    return uint16_t((r << 11) | (g << 5) | b);
}

// A channel difference, 0 when negative (bit 15 set).
inline uint16_t NoNegativo(uint16_t dif) { return uint16_t(dif & uint16_t((dif >> 15) - 1)); }

inline uint16_t Resta(uint16_t d, uint16_t s) {
    const uint16_t r = NoNegativo(uint16_t((d >> 11) - (s >> 11)));
    const uint16_t g = NoNegativo(uint16_t(((d >> 5) & 63) - ((s >> 5) & 63)));
    const uint16_t b = NoNegativo(uint16_t((d & 31) - (s & 31)));
    return uint16_t((r << 11) | (g << 5) | b);
}

// a + ai = 32: every weighted sum stays below 2^11, so it is taken on 16 bits.
inline uint16_t CanalMezcla(uint16_t s, uint16_t d, uint16_t a, uint16_t ai) {
    return uint16_t(uint16_t(uint16_t(s * a) + uint16_t(d * ai)) >> 5);
}

inline uint16_t Mezcla(uint16_t d, uint16_t s, uint16_t a, uint16_t ai) {
    const uint16_t r = CanalMezcla(uint16_t(s >> 11), uint16_t(d >> 11), a, ai);
    const uint16_t g = CanalMezcla(uint16_t((s >> 5) & 63), uint16_t((d >> 5) & 63), a, ai);
    const uint16_t b = CanalMezcla(uint16_t(s & 31), uint16_t(d & 31), a, ai);
    return uint16_t((r << 11) | (g << 5) | b);
}

} // namespace carril
