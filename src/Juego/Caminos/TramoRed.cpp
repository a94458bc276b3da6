// The curved edges of the manoeuvre graph: their curves, lengths, visit marks, poses and the
// advance across consecutive edges; the nearest edge to a point.
#include "Juego/Caminos/TramoRed.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/CurvaManiobra.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"

#include <cfloat>
#include <cstdlib>

namespace {

// Length step of the edges as the graph measures them when it is read.
constexpr float kPasoLongitudGrafo = 0.0001f;
// Bounds the search in CalculaTransicion, whose halving steps may never land inside the tolerance;
// when the tries run out it returns 1 and leaves param as it came in.
constexpr int32_t kMaxIntentosTransicion = 4000;

// Squared distance in plan, to be compared with a squared radius so that no root is needed.
float DistanciaTramo2(const float* a, const float* b) {
    float dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

} // namespace

// A node without edges gives true, as there is no unflagged edge to refuse it.
bool NodoManiobras::IsSoloManiobras() const {
    for (const TramoRed* t : tramos)
        if (!t->GetFlag()) return false;
    return true;
}

// Both end nodes must already be in the graph; if either is missing the result is null and nothing
// has been added.
TramoRed* GrafoManiobras::AddTramo(int32_t id, int32_t idNodo0, int32_t idNodo1, const float r1[2], const float r4[2]) {
    NodoManiobras* a = FindNodo(idNodo0);
    NodoManiobras* b = FindNodo(idNodo1);
    if (!a || !b) return nullptr;
    auto t = std::make_unique<TramoRed>();
    t->id = id;
    t->nodo0 = a;
    t->idNodo0 = idNodo0;
    t->nodo1 = b;
    t->idNodo1 = idNodo1;
    t->r1[0] = r1[0];
    t->r1[1] = r1[1];
    t->r4[0] = r4[0];
    t->r4[1] = r4[1];
    // Measured after the nodes and tangents are filled in, because the curve is built from them.
    t->longitud = TramoRed::CalculaLongitud(t.get(), kPasoLongitudGrafo);
    a->tramos.push_back(t.get());
    // An edge from a node to itself is listed once there, not twice.
    if (b != a) b->tramos.push_back(t.get());
    // The graph owns the edge and the nodes keep plain pointers to it; moving the unique_ptr does
    // not move the edge, so those pointers stay valid.
    tramos_.push_back(std::move(t));
    return tramos_.back().get();
}

// Stamps one direction with the graph's current mark. TestExtremo looks for equality, so changing
// the graph's mark makes old stamps stale without a pass over the edges.
void TramoRed::MarcaVisita(bool direccion) {
    const GrafoManiobras* g = nodo0 ? nodo0->GetGrafo() : nullptr;
    if (!g) return;
    (direccion ? visita1 : visita0) = g->marcaVisita;
}

bool TramoRed::TestExtremo(bool direccion) const {
    const GrafoManiobras* g = nodo0 ? nodo0->GetGrafo() : nullptr;
    return g && (direccion ? visita1 : visita0) == g->marcaVisita;
}

void TramoRed::CreaCurva(const TramoRed* t, CurvaManiobra* c, float densidad) {
    if (!t || !c || !t->nodo0 || !t->nodo1) return;
    c->Reset(densidad);
    c->SetHermite(t->nodo0->pos, t->nodo1->pos, t->r1, t->r4);
}

// An edge that cannot be measured gets FLT_MAX, so it does not pass for a short one; the negated
// test also turns away a NaN step.
float TramoRed::CalculaLongitud(const TramoRed* t, float paso) {
    if (!t || !t->nodo0 || !t->nodo1 || !(paso > 0)) return FLT_MAX;
    CurvaManiobra c;
    CreaCurva(t, &c, 1.0f);
    return c.CalculaLongitud(paso);
}

// Gives the floor point, polygon and heading at param. The outputs are written after the last
// lookup has succeeded, so a result of 1 leaves them untouched.
int32_t TramoRed::PlanificaManiobra(const TramoRed* t, float param, bool adelante, const TablaSectores* sectores,
                                    float punto[3], PoligonoSuelo** poligono, uint32_t* rumbo) {
    if (!t || !sectores || !t->nodo0 || !t->nodo1 || !punto || !poligono || !rumbo) return 1;
    const GrafoManiobras* g = t->nodo1->GetGrafo();
    if (!g || g->escenario < 0 || g->escenario >= sectores->GetNumSectores()) return 1;
    const Sector* s = sectores->GetSector(g->escenario);
    CurvaManiobra c;
    CreaCurva(t, &c, 1.0f);
    float p[2], tg[2];
    c.Evalua(param, p, tg);
    uint32_t angulo = AnguloBinario(tg[0], tg[1]);
    // Half a turn in binary angles, where the full turn is 2^32: 0x40000000 becomes 0xC0000000,
    // and 0xC0000000 wraps round to 0x40000000.
    if (!adelante) angulo += 0x80000000u;
    const float* n0 = t->nodo0->pos;
    // The curve point has no height, so the lookup by height is made at node 0 and its polygon
    // starts the search for the polygon under p.
    PoligonoSuelo* inicio = s->FindPoligonoZ(n0[0], n0[1], n0[2]);
    if (!inicio) return 1;
    PoligonoSuelo* pol = s->FindPoligonoDesdeXY(n0[0], n0[1], p[0], p[1], inicio);
    if (!pol) return 1;
    punto[0] = p[0];
    punto[1] = p[1];
    punto[2] = pol->GetAlturaEn(p[0], p[1]);
    *poligono = pol;
    *rumbo = angulo;
    return 0;
}

// Moves param to a point at straight-line distance r from the present one, going over to the next
// edge when its own runs out. For r = 10 a squared distance from 99.99 to 100.01 is accepted.
int32_t TramoRed::CalculaTransicion(const TramoRed* t, const TramoRed* siguiente, bool siguienteAdelante, bool adelante,
                                    float r, float& param, bool& enSiguiente, float& paso) {
    enSiguiente = false;
    if (!t || !t->nodo0 || !t->nodo1 || !(param >= 0 && param <= 1) || !(r > 0)) return 1;
    // An unusable next edge counts as none, which also keeps a zero length out of the division
    // below.
    if (siguiente && (!siguiente->nodo0 || !siguiente->nodo1 || !(siguiente->longitud > 0))) siguiente = nullptr;
    CurvaManiobra propia, otra;
    CreaCurva(t, &propia, 1.0f);
    if (siguiente) CreaCurva(siguiente, &otra, 1.0f);
    // Turns a parameter excess on this edge into one on the next. With lengths 20 and 40 the scale
    // is 0.5: a trial at 1.2 exceeds by 0.2 and lands at 0.1, or at 0.9 when the next edge is run
    // backwards.
    const float escala = siguiente ? t->longitud / siguiente->longitud : 0.0f;
    float inicio[2];
    propia.Evalua(param, inicio, nullptr);
    const float r2 = r * r;
    float s = 0.1f, inc = 0.1f;
    bool lejosAntes = false;
    for (int32_t i = 0; i < kMaxIntentosTransicion; i++) {
        float prueba = adelante ? param + s : param - s;
        bool sig = false, rec = false;
        float p[2];
        if (prueba >= 0 && prueba <= 1) {
            propia.Evalua(prueba, p, nullptr);
        } else if (siguiente) {
            const float exceso = (prueba > 1 ? prueba - 1 : -prueba) * escala;
            prueba = siguienteAdelante ? exceso : 1 - exceso;
            otra.Evalua(prueba, p, nullptr);
            sig = true;
        } else {
            // With no next edge the trial stops at the end, and that end is accepted below even
            // when it is nearer than r.
            prueba = prueba > 1 ? 1.0f : 0.0f;
            propia.Evalua(prueba, p, nullptr);
            rec = true;
        }
        const float d2 = DistanciaTramo2(p, inicio);
        if ((d2 <= r2 + 0.01f && d2 >= r2 - 0.01f) || (rec && d2 < r2)) {
            param = prueba;
            enSiguiente = sig;
            paso = inc;
            return 0;
        }
        // Overshooting halves the step and goes back; the first advance after that halves it
        // again. From s = 0.1 too far, s becomes 0.05, and if that is too near, 0.075 with a step
        // of 0.025.
        if (d2 > r2 + 0.01f) {
            inc *= 0.5f;
            s -= inc;
            lejosAntes = true;
        } else {
            if (lejosAntes) inc *= 0.5f;
            s += inc;
            lejosAntes = false;
        }
    }
    paso = inc;
    return 1;
}

int32_t FindTramoCercano(const float punto[2], uint32_t rumbo, const GrafoManiobras* grafo, TramoRed** tramo, float* t,
                         bool* alineado, int32_t filtro, int32_t clave) {
    if (!punto || !grafo) return 1;
    TramoRed* mejor = nullptr;
    float mejorD = FLT_MAX, mejorT = 0;
    for (int32_t i = 0; i < grafo->GetNumTramos(); i++) {
        TramoRed* e = grafo->GetTramo(i);
        if (filtro == 1 && e->GetFlag()) continue;
        if (filtro == 2 && e->GetFlag() && e->zona != clave) continue;
        if (!e->nodo0 || !e->nodo1) continue;
        CurvaManiobra c;
        TramoRed::CreaCurva(e, &c, 1.0f);
        float s = 0;
        const float d = c.DistanciaPunto(punto, nullptr, &s, 0.01f);
        // The strict comparison keeps the earlier edge when two are equally near.
        if (!mejor || d < mejorD) {
            mejor = e;
            mejorD = d;
            mejorT = s;
        }
    }
    if (!mejor || !(mejorT >= 0 && mejorT <= 1)) return 1;
    CurvaManiobra c;
    TramoRed::CreaCurva(mejor, &c, 1.0f);
    float tg[2];
    c.Evalua(mejorT, nullptr, tg);
    // The unsigned subtraction wraps, so headings on both sides of zero compare well: 0x10000000
    // minus 0xF0000000 gives 0x20000000. The 64-bit type lets llabs take the most negative 32-bit
    // value.
    const int64_t diferencia = int32_t(rumbo - AnguloBinario(tg[0], tg[1]));
    if (tramo) *tramo = mejor;
    if (t) *t = mejorT;
    if (alineado) *alineado = std::llabs(diferencia) <= 0x40000000;
    return 0;
}

// Searches with filter 0, so manoeuvre edges count too and the key -1 is not looked at.
int32_t FindTramoCercanoBicho(const Bicho* b, const Mundo& mundo, TramoRed** tramo, float* t, bool* alineado) {
    if (!b) return 1;
    Bicho::PosAngulo pa;
    b->GetPosAngulo(pa);
    const GrafoManiobras* g = mundo.GetGrafoManiobras(pa.escenario);
    if (!g) return 1;
    return FindTramoCercano(pa.pos, pa.angulo, g, tramo, t, alineado, 0, -1);
}
