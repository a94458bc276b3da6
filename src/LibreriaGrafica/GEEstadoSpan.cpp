// The process-wide span state and the texture set-up routines.
#include "LibreriaGrafica/GEEstadoSpan.h"

// Shared by the set-up routines and the renderers, so one shape's set-up and spans must finish
// before another shape's set-up begins.
GEEstadoSpan EstadoSpan;

// Level 2 needs AVX2 and all three AVX-512 parts together; a processor with only some of them gets
// 1. Other architectures get 0.
int32_t ConjuntoSpansMaximo() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2")) return 0;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return 2;
    return 1;
#endif
    return 0;
}

// Runs during static initialisation; until then the value is 0, the baseline.
int32_t ConjuntoSpans = ConjuntoSpansMaximo();

bool UsaConjuntoSpans(int32_t conjunto) {
    if (conjunto < 0 || conjunto > ConjuntoSpansMaximo()) return false;
    ConjuntoSpans = conjunto;
    return true;
}

namespace {

// Tap distance: the step shifted right by (level - 1), arithmetic.
inline int32_t Tap(int32_t paso, int32_t nivel) {
    // Level 1 keeps the step and level 3 quarters it: 0x10000 becomes 0x4000. The clamp keeps the
    // shift count within 0 to 31, the range defined for 32 bits.
    int32_t s = nivel - 1;
    if (s < 0) s = 0;
    if (s > 31) s = 31;
    return paso >> s;
}

// Subtracts as unsigned so that overflow wraps instead of being undefined.
inline int32_t Resta32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

} // namespace

// The fraction goes to bits 0-13 and the whole column to bits 18-25. The ones in bits 14-17 carry
// a fraction overflow across the gap: 0.5 (0x2000) plus the step 1.5 (0x7E000) is 0x80000, column
// 2.
uint32_t PasoBandasU(int32_t x) {
    uint32_t ux = uint32_t(x);
    return ((ux >> 2) & 0x3FFFu) | 0x3C000u | (((ux >> 16) & 0xFFu) << 18);
}

// The row inside the band takes bits 15-17 and the band bits 26-30, with ones across the column's
// bits between them. Stepping from row 7 by 1 therefore carries into band 1, row 0.
uint32_t PasoBandasV(int32_t x) {
    uint32_t ux = uint32_t(x);
    return ((ux >> 2) & 0x3FFFu) | 0x4000u | (((ux >> 16) & 7u) << 15) | 0x03FC0000u | (((ux >> 19) & 0x1Fu) << 26);
}

void PreparaSpanTextura(int32_t nivelFiltro, const uint16_t* ancha) {
    GEEstadoSpan& e = EstadoSpan;
    e.pTexeles16 = ancha;
    // Gives (height - 1) << 16, since the 0xFFFF acts as -1 once shifted: 64 becomes 0x3F0000.
    // Sizes are rewritten in place, so they must be set again before each call.
    e.texAlto = int32_t((uint32_t(e.texAlto) + 0xFFFFu) << 16);
    e.texAncho = Resta32(e.texAncho, 1);
    e.duPar = int32_t(uint32_t(e.du) * 2u);
    e.dvPar = int32_t(uint32_t(e.dv) * 2u);
    if (nivelFiltro == 0) return;
    e.duFiltro = Tap(e.du, nivelFiltro);
    e.dvFiltro = Tap(e.dv, nivelFiltro);
    e.duFiltroFila = Tap(e.duFila, nivelFiltro);
    e.dvFiltroFila = Tap(e.dvFila, nivelFiltro);
}

void PreparaSpanTexturaBandas(int32_t nivelFiltro, const uint16_t* ancha) {
    GEEstadoSpan& e = EstadoSpan;
    e.pTexeles16 = ancha;
    uint32_t w = uint32_t(e.texAncho), h = uint32_t(e.texAlto);
    // For a width of 64 the column bits kept are 0x00FC0000, columns 0 to 63. The height is
    // shifted by 23 because height / 8, the number of bands, starts at bit 26.
    e.mascaraU = (((w << 18) - 1u) & 0x03FC0000u) | 0x3FFFu;
    e.mascaraV = (((h << 23) - 1u) & 0x7C038000u) | 0x3FFFu;
    e.pasoU = PasoBandasU(e.du);
    e.pasoV = PasoBandasV(e.dv);
    e.pasoUPar = PasoBandasU(int32_t(uint32_t(e.du) * 2u));
    e.pasoVPar = PasoBandasV(int32_t(uint32_t(e.dv) * 2u));
    if (nivelFiltro == 0) return;
    int32_t a = Tap(e.du, nivelFiltro), b = Tap(e.dv, nivelFiltro);
    int32_t c = Tap(e.duFila, nivelFiltro), d = Tap(e.dvFila, nivelFiltro);
    int32_t wu = int32_t(w << 16), hv = int32_t(h << 16);
    // Minus an offset is the texture size minus it: the coordinates wrap at the size.
    e.filtroU[0] = PasoBandasU(a);
    e.filtroV[0] = PasoBandasV(b);
    e.filtroU[1] = PasoBandasU(Resta32(wu, a));
    e.filtroV[1] = PasoBandasV(Resta32(hv, b));
    e.filtroU[2] = PasoBandasU(c);
    e.filtroV[2] = PasoBandasV(d);
    e.filtroU[3] = PasoBandasU(Resta32(wu, c));
    e.filtroV[3] = PasoBandasV(Resta32(hv, d));
}
