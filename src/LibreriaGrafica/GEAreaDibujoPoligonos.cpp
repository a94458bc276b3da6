// Polygon fillers of the drawing area: flat, masked, textured and background-repainting convex
// polygons, clipped to the area, over the scan conversion the 3D rasterisers use.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBarridoPoligono.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEEstadoSpan.h"
#include "LibreriaGrafica/GEInfoMaterial.h"
#include "LibreriaGrafica/GELectorFondo.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <cmath>
#include <cstring>

using namespace barrido;

enum class TipoRelleno { Color, Textura, Fondo };
enum class TipoMascara { Ninguna, Directa, Zoom };

// Everything one fill needs, set up by the public fillers through the chained setters and read by
// RellenaPoligono. The pointers are borrowed, so vertices, texture, mask and view must outlive the
// call.
struct ParamRellenoPoligono {
    TipoRelleno tipo = TipoRelleno::Color;
    TipoMascara mascara = TipoMascara::Ninguna;
    int32_t n = 0;
    const GEVerticeArea* v = nullptr;
    const GECoordTexturaArea* c = nullptr;
    uint16_t color = 0;
    ModoDibujo modo = DIBUJO_NORMAL;
    GEInfoMaterial* tex = nullptr;
    uint8_t filtro = 0;
    bool inverso = false;
    bool bandas = false; // band layout (plain textured fill only)
    GEElementoGrafico* elem = nullptr;
    float ox = 0.0f, oy = 0.0f, escala = 1.0f;
    // The box's corners are taken in 16.16 (the zoomed forms).
    bool cajaZoom = false;
    GELectorFondo* vista = nullptr;
    // View position that falls on the box's corner, or on (ox, oy) when the background is read
    // zoomed.
    float offX = 0.0f, offY = 0.0f;
    // Background read magnified (the zoomed background forms).
    bool fondoZoom = false;

    ParamRellenoPoligono(TipoRelleno t, int32_t nv, const GEVerticeArea* vs, const GECoordTexturaArea* cs = nullptr)
        : tipo(t), n(nv), v(vs), c(cs) {}
    // The mask and its sense; the zoomed mask takes the box's corners in 16.16.
    ParamRellenoPoligono& Mascara(TipoMascara m, GEElementoGrafico* e, uint8_t inv) {
        mascara = m;
        // Only ever raised, as in Fondo, so the two setters can be chained in either order.
        cajaZoom = cajaZoom || m == TipoMascara::Zoom;
        elem = e;
        inverso = inv != 0;
        return *this;
    }
    ParamRellenoPoligono& Origen(float x, float y, float s = 1.0f) {
        ox = x;
        oy = y;
        escala = s;
        return *this;
    }
    ParamRellenoPoligono& Textura(GEInfoMaterial* t, uint8_t f, ModoDibujo m) {
        tex = t;
        filtro = f;
        modo = m;
        return *this;
    }
    // The alpha material and the view whose background is repainted; zoomed reads it magnified.
    ParamRellenoPoligono& Fondo(GEInfoMaterial* alfa, GELectorFondo* l, float x, float y, bool zoom) {
        tex = alfa;
        vista = l;
        offX = x;
        offY = y;
        fondoZoom = zoom;
        cajaZoom = cajaZoom || zoom;
        return *this;
    }
};

namespace {

inline uint16_t* Pixel(uint8_t* base, int32_t pitch, int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(base + int64_t(y) * pitch + int64_t(x) * 2);
}

// Per channel floor((fondo * a + destino * (32 - a)) / 32).
inline uint16_t MezclaAlfa(uint16_t d, uint16_t f, uint32_t a) {
    // The weights add up to 32, so a must not exceed it; 32 gives f and 0 gives d. Red and blue
    // share one product because blue times 32 ends at bit 9, below red at bit 11. With blue 31 in
    // d, 0 in f and a = 16, the result is (31 * 16) >> 5 = 15.
    uint32_t ai = 32u - a;
    uint32_t rb = (((f & 0xF81Fu) * a + (d & 0xF81Fu) * ai) >> 5) & 0xF81Fu;
    uint32_t g = (((f & 0x07E0u) * a + (d & 0x07E0u) * ai) >> 5) & 0x07E0u;
    return uint16_t(rb | g);
}

// The mask row: n bytes from the element; 0 when the row needs the mask, non-zero when the row
// holds nothing hidden.
struct FilaMascara {
    const uint8_t* buffer = nullptr; // null: no mask on this row
    int32_t pos = 0, paso = 0x10000;
    // pos and paso are 16.16: with both at 0x8000, pixel 3 is at 0x20000 and tests byte 2. The
    // product is taken in 64 bits so that a long row cannot overflow.
    bool Visible(int32_t i) const { return !buffer || buffer[(int64_t(pos) + int64_t(i) * paso) >> 16] == 0; }
};

} // namespace

// The fillers below all end here. The order is box, clip, writers, gradients, background, then
// lock and scan conversion; unusable arguments are rejected before the surface is locked, so those
// early returns have nothing to release. The writers get their inputs through the shared
// EstadoSpan.
void GEAreaDibujo::RellenaPoligono(const ParamRellenoPoligono& p) {
    if (!superficie || p.n < 3 || p.n > MaxVertices || !p.v) return;
    if (p.tipo != TipoRelleno::Color && (!p.c || !p.tex || !p.tex->texeles)) return;
    if (p.mascara != TipoMascara::Ninguna && !p.elem) return;
    // A scale that is not a positive number would step the mask backwards or without end.
    bool zoom = p.mascara == TipoMascara::Zoom || p.fondoZoom;
    if (zoom && (!(p.escala > 0.0f) || !std::isfinite(p.escala))) return;

    // 1. Bounding box of the vertices' integer positions.
    auto entero = [&](float c) { return p.cajaZoom ? (Piso(c * 65536.0f) >> 16) : Piso(c); };
    int32_t minX = entero(p.v[0].x), maxX = minX, minY = entero(p.v[0].y), maxY = minY;
    for (int32_t i = 1; i < p.n; ++i) {
        int32_t px = entero(p.v[i].x), py = entero(p.v[i].y);
        minX = px < minX ? px : minX;
        maxX = px > maxX ? px : maxX;
        minY = py < minY ? py : minY;
        maxY = py > maxY ? py : maxY;
    }
    if (int64_t(maxX) - minX > INT32_MAX || int64_t(maxY) - minY > INT32_MAX) return;

    // 2. Clipping.
    GERectangulo c;
    GEDesplazamiento d;
    if (!Clip(c, d, {minX, minY, maxX - minX, maxY - minY})) return;
    // Both ranges are half open and in the vertices' own coordinates: a box from -5 to 20 with
    // d.dx = 5 and c.ancho = 20 draws columns 0 to 19.
    int32_t colIni = minX + d.dx, colFin = colIni + c.ancho;
    int32_t filaIni = minY + d.dy, filaFin = filaIni + c.alto;

    // Mask scale: 16.16 step of the mask per pixel.
    float inv = 1.0f / p.escala;
    float k = inv * 65536.0f;
    int32_t pasoMascara = p.mascara == TipoMascara::Zoom ? Trunca(k) : 0x10000;
    // Mask bytes for a span: 10 pixels at scale 2 need ceil(10 / 2 + 0.5) + 1 = 7. The extra pixel
    // and byte cover the fraction the span starts with.
    auto elementosZoom = [&](int32_t cuenta) { return int64_t(Techo(float(cuenta) / p.escala + inv)) + 1; };
    // Tested for the whole clipped width, the longest span Fila can ask for, so the rows need no
    // test of their own.
    if (p.mascara == TipoMascara::Directa && !p.elem->CabeEnBuffer(c.ancho, 0)) return;
    if (p.mascara == TipoMascara::Zoom) {
        int64_t e = elementosZoom(c.ancho);
        if (e > INT32_MAX || !p.elem->CabeEnBuffer(int32_t(e), 0)) return;
    }

    // Writers.
    int32_t m = IndiceModoSpan(p.modo);
    FuncionRenderSpan plano = nullptr, enmascarado = nullptr;
    int32_t f = p.filtro ? 10 : 0;
    // A background fill picks no writer and leaves both pointers null, because Tramo blends it
    // itself. For the others the mode must have a writer, and an inverted mask uses the entries
    // ModosSpan further on.
    if (p.tipo == TipoRelleno::Color) {
        if (m < 0) return;
        plano = TablaSpanPlano[size_t(m)];
        enmascarado = TablaSpanMascara[size_t((p.inverso ? ModosSpan : 0) + m)];
    } else if (p.tipo == TipoRelleno::Textura) {
        if (m < 0) return;
        plano = (p.bandas ? TablaSpanTexturaBandas : TablaSpanTextura)[size_t(f + m)];
        enmascarado = TablaSpanMascaraTextura[size_t(f + (p.inverso ? ModosSpan : 0) + m)];
    }

    GEEstadoSpan& e = EstadoSpan;
    Filas fl;
    fl.Inicia(p.n, [&](int32_t i) { return p.v[i].y; });

    // Texture stepping: gradients of u and v from vertices 0, 1 and n - 1.
    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    const uint16_t* tabla = nullptr;
    if (p.tipo != TipoRelleno::Color) {
        const GEVerticeArea* v = p.v;
        const GECoordTexturaArea* t = p.c;
        int32_t u1 = p.n - 1;
        // u and v are taken as linear over the plane, so three corners give one step per column
        // and one per row for the whole polygon. The determinant t1 - t2 is twice the triangle's
        // signed area: corners (0,0), (0,10) and (10,0) for vertices 0, 1 and n - 1 give 10 * 10 -
        // 0 = 100, while three in a line give 0.
        float d1x = v[u1].x - v[0].x, d1y = v[u1].y - v[0].y;
        float d2x = v[1].x - v[0].x, d2y = v[1].y - v[0].y;
        float t1 = d2y * d1x, t2 = d1y * d2x;
        Gradiente g;
        g.Inicia(d1x, d1y, d2x, d2y, t1 - t2);
        float d1u = t[u1].u - t[0].u, d2u = t[1].u - t[0].u;
        float d1v = t[u1].v - t[0].v, d2v = t[1].v - t[0].v;
        dudx = g.Dx(d1u, d2u);
        dvdx = g.Dx(d1v, d2v);
        dudy = g.Dy(d1u, d2u);
        dvdy = g.Dy(d1v, d2v);
        // The colour table is the palette's first row, brought up to date with its filter.
        if (p.tex->paleta) tabla = p.tex->paleta->GetFila(0);
        // A textured fill needs the palette, and this also guards the GetVersion call below; a
        // background fill may go without one.
        if (p.tipo == TipoRelleno::Textura && !tabla) return;
        e.pTexeles = p.tex->texeles;
        e.pPaleta = tabla;
        e.texAncho = int32_t(p.tex->ancho);
        e.texAlto = int32_t(p.tex->alto);
        e.du = Trunca(dudx);
        e.dv = Trunca(dvdx);
        e.duFila = Trunca(dudy);
        e.dvFila = Trunca(dvdy);
        // Textures are drawn widened through the row; the background fill reads its texels as alpha.
        const uint16_t* ancha = p.tipo == TipoRelleno::Textura
                                    ? p.tex->ancha.Prepara(p.tex->texeles, e.texAncho, e.texAlto, p.bandas, tabla,
                                                           p.tex->paleta->GetVersion())
                                    : nullptr;
        if (p.bandas)
            PreparaSpanTexturaBandas(p.filtro, ancha);
        else
            PreparaSpanTextura(p.tipo == TipoRelleno::Fondo ? 0 : p.filtro, ancha);
    } else {
        e.color = uint32_t(p.color) * 0x10001u;
    }
    // Read after the preparation above, since duPar and dvPar are not assigned in this method. In
    // a flat fill they hold whatever was there before, and no Color path steps with them.
    int32_t ux = e.du, vx = e.dv, uxPar = e.duPar, vxPar = e.dvPar;

    // Background: the view's background under the clipped box, in a temporary image.
    GEBitmapPlano fondo;
    if (p.tipo == TipoRelleno::Fondo) {
        if (!p.vista || fondo.Crea(c.ancho, c.alto, 16) != 0) return;
        auto* buf = reinterpret_cast<uint16_t*>(fondo.datos);
        if (p.fondoZoom) {
            float kf = 65536.0f / p.escala;
            // The box's corner is measured from ox, scaled down to the view and added to the
            // offset: with scale 2, minX 10, ox 4, no cut and offX 3 this is 32768 * 6 + 65536 * 3
            // = 393216, view column 6. The offset counts in whole pixels, as Trunca drops its
            // fraction.
            int32_t X = Suma32(Trunca(kf * (float(minX) - p.ox + float(d.dx))), Mul32(65536, Trunca(p.offX)));
            int32_t Y = Suma32(Trunca(kf * (float(minY) - p.oy + float(d.dy))), Mul32(65536, Trunca(p.offY)));
            p.vista->LeeFondoFilasEscaladas(buf, X, Y, c.ancho, c.alto, 0, Trunca(kf));
        } else {
            // Unzoomed, the offset stands for the box's own corner, so just the clipped part is
            // added and minX plays no part.
            p.vista->LeeFondoFilas(buf, Suma32(d.dx, Piso(p.offX)), Suma32(d.dy, Piso(p.offY)), c.ancho, c.alto, 0);
        }
    }

    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;

    // Zoomed mask: row position of the first row drawn, advanced on every row after it.
    int32_t rm = 0;
    // The first row drawn is filaIni, not the top of the box, which is why Fila must not advance
    // rm on the rows it skips.
    if (p.mascara == TipoMascara::Zoom) rm = Trunca((float(filaIni) - p.oy) * 65536.0f / p.escala);

    // Callbacks for Recorre, which reports the left edges and the rows; u and v are kept here for
    // the left edge. The right edge needs no attributes, since the column steps are the same over
    // the whole polygon.
    struct Cb {
        GEAreaDibujo& area;
        const ParamRellenoPoligono& p;
        uint8_t* base;
        int32_t pitch;
        int32_t colIni, colFin, filaIni;
        FuncionRenderSpan plano, enmascarado;
        float dudx, dudy, dvdx, dvdy;
        int32_t ux, vx, uxPar, vxPar;
        int32_t rm, pasoMascara;
        int32_t x0Caja, y0Caja;
        GEBitmapPlano& fondo;
        AtributoArista u, v;

        void IniciaIzq(int32_t a, const Arista& ar) {
            if (p.tipo == TipoRelleno::Color) return;
            // Moves the vertex's value to the start of the edge, ar.pre rows down and ar.dxInicio
            // columns across. With u = 65536, pre = 0.5, dudy = 32768, dxInicio = 0.25 and dudx =
            // 65536 it starts at 65536 + 16384 + 16384 = 98304, texel 1.5.
            u.valor = Trunca(p.c[a].u + ar.pre * dudy + ar.dxInicio * dudx);
            v.valor = Trunca(p.c[a].v + ar.pre * dvdy + ar.dxInicio * dvdx);
            u.pasoX = ux, u.pasoY = Trunca(dudy), v.pasoX = vx, v.pasoY = Trunca(dvdy);
            u.Prepara(ar);
            v.Prepara(ar);
        }
        void PasoIzq(bool g) {
            if (p.tipo == TipoRelleno::Color) return;
            u.Paso(g);
            v.Paso(g);
        }
        // Reads the mask row for the span; false when the row is not drawn at all.
        bool LeeMascara(int32_t fila, int32_t ini, int32_t n, FilaMascara& fm) {
            fm = FilaMascara{};
            if (p.mascara == TipoMascara::Ninguna) return true;
            int32_t r;
            if (p.mascara == TipoMascara::Directa) {
                // The background form with a direct mask is given no origin, so the mask hangs
                // from the box's unclipped corner; the other fills place it at ox, oy.
                int32_t fy = p.tipo == TipoRelleno::Fondo ? y0Caja : Piso(p.oy);
                int32_t fx = p.tipo == TipoRelleno::Fondo ? x0Caja : Piso(p.ox);
                r = p.elem->LeeFila(Resta32(fila, fy), Resta32(ini, fx), n, BufferFilaElemento, 0);
                fm.pos = 0;
                fm.paso = 0x10000;
                n = n > 0 ? n : 0;
            } else {
                // Columns are measured at the pixel's right edge: at scale 2 with ox = 0, ini = 10
                // gives 11 * 32768 = 360448, so the read starts at mask column 5 and fm.pos keeps
                // the remaining 0x8000.
                int32_t cm = Trunca((float(ini) + 1.0f - p.ox) * 65536.0f / p.escala);
                int64_t ne = int64_t(Techo(float(n) / p.escala + 1.0f / p.escala)) + 1;
                if (ne > TAMANO_BUFFER_FILA_ELEMENTO) ne = TAMANO_BUFFER_FILA_ELEMENTO;
                r = p.elem->LeeFila(int32_t(uint32_t(rm) >> 16), int32_t(uint32_t(cm) >> 16), int32_t(ne),
                                    BufferFilaElemento, 0);
                fm.pos = cm & 0xFFFF;
                fm.paso = pasoMascara;
                // From here n counts mask bytes rather than pixels, because the loop below
                // rewrites bytes: 5 pixels at scale 2 make 4.
                n = int32_t(ne);
            }
            if (r != 0) return !p.inverso; // nothing hidden on the row: plain, or nothing inverse
            // The textured mask writers hide the value 2: every non-zero byte hides.
            if (p.tipo == TipoRelleno::Textura)
                for (int32_t i = 0; i < n; ++i) BufferFilaElemento[i] = BufferFilaElemento[i] ? 2 : 0;
            fm.buffer = BufferFilaElemento;
            return true;
        }
        void Fila(int32_t fila, int32_t xl, int32_t xr) {
            if (fila < filaIni) return; // above the area (or the box)
            int32_t ini = xl > colIni ? xl : colIni;
            int32_t fin = xr < colFin ? xr : colFin;
            int32_t n = fin - ini;
            if (n > 0) Tramo(fila, ini, n, xl, Pixel(base, pitch, area.x + ini, area.y + fila));
            // Advanced even when clipping leaves the row empty, so the mask keeps pace with the
            // rows from filaIni on.
            if (p.mascara == TipoMascara::Zoom) rm = Suma32(rm, pasoMascara);
        }
        void Tramo(int32_t fila, int32_t ini, int32_t n, int32_t xl, uint16_t* dst) {
            FilaMascara fm;
            if (!LeeMascara(fila, ini, n, fm)) return;
            GEEstadoSpan& e = EstadoSpan;
            int32_t uu = u.valor, vv = v.valor;
            // The edge value belongs to column xl. When the left side is cut, say xl = -3 and ini
            // = 0, u and v go 3 columns on; otherwise the texture would slide along with the clip
            // edge.
            if (ini > xl && p.tipo != TipoRelleno::Color) {
                uu = Suma32(uu, Mul32(ini - xl, ux));
                vv = Suma32(vv, Mul32(ini - xl, vx));
            }
            if (p.tipo != TipoRelleno::Fondo) {
                e.u = uu;
                e.v = vv;
                e.pDestino = dst;
                e.nPixeles = n;
                if (fm.buffer) {
                    e.pMascara = fm.buffer;
                    e.z = fm.pos;
                    e.dz = fm.paso;
                    enmascarado();
                } else {
                    plano();
                }
                return;
            }
            // Background blend, two pixels per alpha look-up after aligning to 4 bytes.
            const uint8_t* alfa = p.tex->texeles;
            auto lee = [&](int32_t a, int32_t b) {
                // The alpha image is read as 256 texels a row and wraps at 256 both ways: u =
                // 0x30000 and v = 0x20000 read byte 2 * 256 + 3 = 515. The limit of 32 is what
                // MezclaAlfa needs.
                uint32_t t = alfa[((uint32_t(b) >> 8) & 0xFF00u) + ((uint32_t(a) >> 16) & 0xFFu)];
                return t > 32u ? 32u : t;
            };
            const uint16_t* f = reinterpret_cast<const uint16_t*>(fondo.GetFila(fila - filaIni)) + (ini - colIni);
            auto uno = [&](int32_t i, uint32_t a) {
                if (fm.Visible(i)) dst[i] = MezclaAlfa(dst[i], f[i], a);
            };
            int32_t i = 0;
            // A destination off the 4-byte boundary draws one pixel alone and moves on by single
            // steps; Fila has made sure that n is at least 1.
            if (reinterpret_cast<uintptr_t>(dst) & 2) {
                uno(0, lee(uu, vv));
                uu = Suma32(uu, ux);
                vv = Suma32(vv, vx);
                i = 1;
            }
            for (; i + 1 < n; i += 2) {
                uint32_t a = lee(uu, vv);
                // The pair shares the first pixel's alpha. At 32 the blend would return the
                // background itself, so both pixels are copied at once, but with a mask each must
                // still be tested. At 0 the destination stays as it is.
                if (a == 32 && !fm.buffer) {
                    std::memcpy(dst + i, f + i, 4);
                } else if (a != 0) {
                    uno(i, a);
                    uno(i + 1, a);
                }
                uu = Suma32(uu, uxPar);
                vv = Suma32(vv, vxPar);
            }
            if (i < n) uno(i, lee(uu, vv));
        }
    };
    // The initialisers go by position and must follow the member order; many neighbours share a
    // type, so a swap would still compile. rm is copied in, and Fila advances that copy.
    Cb cb{*this, p,  base, pitch, colIni, colFin, filaIni,     plano, enmascarado, dudx,  dudy, dvdx,
          dvdy,  ux, vx,   uxPar, vxPar,  rm,     pasoMascara, minX,  minY,        fondo, {},   {}};
    // Fila tests only the upper limit; the lower one, filaFin, is given to Recorre.
    Recorre<false, Arista>(
        p.n, fl, filaFin, [&](int32_t i) { return p.v[i].x; }, [&](int32_t i) { return p.v[i].y; }, cb);
    Desbloquea();
}

void GEAreaDibujo::FillPoligono(int32_t n, const GEVerticeArea* v, uint16_t color, ModoDibujo modo, int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Color, n, v);
    p.color = color;
    p.modo = modo;
    RellenaPoligono(p);
}

void GEAreaDibujo::FillPoligonoMascaraDirecta(int32_t n, const GEVerticeArea* v, float ox, float oy, uint16_t color,
                                              GEElementoGrafico* mascara, uint8_t inverso, ModoDibujo modo, int32_t,
                                              int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Color, n, v);
    p.Mascara(TipoMascara::Directa, mascara, inverso).Origen(ox, oy);
    p.color = color;
    p.modo = modo;
    RellenaPoligono(p);
}

void GEAreaDibujo::FillPoligonoMascaraZoom(int32_t n, const GEVerticeArea* v, float ox, float oy, float escala,
                                           uint16_t color, GEElementoGrafico* mascara, uint8_t inverso, ModoDibujo modo,
                                           int32_t, int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Color, n, v);
    p.Mascara(TipoMascara::Zoom, mascara, inverso).Origen(ox, oy, escala);
    p.color = color;
    p.modo = modo;
    RellenaPoligono(p);
}

// A mask that is null or not drawable counts as one that hides nothing: the normal sense fills the
// whole polygon and the inverted one draws nothing. The direct form steps one mask byte per pixel,
// so it is used only for a scale of exactly 1.
void GEAreaDibujo::FillPoligonoMascara(int32_t n, const GEVerticeArea* v, float ox, float oy, float escala,
                                       uint16_t color, GEElementoGrafico* mascara, uint8_t inverso, ModoDibujo modo,
                                       int32_t alfa, int32_t reserva) {
    if (mascara && mascara->EsDibujable()) {
        if (escala == 1.0f)
            FillPoligonoMascaraDirecta(n, v, ox, oy, color, mascara, inverso, modo, alfa, reserva);
        else
            FillPoligonoMascaraZoom(n, v, ox, oy, escala, color, mascara, inverso, modo, alfa, reserva);
    } else if (!inverso) {
        FillPoligono(n, v, color, modo, 32);
    }
}

void GEAreaDibujo::FillPoligonoTextura(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                       GEInfoMaterial* textura, uint8_t filtro, ModoDibujo modo, int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Textura, n, v, c);
    p.Textura(textura, filtro, modo);
    // Set by this form alone, so the masked fills do not use the band writers. The null test is
    // needed because flags is read before RellenaPoligono rejects a missing texture.
    p.bandas = textura && (textura->flags & GEInfoMaterial::FLAG_BANDAS);
    RellenaPoligono(p);
}

void GEAreaDibujo::FillPoligonoTexturaMascaraDirecta(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                                     GEInfoMaterial* textura, float ox, float oy,
                                                     GEElementoGrafico* mascara, uint8_t filtro, uint8_t inverso,
                                                     ModoDibujo modo, int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Textura, n, v, c);
    p.Mascara(TipoMascara::Directa, mascara, inverso).Origen(ox, oy).Textura(textura, filtro, modo);
    RellenaPoligono(p);
}

void GEAreaDibujo::FillPoligonoTexturaMascaraZoom(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                                  GEInfoMaterial* textura, float ox, float oy, float escala,
                                                  GEElementoGrafico* mascara, uint8_t filtro, uint8_t inverso,
                                                  ModoDibujo modo, int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Textura, n, v, c);
    p.Mascara(TipoMascara::Zoom, mascara, inverso).Origen(ox, oy, escala).Textura(textura, filtro, modo);
    RellenaPoligono(p);
}

void GEAreaDibujo::FillPoligonoTexturado(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                         GEInfoMaterial* textura, float ox, float oy, float escala,
                                         GEElementoGrafico* mascara, uint8_t filtro, uint8_t inverso, ModoDibujo modo,
                                         int32_t alfa) {
    if (mascara && mascara->EsDibujable()) {
        if (escala == 1.0f)
            FillPoligonoTexturaMascaraDirecta(n, v, c, textura, ox, oy, mascara, filtro, inverso, modo, alfa);
        else
            FillPoligonoTexturaMascaraZoom(n, v, c, textura, ox, oy, escala, mascara, filtro, inverso, modo, alfa);
    } else if (!inverso) {
        FillPoligonoTextura(n, v, c, textura, filtro, modo, alfa);
    }
}

void GEAreaDibujo::FillPoligonoFondo(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                     GEInfoMaterial* alfa, GELectorFondo* vista, float offX, float offY, int32_t) {
    RellenaPoligono(ParamRellenoPoligono(TipoRelleno::Fondo, n, v, c).Fondo(alfa, vista, offX, offY, false));
}

void GEAreaDibujo::FillPoligonoFondoMascara(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                            GEInfoMaterial* alfa, GELectorFondo* vista, float offX, float offY, int32_t,
                                            GEElementoGrafico* mascara, int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Fondo, n, v, c);
    // No origin is set, as the direct mask of a background fill does not read one. With a null
    // mask nothing is drawn: unlike FillPoligonoMascara, there is no plain fallback.
    p.Fondo(alfa, vista, offX, offY, false).Mascara(TipoMascara::Directa, mascara, 0);
    RellenaPoligono(p);
}

void GEAreaDibujo::FillPoligonoFondoZoom(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                         GEInfoMaterial* alfa, GELectorFondo* vista, float offX, float offY, float ox,
                                         float oy, float escala) {
    ParamRellenoPoligono p(TipoRelleno::Fondo, n, v, c);
    p.Fondo(alfa, vista, offX, offY, true).Origen(ox, oy, escala);
    RellenaPoligono(p);
}

void GEAreaDibujo::FillPoligonoFondoZoomMascara(int32_t n, const GEVerticeArea* v, const GECoordTexturaArea* c,
                                                GEInfoMaterial* alfa, GELectorFondo* vista, float offX, float offY,
                                                float ox, float oy, float escala, GEElementoGrafico* mascara, int32_t) {
    ParamRellenoPoligono p(TipoRelleno::Fondo, n, v, c);
    // One origin and one scale serve both the background and the mask, which keeps them aligned.
    // The mask takes the zoomed path even at scale 1.
    p.Fondo(alfa, vista, offX, offY, true).Origen(ox, oy, escala).Mascara(TipoMascara::Zoom, mascara, 0);
    RellenaPoligono(p);
}
