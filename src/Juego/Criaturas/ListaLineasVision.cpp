// Sight lines: the world's list, its tick, its saved form and the bands built across the floor.
#include "Juego/Criaturas/ListaLineasVision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr ColorLineaVision kColores[kNumTiposLineaVision] = {
    {0, 0, 0},     {128, 0, 0},  {0, 128, 0},  {0, 0, 128},     {128, 128, 0},
    {0, 128, 128}, {64, 0, 128}, {128, 64, 0}, {128, 128, 128},
};

// How far the lower edge of a band runs below the upper one.
constexpr float kBajadaBanda = 9.0f;
constexpr float kBajadaBandaPos = 4.0f;
// A handling point without a volume of its own is taken this tall.
constexpr float kAlturaPuntoManejo = 20.0f;
// The scene object kind of a piece.
constexpr int32_t kTipoObjetoTramo = 1;
// Half the width of a piece's footprint.
constexpr float kMediaAnchura = 2.0f;

// Gives -1 for a missing polygon or sector. IsEnPantalla rejects negative numbers, so a line whose
// origin has no scenario is not drawn.
int32_t EscenarioDe(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

// Held, carried, towed: not where a line can reach it.
bool IsRetenido(const Bicho* b) { return b->contenedor || b->portador || b->remolcador; }

void Punto(const float o[3], const float d[3], float t, float out[3]) {
    for (int i = 0; i < 3; i++) out[i] = o[i] + t * d[i];
}

// The scenarios the viewers listed as shown this frame, and those their scenes show linked.
struct ServiciosVisores : ServiciosLineasVision {
    bool IsEscenarioEnPantalla(int32_t escenario) override {
        const GestorEscenarios* g = g_Mundo ? g_Mundo->gestorEscenarios : nullptr;
        return g && g->IsEnPantalla(escenario);
    }
} g_ServiciosVisores;

} // namespace

Bicho* EntradaLineaVision::GetObservador() const {
    return static_cast<Bicho*>(static_cast<Referenciable*>(observador.objetivo));
}
Bicho* EntradaLineaVision::GetBicho() const { return static_cast<Bicho*>(static_cast<Referenciable*>(bicho.objetivo)); }
PuntoManejo* EntradaLineaVision::GetPunto() const { return static_cast<PuntoManejo*>(punto.objetivo); }

ColorLineaVision GetColorLineaVision(int32_t tipo) {
    return tipo >= 0 && tipo < kNumTiposLineaVision ? kColores[tipo] : ColorLineaVision{};
}

// Keeps the top 5, 6 and 5 bits of the channels. Kind 7, {128, 64, 0}, gives 16 << 11 | 16 << 5 |
// 0 = 33280.
uint16_t Color565(uint8_t r, uint8_t g, uint8_t b) { return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

int ListaLineasVision::Init() {
    FreeEntradas();
    activa = 1;
    return 0;
}

void ListaLineasVision::Destroy() {
    if (!activa) return;
    FreeEntradas();
    activa = 0;
}

void ListaLineasVision::FreeEntradas() {
    entradas.clear();
    QuitaTramos();
}

void ListaLineasVision::QuitaTramos() {
    tramos.clear();
    QuitaObjetos();
}

void ListaLineasVision::QuitaObjetos() {
    // A scene already gone took its objects with it: an object is let go only when its scene
    // still lists it.
    for (const auto& [escenario, o] : objetos) {
        Escenario* e = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
        ListaEnlazada<GEObjeto3D*>* l = e && e->escena ? e->escena->GetListaTipo(kTipoObjetoTramo) : nullptr;
        if (l && l->RemoveElemento(o)) delete o;
    }
    objetos.clear();
}

// A request that is not persistent uses the entry as a temporary: CreaLinea reads it and it is
// freed on return. That path does not go through IsViendo, so the line is drawn without asking
// whether the watcher sees the target.
void ListaLineasVision::Add(Bicho* observador, Bicho* b, int32_t tipo, bool persistente) {
    if (!observador || !b) return;
    auto e = std::make_unique<EntradaLineaVision>();
    RefSegura::Set(&e->observador, observador);
    RefSegura::Set(&e->bicho, b);
    e->tipo = tipo;
    if (!persistente) {
        CreaLinea(*e);
        return;
    }
    // Update iterates over entradas while recorriendo is set, and a push_back then could move the
    // array under its loop.
    if (!recorriendo) entradas.push_back(std::move(e));
}

template <class F> void ListaLineasVision::QuitaSi(F f) {
    entradas.erase(std::remove_if(entradas.begin(), entradas.end(), [&](const auto& e) { return f(*e); }),
                   entradas.end());
}

// Entries are matched by the two entities alone, so lines of different kinds between the same pair
// go together.
void ListaLineasVision::Has(const Bicho* observador, const Bicho* b) {
    QuitaSi([&](const EntradaLineaVision& e) { return e.GetObservador() == observador && e.GetBicho() == b; });
}

void ListaLineasVision::Remove(const Bicho* observador, const PuntoManejo* punto) {
    QuitaSi([&](const EntradaLineaVision& e) { return e.GetObservador() == observador && e.GetPunto() == punto; });
}

bool ListaLineasVision::IsEnPantalla(int32_t escenario) const {
    ServiciosLineasVision* s = servicios ? servicios : &g_ServiciosVisores;
    return escenario >= 0 && s->IsEscenarioEnPantalla(escenario);
}

// The cheap tests on the watcher, its sight and its scenario come before the question to the
// shared sight. An entry holding an entity is judged by it, and the point is looked at when there
// is none.
bool ListaLineasVision::IsViendo(const EntradaLineaVision& e) const {
    const Bicho* o = e.GetObservador();
    if (!o || (o->flagsEstado & 0x1) || !o->vista || !o->vista->IsActiva()) return false;
    if (!IsEnPantalla(EscenarioDe(o->poligono))) return false;
    ServiciosVistaCompartida& sv = g_VistaCompartida.GetServicios();
    if (const Bicho* b = e.GetBicho()) return sv.IsViendo(o, b);
    const PuntoManejo* p = e.GetPunto();
    return p && sv.IsViendo2(o, p);
}

void ListaLineasVision::Update() {
    // When EmpiezaPase ran this tick, last tick's pieces are already gone and new ones may have
    // been drawn since; clearing here would lose those. The flag is spent at once, so a tick
    // without a pass clears normally.
    if (!paseEmpezado) QuitaTramos();
    paseEmpezado = 0;
    recorriendo = 1;
    // An entry goes when its watcher is gone, when its target is gone or when the target is held.
    // A handling point is judged by its owner, so a point without an owner goes too.
    QuitaSi([](const EntradaLineaVision& e) {
        if (!e.GetObservador()) return true;
        const Bicho* b = e.GetBicho();
        const PuntoManejo* p = e.GetPunto();
        if (!b && p) b = p->dueno;
        return !b || IsRetenido(b);
    });
    for (const auto& e : entradas)
        if (IsViendo(*e)) CreaLinea(*e);
    recorriendo = 0;
}

// Reading starts from an empty list. A new entry joins it after its three references and its kind
// have been read, so a failure halfway through an entry frees that entry instead of listing it.
int ListaLineasVision::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) FreeEntradas();
    int32_t n = GetNumEntradas();
    // Each entry takes at least its kind and three reference words.
    if (!SerializaCuenta(grabar, s, n, 16, 0x7FFFFFFF / 16)) return 1;
    for (int32_t i = 0; i < n; i++) {
        std::unique_ptr<EntradaLineaVision> nueva;
        EntradaLineaVision* e;
        if (grabar) {
            e = entradas[size_t(i)].get();
        } else {
            nueva.reset(new (std::nothrow) EntradaLineaVision);
            if (!nueva) return 1;
            e = nueva.get();
        }
        if (SerializaRefSeguraBicho(grabar, e->observador, s) || SerializaRefSeguraBicho(grabar, e->bicho, s) ||
            SerializaRefSeguraPuntoManejo(grabar, e->punto, s))
            return 1;
        s->SerializaInt32(grabar, e->tipo);
        if (s->HayError()) return 1;
        if (nueva) entradas.push_back(std::move(nueva));
    }
    return 0;
}

// The band belongs to the scenario of the point the sight starts from, and the target must be in
// the same one, because its pieces are placed in that single scene. The answer is 0 whether or not
// something was drawn.
int ListaLineasVision::CreaLinea(const EntradaLineaVision& e) {
    const Bicho* o = e.GetObservador();
    if (!o || !o->vista || !o->vista->IsActiva() || o->vista->tipo != 1) return 0;
    OrigenVista origen;
    o->vista->GetOrigen(origen);
    const int32_t escenario = EscenarioDe(origen.poligono);
    if (!IsEnPantalla(escenario)) return 0;
    const ColorLineaVision c = GetColorLineaVision(e.tipo);
    if (const Bicho* b = e.GetBicho()) {
        // A target standing on no floor polygon is placed by its own scenario number.
        const int32_t eb = b->poligono ? EscenarioDe(b->poligono) : b->escenario;
        if (eb == escenario) CreaLineaBicho(b, origen, c.r, c.g, c.b);
    } else if (const PuntoManejo* p = e.GetPunto()) {
        if (EscenarioDe(p->pos.poligono) == escenario) CreaLineaPunto(p, origen, c.r, c.g, c.b);
    }
    return 0;
}

void ListaLineasVision::CreaLineaBicho(const Bicho* b, const OrigenVista& o, uint8_t r, uint8_t g, uint8_t bl) {
    if (!b) return;
    const float t[3] = {b->pos[0], b->pos[1], b->pos[2] + (b->volumen ? b->volumen->GetAltura() : 0.0f)};
    CreaBanda(t, o, kBajadaBanda, Color565(r, g, bl));
}

void ListaLineasVision::CreaLineaPunto(const PuntoManejo* p, const OrigenVista& o, uint8_t r, uint8_t g, uint8_t bl) {
    if (!p) return;
    const float t[3] = {p->pos.x, p->pos.y, p->pos.z + kAlturaPuntoManejo};
    CreaBanda(t, o, kBajadaBanda, Color565(r, g, bl));
}

void ListaLineasVision::CreaLineaPos(const float pos[3], const OrigenVista& o, uint8_t r, uint8_t g, uint8_t bl) {
    if (pos) CreaBanda(pos, o, kBajadaBandaPos, Color565(r, g, bl));
}

// Both edges start at the eye, where t is 0; at t = 1 the upper one reaches the target and the
// lower one ends bajada below it. With a drop of 9 the band is therefore 4.5 tall halfway. The
// floor walk cuts it into one stretch for each polygon crossed.
void ListaLineasVision::CreaBanda(const float objetivo[3], const OrigenVista& o, float bajada, uint16_t color) {
    const float u[3] = {objetivo[0] - o.pos[0], objetivo[1] - o.pos[1], objetivo[2] - o.pos[2]};
    const float l[3] = {u[0], u[1], u[2] - bajada};
    const int32_t escenario = EscenarioDe(o.poligono);
    IteradorRayo it;
    if (it.Inicia(o.pos, objetivo, o.poligono)) return;
    float t0 = 0;
    const PoligonoSuelo* p = it.actual;
    // p is the polygon held before the step, so a stretch is built over the floor it crosses and p
    // is renewed afterwards. Crossings at 0.3 and 0.7 give 0 to 0.3, 0.3 to 0.7 and 0.7 to 1. A
    // stretch without length is skipped, and a walk that stops early still closes at 1.
    for (;;) {
        const bool sigue = it.AvanzaConCaida();
        const float t1 = sigue ? std::min(it.t, 1.0f) : 1.0f;
        if (t1 > t0) CreaTramo(o.pos, u, l, t0, t1, p, color, escenario);
        if (!sigue || t1 >= 1.0f) break;
        t0 = t1;
        p = it.actual;
    }
}

void ListaLineasVision::CreaTramo(const float origen[3], const float u[3], const float l[3], float t0, float t1,
                                  const PoligonoSuelo* p, uint16_t color, int32_t escenario) {
    // A stretch is split in two when the polygon's cut falls strictly inside it: 0.2 to 0.6 with a
    // cut at 0.4 gives two quads, with a cut at 0.7 just one.
    float cortes[3] = {t0, t1, t1};
    int32_t n = 2;
    float donde[2];
    if (p) {
        const float s = p->CorteRecta(origen, u, donde);
        if (s > t0 && s < t1) cortes[1] = s, n = 3;
    }
    for (int32_t k = 0; k + 1 < n; k++) {
        // The corners run upper start, upper end, lower end, lower start. AddQuad relies on this
        // order for the footprint and the height.
        float q[4][3];
        Punto(origen, u, cortes[k], q[0]);
        Punto(origen, u, cortes[k + 1], q[1]);
        Punto(origen, l, cortes[k + 1], q[2]);
        Punto(origen, l, cortes[k], q[3]);
        // No lower corner below the floor it stands over.
        if (p) {
            for (int i = 2; i < 4; i++) q[i][2] = std::max(q[i][2], p->GetAlturaEn(q[i][0], q[i][1]));
        }
        AddQuad(q, color, escenario);
    }
}

void ListaLineasVision::AddQuad(const float (&q)[4][3], uint16_t color, int32_t escenario) {
    PiezaLineaVision t;
    t.escenario = escenario;
    t.modo = TramoLineaVision::kModoDibujo;
    t.color = color;
    // The piece stands at the middle of its upper edge on the plane, but at the height of that
    // edge's start. The corners are stored relative to this point.
    t.pos[0] = 0.5f * (q[0][0] + q[1][0]);
    t.pos[1] = 0.5f * (q[0][1] + q[1][1]);
    t.pos[2] = q[0][2];
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++) t.esquinas[i][k] = q[i][k] - t.pos[k];
    // The footprint is the upper edge moved sideways both ways along its normal. An edge of (6, 8)
    // has length 10 and normal offset (-1.6, 1.2), which makes it 4 wide. An edge with no
    // horizontal length keeps a zero offset, which avoids the division by zero.
    float ax = q[1][0] - q[0][0], ay = q[1][1] - q[0][1];
    const float largo = std::sqrt(ax * ax + ay * ay);
    float nx = 0, ny = 0;
    if (largo > 0) nx = -ay / largo * kMediaAnchura, ny = ax / largo * kMediaAnchura;
    const float h[4][2] = {{q[0][0] + nx, q[0][1] + ny},
                           {q[1][0] + nx, q[1][1] + ny},
                           {q[1][0] - nx, q[1][1] - ny},
                           {q[0][0] - nx, q[0][1] - ny}};
    for (int i = 0; i < 4; i++) t.huella[i][0] = h[i][0], t.huella[i][1] = h[i][1];
    t.altura = q[0][2] - q[3][2];
    tramos.push_back(t);
    CreaObjeto(t);
}

int TramoLineaVision::Init(const PiezaLineaVision& p) {
    Vec3 q[4];
    for (int i = 0; i < 4; i++) q[i] = Vec3{p.esquinas[i][0], p.esquinas[i][1], p.esquinas[i][2]};
    return GEObjetoBanda::Init(q, p.color, p.modo);
}

// Without a world, a scenario or its scene the piece stays in tramos with no object, so the two
// lists may differ in length.
void ListaLineasVision::CreaObjeto(const PiezaLineaVision& t) {
    Escenario* e = g_Mundo ? g_Mundo->GetEscenario(t.escenario) : nullptr;
    GEEscena* escena = e ? e->escena.get() : nullptr;
    if (!escena) return;
    GEObjeto3D* o = escena->CreaObjeto(kTipoObjetoTramo);
    if (!o) return;
    // Listed before the graphic part is built, so that QuitaObjetos also takes back an object left
    // hidden by a failure below.
    objetos.emplace_back(t.escenario, o);
    auto* d = new (std::nothrow) TramoLineaVision;
    // The steps run in this order and stop at the first failure. The footprint is reserved here
    // with four vertices, which are filled in further down.
    if (!d || o->SetNumObjetos(1) != 0 || o->volumen.SetPoligono(4, nullptr) != 0 || d->Init(t) != 0) {
        delete d;
        o->flags |= GEObjeto3D::FLAG_OCULTO;
        return;
    }
    o->posicion = o->posicionVolumen = Vec3{t.pos[0], t.pos[1], t.pos[2]};
    for (int i = 0; i < 4; i++) o->volumen.vertices[i] = Vec2{t.huella[i][0] - t.pos[0], t.huella[i][1] - t.pos[1]};
    o->volumen.SetAltura(t.altura);
    o->escenario = t.escenario;
    o->SetObjeto(d, 0);
}
