// The vision area clipper.
#include "Juego/ObjetosMundo/RecortadorPoligonos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Sentidos/VistaTriangular.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// Works out which pieces of floor an eye sees and leaves them in salidas. SetVista must attach a
// view first; Recorta then compares it with the cached values and calls Calcula only on a change.
// Calcula builds the cone, Recoge gathers polygons and shadows by walking across edges, and the
// pieces are cut by cone, shadows, distance bands, window and trapezoid, in that order. False from
// an inner step means an array could not grow, and it travels up to Recorta, which empties the
// result.
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kNinguna = -1;
// A cone needs a half opening below a right angle; wider visions are drawn at this one.
constexpr double kSemiAmplitudMax = 89.0 * kPi / 180.0;
// Height differences above this make a ledge.
constexpr float kEscalon = 25.0f;
// Sight tests and ledge planes run this far above the floor (and below the eye).
constexpr float kAlturaVista = 50.0f;
// Points closer than this in x and y are one for a piece's count.
constexpr float kSeparacion = 1.5f;
// Size of the stack array in SombraObstaculo; an outline with more edges casts no shadow.
constexpr int32_t kMaxAristasObstaculo = 63;

// A full turn is 2^32, and the signed cast maps the upper half to negative angles: 0x40000000
// gives pi/2 and 0xC0000000 gives -pi/2.
double Radianes(uint32_t a) { return double(int32_t(a)) * kPi / 2147483648.0; }

// Positive when c lies to the left of the line from a to b, negative to the right, 0 on it. The
// size is the distance of c from the line times the length of a-b.
float Cruz(const float a[2], const float b[2], const float c[2]) {
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
}

void Anade(PiezaVista& d, const float p[3]) {
    if (d.n >= PiezaVista::kMaxPuntos) return;
    for (int k = 0; k < 3; ++k) d.p[d.n][k] = p[k];
    ++d.n;
}

// The crossing of the edge p-q with the half-plane's line; the parameter stays at the edge's start
// when the two are parallel, and within the edge otherwise.
void Cruce(const float p[3], const float q[3], const SemiplanoVista& s, float out[3]) {
    const float num = (s.a[0] - p[0]) * s.normal[0] + (s.a[1] - p[1]) * s.normal[1];
    const float den = (q[0] - p[0]) * s.normal[0] + (q[1] - p[1]) * s.normal[1];
    float t = 0.0f;
    // Tests that the quotient stays finite without dividing first; a zero den fails it and leaves
    // t at 0. With p at x = 0, q at x = 10 and the line at x = 4, t is 0.4, and z is interpolated
    // with the same t.
    if (std::fabs(den) * std::numeric_limits<float>::max() > std::fabs(num)) t = num / den;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    for (int k = 0; k < 3; ++k) out[k] = p[k] + t * (q[k] - p[k]);
}

float Distancia(const PlanoVista& s, const float p[3]) { return s.n[0] * p[0] + s.n[1] * p[1] + s.n[2] * p[2] + s.d; }

// Splits a piece by a side test and a crossing rule, keeping the points in order.
template <class Fuera, class Corte>
void Parte(const PiezaVista& pieza, Fuera fuera, Corte corte, PiezaVista* dentro, PiezaVista* fueraOut) {
    // Both results are built in locals because callers pass the source piece as an output as well;
    // writing there directly would spoil the points still to be read.
    PiezaVista in, out;
    // Both halves keep the band and the floor polygon, which the later shadow and band passes use
    // to pick pieces.
    in.banda = out.banda = pieza.banda;
    in.suelo = out.suelo = pieza.suelo;
    if (pieza.n >= 3) {
        for (int32_t i = 0; i < pieza.n; ++i) {
            const float* p = pieza.p[i];
            const float* q = pieza.p[(i + 1) % pieza.n];
            const bool pf = fuera(p), qf = fuera(q);
            // Each point goes to its own side and each crossing to both, so the halves share the
            // cut edge. The square (0,0), (10,0), (10,10), (0,10) cut at x = 4, keeping the larger
            // x, gives (4,0), (10,0), (10,10), (4,10) inside and (0,0), (4,0), (4,10), (0,10)
            // outside.
            Anade(pf ? out : in, p);
            if (pf != qf) {
                float c[3];
                corte(p, q, c);
                Anade(in, c);
                Anade(out, c);
            }
        }
    }
    // Fewer than three points enclose no area; n = 0 is the mark of an empty piece, which the
    // QuitaSi passes remove.
    if (in.n < 3) in.n = 0;
    if (out.n < 3) out.n = 0;
    if (dentro) *dentro = in;
    if (fueraOut) *fueraOut = out;
}

void Piezas(const PoligonoSuelo* pol, PiezaVista& pieza) {
    pieza = PiezaVista{};
    // Remembered so that CortaSombras can tell a ledge's own two polygons from the other floors.
    pieza.suelo = const_cast<PoligonoSuelo*>(pol);
    for (int32_t k = 0; k < pol->GetNumAristas() && k < PiezaVista::kMaxPuntos; ++k) {
        const Vertice2D& v = pol->GetVertice(k);
        const float p[3] = {v.x, v.y, pol->GetAlturaEn(v.x, v.y)};
        Anade(pieza, p);
    }
}

} // namespace

// The normal is a-b turned a quarter to the left: (0,0) to (10,0) gives (0,10). It is not of unit
// length, which cancels out in the division in Cruce.
SemiplanoVista SemiplanoVista::De(const float a[2], const float b[2]) {
    SemiplanoVista s;
    s.a[0] = a[0], s.a[1] = a[1];
    s.b[0] = b[0], s.b[1] = b[1];
    s.normal[0] = -(b[1] - a[1]);
    s.normal[1] = b[0] - a[0];
    return s;
}

// Tries a-b and swaps the ends when the given point falls outside, so callers need not know the
// winding of their points.
SemiplanoVista SemiplanoVista::Hacia(const float a[2], const float b[2], const float dentro[2]) {
    SemiplanoVista s = De(a, b);
    const float p[3] = {dentro[0], dentro[1], 0};
    return s.Fuera(p) ? De(b, a) : s;
}

// Builds the plane through three points from the cross product of two sides. Returns false,
// leaving the plane unchanged, when the points are in line or the plane is almost vertical.
bool PlanoVista::De(const float a[3], const float b[3], const float c[3]) {
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float m[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float largo = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    if (!(largo > 0) || std::fabs(m[2]) <= 1e-6f * largo) return false;
    // The normal is made to point upwards whatever the order of the points, so above and below
    // mean the same for every plane made here.
    if (m[2] < 0) m[0] = -m[0], m[1] = -m[1], m[2] = -m[2];
    for (int k = 0; k < 3; ++k) n[k] = m[k] / largo;
    // Chosen so that n·a + d is 0, which puts a, and with it b and c, on the plane.
    d = -(n[0] * a[0] + n[1] * a[1] + n[2] * a[2]);
    return true;
}

void CortaPiezaVista(const PiezaVista& pieza, const SemiplanoVista& s, PiezaVista* dentro, PiezaVista* fuera) {
    Parte(
        pieza, [&](const float* p) { return s.Fuera(p); },
        [&](const float* p, const float* q, float* c) { Cruce(p, q, s, c); }, dentro, fuera);
}

// Like CortaPiezaVista but in three dimensions: the heights of the points decide the side, not
// only x and y.
void CortaPiezaPlano(const PiezaVista& pieza, const PlanoVista& plano, PiezaVista* encima, PiezaVista* debajo) {
    Parte(
        pieza, [&](const float* p) { return !plano.Encima(p); },
        [&](const float* p, const float* q, float* c) {
            const float dp = Distancia(plano, p), dq = Distancia(plano, q);
            // The distances have opposite signs at a crossing, so dp - dq is the whole span: 3
            // above and 1 below give t = 3 / 4.
            float t = dp != dq ? dp / (dp - dq) : 0.0f;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            for (int k = 0; k < 3; ++k) c[k] = p[k] + t * (q[k] - p[k]);
        },
        encima, debajo);
}

// Drops slivers by counting the points that lie clear of the one before them. (0,0), (1,0), (0,50)
// has only two, since the step from the first to the second is under 1.5, and it is rejected.
bool CuentaPiezaVista(const PiezaVista& p) {
    if (p.n < 3) return false;
    int32_t distintos = 0;
    for (int32_t i = 0; i < p.n; ++i) {
        const float* a = p.p[(i + p.n - 1) % p.n];
        const float* b = p.p[i];
        if (std::fabs(b[0] - a[0]) > kSeparacion || std::fabs(b[1] - a[1]) > kSeparacion) ++distintos;
    }
    return distintos > 2;
}

// Writes the parts of the piece that stay lit and returns their number, 0 when all is hidden. At
// most four arise: before the front, outside each ray and above the ledge plane. Each cut works on
// what the one before it left, so the parts do not overlap; the last remainder is the shadow and
// is discarded.
int32_t RestaSombraVista(const PiezaVista& pieza, const SombraVista& sombra, PiezaVista (&piezas)[4], bool sinFrente) {
    bool algunoDetras = false;
    for (int32_t i = 0; i < pieza.n && !algunoDetras; ++i) algunoDetras = sombra.frente.Fuera(pieza.p[i]);
    if (!algunoDetras) {
        if (sinFrente) return 0;
        // Nothing lies behind the front, so the piece is passed on uncut and without the sliver
        // test.
        piezas[0] = pieza;
        return 1;
    }
    int32_t k = 0;
    PiezaVista resto, parte;
    // The front is oriented towards the eye: parte is the side nearer the eye, resto the side that
    // may be in shadow.
    CortaPiezaVista(pieza, sombra.frente, &parte, &resto);
    if (!sinFrente && CuentaPiezaVista(parte)) piezas[k++] = parte;
    for (int r = 0; r < 2; ++r) {
        if (!sombra.hayRayo[r]) continue;
        // The inner side of a ray holds the other end of the blocker, so what falls outside is
        // past that end and stays lit.
        CortaPiezaVista(resto, sombra.rayos[r], &resto, &parte);
        if (CuentaPiezaVista(parte)) piezas[k++] = parte;
    }
    if (sombra.escalon) {
        // For a ledge only the ground below the plane is hidden; the part above it is seen over
        // the rim.
        CortaPiezaPlano(resto, sombra.plano, &parte, nullptr);
        if (CuentaPiezaVista(parte)) piezas[k++] = parte;
    }
    return k;
}

// Replaces whatever the array held. On a failed allocation it is left empty and invalid, so Anade
// refuses until another Crea succeeds.
template <class T> bool ArrayVista<T>::Crea(int32_t n) {
    Libera();
    datos.reset(new (std::nothrow) T[size_t(n)]);
    if (!datos) return false;
    capacidad = n;
    valido = 1;
    return true;
}

template <class T> void ArrayVista<T>::Libera() {
    datos.reset();
    num = capacidad = 0;
    valido = 0;
}

// Returns a fresh element, or null when invalid, at the cap or out of memory. Growing moves the
// elements to a new block, so pointers and references from before the call may no longer hold.
template <class T> T* ArrayVista<T>::Anade(int32_t tope) {
    if (!valido) return nullptr;
    if (num == capacidad) {
        const int32_t nueva = capacidad + 4;
        // Capacity grows by 4 and never past the cap: a full array of 8 with a cap of 10 would
        // need 12 and is refused.
        if (nueva > tope) return nullptr;
        std::unique_ptr<T[]> otro(new (std::nothrow) T[size_t(nueva)]);
        if (!otro) return nullptr;
        std::copy(datos.get(), datos.get() + num, otro.get());
        datos = std::move(otro);
        capacidad = nueva;
    }
    // QuitaSi and Vacia can leave old values in a slot that is used again, so it is reset here.
    datos[num] = T{};
    return &datos[num++];
}

// Keeps the order of the survivors and the capacity; only the count shrinks.
template <class T> template <class F> void ArrayVista<T>::QuitaSi(F f) {
    if (!datos) return;
    T* fin = std::remove_if(datos.get(), datos.get() + num, f);
    num = int32_t(fin - datos.get());
}

RecortadorPoligonos::RecortadorPoligonos() {
    sombras.Crea(kCapacidadInicial);
    candidatos.Crea(kCapacidadInicial);
    salidas.Crea(kCapacidadInicial);
    sombrasEscalon.Crea(kCapacidadInicial);
}

RecortadorPoligonos::~RecortadorPoligonos() { Libera(); }

// Attaches a view without taking ownership. The old state goes first, so a refused view leaves
// none attached and Recorta then returns 0.
int RecortadorPoligonos::SetVista(Vista* v) {
    Libera();
    // The static_casts to VistaTriangular in CortaBandas and CortaVentana rely on this check.
    if (!v || v->tipo != 1 || !dynamic_cast<VistaTriangular*>(v)) return 1;
    vista = v;
    // The single & makes all four arrays be attempted even when one of them fails.
    const bool ok = sombras.Crea(kCapacidadVista) & candidatos.Crea(kCapacidadVista) & salidas.Crea(kCapacidadVista) &
                    sombrasEscalon.Crea(kCapacidadVista);
    valido = ok ? 1 : 0;
    return ok ? 0 : 1;
}

void RecortadorPoligonos::Libera() {
    sombras.Libera();
    candidatos.Libera();
    salidas.Libera();
    sombrasEscalon.Libera();
    vista = nullptr;
    sector = nullptr;
    // Makes the comparison in Recorta miss, so the next valid view is computed afresh.
    modoCache = 87;
    valido = 0;
}

// Returns 1 when salidas matches the present view, which includes an empty result, and 0 when
// there is nothing current to draw.
int RecortadorPoligonos::Recorta() {
    if (!valido || !vista || !vista->IsActiva()) return 0;
    OrigenVista o;
    vista->GetOrigen(o);
    if (o.poligono) vista->CalculaConoActual();
    uint32_t direccion = 0, amplitud = 0;
    vista->GetDireccion(direccion);
    vista->GetAmplitud(amplitud);
    // The unsigned sum wraps at a full turn by itself: 0xC0000000 + 0x80000000 gives 0x40000000.
    const uint32_t rumbo = direccion + o.angulo;
    const uint32_t semi = amplitud / 2;
    const int32_t modo = vista->GetModo();
    const float alcance = vista->GetAlcanceEfectivo();
    // The comparison is exact, so the smallest movement of the eye rebuilds everything. The view's
    // own flag covers changes that none of these values show.
    if (o.pos[0] == ojoCache[0] && o.pos[1] == ojoCache[1] && o.pos[2] == ojoCache[2] && rumbo == rumboCache &&
        semi == semiAmplitudCache && modo == modoCache && alcance == alcanceCache && !vista->cambiada)
        return 1;
    if (!o.poligono) return 0;
    // Cleared only once the eye is known to have a polygon; until then the change stays pending.
    vista->cambiada = 0;
    for (int k = 0; k < 3; ++k) ojoCache[k] = o.pos[k];
    rumboCache = rumbo, semiAmplitudCache = semi, modoCache = modo, alcanceCache = alcance;
    sector = o.poligono->GetSector();
    salidas.Vacia();
    candidatos.Vacia();
    sombras.Vacia();
    sombrasEscalon.Vacia();
    ++calculos;
    // A blind vision sees nothing, and neither does one without reach.
    if (modo == VistaTriangular::MODO_CIEGO || !(alcance > 0.0f)) return 1;
    if (!Calcula(o.pos, o.poligono, rumbo, semi, alcance)) {
        // An array could not grow: nothing is drawn, and the next call tries again.
        salidas.Vacia();
        modoCache = 87;
        return 0;
    }
    return 1;
}

// Fills salidas from the sector of the eye. Without a sector it succeeds with no pieces; false is
// kept for arrays that cannot grow.
bool RecortadorPoligonos::Calcula(const float ojo[3], PoligonoSuelo* suelo, uint32_t rumbo, uint32_t semiAmplitud,
                                  float alcance) {
    if (!sector) return true;
    const double h = Radianes(rumbo);
    // At a right angle the cosine below would reach 0 and the sides of the triangle would have no
    // finite length.
    const double a = std::min(std::fabs(Radianes(semiAmplitud)), kSemiAmplitudMax);
    const bool modo1 = vista->GetModo() == VistaTriangular::MODO_CONO_ANCHO;
    distanciaApice = 0;
    if (modo1) CalculaTrapecio(ojo, h, a, alcance);

    Cono& c = cono;
    for (int k = 0; k < 3; ++k) c.ojo[k] = c.apice[k] = ojo[k];
    // In the wide mode the cone opens from a point other than the eye; the shadows still spring
    // from the eye, so both are kept.
    if (modo1)
        for (int k = 0; k < 3; ++k) c.apice[k] = apiceTrapecio[k];
    c.rumbo = h, c.semiAmplitud = a;
    // Long enough for the far side of a plain cone to stand at the full reach along the axis:
    // reach 100 with a half opening of 60 degrees gives sides of 200, and 200 * cos 60 is 100.
    c.lado = float(alcance / std::cos(a)) + distanciaApice;
    c.eje[0] = float(std::cos(h) * c.lado), c.eje[1] = float(std::sin(h) * c.lado);
    const float izq[2] = {float(c.apice[0] + c.lado * std::cos(h + a)), float(c.apice[1] + c.lado * std::sin(h + a))};
    const float der[2] = {float(c.apice[0] + c.lado * std::cos(h - a)), float(c.apice[1] + c.lado * std::sin(h - a))};
    // The centroid is inside the triangle, so it orients all three sides inwards whatever the
    // heading.
    const float centro[2] = {(c.apice[0] + izq[0] + der[0]) / 3, (c.apice[1] + izq[1] + der[1]) / 3};
    c.lados[0] = SemiplanoVista::Hacia(izq, der, centro);
    c.lados[1] = SemiplanoVista::Hacia(c.apice, izq, centro);
    c.lados[2] = SemiplanoVista::Hacia(der, c.apice, centro);

    if (!Recoge(suelo)) return false;
    for (int32_t i = 0; i < candidatos.GetNum(); ++i) {
        // A hidden candidate stays in the list for the sake of its edges, which Recoge has already
        // walked, but gives no piece.
        if (candidatos[i].oculto) continue;
        PiezaVista pieza;
        Piezas(candidatos[i].poligono, pieza);
        for (const SemiplanoVista& s : c.lados) CortaPiezaVista(pieza, s, &pieza, nullptr);
        if (pieza.n >= 3 && !AnadeSalida(pieza)) return false;
    }
    // Bands come after shadows, so the shadows cut fewer pieces and the window cuts pieces that
    // already carry their band.
    if (!CortaSombras() || !CortaBandas() || !CortaVentana()) return false;
    if (modo1) CortaTrapecio();
    salidas.QuitaSi([](const PiezaVista& p) { return p.n < 3; });
    return true;
}

// Finds the four corners of the wide vision and its apex. Corners 0 and 1 are the near ones given
// by the view; 3 is the far end of the side from 0 and 2 that from 1, so the numbers run round the
// outline.
void RecortadorPoligonos::CalculaTrapecio(const float ojo[3], double h, double a, float alcance) {
    float lados[2][2];
    vista->GetVerticeA(lados[0]);
    vista->GetVerticeB(lados[1]);
    const double angulos[2] = {h + a, h - a};
    for (int i = 0; i < 2; ++i) {
        trapecio[i][0] = lados[i][0], trapecio[i][1] = lados[i][1];
        // Where the side meets the reach's circle round the eye; without a crossing the last
        // corner stays.
        const double dx = std::cos(angulos[i]), dy = std::sin(angulos[i]);
        const double rx = lados[i][0] - ojo[0], ry = lados[i][1] - ojo[1];
        const double b = rx * dx + ry * dy;
        const double disc = b * b - (rx * rx + ry * ry - double(alcance) * alcance);
        if (disc < 0) continue;
        // The larger root is the crossing ahead. With the eye at 0, the corner 3 units out along
        // the side and a reach of 10, b = 3, disc = 100 and t = 7, which puts the far corner at
        // 10.
        const double t = -b + std::sqrt(disc);
        float* lejos = trapecio[3 - i];
        lejos[0] = float(lados[i][0] + t * dx), lejos[1] = float(lados[i][1] + t * dy);
    }
    // The apex: where the two sides meet behind the near edge.
    const double d0[2] = {std::cos(angulos[0]), std::sin(angulos[0])};
    const double d1[2] = {std::cos(angulos[1]), std::sin(angulos[1])};
    const double det = d0[0] * -d1[1] - d0[1] * -d1[0];
    for (int k = 0; k < 3; ++k) apiceTrapecio[k] = ojo[k];
    // With sides almost parallel there is no usable crossing, and the apex stays at the eye.
    if (std::fabs(det) > 1e-9) {
        const double px = lados[1][0] - lados[0][0], py = lados[1][1] - lados[0][1];
        const double s = (px * -d1[1] - py * -d1[0]) / det;
        apiceTrapecio[0] = float(lados[0][0] + s * d0[0]);
        apiceTrapecio[1] = float(lados[0][1] + s * d0[1]);
    }
    // Radii are measured from the apex later on, so this distance is added to turn lengths from
    // the eye into lengths from the apex.
    distanciaApice = std::hypot(apiceTrapecio[0] - ojo[0], apiceTrapecio[1] - ojo[1]);
}

// A polygon is known when its stamp equals the sector's present one, so no pass has to clear the
// stamps of the polygons.
bool RecortadorPoligonos::Conocido(const PoligonoSuelo* p) const { return p->marca2 == sector->marcaVisita2; }
void RecortadorPoligonos::Marca(PoligonoSuelo* p) const { p->marca2 = sector->marcaVisita2; }

// True only when both ends are outside the same side. An edge near a corner of the cone can miss
// it and still give false; that costs an extra candidate, which the cuts by the cone then empty.
bool RecortadorPoligonos::AristaFuera(const float a[2], const float b[2]) const {
    const float p[3] = {a[0], a[1], 0}, q[3] = {b[0], b[1], 0};
    for (const SemiplanoVista& s : cono.lados)
        if (s.Fuera(p) && s.Fuera(q)) return true;
    return false;
}

// The polygons run counterclockwise: an edge faces the eye when the eye stands outside its polygon.
bool RecortadorPoligonos::MiraAlOjo(const float a[2], const float b[2]) const { return Cruz(a, b, cono.ojo) < 0.0f; }

// One clear line from the eye is enough. The centre is tried first, then the even corners and then
// the odd ones, so five corners go 0, 2, 4, 1, 3 and the early probes lie well apart.
bool RecortadorPoligonos::TestVisible(PoligonoSuelo* p) {
    const float c[3] = {p->cx, p->cy, p->GetAlturaEn(p->cx, p->cy) + kAlturaVista};
    if (sector->TestTrayectoria(cono.ojo, c)) return true;
    float ultimo[2] = {p->cx, p->cy};
    for (int32_t paridad = 0; paridad < 2; ++paridad)
        for (int32_t k = paridad; k < p->GetNumAristas(); k += 2) {
            const Vertice2D& v = p->GetVertice(k);
            // Skips a corner within 15 units, on both axes, of the last place probed, where a new
            // test would say little.
            if (std::fabs(v.x - ultimo[0]) <= 15.0f && std::fabs(v.y - ultimo[1]) <= 15.0f) continue;
            float x = v.x, y = v.y;
            p->AcercaPuntoAlCentro(x, y);
            ultimo[0] = x, ultimo[1] = y;
            const float q[3] = {x, y, p->GetAlturaEn(x, y) + kAlturaVista};
            if (sector->TestTrayectoria(cono.ojo, q)) return true;
        }
    return false;
}

// Stamps the polygon before anything else, so it is tested and listed once per pass. An unseen one
// is listed as well, because its edges can lead to floors that are seen.
bool RecortadorPoligonos::AnadePoligono(PoligonoSuelo* p, bool forzarVisible) {
    Marca(p);
    const bool visible = forzarVisible || TestVisible(p);
    Candidato* c = candidatos.Anade(limite);
    if (!c) return false;
    c->poligono = p;
    c->visible = visible ? 1 : 0;
    // The condition covers the whole of the ||: unseen polygons and those flagged kNoVistas give
    // no pieces, though the latter still count as visible for ledges.
    c->oculto = !visible || (p->flags & PoligonoSuelo::kNoVistas) ? 1 : 0;
    return true;
}

// Collects the candidates and every shadow before anything is cut. It looks under the eye, then
// through the whole sector, then across the edges of what it found. An eye on an occluder collects
// nothing and so sees nothing.
bool RecortadorPoligonos::Recoge(PoligonoSuelo* suelo) {
    if (suelo->flags & PoligonoSuelo::kOclusor) return true;
    sector->NuevaMarcaVisita2();
    const uint32_t total = sector->numPoligonos1 + sector->numPoligonos2;
    // The polygons under the eye, from the highest down.
    float altura = 1e8f;
    // The bound ends the loop even if the search keeps returning the same polygon.
    for (uint32_t i = 0; i <= total; ++i) {
        PoligonoSuelo* p = sector->FindPoligonoZ(cono.ojo[0], cono.ojo[1], altura);
        if (!p) break;
        if (!Conocido(p)) {
            if (p->flags & PoligonoSuelo::kOclusor) {
                Marca(p);
                if (!SombraObstaculo(p, TestVisible(p))) return false;
            } else if (!AnadePoligono(p, p == suelo)) {
                return false;
            }
        }
        altura = p->GetAlturaEn(cono.ojo[0], cono.ojo[1]) - 1.0f;
    }
    // The eye's own polygon must be a candidate even when the downward walk did not meet it.
    if (!Conocido(suelo) && !AnadePoligono(suelo, true)) return false;
    // Every polygon that reaches into the cone.
    for (uint32_t i = 0; i < total; ++i) {
        PoligonoSuelo* p = sector->GetPoligonoGlobal(i);
        if (Conocido(p) || p->numAristas < 3) continue;
        // One edge not clearly outside is enough. A polygon holding the whole cone can have all
        // its edges outside, but it lies under the eye and the walk above looks there.
        bool dentro = false;
        for (int32_t k = 0; k < p->GetNumAristas() && !dentro; ++k) {
            const AristaPoligono* e = p->GetArista(k);
            const float a[2] = {e->v0->x, e->v0->y}, b[2] = {e->v1->x, e->v1->y};
            dentro = !AristaFuera(a, b);
        }
        if (!dentro) continue;
        if (p->flags & PoligonoSuelo::kOclusor) {
            Marca(p);
            if (!SombraObstaculo(p, TestVisible(p))) return false;
        } else if (!AnadePoligono(p)) {
            return false;
        }
    }
    // Across the candidates' edges: neighbours, obstacles, ledges, drops and walls.
    for (int32_t i = 0; i < candidatos.GetNum(); ++i) {
        // The count is read again each turn, so polygons added in the body are walked too. The
        // pointer and the flag are copied out because adding a candidate can move the records.
        PoligonoSuelo* f = candidatos[i].poligono;
        const bool visible = candidatos[i].visible != 0;
        for (int32_t k = 0; k < f->GetNumAristas(); ++k) {
            const AristaPoligono* e = f->GetArista(k);
            const float a[2] = {e->v0->x, e->v0->y}, b[2] = {e->v1->x, e->v1->y};
            if (AristaFuera(a, b)) continue;
            if (PoligonoSuelo* j = e->vecino) {
                if (j->flags & PoligonoSuelo::kOclusor) {
                    if (!Conocido(j)) {
                        Marca(j);
                        if (!SombraObstaculo(j, TestVisible(j))) return false;
                    }
                } else if (!Conocido(j) && !AnadePoligono(j)) {
                    return false;
                }
                // Each shared edge makes its ledge once, from the side the eye stands on.
                const bool unaVez = !MiraAlOjo(a, b) || !e->gemela || e->gemela->gemela != e;
                // Without a mutual twin no other polygon would treat this edge, so it is taken
                // from here whichever side the eye is on.
                if (visible && unaVez && !SombraEscalon(a, b, f, j)) return false;
            } else if (f->flags & (PoligonoSuelo::kEncima | PoligonoSuelo::kCubierto)) {
                // An edge with no neighbour may still have floor beyond it at another height,
                // which only probing can find.
                if (!Sonda(f, k)) return false;
            }
            if ((e->flags & AristaPoligono::kMuro) && !(f->flags & PoligonoSuelo::kCubierto) && MiraAlOjo(a, b) &&
                !SombraPared(a, b))
                return false;
        }
    }
    return true;
}

// Casts the shadow of an occluder between the two outline corners where its edges change from
// facing the eye to facing away. Returns true without a shadow when the outline is unsuitable;
// false only when the array is full.
bool RecortadorPoligonos::SombraObstaculo(PoligonoSuelo* p, bool visible) {
    const int32_t n = p->GetNumAristas();
    if (n < 3 || n > kMaxAristasObstaculo) return true;
    bool mira[kMaxAristasObstaculo];
    for (int32_t k = 0; k < n; ++k) {
        const AristaPoligono* e = p->GetArista(k);
        const float a[2] = {e->v0->x, e->v0->y}, b[2] = {e->v1->x, e->v1->y};
        mira[k] = MiraAlOjo(a, b);
    }
    int32_t ia = -1, ib = -1;
    for (int32_t k = 0; k < n; ++k) {
        const bool antes = mira[(k + n - 1) % n];
        // For the square (0,0), (10,0), (10,10), (0,10) seen from (20,-10), edges 0 and 1 face the
        // eye and 2 and 3 do not, so ia = 0 and ib = 2: the corners (0,0) and (10,10).
        if (mira[k] && !antes && ia < 0) ia = k;
        if (!mira[k] && antes && ib < 0) ib = k;
    }
    // The eye inside the outline, or every edge facing it: no silhouette.
    if (ia < 0 || ib < 0) return true;
    const Vertice2D& va = p->GetVertice(ia);
    const Vertice2D& vb = p->GetVertice(ib);
    const float a[2] = {va.x, va.y}, b[2] = {vb.x, vb.y};
    SombraVista* s = sombras.Anade(limite);
    if (!s) return false;
    // The front is the chord between the two corners, and each ray is oriented to hold the
    // opposite corner, which leaves the shadow between the rays and behind the chord.
    s->frente = SemiplanoVista::Hacia(a, b, cono.ojo);
    s->rayos[0] = SemiplanoVista::Hacia(cono.ojo, a, b);
    s->rayos[1] = SemiplanoVista::Hacia(cono.ojo, b, a);
    s->visible = visible ? 1 : 0;
    return true;
}

// A wall hides whatever is behind its edge at any height, so no ledge plane is set.
bool RecortadorPoligonos::SombraPared(const float a[2], const float b[2]) {
    SombraVista* s = sombras.Anade(limite);
    if (!s) return false;
    s->frente = SemiplanoVista::Hacia(a, b, cono.ojo);
    s->rayos[0] = SemiplanoVista::Hacia(cono.ojo, a, b);
    s->rayos[1] = SemiplanoVista::Hacia(cono.ojo, b, a);
    s->visible = 1;
    return true;
}

// Records that a height difference along an edge hides ground behind it. A drop too small, an eye
// in line with the edge or an unusable plane gives no shadow and still counts as success.
bool RecortadorPoligonos::SombraEscalon(const float a[2], const float b[2], PoligonoSuelo* cerca,
                                        PoligonoSuelo* lejos) {
    const float hc[2] = {cerca->GetAlturaEn(a[0], a[1]), cerca->GetAlturaEn(b[0], b[1])};
    const float hl[2] = {lejos->GetAlturaEn(a[0], a[1]), lejos->GetAlturaEn(b[0], b[1])};
    // One end is enough: floors at 100 and 130 differ by 30, above the 25 allowed, even if they
    // meet at the other end.
    if (!(std::fabs(hc[0] - hl[0]) > kEscalon) && !(std::fabs(hc[1] - hl[1]) > kEscalon)) return true;
    // The eye on the edge's line sees no side of it.
    const float largo = std::hypot(b[0] - a[0], b[1] - a[1]);
    // The cross product over the edge length is the distance of the eye from the line, so anything
    // within 0.001 is treated as on it.
    if (!(std::fabs(Cruz(a, b, cono.ojo)) > 1e-3f * largo)) return true;
    // Eye and rim are lowered by the same 50, which makes the plane run 50 below the line of sight
    // over the rim. A floor point above it is therefore one whose spot 50 higher can be seen.
    const float ojo[3] = {cono.ojo[0], cono.ojo[1], cono.ojo[2] - kAlturaVista};
    const float pa[3] = {a[0], a[1], std::max(hc[0], hl[0]) - kAlturaVista};
    const float pb[3] = {b[0], b[1], std::max(hc[1], hl[1]) - kAlturaVista};
    PlanoVista plano;
    if (!plano.De(ojo, pa, pb)) return true;
    SombraVista* s = sombrasEscalon.Anade(limite);
    if (!s) return false;
    s->frente = SemiplanoVista::Hacia(a, b, cono.ojo);
    s->rayos[0] = SemiplanoVista::Hacia(cono.ojo, a, b);
    s->rayos[1] = SemiplanoVista::Hacia(cono.ojo, b, a);
    s->escalon = 1;
    s->plano = plano;
    // Kept for CortaSombras, which spares the near polygon and treats the far one specially.
    s->cerca = cerca;
    s->lejos = lejos;
    return true;
}

// Searches for floors along the outside of an edge without a neighbour, at points 0.1 off it and
// one hundredth of its length apart. Floors found become candidates or obstacles, and may give a
// ledge.
bool RecortadorPoligonos::Sonda(PoligonoSuelo* f, int32_t arista) {
    const AristaPoligono* e = f->GetArista(arista);
    const float a[2] = {e->v0->x, e->v0->y}, b[2] = {e->v1->x, e->v1->y};
    const float largo = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (!(largo > 0)) return true;
    // Outward: to the right of a counterclockwise outline.
    const float n[2] = {(b[1] - a[1]) / largo * 0.1f, -(b[0] - a[0]) / largo * 0.1f};
    const float z0 = f->GetAlturaEn(a[0], a[1]), z1 = f->GetAlturaEn(b[0], b[1]);
    const bool haciaFuera = !MiraAlOjo(a, b);
    auto Punto = [&](float t, float(&p)[2]) {
        p[0] = a[0] + n[0] + t * (b[0] - a[0]);
        p[1] = a[1] + n[1] + t * (b[1] - a[1]);
    };
    // Searches from the height of the edge itself at that point, interpolated between its ends.
    auto Debajo = [&](float t) {
        float p[2];
        Punto(t, p);
        return sector->FindPoligonoZ(p[0], p[1], z0 + t * (z1 - z0));
    };
    PoligonoSuelo* anterior = nullptr;
    // The polygon under the last probe point, followed along the probe to the next one; where the
    // walk leaves the sector the probe starts again past the exit.
    PoligonoSuelo* g = nullptr;
    float tg = 0, base = 0;
    int32_t k = 0;
    for (;;) {
        // Computed from the step number, not summed, so rounding does not build up; the small
        // margin lets the last step reach the end, where it is clamped to 1.
        float t = base + float(k) * 0.01f;
        if (t > 1.0f + 1e-5f) break;
        t = std::min(t, 1.0f);
        PoligonoSuelo* h = nullptr;
        float desde[2], hasta[2];
        Punto(tg, desde);
        Punto(t, hasta);
        IteradorRayo r;
        // A known polygon lets the ray walk from the last point to this one; with none, or when
        // the walk cannot start, the floor is searched directly.
        if (!g || r.Inicia2D(desde, hasta, g) != 0) {
            h = Debajo(t);
        } else {
            while (r.Avanza()) {
            }
            if (!r.terminado) {
                h = r.actual;
            } else {
                // r.t is the part of this step covered before the exit: from 0.30 to 0.31 with r.t
                // = 0.5, the probe goes on at 0.305 + 0.01 = 0.315.
                base = tg + r.t * (t - tg) + 0.01f;
                k = 0;
                t = base;
                if (t > 1.0f + 1e-5f) break;
                t = std::min(t, 1.0f);
                h = Debajo(t);
            }
        }
        g = h, tg = t, ++k;
        // A floor is handled when the probe enters it, not at each step across it, and the edge's
        // own polygon is skipped.
        if (!g || g == anterior || g == f) continue;
        anterior = g;
        if (!Conocido(g)) {
            if (g->flags & PoligonoSuelo::kOclusor) {
                Marca(g);
                if (!SombraObstaculo(g, TestVisible(g))) return false;
                continue;
            }
            if (!AnadePoligono(g)) return false;
        }
        // A ledge needs the eye on this polygon's side of the edge and not lower than the edge at
        // this point.
        if (!haciaFuera || cono.ojo[2] < z0 + t * (z1 - z0)) continue;
        // A drop seen from above all of it, or from below all of it.
        const float alturas[4] = {z0, z1, g->GetAlturaEn(a[0], a[1]), g->GetAlturaEn(b[0], b[1])};
        const float maxima = *std::max_element(alturas, alturas + 4);
        const float minima = *std::min_element(alturas, alturas + 4);
        if ((cono.ojo[2] > maxima || cono.ojo[2] < minima) && !SombraEscalon(a, b, f, g)) return false;
    }
    return true;
}

// The argument must not be an element of salidas: growth frees the old block before the copy is
// made. Callers pass local pieces.
bool RecortadorPoligonos::AnadeSalida(const PiezaVista& p) {
    PiezaVista* q = salidas.Anade(limite);
    if (!q) return false;
    *q = p;
    return true;
}

// Takes every shadow from every piece, obstacles and walls first, then ledges. Each shadow works
// on what the earlier ones left.
bool RecortadorPoligonos::CortaSombras() {
    for (int pasada = 0; pasada < 2; ++pasada) {
        const ArrayVista<SombraVista>& lista = pasada == 0 ? sombras : sombrasEscalon;
        for (int32_t s = 0; s < lista.GetNum(); ++s) {
            const SombraVista& sombra = lista[s];
            // Fixed before the loop, so pieces this shadow appends are not cut by it a second
            // time.
            const int32_t n = salidas.GetNum();
            for (int32_t i = 0; i < n; ++i) {
                if (salidas[i].n < 3) continue;
                // The polygon on the near side of a ledge is not hidden by it; the one beyond also
                // loses any part in front of the edge.
                if (sombra.escalon && salidas[i].suelo == sombra.cerca) continue;
                const bool sinFrente = sombra.escalon && salidas[i].suelo == sombra.lejos;
                PiezaVista piezas[4];
                const int32_t k = RestaSombraVista(salidas[i], sombra, piezas, sinFrente);
                if (k == 0) {
                    // Only marked here and removed after the pass, so the indexes stay valid
                    // during the loop.
                    salidas[i].n = 0;
                    continue;
                }
                salidas[i] = piezas[0];
                for (int32_t j = 1; j < k; ++j)
                    if (!AnadeSalida(piezas[j])) return false;
            }
        }
        salidas.QuitaSi([](const PiezaVista& p) { return p.n < 3; });
    }
    return true;
}

// Splits the pieces by distance with arcs from the far one inwards. In each case the first arc
// discards what lies outside it, which sets the limit of the vision.
bool RecortadorPoligonos::CortaBandas() {
    auto* v = static_cast<VistaTriangular*>(vista);
    const float alcance = alcanceCache;
    const bool tres = v->IsNoche(), pleno = v->IsAlcancePleno();
    const double arco0 = tres ? alcance : 0.0;
    const double arco1 = (tres ? double(v->GetLejania()) : double(alcance)) + distanciaApice;
    const double arco2 = double(v->GetCercania()) + distanciaApice;
    if (tres && pleno) return CortaArco(arco0, 2, 3, kNinguna) && CortaArco(arco1, 3, 2, 0);
    // Band 2 within the reach becomes 3, then 4 inside the second arc with 0 outside it, then 2
    // inside the last arc with 1 outside: near is 2, middle 1 and far 0.
    if (tres) return CortaArco(arco0, 2, 3, kNinguna) && CortaArco(arco1, 3, 4, 0) && CortaArco(arco2, 4, 2, 1);
    if (pleno) return CortaArco(arco1, 2, 2, kNinguna);
    // Ends with band 2 near and band 1 beyond; 0 is only a stage between the two arcs.
    return CortaArco(arco1, 2, 0, kNinguna) && CortaArco(arco2, 0, 2, 1);
}

// Cuts the pieces of bands desde and en by an arc round the apex drawn as four chords. What is
// inside gets band en; what is outside gets band fuera, or is dropped with kNinguna.
bool RecortadorPoligonos::CortaArco(double radio, int32_t desde, int32_t en, int32_t fuera) {
    const Cono& c = cono;
    float arco[5][2];
    for (int i = 0; i < 5; ++i) {
        // Five points spread evenly over the opening. The chords run inside the circle: with
        // radius 100 and a half opening of 60 degrees each spans 30, and its middle is at 100 *
        // cos 15, about 96.6.
        const double t = c.rumbo + c.semiAmplitud - 2.0 * c.semiAmplitud * i / 4.0;
        arco[i][0] = float(c.apice[0] + radio * std::cos(t));
        arco[i][1] = float(c.apice[1] + radio * std::sin(t));
    }
    SemiplanoVista cuerdas[4];
    for (int i = 0; i < 4; ++i) cuerdas[i] = SemiplanoVista::Hacia(arco[i], arco[i + 1], c.apice);
    const int32_t n = salidas.GetNum();
    for (int32_t i = 0; i < n; ++i) {
        if (salidas[i].banda != desde && salidas[i].banda != en) continue;
        // A copy, because adding the outer parts can move the array while this piece is still
        // being cut.
        PiezaVista pieza = salidas[i];
        for (int k = 0; k < 4 && pieza.n >= 3; ++k) {
            PiezaVista fueraArco;
            CortaPiezaVista(pieza, cuerdas[k], &pieza, &fueraArco);
            if (fueraArco.n >= 3 && fuera != kNinguna) {
                fueraArco.banda = fuera;
                if (!AnadeSalida(fueraArco)) return false;
            }
        }
        pieza.banda = en;
        salidas[i] = pieza;
    }
    salidas.QuitaSi([](const PiezaVista& p) { return p.n < 3; });
    return true;
}

// Limits the view through a window to the ground above a sloping plane. It applies only when the
// view asks for it and its owner is at a window whose piso is above 0.
bool RecortadorPoligonos::CortaVentana() {
    const auto* v = static_cast<const VistaTriangular*>(vista);
    const Bicho* dueno = v->GetDueno();
    if (!v->recorteVentana || !dueno || !dueno->ventana || dueno->ventana->tipo != TPB_VENTANA) return true;
    const auto* datos = dynamic_cast<const DatosVentana*>(dueno->ventana->datosTipo);
    if (!datos || datos->piso <= 0) return true;
    // Through the eye lowered by 50, falling 2 units a unit along the heading.
    PlanoVista plano;
    // Length of the normal (2 cos, 2 sin, 1). The floor 250 below the eye is 200 below the plane's
    // start, so it is kept from 100 units ahead onwards.
    const float norma = std::sqrt(1.0f + 4.0f);
    plano.n[0] = float(2.0 * std::cos(cono.rumbo)) / norma;
    plano.n[1] = float(2.0 * std::sin(cono.rumbo)) / norma;
    plano.n[2] = 1.0f / norma;
    const float p[3] = {cono.ojo[0], cono.ojo[1], cono.ojo[2] - kAlturaVista};
    plano.d = -(plano.n[0] * p[0] + plano.n[1] * p[1] + plano.n[2] * p[2]);
    for (int32_t i = 0; i < salidas.GetNum(); ++i) CortaPiezaPlano(salidas[i], plano, &salidas[i], nullptr);
    salidas.QuitaSi([](const PiezaVista& q) { return q.n < 3; });
    return true;
}

// Cuts by the near edge and the two sides only; the far side needs no cut because the arcs in
// CortaBandas already bound the reach. Emptied pieces stay until the QuitaSi at the end of
// Calcula.
void RecortadorPoligonos::CortaTrapecio() {
    const float centro[2] = {(trapecio[0][0] + trapecio[1][0] + trapecio[2][0] + trapecio[3][0]) / 4,
                             (trapecio[0][1] + trapecio[1][1] + trapecio[2][1] + trapecio[3][1]) / 4};
    const SemiplanoVista lados[3] = {SemiplanoVista::Hacia(trapecio[0], trapecio[1], centro),
                                     SemiplanoVista::Hacia(trapecio[0], trapecio[3], centro),
                                     SemiplanoVista::Hacia(trapecio[1], trapecio[2], centro)};
    for (int32_t i = 0; i < salidas.GetNum(); ++i)
        for (const SemiplanoVista& s : lados) CortaPiezaVista(salidas[i], s, &salidas[i], nullptr);
}

// The member bodies live in this file, so other files that use these arrays link against the
// instances made here. QuitaSi is a template of its own and is not among them.
template class ArrayVista<SombraVista>;
template class ArrayVista<RecortadorPoligonos::Candidato>;
template class ArrayVista<PiezaVista>;
