// The span renderer templates: one loop per pixel pipeline, built from an effect, a source of
// pixels and a gate. Only the span renderer sources include this.
#pragma once

#include "LibreriaGrafica/GEEstadoSpan.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace spans {

// Additions that wrap like the 32-bit registers the positions live in.
inline int32_t Suma32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

inline uint32_t LeePar(const uint16_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void EscribePar(uint16_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Effects: one pixel, and two pixels in one word (left pixel low).
struct EfectoCopia {
    static uint16_t Uno(uint16_t, uint16_t s) { return s; }
    static uint32_t Par(uint32_t, uint32_t s) { return s; }
};
struct EfectoResta {
    static uint16_t Uno(uint16_t d, uint16_t s) { return carril::Resta(d, s); }
    static uint32_t Par(uint32_t d, uint32_t s) { return RestaRGB565Doble(d, s); }
};
struct EfectoMedio {
    static uint16_t Uno(uint16_t d, uint16_t s) { return carril::Medio(d, s); }
    static uint32_t Par(uint32_t d, uint32_t s) { return MedioRGB565Doble(d, s); }
};
struct EfectoSuma {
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
template <int Op> struct PuertaZ32 {
    explicit PuertaZ32(const GEEstadoSpan& e) : p(e.pZ32), z(e.z), dz(e.dz) {}
    bool Prueba(int) {
        uint32_t ent = *p;
        if ((ent & 0xFFFFu) <= (uint32_t(z) & 0xFFFFu)) return false;
        if constexpr (Op == 0) *p = uint32_t(z);
        if constexpr (Op == 1) {
            *p = 0x0000FFFFu;
            return false;
        }
        if constexpr (Op == 3) *p = (uint32_t(z) & 0xFFFF0000u) | (ent & 0xFFFFu);
        return true;
    }
    void Avanza() {
        ++p;
        z = Suma32(z, dz);
    }
    void Guarda(GEEstadoSpan& e) const {
        e.pZ32 = p;
        e.z = z;
    }
    uint32_t* p;
    int32_t z, dz;
};

// The mask sample at z >> 16 (16.16 position) against a value: drawn where it equals it
// (Igual) or where it does not.
template <uint8_t Valor, bool Igual> struct PuertaMascara {
    explicit PuertaMascara(const GEEstadoSpan& e) : m(e.pMascara), z(e.z), dz(e.dz) {}
    bool Prueba(int) const { return Pasa(m[z >> 16]); }
    static bool Pasa(uint8_t muestra) { return (muestra == Valor) == Igual; }
    void Avanza() { z = Suma32(z, dz); }
    void Guarda(GEEstadoSpan& e) const { e.z = z; }
    const uint8_t* m;
    int32_t z, dz;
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

// One pixel at a time; the gate is asked for every pixel, the source is stepped for every pixel.
template <class Fuente, class Puerta, class Efecto> void SpanSimple() {
    GEEstadoSpan& e = EstadoSpan;
    int32_t n = e.nPixeles;
    if (n <= 0) return;
    uint16_t* d = e.pDestino;
    Fuente f(e);
    Puerta g(e);
    for (int32_t i = 0; i < n; ++i, ++d) {
        if (g.Prueba(0)) *d = Efecto::Uno(*d, f.Muestra());
        g.Avanza();
        f.Avanza();
    }
    e.pDestino = d;
    f.Guarda(e);
    g.Guarda(e);
}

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

// A flat colour through a gate whose depth or mask position moves by dz every pixel: each
// pixel's test and effect in one branch-free loop that the compiler vectorises. Gives what the
// pixel and pair loops give (the pair loop consumes nPixeles, the pixel loop leaves it); false
// (nothing done) when the pair step is not twice dz.
template <class Puerta, bool Par, class Efecto> bool SpanPlanoDirecto() {
    GEEstadoSpan& e = EstadoSpan;
    const int32_t n = e.nPixeles;
    if (n <= 0) return true;
    uint16_t* __restrict d = e.pDestino;
    const uint16_t c = uint16_t(e.color);
    if constexpr (std::is_same_v<Puerta, PuertaNinguna>) {
        for (int32_t i = 0; i < n; i++) d[i] = Efecto::Uno(d[i], c);
    } else if constexpr (std::is_same_v<Puerta, PuertaZ16<false>> || std::is_same_v<Puerta, PuertaZ16<true>>) {
        if (uint32_t(e.dzPar) != uint32_t(e.dz) * 2u) return false;
        uint16_t* __restrict z16 = e.pZ16;
        const uint32_t z = uint32_t(e.z), dz = uint32_t(e.dz);
        for (int32_t i = 0; i < n; i++) {
            const int32_t zi = int32_t(z + uint32_t(i) * dz);
            const uint16_t m = uint16_t(0u - uint16_t(zi < int32_t(z16[i])));
            if constexpr (std::is_same_v<Puerta, PuertaZ16<true>>)
                z16[i] = uint16_t((uint16_t(zi) & m) | (z16[i] & ~m));
            d[i] = uint16_t((Efecto::Uno(d[i], c) & m) | (d[i] & ~m));
        }
        e.pZ16 = z16 + n;
        e.z = int32_t(z + uint32_t(n) * dz);
    } else {
        const uint8_t* __restrict mascara = e.pMascara;
        const uint32_t z = uint32_t(e.z), dz = uint32_t(e.dz);
        for (int32_t i = 0; i < n; i++) {
            const uint16_t m = uint16_t(0u - uint16_t(Puerta::Pasa(mascara[int32_t(z + uint32_t(i) * dz) >> 16])));
            d[i] = uint16_t((Efecto::Uno(d[i], c) & m) | (d[i] & ~m));
        }
        e.z = int32_t(z + uint32_t(n) * dz);
    }
    e.pDestino = d + n;
    if constexpr (Par) e.nPixeles = 0;
    return true;
}

template <class T> struct EsMascara : std::false_type {};
template <uint8_t V, bool I> struct EsMascara<PuertaMascara<V, I>> : std::true_type {};

template <class Fuente, class Puerta, bool Par, class Efecto> void Span() {
    constexpr bool directo = std::is_same_v<Fuente, FuentePlana> &&
                             (std::is_same_v<Puerta, PuertaNinguna> || std::is_same_v<Puerta, PuertaZ16<false>> ||
                              std::is_same_v<Puerta, PuertaZ16<true>> || EsMascara<Puerta>::value);
    if constexpr (directo) {
        if (SpanPlanoDirecto<Puerta, Par, Efecto>()) return;
    }
    if constexpr (Par)
        SpanPar<Fuente, Puerta, Efecto>();
    else
        SpanSimple<Fuente, Puerta, Efecto>();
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
