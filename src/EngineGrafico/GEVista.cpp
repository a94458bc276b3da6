// Views: aiming, coordinates, the tile cache and weather they own, and the view renderer.
#include "EngineGrafico/GEVista.h"

#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/GECacheTiles.h"
#include "EngineGrafico/GEClima.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEParteObjeto.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVolumenObjeto.h"
#include "EngineGrafico/PoolChunk3k.h"
#include "EngineGrafico/ServiciosEscena.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Plataforma/Reloj.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Null outside a render.
GEVista* g_vistaActual = nullptr;

bool Solapan(const GERectangulo& a, const GERectangulo& b) {
    // The sums are made in 64 bits, so a rectangle near the int32_t limit does not overflow.
    // Rectangles that only touch do not overlap: one from 0 to 10 and one starting at 10 give
    // false.
    return int64_t(a.x) < int64_t(b.x) + b.ancho && int64_t(b.x) < int64_t(a.x) + a.ancho &&
           int64_t(a.y) < int64_t(b.y) + b.alto && int64_t(b.y) < int64_t(a.y) + a.alto;
}

// The pipeline's filter level from view flag bits 2-3.
int32_t NivelFiltro(uint32_t flags) {
    // The order is not that of the bits: flags 0x8 hold 2 in these bits and give level 3, while
    // 0x4 holds 1 and gives level 4.
    switch ((flags >> 2) & 3) {
        case 3: return 2;
        case 2: return 3;
        case 1: return 4;
        default: return 0;
    }
}
// Uses bits 0-1, apart from those NivelFiltro reads; except for 0 the order is reversed, so 1
// gives 3 and 3 gives 1.
int32_t FiltroFondo(uint32_t flags) {
    static const int32_t t[4] = {0, 3, 2, 1};
    return t[flags & 3];
}

// Sets the current view for the length of a render.
struct VistaActual {
    explicit VistaActual(GEVista* v) { g_vistaActual = v; }
    // Runs on each way out of Render. It sets null and does not bring back an earlier view, so
    // renders must not be nested.
    ~VistaActual() { g_vistaActual = nullptr; }
    VistaActual(const VistaActual&) = delete;
    VistaActual& operator=(const VistaActual&) = delete;
};

// The rows of the masks a view gathered for a ground mark's picture at rect.
class MascarasFilaDecal : public GEMascarasFila {
public:
    // Both the list and the rectangle must be settled before rows are asked for: the list is held
    // by reference and has to be prepared for this same rectangle.
    MascarasFilaDecal(GEElementoGraficoBuffer& lista, const GERectangulo& rect) : lista_(lista), rect_(rect) {}
    bool LlenaFila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer) override {
        if (lista_.mascaras.empty()) return false;
        // The list counts from the corner of the rectangle it was prepared for: with rect at (100,
        // 50), row 53 and column 110 read row 3, column 10.
        lista_.LeeFilaEscalada(fila - rect_.y, x - rect_.x, n, buffer, 1.0f);
        return true;
    }

private:
    GEElementoGraficoBuffer& lista_;
    GERectangulo rect_;
};

} // namespace

GEVista* GEVista::GetVistaActual() { return g_vistaActual; }

// Smaller scales give higher numbers: 0.25 gives 2, 0.5 gives 1 and 1.0 gives 0. The bounds
// themselves belong to the lower number, so 0.66 gives 0.
int GEVista::GetNivelDetalle(float e) {
    if (e < 0.33f) return 2;
    if (e < 0.66f) return 1;
    return 0;
}

GEVista::GEVista() = default;
GEVista::~GEVista() { GEVista::Libera(); }

// Has to follow each change of the angles or the offset, since the coordinate methods read the
// projection and not those fields.
void GEVista::ConstruyeProyeccion() { proyeccion.InitPunto(giro, inclinacion, desplazamiento); }

// Releases what the view held, so it can be set up again for another scene. A null scene is
// accepted and leaves a view that Render does not draw.
int GEVista::Init(GEEscena* e) {
    Libera();
    escena = e;
    // Records that a tile cache is wanted; SetPuntoVista creates it. It is 0 without a ready
    // loader, and IsPreparada then has nothing to wait for.
    conCache = e && e->cargador && e->cargador->IsListo() ? 1 : 0;
    cache.reset();
    puntoVista = nullptr;
    camara = nullptr;
    valorFrame = 0;
    giro = 0;
    // Angles take the full 32 bits for one turn, so 180 degrees are 2147483648 and these 90
    // degrees are 1073741824.
    inclinacion = uint32_t(2147483648.0 * 90.0 / 180.0);
    desplazamiento = Vec2{};
    ConstruyeProyeccion();
    origen = Vec2{};
    ancho = alto = 0;
    escala = escalaInversa = zoom = zoomInverso = 1.0f;
    anchoMundo = altoMundo = 0.0f;
    flags = kFlagsIniciales;
    fondoSucio = 1;
    // No slot until the first Update gives one.
    hueco = -1;
    InitLista(kCapacidadMascaras);
    if (e && e->lluvia) {
        lluvia.reset(new (std::nothrow) GELluvia());
        // The size passed here is still 0 by 0; UpdateClima hands over the real region before each
        // weather update. If the allocation fails the view simply has no rain, as the users test
        // the pointer.
        if (lluvia) lluvia->Init(e->ambiente, this, e->id, 256, ancho, alto);
    }
    if (e && e->nieve) {
        nieve.reset(new (std::nothrow) GENieve());
        if (nieve) nieve->Init(e->ambiente, 192, ancho, alto);
    }
    return 0;
}

void GEVista::Libera() {
    if (escena || cache || lluvia || nieve) {
        cache.reset();
        fondo.Libera();
        lluvia.reset();
        nieve.reset();
    }
    // Empties the copied object lists before the scene pointer goes, so no object pointers of the
    // old scene stay in them.
    LiberaTemporales();
    escena = nullptr;
    puntoVista = nullptr;
    camara = nullptr;
    items.clear();
    // The class name is needed: a plain Libera here would call this same method again without end.
    GEElementoGraficoBuffer::Libera();
}

// Free angles belong to no viewpoint or camera, so both are dropped. The tile cache stays, but is
// neither updated nor drawn until a viewpoint is set again.
int GEVista::SetAngulos(uint32_t g, uint32_t i, const Vec2& d) {
    giro = g;
    inclinacion = i;
    desplazamiento = d;
    ConstruyeProyeccion();
    puntoVista = nullptr;
    camara = nullptr;
    return 0;
}

void GEVista::SetPuntoVista(GEPuntoVista* pv) {
    if (pv) {
        if (escena) {
            int i = escena->GetIndicePuntoVista(pv);
            // A viewpoint that is not in the scene's list has a negative index and is not
            // activated, though its angles are still taken.
            if (i >= 0) escena->ActivaPuntoVista(i, 1);
        }
        giro = pv->giro;
        inclinacion = pv->inclinacion;
        desplazamiento = Vec2{pv->offsetX, pv->offsetY};
    } else {
        // Without a viewpoint the view falls back to no turn, ANGULO_90 and no offset.
        giro = 0;
        inclinacion = ANGULO_90;
        desplazamiento = Vec2{};
    }
    ConstruyeProyeccion();
    puntoVista = pv;
    camara = nullptr;
    // The cache is made once and kept over later changes of viewpoint; Update points it at the new
    // source.
    if (!conCache || cache || !escena) return;
    cache.reset(new (std::nothrow) GECacheTiles());
    if (!cache || !cache->Init(escena->cargador, 1, 1, 1)) {
        cache.reset();
        // Giving up the cache for good lets IsPreparada answer true; with the flag left on, it
        // would wait for a cache that does not exist.
        conCache = 0;
    }
}

void GEVista::SetCamara(GECamara* c) {
    if (c) {
        giro = c->giro;
        inclinacion = c->inclinacion;
        desplazamiento = Vec2{c->offsetX, c->offsetY};
    } else {
        giro = 0;
        inclinacion = ANGULO_90;
        desplazamiento = Vec2{};
    }
    ConstruyeProyeccion();
    camara = c;
    puntoVista = nullptr;
    // A camera view does without tiles, and the flag stays off: a later SetPuntoVista makes no new
    // cache until Init has run again.
    if (conCache) {
        cache.reset();
        conCache = 0;
    }
}

void GEVista::SetZoom(float z) {
    zoom = z;
    // z must not be 0. The inverse is kept beside the zoom because background rendering and object
    // preparation take both.
    zoomInverso = 1.0f / z;
}

void GEVista::Update(int slot) {
    hueco = slot;
    // Decides whether TomaListas copies the scene's A list and the routes draw it, so it has to be
    // current before Render.
    listaA = escena && escena->etiqueta == 1 ? 1 : 0;
    if (!cache || !cache->valido || !escena) return;
    // Before the view has a size, the cache still gets at least one pixel each way.
    cache->Redimensiona(ancho > 0 ? ancho : 1, alto > 0 ? alto : 1, cache->factor);
    if (!puntoVista) return;
    escena->cargador->AddClave(cache.get());
    // The source depends on the viewpoint's index and the view's scale, so it is set again on each
    // update, ahead of the cache's own update at the view's origin.
    cache->SetFuente(escena->id, escena->GetIndicePuntoVista(puntoVista), escala, false);
    cache->Update(origen.x, origen.y, true);
}

void GEVista::UpdateClima() {
    if (!puntoVista || !escena) return;
    // DibujaClima passes this same tick count, so update and drawing speak of the same moment.
    int32_t v = int32_t(escena->agua.ticks);
    // The weather takes the view's region and camera with the ticks: a picture only reads it.
    if (escena->lluvia && lluvia) {
        lluvia->SetRegion(ancho, alto);
        lluvia->SetCamara(origen.x, origen.y, escala);
        lluvia->Update(v);
    }
    if (escena->nieve && nieve) {
        nieve->SetRegion(ancho, alto);
        nieve->SetCamara(origen.x, origen.y, escala);
        nieve->Update(v);
    }
}

int GEVista::SerializaClima(int grabar, StreamGrabacion* s) {
    // Bit 0 stands for rain and bit 1 for snow, so a view with both writes 3.
    const uint8_t propio = uint8_t((lluvia ? 1 : 0) | (nieve ? 2 : 0));
    uint8_t hay = propio;
    s->SerializaUint8(grabar, hay);
    if (s->HayError()) return 1;
    // The data that follows has no part for weather this view lacks and would be read at the wrong
    // place, so a different mask stops here with an error.
    if (hay != propio) {
        s->MarcaError("a view's weather other than its scene's");
        return 1;
    }
    if (lluvia && lluvia->Serializa(grabar, s) != 0) return 1;
    if (nieve && nieve->Serializa(grabar, s) != 0) return 1;
    return s->HayError() ? 1 : 0;
}

void GEVista::SetRegionCamara(int pv, int entrada, int columna, int fila) {
    // Counted even when there is no cache to invalidate.
    regionesPedidas++;
    if (conCache && cache) cache->InvalidaTile(pv, entrada, columna, fila);
}

bool GEVista::IsPreparada() const {
    if (!escena) return false;
    // Without a cache there are no tiles to wait for, so the view counts as ready. With conCache
    // on but no cache made yet, the answer is false.
    if (!conCache) return true;
    return cache && cache->IsPreparada();
}

// Follows the same rules as IsPreparada, but puts the question to the cache for a given level,
// through a call that may also ask for the work.
bool GEVista::IsPreparadaPara(int nivel) const {
    if (!escena) return false;
    if (!conCache) return true;
    return cache && cache->PidePreparacion(nivel);
}

// Gives -1 when no cache is in use, which callers must tell apart from a level.
int GEVista::GetNivelTiles() const { return conCache && cache ? cache->GetNivel() : -1; }

void GEVista::PantallaAMundo(Vec3& out, const Vec2& s, float z) const {
    // Undoes the scale, adds the origin and then unprojects at height z: with scale 2, so an
    // inverse of 0.5, and origin x 100, screen x 40 becomes 120.
    proyeccion.Desproyecta(out, Vec2{s.x * escalaInversa + origen.x, s.y * escalaInversa + origen.y}, z);
}

void GEVista::PantallaAMundo(Vec3& out, const Point& s, float z) const {
    PantallaAMundo(out, Vec2{float(s.x), float(s.y)}, z);
}

void GEVista::MundoAPantalla(Vec2& out, const Vec3& p) const {
    Vec2 s;
    proyeccion.Proyecta(s, p);
    // The reverse of PantallaAMundo: projected x 120 with origin 100 and scale 2 gives 40. The
    // view's zoom takes no part.
    out = Vec2{(s.x - origen.x) * escala, (s.y - origen.y) * escala};
}

void GEVista::MundoAPantalla(Point& out, const Vec3& p) const {
    Vec2 s;
    MundoAPantalla(s, p);
    // Converting a float outside the int32_t range is undefined, so it is limited first, in double
    // because a float cannot hold 2147483647 exactly. Truncation goes towards zero: -0.5 gives 0.
    auto Trunca = [](float v) { return int32_t(std::clamp(std::trunc(double(v)), -2147483648.0, 2147483647.0)); };
    out = Point{Trunca(s.x), Trunca(s.y)};
}

void GEVista::GetCentroMundo(Vec3& out) const {
    // Half the view in pixels is brought to projected units before the origin is added; the point
    // returned is the one at height 0.
    proyeccion.Desproyecta(
        out, Vec2{origen.x + float(ancho) * 0.5f * escalaInversa, origen.y + float(alto) * 0.5f * escalaInversa}, 0.0f);
}

void GEVista::CentraEn(const Vec3& p) {
    Vec2 s;
    proyeccion.Proyecta(s, p);
    // Needs anchoMundo and altoMundo to be set, as Init leaves them at 0 and the point would land
    // in the corner. With projected x 500 and a width of 400, the origin becomes 300.
    origen = Vec2{s.x - anchoMundo * 0.5f, s.y - altoMundo * 0.5f};
}

float GEVista::GetEscalaDibujo() const {
    // Camera scenes multiply the zoom in, since their background and objects are prepared with it:
    // scale 0.5 and zoom 2 draw at 1. Other scenes ignore the zoom.
    return escala * (escena && escena->GetTipo() == GEEscena::TIPO_CAMARAS ? zoom : 1.0f);
}

VistaDibujo GEVista::GetVistaDibujo() const {
    // Carries a pointer to this view's projection, so the result must not outlive the view and
    // follows later changes of its angles.
    VistaDibujo v{giro, inclinacion, &proyeccion};
    v.escala = GetEscalaDibujo();
    return v;
}

void GEVista::GetRect(GERectangulo& out) const {
    // Rounds outwards so that partly covered edge pixels are included: origin 10.3 and width 100
    // run from 10 to 111, a width of 101. The sizes are computed in 64 bits and then limited.
    int32_t x = RedondeaAbajo(origen.x), y = RedondeaAbajo(origen.y);
    int64_t w = int64_t(RedondeaArriba(origen.x + anchoMundo)) - x;
    int64_t h = int64_t(RedondeaArriba(origen.y + altoMundo)) - y;
    out = GERectangulo{x, y, int32_t(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX)),
                       int32_t(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX))};
}

GEBitmap* GEVista::GetImagenPuntoVista() const {
    if (!puntoVista) return nullptr;
    // The palette picture is preferred; the run-length one serves when there is no other.
    if (puntoVista->imagenPaleta) return puntoVista->imagenPaleta;
    return puntoVista->imagenRLE;
}

void GEVista::GetRectEscena(GERectangulo& out) const {
    out = GERectangulo{};
    if (!escena) return;
    if (escena->GetTipo() == GEEscena::TIPO_CAMARAS) {
        // A camera brings its own background buffer; without one, the view's own is used. With no
        // image in it the rectangle stays empty.
        const GEBufferFondo& b = camara ? camara->buffer : fondo;
        if (b.HayImagen()) out = b.rect;
        return;
    }
    // Until the cache has a source (its first update) the viewpoint's own picture gives the size.
    if (cache && cache->valido && cache->anchoNivel > 0) {
        // The size of the loaded level is brought back to full scale: 1024 pixels with an inverse
        // scale of 2 give 2048.
        out = GERectangulo{0, 0, int32_t(cache->anchoNivel * cache->escalaNivelInversa),
                           int32_t(cache->altoNivel * cache->escalaNivelInversa)};
        return;
    }
    if (GEBitmap* im = GetImagenPuntoVista(); im && im->ancho > 0 && im->alto > 0)
        out = GERectangulo{0, 0, im->ancho, im->alto};
}

// Tells the routes whether to hand this view to the objects as a readable background. It must
// agree with the sources that LeeFondoRect can read.
bool GEVista::HayFondo() const {
    if (!escena) return false;
    if (escena->GetTipo() == GEEscena::TIPO_CAMARAS) return (camara ? camara->buffer : fondo).HayImagen();
    return cache && cache->valido;
}

void GEVista::LeeFondoRect(uint16_t* buffer, int32_t pitch, int32_t x, int32_t y, int32_t columnas, int32_t filas,
                           int32_t juego) {
    // The pitch is counted in pixels here, not in bytes, and must hold at least one row.
    if (!buffer || !escena || columnas <= 0 || filas <= 0 || pitch < columnas) return;
    float e = escala;
    if (escena->GetTipo() == GEEscena::TIPO_CAMARAS) {
        // The buffer's pixel (0, 0) lies at its rectangle's corner.
        const GEBufferFondo& b = camara ? camara->buffer : fondo;
        if (!b.HayImagen()) return;
        const GEBitmapPlano& c = *b.color;
        const int64_t x0 = int64_t(x) - b.rect.x, y0 = int64_t(y) - b.rect.y;
        const int64_t i0 = std::max<int64_t>(0, -x0), i1 = std::min<int64_t>(columnas, c.ancho - x0);
        const int64_t j0 = std::max<int64_t>(0, -y0), j1 = std::min<int64_t>(filas, c.alto - y0);
        for (int64_t j = j0; j < j1; j++) {
            const auto* fila = reinterpret_cast<const uint16_t*>(c.GetDatosFila(int32_t(y0 + j)));
            std::copy(fila + (x0 + i0), fila + (x0 + i1), buffer + j * pitch + i0);
        }
    } else if (cache && cache->valido) {
        // A ratio of 1 reads the tiles as they are and a larger one reads them zoomed. For a
        // smaller one the buffer is left untouched, without the second picture either.
        if (cache->razon == 1.0f)
            cache->PintaNormalComprimido(buffer, pitch, float(x), float(y), columnas, filas, juego);
        else if (cache->razon > 1.0f)
            cache->PintaZoomComprimido(buffer, pitch, float(x), float(y), columnas, filas, juego);
        else
            return;
    } else {
        return;
    }
    // The viewpoint's run-length picture lies over the tiles on screen, so it is drawn over what
    // was read too.
    GEImagenFondoRLE* segunda = puntoVista ? puntoVista->imagenRLE : nullptr;
    if (!segunda || segunda->ancho <= 0 || segunda->alto <= 0) return;
    GESuperficieMemoria s;
    GEAreaDibujo a;
    // The caller's buffer is wrapped as a 5-6-5 surface, so the normal bitmap drawing can write
    // into it; the surface wants its pitch in bytes, hence the factor 2.
    if (s.SetMemoria(buffer, pitch * 2, columnas, filas, 16, 0xF800, 0x07E0, 0x001F) != 0 || a.Init(&s) != 0) return;
    a.DrawBitmapZoom(-float(x) * e, -float(y) * e, e, segunda, 0, nullptr, DIBUJO_NORMAL, 32);
}

void GEVista::LeeFondoFilas(uint16_t* buffer, int32_t x, int32_t y, int32_t columnas, int32_t filas, int32_t juego) {
    // Rows are packed without a gap, so the pitch equals the number of columns.
    LeeFondoRect(buffer, columnas, x, y, columnas, filas, juego);
}

void GEVista::LeeFondoFilasEscaladas(uint16_t* buffer, int32_t x, int32_t y, int32_t columnas, int32_t filas,
                                     int32_t juego, int32_t paso) {
    if (!buffer || columnas <= 0 || filas <= 0 || paso <= 0) return;
    // The background under the sampled points, read whole, then sampled.
    const int64_t sx0 = int64_t(x) >> 16, sy0 = int64_t(y) >> 16;
    // Counts from the first sampled pixel to the last: from x 0, four columns with step 98304,
    // which is 1.5 pixels, sample 0, 1, 3 and 4, so w is 5.
    const int64_t w = ((int64_t(x) + int64_t(columnas - 1) * paso) >> 16) - sx0 + 1;
    const int64_t h = ((int64_t(y) + int64_t(filas - 1) * paso) >> 16) - sy0 + 1;
    constexpr int64_t kMaxPixeles = int64_t(1) << 22;
    // Dividing instead of multiplying avoids an overflow of w * h. h is at least 1 here, because
    // filas and paso are positive. Above 4194304 pixels nothing is read.
    if (w > kMaxPixeles / h) return;
    // Pixels the read does not reach keep the caller's: two reads over different fills tell them.
    std::vector<uint16_t> leido(size_t(w * h), uint16_t(0)), otra(size_t(w * h), uint16_t(0xFFFF));
    LeeFondoRect(leido.data(), int32_t(w), int32_t(sx0), int32_t(sy0), int32_t(w), int32_t(h), juego);
    LeeFondoRect(otra.data(), int32_t(w), int32_t(sx0), int32_t(sy0), int32_t(w), int32_t(h), juego);
    for (int32_t j = 0; j < filas; j++) {
        const int64_t sy = ((int64_t(y) + int64_t(j) * paso) >> 16) - sy0;
        for (int32_t i = 0; i < columnas; i++) {
            const int64_t k = sy * w + ((int64_t(x) + int64_t(i) * paso) >> 16) - sx0;
            // A pixel that was read is equal in both copies; one not reached is 0 in the first and
            // 0xFFFF in the second, so the caller's value stays.
            if (leido[size_t(k)] == otra[size_t(k)]) buffer[int64_t(j) * columnas + i] = leido[size_t(k)];
        }
    }
}

void GEVista::PreparaFondo(const OpcionesRender* o) {
    // The drawing settings are global and shared by the views, so each view sets its own from its
    // flags. Both routes do this again before they draw.
    g_AjustesDibujo.nivelFiltro = NivelFiltro(flags);
    g_AjustesDibujo.interruptores[0] = (flags & FLAG_INTERRUPTOR_A) ? 1 : 0;
    g_AjustesDibujo.interruptores[1] = (flags & FLAG_INTERRUPTOR_B) ? 1 : 0;
    if (!escena) return;
    if (!camara) {
        // Draws the background of a camera scene in advance and whole, without a clipping
        // rectangle, if it is not ready yet.
        if (escena->GetTipo() == GEEscena::TIPO_CAMARAS && !fondo.listo)
            escena->RenderFondo(proyeccion, GERectangulo{}, false, &fondo, zoom, zoomInverso);
        return;
    }
    // Only marks the camera's change as taken; nothing is drawn here.
    if (camara->cambiada || (o && o->forzar)) camara->cambiada = 0;
}

// ---- the renderer ----

void GEVista::Render(GEAreaDibujo& destino, int32_t valor, const OpcionesRender* opciones) {
    valorFrame = valor;
    // The counters describe one frame, so they start from zero even when there is no scene to
    // draw.
    infoRender = InfoRender{};
    if (!escena) return;
    VistaActual actual(this);
    OpcionesRender porDefecto;
    const OpcionesRender& o = opciones ? *opciones : porDefecto;
    int detalle = GetNivelDetalle(escala);
    GEAreaDibujo area;
    // Drawing goes through a sub-area the size of the view, which keeps it out of the rest of the
    // target.
    area.InitSubArea(destino, GERectangulo{0, 0, ancho, alto});
    uint32_t tipo = escena->GetTipo();
    // The scene's type picks the route: viewpoint scenes hide objects with prepared masks, camera
    // scenes with the depth in their background buffer. Other types draw nothing.
    if (tipo <= GEEscena::TIPO_PUNTOS_VISTA) {
        Ruta1(area, o, detalle);
    } else if (tipo == GEEscena::TIPO_CAMARAS) {
        Ruta2(area, o, detalle);
    }
}

// Paints in a fixed order, each layer over the ones before: background, viewpoint sprites, object
// lists, ground marks among them, and weather last. The lists get no depth buffer, so DibujaLista
// sends their objects to RenderObjeto and the viewpoint's masks.
void GEVista::Ruta1(GEAreaDibujo& area, const OpcionesRender& o, int detalle) {
    g_AjustesDibujo.nivelFiltro = NivelFiltro(flags);
    g_AjustesDibujo.interruptores[0] = (flags & FLAG_INTERRUPTOR_A) ? 1 : 0;
    g_AjustesDibujo.interruptores[1] = (flags & FLAG_INTERRUPTOR_B) ? 1 : 0;
    GERectangulo rect;
    GetRect(rect);
    VistaDibujo vista = GetVistaDibujo();
    vista.fondo = HayFondo() ? this : nullptr;
    // Either source will do: the tile cache, or the viewpoint's own picture while there is no
    // valid cache. Without a viewpoint the area is filled instead.
    bool conImagen = puntoVista && ((cache && cache->valido) || GetImagenPuntoVista());
    if (conImagen && !(o.flags & OpcionesRender::SIN_FONDO)) {
        DibujaFondo(area, GetImagenPuntoVista(), Vec2{});
        infoRender.fondo = InfoRender::FONDO_IMAGEN;
    } else {
        area.FillRect(GERectangulo{0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL);
    }
    bool conMascaras = !(o.flags & OpcionesRender::SIN_MASCARAS);
    // Has to come before the object lists, since AddMascarasDelanteParte searches the groups
    // gathered here.
    if (conMascaras) ReuneItems(rect);
    if (!(o.flags & OpcionesRender::SIN_OBJETOS)) {
        ListaEnlazada<GEObjeto3D*>* l = TomaListas();
        bool ordena = !(o.flags & OpcionesRender::SIN_ORDEN);
        DibujaSpritesPuntoVista(area);
        if (listaA) DibujaLista(area, nullptr, vista, rect, l[L_A], false, conMascaras, detalle);
        DibujaLista(area, nullptr, vista, rect, l[L_TIPO2], false, conMascaras, detalle);
        DibujaObjetosFondo(area, conMascaras);
        DibujaLista(area, nullptr, vista, rect, l[L_B], false, conMascaras, detalle);
        DibujaLista(area, nullptr, vista, rect, l[L_TIPO1], ordena, conMascaras, detalle);
        // Times the three lists that follow, and AjustaNivelRapido gets the result in
        // milliseconds; the background and the earlier lists are left out of it.
        const int64_t inicio = PlataformaContador();
        DibujaLista(area, nullptr, vista, rect, l[L_TIPO0], ordena, conMascaras, detalle);
        DibujaLista(area, nullptr, vista, rect, l[L_TIPO4], true, true, detalle);
        DibujaLista(area, nullptr, vista, rect, l[L_TIPO3], true, false, detalle);
        // The program's own clock, so a test's manual clock drives the level too.
        const double ms = double(PlataformaContador() - inicio) * 1000.0 / double(PlataformaFrecuencia());
        AjustaNivelRapido(float(ms));
        DibujaClima(area);
        // The copies hold plain object pointers, so they are dropped as soon as the frame is
        // drawn.
        LiberaTemporales();
    }
}

// Draws the background from a colour and depth buffer, then the lists in the same order as Ruta1
// but without ground marks and weather. Objects are hidden by comparing their depth with the
// buffer's; kind 2 gets no buffer and goes through RenderObjeto.
void GEVista::Ruta2(GEAreaDibujo& area, const OpcionesRender& o, int detalle) {
    g_AjustesDibujo.nivelFiltro = NivelFiltro(flags);
    g_AjustesDibujo.interruptores[0] = (flags & FLAG_INTERRUPTOR_A) ? 1 : 0;
    g_AjustesDibujo.interruptores[1] = (flags & FLAG_INTERRUPTOR_B) ? 1 : 0;
    g_AjustesDibujo.filtroFondo = FiltroFondo(flags);
    GERectangulo rect;
    GetRect(rect);
    VistaDibujo vista = GetVistaDibujo();
    vista.fondo = HayFondo() ? this : nullptr;
    GEBufferFondo* b = &fondo;
    if (camara) {
        if (camara->cambiada || o.forzar) camara->cambiada = 0;
        // The view's own buffer is drawn again when the flag asks for it on each frame, when the
        // view is dirty or when there is no image yet.
        b = &camara->buffer;
    } else if ((flags & FLAG_FONDO_CADA_FRAME) || fondoSucio || !fondo.HayImagen()) {
        // The buffer keeps its image while what it was drawn from is unchanged; a dirty view
        // (the scenario changed it) draws it again whatever.
        if (fondoSucio) fondo.Invalida();
        bool recorta = (flags & FLAG_RECORTA_FONDO) != 0;
        // With the clipping flag the buffer covers just the visible rectangle; otherwise an empty
        // rectangle goes with recorta false.
        escena->RenderFondo(proyeccion, recorta ? rect : GERectangulo{}, recorta, &fondo, zoom, zoomInverso);
        fondoSucio = 0;
    }
    if (b->HayImagen() && !(o.flags & OpcionesRender::SIN_FONDO)) {
        // The buffer's pixel (0, 0) lies at rect's corner in projected units.
        DibujaFondo(area, b->color.get(), Vec2{-float(b->rect.x), -float(b->rect.y)});
        infoRender.fondo = InfoRender::FONDO_BUFFER;
    } else {
        area.FillRect(GERectangulo{0, 0, area.ancho, area.alto}, uint16_t(escena->colorFondo), DIBUJO_NORMAL);
    }
    if (o.flags & OpcionesRender::SIN_OBJETOS) return;
    bool conMascaras = !(o.flags & OpcionesRender::SIN_MASCARAS);
    bool ordena = !(o.flags & OpcionesRender::SIN_ORDEN);
    // Without an image there is no depth to compare with, and null sends the objects to
    // RenderObjeto instead.
    GEBufferFondo* conImagen = b->HayImagen() ? b : nullptr;
    ListaEnlazada<GEObjeto3D*>* l = TomaListas();
    DibujaSpritesPuntoVista(area);
    if (listaA) DibujaLista(area, conImagen, vista, rect, l[L_A], false, conMascaras, detalle);
    DibujaLista(area, nullptr, vista, rect, l[L_TIPO2], false, conMascaras, detalle);
    DibujaLista(area, conImagen, vista, rect, l[L_B], false, conMascaras, detalle);
    DibujaLista(area, conImagen, vista, rect, l[L_TIPO1], ordena, conMascaras, detalle);
    DibujaLista(area, conImagen, vista, rect, l[L_TIPO0], ordena, conMascaras, detalle);
    // The mask flags of kinds 4 and 3 are the other way round from the pre-drawn path.
    DibujaLista(area, conImagen, vista, rect, l[L_TIPO4], true, false, detalle);
    DibujaLista(area, conImagen, vista, rect, l[L_TIPO3], true, true, detalle);
    LiberaTemporales();
}

void GEVista::ReuneItems(const GERectangulo& rect) {
    items.clear();
    if (!puntoVista || !puntoVista->grupos) return;
    for (uint32_t i = 0; i < puntoVista->numGrupos; i++) {
        GEConjuntoMascaras& g = puntoVista->grupos[i];
        // Keeps pointers into the viewpoint's group array, valid while that array stays in place.
        // Groups without masks, or away from the view, can hide nothing here.
        if (g.numMascaras > 0 && Solapan(g.rect, rect)) items.push_back(&g);
    }
    infoRender.gruposMascaras = int32_t(items.size());
}

ListaEnlazada<GEObjeto3D*>* GEVista::TomaListas() {
    // Entries left from an earlier call would otherwise be drawn twice.
    LiberaTemporales();
    GEEscena& e = *escena;
    ListaEnlazada<GEObjeto3D*>* l = temporales_;
    // Copies the pointers and not the objects, so the scene's own lists stay unchanged while
    // objects of linked scenes are added.
    auto Copia = [](ListaEnlazada<GEObjeto3D*>& origenLista, ListaEnlazada<GEObjeto3D*>& destino) {
        for (IteradorLista<GEObjeto3D*> it(origenLista); !it.IsFin(); it.Next()) destino.Add(it.Get());
    };
    Copia(e.GetLista(GEEscena::LISTA_TIPO3), l[L_TIPO3]);
    Copia(e.GetLista(GEEscena::LISTA_TIPO4), l[L_TIPO4]);
    Copia(e.GetLista(GEEscena::LISTA_TIPO0), l[L_TIPO0]);
    Copia(e.GetLista(GEEscena::LISTA_TIPO1), l[L_TIPO1]);
    Copia(e.GetLista(GEEscena::LISTA_TIPO2), l[L_TIPO2]);
    Copia(e.GetLista(GEEscena::LISTA_B), l[L_B]);
    if (listaA) Copia(e.GetLista(GEEscena::LISTA_A), l[L_A]);
    conTemporales_ = true;
    ServiciosEscena* s = GetServiciosEscena();
    for (IteradorLista<EscenaEnlazada*> it(e.enlazadas); !it.IsFin(); it.Next()) {
        EscenaEnlazada* en = it.Get();
        // A link can be hidden for this view's turn; its whole scene is then left out, its A and B
        // lists included.
        if (!en || !en->escena || (s && s->IsEnlaceOculto(en->enlace, giro))) continue;
        GEEscena& otra = *en->escena;
        const int listas[] = {GEEscena::LISTA_TIPO3, GEEscena::LISTA_TIPO4, GEEscena::LISTA_TIPO0,
                              GEEscena::LISTA_TIPO1, GEEscena::LISTA_TIPO2};
        const int destinos[] = {L_TIPO3, L_TIPO4, L_TIPO0, L_TIPO1, L_TIPO2};
        for (int k = 0; k < 5; k++)
            for (IteradorLista<GEObjeto3D*> io(otra.GetLista(listas[k])); !io.IsFin(); io.Next()) {
                GEObjeto3D* ob = io.Get();
                // Visibility through a link can only be asked of the services, so without them no
                // object of these five kinds is added.
                if (!s) continue;
                // Seen at its position, or else at the top of its volume.
                Vec3 cima = ob->posicion;
                // A cylinder has one height for its whole top; for other volumes the height at
                // their centre is taken.
                cima.z += ob->volumen.GetTipo() == GEVolumenObjeto::TIPO_CILINDRO ? ob->volumen.altura
                                                                                  : ob->volumen.GetAlturaEn(0.0f, 0.0f);
                if (s->IsVisibleEnlace(en->enlace, ob->posicion, proyeccion, hueco) ||
                    s->IsVisibleEnlace(en->enlace, cima, proyeccion, hueco))
                    l[destinos[k]].Add(ob);
            }
        // The A and B lists of a linked scene are added without the visibility test.
        Copia(otra.GetLista(GEEscena::LISTA_B), l[L_B]);
        if (listaA) Copia(otra.GetLista(GEEscena::LISTA_A), l[L_A]);
    }
    return l;
}

void GEVista::LiberaTemporales() {
    if (!conTemporales_) return;
    for (ListaEnlazada<GEObjeto3D*>& l : temporales_) l.Vacia();
    conTemporales_ = false;
}

void GEVista::DibujaLista(GEAreaDibujo& area, GEBufferFondo* b, const VistaDibujo& vista, const GERectangulo& rect,
                          ListaEnlazada<GEObjeto3D*>& lista, bool ordenada, bool conMascaras, int detalle) {
    // The two vectors are members shared by the lists and by DibujaTrazasOrden, so a list must be
    // finished before the next one starts.
    visibles_.clear();
    for (IteradorLista<GEObjeto3D*> it(lista); !it.IsFin(); it.Next()) {
        GEObjeto3D* o = it.Get();
        if (o) infoRender.objetos++;
        // Projecting into this view's slot comes first because ordering and drawing use the part
        // it leaves there; a non-zero result leaves the object out. Skipped objects are still
        // counted in objetos, but not in dibujados.
        if (!o || (o->flags & GEObjeto3D::FLAG_OCULTO) || o->ProyectaEnVista(hueco, vista, rect) != 0) continue;
        visibles_.push_back(o);
    }
    infoRender.dibujados += int32_t(visibles_.size());
    const std::vector<GEObjeto3D*>* dibujo = &visibles_;
    if (ordenada && visibles_.size() > 1) {
        // Writes the order to ordenados_ and draws from there. A single object needs no order, so
        // dibujo keeps pointing at visibles_.
        orden_.Ordena(visibles_.data(), int32_t(visibles_.size()), hueco, ordenados_);
        dibujo = &ordenados_;
    }
    for (GEObjeto3D* o : *dibujo) {
        // With a buffer, depth decides what hides the object; without one, the viewpoint's masks
        // do.
        if (b)
            DibujaObjetoProfundidad(area, b, vista, conMascaras, o, detalle);
        else
            RenderObjeto(area, rect, vista, conMascaras, o, detalle);
    }
}

void GEVista::AddMascarasDelante(GEObjeto3D* objeto, const GERectangulo& r, const VistaDibujo&) {
    // An object with no part in this slot adds no masks.
    if (GEParteObjeto* parte = objeto->GetParte(hueco)) AddMascarasDelanteParte(*parte, r);
}

void GEVista::AddMascarasDelanteParte(const GEParteObjeto& parte, const GERectangulo& r) {
    // A viewpoint must be set, which the callers check. A negative index has no volume parts to
    // compare with, so nothing is added.
    int pv = escena->GetIndicePuntoVista(puntoVista);
    if (pv < 0) return;
    GEProyeccion p;
    // The volumes keep one part per viewpoint, so it is built with the viewpoint's own angles and
    // offset and not with the state of this view.
    p.InitPunto(puntoVista->giro, puntoVista->inclinacion, Vec2{puntoVista->offsetX, puntoVista->offsetY});
    VistaDibujo vistaPunto{puntoVista->giro, puntoVista->inclinacion, &p};
    for (GEConjuntoMascaras* g : items) {
        // The group's number indexes the scene's volumes, so it is checked against their count
        // before use.
        if (!Solapan(g->rect, r) || g->objeto >= escena->numVolumenes || !escena->volumenes) continue;
        GEVolumenFondo& v = escena->volumenes[g->objeto];
        v.AseguraParte(pv, vistaPunto);
        GEParteObjeto* pf = v.GetParte(pv);
        // -1 is the one result that lets the volume's masks cover this part; with any other, or
        // when the two do not overlap on screen, the group is passed over.
        if (!pf || !parte.Solapa(*pf) || parte.Compara(*pf) != -1) continue;
        for (uint32_t k = 0; k < g->numMascaras; k++) {
            GEMascaraGraficaDelta* m = g->GetMascara(k);
            // The group's rectangle spans several masks, so each mask is tested by itself too.
            if (m && Solapan(m->rect, r)) AddMascara(m);
        }
    }
}

void GEVista::RenderObjeto(GEAreaDibujo& area, const GERectangulo&, const VistaDibujo& vista, bool conMascaras,
                           GEObjeto3D* objeto, int detalle) {
    bool kind2 = escena->GetTipo() == GEEscena::TIPO_CAMARAS;
    ZoomPar z{0, kind2 ? zoom : 1.0f, kind2 ? zoomInverso : 1.0f};
    // Prepares the object's picture for this slot and frame before the two drawing steps, Dibuja
    // and then DibujaMascara.
    objeto->Prepara(hueco, vista, z, valorFrame);
    // The last argument is true for an object that came from a linked scene, whose id differs from
    // this one.
    objeto->Dibuja(area, hueco, vista, origen, detalle, objeto->id != escena->id);
    if (!conMascaras) {
        objeto->DibujaMascara(area, hueco, vista, origen, nullptr);
        return;
    }
    // The view itself is the mask list and serves one object after another. Emptying it before and
    // after keeps the masks of one object off the next.
    Vacia();
    GERectangulo r;
    if (puntoVista && objeto->GetRect(r, hueco)) {
        AddMascarasDelante(objeto, r, vista);
        // With no masks gathered there is nothing to prepare, and the empty list is passed on as
        // it is.
        if (!mascaras.empty()) Prepara(r);
    }
    objeto->DibujaMascara(area, hueco, vista, origen, this);
    Vacia();
}

void GEVista::DibujaObjetoProfundidad(GEAreaDibujo& area, GEBufferFondo* b, const VistaDibujo& vista, bool conMascaras,
                                      GEObjeto3D* objeto, int detalle) {
    bool kind2 = escena->GetTipo() == GEEscena::TIPO_CAMARAS;
    float zm = kind2 ? zoom : 1.0f;
    ZoomPar z{0, zm, kind2 ? zoomInverso : 1.0f};
    objeto->Prepara(hueco, vista, z, valorFrame);
    objeto->Dibuja(area, hueco, vista, origen, detalle, objeto->id != escena->id);
    // Stays null when masks are off or the object has no rectangle, and it is then drawn without a
    // mask.
    GEElementoGrafico* m = nullptr;
    GERectangulo r;
    if (conMascaras && b && objeto->GetRect(r, hueco)) {
        const Vec3& p =
            (objeto->flags & GEObjeto3D::FLAG_PROFUNDIDAD_VOLUMEN) ? objeto->posicionVolumen : objeto->posicion;
        const float* k = proyeccion.m;
        // Projects a point 4 units above the object's position: y is its row and d its depth, both
        // multiplied by the zoom to match the buffer, which was drawn with the same zoom.
        float y = zm * (k[7] * p.y + k[6] * p.x + k[8] * (p.z + 4.0f) + proyeccion.oy);
        float d = zm * (k[5] * (p.z + 4.0f) - k[4] * p.y - k[3] * p.x + proyeccion.oz);
        // The object's own bias wins; without one, a fixed depth gives -11 and anything else 0. A
        // bias of 5 with a fixed depth is therefore 5.
        int32_t sesgo = objeto->sesgo != 0 ? objeto->sesgo : objeto->profundidadFija ? -11 : 0;
        d += float(sesgo);
        int32_t palabra = b->PalabraProfundidad(d);
        // The row is counted from the top of the object's rectangle: y 120.7 with the top at 100
        // gives 20. It is limited before the conversion so that a far point cannot overflow.
        m = b->GetMascara(r, int32_t(std::clamp<double>(std::floor(y) - r.y, INT32_MIN, INT32_MAX)), palabra);
    }
    objeto->DibujaMascara(area, hueco, vista, origen, m);
}

void GEVista::DibujaFondo(GEAreaDibujo& area, GEBitmap* imagen, const Vec2& rec) {
    float e = GetEscalaDibujo();
    // rec moves the picture's corner: a buffer whose rectangle starts at -200 comes with rec 200,
    // so origin -150 at scale 1 gives x -50.
    float x = -(origen.x + rec.x) * e, y = -(origen.y + rec.y) * e;
    uint16_t color = escena ? uint16_t(escena->colorFondo) : 0;
    ModoDibujo modo = (flags & FLAG_MEZCLA) ? ModoDibujo(4) : DIBUJO_NORMAL;
    if (cache && cache->valido && puntoVista) {
        float s = cache->escalaNivel;
        // Reduced levels are shifted by part of a pixel. With level scale 0.5 and e 1 the first
        // step adds 0.25; then a ratio of 1 adds 0.5, for 0.75 in all, and another ratio takes 0.5
        // away, for -0.25.
        if (s < 1.0f && e > 0.0f) {
            x += 0.5f * s / e;
            y += 0.5f * s / e;
            float mas = cache->razon == 1.0f ? 0.5f : -0.5f;
            x += mas;
            y += mas;
        }
        int conjunto = escena->transformacion ? 1 : 0;
        GEImagenFondoRLE* segunda = puntoVista->imagenRLE;
        // A scene under a colour transformation is a night one: its water takes the night row,
        // its own night palette when it has one.
        // Drawing only reads the water: its ripples are the scene tick's.
        if (segunda) segunda->SetPaletaAgua(conjunto != 0, escena->paletaAguaNoche);
        // Paints what the tiles leave free in the area. The size is that of the level brought to
        // full scale and then to the screen's, rounded up so that the fill does not eat into the
        // last pixels.
        auto Relleno = [&] {
            float w = float(cache->anchoNivel) * cache->escalaNivelInversa * e;
            float h = float(cache->altoNivel) * cache->escalaNivelInversa * e;
            GERectangulo dibujado{RedondeaAbajo(x), RedondeaAbajo(y), RedondeaArriba(w), RedondeaArriba(h)};
            area.FillFuera(dibujado, color, DIBUJO_NORMAL);
        };
        if (flags & FLAG_MEZCLA) {
            // In the mixed mode the second picture is drawn twice, once under the tiles and once
            // over them, each time with its own mode. This path does not use the kept picture.
            if (segunda) area.DrawBitmapZoom(x, y, e, segunda, 0, nullptr, ModoDibujo(2), 32);
            cache->DrawMezcla(&area, x, y, conjunto);
            if (segunda) area.DrawBitmapZoom(x, y, e, segunda, 0, nullptr, ModoDibujo(5), 32);
            Relleno();
            return;
        }
        auto Dibuja = [&] {
            cache->Draw(&area, x, y, conjunto);
            if (segunda) area.DrawBitmapZoom(x, y, e, segunda, 0, nullptr, DIBUJO_NORMAL, 32);
            Relleno();
        };
        // Kept between frames only for tiles loaded into the cache's blocks and a run-length
        // water picture: their inputs are all in the key.
        if (!cache->dinamico || (segunda && segunda->IsPaleta())) {
            // The kept picture is dropped, so a later frame cannot take up one from before this
            // direct drawing.
            fondoGuardado.Olvida();
            Dibuja();
            return;
        }
        // Anything that changes the drawn pixels has to go into this key, or an outdated
        // background would be shown. A new input to Dibuja or Relleno must be added here too.
        auto Clave = [&](std::vector<uint8_t>& k) {
            const float posicion[3] = {x, y, e};
            PonClave(k, posicion);
            const uintptr_t punteros[2] = {reinterpret_cast<uintptr_t>(puntoVista),
                                           reinterpret_cast<uintptr_t>(segunda)};
            PonClave(k, punteros);
            PonClave(k, color);
            const AjustesDibujo& a = g_AjustesDibujo;
            // The settings are global and can change between frames without the view moving, so
            // their values are part of the key.
            const int32_t ajustes[5] = {a.nivelFiltro, a.modo, a.interruptores[0], a.interruptores[1], a.filtroFondo};
            PonClave(k, ajustes);
            cache->PonClaveDibujo(k, conjunto);
            if (segunda) segunda->PonClaveDibujo(k);
        };
        fondoGuardado.Dibuja(area, Clave, Dibuja);
        return;
    }
    if (!imagen) {
        area.FillRect(GERectangulo{0, 0, area.ancho, area.alto}, color, DIBUJO_NORMAL);
        return;
    }
    if (escena && escena->tormenta)
        area.DrawBitmapZoomEx(x, y, e, escena->tiempoTormenta, color, imagen, 0, nullptr, modo, 32);
    else
        area.DrawBitmapZoom(x, y, e, imagen, 0, nullptr, modo, 32);
    GERectangulo r;
    // Leaves in r the rectangle of the picture, so that the next line colours just what lies
    // outside it.
    area.DrawBitmap16(x, y, e, imagen, r);
    area.FillFuera(r, color, DIBUJO_NORMAL);
}

void GEVista::DibujaSpritesPuntoVista(GEAreaDibujo& area) {
    if (!puntoVista || !escena) return;
    GECapaSuperposicion& c = escena->superbitmaps;
    if (!c.valida || c.GetNumItems() <= 0) return;
    int i = escena->GetIndicePuntoVista(puntoVista);
    // The layer holds one list per viewpoint, which may be fewer than the scene has viewpoints.
    if (i < 0 || i >= c.listas.GetNumElementos()) return;
    CArrayDin<EntradaCapa>& lista = c.listas[i];
    for (int32_t k = 0; k < lista.GetNumElementos(); k++) {
        GEMascaraPlana* item = lista[k].item;
        GEBitmap* im = item ? item->GetBitmap() : nullptr;
        if (!im || !item->creado) continue;
        Vec2 p;
        // The sprites have no height of their own and are projected at ground level, with the same
        // origin and scale as MundoAPantalla.
        proyeccion.Proyecta(p, Vec3{item->x, item->y, 0.0f});
        area.DrawBitmapZoom((p.x - origen.x) * escala, (p.y - origen.y) * escala, escala, im, 0, nullptr, DIBUJO_NORMAL,
                            32);
    }
}

void GEVista::DibujaObjetosFondo(GEAreaDibujo& area, bool conMascaras) {
    if (!escena || !escena->objetosFondo.iniciado) return;
    // A view without its own slot shares the first one.
    const int slot = hueco >= 0 && hueco < GEObjetoFondo::kHuecos ? hueco : 0;
    GEFondoObjetos& f = escena->objetosFondo;
    const VistaDibujo vista = GetVistaDibujo();
    auto Dibuja = [&](GEObjetoFondo* o) {
        // The picture of a mark is built the first time it is drawn in a slot and kept there;
        // later frames go straight to Dibuja.
        if (!o->partes[slot].existe || !o->partes[slot].imagen) {
            // Comes first because it places the part whose rectangle is read next.
            o->Coloca(slot, proyeccion, giro);
            const GERectangulo rect = o->partes[slot].rect;
            MascarasFilaDecal filas(*this, rect);
            GEMascarasFila* mascarasDecal = nullptr;
            Vacia();
            if (conMascaras && puntoVista) {
                // The mark lies flat at its point: the scenery drawn after that point covers it.
                GEVolumenObjeto punto;
                // Radius 1 and height 0 stand for a flat point, so the mark can be compared with
                // the scenery volumes like an object.
                punto.SetCilindro(1.0f, 0.0f);
                GEParteObjeto parte;
                if (punto.Proyecta(parte, vista, o->pos, 0) == 0) AddMascarasDelanteParte(parte, rect);
                // mascarasDecal stays null when no scenery covers the mark or the masks cannot be
                // prepared; Construye then gets no masks.
                if (!mascaras.empty() && Prepara(rect) == 0) mascarasDecal = &filas;
            }
            const bool hecho = o->Construye(slot, mascarasDecal);
            Vacia();
            if (!hecho) {
                // A part that could not be built is released and not drawn in this frame.
                o->LiberaParte(slot);
                return;
            }
        }
        o->Dibuja(slot, area, origen, escala);
    };
    // Sprites come second and so lie over the footprints.
    for (int32_t i = 0; i < f.GetNumHuellas(); i++) Dibuja(f.GetHuella(i));
    for (int32_t i = 0; i < f.GetNumSprites(); i++) Dibuja(f.GetSprite(i));
}

void GEVista::DibujaClima(GEAreaDibujo& area) {
    // Weather is drawn for viewpoint scenes with a viewpoint set, the same condition under which
    // UpdateClima moves it.
    if (!puntoVista || !escena) return;
    int32_t v = int32_t(escena->agua.ticks);
    if (escena->lluvia && lluvia) lluvia->Draw(area, v, origen.x, origen.y, escala);
    if (escena->nieve && nieve) nieve->Draw(area, v, origen.x, origen.y, escala);
}

// ---- developer layers ----

void GEVista::DibujaTrazasVolumenes(GEAreaDibujo& area) {
    if (!escena || !escena->volumenes) return;
    // Packs the view's origin in x and y and its scale in z, as the outline drawing takes them
    // together.
    Vec3 oz{origen.x, origen.y, escala};
    VistaDibujo vista = GetVistaDibujo();
    int pv = puntoVista ? escena->GetIndicePuntoVista(puntoVista) : -1;
    for (uint32_t i = 0; i < escena->numVolumenes; i++) {
        GEVolumenFondo& v = escena->volumenes[i];
        // Without a viewpoint there is no part index to fill, and the outlines are drawn from the
        // view alone.
        if (pv >= 0) v.AseguraParte(pv, vista);
        v.DibujaTraza(area, vista, oz);
    }
}

void GEVista::DibujaTrazasOrden(GEAreaDibujo& area) {
    if (!escena) return;
    // Reports the free blocks only if the pool already exists, without creating it for the sake of
    // the text.
    if (PoolChunk3k* p = GetPoolChunk3kExistente())
        area.PrintfSistema(5, 5, 0xFE00, 0, "Bloques Chunk3k Libres: %d\n", int(p->GetLibres()));
    GERectangulo rect;
    GetRect(rect);
    VistaDibujo vista = GetVistaDibujo();
    vista.fondo = HayFondo() ? this : nullptr;
    const int listas[] = {GEEscena::LISTA_TIPO0, GEEscena::LISTA_TIPO1, GEEscena::LISTA_TIPO2, GEEscena::LISTA_TIPO4,
                          GEEscena::LISTA_TIPO3};
    // Runs parallel to listas, so both must keep the same order and length: the third format
    // belongs to LISTA_TIPO2.
    const char* formatos[] = {"%d%s", "%d P%s", "%d F%s", "%d UM%s", "%d U%s"};
    Vec3 oz{origen.x, origen.y, escala};
    for (int k = 0; k < 5; k++) {
        visibles_.clear();
        for (IteradorLista<GEObjeto3D*> it(escena->GetLista(listas[k])); !it.IsFin(); it.Next()) {
            GEObjeto3D* o = it.Get();
            if (o && !(o->flags & GEObjeto3D::FLAG_OCULTO) && o->ProyectaEnVista(hueco, vista, rect) == 0)
                visibles_.push_back(o);
        }
        // The same ordering as in DibujaLista, so the number shown at each object is its place
        // within its list, from 0 for the one drawn first. Objects of linked scenes are not
        // included, so a render with links may count differently.
        orden_.Ordena(visibles_.data(), int32_t(visibles_.size()), hueco, ordenados_);
        for (size_t n = 0; n < ordenados_.size(); n++) {
            GEObjeto3D* o = ordenados_[n];
            o->DibujaTraza(area, hueco, vista, oz);
            Point p;
            MundoAPantalla(p, o->posicion);
            area.PrintfSistema(p.x, p.y - 16, 0xFFFF, 0, formatos[k], int(n),
                               (o->flags & GEObjeto3D::FLAG_MARCA_E) ? " E" : "");
        }
    }
}

void GEVista::DibujaTrazasMascaras(GEAreaDibujo& area) {
    if (!puntoVista || !puntoVista->grupos) return;
    GERectangulo rect;
    GetRect(rect);
    for (uint32_t i = 0; i < puntoVista->numGrupos; i++) {
        GEConjuntoMascaras& g = puntoVista->grupos[i];
        if (!Solapan(g.rect, rect)) continue;
        for (uint32_t k = 0; k < g.numMascaras; k++) {
            GEMascaraGraficaDelta* m = g.GetMascara(k);
            // Masks that are switched off or have no data are left without an outline.
            if (!m || !m->activa || !m->IsCreada()) continue;
            // The corner is rounded down and the size up, separately: x 10.5 and width 20.2 at
            // scale 1 give 10 and 21.
            GERectangulo r{RedondeaAbajo((float(m->rect.x) - origen.x) * escala),
                           RedondeaAbajo((float(m->rect.y) - origen.y) * escala),
                           RedondeaArriba(float(m->rect.ancho) * escala), RedondeaArriba(float(m->rect.alto) * escala)};
            area.DrawRect(r, 0xFFFF, ModoDibujo(3));
        }
    }
}
