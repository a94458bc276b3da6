// Sprite effect objects and flat polygon objects.
#include "EngineGrafico/GEObjetoEfecto.h"

#include "EngineGrafico/GECajaPuntos.h"
#include "EngineGrafico/GEDescriptorSilueta.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Angles are unsigned 32-bit fractions of a turn: 2^31 units make 180 degrees, so 2^30 is a right
// angle and sums wrap at a full turn.
constexpr double kDosElevado31 = 2147483648.0;

// A zero width makes GetExtension and GetRectPantalla answer false until a view is prepared.
void LimpiaRects(GEObjetoEngine& o) {
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) o.extension[i] = o.rectPantalla[i] = GERectangulo{0, 0, 0, 0};
}

bool HuecoValido(int slot) { return slot >= 0 && slot < NUM_HUECOS_VISTA; }

// A mask that is null or not drawable counts as no mask.
GEElementoGrafico* MascaraActiva(GEElementoGrafico* m) { return m && m->EsDibujable() ? m : nullptr; }

// One decoded row of an 8-bit run-length image: values and classes (0 clear, 1 half, 2 solid).
bool DecodificaFila(const GEBitmap& im, int32_t fila, std::vector<uint8_t>& valor, std::vector<uint8_t>& clase) {
    valor.assign(size_t(im.ancho), 0);
    clase.assign(size_t(im.ancho), 0);
    int32_t o = im.GetOffsetFila(fila);
    // An offset equal to tamano passes here, but the first read below then fails for a row with
    // pixels.
    if (o < 0 || o > im.tamano) return false;
    int32_t pos = o, x = 0, estado = 0;
    while (x < im.ancho) {
        if (pos >= im.tamano) return false;
        int32_t c = im.datos[pos++];
        // A run that passes the row's end is cut to the pixels left, while pos still skips all of
        // its bytes.
        int32_t k = std::min(c, im.ancho - x);
        // The states cycle clear, half, solid, half. A clear run is only its count byte; the
        // others carry one value byte per pixel. The bytes 2, 0, 3, a, b, c give two clear pixels,
        // no half ones and three solid ones.
        if (estado != 0) {
            if (c > im.tamano - pos) return false;
            for (int32_t i = 0; i < k; i++) {
                valor[size_t(x + i)] = im.datos[pos + i];
                clase[size_t(x + i)] = estado == 2 ? 2 : 1;
            }
            pos += c;
        }
        x += k;
        estado = (estado + 1) & 3;
    }
    return true;
}

// Codes one row: runs of at most 255 cycling clear, half, solid, half.
void CodificaFila(const uint8_t* valor, const uint8_t* clase, int32_t n, std::vector<uint8_t>& out) {
    // Half appears twice in the cycle because it can come before or after a solid run.
    static const uint8_t kClaseEstado[4] = {0, 1, 2, 1};
    int32_t estado = 0, x = 0;
    while (x < n) {
        // k may be 0, which passes the turn to the next state. 300 clear pixels become 255, 0, 0,
        // 0, 45, since the cycle must come round to clear again. Each class matches some state, so
        // x moves on within four steps.
        int32_t k = 0;
        while (x + k < n && k < 255 && clase[x + k] == kClaseEstado[estado]) k++;
        out.push_back(uint8_t(k));
        if (estado != 0) out.insert(out.end(), valor + x, valor + x + k);
        x += k;
        estado = (estado + 1) & 3;
    }
}

} // namespace

// Works in two passes because the coded size is not known beforehand: every output row is sampled
// and coded into its own buffer, then the sum of the sizes sets the allocation and the rows are
// copied in one after the other.
std::unique_ptr<GEBitmapRLE> ReescalaRLE(const GEBitmap& im, float s) {
    // Written as a negated comparison so that a NaN scale is refused too.
    if (im.tipo != GEBitmap::TIPO_RLE || !im.datos || !(s > 0.0f)) return nullptr;
    int32_t w = int32_t(std::floor(float(im.ancho) * s)), h = int32_t(std::floor(float(im.alto) * s));
    if (w <= 0 || h <= 0) return nullptr;
    // Source pixels per output pixel in 16.16 fixed point: a scale of 0.5 gives 131072, so output
    // column 3 reads source column 6.
    int32_t paso = int32_t(std::floor(65536.0f / s));
    std::vector<std::vector<uint8_t>> filas(static_cast<size_t>(h));
    std::vector<uint8_t> v, c, vs(static_cast<size_t>(w)), cs(static_cast<size_t>(w));
    for (int32_t y = 0; y < h; y++) {
        // The 64-bit product avoids overflow on large images, and the clamp keeps the row inside
        // the source whatever the rounding.
        int32_t fy = std::min(int32_t((int64_t(y) * paso) >> 16), im.alto - 1);
        // One row that does not decode abandons the whole copy.
        if (!DecodificaFila(im, fy, v, c)) return nullptr;
        for (int32_t x = 0; x < w; x++) {
            int32_t fx = std::min(int32_t((int64_t(x) * paso) >> 16), im.ancho - 1);
            // Value and class are sampled from the same column, so a pixel keeps its transparency
            // along with its colour index.
            vs[size_t(x)] = v[size_t(fx)];
            cs[size_t(x)] = c[size_t(fx)];
        }
        CodificaFila(vs.data(), cs.data(), w, filas[size_t(y)]);
    }
    size_t total = 0;
    for (auto& f : filas) total += f.size();
    auto r = std::make_unique<GEBitmapRLE>();
    // The size limit keeps the total and every row offset within int32_t. A nonzero result from
    // Crea is a failure.
    if (total > size_t(INT32_MAX / 2) || r->Crea(w, h, int32_t(total))) return nullptr;
    // The block begins with one 32-bit offset per row, counted from datos.
    auto* tabla = reinterpret_cast<int32_t*>(r->bloque);
    size_t pos = 0;
    for (int32_t y = 0; y < h; y++) {
        int32_t o = int32_t(pos);
        std::memcpy(&tabla[y], &o, 4);
        if (!filas[size_t(y)].empty()) std::memcpy(r->datos + pos, filas[size_t(y)].data(), filas[size_t(y)].size());
        pos += filas[size_t(y)].size();
    }
    // The anchor shrinks or grows with the pixels, rounded down, so the copy still hangs from the
    // same point of the picture.
    r->puntoX = int32_t(std::floor(float(im.puntoX) * s));
    r->puntoY = int32_t(std::floor(float(im.puntoY) * s));
    r->paleta = im.paleta;
    return r;
}

// ---- sprite effect ----

int GEObjetoEfecto::Init() {
    // Drops the earlier image sources and returns to an unscaled, normally drawn sprite. zoom,
    // posicion, angulo and anguloConjunto are not reset here, so they keep their values from an
    // earlier use.
    Libera();
    flags = 0;
    LimpiaRects(*this);
    dx = dy = dz = 0.0f;
    imagen = nullptr;
    conjunto = nullptr;
    registro = nullptr;
    imagenesHueco = nullptr;
    numImagenesHueco = 0;
    std::fill(std::begin(cuadro), std::end(cuadro), 0);
    escala = 1.0f;
    modoDibujo = DIBUJO_NORMAL;
    nivel = 0;
    filaBase = 0;
    tipo = kTipo;
    enUso = true;
    return 0;
}

// The pointers are only forgotten, not deleted: the images, frame sets and records must be freed
// by whoever holds them. A second call does nothing.
void GEObjetoEfecto::Libera() {
    if (!enUso) return;
    imagen = nullptr;
    conjunto = nullptr;
    registro = nullptr;
    imagenesHueco = nullptr;
    numImagenesHueco = 0;
    enUso = false;
}

// A record with a single image gives null, and the callers then take the ordinary one-image path.
const GEListaBitmaps* GEObjetoEfecto::Capas() const {
    return registro && registro->n > 1 && registro->imagenes ? registro : nullptr;
}

// The sources rank per-slot images, angle frames, single image. A source that is set but has
// nothing for the slot gives null and does not fall through to the next one.
GEBitmap* GEObjetoEfecto::GetImagen(int slot) const {
    if (imagenesHueco) return HuecoValido(slot) && slot < numImagenesHueco ? imagenesHueco[slot] : nullptr;
    if (conjunto) {
        if (!HuecoValido(slot) || !conjunto->imagenes || cuadro[slot] < 0 || uint32_t(cuadro[slot]) >= conjunto->n)
            return nullptr;
        return conjunto->imagenes[cuadro[slot]];
    }
    return imagen;
}

void GEObjetoEfecto::PreparaVista(int slot, const VistaDibujo& vista, const Vec3* pos, uint32_t ang, const ZoomPar* z,
                                  int32_t) {
    if (!HuecoValido(slot)) return;
    GEBitmap* im = nullptr;
    // A frame record alone does not pass: one of these three sources must also supply an image, as
    // the box starts from it and DibujaMascara stops without it.
    if ((conjunto && conjunto->n > 0 && conjunto->imagenes) || imagen || imagenesHueco) {
        if (z) {
            zoom = z->zoom;
            zoomInverso = z->inverso;
        }
        angulo = ang;
        if (pos) posicion = *pos;
        if (!imagenesHueco && conjunto && conjunto->n > 0 && conjunto->imagenes) {
            // Unsigned wrap keeps the difference within one turn. With the view and the set at 0
            // and the object at 90 degrees, rel is 270 degrees; with 8 frames of 45 degrees that
            // picks frame 6.
            uint32_t rel = anguloConjunto + vista.giro - angulo; // wraps
            double grados = double(rel) * 180.0 / kDosElevado31;
            grados = std::fmod(grados, 360.0);
            if (grados < 0) grados += 360.0;
            // The final modulo keeps the index below n should the division round up to n.
            cuadro[slot] = int32_t(uint32_t(grados / (360.0 / double(conjunto->n))) % conjunto->n);
        }
        im = GetImagen(slot);
    }
    if (!im || im->ancho <= 0 || im->alto <= 0 || !vista.proyeccion) {
        // A zero width marks the slot as empty: the rectangle getters answer false and
        // DibujaMascara skips it, even if FLAG_VISIBLE remains from another slot.
        extension[slot].ancho = 0;
        rectPantalla[slot] = extension[slot];
        return;
    }
    float a = float(double(angulo) * 3.14159265358979 / kDosElevado31);
    float c = std::cos(a), s = std::sin(a);
    // The offset turns with the object about the vertical axis, while dz is added as it is. At 90
    // degrees, dx = 1 moves the sprite one unit along y.
    Vec3 p{posicion.x + dx * c - dy * s, posicion.y + dx * s + dy * c, posicion.z + dz};
    Vec2 sp;
    vista.proyeccion->Proyecta(sp, p);
    // The image's top left corner, placed so that its scaled anchor point falls on the projected
    // position.
    float x0 = sp.x - float(im->puntoX) * escala, y0 = sp.y - float(im->puntoY) * escala;
    float w = float(im->ancho) * escala, h = float(im->alto) * escala;
    // Kept for DibujaMascara, which places each image of a record from it.
    ancla[slot] = sp;
    // A frame record covers all its images.
    if (const GEListaBitmaps* l = Capas())
        for (int32_t k = 0; k < l->n; k++) {
            const GEBitmap* capa = l->imagenes[size_t(k)];
            if (!capa || capa->ancho <= 0 || capa->alto <= 0) continue;
            const float cx = sp.x - float(capa->puntoX) * escala, cy = sp.y - float(capa->puntoY) * escala;
            // The far edges are taken before x0 and y0 move, because w and h are measured from the
            // old corner. A box from 10 to 30 joined with one from 5 to 40 gives x0 = 5 and w =
            // 35.
            const float fx = std::max(x0 + w, cx + float(capa->ancho) * escala);
            const float fy = std::max(y0 + h, cy + float(capa->alto) * escala);
            x0 = std::min(x0, cx), y0 = std::min(y0, cy);
            w = fx - x0, h = fy - y0;
        }
    // The corner is rounded down to whole units, and DibujaMascara draws a single image from this
    // rounded corner.
    extension[slot] = GERectangulo{RedondeaAbajo(x0), RedondeaAbajo(y0), RedondeaArriba(w), RedondeaArriba(h)};
    // An inverse of 0 is replaced by 1 to avoid dividing by zero. An inverse of 0.5 doubles the
    // rectangle.
    float inv = zoomInverso != 0.0f ? zoomInverso : 1.0f;
    rectPantalla[slot] = GERectangulo{RedondeaAbajo(x0 / inv), RedondeaAbajo(y0 / inv), RedondeaArriba(w / inv),
                                      RedondeaArriba(h / inv)};
    flags |= FLAG_VISIBLE;
}

// Puts no pixels on the area: it only brings the silhouette up to date with the slot's image, and
// the sprite itself goes out in DibujaMascara.
bool GEObjetoEfecto::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t, int32_t) {
    if (silueta) silueta->Actualiza(vista.proyeccion, slot, GetImagen(slot), false);
    return true;
}

void GEObjetoEfecto::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                   GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    if (!HuecoValido(slot) || !origen) return;
    GEBitmap* im = GetImagen(slot);
    const GERectangulo& e = extension[slot];
    // A width of zero or less means PreparaVista found nothing to show in this slot.
    if (!im || e.ancho <= 0) return;
    if (const GEListaBitmaps* l = Capas()) {
        // Each image over the shared anchor, as the single image is placed over its own.
        for (int32_t k = 0; k < l->n; k++) {
            GEBitmap* c = l->imagenes[size_t(k)];
            if (!c || c->ancho <= 0 || c->alto <= 0) continue;
            // Each corner is rounded down by itself, as PreparaVista does for a single image, and
            // the anchor is added back below because DibujaImagen expects the anchor's position.
            const float ex = float(RedondeaAbajo(ancla[slot].x - float(c->puntoX) * escala));
            const float ey = float(RedondeaAbajo(ancla[slot].y - float(c->puntoY) * escala));
            DibujaImagen(area, c, (float(c->puntoX) * escala + ex - origen->x) * Z,
                         (float(c->puntoY) * escala + ey - origen->y) * Z, Z, mascara);
        }
        return;
    }
    // Example in x: a corner of 6.6 was stored as 6; with puntoX 4, escala 1, origin 2 and Z 2 the
    // anchor lands at (4 + 6 - 2) * 2 = 16.
    float sx = (float(im->puntoX) * escala + float(e.x) - origen->x) * Z;
    float sy = (float(im->puntoY) * escala + float(e.y) - origen->y) * Z;
    DibujaImagen(area, im, sx, sy, Z, mascara);
}

void GEObjetoEfecto::DibujaImagen(GEAreaDibujo& area, GEBitmap* im, float sx, float sy, float z,
                                  GEElementoGrafico* mascara) {
    // Owns the rescaled image until the draw below is over, since im then points into it.
    std::unique_ptr<GEBitmapRLE> copia;
    if (escala != 1.0f && im->tipo == GEBitmap::TIPO_RLE) {
        copia = ReescalaRLE(*im, escala);
        // Also reached when the scaled image would be empty: 3 pixels at 0.25 round down to none,
        // and nothing is drawn.
        if (!copia) return;
        im = copia.get();
    }
    // filaBase counts only while SetModo has set a nonzero mode.
    int32_t fila = nivel + (modo != 0 ? filaBase : 0);
    // The low four bits hold the drawing mode; the mask flags lie above them and must be cut off.
    ModoDibujo m = ModoDibujo(modoDibujo & 0xF);
    GEElementoGrafico* activa = MascaraActiva(mascara);
    bool conMascara = false;
    if (activa) {
        // Tested first, so SIN_MASCARA has no effect when both flags are set.
        if (modoDibujo & MASCARA_SI_CENTRO_OCULTO) {
            // Through the mask only when the sprite's centre is hidden.
            uint8_t b[3] = {};
            // Three columns around the centre are read: for a 20 x 10 image, columns 9 to 11 of
            // row 5. The lower bound serves images one pixel wide. A failed read counts as not
            // hidden, and the sprite is drawn without the mask.
            int32_t x0 = std::max(im->ancho / 2 - 1, 0);
            conMascara = activa->LeeFila(im->alto / 2, x0, 3, b, 0) == 0 && b[0] == 2 && b[1] == 2 && b[2] == 2;
        } else {
            conMascara = !(modoDibujo & SIN_MASCARA);
        }
    }
    if (conMascara)
        area.DrawBitmapZoom(sx, sy, z, im, fila, nullptr, m, 32, activa, 0, z);
    else
        area.DrawBitmapZoom(sx, sy, z, im, fila, nullptr, m, 32, nullptr, 0, 1.0f);
}

// ---- flat polygon ----

int GEObjetoPoligono::Init(const Vec3* p, uint32_t n, uint16_t c, int32_t m) {
    Libera();
    flags = 0;
    LimpiaRects(*this);
    // The limit of 32 matches the fixed vertex array in DibujaMascara. A refused polygon stays
    // released, with enUso false.
    if (!p || n == 0 || n > 32) return 1;
    puntos.reset(new (std::nothrow) Vec3[n]);
    // One run of n points per view slot, so the views do not overwrite each other's projection.
    proyectados.reset(new (std::nothrow) Vec3[size_t(n) * NUM_HUECOS_VISTA]);
    if (!puntos || !proyectados) {
        Libera();
        return 1;
    }
    std::copy(p, p + n, puntos.get());
    numPuntos = n;
    color = c;
    modoDibujo = m;
    tipo = kTipo;
    enUso = true;
    return 0;
}

void GEObjetoPoligono::Libera() {
    puntos.reset();
    proyectados.reset();
    numPuntos = 0;
    enUso = false;
}

void GEObjetoPoligono::PreparaVista(int slot, const VistaDibujo&, const Vec3* pos, uint32_t, const ZoomPar* z,
                                    int32_t) {
    if (!HuecoValido(slot)) return;
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    // The polygon is raised 5 units above the given position. Without a position the last one
    // stays.
    if (pos) posicion = Vec3{pos->x, pos->y, pos->z + 5.0f};
    // A width of -1 marks the slot as waiting for its projection, which Dibuja makes. Until then
    // the rectangle getters answer false.
    extension[slot].ancho = -1;
    rectPantalla[slot].ancho = -1;
    flags |= FLAG_VISIBLE;
}

bool GEObjetoPoligono::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t, int32_t) {
    // Projects once per PreparaVista: the mark is gone after the first call, and later calls leave
    // the points alone.
    if (!HuecoValido(slot) || !enUso || extension[slot].ancho != -1 || !vista.proyeccion) return false;
    GECajaPuntos caja;
    for (uint32_t i = 0; i < numPuntos; i++) {
        Vec3 w{puntos[i].x + posicion.x, puntos[i].y + posicion.y, puntos[i].z + posicion.z};
        Vec2 s;
        vista.proyeccion->Proyecta(s, w);
        proyectados[size_t(slot) * numPuntos + i] = Vec3{s.x, s.y, w.z};
        caja.Add(s);
    }
    extension[slot] = caja.GetRectangulo();
    rectPantalla[slot] = extension[slot];
    return false;
}

void GEObjetoPoligono::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                     GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    // A negative width means that Dibuja has not projected this slot since PreparaVista, so the
    // stored points would be out of date.
    if (!HuecoValido(slot) || !enUso || !origen || extension[slot].ancho < 0) return;
    GEVerticeArea v[32];
    int32_t n = 0;
    for (uint32_t i = 0; i < numPuntos; i++) {
        const Vec3& p = proyectados[size_t(slot) * numPuntos + i];
        GEVerticeArea q{(p.x - origen->x) * Z, (p.y - origen->y) * Z};
        // Points within 1/65536 of the one kept before add nothing.
        if (n > 0 && std::fabs(q.x - v[n - 1].x) < 1.0f / 65536 && std::fabs(q.y - v[n - 1].y) < 1.0f / 65536) continue;
        v[n++] = q;
    }
    // Fewer than three kept points enclose no area.
    if (n <= 2) return;
    GEElementoGrafico* m = MascaraActiva(mascara);
    // The mask's rows start at the polygon's rectangle, so that corner is passed too, in the same
    // scaled coordinates as the vertices.
    if (m)
        area.FillPoligonoMascara(n, v, (float(extension[slot].x) - origen->x) * Z,
                                 (float(extension[slot].y) - origen->y) * Z, Z, color, m, 0, ModoDibujo(modoDibujo),
                                 32);
    else
        area.FillPoligono(n, v, color, ModoDibujo(modoDibujo), 32);
}
