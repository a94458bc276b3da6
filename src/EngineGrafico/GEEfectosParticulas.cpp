// Ready-made particle effects and their preset tables.
#include "EngineGrafico/GEEfectosParticulas.h"

#include "EngineGrafico/AzarEfectos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/PixelesRGB565.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// A particle's image among n: the pick made at emission (negative, GECanal::Emite) or an index, taken
// within the images without writing it back, so drawing leaves the particles as the ticks made them.
uint32_t ImagenParticula(int16_t sprite, uint32_t n) {
    // A negative sprite -1 maps to 0 and -8 to 7, so with three images -8 picks image 1. Without
    // images the result is 0, which is no valid index, so callers test the count first.
    const int32_t s = sprite < 0 ? -1 - int32_t(sprite) : int32_t(sprite);
    return n ? uint32_t(s) % n : 0;
}

// Borrowed pointer: nothing here frees it, and it stays null until SetLibreriaEfectos is called,
// so users have to test it.
GELibreriaGrafica* libreriaEfectos = nullptr;

constexpr uint8_t kDegradadoSuma = GEParametrosParticula::FLAG_DEGRADADO | GEParametrosParticula::FLAG_SUMA;

void Colores(GEParametrosParticula& p, uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1, uint8_t g1, uint8_t b1) {
    p.colorNace[0] = r0;
    p.colorNace[1] = g0;
    p.colorNace[2] = b0;
    p.colorMuere[0] = r1;
    p.colorMuere[1] = g1;
    p.colorMuere[2] = b1;
}

// The typed puffs, one row per kind. Counts, bursts and lives scale with the size n as
// factor * n / divisor (+ sumando).
struct PresetTipo {
    // False starts the particles from a zero velocity and ignores the one the caller passes to
    // Init.
    bool velocidadDada;
    int32_t radio;
    uint32_t factorCuenta;
    int32_t porTick; // -1: n / 3 + 1
    int32_t pausa;
    uint8_t nace[3], muere[3];
    float tamNace, tamMuere;
    // A row with porTick -1 needs a fixed life here, because the computed life divides by porTick.
    // Both such rows use 15.
    int32_t vidaFija; // 0: factorCuenta * n / porTick
    Vec3 dispersion, aceleracion, amortiguacion;
    bool unaVez;
};

// The row index is the kind passed to GEEfectoTipo::Init, so the order of the rows matters, and
// the range test there has to match their number. Kind 3 with n = 30, for example, gets 4 * 30 =
// 120 particles and a life of 120 / 6 = 20.
const PresetTipo kPresetsTipo[6] = {
    {true,
     3,
     1,
     -1,
     -1,
     {112, 112, 112},
     {0, 0, 0},
     1.6f,
     1.0f,
     15,
     {5.0f, 5.0f, 1.0f},
     {0, 0, -0.6f},
     {0.98f, 0.98f, 0.95f},
     true},
    {true,
     3,
     1,
     -1,
     -1,
     {48, 48, 48},
     {0, 0, 0},
     1.6f,
     1.0f,
     15,
     {4.0f, 4.0f, 1.0f},
     {0, 0, -0.1f},
     {0.98f, 0.98f, 0.95f},
     true},
    {false, 3, 6, 4, 1, {48, 48, 48}, {0, 0, 0}, 2.0f, 1.0f, 0, {4.0f, 4.0f, 0}, {0, 0, 0}, {0.98f, 0.98f, 0}, false},
    {false, 6, 4, 6, 0, {48, 54, 60}, {0, 0, 0}, 2.5f, 1.5f, 0, {1.6f, 1.6f, 0}, {0, 0, 0}, {0.95f, 0.95f, 0}, false},
    {true,
     2,
     3,
     5,
     0,
     {48, 54, 54},
     {0, 0, 0},
     1.5f,
     1.0f,
     0,
     {3.0f, 3.0f, 1.0f},
     {0, 0, -0.3f},
     {0.95f, 0.95f, 0.98f},
     false},
    {false,
     25,
     4,
     15,
     0,
     {48, 54, 60},
     {24, 27, 30},
     3.0f,
     3.5f,
     0,
     {1.6f, 1.6f, 0},
     {0, 0, 0},
     {1.0f, 1.0f, 0},
     false},
};

} // namespace

GELibreriaGrafica* GetLibreriaEfectos() { return libreriaEfectos; }
void SetLibreriaEfectos(GELibreriaGrafica* l) { libreriaEfectos = l; }

// ---- typed puffs, trails, streams ----

int GEEfectoTipo::Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad, int32_t tipo) {
    Libera();
    // An unknown kind is not an error: the effect stays released, without channels, and the result
    // is still 0. The test also guards the table access below.
    if (tipo < 0 || tipo > 5) return 0;
    if (GEObjetoMultiCanal::Init(1)) return 1;
    const PresetTipo& t = kPresetsTipo[tipo];
    GEDescriptorParticulas& d = descriptor;
    d.posicion = posicion;
    d.velocidad = t.velocidadDada ? velocidad : Vec3{};
    d.radioDisco = t.radio;
    d.numParticulas = t.factorCuenta * n;
    // The + 1 keeps the burst at one particle or more when n is below 3. With n = 30 it gives 11.
    d.porTick = t.porTick < 0 ? int32_t(n / 3 + 1) : t.porTick;
    d.pausa = t.pausa;
    Colores(d.p, t.nace[0], t.nace[1], t.nace[2], t.muere[0], t.muere[1], t.muere[2]);
    d.p.tamNace = t.tamNace;
    d.p.tamMuere = t.tamMuere;
    d.p.vida = uint16_t(t.vidaFija ? uint32_t(t.vidaFija) : t.factorCuenta * n / uint32_t(t.porTick));
    d.p.flags = kDegradadoSuma;
    d.dispersion = t.dispersion;
    d.p.aceleracion = t.aceleracion;
    d.p.amortiguacion = t.amortiguacion;
    // The descriptor is not reset as a whole in this Init, so the cycle, the palette indices and
    // the plane are cleared one by one. Values set for an earlier use would otherwise survive.
    d.p.cicloPaleta = 0;
    d.p.indicesPaleta = nullptr;
    d.p.conPlano = 0;
    if (t.unaVez) flags |= FLAG_UNA_VEZ;
    // The channel keeps the address of the member descriptor, not of a local, so the descriptor
    // has to stay in place as long as the channel uses it.
    SetCanal(0, &d);
    return 0;
}

int GEEfectoTrazo::Init(uint32_t n, const Vec3& s, const Vec3& v) {
    Libera();
    if (GEObjetoMultiCanal::Init(3)) return 1;
    for (uint32_t i = 0; i < 3; i++) {
        GEDescriptorParticulas& d = descriptores[i];
        d = GEDescriptorParticulas{};
        // The three channels start at 0, 1/3 and 2/3 of the vector. With v = (9, 0, 0) they sit at
        // x + 0, x + 3 and x + 6, which spreads the trail along the path instead of bunching it at
        // one point.
        float f = float(i) * 0.33333334f;
        d.posicion = Vec3{s.x + f * v.x, s.y + f * v.y, s.z + f * v.z};
        d.velocidad = v;
        d.dispersion = Vec3{0.05f * float(n), 0.05f * float(n), 0.5f};
        // Integer division: below n = 10 the disc radius is 0, and n = 25 gives 2.
        d.radioDisco = int32_t(n / 10);
        d.numParticulas = n;
        d.porTick = 2;
        d.pausa = 0;
        Colores(d.p, 128, 112, 96, 0, 0, 128);
        d.p.tamNace = 1.8f;
        d.p.tamMuere = 1.5f;
        // Life follows from the pool and the burst. With n = 40 there are 40 particles, 2 per
        // burst and a life of 20, so burst times life equals the pool; an odd n loses the half.
        d.p.vida = uint16_t(n / 2);
        d.p.flags = kDegradadoSuma;
        d.p.aceleracion = Vec3{0, 0, 0.3f};
        d.p.amortiguacion = Vec3{0.98f, 0.98f, 1.0f};
        SetCanal(i, &d);
    }
    return 0;
}

// Only the first descriptor has to be moved by the owner. The starts of the other two are derived
// again from its position and velocity, and this happens before the base advances, so the tick
// already works with the new places. Their own velocities are not copied and keep the value from
// Init.
void GEEfectoTrazo::Avanza() {
    const GEDescriptorParticulas& d0 = descriptores[0];
    for (int i = 1; i < 3; i++) {
        float f = float(i) * 0.33333334f;
        descriptores[i].posicion = Vec3{d0.posicion.x + f * d0.velocidad.x, d0.posicion.y + f * d0.velocidad.y,
                                        d0.posicion.z + f * d0.velocidad.z};
    }
    GEObjetoMultiCanal::Avanza();
}

int GEEfectoDoble::Init(uint32_t n, const Vec3& posicion, const Vec3& vector) {
    Libera();
    if (GEObjetoMultiCanal::Init(1)) return 1;
    GEDescriptorParticulas& d = descriptor;
    d.posicion = posicion;
    d.velocidad = vector;
    d.radioDisco = 2;
    d.numParticulas = n;
    d.porTick = 2;
    d.pausa = 0;
    Colores(d.p, 60, 60, 60, 4, 4, 4);
    // The size grows from 1.2 to 2.0 while the colour fades from 60 to 4, so the puff thins out as
    // it spreads.
    d.p.tamNace = 1.2f;
    d.p.tamMuere = 2.0f;
    d.p.vida = uint16_t(n / 2);
    d.p.flags = kDegradadoSuma;
    // As the descriptor is not reset as a whole, the palette pointer is dropped here and the other
    // palette settings and the plane further down.
    d.p.paleta = nullptr;
    d.dispersion = Vec3{0.4f, 0.4f, 0.4f};
    d.p.aceleracion = Vec3{};
    d.p.amortiguacion = Vec3{0.94f, 0.94f, 1.0f};
    d.p.cicloPaleta = 0;
    d.p.indicesPaleta = nullptr;
    d.p.conPlano = 0;
    SetCanal(0, &d);
    return 0;
}

// ---- rays, glow, streams ----

int GEEfectoRayos::Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad, int32_t variante) {
    Libera();
    // Only variants 0 and 1 have presets. Any other value leaves the effect released, without
    // channels, and still returns 0.
    if (variante != 0 && variante != 1) return 0;
    if (GEObjetoMultiCanal::Init(1)) return 0;
    GEDescriptorParticulas& d = descriptor;
    // A full reset matters when the effect is made again with the other variant: variant 0 sets no
    // alpha values and would otherwise keep the 25 that variant 1 wrote.
    d = GEDescriptorParticulas{};
    d.posicion = posicion;
    d.velocidad = velocidad;
    d.numParticulas = n;
    d.pausa = -1;
    d.p.amortiguacion = Vec3{0.9f, 0.9f, variante ? 0.8f : 1.0f};
    // Variant 0 is a dense burst of n / 3 + 1 small particles that keep their size and accelerate
    // towards negative z. Variant 1 lets out two at a time, which accelerate towards positive z,
    // swell from 1.8 to 6.0 and fade by alpha over twice the life.
    if (variante == 0) {
        d.radioDisco = 3;
        d.porTick = int32_t(n / 3 + 1);
        Colores(d.p, 120, 5, 0, 60, 2, 0);
        d.p.tamNace = d.p.tamMuere = 1.0f;
        d.p.vida = 25;
        d.p.flags = GEParametrosParticula::FLAG_DEGRADADO;
        d.dispersion = Vec3{2.0f, 2.0f, 1.0f};
        d.p.aceleracion = Vec3{0, 0, -0.1f};
    } else {
        d.radioDisco = 5;
        d.porTick = 2;
        Colores(d.p, 120, 4, 0, 80, 1, 0);
        d.p.alfaNace = 25;
        d.p.alfaMuere = 0;
        d.p.tamNace = 1.8f;
        d.p.tamMuere = 6.0f;
        d.p.vida = 50;
        d.p.flags = GEParametrosParticula::FLAG_DEGRADADO | GEParametrosParticula::FLAG_ALFA;
        d.dispersion = Vec3{1.0f, 1.0f, 1.0f};
        d.p.aceleracion = Vec3{0, 0, 0.12f};
    }
    flags |= FLAG_UNA_VEZ;
    SetCanal(0, &d);
    return 0;
}

int GEEfectoLuz::Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad, int32_t pausa, bool quieto) {
    Libera();
    if (GEObjetoMultiCanal::Init(1)) return 1;
    GEDescriptorParticulas& d = descriptor;
    d = GEDescriptorParticulas{};
    d.posicion = posicion;
    d.velocidad = velocidad;
    d.numParticulas = n;
    d.porTick = 1;
    d.pausa = pausa;
    Colores(d.p, 0, 128, 128, 0, 0, 0);
    d.p.tamNace = 1.0f;
    d.p.tamMuere = 2.5f;
    d.p.vida = 50;
    d.p.flags = kDegradadoSuma;
    d.p.amortiguacion = Vec3{0.9f, 0.9f, 0.95f};
    // A still glow has no acceleration and scatters only in x and y, twice as wide. The other kind
    // climbs along z and has a little scatter there too.
    d.p.aceleracion = quieto ? Vec3{} : Vec3{0, 0, 0.1f};
    d.dispersion = quieto ? Vec3{2.0f, 2.0f, 0} : Vec3{1.0f, 1.0f, 0.25f};
    SetCanal(0, &d);
    return 0;
}

bool GEEfectoLuz::SetColores(uint8_t r0, uint8_t g0, uint8_t b0, uint8_t r1, uint8_t g1, uint8_t b1) {
    // Without a channel, a descriptor or particles there is nothing to colour, and the caller
    // learns it from the false result.
    if (numCanales == 0 || !canales[0].descriptor || canales[0].numParticulas == 0) return false;
    GEDescriptorParticulas& d = *canales[0].descriptor;
    // A channel that takes its colours from palette indices is refused and left as it was.
    if (d.p.indicesPaleta) return false;
    Colores(d.p, r0, g0, b0, r1, g1, b1);
    return true;
}

int GEEfectoCanalesB::Init(uint32_t n, const Vec3& posicion, const Vec3& velocidad) {
    // Made again with the same strength, it keeps its channel and particles (a new start all the
    // same: every particle dead, nothing counted).
    const uint32_t particulas = 5 * n;
    // Reuse needs the same pool size, since the particles already allocated are kept. With n = 8
    // the pool is 40: a second Init with 8 reuses it, while n = 10 needs 50 and goes through
    // Libera and a new channel.
    const bool reusa = particulas > 0 && numCanales == 1 && canales[0].descriptor == &descriptor &&
                       canales[0].numParticulas == particulas;
    if (!reusa) {
        Libera();
        if (GEObjetoMultiCanal::Init(1)) return 1;
    }
    GEDescriptorParticulas& d = descriptor;
    // Rewritten in place. On reuse the channel still points to this same object, so it sees the
    // new presets without another SetCanal.
    d = GEDescriptorParticulas{};
    d.posicion = posicion;
    d.velocidad = velocidad;
    d.radioDisco = int32_t(n / 4);
    d.numParticulas = 5 * n;
    d.porTick = 4;
    d.pausa = 0;
    Colores(d.p, 224, 178, 128, 48, 30, 8);
    d.p.tamNace = 1.6f;
    d.p.tamMuere = 1.0f;
    // Pool divided by burst: n = 8 gives 40 particles, 4 per burst and a life of 10.
    d.p.vida = uint16_t(5 * n / 4);
    d.p.flags = kDegradadoSuma;
    d.dispersion = Vec3{float(n) * 0.33333334f, float(n) * 0.33333334f, 0.5f};
    d.p.aceleracion = Vec3{0, 0, -0.6f};
    d.p.amortiguacion = Vec3{0.98f, 0.98f, 0.95f};
    if (reusa) {
        GECanal& c = canales[0];
        c.MataTodas();
        c.cuenta = 0;
        c.activo = 0;
        // Assigned rather than or-ed, so flags set since the previous Init are dropped as well.
        flags = FLAG_ACABADO;
    } else {
        SetCanal(0, &d);
    }
    return 0;
}

void GEEfectoCanalesB::SetColores(const uint8_t nace[3], const uint8_t muere[3]) {
    Colores(descriptor.p, nace[0], nace[1], nace[2], muere[0], muere[1], muere[2]);
}

// ---- sprite particles ----

namespace {

// Grows (x0, y0, x1, y1) by an image whose top-left lands at (fx, fy) / (cx, cy).
void CreceRect(bool primero, float fx, float fy, float cx, float cy, int32_t w, int32_t h, float& x0, float& y0,
               float& x1, float& y1) {
    // The first image sets the bounds outright. Merging it with the zeros the callers start from
    // would stretch the rectangle to the origin.
    if (primero) {
        x0 = fx;
        y0 = fy;
        x1 = fx + float(w);
        y1 = fy + float(h);
        return;
    }
    // For later images the left and top use the rounded-down position and the right and bottom the
    // rounded-up one, so a fractional place is covered whole: an 8-pixel image at 10.4 spans 10 to
    // 19.
    x0 = std::min(x0, fx);
    y0 = std::min(y0, fy);
    x1 = std::max(x1, cx + float(w));
    y1 = std::max(y1, cy + float(h));
}

// Draws one particle image at (px, py) on the area, through the part of the mask over the image's
// rectangle, whose top-left is at (x, y) in projected units, when one is active there (the image
// reads it from its own corner); else whole.
void DibujaImagenParticula(GEAreaDibujo& area, float px, float py, float escala, float x, float y, GEBitmap* b,
                           int32_t fila, GEPaleta* paleta, ModoDibujo modo, GEElementoGrafico* mascara) {
    GEElementoGrafico* recorte = nullptr;
    if (mascara) {
        const int32_t x0 = CoordenadaAcotada(std::floor(x)), y0 = CoordenadaAcotada(std::floor(y));
        // The sums are made in 64 bits and capped, because a position near the top of the 32-bit
        // range plus the image size would overflow.
        const GERectElemento r{x0, y0, int32_t(std::min<int64_t>(int64_t(x0) + b->ancho, INT32_MAX)),
                               int32_t(std::min<int64_t>(int64_t(y0) + b->alto, INT32_MAX))};
        recorte = mascara->CreaRecorte(r, 0);
    }
    if (recorte && recorte->EsDibujable())
        area.DrawBitmapZoom(px, py, escala, b, fila, paleta, modo, 0, recorte, 0, escala);
    else
        area.DrawBitmapZoom(px, py, escala, b, fila, paleta, modo, 32);
    // Released on both paths, also when the cutout existed but was not drawable. It goes back to
    // the mask that made it.
    if (recorte) mascara->LiberaRecorte(recorte);
}

} // namespace

// Copies the pointers only: the caller's list may go away afterwards, but the bitmaps have to
// outlive the effect. An empty list counts as success and leaves an effect that draws nothing.
bool GEEfectoConSprites::CopiaImagenes(GEBitmap* const* lista, uint32_t n) {
    imagenes.reset();
    numImagenes = 0;
    if (!lista || n == 0) return true;
    imagenes.reset(new (std::nothrow) GEBitmap*[n]);
    if (!imagenes) return false;
    std::copy(lista, lista + n, imagenes.get());
    // Set last, so that a failed allocation leaves the count at 0 and no one indexes a null array.
    numImagenes = n;
    return true;
}

void GEEfectoConSprites::Libera() {
    GEObjetoMultiCanal::Libera();
    imagenes.reset();
    numImagenes = 0;
}

int32_t GEEfectoConSprites::Prepara(int slot, const VistaDibujo& vista, GERectangulo& r) {
    r = GERectangulo{0, 0, 0, 0};
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || numImagenes == 0) return 0;
    bool primero = true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (uint32_t c = 0; c < numCanales; c++) {
        GECanal& canal = canales[c];
        for (uint32_t i = 0; i < canal.numParticulas; i++) {
            GEParticulaMovil& q = canal.particulas[i];
            if (!q.IsViva()) continue;
            GEBitmap* b = imagenes[ImagenParticula(q.sprite, numImagenes)];
            if (!b) continue;
            Vec2& s = q.pantalla[slot];
            // The projected place is stored in the particle under the view's slot, and Draw reads
            // it from there. Without a projection the place stored earlier is used as it is.
            if (vista.proyeccion) vista.proyeccion->Proyecta(s, q.posicion);
            CreceRect(primero, std::floor(s.x), std::floor(s.y), std::ceil(s.x), std::ceil(s.y), b->ancho, b->alto, x0,
                      y0, x1, y1);
            primero = false;
        }
    }
    // No live particle with an image: the rectangle stays empty and the height returned is 0.
    if (primero) return 0;
    int32_t ix = CoordenadaAcotada(x0), iy = CoordenadaAcotada(y0);
    r = GERectangulo{ix, iy, CoordenadaAcotada(x1) - ix, CoordenadaAcotada(y1) - iy};
    return r.alto;
}

void GEEfectoConSprites::Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo&,
                              GEElementoGrafico* mascara) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || numImagenes == 0) return;
    GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
    for (uint32_t c = 0; c < numCanales; c++) {
        GECanal& canal = canales[c];
        for (uint32_t i = 0; i < canal.numParticulas; i++) {
            GEParticulaMovil& q = canal.particulas[i];
            if (!q.IsViva() || !q.parametros) continue;
            GEBitmap* b = imagenes[ImagenParticula(q.sprite, numImagenes)];
            if (!b) continue;
            int32_t vida = q.parametros->vida;
            // The palette row follows half a sine wave over the life: 0 at birth, 16 at the middle
            // and 0 again at the end. With a life of 30 and 25 left, the age is 5 and the row 8. A
            // zero life would divide by zero and gets row 0.
            int32_t fila = vida > 0 ? int32_t(std::sin(float(vida - q.vida) * 3.1416f / float(vida)) * 16.0f) : 0;
            const Vec2& s = q.pantalla[slot];
            const float x = std::floor(s.x), y = std::floor(s.y);
            // origen.x and origen.y are the view's corner and origen.z its zoom: x = 110 with
            // corner 100 and zoom 2 lands at 20. The mask rectangle stays in unzoomed units. All
            // images share the palette of the first one.
            DibujaImagenParticula(area, (x - origen.x) * origen.z, (y - origen.y) * origen.z, origen.z,
                                  x - float(b->puntoX), y - float(b->puntoY), b, fila,
                                  imagenes[0] ? imagenes[0]->paleta : nullptr, DIBUJO_SUMA, m);
        }
    }
}

int GEEmisorChispas::Init(GEBitmap* const* lista, uint32_t n, const Vec3& velocidad, uint32_t numC) {
    Libera();
    if (numC == 0 || GEObjetoMultiCanal::Init(numC)) return 0;
    descriptores.reset(new (std::nothrow) GEDescriptorParticulas[numC]);
    // Either allocation failing undoes everything, channels included, so no half-made emitter
    // remains.
    if (!descriptores || !CopiaImagenes(lista, n)) {
        Libera();
        return 1;
    }
    for (uint32_t i = 0; i < numC; i++) {
        GEDescriptorParticulas& d = descriptores[i];
        d.velocidad = velocidad;
        d.dispersion = Vec3{3.0f, 3.0f, 2.0f};
        d.radioDisco = 1;
        d.numParticulas = 30;
        d.porTick = 5;
        d.pausa = 1;
        d.p.aceleracion = Vec3{0, 0, 0.4f};
        d.p.amortiguacion = Vec3{1.0f, 1.0f, 1.0f};
        d.p.sprite = -1;
        Colores(d.p, 0, 0, 0, 0, 0, 16);
        d.p.tamNace = d.p.tamMuere = 1.0f;
        d.p.vida = 5;
        d.p.flags = GEParametrosParticula::FLAG_DEGRADADO;
        SetCanal(i, &d);
    }
    return 0;
}

void GEEmisorChispas::Libera() {
    // The channels go first because they point into the descriptor array freed on the next line.
    GEEfectoConSprites::Libera();
    descriptores.reset();
}

void GEEmisorChispas::SetPosicionCanal(uint32_t i, const Vec3& p) {
    if (numImagenes == 0 || i >= numCanales || !canales[i].descriptor) return;
    canales[i].descriptor->posicion = p;
}

int GEEfectoSprites::Init(GEBitmap* const* lista, uint32_t n, const Vec3& posicion, const Vec3& direccion,
                          int32_t radio, uint32_t cuenta) {
    Libera();
    if (GEObjetoMultiCanal::Init(2) || !CopiaImagenes(lista, n)) {
        Libera();
        return 1;
    }
    GEDescriptorParticulas& d = descriptores[0];
    d = GEDescriptorParticulas{};
    d.posicion = posicion;
    // The direction is scaled by 200, so its length matters: a unit vector gives a speed of 200.
    d.velocidad = Vec3{direccion.x * 200.0f, direccion.y * 200.0f, direccion.z * 200.0f};
    d.dispersion = Vec3{0.8f, 0.8f, 0.8f};
    d.radioDisco = radio;
    d.numParticulas = cuenta;
    d.porTick = int32_t(cuenta / 30 + 1);
    d.pausa = 1;
    Colores(d.p, 0, 0, 0, 0, 0, 16);
    d.p.tamNace = d.p.tamMuere = 1.0f;
    d.p.vida = 30;
    d.p.flags = GEParametrosParticula::FLAG_DEGRADADO;
    d.p.aceleracion = Vec3{0, 0, 0.05f};
    d.p.amortiguacion = Vec3{1.0f, 1.0f, 1.0f};
    d.p.sprite = -1;
    GEDescriptorParticulas& e = descriptores[1];
    // The second stream starts as a copy, so whatever is set on the first above this line holds
    // for both. Only life, burst, damping and scatter differ: with 60 particles the first lets out
    // 3 per burst for a life of 30, the second 4 for a life of 20.
    e = d;
    e.p.vida = 20;
    e.porTick = int32_t(cuenta / 20 + 1);
    e.p.amortiguacion = Vec3{0.99f, 0.99f, 0.99f};
    e.dispersion = Vec3{0.7f, 0.7f, 0.7f};
    SetCanal(0, &d);
    SetCanal(1, &e);
    return 0;
}

// ---- smoke ----

int GEHumo::Init(uint32_t n, int32_t pausa, GEBitmap* img, uint16_t vida) {
    Libera();
    // The image is settled before any channel is made, so a missing one fails without allocating.
    if (!img && GetLibreriaEfectos()) img = GetLibreriaEfectos()->GetBitmap("Smoke");
    if (!img) return 1;
    if (GEObjetoMultiCanal::Init(1)) return 1;
    imagen = img;
    GEDescriptorParticulas& d = descriptor;
    d = GEDescriptorParticulas{};
    d.radioDisco = 15;
    d.numParticulas = n;
    d.porTick = 1;
    d.pausa = pausa;
    d.velocidad = Vec3{0, 0, 1.0f};
    Colores(d.p, 0, 0, 0, 0, 0, 16);
    d.p.tamNace = d.p.tamMuere = 1.0f;
    d.p.vida = vida;
    d.p.flags = GEParametrosParticula::FLAG_DEGRADADO;
    d.p.amortiguacion = Vec3{1.0f, 1.0f, 1.0f};
    SetCanal(0, &d);
    return 0;
}

void GEHumo::Avanza() {
    int32_t a = AzarEfectos();
    int32_t b = AzarEfectos();
    // For non-negative draws the remainder less 2 runs from -2 to 2, so the sideways drift takes
    // one of five values between -1/3 and 1/3. It is written before the base advances, so it
    // already counts for this tick.
    descriptor.velocidad.y = float(a % 5 - 2) / 6.0f;
    descriptor.velocidad.x = float(b % 5 - 2) / 6.0f;
    GEObjetoMultiCanal::Avanza();
}

int32_t GEHumo::Prepara(int slot, const VistaDibujo& vista, GERectangulo& r) {
    r = GERectangulo{0, 0, 0, 0};
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || !imagen) return 0;
    bool primero = true;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float hx = float(imagen->puntoX), hy = float(imagen->puntoY);
    for (uint32_t c = 0; c < numCanales; c++) {
        GECanal& canal = canales[c];
        for (uint32_t i = 0; i < canal.numParticulas; i++) {
            GEParticulaMovil& q = canal.particulas[i];
            if (!q.IsViva()) continue;
            Vec2& s = q.pantalla[slot];
            if (vista.proyeccion) vista.proyeccion->Proyecta(s, q.posicion);
            // The image's own reference point is subtracted, so the rectangle covers the place
            // where the smoke lands and not one shifted by that point.
            CreceRect(primero, std::floor(s.x) - hx, std::floor(s.y) - hy, std::ceil(s.x) - hx, std::ceil(s.y) - hy,
                      imagen->ancho, imagen->alto, x0, y0, x1, y1);
            primero = false;
        }
    }
    if (primero) return 0;
    int32_t ix = CoordenadaAcotada(x0), iy = CoordenadaAcotada(y0);
    r = GERectangulo{ix, iy, CoordenadaAcotada(x1) - ix, CoordenadaAcotada(y1) - iy};
    return r.alto;
}

void GEHumo::Draw(GEAreaDibujo& area, int slot, const Vec3& origen, const GERectangulo&, GEElementoGrafico* mascara) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || !imagen) return;
    GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
    // With the flag set the smoke is subtracted from the picture and darkens it; otherwise it is
    // added and brightens it.
    ModoDibujo modo = (flags & FLAG_MODO_HUMO) ? DIBUJO_RESTA : DIBUJO_SUMA;
    for (uint32_t c = 0; c < numCanales; c++) {
        GECanal& canal = canales[c];
        for (uint32_t i = 0; i < canal.numParticulas; i++) {
            GEParticulaMovil& q = canal.particulas[i];
            if (!q.IsViva() || !q.parametros) continue;
            int32_t vida = q.parametros->vida;
            // Same half wave as for the sprites, but peaking at row 32. The cast cuts downwards: a
            // life of 60 with 50 left gives 15.9996 and so row 15.
            int32_t fila = vida > 0 ? int32_t(std::sin(float(vida - q.vida) * 3.1415f / float(vida)) * 32.0f) : 0;
            const Vec2& s = q.pantalla[slot];
            // The position keeps its fraction when zoomed. Only the rectangle for the mask is
            // rounded down.
            DibujaImagenParticula(area, (s.x - origen.x) * origen.z, (s.y - origen.y) * origen.z, origen.z,
                                  std::floor(s.x) - float(imagen->puntoX), std::floor(s.y) - float(imagen->puntoY),
                                  imagen, fila, imagen->paleta, modo, m);
        }
    }
}
