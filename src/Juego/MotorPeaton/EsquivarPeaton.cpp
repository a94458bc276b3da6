// Walking round other characters: the one standing at the target, the one in the way (a detour
// point beside its body circle) and the periodic re-check of the way.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/ParametrosGlobales.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

constexpr double kRadEsquiva = 2 * 3.14159265358979323846 / 4294967296.0;
constexpr uint32_t kEsquiva45 = 0x20000000;
constexpr uint32_t kEsquiva30 = 357913941;
// The body circle of an entity without a pedestrian motor, and of the static lists' entries.
constexpr float kRadioEsquivaSinMotor = 12.0f;
// A motorless entity counts this high.
constexpr float kAltoEsquivaSinMotor = 50.0f;
constexpr int32_t kRevisionConDesvio = 4;
// A detour point on the polygon's edge is kept this far inside.
constexpr float kDesvioDentro = 0.95f;
// Along a leg: the grown circle's factor and the two crossings tried on the end edge.
constexpr float kCrecimientoTramo = 1.15f;
constexpr float kExtremosTramo[2] = {0.05f, 0.95f};
// A crossing is placed this far into the end polygon.
constexpr float kCruceDentro = 0.2f;

// The entity's body circle: centre (x, y) and radius.
void CirculoCuerpoEsquiva(const Bicho* b, float c[2], float* r) {
    const auto* m = dynamic_cast<const MotorPeaton*>(b->motor);
    const float d = m ? m->desplazamientoCuerpo : 0.0f;
    const double a = double(b->angulo) * kRadEsquiva;
    c[0] = b->pos[0] + d * float(std::cos(a));
    c[1] = b->pos[1] + d * float(std::sin(a));
    *r = m ? m->radioCuerpo : kRadioEsquivaSinMotor;
}

// The candidates' lists of the detour searches, kept between calls so that a tick allocates nothing.
struct CandidatosEsquivaListas {
    std::vector<Bicho*> bichos;
    std::vector<uint8_t> fijos;
};

CandidatosEsquivaListas& ListasEsquiva() {
    thread_local CandidatosEsquivaListas listas;
    return listas;
}

} // namespace

bool MotorPeaton::EsquivaActiva() const {
    return esquivarPersonajes && g_ParametrosGlobales && g_ParametrosGlobales->esquivarPeatones && dueno &&
           dueno->volumen && dueno->poligono;
}

void MotorPeaton::CandidatosEsquiva(const float* a, const float* b, std::vector<Bicho*>& lista,
                                    std::vector<uint8_t>& fijos) const {
    lista.clear();
    fijos.clear();
    Sector* s = andar::SectorDueno(dueno);
    if (!s || !s->rejillasBichos[0].IsConstruida()) return;
    const RejillaBichos& r = s->rejillasBichos[0];
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    r.GetCeldaAcotada(std::min(a[0], b[0]), std::min(a[1], b[1]), c0, f0);
    r.GetCeldaAcotada(std::max(a[0], b[0]), std::max(a[1], b[1]), c1, f1);
    // Kept in name order: a cell's list keeps the order its characters came in, which a loaded game
    // does not share, and the first or nearest found decides the detour.
    auto anota = [&](Bicho* e, bool fijo) {
        if (!e || std::find(lista.begin(), lista.end(), e) != lista.end()) return;
        const auto donde = std::upper_bound(lista.begin(), lista.end(), e, [](const Bicho* x, const Bicho* y) {
            return std::strcmp(x->GetNombreToken(), y->GetNombreToken()) < 0;
        });
        fijos.insert(fijos.begin() + (donde - lista.begin()), fijo ? 1 : 0);
        lista.insert(donde, e);
    };
    // One cell of margin each way.
    for (int32_t fila = std::min(f0, f1) - 1; fila <= std::max(f0, f1) + 1; fila++)
        for (int32_t col = std::min(c0, c1) - 1; col <= std::max(c0, c1) + 1; col++) {
            const CeldaBichos* c = r.GetCeldaEn(col, fila);
            if (!c) continue;
            r.RecorreBichos(*c, [&](Bicho* e) { anota(e, false); });
            if (c->obstaculos)
                for (int32_t i = 0; i < c->obstaculos->num; i++) anota(c->obstaculos->entradas[size_t(i)], true);
        }
}

bool MotorPeaton::EsObstaculoEsquiva(Bicho* b, const Bicho* excluido, const float* alturas) {
    if (!dueno || !b || b == dueno || b == excluido || !b->volumen || !dueno->volumen) return false;
    const auto* suyo = dynamic_cast<const MotorPeaton*>(b->motor);
    const float bajo = alturas ? alturas[0] : dueno->pos[2], alto = dueno->volumen->altura, base = b->pos[2];
    const float tope = alturas ? alturas[1] : dueno->pos[2];
    const bool enMarcha = suyo && suyo->estado == ESTADO_EN_CURSO;
    const bool solapa = enMarcha
                            ? (base - alto < tope && base + b->volumen->altura > bajo) || b->poligono == dueno->poligono
                            : base - alto < tope && base + kAltoEsquivaSinMotor > bajo;
    if (!solapa) return false;
    bool pasa = false;
    if (corriendo && suyo && !suyo->corriendo) {
        // A runner overtakes a moving walker, and one off its course that faces its way.
        const uint32_t rumbo = RumboDe(b->pos[0] - dueno->pos[0], b->pos[1] - dueno->pos[1]);
        pasa = enMarcha ||
               (DifAngulo(rumbo, anguloDestino) > kEsquiva45 && DifAngulo(b->angulo, anguloDestino) <= kEsquiva30);
    }
    if (!pasa) return true;
    // Passed over but close: the one ahead for the queue slow-down.
    float c[2], r = 0, propio[2], rp = 0;
    CirculoCuerpoEsquiva(b, c, &r);
    CirculoCuerpoEsquiva(dueno, propio, &rp);
    const float dx = c[0] - propio[0], dy = c[1] - propio[1];
    if (dx * dx + dy * dy < (radioCuerpo + rp) * (radioCuerpo + rp)) bichoDelante = b;
    return false;
}

void MotorPeaton::EsquivaEnDestino() {
    personajeEnDestino() = nullptr;
    if (!EsquivaActiva() || puntosCamino.empty()) return;
    const PosMundo& q = puntosCamino.front();
    const float punto[3] = {q.x, q.y, q.z};
    // The owner's body circle placed at the point, facing along the way there.
    const uint32_t rumbo = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
    const double a = double(rumbo) * kRadEsquiva;
    const float centro[2] = {punto[0] + desplazamientoCuerpo * float(std::cos(a)),
                             punto[1] + desplazamientoCuerpo * float(std::sin(a))};
    auto& [lista, fijos] = ListasEsquiva();
    CandidatosEsquiva(punto, punto, lista, fijos);
    for (size_t i = 0; i < lista.size(); i++) {
        Bicho* b = lista[i];
        if (!EsObstaculoEsquiva(b, nullptr)) continue;
        float c[2], r = 0;
        CirculoCuerpoEsquiva(b, c, &r);
        if (fijos[i]) r = kRadioEsquivaSinMotor;
        const float dx = c[0] - centro[0], dy = c[1] - centro[1];
        if (!(dx * dx + dy * dy < (r + radioCuerpo) * (r + radioCuerpo))) continue;
        personajeEnDestino() = b;
        auto* suyo = dynamic_cast<MotorPeaton*>(b->motor);
        if (suyo && suyo->estado != ESTADO_EN_CURSO) suyo->reaccionHecha = 1;
        return;
    }
}

bool MotorPeaton::EsquivaEnCamino() {
    if (!EsquivaActiva() || puntosCamino.empty()) return false;
    const float* o = dueno->pos;
    const PosMundo& q = puntosCamino.front();
    const float fin[3] = {q.x, q.y, q.z};
    const float d[2] = {fin[0] - o[0], fin[1] - o[1]};
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (!(largo > 0)) return false;
    const float u[2] = {d[0] / largo, d[1] / largo};
    auto& [lista, fijos] = ListasEsquiva();
    CandidatosEsquiva(o, fin, lista, fijos);
    Bicho* mejor = nullptr;
    float mejorCorte = largo - radioCuerpo / 16, mejorC[2] = {}, mejorR = 0;
    for (Bicho* b : lista) {
        if (!EsObstaculoEsquiva(b, personajeEnDestino())) continue;
        float c[2], r = 0;
        CirculoCuerpoEsquiva(b, c, &r);
        // One whose body would overlap the walker's on the walk's last point cannot be gone round:
        // the way there ends at him (a walk to a point notes him at the start, a leg walk does not).
        const PosMundo& meta = puntosCamino.back();
        const float m[2] = {meta.x - c[0], meta.y - c[1]};
        if (m[0] * m[0] + m[1] * m[1] < (r + radioCuerpo) * (r + radioCuerpo)) continue;
        r += radioCuerpo + 1;
        // Where the way meets the grown circle: a circle behind the owner is not in the way.
        const float w[2] = {c[0] - o[0], c[1] - o[1]};
        const float proy = w[0] * u[0] + w[1] * u[1];
        const float lado2 = w[0] * w[0] + w[1] * w[1] - proy * proy;
        if (!(proy > 0) || !(lado2 < r * r)) continue;
        const float corte = std::max(0.0f, proy - std::sqrt(r * r - lado2));
        if (!(corte < mejorCorte)) continue;
        mejor = b, mejorCorte = corte, mejorR = r;
        mejorC[0] = c[0], mejorC[1] = c[1];
    }
    personajeEnCamino() = mejor;
    if (!mejor) return false;
    // Beside the circle on the side away from its centre.
    const float w[2] = {mejorC[0] - o[0], mejorC[1] - o[1]};
    const bool centroIzquierda = u[0] * w[1] - u[1] * w[0] > 0;
    const float n[2] = {centroIzquierda ? u[1] : -u[1], centroIzquierda ? -u[0] : u[0]};
    float p[2] = {mejorC[0] + n[0] * mejorR, mejorC[1] + n[1] * mejorR};
    PoligonoSuelo* pol = dueno->poligono;
    if (!pol->ContienePunto(p[0], p[1])) {
        const float v[2] = {p[0] - o[0], p[1] - o[1]};
        float t = pol->FindAristaSalida(o[0], o[1], v[0], v[1], nullptr);
        t = t == kSinCorte ? 0.0f : std::clamp(t, 0.0f, 1.0f) * kDesvioDentro;
        p[0] = o[0] + t * v[0], p[1] = o[1] + t * v[1];
    }
    PosMundo desvio;
    desvio.x = p[0], desvio.y = p[1], desvio.z = pol->GetAlturaEn(p[0], p[1]);
    puntosCamino.insert(puntosCamino.begin(), desvio);
    puntoDestino[0] = desvio.x, puntoDestino[1] = desvio.y, puntoDestino[2] = desvio.z;
    if (auto* suyo = dynamic_cast<MotorPeaton*>(mejor->motor)) suyo->reaccionHecha = 1;
    return true;
}

bool MotorPeaton::EsquivaEnTramo() {
    if (!EsquivaActiva() || puntosCamino.empty() || !tramo || !aristaTramo || !aristaTramo->v0 || !aristaTramo->v1)
        return false;
    const AristaPoligono& e = *aristaTramo;
    const float a[3] = {e.v0->x, e.v0->y, e.h0}, z[3] = {e.v1->x, e.v1->y, e.h1};
    const float alturas[2] = {std::min(e.h0, e.h1), std::max(e.h0, e.h1)};
    const float* o = dueno->pos;
    const PosMundo& q = puntosCamino.back();
    const float fin[3] = {q.x, q.y, q.z};
    const float d[2] = {fin[0] - o[0], fin[1] - o[1]};
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    if (!(largo > 0)) return false;
    const float u[2] = {d[0] / largo, d[1] / largo};
    // The cells round the way and round the edge.
    const float caja[2][3] = {{std::min({o[0], a[0], z[0]}), std::min({o[1], a[1], z[1]}), 0},
                              {std::max({o[0], a[0], z[0]}), std::max({o[1], a[1], z[1]}), 0}};
    auto& [lista, fijos] = ListasEsquiva();
    CandidatosEsquiva(caja[0], caja[1], lista, fijos);
    Bicho* mejor = nullptr;
    float mejorCorte = largo - radioCuerpo / 16, mejorC[2] = {}, mejorR = 0;
    for (Bicho* b : lista) {
        if (!EsObstaculoEsquiva(b, personajeEnDestino(), alturas)) continue;
        float c[2], r = 0;
        CirculoCuerpoEsquiva(b, c, &r);
        r = (r + radioCuerpo + 1) * kCrecimientoTramo;
        const float w[2] = {c[0] - o[0], c[1] - o[1]};
        const float proy = w[0] * u[0] + w[1] * u[1];
        const float lado2 = w[0] * w[0] + w[1] * w[1] - proy * proy;
        if (!(proy > 0) || !(lado2 < r * r)) continue;
        const float corte = std::max(0.0f, proy - std::sqrt(r * r - lado2));
        if (!(corte < mejorCorte)) continue;
        mejor = b, mejorCorte = corte, mejorR = r;
        mejorC[0] = c[0], mejorC[1] = c[1];
    }
    personajeEnCamino() = mejor;
    if (!mejor) return false;
    // The two ends of the edge, the nearer to the owner first; the first clear of the circle.
    float extremos[2][2];
    for (int i = 0; i < 2; i++) {
        const float t = kExtremosTramo[i];
        extremos[i][0] = a[0] + t * (z[0] - a[0]);
        extremos[i][1] = a[1] + t * (z[1] - a[1]);
    }
    auto dist2 = [](const float* p, const float* r) {
        const float x = p[0] - r[0], y = p[1] - r[1];
        return x * x + y * y;
    };
    const int primero = dist2(extremos[1], o) < dist2(extremos[0], o) ? 1 : 0;
    for (int k = 0; k < 2; k++) {
        const float* x = extremos[k == 0 ? primero : 1 - primero];
        if (dist2(x, mejorC) < mejorR * mejorR) continue;
        // Just inside the end polygon, toward its centre.
        float p[2] = {x[0], x[1]};
        const float h[2] = {tramo->cx - p[0], tramo->cy - p[1]};
        const float l = std::sqrt(h[0] * h[0] + h[1] * h[1]);
        if (l > kCruceDentro) p[0] += kCruceDentro * h[0] / l, p[1] += kCruceDentro * h[1] / l;
        PosMundo cruce;
        cruce.x = p[0], cruce.y = p[1], cruce.z = tramo->GetAlturaEn(p[0], p[1]);
        puntosCamino.back() = cruce;
        const PosMundo& f = puntosCamino.front();
        puntoDestino[0] = f.x, puntoDestino[1] = f.y, puntoDestino[2] = f.z;
        if (auto* suyo = dynamic_cast<MotorPeaton*>(mejor->motor)) suyo->reaccionHecha = 1;
        return true;
    }
    return false;
}

void MotorPeaton::RevisaEsquiva() {
    if (!EsquivaActiva()) return;
    if (--cuentaRevision > 0) {
        if (auto* suyo = personajeEnCamino() ? dynamic_cast<MotorPeaton*>(personajeEnCamino()->motor) : nullptr)
            suyo->reaccionHecha = 1;
        return;
    }
    // The last detour point goes; the way is measured again.
    if (puntosCamino.size() > 1) {
        puntosCamino.erase(puntosCamino.end() - 2);
        const PosMundo& p = puntosCamino.front();
        puntoDestino[0] = p.x, puntoDestino[1] = p.y, puntoDestino[2] = p.z;
    }
    const bool desvio = aristaTramo ? EsquivaEnTramo() : EsquivaEnCamino();
    cuentaRevision = desvio ? kRevisionConDesvio : 1;
}

bool MotorPeaton::RodeaAvance(const Ocupante& o, const float* desde, const float* d, int32_t entrada, int32_t salida,
                              RodeoContorno& r, float* esquina) {
    auto* v = static_cast<Poligono*>(o.GetVolumen());
    float pos[3];
    o.GetPosicion(pos);
    const int32_t n = v->GetContornoMundo(pos, o.GetAngulo()).GetNumVertices();
    if (n <= 0) return false;
    if (r.obstaculo.IsValido() && r.obstaculo == o) {
        // Met again: one corner further the way it goes round, until the exit corner is passed.
        if (r.vertice == r.verticeSalida) return false;
        r.vertice = r.sentido ? (r.vertice + 1) % n : (r.vertice + n - 1) % n;
        return Poligono::EsquinaContorno(dueno->poligono, v, pos, o.GetAngulo(), esquina, r.vertice, false);
    }
    if (entrada < 0 || salida < 0) return false;
    RangoContorno rango{entrada, salida, -1};
    if (!Poligono::RodeaContorno(dueno->poligono, v, pos, o.GetAngulo(), desde, d, esquina, rango)) return false;
    r.obstaculo.Copia(o);
    r.sentido = rango.sentido;
    r.vertice = r.sentido ? (entrada + 1) % n : entrada % n;
    r.verticeSalida = r.sentido ? salida % n : (salida + 1) % n;
    return true;
}

namespace {

constexpr int32_t kPasadasDesvio = MotorPeaton::kMaxDesvios;
// A detour point stands this far outside the obstacle's circle beyond the owner's own radius.
constexpr float kHolguraDesvio = 1.0f;

} // namespace

void MotorPeaton::PlanificaAvance() {
    if (!dueno || !dueno->poligono || puntosAvance.empty()) return;
    const PosMundo objetivo = puntosAvance.back();
    const float fin[2] = {objetivo.x, objetivo.y};
    const float radioPropio = dueno->volumen ? dueno->volumen->GetRadio() : 0.0f;
    std::array<PosMundo, kPasadasDesvio> desvios;
    size_t numDesvios = 0;
    Ocupante guardado;
    float desde[2] = {dueno->pos[0], dueno->pos[1]};
    bool dentro = false;
    RodeoContorno contorno;
    for (int32_t pasada = 0; pasada < kPasadasDesvio && !dentro; pasada++) {
        const float d[2] = {fin[0] - desde[0], fin[1] - desde[1]};
        if (!(d[0] * d[0] + d[1] * d[1] > 0)) break;
        // The nearest obstacle the straight line enters and leaves.
        float mejor = 2.0f, centro[2] = {}, radio = 0;
        const Ocupante* elegido = nullptr;
        int32_t aristaEntrada = -1, aristaSalida = -1;
        for (const Ocupante& o : dueno->poligono->ocupantes) {
            // Nor is the owner's own towed load walked round.
            if (o.GetBicho() && (o.GetBicho() == dueno || o.GetBicho()->remolcador == dueno)) continue;
            VolColision* v = o.GetVolumen();
            if (!v) continue;
            float pos[3];
            o.GetPosicion(pos);
            float t[2] = {-1, -1};
            DetalleCorteRayo detalle;
            const int32_t cortes = VolColision::IntersectaRayo(desde, d, v, pos, o.GetAngulo(), t, &detalle);
            if (cortes == 1 || cortes == 3) {
                dentro = true;
                break;
            }
            if (cortes != 2 || (v->GetTipo() != VolColision::kCilindro && v->GetTipo() != VolColision::kPoligono))
                continue;
            const int32_t primero = t[0] <= t[1] ? 0 : 1;
            const float entrada = t[primero];
            if (!(entrada < mejor)) continue;
            mejor = entrada, elegido = &o, radio = v->GetRadio();
            centro[0] = pos[0], centro[1] = pos[1];
            aristaEntrada = detalle.arista[primero], aristaSalida = detalle.arista[1 - primero];
        }
        if (dentro || !elegido) break;
        if (elegido->GetVolumen()->GetTipo() == VolColision::kPoligono) {
            float esquina[2];
            if (!RodeaAvance(*elegido, desde, d, aristaEntrada, aristaSalida, contorno, esquina)) break;
            PosMundo p;
            p.x = esquina[0], p.y = esquina[1];
            p.z = dueno->poligono->GetAlturaEn(p.x, p.y);
            desvios[numDesvios++] = p;
            guardado.Copia(*elegido);
            desde[0] = p.x, desde[1] = p.y;
            continue;
        }
        // Round the circle on the side away from its centre, at the nearest approach.
        const float l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        const float u[2] = {d[0] / l, d[1] / l};
        const float w[2] = {centro[0] - desde[0], centro[1] - desde[1]};
        const bool izquierda = u[0] * w[1] - u[1] * w[0] > 0;
        const float n[2] = {izquierda ? u[1] : -u[1], izquierda ? -u[0] : u[0]};
        const float r = radio + radioPropio + kHolguraDesvio;
        PosMundo p;
        p.x = centro[0] + n[0] * r, p.y = centro[1] + n[1] * r;
        if (!dueno->poligono->ContienePunto(p.x, p.y)) break;
        p.z = dueno->poligono->GetAlturaEn(p.x, p.y);
        desvios[numDesvios++] = p;
        guardado.Copia(*elegido);
        desde[0] = p.x, desde[1] = p.y;
    }
    // From inside an obstacle, or with nothing to go round, the target alone.
    puntosAvance.clear();
    puntosAvance.reserve(kPasadasDesvio + 1);
    obstaculoDesvio = Ocupante{};
    if (!dentro && numDesvios > 0) {
        puntosAvance.assign(desvios.begin(), desvios.begin() + std::ptrdiff_t(numDesvios));
        obstaculoDesvio = guardado;
    }
    puntosAvance.push_back(objetivo);
    const PosMundo& q = puntosAvance.front();
    puntoDestino[0] = q.x, puntoDestino[1] = q.y, puntoDestino[2] = q.z;
}
