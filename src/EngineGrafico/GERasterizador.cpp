// The polygon rasterisers: one scan-conversion core with policies for the attributes carried
// (texture coordinates, the depth word, a float depth) and for the per-row work (a span writer
// of the graphics library or the rasteriser's own loop).
#include "EngineGrafico/GERasterizador.h"

#include "LibreriaGrafica/GEBarridoPoligono.h"
#include "LibreriaGrafica/GEEstadoSpan.h"

#include <cmath>
#include <cstddef>
#include <cstring>

using namespace barrido;

namespace {

// A vertex as the core reads it, whatever record it came from.
struct VR {
    // Fields that a Carga overload does not fill stay 0, and the depth policy decides whether d or
    // w is read.
    float x = 0.0f, y = 0.0f, u = 0.0f, v = 0.0f, d = 0.0f;
    uint32_t w = 0;
};

// What the depth attribute is.
enum class Prof {
    Ninguna,   // no depth
    Palabra,   // depth word: depth, borrow bit and auxiliary value
    Inversa,   // depth word with the depth only
    Constante, // PROF_FONDO_Z on every pixel
    Flotante,  // integer of a float depth
};

// Integer steps along x and y.
struct Pasos {
    // With depth words, zx and zy are packed: the low 17 bits hold the depth step and the bits of
    // PALABRAZ_AUX the auxiliary step.
    int32_t ux = 0, vx = 0, zx = 0, uy = 0, vy = 0, zy = 0;
};

// The core. Gradients come from vertex g0 and its two neighbours; with a face record its deltas
// and the given area replace the facing test. Dib supplies Listo() (false: no writer),
// Prepara(pasos) and Fila(row offset, y, xl, xr, u, v, z).
template <bool Inverso, Prof P, bool UV, class Dib>
bool Nucleo(int32_t n, const VR* vr, int32_t pitch, Dib& dib, int32_t g0 = 0, DeltasCara* cara = nullptr,
            float areaCara = 0.0f) {
    // The result is false for a bad count, a polygon facing away or a missing writer. It is true
    // once the polygon is accepted, even if it turns out to cover nothing.
    if (n < 3 || n > MaxVertices) return false;
    // Neighbours wrap around the ends of the list: with n 4 and g0 0 they are vertices 1 and 3.
    int32_t i0 = g0, iSig = g0 + 1 == n ? 0 : g0 + 1, iAnt = g0 == 0 ? n - 1 : g0 - 1;
    // Swapping the two neighbours changes the sign of the area, so the one sign test below accepts
    // the opposite winding in the inverted form.
    int32_t i1 = Inverso ? iSig : iAnt; // the "1" deltas
    int32_t i2 = Inverso ? iAnt : iSig; // the "2" deltas
    Gradiente g;
    if (cara) {
        // A face of area zero would take its steps from a division by zero: nothing to draw.
        if (areaCara == 0.0f || !std::isfinite(areaCara)) return true;
        float m = 1.0f / areaCara;
        // The record is scaled in place and the caller gets it back changed, so passing it twice
        // would scale it twice. With an area of 4, a dy1 of 8 becomes 2 and a dx1 of 8 becomes -2.
        cara->dy1 = cara->dy1 * m;
        cara->dy2 = cara->dy2 * m;
        cara->dx1 = -m * cara->dx1;
        cara->dx2 = -m * cara->dx2;
        g.p1 = cara->dy1;
        g.p2 = cara->dy2;
        g.q1 = cara->dx1;
        g.q2 = cara->dx2;
    } else {
        float d1x = vr[i1].x - vr[i0].x, d1y = vr[i1].y - vr[i0].y;
        float d2x = vr[i2].x - vr[i0].x, d2y = vr[i2].y - vr[i0].y;
        float t1 = d2y * d1x, t2 = d1y * d2x;
        // Twice the signed area of the corner at g0. Without Inverso, (0,0), (0,10), (10,0) gives
        // 10 * 10 - 0 = 100 and is drawn; the same points in the opposite order give -100 and are
        // not.
        float a = t1 - t2;
        if (std::signbit(a)) return false;
        if (!dib.Listo()) return false;
        // Collinear vertices: the steps would come from a division by zero.
        if (a == 0.0f) return true;
        g.Inicia(d1x, d1y, d2x, d2y, a);
    }
    // The other branch has made this test already. Here the face record has been scaled by now,
    // whether or not there is a writer.
    if (cara && !dib.Listo()) return false;

    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0, dzdx = 0, dzdy = 0;
    Pasos p;
    if constexpr (UV) {
        // Attribute deltas must run to the same neighbours, in the same order, as the edge deltas
        // in g; mixing them would turn the gradients round.
        float d1u = vr[i1].u - vr[i0].u, d2u = vr[i2].u - vr[i0].u;
        float d1v = vr[i1].v - vr[i0].v, d2v = vr[i2].v - vr[i0].v;
        dudx = g.Dx(d1u, d2u);
        dvdx = g.Dx(d1v, d2v);
        dudy = g.Dy(d1u, d2u);
        dvdy = g.Dy(d1v, d2v);
        // Both forms are needed: the integers become the steps along rows and edges, while the
        // float gradients place the exact start of each left edge in IniciaIzq.
        p.ux = Trunca(dudx);
        p.vx = Trunca(dvdx);
        p.uy = Trunca(dudy);
        p.vy = Trunca(dvdy);
    }
    if constexpr (P == Prof::Palabra || P == Prof::Inversa) {
        // Only the low 16 bits of the word are depth, so a difference stays within 65535 either
        // way and is exact as a float.
        auto prof = [&](int32_t i) { return int32_t(vr[i].w & 0xFFFFu); };
        float d1z = float(prof(i1) - prof(i0)), d2z = float(prof(i2) - prof(i0));
        dzdx = g.Dx(d1z, d2z);
        dzdy = g.Dy(d1z, d2z);
        // Cut to 17 bits so that a negative step cannot spill into the auxiliary bits: -3 becomes
        // 0x1FFFD.
        int32_t zx = Trunca(dzdx) & 0x1FFFF, zy = Trunca(dzdy) & 0x1FFFF;
        if constexpr (P == Prof::Palabra) {
            // Bits 16 to 30 are taken in place, not shifted down. Both operands are non-negative,
            // so their difference cannot overflow int32_t.
            auto aux = [&](int32_t i) { return int32_t(vr[i].w & 0x7FFF0000u); };
            float d1a = float(aux(i1) - aux(i0)), d2a = float(aux(i2) - aux(i0));
            // The mask keeps only the auxiliary bits of the step, which lets it share one word
            // with the depth step.
            zx |= Trunca(g.Dx(d1a, d2a)) & int32_t(PALABRAZ_AUX);
            zy |= Trunca(g.Dy(d1a, d2a)) & int32_t(PALABRAZ_AUX);
        }
        p.zx = zx;
        p.zy = zy;
    } else if constexpr (P == Prof::Flotante) {
        float d1z = vr[i1].d - vr[i0].d, d2z = vr[i2].d - vr[i0].d;
        dzdx = g.Dx(d1z, d2z);
        dzdy = g.Dy(d1z, d2z);
        p.zx = Trunca(dzdx);
        p.zy = Trunca(dzdy);
    }

    Filas fl;
    fl.Inicia(n, [&](int32_t i) { return vr[i].y; });
    // Comes before the test for empty height, so the span state is set even for a polygon that
    // crosses no row.
    dib.Prepara(p);
    if (fl.ymin >= fl.ymax) return true;

    struct Cb {
        const VR* vr;
        Dib& dib;
        ptrdiff_t pitch;
        float dudx, dudy, dvdx, dvdy, dzdx, dzdy;
        const Pasos& p;
        AtributoArista u, v, z;
        // Sets the attributes for a new left edge that starts at vertex a. The vertex value is
        // moved by ar.pre rows and ar.dxInicio columns: u 100 with pre 0.5, dudy 8, dxInicio 0.25
        // and dudx 4 starts at 100 + 4 + 1 = 105.
        void IniciaIzq(int32_t a, const Arista& ar) {
            if constexpr (UV) {
                u.valor = Trunca(vr[a].u + ar.pre * dudy + ar.dxInicio * dudx);
                v.valor = Trunca(vr[a].v + ar.pre * dvdy + ar.dxInicio * dvdx);
                u.pasoX = p.ux, u.pasoY = p.uy, v.pasoX = p.vx, v.pasoY = p.vy;
                // Needs pasoX and pasoY in place, so the steps are assigned first.
                u.Prepara(ar);
                v.Prepara(ar);
            }
            if constexpr (P == Prof::Palabra || P == Prof::Inversa) {
                uint32_t wa = vr[a].w;
                // Made unsigned so that a negative move works modulo 2^32: depth 10 with a move of
                // -3 gives 7 after the mask.
                uint32_t t = uint32_t(Trunca(ar.pre * dzdy + ar.dxInicio * dzdx));
                uint32_t prof = (wa + t) & 0xFFFFu;
                // The auxiliary bits come from the vertex unmoved; only the depth is carried to
                // the start of the edge.
                z.valor = int32_t(P == Prof::Palabra ? (wa & PALABRAZ_AUX) | prof : prof);
            } else if constexpr (P == Prof::Constante) {
                // No branch above fills zx and zy for this policy, so both steps are 0 and the
                // value holds over the whole polygon.
                z.valor = int32_t(PROF_FONDO_Z);
            } else if constexpr (P == Prof::Flotante) {
                z.valor = Trunca(vr[a].d + ar.pre * dzdy + ar.dxInicio * dzdx);
            }
            z.pasoX = p.zx, z.pasoY = p.zy;
            z.Prepara(ar);
        }
        void Fila(int32_t y, int32_t xl, int32_t xr) {
            // The row offset counts pixels, not bytes, and is made in ptrdiff_t so that y * pitch
            // is not limited to 32 bits.
            dib.Fila(ptrdiff_t(y) * pitch, xl, xr, u.valor, v.valor, z.valor);
        }
        // The flag has to reach every carried attribute alike, or they would drift away from the
        // left edge and from one another.
        void PasoIzq(bool grande) {
            if constexpr (UV) {
                u.Paso(grande);
                v.Paso(grande);
            }
            if constexpr (P != Prof::Ninguna) z.Paso(grande);
        }
    } cb{vr, dib, pitch, dudx, dudy, dvdx, dvdy, dzdx, dzdy, p, {}, {}, {}};
    // Attributes follow the left edge only. The right edge just bounds the row, and the values
    // inside a row come from the x steps.
    Recorre<Inverso, Arista>(
        n, fl, fl.ymax, [&](int32_t i) { return vr[i].x; }, [&](int32_t i) { return vr[i].y; }, cb);
    return true;
}

// --- Vertex records into core vertices ---

inline void Carga(VR& r, const VerticePantalla& v) {
    r.x = v.x;
    r.y = v.y;
    // The depth word and the float depth are both loaded, so the same vertices serve either kind
    // of depth policy.
    r.w = v.z;
    r.d = v.GetProf();
}
inline void Carga(VR& r, const VerticePantalla& v, const CoordTextura& c) {
    Carga(r, v);
    r.u = c.u;
    r.v = c.v;
}
// Leaves w at 0, so vertices from this record suit only the float depth or no depth at all.
inline void Carga(VR& r, const VerticeCompleto& v) {
    r.x = v.x;
    r.y = v.y;
    r.d = v.prof;
    r.u = v.u;
    r.v = v.v;
}

// --- Texels ---

// Texture fields of the span state and its set-up.
inline void PreparaTextura(const Pasos& p, const uint8_t* tex, int32_t w, int32_t h, const uint16_t* pal,
                           int32_t filtro, bool bandas, const uint16_t* ancha) {
    // These fields hold for a whole polygon. The start values, destination and pixel count are
    // left to the row functions, which set them again for each row.
    GEEstadoSpan& e = EstadoSpan;
    e.pTexeles = tex;
    e.pPaleta = pal;
    e.texAncho = w;
    e.texAlto = h;
    e.du = p.ux;
    e.dv = p.vx;
    e.duFila = p.uy;
    e.dvFila = p.vy;
    if (bandas)
        PreparaSpanTexturaBandas(filtro, ancha);
    else
        PreparaSpanTextura(filtro, ancha);
}

// --- Per-row work ---

// The texture a row writer samples: texels, size, palette, filter and the widened copy, if any.
struct TexturaFila {
    // The pointers are borrowed: texels, palette and widened copy must outlive the call that
    // draws.
    const uint8_t* tex;
    int32_t w, h;
    const uint16_t* pal;
    int32_t filtro;
    const uint16_t* ancha = nullptr;
    void Prepara(const Pasos& p, bool bandas = false) const {
        PreparaTextura(p, tex, w, h, pal, filtro, bandas, ancha);
    }
};

// A writer of the 32-bit depth buffer tables and where it writes.
struct EscritorFilaZ32 {
    FuncionRenderSpan escritor;
    uint16_t* destino;
    uint32_t* zbuf;
    // A null writer is how the selection functions report an unsupported mode; Nucleo then returns
    // false before it touches the span state.
    bool Listo() const { return escritor != nullptr; }
    // The row's pixels xl to xr through the writer, the rest of the span state already set.
    void Escribe(ptrdiff_t off, int32_t xl, int32_t xr) const {
        GEEstadoSpan& e = EstadoSpan;
        // Colour and depth buffers are indexed alike, so both need the same pitch in entries. With
        // pitch 640, row 2 and xl 5, each pointer lands on entry 1285.
        e.pDestino = destino + off + xl;
        e.pZ32 = zbuf + off + xl;
        // The right end is excluded: xl 5 and xr 9 make 4 pixels, columns 5 to 8.
        e.nPixeles = xr - xl;
        escritor();
    }
};

// Textured rows through a writer of the 32-bit depth buffer tables.
struct DibEscritorZ32 : EscritorFilaZ32 {
    TexturaFila fuente;
    void Prepara(const Pasos& p) {
        fuente.Prepara(p);
        // The step is the same on every row, so it is set once here, while z itself is set per
        // row.
        EstadoSpan.dz = p.zx;
    }
    void Fila(ptrdiff_t off, int32_t xl, int32_t xr, int32_t u, int32_t v, int32_t z) {
        GEEstadoSpan& e = EstadoSpan;
        e.u = u;
        e.v = v;
        e.z = z;
        Escribe(off, xl, xr);
    }
};

// Row of the textured depth-buffer table: [operation row (0 whole word, 2 test only, 3 depth
// bits)][filtered][uses depth][mode].
inline FuncionRenderSpan EscritorTexturaZ32(int32_t filaOperacion, int32_t filtro, int32_t modo) {
    int32_t m = IndiceModoSpan(ModoDibujo(modo));
    // A mode with bits above the low four is refused, whatever the index lookup makes of it.
    if (m < 0 || (uint32_t(modo) & ~0xFu) != 0) return nullptr;
    // The depth-using half is fixed by adding ModosSpan. For example, filaOperacion 1 with a
    // filter and m 2 gives entry 20 + 10 + ModosSpan + 2.
    return TablaSpanZ32Textura[size_t(filaOperacion * 20 + (filtro ? 10 : 0) + ModosSpan + m)];
}

// Whole word 0, test only 1 (table row 2), depth bits 2 (table row 3).
template <bool Inverso>
bool TexturaZ(int32_t filaOperacion, uint32_t n, const VR* vr, uint16_t* destino, int32_t pitch, const uint8_t* tex,
              int32_t w, int32_t h, const uint16_t* pal, int32_t filtro, int32_t modo, uint32_t* zbuffer,
              const uint16_t* ancha = nullptr) {
    DibEscritorZ32 d{{EscritorTexturaZ32(filaOperacion, filtro, modo), destino, zbuffer},
                     {tex, w, h, pal, filtro, ancha}};
    // Inverso settles two things at once: the winding accepted and the depth policy. The inverted
    // form carries only the 16 depth bits, the other the auxiliary value as well.
    return Nucleo < Inverso, Inverso ? Prof::Inversa : Prof::Palabra, true > (int32_t(n), vr, pitch, d);
}

// Opaque textured rows through a span writer, no depth.
struct DibEscritorTextura {
    FuncionRenderSpan escritor;
    uint16_t* destino;
    TexturaFila fuente;
    bool Listo() const { return escritor != nullptr; }
    void Prepara(const Pasos& p) { fuente.Prepara(p); }
    // The depth argument has no name because no depth field of the span state is set here.
    void Fila(ptrdiff_t off, int32_t xl, int32_t xr, int32_t u, int32_t v, int32_t) {
        GEEstadoSpan& e = EstadoSpan;
        e.u = u;
        e.v = v;
        e.pDestino = destino + off + xl;
        e.nPixeles = xr - xl;
        escritor();
    }
};

// Flat colour through a writer of the flat 32-bit depth tables.
struct DibColorZ32 : EscritorFilaZ32 {
    int32_t color;
    void Prepara(const Pasos& p) {
        // The 16-bit colour fills both halves of the word: 0x1234 becomes 0x12341234. Masking
        // first keeps stray upper bits of color out of the product.
        EstadoSpan.color = (uint32_t(color) & 0xFFFFu) * 0x10001u;
        EstadoSpan.dz = p.zx;
    }
    void Fila(ptrdiff_t off, int32_t xl, int32_t xr, int32_t, int32_t, int32_t z) {
        // Has to be set before Escribe, which runs the writer at once.
        EstadoSpan.z = z;
        Escribe(off, xl, xr);
    }
};

inline FuncionRenderSpan EscritorColorZ32(int32_t politica, int32_t modo) {
    int32_t m = IndiceModoSpan(ModoDibujo(modo));
    // The unsigned cast turns a negative politica into a large number, so one comparison enforces
    // the range 0 to 3.
    if (m < 0 || (uint32_t(modo) & ~0xFu) != 0 || uint32_t(politica) > 3u) return nullptr;
    return TablaSpanZ32Plano[size_t(politica * ModosSpan + m)];
}

// Writers over the optional 16-bit depth image: textured or flat.
struct DibProf {
    // Serves four cases: textured or flat, each with or without a depth image. The writer must
    // come from the table that matches textura and bandas, since Prepara fills the state by those
    // two.
    FuncionRenderSpan escritor;
    uint16_t* destino;
    uint16_t* imagen;
    bool textura;
    TexturaFila fuente;
    bool bandas;
    int32_t color;
    bool Listo() const { return escritor != nullptr; }
    void Prepara(const Pasos& p) {
        GEEstadoSpan& e = EstadoSpan;
        if (textura)
            fuente.Prepara(p, bandas);
        else
            e.color = (uint32_t(color) & 0xFFFFu) * 0x10001u;
        e.dz = p.zx;
        // The depth step over two pixels: a zx of 7 gives 14.
        e.dzPar = Mul32(p.zx, 2);
    }
    void Fila(ptrdiff_t off, int32_t xl, int32_t xr, int32_t u, int32_t v, int32_t z) {
        GEEstadoSpan& e = EstadoSpan;
        e.u = u;
        e.v = v;
        e.z = z;
        e.pDestino = destino + off + xl;
        // No offset is added to a null image. EscritorProf is told of the missing image as well,
        // so the writer chosen is one from the half without depth.
        e.pZ16 = imagen ? imagen + off + xl : nullptr;
        e.nPixeles = xr - xl;
        escritor();
    }
};

// Index (mode - 1) + 5 with an image + 10 for the flag (filter or write).
inline FuncionRenderSpan EscritorProf(const std::array<FuncionRenderSpan, 20>& tabla, int32_t modo, bool imagen,
                                      bool bandera) {
    int32_t m = IndiceModoSpan(ModoDibujo(modo));
    if (m < 0 || (uint32_t(modo) & ~0xFu) != 0) return nullptr;
    // An m of 2 with an image and the flag set gives 2 + 5 + 10 = 17.
    return tabla[size_t(m + (imagen ? 5 : 0) + (bandera ? 10 : 0))];
}

// Own loop: colour and depth where the depth image's test passes.
struct DibMarcado {
    uint16_t* destino;
    uint16_t* imagen;
    uint16_t color;
    int32_t zx = 0;
    // The loop below is its own writer, so there is nothing that could be missing.
    static bool Listo() { return true; }
    void Prepara(const Pasos& p) { zx = p.zx; }
    void Fila(ptrdiff_t off, int32_t xl, int32_t xr, int32_t, int32_t, int32_t z) {
        uint16_t* d = destino + off;
        uint16_t* im = imagen + off;
        for (int32_t x = xl; x < xr; ++x) {
            // The comparison is strict: a pixel at equal depth keeps the colour and depth it
            // already has.
            if (z < int32_t(im[x])) {
                im[x] = uint16_t(z);
                d[x] = color;
            }
            // Stepped for rejected pixels too, so that z stays tied to its column.
            z = Suma32(z, zx);
        }
    }
};

// Copies n records into core vertices; false when n is outside 3..32.
template <class F> bool CargaVertices(uint32_t n, VR* vr, F carga) {
    // Tested before the first write, because the callers' arrays have room for MaxVertices
    // vertices only.
    if (n < 3 || n > uint32_t(MaxVertices)) return false;
    for (uint32_t i = 0; i < n; ++i) carga(vr[i], i);
    return true;
}

// Opaque faces: the copy writer of the textured rows, filtered or not.
template <bool F>
void CaraTextura(uint32_t n, const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino,
                 int32_t pitch, const uint8_t* tex, int32_t w, int32_t h, const uint16_t* pal, DeltasCara* cara,
                 float area, int32_t filtro, const uint16_t* ancha) {
    VR vr[MaxVertices];
    // Without a face record Nucleo would fall back on its own facing test, so a null cara draws
    // nothing here. The caller decides the facing and supplies the area.
    if (!cara || !CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, *v[i], *c[i]); })) return;
    // Entry 0 or 10 is the first mode without depth, plain or filtered. The plain form also forces
    // the filter to 0 for the set-up.
    DibEscritorTextura d{TablaSpanTextura[F ? 10 : 0], destino, {tex, w, h, pal, F ? filtro : 0, ancha}};
    // The gradient is taken at vertex 0, so the face record must hold its deltas to the last
    // vertex as the first pair and to vertex 1 as the second.
    Nucleo<false, Prof::Ninguna, true>(int32_t(n), vr, pitch, d, 0, cara, area);
}

// Opaque triangles over the 32-bit depth buffer: the whole-word copy writer, filtered or not.
template <bool F>
bool TrianguloZ(const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino, int32_t pitch,
                const uint8_t* tex, int32_t w, int32_t h, const uint16_t* pal, int32_t filtro, uint32_t* zbuffer,
                const uint16_t* ancha) {
    VR vr[3];
    // The count is fixed at three, so the range check of CargaVertices is not needed.
    for (int i = 0; i < 3; ++i) Carga(vr[i], *v[i], *c[i]);
    // The same entry that EscritorTexturaZ32 gives for operation row 0 and mode index 0, picked
    // directly because this path takes no mode.
    DibEscritorZ32 d{{TablaSpanZ32Textura[size_t((F ? 10 : 0) + ModosSpan)], destino, zbuffer},
                     {tex, w, h, pal, F ? filtro : 0, ancha}};
    return Nucleo<false, Prof::Palabra, true>(3, vr, pitch, d);
}

// V and carga hide whether the records lie in one array or behind pointers, so both public forms
// share this body.
template <class V, class Carga_>
bool ColorZFondo(uint32_t n, V v, Carga_ carga, uint16_t* destino, int32_t pitch, int32_t color, uint32_t* zbuffer) {
    VR vr[MaxVertices];
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { carga(r, v, i); })) return false;
    // Entry 0 is politica 0 with mode index 0. The depth comes from the constant policy, so the
    // vertices' own depth plays no part.
    DibColorZ32 d{{TablaSpanZ32Plano[0], destino, zbuffer}, color};
    return Nucleo<false, Prof::Constante, false>(int32_t(n), vr, pitch, d);
}

template <class V, class Carga_>
void ColorProf(uint32_t n, V v, Carga_ carga, uint16_t* destino, int32_t pitch, int32_t color, int32_t modo,
               uint16_t* imagen, uint8_t escribe) {
    VR vr[MaxVertices];
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { carga(r, v, i); })) return;
    // The write flag counts only together with an image; without one it is dropped, whatever
    // escribe says.
    DibProf d{EscritorProf(TablaSpanPlano, modo, imagen != nullptr, imagen && escribe != 0),
              destino,
              imagen,
              false,
              {nullptr, 0, 0, nullptr, 0, nullptr},
              false,
              color};
    // The depth policy must match the writer: with an image the float depth is stepped, without
    // one no depth is computed.
    if (imagen)
        Nucleo<false, Prof::Flotante, false>(int32_t(n), vr, pitch, d);
    else
        Nucleo<false, Prof::Ninguna, false>(int32_t(n), vr, pitch, d);
}

void TexturaProf(uint32_t n, const VR* vr, uint16_t* destino, int32_t pitch, const uint8_t* tex, int32_t w, int32_t h,
                 const uint16_t* pal, uint8_t bandas, int32_t filtro, int32_t modo, uint16_t* imagen) {
    // The same flag chooses the table here and the set-up call in PreparaTextura, which keeps
    // writer and span state in agreement.
    const auto& tabla = bandas ? TablaSpanTexturaBandas : TablaSpanTextura;
    DibProf d{EscritorProf(tabla, modo, imagen != nullptr, filtro != 0),
              destino,
              imagen,
              true,
              {tex, w, h, pal, filtro, nullptr},
              bandas != 0,
              0};
    if (imagen)
        Nucleo<false, Prof::Flotante, true>(int32_t(n), vr, pitch, d);
    else
        Nucleo<false, Prof::Ninguna, true>(int32_t(n), vr, pitch, d);
}

} // namespace

bool RasterizaPoligonoTexturaZ(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                               int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                               int32_t filtro, int32_t modo, uint32_t* zbuffer, const uint16_t* ancha) {
    VR vr[MaxVertices];
    // The vertices are copied into the local array, so the caller's records are only read.
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, v[i], c[i]); })) return false;
    return TexturaZ<false>(0, n, vr, destino, pitch, textura, w, h, paleta, filtro, modo, zbuffer, ancha);
}

bool RasterizaPoligonoTexturaZIndirecto(uint32_t n, const VerticePantalla* const* v, const CoordTextura* const* c,
                                        uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                        const uint16_t* paleta, int32_t filtro, int32_t modo, uint32_t* zbuffer,
                                        const uint16_t* ancha) {
    VR vr[MaxVertices];
    // Each entry of v and c is a pointer and is followed for each vertex, so none of the first n
    // may be null.
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, *v[i], *c[i]); })) return false;
    return TexturaZ<false>(0, n, vr, destino, pitch, textura, w, h, paleta, filtro, modo, zbuffer, ancha);
}

bool RasterizaPoligonoTexturaZTest(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                                   int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                   int32_t filtro, int32_t modo, uint32_t* zbuffer) {
    VR vr[MaxVertices];
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, v[i], c[i]); })) return false;
    return TexturaZ<false>(1, n, vr, destino, pitch, textura, w, h, paleta, filtro, modo, zbuffer);
}

bool RasterizaPoligonoTexturaZInverso(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                                      int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                      const uint16_t* paleta, int32_t filtro, int32_t modo, uint32_t* zbuffer) {
    VR vr[MaxVertices];
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, v[i], c[i]); })) return false;
    // Accepts the winding that the other textured versions reject, and steps the depth bits
    // without the auxiliary value.
    return TexturaZ<true>(2, n, vr, destino, pitch, textura, w, h, paleta, filtro, modo, zbuffer);
}

bool RasterizaTrianguloTexturaZ(const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino,
                                int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                int32_t, uint32_t* zbuffer, const uint16_t* ancha) {
    // The unnamed filter argument is ignored; the plain version passes 0 in its place.
    return TrianguloZ<false>(v, c, destino, pitch, textura, w, h, paleta, 0, zbuffer, ancha);
}

bool RasterizaTrianguloTexturaZFiltrado(const VerticePantalla* const* v, const CoordTextura* const* c,
                                        uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                        const uint16_t* paleta, int32_t filtro, uint32_t* zbuffer,
                                        const uint16_t* ancha) {
    return TrianguloZ<true>(v, c, destino, pitch, textura, w, h, paleta, filtro, zbuffer, ancha);
}

void RasterizaPoligonoTextura(uint32_t n, const VerticePantalla* const* v, const CoordTextura* const* c,
                              uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                              const uint16_t* paleta, DeltasCara* cara, float*, float area, int32_t,
                              const uint16_t* ancha) {
    // The float pointer and the filter have no effect here. The face record does change: its
    // deltas come back scaled by the area.
    CaraTextura<false>(n, v, c, destino, pitch, textura, w, h, paleta, cara, area, 0, ancha);
}

void RasterizaPoligonoTexturaFiltrado(uint32_t n, const VerticePantalla* const* v, const CoordTextura* const* c,
                                      uint16_t* destino, int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                      const uint16_t* paleta, DeltasCara* cara, float*, float area, int32_t filtro,
                                      const uint16_t* ancha) {
    CaraTextura<true>(n, v, c, destino, pitch, textura, w, h, paleta, cara, area, filtro, ancha);
}

void RasterizaTrianguloTextura(const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino,
                               int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                               DeltasCara* cara, float*, float area, int32_t, const uint16_t* ancha) {
    // A triangle goes through the polygon path with n 3, so it has the same needs for cara and
    // area.
    CaraTextura<false>(3, v, c, destino, pitch, textura, w, h, paleta, cara, area, 0, ancha);
}

void RasterizaTrianguloTexturaFiltrado(const VerticePantalla* const* v, const CoordTextura* const* c, uint16_t* destino,
                                       int32_t pitch, const uint8_t* textura, int32_t w, int32_t h,
                                       const uint16_t* paleta, DeltasCara* cara, float*, float area, int32_t filtro,
                                       const uint16_t* ancha) {
    CaraTextura<true>(3, v, c, destino, pitch, textura, w, h, paleta, cara, area, filtro, ancha);
}

bool RasterizaPoligonoColorZ(uint32_t n, const VerticePantalla* v, uint16_t* destino, int32_t pitch, int32_t color,
                             int32_t modo, uint32_t* zbuffer, int32_t politica) {
    VR vr[MaxVertices];
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, v[i]); })) return false;
    // An unsupported mode or a politica outside 0 to 3 leaves the writer null, and the call
    // returns false with nothing drawn.
    DibColorZ32 d{{EscritorColorZ32(politica, modo), destino, zbuffer}, color};
    return Nucleo<false, Prof::Palabra, false>(int32_t(n), vr, pitch, d);
}

bool RasterizaPoligonoColorZFondo(uint32_t n, const VerticePantalla* v, uint16_t* destino, int32_t pitch, int32_t color,
                                  uint32_t* zbuffer) {
    // The lambda reads the records as one array; the indirect version differs only in following a
    // pointer per vertex.
    return ColorZFondo(
        n, v, [](VR& r, const VerticePantalla* p, uint32_t i) { Carga(r, p[i]); }, destino, pitch, color, zbuffer);
}

bool RasterizaPoligonoColorZFondoIndirecto(uint32_t n, const VerticePantalla* const* v, uint16_t* destino,
                                           int32_t pitch, int32_t color, uint32_t* zbuffer) {
    return ColorZFondo(
        n, v, [](VR& r, const VerticePantalla* const* p, uint32_t i) { Carga(r, *p[i]); }, destino, pitch, color,
        zbuffer);
}

void RasterizaPoligonoTexturaProf(uint32_t n, const VerticePantalla* v, const CoordTextura* c, uint16_t* destino,
                                  int32_t pitch, const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                  uint8_t bandas, int32_t filtro, int32_t modo, uint16_t* imagenProf) {
    VR vr[MaxVertices];
    // A null imagenProf is allowed and draws the texture without any depth test.
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, v[i], c[i]); })) return;
    TexturaProf(n, vr, destino, pitch, textura, w, h, paleta, bandas, filtro, modo, imagenProf);
}

void RasterizaPoligonoTexturaProfCombinado(uint32_t n, const VerticeCompleto* v, uint16_t* destino, int32_t pitch,
                                           const uint8_t* textura, int32_t w, int32_t h, const uint16_t* paleta,
                                           uint8_t bandas, int32_t filtro, int32_t modo, uint16_t* imagenProf) {
    VR vr[MaxVertices];
    // One record supplies position, coordinates and depth together, so no separate coordinate list
    // is taken.
    if (!CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, v[i]); })) return;
    TexturaProf(n, vr, destino, pitch, textura, w, h, paleta, bandas, filtro, modo, imagenProf);
}

void RasterizaPoligonoColorProf(uint32_t n, const VerticePantalla* v, uint16_t* destino, int32_t pitch, int32_t color,
                                int32_t modo, uint16_t* imagenProf, uint8_t escribe) {
    ColorProf(
        n, v, [](VR& r, const VerticePantalla* p, uint32_t i) { Carga(r, p[i]); }, destino, pitch, color, modo,
        imagenProf, escribe);
}

void RasterizaPoligonoColorProfIndirecto(uint32_t n, const VerticePantalla* const* v, uint16_t* destino, int32_t pitch,
                                         int32_t color, int32_t modo, uint16_t* imagenProf, uint8_t escribe) {
    ColorProf(
        n, v, [](VR& r, const VerticePantalla* const* p, uint32_t i) { Carga(r, *p[i]); }, destino, pitch, color, modo,
        imagenProf, escribe);
}

void RasterizaPoligonoColorProfMarcado(uint32_t n, const VerticeCompleto* v, uint16_t* destino, int32_t pitch,
                                       int32_t color, int32_t, uint16_t* imagenProf, uint8_t) {
    VR vr[MaxVertices];
    // The image is required, since the loop of DibMarcado reads and writes it directly.
    if (!imagenProf || !CargaVertices(n, vr, [&](VR& r, uint32_t i) { Carga(r, v[i]); })) return;
    int32_t h = 0;
    // Finds the vertex the gradients are taken from: the last one whose marca is 0, or vertex 0 if
    // there is none. Marks of 0, 1, 0, 1 give h 2, with vertices 1 and 3 as its neighbours.
    for (uint32_t i = 0; i < n; ++i)
        if (v[i].marca == 0) h = int32_t(i);
    DibMarcado d{destino, imagenProf, uint16_t(color)};
    Nucleo<false, Prof::Flotante, false>(int32_t(n), vr, pitch, d, h);
}

namespace {

// The edge of the integer rasteriser: starts at the vertex's own column, error 0.
struct AristaEntera : PasoArista {
    // Splits the slope into a whole step and a fraction. From (2,0) to (9,4) the slope is 1.75: is
    // 1, f 0.75, is1 2, unoMenosF 0.25. The division needs an edge whose ends lie on different
    // rows.
    void Inicia(float xa, float ya, float xb, float yb) {
        x = int32_t(xa);
        float s = (xb - xa) / (yb - ya);
        is = Trunca(s);
        f = std::fabs(s - float(is));
        // The larger step goes one further in the direction of the slope: for -1.75, is is -1 and
        // is1 is -2.
        is1 = std::signbit(s) ? Resta32(is, 1) : Suma32(is, 1);
        unoMenosF = 1.0f - f;
        e = 0.0f;
    }
};

} // namespace

void RasterizaPoligonoEntero8(uint32_t n, const PuntoEntero* v, uint8_t* destino, int32_t pitch, uint8_t color) {
    if (n < 3 || n > uint32_t(MaxVertices)) return;
    int32_t k = int32_t(n) - 1;
    // The same signed area as in Nucleo, taken at vertex 0 in integers; the products are 64 bits
    // wide so that they do not overflow.
    int64_t a = int64_t(v[1].y - v[0].y) * (v[k].x - v[0].x) - int64_t(v[k].y - v[0].y) * (v[1].x - v[0].x);
    // An area of 0 goes on, unlike in Nucleo's gradient path: with no attributes to step, nothing
    // is divided by the area.
    if (a < 0) return;
    // Top vertex: the smallest y, then the smallest x, then the lowest index.
    Filas fl;
    fl.ymin = fl.ymax = v[0].y;
    for (int32_t i = 0; i < int32_t(n); ++i) {
        // Coordinates are whole already, so each vertex's row is its own y with no rounding.
        fl.r[i] = v[i].y;
        if (v[i].y < fl.ymin || (v[i].y == fl.ymin && v[i].x < v[fl.arriba].x)) {
            fl.ymin = v[i].y;
            fl.arriba = i;
        }
        if (v[i].y > fl.ymax) fl.ymax = v[i].y;
    }
    EstadoSpan.pDestino8 = destino;
    struct Cb {
        uint8_t* destino;
        ptrdiff_t pitch;
        uint8_t color;
        // A flat colour has no attributes to start or step, but Recorre works on a callback object
        // with all three functions, so the two hooks stay empty.
        void IniciaIzq(int32_t, const AristaEntera&) {}
        void Fila(int32_t y, int32_t xl, int32_t xr) {
            // Needed before the cast: a negative width would turn into a huge size_t in memset.
            if (xr <= xl) return;
            std::memset(destino + ptrdiff_t(y) * pitch + xl, color, size_t(xr - xl));
        }
        void PasoIzq(bool) {}
    } cb{destino, pitch, color};
    // Recorre takes the coordinates as floats, which hold whole numbers exactly up to 2^24.
    Recorre<false, AristaEntera>(
        int32_t(n), fl, fl.ymax, [&](int32_t i) { return float(v[i].x); }, [&](int32_t i) { return float(v[i].y); },
        cb);
}
