// The span renderer templates: one loop per pixel pipeline, built from an effect, a source of
// pixels and a gate. Only the span renderer sources include this.
#pragma once

#include "LibreriaGrafica/GEEstadoSpan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace spans {

namespace base {
#define KSTV_ISA
#if defined(__x86_64__)
#define KSTV_VECTOR __m128i
#define KSTV_ANCHO 16
#define KSTV_OP(f) _mm_##f
#endif
#include "LibreriaGrafica/GESpansNucleos.h"
#undef KSTV_ISA
#undef KSTV_VECTOR
#undef KSTV_ANCHO
#undef KSTV_OP
} // namespace base

#if defined(__x86_64__)
#define KSTV_SPANS_AVX2 1
namespace avx2 {
#define KSTV_ISA __attribute__((target("avx2")))
#define KSTV_VECTOR __m256i
#define KSTV_ANCHO 32
#define KSTV_OP(f) _mm256_##f
#include "LibreriaGrafica/GESpansNucleos.h"
#undef KSTV_ISA
#undef KSTV_VECTOR
#undef KSTV_ANCHO
#undef KSTV_OP
} // namespace avx2

// AVX2 with the AVX-512 byte and word instructions on 256-bit and 512-bit registers: the texture
// look-ups permute 16-bit lanes.
#define KSTV_SPANS_AVX512 1
namespace avx512 {
#define KSTV_ISA __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
#define KSTV_VECTOR __m256i
#define KSTV_ANCHO 32
#define KSTV_AVX512 1
#define KSTV_OP(f) _mm256_##f
#include "LibreriaGrafica/GESpansNucleos.h"
#undef KSTV_ISA
#undef KSTV_VECTOR
#undef KSTV_ANCHO
#undef KSTV_AVX512
#undef KSTV_OP
} // namespace avx512
#endif

constexpr int32_t kTramo = base::Nucleos::kTramo;

// Additions that wrap like the 32-bit registers the positions live in.
inline int32_t Suma32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

inline uint32_t LeePar(const uint16_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void EscribePar(uint16_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Effects: one pixel, and two pixels in one word (left pixel low).
// kSatura: 1 a saturating sum, 2 a saturating difference, per channel.
struct EfectoCopia {
    static constexpr bool kCopia = true;
    static constexpr int kSatura = 0;
    static uint16_t Uno(uint16_t, uint16_t s) { return s; }
    static uint32_t Par(uint32_t, uint32_t s) { return s; }
};
struct EfectoResta {
    static constexpr bool kCopia = false;
    static constexpr int kSatura = 2;
    static uint16_t Uno(uint16_t d, uint16_t s) { return carril::Resta(d, s); }
    static uint32_t Par(uint32_t d, uint32_t s) { return RestaRGB565Doble(d, s); }
};
struct EfectoMedio {
    static constexpr bool kCopia = false;
    static constexpr int kSatura = 0;
    static uint16_t Uno(uint16_t d, uint16_t s) { return carril::Medio(d, s); }
    static uint32_t Par(uint32_t d, uint32_t s) { return MedioRGB565Doble(d, s); }
};
struct EfectoSuma {
    static constexpr bool kCopia = false;
    static constexpr int kSatura = 1;
    static uint16_t Uno(uint16_t d, uint16_t s) { return carril::Suma(d, s); }
    static uint32_t Par(uint32_t d, uint32_t s) { return SumaRGB565Doble(d, s); }
};

// Gates. Prueba(k) decides pixel k of the current pair (k = 0 when single) and updates its depth
// entry; Avanza steps one pixel, AvanzaPar two.
struct PuertaNinguna {
    explicit PuertaNinguna(const GEEstadoSpan&) {}
    static constexpr bool Prueba(int) { return true; }
    void Avanza() {}
    void AvanzaPar() {}
    void Guarda(GEEstadoSpan&) const {}
};

// 16-bit depth: passes when z (signed) is below the entry; the write form stores it.
template <bool Escribe> struct PuertaZ16 {
    explicit PuertaZ16(const GEEstadoSpan& e) : p(e.pZ16), z(e.z), dz(e.dz), dzPar(e.dzPar) {}
    bool Prueba(int k) {
        int32_t zk = k ? Suma32(z, dz) : z;
        if (zk >= int32_t(p[k])) return false;
        if (Escribe) p[k] = uint16_t(zk);
        return true;
    }
    void Avanza() {
        ++p;
        z = Suma32(z, dz);
    }
    void AvanzaPar() {
        p += 2;
        z = Suma32(z, dzPar);
    }
    void Guarda(GEEstadoSpan& e) const {
        e.pZ16 = p;
        e.z = z;
    }
    uint16_t* p;
    int32_t z, dz, dzPar;
};

// 32-bit depth: passes when the stored low half is above the low half of z. Operation 0 stores
// z, 1 stores the farthest depth and draws nothing, 2 keeps the entry, 3 takes z's high half.
template <int Op> struct PuertaZ32 { static constexpr int kOp = Op; };

// The mask sample at z >> 16 (16.16 position) against a value: drawn where it equals it
// (Igual) or where it does not.
template <uint8_t Valor, bool Igual> struct PuertaMascara {
    static constexpr uint8_t kValor = Valor;
    static constexpr bool kIgual = Igual;
};

// Flat colour source.
struct FuentePlana {
    explicit FuentePlana(const GEEstadoSpan& e) : color(e.color) {}
    uint16_t Muestra() const { return uint16_t(color); }
    uint32_t MuestraPar() const { return color; }
    void Avanza() {}
    void AvanzaPar() {}
    void Guarda(GEEstadoSpan&) const {}
    uint32_t color;
};

// Two pixels per step after aligning the destination to 4 bytes; one 32-bit store per pair
// where both pass. Consumes nPixeles.
template <class Fuente, class Puerta, class Efecto> void SpanPar() {
    GEEstadoSpan& e = EstadoSpan;
    int32_t n = e.nPixeles;
    if (n <= 0) return;
    uint16_t* d = e.pDestino;
    Fuente f(e);
    Puerta g(e);
    auto uno = [&] {
        if (g.Prueba(0)) *d = Efecto::Uno(*d, f.Muestra());
        g.Avanza();
        f.Avanza();
        ++d;
        --n;
    };
    if (reinterpret_cast<uintptr_t>(d) & 2) uno();
    for (; n >= 2; n -= 2, d += 2) {
        bool a = g.Prueba(0), b = g.Prueba(1);
        if (a && b) {
            EscribePar(d, Efecto::Par(LeePar(d), f.MuestraPar()));
        } else if (a) {
            d[0] = Efecto::Uno(d[0], f.Muestra());
            f.Avanza();
            f.Avanza();
        } else if (b) {
            f.Avanza();
            d[1] = Efecto::Uno(d[1], f.Muestra());
            f.Avanza();
        } else {
            f.AvanzaPar(); // both failed: the pair step
        }
        g.AvanzaPar();
    }
    if (n > 0) uno();
    e.pDestino = d;
    e.nPixeles = 0;
    f.Guarda(e);
    g.Guarda(e);
}

template <class T> struct EsMascara : std::false_type {};
template <uint8_t V, bool I> struct EsMascara<PuertaMascara<V, I>> : std::true_type {};
template <class T> struct EsZ32 : std::false_type {};
template <int Op> struct EsZ32<PuertaZ32<Op>> : std::true_type {};
template <class T> constexpr bool EsZ16 = std::is_same_v<T, PuertaZ16<false>> || std::is_same_v<T, PuertaZ16<true>>;

// The verdicts of n pixels from pixel k of the span (all ones where the pixel is drawn), with
// the depth entries the gate writes.
template <class N, class Puerta> void Veredictos(const GEEstadoSpan& e, int32_t k, uint16_t* m, int32_t n) {
    const uint32_t z = uint32_t(e.z) + uint32_t(k) * uint32_t(e.dz), dz = uint32_t(e.dz);
    if constexpr (std::is_same_v<Puerta, PuertaZ16<false>>)
        N::template VeredictoZ16<false>(e.pZ16 + k, z, dz, m, n);
    else if constexpr (std::is_same_v<Puerta, PuertaZ16<true>>)
        N::template VeredictoZ16<true>(e.pZ16 + k, z, dz, m, n);
    else if constexpr (std::is_same_v<Puerta, PuertaZ32<0>>)
        N::template VeredictoZ32<0>(e.pZ32 + k, z, dz, m, n);
    else if constexpr (std::is_same_v<Puerta, PuertaZ32<1>>)
        N::template VeredictoZ32<1>(e.pZ32 + k, z, dz, m, n);
    else if constexpr (std::is_same_v<Puerta, PuertaZ32<2>>)
        N::template VeredictoZ32<2>(e.pZ32 + k, z, dz, m, n);
    else if constexpr (std::is_same_v<Puerta, PuertaZ32<3>>)
        N::template VeredictoZ32<3>(e.pZ32 + k, z, dz, m, n);
    else
        N::template VeredictoMascara<Puerta::kValor, Puerta::kIgual>(e.pMascara, z, dz, m, n);
}

// The span in stretches: the gate's verdicts, the source's samples, then the effect, each one
// branch-free loop of the instruction set N. Gives what the pixel and pair loops give (the pair
// loop consumes nPixeles, the pixel loop leaves it); a paired renderer's pixels pair from the
// first 4-byte boundary, and a pair that fails whole takes the source's pair step.
template <class N, class Fuente, class Puerta, bool Par, class Efecto> void SpanTramos() {
    GEEstadoSpan& e = EstadoSpan;
    const int32_t n = e.nPixeles;
    uint16_t* d = e.pDestino;
    constexpr bool plana = std::is_same_v<Fuente, FuentePlana>;
    constexpr bool sinPuerta = std::is_same_v<Puerta, PuertaNinguna>;
    constexpr bool dibuja = !std::is_same_v<Puerta, PuertaZ32<1>>;
    // A plain copy samples straight into the destination.
    constexpr bool directa = Efecto::kCopia && sinPuerta && !plana;
    Fuente f(e);
    const uint16_t c = uint16_t(e.color);
    uint16_t m[kTramo], s[kTramo];
    const int32_t primero = Par && (reinterpret_cast<uintptr_t>(d) & 2) ? 1 : 0;
    for (int32_t k = 0; k < n;) {
        const int32_t t = k == 0 && primero ? 1 : std::min(kTramo, n - k);
        if constexpr (plana && EsZ16<Puerta>) {
            N::template PlanoZ16<std::is_same_v<Puerta, PuertaZ16<true>>, Efecto>(
                d + k, e.pZ16 + k, uint32_t(e.z) + uint32_t(k) * uint32_t(e.dz), uint32_t(e.dz), c, t);
            k += t;
            continue;
        }
        if constexpr (plana && EsZ32<Puerta>::value) {
            N::template PlanoZ32<Puerta::kOp, Efecto>(d + k, e.pZ32 + k, uint32_t(e.z) + uint32_t(k) * uint32_t(e.dz),
                                                      uint32_t(e.dz), c, t);
            k += t;
            continue;
        }
        if constexpr (!sinPuerta) Veredictos<N, Puerta>(e, k, m, t);
        if constexpr (directa) {
            f.template Llena<N>(d + k, nullptr, t, Par);
        } else {
            if constexpr (!plana) f.template Llena<N>(s, sinPuerta ? nullptr : m, t, Par);
            if constexpr (dibuja) N::template Aplica<Efecto, !sinPuerta, plana>(d + k, s, c, m, t);
        }
        k += t;
    }
    e.pDestino = d + n;
    if constexpr (Par) e.nPixeles = 0;
    const int32_t zFin = Suma32(e.z, int32_t(uint32_t(n) * uint32_t(e.dz)));
    if constexpr (EsZ16<Puerta>) e.pZ16 += n;
    if constexpr (EsZ32<Puerta>::value) e.pZ32 += n;
    if constexpr (!sinPuerta) e.z = zFin;
    f.Guarda(e);
}

template <class Fuente, class Puerta, bool Par, class Efecto> void Span() {
    GEEstadoSpan& e = EstadoSpan;
    if (e.nPixeles <= 0) return;
    // The pair loop steps depth by dzPar: only when that is twice dz is every pixel's depth linear.
    if constexpr (Par && EsZ16<Puerta>) {
        if (uint32_t(e.dzPar) != uint32_t(e.dz) * 2u) {
            SpanPar<Fuente, Puerta, Efecto>();
            return;
        }
    }
#ifdef KSTV_SPANS_AVX512
    // Only the texture look-ups differ from AVX2's.
    if constexpr (!std::is_same_v<Fuente, FuentePlana>) {
        if (ConjuntoSpans == 2) {
            SpanTramos<avx512::Nucleos, Fuente, Puerta, Par, Efecto>();
            return;
        }
    }
#endif
#ifdef KSTV_SPANS_AVX2
    if (ConjuntoSpans >= 1) {
        SpanTramos<avx2::Nucleos, Fuente, Puerta, Par, Efecto>();
        return;
    }
#endif
    SpanTramos<base::Nucleos, Fuente, Puerta, Par, Efecto>();
}

using FilaSpan = std::array<FuncionRenderSpan, 5>;

// A table row: the renderer of each mode 1 to 5 (3 and 4 share the half blend).
template <class Fuente, class Puerta, bool Par> constexpr FilaSpan Fila() {
    return {&Span<Fuente, Puerta, Par, EfectoCopia>, &Span<Fuente, Puerta, Par, EfectoResta>,
            &Span<Fuente, Puerta, Par, EfectoMedio>, &Span<Fuente, Puerta, Par, EfectoMedio>,
            &Span<Fuente, Puerta, Par, EfectoSuma>};
}
constexpr FilaSpan FilaVacia() { return {nullptr, nullptr, nullptr, nullptr, nullptr}; }

// Rows laid end to end, the first one at offset 0.
template <size_t... N> constexpr auto Junta(const std::array<FuncionRenderSpan, N>&... filas) {
    std::array<FuncionRenderSpan, (N + ...)> t{};
    size_t i = 0;
    auto pon = [&](const auto& fila) {
        for (FuncionRenderSpan f : fila) t[i++] = f;
    };
    (pon(filas), ...);
    return t;
}

} // namespace spans
