// Scene lights and their ground pool drawable.
#include "EngineGrafico/GELuzEscena.h"

#include "EngineGrafico/GECajaPuntos.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GEInfoMaterial.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int32_t kLadoTextura = 256;

bool HuecoValido(int slot) { return slot >= 0 && slot < NUM_HUECOS_VISTA; }

// Direction in the ground plane only; the height difference plays no part. Two points on the same
// spot give 0 degrees, as atan2(0, 0) does.
uint32_t AnguloHacia(const Vec3& desde, const Vec3& hacia) {
    double r = std::atan2(double(hacia.y - desde.y), double(hacia.x - desde.x));
    return GradosAAngulo(r * 180.0 / 3.14159265358979323846);
}

} // namespace

float FactorAlargamientoLuz(const Vec3& a, const Vec3& b) {
    float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    float largo = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The added 1 keeps the division defined when both points coincide, which gives 4. A light 100
    // above its target has dz = -100 and largo = 100, so the result is 4 * (1 - 100 / 101), about
    // 0.04.
    return 4.0f * (1.0f - (-dz) / (largo + 1.0f));
}

// ---- the pool drawable ----

GEObjetoLuz::GEObjetoLuz() = default;
GEObjetoLuz::~GEObjetoLuz() { GEObjetoLuz::Libera(); }

int GEObjetoLuz::Init(float r) {
    Libera();
    flags = 0;
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) extension[i] = rectPantalla[i] = GERectangulo{0, 0, 0, 0};
    material.reset(new (std::nothrow) GEInfoMaterial());
    texeles.reset(new (std::nothrow) uint8_t[size_t(kLadoTextura) * kLadoTextura]());
    paleta.reset(new (std::nothrow) GEPaleta());
    if (!material || !texeles || !paleta || paleta->Crea(256, 1)) {
        // Libera returns at once unless enUso is set, so it is raised here to release whatever
        // part of the three allocations succeeded.
        enUso = true;
        Libera();
        return 1;
    }
    uint8_t* rgb = paleta->GetRGB();
    // Entries 0 to 32 are a ramp of yellowish light and the rest stay black. Entry 16 becomes (44,
    // 44, 22) and entry 32 becomes (89, 89, 44), the fractions being cut.
    for (int b = 0; b < 256; b++) {
        uint8_t rg = b <= 32 ? uint8_t(float(b) / 32.0f * 89.6f) : 0;
        uint8_t bl = b <= 32 ? uint8_t(float(b) / 32.0f * 44.8f) : 0;
        rgb[3 * b] = rg;
        rgb[3 * b + 1] = rg;
        rgb[3 * b + 2] = bl;
    }
    paleta->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
    // Draws a soft disc in the first 64 x 64 corner of the texture, centred on texel (31, 31). Up
    // to 24 texels from the centre the index is 32, then it falls to 0 at 0.95 of 32 texels:
    // halfway, at d = 0.85, it is about 16. The other texels keep the 0 of their allocation.
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++) {
            float d = std::sqrt(float((y - 31) * (y - 31) + (x - 31) * (x - 31))) / 32.0f;
            uint8_t t = 32;
            if (d >= 0.95f)
                t = 0;
            else if (d >= 0.75f)
                t = uint8_t((0.95f - d) * 32.0f * 5.0000005f);
            texeles[size_t(y) * kLadoTextura + size_t(x)] = t;
        }
    }
    material->Init(kLadoTextura, kLadoTextura, texeles.get(), paleta.get());
    encendida = 1;
    radio = r;
    tipo = kTipo;
    enUso = true;
    return 0;
}

void GEObjetoLuz::Libera() {
    if (!enUso) return;
    paleta.reset();
    texeles.reset();
    material.reset();
    encendida = 1;
    enUso = false;
}

void GEObjetoLuz::PreparaVista(int slot, const VistaDibujo&, const Vec3* pos, uint32_t ang, const ZoomPar* z, int32_t) {
    if (!HuecoValido(slot) || !enUso) return;
    // The rectangles are emptied before the lit check, so a light that is switched off leaves a
    // width of 0 and DibujaMascara paints nothing for this slot.
    extension[slot] = rectPantalla[slot] = GERectangulo{0, 0, 0, 0};
    if (!encendida) return;
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    angulo = ang;
    if (pos) posicion = *pos;
    flags |= FLAG_VISIBLE;
}

// Paints nothing and returns false on every path: it only leaves the four screen corners and their
// bounding rectangle in the slot. DibujaMascara uses them, so it must run afterwards for the same
// slot.
bool GEObjetoLuz::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t, int32_t) {
    if (!HuecoValido(slot) || !enUso || !encendida || !vista.proyeccion) return false;
    GEProyeccion local;
    // The corners are projected around the origin with the pool's own angle taken off the view's
    // turn, then moved to the projected position. This way the quad's long side, its +x, follows
    // the direction from light to target.
    local.Init(vista.giro - angulo, vista.inclinacion, Vec3{});
    Vec2 p;
    vista.proyeccion->Proyecta(p, posicion);
    // The quad runs from -radio to radio + factor * radio along x. With radio 100 and factor 4
    // that is -100 to 500, and 200 across.
    const Vec3 esquinas[4] = {{-radio, -radio, 0},
                              {factor * radio + radio, -radio, 0},
                              {factor * radio + radio, radio, 0},
                              {-radio, radio, 0}};
    GECajaPuntos caja;
    for (int i = 0; i < 4; i++) {
        Vec2 s;
        local.Proyecta(s, esquinas[i]);
        s.x += p.x;
        s.y += p.y;
        puntos[slot][i] = s;
        caja.Add(s);
    }
    extension[slot] = caja.GetRectangulo();
    rectPantalla[slot] = extension[slot];
    return false;
}

void GEObjetoLuz::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    if (!HuecoValido(slot) || !enUso || !origen || extension[slot].ancho < 1 || !material) return;
    GEVerticeArea v[4];
    for (int i = 0; i < 4; i++)
        v[i] = GEVerticeArea{(puntos[slot][i].x - origen->x) * Z, (puntos[slot][i].y - origen->y) * Z};
    const float k = 65536.0f;
    // The corners take texels 1 to 63, scaled by 65536, which keeps them inside the 64 x 64 corner
    // that Init fills with the disc.
    GECoordTexturaArea c[4] = {
        {1 * k, 1 * k, 1.0f}, {63 * k, 1 * k, 1.0f}, {63 * k, 63 * k, 1.0f}, {1 * k, 63 * k, 1.0f}};
    // A mask that cannot be drawn counts as no mask, so the pool is then painted whole.
    GEElementoGrafico* m = mascara && mascara->EsDibujable() ? mascara : nullptr;
    // With a background the pool is combined with it, through the plain calls at scale 1 and the
    // zoom calls otherwise. Without one it is added as a texture, and the mask is not used.
    if (vista.fondo) {
        float ox = float(extension[slot].x), oy = float(extension[slot].y);
        if (Z == 1.0f) {
            if (m)
                area.FillPoligonoFondoMascara(4, v, c, material.get(), vista.fondo, ox, oy, 0, m);
            else
                area.FillPoligonoFondo(4, v, c, material.get(), vista.fondo, ox, oy);
        } else if (m) {
            area.FillPoligonoFondoZoomMascara(4, v, c, material.get(), vista.fondo, ox, oy, origen->x, origen->y, Z, m);
        } else {
            area.FillPoligonoFondoZoom(4, v, c, material.get(), vista.fondo, ox, oy, origen->x, origen->y, Z);
        }
        return;
    }
    area.FillPoligonoTextura(4, v, c, material.get(), 0, DIBUJO_SUMA, 32);
}

// ---- the light holder ----

int GELuzEscena::SetEscena(GEEscena* e) {
    // The object sits in the old scene's list, so it must be taken out before the pointer to that
    // scene is replaced. The light then has nothing to draw until Crea is called.
    if (escena && objeto) escena->QuitaObjetoDeLista(GEEscena::LISTA_A, objeto);
    objeto = nullptr;
    escena = e;
    return e ? 0 : 1;
}

void GELuzEscena::Quita() {
    if (!escena) return;
    if (objeto) escena->QuitaObjetoDeLista(GEEscena::LISTA_A, objeto);
    objeto = nullptr;
    escena = nullptr;
}

GEObjetoLuz* GELuzEscena::GetDibujo() const {
    return objeto ? dynamic_cast<GEObjetoLuz*>(objeto->GetObjeto(0)) : nullptr;
}

// Needs a valid objeto; the callers check it first.
void GELuzEscena::Apunta() {
    objeto->posicion = objeto->posicionVolumen = objetivo;
    objeto->angulo = AnguloHacia(luz, objetivo);
}

bool GELuzEscena::Crea(const Vec3& l, const Vec3& t, float r) {
    if (!escena) return false;
    if (objeto) escena->QuitaObjetoDeLista(GEEscena::LISTA_A, objeto);
    objeto = escena->CreaObjetoEnLista(GEEscena::LISTA_A);
    if (!objeto) return false;
    auto* d = new (std::nothrow) GEObjetoLuz();
    // The tests stop at the first failure, and until SetObjeto the drawable still belongs to this
    // method, hence the delete, which is harmless on null. The radius of 0 is provisional:
    // Recalcula sets the real one at the end.
    if (!d || d->Init(0.0f) || objeto->SetNumObjetos(1)) {
        delete d;
        escena->QuitaObjetoDeLista(GEEscena::LISTA_A, objeto);
        objeto = nullptr;
        return false;
    }
    objeto->SetObjeto(d, 0);
    radio = r;
    luz = l;
    objetivo = t;
    Apunta();
    Recalcula();
    return true;
}

bool GELuzEscena::SetPosicion(const Vec3& l) {
    if (!escena || !objeto) return false;
    luz = l;
    Recalcula();
    return true;
}

bool GELuzEscena::SetObjetivo(const Vec3& t) {
    if (!escena || !objeto) return false;
    objetivo = t;
    Apunta();
    Recalcula();
    return true;
}

bool GELuzEscena::SetRadio(float r) {
    if (!escena || !objeto) return false;
    radio = r;
    Recalcula();
    return true;
}

void GELuzEscena::Enciende(uint8_t on) {
    // Without a drawable the request is lost, and since Init lights the pool, a later Crea starts
    // lit again.
    if (GEObjetoLuz* d = GetDibujo()) d->encendida = on;
}

// Gives the object's volume and the drawable the same radius and factor, so the polygon made here
// matches the quad that Dibuja projects. It must follow each change to luz, objetivo or radio.
void GELuzEscena::Recalcula() {
    if (!escena || !objeto) return;
    factor = FactorAlargamientoLuz(luz, objetivo);
    GEVolumenObjeto& v = objeto->volumen;
    if (v.SetPoligono(4, nullptr) == 0 && v.vertices && v.numVertices == 4) {
        float largo = radio + factor * radio;
        v.vertices[0] = Vec2{-radio, -radio};
        v.vertices[1] = Vec2{largo, -radio};
        v.vertices[2] = Vec2{largo, radio};
        v.vertices[3] = Vec2{-radio, radio};
        v.SetAltura(2.0f);
    }
    if (GEObjetoLuz* d = GetDibujo()) {
        d->SetRadio(radio);
        d->SetFactor(factor);
    }
}
