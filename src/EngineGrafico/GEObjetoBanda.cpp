// Band and lens scene drawables.
#include "EngineGrafico/GEObjetoBanda.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEEfectoCuadrado.h"
#include "LibreriaGrafica/GEElementoGrafico.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Projects flat polygons and a lens bitmap's box into one rectangle per view slot, and paints them
// in a later mask pass. For a polygon, PreparaVista marks the slot with width -1, Dibuja answers
// the mark with projected points and a box, and DibujaMascara fills them, so the three must run in
// that order. The lens needs no Dibuja: its PreparaVista already projects the box. Lenses share
// this one pointer, which is held without ownership.
GEEfectoCuadrado* lenteAplicacion = nullptr;

bool HuecoValido(int slot) { return slot >= 0 && slot < NUM_HUECOS_VISTA; }

} // namespace

void SetLenteAplicacion(GEEfectoCuadrado* l) { lenteAplicacion = l; }
GEEfectoCuadrado* GetLenteAplicacion() { return lenteAplicacion; }

// ---- band ----

int GEObjetoBanda::Init(const Vec3 p[4], uint16_t c, int32_t m) {
    // InitPoligono turns ordenPorArea on when it succeeds, so the flag can only be cleared after
    // it returns.
    const int r = InitPoligono(p, 4, c, m);
    ordenPorArea = false;
    return r;
}

// Returns 0, or 1 for null points, a bad count or failed memory. The old polygon is released
// before the checks, so a failure leaves the object empty and out of use. The points are copied; p
// must not be this object's own puntos, which is freed first.
int GEObjetoBanda::InitPoligono(const Vec3* p, int32_t n, uint16_t c, int32_t m) {
    Libera();
    flags = 0;
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) extension[i] = rectPantalla[i] = GERectangulo{0, 0, 0, 0};
    if (!p || n < 3 || n > kMaxPuntos) return 1;
    puntos.reset(new (std::nothrow) Vec3[size_t(n)]);
    // One block of n points per slot, starting at slot * n: with four points, slot 1 owns indices
    // 4 to 7.
    proyectados.reset(new (std::nothrow) Vec3[size_t(n) * NUM_HUECOS_VISTA]);
    if (!puntos || !proyectados) {
        Libera();
        return 1;
    }
    std::copy(p, p + n, puntos.get());
    numPuntos = n;
    ordenPorArea = true;
    color = c;
    modoDibujo = m;
    tipo = kTipo;
    enUso = true;
    return 0;
}

void GEObjetoBanda::Libera() {
    puntos.reset();
    proyectados.reset();
    numPuntos = 0;
    enUso = false;
}

void GEObjetoBanda::PreparaVista(int slot, const VistaDibujo&, const Vec3* pos, uint32_t, const ZoomPar* z, int32_t) {
    if (!HuecoValido(slot)) return;
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    if (pos) posicion = *pos;
    // Width -1 means "prepared, not yet projected". Dibuja acts only on that value and overwrites
    // it, so a second Dibuja without a new PreparaVista does nothing.
    extension[slot].ancho = -1;
    flags |= FLAG_VISIBLE;
}

bool GEObjetoBanda::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t, int32_t) {
    if (!HuecoValido(slot) || !enUso || extension[slot].ancho != -1 || !vista.proyeccion) return false;
    const size_t n = size_t(numPuntos);
    Vec3 s[kMaxPuntos];
    for (size_t i = 0; i < n; i++) {
        Vec3 w{puntos[i].x + posicion.x, puntos[i].y + posicion.y, puntos[i].z + posicion.z};
        Vec2 q;
        vista.proyeccion->Proyecta(q, w);
        s[i] = Vec3{q.x, q.y, w.z};
    }
    // Seen from behind the order is reversed, so the filler always gets the same winding: a band by
    // its first edge, any other polygon by its signed area.
    bool enOrden = s[0].x > s[1].x;
    if (ordenPorArea) {
        float area = 0.0f;
        // Twice the signed area; only the sign matters. (0,0), (10,0), (10,10), (0,10) sums to
        // 200, so that order gets reversed, as does a zero area.
        for (size_t i = 0; i < n; i++) area += s[i].x * s[(i + 1) % n].y - s[(i + 1) % n].x * s[i].y;
        enOrden = area < 0.0f;
    }
    float x0 = s[0].x, y0 = s[0].y, x1 = s[0].x, y1 = s[0].y;
    for (size_t i = 0; i < n; i++) {
        proyectados[size_t(slot) * n + i] = enOrden ? s[i] : s[n - 1 - i];
        x0 = std::min(x0, s[i].x);
        y0 = std::min(y0, s[i].y);
        x1 = std::max(x1, s[i].x);
        y1 = std::max(y1, s[i].y);
    }
    // Rounded outwards so that the box holds every point: x from 2.3 to 7.1 gives x 2 and width 6.
    int32_t fx = RedondeaAbajo(x0), fy = RedondeaAbajo(y0);
    extension[slot] = GERectangulo{fx, fy, RedondeaArriba(x1) - fx, RedondeaArriba(y1) - fy};
    float k = zoomInverso != 0.0f ? 1.0f / zoomInverso : 1.0f;
    const GERectangulo& e = extension[slot];
    // Truncated toward zero, saturating.
    auto trunca = [k](int32_t v) {
        // With k 0.5, 5 becomes 2 and -5 becomes -2.
        float f = float(v) * k;
        return f < 0.0f ? RedondeaArriba(f) : RedondeaAbajo(f);
    };
    rectPantalla[slot] = GERectangulo{trunca(e.x), trunca(e.y), trunca(e.ancho), trunca(e.alto)};
    return false;
}

void GEObjetoBanda::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                  GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    // A negative width here means Dibuja has not projected the slot since PreparaVista, so its
    // points are stale.
    if (!HuecoValido(slot) || !enUso || !origen || extension[slot].ancho < 0) return;
    GEVerticeArea v[kMaxPuntos];
    int32_t n = 0;
    for (int32_t i = 0; i < numPuntos; i++) {
        const Vec3& p = proyectados[size_t(slot) * size_t(numPuntos) + size_t(i)];
        GEVerticeArea q{(p.x - origen->x) * Z, (p.y - origen->y) * Z};
        // Skips a point that falls on the last one kept, sparing the filler an edge without
        // length. Tested after scaling, so a small Z can merge points that were apart.
        if (n > 0 && std::fabs(q.x - v[n - 1].x) < 1.0f / 65536 && std::fabs(q.y - v[n - 1].y) < 1.0f / 65536) continue;
        v[n++] = q;
    }
    // Fewer than three distinct points enclose no area.
    if (n <= 2) return;
    // A mask that cannot be drawn counts as none: the polygon is then filled unmasked.
    GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
    if (m)
        area.FillPoligonoMascara(n, v, (float(extension[slot].x) - origen->x) * Z,
                                 (float(extension[slot].y) - origen->y) * Z, 1.0f, color, m, 0, ModoDibujo(modoDibujo),
                                 32);
    else
        area.FillPoligono(n, v, color, ModoDibujo(modoDibujo), 32);
}

// ---- lens ----

int GEObjetoLupa::Init(int32_t e) {
    Libera();
    eleccion = e;
    flags = 0;
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) extension[i] = rectPantalla[i] = GERectangulo{0, 0, 0, 0};
    tipo = kTipo;
    enUso = true;
    return 0;
}

void GEObjetoLupa::PreparaVista(int slot, const VistaDibujo& vista, const Vec3* pos, uint32_t, const ZoomPar* z,
                                int32_t) {
    if (!HuecoValido(slot)) return;
    // Width 0 is the lens's "nothing to show", set first so that the early return below leaves
    // DibujaMascara with nothing to do.
    extension[slot].ancho = 0;
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    if (pos) posicion = *pos;
    GEEfectoCuadrado* lente = GetLenteAplicacion();
    GEBitmapRLE16* im = eleccion == 0 && lente ? lente->GetBitmap() : nullptr;
    if (!im || !vista.proyeccion) {
        rectPantalla[slot] = extension[slot];
        return;
    }
    Vec2 s;
    vista.proyeccion->Proyecta(s, posicion);
    // Puts the bitmap's own reference point on the projected position: projected x 100 with puntoX
    // 16 gives a left edge of 84.
    extension[slot] = GERectangulo{RedondeaAbajo(s.x - float(im->puntoX)), RedondeaAbajo(s.y - float(im->puntoY)),
                                   im->ancho, im->alto};
    rectPantalla[slot] = extension[slot];
    flags |= FLAG_VISIBLE;
}

void GEObjetoLupa::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                 GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    if (!HuecoValido(slot) || !origen || extension[slot].ancho == 0 || eleccion != 0) return;
    GEEfectoCuadrado* lente = GetLenteAplicacion();
    // Looked up again because the application's lens may have been changed or cleared since
    // PreparaVista.
    GEBitmapRLE16* im = lente ? lente->GetBitmap() : nullptr;
    if (!im) return;
    // Adds the reference point back before scaling, so the zoom is taken about it: left edge 84,
    // puntoX 16, origin 20 and Z 2 give 160.
    float x = (float(im->puntoX) + float(extension[slot].x) - origen->x) * Z;
    float y = (float(im->puntoY) + float(extension[slot].y) - origen->y) * Z;
    // Must come before the draw below, which puts this same lens's bitmap over the area.
    lente->CapturaBitmap(area, RedondeaAbajo(x), RedondeaAbajo(y), false);
    GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
    area.DrawBitmapZoom(x, y, Z, im, 0, nullptr, DIBUJO_NORMAL, 32, m, 0, 1.0f);
}
