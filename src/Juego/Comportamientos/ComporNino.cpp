// The child's behaviour.
#include "Juego/Comportamientos/ComporNino.h"

#include "Juego/Animales/Animal.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaDiferida.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/ClaveCuatro.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Runs a child as a state machine that idles, walks in circles, follows the missionary, flees,
// hides from shots and fetches a soldier. Update steps the movement manager and the watcher, then
// lets obstacles, shots, distance and sights interrupt in that order; TickEstado runs only when
// none of them did. EntraEstado does the setup of a state, and TickEstado waits for its counter or
// its walk to end. The counters, the remembered destination and the safe references are shared by
// these steps. Nothing of this runs until the missionary's name has been resolved to a character.
constexpr int32_t kClaveDisparo = ClaveCuatro("DISP");
constexpr uint64_t kMascaraVista = 0x300002u;
constexpr uint32_t kFlagsEstadoNino = 0x8000u | 0x100u;
constexpr int32_t kFlagMotorNino = 0x4;
// Path options of the walks.
constexpr int32_t kOpcionesCamino = 7;
constexpr int32_t kFlagsOrden = 1;
// Squared, like the distances it is compared with: 400 units.
constexpr float kDistanciaMisionero2 = 160000.0f;
// Stands for the distance to a missionary in another sector; being above kDistanciaMisionero2, it
// makes the child set off.
constexpr float kSectorDistinto2 = 1e8f;
// Also squared: soldiers count within 1000 units.
constexpr float kAlcanceSoldado2 = 1000000.0f;
constexpr int32_t kIntentos = 5;

// Degrees as a fraction of a 32-bit turn: 90 gives 0x40000000 and 360 wraps to 0. Sums of such
// angles wrap by themselves at a full circle. The product is widened to 64 bits so that it doesn't
// overflow before the division.
uint32_t Grados(int32_t g) { return uint32_t(uint64_t(uint32_t(g)) * 0x100000000ull / 360u); }

PosMundo PosDe(const float p[3], PoligonoSuelo* pol) {
    PosMundo r;
    r.x = p[0], r.y = p[1], r.z = p[2];
    r.poligono = pol;
    return r;
}

// Null when there is no world or no mission; the callers then act as if no zone existed.
const ListaZonasMapa* Zonas() { return g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr; }

float Distancia2(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

bool EsEstado(int32_t e, std::initializer_list<int32_t> l) {
    for (int32_t x : l)
        if (x == e) return true;
    return false;
}

} // namespace

ComporNino::ComporNino() = default;

// The character is detached first, while datos, which it may point to, and the two helpers still
// exist.
ComporNino::~ComporNino() {
    QuitaBicho();
    LiberaPartes();
    rutas.clear();
    SueltaAviso();
    aleatorio.Free();
}

// The watcher goes before the manager because it was given a pointer to it.
void ComporNino::LiberaPartes() {
    if (vigilador) vigilador->Release();
    if (gestor) gestor->Release();
    vigilador.reset();
    gestor.reset();
}

void ComporNino::Libera() {
    LiberaPartes();
    rutas.clear();
    SueltaAviso();
    aleatorio.Free();
    Compor::Libera();
}

// Brings the fields back to their empty values but leaves the bound character alone. Zone and
// scenario indices use -1 for none, since 0 is a valid index.
void ComporNino::Limpia() {
    LiberaPartes();
    aleatorio.Free();
    centro[0] = centro[1] = centro[2] = 0;
    angulo = pasoAngulo = 0;
    aviso.emisor = nullptr;
    aviso.objetivo.Clear();
    posConfinamiento = posAvisado = posPeligro = destino = PosMundo();
    for (RefSegura* r : {&misionero, &soldado, &cadaver, &companero}) RefSegura::Reset(r);
    rutas.clear();
    datos.flag = 0;
    estado = ENI_QUIETO;
    tipoCentro = CENTRO_NINGUNO;
    std::memset(tokenMisionero, 0, sizeof tokenMisionero);
    std::memset(tokenCompanero, 0, sizeof tokenCompanero);
    reservado[0] = reservado[1] = 0;
    quieto = 0;
    zonaHuida = zonaConfinamiento = -1;
    enZonaHuida = enZonaConfinamiento = 0;
    std::memset(nombreZonaHuida, 0, sizeof nombreZonaHuida);
    std::memset(nombreZonaConfinamiento, 0, sizeof nombreZonaConfinamiento);
    cadaverVisto = aliadoVisto = reservadoB = corre = sentidoCirculo = necesitaDestino = 0;
    escenarioConfinamiento = -1;
    // The same counters, in the same order, are written by SerializaBloque; a new one belongs in
    // both lists.
    for (int32_t* c : {&cuentaQuieto, &cuentaNuevoCirculo, &cuentaCirculo, &cuentaEsperaObstaculo, &cuentaHuyeObstaculo,
                       &cuentaRetenido, &cuentaAgachado, &cuentaJuntoMisionero, &cuentaHuyeCadaver, &cuentaAviso,
                       &cuentaDistancia, &cuentaExplora, &cuentaCaminoSoldado, &cuentaObstaculos})
        *c = 0;
    radio = velAndar = velCorrer = 0;
    avisoToken = 0;
}

int ComporNino::Init(NodoMsb* p) {
    Libera();
    Limpia();
    if (int r = Compor::Init(p)) return r;
    // Set after Limpia, which zeroes the speeds.
    velAndar = 2.0f;
    velCorrer = 5.5f;
    if (!p) return 1;
    p->GetNombreTag("MISIONERO", tokenMisionero, "");
    p->GetNombreTag("COMPANEROJUEGO", tokenCompanero, "");
    datos.flag = p->GetBoolTag("EMPIEZOCONMISIONERO", false) ? 1 : 0;
    // A tag of 0 keeps the default, so a child can't be given a zero speed here.
    if (float v = p->GetFloatTag("VELANDAR", 2.0f); v != 0) velAndar = v;
    if (float v = p->GetFloatTag("VELCORRER", 5.5f); v != 0) velCorrer = v;
    p->GetNombreTag("ZONA_HUIDA", nombreZonaHuida, "");
    p->GetNombreTag("ZONA_DE_LA_QUE_NO_PUEDO_SALIR", nombreZonaConfinamiento, "");
    // Where the child runs when it knows nowhere else: a floor polygon must lie under it.
    NodoMsb* conf = p->FindTag("POS_CONFINAMIENTO");
    // This position is required, because CorreAConfinamiento is the last resort of several states
    // and has no other place to go.
    if (!conf) return 1;
    float xyz[3] = {};
    conf->GetVector3Tag("XYZ", xyz[0], xyz[1], xyz[2], 0, 0, 0);
    char escenario[kLargoNombre] = {};
    conf->GetNombreTag("ESC", escenario, "");
    // A name that matches no scenario gives no sector and no polygon, and Init then fails.
    escenarioConfinamiento = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
    Sector* sector = escenarioConfinamiento >= 0 ? g_Mundo->GetSector(uint32_t(escenarioConfinamiento)) : nullptr;
    PoligonoSuelo* pol = sector ? sector->FindPoligonoZ(xyz[0], xyz[1], xyz[2]) : nullptr;
    if (!pol) return 1;
    posConfinamiento = PosDe(xyz, pol);
    // A failed preload of either sound fails Init; without a sound manager the step is skipped.
    if (GestorSndFis* snd = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr)
        if (snd->PrecargaSonido(ClaveCuatro("PER1")) || snd->PrecargaSonido(ClaveCuatro("PER2"))) return 1;
    vigilador.reset(new (std::nothrow) Vigilador);
    if (!vigilador || vigilador->Init(p->FindTag("VIGILADOR"))) return 1;
    gestor.reset(new (std::nothrow) GestorMovimiento);
    if (!gestor || gestor->Init(p->FindTag("GESTOR_MOVIMIENTO"))) return 1;
    return 0;
}

// Needs Init to have made the watcher and the manager, since they are linked to the character and
// to each other here.
int ComporNino::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipoBicho;
    dueno->datosTipo = &datos;
    // The seed comes from the character's name token, so children with different names don't have
    // to share one sequence.
    aleatorio.SetSemillaNombre(dueno->GetNombreToken());
    if (vigilador) {
        vigilador->SetBicho(dueno);
        vigilador->SetGestorMovimiento(gestor.get());
        vigilador->ResetVista();
        // The bits are added after ResetVista, so that the reset can't undo them.
        if (uint64_t* m = vigilador->GetDatosVista()) *m |= kMascaraVista;
    }
    // A refusal by the manager is only remembered here; the flags and the world's list are still
    // dealt with before it is returned.
    int r = gestor && gestor->SetBicho(dueno) ? 1 : 0;
    dueno->flagsEstado |= kFlagsEstadoNino;
    if (g_Mundo) g_Mundo->AddNino(dueno);
    if (dueno->motor) dueno->motor->flags |= kFlagMotorNino;
    PonOcupado(IsSiguiendo());
    return r;
}

void ComporNino::QuitaBicho() {
    if (vigilador) {
        vigilador->ClearBicho();
        vigilador->ClearGestorMovimiento();
    }
    if (gestor) gestor->ClearBicho();
    // Cleared only while it still points to this object's data, and before the base class lets go
    // of the character.
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

// These four getters resolve a safe reference and can give null, so the callers test the result on
// each use.
Bicho* ComporNino::GetMisionero() const { return GetObjetivo<Bicho>(misionero); }
Bicho* ComporNino::GetCompanero() const { return GetObjetivo<Bicho>(companero); }
Bicho* ComporNino::GetSoldado() const { return GetObjetivo<Bicho>(soldado); }
Bicho* ComporNino::GetCadaver() const { return GetObjetivo<Bicho>(cadaver); }

// ---- helpers ----

float ComporNino::Fraccion() { return float(aleatorio.Next()) / float(Aleatorio::kMaximo + 1); }

// Gives 0 when the order is accepted; a missing manager counts as a refusal. It reads corre, so a
// state must set that before it orders a walk.
int ComporNino::GoTo(const PosMundo& p, float vel, int32_t tipo) {
    return gestor ? gestor->GoToPos(p, vel, corre, 0, 0, tipo, kFlagsOrden) : 1;
}

// A manager that is waiting is still moving; otherwise a short halt would end the state that
// ordered the walk.
bool ComporNino::Moviendo() const {
    if (!gestor) return false;
    const int32_t e = gestor->GetEstado();
    return e == GestorMovimiento::EN_CURSO || e == GestorMovimiento::ESPERANDO;
}

void ComporNino::PonVista(bool activa) {
    Vista* v = bicho ? bicho->vista : nullptr;
    if (!v) return;
    if (!activa) return Animal::ApagaVista(v);
    v->flags |= Vista::FL_ACTIVA;
    v->cambiada = 1;
}

void ComporNino::PonOcupado(bool ocupado) {
    if (!bicho) return;
    if (ocupado)
        bicho->flagsEstado |= kFlagOcupado;
    else
        bicho->flagsEstado &= ~kFlagOcupado;
}

// Looks only in the sector the child stands in, so a point that belongs to another sector has no
// floor here.
PoligonoSuelo* ComporNino::SueloEn(float x, float y, float z) const {
    Sector* s = bicho && bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    return s ? s->FindPoligonoZ(x, y, z) : nullptr;
}

// The index is checked against the current list, which also covers -1 for a zone that wasn't
// found.
bool ComporNino::EnZonaConfinamiento() const {
    const ListaZonasMapa* zonas = Zonas();
    return zonas && zonaConfinamiento >= 0 && uint32_t(zonaConfinamiento) < zonas->GetNumZonas() &&
           zonas->ContieneBicho(bicho, uint32_t(zonaConfinamiento));
}

// Tells whether the straight way is free. The reached point is written to alcance only when the
// segment test fails; without a starting sector the call gives false and leaves alcance as it was,
// so a caller fills it beforehand.
bool ComporNino::Pasa(const float desde[3], PoligonoSuelo* inicio, const float hasta[3], int32_t tipo,
                      float alcance[3]) const {
    Sector* s = inicio ? inicio->GetSector() : nullptr;
    if (!s) return false;
    ResultadoSegmento r;
    const ListaZonasMapa* zonas = Zonas();
    // While the child is confined, the test that also takes the zone is used; otherwise the plain
    // one.
    const bool dentro =
        enZonaConfinamiento && zonas && zonaConfinamiento >= 0 && uint32_t(zonaConfinamiento) < zonas->GetNumZonas();
    const bool pasa = dentro ? s->TestSegmentoMovimientoZonaMapa(zonas, uint32_t(zonaConfinamiento), desde, hasta,
                                                                 inicio, tipo, nullptr, bicho, &r)
                             : s->TestSegmentoMovimiento(desde, hasta, inicio, tipo, nullptr, bicho, &r);
    if (!pasa && alcance) alcance[0] = r.punto[0], alcance[1] = r.punto[1], alcance[2] = r.punto[2];
    return pasa;
}

// ---- states ----

void ComporNino::EligeEstado() {
    // A child told to stay, or one inside the flight zone, doesn't draw a game.
    if (quieto || enZonaHuida) return EntraEstado(ENI_QUIETO);
    const int32_t r = aleatorio.Next() % 5;
    // Of the five values, 0 is idling, 1 and 2 a new circle, 3 and 4 walking the circle.
    EntraEstado(r == 0 ? ENI_QUIETO : r <= 2 ? ENI_NUEVO_CIRCULO : ENI_CIRCULO);
}

void ComporNino::EntraEstado(int32_t n) {
    // Starts from whether the child is following; the states that must not be disturbed raise the
    // flag again below.
    PonOcupado(IsSiguiendo());
    const int32_t anterior = estado;
    // Stored before the setup, since the soldier case below may replace it.
    estado = n;
    Animal::AvisaEstado(bicho, n, anterior);
    switch (n) {
        case ENI_QUIETO:
            if (gestor) gestor->Stop();
            corre = 0;
            // TickEstado counts this down to 0 and draws the next state on the tick after.
            cuentaQuieto = 75;
            necesitaDestino = 1;
            return;
        // Lasts a single tick: TickEstado refreshes the centre and draws again.
        case ENI_NUEVO_CIRCULO:
            corre = 1;
            PreparaCirculo();
            return;
        case ENI_CIRCULO:
            corre = 1;
            PreparaCirculo();
            necesitaDestino = 1;
            // Gives 150, 175 or 200 ticks.
            cuentaCirculo = 150 + 25 * (aleatorio.Next() % 3);
            return;
        case ENI_A_MISIONERO:
            corre = 1;
            AndaCercaMisionero(10, 100);
            return;
        case ENI_A_CONFINAMIENTO:
            PonOcupado(true);
            CorreAConfinamiento();
            return;
        case ENI_ESPERA_OBSTACULO:
            if (gestor) gestor->Stop();
            corre = 0;
            necesitaDestino = 1;
            cuentaEsperaObstaculo = 50;
            return;
        case ENI_HUYE_OBSTACULO: {
            const float peligro[3] = {posPeligro.x, posPeligro.y, posPeligro.z};
            // The flight point isn't remembered in destino, unless the flight falls back to the
            // confinement position.
            Huye(peligro, 50, 1000, false);
            return;
        }
        case ENI_ESCONDE:
            PonOcupado(true);
            // Sight stays off while the child hides; PonVista(true) brings it back from the later
            // states.
            PonVista(false);
            if (gestor) {
                gestor->Stop();
                gestor->CambiarPostura(5, nullptr);
            }
            necesitaDestino = 1;
            return;
        case ENI_AGACHADO:
            PonOcupado(true);
            // From 120 to 130 ticks. A shot heard while crouched draws the count again.
            cuentaAgachado = 120 + aleatorio.Next() % 11;
            return;
        case ENI_LEVANTA:
            PonOcupado(true);
            if (gestor) gestor->CambiarPostura(0, nullptr);
            return;
        case ENI_VUELVE_MISIONERO:
            corre = 1;
            AndaCercaMisionero(20, 60);
            return;
        case ENI_HUYE_CADAVER: {
            corre = 1;
            // If the body is gone the child flees from its own position, and Huye then picks a
            // fixed direction.
            const Bicho* c = GetCadaver();
            const float desde[3] = {c ? c->pos[0] : bicho->pos[0], c ? c->pos[1] : bicho->pos[1],
                                    c ? c->pos[2] : bicho->pos[2]};
            Huye(desde, 600, 2000, true);
            cuentaHuyeCadaver = 150;
            return;
        }
        case ENI_A_SOLDADO:
            if (EligeSoldado()) {
                PonOcupado(true);
                PonVista(false);
                return;
            }
            // With no soldier to reach, the child runs to the confinement position. The state is
            // changed by hand and announced a second time, with the soldier state as the previous
            // one.
            CorreAConfinamiento();
            estado = ENI_A_CONFINAMIENTO;
            Animal::AvisaEstado(bicho, estado, n);
            return;
        case ENI_AVISA:
            PonOcupado(true);
            cuentaAviso = 50;
            return;
        case ENI_RETENIDO:
            PonOcupado(true);
            if (gestor) gestor->Stop();
            corre = 0;
            necesitaDestino = 1;
            cuentaRetenido = 250;
            return;
        case ENI_RETENIDO_QUIETO: PonOcupado(true); return;
        case ENI_RUTA: {
            corre = 1;
            if (gestor) gestor->Stop();
            necesitaDestino = 1;
            Bicho* ruta = nullptr;
            // Routes whose character no longer exists are dropped until a live one turns up. The
            // one taken leaves the queue at once, so the queue holds only what comes after it.
            while (!ruta && !rutas.empty()) {
                ruta = GetObjetivo<Bicho>(rutas.front());
                rutas.pop_front();
            }
            if (ruta && gestor) gestor->SeguirRuta(ruta, Velocidad(), corre, 0, 0, kOpcionesCamino, 0);
            return;
        }
        default: return;
    }
}

// Draws direction, step and radius, then a centre. On 0 the centre is the child itself, on 1 or 2
// the missionary, on 3 or 4 the companion; a draw that can't be used is repeated.
void ComporNino::PreparaCirculo() {
    sentidoCirculo = aleatorio.Next() & 1;
    // Between 10 and 20 degrees for each point.
    pasoAngulo = Grados(aleatorio.Next() % 11 + 10);
    // From 40 up to just under 80.
    radio = 40.0f + 40.0f * Fraccion();
    // The child itself is always accepted; the generator draws it within a few tries.
    for (int32_t intento = 0; intento < 256; intento++) {
        const int32_t k = aleatorio.Next() % 5;
        if (k == 0) break;
        if (k <= 2) {
            // The missionary serves as centre only while the child is following him.
            if (!IsSiguiendo() || !GetMisionero()) continue;
            tipoCentro = CENTRO_MISIONERO;
            return RefrescaCentro();
        }
        Bicho* c = GetCompanero();
        // The companion must stand on floor of the child's sector with a free straight way to it.
        if (!c || !SueloEn(c->pos[0], c->pos[1], c->pos[2]) || !Pasa(bicho->pos, bicho->poligono, c->pos, 7)) continue;
        tipoCentro = CENTRO_COMPANERO;
        return RefrescaCentro();
    }
    tipoCentro = CENTRO_PROPIO;
    // A copy of the place where the circle began; RefrescaCentro doesn't move it.
    centro[0] = bicho->pos[0], centro[1] = bicho->pos[1], centro[2] = bicho->pos[2];
}

// A circle around a character follows that character. If the reference is lost, the last centre
// stays in use.
void ComporNino::RefrescaCentro() {
    const Bicho* c = tipoCentro == CENTRO_MISIONERO   ? GetMisionero()
                     : tipoCentro == CENTRO_COMPANERO ? GetCompanero()
                                                      : nullptr;
    if (c) centro[0] = c->pos[0], centro[1] = c->pos[1], centro[2] = c->pos[2];
}

// Orders one point of the circle at a time and comes back for the next when the walk has ended.
void ComporNino::AndaCirculo() {
    if (!necesitaDestino && Moviendo()) return;
    RefrescaCentro();
    // Turn fraction to radians: 0x40000000 is a quarter turn, so dx is about 0 and dy is the
    // radius.
    const double a = double(angulo) / 4294967296.0 * 6.283185307179586;
    const float dx = float(std::cos(a)) * radio, dy = float(std::sin(a)) * radio;
    // With sentidoCirculo set, the point is the one on the opposite side of the centre; the angle
    // grows the same way in both cases.
    float punto[3] = {sentidoCirculo ? centro[0] - dx : centro[0] + dx,
                      sentidoCirculo ? centro[1] - dy : centro[1] + dy, centro[2]};
    // Advanced before the floor test, so that a point without floor is passed over on the next
    // tick. Overflow is the wrap at a full circle.
    angulo += pasoAngulo;
    PoligonoSuelo* pol = SueloEn(punto[0], punto[1], punto[2]);
    if (!pol) return;
    // Starts as the child's own position, in case Pasa fails without writing a point.
    float alcance[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    if (Pasa(bicho->pos, bicho->poligono, punto, 7, alcance)) {
        GoTo(PosDe(punto, pol), Velocidad(), kOpcionesCamino);
    } else {
        // A blocked way is walked as far as it goes, and the new random angle keeps the child from
        // heading for the same obstacle again.
        GoTo(PosDe(alcance, SueloEn(alcance[0], alcance[1], alcance[2])), Velocidad(), kOpcionesCamino);
        angulo = Grados(aleatorio.Next() % 360);
    }
    necesitaDestino = 0;
}

// Draws points around the missionary, five with the usual path options and five more with none,
// and takes the first that has floor and a free way.
void ComporNino::AndaCercaMisionero(float a, float b) {
    const Bicho* m = GetMisionero();
    if (!m || !m->poligono) return;
    for (int32_t tipo : {kOpcionesCamino, 0}) {
        for (int32_t i = 0; i < kIntentos; i++) {
            // Each axis gets its own offset and sign. With 10 and 100, the point lies between
            // about 14 and 141 units from him.
            float d1 = a + (b - a) * Fraccion();
            float d2 = a + (b - a) * Fraccion();
            if (aleatorio.Next() & 1) d1 = -d1;
            if (aleatorio.Next() & 1) d2 = -d2;
            const float punto[3] = {m->pos[0] + d1, m->pos[1] + d2, m->pos[2]};
            PoligonoSuelo* pol = SueloEn(punto[0], punto[1], punto[2]);
            // The way is tested from the missionary, not from the child, so the chosen point isn't
            // behind a wall from him.
            if (!pol || !Pasa(m->pos, m->poligono, punto, tipo)) continue;
            const PosMundo p = PosDe(punto, pol);
            // destino changes only when the order was accepted, as CompruebaObstaculos later
            // repeats the walk to it.
            if (!GoTo(p, Velocidad(), tipo)) destino = p;
            return;
        }
    }
}

// If the first order is refused, a second one is tried without path options. destino is set in
// either case, so that the walk can be ordered again near an obstacle.
void ComporNino::CorreAConfinamiento() {
    if (gestor && gestor->GoToPos(posConfinamiento, velCorrer, 1, 0, 0, kOpcionesCamino, kFlagsOrden))
        GoTo(posConfinamiento, Velocidad(), 0);
    destino = posConfinamiento;
}

// Runs straight away from a point, to a random distance between a and b. A distance without floor
// or with a refused order is drawn again, five times in all, before the confinement position is
// used.
void ComporNino::Huye(const float desde[3], float a, float b, bool recuerda) {
    corre = 1;
    float dx = bicho->pos[0] - desde[0], dy = bicho->pos[1] - desde[1];
    const float largo = std::sqrt(dx * dx + dy * dy);
    if (largo > 0) {
        dx /= largo, dy /= largo;
    } else {
        // On the very same spot there is no direction to flee in, and dividing by the length would
        // fail; +x is taken.
        dx = 1, dy = 0;
    }
    for (int32_t i = 0; i < kIntentos; i++) {
        // With 50 and 1000, a fraction of 0.5 gives 525 units.
        const float h = a + (b - a) * Fraccion();
        const float punto[3] = {bicho->pos[0] + h * dx, bicho->pos[1] + h * dy, bicho->pos[2]};
        PoligonoSuelo* pol = SueloEn(punto[0], punto[1], punto[2]);
        if (!pol) continue;
        const PosMundo p = PosDe(punto, pol);
        if (recuerda) destino = p;
        if (!GoTo(p, Velocidad(), kOpcionesCamino)) return;
    }
    CorreAConfinamiento();
}

// Keeps the nearest soldiers of the child's sector in a small fixed array and lets the manager
// choose among their positions. False, with no order given, when there is none or none can be
// reached.
bool ComporNino::EligeSoldado() {
    if (!g_Mundo || !bicho->poligono) return false;
    struct Candidato {
        Bicho* b;
        float d2;
    } elegidos[kSoldadosCercanos];
    int32_t n = 0, vistos = 0;
    const Sector* sector = bicho->poligono->GetSector();
    // The search also ends after kMaxCandidatos soldiers in range, so those later in the list may
    // go unseen.
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin() && vistos < kMaxCandidatos; it.Next()) {
        Bicho* b = it.Get();
        if (!b || b == bicho || b->bando != BANDO_ALEMAN || !(b->flagsControl & 0x1) || !b->poligono ||
            b->poligono->GetSector() != sector)
            continue;
        const float dx = b->pos[0] - bicho->pos[0], dy = b->pos[1] - bicho->pos[1];
        const float d2 = dx * dx + dy * dy;
        if (d2 >= kAlcanceSoldado2) continue;
        vistos++;
        if (n < kSoldadosCercanos) {
            elegidos[n++] = {b, d2};
            continue;
        }
        // With the array full, a nearer soldier takes the place of the farthest one kept.
        int32_t lejos = 0;
        for (int32_t i = 1; i < n; i++)
            if (elegidos[i].d2 > elegidos[lejos].d2) lejos = i;
        if (d2 < elegidos[lejos].d2) elegidos[lejos] = {b, d2};
    }
    if (!n || !gestor) return false;
    PosMundo pos[kSoldadosCercanos];
    for (int32_t i = 0; i < n; i++) pos[i] = PosDe(elegidos[i].b->pos, elegidos[i].b->poligono);
    int32_t indice = -1;
    // The index starts at -1 and is checked on both sides, because it is used on both arrays
    // below.
    if (gestor->TestMejorPos(pos, n, &indice, velCorrer, 1, kOpcionesCamino, kFlagsOrden) || indice < 0 || indice >= n)
        return false;
    Bicho* s = elegidos[indice].b;
    RefSegura::Set(&soldado, s);
    destino = pos[indice];
    // The walk is ordered to the soldier himself rather than to the position just tested.
    gestor->GoToBicho(s, velCorrer, 1, 0, 2, kOpcionesCamino, kFlagsOrden);
    return true;
}

// Drops the soldier along with the notice, so whoever still needs him must be done first.
void ComporNino::SueltaAviso() {
    RefSegura::Reset(&soldado);
    aviso.emisor = nullptr;
    aviso.objetivo.Clear();
}

// ---- messages ----

void ComporNino::Mensaje(int32_t evento, intptr_t parametro) {
    if (!bicho) return;
    switch (evento) {
        case kMensajeRetener: quieto = 0; return EntraEstado(ENI_RETENIDO);
        case kMensajeRetenerQuieto: quieto = 0; return EntraEstado(ENI_RETENIDO_QUIETO);
        case kMensajeConfinar:
            // Lifts the zone limit that Pasa applies.
            enZonaConfinamiento = 0;
            datos.flag = 0;
            quieto = 0;
            PonOcupado(true);
            return EntraEstado(ENI_A_CONFINAMIENTO);
        case kMensajeSeguir:
            // Inside the flight zone an order to follow is ignored.
            if (enZonaHuida) return;
            enZonaConfinamiento = 0;
            quieto = 0;
            datos.flag = 1;
            return EntraEstado(ENI_A_MISIONERO);
        case kMensajeSoltar: {
            datos.flag = 0;
            quieto = 0;
            // The limit returns only if the child is inside the zone at this moment; one left
            // outside can move freely.
            enZonaConfinamiento = EnZonaConfinamiento() ? 1 : 0;
            if (quieto || enZonaHuida) return EntraEstado(ENI_QUIETO);
            const int32_t r = aleatorio.Next() % 5;
            // Released from following, the child goes straight to a game: 1 or 2 is a new circle,
            // and 0, 3 or 4 walking it.
            return EntraEstado(r == 1 || r == 2 ? ENI_NUEVO_CIRCULO : ENI_CIRCULO);
        }
        case kMensajeQuedarse:
            quieto = 1;
            enZonaConfinamiento = EnZonaConfinamiento() ? 1 : 0;
            return EntraEstado(ENI_QUIETO);
        case kMensajeRuta: {
            // The parameter is a character that stands for a route; it is taken only while the
            // child is following.
            auto* ruta = reinterpret_cast<Bicho*>(parametro);
            if (!IsSiguiendo() || !ruta) return;
            // Leftovers of an earlier errand are dropped before a new one begins. During a route
            // the new one just joins the queue, and TickEstado takes it when the current one ends.
            if (estado != ENI_RUTA) rutas.clear();
            rutas.emplace_back();
            RefSegura::Set(&rutas.back(), ruta);
            if (estado != ENI_RUTA) EntraEstado(ENI_RUTA);
            return;
        }
        default: return;
    }
}

// ---- tick ----

bool ComporNino::ResuelveNombres() {
    const ListaZonasMapa* zonas = Zonas();
    // An empty name, or no zone list, gives -1, and the zone then has no effect.
    zonaHuida = zonas && nombreZonaHuida[0] ? zonas->FindZona(nombreZonaHuida) : -1;
    zonaConfinamiento = zonas && nombreZonaConfinamiento[0] ? zonas->FindZona(nombreZonaConfinamiento) : -1;
    Bicho* m = g_Mundo && tokenMisionero[0] ? g_Mundo->FindBicho(tokenMisionero) : nullptr;
    Bicho* c = g_Mundo && tokenCompanero[0] ? g_Mundo->FindBicho(tokenCompanero) : nullptr;
    RefSegura::Set(&misionero, m);
    RefSegura::Set(&companero, c);
    if (!m) {
        // Printed once, although the search is repeated every tick.
        if (!avisoToken)
            std::fprintf(stderr, "kstv2: child %s: missionary \"%s\" names no entity\n", bicho->GetNombreToken(),
                         tokenMisionero);
        avisoToken = 1;
        return false;
    }
    // Must follow the lookup above, since it tests the index just found.
    enZonaConfinamiento = EnZonaConfinamiento() ? 1 : 0;
    return true;
}

// The first obstacle that matters decides: touching it means flight, being near it means a new
// path or a wait. True when the state was changed.
bool ComporNino::CompruebaObstaculos() {
    if (!g_Mundo) return false;
    for (IteradorLista<Bicho*> it(g_Mundo->obstaculos); !it.IsFin(); it.Next()) {
        Bicho* e = it.Get();
        // Something carried inside another character isn't in the way.
        if (!e || e == bicho || e->dentroDe) continue;
        const float r = e->volumen ? e->volumen->GetRadio() : 0;
        const float d2 = Distancia2(e->pos, bicho->pos);
        if (d2 <= r * r) {
            posPeligro = PosDe(e->pos, e->poligono);
            EntraEstado(ENI_HUYE_OBSTACULO);
            return true;
        }
        // Five steps at running speed plus a margin: with a speed of 5.5 and a radius of 50 this
        // is 177.5 units.
        const float lejos = 5 * velCorrer + r + 100;
        if (d2 >= lejos * lejos) continue;
        // These states are walking to destino, so the walk is ordered again; if the manager
        // accepts it, the child goes on and the next obstacle is looked at. The others stop and
        // wait.
        if (EsEstado(estado, {ENI_A_MISIONERO, ENI_A_CONFINAMIENTO, ENI_HUYE_OBSTACULO, ENI_VUELVE_MISIONERO}) &&
            !GoTo(destino, Velocidad(), kOpcionesCamino))
            continue;
        posPeligro = PosDe(e->pos, e->poligono);
        EntraEstado(ENI_ESPERA_OBSTACULO);
        return true;
    }
    return false;
}

bool ComporNino::CompruebaDisparo() {
    if (!bicho->oido) return false;
    for (const Ruido* r : bicho->oido->GetOidos()) {
        if (!r || r->clave != kClaveDisparo) continue;
        // Drawn again for each call that hears a shot, so that repeated fire keeps a crouched
        // child down.
        cuentaAgachado = 120 + aleatorio.Next() % 11;
        // False lets the tick go on; entering the hiding state again would restart the change of
        // posture.
        if (estado == ENI_ESCONDE || estado == ENI_AGACHADO) return false;
        EntraEstado(ENI_ESCONDE);
        return true;
    }
    return false;
}

bool ComporNino::CompruebaDistancia() {
    if (!IsSiguiendo() || enZonaHuida || quieto || estado == ENI_RUTA) return false;
    if (cuentaDistancia > 0) {
        cuentaDistancia--;
        return false;
    }
    // The distance is looked at again only after 18 to 22 counted ticks.
    cuentaDistancia = 18 + aleatorio.Next() % 5;
    const Bicho* m = GetMisionero();
    if (!m) return false;
    const bool mismo = m->poligono && bicho->poligono && m->poligono->GetSector() == bicho->poligono->GetSector();
    // At 500 units in the same sector, 250000 is above 160000 and the child goes to him; at 400 or
    // less it stays.
    if ((mismo ? Distancia2(m->pos, bicho->pos) : kSectorDistinto2) <= kDistanciaMisionero2) return false;
    EntraEstado(ENI_A_MISIONERO);
    return true;
}

// Looks at what the child sees and reacts to the first body or ally. A following child doesn't
// look, nor does one in a state that must run to its end.
bool ComporNino::Explora() {
    if (EsEstado(estado, {ENI_A_MISIONERO, ENI_ESCONDE, ENI_AGACHADO, ENI_LEVANTA, ENI_HUYE_CADAVER, ENI_A_SOLDADO,
                          ENI_RETENIDO, ENI_RETENIDO_QUIETO, ENI_RUTA}) ||
        enZonaHuida || IsSiguiendo())
        return false;
    if (cuentaExplora > 0) {
        cuentaExplora--;
        return false;
    }
    // Five calls count down and the sixth looks.
    cuentaExplora = 5;
    if (!bicho->vista) return false;
    for (const EntradaPercibida& e : bicho->vista->percibidos) {
        Bicho* b = e.GetBicho();
        if (!b || b == bicho) continue;
        // Tested before the side, so a fallen character is fled from whichever side it was on.
        if (b->flagsEstado & 0x01) {
            cadaverVisto = 1;
            RefSegura::Set(&cadaver, b);
            EntraEstado(ENI_HUYE_CADAVER);
            return true;
        }
        if (b->bando != BANDO_ALIADO) continue;
        aliadoVisto = 1;
        aviso.emisor = bicho;
        // The place where the ally was seen is copied, as the soldier is told only after the child
        // has reached him.
        posAvisado = PosDe(e.pos, e.poligono);
        aviso.objetivo.SetBichoPos(b, posAvisado);
        EntraEstado(ENI_A_SOLDADO);
        return true;
    }
    return false;
}

void ComporNino::Update() {
    if (!bicho) return;
    // Stepped before any decision, so that the checks and TickEstado see this tick's movement
    // state.
    if (gestor) gestor->Update();
    if (vigilador) vigilador->Update();
    // Without the missionary the rest of the tick is left out, also when he is lost later on.
    if (!GetMisionero()) {
        ResuelveNombres();
        return;
    }
    const ListaZonasMapa* zonas = Zonas();
    if (zonas && zonaHuida >= 0 && uint32_t(zonaHuida) < zonas->GetNumZonas())
        enZonaHuida = zonas->ContieneBicho(bicho, uint32_t(zonaHuida)) ? 1 : 0;
    // Skipped in the two obstacle states, where a new hit would restart the reaction each time.
    if (estado != ENI_ESPERA_OBSTACULO && estado != ENI_HUYE_OBSTACULO) {
        if (cuentaObstaculos > 0) {
            cuentaObstaculos--;
        } else {
            // With this count the obstacles are gone through on every fifth tick.
            cuentaObstaculos = 4;
            if (CompruebaObstaculos()) return;
        }
    }
    // The first check that changes the state ends the tick, so the new state isn't ticked until
    // the next one.
    if (CompruebaDisparo() || CompruebaDistancia() || Explora()) return;
    TickEstado();
}

void ComporNino::TickEstado() {
    // No manager reads as PARADO, which is neither an arrival nor a failure, so the soldier and
    // route states don't move on.
    const int32_t mov = gestor ? gestor->GetEstado() : GestorMovimiento::PARADO;
    switch (estado) {
        case ENI_QUIETO:
            if (cuentaQuieto > 0)
                cuentaQuieto--;
            else
                EligeEstado();
            return;
        case ENI_NUEVO_CIRCULO:
            RefrescaCentro();
            EligeEstado();
            return;
        case ENI_CIRCULO:
            AndaCirculo();
            if (estado != ENI_CIRCULO) return;
            if (cuentaCirculo > 0)
                cuentaCirculo--;
            else
                EligeEstado();
            return;
        case ENI_A_MISIONERO:
        case ENI_HUYE_OBSTACULO:
            // The walk may have arrived or failed; both lead to a new draw.
            if (!Moviendo()) EligeEstado();
            return;
        case ENI_A_CONFINAMIENTO:
            if (!Moviendo()) EntraEstado(ENI_QUIETO);
            return;
        case ENI_ESPERA_OBSTACULO:
            if (cuentaEsperaObstaculo > 0)
                cuentaEsperaObstaculo--;
            else
                EntraEstado(ENI_QUIETO);
            return;
        case ENI_ESCONDE:
            // Waits for the motor to finish the change of posture before the crouching time
            // starts.
            if (!gestor || !gestor->IsEsperandoMotor()) EntraEstado(ENI_AGACHADO);
            return;
        case ENI_AGACHADO:
            if (cuentaAgachado > 0)
                cuentaAgachado--;
            else
                EntraEstado(ENI_LEVANTA);
            return;
        case ENI_LEVANTA:
            if (gestor && gestor->IsEsperandoMotor()) return;
            if (IsSiguiendo() && !enZonaHuida && !quieto) return EntraEstado(ENI_VUELVE_MISIONERO);
            PonVista(true);
            return EntraEstado(ENI_QUIETO);
        case ENI_VUELVE_MISIONERO:
            if (!Moviendo()) EntraEstado(quieto ? ENI_QUIETO : ENI_JUNTO_MISIONERO);
            return;
        case ENI_JUNTO_MISIONERO:
            if (cuentaJuntoMisionero > 0)
                cuentaJuntoMisionero--;
            else
                EntraEstado(ENI_QUIETO);
            return;
        case ENI_HUYE_CADAVER: {
            // Read before the decrement, so a count of 150 gives 150 full ticks. The end of the
            // walk stops the flight earlier.
            const bool fuera = cuentaHuyeCadaver <= 0;
            if (cuentaHuyeCadaver > 0) cuentaHuyeCadaver--;
            if (fuera || !Moviendo()) EntraEstado(ENI_QUIETO);
            return;
        }
        case ENI_A_SOLDADO: {
            if (cuentaCaminoSoldado > 0)
                cuentaCaminoSoldado--;
            else
                cuentaCaminoSoldado = 15 + aleatorio.Next() % 11;
            const Bicho* s = GetSoldado();
            const bool caido = !s || (s->flagsEstado & Bicho::kFueraDeAccion);
            // A failed walk, or arriving at a soldier who is gone or out of action, drops the
            // notice and gives sight back.
            if ((mov == GestorMovimiento::HECHO && caido) || mov == GestorMovimiento::FALLIDO) {
                SueltaAviso();
                PonVista(true);
                EntraEstado(ENI_QUIETO);
            } else if (mov == GestorMovimiento::HECHO) {
                EntraEstado(ENI_AVISA);
            }
            return;
        }
        case ENI_AVISA:
            // The notice is passed by its address and cleared right after, so the receiver must
            // use it during the call.
            if (Bicho* s = GetSoldado()) s->NotifyEvento(kMensajeAviso, reinterpret_cast<intptr_t>(&aviso));
            SueltaAviso();
            if (cuentaAviso > 0) cuentaAviso--;
            PonVista(true);
            EntraEstado(ENI_QUIETO);
            return;
        case ENI_RUTA:
            if (mov == GestorMovimiento::HECHO) {
                // Entering the state again is what takes the next route from the queue.
                if (!rutas.empty())
                    EntraEstado(ENI_RUTA);
                else
                    EligeEstado();
            } else if (mov == GestorMovimiento::FALLIDO) {
                EntraEstado(rutas.empty() ? ENI_QUIETO : ENI_RUTA);
            }
            return;
        default: return;
    }
}

// ---- save and load ----

void ComporNino::SerializaBloque(PasadaCampos& c) {
    const int g = c.g;
    auto texto = [&](char* t) {
        if (c.Sigue()) c.Haz(SerializaNombreFijoTerminado(g, t, c.s));
    };
    // The order of these fields is the layout of the saved block, for writing as well as reading.
    c.I32(estado);
    c.I32(tipoCentro);
    texto(tokenMisionero);
    texto(tokenCompanero);
    c.U8(reservado[0]);
    c.U8(reservado[1]);
    c.U8(quieto);
    c.U8s(1);
    c.I32(zonaHuida);
    c.U8(enZonaHuida);
    texto(nombreZonaHuida);
    c.U8s(3);
    c.I32(zonaConfinamiento);
    c.U8(enZonaConfinamiento);
    texto(nombreZonaConfinamiento);
    c.U8(cadaverVisto);
    c.U8(aliadoVisto);
    c.U8(reservadoB);
    c.U8(corre);
    c.U8(sentidoCirculo);
    c.U8(necesitaDestino);
    c.U8s(5);
    c.I32(escenarioConfinamiento);
    for (int32_t* n : {&cuentaQuieto, &cuentaNuevoCirculo, &cuentaCirculo, &cuentaEsperaObstaculo, &cuentaHuyeObstaculo,
                       &cuentaRetenido, &cuentaAgachado, &cuentaJuntoMisionero, &cuentaHuyeCadaver, &cuentaAviso,
                       &cuentaDistancia, &cuentaExplora, &cuentaCaminoSoldado, &cuentaObstaculos})
        c.I32(*n);
    c.F32(radio);
    c.F32(velAndar);
    c.F32(velCorrer);
    // The ranges are checked on load only, and only if the read succeeded so far.
    if (g || !c.Sigue()) return;
    auto byte = [](uint8_t v) { return v <= 1; };
    // The state and the centre are used in switches and comparisons, and the flags hold 0 or 1;
    // for the indices -1 is valid and means none.
    if (estado < 0 || estado >= NUM_ESTADOS_NINO || tipoCentro < CENTRO_NINGUNO || tipoCentro > CENTRO_COMPANERO ||
        zonaHuida < -1 || zonaConfinamiento < -1 || !byte(quieto) || !byte(enZonaHuida) || !byte(enZonaConfinamiento) ||
        !byte(cadaverVisto) || !byte(aliadoVisto) || !byte(corre) || !byte(sentidoCirculo) || !byte(necesitaDestino) ||
        escenarioConfinamiento < -1)
        c.Falla("child: saved state out of range");
}

int ComporNino::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            // Detaching comes first because it needs the watcher and the manager, which Limpia
            // destroys.
            QuitaBicho();
            Limpia();
        }))
        return resultado;
    PasadaCampos c{grabar, s, {'N', 'I', 'N', 'O'}};
    // Saving the generator lets the draws continue from where they were.
    if (c.Sigue()) c.Haz(aleatorio.Serializa(grabar, s));
    for (float& v : centro) c.F32(v);
    c.U32(angulo);
    c.U32(pasoAngulo);
    c.Ref(aviso.emisor);
    // Read into copies, because on load the target is set as a whole once both parts are known.
    Bicho* visto = aviso.objetivo.GetBicho();
    PosMundo posVisto = aviso.objetivo.posicion;
    c.Ref(visto);
    c.Pos(posVisto);
    if (!grabar && c.Sigue()) {
        aviso.objetivo.SetBichoPos(visto, posVisto);
        // Written again so that the saved position stands, whatever SetBichoPos makes of it.
        aviso.objetivo.posicion = posVisto;
    }
    for (PosMundo* p : {&posConfinamiento, &posAvisado, &posPeligro, &destino}) c.Pos(*p);
    for (RefSegura* r : {&misionero, &soldado, &cadaver, &companero}) c.RefSegRef(*r);
    int32_t n = int32_t(rutas.size());
    // The count is limited before the loop below trusts it to read that many references.
    if (c.Sigue() && !SerializaCuenta(grabar, s, n, 4, kMaxRutas)) c.Falla("child: route count out of range");
    if (grabar) {
        for (RefSegura& r : rutas) c.RefSegRef(r);
    } else {
        for (int32_t i = 0; i < n && c.Sigue(); i++) {
            Bicho* b = nullptr;
            c.Ref(b);
            // A route that resolves to no character is left out, so the loaded queue can be
            // shorter than the saved one.
            if (!b || !c.Sigue()) continue;
            rutas.emplace_back();
            RefSegura::Set(&rutas.back(), b);
        }
    }
    c.U8(datos.flag);
    if (!grabar && c.Sigue() && datos.flag > 1) c.Falla("child: following byte out of range");
    SerializaBloque(c);
    c.Propio(vigilador, [&](Vigilador& v) { return v.Serializa(grabar, s); });
    c.Propio(gestor, [&](GestorMovimiento& g) { return g.Serializa(grabar, s); });
    // After a failure the helpers, the routes and the notice are dropped, so that no partly loaded
    // child keeps running.
    if (!c.Sigue()) {
        LiberaPartes();
        rutas.clear();
        SueltaAviso();
        Compor::Libera();
        return 1;
    }
    if (grabar) return 0;
    // The watcher's link to the manager is set only now, when both have been loaded.
    if (vigilador) vigilador->SetGestorMovimiento(gestor.get());
    // Repeats the part of SetBicho that ties the restored character to this object's data and to
    // the world's list of children.
    if (bicho) {
        bicho->tipo = kTipoBicho;
        bicho->datosTipo = &datos;
        if (g_Mundo) g_Mundo->AddNino(bicho);
    }
    return 0;
}
