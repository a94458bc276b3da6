// The vision area clipper.
#include "Juego/ObjetosMundo/RecortadorPoligonos.h"

#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Sentidos/Vista.h"
#include "utils/Poligono2D.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kNinguna = -1;
// The widest half opening the cone is drawn with (an all-round vision is drawn as this fan).
constexpr double kSemiAmplitudMax = 80.0 * kPi / 180.0;

double Radianes(uint32_t a) { return double(int32_t(a)) * kPi / 2147483648.0; }

// The crossing of the edge p-q with the half-plane's line; the parameter stays at the edge's start
// when the two are parallel.
void Cruce(const float p[3], const float q[3], const SemiplanoVista& s, float out[3]) {
    const float num = (s.a[0] - p[0]) * s.normal[0] + (s.a[1] - p[1]) * s.normal[1];
    const float den = (q[0] - p[0]) * s.normal[0] + (q[1] - p[1]) * s.normal[1];
    float t = 0.0f;
    if (std::fabs(den) * std::numeric_limits<float>::max() > std::fabs(num)) t = num / den;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    for (int k = 0; k < 3; ++k) out[k] = p[k] + t * (q[k] - p[k]);
}

void Anade(PiezaVista& d, const float p[3]) {
    if (d.n >= PiezaVista::kMaxPuntos) return;
    for (int k = 0; k < 3; ++k) d.p[d.n][k] = p[k];
    ++d.n;
}

} // namespace

SemiplanoVista SemiplanoVista::De(const float a[2], const float b[2]) {
    SemiplanoVista s;
    s.a[0] = a[0], s.a[1] = a[1];
    s.normal[0] = -(b[1] - a[1]);
    s.normal[1] = b[0] - a[0];
    return s;
}

void CortaPiezaVista(const PiezaVista& pieza, const SemiplanoVista& s, PiezaVista* dentro, PiezaVista* fuera) {
    PiezaVista in, out;
    in.banda = out.banda = pieza.banda;
    in.suelo = out.suelo = pieza.suelo;
    if (pieza.n >= 3) {
        for (int32_t i = 0; i < pieza.n; ++i) {
            const float* p = pieza.p[i];
            const float* q = pieza.p[(i + 1) % pieza.n];
            const bool pf = s.Fuera(p), qf = s.Fuera(q);
            Anade(pf ? out : in, p);
            if (pf != qf) {
                float c[3];
                Cruce(p, q, s, c);
                Anade(in, c);
                Anade(out, c);
            }
        }
    }
    if (in.n < 3) in.n = 0;
    if (out.n < 3) out.n = 0;
    if (dentro) *dentro = in;
    if (fuera) *fuera = out;
}

int RecortadorPoligonos::SetVista(Vista* v) {
    Libera();
    if (!v || v->tipo != 1) return 1;
    vista = v;
    salidas.reserve(100);
    valido = 1;
    return 0;
}

void RecortadorPoligonos::Libera() {
    salidas.clear();
    vista = nullptr;
    sector = nullptr;
    modoCache = 87;
    valido = 0;
}

int RecortadorPoligonos::Recorta() {
    if (!valido || !vista || !vista->IsActiva()) return 0;
    OrigenVista o;
    vista->GetOrigen(o);
    if (o.poligono) vista->CalculaConoActual();
    uint32_t direccion = 0, amplitud = 0;
    vista->GetDireccion(direccion);
    vista->GetAmplitud(amplitud);
    const uint32_t rumbo = direccion + o.angulo;
    const uint32_t semi = amplitud / 2;
    const int32_t modo = vista->GetModo();
    const float alcance = vista->GetAlcanceEfectivo();
    if (o.pos[0] == ojoCache[0] && o.pos[1] == ojoCache[1] && o.pos[2] == ojoCache[2] && rumbo == rumboCache &&
        semi == semiAmplitudCache && modo == modoCache && alcance == alcanceCache && !vista->cambiada)
        return 1;
    if (!o.poligono) return 0;
    vista->cambiada = 0;
    for (int k = 0; k < 3; ++k) ojoCache[k] = o.pos[k];
    rumboCache = rumbo, semiAmplitudCache = semi, modoCache = modo, alcanceCache = alcance;
    sector = o.poligono->GetSector();
    salidas.clear();
    ++calculos;
    if (modo != 3 && alcance > 0.0f) Calcula(o.pos, o.poligono, rumbo, semi, alcance);
    return 1;
}

void RecortadorPoligonos::Calcula(const float ojo[3], PoligonoSuelo* suelo, uint32_t rumbo, uint32_t semiAmplitud,
                                  float alcance) {
    if (!sector || (suelo->flags & PoligonoSuelo::kOclusor)) return;
    const double h = Radianes(rumbo);
    double a = std::fabs(Radianes(semiAmplitud));
    if (vista->GetModo() == 2 || a > kSemiAmplitudMax) a = kSemiAmplitudMax;
    const double lado = alcance / std::cos(a);
    const float apice[2] = {ojo[0], ojo[1]};
    const float izq[2] = {float(ojo[0] + lado * std::cos(h + a)), float(ojo[1] + lado * std::sin(h + a))};
    const float der[2] = {float(ojo[0] + lado * std::cos(h - a)), float(ojo[1] + lado * std::sin(h - a))};
    const SemiplanoVista cono[3] = {SemiplanoVista::De(izq, der), SemiplanoVista::De(apice, izq),
                                    SemiplanoVista::De(der, apice)};
    const float alto[3] = {ojo[0], ojo[1], ojo[2] + 50.0f};
    for (int32_t i = 0; i < sector->GetNumPoligonos1(); ++i) {
        PoligonoSuelo* pol = sector->GetPoligono(i);
        if (!pol || pol->numAristas < 3 || (pol->flags & (PoligonoSuelo::kOclusor | PoligonoSuelo::kNoVistas)))
            continue;
        PiezaVista pieza;
        pieza.suelo = pol;
        for (int32_t k = 0; k < pol->GetNumAristas() && k < PiezaVista::kMaxPuntos; ++k) {
            const Vertice2D& v = pol->GetVertice(k);
            const float p[3] = {v.x, v.y, pol->GetAlturaEn(v.x, v.y)};
            Anade(pieza, p);
        }
        for (const SemiplanoVista& s : cono) CortaPiezaVista(pieza, s, &pieza, nullptr);
        if (pieza.n < 3) continue;
        // Seen when the sight line reaches its centre, or one of its corners, raised to eye level.
        bool visto = false;
        if (pol != suelo) {
            const float c[3] = {pol->cx, pol->cy, pol->GetAlturaEn(pol->cx, pol->cy) + 50.0f};
            visto = sector->TestTrayectoria(alto, c);
            for (int32_t k = 0; !visto && k < pol->GetNumAristas(); ++k) {
                const Vertice2D& v = pol->GetVertice(k);
                float x = v.x, y = v.y;
                pol->AcercaPuntoAlCentro(x, y);
                const float q[3] = {x, y, pol->GetAlturaEn(x, y) + 50.0f};
                visto = sector->TestTrayectoria(alto, q);
            }
            if (!visto) continue;
        }
        salidas.push_back(pieza);
    }
    // Neither band flag: within half the reach near, up to the reach far.
    CortaArco(apice, h, a, alcance, 2, 0, kNinguna);
    CortaArco(apice, h, a, alcance / 2.0f, 0, 2, 1);
}

void RecortadorPoligonos::CortaArco(const float ojo[2], double h, double a, float radio, int32_t desde, int32_t en,
                                    int32_t fuera) {
    float arco[5][2];
    for (int i = 0; i < 5; ++i) {
        const double t = h + a - 2.0 * a * i / 4.0;
        arco[i][0] = float(ojo[0] + radio * std::cos(t));
        arco[i][1] = float(ojo[1] + radio * std::sin(t));
    }
    const size_t n = salidas.size();
    std::vector<PiezaVista> nuevas;
    for (size_t i = 0; i < n; ++i) {
        PiezaVista& pieza = salidas[i];
        if (pieza.banda != desde && pieza.banda != en) continue;
        for (int c = 0; c < 4 && pieza.n >= 3; ++c) {
            PiezaVista fueraArco;
            CortaPiezaVista(pieza, SemiplanoVista::De(arco[c], arco[c + 1]), &pieza, &fueraArco);
            if (fueraArco.n >= 3 && fuera != kNinguna) {
                fueraArco.banda = fuera;
                nuevas.push_back(fueraArco);
            }
        }
        pieza.banda = en;
    }
    salidas.insert(salidas.end(), nuevas.begin(), nuevas.end());
    std::erase_if(salidas, [](const PiezaVista& p) { return p.n < 3; });
}
