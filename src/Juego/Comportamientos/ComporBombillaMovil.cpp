// Searchlights: the route read and chained, the beam's walk with its braking keys, the chase of a
// reported target, switching, breaking and the saved block.
#include "Juego/Comportamientos/ComporBombillaMovil.h"

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Estimulo.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kGolpeTirachinasFoco = 223;
constexpr float kDensidadCurva = 1.0f;
constexpr float kPasoLongitud = 1.0f / 64.0f;
// The bisection halves the range 0 to 1 until it is no wider than this, which takes ten halvings:
// 1/1024 is about 0.00098.
constexpr float kToleranciaClave = 0.001f;
// The lens and glow heights are measured up from the owner's position. The 17 units of
// kAdelanteBrillo move the glow horizontally towards the aim point.
constexpr float kAlturaLente = 61.12f;
constexpr float kAdelanteBrillo = 17.0f;
constexpr float kAlturaBrillo = 54.0f;
// Floor for the speed, applied in PostInit and after each change in Avanza. Without it a route
// speed of 0 would leave the beam stuck on its leg.
constexpr float kVelocidadMinima = 1.0f;
constexpr uint32_t kFlagMovido = 0x4000; // owner's flagsEstado
const char* const kAnimBrillo = "GLOWFOCO.AN2";

bool LuzFocoEnMundo(const LuzDinamica* l) {
    return l && g_Mundo && std::find(g_Mundo->luces.begin(), g_Mundo->luces.end(), l) != g_Mundo->luces.end();
}

float DistanciaFoco(const float a[3], const float b[3]) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Length of the curve's derivative: how many ground units one whole unit of t would cover at this
// point. Avanza divides by it to turn a distance into a step of lambda.
float ModuloFoco(const CurvaManiobra& c, float t) {
    float d[2];
    c.Evalua(t, nullptr, d);
    return std::sqrt(d[0] * d[0] + d[1] * d[1]);
}

// Arc length from the start of the curve to t, sampled.
float LongitudFocoHasta(const CurvaManiobra& c, float t) {
    constexpr int kMuestras = 64;
    float anterior[2], p[2], total = 0;
    c.Evalua(0, anterior, nullptr);
    for (int i = 1; i <= kMuestras; i++) {
        // The 64 samples are spread over 0 to t and not over the whole curve, so a short stretch
        // is measured more finely. Chords are summed, so the result can fall slightly below the
        // true length.
        c.Evalua(t * float(i) / kMuestras, p, nullptr);
        total += std::hypot(p[0] - anterior[0], p[1] - anterior[1]);
        anterior[0] = p[0];
        anterior[1] = p[1];
    }
    return total;
}

// The parameter at that arc length from the start, within the tolerance; 0.5 when it comes out 0.
float ParametroFocoEnLongitud(const CurvaManiobra& c, float distancia) {
    // Bisection works because the length up to t does not shrink as t grows. A distance beyond the
    // end of the curve pushes the lower bound up, and the answer comes out just under 1.
    float bajo = 0, alto = 1;
    while (alto - bajo > kToleranciaClave) {
        const float medio = 0.5f * (bajo + alto);
        if (LongitudFocoHasta(c, medio) < distancia)
            bajo = medio;
        else
            alto = medio;
    }
    const float t = 0.5f * (bajo + alto);
    return t > 0 ? t : 0.5f;
}

// The buffer holds 3 bytes, so n must not exceed 3.
void SerializaRellenoFoco(int grabar, StreamGrabacion* s, int n) {
    uint8_t r[3] = {};
    s->Serializa(grabar, r, n);
}

// Stores a presence word and, for a leg that exists, its two end points and two tangents: 8
// floats. The curve itself is not stored; a load rebuilds it from those values.
int SerializaTramoFoco(int grabar, ComporBombillaMovil::Tramo& t, StreamGrabacion* s) {
    int32_t hay = t.hay;
    s->SerializaInt32(grabar, hay);
    if (s->HayError()) return 1;
    if (hay != 0 && hay != 1) {
        s->MarcaError("searchlight curve presence word is not 0 or 1");
        return 1;
    }
    if (!hay) {
        t.hay = 0;
        return 0;
    }
    for (float* v : {t.p0, t.p1, t.t0, t.t1})
        for (int i = 0; i < 2; i++) s->SerializaFloat(grabar, v[i]);
    if (s->HayError()) return 1;
    if (!grabar) {
        t.hay = 1;
        t.curva.Reset(kDensidadCurva);
        t.curva.SetHermite(t.p0, t.p1, t.t0, t.t1);
    }
    return 0;
}

} // namespace

ComporBombillaMovil::ComporBombillaMovil() = default;

ComporBombillaMovil::~ComporBombillaMovil() {
    // The world owns the light and may already have freed it.
    luz = nullptr;
    DestroyBase();
}

// Drops the light pointer without touching the world, so a light still in use must be removed
// before this, as Libera does. A leg index of -1 stands for no leg.
void ComporBombillaMovil::Limpia() {
    estado = 0;
    marcha = CRUCERO;
    espera = 0;
    std::memset(puntoRuta, 0, sizeof puntoRuta);
    pingPong = 1;
    encendida = 1;
    rompible = rota = 0;
    radioLuz = kRadioPorDefecto;
    velocidad = velocidadCrucero = velocidadZ = pasoVelocidad = 0;
    luz = nullptr;
    objetivo.Clear();
    actual = Tramo();
    siguiente = Tramo();
    arista = aristaSiguiente = -1;
    lambda = 0;
    adelante = 1;
    alturaSuelo = alturaApunte = 0;
    nodos.clear();
    aristas.clear();
    claves[0] = claves[1] = ClaveFrenada();
    ticksFrenada = 0;
    longitudRuta = 0;
    aristaInicial = -1;
    lambdaInicial = 0.5f;
    sentidoInicial = 1;
    std::memset(pasos, 0, sizeof pasos);
    std::memset(apunte, 0, sizeof apunte);
    brillo.reset();
}

void ComporBombillaMovil::Libera() {
    brillo.reset();
    if (LuzFocoEnMundo(luz)) g_Mundo->QuitaLuz(luz);
    Limpia();
    Compor::Libera();
}

int ComporBombillaMovil::Init(NodoMsb* p) {
    if (int r = Compor::Init(p)) return r;
    // Must come before the steps are read, because it zeroes pasos.
    Limpia();
    const ParametrosGlobales* g = g_ParametrosGlobales;
    // Distances the aim may move per tick, by state: 0 while heading for a target, 1 while
    // following it, 2 on the way back to the route. Step 0 is also the reach that Alcanza allows
    // for a plain position.
    pasos[0] = g ? g->GetParametroFloat("AVANCE_FOCO_IR_A_POR_TARGET_VISTO_POR_VISTA", 8.0f) : 8.0f;
    pasos[1] = g ? g->GetParametroFloat("AVANCE_FOCO_SIGUIENDO_TARGET", 6.0f) : 6.0f;
    pasos[2] = g ? g->GetParametroFloat("AVANCE_FOCO_VOLVIENDO_A_RUTA", 4.0f) : 4.0f;
    const NodoMsb* keys = p ? p->FindTag("KEYS") : nullptr;
    // These four tags are required, and without one of them the lamp stays inactive. Testing keys
    // first also covers a null p, since keys is then null and the rest is not evaluated.
    if (!keys || !p->FindTag("VELOCIDAD") || !p->FindTag("VELOCIDADZ") || !p->FindTag("NUM_TICKS_FRENADA")) {
        activo = 0;
        return 1;
    }
    radioLuz = p->GetFloatTag("RADIO_LUZ", kRadioPorDefecto);
    pingPong = p->GetBoolTag("PINGPONG", true) ? 1 : 0;
    velocidadCrucero = p->GetFloatTag("VELOCIDAD", 0);
    velocidadZ = p->GetFloatTag("VELOCIDADZ", 0);
    ticksFrenada = p->GetIntTag("NUM_TICKS_FRENADA", 0);
    rompible = p->GetBoolTag("ROMPIBLE", false) ? 1 : 0;
    aristaInicial = keys->GetIntTag("ARISTA_INICIAL", -1);
    const float li = keys->GetFloatTag("LAMBDA_INICIAL", 0.5f);
    // NaN is handled apart because clamp would let it through: its comparisons with the limits are
    // both false.
    lambdaInicial = std::isnan(li) ? 0.5f : std::clamp(li, 0.0f, 1.0f);
    sentidoInicial = keys->GetBoolTag("SENTIDO_INICIAL_DEFECTO", true) ? 1 : 0;
    char escenario[64];
    keys->GetCadenaTag("ESCENARIO", escenario, sizeof escenario, "");
    // When one of these conditions fails the lamp has no route but Init still succeeds, and
    // PostInit aims it at its own position.
    const bool conRuta = g_Mundo && g_Mundo->FindIndiceEscenario(escenario) >= 0 && keys->FindTag("NODOS") &&
                         keys->FindTag("ARISTAS") && ticksFrenada > 0 && std::isfinite(velocidadCrucero);
    if (conRuta && LeeRuta(keys)) {
        // A failed read may have stored part of the nodes already, so the whole state is cleared
        // again.
        Limpia();
        activo = 0;
        return 1;
    }
    return 0;
}

// Returns 1 for data that cannot be used. A 0 means either a complete chain or no route at all,
// and in the second case nodos and aristas are left empty.
int ComporBombillaMovil::LeeRuta(const NodoMsb* keys) {
    const NodoMsb* ln = keys->FindTag("NODOS");
    const NodoMsb* la = keys->FindTag("ARISTAS");
    const int32_t nn = ln->GetNumElementos(), na = la->GetNumElementos();
    if (nn > kMaxNodos) return FallaClave("NODOS", nn, ("holds more than " + std::to_string(kMaxNodos)).c_str());
    if (na > kMaxAristas) return FallaClave("ARISTAS", na, ("holds more than " + std::to_string(kMaxAristas)).c_str());
    if (nn < 0 || na < 0) return 1;
    for (int32_t i = 0; i < nn; i++) {
        const NodoMsb* e = ln->GetElemento(i);
        if (!e) return 1;
        Nodo n;
        e->GetVector3Tag("POS", n.pos[0], n.pos[1], n.pos[2], 0, 0, 0);
        n.id = e->GetIntTag("ID", 0);
        nodos.push_back(n);
    }
    // Gives the position of the first node with that id, or -1. If two nodes share an id, the
    // later one is not reached.
    auto busca = [this](int32_t id) {
        for (size_t i = 0; i < nodos.size(); i++)
            if (nodos[i].id == id) return int32_t(i);
        return int32_t(-1);
    };
    std::vector<Arista> leidas;
    for (int32_t i = 0; i < na; i++) {
        const NodoMsb* e = la->GetElemento(i);
        if (!e) return 1;
        Arista a;
        a.id = e->GetIntTag("ID", 0);
        a.id0 = e->GetIntTag("NODO0", 0);
        a.id1 = e->GetIntTag("NODO1", 0);
        e->GetPuntoTag("R1", a.r1[0], a.r1[1], 0, 0);
        e->GetPuntoTag("R4", a.r4[0], a.r4[1], 0, 0);
        a.nodo0 = busca(a.id0);
        a.nodo1 = busca(a.id1);
        if (a.nodo0 < 0) return FallaClave("NODO0", a.id0, "names no node");
        if (a.nodo1 < 0) return FallaClave("NODO1", a.id1, "names no node");
        leidas.push_back(a);
    }
    if (leidas.empty()) {
        nodos.clear();
        return 0;
    }
    if (!EncadenaAristas(leidas)) {
        // A loop or a branch has no defined walk: the light stays still.
        std::fprintf(stderr, "searchlight %s: its legs do not form one open chain; no route\n",
                     bicho ? bicho->GetNombreToken() : "");
        nodos.clear();
        aristas.clear();
        return 0;
    }
    // The summed length of the legs is needed by CalculaClaves, which limits the braking distance
    // to less than half of it.
    longitudRuta = 0;
    for (size_t i = 0; i < aristas.size(); i++) {
        Tramo t;
        ConstruyeTramo(t, int32_t(i), true);
        longitudRuta += t.curva.CalculaLongitud(kPasoLongitud);
    }
    return 0;
}

// Reorders the legs into one walk, starting at the first node that has a single leg. Legs 1-2 and
// 3-2 give nodes 1 and 3 one leg each and node 2 two, so the walk starts at 1 and the second leg
// is turned round to 2-3.
bool ComporBombillaMovil::EncadenaAristas(std::vector<Arista>& leidas) {
    for (Nodo& n : nodos) n.grado = 0;
    for (const Arista& a : leidas) {
        if (a.nodo0 == a.nodo1) return false;
        nodos[size_t(a.nodo0)].grado++;
        nodos[size_t(a.nodo1)].grado++;
    }
    int32_t actualNodo = -1;
    for (size_t i = 0; i < nodos.size(); i++) {
        // More than two legs at a node is a branch. If no node has exactly one leg, the route has
        // no free end and is refused below.
        if (nodos[i].grado > 2) return false;
        if (actualNodo < 0 && nodos[i].grado == 1) actualNodo = int32_t(i);
    }
    if (actualNodo < 0) return false;
    std::vector<uint8_t> usada(leidas.size(), 0);
    for (;;) {
        size_t k = 0;
        while (k < leidas.size() && (usada[k] || (leidas[k].nodo0 != actualNodo && leidas[k].nodo1 != actualNodo))) k++;
        if (k == leidas.size()) break;
        usada[k] = 1;
        Arista a = leidas[k];
        // A leg met from its far end is turned round. Its tangents change places and signs, since
        // they point along the travel: R1 (10, 0) and R4 (0, 5) become (0, -5) and (-10, 0). The
        // ids are swapped too, because a load finds the nodes through them.
        if (a.nodo0 != actualNodo) {
            std::swap(a.nodo0, a.nodo1);
            std::swap(a.id0, a.id1);
            const float r1[2] = {a.r1[0], a.r1[1]};
            a.r1[0] = -a.r4[0];
            a.r1[1] = -a.r4[1];
            a.r4[0] = -r1[0];
            a.r4[1] = -r1[1];
            // The starting place was given for the leg as read. Turning the leg flips the
            // direction and mirrors the position, 0.25 becoming 0.75, so the beam still starts at
            // the same spot and heads the same way.
            if (a.id == aristaInicial) {
                sentidoInicial = sentidoInicial ? 0 : 1;
                lambdaInicial = 1.0f - lambdaInicial;
            }
        }
        aristas.push_back(a);
        actualNodo = a.nodo1;
    }
    // Legs left over belong to another piece.
    return aristas.size() == leidas.size();
}

// Builds the leg in the direction of travel, so lambda runs from 0 to 1 whichever way the beam
// goes. Backwards, the end points change places and the tangents change places and sign. An index
// out of range leaves the stretch empty, with hay at 0.
void ComporBombillaMovil::ConstruyeTramo(Tramo& t, int32_t indice, bool haciaDelante) {
    t = Tramo();
    if (indice < 0 || indice >= int32_t(aristas.size())) return;
    const Arista& a = aristas[size_t(indice)];
    const Nodo& n0 = nodos[size_t(haciaDelante ? a.nodo0 : a.nodo1)];
    const Nodo& n1 = nodos[size_t(haciaDelante ? a.nodo1 : a.nodo0)];
    for (int i = 0; i < 2; i++) {
        t.p0[i] = n0.pos[i];
        t.p1[i] = n1.pos[i];
        t.t0[i] = haciaDelante ? a.r1[i] : -a.r4[i];
        t.t1[i] = haciaDelante ? a.r4[i] : -a.r1[i];
    }
    t.hay = 1;
    t.curva.Reset(kDensidadCurva);
    t.curva.SetHermite(t.p0, t.p1, t.t0, t.t1);
}

// Gives -1 past either end of the chain, which ConstruyeCurvas turns into an empty next leg and
// CambiaArista takes as the end of the route.
int32_t ComporBombillaMovil::IndiceSiguiente(int32_t desde, bool haciaDelante) const {
    const int32_t i = haciaDelante ? desde + 1 : desde - 1;
    return i >= 0 && i < int32_t(aristas.size()) ? i : -1;
}

void ComporBombillaMovil::ConstruyeCurvas() {
    ConstruyeTramo(actual, arista, adelante != 0);
    aristaSiguiente = IndiceSiguiente(arista, adelante != 0);
    ConstruyeTramo(siguiente, aristaSiguiente, adelante != 0);
}

// Places one key near each end of the route, where speeding up ends and braking begins. It needs
// pasoVelocidad, ticksFrenada and longitudRuta to be set already.
void ComporBombillaMovil::CalculaClaves() {
    claves[0] = claves[1] = ClaveFrenada();
    const float n = float(ticksFrenada);
    // Sum of the distances covered while the speed grows one step per tick. A speed of 10 over 5
    // ticks has a step of 2, and 2 + 4 + 6 + 8 + 10 gives 30.
    float d = pasoVelocidad * n * (n + 1) / 2;
    // On a short route the keys would cross, so the distance is cut to one unit less than half: a
    // route of 50 turns 30 into 24. If nothing positive is left, both keys keep their default
    // values.
    if (!(d < longitudRuta / 2)) d = longitudRuta / 2 - 1;
    if (!(d > 0)) return;
    const int32_t num = int32_t(aristas.size());
    // The first key from the start of the route, the second as far before its end.
    for (int k = 0; k < 2; k++) {
        float resto = d;
        // Uses up the distance leg by leg from the chosen end. With 30 to cover and legs of 20 and
        // 50, the first takes 20 and the key falls 10 units into the second.
        for (int32_t j = 0; j < num; j++) {
            const int32_t i = k == 0 ? j : num - 1 - j;
            Tramo t;
            ConstruyeTramo(t, i, k == 0);
            const float l = t.curva.CalculaLongitud(kPasoLongitud);
            if (resto <= l || j == num - 1) {
                // The last leg takes whatever is left, held to its own length in case rounding
                // leaves a little more.
                const float u = ParametroFocoEnLongitud(t.curva, std::min(resto, l));
                claves[k].arista = aristas[size_t(i)].id;
                // Both keys are stored as forward positions on their leg. The second was measured
                // from the far end, so it is mirrored, and CompruebaClaves can compare both in the
                // same way.
                claves[k].lambda = k == 0 ? u : 1.0f - u;
                break;
            }
            resto -= l;
        }
    }
}

// Tries the floor polygon under the point first, then the straight line between the current leg's
// nodes, and last the height already known.
float ComporBombillaMovil::AlturaSuelo(float x, float y) const {
    Sector* sector = g_Mundo && bicho ? g_Mundo->GetSector(uint32_t(bicho->escenario)) : nullptr;
    if (PoligonoSuelo* pol = sector ? sector->FindPoligono(x, y) : nullptr) return pol->GetAlturaEn(x, y);
    // Off the floor: the height along the leg between its nodes.
    if (arista >= 0 && arista < int32_t(aristas.size())) {
        const Arista& a = aristas[size_t(arista)];
        const float z0 = nodos[size_t(a.nodo0)].pos[2], z1 = nodos[size_t(a.nodo1)].pos[2];
        // Lambda follows the travel, so backwards it starts from the second node: heights 0 and
        // 100 with lambda 0.25 give 75.
        return adelante ? z0 + (z1 - z0) * lambda : z1 + (z0 - z1) * lambda;
    }
    return alturaSuelo;
}

// Creates the light but does not place it; PostInit does that once the starting point on the route
// is known, and it does nothing if the light is missing.
int ComporBombillaMovil::SetBicho(Bicho* dueno) {
    if (!activo || !dueno || !g_Mundo) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    luz = g_Mundo->CreaLuz(dueno->GetNombreToken(), 1);
    return luz ? 0 : 1;
}

void ComporBombillaMovil::PostInit() {
    if (!activo || !bicho || !luz) return;
    arista = -1;
    for (size_t i = 0; i < aristas.size(); i++)
        if (aristas[i].id == aristaInicial) {
            arista = int32_t(i);
            adelante = sentidoInicial;
            // lambdaInicial is a forward position on the leg, while lambda is measured along the
            // travel, so it is mirrored for a backward start.
            lambda = adelante ? lambdaInicial : 1.0f - lambdaInicial;
        }
    // If no leg has the starting id, the beam begins at the start of the chain and goes forward.
    if (arista < 0 && TieneRuta()) {
        arista = 0;
        lambda = 0;
        adelante = 1;
    }
    if (TieneRuta()) {
        ConstruyeCurvas();
        float p[2];
        actual.curva.Evalua(lambda, p, nullptr);
        alturaSuelo = alturaApunte = AlturaSuelo(p[0], p[1]);
        puntoRuta[0] = p[0];
        puntoRuta[1] = p[1];
        puntoRuta[2] = alturaSuelo;
    } else {
        // Without a route the light stays on the ground under its own entity.
        std::memcpy(puntoRuta, bicho->pos, sizeof puntoRuta);
        alturaSuelo = alturaApunte = puntoRuta[2];
    }
    std::memcpy(apunte, puntoRuta, sizeof apunte);
    luz->Coloca(bicho->escenario, bicho->pos, apunte, radioLuz);
    Enciende(true);
    estado = EN_RUTA;
    // The speed gained or lost per tick, which reaches cruising speed in ticksFrenada ticks.
    // Without ticks it is 0, which avoids dividing by zero.
    pasoVelocidad = ticksFrenada > 0 ? velocidadCrucero / float(ticksFrenada) : 0;
    marcha = ACELERANDO;
    velocidad = std::max(pasoVelocidad, kVelocidadMinima);
    // Has to follow the line that sets pasoVelocidad, as the braking distance is worked out from
    // it.
    if (TieneRuta()) CalculaClaves();
    CreaBrillo();
    Orienta();
}

void ComporBombillaMovil::PostCargaPartida() {
    // The aim point is not in the saved block; it is taken back from the light's own target.
    if (luz) std::memcpy(apunte, luz->objetivo, sizeof apunte);
}

// True for a lamp whose owner is not on the allied side while perception is frozen. Update then
// acts as if there were no target, and Mensaje clears the stored one when a new one is reported.
bool ComporBombillaMovil::Ignorado() const {
    return bicho && bicho->bando != BANDO_ALIADO && GetEstadoPartida().percepcionCongelada;
}

// A target entity is read afresh at each call, so the beam follows it as it moves; other targets
// use the position held in objetivo.
void ComporBombillaMovil::PosObjetivo(float p[3]) const {
    if (const Bicho* b = objetivo.GetBicho(); b && objetivo.HasBicho()) {
        std::memcpy(p, b->pos, 3 * sizeof(float));
        return;
    }
    const PosMundo& q = objetivo.GetPosicion();
    p[0] = q.x;
    p[1] = q.y;
    p[2] = q.z;
}

bool ComporBombillaMovil::Alcanza() const {
    if (!luz) return false;
    // A place is in no lit list: the beam reaches it once the aim is a step away.
    if (objetivo.HasPosicion()) {
        float p[3];
        PosObjetivo(p);
        return DistanciaFoco(apunte, p) <= pasos[0];
    }
    if (objetivo.IsVacio()) return false;
    // A handling point is met where its dummy stands, not where its owner is; the light lists the
    // dummy, not the point it carries.
    ObjetivoLuz o;
    if (objetivo.HasBicho()) {
        o.bicho = objetivo.GetBicho();
    } else {
        PuntoManejo* p = objetivo.GetPuntoManejo();
        Dummy* d = p && g_Mundo ? g_Mundo->FindDummyDeBicho(p->dueno) : nullptr;
        // The dummy stands in for the point only if the point is the very one it carries, compared
        // by address. Otherwise the point itself is looked up.
        o.objeto = d && &d->puntoManejo == p ? static_cast<const void*>(d) : p;
    }
    return luz->IluminaA(&o);
}

// Moves the aim by one step and returns true, without moving it, once the target lies within a
// step; the caller copies the exact position if it wants it. With 20 to go and steps of 8, the
// distance becomes 12, then 4, and the third call returns true.
bool ComporBombillaMovil::Acerca(const float destino[3], float paso) {
    const float d = DistanciaFoco(apunte, destino);
    // Written as a negation so that a distance of 0 with a step of 0, or a NaN, also ends here
    // before the division.
    if (!(d > paso)) return true;
    const float f = paso / d;
    for (int i = 0; i < 3; i++) apunte[i] += (destino[i] - apunte[i]) * f;
    return false;
}

void ComporBombillaMovil::Update() {
    if (!activo || !bicho || !luz || estado == 0) return;
    if (espera > 0) espera--;
    const bool hayObjetivo = objetivo.HasAlgo() && !Ignorado();
    float destino[3];
    switch (estado) {
        case EN_RUTA:
            if (TieneRuta()) {
                float p[2];
                actual.curva.Evalua(std::clamp(lambda, 0.0f, 1.0f), p, nullptr);
                alturaSuelo = AlturaSuelo(p[0], p[1]);
                // A negative vertical speed counts as 0, which keeps the limits of the clamp in
                // order. With a speed of 4, a rise of 30 in the ground is followed in 8 ticks.
                const float vz = velocidadZ >= 0 ? velocidadZ : 0;
                alturaApunte += std::clamp(alturaSuelo - alturaApunte, -vz, vz);
                puntoRuta[0] = apunte[0] = p[0];
                puntoRuta[1] = apunte[1] = p[1];
                puntoRuta[2] = apunte[2] = alturaApunte;
                // The walk comes after the aim is set, so the new lambda shows at the next tick
                // spent on the route.
                Avanza();
            }
            if (hayObjetivo) estado = Alcanza() ? SIGUIENDO : HACIA_OBJETIVO;
            break;
        case HACIA_OBJETIVO:
            if (!hayObjetivo) {
                // Losing the target holds the aim where it is for kTicksEspera ticks before the
                // beam sets off back to the route.
                espera = kTicksEspera;
                estado = ESPERANDO;
                break;
            }
            PosObjetivo(destino);
            Acerca(destino, pasos[0]);
            if (Alcanza()) estado = SIGUIENDO;
            break;
        case SIGUIENDO:
            if (!hayObjetivo) {
                espera = kTicksEspera;
                estado = ESPERANDO;
                break;
            }
            PosObjetivo(destino);
            // A target that gets too far from the aim is dropped. The state stays as it is for
            // this tick, and the next one finds no target and starts the wait.
            if (DistanciaFoco(apunte, destino) > kDistanciaPerdida) {
                objetivo.Clear();
                break;
            }
            // Acerca does not move the aim when the target is within a step, so the last bit is
            // covered by the copy.
            if (Acerca(destino, pasos[1])) std::memcpy(apunte, destino, sizeof apunte);
            break;
        case ESPERANDO:
        case VOLVIENDO:
            if (hayObjetivo) {
                estado = Alcanza() ? SIGUIENDO : HACIA_OBJETIVO;
                break;
            }
            if (estado == ESPERANDO) {
                if (espera <= 0) estado = VOLVIENDO;
                break;
            }
            // Neither puntoRuta nor lambda changes while the beam is away, so the route is taken
            // up again where it was left.
            if (Acerca(puntoRuta, pasos[2])) {
                std::memcpy(apunte, puntoRuta, sizeof apunte);
                estado = EN_RUTA;
            }
            break;
        default: break;
    }
    luz->SetObjetivo(apunte);
    Orienta();
}

void ComporBombillaMovil::Avanza() {
    // The arc length walked this tick, in steps of at most one unit along the tangent.
    float resto = velocidad;
    // Short steps matter because the length of the tangent changes along the curve: a speed of 2.5
    // is walked as 1, 1 and 0.5, with the tangent measured again each time. The counter bounds the
    // loop on routes of many tiny legs.
    for (int guarda = 0; resto > 0 && guarda < 100000; guarda++) {
        const float m = ModuloFoco(actual.curva, lambda);
        if (!(m > 1e-6f)) {
            // A leg of no length: straight to its end.
            lambda = 1;
        } else {
            const float s = std::min(resto, 1.0f);
            const float dt = s / m;
            if (lambda + dt < 1) {
                lambda += dt;
                resto -= s;
                continue;
            }
            // Takes off only what was needed to reach the end of the leg, so the remainder carries
            // over to the next one.
            resto -= (1 - lambda) * m;
        }
        // Read before CambiaArista, which replaces siguiente with the leg after the new one.
        const bool conSiguiente = siguiente.hay != 0;
        lambda = 0;
        CambiaArista();
        // At the end of the route the rest of this tick's distance is dropped, and the beam sets
        // off again from there at the next tick.
        if (!conSiguiente) break;
    }
    // The new speed counts from the next tick, as this tick's distance has been walked. Braking
    // stops at one speed step and does not reach zero.
    switch (marcha) {
        case CRUCERO: velocidad = velocidadCrucero; break;
        case ACELERANDO: velocidad = std::min(velocidad + pasoVelocidad, velocidadCrucero); break;
        case FRENANDO: velocidad = std::max(velocidad - pasoVelocidad, pasoVelocidad); break;
        default: break;
    }
    velocidad = std::max(velocidad, kVelocidadMinima);
    CompruebaClaves();
}

// Switches the pace when the beam passes a key. What a key does depends on the pace and not on
// which key it is: it ends acceleration or starts braking. So the two swap roles when the route is
// walked backwards.
void ComporBombillaMovil::CompruebaClaves() {
    if (arista < 0 || arista >= int32_t(aristas.size())) return;
    const int32_t id = aristas[size_t(arista)].id;
    for (ClaveFrenada& k : claves) {
        // A key fires once per visit to its leg; otherwise the first one would end acceleration
        // and start braking at the very next tick.
        if (k.pasada || k.arista != id) continue;
        // Keys are forward positions, so lambda is mirrored when going back: a key at 0.8 is
        // passed backwards once lambda reaches 0.2.
        if (adelante ? lambda >= k.lambda : 1.0f - lambda <= k.lambda) {
            k.pasada = 1;
            if (marcha == ACELERANDO)
                marcha = CRUCERO;
            else if (marcha == CRUCERO)
                marcha = FRENANDO;
        }
    }
}

void ComporBombillaMovil::CambiaArista() {
    // Both keys can fire again on the leg now entered, which matters when the beam turns back
    // along the same leg.
    claves[0].pasada = claves[1].pasada = 0;
    const int32_t n = int32_t(aristas.size());
    const int32_t sig = IndiceSiguiente(arista, adelante != 0);
    if (sig >= 0) {
        arista = sig;
    } else {
        // Past the end the beam speeds up again from its present speed. With pingPong it walks the
        // same leg back; without it, the route starts over from the end it set out from, in the
        // same direction.
        marcha = ACELERANDO;
        if (pingPong)
            adelante = adelante ? 0 : 1;
        else
            arista = adelante ? 0 : n - 1;
    }
    ConstruyeCurvas();
}

// The angle is negative when the aim lies below the lens. At equal ground height and 61.12 units
// away it is -45 degrees, and straight below it is -90, as atan2 accepts a zero distance.
float ComporBombillaMovil::ElevacionFoco(const float pos[3], const float apunte[3]) {
    const float dx = apunte[0] - pos[0], dy = apunte[1] - pos[1];
    return -std::atan2(pos[2] + kAlturaLente - apunte[2], std::sqrt(dx * dx + dy * dy));
}

void ComporBombillaMovil::Orienta() {
    if (!bicho) return;
    const float dx = apunte[0] - bicho->pos[0], dy = apunte[1] - bicho->pos[1];
    const float h = std::sqrt(dx * dx + dy * dy);
    // With the aim straight above or below there is no heading, so the owner keeps its last angle.
    // The same test further down avoids dividing by zero for the glow.
    if (h > 0) {
        bicho->angulo = AnguloBinario(dx, dy);
        bicho->teleportPendiente = 0;
        bicho->flagsEstado |= kFlagMovido;
    }
    // The lamp's joint of the searchlight's model binder.
    bicho->SetArticulacion11(ElevacionFoco(bicho->pos, apunte));
    if (brillo) {
        float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + kAlturaBrillo};
        if (h > 0) {
            p[0] += kAdelanteBrillo * dx / h;
            p[1] += kAdelanteBrillo * dy / h;
        }
        brillo->SetPosFlags(p, &bicho->angulo);
    }
}

void ComporBombillaMovil::CreaBrillo() {
    brillo.reset();
    if (!bicho) return;
    auto r = std::make_unique<RepresentacionObjeto>();
    // If this returns non-zero the lamp goes on without a glow, since brillo is handed over only
    // after the setup; Orienta and Serializa accept an empty one.
    if (r->InitCilindro(bicho->escenario, 15, 25, kAnimBrillo, 5)) return;
    r->SetPosFlags(bicho->pos, &bicho->angulo);
    brillo = std::move(r);
}

// The glow is not handled here: callers create it or drop it themselves.
void ComporBombillaMovil::Enciende(bool on) {
    encendida = on ? 1 : 0;
    if (luz) luz->Enciende(encendida);
    if (bicho) {
        if (on)
            bicho->flagsA |= kFlagLuzEncendida;
        else
            bicho->flagsA &= ~kFlagLuzEncendida;
    }
}

void ComporBombillaMovil::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo) return;
    switch (evento) {
        case MSG_APAGAR:
        case MSG_ENCENDER: {
            if (rota) break;
            const bool on = evento == MSG_ENCENDER;
            Enciende(on);
            if (on)
                CreaBrillo();
            else
                brillo.reset();
            // The meaning of the parameter depends on the message: here it is an optional byte for
            // the answer, while for MSG_OBJETIVO_FOCO it points to the target.
            if (auto* r = reinterpret_cast<uint8_t*>(parametro)) *r = 1;
            break;
        }
        case MSG_IMPACTO:
        case kGolpeTirachinasFoco:
            if (!rompible || rota) break;
            rota = 1;
            Enciende(false);
            brillo.reset();
            break;
        case MSG_OBJETIVO_FOCO:
            // While the lamp ignores targets, a report also removes the one it had. A null
            // parameter leaves the present target alone.
            if (Ignorado())
                objetivo.Clear();
            else if (const auto* o = reinterpret_cast<const Objetivo*>(parametro))
                objetivo = *o;
            break;
        case MSG_QUITA_OBJETIVO_FOCO: objetivo.Clear(); break;
        default: break;
    }
}

int ComporBombillaMovil::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    // Shared way out for errors: it releases the lamp and gives the result 1. The order of the
    // fields in this method is the format of the save, so reading and writing go through the same
    // lines.
    auto falla = [this, grabar] {
        // A failed load lets go of the world's light without removing it.
        if (!grabar) luz = nullptr;
        Libera();
        return 1;
    };
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, marcha);
    s->SerializaInt32(grabar, espera);
    for (float& v : puntoRuta) s->SerializaFloat(grabar, v);
    s->SerializaUint8(grabar, pingPong);
    s->SerializaUint8(grabar, encendida);
    s->SerializaUint8(grabar, rompible);
    s->SerializaUint8(grabar, rota);
    s->SerializaFloat(grabar, radioLuz);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaFloat(grabar, velocidadCrucero);
    s->SerializaFloat(grabar, velocidadZ);
    s->SerializaFloat(grabar, pasoVelocidad);
    if (s->HayError() || SerializaRefLuz(grabar, luz, s) || SerializaObjetivo(grabar, objetivo, s)) return falla();

    uint8_t haySiguiente = siguiente.hay;
    int32_t libre = 0;
    int32_t numNodos = int32_t(nodos.size());
    s->SerializaUint8(grabar, haySiguiente);
    SerializaRellenoFoco(grabar, s, 3);
    s->SerializaInt32(grabar, arista);
    s->SerializaInt32(grabar, aristaSiguiente);
    s->SerializaFloat(grabar, lambda);
    s->SerializaUint8(grabar, adelante);
    SerializaRellenoFoco(grabar, s, 3);
    s->SerializaFloat(grabar, alturaSuelo);
    s->SerializaFloat(grabar, alturaApunte);
    s->SerializaInt32(grabar, libre);
    s->SerializaInt32(grabar, numNodos);
    int32_t hayNodos = numNodos > 0 ? 1 : 0;
    s->SerializaInt32(grabar, hayNodos);
    if (s->HayError()) return falla();
    if (!grabar) {
        // The count is checked before memory is reserved for it. A node takes 16 bytes, three
        // floats and an id, so 10 nodes need at least 160 bytes left in the stream.
        if (numNodos < 0 || numNodos > kMaxNodos || hayNodos != (numNodos > 0 ? 1 : 0) ||
            s->GetRestante() < int64_t(numNodos) * 16)
            return s->MarcaError("searchlight node count out of range"), falla();
        nodos.assign(size_t(numNodos), Nodo());
    }
    for (Nodo& n : nodos) {
        for (float& v : n.pos) s->SerializaFloat(grabar, v);
        s->SerializaInt32(grabar, n.id);
    }
    int32_t numAristas = int32_t(aristas.size());
    s->SerializaInt32(grabar, numAristas);
    int32_t hayAristas = numAristas > 0 ? 1 : 0;
    s->SerializaInt32(grabar, hayAristas);
    if (s->HayError()) return falla();
    if (!grabar) {
        // The same check for legs of 28 bytes: three ids and four floats. Node indices are not
        // stored.
        if (numAristas < 0 || numAristas > kMaxAristas || hayAristas != (numAristas > 0 ? 1 : 0) ||
            s->GetRestante() < int64_t(numAristas) * 28)
            return s->MarcaError("searchlight leg count out of range"), falla();
        aristas.assign(size_t(numAristas), Arista());
    }
    for (Arista& a : aristas) {
        s->SerializaInt32(grabar, a.id);
        s->SerializaInt32(grabar, a.id0);
        s->SerializaInt32(grabar, a.id1);
        for (float& v : a.r1) s->SerializaFloat(grabar, v);
        for (float& v : a.r4) s->SerializaFloat(grabar, v);
    }
    for (ClaveFrenada& k : claves) {
        s->SerializaInt32(grabar, k.arista);
        s->SerializaFloat(grabar, k.lambda);
        s->SerializaUint8(grabar, k.pasada);
    }
    s->SerializaInt32(grabar, ticksFrenada);
    s->SerializaFloat(grabar, longitudRuta);
    s->SerializaInt32(grabar, libre);
    for (float& v : pasos) s->SerializaFloat(grabar, v);
    if (s->HayError() || SerializaTramoFoco(grabar, actual, s) || SerializaTramoFoco(grabar, siguiente, s))
        return falla();

    int32_t hayBrillo = brillo ? 1 : 0;
    s->SerializaInt32(grabar, hayBrillo);
    if (s->HayError()) return falla();
    if (!grabar) {
        if (hayBrillo != 0 && hayBrillo != 1) return s->MarcaError("searchlight glow presence word"), falla();
        // Only an empty object is made here; its own Serializa fills it from the stream just
        // below.
        if (hayBrillo) brillo = std::make_unique<RepresentacionObjeto>();
    }
    if (brillo && brillo->Serializa(grabar, s)) return falla();

    if (!grabar) {
        const int32_t n = int32_t(aristas.size());
        // Checks what later code uses as an index or a state, with -1 allowed for no leg.
        // Requiring lambda between 0 and 1 also refuses NaN. The range tests on estado and marcha
        // depend on the order of their enumerators.
        bool bien = estado >= 0 && estado <= VOLVIENDO && marcha >= CRUCERO && marcha <= FRENANDO && arista >= -1 &&
                    arista < n && aristaSiguiente >= -1 && aristaSiguiente < n && lambda >= 0 && lambda <= 1 &&
                    ticksFrenada >= 0 && haySiguiente == siguiente.hay;
        // Each leg finds its nodes again by id.
        for (Arista& a : aristas) {
            // Indices are rebuilt from the ids, taking the first match as busca does in LeeRuta. A
            // leg with an end that matches no node makes the load fail.
            a.nodo0 = a.nodo1 = -1;
            for (size_t i = 0; i < nodos.size(); i++) {
                if (a.nodo0 < 0 && nodos[i].id == a.id0) a.nodo0 = int32_t(i);
                if (a.nodo1 < 0 && nodos[i].id == a.id1) a.nodo1 = int32_t(i);
            }
            bien = bien && a.nodo0 >= 0 && a.nodo1 >= 0;
        }
        if (!bien) return s->MarcaError("searchlight state out of range"), falla();
        // Comes after the light reference has been read, as the aim point is recovered from that
        // light.
        if (luz) std::memcpy(apunte, luz->objetivo, sizeof apunte);
    }
    return 0;
}
