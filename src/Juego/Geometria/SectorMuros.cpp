// Wall edges of a sector: edges facing a steep rise (and, when asked, the map's borders) are
// marked as walls, and neighbouring usable walls are linked into numbered chains.
#include "Juego/Geometria/Sector.h"

#include <cmath>

namespace {

// The largest bend between two edges of one chain, as a binary angle.
constexpr uint32_t kMaxCodoTramo = 0x15555555;
// Polygon flag that keeps its walls out of chains.
constexpr uint32_t kSinTramos = 0x800000;
constexpr float kMinAlturaMuro = 50.0f;
constexpr float kMaxEscalonRodeo = 10.0f;

// Polygons of these two ground types get no walls on their own edges, and edges facing them are
// not marked either.
bool SueloAgua(const PoligonoSuelo* p) { return p->tipoSuelo == 2 || p->tipoSuelo == 4; }

// A full turn is 2^32, so the limit is one twelfth of it, 30 degrees, and the cosine is about
// 0.866.
float CosenoCodo() {
    constexpr double kPi = 3.14159265358979323846;
    return float(std::cos(double(kMaxCodoTramo) * 2.0 * kPi / 4294967296.0));
}

// Whether b continues a chain from a with a bend no sharper than the limit; an edge of no length
// has no direction and never continues one.
bool CodoAdmitido(const AristaPoligono* a, const AristaPoligono* b) {
    float la = std::sqrt(a->dx * a->dx + a->dy * a->dy);
    float lb = std::sqrt(b->dx * b->dx + b->dy * b->dy);
    if (!(la > 0) || !(lb > 0)) return false;
    // The cosine falls as the bend grows, hence >=. From direction (1, 0), an edge along (2, 1)
    // gives 0.894 and continues the chain, while one along (1, 1) gives 0.707 and does not.
    return (a->dx * b->dx + a->dy * b->dy) / (la * lb) >= CosenoCodo();
}

AristaPoligono* AristaAnterior(const AristaPoligono* e) {
    const PoligonoSuelo* p = e->poligono;
    int32_t i = p->GetIndiceArista(e);
    if (i < 0) return nullptr;
    return p->GetArista(i == 0 ? p->numAristas - 1 : i - 1);
}

AristaPoligono* AristaSiguiente(const AristaPoligono* e) {
    const PoligonoSuelo* p = e->poligono;
    int32_t i = p->GetIndiceArista(e);
    if (i < 0) return nullptr;
    return p->GetArista(i + 1 == p->numAristas ? 0 : i + 1);
}

} // namespace

// Has to run before MarcaTramos and RecogeObstaculos, which read the flags set here. Flags are
// only added, so a second call with other options does not remove earlier walls.
void Sector::MarcaMuros(bool bordesMuro, bool golpeables) {
    if (!poligonos) return;
    MarcaMurosPoligonos(poligonos.get(), numPoligonos1, bordesMuro, golpeables);
    if (poligonos2) MarcaMurosPoligonos(poligonos2, numPoligonos2, bordesMuro, golpeables);
}

void Sector::MarcaMurosPoligonos(PoligonoSuelo* lista, uint32_t n, bool bordesMuro, bool golpeables) {
    const uint32_t marca = AristaPoligono::kMuro | (golpeables ? AristaPoligono::kMuroGolpeable : 0);
    for (uint32_t i = 0; i < n; i++) {
        PoligonoSuelo& p = lista[i];
        if (!p.IsTransitable() || SueloAgua(&p)) continue;
        for (int32_t k = 0; k < p.numAristas; k++) {
            AristaPoligono& e = p.aristas[k];
            if (e.flags & AristaPoligono::kNuncaMuro) continue;
            bool usable = false;
            if (e.gemela && e.vecino) {
                if (SueloAgua(e.vecino)) continue;
                // Far side minus near side at each end of the edge.
                float d0 = e.gemela->h1 - e.h0;
                float d1 = e.gemela->h0 - e.h1;
                // The twin runs the opposite way, so its h1 meets this edge's h0. With near
                // heights 10 and 12 and far heights 70 and 75 the rises are 60 and 63, a wall; if
                // the second far height were 50, that end would rise only 38 and the edge would
                // stay open. Both ends must exceed the limit.
                if (!(std::fmin(d0, d1) > kMinAlturaMuro) || (d0 > 0 && d1 < 0)) continue;
                e.flags |= marca;
                // A wall that fails this test keeps its wall flag but is left out of chains.
                usable = !(p.flags & (PoligonoSuelo::kSoloAgachado | kSinTramos));
            } else {
                if (!bordesMuro) continue;
                e.flags |= marca;
                usable = !(p.flags & PoligonoSuelo::kSoloAgachado);
            }
            if (usable) e.flags |= AristaPoligono::kMuroTramo;
        }
    }
}

void Sector::MarcaTramos() {
    NuevaMarcaAristas();
    int32_t numero = 0;
    constexpr uint32_t kTramo = AristaPoligono::kMuro | AristaPoligono::kMuroTramo;
    for (int32_t i = 0; i < numAristas; i++) {
        AristaPoligono* e = &aristas[i];
        // MarcaTramo stamps all the edges it links, so each usable wall still unstamped here
        // begins a new chain.
        if ((e->flags & kTramo) != kTramo || e->marca == marcaAristas) continue;
        MarcaTramo(e, numero++);
    }
}

// An unstamped wall is returned itself and a stamped one ends the walk, which also stops a closed
// loop. For an open edge the result is its twin, so the caller can go on in the neighbouring
// polygon; that needs walkable ground and a small enough step. Meeting evitar means the turn
// around the vertex has come back to where it began.
AristaPoligono* Sector::SiguienteAristaMuro(AristaPoligono* e, const AristaPoligono* evitar) const {
    if (!e) return nullptr;
    if (e->flags & AristaPoligono::kMuro) return e->marca == marcaAristas ? nullptr : e;
    AristaPoligono* g = e->gemela;
    if (!g || g == evitar || !g->poligono || !g->poligono->IsTransitable() || g->escalon > kMaxEscalonRodeo)
        return nullptr;
    return g;
}

void Sector::MarcaTramo(AristaPoligono* e, int32_t numero) {
    if (!e) return;
    e->cadena = int16_t(numero);
    e->marca = marcaAristas;
    // Each way round, a walk around a vertex can only pass each edge once.
    const int32_t maxPasos = 2 * numAristas + 2;
    // The chain is followed backwards from e, then forwards from e again, so it does not matter
    // which of its edges was found first.
    for (int sentido = 0; sentido < 2; sentido++) {
        auto paso = sentido == 0 ? AristaAnterior : AristaSiguiente;
        AristaPoligono* r = e;
        AristaPoligono* mira = paso(r);
        for (int32_t n = 0; mira && n < maxPasos; n++) {
            AristaPoligono* c = SiguienteAristaMuro(mira, r);
            if (!c) break;
            if (!(c->flags & AristaPoligono::kMuro)) {
                mira = paso(c); // around the shared vertex
                continue;
            }
            if (!(c->flags & AristaPoligono::kMuroTramo) || !CodoAdmitido(r, c)) break;
            c->cadena = int16_t(numero);
            c->marca = marcaAristas;
            // The next bend is measured from this edge, not from the first, so a chain may curve a
            // long way through small bends.
            r = c;
            mira = paso(r);
        }
    }
}

namespace {
// Squared distance from (x, y) to the segment a-b.
float Distancia2Segmento(float x, float y, const Vertice2D& a, const Vertice2D& b) {
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float l = ex * ex + ey * ey;
    // An edge of no length uses point a. Clamping t makes the ends count: for (0, 0)-(10, 0) and
    // the point (13, 4), t goes from 1.3 to 1 and the result is 25.
    float t = l > 0 ? ((x - a.x) * ex + (y - a.y) * ey) / l : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const float dx = a.x + t * ex - x, dy = a.y + t * ey - y;
    return dx * dx + dy * dy;
}
} // namespace

// Looks at the ground set only and appends to lista without clearing it. The box test cheaply
// drops far polygons before each wall edge is measured; an edge exactly at the radius is kept.
void Sector::RecogeObstaculos(float x, float y, float radio, std::vector<ObstaculoSector>& lista) const {
    const float r2 = radio * radio;
    for (uint32_t i = 0; i < numPoligonos1; i++) {
        const PoligonoSuelo& q = poligonos[size_t(i)];
        if (q.maxX < x - radio || q.minX > x + radio || q.maxY < y - radio || q.minY > y + radio) continue;
        for (int32_t k = 0; k < q.numAristas; k++) {
            const AristaPoligono& e = q.aristas[k];
            if (!(e.flags & AristaPoligono::kMuro) || !e.v0 || !e.v1) continue;
            if (Distancia2Segmento(x, y, *e.v0, *e.v1) > r2) continue;
            ObstaculoSector o;
            o.a[0] = e.v0->x, o.a[1] = e.v0->y, o.a[2] = e.h0;
            o.b[0] = e.v1->x, o.b[1] = e.v1->y, o.b[2] = e.h1;
            lista.push_back(o);
        }
    }
}

void Sector::RecogeObjetosObstaculo(float x, float y, float radio, PoligonoSuelo*, std::vector<PoligonoSuelo*>& lista) {
    // This replaces the visit stamp in every sector of the table, so a flood still relying on the
    // old one cannot continue after the call.
    NuevaMarcaVisita();
    for (uint32_t i = 0; i < numPoligonos1; i++) {
        PoligonoSuelo& q = poligonos[size_t(i)];
        if (!(q.flags & PoligonoSuelo::kBloqueado) || q.marca == marcaVisita) continue;
        if (q.maxX < x - radio || q.minX > x + radio || q.maxY < y - radio || q.minY > y + radio) continue;
        q.marca = marcaVisita;
        lista.push_back(&q);
    }
}
