// Scene decals: sprites and footprints, their glyphs, the shared footprint palette and the countdown.
#include "EngineGrafico/GEFondoObjetos.h"

#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Keeps short-lived decals in two lists whose first entries, up to the count, are live; objects
// past the count stay allocated for reuse. For each view slot, Coloca fixes the screen rectangle,
// Construye then builds an 8-bit picture and clips it at that rectangle, and Dibuja paints it, so
// they must run in that order. Fading happens at drawing time, by choosing a palette row from the
// remaining lifetime, so a built picture serves until its slot is released. Footprints take their
// shapes from a glyph table built once and their colours from one palette counted across all
// holders.
constexpr int32_t kMaxFilaMascara = 4096;

// The three stored 8 x 8 patterns, hot spot (3, 4).
constexpr uint8_t kPatrones[3][8][8] = {
    {{0}, {0}, {0}, {0, 0, 1, 2, 2, 1, 0, 0}, {0, 0, 1, 2, 2, 1, 0, 0}, {0}, {0}, {0}},
    {{0}, {0}, {0}, {0, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 2, 2, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 0, 0}, {0}, {0}},
    {{0},
     {0},
     {0, 0, 0, 0, 1, 1, 0, 0},
     {0, 0, 0, 1, 2, 1, 0, 0},
     {0, 0, 1, 2, 1, 0, 0, 0},
     {0, 0, 1, 1, 0, 0, 0, 0},
     {0},
     {0}},
};

// How glyph k takes its pixel (r, c) and hot spot from its base pattern.
enum Giro { DIAG_INV, ESPEJO_COL_FILA, ESPEJO_FILA_COL, ESPEJO_H, MEDIA_VUELTA, DIAG, ESPEJO_V };

// Goes backwards, from a pixel (r, c) of the turned glyph to the base pixel (rb, cb) it copies, so
// each target pixel is filled exactly once. With ESPEJO_COL_FILA, target (2, 4) reads base (3, 2).
void Base(int32_t giro, int32_t r, int32_t c, int32_t& rb, int32_t& cb) {
    switch (giro) {
        case DIAG_INV: rb = 7 - c, cb = 7 - r; break;
        case ESPEJO_COL_FILA: rb = 7 - c, cb = r; break;
        case ESPEJO_FILA_COL: rb = c, cb = 7 - r; break;
        case ESPEJO_H: rb = r, cb = 7 - c; break;
        case MEDIA_VUELTA: rb = 7 - r, cb = 7 - c; break;
        case DIAG: rb = c, cb = r; break;
        default: rb = 7 - r, cb = c; break;
    }
}

// Goes forwards, from the base hot spot to its place in the turned glyph, with x as column and y
// as row. It is therefore the inverse of Base, and the two quarter turns have different formulas
// here; a change to one switch needs the matching change in the other. With ESPEJO_COL_FILA, (3,
// 4) becomes (3, 3).
void PuntoBase(int32_t giro, int32_t hx, int32_t hy, int32_t& x, int32_t& y) {
    switch (giro) {
        case DIAG_INV: x = 7 - hy, y = 7 - hx; break;
        case ESPEJO_COL_FILA: x = 7 - hy, y = hx; break;
        case ESPEJO_FILA_COL: x = hy, y = 7 - hx; break;
        case ESPEJO_H: x = 7 - hx, y = hy; break;
        case MEDIA_VUELTA: x = 7 - hx, y = 7 - hy; break;
        case DIAG: x = hy, y = hx; break;
        default: x = hx, y = 7 - hy; break;
    }
}

// Indexed by glyph number. The first three are stored patterns used as they are, so their -1 never
// reaches Base or PuntoBase.
constexpr int32_t kGiros[16] = {
    -1,           -1,           -1,           DIAG_INV, ESPEJO_COL_FILA, ESPEJO_FILA_COL, ESPEJO_COL_FILA, ESPEJO_H,
    MEDIA_VUELTA, MEDIA_VUELTA, MEDIA_VUELTA, DIAG,     ESPEJO_FILA_COL, ESPEJO_COL_FILA, ESPEJO_FILA_COL, ESPEJO_V};

GlifoHuella g_glifos[16];
bool g_glifosHechos = false;

void ConstruyeGlifos() {
    for (int32_t k = 0; k < 16; k++) {
        uint8_t p[8][8] = {};
        int32_t hx = 3, hy = 4;
        if (k < 3) {
            std::memcpy(p, kPatrones[k], sizeof(p));
        } else {
            // Odd glyphs come from pattern 1, multiples of 4 from pattern 0 and the other even
            // ones from pattern 2: glyph 7 uses 1, glyph 12 uses 0 and glyph 6 uses 2.
            int32_t b = (k & 1) ? 1 : (k % 4 == 0 ? 0 : 2);
            for (int32_t r = 0; r < 8; r++)
                for (int32_t c = 0; c < 8; c++) {
                    int32_t rb = 0, cb = 0;
                    Base(kGiros[k], r, c, rb, cb);
                    p[r][c] = kPatrones[b][rb][cb];
                }
            PuntoBase(kGiros[k], 3, 4, hx, hy);
        }
        // The bounds start inside out so that the first set pixel fixes all four. Glyph 0 has
        // pixels in rows 3 to 4 and columns 2 to 5, which gives 4 x 2 with its hot spot moved from
        // (3, 4) to (1, 1).
        int32_t x0 = 8, y0 = 8, x1 = -1, y1 = -1;
        for (int32_t r = 0; r < 8; r++)
            for (int32_t c = 0; c < 8; c++)
                if (p[r][c]) {
                    x0 = std::min(x0, c), x1 = std::max(x1, c), y0 = std::min(y0, r), y1 = std::max(y1, r);
                }
        GlifoHuella& g = g_glifos[k];
        g.ancho = x1 - x0 + 1;
        g.alto = y1 - y0 + 1;
        g.puntoX = hx - x0;
        g.puntoY = hy - y0;
        g.pixeles.clear();
        for (int32_t r = y0; r <= y1; r++)
            for (int32_t c = x0; c <= x1; c++) g.pixeles.push_back(p[r][c]);
    }
    g_glifosHechos = true;
}

// Shared by every initialised holder; g_usosPaleta counts them and the last one to leave destroys
// it.
std::unique_ptr<GEPaleta> g_paletaHuellas;
int32_t g_usosPaleta = 0;

int CreaPaletaHuellas() {
    if (g_paletaHuellas) return 0;
    auto p = std::unique_ptr<GEPaleta>(new (std::nothrow) GEPaleta());
    if (!p || p->Crea(17, 16) != 0) return 1;
    for (int32_t i = 0; i < 16; i++) {
        // Brightness grows linearly with the row: a / 16 goes from 6 in row 0 to 98 in row 15, and
        // b / 16 from 9 to 146. Entries 1 to 8 are four pairs, full and half brightness, then the
        // same two with the third component halved. A footprint class of 0, 2, 4 or 6 selects the
        // pair.
        int32_t a = 98 * (i + 1), b = 146 * (i + 1);
        const int32_t c[9][3] = {{0, 0, 0},
                                 {a / 16, a / 16, a / 16},
                                 {b / 16, b / 16, b / 16},
                                 {a / 32, a / 32, a / 32},
                                 {b / 32, b / 32, b / 32},
                                 {a / 16, a / 16, a / 32},
                                 {b / 16, b / 16, b / 32},
                                 {a / 32, a / 32, a / 64},
                                 {b / 32, b / 32, b / 64}};
        // The same colour table is rewritten for each row, so CalculaFila has to run before the
        // next turn of the loop. Entries 9 to 16 stay zero.
        std::memset(p->rgb, 0, 17 * 3);
        for (int32_t e = 0; e < 9; e++)
            for (int32_t k = 0; k < 3; k++) p->rgb[e * 3 + k] = uint8_t(c[e][k]);
        p->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, i);
    }
    // The rows are fixed: no filter recomputes them.
    p->filtro = nullptr;
    g_paletaHuellas = std::move(p);
    return 0;
}

} // namespace

const GlifoHuella* GetGlifosHuella() {
    if (!g_glifosHechos) ConstruyeGlifos();
    return g_glifos;
}

// Angles use the full 32-bit range as one turn, so the unsigned subtraction wraps correctly. The
// result is cut to whole degrees, and the offset of 11 centres glyph 0 on zero: -11 to 11 degrees
// all give 0. Equal angles give d = INT32_MIN, a = 180, e = -169 + 360 = 191 and glyph 8.
int32_t DireccionHuella(uint32_t angulo, uint32_t giroVista) {
    int32_t d = int32_t(angulo - giroVista - 0x80000000u);
    double a = std::trunc(-double(d) * 180.0 / 2147483648.0);
    double e = 11.0 - a;
    if (e < 0.0) e += 360.0;
    return std::clamp(int32_t(e / 22.5), 0, 15);
}

GEPaleta* GetPaletaHuellas() { return g_paletaHuellas.get(); }

// ---- decals ----

int GEObjetoFondo::Init(GEFondoObjetos* d, const Vec3& p, uint32_t v, int32_t vd) {
    LiberaPartes();
    dueno = d;
    pos = p;
    valor = v;
    vida = vd;
    return 0;
}

void GEObjetoFondo::LiberaParte(int h) {
    if (h < 0 || h >= kHuecos) return;
    partes[h].existe = false;
    partes[h].imagen.reset();
}

void GEObjetoFondo::LiberaPartes() {
    for (int h = 0; h < kHuecos; h++) LiberaParte(h);
}

// A decal that never expires shows the last row. Otherwise the 200 last ticks are spread over the
// rows: with 16 rows a step is 12 ticks, so a lifetime of 100 gives row 8, and 180 or more stays
// at row 15. The step is kept at 1 or more so that over 200 rows cannot cause a division by zero.
int32_t GEObjetoFondo::FilaPaleta(int32_t filas) const {
    if (filas <= 0) return 0;
    if (vida < 0) return filas - 1;
    int32_t paso = std::max(1, 200 / filas);
    return std::min(vida / paso, filas - 1);
}

void GEObjetoFondo::Dibuja(int h, GEAreaDibujo& area, const Vec2& origen, float zoom) {
    if (h < 0 || h >= kHuecos || !partes[h].existe || !partes[h].imagen) return;
    GEBitmapPlano* im = partes[h].imagen.get();
    int32_t filas = im->paleta ? im->paleta->numFilas : 1;
    area.DrawBitmapZoom((float(partes[h].rect.x) - origen.x) * zoom, (float(partes[h].rect.y) - origen.y) * zoom, zoom,
                        im, FilaPaleta(filas), nullptr, ModoDibujo(2), 32);
}

// Edits the slot's own picture, reading the masks at the rectangle Coloca left. Covered pixels
// become transparent and edge pixels take colour 1, but pixels already 0 stay 0, so clipping never
// widens the shape. Without masks, or with a picture wider than the row buffer, it succeeds and
// leaves the picture whole.
bool GEObjetoFondo::Recorta(int h, GEMascarasFila* mascaras) {
    GEBitmapPlano* im = partes[h].imagen.get();
    if (!mascaras || !im || im->ancho > kMaxFilaMascara) return true;
    uint8_t fila[kMaxFilaMascara];
    for (int32_t y = 0; y < im->alto; y++) {
        std::memset(fila, 0, size_t(im->ancho));
        if (!mascaras->LlenaFila(partes[h].rect.y + y, partes[h].rect.x, im->ancho, fila)) continue;
        uint8_t* px = im->GetFila(y);
        for (int32_t x = 0; x < im->ancho; x++) {
            if (!px[x]) continue;
            if (fila[x] == 2)
                px[x] = 0;
            else if (fila[x] == 1)
                px[x] = 1;
        }
    }
    return true;
}

// Only the pointer is kept and nothing here deletes it, so the bitmap must outlive the decal's use
// of it.
int GESpriteFondo::InitConDatos(GEFondoObjetos* d, const Vec3& p, GEBitmap* im, int32_t v) {
    int r = Init(d, p, 0, v);
    imagen = im;
    return r;
}

void GESpriteFondo::Coloca(int h, const GEProyeccion& p, uint32_t) {
    if (h < 0 || h >= kHuecos || !imagen) return;
    Point s;
    p.ProyectaEntero(s, pos);
    partes[h].rect = GERectangulo{s.x - imagen->puntoX, s.y - imagen->puntoY, imagen->ancho, imagen->alto};
    partes[h].existe = true;
}

// Copies the source because Recorta writes into the pixels, and other slots and decals may share
// that bitmap. Only one-byte pixels are accepted. The slot receives the new picture after the copy
// is complete, so a failure before that keeps the old one.
bool GESpriteFondo::Construye(int h, GEMascarasFila* mascaras) {
    if (h < 0 || h >= kHuecos || !imagen || imagen->GetBytesPixel() != 1) return false;
    auto im = std::unique_ptr<GEBitmapPlano>(new (std::nothrow) GEBitmapPlano());
    if (!im || im->Crea(imagen->ancho, imagen->alto, 8) != 0) return false;
    im->paleta = imagen->paleta;
    const bool plana = dynamic_cast<GEBitmapPlano*>(imagen) != nullptr;
    for (int32_t y = 0; y < imagen->alto; y++) {
        if (plana)
            std::memcpy(im->GetFila(y), imagen->GetDatosFila(y), size_t(imagen->ancho));
        else
            imagen->LeeFila(im->GetFila(y), y, 0, imagen->ancho);
    }
    partes[h].imagen = std::move(im);
    return Recorta(h, mascaras);
}

int GEHuellaFondo::InitConValor(GEFondoObjetos* d, const Vec3& p, uint32_t angulo, int32_t c, int32_t v) {
    GetGlifosHuella();
    int r = Init(d, p, angulo, v);
    clase = c;
    return r;
}

void GEHuellaFondo::Coloca(int h, const GEProyeccion& p, uint32_t giroVista) {
    if (h < 0 || h >= kHuecos) return;
    const GlifoHuella& g = GetGlifosHuella()[DireccionHuella(valor, giroVista)];
    // Kept per slot so that Construye draws the same glyph the rectangle was sized for, since each
    // view may see another direction.
    direccion[h] = DireccionHuella(valor, giroVista);
    Point s;
    p.ProyectaEntero(s, pos);
    partes[h].rect = GERectangulo{s.x - g.puntoX, s.y - g.puntoY, g.ancho, g.alto};
    partes[h].existe = true;
}

void GEHuellaFondo::DibujaGlifo(int32_t d, uint8_t* destino, int32_t pitch) const {
    const GlifoHuella& g = GetGlifosHuella()[std::clamp(d, 0, 15)];
    for (int32_t y = 0; y < g.alto; y++)
        for (int32_t x = 0; x < g.ancho; x++) {
            uint8_t v = g.pixeles[size_t(y * g.ancho + x)];
            // Glyph values 1 and 2 are shifted to the class's colour pair, so class 4 gives 5 and
            // 6; 0 stays transparent.
            destino[y * pitch + x] = v ? uint8_t(clase + v) : 0;
        }
}

bool GEHuellaFondo::Construye(int h, GEMascarasFila* mascaras) {
    if (h < 0 || h >= kHuecos) return false;
    const GlifoHuella& g = GetGlifosHuella()[direccion[h]];
    auto im = std::unique_ptr<GEBitmapPlano>(new (std::nothrow) GEBitmapPlano());
    if (!im || im->Crea(g.ancho, g.alto, 8) != 0) return false;
    im->paleta = GetPaletaHuellas();
    int32_t pitch = g.alto > 1 ? im->GetOffsetFila(1) - im->GetOffsetFila(0) : g.ancho;
    DibujaGlifo(direccion[h], im->GetFila(0), pitch);
    partes[h].imagen = std::move(im);
    return Recorta(h, mascaras);
}

// ---- the holder ----

int GEFondoObjetos::Init() {
    // Returning this holder's own use first keeps a repeated Init from being counted twice.
    Libera();
    if (CreaPaletaHuellas() != 0) return 1;
    g_usosPaleta++;
    usaPaleta = true;
    iniciado = true;
    return 0;
}

void GEFondoObjetos::Libera() {
    // The decals go before the palette because footprint pictures point to it.
    huellas.clear();
    sprites.clear();
    numHuellas = numSprites = 0;
    if (usaPaleta && --g_usosPaleta == 0) g_paletaHuellas.reset();
    usaPaleta = false;
    iniciado = false;
}

// Returns an object whose old contents may remain, so the caller must initialise it. Below the
// limit it takes the first entry past the count, growing the list by 10 when needed; at the limit
// it evicts a live decal. Null means no memory.
template <class T> T* GEFondoObjetos::Hueco(std::vector<std::unique_ptr<T>>& v, int32_t& cuenta, int32_t limite) {
    size_t i = 0;
    bool nuevo = false;
    if (cuenta >= limite) {
        // The smallest lifetime as unsigned: decals that never expire go last.
        for (size_t k = 1; k < size_t(cuenta); k++)
            if (uint32_t(v[k]->vida) < uint32_t(v[i]->vida)) i = k;
        v[i]->LiberaPartes();
    } else {
        i = size_t(cuenta);
        if (v.size() <= i) {
            try {
                v.resize(v.size() + 10);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
        cuenta++;
        nuevo = true;
    }
    if (!v[i]) v[i].reset(new (std::nothrow) T());
    // Gives the count back, since live entries must never be null: the loops over them dereference
    // without checking.
    if (!v[i] && nuevo) cuenta--;
    return v[i].get();
}

void GEFondoObjetos::AddSprite(const Vec3& p, GEBitmap* imagen, int32_t vida) {
    if (GESpriteFondo* s = Hueco(sprites, numSprites, kMaxSprites)) s->InitConDatos(this, p, imagen, vida);
}

int GEFondoObjetos::AddPunto(const Vec3& p, uint32_t angulo, int32_t clase, int32_t vida) {
    GEHuellaFondo* h = Hueco(huellas, numHuellas, kMaxHuellas);
    return h ? h->InitConValor(this, p, angulo, clase, vida) : 1;
}

template <class T>
void GEFondoObjetos::AvanzaLista(std::vector<std::unique_ptr<T>>& v, int32_t& cuenta, int32_t ticks) {
    for (int32_t i = 0; i < cuenta;) {
        T& o = *v[size_t(i)];
        if (o.vida >= 0) {
            // Worked out in 64 bits so the subtraction cannot overflow.
            int64_t resto = int64_t(o.vida) - ticks;
            o.vida = int32_t(std::max<int64_t>(resto, INT32_MIN));
            if (resto <= 0) {
                // The last decal takes the slot; the slot is looked at again.
                o.LiberaPartes();
                // Swapping rather than erasing keeps the object past the count for Hueco to reuse.
                // It also means that a decal's index can change on any Avanza.
                std::swap(v[size_t(i)], v[size_t(cuenta - 1)]);
                cuenta--;
                continue;
            }
        }
        i++;
    }
}

void GEFondoObjetos::Avanza(int32_t ticks) {
    AvanzaLista(huellas, numHuellas, ticks);
    AvanzaLista(sprites, numSprites, ticks);
}

// Releases only the given view slot of decals overlapping the rectangle; the decals live on and
// can be placed and built again. Edges that merely touch do not overlap: x 0 with width 10 misses
// a rectangle starting at 10. The sums use 64 bits to avoid overflow.
void GEFondoObjetos::QuitaVista(const GERectangulo& r, int hueco) {
    auto Quita = [&](GEObjetoFondo& o) {
        if (hueco < 0 || hueco >= GEObjetoFondo::kHuecos || !o.partes[hueco].existe) return;
        const GERectangulo& p = o.partes[hueco].rect;
        bool solapan = int64_t(p.x) < int64_t(r.x) + r.ancho && int64_t(r.x) < int64_t(p.x) + p.ancho &&
                       int64_t(p.y) < int64_t(r.y) + r.alto && int64_t(r.y) < int64_t(p.y) + p.alto;
        if (solapan) o.LiberaParte(hueco);
    };
    for (int32_t i = 0; i < numHuellas; i++) Quita(*huellas[size_t(i)]);
    for (int32_t i = 0; i < numSprites; i++) Quita(*sprites[size_t(i)]);
}

void GEFondoObjetos::ResetVistas() {
    for (int32_t i = 0; i < numHuellas; i++) huellas[size_t(i)]->LiberaPartes();
    for (int32_t i = 0; i < numSprites; i++) sprites[size_t(i)]->LiberaPartes();
}
