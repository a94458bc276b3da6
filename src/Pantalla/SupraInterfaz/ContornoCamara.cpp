// The camera inside a 2D contour: a view is valid when its corners lie inside the contour and no
// contour vertex lies inside the view; moves and zooms are corrected or refused to keep it so.
#include "EngineGrafico/GEProyeccion.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "utils/Poligono2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Corrections overshoot the edge or vertex they clear by this much, so that the containment tests
// run afterwards do not fall on the boundary itself.
constexpr float kMargen = 0.1f;

// The scene rectangle covered by a view. Side s joins corner s to corner s + 1, so side 0 lies on
// y0, side 1 on x1, side 2 on y1 and side 3 on x0; EmpujaFueraDeVertices depends on this
// numbering.
struct Vista {
    float x0, y0, x1, y1;
    Vec2 Esquina(int i) const {
        switch (i) {
            case 0: return {x0, y0};
            case 1: return {x1, y0};
            case 2: return {x1, y1};
            default: return {x0, y1};
        }
    }
    bool Contiene(const Vertice2D& v) const {
        const Vertice2D r[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        return PuntoEnContorno(r, 4, v.x, v.y);
    }
};

float Longitud(float x, float y) { return std::sqrt(x * x + y * y); }

// The earliest crossing of a path with the contour's edges: its parameter and point.
bool PrimerCorte(const Poligono2D& c, const Vec2& a, const Vec2& b, float& t, Vec2& punto, int32_t* arista = nullptr) {
    const int32_t n = c.GetNumVertices();
    const Vertice2D* v = c.GetVertices();
    bool hay = false;
    for (int32_t i = 0; i < n; i++) {
        const Vertice2D& p = v[i];
        const Vertice2D& q = v[(i + 1) % n];
        float ti;
        Vec2 pi;
        if (CortaSegmentos(a, b, Vec2{p.x, p.y}, Vec2{q.x, q.y}, ti, pi) && (!hay || ti < t)) {
            // The lowest parameter wins. Without a crossing the outputs keep their former
            // contents, so callers must look at the result before using them.
            hay = true, t = ti, punto = pi;
            if (arista) *arista = i;
        }
    }
    return hay;
}

} // namespace

// The view spans its pixel size divided by the zoom: 800 pixels at zoom 2 cover 400 scene units.
// The count, from 0 to 4, decides which strategy DesplazaContorno and ZoomContorno follow.
int32_t ControlCamara::EsquinasDentro(float ox, float oy, float z) const {
    const Vista v{ox, oy, ox + float(ancho) / z, oy + float(alto) / z};
    int32_t n = 0;
    for (int i = 0; i < 4; i++) {
        const Vec2 e = v.Esquina(i);
        if (contorno->ContienePunto(e.x, e.y)) ++n;
    }
    return n;
}

// Four inner corners are not enough in a concave contour, where a spike can enter through a side
// of the view between two corners, so the contour's vertices are tested as well.
bool ControlCamara::IsVistaValida(float ox, float oy, float z) const {
    if (EsquinasDentro(ox, oy, z) != 4) return false;
    const Vista v{ox, oy, ox + float(ancho) / z, oy + float(alto) / z};
    const Vertice2D* p = contorno->GetVertices();
    for (int32_t i = 0; i < contorno->GetNumVertices(); i++)
        if (v.Contiene(p[i])) return false;
    return true;
}

// Leaves in corr the shift that brings the outside corner m back in, given its earlier position o.
// The walk starts at the first edge crossed from o to m and goes on to neighbouring edges until m
// projects onto one or falls between two. False means that no shift was found.
bool ControlCamara::CorrigeEsquina(const Vec2& m, const Vec2& o, Vec2& corr) const {
    const int32_t n = contorno->GetNumVertices();
    const Vertice2D* v = contorno->GetVertices();
    float t;
    Vec2 punto;
    int32_t i = -1;
    if (!PrimerCorte(*contorno, o, m, t, punto, &i)) {
        // No edge crossed: toward the contour vertex nearest to the path.
        int32_t mejor = 0;
        float menor = 0.0f;
        for (int32_t k = 0; k < n; k++) {
            Vec2 c;
            const Vec2 seg[2] = {o, m};
            PuntoMasCercanoPolilinea(seg, 2, v[k].x, v[k].y, c);
            const float d = Longitud(c.x - v[k].x, c.y - v[k].y);
            if (k == 0 || d < menor) mejor = k, menor = d;
        }
        // The push reaches the vertex and continues by the margin: a vertex 3 units away gives a
        // push of 3.1. At zero distance there is no direction to push in.
        const float dx = v[mejor].x - m.x, dy = v[mejor].y - m.y, d = Longitud(dx, dy);
        if (d <= 0.0f) return false;
        corr = Vec2{dx / d * (d + kMargen), dy / d * (d + kMargen)};
        return true;
    }
    int32_t paso = 0;
    // The bound ends a walk that keeps turning the same way round the whole contour.
    for (int32_t vueltas = 0; vueltas <= n; vueltas++) {
        const Vertice2D& a = v[i];
        const Vertice2D& b = v[(i + 1) % n];
        const float ex = b.x - a.x, ey = b.y - a.y, l2 = ex * ex + ey * ey;
        // Position of m's projection along the edge: 0 is its start, 1 its end. Beyond either end
        // the neighbouring edge on that side is tried next.
        const float u = l2 > 0.0f ? ((m.x - a.x) * ex + (m.y - a.y) * ey) / l2 : 0.5f;
        const int32_t sentido = u > 1.0f ? 1 : (u < 0.0f ? -1 : 0);
        if (sentido == 0) {
            const float l = std::sqrt(l2);
            // The push goes to the (-ey, ex) side, so the vertex order must leave the interior
            // there. On the edge from (0,0) to (10,0), a corner at (4,-2) has d = 2 and is shifted
            // by (0, 2.1) to (4, 0.1).
            const float nx = -ey / l, ny = ex / l;
            const float d = std::fabs((m.x - a.x) * nx + (m.y - a.y) * ny);
            corr = Vec2{nx * (d + kMargen), ny * (d + kMargen)};
            return true;
        }
        // Two opposite directions in a row mean that m lies past the end of one edge and before
        // the start of the next. After a step forward the shared vertex is the start of the
        // current edge, after a step back its end.
        if (paso != 0 && sentido != paso) {
            // Beyond the vertex shared by the last two edges.
            const Vertice2D& w = paso > 0 ? a : b;
            const float dx = w.x - m.x, dy = w.y - m.y, d = Longitud(dx, dy);
            if (d <= 0.0f) return false;
            corr = Vec2{dx / d * (d + kMargen), dy / d * (d + kMargen)};
            return true;
        }
        paso = sentido;
        // Adding n keeps the index from going negative when stepping back from edge 0.
        i = (i + paso + n) % n;
    }
    return false;
}

// Computes the shift that moves the view off the contour vertices inside it. Each contour edge
// that crosses a side of the view charges the vertices it leads to against that side, and each
// side keeps its largest push. The result is false when no shift is needed.
bool ControlCamara::EmpujaFueraDeVertices(float ox, float oy, float z, Vec2& empuje) const {
    const Vista vi{ox, oy, ox + float(ancho) / z, oy + float(alto) / z};
    const int32_t n = contorno->GetNumVertices();
    const Vertice2D* v = contorno->GetVertices();
    float abajo = 0.0f, arriba = 0.0f, izquierda = 0.0f, derecha = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        const Vec2 a{v[i].x, v[i].y}, b{v[(i + 1) % n].x, v[(i + 1) % n].y};
        int32_t lado = -1;
        for (int s = 0; s < 4 && lado < 0; s++) {
            float t;
            Vec2 p;
            if (CortaSegmentos(a, b, vi.Esquina(s), vi.Esquina((s + 1) % 4), t, p)) lado = s;
        }
        if (lado < 0) continue;
        // An edge that enters the view starts the walk at its far end and follows the run of inner
        // vertices; one that leaves starts at its own inner vertex. If neither end is inside, the
        // loop does not run.
        int32_t k = vi.Contiene(v[i]) ? i : (i + 1) % n;
        for (int32_t paso = 0; paso < n && vi.Contiene(v[k]); paso++, k = (k + 1) % n) {
            switch (lado) {
                // With y0 at 100 and a vertex at y = 104, the push is 4.1 and the view's side ends
                // up at 104.1, just past the vertex.
                case 0: abajo = std::max(abajo, v[k].y - vi.y0 + kMargen); break;
                case 1: izquierda = std::max(izquierda, vi.x1 - v[k].x + kMargen); break;
                case 2: arriba = std::max(arriba, vi.y1 - v[k].y + kMargen); break;
                default: derecha = std::max(derecha, v[k].x - vi.x0 + kMargen); break;
            }
        }
    }
    // Pushes from opposite sides are subtracted, so the result may still leave a vertex in view;
    // callers confirm it with IsVistaValida.
    empuje = Vec2{derecha - izquierda, abajo - arriba};
    return empuje.x != 0.0f || empuje.y != 0.0f;
}

// Moves the view by dx, dy, correcting the move according to how many corners stay inside. A
// refusal lays the current camera again and leaves dx and dy alone; a corrected move may rewrite
// them for the caller.
bool ControlCamara::DesplazaContorno(float& dx, float& dy) {
    const float ex = float(ancho) / zoom, ey = float(alto) / zoom;
    const Vista vieja{origenX, origenY, origenX + ex, origenY + ey};
    const Vista nueva{origenX + dx, origenY + dy, origenX + dx + ex, origenY + dy + ey};
    const int32_t dentro = EsquinasDentro(nueva.x0, nueva.y0, zoom);
    auto rehusa = [this]() {
        Aplica(origenX, origenY, zoom);
        return false;
    };
    if (dentro == 0) return rehusa();
    Vec2 corr{0.0f, 0.0f}, empuje;
    bool corregido = false;
    if (dentro == 4) {
        if (!EmpujaFueraDeVertices(nueva.x0, nueva.y0, zoom, empuje)) {
            Aplica(nueva.x0, nueva.y0, zoom);
            return true;
        }
        corr = empuje;
        corregido = true;
    } else if (dentro == 3) {
        for (int i = 0; i < 4; i++) {
            const Vec2 m = nueva.Esquina(i);
            if (contorno->ContienePunto(m.x, m.y)) continue;
            // Only one corner is outside here. Its correction shifts the whole view, so the other
            // three corners must be tested again further down.
            if (!CorrigeEsquina(m, vieja.Esquina(i), corr)) return rehusa();
        }
        if (EmpujaFueraDeVertices(nueva.x0 + corr.x, nueva.y0 + corr.y, zoom, empuje)) {
            corr.x += empuje.x, corr.y += empuje.y;
            corregido = true;
        }
    } else {
        bool hallada = false;
        for (int i = 0; i < 4 && !hallada; i++) {
            const Vec2 m = nueva.Esquina(i);
            Vec2 c;
            if (contorno->ContienePunto(m.x, m.y) || !CorrigeEsquina(m, vieja.Esquina(i), c)) continue;
            // A correction that suits one corner may drive another out, so it is accepted only if
            // all four end up inside.
            if (EsquinasDentro(nueva.x0 + c.x, nueva.y0 + c.y, zoom) == 4) corr = c, hallada = true;
        }
        if (!hallada) {
            // Shorten the move so that the first corner to meet the contour stops short of it.
            float tMin = 2.0f;
            for (int i = 0; i < 4; i++) {
                const Vec2 m = nueva.Esquina(i);
                float t;
                Vec2 p;
                if (!contorno->ContienePunto(m.x, m.y) && PrimerCorte(*contorno, vieja.Esquina(i), m, t, p))
                    tMin = std::min(tMin, t);
            }
            const float l = Longitud(dx, dy);
            // A value still above 1 means that no outside corner crossed an edge on its way, which
            // leaves nothing to shorten to.
            if (tMin > 1.0f || l <= 0.0f) return rehusa();
            // The margin is turned into a fraction of the move. For a move of 10 units that meets
            // the contour at 0.4, f is 0.39 and the view advances 3.9 units.
            const float f = std::max(0.0f, tMin - kMargen / l);
            corr = Vec2{dx * f - dx, dy * f - dy};
            corregido = true;
        }
        if (dentro == 2 && EmpujaFueraDeVertices(nueva.x0 + corr.x, nueva.y0 + corr.y, zoom, empuje)) {
            corr.x += empuje.x, corr.y += empuje.y;
            corregido = true;
        }
    }
    float fx = nueva.x0 + corr.x, fy = nueva.y0 + corr.y;
    // The final checks cover every strategy above: corners first, then a last push off the
    // vertices, then the full test, because that push can itself take a corner out.
    if (EsquinasDentro(fx, fy, zoom) != 4) return rehusa();
    if (EmpujaFueraDeVertices(fx, fy, zoom, empuje)) {
        fx += empuje.x, fy += empuje.y;
        corregido = true;
    }
    if (!IsVistaValida(fx, fy, zoom)) return rehusa();
    if (corregido) {
        const float mx = fx - origenX, my = fy - origenY, lm = Longitud(mx, my), ld = Longitud(dx, dy);
        if (lm > 1.0f) {
            // The caller gets the direction really taken at the requested length: asking for (3,4)
            // and moving (2,0) returns (5,0). A real move of one unit or less returns zero.
            dx = mx / lm * ld, dy = my / lm * ld;
        } else {
            dx = dy = 0.0f;
        }
    }
    Aplica(fx, fy, zoom);
    return true;
}

// Looks for a view at zoom z near the requested point and returns the zoom actually used. The
// first two attempts only shift the view and return z unchanged, which IsZoomPermitido relies on;
// the last one may change the zoom.
float ControlCamara::ZoomContorno(float px, float py, float z, float& ox, float& oy) const {
    Centro(px, py, z, ox, oy);
    Vec2 empuje;
    if (EsquinasDentro(ox, oy, z) == 4) {
        float fx = ox, fy = oy;
        if (EmpujaFueraDeVertices(fx, fy, z, empuje)) fx += empuje.x, fy += empuje.y;
        if (IsVistaValida(fx, fy, z)) {
            ox = fx, oy = fy;
            return z;
        }
    } else {
        const int32_t n = contorno->GetNumVertices();
        const Vertice2D* v = contorno->GetVertices();
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        for (int32_t i = 1; i < n; i++) {
            x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
        }
        float cx, cy;
        // Second attempt: start from the centre of the contour's bounding box and slide toward the
        // requested view as far as the contour allows.
        Centro((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, z, cx, cy);
        const float ex = float(ancho) / z, ey = float(alto) / z;
        const Vista pedida{ox, oy, ox + ex, oy + ey}, centrada{cx, cy, cx + ex, cy + ey};
        bool todas = true;
        float menor = -1.0f;
        Vec2 dir{0.0f, 0.0f};
        for (int i = 0; i < 4 && todas; i++) {
            const Vec2 r = pedida.Esquina(i);
            if (contorno->ContienePunto(r.x, r.y)) continue;
            const Vec2 c = centrada.Esquina(i);
            float t;
            Vec2 p;
            if (!PrimerCorte(*contorno, c, r, t, p)) {
                todas = false;
                break;
            }
            const float d = Longitud(p.x - c.x, p.y - c.y), l = Longitud(r.x - c.x, r.y - c.y);
            // Both views have the same size, so all corners travel along the same vector. The
            // shortest distance to the contour therefore limits the slide of the whole view.
            if (l > 0.0f && (menor < 0.0f || d < menor)) menor = d, dir = Vec2{(r.x - c.x) / l, (r.y - c.y) / l};
        }
        if (todas) {
            const float k = std::max(0.0f, menor - kMargen);
            float fx = cx + dir.x * k, fy = cy + dir.y * k;
            // Corners that were inside in the requested view were not followed, so the position
            // reached still has to pass the full tests.
            if (EsquinasDentro(fx, fy, z) == 4) {
                if (EmpujaFueraDeVertices(fx, fy, z, empuje)) fx += empuje.x, fy += empuje.y;
                if (IsVistaValida(fx, fy, z)) {
                    ox = fx, oy = fy;
                    return z;
                }
            }
        }
    }
    return AjustaZoomAContorno(px, py, z, ox, oy);
}

// Keeps the point (cx, cy) in the centre and narrows the view instead, first to leave out the
// nearest vertex in view, then to bring the corners inside.
float ControlCamara::AjustaZoomAContorno(float cx, float cy, float z, float& ox, float& oy) const {
    Centro(cx, cy, z, ox, oy);
    const int32_t n = contorno->GetNumVertices();
    const Vertice2D* v = contorno->GetVertices();
    {
        const Vista vi{ox, oy, ox + float(ancho) / z, oy + float(alto) / z};
        int32_t mejor = -1;
        float menor = 0.0f;
        for (int32_t i = 0; i < n; i++) {
            if (!vi.Contiene(v[i])) continue;
            const float d = Longitud(v[i].x - cx, v[i].y - cy);
            if (mejor < 0 || d < menor) mejor = i, menor = d;
        }
        if (mejor >= 0) {
            const float dx = std::fabs(v[mejor].x - cx), dy = std::fabs(v[mejor].y - cy);
            // The axis with the larger offset needs the smaller zoom. With 800 pixels and dx = 200
            // the zoom becomes 2.01, whose half width of about 199 leaves the vertex just outside.
            if (dx > dy && dx > 0.0f)
                z = float(ancho) / (2.0f * dx) + 0.01f;
            else if (dy > 0.0f)
                z = float(alto) / (2.0f * dy) + 0.01f;
            Centro(cx, cy, z, ox, oy);
        }
    }
    const Vista vi{ox, oy, ox + float(ancho) / z, oy + float(alto) / z};
    float gMin = -1.0f;
    Vec2 u{0.0f, 0.0f};
    for (int i = 0; i < 4; i++) {
        const Vec2 e = vi.Esquina(i);
        if (contorno->ContienePunto(e.x, e.y)) continue;
        float t;
        Vec2 p;
        if (!PrimerCorte(*contorno, Vec2{cx, cy}, e, t, p)) continue;
        const float l = Longitud(e.x - cx, e.y - cy), g = l * t;
        if (l > 0.0f && (gMin < 0.0f || g < gMin)) gMin = g, u = Vec2{(e.x - cx) / l, (e.y - cy) / l};
    }
    // The half diagonal is cut to the shortest centre-to-contour distance less the margin. For an
    // 800 by 600 view, u.x is 0.8; with gMin = 250.1, g is 250, the zoom 2 and ox = cx - 200. A
    // distance within the margin would leave no view, so the earlier zoom stays.
    if (gMin > kMargen && std::fabs(u.x) > 0.0f) {
        const float g = gMin - kMargen;
        z = float(ancho) / (2.0f * std::fabs(u.x) * g);
        const float ex = float(ancho) / z, ey = float(alto) / z, l = Longitud(ex, ey);
        ox = cx - ex / l * g;
        oy = cy - ey / l * g;
    }
    return z;
}
