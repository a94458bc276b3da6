// The facade map: outline, openings, conversions, probes and the clinging place queries.
#include "Juego/Geometria/ElementoFachada.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/CruceSegmentos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Added to the base height when a query asks for the lower edge, so the point ends above the base
// line.
constexpr float kAlturaSobreBase = 21.32f;
// Taken off a point's height before adjusting it, when the caller asks for a lowered position.
constexpr float kBajadaAjuste = 26.58f;
// Length of the probe segments; an edge farther away than this is not found.
constexpr float kAlcanceSondeo = 20000.0f;

// The crossing of segment p0-p1 with q0-q1: the point and the parameter along p.
bool Intersecta(const Vertice2D& p0, const Vertice2D& p1, const Vertice2D& q0, const Vertice2D& q1, Vertice2D& corte,
                float& s) {
    if (!CruzaSegmentos(p0, p1, q0, q1, &s)) return false;
    corte = {p0.x + (p1.x - p0.x) * s, p0.y + (p1.y - p0.y) * s};
    return true;
}

// Squared distance from p to the line through a and b; the foot of the perpendicular.
float DistPuntoRecta(const Vertice2D& p, const Vertice2D& a, const Vertice2D& b, Vertice2D& pie) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float l2 = dx * dx + dy * dy;
    // t is not limited to 0..1, so the foot may lie beyond either point. If both points coincide,
    // a serves as the foot.
    float t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0f;
    pie = {a.x + dx * t, a.y + dy * t};
    float ex = p.x - pie.x, ey = p.y - pie.y;
    return ex * ex + ey * ey;
}

// True for points to the left of the direction of travel, and for points exactly on the line. From
// (0,0) to (10,0), the point (5,3) gives 30 and is on this side.
bool LadoA(const Vertice2D& p, const Vertice2D& desde, const Vertice2D& hasta) {
    float dx = hasta.x - desde.x, dy = hasta.y - desde.y;
    return (p.y - desde.y) * dx - (p.x - desde.x) * dy >= 0;
}

// Moves a corner one unit farther from the line, along the perpendicular through it. With the foot
// at (0,0), corner (3,4) and dist2 25, d is 6 and the result is (3.6, 4.8). A corner on the line
// has no direction to move in and comes back unchanged.
Vertice2D Rodea(const Vertice2D& esquina, const Vertice2D& pie, float dist2) {
    float vx = esquina.x - pie.x, vy = esquina.y - pie.y;
    float l = std::sqrt(vx * vx + vy * vy);
    float d = std::sqrt(dist2) + 1.0f;
    if (l <= 0) return esquina;
    return {pie.x + vx / l * d, pie.y + vy / l * d};
}

// The crossing of one opening nearest to 'desde'; the hit pushed 'margen' outward along the edge.
bool CruceAbertura(const AberturaFachada& a, const Vertice2D& desde, const Vertice2D& hasta, float margen,
                   Vertice2D& corte, float& mejor) {
    // An open one reaches the base, so its outline is extended below it to keep its lower edge off
    // the wall.
    float inf = a.IsAbierta() ? -5.0f : a.inf;
    // The corners run top left, bottom left, bottom right, top right. This order matters: it makes
    // (dy, -dx) point out of the opening when the margin is applied below.
    const Vertice2D e[4] = {{a.izq, a.sup}, {a.izq, inf}, {a.der, inf}, {a.der, a.sup}};
    bool hay = false;
    for (int i = 0; i < 4; i++) {
        const Vertice2D& q0 = e[i];
        const Vertice2D& q1 = e[(i + 1) % 4];
        Vertice2D c;
        float s = 0;
        // mejor is compared only once a hit exists, so the value passed in has no effect.
        if (!Intersecta(desde, hasta, q0, q1, c, s) || (hay && s >= mejor)) continue;
        float dx = q1.x - q0.x, dy = q1.y - q0.y;
        float l = std::sqrt(dx * dx + dy * dy);
        if (l > 0) c = {c.x + dy / l * margen, c.y - dx / l * margen};
        corte = c;
        mejor = s;
        hay = true;
    }
    return hay;
}

} // namespace

int ElementoFachada::Init(DescFachada* dueno) {
    Libera();
    dueno_ = nullptr;
    minX_ = minY_ = maxX_ = maxY_ = pendienteBase_ = 0;
    // Libera does not reset the frozen flag or the id counter, so a map being reused needs it done
    // here. The owner must be set before the outline is computed, because the conversions read its
    // base.
    congelado_ = 0;
    siguienteId_ = 0;
    if (!dueno) return 1;
    construido_ = 1;
    dueno_ = dueno;
    return CalculaContorno();
}

void ElementoFachada::Libera() {
    contorno_.clear();
    aberturas_.clear();
    enConstruccion_.clear();
    tramos_.clear();
    tramosEnConstruccion_.clear();
    poligono_.SetNumVertices(0);
    construido_ = 0;
}

int ElementoFachada::CalculaContorno() {
    minX_ = minY_ = FLT_MAX;
    maxX_ = maxY_ = -FLT_MAX;
    int32_t n = dueno_->GetNumPuntos();
    // Fewer than two points give no base, and a nonzero result from the polygon is treated as
    // failure.
    if (n < 2 || poligono_.SetNumVertices(n)) return 1;
    contorno_.assign(size_t(n), Vertice2D{});
    for (int32_t i = 0; i < n; i++) {
        Vertice2D p;
        // The conversion limits x to the length of the base, so outline points beyond its ends are
        // drawn in to them.
        GetDistanciaAltura(dueno_->GetPunto(i), p);
        contorno_[size_t(i)] = p;
        poligono_.GetVertices()[i] = p;
        minX_ = std::min(minX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxX_ = std::max(maxX_, p.x);
        maxY_ = std::max(maxY_, p.y);
    }
    float dx = contorno_[1].x - contorno_[0].x;
    // Rise per unit along the base: a base 200 long whose right end is 10 higher gives 0.05.
    // MeteEnContorno uses it to get the base height at x.
    pendienteBase_ = dx != 0 ? (contorno_[1].y - contorno_[0].y) / dx : 0.0f;
    return 0;
}

int32_t ElementoFachada::CreaVentana(const float* supIzq, const float* infDer) {
    return CreaAbertura(ABERTURA_VENTANA, supIzq, infDer);
}
int32_t ElementoFachada::CreaAberturaBaja(const float* supIzq, const float* infDer) {
    return CreaAbertura(ABERTURA_BAJA, supIzq, infDer);
}
int32_t ElementoFachada::CreaPuerta(const float* supIzq, const float* infDer) {
    return CreaAbertura(ABERTURA_PUERTA, supIzq, infDer);
}

int32_t ElementoFachada::CreaAbertura(uint32_t tipo, const float* supIzq, const float* infDer) {
    // Openings can be added only after Init and before Construye. The two corners must be given as
    // top left and bottom right.
    if (!construido_ || congelado_ || !supIzq || !infDer) return -1;
    auto a = std::make_unique<AberturaFachada>();
    // The number is used up even if the opening is rejected below, so ids may have gaps.
    a->id = siguienteId_++;
    a->tipo = tipo;
    Vertice2D si, id;
    GetDistanciaAltura(supIzq, si);
    GetDistanciaAltura(infDer, id);
    a->izq = si.x;
    a->sup = si.y;
    a->der = id.x;
    a->inf = id.y;
    if (a->IsAbierta()) {
        if (!(a->izq < a->der)) return -1;
        for (const auto& t : tramosEnConstruccion_) {
            // The limits are inclusive: with 10 to 20 registered, a new span from 20 to 30 is
            // refused because 20 belongs to both.
            bool dentroIzq = a->izq >= t.first && a->izq <= t.second;
            bool dentroDer = a->der >= t.first && a->der <= t.second;
            if (dentroIzq || dentroDer) return -1;
        }
        tramosEnConstruccion_.emplace_back(a->izq, a->der);
    }
    int32_t id2 = a->id;
    enConstruccion_.push_back(std::move(a));
    return id2;
}

AberturaFachada* ElementoFachada::FindEnConstruccion(int32_t id) {
    for (auto& a : enConstruccion_)
        if (a->id == id) return a.get();
    return nullptr;
}

bool ElementoFachada::AddBichoAbertura(int32_t id, Bicho* b) {
    if (congelado_ || !b) return false;
    AberturaFachada* a = FindEnConstruccion(id);
    // A list that is locked takes no additions; the lock is tested before Add is tried.
    return a && a->bichos.GetBloqueos() == 0 && a->bichos.Add(b);
}

bool ElementoFachada::AddBichosAbertura(int32_t id, ListaEnlazada<Bicho*>* lista) {
    if (congelado_ || !lista) return false;
    AberturaFachada* a = FindEnConstruccion(id);
    if (!a) return false;
    for (NodoLista* n = lista->GetPrimerNodo(); n; n = lista->GetSiguiente(n)) {
        if (a->bichos.GetBloqueos() != 0 || !a->bichos.Add(ListaEnlazada<Bicho*>::GetElemento(n))) {
            // Empties the whole list, including creatures added by earlier calls, not just those
            // of this one.
            a->bichos.Vacia();
            return false;
        }
    }
    return true;
}

int ElementoFachada::Construye() {
    // A second call does nothing. Until the first one, the openings sit in the construction lists,
    // which the queries do not read, so they do not affect probes or adjustments.
    if (congelado_) return 0;
    tramos_ = std::move(tramosEnConstruccion_);
    tramosEnConstruccion_.clear();
    aberturas_ = std::move(enConstruccion_);
    enConstruccion_.clear();
    congelado_ = 1;
    return 0;
}

void ElementoFachada::EnlazaVentanas() {
    // Reads the finished openings, so it has an effect only after Construye or a load. A window's
    // paired creature gets the same facade.
    for (auto& a : aberturas_) {
        for (NodoLista* n = a->bichos.GetPrimerNodo(); n; n = a->bichos.GetSiguiente(n)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
            if (!b || b->tipo != TPB_VENTANA || !b->GetComportamiento()) continue;
            Compor* c = b->GetComportamiento();
            c->SetFachada(dueno_);
            if (Bicho* pareja = c->GetBichoPareja())
                if (pareja->GetComportamiento()) pareja->GetComportamiento()->SetFachada(dueno_);
        }
    }
}

// Drops the point onto the base seen from above: x is the distance from the left end and y the
// height over that end. For a base from (0,0,50) to (100,0,50), the point (30,-12,90) becomes
// (30,40). The distance from the wall is lost.
void ElementoFachada::GetDistanciaAltura(const float* m, Vertice2D& p) const {
    float a[3], b[3];
    dueno_->GetBase3D(a, b);
    float dx = b[0] - a[0], dy = b[1] - a[1];
    float l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? ((m[0] - a[0]) * dx + (m[1] - a[1]) * dy) / l2 : 0.0f;
    // Points beyond the ends of the base collapse onto them, so x from here lies between 0 and the
    // base length.
    t = std::clamp(t, 0.0f, 1.0f);
    p.x = std::sqrt(l2) * t;
    p.y = m[2] - a[2];
}

// Reverses GetDistanciaAltura for points on the wall. The direction is horizontal, as the height
// comes entirely from p.y, and x is not limited here.
void ElementoFachada::ProyectaEnBase(const Vertice2D& p, float* m) const {
    float a[3], b[3];
    dueno_->GetBase3D(a, b);
    float dx = b[0] - a[0], dy = b[1] - a[1];
    float l = std::sqrt(dx * dx + dy * dy);
    float ux = l > 0 ? dx / l : 0.0f, uy = l > 0 ? dy / l : 0.0f;
    m[0] = a[0] + ux * p.x;
    m[1] = a[1] + uy * p.x;
    m[2] = a[2] + p.y;
}

void ElementoFachada::AMundoFrente(const Vertice2D& p, float* m) const {
    ProyectaEnBase(p, m);
    // Moves the point out along the front normal, so it no longer lies on the wall plane.
    m[0] += dueno_->GetNormalFrente()[0] * 12.0f;
    m[1] += dueno_->GetNormalFrente()[1] * 12.0f;
}

const AberturaFachada* ElementoFachada::FindAberturaEn(const Vertice2D& p) const {
    for (const auto& a : aberturas_)
        if (a->Contiene(p)) return a.get();
    return nullptr;
}

const AberturaFachada* ElementoFachada::FindAberturaCruzada(const Vertice2D& desde, const Vertice2D& hasta,
                                                            Vertice2D* corte, float margen) const {
    // A segment that starts or ends inside an opening counts as crossing none, so callers get no
    // hit in that case.
    if (FindAberturaEn(desde) || FindAberturaEn(hasta)) return nullptr;
    const AberturaFachada* mejor = nullptr;
    float sMejor = 0;
    for (const auto& a : aberturas_) {
        Vertice2D c;
        float s = 0;
        if (!CruceAbertura(*a, desde, hasta, corte ? margen : 0.0f, c, s)) continue;
        // s measures progress from desde, so the smallest one is the first opening met. corte is
        // written only on a hit, and the margin applies only when corte was asked for.
        if (mejor && s >= sMejor) continue;
        mejor = a.get();
        sMejor = s;
        if (corte) *corte = c;
    }
    return mejor;
}

// Finds the first point to head for from desde when openings block the straight line. Each round
// goes round the first opening crossed and tests the new, shorter leg again; it does not build the
// whole route. With a window from x 10 to 20 and y 10 to 30, going from (0,15) to (40,15) gives
// (10,9), just under the near lower corner.
int ElementoFachada::BuscaDesvio(const Vertice2D& desde, const Vertice2D& hasta, Vertice2D& objetivo) const {
    objetivo = hasta;
    const AberturaFachada* a = FindAberturaCruzada(desde, objetivo, nullptr, 0.01f);
    for (int rondas = 0; a; rondas++) {
        // Going round one opening can lead into another and back, so the rounds are limited. On
        // giving up the original target is restored.
        if (rondas >= 100) {
            objetivo = hasta;
            return 1;
        }
        // There is no way under an opening that reaches the base, so only its top corners are
        // candidates.
        if (a->IsAbierta() || a->inf < 0) {
            const Vertice2D esquinas[2] = {{a->izq, a->sup}, {a->der, a->sup}};
            // A point below the opening marks the side of the line that is closed. Corners on that
            // side are skipped, and the farthest on the other side clears the opening.
            bool ladoRef = LadoA({a->der, -1.0f}, desde, objetivo);
            float mejor = -1;
            Vertice2D nuevo = objetivo;
            for (const Vertice2D& e : esquinas) {
                if (LadoA(e, desde, objetivo) == ladoRef) continue;
                Vertice2D pie;
                float d = DistPuntoRecta(e, desde, objetivo, pie);
                if (d > mejor) {
                    mejor = d;
                    nuevo = Rodea(e, pie, d);
                }
            }
            objetivo = nuevo;
        } else {
            const Vertice2D esquinas[4] = {{a->izq, a->sup}, {a->izq, a->inf}, {a->der, a->inf}, {a->der, a->sup}};
            float dist[2] = {-1, -1};
            Vertice2D punto[2];
            for (const Vertice2D& e : esquinas) {
                Vertice2D pie;
                float d = DistPuntoRecta(e, desde, objetivo, pie);
                int lado = LadoA(e, desde, objetivo) ? 0 : 1;
                // Keeps the farthest corner on each side of the line, since passing a nearer one
                // could still cut the opening. On a tie the earlier corner stays.
                if (d > dist[lado]) {
                    dist[lado] = d;
                    punto[lado] = Rodea(e, pie, d);
                }
            }
            // Takes the side whose farthest corner is closer to the line, the smaller detour. A
            // distance of -1 means no corner lies on that side.
            int lado = dist[0] < 0 ? 1 : dist[1] < 0 ? 0 : (dist[0] >= dist[1] ? 1 : 0);
            objetivo = punto[lado];
        }
        a = FindAberturaCruzada(desde, objetivo, nullptr, 0.01f);
    }
    return 0;
}

int ElementoFachada::SondeoHorizontal(const Vertice2D& p, bool derecha, Vertice2D* corte, int32_t* corteContorno,
                                      bool* enLado) const {
    if (!corte || !corteContorno || !enLado || contorno_.size() < 4) return 1;
    *corteContorno = 0;
    *enLado = false;
    Vertice2D fin{p.x + (derecha ? kAlcanceSondeo : -kAlcanceSondeo), p.y};
    // Openings are tried before the outline. The hit is moved 0.1 outside the opening, so a later
    // query from that point does not start inside it.
    if (FindAberturaCruzada(p, fin, corte, 0.1f)) return 0;
    *corteContorno = 1;
    size_t n = contorno_.size();
    // Edge 0 is the base and is skipped, so a sloping base does not count as the end of the wall.
    // Edge 1 is the right side and edge n - 1 the left one.
    for (size_t i = 1; i < n; i++) {
        const Vertice2D& q0 = contorno_[i];
        const Vertice2D& q1 = contorno_[(i + 1) % n];
        Vertice2D c;
        float s = 0;
        if (!Intersecta(p, fin, q0, q1, c, s)) continue;
        *corte = c;
        *enLado = i == 1 || i == n - 1;
        return 0;
    }
    // corteContorno is already 1 here, so the return value must be checked before the flags.
    return 1;
}

int ElementoFachada::SondeoVertical(const Vertice2D& p, bool arriba, Vertice2D* corte, int32_t* arista,
                                    bool* alcanzado) const {
    // Going up requires arista and refuses alcanzado; going down accepts either as null.
    if (!corte || (arriba && !arista) || (arriba && alcanzado)) return 1;
    if (arriba) *arista = -1;
    if (alcanzado) *alcanzado = false;
    Vertice2D fin{p.x, p.y + (arriba ? kAlcanceSondeo : -kAlcanceSondeo)};
    if (FindAberturaCruzada(p, fin, corte, 0.1f)) return 0;
    int r = AlturaBordeEn(p, arriba, *corte, arista);
    // Says that no opening stopped the probe. Whether an edge was found is told by the return
    // value.
    if (alcanzado) *alcanzado = true;
    return r;
}

int ElementoFachada::AlturaBordeEn(const Vertice2D& p, bool superior, Vertice2D& salida, int32_t* arista) const {
    size_t n = contorno_.size();
    if (n < 4) return 1;
    // The top covers edges 2 to n - 2 and the base is edge 0 alone; the sides are left out.
    size_t desde = superior ? 2 : 0, hasta = superior ? n - 2 : 0;
    for (size_t i = desde; i <= hasta; i++) {
        const Vertice2D& a = contorno_[i];
        const Vertice2D& b = contorno_[i + 1];
        float lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
        // Both ends are included, so a corner shared by two edges belongs to the earlier one.
        if (p.x < lo || p.x > hi) continue;
        // An edge from (100,300) to (0,200) with p.x 25 gives t 0.75 and height 225. A vertical
        // edge uses the height of its first point.
        float t = b.x != a.x ? (p.x - a.x) / (b.x - a.x) : 0.0f;
        salida = {p.x, a.y + (b.y - a.y) * t + (superior ? 0.0f : kAlturaSobreBase)};
        if (arista) *arista = int32_t(i) - 2;
        return 0;
    }
    return 1;
}

bool ElementoFachada::SacaDeTramo(Vertice2D& p) const {
    if (p.x < 0) return false;
    for (const auto& t : tramos_) {
        if (p.x < t.first - 0.1f || p.x > t.second + 0.1f) continue;
        // Height is ignored: the point leaves the span by its nearer end, 0.1 beyond it. In a span
        // from 40 to 60, 45 becomes 39.9 and the midpoint 50 goes to 60.1.
        p.x = (p.x - t.first < t.second - p.x) ? t.first - 0.1f : t.second + 0.1f;
        return true;
    }
    return false;
}

bool ElementoFachada::SacaDeAbertura(Vertice2D& p) const {
    for (const auto& a : aberturas_) {
        if (!a->Contiene(p)) continue;
        float dl = p.x - a->izq, dr = a->der - p.x, dt = a->sup - p.y, db = p.y - a->inf;
        // An open one has no exit below, so only its sides and its top are compared.
        if (a->IsAbierta()) {
            if (dl >= dr)
                p = dr <= dt ? Vertice2D{a->der + 0.1f, p.y + 0.1f} : Vertice2D{p.x + 0.1f, a->sup + 0.1f};
            else
                p = dl <= dt ? Vertice2D{a->izq - 0.1f, p.y + 0.1f} : Vertice2D{p.x - 0.1f, a->sup + 0.1f};
            return true;
        }
        bool derecha = dl >= dr, abajo = dt >= db;
        // Leaves by the nearest of the four sides. With x 10 to 20 and y 10 to 30, the point
        // (12,25) is 2 from the left and 5 from the top, so it becomes (9.9, 25.1).
        float dh = derecha ? dr : dl, dv = abajo ? db : dt;
        if (dh <= dv)
            p = {derecha ? a->der + 0.1f : a->izq - 0.1f, abajo ? p.y - 0.1f : p.y + 0.1f};
        else
            p = {derecha ? p.x + 0.1f : p.x - 0.1f, abajo ? a->inf - 0.1f : a->sup + 0.1f};
        return true;
    }
    return false;
}

// Expects a point outside an outline of at least four points. One inside would be lifted to the
// top edge by the last step. The result is an edge number only when the point ends on the top; the
// sides and the base give -1.
int32_t ElementoFachada::MeteEnContorno(Vertice2D& p) const {
    size_t n = contorno_.size();
    float largo = contorno_[1].x;
    if (p.x < 0) {
        // std::clamp needs its lower limit not to exceed the upper one, hence the max with 0.
        p = {0.0f, std::clamp(p.y, 0.0f, std::max(0.0f, contorno_[n - 1].y))};
        return -1;
    }
    if (p.x > largo) {
        p = {largo, std::clamp(p.y, 0.0f, std::max(0.0f, contorno_[2].y))};
        return -1;
    }
    float base = pendienteBase_ * p.x;
    if (p.y < base) {
        p.y = base;
        return -1;
    }
    Vertice2D borde;
    int32_t arista = -1;
    if (AlturaBordeEn(p, true, borde, &arista) == 0) p = borde;
    return arista;
}

bool ElementoFachada::DentroContorno(const Vertice2D& p) const { return poligono_.IsInside(p.x, p.y); }

void ElementoFachada::AjustaPunto(const float* mundo, float* salida, int32_t* arista, bool bajado) const {
    if (arista) *arista = -1;
    if (!construido_ || !mundo || !salida || contorno_.size() < 4) return;
    Vertice2D p;
    GetDistanciaAltura(mundo, p);
    // The drop comes before the outline test, so a point slightly above the top may count as
    // inside and be left without an edge.
    if (bajado) p.y -= kBajadaAjuste;
    bool movido = false;
    if (DentroContorno(p)) {
        movido = SacaDeAbertura(p);
    } else {
        int32_t a = MeteEnContorno(p);
        if (arista) *arista = a;
        movido = true;
    }
    if (movido || bajado) {
        AMundoFrente(p, salida);
    } else {
        // A point that needed no change keeps its exact world position, including its distance
        // from the wall.
        salida[0] = mundo[0];
        salida[1] = mundo[1];
        salida[2] = mundo[2];
    }
}

bool ElementoFachada::IsPuntoEnFachada(const float* mundo) const {
    if (!construido_ || !mundo) return false;
    Vertice2D p;
    GetDistanciaAltura(mundo, p);
    if (!DentroContorno(p)) return false;
    for (const auto& a : aberturas_)
        if (a->Contiene(p)) return false;
    return true;
}

bool ElementoFachada::IsSobreFachada(const float* mundo) const {
    if (!construido_ || !mundo || contorno_.size() < 4) return false;
    Vertice2D p;
    GetDistanciaAltura(mundo, p);
    const Vertice2D& b0 = contorno_[0];
    const Vertice2D& b1 = contorno_[1];
    // Keeps only points strictly above the base line; those below it are also outside the outline
    // and would otherwise go on to the edge test.
    if ((b1.x - b0.x) * (p.y - b0.y) - (b1.y - b0.y) * (p.x - b0.x) <= 0) return false;
    if (DentroContorno(p)) return false;
    for (size_t i = 2; i + 1 < contorno_.size(); i++) {
        const Vertice2D& a = contorno_[i];
        const Vertice2D& b = contorno_[i + 1];
        // Top edges run from right to left.
        if (p.x > a.x || p.x < b.x) continue;
        float t = a.x != b.x ? (p.x - a.x) / (b.x - a.x) : 0.0f;
        // The first edge covering x decides, and the point must be within 100 units of its height.
        // Over an edge at 300, 380 is accepted and 420 is not.
        return std::fabs(p.y - (a.y + (b.y - a.y) * t)) < 100.0f;
    }
    return false;
}

void ElementoFachada::GetLimites(float& ancho, float& alto) const {
    // Returns the size of the bounding box, not the position of its corners.
    ancho = std::fabs(maxX_ - minX_);
    alto = std::fabs(maxY_ - minY_);
}

// One routine saves and loads, so the order of the calls is the record's format and both
// directions must keep it. The owner and the openings still under construction are not part of it.
int ElementoFachada::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) Libera();
    s->SerializaUint8(grabar, construido_);
    // A map that was not built is stored as this single byte.
    if (!construido_) return s->HayError() ? 1 : 0;
    auto falla = [&]() {
        Libera();
        return 1;
    };
    uint32_t n = uint32_t(contorno_.size());
    s->SerializaFloat(grabar, minX_);
    s->SerializaFloat(grabar, minY_);
    s->SerializaFloat(grabar, maxX_);
    s->SerializaFloat(grabar, maxY_);
    s->SerializaFloat(grabar, pendienteBase_);
    s->SerializaUint32(grabar, n);
    uint32_t hay = contorno_.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return falla();
    if (hay) {
        if (!grabar) {
            // Each point takes 8 bytes, so a count larger than the remaining data allows is
            // refused before memory is reserved.
            if (n == 0 || n > s->GetRestante() / 8) return falla();
            contorno_.assign(n, Vertice2D{});
        }
        for (Vertice2D& v : contorno_) {
            s->SerializaFloat(grabar, v.x);
            s->SerializaFloat(grabar, v.y);
        }
    } else if (!grabar && n != 0) {
        return falla();
    }
    int32_t nTramos = int32_t(tramos_.size());
    s->SerializaInt32(grabar, nTramos);
    hay = tramos_.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    if (s->HayError() || nTramos < 0) return falla();
    if (hay) {
        if (!grabar) {
            if (nTramos == 0 || nTramos > s->GetRestante() / 8) return falla();
            tramos_.assign(size_t(nTramos), {});
        }
        for (auto& t : tramos_) {
            s->SerializaFloat(grabar, t.first);
            s->SerializaFloat(grabar, t.second);
        }
    }
    uint32_t nAb = uint32_t(aberturas_.size());
    s->SerializaUint32(grabar, nAb);
    hay = aberturas_.empty() ? 0 : 1;
    s->SerializaUint32(grabar, hay);
    if (s->HayError()) return falla();
    if (hay) {
        if (!grabar) {
            // 28 bytes are the seven four-byte fields of an opening with no creatures: id, type,
            // four limits and the count.
            if (nAb == 0 || nAb > s->GetRestante() / 28) return falla();
            for (uint32_t i = 0; i < nAb; i++) aberturas_.push_back(std::make_unique<AberturaFachada>());
        }
        for (auto& a : aberturas_) {
            s->SerializaInt32(grabar, a->id);
            s->SerializaUint32(grabar, a->tipo);
            s->SerializaFloat(grabar, a->izq);
            s->SerializaFloat(grabar, a->sup);
            s->SerializaFloat(grabar, a->der);
            s->SerializaFloat(grabar, a->inf);
            int32_t nb = a->bichos.GetNumElementos();
            s->SerializaInt32(grabar, nb);
            if (s->HayError() || nb < 0 || (!grabar && nb > s->GetRestante() / 4)) return falla();
            if (grabar) {
                for (NodoLista* nodo = a->bichos.GetPrimerNodo(); nodo; nodo = a->bichos.GetSiguiente(nodo)) {
                    Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
                    if (SerializaRefBicho(grabar, b, s)) return 1;
                }
            } else {
                for (int32_t k = 0; k < nb; k++) {
                    Bicho* b = nullptr;
                    if (SerializaRefBicho(grabar, b, s)) return falla();
                    // Each reference is read even if it resolves to null or the list is locked,
                    // because skipping one would shift everything that follows.
                    if (b && a->bichos.GetBloqueos() == 0) a->bichos.Add(b);
                }
            }
        }
    }
    s->SerializaUint8(grabar, congelado_);
    s->SerializaInt32(grabar, siguienteId_);
    if (s->HayError()) return grabar ? 1 : falla();
    if (!grabar) {
        // The polygon is not stored but rebuilt from the outline. Fewer than four points are
        // refused, since the edge queries need a base, two sides and a top.
        if (contorno_.size() < 4 || poligono_.SetNumVertices(int32_t(contorno_.size()))) return falla();
        for (size_t i = 0; i < contorno_.size(); i++) poligono_.GetVertices()[i] = contorno_[i];
    }
    return 0;
}
