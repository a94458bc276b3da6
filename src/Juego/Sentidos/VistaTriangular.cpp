// The vision cone: geometry, distance bands, the scans of characters and dummies, head turning
// and the cone's saved block.
#include "Juego/Sentidos/VistaTriangular.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// A whole turn is 2^32, so 0x40000000 is a quarter turn and additions wrap by themselves.
constexpr double kRadPorAngulo = kPi / 2147483648.0;
// Applied to squared distances: 2.25 is 1.5 squared, so a remembered target is kept out to one and
// a half times the distance.
constexpr float kBonoMemoria2 = 2.25f;
// Also factors of squares: 0.01778 is (2/15) squared and 0.1111 is (1/3) squared. A reach of 700
// gives night bands of about 93 and 233.
constexpr float kNocheCerca = 0.017777778f;
constexpr float kNocheLejos = 0.11111111f;
// The reach of a vision at windows of levels 0 to 3 when the owner's scenario is not at hand.
constexpr float kFactoresVentana[4] = {1.0f, 1.25f, 1.5f, 1.75f};

// Physical states.
constexpr uint32_t FST_NADANDO = 5;
constexpr uint32_t FST_AGACHADO = 11;
constexpr uint32_t FST_PEGADO_PARED = 13;
constexpr uint32_t FST_TUMBADO = 17;
constexpr uint32_t FST_ENFACHADA = 37;

constexpr uint32_t kPoligonoEscondite = 0x8000;

// The signed cast maps the upper half of the turn to negative angles: 0xC0000000 gives -pi/2, not
// 3pi/2.
double Radianes(uint32_t a) { return double(int32_t(a)) * kRadPorAngulo; }

// (-sin, cos) of the angle.
void Normal(uint32_t a, float (&n)[2]) {
    const double r = Radianes(a);
    n[0] = float(-std::sin(r));
    n[1] = float(std::cos(r));
}

// With a normal from Normal(), the sign tells the side: positive is counterclockwise of the edge,
// negative clockwise, zero on it.
float Dot(const float d[2], const float n[2]) { return d[0] * n[0] + d[1] * n[1]; }

// Squared and flat: height is ignored, and results must be compared with squared limits such as
// r2, n2 and f2.
float Distancia2(const float a[3], const float b[3]) {
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    return dx * dx + dy * dy;
}

// A null polygon never matches, not even another null one, so callers may pass a target or an eye
// without a polygon.
bool MismoSector(const PoligonoSuelo* a, const PoligonoSuelo* b) { return a && b && a->GetSector() == b->GetSector(); }

// The absolute signed difference, 0x80000000 counted as 0x7fffffff.
uint32_t DiferenciaAbs(uint32_t a, uint32_t b) {
    // The wrapped subtraction gives the short way round: 0x10 against 0xFFFFFFF0 is 0x20. Exactly
    // half a turn is caught first because negating INT32_MIN overflows.
    const int32_t d = int32_t(a - b);
    if (d == INT32_MIN) return 0x7fffffffu;
    return uint32_t(d < 0 ? -d : d);
}

// Turns by the shorter side and lands exactly on the target once it is within one step, so the
// head does not swing around it. At exactly half a turn it goes downward. A speed of 0 leaves the
// angle unchanged.
uint32_t Gira(uint32_t actual, uint32_t objetivo, uint32_t velocidad) {
    if (DiferenciaAbs(objetivo, actual) <= velocidad) return objetivo;
    return int32_t(objetivo - actual) > 0 ? actual + velocidad : actual - velocidad;
}

bool EsBajo(const Bicho* b) {
    return b->tipoMotor == FST_AGACHADO || b->tipoMotor == FST_PEGADO_PARED || b->tipoMotor == FST_TUMBADO;
}

// Null without a window, and also when the entity's type data is of another kind, so callers test
// one pointer.
DatosVentana* DatosDeVentana(const Bicho* ventana) {
    return ventana ? dynamic_cast<DatosVentana*>(ventana->datosTipo) : nullptr;
}

const Escenario* EscenarioDe(const PoligonoSuelo* p) {
    const int32_t i = EscenarioDePoligono(p);
    return g_Mundo && i >= 0 ? g_Mundo->GetEscenario(i) : nullptr;
}

} // namespace

// 60 degrees gives 715827882, and -90 gives 0xC0000000. The value is brought into one turn before
// the cast, because converting an out-of-range double to uint32_t is undefined.
uint32_t AnguloVistaDeGrados(float grados) {
    double v = double(grados) * (2147483648.0 / 180.0);
    if (!std::isfinite(v)) return 0;
    v = std::fmod(v, 4294967296.0);
    if (v < 0) v += 4294967296.0;
    return uint32_t(v);
}

VistaTriangular::VistaTriangular() { ResetTriangular(); }

// Clears the cone's own fields and leaves those of the base alone. The reach factor returns to 1,
// not 0, since the reach getters multiply by it.
void VistaTriangular::ResetTriangular() {
    amplitud = direccion = inclinacion = velGiro = 0;
    std::memset(normales, 0, sizeof normales);
    std::memset(vertices, 0, sizeof vertices);
    amplitudInterior = 0;
    distanciaVertice2 = 0;
    factorAlcance = 1.0f;
    modo = MODO_CONO;
    paridad = 0;
    longitud2 = r2 = n2 = f2 = 0;
    pleno = noche = recorteVentana = 0;
    std::memset(apice, 0, sizeof apice);
    std::memset(esquinas, 0, sizeof esquinas);
    std::memset(caja, 0, sizeof caja);
    apiceZ = 0;
}

void VistaTriangular::Release() { Vista::Release(); }

// The reset comes first, so a load refused for lack of an owner leaves a cleared cone. Without a
// node the opening is 60 degrees and the turning speed stays 0, so the head cannot turn gradually.
int VistaTriangular::Load(const NodoMsb* nodo, Bicho* d) {
    ResetTriangular();
    if (Vista::Load(nodo, d)) return 1;
    amplitud = AnguloVistaDeGrados(60.0f);
    if (nodo) {
        amplitud = AnguloVistaDeGrados(nodo->GetFloatTag("AMPLITUD", 60.0f));
        velGiro = AnguloVistaDeGrados(nodo->GetFloatTag("VELGIROCABEZA", 2.0f));
        recorteVentana = nodo->GetIntTag("RECORTAR_VISTA_DUMMY_VENTANA", 0) == 1 ? 1 : 0;
    }
    noche = 0;
    tipo = 1;
    // Lengths are kept squared: 490000 is a reach of 700, and the 400 below puts the apex points
    // 20 from the eye.
    longitud2 = 490000.0f;
    amplitudInterior = AnguloVistaDeGrados(120.0f);
    distanciaVertice2 = 400.0f;
    uint8_t suma = 0;
    const char* token = d->GetNombreToken();
    // The low bit of this position-weighted sum picks the starting parity, so owners with
    // different tokens can recompute on different ticks. For "AB" the sum is 0*65 + 1*66 = 66,
    // which is even, so paridad is 1; the first Update flips it to 0 and the second one
    // recomputes.
    for (uint32_t i = 0; token[i]; i++) suma = uint8_t(suma + i * uint8_t(token[i]));
    paridad = uint8_t(~suma & 1);
    modo = MODO_CONO;
    // Must follow the assignments of longitud2 and noche, which it reads.
    CalculaDistancias();
    return 0;
}

void VistaTriangular::SetModo(int32_t m) {
    if (m >= 0 && m < 4) modo = m;
}

// The tilt shortens the ground reach by its cosine, squared here because the lengths are. A length
// of 700 tilted 60 degrees gives r2 = 122500, a reach of 350; at a quarter turn or beyond the
// reach is 0.
void VistaTriangular::CalculaDistancias() {
    const double c = std::cos(Radianes(inclinacion));
    r2 = c > 0 ? float(double(longitud2) * c * c) : 0.0f;
    if (noche) {
        n2 = r2 * kNocheCerca;
        f2 = r2 * kNocheLejos;
    } else {
        // A quarter of the square is half the distance: 350 for a reach of 700. By day f2 is 0, so
        // it means something as a limit only while noche is set.
        n2 = r2 / 4.0f;
        f2 = 0;
    }
}

// The bands follow at once here, whereas a change of tilt or opening waits for the next recompute.
void VistaTriangular::SetLongitud(float l) {
    longitud2 = l * l;
    CalculaDistancias();
}

// These getters turn the stored squares back into distances, so the window factor is applied once
// here, while RangoBicho applies it squared.
float VistaTriangular::GetAlcance() const { return std::sqrt(longitud2) * factorAlcance; }
float VistaTriangular::GetAlcanceEfectivo() const { return std::sqrt(r2) * factorAlcance; }
float VistaTriangular::GetDistanciaVertice() const { return std::sqrt(distanciaVertice2) * factorAlcance; }
float VistaTriangular::GetLejania() const { return std::sqrt(f2) * factorAlcance; }
float VistaTriangular::GetCercania() const { return std::sqrt(pleno ? r2 : n2) * factorAlcance; }

// Heading and tilt each move at most velGiro per call. The cone's edges and bands keep their old
// values until they are next computed.
void VistaTriangular::GiraHacia(uint32_t dir, uint32_t incl) {
    direccion = Gira(direccion, dir, velGiro);
    inclinacion = Gira(inclinacion, incl, velGiro);
}

// Returns the heading wanted, relative to the owner's facing, not the one reached; comparing it
// with direccion tells whether the turn is complete. The tilt is levelled at once instead of
// turned.
uint32_t VistaTriangular::GiraHaciaPunto(const float p[3]) {
    if (!dueno || !p) return 0;
    const uint32_t r = AnguloDeVector(p[0] - dueno->pos[0], p[1] - dueno->pos[1]) - dueno->angulo;
    direccion = Gira(direccion, r, velGiro);
    inclinacion = 0;
    return r;
}

// A result of 0 to 3 is a valid index for the factor tables; a floor outside that range counts as
// no window.
int32_t VistaTriangular::NivelVentana() const {
    if (!dueno || !dueno->ventana || !recorteVentana) return -1;
    const DatosVentana* d = DatosDeVentana(dueno->ventana);
    return d && d->piso >= 0 && d->piso < 4 ? d->piso : -1;
}

float VistaTriangular::FactorVentana() const {
    const int32_t nivel = NivelVentana();
    if (nivel < 0) return 1.0f;
    // The owner's scenario keeps the factors of the four levels (its saved record carries them).
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(dueno->escenario) : nullptr;
    return e ? e->pasosZoom[nivel] : kFactoresVentana[nivel];
}

// Relies on the normals and apex points left by the last CalculaCono, so a heading changed since
// then does not count yet. For a 60 degree cone facing +x the edge normals are (-0.5, 0.87) and
// (0.5, 0.87): the point (10, 0) gives -5 and 5 and is inside, while (0, 10) gives 8.7 on the
// first and is outside.
bool VistaTriangular::EnDireccion(const float p[3], const OrigenVista& o) const {
    switch (modo) {
        case MODO_TODO: return true;
        case MODO_CIEGO: return false;
        // The outer edges start at the two apex points instead of the eye, which widens the near
        // end, while the inner normals, measured from the eye, bound the total spread. With the
        // loaded values the apex points are about 35 apart.
        case MODO_CONO_ANCHO: {
            const float d1[2] = {p[0] - vertices[0][0], p[1] - vertices[0][1]};
            const float d2[2] = {p[0] - vertices[1][0], p[1] - vertices[1][1]};
            const float d[2] = {p[0] - o.pos[0], p[1] - o.pos[1]};
            return Dot(d1, normales[0]) <= 0 && Dot(d2, normales[1]) >= 0 && Dot(d, normales[2]) <= 0 &&
                   Dot(d, normales[3]) >= 0;
        }
        default: {
            const float d[2] = {p[0] - o.pos[0], p[1] - o.pos[1]};
            return Dot(d, normales[0]) <= 0 && Dot(d, normales[1]) >= 0;
        }
    }
}

// Computes the edges used by EnDireccion and the box scanned by BuscaBichos. It reads r2, so
// CalculaDistancias must have run for the present tilt and light.
void VistaTriangular::CalculaCono(const OrigenVista& o) {
    const uint32_t alfa = o.angulo + direccion;
    const uint32_t h = amplitud / 2;
    Normal(alfa + h, normales[0]);
    Normal(alfa - h, normales[1]);
    apice[0] = o.pos[0], apice[1] = o.pos[1], apiceZ = o.pos[2];
    const float g = std::sqrt(distanciaVertice2);
    const uint32_t hb = amplitudInterior / 2;
    const uint32_t lados[2] = {alfa + hb, alfa - hb};
    for (int i = 0; i < 2; i++) {
        const double r = Radianes(lados[i]);
        vertices[i][0] = o.pos[0] + g * float(std::cos(r));
        vertices[i][1] = o.pos[1] + g * float(std::sin(r));
        Normal(lados[i], normales[2 + i]);
    }
    float d = std::sqrt(r2);
    // The box is widened by the memory bonus, because RangoBicho lets an already perceived
    // character be seen that much farther away and the scan must still reach its cell.
    if (bonoMemoria) d = std::sqrt(r2 * kBonoMemoria2);
    // The box keeps its old contents here; both scans return early in this mode, so they do not
    // use it.
    if (modo == MODO_CIEGO) return;
    const double ra = Radianes(alfa);
    const float u[2] = {float(std::cos(ra)), float(std::sin(ra))};
    const double ch = std::cos(Radianes(h));
    // Near a half opening of 90 degrees the division by ch below would blow up, and beyond it the
    // rays no longer meet the far line, so a square around the eye is used.
    if (modo == MODO_TODO || ch <= 1e-3) {
        caja[0] = o.pos[0] - d, caja[1] = o.pos[1] + d, caja[2] = o.pos[0] + d, caja[3] = o.pos[1] - d;
        return;
    }
    // The rays from the eye (mode 1: from the apex points) at alfa - h and alfa + h, cut by the line
    // at distance d across the look direction.
    const uint32_t rayos[2] = {alfa - h, alfa + h};
    float xmin = o.pos[0], xmax = o.pos[0], ymin = o.pos[1], ymax = o.pos[1];
    for (int i = 0; i < 2; i++) {
        float s[2] = {o.pos[0], o.pos[1]};
        // The indices cross because ray 0 is the alfa - h side, while vertices[0] lies on the alfa
        // + hb side.
        if (modo == MODO_CONO_ANCHO) s[0] = vertices[1 - i][0], s[1] = vertices[1 - i][1];
        const float rel[2] = {s[0] - o.pos[0], s[1] - o.pos[1]};
        // Length along the ray until its advance in the look direction totals d, less what the
        // start point already has. With d = 1050 and a half opening of 30 degrees, a ray from the
        // eye runs 1050 / 0.866, about 1212. The far line touches the reach arc at its middle, so
        // the corners enclose the arc.
        const float t = float((d - Dot(rel, u)) / ch);
        const double rr = Radianes(rayos[i]);
        esquinas[i][0] = s[0] + t * float(std::cos(rr));
        esquinas[i][1] = s[1] + t * float(std::sin(rr));
        for (const float* q : {s, esquinas[i]}) {
            xmin = std::fmin(xmin, q[0]), xmax = std::fmax(xmax, q[0]);
            ymin = std::fmin(ymin, q[1]), ymax = std::fmax(ymax, q[1]);
        }
    }
    caja[0] = xmin, caja[1] = ymax, caja[2] = xmax, caja[3] = ymin;
}

// Rebuilds the cone between recomputes with the bands as they stand; without a polygon under the
// eye the previous cone remains.
void VistaTriangular::CalculaConoActual() {
    if (!IsActiva() || !dueno) return;
    OrigenVista o;
    GetOrigen(o);
    if (o.poligono) CalculaCono(o);
}

// Both results are squared distances, and both are 0 for an unloaded vision.
void VistaTriangular::RangoBicho(const Bicho* b, float& limite, float& claroHasta) const {
    limite = claroHasta = 0;
    if (!cargado || !b) return;
    const float lejos = noche ? f2 : r2;
    // Full reach skips the posture rules and makes the whole reach count as near.
    if (pleno) {
        limite = claroHasta = lejos;
    } else {
        const bool nadaQuieto = b->tipoMotor == FST_NADANDO && b->motor && b->motor->tipoMotor == 0;
        const bool escondido = b->poligono && (b->poligono->flags & kPoligonoEscondite) && b->bando == BANDO_ALIADO;
        // Any one of these conditions limits the character to the near band. FL_VE_OCULTOS lifts
        // only the one for state flag 0x400000.
        const bool bajo = EsBajo(b) || b->tipoMotor == FST_ENFACHADA || (b->flagsEstado & 0x100) ||
                          ((b->flagsEstado & 0x400000) && !(flags & FL_VE_OCULTOS)) || nadaQuieto || escondido;
        limite = bajo ? n2 : lejos;
        claroHasta = n2;
    }
    // Being already perceived stretches both limits: a near band of 350 becomes 525, so a target
    // on the edge does not flicker in and out.
    if (bonoMemoria && IsPercibido(b)) limite *= kBonoMemoria2, claroHasta *= kBonoMemoria2;
    // The window factor extends how far the character is seen but not the near band, so the added
    // stretch is never reported as claro.
    if (limite != 0) limite *= factorAlcance * factorAlcance;
}

// Models the blind spot under a raised window: a target is hidden when its distance along the look
// direction is at most half the height between the eye and its top. With 300 of height, anything
// within 150 is hidden. Level 0 and no window always pass.
bool VistaTriangular::TestVentana(const Bicho* b, const OrigenVista& o) const {
    if (NivelVentana() <= 0) return true;
    const float alto = b->volumen ? b->volumen->GetAltura() : 0.0f;
    const float v = std::fabs(o.pos[2] - (b->pos[2] + alto));
    const double ra = Radianes(o.angulo + direccion);
    const float u =
        std::fabs((b->pos[0] - o.pos[0]) * float(std::cos(ra)) + (b->pos[1] - o.pos[1]) * float(std::sin(ra)));
    return !(v > 0 && u / v <= 0.5f);
}

bool VistaTriangular::LineaVision(const OrigenVista& o, const float hasta[3], const Bicho* ignorado) const {
    return TestLineaVision(o.pos, o.poligono, hasta, ignorado, o.dueno);
}

// The distance and direction tests run before the sight line. claro may already be set when a
// later test fails, so it counts only when the result is true.
bool VistaTriangular::VeBicho(const Bicho* b, const OrigenVista& o, uint8_t& claro) {
    claro = 0;
    if (!b) return false;
    const float d2 = Distancia2(o.pos, b->pos);
    float ojos[3];
    if (!noche) {
        float limite = 0, claroHasta = 0;
        RangoBicho(b, limite, claroHasta);
        if (d2 > limite) return false;
        claro = d2 <= claroHasta ? 1 : 0;
        if (!EnDireccion(b->pos, o)) return false;
        GetPosOjosBicho(ojos, b, 0);
        if (!LineaVision(o, ojos, b)) return false;
        return TestVentana(b, o);
    }
    // Night has its own bands and does not go through RangoBicho, so the memory bonus, full reach
    // and the window factor have no effect here.
    if (!TestVentana(b, o)) return false;
    const bool movil = b->motor && b->motor->IsMovil();
    const bool bajo = EsBajo(b);
    bool visto;
    // Three night cases. With flag 0x800 the character is seen within f2 in any posture and out to
    // r2 unless low. An ally in a hiding polygon is seen only within n2, and there only if moving
    // or not low. Others are seen within n2 in any posture and out to f2 unless low.
    if (b->flagsEstado & 0x800)
        visto = d2 < f2 || (d2 < r2 && !bajo);
    else if (b->poligono && (b->poligono->flags & kPoligonoEscondite) && b->bando == BANDO_ALIADO)
        visto = d2 < n2 && (movil || !bajo);
    else
        visto = d2 < n2 || (d2 < f2 && !bajo);
    if (!visto) return false;
    claro = d2 < n2 ? 1 : 0;
    if (!EnDireccion(b->pos, o)) return false;
    GetPosOjosBicho(ojos, b, 0);
    return LineaVision(o, ojos, b);
}

// Unlike VeBicho it applies no posture, memory or window rule, and it requires the point's polygon
// to share the eye's sector. At night a lit point passes out to r2 even with cerca set.
bool VistaTriangular::VeePosicion(const float p[3], const PoligonoSuelo* pol, const OrigenVista& o, uint8_t& claro,
                                  bool cerca) {
    claro = 0;
    if (!MismoSector(pol, o.poligono)) return false;
    const float d2 = Distancia2(o.pos, p);
    if (!noche) {
        if (d2 >= (cerca ? n2 : r2)) return false;
        claro = d2 <= n2 ? 1 : 0;
    } else if (d2 >= (cerca ? n2 : f2)) {
        // Beyond the night bands only a lit point within the day's reach is seen, never clearly.
        if (d2 >= r2 || !g_Mundo || !g_Mundo->LuzEnPunto(p, dueno ? dueno->escenario : -1, nullptr)) return false;
    } else {
        claro = d2 <= n2 ? 1 : 0;
    }
    if (!EnDireccion(p, o)) return false;
    return LineaVision(o, p, nullptr);
}

// Answers on demand without recording anything in the perceived list. The eye point is fresh, but
// the edges and bands are those of the last computation.
bool VistaTriangular::PuedeVerBicho(const Bicho* b) {
    if (!b || !b->poligono || !dueno || b == dueno) return false;
    OrigenVista o;
    GetOrigen(o);
    if (!MismoSector(b->poligono, o.poligono)) return false;
    if (!(GetMascaraTiposBicho(b) & mascara)) return false;
    uint8_t claro = 0;
    return VeBicho(b, o, claro);
}

bool VistaTriangular::PuedeVerDummy(const Dummy* d) {
    if (!d || !(d->flags & Dummy::FL_DUMMY_VISIBLE) || !d->bicho || d->bicho == dueno || !dueno) return false;
    OrigenVista o;
    GetOrigen(o);
    if (!MismoSector(d->poligono, o.poligono) || !(GetMascaraTiposBicho(d->bicho) & mascara)) return false;
    // A dummy whose entity is at a window with a twin is seen only from in front of that twin,
    // within 40 degrees either side of its facing: an eye at a bearing 50 degrees off does not see
    // it.
    if (const DatosVentana* v = DatosDeVentana(d->bicho->ventana); v && v->gemela) {
        const Bicho* marco = v->gemela;
        const uint32_t hacia = AnguloDeVector(o.pos[0] - marco->pos[0], o.pos[1] - marco->pos[1]);
        if (DiferenciaAbs(marco->angulo, hacia) > AnguloVistaDeGrados(40.0f)) return false;
    }
    uint8_t claro = 0;
    return VeePosicion(d->pos, d->poligono, o, claro, true);
}

bool VistaTriangular::PuedeVerPos(const PosMundo& p) {
    if (!dueno) return false;
    OrigenVista o;
    GetOrigen(o);
    const float q[3] = {p.x, p.y, p.z};
    if (!MismoSector(p.poligono, o.poligono) || Distancia2(o.pos, q) > n2 || !EnDireccion(q, o)) return false;
    // The sight line ends 10 above the point, so it is not traced to ground level itself.
    const float alto[3] = {p.x, p.y, p.z + 10.0f};
    return LineaVision(o, alto, nullptr);
}

// Same as PuedeVerPos without the direction test, so it also answers for points behind the owner,
// and even in blind mode.
bool VistaTriangular::PercibePosCercana(const PosMundo& p) {
    if (!dueno) return false;
    OrigenVista o;
    GetOrigen(o);
    const float q[3] = {p.x, p.y, p.z};
    if (!MismoSector(p.poligono, o.poligono) || Distancia2(o.pos, q) > n2) return false;
    const float alto[3] = {p.x, p.y, p.z + 10.0f};
    return LineaVision(o, alto, nullptr);
}

// Ages both lists and marks the entities still in them, which is how Anota knows that an entry may
// already exist.
void VistaTriangular::Envejece() {
    if (g_Mundo) g_Mundo->NuevaMarcaBusquedaBichos();
    const bool aleman = dueno && dueno->bandoOriginal == BANDO_ALEMAN;
    for (int k = 0; k < 2; k++) {
        const bool esDummy = k == 1;
        std::vector<EntradaPercibida>& v = esDummy ? dummiesPercibidos : percibidos;
        for (size_t i = 0; i < v.size();) {
            EntradaPercibida& e = v[i];
            Bicho* b = esDummy ? (e.GetDummy() ? e.GetDummy()->bicho : nullptr) : e.GetBicho();
            // A sighting sets the count to 3. The next three agings lower it to 2, 1 and 0 and the
            // fourth drops the entry, which spans the tick without a scan between two recomputes.
            // An entry whose target is gone is dropped at once.
            if (!e.ref.objetivo || !b || e.cuenta <= 0) {
                QuitaEntrada(v, i, esDummy);
                // No advance of i: the last entry has moved into this place and must be examined
                // too.
                continue;
            }
            e.cuenta--;
            b->SetMarcaBusqueda();
            if (esDummy) {
                // The position follows the target on every aging, seen again or not, so it is
                // current for as long as the entry lasts.
                std::memcpy(e.pos, e.GetDummy()->pos, sizeof e.pos);
                e.poligono = e.GetDummy()->poligono;
            } else {
                std::memcpy(e.pos, b->pos, sizeof e.pos);
                e.poligono = b->poligono;
            }
            if (aleman) b->flagsEstado |= 0x2;
            i++;
        }
    }
}

void VistaTriangular::Update() {
    if (!cargado || !dueno) return;
    // Aging must come before Recalcula in the same tick: Anota appends without searching when the
    // entity is unmarked, so a target seen again would get a second entry.
    if (!percibidos.empty() || !dummiesPercibidos.empty() || TablaEscenarios::TestMascaraBicho(dueno)) Envejece();
    paridad ^= 1;
    // Aging may run on each tick, but the cone and the scans run on every second one.
    if (paridad == 1) Recalcula();
}

void VistaTriangular::Recalcula() {
    // A requested switch-off is served here, emptying the perceived lists before the active flag
    // falls.
    if (apagar) {
        VaciaPercibidos();
        apagar = 0;
        flags &= ~FL_ACTIVA;
        return;
    }
    if (!IsActiva()) return;
    OrigenVista o;
    GetOrigen(o);
    if (dueno->bando == BANDO_ALEMAN && g_Mundo && g_Mundo->gestoresMapa) {
        GestorTestigos* t = g_Mundo->gestoresMapa->testigos.get();
        uint8_t claro = 0;
        // This test runs before the cone is rebuilt below, so it uses the edges and bands of the
        // previous computation.
        if (t && t->IsMostrado() && VeePosicion(t->GetPos(), t->GetPoligono(), o, claro, false)) t->AddTestigo(dueno);
    }
    if (!TablaEscenarios::TestMascaraBicho(dueno) || !o.poligono) return;
    // The order matters from here: noche decides the bands, the bands give r2, and r2 sizes the
    // cone and its box before the scans read them.
    factorAlcance = FactorVentana();
    const Escenario* e = EscenarioDe(o.poligono);
    noche = e && e->modoVisual == Escenario::MODO_NOCHE ? 1 : 0;
    CalculaDistancias();
    CalculaCono(o);
    // The cone is already up to date at this point; only the scans are skipped, so earlier entries
    // run out by aging.
    if (GetEstadoPartida().invisible && dueno->bandoOriginal == BANDO_ALEMAN) return;
    BuscaBichos(o);
    BuscaDummies(o);
}

void VistaTriangular::Anota(std::vector<EntradaPercibida>& v, bool esDummy, void* objeto, Bicho* marcado, uint8_t claro,
                            const float pos[3], PoligonoSuelo* pol) {
    // The mark only saves a search; the comparison by object decides, since an entity and its
    // dummy share one mark. A refresh renews the count alone, and claro stays as it was when the
    // entry was made.
    if (marcado->IsMarcaBusqueda())
        for (EntradaPercibida& e : v)
            if (e.ref.objetivo == objeto) {
                e.cuenta = kCuentaVisto;
                return;
            }
    v.emplace_back();
    EntradaPercibida& e = v.back();
    if (esDummy)
        RefSegura::SetPlano(&e.ref, static_cast<Dummy*>(objeto));
    else
        RefSegura::Set(&e.ref, marcado);
    e.claro = claro;
    std::memcpy(e.pos, pos, sizeof e.pos);
    e.poligono = pol;
    e.cuenta = kCuentaVisto;
    // Marked at once, so meeting the same target again in this scan refreshes the entry instead of
    // adding another.
    marcado->SetMarcaBusqueda();
    if (dueno->bandoOriginal == BANDO_ALEMAN) marcado->flagsEstado |= 0x2;
}

void VistaTriangular::BuscaBichos(const OrigenVista& o) {
    if (modo == MODO_CIEGO) return;
    Sector* s = o.poligono ? o.poligono->GetSector() : nullptr;
    if (!s || !s->rejillasBichos[1].IsConstruida()) return;
    // The perceivable characters entered this tick in the cells the scan box covers.
    const RejillaBichos& r = s->rejillasBichos[1];
    int32_t c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    // The box is stored as x min, y max, x max, y min, so the low corner is elements 0 and 3 and
    // the high corner 2 and 1. Both end cells are included in the loops.
    r.GetCeldaAcotada(caja[0], caja[3], c0, f0);
    r.GetCeldaAcotada(caja[2], caja[1], c1, f1);
    for (int32_t f = f0; f <= f1; f++)
        for (int32_t c = c0; c <= c1; c++) {
            const CeldaBichos* celda = r.GetCeldaEn(c, f);
            if (!celda) continue;
            r.RecorreBichos(*celda, [&](Bicho* b) {
                if (!b || b == dueno || !MismoSector(b->poligono, o.poligono)) return;
                if (!(GetMascaraTiposBicho(b) & mascara)) return;
                uint8_t claro = 0;
                if (VeBicho(b, o, claro)) Anota(percibidos, false, b, b, claro, b->pos, b->poligono);
            });
        }
}

void VistaTriangular::BuscaDummies(const OrigenVista& o) {
    if (!g_Mundo || modo == MODO_CIEGO) return;
    const ListaEnlazada<Dummy*>& l = g_Mundo->dummies.miembros;
    for (NodoLista* n = l.GetPrimerNodo(); n; n = l.GetSiguiente(n)) {
        Dummy* d = ListaEnlazada<Dummy*>::GetElemento(n);
        if (!d || !PuedeVerDummy(d)) continue;
        uint8_t claro = 0;
        // Repeated because PuedeVerDummy discards the near-band flag that the entry needs.
        VeePosicion(d->pos, d->poligono, o, claro, true);
        Anota(dummiesPercibidos, true, d, d->bicho, claro, d->pos, d->poligono);
    }
}

// The order and width of these fields are the saved format, 148 bytes with padding, and must stay
// in step with kBytesBloque. An unloaded vision adds nothing after the common block.
int VistaTriangular::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) ResetTriangular();
    if (Vista::Serializa(grabar, s)) return 1;
    if (!cargado) return 0;
    uint8_t relleno[3] = {};
    for (uint32_t* a : {&amplitud, &direccion, &inclinacion, &velGiro}) s->SerializaUint32(grabar, *a);
    for (auto& n : normales)
        for (float& f : n) s->SerializaFloat(grabar, f);
    for (auto& v : vertices)
        for (float& f : v) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, amplitudInterior);
    s->SerializaFloat(grabar, distanciaVertice2);
    s->SerializaFloat(grabar, factorAlcance);
    s->SerializaInt32(grabar, modo);
    s->SerializaUint8(grabar, paridad);
    // Three filler bytes after paridad, and one after the three flags below, keep the following
    // fields on multiples of four; what is read into them is ignored.
    s->Serializa(grabar, relleno, 3);
    for (float* f : {&longitud2, &r2, &n2, &f2}) s->SerializaFloat(grabar, *f);
    s->SerializaUint8(grabar, pleno);
    s->SerializaUint8(grabar, noche);
    s->SerializaUint8(grabar, recorteVentana);
    s->Serializa(grabar, relleno, 1);
    for (float& f : apice) s->SerializaFloat(grabar, f);
    for (auto& e : esquinas)
        for (float& f : e) s->SerializaFloat(grabar, f);
    for (float& f : caja) s->SerializaFloat(grabar, f);
    s->SerializaFloat(grabar, apiceZ);
    if (!grabar && !s->HayError() && (modo < 0 || modo > MODO_CIEGO)) s->MarcaError("vision mode outside 0..3");
    if (s->HayError()) {
        // A failed load releases the vision and clears its base fields, so it ends unloaded; a
        // failed save leaves the live vision untouched.
        if (!grabar) Vista::Release(), ResetVista();
        return 1;
    }
    return 0;
}
