// Textured span renderers: palette-indexed textures in the row and the band layout, one texel or
// five filtered taps, plain, over depth, or gated by the mask value 2.
#include "LibreriaGrafica/GESpansComun.h"

using namespace spans;

namespace {

// Per channel (E + ((A + B + C + D) >> 2)) >> 1, with green spread into the high half so that
// every channel has room for its carries.
inline uint32_t Extiende(uint16_t p) { return (p & 0xF81Fu) | (uint32_t(p & 0x07E0u) << 16); }
inline uint16_t Filtro(uint16_t e, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    uint32_t vecinos = ((Extiende(a) + Extiende(b) + Extiende(c) + Extiende(d)) >> 2) & 0x07E0F81Fu;
    uint32_t s = ((Extiende(e) + vecinos) >> 1) & 0x07E0F81Fu;
    return uint16_t(s | (s >> 16));
}

// Row layout: rows of 256 bytes; texAncho and texAlto hold W - 1 and (H - 1) << 16.
template <bool Filtrada> struct FuenteFila {
    explicit FuenteFila(const GEEstadoSpan& e)
        : tex(e.pTexeles), pal(e.pPaleta), mAncho(uint32_t(e.texAncho)), mAlto(uint32_t(e.texAlto) >> 8), u(e.u),
          v(e.v), du(e.du), dv(e.dv), duPar(e.duPar), dvPar(e.dvPar), fu(e.duFiltro), fv(e.dvFiltro),
          fuFila(e.duFiltroFila), fvFila(e.dvFiltroFila) {}
    uint16_t Texel(int32_t uu, int32_t vv) const {
        uint32_t off = ((uint32_t(vv) >> 8) & mAlto) + (uint32_t(uu >> 16) & mAncho);
        return pal[tex[off]];
    }
    uint16_t Muestra() const {
        if constexpr (!Filtrada) {
            return Texel(u, v);
        } else {
            return Filtro(Texel(u, v), Texel(Suma32(u, -fu), Suma32(v, -fv)), Texel(Suma32(u, fu), Suma32(v, fv)),
                          Texel(Suma32(u, fuFila), Suma32(v, fvFila)), Texel(Suma32(u, -fuFila), Suma32(v, -fvFila)));
        }
    }
    uint32_t MuestraPar() {
        uint32_t a = Muestra();
        Avanza();
        uint32_t b = Muestra();
        Avanza();
        return a | (b << 16);
    }
    void Avanza() {
        u = Suma32(u, du);
        v = Suma32(v, dv);
    }
    void AvanzaPar() {
        u = Suma32(u, duPar);
        v = Suma32(v, dvPar);
    }
    void Guarda(GEEstadoSpan& e) const {
        e.u = u;
        e.v = v;
    }
    const uint8_t* tex;
    const uint16_t* pal;
    uint32_t mAncho, mAlto;
    int32_t u, v, du, dv, duPar, dvPar, fu, fv, fuFila, fvFila;
};

// Band layout: u and v packed so that one addition and one AND step them and (U + V) >> 15 is
// the texel offset. They are converted at the start of the span and left packed after it.
template <bool Filtrada> struct FuenteBandas {
    explicit FuenteBandas(const GEEstadoSpan& e)
        : tex(e.pTexeles), pal(e.pPaleta), mU(e.mascaraU), mV(e.mascaraV), pU(e.pasoU), pV(e.pasoV), pUPar(e.pasoUPar),
          pVPar(e.pasoVPar) {
        uint32_t u = uint32_t(e.u), v = uint32_t(e.v);
        U = ((((u & 0xFF0000u) << 3) | (uint32_t(e.u >> 1) & 0x7FFFu)) >> 1) & mU;
        V = (((uint32_t(e.v >> 1) & 0x7FFFu) | (uint32_t(e.v >> 19) << 27) | (v & 0x70000u)) >> 1) & mV;
        for (int i = 0; i < 4; ++i) {
            fU[i] = e.filtroU[i];
            fV[i] = e.filtroV[i];
        }
    }
    uint16_t Texel(uint32_t uu, uint32_t vv) const { return pal[tex[(uu + vv) >> 15]]; }
    uint16_t Tap(int i) const { return Texel((U + fU[i]) & mU, (V + fV[i]) & mV); }
    uint16_t Muestra() const {
        if constexpr (!Filtrada)
            return Texel(U, V);
        else
            return Filtro(Texel(U, V), Tap(1), Tap(0), Tap(2), Tap(3));
    }
    uint32_t MuestraPar() {
        uint32_t a = Muestra();
        Avanza();
        uint32_t b = Muestra();
        Avanza();
        return a | (b << 16);
    }
    void Avanza() {
        U = (U + pU) & mU;
        V = (V + pV) & mV;
    }
    void AvanzaPar() {
        U = (U + pUPar) & mU;
        V = (V + pVPar) & mV;
    }
    void Guarda(GEEstadoSpan& e) const {
        e.u = int32_t(U);
        e.v = int32_t(V);
    }
    const uint8_t* tex;
    const uint16_t* pal;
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
