// Textured span renderers: palette-indexed textures in the row and the band layout, one texel or
// five filtered taps, plain, over depth, or gated by the mask value 2.
#include "LibreriaGrafica/GESpansComun.h"

using namespace spans;

namespace {

// n samples from position (a, b), in pairs; with verdicts m of the paired pixels, a pair that fails
// whole takes the pair step (pu2, pv2) instead of twice the step.
template <class Mu>
void MuestreaPares(const Mu& mu, uint16_t* s, const uint16_t* m, int32_t n, uint32_t& a, uint32_t& b, uint32_t pu,
                   uint32_t pv, uint32_t pu2, uint32_t pv2) {
    int32_t i = 0;
    for (; i + 1 < n; i += 2) {
        s[i] = mu.Texel(a, b);
        s[i + 1] = mu.Texel(a + pu, b + pv);
        const bool ambas = (m[i] | m[i + 1]) == 0;
        a += ambas ? pu2 : 2u * pu;
        b += ambas ? pv2 : 2u * pv;
    }
    if (i < n) {
        s[i] = mu.Texel(a, b);
        a += pu;
        b += pv;
    }
}

// Two samples packed in a word, the first in the low half; the source steps past both.
template <class Fuente> struct MuestrasPares {
    uint32_t MuestraPar() {
        Fuente& f = static_cast<Fuente&>(*this);
        uint32_t a = f.Muestra();
        f.Avanza();
        uint32_t b = f.Muestra();
        f.Avanza();
        return a | (b << 16);
    }
};

// Row layout: rows of 256 bytes; texAncho and texAlto hold W - 1 and (H - 1) << 16.
template <bool Filtrada> struct FuenteFila : MuestrasPares<FuenteFila<Filtrada>> {
    explicit FuenteFila(const GEEstadoSpan& e)
        : tex(e.pTexeles), pal(e.pPaleta), t16(e.pTexeles16), mAncho(uint32_t(e.texAncho)),
          mAlto(uint32_t(e.texAlto) >> 8), u(e.u), v(e.v), du(e.du), dv(e.dv), duPar(e.duPar), dvPar(e.dvPar),
          fu(e.duFiltro), fv(e.dvFiltro), fuFila(e.duFiltroFila), fvFila(e.dvFiltroFila) {}
    uint16_t Texel(int32_t uu, int32_t vv) const {
        uint32_t off = ((uint32_t(vv) >> 8) & mAlto) + (uint32_t(uu >> 16) & mAncho);
        return t16 ? t16[off] : pal[tex[off]];
    }
    uint16_t Muestra() const {
        if constexpr (!Filtrada) {
            return Texel(u, v);
        } else {
            return carril::Filtro(Texel(u, v), Texel(Suma32(u, -fu), Suma32(v, -fv)),
                                  Texel(Suma32(u, fu), Suma32(v, fv)), Texel(Suma32(u, fuFila), Suma32(v, fvFila)),
                                  Texel(Suma32(u, -fuFila), Suma32(v, -fvFila)));
        }
    }
    void Avanza() {
        u = Suma32(u, du);
        v = Suma32(v, dv);
    }
    void AvanzaPar() {
        u = Suma32(u, duPar);
        v = Suma32(v, dvPar);
    }
    // The sampler of the stretch loops: texel at 16.16 positions.
    struct Muestreo {
        static constexpr bool kBandas = false;
        // The fraction bits of a position, and the bits a texel's offset depends on.
        static constexpr uint32_t kBitsFraccion = 16, kFraccion = 0xFFFFu, kUsados = 0xFFFFFFFFu;
        const uint8_t* tex;
        const uint16_t* pal;
        const uint16_t* t16;
        // The column mask, and the row mask times 256.
        uint32_t mAncho, mAlto;
        uint32_t Offset(uint32_t uu, uint32_t vv) const {
            return ((vv >> 8) & mAlto) + (uint32_t(int32_t(uu) >> 16) & mAncho);
        }
        uint32_t Offset16(uint32_t uu, uint32_t vv) const { return Offset(uu, vv); }
        uint16_t Texel(uint32_t uu, uint32_t vv) const {
            const uint32_t o = Offset(uu, vv);
            return t16 ? t16[o] : pal[tex[o]];
        }
    };
    // The next n samples; with verdicts m of paired pixels, a pair that fails whole takes the pair step.
    template <class N> void Llena(uint16_t* s, const uint16_t* m, int32_t n, bool pares) {
        const Muestreo mu{tex, pal, t16, mAncho, mAlto};
        const uint32_t du2 = uint32_t(du) * 2u, dv2 = uint32_t(dv) * 2u;
        if constexpr (!Filtrada) {
            if (m && pares && (uint32_t(duPar) != du2 || uint32_t(dvPar) != dv2)) {
                LlenaPares(mu, s, m, n, uint32_t(du), uint32_t(dv), uint32_t(duPar), uint32_t(dvPar));
                return;
            }
            N::Muestrea(mu, uint32_t(u), uint32_t(v), uint32_t(du), uint32_t(dv), s, n);
        } else {
            const uint32_t tu[4] = {0u - uint32_t(fu), uint32_t(fu), uint32_t(fuFila), 0u - uint32_t(fuFila)};
            const uint32_t tv[4] = {0u - uint32_t(fv), uint32_t(fv), uint32_t(fvFila), 0u - uint32_t(fvFila)};
            N::MuestreaFiltrada(mu, uint32_t(u), uint32_t(v), uint32_t(du), uint32_t(dv), tu, tv, s, n);
        }
        u = int32_t(uint32_t(u) + uint32_t(n) * uint32_t(du));
        v = int32_t(uint32_t(v) + uint32_t(n) * uint32_t(dv));
    }
    template <class Mu>
    void LlenaPares(const Mu& mu, uint16_t* s, const uint16_t* m, int32_t n, uint32_t pu, uint32_t pv, uint32_t pu2,
                    uint32_t pv2) {
        uint32_t a = uint32_t(u), b = uint32_t(v);
        MuestreaPares(mu, s, m, n, a, b, pu, pv, pu2, pv2);
        u = int32_t(a);
        v = int32_t(b);
    }
    void Guarda(GEEstadoSpan& e) const {
        e.u = u;
        e.v = v;
    }
    const uint8_t* tex;
    const uint16_t* pal;
    const uint16_t* t16;
    uint32_t mAncho, mAlto;
    int32_t u, v, du, dv, duPar, dvPar, fu, fv, fuFila, fvFila;
};

// Band layout: u and v packed so that one addition and one AND step them and (U + V) >> 15 is
// the texel offset. They are converted at the start of the span and left packed after it.
template <bool Filtrada> struct FuenteBandas : MuestrasPares<FuenteBandas<Filtrada>> {
    explicit FuenteBandas(const GEEstadoSpan& e)
        : tex(e.pTexeles), pal(e.pPaleta), t16(e.pTexeles16), mU(e.mascaraU), mV(e.mascaraV), pU(e.pasoU), pV(e.pasoV),
          pUPar(e.pasoUPar), pVPar(e.pasoVPar) {
        uint32_t u = uint32_t(e.u), v = uint32_t(e.v);
        U = ((((u & 0xFF0000u) << 3) | (uint32_t(e.u >> 1) & 0x7FFFu)) >> 1) & mU;
        V = (((uint32_t(e.v >> 1) & 0x7FFFu) | (uint32_t(e.v >> 19) << 27) | (v & 0x70000u)) >> 1) & mV;
        for (int i = 0; i < 4; ++i) {
            fU[i] = e.filtroU[i];
            fV[i] = e.filtroV[i];
        }
    }
    uint16_t Texel(uint32_t uu, uint32_t vv) const {
        // The widened copy is in rows of 256: the column, and the row from its band and its row in the band.
        if (t16) return t16[(((vv >> 15) & 7u) | (((vv >> 26) & 0x1Fu) << 3)) << 8 | ((uu >> 18) & 0xFFu)];
        return pal[tex[(uu + vv) >> 15]];
    }
    uint16_t Tap(int i) const { return Texel((U + fU[i]) & mU, (V + fV[i]) & mV); }
    uint16_t Muestra() const {
        if constexpr (!Filtrada)
            return Texel(U, V);
        else
            return carril::Filtro(Texel(U, V), Tap(1), Tap(0), Tap(2), Tap(3));
    }
    void Avanza() {
        U = (U + pU) & mU;
        V = (V + pV) & mV;
    }
    void AvanzaPar() {
        U = (U + pUPar) & mU;
        V = (V + pVPar) & mV;
    }
    // The stretch loops work on plain positions: 14 fraction bits, then the column or the row.
    static uint32_t PlanoU(uint32_t x) { return (x & 0x3FFFu) | (((x >> 18) & 0xFFu) << 14); }
    static uint32_t PlanoV(uint32_t x) {
        return (x & 0x3FFFu) | ((((x >> 15) & 7u) | (((x >> 26) & 0x1Fu) << 3)) << 14);
    }
    struct Muestreo {
        static constexpr bool kBandas = true;
        static constexpr uint32_t kBitsFraccion = 14, kFraccion = 0x3FFFu, kUsados = 0x3FFFFFu;
        const uint8_t* tex;
        const uint16_t* pal;
        const uint16_t* t16;
        // The column and band masks; the widened copy's column mask and row mask times 256.
        uint32_t mx, my, mAncho, mAlto;
        uint32_t Offset(uint32_t uu, uint32_t vv) const {
            return ((vv >> 14) & 7u) | (((uu >> 14) & mx) << 3) | (((vv >> 17) & my) << 11);
        }
        uint32_t Offset16(uint32_t uu, uint32_t vv) const { return ((vv >> 6) & mAlto) + ((uu >> 14) & mAncho); }
        uint16_t Texel(uint32_t uu, uint32_t vv) const {
            return t16 ? t16[Offset16(uu, vv)] : pal[tex[Offset(uu, vv)]];
        }
    };
    template <class N> void Llena(uint16_t* s, const uint16_t* m, int32_t n, bool pares) {
        const uint32_t mx = (mU >> 18) & 0xFFu, my = (mV >> 26) & 0x1Fu;
        const Muestreo mu{tex, pal, t16, mx, my, mx, ((my << 3) | 7u) << 8};
        uint32_t a = PlanoU(U), b = PlanoV(V);
        const uint32_t su = PlanoU(pU), sv = PlanoV(pV), su2 = PlanoU(pUPar), sv2 = PlanoV(pVPar);
        // Positions matter to 22 bits (14 of fraction, 8 of texel): where the pair step is twice
        // the step there, every position is on one line.
        const bool lineal = ((su2 - 2u * su) & 0x3FFFFFu) == 0 && ((sv2 - 2u * sv) & 0x3FFFFFu) == 0;
        if constexpr (!Filtrada) {
            if (m && pares && !lineal) {
                MuestreaPares(mu, s, m, n, a, b, su, sv, su2, sv2);
                Empaqueta(a, b);
                return;
            }
            N::Muestrea(mu, a, b, su, sv, s, n);
        } else {
            uint32_t tu[4], tv[4];
            for (int k = 0; k < 4; k++) {
                tu[k] = PlanoU(fU[k]);
                tv[k] = PlanoV(fV[k]);
            }
            N::MuestreaFiltrada(mu, a, b, su, sv, tu, tv, s, n);
        }
        Empaqueta(a + uint32_t(n) * su, b + uint32_t(n) * sv);
    }
    void Empaqueta(uint32_t a, uint32_t b) {
        U = ((a & 0x3FFFu) | (((a >> 14) & 0xFFu) << 18)) & mU;
        V = ((b & 0x3FFFu) | (((b >> 14) & 7u) << 15) | (((b >> 17) & 0x1Fu) << 26)) & mV;
    }
    void Guarda(GEEstadoSpan& e) const {
        e.u = int32_t(U);
        e.v = int32_t(V);
    }
    const uint8_t* tex;
    const uint16_t* pal;
    const uint16_t* t16;
    uint32_t mU, mV, pU, pV, pUPar, pVPar;
    uint32_t fU[4], fV[4];
    uint32_t U = 0, V = 0;
};

using MascaraNo2 = PuertaMascara<2, false>;
using MascaraEs2 = PuertaMascara<2, true>;

// The rows of one layout: [filtrada][usaZ], the unfiltered ones paired.
template <template <bool> class F> constexpr auto TablaLayout() {
    return Junta(Fila<F<false>, PuertaNinguna, true>(), Fila<F<false>, PuertaZ16<true>, true>(),
                 Fila<F<true>, PuertaNinguna, false>(), Fila<F<true>, PuertaZ16<true>, false>());
}

template <int Op> constexpr auto FilasZ32() {
    return Junta(FilaVacia(), Fila<FuenteFila<false>, PuertaZ32<Op>, false>(), FilaVacia(),
                 Fila<FuenteFila<true>, PuertaZ32<Op>, false>());
}

} // namespace

constinit const std::array<FuncionRenderSpan, 20> TablaSpanTextura = TablaLayout<FuenteFila>();
constinit const std::array<FuncionRenderSpan, 20> TablaSpanTexturaBandas = TablaLayout<FuenteBandas>();

constinit const std::array<FuncionRenderSpan, 20> TablaSpanMascaraTextura =
    Junta(Fila<FuenteFila<false>, MascaraNo2, false>(), Fila<FuenteFila<false>, MascaraEs2, false>(),
          Fila<FuenteFila<true>, MascaraNo2, false>(), Fila<FuenteFila<true>, MascaraEs2, false>());

constinit const std::array<FuncionRenderSpan, 60> TablaSpanZ32Textura =
    Junta(FilasZ32<0>(), FilasZ32<2>(), FilasZ32<3>());
