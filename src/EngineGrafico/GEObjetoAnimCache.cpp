// Animated models drawn through the per-object image cache.
#include "EngineGrafico/GEObjetoAnimCache.h"

#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/GEDescriptorSilueta.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEReinicioObjeto.h"
#include "EngineGrafico/GERenderAnimCache.h"
#include "EngineGrafico/ServiciosEscena.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Objects between Init and Libera. The first one creates g_buffers and the last one frees them, so
// the two calls must stay paired.
int32_t g_vivos = 0;
// Null: the engine's own render.
RenderAnimCache* g_render = nullptr;

RenderAnimCache* Render() { return g_render ? g_render : &GetRenderAnimCacheMotor(); }

// Any mode other than 0 or 1 gets the view cache, built with mode 2 whatever value came in. A
// failed allocation gives null, which CreaCache and Dibuja check.
std::unique_ptr<GEAnimCacheBase> NuevaCache(int32_t modo, int32_t capacidad, int32_t paso) {
    switch (modo) {
        case 0:
            return std::unique_ptr<GEAnimCacheBase>(new (std::nothrow)
                                                        GEAnimCache<GEEntradaCacheFrame>(modo, capacidad, paso));
        case 1:
            return std::unique_ptr<GEAnimCacheBase>(new (std::nothrow)
                                                        GEAnimCache<GEEntradaCacheMezcla>(modo, capacidad, paso));
        default:
            return std::unique_ptr<GEAnimCacheBase>(new (std::nothrow)
                                                        GEAnimCache<GEEntradaCacheVista>(2, capacidad, paso));
    }
}

// One set shared by all objects, with one place per object of the tree being posed. The next
// TransformaArbol overwrites it, so nothing read from it may be kept across two trees.
std::unique_ptr<BuffersAnimCache> g_buffers;

// Buffers for 100 bones and 500 vertices at the root, 60 and 300 elsewhere.
void PreparaBuffers() {
    // A failed allocation leaves the pointer null. Transforma then poses nothing and GetContorno
    // returns no points.
    g_buffers.reset(new (std::nothrow) BuffersAnimCache);
    if (!g_buffers) return;
    const uint32_t sinHuesos[2] = {0, 0};
    for (int i = 0; i < 8; i++) {
        const uint32_t huesos = i == 0 ? 100 : 60, vertices = i == 0 ? 500 : 300;
        g_buffers->nodos[i].Prepara(huesos, sinHuesos);
        g_buffers->vertices[i].Prepara(vertices, huesos, false);
        g_buffers->sombras[i].Prepara(vertices, huesos, false);
    }
}

// A point in view coordinates: screen x and y, and depth.
void EnVista(const GEProyeccion& pr, const Vec3& v, float out[3]) {
    // Screen x does not depend on the height z; screen y and depth depend on all three
    // coordinates.
    const float* m = pr.m;
    out[0] = m[0] * v.x + m[1] * v.y + pr.ox;
    out[1] = m[6] * v.x + m[7] * v.y + m[8] * v.z + pr.oy;
    out[2] = m[5] * v.z - (m[3] * v.x + m[4] * v.y) + pr.oz;
}

// Words of the engine object that hold floats.
float Real(int32_t w) {
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

// Drops the fraction towards zero, so -1.7 gives -1. Values too large for an int32_t, and NaN,
// which fails the comparison, give 0 instead of an undefined conversion.
int32_t Trunca(float v) { return std::fabs(v) < 2.0e9f ? int32_t(v) : 0; }

} // namespace

// The render is not owned here. Null goes back to the engine's own, and the change applies from
// the next call to Render().
void GEObjetoAnimCache::SetRender(RenderAnimCache* r) { g_render = r; }
int32_t GEObjetoAnimCache::GetNumVivos() { return g_vivos; }
// Null while no object is alive or when the buffers could not be allocated.
BuffersAnimCache* GEObjetoAnimCache::GetBuffers() { return g_buffers.get(); }

// The first box added to an empty one is copied as it is, so the old contents of minimo and maximo
// never count.
void CajaRender::Suma(const float mn[3], const float mx[3]) {
    for (int k = 0; k < 3; k++) {
        minimo[k] = vacia ? mn[k] : std::fmin(minimo[k], mn[k]);
        maximo[k] = vacia ? mx[k] : std::fmax(maximo[k], mx[k]);
    }
    vacia = false;
}

// Gets the box from the model's sphere or its four-corner frame without posing any vertex. False
// means that there are no bounds to use or that the frame faces away; cortado is true in the
// second case alone.
bool GEObjetoAnimCache::CalculaCaja(const VistaDibujo& vista, const PeticionRender& p, CajaRender& caja,
                                    bool& cortado) const {
    cortado = false;
    if (!modelo || !vista.proyeccion) return false;
    const GEParametrosDibujo3D& prm = modelo->params;
    const GEProyeccion& v = *vista.proyeccion;
    GEProyeccion P;
    P.Init(vista.giro, vista.inclinacion, Vec3{v.ox, v.oy, v.oz});
    // Each detail step halves the size: zoom 1 with detail 2 gives 0.25.
    const float s = zoom / float(1 << std::clamp<int32_t>(p.detalle, 0, 8));
    float o[3];
    EnVista(P, posicion, o);
    if (prm.conEsfera) {
        float c[3];
        EnVista(P, Vec3{prm.centroEsfera[0], prm.centroEsfera[1], prm.centroEsfera[2]}, c);
        const float r = (float(prm.radioEsfera) + 1.0f) * s;
        for (int k = 0; k < 3; k++) {
            caja.minimo[k] = c[k] - o[k] - r;
            caja.maximo[k] = c[k] - o[k] + r;
        }
        caja.vacia = false;
        return true;
    }
    if (!prm.conCuadro) return false;
    float q[4][3];
    for (int i = 0; i < 4; i++) {
        EnVista(P, Vec3{prm.cuadro[i][0], prm.cuadro[i][1], prm.cuadro[i][2]}, q[i]);
        for (int k = 0; k < 3; k++) q[i][k] = s * (q[i][k] - o[k]);
    }
    caja.vacia = true;
    caja.Suma(q[0], q[0]);
    // The margin widens x and y; the depth range stays that of the corners.
    const float margen = IsFondoProfundidad() ? 20.0f : 0.0f;
    for (int i = 1; i < 4; i++) {
        const float mn[3] = {q[i][0] - margen, q[i][1] - margen, q[i][2]};
        const float mx[3] = {q[i][0] + margen, q[i][1] + margen, q[i][2]};
        caja.Suma(mn, mx);
    }
    // Cross product of the edges from corner 0 to corners 3 and 1, whose sign gives the winding on
    // screen. With corner 0 at (0,0), 3 at (1,0) and 1 at (0,1) it is 1, a frame seen from the
    // front.
    const float giro = (q[3][0] - q[0][0]) * (q[1][1] - q[0][1]) - (q[1][0] - q[0][0]) * (q[3][1] - q[0][1]);
    const bool deFrente = !std::signbit(giro);
    cortado = !deFrente;
    return deFrente;
}

// Poses this object and its descendants into the shared buffers. With conCaja the box passed in is
// kept and grown; without it, the root starts it again.
void GEObjetoAnimCache::TransformaArbol(const VistaDibujo& vista, const PeticionRender& p, CajaRender& caja,
                                        bool conCaja) {
    int32_t lugar = 0;
    Transforma(*this, lugar, vista, p, caja, conCaja);
}

// Walks the tree depth first. The counter lugar gives each object its place in the buffers, and
// RecogeVertices repeats the same walk to find them again.
void GEObjetoAnimCache::Transforma(GEObjetoAnimCache& raiz, int32_t& lugar, const VistaDibujo& vista,
                                   const PeticionRender& p, CajaRender& caja, bool conCaja) {
    // The place is taken even when the object has nothing to pose; otherwise the later objects
    // would shift against the count in RecogeVertices.
    const int32_t aqui = lugar++;
    BuffersAnimCache* b = g_buffers.get();
    GEObjetoMalla* malla = modelo ? modelo->malla : nullptr;
    if (enUso && b && aqui < kMaxArbol && malla && malla->GetGeometria() && vista.proyeccion) {
        GEParametrosDibujo3D& prm = modelo->params;
        // The root's zoom scales the whole tree; a child's own zoom is not used.
        const float s = raiz.zoom / float(1 << std::clamp<int32_t>(p.detalle, 0, 8));
        // The scale is changed in the model's own parameters for the calls below and put back at
        // the end of the block. An early return in between would leave it multiplied, and the next
        // pose would multiply it again.
        const float escala = prm.escala;
        prm.escala *= s;
        float v[3];
        EnVista(*vista.proyeccion, posicion, v);
        GEProyeccion& P = b->proyecciones[aqui];
        // The object's turn is folded into the view's turn, and the offset is its distance from
        // the request's origin, scaled. With v[0] = 103.5, p.x = 100 and s = 0.5 the x offset is
        // 1.75.
        P.Init(vista.giro - angulo, vista.inclinacion,
               Vec3{s * (v[0] - p.x), s * (v[1] - p.y), s * (v[2] - p.profundidad)});
        GEPerspectiva3D cam;
        cam.giro = angulo;
        cam.offX = Real(datosDibujo[0]);
        cam.offY = Real(datosDibujo[1]);
        cam.offZ = Real(datosDibujo[2]);
        cam.perspectiva = perspectiva;
        cam.focal = 170.0f;
        cam.cx = centroPerspectiva[0];
        cam.cy = centroPerspectiva[1];
        cam.cz = centroPerspectiva[2];
        // The cut region's world planes in the posed model's space: the model's point q lies at
        // posicion + (turn by angulo of q) / s in the world.
        cam.numPlanosCorte = std::min(prm.numPlanosCorte, 4u);
        if (cam.numPlanosCorte > 0) {
            // The angle is a 32-bit full turn read as signed: 0x40000000 is a quarter turn and
            // 0xC0000000 a quarter turn the other way.
            const double t = double(int32_t(angulo)) * (3.141592653589793 / 2147483648.0);
            const float c = float(std::cos(t)), sn = float(std::sin(t));
            for (uint32_t k = 0; k < cam.numPlanosCorte; k++) {
                const float* w = prm.planosCorte[k];
                float* m = cam.planosCorte[k];
                // The normal is turned back by angulo and the whole plane equation is multiplied
                // by s. As s is a positive scale, each point stays on the same side of its plane.
                m[0] = c * w[0] + sn * w[1];
                m[1] = c * w[1] - sn * w[0];
                m[2] = w[2];
                m[3] = s * (w[0] * posicion.x + w[1] * posicion.y + w[2] * posicion.z + w[3]);
            }
        }
        const float raizPose[3] = {Real(luz[0]), Real(luz[1]), Real(luz[2])};
        // The pose must come first, since the object and the shadow below are both transformed
        // from nodos[aqui].
        malla->CalculaPose(&prm, b->nodos[aqui], p.control, prm.filaObjeto, raizPose);
        const bool conObjeto = prm.filaObjeto >= 0 && malla->TransformaVertices(&prm, b->nodos[aqui], b->vertices[aqui],
                                                                                prm.filaObjeto, P, cam) == 0;
        const bool conSombra = prm.filaSombra >= 0 && malla->TransformaSombra(&prm, b->nodos[aqui], b->sombras[aqui],
                                                                              prm.filaSombra, P, cam) == 0;
        // Place 0 is the root, which is handled before its children, so their boxes add to this
        // one and it ends up covering the tree.
        if (aqui == 0 && !conCaja) caja.vacia = true;
        if (conObjeto) caja.Suma(b->vertices[aqui].minimo, b->vertices[aqui].maximo);
        if (conSombra) caja.Suma(b->sombras[aqui].minimo, b->sombras[aqui].maximo);
        prm.escala = escala;
    }
    // A missing or hidden child uses up one place and its whole subtree is skipped. RecogeVertices
    // counts in the same way, so both loops must change together.
    for (uint32_t i = 0; i < numHijos; i++) {
        GEObjetoAnimCache* h = hijos[i].objeto;
        if (!h || (hijos[i].datos && (hijos[i].datos->flags & GEObjeto3D::FLAG_OCULTO))) {
            lugar++;
            continue;
        }
        h->SetModo(modo);
        h->Transforma(raiz, lugar, vista, p, caja, conCaja);
    }
}

// Clears the links without telling the parent or the children, so it is meant for an object that
// is in no tree.
int GEObjetoAnimCache::Init() {
    ReiniciaObjetoEngine(*this);
    CambiaModo(2, 8, 0);
    LimpiaHuecos();
    padre = nullptr;
    numHijos = 0;
    totalArbol = 1;
    modelo = nullptr;
    control = nullptr;
    dibujoCompleto = deAnimador = reRender = 0;
    escalaDibujo = 1.0f;
    modoModelo = 0;
    // Counted on every call: a second Init without a Libera would keep the shared buffers alive
    // for good.
    if (g_vivos++ == 0) PreparaBuffers();
    tipo = kTipo;
    enUso = true;
    return 0;
}

// A second call does nothing, which keeps g_vivos from being lowered twice. QuitaHijo runs before
// totalArbol is reset because it takes that total off the ancestors.
void GEObjetoAnimCache::Libera() {
    if (!enUso) return;
    // Neither side of a link may keep pointing at a released object.
    if (padre) padre->QuitaHijo(this);
    // The children are not released: each becomes the root of its own tree. No null check is
    // needed, as AddHijo refuses null objects.
    for (uint32_t i = 0; i < numHijos; i++) hijos[i].objeto->padre = nullptr;
    padre = nullptr;
    numHijos = 0;
    totalArbol = 1;
    cache.reset();
    rastro.reset();
    for (auto& m : memo) m.reset();
    LimpiaHuecos();
    enUso = false;
    if (--g_vivos == 0) {
        g_buffers.reset();
        Render()->LiberaCompartidos();
    }
    GEObjetoEngine::Libera();
}

// The slots point at entries handed out by the cache, so they must be cleared whenever the cache
// may be dropped, or they would be left dangling.
void GEObjetoAnimCache::LimpiaHuecos() {
    for (auto& p : porHueco) p = nullptr;
}

// With the same three values the cache and its images survive. Any difference drops it, and
// CreaCache builds the new one at the next Dibuja.
void GEObjetoAnimCache::CambiaModo(int32_t m, int32_t c, int32_t p) {
    if (!(cache && modoCache == m && capacidad == c && paso == p)) cache.reset();
    modoCache = m;
    capacidad = c;
    paso = p;
}

// totalArbol counts an object and all its descendants, so a change goes up through every ancestor:
// hanging a tree of 3 under a grandchild adds 3 to it, its parent and the root.
void GEObjetoAnimCache::SumaTotal(int32_t d) {
    for (GEObjetoAnimCache* o = this; o; o = o->padre) o->totalArbol += d;
}

// Refuses null, itself, a full list and an object that already has a parent. datos may be null;
// the child then counts as not hidden.
bool GEObjetoAnimCache::AddHijo(GEObjeto3D* datos, GEObjetoAnimCache* hijo) {
    if (!enUso || !hijo || hijo == this || numHijos >= kMaxHijos || hijo->padre) return false;
    // The shared render buffers hold eight objects: a bigger tree is refused.
    const GEObjetoAnimCache* raiz = this;
    while (raiz->padre) raiz = raiz->padre;
    // A parentless object above this one can be none other than the root, so comparing with it is
    // enough to prevent a cycle. The limit applies to the joined tree: 5 objects plus 4 is
    // refused.
    if (raiz == hijo || raiz->totalArbol + hijo->totalArbol > kMaxArbol) return false;
    hijo->padre = this;
    hijos[numHijos++] = Hijo{hijo, datos};
    SumaTotal(hijo->totalArbol);
    return true;
}

bool GEObjetoAnimCache::QuitaHijo(GEObjetoAnimCache* hijo) {
    if (!enUso || !hijo) return false;
    for (uint32_t i = 0; i < numHijos; i++) {
        if (hijos[i].objeto != hijo) continue;
        hijo->padre = nullptr;
        // The last child fills the gap, so the order of the children, and with it their places in
        // the buffers, can change.
        hijos[i] = hijos[--numHijos];
        hijos[numHijos] = Hijo{};
        // The removed child keeps its own total and goes on as the root of its subtree.
        SumaTotal(-hijo->totalArbol);
        return true;
    }
    return false;
}

// Creates the cache on first use after a mode change or a reset. If it cannot be allocated it
// stays null and the next Dibuja tries again.
void GEObjetoAnimCache::CreaCache() {
    if (!cache) {
        cache = NuevaCache(modoCache, capacidad, paso);
        if (cache) {
            // Mode 2 has every slot's fixed entry from the start (two unused, then one per slot).
            if (modoCache == 2)
                for (int32_t i = 0; i < capacidad; i++) cache->entradas.push_back(cache->Nueva());
            cache->entradas.reserve(size_t(std::max<int32_t>(capacidad, 2 + NUM_HUECOS_VISTA)));
            cache->lista = 1;
        }
    }
    creacion = 2;
}

// Drops the images and the render memos but keeps the mode, its settings and the trail.
void GEObjetoAnimCache::Reinicia() {
    LimpiaHuecos();
    cache.reset();
    for (auto& m : memo) m.reset();
}

// Created on first request. Null for a slot out of range or when memory runs out.
MemoRenderAnim* GEObjetoAnimCache::GetMemo(int slot) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA) return nullptr;
    if (!memo[slot]) memo[slot].reset(new (std::nothrow) MemoRenderAnim);
    return memo[slot].get();
}

// Goes back to the mode that Init sets. If it was already in use the cache is kept, but each slot
// has to look up its entry again.
bool GEObjetoAnimCache::Actualiza() {
    LimpiaHuecos();
    CambiaModo(2, 8, 0);
    return enUso;
}

// Switches to mode 0; Inicia2 does the same for mode 1. The result tells whether the object is in
// use, not whether a cache exists, as that is created later by Dibuja.
bool GEObjetoAnimCache::Inicia(int32_t c, int32_t p) {
    LimpiaHuecos();
    CambiaModo(0, c, p);
    return enUso;
}

bool GEObjetoAnimCache::Inicia2(int32_t c, int32_t p) {
    LimpiaHuecos();
    CambiaModo(1, c, p);
    return enUso;
}

// Turns on the trail that DibujaMascara draws; a repeated call keeps the captures it already has.
void GEObjetoAnimCache::Avanza() {
    if (enUso && !rastro) rastro.reset(new (std::nothrow) Rastro);
}

void GEObjetoAnimCache::Retrocede() { rastro.reset(); }

// Visible children that have scene data are prepared first, and just when there is a zoom. A null
// z or p leaves the previous zoom or position in place, while the angle is replaced on each call.
void GEObjetoAnimCache::PreparaVista(int slot, const VistaDibujo& vista, const Vec3* p, uint32_t a, const ZoomPar* z,
                                     int32_t sello) {
    if (!enUso) return;
    for (uint32_t i = 0; i < numHijos; i++) {
        GEObjeto3D* d = hijos[i].datos;
        if (d && z && !(d->flags & GEObjeto3D::FLAG_OCULTO)) d->Prepara(slot, vista, *z, sello);
    }
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    if (p) posicion = *p;
    angulo = a;
    // The flag makes the slot give up its image. In mode 2 the entry is fixed to the slot, so it
    // must also be marked invalid to be rendered again; in the other modes it stays valid in the
    // cache for a later search.
    if (z && z->flag && slot >= 0 && slot < NUM_HUECOS_VISTA && porHueco[slot]) {
        if (modoCache == 2) porHueco[slot]->valida = 0;
        porHueco[slot] = nullptr;
    }
}

// Without a live entry the slot reports nothing, even if extension still holds the rectangle of an
// earlier image.
bool GEObjetoAnimCache::GetExtension(GERectangulo& out, int slot) {
    if (!enUso || slot < 0 || slot >= NUM_HUECOS_VISTA || !porHueco[slot] || porHueco[slot]->IsLibre()) return false;
    return GEObjetoEngine::GetExtension(out, slot);
}

bool GEObjetoAnimCache::GetRectPantalla(GERectangulo& out, int slot) {
    if (!enUso || slot < 0 || slot >= NUM_HUECOS_VISTA || !porHueco[slot] || porHueco[slot]->IsLibre()) return false;
    return GEObjetoEngine::GetRectPantalla(out, slot);
}

// Puts no pixels in the area: it brings the slot's cached image and rectangles up to date, and
// DibujaMascara draws them later. Children return at once because the root renders the whole tree.
// The result says whether the image is kept as valid, so false can come with an image that is
// still drawn.
bool GEObjetoAnimCache::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t a, int32_t b) {
    if (!enUso || padre || !modelo || slot < 0 || slot >= NUM_HUECOS_VISTA || !vista.proyeccion) return false;
    const GEParametrosDibujo3D& params = modelo->params;
    if (params.filaObjeto < 0 && params.filaSombra < 0) {
        // A width of 0 is what makes DibujaMascara skip the slot.
        extension[slot].ancho = 0;
        return false;
    }
    // The position in view coordinates, and what flooring drops.
    const float* m = vista.proyeccion->m;
    const GEProyeccion& pr = *vista.proyeccion;
    const float vx = m[0] * posicion.x + m[1] * posicion.y + pr.ox;
    const float vy = m[6] * posicion.x + m[7] * posicion.y + m[8] * posicion.z + pr.oy;
    const float vz = m[5] * posicion.z - (m[3] * posicion.x + m[4] * posicion.y) + pr.oz;

    CreaCache();
    if (!cache) return false;
    const uint32_t ahora = GetTickMundoEscena();
    GEEntradaAnimCache*& e = porHueco[slot];
    // A slot that has its entry does not compare the key again. It is PreparaVista with its flag
    // set, or a mode change or reset, that empties the slot and leads to a new search.
    if (e) {
        e->sello = ahora;
    } else {
        ClaveAnimCache c;
        c.conModo = modo != 0;
        c.otraEscena = b != 0;
        c.angulo = angulo;
        c.giro = vista.giro;
        c.inclinacion = vista.inclinacion;
        c.params = &params;
        c.malla = modelo->malla;
        // In mode 2 the slot is passed as its complement, so slots 0 and 1 arrive as -1 and -2 and
        // cannot be confused with plain slot numbers.
        e = cache->Busca(c, a, ahora, reRender != 0, modoCache == 2 ? ~slot : slot);
    }
    // Cleared after Busca has read it; the render below may set it again for the next search.
    reRender = 0;
    if (!e) return false;
    if (e->detalle != a) e->SetDetalle(a);
    const int32_t d = std::clamp<int32_t>(e->detalle, 0, 8);
    const int32_t rejilla = 1 << d;
    const int32_t xi = RedondeaAbajo(vx), yi = RedondeaAbajo(vy);
    // Snaps down to the grid of the detail level, so that one image pixel covers whole grid cells.
    // With detail 2 the grid is 4: 103 becomes 100 and -3 becomes -4. What is left over goes to
    // the render in fx and fy.
    const int32_t sx = xi & ~(rejilla - 1), sy = yi & ~(rejilla - 1);

    bool cortado = false;
    if (!e->valida && !sinRender) {
        PeticionRender p;
        p.slot = slot;
        p.detalle = d;
        p.x = float(sx);
        p.y = float(sy);
        p.profundidad = vz;
        p.fx = vx - float(sx);
        p.fy = vy - float(sy);
        p.fz = vz - std::floor(vz);
        p.control = e->UsaControl() ? control : nullptr;
        // A false result counts as cut: the entry stays invalid, the width becomes 0 below and the
        // next Dibuja renders again.
        cortado = !Render()->Renderiza(*this, vista, p, e->imagen);
        if (!cortado && e->imagen.ancho > 0) {
            // Small heap images of mode 0 are not kept: the slot renders again next time.
            if (e->imagen.tamanoBloque >= 0 && e->imagen.tamano < kTamanoPool && modoCache == 0)
                reRender = 1;
            else
                e->valida = 1;
        }
    }
    const GEBitmapRLE16& im = e->imagen;
    if (im.ancho > 0 && !cortado) {
        const float Z = zoom, I = zoomInverso;
        // In screen pixels. The image is smaller by the detail level, so its sizes are shifted
        // back up: 40 pixels wide at detail 1 covers 80.
        rectPantalla[slot] = GERectangulo{Trunca(float(sx) * Z) - (im.puntoX << d),
                                          Trunca(float(sy) * Z) - (im.puntoY << d), im.ancho << d, im.alto << d};
        // The same rectangle in view units, with the zoom divided out before the shift: at zoom 2
        // and detail 1 those 40 pixels give 20 and then 40.
        extension[slot] =
            GERectangulo{sx - (Trunca(float(im.puntoX) * I) << d), sy - (Trunca(float(im.puntoY) * I) << d),
                         Trunca(float(im.ancho) * I) << d, Trunca(float(im.alto) * I) << d};
        flags |= FLAG_VISIBLE;
    } else {
        extension[slot].ancho = 0;
    }
    // GetContorno receives no view, so the angles it poses with are the ones stored here.
    if (silueta) {
        giroContorno = vista.giro;
        inclinacionContorno = vista.inclinacion;
        silueta->Actualiza(vista.proyeccion, slot, &e->imagen, false);
    }
    return e->valida != 0;
}

namespace {

// Gathers the screen points of every posed vertex of the tree, place by place as it was transformed.
void RecogeVertices(const GEObjetoAnimCache& o, int32_t& lugar, const BuffersAnimCache& b, std::vector<Vec2>& out) {
    const int32_t aqui = lugar++;
    const GEAnimacion3d* a = o.GetModelo();
    const GEObjetoMalla* malla = a ? a->malla : nullptr;
    const GEDatosEsqueleto* g = malla ? malla->GetGeometria() : nullptr;
    const int32_t fila = a ? a->params.filaObjeto : -1;
    if (o.enUso && aqui < GEObjetoAnimCache::kMaxArbol && g && fila >= 0 && uint32_t(fila) < g->numObjetos) {
        const GEMallaBuffer& m = b.vertices[aqui];
        const size_t n = std::min<size_t>(g->objetos[size_t(fila)].numVertices, m.vertices.size());
        // The buffer can hold more vertices than this mesh, or fewer, so the count is limited by
        // both.
        for (size_t v = 0; v < n; v++) {
            const VerticePantalla& p = m.vertices[v];
            // GetContorno marks every vertex before posing, so this leaves out the ones that an
            // earlier tree left in the buffers.
            if (p.GetProf() != GEMallaBuffer::kSinPosar && std::isfinite(p.x) && std::isfinite(p.y))
                out.push_back(Vec2{p.x, p.y});
        }
    }
    for (int i = 0; i < o.GetNumHijos(); i++) {
        const GEObjetoAnimCache* h = o.GetHijo(i);
        const GEObjeto3D* datos = o.GetDatosHijo(i);
        if (!h || (datos && (datos->flags & GEObjeto3D::FLAG_OCULTO))) {
            lugar++;
            continue;
        }
        RecogeVertices(*h, lugar, b, out);
    }
}

// Twice the signed area of the triangle, positive for a counter-clockwise turn with y upwards. It
// is worked out in double to keep nearly straight turns accurate.
double Giro(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// The convex hull of the points, counter-clockwise, without repeated or collinear points.
std::vector<Vec2> Envolvente(std::vector<Vec2> p) {
    // Both passes below rely on this order, by x and then by y, and the removal of duplicates
    // needs equal points side by side.
    std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }),
            p.end());
    // One or two distinct points have no area and are returned as they are.
    if (p.size() < 3) return p;
    std::vector<Vec2> h(2 * p.size());
    size_t k = 0;
    // The lower chain, from left to right. A point is dropped when the next one makes no strict
    // left turn at it, which also removes points on a straight edge.
    for (size_t i = 0; i < p.size(); i++) {
        while (k >= 2 && Giro(h[k - 2], h[k - 1], p[i]) <= 0) k--;
        h[k++] = p[i];
    }
    // The upper chain, from right to left. The limit t keeps this pass from removing points of the
    // finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; i--) {
        while (k >= t && Giro(h[k - 2], h[k - 1], p[i - 1]) <= 0) k--;
        h[k++] = p[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry goes: a square leaves k
    // at 5 and gives 4 points.
    h.resize(k - 1);
    return h;
}

} // namespace

// Poses the tree anew with the angles of the last Dibuja that had a silhouette, overwriting the
// shared buffers. posicionPantalla is set even when there is no outline to return.
void GEObjetoAnimCache::GetContorno(const GEProyeccion& proy, std::vector<Vec2>& puntos, Vec2& posicionPantalla) {
    puntos.clear();
    proy.Proyecta(posicionPantalla, posicion);
    BuffersAnimCache* b = g_buffers.get();
    if (!enUso || !modelo || !b) return;
    for (GEMallaBuffer& m : b->vertices)
        for (VerticePantalla& v : m.vertices) v.SetProf(GEMallaBuffer::kSinPosar);
    VistaDibujo vista;
    vista.giro = giroContorno;
    vista.inclinacion = inclinacionContorno;
    vista.proyeccion = &proy;
    PeticionRender p;
    p.control = control;
    CajaRender caja;
    // Full size: the outline is in view units whatever the zoom.
    const float z = zoom;
    zoom = 1.0f;
    TransformaArbol(vista, p, caja, false);
    zoom = z;
    std::vector<Vec2> todos;
    int32_t lugar = 0;
    RecogeVertices(*this, lugar, *b, todos);
    puntos = Envolvente(std::move(todos));
}

// Draws what the last Dibuja left in the slot, so that call must come first.
void GEObjetoAnimCache::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                      GEElementoGrafico* mascara) {
    if (!enUso || padre || slot < 0 || slot >= NUM_HUECOS_VISTA || !origen || extension[slot].ancho < 1 || sinRender ||
        !porHueco[slot])
        return;
    GEEntradaAnimCache& e = *porHueco[slot];
    const int32_t d = std::clamp<int32_t>(e.detalle, 0, 8);
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom, I = zoomInverso;
    // Adds back the image's reference point that Dibuja subtracted, with the same truncation,
    // which gives the snapped position exactly. If one formula changes, so must the other.
    const float x = (float(extension[slot].x + (Trunca(float(e.imagen.puntoX) * I) << d)) - origen->x) * Z;
    const float y = (float(extension[slot].y + (Trunca(float(e.imagen.puntoY) * I) << d)) - origen->y) * Z;
    // The image was rendered at zoom / 2^d, so this undoes that scale and applies the view's. With
    // Z and zoom at 2, escalaDibujo at 1 and detail 1, the image is drawn at twice its size.
    const float factor = Z * escalaDibujo * I * float(1 << d);
    if (!rastro) {
        Blit(area, e, x, y, factor, mascara);
        return;
    }
    // A still view shows a fading trail: last frame's capture blended under this frame's image.
    Rastro& r = *rastro;
    GEBitmapPlano& captura = r.imagen[slot];
    const bool movida = !r.conOrigen[slot] || r.origen[slot].x != origen->x || r.origen[slot].y != origen->y;
    // The capture holds pixels at fixed places in the area, so after the view moves it would show
    // in the wrong spot. It is dropped, and the trail starts again with the next still frame.
    if (movida || e.imagen.ancho == 0) {
        Blit(area, e, x, y, factor, mascara);
        r.origen[slot] = *origen;
        r.conOrigen[slot] = true;
        captura.Libera();
        return;
    }
    // Blended before the new image so that the image stays on top.
    if (captura.ancho > 0) {
        area.DrawBitmap(r.rect[slot].x, r.rect[slot].y, &captura, 0, nullptr, DIBUJO_MEDIO_EXACTO);
        captura.Libera();
    }
    Blit(area, e, x, y, factor, mascara);
    GERectangulo cubierto;
    area.DrawBitmap16(x, y, factor, &e.imagen, cubierto);
    // Captured after both drawings, so it also holds the older trail, which gets fainter with each
    // frame. With an empty rectangle or a failed Crea there is no trail in the next frame.
    if (cubierto.ancho > 0 && cubierto.alto > 0 && captura.Crea(cubierto.ancho, cubierto.alto, 16) == 0) {
        area.CapturaRect(&captura, cubierto);
        r.rect[slot] = cubierto;
    }
}

void GEObjetoAnimCache::Blit(GEAreaDibujo& area, GEEntradaAnimCache& e, float x, float y, float factor,
                             GEElementoGrafico* mascara) {
    // The object's valor counts just when FLAG_VALOR is set; otherwise the image is drawn in
    // normal mode and valor is ignored.
    const bool alfa = (flags & FLAG_VALOR) != 0;
    area.DrawBitmapZoom(x, y, factor, &e.imagen, 0, nullptr, alfa ? DIBUJO_ALFA : DIBUJO_NORMAL, alfa ? valor : 32,
                        mascara, std::clamp<int32_t>(e.detalle, 0, 8), 1.0f);
}
