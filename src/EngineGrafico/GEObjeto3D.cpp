// Scene objects.
#include "EngineGrafico/GEObjeto3D.h"

#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "EngineGrafico/GEParteObjeto.h"
#include "utils/Memoria.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {
// Colours are RGB565: five bits of red at the top, six of green, five of blue.
constexpr uint16_t kAzul = 0x001F, kRojo = 0xF800, kVerde = 0x07E0;
// As a mask, 0x8410 keeps only the top bit of each channel, so a colour ANDed with it stays in its
// hue but darker: kRojo 0xF800 becomes 0x8000.
constexpr uint16_t kGris = 0x8410, kBlanco = 0xFFFF;

// A full turn is 2^32, so the signed reading gives radians from -pi up to just under pi:
// 0x40000000 is pi/2 and 0xC0000000 is -pi/2.
double Rad(uint32_t a) { return double(int32_t(a)) * (3.14159265358979323846 / 2147483648.0); }
// A slot indexes partes and estado and is also a shift count in visible and preparado, so it must
// pass here before any of those uses.
bool SlotValido(int slot) { return slot >= 0 && slot < NUM_HUECOS_VISTA; }
} // namespace

GEObjeto3D::~GEObjeto3D() { LiberaContenido(); }

// The object owns its children and its projected parts. Pointers and count are cleared after the
// deletes, so a second call deletes nothing twice.
void GEObjeto3D::LiberaContenido() {
    for (uint32_t i = 0; i < numObjetos; i++) delete objetos[i];
    FreeMemoria(objetos);
    objetos = nullptr;
    numObjetos = 0;
    for (GEParteObjeto*& p : partes) {
        delete p;
        p = nullptr;
    }
}

int GEObjeto3D::Reset() {
    // Contents are released only once an earlier Reset has set the flag; a first Reset leaves
    // objetos and partes as they were.
    if (flags & FLAG_INICIADO) LiberaContenido();
    flags = FLAG_INICIADO;
    sello = 0;
    posicionVolumen = posicion = Vec3{};
    for (int32_t& v : luz) v = 0;
    for (int32_t& v : datosDibujo) v = 0;
    for (uint32_t& v : lucesVista) v = 0;
    id = 0;
    reservado = 0;
    etiqueta = 0;
    modoA = modoB = 0;
    // No child has index -1, so none is skipped by the draw and prepare loops.
    excluido = -1;
    profundidadFija = 0;
    sesgo = 0;
    tipo = TIPO_NINGUNO;
    angulo = 0;
    volumen.Libera();
    visible = preparado = 0;
    colorTraza = 0xFFFF;
    for (int32_t& e : estado) e = ESTADO_REPOSO;
    activo = 0;
    reserva = 0;
    reservaByte = 0;
    desplazamientoOrg = Vec3{};
    poligonoSuelo = nullptr;
    escenario = -1;
    conRecorte = 0;
    zoomDibujo = 1.0f;
    sombreado = 0;
    enAgua = 0;
    return 0;
}

// The old children are deleted even when n is 0. On failure it returns 1 with an empty table,
// which the loops over numObjetos handle as an object without children.
int GEObjeto3D::SetNumObjetos(uint32_t n) {
    for (uint32_t i = 0; i < numObjetos; i++) delete objetos[i];
    FreeMemoria(objetos);
    objetos = nullptr;
    numObjetos = 0;
    if (n > 0) {
        // Keeps the byte count within 32 bits: with 4-byte pointers, 0x40000000 entries would
        // otherwise wrap to 0 bytes.
        if (n > UINT32_MAX / sizeof(GEObjetoEngine*)) return 1;
        objetos = static_cast<GEObjetoEngine**>(AllocMemoria(size_t(n) * sizeof(GEObjetoEngine*)));
        if (!objetos) return 1;
        for (uint32_t i = 0; i < n; i++) objetos[i] = nullptr;
        // The count is raised only after every entry is null, since the loops trust entries below
        // it to be null or a live child.
        numObjetos = n;
    }
    return 0;
}

// Takes ownership of o and deletes the child it replaces. With an index out of range nothing is
// stored and o stays with the caller.
void GEObjeto3D::SetObjeto(GEObjetoEngine* o, int i) {
    if (i < 0 || uint32_t(i) >= numObjetos) return;
    // Storing the same pointer again must not delete it.
    if (objetos[i] != o) delete objetos[i];
    objetos[i] = o;
}

// Hands ownership to the caller. The entry becomes null and the count stays, which is why the
// loops test each child for null.
GEObjetoEngine* GEObjeto3D::QuitaObjetoIndice(int i) {
    if (i < 0 || uint32_t(i) >= numObjetos) return nullptr;
    GEObjetoEngine* o = objetos[i];
    objetos[i] = nullptr;
    return o;
}

int GEObjeto3D::ProyectaEnVista(int slot, const VistaDibujo& vista, const GERectangulo& rect) {
    if (!SlotValido(slot)) return 1;
    // The part is created on the first projection into a slot and reused by later ones.
    if (!partes[slot]) {
        partes[slot] = new (std::nothrow) GEParteObjeto();
        if (!partes[slot]) return 1;
    }
    GEParteObjeto& p = *partes[slot];
    // A failed or empty projection returns before the visible bit is touched, so a bit set by an
    // earlier call stays set.
    if (volumen.Proyecta(p, vista, posicionVolumen, angulo, &rect) != 0 || p.IsVacia()) return 1;
    visible |= 1u << slot;
    return 0;
}

bool GEObjeto3D::GetRect(GERectangulo& out, int slot) {
    if (numObjetos == 0) {
        // Without children, out gets an inverted rectangle. With children but no extent among
        // them, out is left untouched, so the result must be tested before out is used.
        out = GERectangulo{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        return false;
    }
    bool alguno = false;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (uint32_t i = 0; i < numObjetos; i++) {
        GERectangulo r;
        if (!objetos[i] || !objetos[i]->GetExtension(r, slot)) continue;
        // Edges are summed in 64 bits because x + ancho can pass the int32 range.
        int64_t rx1 = int64_t(r.x) + r.ancho, ry1 = int64_t(r.y) + r.alto;
        if (!alguno) {
            x0 = r.x, y0 = r.y, x1 = rx1, y1 = ry1;
            alguno = true;
        } else {
            x0 = x0 < r.x ? x0 : r.x;
            y0 = y0 < r.y ? y0 : r.y;
            x1 = x1 > rx1 ? x1 : rx1;
            y1 = y1 > ry1 ? y1 : ry1;
        }
    }
    if (!alguno) return false;
    // The union can be wider than an int32 holds: from -2000000000 to 2000000000 the width is
    // clamped to 2147483647.
    auto Cabe = [](int64_t v) { return int32_t(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); };
    out = GERectangulo{Cabe(x0), Cabe(y0), Cabe(x1 - x0), Cabe(y1 - y0)};
    return true;
}

void GEObjeto3D::Prepara(int slot, const VistaDibujo& vista, const ZoomPar& zoom, int32_t s) {
    if (!SlotValido(slot)) return;
    // A new stamp voids the preparation of all slots at once; each is then prepared again on its
    // first call with that stamp.
    if (s != sello) {
        preparado = 0;
        sello = s;
    }
    // Stored before the early return, so the clip code's fallback scale is current even when the
    // slot is already prepared.
    zoomDibujo = zoom.zoom;
    if (preparado & (1u << slot)) return;
    // Gives 0 to 3: a non-zero etiqueta adds 2, a non-zero modoA adds 1, and modoB forces 0. With
    // etiqueta 5 and modoA 0 the mode is 2.
    int32_t modo = modoB ? 0 : 2 * (etiqueta != 0) + (modoA != 0);
    for (uint32_t i = 0; i < numObjetos; i++) {
        GEObjetoEngine* o = objetos[i];
        if (!o || int32_t(i) == excluido) continue;
        o->SetModo(modo);
        for (int k = 0; k < 3; k++) o->luz[k] = luz[k];
        ZoomPar propio{1, zoom.zoom, zoom.inverso};
        // The caller's zoom goes through as it is only when its flag is 0 and the slot is in
        // ESTADO_AVANZADO. Otherwise the child gets the same scale with the first field set to 1.
        const ZoomPar* z = (zoom.flag == 0 && estado[slot] == ESTADO_AVANZADO) ? &zoom : &propio;
        o->PreparaVista(slot, vista, &posicion, angulo, z, s);
    }
    preparado |= 1u << slot;
    if (estado[slot] == ESTADO_PEDIDO) estado[slot] = ESTADO_PREPARADO;
}

bool GEObjeto3D::AreaRecorte(const GEAreaDibujo& area, const VistaDibujo& vista, const Vec2& origen, GEAreaDibujo& sub,
                             Vec2& origenSub, Vec2 (&contorno)[4]) const {
    // The view's scale, as its background is drawn.
    const float zoom = vista.escala > 0.0f ? vista.escala : zoomDibujo;
    // Written as a negated comparison so that a NaN zoom is refused too.
    if (!vista.proyeccion || !(zoom > 0.0f)) return false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; i++) {
        Vec2 q;
        vista.proyeccion->Proyecta(q, recorte[i]);
        const float x = (q.x - origen.x) * zoom, y = (q.y - origen.y) * zoom;
        // A corner that is not finite would make the later conversion to int32 undefined.
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        contorno[i] = Vec2{x, y};
        x0 = i ? std::min(x0, x) : x, x1 = i ? std::max(x1, x) : x;
        y0 = i ? std::min(y0, y) : y, y1 = i ? std::max(y1, y) : y;
    }
    // The box in whole pixels, inside the area.
    const double ax0 = std::max<double>(std::floor(x0), 0.0), ay0 = std::max<double>(std::floor(y0), 0.0);
    // Rounding outwards keeps partly covered pixels: x from 10.3 to 20.6 gives columns 10 to 20,
    // width 11.
    const double ax1 = std::min<double>(std::ceil(x1), area.ancho), ay1 = std::min<double>(std::ceil(y1), area.alto);
    if (ax1 <= ax0 || ay1 <= ay0) return false;
    const GERectangulo r{int32_t(ax0), int32_t(ay0), int32_t(ax1 - ax0), int32_t(ay1 - ay0)};
    sub.InitSubArea(area, r);
    // The origin moves by the box's corner in scene units, so drawing lands on the same pixels as
    // in the full area: with zoom 2 and r.x 30 it moves by 15.
    origenSub = Vec2{origen.x + float(r.x) / zoom, origen.y + float(r.y) / zoom};
    for (Vec2& c : contorno) c = Vec2{c.x - float(r.x), c.y - float(r.y)};
    return true;
}

namespace {

// The span of the outline across the row whose centre is at height y: [desde, hasta); false when
// the row misses it.
bool TramoFila(const Vec2 (&c)[4], float y, float& desde, float& hasta) {
    bool corta = false;
    for (int i = 0; i < 4; i++) {
        const Vec2& a = c[i];
        const Vec2& b = c[(i + 1) % 4];
        // An edge counts only when its ends lie on different sides of y, with an end exactly at y
        // taken as above. Horizontal edges are therefore skipped and the division below never has
        // a zero divisor.
        if ((a.y <= y) == (b.y <= y)) continue;
        const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        // Only the outermost crossings are kept, so a notch in a concave outline counts as inside.
        desde = corta ? std::min(desde, x) : x;
        hasta = corta ? std::max(hasta, x) : x;
        corta = true;
    }
    return corta;
}

} // namespace

bool GEObjeto3D::GuardaFondoRecorte(const GEAreaDibujo& sub) {
    GESuperficie* s = sub.superficie;
    if (!s || s->GetBytesPorPixel() != 2 || sub.ancho <= 0 || sub.alto <= 0) return false;
    GEDatosSuperficie* d = nullptr;
    // The lock data can be set even when the lock is not usable, and is then given back before
    // leaving.
    if (s->Lock(d) != 0 || !d || !d->pixels) {
        if (d) s->Unlock(d);
        return false;
    }
    const size_t ancho = size_t(sub.ancho);
    // The copy is packed, without the surface's pitch; its size is what RestauraFueraDelContorno
    // checks before using it.
    fondoRecorte.resize(ancho * size_t(sub.alto));
    for (int32_t f = 0; f < sub.alto; f++)
        std::memcpy(&fondoRecorte[size_t(f) * ancho], d->pixels + int64_t(sub.y + f) * d->pitch + int64_t(sub.x) * 2,
                    ancho * 2);
    s->Unlock(d);
    return true;
}

void GEObjeto3D::RestauraFueraDelContorno(const GEAreaDibujo& sub, const Vec2 (&contorno)[4]) {
    GESuperficie* s = sub.superficie;
    const size_t ancho = size_t(sub.ancho);
    // A saved copy of another size would be read with the wrong row length, so nothing is restored
    // from it.
    if (!s || fondoRecorte.size() != ancho * size_t(sub.alto)) return;
    GEDatosSuperficie* d = nullptr;
    if (s->Lock(d) != 0 || !d || !d->pixels) {
        if (d) s->Unlock(d);
        return;
    }
    for (int32_t f = 0; f < sub.alto; f++) {
        uint8_t* fila = d->pixels + int64_t(sub.y + f) * d->pitch + int64_t(sub.x) * 2;
        const uint16_t* guardada = &fondoRecorte[size_t(f) * ancho];
        // A pixel is kept when its centre lies inside the outline.
        float desde = 0, hasta = 0;
        // With both at the full width, a row that misses the outline is restored whole by the
        // first copy, and the second copies nothing.
        int32_t c0 = sub.ancho, c1 = sub.ancho;
        if (TramoFila(contorno, float(f) + 0.5f, desde, hasta)) {
            // Column c has its centre at c + 0.5. For a span from 2.5 to 6.5, c0 is 2 and c1 is 6,
            // so columns 2 to 5 keep the new drawing. Clamping comes before the conversion, as the
            // outline may reach far outside the area.
            c0 = int32_t(std::clamp(std::ceil(desde - 0.5f), 0.0f, float(sub.ancho)));
            c1 = std::max(c0, int32_t(std::clamp(std::ceil(hasta - 0.5f), 0.0f, float(sub.ancho))));
        }
        std::memcpy(fila, guardada, size_t(c0) * 2);
        std::memcpy(fila + size_t(c1) * 2, guardada + c1, (ancho - size_t(c1)) * 2);
    }
    s->Unlock(d);
}

void GEObjeto3D::Dibuja(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen, int32_t a,
                        int32_t otraEscena) {
    if (!SlotValido(slot)) return;
    // Cleared before the clip test, so an object clipped away entirely ends up as not drawn.
    flags &= ~uint32_t(FLAG_DIBUJADO);
    GEAreaDibujo sub;
    Vec2 origenSub;
    Vec2 contorno[4];
    if (conRecorte) {
        if (!AreaRecorte(area, vista, origen, sub, origenSub, contorno)) return;
        // The background must be saved before the children draw over it. They draw into the whole
        // box, and the pixels outside the outline are then put back.
        const bool guardado = GuardaFondoRecorte(sub);
        DibujaEn(sub, slot, vista, origenSub, a, otraEscena);
        if (guardado) RestauraFueraDelContorno(sub, contorno);
        return;
    }
    DibujaEn(area, slot, vista, origen, a, otraEscena);
}

void GEObjeto3D::DibujaEn(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen, int32_t a,
                          int32_t otraEscena) {
    bool completo = estado[slot] == ESTADO_AVANZADO || (estado[slot] == ESTADO_REPOSO && activo);
    // The low byte of a is replaced by the complete flag: 0x1234 becomes 0x1201 or 0x1200. The
    // children's Dibuja still receives a itself.
    int32_t flagsDibujo = int32_t((uint32_t(a) & ~0xFFu) | (completo ? 1u : 0u));
    for (uint32_t i = 0; i < numObjetos; i++) {
        GEObjetoEngine* o = objetos[i];
        if (!o || int32_t(i) == excluido) continue;
        for (int k = 0; k < 4; k++) o->datosDibujo[k] = datosDibujo[k];
        o->id = id;
        o->SetFlagsDibujo(flagsDibujo);
        // One child reporting a draw is enough to set the flag.
        if (o->Dibuja(area, slot, vista, &origen, a, otraEscena)) flags |= FLAG_DIBUJADO;
    }
}

// Follows the same save, draw and restore path as Dibuja, but leaves FLAG_DIBUJADO alone.
void GEObjeto3D::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen,
                               GEElementoGrafico* mascara) {
    if (!SlotValido(slot)) return;
    GEAreaDibujo sub;
    Vec2 origenSub;
    Vec2 contorno[4];
    if (conRecorte) {
        if (!AreaRecorte(area, vista, origen, sub, origenSub, contorno)) return;
        const bool guardado = GuardaFondoRecorte(sub);
        DibujaMascaraEn(sub, slot, vista, origenSub, mascara);
        if (guardado) RestauraFueraDelContorno(sub, contorno);
        return;
    }
    DibujaMascaraEn(area, slot, vista, origen, mascara);
}

void GEObjeto3D::DibujaMascaraEn(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2& origen,
                                 GEElementoGrafico* mascara) {
    for (uint32_t i = 0; i < numObjetos; i++) {
        GEObjetoEngine* o = objetos[i];
        GERectangulo r;
        if (!o || int32_t(i) == excluido || !o->GetRectPantalla(r, slot)) continue;
        if (mascara) {
            // The crop is given by its edges, not its size, and the far edges are summed in 64
            // bits and capped at INT32_MAX.
            GERectElemento e{r.x, r.y, int32_t(std::min<int64_t>(int64_t(r.x) + r.ancho, INT32_MAX)),
                             int32_t(std::min<int64_t>(int64_t(r.y) + r.alto, INT32_MAX))};
            // Each child gets its own crop of the mask, released as soon as that child has drawn.
            GEElementoGrafico* h = mascara->CreaRecorte(e, 0);
            o->DibujaMascara(area, slot, vista, &origen, h);
            mascara->LiberaRecorte(h);
        } else {
            o->DibujaMascara(area, slot, vista, &origen, nullptr);
        }
    }
}

// Reaches the excluded child as well, unlike preparing and drawing.
void GEObjeto3D::Avanza() {
    for (uint32_t i = 0; i < numObjetos; i++)
        if (objetos[i]) objetos[i]->Avanza();
}

void GEObjeto3D::Retrocede() {
    for (uint32_t i = 0; i < numObjetos; i++)
        if (objetos[i]) objetos[i]->Retrocede();
}

void GEObjeto3D::Reinicia() {
    for (uint32_t i = 0; i < numObjetos; i++)
        if (objetos[i]) objetos[i]->Reinicia();
}

void GEObjeto3D::Inicia(int32_t a, int32_t b) {
    // The first child that returns false ends the loop and later ones are not started, yet activo
    // is set regardless.
    for (uint32_t i = 0; i < numObjetos; i++)
        if (objetos[i] && !objetos[i]->Inicia(a, b)) break;
    activo = 1;
}

void GEObjeto3D::Inicia2(int32_t a, int32_t b) {
    for (uint32_t i = 0; i < numObjetos; i++)
        if (objetos[i] && !objetos[i]->Inicia2(a, b)) break;
    activo = 1;
}

void GEObjeto3D::ActualizaObjetos() {
    // Stops at the first child that returns false; activo is cleared either way, which also ends
    // complete drawing for slots in ESTADO_REPOSO.
    for (uint32_t i = 0; i < numObjetos; i++)
        if (objetos[i] && !objetos[i]->Actualiza()) break;
    activo = 0;
}

uint16_t GEObjeto3D::GetColorEstado(int slot) const {
    if (!SlotValido(slot)) return kBlanco;
    switch (estado[slot]) {
        case ESTADO_PEDIDO:
        case ESTADO_PREPARADO: return kRojo;
        case ESTADO_AVANZADO: return kVerde;
        // activo shows only in the states not listed above: blue when set, white otherwise.
        default: return activo ? kAzul : kBlanco;
    }
}

void GEObjeto3D::DibujaTraza(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec3& origenZoom) {
    if (!vista.proyeccion) return;
    const GEProyeccion& p = *vista.proyeccion;
    // origenZoom carries the view origin in x and y and the scale in z.
    float zoom = origenZoom.z;
    auto Pantalla = [&](const Vec3& v) {
        Vec2 s;
        p.Proyecta(s, v);
        return Point{RedondeaAbajo((s.x - origenZoom.x) * zoom), RedondeaAbajo((s.y - origenZoom.y) * zoom)};
    };
    uint16_t estadoColor = GetColorEstado(slot);
    Point c = Pantalla(posicion);
    int32_t m = RedondeaAbajo(5.0f * zoom);
    area.DrawLinea(c.x - m, c.y, c.x + m + 1, c.y, colorTraza, DIBUJO_NORMAL);
    area.DrawLinea(c.x, c.y - m, c.x, c.y + m + 1, colorTraza, DIBUJO_NORMAL);

    double inc = Rad(vista.inclinacion);
    float alto = volumen.GetTipo() == GEVolumenObjeto::TIPO_CILINDRO ? volumen.altura : volumen.GetAlturaEn(0.0f, 0.0f);
    Point b = Pantalla(posicionVolumen);
    // The height is foreshortened by the view's inclination: a height of 100 at 60 degrees and
    // zoom 2 gives a line of about 100 pixels.
    int32_t largo = RedondeaAbajo(alto * float(std::cos(inc)) * zoom);
    area.DrawLinea(b.x, b.y, b.x, b.y - largo, uint16_t(estadoColor & kGris), DIBUJO_NORMAL);
    // Taken relative to the view's turn, so the heading line rotates with the view. At 0 it runs
    // to the right, 20 units long before scaling.
    double dir = Rad(angulo - vista.giro);
    int32_t dx = RedondeaAbajo(float(20.0 * std::cos(dir)) * zoom);
    int32_t dy = RedondeaAbajo(float(20.0 * std::sin(dir)) * zoom);
    area.DrawLinea(b.x, b.y, b.x + dx, b.y + dy, uint16_t(estadoColor & kBlanco), DIBUJO_NORMAL);
    volumen.DibujaTraza(area, vista, posicionVolumen, angulo, origenZoom, estadoColor);
}
