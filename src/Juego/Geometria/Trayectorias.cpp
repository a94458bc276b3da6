// Trajectories and floor picks over the polygon grid: the cell walk, the per-cell test, the box
// of the sector and the steepest-obstacle variants of the line tests.
#include "Juego/Geometria/UtilesGeometria.h"
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Caminos/ContornosCaminos.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/Sector.h"

#include <algorithm>
#include <cmath>

namespace {

// Answers whether a straight segment is clear, which floor point lies under a screen position, and
// whether one point can be reached from another over the floor. The trajectory tests and the picks
// set mode bits in a ConsultaCelda and pass it to RecorreCeldas, which runs TestCelda on the
// crossed cells and keeps the nearest hit. Hits are values of t, 0 at the segment's start and 1 at
// its end, with kSinImpacto for none. The sector's visit mark is shared state, renewed once per
// walk. TestAlcance works apart from this: it goes from polygon to polygon with IteradorRayo and
// compares slopes.
constexpr uint32_t kNoPick = 0x40000;
constexpr uint32_t kOclusorExplos = 0x40;
constexpr float kSinImpacto = 1e8f;

} // namespace

// The hit fields are reset on entry, so the caller must save the best of earlier cells itself. The
// entry and exit edges with their screen heights are not reset, and so gather over the whole walk.
void Sector::TestCelda(ConsultaCelda& q) const {
    q.t = kSinImpacto;
    q.arista = nullptr;
    q.poligono = nullptr;
    const bool picking = q.modo & ConsultaCelda::kPicking;
    for (int32_t i = 0; i < q.num; i++) {
        PoligonoSuelo* p = q.lista[i];
        if (q.modo & ConsultaCelda::kMarcas) {
            // A polygon listed in several cells is tested only in the first one visited, because
            // the test already covers its whole span of the segment.
            if (p->marca == marcaVisita) continue;
            p->marca = marcaVisita;
        }
        if (picking && (p->flags & kNoPick)) continue;
        float t1, t2;
        AristaPoligono *a1, *a2;
        p->CortesRecta(q.ox, q.oy, q.dx, q.dy, t1, t2, &a1, &a2);
        // A vertical segment crosses no edge: inside the outline it may still pass the surface.
        bool vertical = q.dx == 0 && q.dy == 0;
        if (vertical && p->ContienePunto(q.ox, q.oy)) {
            t1 = 0, t2 = 1;
        } else if (!a1 || !a2) {
            continue;
        }
        // Here height does not matter: a polygon that fails IsEncima is hit where the segment
        // enters it, or at t = 0 when the start is already inside.
        if ((q.modo & ConsultaCelda::kSoloEncima) && !p->IsEncima()) {
            float tc = std::max(t1, 0.0f);
            if (tc <= 1 && tc < q.t) q.t = tc, q.poligono = p, q.arista = nullptr;
            if (!(q.modo & ConsultaCelda::kMasCercano)) return;
            continue;
        }
        if (picking && a1 && a2 &&
            ((a1->vecino && (a1->vecino->flags & kNoPick)) || (a2->vecino && (a2->vecino->flags & kNoPick))))
            continue;
        // Both crossings are nudged inwards so that the heights are sampled just inside the
        // outline. On a sliver the nudge could pass the opposite crossing, as with t1 = 0.5 and t2
        // = 0.5000002, and then the midpoint is used.
        float u1 = 1.000001f * t1, u2 = 0.9999999f * t2;
        if (u1 > t2) u1 = (t1 + t2) / 2;
        if (u2 < t1) u2 = (t1 + t2) / 2;
        // Three separate reasons make a polygon block: the first two need their mode bit, while
        // kBloqueado counts in every query that is not a pick.
        bool oclusor = ((q.modo & ConsultaCelda::kOclusores) && (p->flags & PoligonoSuelo::kOclusor)) ||
                       ((q.modo & ConsultaCelda::kOclusoresExplos) && (p->flags & kOclusorExplos)) ||
                       (!picking && (p->flags & PoligonoSuelo::kBloqueado));
        auto impacto = [&](float t, PoligonoSuelo* poligono, AristaPoligono* arista) {
            if (t < q.t) q.t = t, q.poligono = poligono, q.arista = arista;
        };
        for (int k = 0; k < 2 && !vertical; k++) {
            float t = k == 0 ? u1 : u2;
            AristaPoligono* a = k == 0 ? a1 : a2;
            if (t < 0 || t > 1) continue;
            float x = q.ox + t * q.dx, y = q.oy + t * q.dy, z = q.oz + t * q.dz;
            float h = GetAlturaPlano(p, x, y);
            // An occluder blocks the space above its surface as well as the surface, so a segment
            // entering or leaving at or above h is stopped there.
            if (oclusor && z >= h) {
                bool cuenta = true;
                // A covered occluder blocks only up to the floor found over it. With h = 0 and
                // that floor at 100, a segment at z = 50 is stopped and one at z = 150 passes.
                if (!picking && (p->flags & PoligonoSuelo::kOclusor) && (p->flags & PoligonoSuelo::kCubierto)) {
                    float cx = x, cy = y;
                    p->AcercaPuntoAlCentro(cx, cy);
                    // The upper bounds are the last floats below maxX and maxY, so the lookup
                    // point stays strictly under the far limits of the sector.
                    cx = std::clamp(cx, minX, std::nextafter(maxX, minX));
                    cy = std::clamp(cy, minY, std::nextafter(maxY, minY));
                    PoligonoSuelo* encima = rejilla.FindPoligonoEncima(cx, cy, h + 0.1f);
                    cuenta = !encima || GetAlturaPlano(encima, cx, cy) >= z;
                }
                if (cuenta) impacto(t, p, nullptr);
            }
            // Where two polygons share an edge at different heights, the step between them is a
            // wall. With sides at 0 and 40, a segment crossing at z = 20 hits the edge, while one
            // at exactly 0 or 40 does not.
            if (a->gemela && a->gemela->poligono) {
                float hg = GetAlturaPlano(a->gemela->poligono, x, y);
                if ((z > h && z < hg) || (z > hg && z < h)) impacto(t, nullptr, a);
            }
            // A pick ray that meets a border edge below the lowest floor or above the highest
            // shows no face of it: the pointer is over ground that has no floor.
            const bool enAlturas = !picking || (z >= minZ && z <= maxZ);
            if (k == 1 && !a->gemela && (q.modo & ConsultaCelda::kBordesCaida) && enAlturas) {
                bool debajo = EnLimites(x, y) && rejilla.FindPoligonoZ(x, y, z + 1) != nullptr;
                if (!debajo) impacto(t, nullptr, a);
            }
            // These are not hits but a reserve for PickRayo: among edges without a neighbour, the
            // entry edge nearest the pointer from smaller screen y and the exit edge nearest from
            // larger y.
            if (picking && !a->vecino && q.proyeccion && enAlturas) {
                Vec2 s;
                q.proyeccion->Proyecta(s, Vec3{x, y, h});
                if (k == 0 && s.y > q.yEntrada && s.y <= q.yPantalla) {
                    q.yEntrada = s.y, q.tEntrada = t, q.aristaEntrada = a;
                } else if (k == 1 && s.y >= q.yPantalla && s.y < q.ySalida) {
                    q.ySalida = s.y, q.tSalida = t, q.aristaSalida = a;
                }
            }
        }
        // The surface is crossed when the two ends lie on opposite sides of the plane. Ends at 30
        // above and 10 below give f = 30 / 40 = 0.75, which counts only if it falls within the
        // polygon's own span. An end exactly on the plane gives no hit.
        float d1 = q.oz - GetAlturaPlano(p, q.ox, q.oy);
        float ex = q.ox + q.dx, ey = q.oy + q.dy;
        float d2 = q.oz + q.dz - GetAlturaPlano(p, ex, ey);
        if ((d1 < 0 && d2 > 0) || (d1 > 0 && d2 < 0)) {
            float f = std::fabs(d1) / (std::fabs(d1) + std::fabs(d2));
            if (f >= std::max(t1, 0.0f) && f <= std::min(t2, 1.0f)) impacto(f, p, nullptr);
        }
        if (q.t < kSinImpacto && !(q.modo & ConsultaCelda::kMasCercano)) return;
    }
}

// Returns false only when there is no grid or the segment never gets into it; a walk without hits
// returns true with q.t at kSinImpacto. The ends are not clipped, so t refers to the full segment
// even if it starts outside.
bool Sector::RecorreCeldas(ConsultaCelda& q, const float desde[3], const float hasta[3], bool primerImpacto) {
    const int32_t columnas = rejilla.GetColumnas(), filas = rejilla.GetFilas();
    if (columnas <= 0 || filas <= 0) return false;
    float d[3] = {hasta[0] - desde[0], hasta[1] - desde[1], hasta[2] - desde[2]};
    int32_t c, f, cFin, fFin;
    rejilla.GetCelda(desde[0], desde[1], c, f);
    rejilla.GetCelda(hasta[0], hasta[1], cFin, fFin);
    const float x0 = rejilla.GetXCelda(0), y0 = rejilla.GetYCelda(0);
    const float x1 = rejilla.GetXCelda(columnas), y1 = rejilla.GetYCelda(filas);
    if (c < 0 || f < 0 || c >= columnas || f >= filas) {
        // Where the segment enters the grid's rectangle.
        bool hallado = false;
        float ex = 0, ey = 0;
        auto prueba = [&](float t) {
            if (hallado || !(t >= 0 && t <= 1)) return;
            float x = desde[0] + t * d[0], y = desde[1] + t * d[1];
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1) hallado = true, ex = x, ey = y;
        };
        if (d[1] != 0) prueba(((d[1] > 0 ? y0 : y1) - desde[1]) / d[1]);
        if (d[0] != 0) prueba(((d[0] > 0 ? x0 : x1) - desde[0]) / d[0]);
        if (!hallado) return false;
        // Moving the entry point one unit inside keeps GetCelda from giving a cell beyond the
        // border. A segment from x = -10 to 10 over a grid starting at 0 enters at 0 and is looked
        // up at 1.
        ex = std::clamp(ex, x0 + 1, x1 - 1);
        ey = std::clamp(ey, y0 + 1, y1 - 1);
        rejilla.GetCelda(ex, ey, c, f);
        if (c < 0 || f < 0 || c >= columnas || f >= filas) return false;
    }
    // Without a fresh mark, TestCelda would skip the polygons visited by the previous walk.
    NuevaMarcaVisita();
    float mejor = kSinImpacto;
    PoligonoSuelo* mejorPoligono = nullptr;
    AristaPoligono* mejorArista = nullptr;
    const Vertice2D v{desde[0], desde[1]}, dir{d[0], d[1]};
    // Each step moves one cell, so the walk ends within the grid's width and height.
    for (int32_t paso = 0; paso <= columnas + filas; paso++) {
        int32_t num = 0;
        PoligonoSuelo** lista = rejilla.GetPoligonosCelda(c, f, num);
        if (lista && num > 0) {
            q.ox = desde[0], q.oy = desde[1], q.oz = desde[2];
            q.dx = d[0], q.dy = d[1], q.dz = d[2];
            q.lista = lista, q.num = num;
            TestCelda(q);
            // The search for the nearest hit goes on through later cells: a polygon is tested
            // whole in the first cell that lists it, so its hit can lie further along than one
            // found afterwards.
            if (q.t < mejor) mejor = q.t, mejorPoligono = q.poligono, mejorArista = q.arista;
            if (primerImpacto && mejor < kSinImpacto) break;
        }
        Vertice2D a{rejilla.GetXCelda(c), rejilla.GetYCelda(f)}, b{rejilla.GetXCelda(c + 1), rejilla.GetYCelda(f + 1)};
        // A segment along a grid line leaves each cell by the side ahead of it, not through a corner.
        int32_t lado = d[0] == 0 && d[1] != 0   ? (d[1] > 0 ? 1 : 0)
                       : d[1] == 0 && d[0] != 0 ? (d[0] > 0 ? 2 : 3)
                                                : ClasificaDireccionEsquina(a, b, v, dir);
        if (lado == 4 || (c == cFin && f == fFin)) break;
        if (lado == 0) f--;
        if (lado == 1) f++;
        if (lado == 2) c++;
        if (lado == 3) c--;
        if (c < 0 || f < 0 || c >= columnas || f >= filas) break;
        // Passing the row or column of the last cell also ends the walk, in case the steps miss
        // that exact cell.
        if ((lado == 0 && f < fFin) || (lado == 1 && f > fFin) || (lado == 2 && c > cFin) || (lado == 3 && c < cFin))
            break;
    }
    q.t = mejor, q.poligono = mejorPoligono, q.arista = mejorArista;
    return true;
}

// True means a clear path. Any hit is enough, so the walk stops at the first one; a segment that
// never enters the grid counts as not clear.
bool Sector::TestTrayectoria(const float desde[3], const float hasta[3]) {
    ConsultaCelda q;
    q.modo = ConsultaCelda::kOclusores | ConsultaCelda::kMarcas;
    if (!RecorreCeldas(q, desde, hasta, true)) return false;
    return q.t >= kSinImpacto;
}

// Unlike TestTrayectoria it needs the nearest hit, so it compares all the cells walked. Each
// output pointer may be null, and punto is written only when something was hit.
bool Sector::TestTrayectoriaDetalle(const float desde[3], const float hasta[3], float punto[3],
                                    PoligonoSuelo** poligono, AristaPoligono** arista) {
    if (poligono) *poligono = nullptr;
    if (arista) *arista = nullptr;
    ConsultaCelda q;
    q.modo = ConsultaCelda::kMasCercano | ConsultaCelda::kOclusores | ConsultaCelda::kMarcas;
    if (!RecorreCeldas(q, desde, hasta, false)) return false;
    if (q.t >= kSinImpacto) return true;
    float p[3];
    for (int k = 0; k < 3; k++) p[k] = desde[k] + q.t * (hasta[k] - desde[k]);
    // A hit on an occluder may lie well above its surface, so the reported point is brought to the
    // polygon's height.
    if (q.poligono) p[2] = GetAlturaPlano(q.poligono, p[0], p[1]);
    if (punto) punto[0] = p[0], punto[1] = p[1], punto[2] = p[2];
    if (poligono) *poligono = q.poligono;
    if (arista) *arista = q.arista;
    return false;
}

// Casts the pointer's ray downwards between heights 2000 and -2000, so the smallest t is the
// topmost hit. If nothing is hit, it falls back on the border edges that TestCelda gathered around
// the pointer.
bool Sector::PickRayo(float xPantalla, float yPantalla, const GEProyeccion& vista, ResultadoPick& r, int32_t pasada) {
    Vec3 arriba, abajo;
    vista.Desproyecta(arriba, Vec2{xPantalla, yPantalla}, 2000.0f);
    vista.Desproyecta(abajo, Vec2{xPantalla, yPantalla}, -2000.0f);
    float desde[3] = {arriba.x, arriba.y, arriba.z}, hasta[3] = {abajo.x, abajo.y, abajo.z};
    ConsultaCelda q;
    q.modo = ConsultaCelda::kMasCercano | ConsultaCelda::kMarcas | ConsultaCelda::kPicking;
    if (pasada == 1) q.modo |= ConsultaCelda::kBordesCaida;
    q.xPantalla = xPantalla, q.yPantalla = yPantalla, q.proyeccion = &vista;
    if (!RecorreCeldas(q, desde, hasta, false)) return false;
    auto puntoRayo = [&](float t, float out[3]) {
        for (int k = 0; k < 3; k++) out[k] = desde[k] + t * (hasta[k] - desde[k]);
    };
    if (q.t < kSinImpacto) {
        puntoRayo(q.t, r.punto);
        r.poligono = q.poligono;
        r.arista = q.arista;
        if (q.poligono) {
            r.punto[2] = GetAlturaPlano(q.poligono, r.punto[0], r.punto[1]);
        } else if (q.arista) {
            float h = GetAlturaPlano(q.arista->poligono, r.punto[0], r.punto[1]);
            // On a step the point goes to the lower of the two floors: sides at 0 and 40 give 0.
            if (q.arista->gemela) h = std::min(h, GetAlturaPlano(q.arista->gemela->poligono, r.punto[0], r.punto[1]));
            r.punto[2] = h;
        }
        r.profundidad = std::fabs(q.t * (hasta[2] - desde[2])) / std::fabs(hasta[2] - desde[2]);
        return true;
    }
    float t;
    AristaPoligono* a;
    // The exit edge is preferred to the entry edge when both were gathered.
    if (q.aristaSalida)
        t = q.tSalida, a = q.aristaSalida;
    else if (q.aristaEntrada)
        t = q.tEntrada, a = q.aristaEntrada;
    else
        return false;
    puntoRayo(t, r.punto);
    // The height of the ray itself has to be saved now, because the point is next drawn into the
    // polygon and given the floor's height.
    r.altura = r.punto[2];
    r.hayAltura = true;
    r.profundidad = std::fabs(r.punto[2] - desde[2]) / std::fabs(hasta[2] - desde[2]);
    a->poligono->AcercaPuntoAlCentro(r.punto[0], r.punto[1]);
    r.punto[2] = GetAlturaPlano(a->poligono, r.punto[0], r.punto[1]);
    r.arista = a;
    r.poligono = nullptr;
    return true;
}

// Tries a plain pick, then one that also accepts drop edges, and last the sector's box, so a
// slanted view can yield a point with no polygon. Whatever polygon is found, the point ends up
// drawn towards its centre and on its surface.
bool Sector::PickSuelo(float xPantalla, float yPantalla, const GEProyeccion& vista, ResultadoPick& r) {
    r = ResultadoPick();
    Vec3 p, q;
    vista.Desproyecta(p, Vec2{xPantalla, yPantalla}, maxZ);
    vista.Desproyecta(q, Vec2{xPantalla, yPantalla}, minZ);
    // If the same pixel gives different ground points at the top and bottom heights, the view is
    // slanted. Only then do the second pass and the box make sense.
    bool inclinada = p.x != q.x || p.y != q.y;
    bool hay = PickRayo(xPantalla, yPantalla, vista, r, 0);
    if (!hay && inclinada) {
        r = ResultadoPick();
        hay = PickRayo(xPantalla, yPantalla, vista, r, 1);
        if (!hay) {
            r = ResultadoPick();
            const float desde[3] = {p.x, p.y, p.z}, hasta[3] = {q.x, q.y, q.z};
            return CorteCaja(desde, hasta, r.punto);
        }
    } else if (!hay) {
        // Straight down: the topmost polygon under the point.
        r.poligono = FindPoligonoZ(p.x, p.y, maxZ);
        r.punto[0] = p.x, r.punto[1] = p.y;
        // With no polygon under the point the pick still succeeds, at the sector's lowest height
        // and with a null polygon.
        r.punto[2] = r.poligono ? GetAlturaPlano(r.poligono, p.x, p.y) : q.z;
        if (r.poligono) r.altura = r.punto[2], r.hayAltura = true;
        return true;
    }
    if (r.arista) {
        // An edge belongs to one polygon, so when the flag says the other side is lower the pick
        // changes to the twin edge and its polygon.
        if ((r.arista->flags & AristaPoligono::kOtroLadoMasBajo) && r.arista->gemela) r.arista = r.arista->gemela;
        r.poligono = r.arista->poligono;
    }
    if (r.poligono) {
        bool directo = !r.arista;
        r.poligono->AcercaPuntoAlCentro(r.punto[0], r.punto[1]);
        r.punto[2] = GetAlturaPlano(r.poligono, r.punto[0], r.punto[1]);
        // Only a direct floor hit sets the height here; after an edge pick, altura stays as
        // PickRayo left it.
        if (directo) r.altura = r.punto[2], r.hayAltura = true;
    }
    return true;
}

// Cuts the line through both points with the faces of the sector's box and gives the cut nearest
// to desde. The value of t is not limited to 0..1, so a cut beyond either end counts too.
bool Sector::CorteCaja(const float desde[3], const float hasta[3], float punto[3]) const {
    float d[3] = {hasta[0] - desde[0], hasta[1] - desde[1], hasta[2] - desde[2]};
    const float minimo[3] = {minX, minY, minZ}, maximo[3] = {maxX, maxY, maxZ};
    struct Cara {
        int eje;
        float valor;
    };
    const Cara caras[6] = {{2, maxZ}, {2, minZ}, {0, maxX}, {0, minX}, {1, maxY}, {1, minY}};
    float puntos[2][3];
    int cuentan = 0;
    for (const Cara& c : caras) {
        if (cuentan == 2) break;
        // A line parallel to a face never meets it, and skipping it avoids dividing by zero.
        if (d[c.eje] == 0) continue;
        float t = (c.valor - desde[c.eje]) / d[c.eje];
        float p[3];
        for (int k = 0; k < 3; k++) p[k] = desde[k] + t * d[k];
        // Writing the face's own value removes the rounding error on that axis; the other two must
        // lie strictly inside the box.
        p[c.eje] = c.valor;
        bool dentro = true;
        for (int k = 0; k < 3; k++)
            if (k != c.eje && !(p[k] > minimo[k] && p[k] < maximo[k])) dentro = false;
        if (!dentro) continue;
        for (int k = 0; k < 3; k++) puntos[cuentan][k] = p[k];
        cuentan++;
    }
    if (cuentan == 0) return false;
    int elegido = 0;
    if (cuentan == 2) {
        auto dist2 = [&](const float* p) {
            return (p[0] - desde[0]) * (p[0] - desde[0]) + (p[1] - desde[1]) * (p[1] - desde[1]) +
                   (p[2] - desde[2]) * (p[2] - desde[2]);
        };
        if (dist2(puntos[1]) < dist2(puntos[0])) elegido = 1;
    }
    for (int k = 0; k < 3; k++) punto[k] = puntos[elegido][k];
    return true;
}

// Follows the floor from inicio and keeps the steepest slope from desde to an obstacle's top. The
// target is reached only if its own slope is greater. If the iterator cannot start, the outputs
// are left untouched.
bool Sector::TestAlcance(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, PoligonoSuelo** poligono,
                         float punto[3], bool* bloqueado) const {
    IteradorRayo it;
    if (it.Inicia(desde, hasta, inicio) != 0) return false;
    float pendiente = -3.4028235e38f, px = 0, py = 0, suelo = 0;
    PoligonoSuelo* antes = nullptr;
    bool hay = false;
    while (it.Avanza()) {
        float x = it.ox + it.t * it.dx, y = it.oy + it.t * it.dy;
        float hp = GetAlturaPlano(it.anterior, x, y), hc = GetAlturaPlano(it.actual, x, y);
        // A crossing right at the start has no slope, since it would divide by zero. A step up
        // there blocks at once; a level or lower floor is passed over.
        if (it.t == 0) {
            if (hc > hp) {
                it.terminado = 1;
                break;
            }
            continue;
        }
        // Slopes are height per unit of t. From z = 100, a top of 150 at t = 0.5 gives 100, so a
        // target at 220 (slope 120) clears it and one at 180 (slope 80) does not.
        float s = (std::max(hp, hc) - desde[2]) / it.t;
        if (!hay || s > pendiente)
            pendiente = s, px = x, py = y, antes = it.anterior, suelo = std::max(hp, hc), hay = true;
    }
    if (!hay || hasta[2] - desde[2] > pendiente) {
        // Clearing every slope is not enough: a walk marked as ended early is still blocked, and
        // the point reported is the one before the block.
        bool libre = !it.terminado;
        if (bloqueado) *bloqueado = !libre;
        if (libre) {
            if (poligono) *poligono = it.actual;
            if (punto) punto[0] = hasta[0], punto[1] = hasta[1], punto[2] = hasta[2];
        } else {
            if (poligono) *poligono = it.anterior;
            if (punto) it.GetPuntoAntesBloqueo(punto);
        }
        return libre;
    }
    antes->AcercaPuntoAlCentro(px, py);
    if (poligono) *poligono = antes;
    // Drawing the point inwards may change the surface height, so the result is kept no lower than
    // the obstacle's top.
    if (punto) punto[0] = px, punto[1] = py, punto[2] = std::max(GetAlturaPlano(antes, px, py), suelo);
    if (bloqueado) *bloqueado = true;
    return false;
}
