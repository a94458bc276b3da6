// The drawing area and its primitives.
#include "LibreriaGrafica/GEAreaDibujo.h"

#include "LibreriaGrafica/FuenteSistema8x16.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The pixel a mode leaves for colour c over destination d.
inline uint16_t Mezcla(uint16_t d, uint16_t c, ModoDibujo modo) {
    // Only the low four bits pick the operation, so higher bits in modo make no difference here. A
    // value without a case of its own ends in the subtraction.
    switch (modo & 0xF) {
        case DIBUJO_NORMAL: return c;
        case DIBUJO_MEDIO: return MedioRGB565(d, c);
        case DIBUJO_MEDIO_EXACTO: return MedioExactoRGB565(d, c);
        case DIBUJO_SUMA: return SumaRGB565(d, c);
        case DIBUJO_ALFA: return MezclaRGB565(d, c);
        default: return RestaRGB565(c, d); // colour minus destination
    }
}

// The plain mode fills without reading the destination; the others need the old pixel. The run has
// to be clipped already, as n is not checked.
inline void Tramo(uint16_t* p, int32_t n, uint16_t c, ModoDibujo modo) {
    if ((modo & 0xF) == DIBUJO_NORMAL) {
        std::fill_n(p, n, c);
        return;
    }
    for (int32_t i = 0; i < n; ++i) p[i] = Mezcla(p[i], c, modo);
}

// The pitch counts bytes and a pixel takes two: x 3, y 2 with pitch 1280 is byte 2566. The product
// is done in 64 bits so that a large surface cannot overflow it.
inline uint16_t* Pixel(uint8_t* base, int32_t pitch, int32_t x, int32_t y) {
    return reinterpret_cast<uint16_t*>(base + int64_t(y) * pitch + int64_t(x) * 2);
}

// Size of the stack buffer of both printf forms; vsnprintf cuts longer output to 1999 characters
// and the terminator.
constexpr size_t kTamPrintf = 2000;

AvisoColorTexto g_avisoColorTexto = nullptr;

// Walks a text: color(r, g, b) for each colour escape, linea() for each line feed, and
// caracter(c, p) for any other byte c, p past it (a two-byte code may take one more).
template <class Color, class Linea, class Caracter>
void RecorreTexto(const char* texto, Color color, Linea linea, Caracter caracter) {
    for (const char* p = texto; *p;) {
        int32_t r, g, b;
        // The escape is tried before the byte is taken, so a tab without three digits after it
        // goes on to caracter as an ordinary byte.
        if (LeeEscapeColor(p, r, g, b)) {
            color(r, g, b);
            p += 4;
            continue;
        }
        // The cast keeps codes from 0x80 up positive. p has already moved past the byte and goes
        // on by reference, so a handler may consume more, but must not step over the terminator.
        uint8_t c = uint8_t(*p++);
        if (c == '\n') {
            linea();
            continue;
        }
        caracter(c, p);
    }
}

} // namespace

// Recognises a tab followed by three digits, one per channel. The check stops at the first byte
// that is not a digit, the terminator included, so a short text is not read past its end, and r, g
// and b change only on success.
bool LeeEscapeColor(const char* p, int32_t& r, int32_t& g, int32_t& b) {
    if (p[0] != '\t') return false;
    for (int i = 1; i <= 3; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    // Stretches 0 to 9 over 0 to 255, rounding down: 5 becomes 141 and 9 becomes 255.
    r = (p[1] - '0') * 255 / 9;
    g = (p[2] - '0') * 255 / 9;
    b = (p[3] - '0') * 255 / 9;
    return true;
}

// Covers the whole surface. A null surface gives an empty area, on which Bloquea returns null and
// nothing is drawn.
int GEAreaDibujo::Init(GESuperficie* s) {
    superficie = s;
    x = y = 0;
    ancho = s ? s->GetAncho() : 0;
    alto = s ? s->GetAlto() : 0;
    return 0;
}

// Cuts the rectangle to the surface one axis at a time. On a surface 100 wide, position -10 with
// size 50 becomes 0 with 40, and position 80 with size 50 keeps only 20. One wholly outside ends
// with size 0, not negative.
int GEAreaDibujo::InitRect(GESuperficie* s, const GERectangulo& r) {
    superficie = s;
    int32_t sa = s ? s->GetAncho() : 0, sh = s ? s->GetAlto() : 0;
    auto eje = [](int32_t pos, int32_t tam, int32_t limite, int32_t& o, int32_t& t) {
        if (pos < 0) {
            o = 0;
            t = int32_t(std::clamp<int64_t>(int64_t(tam) + pos, INT32_MIN, INT32_MAX));
        } else {
            o = pos;
            t = tam;
        }
        if (int64_t(o) + t > limite) t = int32_t(int64_t(limite) - o);
        if (t < 0) t = 0;
    };
    eje(r.x, r.ancho, sa, x, ancho);
    eje(r.y, r.alto, sh, y, alto);
    return 0;
}

// The rectangle is relative to the parent and is cut to it: in a parent at 100 with size 50,
// position -10 and size 30 give origin 100 and size 20. The parent's values reach the lambda as
// copies, so padre may be this same area.
int GEAreaDibujo::InitSubArea(const GEAreaDibujo& padre, const GERectangulo& r) {
    superficie = padre.superficie;
    auto eje = [](int32_t pOrigen, int32_t pTam, int32_t pos, int32_t tam, int32_t& o, int32_t& t) {
        int64_t a = int64_t(pOrigen) + pos;
        int64_t o64, t64;
        if (a < pOrigen) {
            o64 = pOrigen;
            t64 = int64_t(tam) - (pOrigen - a);
        } else {
            o64 = a;
            t64 = tam;
        }
        if (o64 + t64 > int64_t(pOrigen) + pTam) t64 = int64_t(pOrigen) + pTam - o64;
        if (t64 < 0) t64 = 0;
        o = int32_t(std::clamp<int64_t>(o64, INT32_MIN, INT32_MAX));
        t = int32_t(t64);
    };
    eje(padre.x, padre.ancho, r.x, r.ancho, x, ancho);
    eje(padre.y, padre.alto, r.y, r.alto, y, alto);
    return 0;
}

// Turns an area rectangle into surface coordinates and reports in desp how much was cut from its
// left and top, which glyph drawing needs to skip the hidden part. With origin 20, position -3 and
// length 8 an axis gives 20, length 5 and offset 3. On false, out and desp may be half filled and
// must not be used.
bool GEAreaDibujo::Clip(GERectangulo& out, GEDesplazamiento& desp, const GERectangulo& r) const {
    auto eje = [](int32_t origen, int32_t tam, int32_t pos, int32_t largo, int32_t& o, int32_t& l, int32_t& d) {
        int64_t o64, l64;
        if (pos < 0) {
            o64 = origen;
            l64 = int64_t(largo) + pos;
            d = int32_t(-int64_t(pos) > INT32_MAX ? INT32_MAX : -int64_t(pos));
        } else {
            o64 = int64_t(origen) + pos;
            l64 = largo;
            d = 0;
        }
        if (o64 + l64 > int64_t(origen) + tam) l64 = int64_t(origen) + tam - o64;
        if (l64 <= 0) return false;
        o = int32_t(o64);
        l = int32_t(l64);
        return true;
    };
    if (!eje(x, ancho, r.x, r.ancho, out.x, out.ancho, desp.dx)) return false;
    return eje(y, alto, r.y, r.alto, out.y, out.alto, desp.dy);
}

uint16_t GEAreaDibujo::GetColor(int32_t r, int32_t g, int32_t b) const {
    // Without a surface the colour is still composed, in 5:6:5.
    const GEFormatoPixel& f = superficie ? superficie->GetFormato() : FormatoRGB565;
    return uint16_t(ComponeColor(f, r, g, b));
}

uint16_t GEAreaDibujo::GetColorRGB(uint32_t rgb) const {
    // Red is in the lowest byte, so 0x0000FF is full red and 0xFF0000 full blue.
    return GetColor(int32_t(rgb & 0xFF), int32_t((rgb >> 8) & 0xFF), int32_t((rgb >> 16) & 0xFF));
}

// One bit per side: 1 left, 2 right, 4 above, 8 below, and 0 for a point inside. If two ends share
// a bit, the whole line lies beyond that side.
uint32_t GEAreaDibujo::GetOutcode(int32_t px, int32_t py) const {
    uint32_t c = 0;
    if (px < 0) c |= 1;
    if (px >= ancho) c |= 2;
    if (py < 0) c |= 4;
    if (py >= alto) c |= 8;
    return c;
}

// A non-null result has to be matched by one call to Desbloquea; on null nothing stays locked. The
// pointer is the start of the surface, not of the area, so callers add x and y themselves.
// Surfaces without two bytes per pixel are refused.
uint8_t* GEAreaDibujo::Bloquea(int32_t& pitch) {
    if (!superficie || ancho <= 0 || alto <= 0 || superficie->GetBytesPorPixel() != 2) return nullptr;
    GEDatosSuperficie* d = nullptr;
    if (superficie->Lock(d) != 0 || !d) return nullptr;
    if (!d->pixels) {
        superficie->Unlock(d);
        return nullptr;
    }
    pitch = d->pitch;
    return d->pixels;
}

void GEAreaDibujo::Desbloquea() {
    GEDatosSuperficie* d = nullptr;
    superficie->Unlock(d);
}

void GEAreaDibujo::FillRect(const GERectangulo& r, uint16_t color, ModoDibujo modo) {
    if (r.ancho <= 0 || r.alto <= 0) return;
    GERectangulo c;
    GEDesplazamiento d;
    if (!Clip(c, d, r)) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    for (int32_t fila = 0; fila < c.alto; ++fila) Tramo(Pixel(base, pitch, c.x, c.y + fila), c.ancho, color, modo);
    Desbloquea();
}

// Fills what lies around r. In a 100 by 80 area, {10, 20, 30, 40} leaves full-width bands of 20
// rows above and below, then 10 and 60 columns at the sides. The bands do not overlap, which
// matters in the blending modes, where a second pass would change a pixel again.
void GEAreaDibujo::FillFuera(const GERectangulo& r, uint16_t color, ModoDibujo modo) {
    GERectangulo c;
    GEDesplazamiento d;
    // Nothing of r lies in the area, so all of the area is outside it.
    if (r.ancho <= 0 || r.alto <= 0 || !Clip(c, d, r)) {
        FillRect({0, 0, ancho, alto}, color, modo);
        return;
    }
    // Clip answers in surface coordinates, while FillRect expects area ones and would add the
    // origin a second time.
    int32_t cx = c.x - x, cy = c.y - y, cw = c.ancho, ch = c.alto;
    if (cy > 0) FillRect({0, 0, ancho, cy}, color, modo);
    if (cy + ch < alto) FillRect({0, cy + ch, ancho, alto - cy - ch}, color, modo);
    if (cx > 0) FillRect({0, cy, cx, ch}, color, modo);
    if (cx + cw < ancho) FillRect({cx + cw, cy, ancho - cx - cw, ch}, color, modo);
}

// Locks and unlocks the surface for one pixel, so longer runs are better served by the line and
// fill methods, which lock once.
void GEAreaDibujo::PutPixel(int32_t px, int32_t py, uint16_t color, ModoDibujo modo) {
    if (px < 0 || px >= ancho || py < 0 || py >= alto) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    uint16_t* p = Pixel(base, pitch, x + px, y + py);
    *p = Mezcla(*p, color, modo);
    Desbloquea();
}

void GEAreaDibujo::DrawLineaH(int32_t px, int32_t py, int32_t n, uint16_t color, ModoDibujo modo) {
    if (py < 0 || py >= alto) return;
    int64_t a = px, b = int64_t(px) + n; // [a, b)
    // A negative length runs to the left and leaves out the starting pixel: from 10, length 3
    // covers 10 to 12 and length -3 covers 7 to 9. DrawLineaV follows the same rule.
    if (n < 0) std::swap(a, b);
    a = std::max<int64_t>(a, 0);
    b = std::min<int64_t>(b, ancho);
    if (b - a < 1) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    Tramo(Pixel(base, pitch, x + int32_t(a), y + py), int32_t(b - a), color, modo);
    Desbloquea();
}

void GEAreaDibujo::DrawLineaV(int32_t px, int32_t py, int32_t n, uint16_t color, ModoDibujo modo) {
    if (px < 0 || px >= ancho) return;
    int64_t a = py, b = int64_t(py) + n;
    if (n < 0) std::swap(a, b);
    a = std::max<int64_t>(a, 0);
    b = std::min<int64_t>(b, alto);
    if (b - a < 1) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    for (int64_t fila = a; fila < b; ++fila) {
        uint16_t* p = Pixel(base, pitch, x + px, y + int32_t(fila));
        *p = Mezcla(*p, color, modo);
    }
    Desbloquea();
}

// Clips the line to the area and hands it to EscribeLinea. The end point is not drawn, so a line
// with equal ends draws nothing and chained lines do not repeat their joints.
void GEAreaDibujo::DrawLinea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, ModoDibujo) {
    if (x0 == x1 && y0 == y1) return;
    if (ancho <= 0 || alto <= 0) return;
    if (GetOutcode(x0, y0) & GetOutcode(x1, y1)) return;
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    // Slides an end along the line to the border it lies beyond, first in x, then in y. With slope
    // 1, (-50, 0) moves to (0, 50). dx cannot be 0 in the x step: both ends would then be beyond
    // the same side, which was rejected above.
    auto recorta = [&](int64_t& px, int64_t& py) {
        uint32_t oc = GetOutcode(int32_t(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)),
                                 int32_t(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)));
        if (oc & 3) {
            int64_t destino = (oc & 1) ? 0 : ancho;
            int64_t t = destino - px;
            px = destino;
            py += t * dy / dx;
        }
        // The x step has moved y, so the side has to be worked out again.
        oc = GetOutcode(int32_t(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)),
                        int32_t(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)));
        if ((oc & 12) && dy != 0) {
            int64_t destino = (oc & 4) ? 0 : alto;
            int64_t t = destino - py;
            py = destino;
            px += t * dx / dy;
        }
    };
    int64_t ax = x0, ay = y0, bx = x1, by = y1;
    recorta(ax, ay);
    recorta(bx, by);
    // A line that passes beside the area clips to one point, or to a point still outside it.
    auto fuera = [&](int64_t px, int64_t py) { return px < 0 || px > ancho || py < 0 || py > alto; };
    if ((ax == bx && ay == by) || fuera(ax, ay) || fuera(bx, by)) return;
    // The start is drawn and so has to be a real pixel, at most ancho - 1. The end is excluded and
    // may rest on the border itself.
    ax = std::clamp<int64_t>(ax, 0, ancho - 1);
    ay = std::clamp<int64_t>(ay, 0, alto - 1);
    bx = std::clamp<int64_t>(bx, 0, ancho);
    by = std::clamp<int64_t>(by, 0, alto);
    if (ax == bx && ay == by) return;
    EscribeLinea(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by), color);
}

// From (x0, y0) towards (x1, y1), area coordinates already clipped, the end excluded.
void GEAreaDibujo::EscribeLinea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color) {
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    const int64_t ddx = int64_t(x1) - x0, ddy = int64_t(y1) - y0;
    // Checks each pixel once more, as the end may stand on the border and the minor coordinate is
    // rounded.
    auto pon = [&](int64_t px, int64_t py) {
        if (px >= 0 && px < ancho && py >= 0 && py < alto)
            *Pixel(base, pitch, x + int32_t(px), y + int32_t(py)) = color;
    };
    // Walks the longer axis one pixel at a time, so the line has no gaps, and carries the other in
    // 16.16 fixed point. Its divisor is not 0 because DrawLinea passes two different points.
    if (std::llabs(ddy) > std::llabs(ddx)) {
        int64_t paso = ddx * 65536 / ddy;
        int64_t sentido = ddy > 0 ? 1 : -1;
        // The quotient is the change for one pixel forward, so walking backwards needs it negated.
        // From (0,0) to (2,4) the step is 32768, and rows 0 to 3 get x 0, 0, 1, 1.
        if (sentido < 0) paso = -paso;
        int64_t fx = int64_t(x0) * 65536;
        for (int64_t py = y0; py != y1; py += sentido, fx += paso) pon(fx >> 16, py);
    } else {
        int64_t paso = ddy * 65536 / ddx;
        int64_t sentido = ddx > 0 ? 1 : -1;
        if (sentido < 0) paso = -paso;
        int64_t fy = int64_t(y0) * 65536;
        for (int64_t px = x0; px != x1; px += sentido, fy += paso) pon(px, fy >> 16);
    }
    Desbloquea();
}

// The horizontal sides own the corners and the vertical ones start a row in and are two shorter.
// From 2 by 2 up, each border pixel is drawn once and blends once.
void GEAreaDibujo::DrawRect(const GERectangulo& r, uint16_t color, ModoDibujo modo) {
    DrawLineaH(r.x, r.y, r.ancho, color, modo);
    DrawLineaH(r.x, r.y + r.alto - 1, r.ancho, color, modo);
    DrawLineaV(r.x, r.y + 1, r.alto - 2, color, modo);
    DrawLineaV(r.x + r.ancho - 1, r.y + 1, r.alto - 2, color, modo);
}

// The frame grows inwards: 100 by 60 with grosor 3 draws rings of 100 by 60, 98 by 58 and 96 by
// 56. A grosor of 0 or less draws nothing.
void GEAreaDibujo::DrawMarco(const GERectangulo& r, uint16_t color, int32_t grosor, ModoDibujo modo) {
    GERectangulo q = r;
    for (int32_t i = 0; i < grosor; ++i) {
        DrawRect(q, color, modo);
        ++q.x;
        ++q.y;
        q.ancho -= 2;
        q.alto -= 2;
    }
}

void GEAreaDibujo::DrawElipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t h, uint16_t arriba, uint16_t lado,
                              uint16_t abajo, ModoDibujo modo) {
    if (h < 0) {
        cy += h;
        h = -h;
    }
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Leaves early when the figure, including the upper ellipse h rows above, lies wholly beside
    // the area.
    if (int64_t(cx) + rx <= 0 || int64_t(cx) - rx >= ancho || int64_t(cy) + ry < 1 || int64_t(cy) - ry - h >= alto)
        return;
    // The number of segments grows with the root of the larger radius: 400 gives 20, 50 is raised
    // to 10, and 121 gives 11, made 12. An even count puts a vertex at half a turn, where the left
    // side line joins.
    int32_t s = int32_t(std::sqrt(double(std::max(rx, ry))));
    if (s < 10) s = 10;
    if (s & 1) ++s;
    const uint32_t paso = uint32_t(4294967296.0 / s);
    int32_t px = rx, py = 0;
    for (int32_t k = 1; k <= s; ++k) {
        uint32_t unidades = uint32_t(k) * paso;
        // The step is rounded down, so s steps can fall short of the turn: 10 times 429496729 is
        // 4294967290. Angle 0 brings the last vertex back onto the first and closes the outline.
        if (k == s) unidades = 0; // a full turn
        float rad = float(double(unidades) * 3.14159265358979323846 / 2147483648.0);
        int32_t nx = int32_t(std::cos(rad) * float(rx));
        int32_t ny = int32_t(std::sin(rad) * float(ry));
        DrawLinea(cx + px, cy - h + py, cx + nx, cy - h + ny, arriba, modo);
        DrawLinea(cx + px, cy + py, cx + nx, cy + ny, abajo, modo);
        px = nx;
        py = ny;
    }
    // The sides fill only the rows between the two ellipses: with cy 100 and h 20, rows 81 to 99.
    DrawLineaV(cx - rx, cy - h + 1, h - 1, lado, modo);
    DrawLineaV(cx + rx, cy - h + 1, h - 1, lado, modo);
}

void GEAreaDibujo::DrawCirculo(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t h, uint16_t color,
                               ModoDibujo modo) {
    DrawElipse(cx, cy, rx, ry, h, color, color, color, modo);
}

void GEAreaDibujo::DrawCaracterSistema(int32_t px, int32_t py, uint32_t codigo, uint16_t color) {
    GERectangulo c;
    GEDesplazamiento d;
    if (!Clip(c, d, {px, py, 8, 16})) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    // Texts are in Windows-1252: its accented letters are drawn, not code page 437's signs.
    const uint8_t* glifo = FuenteSistema1252 + (codigo & 0xFF) * 16;
    for (int32_t fila = 0; fila < c.alto; ++fila) {
        // The clip offsets pick the visible part of the glyph: at px -3 the first column tested is
        // bit 0x80 >> 3 and five columns remain. Clear bits leave the destination as it was.
        uint8_t bits = glifo[d.dy + fila];
        uint16_t* p = Pixel(base, pitch, c.x, c.y + fila);
        for (int32_t col = 0; col < c.ancho; ++col)
            if (bits & (0x80u >> (d.dx + col))) p[col] = color;
    }
    Desbloquea();
}

// Draws each character over its own shadow, one pixel right and down. Colour escapes change the
// text colour but not the shadow, and last across line feeds. A line feed goes back to the area's
// left edge, not to the starting px as in DrawTexto.
void GEAreaDibujo::DrawTextoSistema(int32_t px, int32_t py, uint16_t color, uint16_t sombra, const char* texto) {
    if (!texto) return;
    RecorreTexto(
        texto, [&](int32_t r, int32_t g, int32_t b) { color = GetColor(r, g, b); },
        [&] {
            px = 0;
            py += 16;
        },
        [&](uint8_t c, const char*&) {
            DrawCaracterSistema(px + 1, py + 1, c, sombra);
            DrawCaracterSistema(px, py, c, color);
            px += 8;
        });
}

void GEAreaDibujo::PrintfSistema(int32_t px, int32_t py, uint16_t color, uint16_t sombra, const char* formato, ...) {
    char buf[kTamPrintf];
    va_list args;
    va_start(args, formato);
    std::vsnprintf(buf, sizeof buf, formato, args);
    va_end(args);
    DrawTextoSistema(px, py, color, sombra, buf);
}

// Gives the width of the widest line, not of the last: "AB\nC" measures 16. Colour escapes add
// nothing, and the shadow's extra pixel is not counted.
int32_t GEAreaDibujo::MideTextoSistema(const char* texto) {
    if (!texto) return 0;
    int32_t maximo = 0, linea = 0;
    RecorreTexto(
        texto, [](int32_t, int32_t, int32_t) {}, [&] { linea = 0; },
        [&](uint8_t, const char*&) {
            linea += 8;
            maximo = std::max(maximo, linea);
        });
    return maximo;
}

// A colour font draws its own glyphs onto this area. Otherwise the glyph's cell is clipped and its
// visible rows are drawn by the font, starting d.dx columns in. A single-byte font without the
// glyph draws nothing.
void GEAreaDibujo::DrawCaracter(const GEFuente& fuente, int32_t px, int32_t py, uint32_t codigo, uint16_t color,
                                ModoDibujo modo) {
    if (fuente.IsColor()) {
        fuente.DrawGlifoColor(*this, codigo, px, py, modo);
        return;
    }
    if (!fuente.dobleByte && !fuente.GetGlifo(codigo)) return;
    GERectangulo c;
    GEDesplazamiento d;
    const GERectangulo celda{px, int32_t(int64_t(py) - fuente.GetDesplazamientoY(codigo)),
                             fuente.GetAnchoCaracter(codigo), fuente.GetAltoCaracter(codigo)};
    if (!Clip(c, d, celda)) return;
    int32_t pitch = 0;
    uint8_t* base = Bloquea(pitch);
    if (!base) return;
    for (int32_t fila = 0; fila < c.alto; ++fila)
        fuente.DrawFilaGlifo(codigo, d.dy + fila, Pixel(base, pitch, c.x, c.y + fila), c.ancho, d.dx, color, modo);
    Desbloquea();
}

// There is one notice for all areas; null turns it off.
void SetAvisoColorTexto(AvisoColorTexto aviso) { g_avisoColorTexto = aviso; }

void GEAreaDibujo::DrawTexto(const GEFuente& fuente, int32_t px, int32_t py, uint16_t color, const char* texto,
                             ModoDibujo modo) {
    if (!texto || !fuente.IsCargada()) return;
    const int32_t x0 = px;
    const uint16_t colorDefecto = color;
    RecorreTexto(
        texto, [&](int32_t r, int32_t g, int32_t b) { color = GetColor(r, g, b); },
        [&] {
            px = x0;
            // Added in 64 bits and clamped, so a very long text stays at the limit instead of
            // wrapping back into view.
            py = int32_t(std::clamp<int64_t>(int64_t(py) + fuente.altoLinea, INT32_MIN, INT32_MAX));
        },
        [&](uint8_t c, const char*& p) {
            if (c == '\t') {
                // Not a colour escape: skipped as the font measures skip it, the colour back to
                // the default.
                if (g_avisoColorTexto) g_avisoColorTexto(texto);
                // Skips up to three bytes, stopping at the terminator; a line feed among them is
                // swallowed too.
                for (int i = 0; i < 3 && *p; i++) p++;
                color = colorDefecto;
                return;
            }
            uint32_t codigo = c;
            // A lead byte joins the next one, so 0x81 and 0x40 make 0x8140. At the end of the text
            // it stands alone, which keeps the walk from passing the terminator.
            if (fuente.EsPrimerByteDoble(c) && *p) codigo = (codigo << 8) | uint8_t(*p++);
            // The code that comes back serves both the drawing and the advance, so the spacing
            // matches the glyph shown.
            codigo = fuente.Dibujable(codigo, texto);
            DrawCaracter(fuente, px, py, codigo, color, modo);
            px = int32_t(std::clamp<int64_t>(int64_t(px) + fuente.GetAvance(codigo), INT32_MIN, INT32_MAX));
        });
}

void GEAreaDibujo::PrintfTexto(const GEFuente& fuente, int32_t px, int32_t py, uint16_t color, ModoDibujo modo,
                               const char* formato, ...) {
    char buf[kTamPrintf];
    va_list args;
    va_start(args, formato);
    std::vsnprintf(buf, sizeof buf, formato, args);
    va_end(args);
    // Mode 0 is taken as a plain draw here, while DrawTexto passes on the mode it receives.
    DrawTexto(fuente, px, py, color, buf, modo == 0 ? DIBUJO_NORMAL : modo);
}
