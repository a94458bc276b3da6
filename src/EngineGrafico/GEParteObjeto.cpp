// Footprints: setters, the pairwise order and the classification of points.
#include "EngineGrafico/GEParteObjeto.h"

#include <new>

namespace {
float ValorPlano(const Plano& p, float x, float y, float z) { return p.a * x + p.b * y + p.c * z + p.d; }
// Strict comparisons leave out rectangles that merely touch, and 64-bit sums keep position plus
// size from wrapping.
bool Solapan(const GERectangulo& a, const GERectangulo& b) {
    return int64_t(a.x) < int64_t(b.x) + b.ancho && int64_t(b.x) < int64_t(a.x) + a.ancho &&
           int64_t(a.y) < int64_t(b.y) + b.alto && int64_t(b.y) < int64_t(a.y) + a.alto;
}
} // namespace

// Direction marks survive the change of shape; all other flags are replaced. The rectangle and
// outline are not touched, and IsVacia stays true until the rectangle has an area.
void GEParteObjeto::SetAltura(const Vec3& b, float radio, float altura) {
    vertices.reset();
    flags = uint32_t(TIPO_PUNTO) | FLAG_R | (flags & (FLAG_SENTIDO_MAS | FLAG_SENTIDO_MENOS));
    base = b;
    plano = Plano{0.0f, 0.0f, 1.0f, -(altura + b.z)};
    // For a point n holds the radius, cut to a whole number: 7.9 becomes 7.
    n = int32_t(radio);
    cima = altura + b.z;
}

bool NormalizaPlano(const Plano& p, Plano& salida) {
    salida = p;
    if (p.a != 0.0f || p.b != 0.0f) return true;
    // Dividing by c keeps the same height: 2z - 10 = 0 becomes z - 5 = 0, a top at 5. With c = 0
    // there is nothing to divide by and d is kept as given.
    if (p.c != 0.0f) salida.d = p.d / p.c;
    salida.c = 1.0f;
    return false;
}

int GEParteObjeto::SetAlturaVertices(const Vec3& b, int32_t num, const Plano& p) {
    if (num < 0) num = 0;
    // The array is reused only if the footprint was already a polygon, because n is a radius in a
    // point and could match by chance.
    if (num != n || !vertices || GetTipo() != TIPO_POLIGONO) {
        vertices.reset(num > 0 ? new (std::nothrow) Vec3[size_t(num)] : nullptr);
        if (num > 0 && !vertices) {
            // If memory runs out the type becomes empty, so comparisons return 0 instead of
            // reaching for missing edges.
            flags &= ~0xFu;
            n = 0;
            return 1;
        }
    }
    for (int32_t i = 0; i < num; i++) vertices[size_t(i)] = Vec3{};
    n = num;
    flags = (flags & ~uint32_t(0xF | FLAG_INCLINADO | FLAG_R)) | TIPO_POLIGONO;
    base = b;
    if (NormalizaPlano(p, plano)) flags |= FLAG_INCLINADO;
    cima = -plano.d;
    return 0;
}

void GEParteObjeto::SetSentido(int32_t s) {
    // Both marks are cleared first, so at most one is ever set; a value other than 1 or -1 leaves
    // none.
    flags &= ~uint32_t(FLAG_SENTIDO_MAS | FLAG_SENTIDO_MENOS);
    if (s == 1) flags |= FLAG_SENTIDO_MAS;
    if (s == -1) flags |= FLAG_SENTIDO_MENOS;
}

void GEParteObjeto::Libera() {
    vertices.reset();
    contorno.SetNumVertices(0);
    n = 0;
    // Type empty is what disables the footprint; base, plano and cima keep old values that Compara
    // no longer reads.
    flags = 0;
    rect = GERectangulo{};
}

bool GEParteObjeto::Solapa(const GEParteObjeto& o) const {
    if (IsVacia() || o.IsVacia() || !Solapan(rect, o.rect)) return false;
    if (GetTipo() == TIPO_PUNTO && o.GetTipo() == TIPO_PUNTO) return true;
    return contorno.Intersecta(o.contorno);
}

// Q (this) stands on or above P's top.
bool GEParteObjeto::EncimaDe(const GEParteObjeto& p) const {
    if (p.flags & FLAG_INCLINADO) {
        if (GetTipo() == TIPO_PUNTO) return ValorPlano(p.plano, base.x, base.y, base.z) >= 0.0f;
        // A polygon must have both its left and right corners on or above the slope; one corner
        // below it leaves the height undecided.
        return ValorPlano(p.plano, izquierdo[0], izquierdo[1], base.z) >= 0.0f &&
               ValorPlano(p.plano, derecho[0], derecho[1], base.z) >= 0.0f;
    }
    return base.z >= -p.plano.d;
}

bool GEParteObjeto::PrimeraArista(float x, float y, float& b) const {
    if (GetTipo() != TIPO_POLIGONO || !vertices) return false;
    for (int32_t i = 0; i < n; i++) {
        const Vec3& l = vertices[size_t(i)];
        // The first match in array order wins. Values are positive outside, so (A, B) points
        // outwards: B < 0 is an edge facing the viewer, B > 0 one on the far side. b is left
        // untouched when nothing matches.
        if (l.x * x + l.y * y + l.z > 0.0f) {
            b = l.y;
            return true;
        }
    }
    return false;
}

int GEParteObjeto::ComparaTipos(const GEParteObjeto& q) const {
    const GEParteObjeto& p = *this;
    if (p.GetTipo() == TIPO_PUNTO && q.GetTipo() == TIPO_PUNTO) {
        uint32_t marcas = FLAG_SENTIDO_MAS | FLAG_SENTIDO_MENOS;
        double dx = double(p.base.x) - q.base.x, dy = double(p.base.y) - q.base.y;
        double r = double(p.n) + q.n;
        if (((p.flags | q.flags) & marcas) && r * r > dx * dx + dy * dy) {
            if (p.flags & FLAG_SENTIDO_MAS) return 1;
            if ((p.flags & FLAG_SENTIDO_MENOS) || (q.flags & FLAG_SENTIDO_MAS)) return -1;
            return 1; // q marked -1
        }
        return p.base.y >= q.base.y ? -1 : 1;
    }
    if (p.GetTipo() == TIPO_PUNTO) {
        // Beyond a side corner the polygon's edges say nothing useful, so the point is compared
        // with that corner alone: a smaller y is nearer and drawn later.
        if (p.base.x <= q.izquierdo[0]) return p.base.y < q.izquierdo[1] ? 1 : -1;
        if (p.base.x >= q.derecho[0]) return p.base.y < q.derecho[1] ? 1 : -1;
        float b = 0.0f;
        if (!q.PrimeraArista(p.base.x, p.base.y, b)) return 0;
        return b < 0.0f ? 1 : -1;
    }
    // Swapping and negating reuses the branch above; it recurses once, since the point is then on
    // the left.
    if (q.GetTipo() == TIPO_PUNTO) return -q.ComparaTipos(p);
    if (p.derecho[0] <= q.izquierdo[0]) return p.derecho[1] < q.izquierdo[1] ? 1 : -1;
    if (p.izquierdo[0] >= q.derecho[0]) return p.izquierdo[1] < q.derecho[1] ? 1 : -1;
    float b = 0.0f;
    if (p.izquierdo[0] <= q.izquierdo[0] && p.derecho[0] >= q.derecho[0]) {
        if (!p.PrimeraArista(q.izquierdo[0], q.izquierdo[1], b)) return 0;
        // Here q's corner is tested against p's edges, so the sign is the reverse of the other
        // cases: a corner past a far edge puts q behind and p is drawn after it.
        return b >= 0.0f ? 1 : -1;
    }
    // The spans partly overlap or q covers p, so one corner of p falls within q's width. With p
    // from 5 to 20 and q from 0 to 10, the left corner at 5 is chosen.
    const float* v = p.izquierdo[0] > q.izquierdo[0] ? p.izquierdo : p.derecho;
    if (!q.PrimeraArista(v[0], v[1], b)) return 0;
    return b < 0.0f ? 1 : -1;
}

int GEParteObjeto::Compara(const GEParteObjeto& q) const {
    const GEParteObjeto& p = *this;
    if (p.GetTipo() == TIPO_VACIO || q.GetTipo() == TIPO_VACIO) return 0;
    // The other stands on this one's top.
    if ((p.flags & FLAG_INCLINADO) && q.base.z > p.cima) return -1;
    if (q.EncimaDe(p)) return (p.flags & FLAG_R) ? -1 : 1;
    if ((q.flags & FLAG_INCLINADO) && p.base.z > q.cima) return 1;
    if (p.EncimaDe(q)) return (q.flags & FLAG_R) ? 1 : -1;
    return ComparaTipos(q);
}

int GEParteObjeto::Clasifica(const Vec3& p) const {
    if (GetTipo() == TIPO_VACIO) return 0;
    // Strictly above, unlike EncimaDe: a point exactly on the top goes on to the base tests.
    if (ValorPlano(plano, p.x, p.y, p.z) > 0.0f) return (flags & FLAG_R) ? -1 : 1;
    if (p.z < base.z) return 1;
    return p.y > base.y ? 1 : -1;
}
