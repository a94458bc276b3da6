// The contact pass: classification, the walker grid, body and volume contacts, lamps, run-over
// and flee warnings.
#include "Juego/ObjetosMundo/GestorAtropellos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/Farola.h"
#include "Juego/Volumenes/AreaValla.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kMovido = 0x4000;
constexpr uint32_t kTpbPista = 50;
constexpr uint32_t kTpbGlobo = 114;
constexpr uint32_t kTpbMinaSubmarina = 45;
constexpr uint32_t kPeaton = 4;
constexpr uint32_t kVehiculoPesado = 2;
constexpr uint32_t kVehiculo = 3;
// Used both to widen bounds and to decide how near a cell's edge a walker must be for the next
// cell to be searched.
constexpr float kMargen = 12.0f;
// Interior-door and sliding-door polygons.
constexpr uint32_t kPoligonoPuerta = 0x2000000 | 0x10000000;
// Compared with a squared distance, which saves the square root: 24 * 24 = 576.
constexpr float kContacto2 = 576.0f; // 24 units
constexpr float kMedioAnchoValla = 3.0f;
constexpr float kAlturaMuroCarga = 60.0f;

Sector* SectorDe(const Bicho* b) { return b && b->poligono ? b->poligono->GetSector() : nullptr; }

// A body the pass looks at: on a polygon of a scenario, with a volume.
bool EnPase(const Bicho* b) { return b->poligono && b->volumen && b->escenario >= 0; }

bool EsPeaton(const Bicho* b) { return b->motor && b->tipoColision == kPeaton; }

// Null when the body has no polygon, its polygon has no sector, or the sector's grid is not built.
// Callers then skip the walker search.
RejillaBichos* RejillaDe(const Bicho* b) {
    Sector* s = SectorDe(b);
    return s && s->rejillasBichos[0].IsConstruida() ? &s->rejillasBichos[0] : nullptr;
}

// Visits every walker in the clamped cells covering the bounds (min x, max x, max y, min y).
template <class F> void RecorreCeldas(const RejillaBichos& r, const float (&l)[4], F f) {
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    // The bounds run min x, max x, max y, min y, so the low corner is l[0], l[3] and the high
    // corner l[1], l[2]. Mixing the order up would make the loops below empty or wrong.
    r.GetCeldaAcotada(l[0], l[3], c0, f0);
    r.GetCeldaAcotada(l[1], l[2], c1, f1);
    for (int32_t fila = f0; fila <= f1; fila++)
        for (int32_t col = c0; col <= c1; col++)
            if (const CeldaBichos* c = r.GetCeldaEn(col, fila)) r.RecorreBichos(*c, f);
}

// Both bodies need a volume. The comparison is strict: a body 60 high standing at 0 does not
// overlap one whose base is at exactly 60.
bool SolapanAlturas(const Bicho* a, const Bicho* b) {
    const float a0 = a->pos[2], a1 = a->pos[2] + a->volumen->GetAltura();
    const float b0 = b->pos[2], b1 = b->pos[2] + b->volumen->GetAltura();
    return a0 < b1 && b0 < a1;
}

void Contacto(Bicho* a, Bicho* b) {
    a->NotifyEvento(GestorAtropellos::kEventoContacto, reinterpret_cast<intptr_t>(b));
    b->NotifyEvento(GestorAtropellos::kEventoContacto, reinterpret_cast<intptr_t>(a));
}

} // namespace

int GestorAtropellos::Reset() {
    ClearAviso();
    reservado = 2000;
    peatones.clear();
    peatones.reserve(500);
    movidos.clear();
    movidos.reserve(300);
    quietos.clear();
    quietos.reserve(300);
    pistas.clear();
    pistas.reserve(300);
    volumenes.clear();
    volumenes.reserve(25);
    cargado = 1;
    return 0;
}

int GestorAtropellos::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Cleared before reading, so a save with the loaded byte at 0 leaves no escape point from the
    // previous game.
    if (!grabar) ClearAviso();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) {
        cargado = 0;
        return 1;
    }
    if (!cargado) return 0;
    s->SerializaInt32(grabar, reservado);
    PosMundo p;
    p.x = escape.pos[0], p.y = escape.pos[1], p.z = escape.pos[2], p.poligono = escape.poligono;
    if (s->HayError() || SerializaPosMundo(grabar, p, s)) {
        cargado = 0;
        return 1;
    }
    escape.pos[0] = p.x, escape.pos[1] = p.y, escape.pos[2] = p.z, escape.poligono = p.poligono;
    return 0;
}

void GestorAtropellos::CalculaEscape(VolColision* v, const Bicho* b, float (&l)[4]) {
    // The bounds start inside out, so the first vertex replaces all four. With a null volume or
    // entity they are returned that way, containing no point.
    l[0] = l[3] = 1e8f;
    l[1] = l[2] = -1e8f;
    if (!v || !b) return;
    if (v->GetTipo() == VolColision::kPoligono) {
        PoligonoAristas contorno;
        static_cast<Poligono*>(v)->TransformaContorno(contorno, b->pos, b->angulo);
        for (int32_t i = 0; i < contorno.GetNumVertices(); i++) {
            const VerticeArista& p = contorno.GetVertices()[i];
            l[0] = std::min(l[0], p.x), l[1] = std::max(l[1], p.x);
            l[2] = std::max(l[2], p.y), l[3] = std::min(l[3], p.y);
        }
        l[0] -= kMargen, l[1] += kMargen, l[2] += kMargen, l[3] -= kMargen;
        return;
    }
    // Any volume other than a polygon gets a square around its radius, which needs no angle. A
    // radius of 20 at x = 100 gives 68 to 132.
    const float r = v->GetRadio() + kMargen;
    l[0] = b->pos[0] - r, l[1] = b->pos[0] + r;
    l[2] = b->pos[1] + r, l[3] = b->pos[1] - r;
}

void GestorAtropellos::LlenaRejillas(Mundo& m) {
    m.VaciaRejillasObstaculos();
    for (NodoLista* n = m.categorias[3].miembros.GetPrimerNodo(); n; n = m.categorias[3].miembros.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (!EnPase(b) || !EsPeaton(b)) continue;
        if (RejillaBichos* r = RejillaDe(b)) r->AddBicho(b);
    }
}

// Sorts the bodies into four lists, each body in at most one, then collects the active volumes.
// The lists hold plain pointers that are gathered again each pass and are not owned.
void GestorAtropellos::Clasifica() {
    peatones.clear();
    movidos.clear();
    quietos.clear();
    pistas.clear();
    Mundo& m = *g_Mundo;
    for (NodoLista* n = m.categorias[3].miembros.GetPrimerNodo(); n; n = m.categorias[3].miembros.GetSiguiente(n)) {
        Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (!EnPase(b)) continue;
        // Tested first, so a walker never lands among the moved bodies and its kMovido bit is left
        // as it is.
        if (EsPeaton(b)) {
            peatones.push_back(b);
            // A walker on a door polygon about to close is moved off it first.
            if (b->poligono->flags & kPoligonoPuerta)
                if (PoligonoSuelo* salida = m.FindCambioPoligono(b->poligono)) b->motor->EntraPoligonoEspecial(salida);
        } else if (b->flagsEstado & kMovido) {
            movidos.push_back(b);
            // The bit is used up here: a body has to be flagged again to count as moved in the
            // next pass. A flagged body of type kTpbPista goes with the moved ones, not into
            // pistas.
            b->flagsEstado &= ~kMovido;
        } else if (b->tipo == kTpbPista) {
            pistas.push_back(b);
        } else {
            quietos.push_back(b);
        }
    }
    m.AplicaCambiosPoligono();
    volumenes.clear();
    for (NodoLista* n = m.dummiesActivos.miembros.GetPrimerNodo(); n; n = m.dummiesActivos.miembros.GetSiguiente(n)) {
        Dummy* d = ListaEnlazada<Dummy*>::GetElemento(n);
        // ContactosVolumen dereferences the owner and asks for the scenario without further tests,
        // so incomplete volumes are dropped here.
        if ((d->flags & Dummy::FL_DUMMY_ACTIVO) && d->volcolision && d->bicho && d->poligono &&
            d->poligono->GetSector())
            volumenes.push_back(d);
    }
}

// Compares a walker with those in his own cell and in the cells across any edge he is near. A
// contact needs centres within 24 units and overlapping heights; the volumes' shapes are not
// intersected.
void GestorAtropellos::ContactosPeaton(Bicho* w) {
    RejillaBichos* r = RejillaDe(w);
    if (!r) return;
    int32_t col = 0, fila = 0;
    r->GetCeldaAcotada(w->pos[0], w->pos[1], col, fila);
    const float lado = float(1 << r->GetDesplazamiento());
    const float x0 = r->GetMinX() + float(col) * lado, y0 = r->GetMinY() + float(fila) * lado;
    int32_t dc = 0, df = 0;
    // With cells 64 wide and x0 = 128, a walker at x = 135 is 7 from the left edge, so the column
    // before is searched too; at x = 185 he is 7 from the right edge and the column after is
    // searched. Near a corner both dc and df are set and four cells are visited.
    if (w->pos[0] - x0 < kMargen) dc = -1;
    if (x0 + lado - w->pos[0] < kMargen) dc = 1;
    if (w->pos[1] - y0 < kMargen) df = -1;
    if (y0 + lado - w->pos[1] < kMargen) df = 1;
    // Walkers marked earlier in this pass are skipped by visita, so a walker does not touch
    // himself and a pair is reported at most once. This relies on the fresh mark Update asks for
    // before the loop.
    w->SetMarcaBusqueda();
    auto visita = [&](Bicho* w2) {
        if (w2->IsMarcaBusqueda() || !w2->volumen) return;
        const float dx = w2->pos[0] - w->pos[0], dy = w2->pos[1] - w->pos[1];
        if (dx * dx + dy * dy > kContacto2 || !SolapanAlturas(w, w2)) return;
        // Two walkers do not count as touching when either one's motor names the other as its
        // linked entity.
        if ((w->motor && w->motor->GetBichoVinculado() == w2) || (w2->motor && w2->motor->GetBichoVinculado() == w))
            return;
        Contacto(w, w2);
        if (w->motor) w->motor->AddContactoA(w2);
        if (w2->motor) w2->motor->AddContactoA(w);
    };
    for (int32_t f = std::min(0, df); f <= std::max(0, df); f++)
        for (int32_t c = std::min(0, dc); c <= std::max(0, dc); c++) {
            const int32_t cc = std::clamp(col + c, 0, r->GetColumnas() - 1);
            const int32_t ff = std::clamp(fila + f, 0, r->GetFilas() - 1);
            // At the border of the grid the clamp brings the neighbour back to the walker's own
            // row or column. Skipping it keeps the same cell from being visited twice.
            if ((c != 0 && cc == col) || (f != 0 && ff == fila)) continue;
            if (const CeldaBichos* celda = r->GetCeldaEn(cc, ff)) r->RecorreBichos(*celda, visita);
        }
}

void GestorAtropellos::ContactosVallas(Bicho* w) {
    uint32_t uso = 0;
    if (!w->GetObjetoEnUso(&uso) || uso == 0) return;
    for (Area* a : g_Mundo->areas) {
        auto* v = dynamic_cast<AreaValla*>(a);
        LineaValla l;
        if (!v || v->escenario != w->escenario || !v->GetLinea(l)) continue;
        const float dx = l.p2[0] - l.p1[0], dy = l.p2[1] - l.p1[1], d = std::sqrt(dx * dx + dy * dy);
        // A line without length has no direction, and dividing by d below would fail.
        if (!(d > 0)) continue;
        const float pos[3] = {(l.p1[0] + l.p2[0]) * 0.5f, (l.p1[1] + l.p2[1]) * 0.5f, std::fmin(l.p1[2], l.p2[2])};
        // The line's normal scaled to half the width. For a fence from (0, 0) to (10, 0) this is
        // (0, 3), and the corners around the middle come out as (-5, 3), (-5, -3), (5, -3) and (5,
        // 3).
        const float nx = -dy / d * kMedioAnchoValla, ny = dx / d * kMedioAnchoValla;
        const float ex = dx * 0.5f, ey = dy * 0.5f;
        const Vertice2D esquinas[4] = {
            {-ex + nx, -ey + ny}, {-ex - nx, -ey - ny}, {ex - nx, ey - ny}, {ex + nx, ey + ny}};
        const float altura = uso == 3 && v->tipo == 1 ? kAlturaMuroCarga : l.altura;
        if (volumenValla.SetContorno(altura, 4, esquinas) || !volumenValla.contorno.OrientaInversa()) continue;
        // The corners are already turned to the fence's direction, so its own angle is 0.
        // volumenValla is a shared scratch volume and holds this fence only until the next one is
        // tried.
        if (VolColision::Intersecta(&volumenValla, pos, 0, w->volumen, w->pos, w->angulo)) v->AddBicho(w);
    }
}

void GestorAtropellos::ContactosCuerpo(size_t i) {
    Bicho* b = movidos[i];
    auto prueba = [b](Bicho* o) {
        if (o->escenario != b->escenario) return;
        if (!VolColision::Intersecta(b->volumen, b->pos, b->angulo, o->volumen, o->pos, o->angulo)) return;
        Contacto(b, o);
        if (b->motor) b->motor->AddContactoB(o);
        if (o->motor) o->motor->AddContactoB(b);
    };
    // Starting after i tests each pair of moved bodies once: with three of them, 0 meets 1 and 2,
    // then 1 meets 2. Bodies in quietos are not tested against each other.
    for (size_t j = i + 1; j < movidos.size(); j++) prueba(movidos[j]);
    for (Bicho* o : quietos) prueba(o);
}

// Searches the grid of the body's own sector. The cells come from its bounds widened by 12, so a
// walker whose centre is outside the outline can still be found, and the volumes then decide. With
// soloAliados, a grid without allies ends the search at once.
void GestorAtropellos::ContactosCuerpoPeaton(Bicho* b, bool soloAliados) {
    RejillaBichos* r = RejillaDe(b);
    if (!r || (soloAliados && !r->HayAliado())) return;
    float l[4];
    CalculaEscape(b->volumen, b, l);
    RecorreCeldas(*r, l, [&](Bicho* w) {
        if (w == b || !w->volumen || (soloAliados && w->bando != BANDO_ALIADO)) return;
        if (!VolColision::Intersecta(b->volumen, b->pos, b->angulo, w->volumen, w->pos, w->angulo)) return;
        Contacto(b, w);
        if (b->motor) b->motor->AddContactoA(w);
        if (w->motor) w->motor->AddContactoB(b);
    });
}

void GestorAtropellos::ContactosVolumen(Dummy* d, const std::vector<Bicho*>& lista) {
    Bicho* o = d->bicho;
    const int32_t escenario = d->GetEscenario();
    const uint32_t angulo = d->sesgo + d->angulo;
    for (Bicho* e : lista) {
        if (e == o || e->escenario != escenario) continue;
        if (!VolColision::Intersecta(d->volcolision, d->pos, angulo, e->volumen, e->pos, e->angulo)) continue;
        // The two sides get different events: the owner is told that something touched its volume,
        // the other body sees an ordinary contact with the owner.
        o->NotifyEvento(kEventoContactoVolumen, reinterpret_cast<intptr_t>(e));
        if (o->motor) o->motor->AddContactoA(e);
        e->NotifyEvento(kEventoContacto, reinterpret_cast<intptr_t>(o));
        if (e->motor) {
            // The owner goes into the other motor's B list only if it has a motor whose tipoMotor
            // is not 0, otherwise into the A list.
            if (o->motor && o->motor->tipoMotor != 0)
                e->motor->AddContactoB(o);
            else
                e->motor->AddContactoA(o);
        }
    }
}

void GestorAtropellos::Farolas(Bicho* v) {
    for (IteradorLista<Farola*> it(g_Mundo->farolas); !it.IsFin(); it.Next()) {
        Farola* f = it.Get();
        if (f->derribada || f->escenario != v->escenario) continue;
        if (!VolColision::IntersectaCirculo(f->pos, f->volumen.GetRadio(), v->volumen, v->pos, v->angulo)) continue;
        const int32_t impacto[3] = {Farola::IMPACTO_CHOQUE, 0, 2};
        // The heading runs from the vehicle to the lamp, so the push points away from the vehicle.
        // OnExplosion takes the speed as the full force. The motor is used untested, since Update
        // calls this only for bodies that have one.
        f->OnExplosion(impacto, RumboDe(f->pos[0] - v->pos[0], f->pos[1] - v->pos[1]), v->motor->GetVelocidad());
    }
}

void GestorAtropellos::Avisa(Bicho* w) {
    // The handler gets the address of a local copy, which is gone when the call returns, so it
    // must copy what it wants to keep. Changes to escape during the event do not reach the copy.
    RegistroEscape copia = escape;
    w->NotifyEvento(kEventoEscape, reinterpret_cast<intptr_t>(&copia));
}

// Places the vehicle's warning zones, gathers their bounds, then visits the walkers in the cells
// covered. The sign of GetVelocidadMax chooses the zone: front when positive, rear when negative.
// At zero only the type kTpbGlobo goes on, and it uses both.
void GestorAtropellos::AvisaAtropello(Bicho* v) {
    Motor* m = v->motor;
    ZonaAvisoAtropello* z = m ? m->zonasAviso : nullptr;
    Sector* sec = SectorDe(v);
    RejillaBichos* r = RejillaDe(v);
    if (!z || !sec || !r) return;
    // A fresh mark for each vehicle; otherwise walkers marked by ContactosPeaton or by an earlier
    // vehicle would be passed over here.
    g_Mundo->NuevaMarcaBusquedaBichos();
    const float s = m->GetVelocidadMax();
    const bool globo = v->tipo == kTpbGlobo && s == 0;
    float l[4] = {1e8f, -10000.0f, -10000.0f, 1e8f};
    auto abarca = [&l](const Poligono2D& p) {
        for (int32_t i = 0; i < p.GetNumVertices(); i++) {
            const Vertice2D& q = p.GetVertices()[i];
            l[0] = std::min(l[0], q.x), l[1] = std::max(l[1], q.x);
            l[2] = std::max(l[2], q.y), l[3] = std::min(l[3], q.y);
        }
    };
    auto coloca = [&](Poligono2D& colocada, bool delante) -> PoligonoSuelo* {
        if (delante)
            z->TestDelante(v->pos, v->angulo);
        else
            z->TestDetras(v->pos, v->angulo);
        if (colocada.GetNumVertices() < 1) return v->poligono;
        const Vertice2D& p0 = colocada.GetVertices()[0];
        // Looks for the floor under the zone's first vertex, starting from the vehicle's polygon,
        // and falls back on that polygon. The result is therefore not null when altura uses it.
        PoligonoSuelo* p = sec->FindPoligonoDesde2D(v->pos[0], v->pos[1], p0.x, p0.y, v->poligono);
        abarca(colocada);
        return p ? p : v->poligono;
    };
    PoligonoSuelo* polDelante = nullptr;
    PoligonoSuelo* polDetras = nullptr;
    if (s > 0 || globo) polDelante = coloca(z->delanteColocada, true);
    if (s < 0 || globo) polDetras = coloca(z->detrasColocada, false);
    // The bounds still hold their starting value, so no zone contributed a vertex. A standing
    // vehicle of any other type ends here.
    if (l[0] == 1e8f) return;
    auto altura = [](PoligonoSuelo* p, const Poligono2D& zona) {
        const Vertice2D& q = zona.GetVertices()[0];
        return p->GetAlturaEn(q.x, q.y);
    };
    auto avisa = [&](Bicho* w, bool delante) {
        float punto[3] = {};
        if (delante)
            z->EscapeDelante(w, punto);
        else
            z->EscapeDetras(w, punto);
        escape.pos[0] = punto[0], escape.pos[1] = punto[1], escape.pos[2] = punto[2];
        escape.poligono = sec->FindPoligonoDesde2D(v->pos[0], v->pos[1], punto[0], punto[1], v->poligono);
        Avisa(w);
    };
    RecorreCeldas(*r, l, [&](Bicho* w) {
        if (w == v || w->IsMarcaBusqueda()) return;
        w->SetMarcaBusqueda();
        const float hw = w->volumen ? w->volumen->GetAltura() : 0;
        const float z0 = w->pos[2];
        if (s > 0 && z->delanteColocada.IsInside(w->pos[0], w->pos[1])) {
            const float h = altura(polDelante, z->delanteColocada);
            // The walker's height is allowed for below the floor level. With the floor at 100 and
            // a walker 60 high, his base may be from 100 - 25 - 60 = 15 up to 125.
            if (z0 >= h - 25 - hw && z0 <= h + 25) avisa(w, true);
        } else if (s < 0 && z->detrasColocada.IsInside(w->pos[0], w->pos[1])) {
            const float h = altura(polDetras, z->detrasColocada);
            if (z0 >= h - 25 - hw && z0 <= h + 25) avisa(w, false);
        } else if (globo) {
            // Here heights are measured from the vehicle itself, 75 either way in front and 125
            // behind. The two tests are independent, so a walker inside both zones is warned
            // twice, the second time with the rear escape point.
            if (z->delanteColocada.IsInside(w->pos[0], w->pos[1]) && z0 >= v->pos[2] - 75 - hw && z0 <= v->pos[2] + 75)
                avisa(w, true);
            if (z->detrasColocada.IsInside(w->pos[0], w->pos[1]) && z0 >= v->pos[2] - 125 - hw && z0 <= v->pos[2] + 125)
                avisa(w, false);
        }
    });
}

// Warns walkers inside each upright cylinder: nearer than the radius on the ground plane and
// between its base and its top. No search mark is used, so a walker standing in two circles can be
// warned by both.
void GestorAtropellos::Huidas() {
    for (const Mundo::CirculoHuida& c : g_Mundo->circulosHuida) {
        Sector* sec = c.escenario >= 0 ? g_Mundo->GetSector(uint32_t(c.escenario)) : nullptr;
        if (!sec || !sec->rejillasBichos[0].IsConstruida()) continue;
        const float l[4] = {c.centro[0] - c.radio, c.centro[0] + c.radio, c.centro[1] + c.radio, c.centro[1] - c.radio};
        RecorreCeldas(sec->rejillasBichos[0], l, [&](Bicho* w) {
            const float dx = w->pos[0] - c.centro[0], dy = w->pos[1] - c.centro[1], dz = w->pos[2] - c.centro[2];
            if (std::sqrt(dx * dx + dy * dy) >= c.radio || w->pos[2] < c.centro[2] ||
                w->pos[2] > c.centro[2] + c.altura)
                return;
            const float d3 = std::sqrt(dx * dx + dy * dy + dz * dz);
            // At the exact centre there is no direction to flee in, and the division below would
            // be by zero.
            if (!(d3 > 0)) return;
            // Stretches the walker's offset until it ends one unit beyond the radius. With a
            // radius of 100 and an offset of (30, 40, 0), d3 is 50, k is 2.02 and the point lies
            // at (60.6, 80.8, 0), 101 from the centre.
            const float k = (c.radio + 1) / d3;
            const float punto[3] = {c.centro[0] + dx * k, c.centro[1] + dy * k, c.centro[2] + dz * k};
            ResultadoSegmento r;
            sec->TestSegmentoMovimiento(w->pos, punto, w->poligono, 7, nullptr, w, &r);
            // Without a polygon from the movement test there is no floor to send the walker to, so
            // he gets no warning.
            if (!r.poligono) return;
            escape.pos[0] = punto[0], escape.pos[1] = punto[1], escape.pos[2] = punto[2];
            escape.poligono = r.poligono;
            Avisa(w);
        });
    }
}

// The order matters. The grids are filled before anything searches them, and Clasifica builds the
// lists the loops use. The walker loop finishes before AvisaAtropello renews the search mark,
// which that loop depends on to avoid repeated pairs.
void GestorAtropellos::Update() {
    if (!g_Mundo) return;
    Mundo& m = *g_Mundo;
    m.NuevaMarcaBusquedaBichos();
    LlenaRejillas(m);
    Clasifica();
    for (Bicho* w : peatones) {
        ContactosPeaton(w);
        ContactosVallas(w);
    }
    for (size_t i = 0; i < movidos.size(); i++) {
        Bicho* b = movidos[i];
        ContactosCuerpo(i);
        // Only these two collision types knock lamps down and warn walkers, and only in a pass
        // where they were flagged as moved.
        if (b->motor && (b->tipoColision == kVehiculoPesado || b->tipoColision == kVehiculo)) {
            Farolas(b);
            AvisaAtropello(b);
        }
    }
    for (Bicho* b : movidos) ContactosCuerpoPeaton(b, false);
    for (Bicho* b : quietos) ContactosCuerpoPeaton(b, false);
    for (Bicho* t : pistas) ContactosCuerpoPeaton(t, true);
    for (Dummy* d : volumenes) {
        ContactosVolumen(d, peatones);
        // Volumes are tested against walkers; moved bodies are added only when the owner has this
        // type.
        if (d->bicho->tipo == kTpbMinaSubmarina) ContactosVolumen(d, movidos);
    }
    Huidas();
    Cuerdas(m);
}

// Built ropes whose scenario has its grid test the walkers; found again by key, as a crossing may
// take a rope away.
void GestorAtropellos::Cuerdas(Mundo& m) {
    // The keys are gathered before any rope runs, so the walk over m.objetos is finished when
    // Update starts changing things.
    claves.clear();
    for (const ObjetoMundo* o : m.objetos)
        if (o->GetCuerda().IsConstruida()) claves.push_back(o->GetClave());
    for (int32_t clave : claves) {
        ObjetoMundo* o = m.FindObjetoClave(clave);
        if (!o) continue;
        Cuerda& c = o->GetCuerda();
        const int32_t e = c.GetEscenario();
        Sector* sec = e >= 0 ? m.GetSector(uint32_t(e)) : nullptr;
        // Checked again just before use, because the ropes updated earlier in this loop may have
        // changed this one since its key was noted.
        if (c.IsValida() && c.IsConstruida() && sec && sec->rejillasBichos[0].IsConstruida()) c.Update();
    }
}
