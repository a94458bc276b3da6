// Collision volumes against the floor graph: shape-against-polygon tests, the fit test and the
// floods that collect covered polygons, the nearest uncrossable edge, and the push-out of a point
// from a polygon obstacle.
#include "Juego/Geometria/ContactoSuelo.h"

#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "utils/CruceSegmentos.h"
#include "utils/PoligonoAristas.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float kMaxEscalonLibre = 0.2f;

Vertice2D VerticeContorno(const PoligonoAristas& c, int32_t i) {
    const VerticeArista& v = c.GetVertices()[i];
    return {v.x, v.y};
}

bool VerticeEnPoligono(const PoligonoAristas& c, const PoligonoSuelo* p) {
    for (int32_t i = 0; i < c.GetNumVertices(); i++)
        if (p->ContienePunto(c.GetVertices()[i].x, c.GetVertices()[i].y)) return true;
    return false;
}

bool PoligonoEnContorno(const PoligonoSuelo* p, const PoligonoAristas& c) {
    for (int32_t k = 0; k < p->numAristas; k++)
        if (c.IsInside(p->aristas[k].v0->x, p->aristas[k].v0->y)) return true;
    return false;
}

float RadioCilindro(VolColision* v) { return static_cast<ColisionCilindro*>(v)->radio; }

// The touch test of a cylinder against a polygon met by a flood.
bool TocaCilindro(const PoligonoSuelo* q, const float pos[3], float r, float maxEscalon, uint8_t& resultado,
                  int32_t borde) {
    const float c[2] = {pos[0], pos[1]};
    bool tocado = TestAristasCirculo(q, c, r, maxEscalon, resultado, borde);
    return tocado || q->ContienePunto(pos[0] + r, pos[1]);
}

// The floor polygons a shape touches, by a flood from inicio over the polygons' neighbours.
// borde, when given, is set once an outer edge (no neighbour) touches the shape.
template <class ToqueArista, class ToquePoligono>
void InundaPoligonos(PoligonoSuelo* inicio, std::vector<PoligonoSuelo*>& lista, uint8_t* borde, ToqueArista tocaArista,
                     ToquePoligono tocaPoligono) {
    size_t primero = lista.size();
    lista.push_back(inicio);
    inicio->sector->NuevaMarcaVisita();
    inicio->marca = inicio->sector->marcaVisita;
    for (size_t i = primero; i < lista.size(); i++) {
        PoligonoSuelo* q = lista[i];
        for (int32_t k = 0; k < q->numAristas; k++) {
            const AristaPoligono* e = &q->aristas[k];
            PoligonoSuelo* n = e->vecino;
            if (!n) {
                if (borde && !*borde && tocaArista(e)) *borde = 1;
                continue;
            }
            if (n->marca == n->sector->marcaVisita) continue;
            n->marca = n->sector->marcaVisita;
            if (tocaPoligono(n)) lista.push_back(n);
        }
    }
}

} // namespace

bool AristaTocaCirculo(const AristaPoligono* e, const float c[2], float r) {
    float vx = e->v0->x - c[0], vy = e->v0->y - c[1];
    float dv2 = vx * vx + vy * vy;
    float l = e->dx * e->dx + e->dy * e->dy;
    // An edge of no length (the product overflows for any other) is a point.
    if (r >= l * FLT_MAX) return r * r > dv2;
    float b = e->dx * vx + e->dy * vy;
    float k = b * b / l + (r * r - dv2);
    if (k > 0) {
        float raiz = std::sqrt(k / l);
        float t0 = -b / l - raiz, t1 = -b / l + raiz;
        if (t1 >= 0 && t0 < 1) return true;
    }
    return dv2 <= r * r;
}

bool AristaBloquea(const AristaPoligono* e, float maxEscalon, int32_t borde) {
    return (e->gemela && e->escalon > maxEscalon) || (borde == 0 && !e->vecino);
}

bool CirculoTocaPoligono(const PoligonoSuelo* p, const float c[2], float r) {
    for (int32_t k = 0; k < p->numAristas; k++)
        if (AristaTocaCirculo(&p->aristas[k], c, r)) return true;
    return p->ContienePunto(c[0] + r, c[1]);
}

bool TestAristasCirculo(const PoligonoSuelo* p, const float c[2], float r, float maxEscalon, uint8_t& resultado,
                        int32_t borde) {
    resultado = 1;
    bool tocado = false;
    for (int32_t k = 0; k < p->numAristas; k++) {
        const AristaPoligono* e = &p->aristas[k];
        if (!AristaTocaCirculo(e, c, r)) continue;
        tocado = true;
        if (AristaBloquea(e, maxEscalon, borde)) {
            resultado = 0;
            break;
        }
    }
    return tocado;
}

bool ContornoTocaPoligono(const PoligonoSuelo* p, const PoligonoAristas& c) {
    if (VerticeEnPoligono(c, p) || PoligonoEnContorno(p, c)) return true;
    int32_t n = c.GetNumVertices();
    for (int32_t i = 0; i < n; i++) {
        Vertice2D a = VerticeContorno(c, i == 0 ? n - 1 : i - 1), b = VerticeContorno(c, i);
        for (int32_t k = 0; k < p->numAristas; k++)
            if (CruzaSegmentos(a, b, *p->aristas[k].v0, *p->aristas[k].v1)) return true;
    }
    return false;
}

bool TestAristasContorno(const PoligonoSuelo* p, const PoligonoAristas& c, float maxEscalon, uint8_t& resultado,
                         int32_t borde) {
    resultado = 1;
    bool tocado = false;
    int32_t n = c.GetNumVertices();
    for (int32_t i = 0; i < n && resultado; i++) {
        Vertice2D a = VerticeContorno(c, i == 0 ? n - 1 : i - 1), b = VerticeContorno(c, i);
        for (int32_t j = 0; j < p->numAristas; j++) {
            // The polygon edge ending at vertex j, from the closing edge on.
            const AristaPoligono* e = &p->aristas[j == 0 ? p->numAristas - 1 : j - 1];
            if (!CruzaSegmentos(a, b, *e->v0, *e->v1)) continue;
            tocado = true;
            if (AristaBloquea(e, maxEscalon, borde)) {
                resultado = 0;
                break;
            }
        }
    }
    return tocado;
}

bool TestContornoPoligono(const PoligonoSuelo* p, const PoligonoAristas& c, float maxEscalon, uint8_t& resultado,
                          int32_t borde) {
    bool tocado = TestAristasContorno(p, c, maxEscalon, resultado, borde);
    if (!tocado && resultado == 1) tocado = VerticeEnPoligono(c, p) || PoligonoEnContorno(p, c);
    return tocado;
}

bool AristaCruzaContorno(const AristaPoligono* e, const PoligonoAristas& c) {
    int32_t n = c.GetNumVertices();
    for (int32_t i = 0; i < n; i++)
        if (CruzaSegmentos(*e->v0, *e->v1, VerticeContorno(c, i == 0 ? n - 1 : i - 1), VerticeContorno(c, i)))
            return true;
    return false;
}

bool VolColision::TestMapa(VolColision* v, const float pos[3], PoligonoSuelo* inicio, uint32_t ang,
                           const FiltroSuelo& filtro, float maxEscalon, int32_t borde) {
    if (!inicio || !v) return false;
    if (v->tipo == kPunto) return filtro(inicio);
    if (v->tipo != kCilindro && v->tipo != kPoligono) return false;
    if (!filtro(inicio)) return false;
    // One list for every call; it grows when a flood reaches more polygons than it holds.
    static std::vector<PoligonoSuelo*> lista;
    if (lista.capacity() < 26) lista.reserve(26);
    lista.clear();
    inicio->sector->NuevaMarcaVisita();
    inicio->marca = inicio->sector->marcaVisita;
    lista.push_back(inicio);
    const PoligonoAristas* contorno = nullptr;
    float r = 0;
    uint8_t resultado = 1;
    if (v->tipo == kCilindro) {
        r = RadioCilindro(v);
        const float c[2] = {pos[0], pos[1]};
        TestAristasCirculo(inicio, c, r, maxEscalon, resultado, borde);
    } else {
        contorno = &static_cast<Poligono*>(v)->GetContornoMundo(pos, ang);
        TestAristasContorno(inicio, *contorno, maxEscalon, resultado, borde);
    }
    bool ok = resultado == 1;
    for (size_t i = 0; i < lista.size() && ok; i++) {
        PoligonoSuelo* q = lista[i];
        for (int32_t k = 0; k < q->numAristas && ok; k++) {
            PoligonoSuelo* n = q->aristas[k].vecino;
            if (!n || n->marca == n->sector->marcaVisita) continue;
            n->marca = n->sector->marcaVisita;
            uint8_t res = 1;
            bool tocado = contorno ? TestContornoPoligono(n, *contorno, maxEscalon, res, borde)
                                   : TocaCilindro(n, pos, r, maxEscalon, res, borde);
            if (!tocado) continue;
            ok = res == 1 && filtro(n);
            if (ok) lista.push_back(n);
        }
    }
    return ok;
}

void VolColision::RecogePoligonos(VolColision* v, const float pos[3], PoligonoSuelo* inicio, uint32_t ang,
                                  std::vector<PoligonoSuelo*>& lista, uint8_t* borde) {
    if (!inicio || !v) return;
    if (v->tipo == kPoligono) {
        Poligono::RecogePoligonos(static_cast<Poligono*>(v)->GetContornoMundo(pos, ang), inicio, lista, nullptr);
        return;
    }
    if (v->tipo != kCilindro) return;
    const float c[2] = {pos[0], pos[1]};
    float r = RadioCilindro(v);
    InundaPoligonos(
        inicio, lista, borde, [&](const AristaPoligono* e) { return AristaTocaCirculo(e, c, r); },
        [&](const PoligonoSuelo* n) { return CirculoTocaPoligono(n, c, r); });
}

void Poligono::RecogePoligonos(const PoligonoAristas& contorno, PoligonoSuelo* inicio,
                               std::vector<PoligonoSuelo*>& lista, uint8_t* borde) {
    if (!inicio) return;
    InundaPoligonos(
        inicio, lista, borde, [&](const AristaPoligono* e) { return AristaCruzaContorno(e, contorno); },
        [&](const PoligonoSuelo* n) { return ContornoTocaPoligono(n, contorno); });
}

bool VolColision::RecogePoligonosLibres(VolColision* v, const float pos[3], PoligonoSuelo* inicio, uint32_t ang,
                                        std::vector<PoligonoSuelo*>& lista) {
    if (!inicio || !v || (v->tipo != kCilindro && v->tipo != kPoligono)) return true;
    const PoligonoAristas* contorno =
        v->tipo == kPoligono ? &static_cast<Poligono*>(v)->GetContornoMundo(pos, ang) : nullptr;
    float r = contorno ? 0 : RadioCilindro(v);
    // 0 untouched, 1 touched and free, -1 touched across a blocking edge.
    auto toca = [&](const PoligonoSuelo* q) {
        uint8_t res = 1;
        bool tocado = contorno ? TestContornoPoligono(q, *contorno, kMaxEscalonLibre, res, 0)
                               : TocaCilindro(q, pos, r, kMaxEscalonLibre, res, 0);
        return !tocado ? 0 : res == 1 ? 1 : -1;
    };
    size_t primero = lista.size();
    bool ok = true;
    int32_t t = toca(inicio);
    if (t < 0) ok = false;
    if (t > 0) lista.push_back(inicio);
    inicio->sector->NuevaMarcaVisita();
    inicio->marca = inicio->sector->marcaVisita;
    for (size_t i = primero; ok && i < lista.size(); i++) {
        PoligonoSuelo* q = lista[i];
        for (int32_t k = 0; ok && k < q->numAristas; k++) {
            PoligonoSuelo* n = q->aristas[k].vecino;
            if (!n || n->marca == n->sector->marcaVisita) continue;
            n->marca = n->sector->marcaVisita;
            t = toca(n);
            if (t < 0) ok = false;
            if (t > 0) lista.push_back(n);
        }
    }
    if (!ok) lista.clear();
    return ok;
}

bool VolColision::FindAristaCercana(VolColision* v, const float pos[3], PoligonoSuelo* inicio,
                                    const FiltroSuelo& filtro, AristaPoligono** arista, float umbralEscalon) {
    if (arista) *arista = nullptr;
    if (!inicio || !v || v->tipo != kCilindro) return false;
    const float c[2] = {pos[0], pos[1]};
    float r = RadioCilindro(v);
    std::vector<PoligonoSuelo*> lista;
    lista.reserve(10);
    RecogePoligonos(v, pos, inicio, 0, lista, nullptr);
    float mejor = 100000000.0f;
    AristaPoligono* elegida = nullptr;
    for (PoligonoSuelo* q : lista) {
        bool fq = filtro(q);
        int32_t marca = q->sector->marcaAristas;
        for (int32_t k = 0; k < q->numAristas; k++) {
            AristaPoligono* e = &q->aristas[k];
            if (e->marca == marca) continue;
            bool fn = e->vecino && filtro(e->vecino);
            bool unoSolo = fq != fn;
            if (!unoSolo && !(e->escalon >= umbralEscalon)) continue;
            e->marca = marca;
            if (!AristaTocaCirculo(e, c, r)) continue;
            bool masBajo = e->vecino && e->vecino->cz < q->cz;
            if (!unoSolo && !masBajo) continue;
            float ux = c[0] - e->v0->x, uy = c[1] - e->v0->y;
            float u = ux * e->dx + uy * e->dy;
            float l = e->dx * e->dx + e->dy * e->dy;
            float d = 0;
            if (u < 0 || l == 0) {
                d = std::sqrt(ux * ux + uy * uy);
            } else if (u > l) {
                d = std::hypot(c[0] - e->v1->x, c[1] - e->v1->y);
            } else {
                d = std::fabs(ux * e->dy - uy * e->dx) / std::sqrt(l);
            }
            if (d < mejor) mejor = d, elegida = e;
        }
    }
    if (arista) *arista = elegida;
    return elegida != nullptr;
}

bool Poligono::Empuja(float desplazamiento[2], const float p[3], PoligonoSuelo* poligonoP, float a, Poligono* v,
                      const float pos[3], uint32_t ang, float b, int32_t tipo, const CapacidadesMovimiento* capacidades,
                      PoligonoSuelo** salida) {
    *salida = nullptr;
    desplazamiento[0] = desplazamiento[1] = 0;
    if (!poligonoP || !v) return false;
    Sector* s = poligonoP->sector;
    float d[2] = {0, 0};
    VectorSeparacion(d, p, a, v, pos, ang, b);
    const float t[3] = {p[0] + d[0], p[1] + d[1], p[2]};
    PoligonoSuelo* q = s->FindPoligonoDesde(p, t, poligonoP);
    if (q && PoligonoSuelo::AdmiteTipoMovimiento(tipo, q, capacidades)) {
        desplazamiento[0] = d[0], desplazamiento[1] = d[1];
        *salida = q;
        return true;
    }
    const PoligonoAristas& contorno = v->GetContornoMundo(pos, ang);
    int32_t n = contorno.GetNumVertices();
    constexpr double kPi = 3.14159265358979323846;
    constexpr uint32_t kPaso = uint32_t(4294967296.0 / 180); // 2 degrees
    double base = std::atan2(double(d[1]), double(d[0]));
    for (int32_t intento = 0; intento < 181; intento++) {
        // 0, +2, -2, +4, -4... degrees from the separation.
        int32_t k = (intento + 1) / 2 * (intento % 2 ? 1 : -1);
        double giro = base + double(int64_t(k) * int64_t(kPaso)) * 2 * kPi / 4294967296.0;
        float rx = float(std::cos(giro)), ry = float(std::sin(giro));
        bool hay = false;
        float hx = 0, hy = 0;
        for (int32_t i = 0; i < n; i++) {
            Vertice2D e0 = VerticeContorno(contorno, i == 0 ? n - 1 : i - 1), e1 = VerticeContorno(contorno, i);
            float ex = e1.x - e0.x, ey = e1.y - e0.y;
            float den = rx * ey - ry * ex;
            if (den == 0) continue;
            float ox = e0.x - p[0], oy = e0.y - p[1];
            float tr = (ox * ey - oy * ex) / den; // along the ray
            float te = (ox * ry - oy * rx) / den; // along the edge
            if (te < 0 || te >= 1 || tr < 0) continue;
            hay = true;
            hx = p[0] + tr * rx, hy = p[1] + tr * ry;
        }
        if (!hay) continue;
        float fx = hx - p[0], fy = hy - p[1];
        float l = std::sqrt(fx * fx + fy * fy);
        if (!(l > 0)) continue;
        const float destino[3] = {hx + b * fx / l, hy + b * fy / l, p[2]};
        q = s->FindPoligonoDesde(p, destino, poligonoP);
        if (!q || q->FindOcupanteEnPunto(destino[0], destino[1]).IsValido()) continue;
        if (!PoligonoSuelo::AdmiteTipoMovimiento(tipo, q, capacidades)) continue;
        desplazamiento[0] = destino[0] - p[0], desplazamiento[1] = destino[1] - p[1];
        *salida = q;
        return true;
    }
    return false;
}

bool Poligono::EmpujaSiPoligono(float desplazamiento[2], const float p[3], PoligonoSuelo* poligonoP, float a,
                                VolColision* v, const float pos[3], uint32_t ang, float b, int32_t tipo,
                                const CapacidadesMovimiento* capacidades, PoligonoSuelo** salida) {
    if (!v || v->tipo != kPoligono) return false;
    return Empuja(desplazamiento, p, poligonoP, a, static_cast<Poligono*>(v), pos, ang, b, tipo, capacidades, salida);
}

bool VolColision::BarreCilindro(VolColision* v, const float pos[3], PoligonoSuelo* inicio, const FiltroSuelo& filtro,
                                AristaPoligono** arista, float limite) {
    if (arista) *arista = nullptr;
    if (!inicio || !inicio->sector) return false;
    inicio->sector->NuevaMarcaAristas();
    return FindAristaCercana(v, pos, inicio, filtro, arista, limite);
}
