// Volume kinds built from map objects: walls, fences, lines, ladders, hooks and screens.
#include "Juego/Volumenes/Escala.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Volumenes/BorradoresVolumen.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/NodoMsb.h"

#include <algorithm>
#include <cmath>

using volumenes::Borrador;
using volumenes::Coseno;
using volumenes::PuntoEnBorrador;
using volumenes::RectEnBorrador;
using volumenes::Seno;

namespace {

// The scratch outlines this file's tests build into.
constexpr int32_t kBorradorPunto = 2, kBorradorRect = 3;

} // namespace

// Wall.

int Pared::Init(AristaPoligono* e) {
    Libera();
    Reset();
    arista = e;
    radio = 0;
    propio = 1;
    if (!e || !e->v0 || !e->v1 || !e->poligono || !e->vecino) return 0;
    const PoligonoSuelo *l = e->poligono, *u = e->vecino;
    const Vertice2D &v1 = *e->v0, &v2 = *e->v1;
    const float a = l->GetAlturaEn(v1.x, v1.y), b = l->GetAlturaEn(v2.x, v2.y);
    const float ea = u->GetAlturaEn(v1.x, v1.y), g = u->GetAlturaEn(v2.x, v2.y);
    // One floor has to be at least as high as the other at both ends. Heights 0 and 0 against 10
    // and 20 pass; 0 and 20 against 10 and 10 swap order along the edge, so the wall gives up
    // propio and returns 1.
    if (!((a >= ea && b >= g) || (a <= ea && b <= g))) {
        propio = 0;
        return 1;
    }
    pos[0] = (v1.x + v2.x) * 0.5f, pos[1] = (v1.y + v2.y) * 0.5f, pos[2] = (a + b + ea + g) * 0.25f;
    const float dx = v2.x - v1.x, dy = v2.y - v1.y, d = std::sqrt(dx * dx + dy * dy);
    // (nx, ny) is a normal to the edge, 10 units long. Stepping it to both sides at both heights
    // gives the eight corners of a slab 20 units thick, and the farthest one from pos sets the
    // radius. A zero-length edge gets no normal instead of a division by zero.
    const float nx = d > 0 ? -dy / d * 10 : 0, ny = d > 0 ? dx / d * 10 : 0;
    const float puntos[8][3] = {{v1.x + nx, v1.y + ny, a},  {v1.x - nx, v1.y - ny, a}, {v1.x + nx, v1.y + ny, ea},
                                {v1.x - nx, v1.y - ny, ea}, {v2.x + nx, v2.y + ny, b}, {v2.x - nx, v2.y - ny, b},
                                {v2.x + nx, v2.y + ny, g},  {v2.x - nx, v2.y - ny, g}};
    float m = 0;
    for (const auto& q : puntos)
        m = std::max(m, (q[0] - pos[0]) * (q[0] - pos[0]) + (q[1] - pos[1]) * (q[1] - pos[1]) +
                            (q[2] - pos[2]) * (q[2] - pos[2]));
    radio = int32_t(std::sqrt(m));
    return 0;
}

// Builds the outline from the edge and the floor heights at each call, not from pos or radio, so
// it follows floors that have changed since Init.
void Pared::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    const AristaPoligono* e = arista;
    if (!e || !e->v0 || !e->v1 || !e->poligono || !e->vecino) {
        c.SetNumVertices(0);
        return;
    }
    const PoligonoSuelo *l = e->poligono, *u = e->vecino;
    const Vertice2D &v1 = *e->v0, &v2 = *e->v1;
    const float dx = v2.x - v1.x, dy = v2.y - v1.y, d = std::sqrt(dx * dx + dy * dy);
    if (!(d > 0)) {
        c.SetNumVertices(0);
        return;
    }
    const float ux = -dy / d * 10, uy = dx / d * 10;
    // The edge's unit direction dotted with the first two projection terms; its sign tells which
    // way the edge runs across the view. Between -0.1 and 0.1 the upright face is not used.
    const float h = (dx * p.m[0] + dy * p.m[1]) / d;
    const float l1 = l->GetAlturaEn(v1.x, v1.y), l2 = l->GetAlturaEn(v2.x, v2.y);
    const float u1 = u->GetAlturaEn(v1.x, v1.y), u2 = u->GetAlturaEn(v2.x, v2.y);
    Vec3 q[4];
    // When the lower floor is on the side that shows the step, the outline is the upright face
    // between the two heights. Otherwise it is a flat strip 20 units wide along the edge, at the
    // height of the higher floor. Only the heights at v1 decide the case, and equal heights there
    // give the strip at l's height.
    if ((h < -0.1f && l1 < u1) || (h > 0.1f && u1 < l1)) {
        q[0] = {v1.x, v1.y, l1}, q[1] = {v1.x, v1.y, u1}, q[2] = {v2.x, v2.y, u2}, q[3] = {v2.x, v2.y, l2};
    } else if (u1 <= l1) {
        q[0] = {v1.x - ux, v1.y - uy, l1}, q[1] = {v1.x + ux, v1.y + uy, l1};
        q[2] = {v2.x + ux, v2.y + uy, l2}, q[3] = {v2.x - ux, v2.y - uy, l2};
    } else {
        q[0] = {v1.x + ux, v1.y + uy, u1}, q[1] = {v1.x - ux, v1.y - uy, u1};
        q[2] = {v2.x - ux, v2.y - uy, u2}, q[3] = {v2.x + ux, v2.y + uy, u2};
    }
    volumenes::Proyecta(p, q, 4, c);
}

bool Pared::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    return PuntoEnBorrador(
        kBorradorPunto, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, q);
}

// Returns 0 on success and 1 on failure. Loading drops the old edge before it reads, so a record
// that breaks off cannot leave the wall tied to it.
int Pared::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        arista = nullptr;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    // The test stands after the base part both when saving and when loading, so a volume without
    // propio has no edge reference in the stream and none is looked for.
    if (!propio) return 0;
    if (SerializaRefPoligono(grabar, arista, s) || s->HayError()) {
        Libera();
        return 1;
    }
    return 0;
}

// Fence.

bool (*Valla::leeLinea)(const Bicho*, LineaValla&) = nullptr;

// Takes the line through leeLinea, which is null until it is set. With no hook, another entity
// type or no line to read, the result is an empty fence: it returns 0 with propio set, but its
// null entity makes the outline empty.
int Valla::Init(Bicho* b) {
    LineaValla l;
    if (b && b->tipo == TPB_VALLA && leeLinea && leeLinea(b, l)) return Init(b, l);
    Libera();
    Reset();
    entidad = nullptr;
    linea = LineaValla{};
    propio = 1;
    return 0;
}

// Stores the line and encloses it in a sphere centred at half its height. The radius reaches from
// there to a corner of the band, 3 units off the line: ends (0,0,0) and (80,0,0) with altura 60
// give centre (40,0,30) and sqrt(40*40 + 3*3 + 30*30), cut to 50.
int Valla::Init(Bicho* b, const LineaValla& l) {
    Libera();
    Reset();
    entidad = b;
    linea = l;
    propio = 1;
    const float dx = l.p2[0] - l.p1[0], dy = l.p2[1] - l.p1[1], d = std::sqrt(dx * dx + dy * dy);
    pos[0] = (l.p1[0] + l.p2[0]) * 0.5f, pos[1] = (l.p1[1] + l.p2[1]) * 0.5f;
    pos[2] = (l.p1[2] + l.p2[2]) * 0.5f + l.altura * 0.5f;
    // Two coinciding ends leave no direction to measure across.
    if (!(d > 0)) return 0;
    const float mx = -dy / d, my = dx / d;
    const float x = l.p1[0] - pos[0] + 3 * mx, y = l.p1[1] - pos[1] + 3 * my, z = l.altura * 0.5f;
    radio = int32_t(std::sqrt(x * x + y * y + z * z));
    return 0;
}

// Prefers the entity's current line and falls back on the copy stored by Init, which also
// overwrites whatever a failed read left in l. The result is true whenever there is an entity, and
// the stored copy is not refreshed here.
bool Valla::GetDatosValla(LineaValla& l) const {
    if (entidad && leeLinea && leeLinea(entidad, l)) return true;
    l = linea;
    return entidad != nullptr;
}

// Projects a box 6 units thick around the line and joins a run of its bottom corners to a run of
// its top corners.
void Valla::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    LineaValla l;
    if (!GetDatosValla(l)) {
        c.SetNumVertices(0);
        return;
    }
    const float dx = l.p2[0] - l.p1[0], dy = l.p2[1] - l.p1[1], d = std::sqrt(dx * dx + dy * dy);
    // The negated comparison also stops on a length that is not a number, before the division
    // below.
    if (!(d > 0)) {
        c.SetNumVertices(0);
        return;
    }
    const float wx = -dy / d * 3, wy = dx / d * 3;
    // The corners go round the base in order, so stepping the index modulo 4 walks along its
    // sides. The search for the leftmost and rightmost corners and the vertex runs rely on that.
    const float base[4][2] = {{l.p1[0] + wx, l.p1[1] + wy},
                              {l.p1[0] - wx, l.p1[1] - wy},
                              {l.p2[0] - wx, l.p2[1] - wy},
                              {l.p2[0] + wx, l.p2[1] + wy}};
    Vec2 abajo[4], arriba[4];
    for (int i = 0; i < 4; i++) {
        p.Proyecta(abajo[i], Vec3{base[i][0], base[i][1], l.p1[2]});
        p.Proyecta(arriba[i], Vec3{base[i][0], base[i][1], l.p1[2] + l.altura});
    }
    int wMin = 0, wMax = 0;
    for (int i = 1; i < 4; i++) {
        if (abajo[i].x < abajo[wMin].x) wMin = i;
        if (abajo[i].x > abajo[wMax].x) wMax = i;
    }
    // Counts the corners from the leftmost to the rightmost in index order, both included. With
    // wMin 3 and wMax 1 it gives (1 - 3 + 4) % 4 + 1 = 3, the corners 3, 0 and 1, and the outline
    // gets 6 vertices with the top ones.
    const int nAbajo = (wMax - wMin + 4) % 4 + 1;
    if (c.SetNumVertices(2 * nAbajo)) return;
    Vertice2D* v = c.GetVertices();
    for (int i = 0; i < nAbajo; i++) v[i] = {abajo[(wMin + i) % 4].x, abajo[(wMin + i) % 4].y};
    // The top starts past Wmax when the last bottom corner written stands at Wmax's screen x.
    const Vec2& ultimo = abajo[(wMin + nAbajo - 1) % 4];
    const bool salta = nAbajo > 1 && ultimo.x == abajo[wMax].x && (wMin + nAbajo - 1) % 4 != wMax;
    const int inicio = salta ? (wMax + 1) % 4 : wMax;
    for (int i = 0; i < nAbajo; i++) v[nAbajo + i] = {arriba[(inicio + i) % 4].x, arriba[(inicio + i) % 4].y};
}

bool Valla::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    return PuntoEnBorrador(
        kBorradorPunto, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, q);
}

// The record holds the entity reference but not the line. After loading, linea is empty and the
// shape depends on leeLinea reading it from the entity again.
int Valla::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        entidad = nullptr;
        linea = LineaValla{};
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    if (SerializaRefBicho(grabar, entidad, s) || s->HayError()) {
        Libera();
        return 1;
    }
    return 0;
}

// Line from an entity to a point.

int Linea::Init(Bicho* b, float x, float y, float z, int32_t escenario) {
    Libera();
    Reset();
    entidad = nullptr;
    extremo[0] = extremo[1] = extremo[2] = 0;
    escenarioExtremo = -1;
    radio = 0;
    propio = 1;
    if (!b) return 0;
    entidad = b;
    extremo[0] = x, extremo[1] = y, extremo[2] = z;
    escenarioExtremo = escenario;
    SetPosicion(b->pos, tamano);
    return 0;
}

// The volume is moved to the entity first, because the radius is measured from pos: from (0,0,0)
// to (30,40,0) it is 50. The far end's escenarioExtremo keeps its value.
void Linea::SetExtremo(float x, float y, float z) {
    extremo[0] = x, extremo[1] = y, extremo[2] = z;
    if (entidad) SetPosicion(entidad->pos, tamano);
    const float dx = x - pos[0], dy = y - pos[1], dz = z - pos[2];
    radio = int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Follows the entity's present position rather than pos. The band is 16 units wide on the ground
// plane and starts 20 units above the entity, while its far end lies at the height of extremo
// itself.
void Linea::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    if (!entidad) {
        c.SetNumVertices(0);
        return;
    }
    const float* s = entidad->pos;
    const float dx = extremo[0] - s[0], dy = extremo[1] - s[1], d = std::sqrt(dx * dx + dy * dy);
    // An end on the entity's own ground position gives no band.
    if (!(d > 0)) {
        c.SetNumVertices(0);
        return;
    }
    const float ux = -dy / d * 8, uy = dx / d * 8;
    const Vec3 q[4] = {{s[0] + ux, s[1] + uy, s[2] + 20},
                       {s[0] - ux, s[1] - uy, s[2] + 20},
                       {extremo[0] - ux, extremo[1] - uy, extremo[2]},
                       {extremo[0] + ux, extremo[1] + uy, extremo[2]}};
    volumenes::Proyecta(p, q, 4, c);
}

bool Linea::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    return PuntoEnBorrador(
        kBorradorPunto, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, q);
}

// The order of the fields is the format: entity reference, the three coordinates, then
// escenarioExtremo. Saving and loading share these calls, so moving one makes existing records
// unreadable.
int Linea::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        entidad = nullptr;
        extremo[0] = extremo[1] = extremo[2] = 0;
        escenarioExtremo = -1;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    if (SerializaRefBicho(grabar, entidad, s)) {
        Libera();
        return 1;
    }
    for (float& v : extremo) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, escenarioExtremo);
    if (s->HayError()) {
        Libera();
        return 1;
    }
    return 0;
}

// Screen.

int Mampara::Init(const float a[3], const float b[3], float altura, uint8_t caras) {
    Libera();
    Reset();
    for (int i = 0; i < 3; i++) p1[i] = a[i], p2[i] = b[i];
    alto = altura;
    dosCaras = caras ? 1 : 0;
    pos[0] = (a[0] + b[0]) * 0.5f, pos[1] = (a[1] + b[1]) * 0.5f, pos[2] = (a[2] + b[2] + altura) * 0.5f;
    const float dx = a[0] - pos[0], dy = a[1] - pos[1], dz = a[2] - pos[2];
    radio = int32_t(std::sqrt(dx * dx + dy * dy + dz * dz));
    propio = 1;
    return 0;
}

// Goes round the panel, both bottom ends and then back along the top, so that the projected
// outline does not cross itself.
void Mampara::Esquinas(Vec3 e[4]) const {
    e[0] = {p1[0], p1[1], p1[2]}, e[1] = {p2[0], p2[1], p2[2]};
    e[2] = {p2[0], p2[1], p2[2] + alto}, e[3] = {p1[0], p1[1], p1[2] + alto};
}

// A one-sided screen shows only while p1 projects to the left of p2, so the order of the ends
// given to Init picks its face. Seen exactly edge-on the two x are equal and it is hidden.
bool Mampara::Visible(const GEProyeccion& p) const {
    if (dosCaras) return true;
    Vec2 a, b;
    p.Proyecta(a, Vec3{p1[0], p1[1], p1[2]});
    p.Proyecta(b, Vec3{p2[0], p2[1], p2[2]});
    return a.x < b.x;
}

void Mampara::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    if (!Visible(p)) {
        c.SetNumVertices(0);
        return;
    }
    Vec3 e[4];
    Esquinas(e);
    volumenes::Proyecta(p, e, 4, c);
}

bool Mampara::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    return Visible(p) && PuntoEnBorrador(
                             kBorradorPunto, [&](PoligonoLocal& c) { GetContornoPantalla(p, c); }, q);
}

// Builds the corners directly and does not ask Visible, so unlike the point test it also accepts a
// one-sided screen seen from behind.
bool Mampara::TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) {
    return RectEnBorrador(
        kBorradorRect,
        [&](PoligonoLocal& c) {
            Vec3 e[4];
            Esquinas(e);
            volumenes::Proyecta(p, e, 4, c);
        },
        r);
}

void Mampara::GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) {
    Vec3 e[4];
    Esquinas(e);
    volumenes::PuntosMuestraEsquinas(p, e, m);
}

int Mampara::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        for (int i = 0; i < 3; i++) p1[i] = p2[i] = 0;
        alto = 0;
        dosCaras = 0;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    for (float& v : p1) s->SerializaFloat(grabar, v);
    for (float& v : p2) s->SerializaFloat(grabar, v);
    s->SerializaFloat(grabar, alto);
    s->SerializaUint8(grabar, dosCaras);
    if (s->HayError()) {
        Libera();
        return 1;
    }
    // A loaded byte can hold any value; it is brought back to the 0 or 1 that Init keeps.
    if (!grabar) dosCaras = dosCaras ? 1 : 0;
    return 0;
}

// Ladder and hook.

bool (*Escala::leeEstado)(const Bicho*, EstadoEscala&) = nullptr;

uint8_t Escala::Libera() {
    entidad = nullptr;
    return Esfera::Libera();
}

// Reads the fixed shape from the map node and has to come before Init, which adds the entity and
// uses semiAnchura without reading it. A missing node or SEMI_ANCHURA tag returns 1 with the
// fields already cleared. Until Init the radius is just the half width.
int Escala::Load(const NodoMsb* nodo) {
    Libera();
    Reset();
    semiAnchura = longitud = 0;
    igualInvertida = 0;
    angulo = 0;
    alturaCaja = radioCaja = 0;
    estado = EstadoEscala{};
    if (!nodo || !nodo->FindTag("SEMI_ANCHURA")) return 1;
    semiAnchura = nodo->GetFloatTag("SEMI_ANCHURA", 0);
    igualInvertida = nodo->GetIntTag("IGUAL_CUANDO_INVERTIDA", 0) ? 1 : 0;
    radio = int32_t(semiAnchura);
    propio = 1;
    return 0;
}

bool Escala::TipoValido(uint32_t tipo) const {
    return tipo == TPB_ESCALA || tipo == TPB_ESCALA_ENROLLABLE || tipo == TPB_ESCALA_SABANA;
}

bool Gancho::TipoValido(uint32_t tipo) const { return tipo == TPB_GANCHO; }

// The reader's result is not checked: with no hook the default state goes on to the other Init,
// which also turns away a null entity.
int Escala::Init(Bicho* b) {
    EstadoEscala e;
    if (b && leeEstado) leeEstado(b, e);
    return Init(b, e);
}

// A null entity or one of the wrong type returns 1 before anything is changed. Otherwise it
// attaches the entity and works out angle, length and radius from the state, keeping the width
// from Load.
int Escala::Init(Bicho* b, const EstadoEscala& e) {
    if (!b || !TipoValido(b->tipo)) return 1;
    entidad = b;
    estado = e;
    // atada and superior have a meaning only with an automatic top, so they are cleared without
    // one and later tests can rely on that.
    if (!TieneCimaAutomatica()) estado.atada = estado.superior = false;
    alturaCaja = kAlturaCaja;
    radioCaja = kRadioCaja;
    // A compact one is handled as a box around its base point, so the length and radius are left
    // as they were.
    if (estado.compacta) {
        angulo = b->angulo;
        return 0;
    }
    // Without self-orientation the first end has to be strictly higher than the second; equal
    // heights are refused.
    if (!estado.autoOrientada && !(estado.alturaExtremos[0] > estado.alturaExtremos[1])) return 1;
    longitud = estado.longitud;
    // The angle comes from the entity or from the wall direction: (0,-1) gives angle 0 and (1,0) a
    // quarter turn. atan2 can be negative, and passing through int64_t makes the wrap to unsigned
    // well defined.
    if (estado.autoOrientada)
        angulo = b->angulo;
    else
        angulo = uint32_t(int64_t(std::atan2(estado.direccionPared[0], -estado.direccionPared[1]) * 683565256.5544953));
    // Half the length and the half width are the two legs: length 80 and semiAnchura 30 give 50.
    radio = int32_t(std::sqrt(longitud * longitud * 0.25f + semiAnchura * semiAnchura));
    return 0;
}

// With igualInvertida both sides count as the front. A self-oriented one uses the entity's current
// angle, not the stored angulo, and an edge-on view, with a product of 0, counts as the back.
bool Escala::MiraAlVisor(const GEProyeccion& p) const {
    if (igualInvertida) return true;
    float ex = estado.direccionPared[0], ey = estado.direccionPared[1];
    if (estado.autoOrientada && entidad) ex = -Seno(entidad->angulo), ey = Coseno(entidad->angulo);
    return ex * p.m[0] + ey * p.m[1] > 0;
}

// The box is laid out in screen pixels around the projected base point: with x at 100 and
// radioCaja 12 it runs from 88 to 112. Its vertical extent is scaled by the projection's own y and
// z terms.
void Escala::Caja(const GEProyeccion& p, PoligonoLocal& c) {
    Point b;
    GetPuntoPantallaBase(b, p);
    const float r = radioCaja, h = alturaCaja, ky = p.m[5], kz = p.m[8];
    const float x0 = float(b.x) - r, x1 = float(b.x) + r, y0 = float(b.y) + ky * r + kz * h, y1 = float(b.y) - ky * r;
    if (c.SetNumVertices(4)) return;
    Vertice2D* v = c.GetVertices();
    v[0] = {x0, y0}, v[1] = {x1, y0}, v[2] = {x1, y1}, v[3] = {x0, y1};
}

// Gives the quad that stands for the shape in this view. From behind it is a flat strip across the
// top, 20 units deep; from the front it is the upright face.
void Escala::Quad(const GEProyeccion& p, Vec3 e[4]) const {
    const float c = Coseno(angulo), s = Seno(angulo), z = pos[2], l = longitud;
    if (!MiraAlVisor(p)) {
        const float dx = 10 * c, dy = 10 * s;
        const float wx = semiAnchura * Coseno(angulo - ANGULO_90), wy = semiAnchura * Seno(angulo - ANGULO_90);
        e[0] = {pos[0] - dx + wx, pos[1] - dy + wy, z + l}, e[1] = {pos[0] + dx + wx, pos[1] + dy + wy, z + l};
        e[2] = {pos[0] + dx - wx, pos[1] + dy - wy, z + l}, e[3] = {pos[0] - dx - wx, pos[1] - dy - wy, z + l};
        return;
    }
    // In the superior state the quad moves above the upper end and widens: semiAnchura 20 and
    // length 200 give a half width of 29, from z + 200 to z + 255.
    const bool cima = TieneCimaAutomatica() && estado.superior;
    const float w = cima ? semiAnchura * 1.45f : semiAnchura;
    const float x1 = pos[0] + w * Coseno(angulo - ANGULO_90), y1 = pos[1] + w * Seno(angulo - ANGULO_90);
    const float x2 = pos[0] + w * Coseno(angulo + ANGULO_90), y2 = pos[1] + w * Seno(angulo + ANGULO_90);
    const float za = cima ? z + l : z, zb = cima ? z + l + 55 : z + l;
    e[0] = {x1, y1, za}, e[1] = {x1, y1, zb}, e[2] = {x2, y2, zb}, e[3] = {x2, y2, za};
}

void Escala::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    if (estado.compacta) return Caja(p, c);
    Vec3 e[4];
    Quad(p, e);
    volumenes::Proyecta(p, e, 4, c);
}

// The choice between box and quad is made by UsaCaja here, while GetContornoPantalla looks at
// estado.compacta, so the tested shape need not be the drawn one.
bool Escala::TestPuntoContorno(const GEProyeccion& p, const Point& q, const Point&) {
    return PuntoEnBorrador(
        kBorradorPunto,
        [&](PoligonoLocal& c) {
            if (UsaCaja(true)) return Caja(p, c);
            Vec3 e[4];
            Quad(p, e);
            volumenes::Proyecta(p, e, 4, c);
        },
        q);
}

bool Escala::TestRectanguloContorno(const GEProyeccion& p, const RectPantalla& r, const Point&) {
    return RectEnBorrador(
        kBorradorRect,
        [&](PoligonoLocal& c) {
            if (UsaCaja(true)) return Caja(p, c);
            Vec3 e[4];
            Quad(p, e);
            volumenes::Proyecta(p, e, 4, c);
        },
        r);
}

// Tells whether a point falls in the uppermost part of the quad on screen. It works in scratch
// outline 0, apart from the ones the point and rectangle tests use, and empties it before
// returning.
bool Escala::BandaSuperior(const GEProyeccion& p, const Point& q, bool escalera) {
    if (!entidad || estado.compacta) return false;
    PoligonoLocal& c = Borrador(0);
    Vec3 e[4];
    Quad(p, e);
    volumenes::Proyecta(p, e, 4, c);
    bool dentro = c.IsInside(float(q.x), float(q.y));
    // From behind the band does not count, except for a caller that passes escalera while the
    // state is atada.
    if (dentro && !(escalera && estado.atada) && !MiraAlVisor(p)) dentro = false;
    if (dentro) {
        float ymin = c.GetVertices()[0].y, ymax = ymin;
        for (int32_t i = 1; i < c.GetNumVertices(); i++)
            ymin = std::min(ymin, c.GetVertices()[i].y), ymax = std::max(ymax, c.GetVertices()[i].y);
        // Screen y grows downwards, so ymin is the top. An outline from 40 to 140 accepts down to
        // 65, and a low one from 40 to 60 only its upper half, down to 50.
        const float limite = ymax - ymin > 25 ? ymin + 25 : (ymin + ymax) * 0.5f;
        dentro = float(q.y) <= limite;
    }
    c.SetNumVertices(0);
    return dentro;
}

// Fills four samples, each with a screen position and the world height at which it stands. The
// compact case spreads them around the base point, two at ground level and two 10 units up.
void Escala::GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) {
    if (estado.compacta) {
        Point b;
        GetPuntoPantallaBase(b, p);
        const float sx = float(b.x), sy = float(b.y), ky = p.m[5], kz = p.m[8], z = pos[2];
        m[0] = {sx - 12, sy + 10 * kz + 12 * ky, z + 10};
        m[1] = {sx + 12, sy + 10 * kz + 12 * ky, z + 10};
        m[2] = {sx - 12, sy - 12 * ky, z};
        m[3] = {sx + 12, sy - 12 * ky, z};
        return;
    }
    Vec3 e[4];
    const bool cara = MiraAlVisor(p);
    if (cara && TieneCimaAutomatica() && estado.superior) {
        // The samples stand on the front quad, not on the top one.
        const float w = semiAnchura, z = pos[2], l = longitud;
        const float x1 = pos[0] + w * Coseno(angulo - ANGULO_90), y1 = pos[1] + w * Seno(angulo - ANGULO_90);
        const float x2 = pos[0] + w * Coseno(angulo + ANGULO_90), y2 = pos[1] + w * Seno(angulo + ANGULO_90);
        e[0] = {x1, y1, z}, e[1] = {x1, y1, z + l}, e[2] = {x2, y2, z + l}, e[3] = {x2, y2, z};
    } else {
        Quad(p, e);
    }
    for (int i = 0; i < 4; i++) {
        Vec2 s;
        p.Proyecta(s, e[i]);
        m[i] = {s.x, s.y, e[i].z};
    }
}

int Escala::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Libera();
        semiAnchura = longitud = 0;
        igualInvertida = 0;
        angulo = 0;
        alturaCaja = radioCaja = 0;
        Reset();
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!propio) return 0;
    // Three filler bytes follow the one-byte flag so that angulo starts on a multiple of four from
    // it. They are written as zeros and ignored on loading, but must stay for the layout to match.
    uint8_t relleno[3] = {};
    s->SerializaFloat(grabar, semiAnchura);
    s->SerializaFloat(grabar, longitud);
    s->SerializaUint8(grabar, igualInvertida);
    s->Serializa(grabar, relleno, 3);
    s->SerializaUint32(grabar, angulo);
    if (s->HayError() || SerializaRefBicho(grabar, entidad, s)) {
        Libera();
        return 1;
    }
    s->SerializaFloat(grabar, alturaCaja);
    s->SerializaFloat(grabar, radioCaja);
    if (s->HayError()) {
        Libera();
        return 1;
    }
    if (!grabar) igualInvertida = igualInvertida ? 1 : 0;
    return 0;
}
