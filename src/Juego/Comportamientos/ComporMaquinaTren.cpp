// The train engine and its wagons.
#include "Juego/Comportamientos/ComporMaquinaTren.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr uint32_t kMovidoTren = 0x4000;
constexpr int32_t kClaveMarcha = ClaveSonido("TRMA");
constexpr int32_t kClavePitido = ClaveSonido("TRPI");
constexpr float kVolumenPitido = 0.75f;
// Where the smoke leaves the engine: ahead along the track, and up.
constexpr float kAdelanteHumo = 120.0f;
constexpr float kAlturaHumo = 126.0f;

float DistanciaTren(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Vec3 Vec3Tren(const float p[3]) { return Vec3{p[0], p[1], p[2]}; }

bool FinitosTren(const float* v, int n) {
    for (int i = 0; i < n; i++)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The polygon under p in the sector of the given floor polygon.
PoligonoSuelo* PoligonoTren(const PoligonoSuelo* referencia, const float p[3]) {
    // Only the reference polygon's sector is searched. Without a polygon or a sector the result is
    // null, and the callers pass that on to ColocaTren.
    Sector* sector = referencia ? referencia->GetSector() : nullptr;
    return sector ? sector->FindPoligonoZ(p[0], p[1], p[2]) : nullptr;
}

// A placement through the entity's motor, checked against the map and the heavier bodies; true
// when taken.
bool ColocaTren(Bicho* b, PoligonoSuelo* pol, const float p[3], uint32_t angulo) {
    // An entity without a motor is not placed and gives false, which Avanza takes as an engine
    // held back.
    return b && b->motor && b->motor->SetDestinoB(pol, p, angulo, 1);
}

} // namespace

ComporMaquinaTren::ComporMaquinaTren() = default;

ComporMaquinaTren::~ComporMaquinaTren() { DestroyBase(); }

// Resets the whole state for Init and for loading. The loop ids are dropped without stopping their
// sounds, so a playing train needs ParaLoops first.
void ComporMaquinaTren::Limpia() {
    for (int k = 0; k < 3; k++) posA[k] = posB[k] = velocidad[k] = 0.0f;
    for (int32_t& r : reservados) r = 0;
    numVagones = 0;
    std::memset(nombresVagones, 0, sizeof nombresVagones);
    for (int32_t& o : offsets) o = 0;
    evento = enMarcha = tiempoEspera = 0;
    cuentaHumo = kTicksHumo;
    loopMaquina = loopCola = 0;
    pitado = salir = 0;
    distanciaPitido = 0.0f;
    rumbo = 0;
    for (Bicho*& v : vagones) v = nullptr;
    poligonoInicio = nullptr;
}

void ComporMaquinaTren::ParaLoops() {
    if (loopMaquina) StopSonidoLoop(loopMaquina);
    if (loopCola) StopSonidoLoop(loopCola);
    // With the ids at zero a second call does nothing, so callers need not know whether the loops
    // run.
    loopMaquina = loopCola = 0;
}

void ComporMaquinaTren::Libera() {
    if (!activo) return;
    ParaLoops();
    Compor::Libera();
}

int ComporMaquinaTren::Init(NodoMsb* p) {
    // Libera goes first because it needs the loop ids that Limpia zeroes; on an inactive behaviour
    // it returns at once.
    Libera();
    Limpia();
    if (Compor::Init(p)) return 1;
    if (!p) return 0;
    char id[8] = {};
    // Size 5 leaves room for four letters and the closing zero. They become one integer, which
    // Mensaje compares with the event it is given.
    p->GetCadenaTag("FLI_SALIDA_TREN", id, 5, "");
    evento = IdCuatroLetras(id);
    float pitido[3] = {};
    p->GetVector3Tag("POS_A", posA[0], posA[1], posA[2], 0, 0, 0);
    p->GetVector3Tag("POS_B", posB[0], posB[1], posB[2], 0, 0, 0);
    p->GetVector3Tag("POS_PITIDO", pitido[0], pitido[1], pitido[2], 0, 0, 0);
    // A point that is no number reads as absent; a whistle out of any reach never sounds.
    for (float* v : {posA, posB, pitido})
        if (!FinitosTren(v, 3)) v[0] = v[1] = v[2] = 0.0f;
    // Only the distance from posA is kept, not the point itself: POS_A (0, 0, 0) and POS_PITIDO
    // (300, 400, 0) give 500, and the whistle sounds once the engine is that far from its start.
    distanciaPitido = DistanciaTren(posA, pitido);
    // Finite points that lie very far apart still overflow to infinity when squared.
    if (!std::isfinite(distanciaPitido)) distanciaPitido = FLT_MAX;
    const float vel = p->GetFloatTag("VEL", 0.0f);
    float dir[3];
    Direccion(dir);
    // The speed is a distance per Update: from (0, 0, 0) to (300, 400, 0) the direction is (0.6,
    // 0.8, 0), and VEL 5 gives steps of (3, 4, 0).
    for (int k = 0; k < 3; k++) velocidad[k] = dir[k] * vel;
    // A speed that is no number leaves the train standing.
    if (!FinitosTren(velocidad, 3))
        for (float& v : velocidad) v = 0.0f;
    // Taken after the check above, so the heading is worked out from finite numbers; the height
    // plays no part.
    rumbo = RumboDe(velocidad[0], velocidad[1]);
    tiempoEspera = p->GetIntTag("TIEMPO_ESPERA", 0);
    // Names past the fifth are ignored; each is cut to the slot.
    if (const NodoMsb* l = p->FindTag("VAGONES")) {
        // numVagones counts the names taken, not the list positions, so a null element leaves no
        // gap.
        for (int32_t i = 0; i < l->GetNumElementos() && numVagones < kMaxVagones; i++)
            if (const NodoMsb* e = l->GetElemento(i)) e->CopyCadena(nombresVagones[numVagones++], kLargoNombreVagon);
    }
    if (const NodoMsb* l = p->FindTag("OFFSETS")) {
        // Offsets keep their list position and go with the wagon slot of the same index. Those not
        // given stay 0 from Limpia, which puts the wagon at posA.
        for (int32_t i = 0; i < l->GetNumElementos() && i < kMaxVagones; i++)
            if (const NodoMsb* e = l->GetElemento(i)) offsets[i] = e->GetInt();
    }
    return 0;
}

void ComporMaquinaTren::Direccion(float dir[3]) const {
    const float d[3] = {posB[0] - posA[0], posB[1] - posA[1], posB[2] - posA[2]};
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Equal end points, or a length that overflows, give the zero vector instead of a division by
    // zero; the velocity made from it in Init is then zero too.
    const bool valido = largo > 0.0f && std::isfinite(largo);
    for (int k = 0; k < 3; k++) dir[k] = valido ? d[k] / largo : 0.0f;
}

Bicho* ComporMaquinaTren::GetCola() const {
    // Slots whose wagon was not found are null, so the search runs backwards to the last one
    // present. That wagon carries the tail sound.
    for (int32_t i = numVagones - 1; i >= 0; i--)
        if (vagones[i]) return vagones[i];
    return nullptr;
}

void ComporMaquinaTren::PostInit() {
    if (!activo || !bicho) return;
    bicho->angulo = rumbo;
    bicho->flagsEstado |= kMovidoTren;
    for (int32_t i = 0; i < numVagones; i++) {
        // The names are resolved here, so the wagons must be in the world by this call. One not
        // found keeps its slot as null, and the other indexes still match their offsets.
        vagones[i] = nombresVagones[i][0] && g_Mundo ? g_Mundo->FindBicho(nombresVagones[i]) : nullptr;
        // An engine listed as its own wagon would be moved twice in each step.
        if (vagones[i] == bicho) vagones[i] = nullptr;
        if (!vagones[i]) continue;
        vagones[i]->angulo = rumbo;
        vagones[i]->flagsEstado |= kMovidoTren;
    }
    // Searched from the floor the engine stands on now; Arranca uses it to put the engine at posA,
    // and Serializa saves it.
    poligonoInicio = PoligonoTren(bicho->poligono, posA);
    salir = 0;
    enMarcha = 0;
    ParaLoops();
    PrecargaSonido(kClaveMarcha);
    PrecargaSonido(kClavePitido);
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->AddReceptorEvento(evento, bicho);
}

void ComporMaquinaTren::Mensaje(int32_t e, intptr_t parametro) {
    // Only raises the flag; the next Update starts the train. With evento at 0 no mission event
    // can do so.
    if (e == MSG_EVENTO_MISION && evento && parametro == intptr_t(evento)) salir = 1;
}

void ComporMaquinaTren::Update() {
    if (!activo || !bicho) return;
    // A standing train waits for salir, spends one tick in Arranca and moves from the next tick
    // on. Arrival clears both flags, so a later event runs the trip again from posA.
    if (!enMarcha && salir)
        Arranca();
    else if (enMarcha)
        Avanza();
}

void ComporMaquinaTren::Arranca() {
    enMarcha = 1;
    // The engine is placed before the rest because its position feeds the loop sound and its
    // polygon is the reference for finding the wagons' polygons.
    ColocaTren(bicho, poligonoInicio, posA, rumbo);
    float dir[3];
    Direccion(dir);
    ParaLoops();
    loopMaquina = PlaySonidoLoopEnPosSimple(kClaveMarcha, Vec3Tren(bicho->pos), bicho->escenario, 1.0f);
    if (Bicho* cola = GetCola())
        loopCola = PlaySonidoLoopEnPosSimple(kClaveMarcha, Vec3Tren(cola->pos), cola->escenario, 1.0f);
    for (int32_t i = 0; i < numVagones; i++) {
        if (!vagones[i]) continue;
        // An offset is a signed distance from posA along the track: with direction (0.6, 0.8, 0)
        // and posA at the origin, -100 puts the wagon at (-60, -80, 0), behind the engine.
        const float p[3] = {posA[0] + dir[0] * float(offsets[i]), posA[1] + dir[1] * float(offsets[i]),
                            posA[2] + dir[2] * float(offsets[i])};
        ColocaTren(vagones[i], PoligonoTren(bicho->poligono, p), p, vagones[i]->angulo);
    }
    // Arms the whistle again, as it sounds once per trip.
    pitado = 0;
}

void ComporMaquinaTren::Avanza() {
    float dir[3];
    Direccion(dir);
    float nueva[3] = {bicho->pos[0] + velocidad[0], bicho->pos[1] + velocidad[1], bicho->pos[2] + velocidad[2]};
    // A step that passes the end point ends there.
    const float resta = (posB[0] - nueva[0]) * dir[0] + (posB[1] - nueva[1]) * dir[1] + (posB[2] - nueva[2]) * dir[2];
    // resta is the signed distance left along the track after the step: with 3 units to go and a
    // speed of 5 it is -2, so the step is cut to end on posB.
    if (resta < 0.0f) std::memcpy(nueva, posB, sizeof nueva);
    // Measured after the cut and before the engine is placed, so the wagons advance by the same 3
    // units as the engine's step and keep their spacing.
    const float delta[3] = {nueva[0] - bicho->pos[0], nueva[1] - bicho->pos[1], nueva[2] - bicho->pos[2]};
    // An engine held back by a body in its way holds its wagons back too.
    const bool movida = ColocaTren(bicho, PoligonoTren(bicho->poligono, nueva), nueva, bicho->angulo);
    for (int32_t i = 0; i < numVagones && movida; i++) {
        Bicho* v = vagones[i];
        if (!v) continue;
        const float p[3] = {v->pos[0] + delta[0], v->pos[1] + delta[1], v->pos[2] + delta[2]};
        ColocaTren(v, PoligonoTren(bicho->poligono, p), p, v->angulo);
    }
    // The test is "at least" because a step can jump over the exact distance; pitado keeps it from
    // sounding on each later tick.
    if (!pitado && DistanciaTren(bicho->pos, posA) >= distanciaPitido) {
        PlaySonidoEnPos(kClavePitido, Vec3Tren(bicho->pos), bicho->escenario, nullptr, kVolumenPitido);
        pitado = 1;
    }
    if (loopMaquina) SetPosSonidoLoop(loopMaquina, Vec3Tren(bicho->pos), bicho->escenario, 1.0f);
    if (Bicho* cola = GetCola(); cola && loopCola)
        SetPosSonidoLoop(loopCola, Vec3Tren(cola->pos), cola->escenario, 1.0f);
    // A step cut to posB has distance 0 and so always arrives. salir has to be cleared along with
    // enMarcha, or the next Update would start the trip over.
    if (DistanciaTren(nueva, posB) < kRadioLlegada) {
        salir = 0;
        enMarcha = 0;
        ParaLoops();
    }
    // Counts only ticks on which the train runs. It fires on reaching 0 and is then reloaded; a
    // counter that is already 0, as a saved block may hold, gives no smoke at all.
    if (cuentaHumo != 0 && --cuentaHumo == 0) {
        const float rapidez =
            std::sqrt(velocidad[0] * velocidad[0] + velocidad[1] * velocidad[1] + velocidad[2] * velocidad[2]);
        // On a level track along x the smoke starts 120 units ahead of the engine's position and
        // 126 above it.
        const float p[3] = {bicho->pos[0] + dir[0] * kAdelanteHumo, bicho->pos[1] + dir[1] * kAdelanteHumo,
                            bicho->pos[2] + dir[2] * kAdelanteHumo + kAlturaHumo};
        const float deriva[3] = {dir[0] * rapidez, dir[1] * rapidez, dir[2] * rapidez};
        if (g_Mundo) g_Mundo->AddHumo(bicho->escenario, p, 5, 0, 1, 60, deriva);
        cuentaHumo = kTicksHumo;
    }
}

bool ComporMaquinaTren::SerializaBloque(int grabar, StreamGrabacion* s) {
    // One sequence of calls serves saving and loading, so the order and widths here are the saved
    // layout; a change to either makes existing saves unreadable.
    for (float* v : {posA, posB, velocidad})
        for (int k = 0; k < 3; k++) s->SerializaFloat(grabar, v[k]);
    for (int32_t& r : reservados) s->SerializaInt32(grabar, r);
    s->SerializaInt32(grabar, numVagones);
    s->Serializa(grabar, nombresVagones, int32_t(sizeof nombresVagones));
    for (int32_t& o : offsets) s->SerializaInt32(grabar, o);
    for (int32_t* v : {&evento, &enMarcha, &tiempoEspera, &cuentaHumo, &loopMaquina, &loopCola})
        s->SerializaInt32(grabar, *v);
    // The two flags travel as four bytes, the last two zero. When saving, copying them back
    // changes nothing.
    uint8_t bytes[4] = {pitado, salir, 0, 0};
    s->Serializa(grabar, bytes, 4);
    pitado = bytes[0];
    salir = bytes[1];
    s->SerializaFloat(grabar, distanciaPitido);
    s->SerializaUint32(grabar, rumbo);
    return !s->HayError();
}

int ComporMaquinaTren::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    const auto falla = [this] {
        Libera();
        return 1;
    };
    if (!SerializaBloque(grabar, s)) return falla();
    if (!grabar) {
        // These checks must come before the wagon loop below, which trusts numVagones as its
        // bound: a larger saved count would index past the end of vagones.
        bool valido = numVagones >= 0 && numVagones <= kMaxVagones && (enMarcha == 0 || enMarcha == 1) && pitado <= 1 &&
                      salir <= 1 && cuentaHumo >= 0 && cuentaHumo <= kTicksHumo && FinitosTren(posA, 3) &&
                      FinitosTren(posB, 3) && FinitosTren(velocidad, 3) && std::isfinite(distanciaPitido);
        // PostInit reads the names as C strings, so each needs a closing zero inside its own slot.
        for (auto& n : nombresVagones) valido = valido && std::memchr(n, 0, kLargoNombreVagon) != nullptr;
        if (!valido) {
            s->MarcaError("train block out of range");
            return falla();
        }
        // The restored sounds hold the saved loops; an id they lack names nothing.
        if (!ExisteSonidoLoop(loopMaquina)) loopMaquina = 0;
        if (!ExisteSonidoLoop(loopCola)) loopCola = 0;
    }
    // Exactly numVagones references follow the block, null slots included, so that count must
    // already be known when loading.
    for (int32_t i = 0; i < numVagones; i++)
        if (SerializaRefBicho(grabar, vagones[i], s)) return falla();
    if (SerializaRefSector(grabar, poligonoInicio, s)) return falla();
    // Comes after the wagon references, since GetCola needs them to find the tail.
    if (!grabar && enMarcha && bicho) {
        // A running train without its saved sounds starts them.
        if (!loopMaquina)
            loopMaquina = PlaySonidoLoopEnPosSimple(kClaveMarcha, Vec3Tren(bicho->pos), bicho->escenario, 1.0f);
        if (Bicho* cola = GetCola(); cola && !loopCola)
            loopCola = PlaySonidoLoopEnPosSimple(kClaveMarcha, Vec3Tren(cola->pos), cola->escenario, 1.0f);
    }
    return 0;
}

// Whatever error code the base returns, the caller sees 1.
int ComporVagonTren::Init(NodoMsb* parametros) { return Compor::Init(parametros) ? 1 : 0; }
