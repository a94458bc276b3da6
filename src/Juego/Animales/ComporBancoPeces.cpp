// The fish shoal's behaviour.
#include "Juego/Animales/ComporBancoPeces.h"

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/RutasMision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Sentidos/Vista.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/UtilesMotor.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>

namespace {

// Moves a shoal as one centre point with the fish placed around it. Init sizes the fish array and
// SetBicho gives each fish its model, so Init has to come first; the route is built by the first
// Update. Each Update looks for a threat or prey, runs the current mode, moves the centre along
// the route or a straight line, places the fish, and then brings the owner to the centre. The
// mode, the kind of movement and the formation are separate fields and are changed together at
// each transition. Serializa passes the same fields in the same order for saving and loading.
constexpr double kVueltaBanco = 4294967296.0;

// The squared distance, which saves the root; it must be compared with squared limits, such as
// kAlcanceMordisco2 or kDistanciaPercepcion2.
float DistBanco2(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

float LargoBanco(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void CopiaBanco(float a[3], const float b[3]) { a[0] = b[0], a[1] = b[1], a[2] = b[2]; }

// The binary angle of a 2D direction.
int32_t RumboBanco(float x, float y) { return int32_t(AnguloEntrePuntos(x, y, 0, 0)); }

// A binary angle from degrees (any value; wraps round the turn).
int32_t GradosBanco(double grados) {
    // Goes through 64 bits because converting an out-of-range double straight to 32 bits is
    // undefined. 90 degrees gives 0x40000000, and -90 gives -2^30, which the mask turns into
    // 0xC0000000, the same angle as 270.
    return int32_t(uint32_t(int64_t(std::floor(grados * kVueltaBanco / 360.0)) & 0xFFFFFFFFll));
}

// The unsigned cast puts a negative stored angle into 0..2 pi: 0xC0000000 gives about 4.71 rather
// than -1.57.
double RadianesBanco(int32_t a) { return double(uint32_t(a)) * (6.283185307179586 / kVueltaBanco); }

bool BancoEnEscenarioMostrado(int32_t i) {
    return g_Mundo && i >= 0 && size_t(i) < g_Mundo->escenariosMostrados.size() &&
           g_Mundo->escenariosMostrados[size_t(i)] != 0;
}

} // namespace

// The special members are defined here, where ObjetoGrafico is a complete type, as destroying the
// owned modelo requires.
MultiPez::MultiPez() = default;
MultiPez::~MultiPez() = default;
MultiPez::MultiPez(MultiPez&&) noexcept = default;
MultiPez& MultiPez::operator=(MultiPez&&) noexcept = default;

ComporBancoPeces::~ComporBancoPeces() {
    LiberaPeces();
    RefSegura::Reset(&objetivoComida);
    aleatorio.Free();
}

// Each model gets its Libera before clear destroys it. The three counts are zeroed with their
// vectors, since the route code tests the counts before it indexes.
void ComporBancoPeces::LiberaPeces() {
    for (MultiPez& p : peces)
        if (p.modelo) p.modelo->Libera();
    peces.clear();
    peces.shrink_to_fit();
    puntos.clear();
    puntos.shrink_to_fit();
    tramos.clear();
    tramos.shrink_to_fit();
    numPeces = numPuntos = numTramos = 0;
}

// Does nothing on an inactive behaviour, which is why Limpia releases the fish again by itself.
void ComporBancoPeces::Libera() {
    if (!activo) return;
    LiberaPeces();
    Compor::Libera();
}

// Puts every field at its starting value, for Init and for a load. The values 5, 4 and 3 given to
// modo, tipoMovimiento and formacion are the upper ends of the ranges Serializa accepts.
void ComporBancoPeces::Limpia() {
    LiberaPeces();
    std::memset(nombreRuta, 0, sizeof nombreRuta);
    tramoActual = 0;
    progresoRuta = 0;
    for (int k = 0; k < 3; k++) centro[k] = movimiento[k] = inicioRecta[k] = finRecta[k] = destinoFinal[k] = 0;
    velocidadBanco = 1.0f, velocidadHuyendo = 5.0f, velocidadComiendo = 4.0f;
    rumboBanco = 0;
    aleatorio.Clear();
    preparado = 0;
    RefSegura::Reset(&objetivoComida);
    intentosHuida = 0;
    modo = 5;
    cuentaComer = cuentaMordisco = esperaHuida = tiempoComiendo = 0;
    acercandose = comiendo = 0;
    tipoMovimiento = 4;
    progresoRecta = inversaRecta = velocidadRecta = 0;
    frenaInicio = frenaFin = llegado = terminado = desvioPendiente = frenaFinGuardado = 0;
    formacion = 3;
    mezclaEntrada = mezclaSalida = 1.0f;
    piranyas = huyendo = 0;
    volumenOcupado = radioFormacion = 100.0f;
}

// Returns 0 on success. After a failure the speeds and sizes are still read, but preparado stays
// 0.
int ComporBancoPeces::Init(NodoMsb* parametros) {
    Libera();
    Limpia();
    int fallo = Compor::Init(parametros);
    const NodoMsb* p = parametros;
    if (!fallo) {
        // A shoal without parameters or without the tag has one fish.
        numPeces = p ? p->GetIntTag("CANTIDAD_MULTIPECES", 1) : 1;
        // A count the shoal cannot hold is refused like an allocation that fails.
        if (numPeces < 1 || numPeces > kMaxPeces) {
            numPeces = 0;
            fallo = 1;
        } else {
            peces.resize(size_t(numPeces));
        }
    }
    // Held at 0 or more; Serializa refuses a negative time on load.
    tiempoComiendo =
        std::max(0, g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TIEMPO_PECES_COMIENDO", 200) : 200);
    velocidadBanco = p ? p->GetFloatTag("VELOCIDAD_BANCO", 1.0f) : 1.0f;
    velocidadComiendo = p ? p->GetFloatTag("VELOCIDAD_BANCO_COMIENDO", 4.0f) : 4.0f;
    velocidadHuyendo = p ? p->GetFloatTag("VELOCIDAD_BANCO_HUYENDO", 5.0f) : 5.0f;
    volumenOcupado = radioFormacion = p ? p->GetFloatTag("VOLUMEN_OCUPADO", 100.0f) : 100.0f;
    if (!fallo && p) p->GetCadenaTag("RUTA", nombreRuta, int32_t(sizeof nombreRuta), "");
    // Ends the string whatever the tag's length, since nombreRuta is later used as a C string.
    nombreRuta[sizeof nombreRuta - 1] = 0;
    char tipo[32] = {};
    if (p) p->GetCadenaTag("TIPOPECES", tipo, int32_t(sizeof tipo), "");
    tipo[sizeof tipo - 1] = 0;
    // The match is exact and case-sensitive; any other text, or none, gives an ordinary shoal.
    piranyas = std::strcmp(tipo, "PIRANYAS") == 0 ? 1 : 0;
    // This mode makes the next Update call PreparaRuta. It is set directly rather than through
    // PonModo, so no state change is reported.
    modo = MBP_SIN_RUTA;
    preparado = fallo ? 0 : 1;
    return fallo;
}

// Each call draws one number from the shoal's own generator, so adding or moving a call changes
// all the later draws for the same seed.
float ComporBancoPeces::Azar() { return float(aleatorio.Next()) / float(aleatorio.GetMax()); }

// Takes the owner's place as centre and builds a model for each fish. Without an owner only the
// base class is told. The result is 0, or the first failure met.
int ComporBancoPeces::SetBicho(Bicho* dueno) {
    const int base = Compor::SetBicho(dueno);
    if (!dueno) return base;
    CopiaBanco(centro, dueno->pos);
    // Seeded from the owner's name, so the same name starts the same sequence of draws. This has
    // to precede the fish loop, which already draws from it.
    aleatorio.SetSemillaNombre(dueno->GetNombreToken());
    if (dueno->vista) {
        dueno->vista->SetModo(2);
        dueno->vista->mascara |= uint64_t(1) | uint64_t(1) << 1 | uint64_t(1) << 44;
    }
    dueno->flagsEstado |= 0x1000;
    if (base) return base;
    dueno->tipo = kTipoBicho;
    dueno->datosTipo = nullptr;
    int resultado = 0;
    for (size_t j = 0; j < peces.size(); j++) {
        MultiPez& pez = peces[j];
        pez.modelo.reset(new (std::nothrow) ObjetoGrafico());
        // After a failure the remaining fish still get a fresh model object, but it is not set up
        // and their fields are not filled.
        if (resultado) continue;
        if (!pez.modelo) {
            resultado = 1;
            continue;
        }
        // Ordinary shoals alternate two models by index: fish 0 takes BancoA, fish 1 BancoB, fish
        // 2 BancoA again.
        const char* fichero = piranyas ? "Piranias.abi" : (j & 1) ? "BancoB.abi" : "BancoA.abi";
        if (const int r = pez.modelo->Crea(dueno->escenario, fichero, ObjetoGrafico::SOMBRA_SEPARADA, nullptr, 0)) {
            resultado = r;
            continue;
        }
        pez.modelo->SetCilindro(10, 10);
        for (int k = 0; k < 3; k++) pez.desplazamiento[k] = 0;
        pez.ticksDeriva = 0;
        pez.fase = int32_t(j % 2);
        pez.factorRadio = 0.4f + 0.6f * Azar();
        // Degrees per tick, scaled by the radius factor so that fish on smaller circles also turn
        // more slowly. With both draws at 0.5 the factor is 0.7 and the speed 4.5 * 0.7 = 3.15
        // degrees.
        pez.velocidadAngular = GradosBanco(double((3.0f + 3.0f * Azar()) * pez.factorRadio));
        // About half the fish circle the other way; the negation is done unsigned so that it
        // cannot overflow.
        if (aleatorio.Next() & 1) pez.velocidadAngular = int32_t(0u - uint32_t(pez.velocidadAngular));
        pez.anguloCirculo = GradosBanco(360.0 * double(Azar()));
        // Spreads the fish over the blend cycle so that they do not swing in step: four fish start
        // at 0, 0.25, 0.5 and 0.75.
        pez.mezclaCirculo = float(j) / float(peces.size());
        pez.pasoMezcla = 0.01f;
        CopiaBanco(pez.pos, centro);
        CopiaBanco(pez.posAnterior, centro);
    }
    return resultado;
}

void ComporBancoPeces::QuitaBicho() { Compor::QuitaBicho(); }

Bicho* ComporBancoPeces::GetComida() const { return GetObjetivo<Bicho>(objetivoComida); }

// The field changes before the report, so a listener that reads the shoal finds the new mode.
void ComporBancoPeces::PonModo(int32_t m) {
    const int32_t anterior = modo;
    modo = m;
    Animal::AvisaEstado(bicho, m, anterior);
}

void ComporBancoPeces::Mensaje(int32_t evento, intptr_t parametro) {
    // parametro is a Bicho pointer carried as an integer. A second piece of food is ignored while
    // the shoal is eating; any other mode, flight included, is interrupted.
    if (evento != kMensajeComida || !parametro || modo == MBP_COMIENDO) return;
    Bicho* comida = reinterpret_cast<Bicho*>(parametro);
    RefSegura::Set(&objetivoComida, comida);
    PonModo(MBP_COMIENDO);
    huyendo = 0;
    if (piranyas) {
        // They stop and circle where they are.
        cuentaComer = tiempoComiendo;
        acercandose = comiendo = 0;
        formacion = FORMACION_COMIENDO;
        tipoMovimiento = MOV_NINGUNO;
    } else {
        // An ordinary shoal first swims to the food, keeping the swimming formation; Come changes
        // the formation once the move has ended.
        acercandose = 1;
        comiendo = 0;
        MueveA(comida->pos, velocidadComiendo, true, true, true);
        formacion = FORMACION_NADANDO;
    }
}

// ---- the route ----

void ComporBancoPeces::PreparaRuta() {
    // Collects the route's points and joins them into a closed round, then starts the shoal on it.
    // It runs while the mode is MBP_SIN_RUTA, and VuelveARuta at the end changes that mode, so the
    // route is not built again on the next tick.
    puntos.clear();
    tramos.clear();
    Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    Ruta* ruta = m && nombreRuta[0] ? m->rutas.FindRuta(nombreRuta) : nullptr;
    if (ruta) {
        // Only the point steps give points, so every segment joins two real points.
        for (int32_t i = 0; i < ruta->numPasos && int32_t(puntos.size()) < kMaxPuntos; i++) {
            PosicionRuta cursor{i, 1, 0};
            const RefPaso* ref = ruta->GetPaso(cursor);
            if (!ref || !ref->paso || ref->GetTipo() != PR_IR_A_PUNTO) continue;
            const PosMundo& p = static_cast<const PasoIrAPunto*>(ref->paso)->pos;
            puntos.push_back({p.x, p.y, p.z});
        }
    }
    // Without a route or usable points, the owner's place becomes the single point. No segment is
    // made, so SigueRuta leaves the centre where it is.
    if (puntos.empty()) {
        if (bicho)
            puntos.push_back({bicho->pos[0], bicho->pos[1], bicho->pos[2]});
        else
            puntos.push_back({centro[0], centro[1], centro[2]});
    } else {
        const int32_t n = int32_t(puntos.size());
        for (int32_t i = 0; i < n; i++) {
            TramoRuta t;
            t.inicio = i;
            // The last segment returns to the first point: three points give 0-1, 1-2 and 2-0.
            t.fin = i + 1 < n ? i + 1 : 0;
            const auto& a = puntos[size_t(t.inicio)];
            const auto& b = puntos[size_t(t.fin)];
            const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            // A segment of no length is crossed in one tick.
            t.inversaLongitud = 1.0f / std::max(LargoBanco(d), 0.1f);
            t.rumbo = RumboBanco(d[0], d[1]);
            tramos.push_back(t);
        }
    }
    numPuntos = int32_t(puntos.size());
    numTramos = int32_t(tramos.size());
    VuelveARuta();
}

// Compares the centre with the segments' starting points, not with the lines between them. The
// first wins a tie, and 0 is returned when there are no segments.
int32_t ComporBancoPeces::TramoCercano() const {
    int32_t mejor = 0;
    // A squared distance, so starting points beyond about 3162 units are not considered and the
    // result stays 0.
    float d = 9999999.0f;
    for (int32_t i = 0; i < numTramos; i++) {
        const int32_t k = tramos[size_t(i)].inicio;
        if (k < 0 || k >= numPuntos) continue;
        const float e = DistBanco2(puntos[size_t(k)].data(), centro);
        if (e < d) d = e, mejor = i;
    }
    return mejor;
}

// The one way back to the round from flight, food or attack. The centre does not jump: SigueRuta
// steers it from wherever it is to the start of the nearest segment.
void ComporBancoPeces::VuelveARuta() {
    PonModo(MBP_RUTA);
    tipoMovimiento = MOV_RUTA;
    tramoActual = TramoCercano();
    progresoRuta = 0;
    formacion = FORMACION_NADANDO;
    huyendo = 0;
}

// A target runs along the segment and the centre chases it. The target advances velocidadBanco
// units per tick: on a segment of 200 units at speed 1, progress grows by 0.005 and the segment
// takes 200 ticks.
void ComporBancoPeces::SigueRuta() {
    if (numTramos <= 0 || tramoActual < 0 || tramoActual >= numTramos) return;
    const TramoRuta& t = tramos[size_t(tramoActual)];
    const float* a = puntos[size_t(t.inicio)].data();
    const float* b = puntos[size_t(t.fin)].data();
    const float u = progresoRuta;
    const float objetivo[3] = {a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]), a[2] + u * (b[2] - a[2])};
    progresoRuta += t.inversaLongitud * velocidadBanco;
    // The excess over 1 is dropped and the next segment begins at its start; after the last one
    // comes segment 0.
    if (progresoRuta >= 1.0f) {
        progresoRuta = 0;
        tramoActual = tramoActual + 1 < numTramos ? tramoActual + 1 : 0;
    }
    const float d[3] = {objetivo[0] - centro[0], objetivo[1] - centro[1], objetivo[2] - centro[2]};
    const float r = LargoBanco(d);
    // The centre is on the target: there is no direction to divide by, and the heading stays as it
    // was.
    if (r == 0) return;
    // Full speed from 50 units away, proportionally less when nearer: at 25 units the centre moves
    // at half speed.
    const float f = std::min(r * 0.02f, 1.0f) * velocidadBanco / r;
    for (int k = 0; k < 3; k++) movimiento[k] = d[k] * f, centro[k] += movimiento[k];
    rumboBanco = RumboBanco(movimiento[0], movimiento[1]);
}

// ---- straight moves ----

ComporBancoPeces::PasoBanco ComporBancoPeces::TestPaso(const float desde[3], const float hasta[3]) const {
    // Tests the way between two points across the sector, starting from the owner's polygon.
    // Without a polygon or a sector there is nothing to test against, and the result keeps hasta
    // as its point.
    PasoBanco p;
    CopiaBanco(p.punto, hasta);
    PoligonoSuelo* pol = bicho ? bicho->poligono : nullptr;
    p.poligono = pol;
    const Sector* s = pol ? pol->GetSector() : nullptr;
    if (!s) return p;
    ResultadoSegmento r;
    if (s->TestLineaVision(desde, hasta, pol, &r)) {
        if (r.poligono) p.poligono = r.poligono;
        return p;
    }
    p.libre = false;
    // Against a raised edge the walk reports that edge; going into a floor it reports none.
    p.bajoSuelo = r.arista == nullptr;
    // A blocked way returns the point where it was stopped, which callers use as a substitute
    // destination.
    CopiaBanco(p.punto, r.punto);
    if (r.poligono) p.poligono = r.poligono;
    return p;
}

// Starts a straight move from the centre. With test set, the way from the owner to destinoFinal is
// checked first and the move may become one leg of a detour; MueveRecto calls back here at the end
// of a leg while desvioPendiente is set.
void ComporBancoPeces::MueveA(const float p[3], float velocidad, bool test, bool frenaIni, bool frenaFinal) {
    float destino[3];
    CopiaBanco(destino, p);
    if (test) {
        frenaFinGuardado = frenaFinal ? 1 : 0;
        // While a detour is pending, destinoFinal keeps the original goal, against which each new
        // leg is tested.
        if (!desvioPendiente) CopiaBanco(destinoFinal, p);
        const float desde[3] = {bicho ? bicho->pos[0] : centro[0], bicho ? bicho->pos[1] : centro[1],
                                bicho ? bicho->pos[2] : centro[2]};
        const PasoBanco paso = TestPaso(desde, destinoFinal);
        if (paso.libre) {
            // A clear first leg still marks another as pending, without a final brake. When it
            // ends, MueveRecto asks again, and a second clear test removes the mark and restores
            // the brake that was requested.
            if (desvioPendiente) {
                desvioPendiente = 0;
                frenaFinal = frenaFinGuardado != 0;
            } else {
                desvioPendiente = 1;
                frenaFinal = false;
            }
            return MueveA(destino, velocidad, false, frenaIni, frenaFinal);
        }
        // Stopped by a raised edge: go to the point of contact, lifted by kAlturaDesvio, and try
        // again from there. No braking, as this is not the end of the way.
        if (!paso.bajoSuelo) {
            CopiaBanco(destino, paso.punto);
            destino[2] += kAlturaDesvio;
            desvioPendiente = 1;
            frenaFinal = false;
        } else {
            // Stopped by a floor: the move goes straight at its goal with no further leg, and
            // SigueCentro holds the owner back.
            desvioPendiente = 0;
        }
    }
    llegado = terminado = 0;
    tipoMovimiento = MOV_RECTO;
    CopiaBanco(inicioRecta, centro);
    CopiaBanco(finRecta, destino);
    frenaInicio = frenaIni ? 1 : 0;
    frenaFin = frenaFinal ? 1 : 0;
    const float d[3] = {destino[0] - centro[0], destino[1] - centro[1], destino[2] - centro[2]};
    // The least length of 0.1 avoids dividing by zero when the goal is the centre itself.
    inversaRecta = 1.0f / std::max(LargoBanco(d), 0.1f);
    velocidadRecta = velocidad;
    // Progress starts one step in. For 100 units at speed 4 it begins at 0.04 and grows by 0.04
    // per tick.
    progresoRecta = inversaRecta * velocidad;
}

void ComporBancoPeces::MueveRecto() {
    // The target has reached the end of the line. With a leg pending, MueveA sets up the next line
    // and this same call takes its first step.
    if (progresoRecta >= 1.0f) {
        progresoRecta = 1.0f;
        if (desvioPendiente) {
            const float destino[3] = {destinoFinal[0], destinoFinal[1], destinoFinal[2]};
            MueveA(destino, velocidadRecta, true, false, frenaFinGuardado != 0);
        } else {
            // terminado says that the target has reached the end, llegado that the centre is
            // within 1 unit of it. The centre can lag behind when braking, so terminado may come
            // several ticks earlier; meanwhile the calls go on drawing the centre to the end.
            terminado = 1;
            if (DistBanco2(finRecta, centro) < 1.0f) llegado = 1;
        }
    }
    const float l = progresoRecta;
    progresoRecta += inversaRecta * velocidadRecta;
    const float objetivo[3] = {inicioRecta[0] + l * (finRecta[0] - inicioRecta[0]),
                               inicioRecta[1] + l * (finRecta[1] - inicioRecta[1]),
                               inicioRecta[2] + l * (finRecta[2] - inicioRecta[2])};
    const float d[3] = {objetivo[0] - centro[0], objetivo[1] - centro[1], objetivo[2] - centro[2]};
    const float r = LargoBanco(d);
    if (r == 0) return;
    float f = std::min(r * 0.02f, 1.0f);
    // The start brake governs the first half of the way and the end brake the second; without the
    // brake of its half, the centre moves at full speed. Braking at 10 units from the target gives
    // f = 0.2, so speed 4 moves it 0.8 units.
    if ((progresoRecta >= 0.5f && !frenaFin) || (progresoRecta < 0.5f && !frenaInicio)) f = 1.0f;
    const float e = velocidadRecta * f / r;
    for (int k = 0; k < 3; k++) movimiento[k] = d[k] * e, centro[k] += movimiento[k];
    rumboBanco = RumboBanco(movimiento[0], movimiento[1]);
}

// ---- flight ----

void ComporBancoPeces::CompruebaHuida() {
    // Picks the nearest perceived entity and flees if it is close enough, the shoal is not eating
    // and no wait is running. While the threat stays near, Huye is called again on each tick and
    // aims the flight anew.
    Bicho* amenaza = nullptr;
    float mejor = 1e10f;
    if (bicho && bicho->vista)
        for (const EntradaPercibida& e : bicho->vista->percibidos) {
            Bicho* b = e.GetBicho();
            if (!b || b == bicho) continue;
            const float d = DistBanco2(b->pos, centro);
            if (d < mejor) mejor = d, amenaza = b;
        }
    if (amenaza && mejor < kDistanciaPercepcion2 && modo != MBP_COMIENDO && esperaHuida == 0) {
        const bool cerca = mejor < kDistanciaCerca2;
        float v[3] = {0, 0, 0};
        // A threat without a motor or a velocity counts as standing still.
        if (amenaza->motor)
            if (const float* w = amenaza->motor->GetVectorVelocidad()) CopiaBanco(v, w);
        Huye(amenaza->pos, v, cerca);
    }
    // Counted after the test, so a wait set by Huye in this call already loses one tick here.
    if (esperaHuida > 0) esperaHuida--;
}

// Chooses a direction away from everything perceived, looks for a way that is clear, and starts a
// tested straight move along it. The nearest threat's position and velocity only decide the speed.
void ComporBancoPeces::Huye(const float posAmenaza[3], const float v[3], bool cerca) {
    PonModo(MBP_HUYENDO);
    float e[3] = {0, 0, 0};
    if (bicho && bicho->vista)
        for (const EntradaPercibida& p : bicho->vista->percibidos) {
            const Bicho* b = p.GetBicho();
            if (!b || b == bicho) continue;
            // Dividing the difference by the squared distance weighs each entity by 1 / distance:
            // one at 10 units counts 0.1, one at 20 units 0.05. The lower bound avoids dividing by
            // zero for an entity at the centre.
            const float q = std::max(DistBanco2(centro, b->pos), 0.0001f);
            for (int k = 0; k < 3; k++) e[k] += (centro[k] - b->pos[k]) / q;
        }
    // Flattens the direction before it is normalised, so that the flight is mostly horizontal.
    e[2] *= 0.1f;
    const float l = LargoBanco(e);
    // Entities on opposite sides can cancel out; e is then zero and is left so, and the goal is
    // the starting place.
    if (l > 0)
        for (float& x : e) x /= l;
    const float origen[3] = {bicho ? bicho->pos[0] : centro[0], bicho ? bicho->pos[1] : centro[1],
                             bicho ? bicho->pos[2] : centro[2]};
    float objetivo[3] = {origen[0] + kDistanciaHuida * e[0], origen[1] + kDistanciaHuida * e[1],
                         origen[2] + kDistanciaHuida * e[2]};
    PasoBanco paso = TestPaso(origen, objetivo);
    intentosHuida = 0;
    if (!paso.libre) {
        CopiaBanco(objetivo, paso.punto);
        // The wait is set only when the first direction is blocked. It keeps CompruebaHuida from
        // starting another flight until it has run out.
        esperaHuida = kEsperaHuida;
        static const int32_t kGiros[] = {45, -45, 90, -90, 135, -135, 180};
        for (int32_t giro : kGiros) {
            const double a = double(giro) * 3.141592653589793 / 180.0;
            const float c = float(std::cos(a)), s = float(std::sin(a));
            const float rx = e[0] * c - e[1] * s, ry = e[0] * s + e[1] * c;
            // Goes against e turned by the listed angle: with e = (1, 0), the 45 degree try heads
            // for (-0.71, -0.71) times the flight distance.
            objetivo[0] = origen[0] - kDistanciaHuida * rx;
            objetivo[1] = origen[1] - kDistanciaHuida * ry;
            objetivo[2] = origen[2] - kDistanciaHuida * e[2];
            intentosHuida++;
            paso = TestPaso(origen, objetivo);
            if (paso.libre) break;
            // If no try is clear, the goal is the point where the last one was stopped, and
            // intentosHuida is 7.
            CopiaBanco(objetivo, paso.punto);
        }
    }
    float velocidad = velocidadBanco;
    bool lento = true;
    if (cerca) {
        velocidad = velocidadHuyendo, lento = false;
    } else {
        const int32_t deAmenaza = RumboBanco(v[0], v[1]);
        // The direction from the threat to the shoal. A distant threat causes a fast flight only
        // if its own heading is within 60 degrees of this and it moves more than 1.5 units (2.25
        // squared); otherwise the shoal leaves at its ordinary speed.
        const uint32_t haciaBanco = AnguloEntrePuntos(origen[0], origen[1], posAmenaza[0], posAmenaza[1]);
        const float v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (DiferenciaAngulo(uint32_t(int32_t(deAmenaza)), haciaBanco) < AnguloDeGrados(60) && v2 > 2.25f)
            velocidad = velocidadHuyendo, lento = false;
    }
    // llegado is read before MueveA resets it: the start brake applies only to a slow flight that
    // begins after the previous move had arrived.
    MueveA(objetivo, velocidad, true, lento && llegado, true);
    formacion = FORMACION_NADANDO;
    huyendo = 1;
}

// ---- food and prey ----

void ComporBancoPeces::EmpiezaAtaque(Bicho* victima) {
    // The attack has no approach phase: comiendo is set at once and the time runs from the start,
    // while AtacaPiranyas keeps closing in on the victim.
    RefSegura::Set(&objetivoComida, victima);
    cuentaComer = tiempoComiendo;
    huyendo = 0;
    acercandose = 0;
    PonModo(MBP_ATACANDO);
    formacion = FORMACION_COMIENDO;
    comiendo = 1;
    if (victima) MueveA(victima->pos, velocidadComiendo, true, false, true);
}

// Runs one tick of eating, first the approach and then the meal. The meal's time starts when the
// move ends, and the shoal returns to its route when it runs out.
void ComporBancoPeces::Come() {
    Bicho* comida = GetComida();
    if (acercandose) {
        // cuentaComer being 0 makes this happen once; afterwards the count is running and the food
        // is not told again.
        if (terminado && cuentaComer == 0) {
            if (comida) comida->NotifyEvento(kEventoEmpiezaComer, 0);
            formacion = FORMACION_COMIENDO;
            cuentaComer = tiempoComiendo;
            huyendo = 0;
        }
        if (llegado) acercandose = 0, comiendo = 1;
    }
    // While eating, the distance to the food is checked once every kTicksMordisco ticks, and the
    // shoal follows if the food has moved off.
    if (comiendo && --cuentaMordisco <= 0) {
        cuentaMordisco = kTicksMordisco;
        // Not in the last tenth of the meal, when FormacionComer has already put the centre back
        // on the route and a new move would pull it away. With 200 ticks, following stops once the
        // count is down to 20.
        if (comida && cuentaComer > int32_t(0.1f * float(tiempoComiendo)) &&
            DistBanco2(comida->pos, centro) > kAlcanceMordisco2)
            MueveA(comida->pos, velocidadComiendo, true, false, true);
    }
    if (cuentaComer > 0 && --cuentaComer == 0) {
        if (!piranyas && comida) comida->NotifyEvento(kEventoTerminaComer, 0);
        VuelveARuta();
    }
}

void ComporBancoPeces::AtacaPiranyas() {
    // Chases and bites by turns until the time is up. GetComida returns null when the victim is
    // gone, and the attack then ends at once.
    Bicho* victima = GetComida();
    if (!victima) return VuelveARuta();
    if (comiendo && --cuentaMordisco <= 0) {
        cuentaMordisco = kTicksMordisco;
        if (DistBanco2(victima->pos, centro) > kAlcanceMordisco2)
            MueveA(victima->pos, velocidadComiendo, true, false, true);
        else
            Animal::Muerde(bicho, victima, kPlantillaMordisco);
    }
    if (cuentaComer > 0 && --cuentaComer == 0) {
        // While bit 0x01 of the victim's state is clear, the time starts over and the attack goes
        // on; once it is set, the shoal returns to its route.
        if (!(victima->flagsEstado & 0x01))
            cuentaComer = tiempoComiendo;
        else
            VuelveARuta();
    }
}

// ---- the fish ----

void ComporBancoPeces::Deriva() {
    // Lets each fish wander around the centre in units of the formation's radius; the callers
    // multiply by radioFormacion. When its ticks run out, a fish draws a new goal with each
    // coordinate in -1..1.
    for (MultiPez& p : peces) {
        for (int k = 0; k < 3; k++) p.desplazamiento[k] += p.deriva[k];
        p.ticksDeriva--;
        // Slows the fish over its last ticks, before it turns. It therefore stops short of its
        // goal, and the next leg is measured from where it really is.
        if (p.ticksDeriva < 16)
            for (float& d : p.deriva) d *= 0.9f;
        if (p.ticksDeriva >= 1) continue;
        float destino[3];
        for (float& x : destino) x = 2.0f * Azar() - 1.0f;
        const float s = 0.001f + 0.009f * Azar();
        const float d[3] = {destino[0] - p.desplazamiento[0], destino[1] - p.desplazamiento[1],
                            destino[2] - p.desplazamiento[2]};
        const float l = LargoBanco(d);
        if (l > 0)
            for (int k = 0; k < 3; k++) p.deriva[k] = d[k] / l * s;
        // The ticks needed at that speed: a distance of 1 at 0.005 per tick takes 200. The cap
        // matches the highest value ValoresSanos accepts.
        p.ticksDeriva = int32_t(std::min(l / s, 1e6f));
    }
}

// Places the fish during a meal, blending drift and circling by the time that is left. The blend
// rises from 0 over the first tenth of the time and falls back to 0 over the last, so that the
// formation joins smoothly with plain swimming at both ends.
void ComporBancoPeces::FormacionComer() {
    const int32_t T = tiempoComiendo, c = cuentaComer;
    // With T = 200, a is 180 and b is 20. At 190 ticks left mezclaEntrada is 0.5, and at 10 left
    // mezclaSalida is 0.5; between 180 and 20 both are 1.
    const int32_t a = int32_t(0.9f * float(T)), b = int32_t(0.1f * float(T));
    mezclaEntrada = mezclaSalida = 1.0f;
    // T > a guards the division when the eating time is 0. In the next line c < b cannot hold when
    // b is 0, as c is not negative.
    if (c > a && T > a) mezclaEntrada = std::max(0.0f, 1.0f - float(c - a) / float(T - a));
    if (c < b) mezclaSalida = float(std::max(c, 0)) / float(b);
    if (c == b) {
        // The shoal moves on along its route while the fish spread out.
        tipoMovimiento = MOV_RUTA;
        tramoActual = TramoCercano();
        progresoRuta = 0;
    }
    Deriva();
    for (MultiPez& p : peces) {
        // Added unsigned so that the angle wraps round the turn without overflow.
        p.anguloCirculo = int32_t(uint32_t(p.anguloCirculo) + uint32_t(p.velocidadAngular));
        const double r = RadianesBanco(p.anguloCirculo);
        p.posCirculo[0] = float(std::cos(r)) * p.factorRadio;
        p.posCirculo[1] = float(std::sin(r)) * p.factorRadio;
        p.posCirculo[2] = 0;
    }
    const float N = mezclaEntrada * mezclaSalida;
    const float R = radioFormacion;
    for (MultiPez& p : peces) {
        CopiaBanco(p.posAnterior, p.pos);
        // Each fish swings between drift and circle by 0.01 per tick and turns back past 0.8 and
        // below 0. One that starts above 0.8 turns back at once.
        p.mezclaCirculo += p.pasoMezcla;
        if (p.mezclaCirculo > 0.8f) p.pasoMezcla = -0.01f;
        if (p.mezclaCirculo < 0.0f) p.pasoMezcla = 0.01f;
        const float E = N * p.mezclaCirculo;
        // The place between the drift position (E = 0) and the position on the circle (E = 1),
        // both around the centre.
        float lugar[3];
        for (int k = 0; k < 3; k++)
            lugar[k] = (1 - E) * (centro[k] + R * p.desplazamiento[k]) + E * (centro[k] + R * p.posCirculo[k]);
        const float d[3] = {lugar[0] - p.pos[0], lugar[1] - p.pos[1], lugar[2] - p.pos[2]};
        const float J = LargoBanco(d);
        if (J == 0) {
            CopiaBanco(p.pos, lugar);
            continue;
        }
        const float K = std::min(0.02f * J, 1.0f);
        // With N = 0 the fish stands exactly at its place, as in the swimming formation. With N =
        // 1 it only chases it, by at most 3 units per tick and more slowly within 50 units.
        for (int k = 0; k < 3; k++) p.pos[k] = (1 - N) * lugar[k] + N * (p.pos[k] + d[k] / J * 3.0f * K);
    }
}

// Places the fish around the centre by formation and then derives their headings. In any other
// formation the fish stay where they were.
void ComporBancoPeces::ActualizaPeces() {
    if (formacion == FORMACION_NADANDO) {
        Deriva();
        for (MultiPez& p : peces) {
            CopiaBanco(p.posAnterior, p.pos);
            for (int k = 0; k < 3; k++) p.pos[k] = centro[k] + p.desplazamiento[k] * radioFormacion;
        }
    } else if (formacion == FORMACION_COMIENDO) {
        FormacionComer();
    }
    for (MultiPez& p : peces) {
        const float dx = p.pos[0] - p.posAnterior[0], dy = p.pos[1] - p.posAnterior[1],
                    dz = p.pos[2] - p.posAnterior[2];
        // A fish that moved half a unit or less keeps its heading; the direction of such a small
        // step would make it twitch.
        const int32_t nuevo = dx * dx + dy * dy + dz * dz > 0.25f ? RumboBanco(dx, dy) : p.rumbo;
        // The unsigned difference takes the short way round: from 350 to 10 degrees the turn is
        // +20, not -340.
        p.giro = int32_t(uint32_t(nuevo) - uint32_t(p.rumbo));
        p.rumbo = int32_t(uint32_t(p.rumbo) + uint32_t(p.giro));
    }
}

// Brings the owner to the centre, as far as the ground allows. If a floor is in the way the owner
// stays and the centre goes on alone; at a raised edge both are set to the point of contact, so
// they do not drift apart.
void ComporBancoPeces::SigueCentro() {
    if (!bicho) return;
    const PasoBanco paso = TestPaso(bicho->pos, centro);
    if (!paso.libre && paso.bajoSuelo) return;
    if (paso.libre) {
        CopiaBanco(bicho->pos, centro);
    } else {
        CopiaBanco(bicho->pos, paso.punto);
        CopiaBanco(centro, paso.punto);
    }
    bicho->flagsEstado |= 0x4000;
    bicho->teleportPendiente = 0;
    // The polygon has to follow the position, since the next TestPaso starts from it.
    if (paso.poligono) bicho->poligono = paso.poligono;
}

void ComporBancoPeces::ColocaPeces() {
    const PoligonoSuelo* base = bicho ? bicho->poligono : nullptr;
    const Sector* s = base ? base->GetSector() : nullptr;
    for (MultiPez& p : peces) {
        if (!p.modelo) continue;
        p.modelo->SetPos(p.pos[0], p.pos[1], p.pos[2]);
        p.modelo->SetAngulo(uint32_t(p.rumbo));
        // The floor is looked up for each fish, as the shoal may spread over several polygons.
        // Where none is found, the shadow lies at the fish's own height.
        const PoligonoSuelo* suelo = s ? s->FindPoligonoZ(p.pos[0], p.pos[1], p.pos[2]) : nullptr;
        const float z = suelo ? GetAlturaPlano(suelo, p.pos[0], p.pos[1]) : p.pos[2];
        p.modelo->SetPosSombra(p.pos[0], p.pos[1], z);
        p.modelo->Actualiza();
    }
}

// Runs one tick. The order matters: the decision may start a move, the move shifts the centre, the
// fish are placed around the centre, and the owner follows last.
void ComporBancoPeces::Update() {
    if (!activo || !bicho) return;
    if (modo == MBP_SIN_RUTA) PreparaRuta();
    if (piranyas) {
        // Piranhas look for the nearest perceived entity of the two listed sides, and do not flee.
        // An attack or a meal in progress is not changed for a nearer victim.
        Bicho* victima = nullptr;
        float mejor = 1e10f;
        if (bicho->vista)
            for (const EntradaPercibida& e : bicho->vista->percibidos) {
                Bicho* b = e.GetBicho();
                if (!b || b == bicho || (b->bando != BANDO_ALIADO && b->bando != BANDO_ALEMAN)) continue;
                const float d = DistBanco2(b->pos, centro);
                if (d < mejor) mejor = d, victima = b;
            }
        if (victima && mejor < kDistanciaPercepcion2 && modo != MBP_COMIENDO && modo != MBP_ATACANDO)
            EmpiezaAtaque(victima);
        else if (!victima && modo != MBP_RUTA) {
            RefSegura::Reset(&objetivoComida);
            VuelveARuta();
        }
    } else {
        CompruebaHuida();
    }
    switch (modo) {
        case MBP_HUYENDO:
            // A flight held short of its end by the water's edge is over as well: waiting to
            // arrive would keep the shoal off its round for good.
            if (llegado || terminado) VuelveARuta();
            break;
        case MBP_COMIENDO: Come(); break;
        case MBP_ATACANDO: AtacaPiranyas(); break;
        default: break;
    }
    // Comes after the mode's step, so a move started in this tick already takes its first step.
    // With MOV_NINGUNO neither branch runs and the centre rests.
    if (tipoMovimiento == MOV_RUTA)
        SigueRuta();
    else if (tipoMovimiento == MOV_RECTO)
        MueveRecto();
    ActualizaPeces();
    SigueCentro();
    // A shoal in a scene that is not shown goes on moving; only the placing of its models is left
    // out.
    if (BancoEnEscenarioMostrado(bicho->escenario)) ColocaPeces();
}

// ---- save and load ----

namespace {

void VectorBanco(PasadaCampos& c, float v[3]) {
    for (int k = 0; k < 3; k++) c.F32(v[k]);
}

// A record's four-character tag, checked on load.
void MarcaBanco(PasadaCampos& c, const char* tag) {
    // A copy, because a load overwrites it with what the stream holds before it is compared. The
    // tag must have at least four characters.
    char t[4] = {tag[0], tag[1], tag[2], tag[3]};
    if (!c.Sigue()) return;
    c.s->Serializa(c.g, t, 4);
    if (!c.g && c.Sigue() && std::memcmp(t, tag, 4) != 0) c.Falla("fish shoal: record tag differs");
}

// A fish holds at least its fields and its model's presence word.
constexpr int32_t kBytesPezBanco = 4 + 12 + 12 + 12 + 12 + 12 + 4 + 12 + 20 + 4 + 4;
// The opening tag, four fields of 4 bytes and the closing tag: 24 bytes. SerializaCuenta uses it
// to judge whether a count is possible.
constexpr int32_t kBytesTramoBanco = 4 + 16 + 4;

// Both ends belong to the range.
bool FueraDeBanco(int32_t v, int32_t a, int32_t b) { return v < a || v > b; }

// A loaded value the shoal can compute with: finite and within the world's reach.
bool SanoBanco(float v) { return std::isfinite(v) && std::fabs(v) <= 1e7f; }
bool SanosBanco(const float* v, int n) {
    for (int k = 0; k < n; k++)
        if (!SanoBanco(v[k])) return false;
    return true;
}

} // namespace

// Checks the loaded floats and the drift ticks; the modes and indices are tested in Serializa. One
// value that is not finite would spread through the centre to the owner's position and to the
// fish.
bool ComporBancoPeces::ValoresSanos() const {
    const float sueltos[] = {progresoRuta,  velocidadBanco, velocidadHuyendo, velocidadComiendo,
                             progresoRecta, inversaRecta,   velocidadRecta,   mezclaEntrada,
                             mezclaSalida,  volumenOcupado, radioFormacion};
    if (!SanosBanco(sueltos, int(std::size(sueltos)))) return false;
    for (const float* v : {centro, movimiento, inicioRecta, finRecta, destinoFinal})
        if (!SanosBanco(v, 3)) return false;
    for (const auto& p : puntos)
        if (!SanosBanco(p.data(), 3)) return false;
    for (const TramoRuta& t : tramos)
        if (!SanoBanco(t.inversaLongitud)) return false;
    for (const MultiPez& p : peces) {
        const float f[] = {p.factorRadio, p.mezclaCirculo, p.pasoMezcla};
        if (!SanosBanco(f, 3) || FueraDeBanco(p.ticksDeriva, -1, 1000000)) return false;
        for (const float* v : {p.pos, p.posAnterior, p.desplazamiento, p.deriva, p.posCirculo})
            if (!SanosBanco(v, 3)) return false;
    }
    return true;
}

// Saves when grabar is not 0 and loads otherwise, through one sequence of calls whose order is the
// format. Returns 0 on success. A load starts from Limpia, and one that fails leaves no fish or
// route behind.
int ComporBancoPeces::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            Limpia();
            bicho = nullptr;
        }))
        return resultado;
    PasadaCampos c{grabar, s, {'C', 'B', 'P', '\0'}};
    c.estricto = true;
    c.Etiqueta();

    // The fish.
    int32_t n = int32_t(peces.size());
    // The count is checked before the array is sized by it, so a bad one cannot cause a huge
    // allocation.
    if (c.Sigue() && !SerializaCuenta(grabar, s, n, kBytesPezBanco, kMaxPeces)) c.Falla("fish shoal: fish count");
    uint32_t hayPeces = grabar && !peces.empty() ? 1 : 0;
    c.U32(hayPeces);
    if (!grabar && c.Sigue()) {
        // The word must be 0 or 1 and agree with the count: 1 with some fish, 0 with none.
        if (hayPeces > 1 || (hayPeces != 0) != (n > 0))
            c.Falla("fish shoal: fish array word");
        else
            peces.resize(size_t(n));
    }
    numPeces = n;
    if (hayPeces)
        for (MultiPez& p : peces) {
            if (!c.Sigue()) break;
            MarcaBanco(c, "MULT");
            VectorBanco(c, p.pos);
            VectorBanco(c, p.posAnterior);
            c.I32(p.rumbo);
            c.I32(p.giro);
            c.I32(p.fase);
            VectorBanco(c, p.desplazamiento);
            VectorBanco(c, p.deriva);
            c.I32(p.ticksDeriva);
            VectorBanco(c, p.posCirculo);
            c.F32(p.factorRadio);
            c.I32(p.velocidadAngular);
            c.I32(p.anguloCirculo);
            c.F32(p.mezclaCirculo);
            c.F32(p.pasoMezcla);
            // A fish may lack its model, so a word tells the load whether to create one and read
            // its data.
            uint32_t hayModelo = grabar && p.modelo ? 1 : 0;
            c.U32(hayModelo);
            if (!c.Sigue()) break;
            if (!grabar) {
                if (hayModelo > 1) {
                    c.Falla("fish shoal: model word");
                    break;
                }
                if (hayModelo) {
                    p.modelo.reset(new (std::nothrow) ObjetoGrafico());
                    if (!p.modelo) {
                        c.Falla("fish shoal: out of memory");
                        break;
                    }
                }
            }
            if (hayModelo) {
                c.Haz(p.modelo->SerializaCampos(grabar, s));
                if (c.Sigue()) c.Haz(p.modelo->Serializa(grabar, s));
            }
            // The closing tag shows at once when a record's fields were read out of step.
            MarcaBanco(c, "MULT");
        }

    // The route.
    c.Texto(nombreRuta);
    int32_t np = int32_t(puntos.size());
    // Three floats of 4 bytes per point.
    if (c.Sigue() && !SerializaCuenta(grabar, s, np, 12, kMaxPuntos)) c.Falla("fish shoal: point count");
    uint32_t hayPuntos = grabar && !puntos.empty() ? 1 : 0;
    c.U32(hayPuntos);
    if (!grabar && c.Sigue()) {
        if (hayPuntos > 1 || (hayPuntos != 0) != (np > 0))
            c.Falla("fish shoal: point array word");
        else
            puntos.assign(size_t(np), std::array<float, 3>{});
    }
    numPuntos = np;
    if (hayPuntos)
        for (auto& p : puntos) VectorBanco(c, p.data());
    int32_t nt = int32_t(tramos.size());
    if (c.Sigue() && !SerializaCuenta(grabar, s, nt, kBytesTramoBanco, kMaxPuntos))
        c.Falla("fish shoal: segment count");
    uint32_t hayTramos = grabar && !tramos.empty() ? 1 : 0;
    c.U32(hayTramos);
    if (!grabar && c.Sigue()) {
        // The segments join the stored points, one per point.
        if (hayTramos > 1 || (hayTramos != 0) != (nt > 0) || (nt != 0 && nt != np))
            c.Falla("fish shoal: segment array word");
        else
            tramos.assign(size_t(nt), TramoRuta{});
    }
    numTramos = nt;
    if (hayTramos)
        for (TramoRuta& t : tramos) {
            if (!c.Sigue()) break;
            MarcaBanco(c, "TRAM");
            c.I32(t.inicio);
            c.I32(t.fin);
            c.F32(t.inversaLongitud);
            c.I32(t.rumbo);
            MarcaBanco(c, "TRAM");
            // SigueRuta indexes the points with these values without a check, so a bad one has to
            // be stopped here.
            if (!grabar && c.Sigue() && (FueraDeBanco(t.inicio, 0, np - 1) || FueraDeBanco(t.fin, 0, np - 1)))
                c.Falla("fish shoal: segment outside the points");
        }

    c.I32(tramoActual);
    c.F32(progresoRuta);
    VectorBanco(c, centro);
    // Twelve bytes of the format with no field behind them: zeros on saving, read and dropped on
    // loading.
    float reservado[3] = {0, 0, 0};
    VectorBanco(c, reservado);
    c.F32(velocidadBanco);
    c.F32(velocidadHuyendo);
    c.F32(velocidadComiendo);
    VectorBanco(c, movimiento);
    c.I32(rumboBanco);
    if (c.Sigue()) c.Haz(aleatorio.Serializa(grabar, s));
    c.U8(preparado);
    c.RefSegRef(objetivoComida);

    c.I32(intentosHuida);
    // Read into a local, so that modo changes only if everything up to the checks was read well.
    // It is assigned without PonModo, so a load reports no state change.
    int32_t modoGuardado = modo;
    c.I32(modoGuardado);
    c.I32(cuentaComer);
    c.U8(acercandose);
    c.U8(comiendo);
    c.I32(cuentaMordisco);
    c.I32(esperaHuida);
    c.I32(tiempoComiendo);
    c.I32(tipoMovimiento);
    VectorBanco(c, inicioRecta);
    VectorBanco(c, finRecta);
    c.F32(progresoRecta);
    c.F32(inversaRecta);
    c.F32(velocidadRecta);
    c.U8(frenaInicio);
    c.U8(frenaFin);
    c.U8(llegado);
    c.U8(terminado);
    c.U8(desvioPendiente);
    VectorBanco(c, destinoFinal);
    c.U8(frenaFinGuardado);
    c.I32(formacion);
    c.I32s(2);
    c.F32(mezclaEntrada);
    c.F32(mezclaSalida);
    c.I32(huyendo);
    c.F32(volumenOcupado);
    c.I32(piranyas);
    c.F32(radioFormacion);
    if (!grabar && c.Sigue()) {
        modo = modoGuardado;
        // Without segments the current one must be 0; otherwise it must be one of those loaded.
        const bool tramoValido = nt == 0 ? tramoActual == 0 : !FueraDeBanco(tramoActual, 0, nt - 1);
        if (FueraDeBanco(modo, 0, 5) || FueraDeBanco(tipoMovimiento, 0, 4) || FueraDeBanco(formacion, 0, 3) ||
            !tramoValido || FueraDeBanco(piranyas, 0, 1) || preparado > 1 || tiempoComiendo < 0 || cuentaComer < 0 ||
            FueraDeBanco(cuentaMordisco, -1, kTicksMordisco) || FueraDeBanco(esperaHuida, 0, kEsperaHuida))
            c.Falla("fish shoal: a state or index out of range");
        else if (!ValoresSanos())
            c.Falla("fish shoal: a value out of reach");
    }
    // Also reached after any failure above. The base class is released directly, since this
    // class's own Libera does nothing while activo is not set.
    if (!c.Cierra()) {
        LiberaPeces();
        Compor::Libera();
        return 1;
    }
    return 0;
}
