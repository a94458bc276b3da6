// The wall and facade overlays.
#include "Desarrollo/TrazasParedes.h"

#include "Desarrollo/CachePoligonosTraza.h"
#include "Desarrollo/TablaTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/ElementoFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"
#include "Juego/ObjetosMundo/TramoPared.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

// Draws the debug overlays for walls, fences and facades, and for what a selected creature finds
// in front of it. The Traza handlers fetch the camera and the world data, then call Dibuja
// functions that project and draw. Facades are first copied by LeeFachadaTraza into a
// FachadaTraza, and that copy serves the scene overlay, the corner panel and the creature pages
// alike. The facade under the mouse comes from the shared cursor state g_InfoCursorMundo, which
// has to be filled before these overlays run. Text and panel lines whose coordinates are not
// finite or reach 1e6 are dropped before the cast to pixels.
bool EnRangoParedes(float v) { return std::isfinite(v) && std::fabs(v) < 1e6f; }

// One end out of range drops the whole line; nothing is clipped.
void LineaParedes(GEAreaDibujo& area, float x0, float y0, float x1, float y1, uint16_t color) {
    if (!EnRangoParedes(x0) || !EnRangoParedes(y0) || !EnRangoParedes(x1) || !EnRangoParedes(y1)) return;
    area.DrawLinea(int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1), color, DIBUJO_NORMAL);
}

// Three values are passed whatever the format uses. printf-style formatting ignores surplus
// arguments, so the panel's two-number texts pass 0 as the third.
void TextoParedes(GEAreaDibujo& area, const Vec2& q, uint16_t color, const char* formato, float a, float b, float c) {
    if (!EnRangoParedes(q.x) || !EnRangoParedes(q.y)) return;
    area.PrintfSistema(int32_t(q.x), int32_t(q.y), color, 0, formato, double(a), double(b), double(c));
}

// Wall data is kept in x and y only; taking the height from the polygon's plane makes the lines
// follow sloping ground.
Vec3 EnPlano(const PoligonoSuelo* p, float x, float y) { return Vec3{x, y, GetAlturaPlano(p, x, y)}; }

// The viewer's camera and sector; false for anything missing.
bool GetSectorParedes(const Visor& visor, CamaraTraza& c, Sector*& sector) {
    // GetCamaraTraza has to run before the scenario is read, since it fills the camera. A negative
    // scenario is refused because the cast to unsigned below would turn it into a huge index.
    if (!g_Mundo || !GetCamaraTraza(visor, c) || c.escenario < 0) return false;
    sector = g_Mundo->GetSector(uint32_t(c.escenario));
    return sector != nullptr;
}

// The facade area under the mouse when its hit test takes the map point, and its picks.
const DescFachada* GetPickFachadaTraza(const CamaraTraza& c, PickFachadaTraza& pick) {
    Area* a = static_cast<Area*>(g_InfoCursorMundo.area);
    // The type tag is what allows the downcast that follows, so it must be tested first.
    if (!a || a->tipo != AreaFachada::kTipo) return nullptr;
    AreaFachada* f = static_cast<AreaFachada*>(a);
    const Vec2 raton{g_InfoCursorMundo.mapa[0], g_InfoCursorMundo.mapa[1]};
    if (!f->IsPuntoDentro(c.proyeccion, raton)) return nullptr;
    // Zeroed so that a pick that misses and writes nothing still leaves defined coordinates.
    float b[3] = {}, r[3] = {}, s[3] = {};
    PoligonoSuelo* poligono = nullptr;
    const void* objeto = nullptr;
    int32_t tipo = 0;
    // The flags only record whether each pick succeeded. The points are copied either way, and the
    // drawing code uses the flags to choose colours or to leave out the ray.
    pick.baseOk = f->PickBase(raton, c.proyeccion, b, &poligono);
    pick.rayoOk = f->PickRayo(raton, c.proyeccion, r, &objeto, &tipo, &poligono);
    f->GetPuntoSuelo(c.proyeccion, raton, s, &poligono);
    pick.base = Vec3{b[0], b[1], b[2]};
    pick.rayo = Vec3{r[0], r[1], r[2]};
    pick.suelo = Vec3{s[0], s[1], s[2]};
    return f->GetDesc();
}

} // namespace

// Shows the state of each polygon edge: magenta when its stretches are not built, white with the
// group number for each stretch when they are. The contours of the polygon's occupants go on top
// in blue.
void DibujaTramosParedesTraza(GEAreaDibujo& area, const CamaraTraza& c, const PoligonoSuelo* poligonos, int32_t n) {
    if (!poligonos) return;
    const uint16_t blanco = area.GetColor(255, 255, 255), magenta = area.GetColor(255, 0, 255),
                   azul = area.GetColor(0, 0, 255);
    for (int32_t i = 0; i < n; i++) {
        const PoligonoSuelo* p = &poligonos[i];
        const OcupacionPoligono* o = p->ocupacion.get();
        for (int32_t k = 0; k < p->GetNumAristas(); k++) {
            const AristaPoligono* e = p->GetArista(k);
            if (!e->v0 || !e->v1) continue;
            // The occupancy may be missing or hold fewer lists than the polygon has edges; both
            // cases count as not built.
            const ListaTramos* lista = o && size_t(k) < o->aristas.size() ? &o->aristas[size_t(k)] : nullptr;
            if (!lista || !lista->construida) {
                DibujaSegmentoTraza(area, c, EnPlano(p, e->v0->x, e->v0->y), EnPlano(p, e->v1->x, e->v1->y), magenta);
                continue;
            }
            // The group numbers take the height of the edge's first vertex, not that of the
            // stretch's own middle.
            const float zInicio = GetAlturaPlano(p, e->v0->x, e->v0->y);
            for (const Tramo& t : lista->tramos) {
                DibujaSegmentoTraza(area, c, EnPlano(p, t.inicio[0], t.inicio[1]), EnPlano(p, t.fin[0], t.fin[1]),
                                    blanco);
                // The number 5 units to the left of the middle.
                const float dx = t.fin[0] - t.inicio[0], dy = t.fin[1] - t.inicio[1];
                const float d = std::sqrt(dx * dx + dy * dy);
                // The unit normal is the direction turned a quarter. A stretch from (0,0) to
                // (10,0) gives (0,1), so its number goes to (5,5). With zero length the normal is
                // 0 and the number stays on the point.
                const float nx = d > 0 ? -dy / d : 0, ny = d > 0 ? dx / d : 0;
                const Vec3 m{(t.inicio[0] + t.fin[0]) / 2 + 5 * nx, (t.inicio[1] + t.fin[1]) / 2 + 5 * ny, zInicio};
                const Vec2 q = ProyectaPuntoPantalla(c, m);
                if (EnRangoParedes(q.x) && EnRangoParedes(q.y))
                    area.PrintfSistema(int32_t(q.x), int32_t(q.y), blanco, 0, "%d", int32_t(t.grupo));
            }
        }
        if (!o) continue;
        // Each pair holds the two ends of one line as x, y, x, y.
        for (const ContornoOcupante& co : o->contornos)
            for (const std::array<float, 4>& par : co.pares)
                DibujaSegmentoTraza(area, c, EnPlano(p, par[0], par[1]), EnPlano(p, par[2], par[3]), azul);
    }
}

void TrazaTramosParedes(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    Sector* s = nullptr;
    if (!GetSectorParedes(visor, c, s)) return;
    // The sector keeps its polygons in two separate arrays, each with its own count.
    DibujaTramosParedesTraza(area, c, s->GetPoligono(0), s->GetNumPoligonos1());
    DibujaTramosParedesTraza(area, c, s->GetPoligono2(0), s->GetNumPoligonos2());
}

// Unlike DibujaTramosParedesTraza, this draws whatever stretches are stored without looking at
// whether a list is marked as built, and it shows nothing for a polygon without occupancy.
void DibujaSegmentosParedTraza(GEAreaDibujo& area, const CamaraTraza& c, const PoligonoSuelo* poligonos, int32_t n) {
    if (!poligonos) return;
    const uint16_t amarillo = area.GetColor(255, 255, 0);
    for (int32_t i = 0; i < n; i++) {
        const PoligonoSuelo* p = &poligonos[i];
        const OcupacionPoligono* o = p->ocupacion.get();
        if (!o) continue;
        for (const ListaTramos& l : o->aristas)
            for (const Tramo& t : l.tramos)
                DibujaSegmentoTraza(area, c, EnPlano(p, t.inicio[0], t.inicio[1]), EnPlano(p, t.fin[0], t.fin[1]),
                                    amarillo);
    }
}

// Both posts get the same height, so the top runs parallel to the base even when the ends stand on
// different ground.
void DibujaMarcoVallaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& p, const Vec3& q, float altura) {
    const Vec3 p2{p.x, p.y, p.z + altura}, q2{q.x, q.y, q.z + altura};
    DibujaSegmentoTraza(area, c, p, q, 0x07E0);
    DibujaSegmentoTraza(area, c, p, p2, 0x07E0);
    DibujaSegmentoTraza(area, c, q, q2, 0x07E0);
    DibujaSegmentoTraza(area, c, p2, q2, 0x07E0);
}

void DibujaConectividadTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo, const Sector& sector,
                             int32_t opciones) {
    // The two bits work in opposite ways: the first adds the wall stretches and the second removes
    // the fences. So 0 shows fences, 1 shows both, 2 shows nothing and 3 shows only the stretches.
    if (opciones & 1) {
        DibujaSegmentosParedTraza(area, c, sector.GetPoligono(0), sector.GetNumPoligonos1());
        DibujaSegmentosParedTraza(area, c, sector.GetPoligono2(0), sector.GetNumPoligonos2());
    }
    // The reader of fence lines is a function pointer that may be unset; without it there is
    // nothing to draw.
    if ((opciones & 2) || !Valla::leeLinea) return;
    // The const_cast only satisfies the iterator, which wants a non-const list; the loop just
    // reads the creatures.
    for (IteradorLista<Bicho*> it(const_cast<Mundo&>(mundo).bichos.miembros); !it.IsFin(); it.Next()) {
        const Bicho* b = it.Get();
        LineaValla l;
        if (!b || b->tipo != TPB_VALLA || !b->poligono || b->poligono->GetSector() != &sector) continue;
        // A creature whose line cannot be read is left out, as l would hold no usable ends.
        if (!Valla::leeLinea(b, l)) continue;
        DibujaMarcoVallaTraza(area, c, Vec3{l.p1[0], l.p1[1], l.p1[2]}, Vec3{l.p2[0], l.p2[1], l.p2[2]}, l.altura);
    }
}

void TrazaConectividad(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    Sector* s = nullptr;
    if (!GetSectorParedes(visor, c, s)) return;
    // Keeps the sector's cached polygons current, as the sector pages do.
    g_CachePoligonosSector.Get(g_Mundo->GetTablaSectores(), c.escenario);
    DibujaConectividadTraza(area, c, *g_Mundo, *s, OpcionesTrazasVisor[id]);
}

// Turns facade coordinates into a map point: x is the distance along the base and y the height
// above base0. On a base from (0,0,0) to (100,0,0), the point (30,12) becomes (30,0,12). A base
// without length puts the result straight above base0.
Vec3 FachadaTraza::ProyectaEnBase(const Vertice2D& p) const {
    const float dx = base1.x - base0.x, dy = base1.y - base0.y;
    const float l = std::sqrt(dx * dx + dy * dy);
    const float ux = l > 0 ? dx / l : 0.0f, uy = l > 0 ? dy / l : 0.0f;
    return Vec3{base0.x + ux * p.x, base0.y + uy * p.x, base0.z + p.y};
}

// The way back from ProyectaEnBase, for points that may lie off the facade. The point is dropped
// at right angles onto the base and clamped to its ends: with a base from (0,0,0) to (100,0,0),
// (130,40,12) gives distance 100 and height 12.
Vertice2D FachadaTraza::GetDistanciaAltura(const Vec3& p) const {
    const float dx = base1.x - base0.x, dy = base1.y - base0.y;
    const float l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? ((p.x - base0.x) * dx + (p.y - base0.y) * dy) / l2 : 0.0f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return Vertice2D{std::sqrt(l2) * t, p.z - base0.z};
}

bool LeeFachadaTraza(const DescFachada& d, FachadaTraza& f) {
    // Reset first, so that a reused object keeps nothing of an earlier facade, even when the read
    // fails.
    f = FachadaTraza{};
    const int32_t n = d.GetNumPuntos();
    if (n <= 0) return false;
    f.id = d.GetId(), f.grupo = d.GetGrupo(), f.escenario = d.GetEscenario();
    const float* centro = d.GetCentro();
    f.centro = Vec3{centro[0], centro[1], centro[2]};
    f.angulo = d.GetAnguloFrente();
    for (int32_t i = 0; i < n; i++) {
        const float* p = d.GetPunto(i);
        f.puntos.push_back(Vec3{p[0], p[1], p[2]});
    }
    // The first two points form the base line that window and panel coordinates are measured
    // along. With a single point the base keeps its default ends.
    if (n >= 2) f.base0 = f.puntos[0], f.base1 = f.puntos[1];
    // A facade without a map element still counts as read; its contour, openings, stretches and
    // size just keep their defaults.
    if (const ElementoFachada* e = d.GetMapa()) {
        for (int32_t i = 0; i < e->GetNumContorno(); i++) f.contorno.push_back(e->GetContorno(i));
        for (int32_t i = 0; i < e->GetNumAberturas(); i++) {
            const AberturaFachada& a = e->GetAbertura(i);
            // An opening is stored as two opposite corners, lower left and upper right; the
            // drawing code rebuilds the other two.
            f.ventanas.push_back({Vertice2D{a.izq, a.inf}, Vertice2D{a.der, a.sup}});
        }
        f.tramos = e->GetTramos();
        e->GetLimites(f.largo, f.alto);
    }
    for (IteradorLista<Bicho*> it(const_cast<ListaEnlazada<Bicho*>&>(d.GetBichos())); !it.IsFin(); it.Next())
        if (const Bicho* b = it.Get()) f.bichos.push_back(Vec3{b->pos[0], b->pos[1], b->pos[2]});
    // A joint is marked when its connection is an inner corner, and DibujaJuntasFachadaTraza draws
    // only the marked ones.
    auto junta = [](const ConexionFachada& k) {
        return FachadaTraza::Junta{Vec3{k.juntaInf[0], k.juntaInf[1], k.juntaInf[2]},
                                   Vec3{k.juntaSup[0], k.juntaSup[1], k.juntaSup[2]}, k.esquinaInterior != 0};
    };
    for (int32_t i = 0; i < d.GetNumConexionesIzq(); i++) f.juntasIzq.push_back(junta(*d.GetConexionIzq(i)));
    for (int32_t i = 0; i < d.GetNumConexionesDer(); i++) f.juntasDer.push_back(junta(*d.GetConexionDer(i)));
    return true;
}

// soloId only shortens the label, while sinLineas stops after it; the two are independent. A
// facade of another scenario, or one without points, draws nothing.
void DibujaFachadaTraza(GEAreaDibujo& area, const CamaraTraza& c, const FachadaTraza& f, bool soloId, bool sinLineas) {
    if (f.escenario != c.escenario || f.puntos.empty()) return;
    const uint16_t blanco = area.GetColor(255, 255, 255), verde = area.GetColor(0, 255, 0),
                   azul = area.GetColor(0, 0, 255), naranja = area.GetColor(255, 127, 63);
    const Vec2 q = ProyectaPuntoPantalla(c, f.centro);
    if (EnRangoParedes(q.x) && EnRangoParedes(q.y)) {
        if (soloId)
            area.PrintfSistema(int32_t(q.x), int32_t(q.y), blanco, 0, "%d", int32_t(f.id));
        else
            area.PrintfSistema(int32_t(q.x), int32_t(q.y), blanco, 0, "Id/Id Grupo %d/%d", int32_t(f.id),
                               int32_t(f.grupo));
    }
    if (sinLineas) return;
    const size_t n = f.puntos.size();
    // Angles are binary, with 2^32 units to a full turn: 0x40000000 is 90 degrees and puts the
    // front line's end 20 units along y.
    const double a = double(f.angulo) * (6.283185307179586 / 4294967296.0);
    for (size_t i = 0; i < n; i++) {
        const Vec3& p = f.puntos[i];
        DibujaCruzTraza(area, c, p, f.escenario, verde);
        // The remainder joins the last point to the first and closes the outline.
        DibujaSegmentoTraza(area, c, p, f.puntos[(i + 1) % n], azul);
        // The front direction is shown only at the two base points.
        if (i < 2)
            DibujaSegmentoTraza(area, c, p, Vec3{p.x + float(20 * std::cos(a)), p.y + float(20 * std::sin(a)), p.z},
                                naranja);
    }
    for (const auto& v : f.ventanas) {
        // The corners go round in order, so that consecutive ones share a side: (10,0) and (30,20)
        // give (10,0), (30,0), (30,20), (10,20).
        const Vertice2D esquinas[4] = {v.first, {v.second.x, v.first.y}, v.second, {v.first.x, v.second.y}};
        for (int32_t i = 0; i < 4; i++)
            DibujaSegmentoTraza(area, c, f.ProyectaEnBase(esquinas[i]), f.ProyectaEnBase(esquinas[(i + 1) % 4]), azul);
    }
    // Stretches are pairs of distances along the base, drawn at height 0.
    for (const auto& t : f.tramos)
        DibujaSegmentoTraza(area, c, f.ProyectaEnBase(Vertice2D{t.first, 0}), f.ProyectaEnBase(Vertice2D{t.second, 0}),
                            verde);
}

void DibujaJuntasFachadaTraza(GEAreaDibujo& area, const CamaraTraza& c, const FachadaTraza& f) {
    if (f.escenario != c.escenario || f.puntos.empty()) return;
    const uint16_t blanco = area.GetColor(255, 255, 255);
    for (const auto* juntas : {&f.juntasIzq, &f.juntasDer})
        for (const FachadaTraza::Junta& j : *juntas)
            if (j.marcada) DibujaSegmentoTraza(area, c, j.inf, j.sup, blanco);
}

void DibujaPickFachadaTraza(GEAreaDibujo& area, const CamaraTraza& c, const PickFachadaTraza& p) {
    const uint16_t blanco = area.GetColor(255, 255, 255), celeste = area.GetColor(0, 128, 255);
    // The base point is drawn even when its pick failed, and red marks the failure. The ray's
    // cross takes this same colour, so it tells about the base pick and not about the ray.
    const uint16_t colorBase = p.baseOk ? blanco : area.GetColor(255, 0, 0);
    DibujaSegmentoTraza(area, c, p.base, p.suelo, celeste);
    DibujaCruzTraza(area, c, p.base, c.escenario, colorBase);
    DibujaCruzTraza(area, c, p.suelo, c.escenario, blanco);
    if (p.rayoOk) {
        DibujaSegmentoTraza(area, c, p.rayo, p.suelo, celeste);
        DibujaCruzTraza(area, c, p.rayo, c.escenario, colorBase);
    }
    Vec2 q = ProyectaPuntoPantalla(c, p.base);
    // Raised 15 pixels to keep the text off the cross.
    q.y -= 15;
    TextoParedes(area, q, colorBase, "%5.3f %5.3f %5.3f", p.base.x, p.base.y, p.base.z);
    q = ProyectaPuntoPantalla(c, p.suelo);
    q.y -= 15;
    TextoParedes(area, q, blanco, "%5.3f %5.3f %5.3f", p.suelo.x, p.suelo.y, p.suelo.z);
}

void TrazaFachadas(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    // The first bit leaves only the id in the label, and the second leaves out lines, joints and
    // the pick.
    const int32_t opciones = OpcionesTrazasVisor[id];
    const bool soloId = opciones & 1, sinLineas = opciones & 2;
    std::vector<FachadaTraza> leidas;
    for (const DescFachada* d : g_Mundo->fachadas) {
        FachadaTraza f;
        if (!d || !LeeFachadaTraza(*d, f)) continue;
        DibujaFachadaTraza(area, c, f, soloId, sinLineas);
        // Moved away once drawn, so f must not be used after this. The copies let the joints go in
        // a second pass without reading the facades again.
        leidas.push_back(std::move(f));
    }
    if (sinLineas) return;
    // Over every facade's lines.
    for (const FachadaTraza& f : leidas) DibujaJuntasFachadaTraza(area, c, f);
    PickFachadaTraza pick;
    // The pick comes last so that it lies over the facades and their joints.
    if (GetPickFachadaTraza(c, pick)) DibujaPickFachadaTraza(area, c, pick);
}

void DibujaPanelFachadaTraza(GEAreaDibujo& area, const FachadaTraza& f, const PickFachadaTraza& p, int32_t ancho,
                             int32_t alto) {
    const float largo = f.largo, altura = f.alto;
    // The size feeds the integer casts below, so a non-finite or huge one ends the panel before
    // anything is drawn.
    if (!EnRangoParedes(largo) || !EnRangoParedes(altura)) return;
    // The panel sits in the bottom right corner. In an area of 800 by 600, a facade 200 long
    // starts at x 599 with its base at y 599, and a point 50 high is drawn at y 549.
    const float x0 = float(ancho - 1) - largo, y0 = float(alto - 1);
    auto px = [&](const Vertice2D& v) { return Vec2{x0 + v.x, y0 - v.y}; };
    // The element's box with a margin of 20 pixels on its left and top, in black.
    const float izq = float(int32_t(x0)), arriba = float(int32_t(y0 - altura));
    GEVerticeArea caja[4] = {{izq - 20, arriba - 20},
                             {izq - 20, arriba + altura},
                             {izq + largo, arriba + altura},
                             {izq + largo, arriba - 20}};
    area.FillPoligono(4, caja, 0, DIBUJO_MEDIO);
    const uint16_t verdeOscuro = area.GetColor(0, 128, 0), celeste = area.GetColor(0, 128, 255),
                   blanco = area.GetColor(255, 255, 255);
    auto linea = [&](const Vec2& a, const Vec2& b, uint16_t color) { LineaParedes(area, a.x, a.y, b.x, b.y, color); };
    const size_t n = f.contorno.size();
    // An empty contour never enters the loop, so the remainder by n is not taken with n at 0.
    for (size_t i = 0; i < n; i++) linea(px(f.contorno[i]), px(f.contorno[(i + 1) % n]), verdeOscuro);
    for (const auto& v : f.ventanas) {
        const Vertice2D e[4] = {v.first, {v.second.x, v.first.y}, v.second, {v.first.x, v.second.y}};
        for (int32_t i = 0; i < 4; i++) linea(px(e[i]), px(e[(i + 1) % 4]), verdeOscuro);
    }
    for (const auto& t : f.tramos) linea(Vec2{x0 + t.first, y0}, Vec2{x0 + t.second, y0}, celeste);
    // Both picks go into facade coordinates, and the clamp there keeps them between the two ends
    // of the base.
    const Vertice2D b = f.GetDistanciaAltura(p.base), s = f.GetDistanciaAltura(p.suelo);
    const Vec2 pb = px(b), ps = px(s);
    linea(pb, ps, celeste);
    TextoParedes(area, Vec2{pb.x, pb.y - 15}, p.baseOk ? blanco : area.GetColor(255, 0, 0), "%5.3f %5.3f", b.x, b.y, 0);
    TextoParedes(area, Vec2{ps.x, ps.y - 15}, blanco, "%5.3f %5.3f", s.x, s.y, 0);
    const uint16_t marron = area.GetColor(128, 64, 32);
    // Each creature of the facade gets a white cross 5 pixels wide, placed by its distance along
    // the base, and a line to the ground pick.
    for (const Vec3& pos : f.bichos) {
        const Vec2 q = px(f.GetDistanciaAltura(pos));
        linea(Vec2{q.x - 2.5f, q.y - 2.5f}, Vec2{q.x + 2.5f, q.y + 2.5f}, blanco);
        linea(Vec2{q.x - 2.5f, q.y + 2.5f}, Vec2{q.x + 2.5f, q.y - 2.5f}, blanco);
        linea(q, ps, marron);
    }
}

void TrazaPanelFachada(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    PickFachadaTraza pick;
    const DescFachada* d = GetPickFachadaTraza(c, pick);
    FachadaTraza f;
    // The panel appears only while the mouse is on a facade whose data can be read.
    if (d && LeeFachadaTraza(*d, f)) DibujaPanelFachadaTraza(area, f, pick, area.ancho, area.alto);
}

namespace {

// With 2^32 units to a turn, unsigned sums wrap by themselves: 0 minus 60 degrees comes out as
// 300.
constexpr double kRadianesParedes = 6.283185307179586 / 4294967296.0;
// Degrees to binary angle units.
constexpr uint32_t GradosParedes(double g) { return uint32_t(g * 11930464.711111112); }

Vec3 EnAnguloParedes(const Vec3& o, uint32_t angulo, float d) {
    const double a = double(angulo) * kRadianesParedes;
    return Vec3{o.x + float(d * std::cos(a)), o.y + float(d * std::sin(a)), o.z};
}

// From p along the binary angle to where the line leaves the circle of squared radius r2 about o.
void LineaHastaCirculoParedes(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& o, const Vec3& p, uint32_t angulo,
                              float r2, uint16_t color) {
    const double a = double(angulo) * kRadianesParedes;
    // The direction has length 1, so the squared term of the equation has coefficient 1 and t is a
    // distance in map units.
    const double ux = std::cos(a), uy = std::sin(a), ax = p.x - o.x, ay = p.y - o.y;
    // t^2 + b t + k = 0 with the start inside the circle: the positive root.
    const double b = 2 * (ax * ux + ay * uy), k = ax * ax + ay * ay - double(r2);
    // With r2 at 39600 and a start 20 units out heading straight outwards, b is 40 and k is
    // -39200. That gives t of about 179, which ends about 199 from the centre.
    const double disc = b * b - 4 * k;
    // Written as a negated comparison so that a NaN is refused along with a line that misses the
    // circle.
    if (!(disc >= 0)) return;
    const double t = (-b + std::sqrt(disc)) / 2;
    if (!(t > 0)) return;
    DibujaSegmentoTraza(area, c, p, Vec3{p.x + float(t * ux), p.y + float(t * uy), p.z}, color);
}

} // namespace

// The flag decides what the untyped object in each result is cast to: a facade when true, a
// creature when false. It must match the search that filled the results.
void DibujaInteresantesTraza(GEAreaDibujo& area, const CamaraTraza& c, const Bicho& b,
                             const std::vector<ResultadoContacto>& resultados, bool fachadas) {
    if (b.escenario != c.escenario) return;
    const uint16_t rojo = area.GetColor(255, 0, 0), blanco = area.GetColor(255, 255, 255),
                   azul = area.GetColor(0, 0, 255), verde = area.GetColor(0, 255, 0);
    for (const ResultadoContacto& r : resultados) {
        // A result without an object is skipped whole, its two contact points included.
        if (!r.objeto) continue;
        if (fachadas) {
            FachadaTraza f;
            if (LeeFachadaTraza(*static_cast<const DescFachada*>(r.objeto), f))
                DibujaFachadaTraza(area, c, f, false, false);
        } else {
            LineaContacto l;
            // The line reader is a function pointer that may be unset; the contact points below
            // are marked even when no line can be read.
            if (ContactoMapa::leeLinea && ContactoMapa::leeLinea(static_cast<const Bicho*>(r.objeto), l))
                DibujaSegmentoTraza(area, c, Vec3{l.p[0], l.p[1], l.p[2]}, Vec3{l.q[0], l.q[1], l.q[2]}, rojo);
        }
        // Red marks a result with puntoSuperior set; both of its points share the colour.
        const uint16_t marca = r.puntoSuperior ? rojo : blanco;
        DibujaCruzTraza(area, c, Vec3{r.punto1[0], r.punto1[1], r.punto1[2]}, c.escenario, marca);
        DibujaCruzTraza(area, c, Vec3{r.punto2[0], r.punto2[1], r.punto2[2]}, c.escenario, marca);
    }
    const Vec3 o{b.pos[0], b.pos[1], b.pos[2]};
    DibujaSegmentoTraza(area, c, o, EnAnguloParedes(o, b.angulo, 100), blanco);
    // The search wedge, its sides closing in from its ends, and the lines that bound the search.
    const uint32_t medio = ContactoMapa::kSesentaGrados;
    // One pass for each side of the creature's heading, with the same offsets added or subtracted.
    for (int32_t lado : {1, -1}) {
        const uint32_t a = lado > 0 ? b.angulo + medio : b.angulo - medio;
        // The blue side of the wedge is 20 units long, and the bounding lines start from its end,
        // not from the creature.
        const Vec3 extremo = EnAnguloParedes(o, a, 20);
        DibujaSegmentoTraza(area, c, o, extremo, azul);
        // These angles are measured from the heading, not from the wedge's side, so the lines turn
        // inwards. Their limit of 39600 is a squared radius, about 199 units.
        for (double g : {20.0, 10.0}) {
            const uint32_t d = lado > 0 ? b.angulo + GradosParedes(g) : b.angulo - GradosParedes(g);
            LineaHastaCirculoParedes(area, c, o, extremo, d, 39600.0f, verde);
        }
        // Drawn on from the wedge's end so that the wedge's side stays in sight.
        DibujaSegmentoTraza(area, c, extremo, EnAnguloParedes(o, a, 200), rojo);
    }
}

void DibujaFachadasInteresantesTraza(GEAreaDibujo& area, const CamaraTraza& c, Mundo& mundo, const Bicho& b) {
    std::vector<ResultadoContacto> r;
    // This search returns facades, which is why the flag below is true;
    // DibujaVallasInteresantesTraza uses the other search and passes false.
    mundo.FindObjetosVisiblesCamara2(r, b.pos, b.poligono, b.angulo, 200.0f);
    DibujaInteresantesTraza(area, c, b, r, true);
}

void DibujaVallasInteresantesTraza(GEAreaDibujo& area, const CamaraTraza& c, Mundo& mundo, const Bicho& b) {
    std::vector<ResultadoContacto> r;
    mundo.FindObjetosVisiblesCamara(r, b.pos, b.poligono, b.angulo, 200.0f);
    DibujaInteresantesTraza(area, c, b, r, false);
}

// Takes the creatures listed by the active panel, leaving out nulls. The active creature is used
// only when that gives none, so the result is empty when neither exists. The pointers are borrowed
// from the interface.
std::vector<Bicho*> GetSeleccionTraza() {
    std::vector<Bicho*> r;
    GestorInterfaz* g = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (!g) return r;
    const SubInterfaz* panel = g->GetPanelActivo();
    if (const std::vector<Bicho*>* l = panel ? panel->GetListaBichos() : nullptr)
        for (Bicho* b : *l)
            if (b) r.push_back(b);
    if (r.empty())
        if (Bicho* b = g->GetBichoActivo()) r.push_back(b);
    return r;
}

void TrazaInteresantes(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    for (Bicho* b : GetSeleccionTraza()) {
        // One handler serves two overlays: id 48 looks for facades, and any other id it is called
        // with looks for fences.
        if (id == 48)
            DibujaFachadasInteresantesTraza(area, c, *g_Mundo, *b);
        else
            DibujaVallasInteresantesTraza(area, c, *g_Mundo, *b);
    }
}
