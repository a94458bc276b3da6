// Under water: the plunge after a fall into the diving scenario, the diving idle and dives toward a
// point, sinking under a load, and coming back up to swim at the surface.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/ParametrosGlobales.h"

#include <algorithm>
#include <cmath>

namespace {

// Drives the diver as a set of numbered states: the entry functions choose a state and its
// starting speed, and one step function per state moves the owner. Most steps build a candidate in
// pasoMov, test it, bend it to the floor and the water surface, and only then apply angle and
// position. A deep fall enters state 29 or 30, the plunge of 29 hands over to the climb of 34, and
// an overload diverts 29 to 32 into the sinking of 33. velVertical, inclinacion and nuevoPunto
// carry motion from one step to the next.
constexpr uint32_t kSobrecargado = 0x100000;
constexpr uint32_t kMedioGrado = kUnGrado / 2;
constexpr uint32_t kTresGrados = 3 * kUnGrado;
constexpr float kVelHundirse = 1.3f;
constexpr float kVelEntradaMax = 35.0f;
// Just under a quarter turn (half of pi is 1.5707963), so the body never stands at the exact
// vertical.
constexpr float kInclinacionVertical = 1.5706218f;
constexpr float kPiBuceo = 3.1415927f;
// Angles are 32-bit fractions of a turn: 0x40000000 times this gives half of pi. Additions wrap by
// themselves at a full turn.
constexpr double kRadianesBuceo = 2 * 3.14159265358979323846 / 4294967296.0;

// The sector's index doubles as the scenario number. Callers have to expect -1, for a null polygon
// or one without a sector.
int32_t EscenarioDe(const PoligonoSuelo* p) { return p && p->GetSector() ? p->GetSector()->GetIndice() : -1; }

// Squared, so callers compare it with squares: their 4.0f stands for two units.
float Dist2Buceo(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// The water surface of a scenario at a point of a polygon; far above when there is none.
float SuperficieEn(int32_t escenario, const PoligonoSuelo* p, const float* punto) {
    // The huge fallback lets callers skip a special case: in AjustaAlturaBuceo it never limits a
    // rise.
    const Escenario* e = g_Mundo && escenario >= 0 ? g_Mundo->GetEscenario(escenario) : nullptr;
    return e ? e->GetZSuperficie(p, punto) : 1.0e8f;
}

// A vertical speed's body pitch in radians.
float InclinacionDe(float v) { return float(double(int32_t(MotorPeaton::ClampInclinacion(v))) * kRadianesBuceo); }

// The target lies on the same side of the step as of the owner on every axis.
bool MismoLado(const float* origen, const float* paso, const float* objetivo) {
    // A sign that changes on an axis means the step went past the target there. From 0 toward 10,
    // a step to 8 leaves 2 and 10, the same side; a step to 12 leaves -2, so it was passed.
    // Landing exactly on the target from below still counts as the same side, which is why callers
    // also test the distance.
    for (int i = 0; i < 3; i++)
        if ((objetivo[i] - paso[i] < 0) != (objetivo[i] - origen[i] < 0)) return false;
    return true;
}

} // namespace

// Negative means not read yet. CaidaAlAgua fills it on first use, and all walkers share the value.
float MotorPeaton::distanciaCaidaSumergirse = -1;

// Read from the owner at each call, so states 29 to 32 start sinking as soon as the bit appears
// and state 33 lets go as soon as it is gone.
bool MotorPeaton::IsSobrecargado() const { return dueno && (dueno->flagsEstado & kSobrecargado); }

// Activity 0 counts only in postures 1 to 3 and activity 10 only with modoNado 1. Activity 16
// counts only for a caller that asks for it.
bool MotorPeaton::PuedeNadar(bool conActividad16) const {
    const int32_t a = actividad;
    return (a == 0 && postura >= 1 && postura <= 3) || (a == 10 && modoNado == 1) || a == 17 ||
           (conActividad16 && a == 16);
}

// Finds the water polygon where the owner can start to swim, or null. Water at the point itself is
// taken at once. Otherwise another body standing there gives a second chance: a free place near it
// is searched, and that place must be water too. The point may come back moved, so callers with a
// constant point pass a copy.
PoligonoSuelo* MotorPeaton::FindPoligonoAccion(float* punto, int32_t escenario) {
    const Sector* s = punto && g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    if (!s || !dueno) return nullptr;
    PoligonoSuelo* p = s->FindPoligonoFirme(punto[0], punto[1]);
    if (!p) return nullptr;
    if (PuedeNadar(false) && SueloAgua(p)) return p;
    const Ocupante o = p->FindOcupanteEnPunto(punto[0], punto[1]);
    // With nobody there, or only the owner himself, there is no body to search around.
    if (!o.IsBicho() || o.GetBicho() == dueno) return nullptr;
    float libre[3] = {punto[0], punto[1], punto[2]};
    PoligonoSuelo* q = nullptr;
    if (!FindPosicionLibreCerca(o.GetBicho(), dueno, libre, &q, BUSQUEDA_VALIDO, nullptr, false, dueno->angulo))
        return nullptr;
    if (!q || !PuedeNadar(false) || !SueloAgua(q)) return nullptr;
    // Only x and y move. The height stays the caller's, and SubirASuperficie recomputes it from
    // the polygon.
    punto[0] = libre[0], punto[1] = libre[1];
    return q;
}

// Adapter for packed arguments: slot 0 is a pointer to three floats, slot 1 the scenario. The
// polygon comes back as an integer, 0 for none.
intptr_t MotorPeaton::FindPoligonoEn(const ArgsMotor& a) {
    return reinterpret_cast<intptr_t>(FindPoligonoEn(reinterpret_cast<const float*>(a.v[0]), int32_t(a.v[1])));
}

// Unlike the plain lookup, this one can write a new x and y through the caller's pointer.
intptr_t MotorPeaton::FindPoligonoAccion(const ArgsMotor& a) {
    return reinterpret_cast<intptr_t>(FindPoligonoAccion(reinterpret_cast<float*>(a.v[0]), int32_t(a.v[1])));
}

// The request and the articulation are separate, so both go to zero together; clearing just one
// would leave the other at its last value.
void MotorPeaton::StopGiro() {
    peticionAnim.SetGiro(0, 0);
    if (dueno) dueno->SetArticulacion6(0);
}

// Exactly velNadoRapido still picks 43. With another modoNado the current request stays as it was.
void MotorPeaton::PlayAvanceSegunVelocidad() {
    if (modoNado == 1) peticionAnim.SetAvance(GetVelocidad() > velNadoRapido ? 44 : 43);
}

// Ends a fall into water. The owner is first put into the plain surface state, and only then is a
// dive considered, so a shallow fall or a missing diving floor simply leaves him there. With
// directo he goes straight to the steady dive and the order is done; otherwise he plunges through
// state 29 and swims once he is back up.
void MotorPeaton::CaidaAlAgua(bool directo) {
    if (!dueno) return;
    PlaySplash(dueno->pos, dueno->poligono);
    actividad = 0;
    postura = 1;
    listo = 1;
    FijaEstadoFisico(5);
    if (!desactivado) StopAnim();
    SetFiltroPoligonos(1);
    const int32_t escenario = EscenarioDe(dueno->poligono);
    const int32_t buceo = g_Mundo && g_Mundo->gestorEscenarios && escenario >= 0
                              ? g_Mundo->gestorEscenarios->GetDestinoBuceo(escenario)
                              : -1;
    // Read once and kept; 150 also serves when the global parameters do not exist.
    if (distanciaCaidaSumergirse < 0)
        distanciaCaidaSumergirse = g_ParametrosGlobales
                                       ? g_ParametrosGlobales->GetParametroFloat("DISTANCIA_CAIDA_SUMERGIRSE", 150.0f)
                                       : 150.0f;
    PoligonoSuelo* fondo = nullptr;
    // The drop is measured from alturaCaida, where the fall began. With the limit at 150, falling
    // from 400 to 240 (160 units) dives, while stopping at 300 (100 units) does not.
    if (std::fabs(alturaCaida - dueno->pos[2]) >= distanciaCaidaSumergirse && buceo >= 0)
        fondo = FindPoligonoEn(dueno->pos, buceo);
    // No dive: the fall speed must be cleared here, since the owner now rests at the surface.
    if (!fondo) {
        SetEstadoQuieto();
        velVertical = 0;
        PlayQuietoPostura();
        SetMarcaSalto(false);
        return;
    }
    // The plunge starts faster than the fall but is capped: -20 becomes -30, while -30 would be
    // -45 and is held at -35.
    const float vel = std::clamp(velVertical * 1.5f, -kVelEntradaMax, kVelEntradaMax);
    dueno->SetMarcaMovimientoA(1);
    marcaCaidaAgua = 1;
    nadarAlLlegar = directo ? 0 : 1;
    // Kept because the owner's polygon is about to change to the diving scenario; PasoEstado29
    // needs the old index to come back up.
    sectorSuperficie = escenario;
    const float punto[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
    if (directo) {
        EntraBuceoQuieto(punto, fondo, dueno->angulo, vel);
        estado = ESTADO_HECHO;
    } else {
        EntraBuceoCaida(punto, fondo, dueno->angulo, vel);
    }
    SetMarcaSalto(false);
}

// Starts the plunge. The step's dx and dy are not reset here, so sideways speed from the fall can
// carry on and PasoDeslizarBuceo wears it down. vel is negative when going down.
void MotorPeaton::EntraBuceoCaida(const float* punto, PoligonoSuelo* p, uint32_t rumbo, float vel) {
    if (!dueno || !punto) return;
    dueno->ClearPuntoMirada();
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(9);
    actividad = 10;
    modoNado = 1;
    listo = 0;
    estadoFisico = estadoBicho = 6;
    giroBuceoPaso = kMedioGrado;
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    const float en[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(en, p, rumbo);
    SetEstado(29);
    velVertical = vel;
    // Only a downward entry sets the tilt at once; deCabeza decides its sign. InclinaBuceo then
    // eases it back step by step.
    if (vel < 0) {
        inclinacion = deCabeza ? -kInclinacionVertical : kInclinacionVertical;
        dueno->SetArticulacion9(inclinacion);
    }
    SetFiltroPoligonos(4);
}

// Puts the owner under water directly in state 30. Position and polygon are set in both pasoMov
// and the owner, so the next step starts from the same place.
void MotorPeaton::EntraBuceoQuieto(const float* punto, PoligonoSuelo* p, uint32_t rumbo, float vel) {
    if (!dueno || !punto) return;
    dueno->ClearPuntoMirada();
    peticionAnim.SetAvance(43);
    peticionAnim.SetQuieto(9);
    giroBuceoPaso = kMedioGrado;
    modoNado = 1;
    estadoBicho = 6;
    EntraActividad11();
    CambiaEstadoBicho();
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    const float en[3] = {punto[0], punto[1], punto[2]};
    dueno->SetPosicionPoligono(en, p, rumbo);
    // This replaces the requests made above: the idle becomes 0 and the advance follows the speed.
    // The vertical speed is written after it.
    EntraEstado30();
    velVertical = vel;
    if (vel < 0) inclinacion = kPiBuceo;
    dueno->SetArticulacion9(inclinacion);
    DejaActividad();
}

// The steady dive, where PasoControlBuceo steers. Any turn left from the previous state is dropped
// on the way in.
void MotorPeaton::EntraEstado30() {
    SetEstado(30);
    StopGiro();
    peticionAnim.SetQuieto(0);
    PlayAvanceSegunVelocidad();
}

// Starts sinking under a load. In state 33 velVertical counts downward, because PasoHundirse
// subtracts it; elsewhere in the dive a positive value rises.
void MotorPeaton::EntraEstado33() {
    if (dueno) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
        pasoMov.poligono = dueno->poligono;
    }
    SetEstado(33);
    velVertical = kVelHundirse;
    pararBuceo = 0;
}

void MotorPeaton::EntraEstado34() {
    SetEstado(34);
    PlayAvanceSegunVelocidad();
    PlayAvanceAnimalAgua();
}

// Sends the diver up, using two points. puntoDestino lies straight above him at the surface of his
// own scenario and is what state 34 climbs to; puntoAccion is where swimming begins in the given
// scenario. A polygon for puntoAccion is required even when nadar is false, and the order aborts
// without one.
void MotorPeaton::SubirASuperficie(const float* punto, bool nadar, int32_t escenario) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || !punto) return Abortar();
    nadarAlLlegar = nadar ? 1 : 0;
    puntoAccion[0] = punto[0], puntoAccion[1] = punto[1], puntoAccion[2] = punto[2];
    // The search may shift puntoAccion, so its height is read from the polygon afterwards. The
    // polygon is stored for the last step of state 34.
    PoligonoSuelo* p = poligonoAccion() = FindPoligonoAccion(puntoAccion, escenario);
    if (!p) return Abortar();
    puntoAccion[2] = p->GetAlturaEn(puntoAccion[0], puntoAccion[1]);
    // Taking the owner's own x and y makes the climb vertical.
    puntoDestino[0] = dueno->pos[0], puntoDestino[1] = dueno->pos[1];
    puntoDestino[2] = SuperficieEn(EscenarioDe(dueno->poligono), p, puntoAccion);
    if ((GetFila(estadoPeaton).flags & FL_PEATON_ANIM_LIBRE) && !desactivado) peticionAnim.StopAnim();
    // PasoHaciaDestinoBuceo uses this as the length of each step.
    velocidad = dueno->GetDistanciaAprox6();
    velAngular = kTresGrados;
    if (Dist2Buceo(dueno->pos, puntoDestino) > 4.0f) {
        // Zero makes the first step take its full speed instead of blending in the previous
        // movement.
        nuevoPunto = 0;
        distanciaBuceo = 0;
        alturaInicioBuceo = dueno->pos[2];
        anguloDestino = dueno->angulo;
        EntraEstado34();
        estado = ESTADO_EN_CURSO;
        return;
    }
    // Already within two units of the surface: the climb is skipped and its ending is done here.
    // If AccionEnPoligono returns false, the order is not marked finished here.
    if (nadarAlLlegar) {
        if (marcaCaidaAgua) dueno->SetMarcaMovimientoB(1);
        marcaCaidaAgua = 0;
        if (!AccionEnPoligono(puntoAccion, p)) return;
    }
    peticionAnim.Aplica();
    MarcaTerminado();
}

// Surfaces above the present spot without swimming. Without a world or a scenario it does nothing,
// not even abort.
void MotorPeaton::SubirAqui() {
    if (desactivado || !dueno) return;
    const int32_t escenario = EscenarioDe(dueno->poligono);
    if (!g_Mundo || !g_Mundo->GetEscenario(escenario)) return;
    const float punto[3] = {dueno->pos[0], dueno->pos[1], SuperficieEn(escenario, dueno->poligono, dueno->pos)};
    SubirASuperficie(punto, false, escenario);
}

// Starts swimming without any climb. It works on a copy because FindPoligonoAccion may move the
// point.
void MotorPeaton::EmpezarANadarEn(const float* punto, int32_t escenario) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!punto) return Abortar();
    float en[3] = {punto[0], punto[1], punto[2]};
    PoligonoSuelo* p = FindPoligonoAccion(en, escenario);
    if (!p) return Abortar();
    if (!AccionEnPoligono(en, p)) return;
    peticionAnim.Aplica();
    MarcaTerminado();
}

// Places the owner in the steady dive at a point and finishes the order in the same call.
void MotorPeaton::BucearEn(const float* punto, int32_t escenario, float vel) {
    if (desactivado) return;
    abortoPendiente = 0;
    PoligonoSuelo* p = punto && dueno ? FindPoligonoEn(punto, escenario) : nullptr;
    if (!p) return Abortar();
    const float h = p->GetAlturaEn(punto[0], punto[1]);
    // Keeps him at least 20 above the floor: with the floor at 100, a point at 105 becomes 120 and
    // one at 150 stays.
    const float en[3] = {punto[0], punto[1], punto[2] >= h + 20 ? punto[2] : h + 20};
    EntraBuceoQuieto(en, p, dueno->angulo, vel);
    peticionAnim.Aplica();
    MarcaTerminado();
}

// A new point's speed blends into the step; the step's place and its floor polygon follow.
void MotorPeaton::TerminaPasoBuceo() {
    // A step of 5 against a last speed of 0 becomes 1, so a change of speed takes several steps to
    // show. Callers have already checked the owner.
    if (nuevoPunto) {
        pasoMov.dx = 0.2f * pasoMov.dx + 0.8f * velocidadMov[0];
        pasoMov.dy = 0.2f * pasoMov.dy + 0.8f * velocidadMov[1];
    }
    pasoMov.pos[0] = dueno->pos[0] + pasoMov.dx;
    pasoMov.pos[1] = dueno->pos[1] + pasoMov.dy;
    pasoMov.pos[2] = dueno->pos[2];
    const Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    // Null when no polygon is found along the step. The callers take that as blocked and stay
    // where they are.
    pasoMov.poligono =
        s ? s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], pasoMov.pos[0], pasoMov.pos[1], dueno->poligono)
          : nullptr;
}

// Lets the plunge run out with no steering: the turn halves and the speed falls 10, 7, 4.9.
void MotorPeaton::PasoDeslizarBuceo() {
    if (!dueno) return;
    // The signed cast matters: a turn to the negative side is a huge unsigned number, and halving
    // that would give almost half a turn the wrong way.
    pasoMov.velocidadGiro = uint32_t(int32_t(pasoMov.velocidadGiro) / 2);
    pasoMov.angulo = dueno->angulo + pasoMov.velocidadGiro;
    pasoMov.dx *= 0.7f, pasoMov.dy *= 0.7f;
    TerminaPasoBuceo();
}

// Steers the steady dive from giroBuceo() and avanceBuceo(). Without a turn or an advance, that
// part fades just as in PasoDeslizarBuceo.
void MotorPeaton::PasoControlBuceo() {
    if (!dueno) return;
    if (giroBuceo()) {
        const uint32_t objetivo = velAngular;
        // The turning speed moves toward its target by giroBuceoPaso and snaps once within two
        // degrees. With half a degree per step and a target of 5, a current 0 gives 0.5, and a
        // current 3 goes straight to 5.
        if (DifAngulo(giroActual, objetivo) <= 2 * kUnGrado)
            pasoMov.velocidadGiro = objetivo;
        else
            pasoMov.velocidadGiro =
                giroActual + (int32_t(objetivo - giroActual) < 0 ? 0u - giroBuceoPaso : giroBuceoPaso);
    } else {
        pasoMov.velocidadGiro = uint32_t(int32_t(pasoMov.velocidadGiro) / 2);
    }
    pasoMov.angulo = dueno->angulo + pasoMov.velocidadGiro;
    if (avanceBuceo()) {
        const double h = double(dueno->angulo) * kRadianesBuceo;
        // Heading 0 points along +y and a quarter turn along -x.
        const float ux = float(-std::sin(h)), uy = float(std::cos(h));
        // Forward and backward have separate limits; the absolute value below accepts a limit of
        // either sign.
        const float tope = velocidad >= 0 ? velNadoRapido : velNadoAtras;
        const float a = 1.5f * acel * (velocidad < 0 ? -1.0f : 1.0f);
        float vx = velocidadMov[0] + a * ux, vy = velocidadMov[1] + a * uy;
        const float l = std::sqrt(vx * vx + vy * vy), limite = std::fabs(tope);
        if (l > limite && l > 0) vx *= limite / l, vy *= limite / l;
        // Only the part along the heading survives, so the diver does not drift sideways. With
        // limit 4, a speed of (3, 4) is first scaled to (2.4, 3.2), and heading 0 then leaves (0,
        // 3.2).
        const float along = vx * ux + vy * uy;
        pasoMov.dx = along * ux, pasoMov.dy = along * uy;
    } else {
        pasoMov.dx *= 0.7f, pasoMov.dy *= 0.7f;
    }
    TerminaPasoBuceo();
}

// Builds a step of length velocidad straight at puntoDestino in all three axes. From the second
// step on it is mostly the previous movement: wanting 10 after moving 5 gives 2 + 4 = 6.
void MotorPeaton::PasoHaciaDestinoBuceo() {
    if (!dueno) return;
    const float* o = dueno->pos;
    float v[3] = {puntoDestino[0] - o[0], puntoDestino[1] - o[1], puntoDestino[2] - o[2]};
    const float d = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Standing exactly on the target gives a zero step instead of a division by zero.
    for (float& c : v) c = d > 0 ? c / d * velocidad : 0.0f;
    if (nuevoPunto) {
        v[0] = 0.2f * v[0] + 0.8f * velocidadMov[0];
        v[1] = 0.2f * v[1] + 0.8f * velocidadMov[1];
        v[2] = 0.2f * v[2] + 0.8f * velVertical;
    } else {
        nuevoPunto = 1;
    }
    pasoMov.pos[0] = o[0] + v[0], pasoMov.pos[1] = o[1] + v[1], pasoMov.pos[2] = o[2] + v[2];
    const Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    ResultadoSegmento r;
    bool alcanzada = false;
    const AristaPoligono* objetivo = nullptr;
    const bool libre =
        s && s->TestSegmentoHastaArista(o, pasoMov.pos, dueno->poligono, 1e8f, 1e8f, objetivo, &alcanzada, &r);
    // Null when the segment was neither free nor ended on the edge; the callers check the step
    // before applying it.
    pasoMov.poligono = libre || alcanzada ? r.poligono : nullptr;
    if (alcanzada) pararEnObjetivo = 1;
    // Stopped by an edge with the target still more than two units higher: rise in place, keeping
    // the current polygon.
    if (alcanzada && puntoDestino[2] > pasoMov.pos[2] + 2) {
        pasoMov.pos[0] = o[0], pasoMov.pos[1] = o[1], pasoMov.pos[2] = o[2] + velocidad;
        pasoMov.poligono = dueno->poligono;
    } else if (pasoMov.poligono) {
        pasoMov.pos[2] = std::max(pasoMov.pos[2], pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]));
    }
    pasoMov.dx = v[0], pasoMov.dy = v[1];
    // Taken from the final height rather than from v[2], so the next blend includes a lift by the
    // floor or the rise in place.
    velVertical = pasoMov.pos[2] - o[2];
}

// Applies the vertical speed and keeps the step between one unit above the floor and the water
// surface. Needs a polygon in pasoMov and does nothing without one.
void MotorPeaton::AjustaAlturaBuceo() {
    if (!dueno || !pasoMov.poligono) return;
    const float* o = dueno->pos;
    const float h = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) + 1;
    if (pasoMov.pos[2] < h) {
        pasoMov.pos[2] = h;
        const float hx = pasoMov.pos[0] - o[0], hy = pasoMov.pos[1] - o[1], dz = h - o[2];
        const float h2 = hx * hx + hy * hy;
        // A step 4 across and 3 up has length 5; the factor 0.8 makes it 3.2 across and 2.4 up,
        // length 4 again. Tiny steps skip this, which also keeps the divisor away from zero.
        if (h2 + dz * dz > 0.3162f) {
            // Climbing the floor keeps the step's length.
            const float f = std::sqrt(h2 / (h2 + dz * dz));
            pasoMov.pos[0] = o[0] + hx * f, pasoMov.pos[1] = o[1] + hy * f, pasoMov.pos[2] = o[2] + dz * f;
            const Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
            // The shortened step may end in another polygon, so it is looked up again.
            if (s)
                pasoMov.poligono = s->FindPoligonoDesde2D(o[0], o[1], pasoMov.pos[0], pasoMov.pos[1], dueno->poligono);
            if (!pasoMov.poligono) return;
        }
    }
    const float w = SuperficieEn(EscenarioDe(pasoMov.poligono), pasoMov.poligono, pasoMov.pos);
    // At height 90 under a surface at 100, a speed of 15 is cut to 10; the diver then lands on the
    // surface exactly and the rise ends.
    if (velVertical > w - pasoMov.pos[2]) velVertical = w - pasoMov.pos[2];
    if (velVertical >= 0) {
        pasoMov.pos[2] += velVertical;
        if (pasoMov.pos[2] >= w) {
            pasoMov.pos[2] = w;
            velVertical = 0;
            subidaBuceo() = 0;
        }
    } else if (w < h - 1) {
        // No room to dive here: turn toward the lower floor and stay.
        const Sector* s = pasoMov.poligono->GetSector();
        // Floor height one unit ahead on a heading. Where there is no polygon it is huge, so that
        // side is not chosen as the lower one.
        auto sueloEn = [&](uint32_t rumbo) {
            const double a = double(rumbo) * kRadianesBuceo;
            const float x = o[0] - float(std::sin(a)), y = o[1] + float(std::cos(a));
            const PoligonoSuelo* q = s ? s->FindPoligonoDesde2D(o[0], o[1], x, y, dueno->poligono) : nullptr;
            return q ? q->GetAlturaEn(x, y) : 1.0e8f;
        };
        const float recto = sueloEn(pasoMov.angulo);
        const float mas = sueloEn(pasoMov.angulo + velAngularMax), menos = sueloEn(pasoMov.angulo - velAngularMax);
        // Turns only if one side is lower than straight ahead: with 50 ahead, 40 on the plus side
        // and 45 on the minus side, it turns plus. A tie goes to minus.
        if (std::min(mas, menos) < recto) pasoMov.angulo += mas < menos ? velAngularMax : 0u - velAngularMax;
        pasoMov.pos[0] = o[0], pasoMov.pos[1] = o[1], pasoMov.pos[2] = o[2];
        pasoMov.poligono = dueno->poligono;
        velVertical = 0;
    } else {
        pasoMov.pos[2] += velVertical;
        if (pasoMov.pos[2] <= h) {
            pasoMov.pos[2] = h;
            velVertical = 0;
            subidaBuceo() = 0;
        }
    }
    InclinaBuceo();
}

// Sinks straight down until the floor, then rests on a level floor or slides down a sloping one.
// velVertical is subtracted here.
void MotorPeaton::PasoHundirse() {
    if (!dueno) return;
    const float* o = dueno->pos;
    pasoMov.pos[0] = o[0], pasoMov.pos[1] = o[1], pasoMov.pos[2] = o[2] - velVertical;
    pasoMov.poligono = dueno->poligono;
    pasoMov.dx = pasoMov.dy = 0;
    PoligonoSuelo* p = dueno->poligono;
    if (!p) return;
    const float suelo = p->GetAlturaEn(o[0], o[1]);
    // Still above the floor, so the plain sinking step stands.
    if (suelo <= pasoMov.pos[2]) return;
    if ((p->flags & PoligonoSuelo::kPlano) || (p->a == 0 && p->b == 0)) {
        pasoMov.pos[2] = suelo;
        return;
    }
    // Down the slope by half a unit: the floor's gradient points uphill.
    const float gx = p->a, gy = p->b;
    const float l = std::sqrt(gx * gx + gy * gy);
    // Nearly level floors give no clear direction and are treated as a resting place. With a slope
    // of (0.3, 0.4) the slide is (-0.3, -0.4), half a unit long.
    if (l > 0.1f) {
        pasoMov.dx = -gx / l * 0.5f, pasoMov.dy = -gy / l * 0.5f;
        pasoMov.pos[0] = o[0] + pasoMov.dx, pasoMov.pos[1] = o[1] + pasoMov.dy;
        const Sector* s = p->GetSector();
        PoligonoSuelo* q = s ? s->FindPoligonoDesde2D(o[0], o[1], pasoMov.pos[0], pasoMov.pos[1], p) : nullptr;
        // Nothing to slide onto: stay and rest on the present polygon.
        if (!q) {
            pasoMov.pos[0] = o[0], pasoMov.pos[1] = o[1], pasoMov.dx = pasoMov.dy = 0;
            q = p;
        }
        pasoMov.poligono = q;
    }
    pasoMov.pos[2] = pasoMov.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
}

// One step of the plunge: it slides on, loses speed, and hands over to the climb once the vertical
// speed has faded.
void MotorPeaton::PasoEstado29() {
    if (!dueno) return;
    if (IsSobrecargado()) {
        // The abort comes first so that state 33 is the one left standing.
        Abortar();
        EntraEstado33();
        return;
    }
    PasoDeslizarBuceo();
    // A refused step is replaced by standing still, but the height is adjusted all the same, so
    // the plunge keeps going down beside a wall.
    if (!pasoMov.poligono || !AvanzaConColision(&pasoMov)) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
        pasoMov.poligono = dueno->poligono;
        pasoMov.dx = pasoMov.dy = 0;
        giroActual = 0;
    }
    AjustaAlturaBuceo();
    if (pararBuceo && !desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_BUCEANDO_PARAR));
    StopGiro();
    peticionAnim.SetAvance(0);
    if (modoNado == 1) peticionAnim.SetQuieto(9);
    // From the maximum of -35 it takes 17 steps to fall below 0.1, if floor or surface does not
    // stop it earlier.
    if (!subidaBuceo()) velVertical *= 0.7f;
    AplicaAnguloDestino();
    AplicaPosicionDestino();
    ColocaSombraBuceo();
    pararBuceo = 0;
    if (std::fabs(velVertical) >= 0.1f) return;
    // The plunge is over: up to the surface above, then swimming when asked.
    const float punto[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
    const uint8_t nadar = nadarAlLlegar;
    SubirASuperficie(punto, nadar != 0, sectorSuperficie);
    if (estadoPeaton == 34) estado = ESTADO_EN_CURSO;
}

// One step of the steady dive. It differs from state 29 in being steered and in having no end of
// its own.
void MotorPeaton::PasoEstado30() {
    if (!dueno) return;
    if (IsSobrecargado()) {
        Abortar();
        EntraEstado33();
        return;
    }
    PasoControlBuceo();
    if (!pasoMov.poligono || !AvanzaConColision(&pasoMov)) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
        pasoMov.poligono = dueno->poligono;
        pasoMov.dx = pasoMov.dy = 0;
        giroActual = 0;
    }
    AjustaAlturaBuceo();
    if (avanceBuceo()) {
        if (!desactivado) peticionAnim.StopAnim();
        StopGiro();
        peticionAnim.SetQuieto(0);
        PlayAvanceSegunVelocidad();
    } else {
        // pararBuceo holds whether the previous step was advancing, so the stopping animation is
        // asked for once, on the first step without advance.
        if (pararBuceo && !desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_BUCEANDO_PARAR));
        StopGiro();
        peticionAnim.SetAvance(0);
        if (modoNado == 1) peticionAnim.SetQuieto(9);
    }
    if (!subidaBuceo()) velVertical *= 0.7f;
    AplicaAnguloDestino();
    AplicaPosicionDestino();
    ColocaSombraBuceo();
    pararBuceo = avanceBuceo();
}

// Common start of states 31 and 32. False means there is no step to apply, possibly because the
// owner has just begun to sink, so the caller must return at once.
bool MotorPeaton::PasoBuceoHacia() {
    if (!dueno) return false;
    if (IsSobrecargado()) {
        Abortar();
        EntraEstado33();
        return false;
    }
    anguloDestino = RumboDe(puntoDestino[0] - dueno->pos[0], puntoDestino[1] - dueno->pos[1]);
    velAngular = 10 * kUnGrado;
    CalculaGiro();
    PasoHaciaDestinoBuceo();
    return true;
}

// The diver's shadow (the animator's second object) lies on the floor under him.
void MotorPeaton::ColocaSombraBuceo() {
    if (!dueno || !dueno->poligono) return;
    dueno->SetPosModeloAux(dueno->pos[0], dueno->pos[1], dueno->poligono->GetAlturaEn(dueno->pos[0], dueno->pos[1]));
}

// Moves a tenth of the way to the new tilt: from 0 toward 1 it gives 0.1, then 0.19.
void MotorPeaton::InclinaBuceo() {
    inclinacion = 0.9f * inclinacion + 0.1f * InclinacionDe(velVertical);
    if (dueno) dueno->SetArticulacion9(inclinacion);
}

void MotorPeaton::PasoEstado31() {
    if (!PasoBuceoHacia()) return;
    if (!PasoValido(pasoMov)) return Abortar();
    const float d = Dist2Buceo(pasoMov.pos, puntoDestino);
    const float paso2 = velocidad * velocidad;
    // Goes on only while the target is two units or more away, not passed on any axis, and not
    // nearer than one step. At speed 5 a remaining distance of 4 ends the dive, since the next
    // step would overshoot.
    if (d >= 4.0f && MismoLado(dueno->pos, pasoMov.pos, puntoDestino) && d >= paso2) {
        InclinaBuceo();
        AplicaAnguloDestino();
        AplicaPosicionDestino();
    } else {
        AplicaAnguloDestino();
        AplicaPosicionDestino();
        EntraEstado30();
        PlayAvanceSegunVelocidad();
        // Makes state 30 play the stopping animation on its first step.
        pararBuceo = 1;
        estado = ESTADO_HECHO;
        velVertical = 0;
    }
    ColocaSombraBuceo();
    PasoTorsion();
}

// Diving along a leg: the dive ends on entering the leg's end polygon; another polygon on the
// way only turns the diver.
void MotorPeaton::PasoEstado32() {
    if (!PasoBuceoHacia()) return;
    if (!PasoValido(pasoMov)) {
        // The dive is not given up: clearing the blend lets the next step head straight for the
        // target.
        nuevoPunto = 0;
        ColocaSombraBuceo();
        return PasoTorsion();
    }
    if (pasoMov.poligono == dueno->poligono) {
        InclinaBuceo();
        AplicaAnguloDestino();
        AplicaPosicionDestino();
        // The target reached short of the end polygon also ends the dive, rather than waiting there.
        if (Dist2Buceo(pasoMov.pos, puntoDestino) < 4.0f) SetEstadoQuieto();
    } else if (pasoMov.poligono != tramo) {
        AplicaAnguloDestino();
        // The position was not applied, so the old movement must not be blended into the next try.
        nuevoPunto = 0;
    } else {
        AplicaAnguloDestino();
        AplicaPosicionDestino();
        SetEstadoQuieto();
    }
    ColocaSombraBuceo();
    PasoTorsion();
}

// Sinks until the overload bit is gone, then returns to the steady dive. The order's state is left
// alone.
void MotorPeaton::PasoEstado33() {
    if (!dueno) return;
    if (!IsSobrecargado()) {
        EntraEstado30();
        pararBuceo = 0;
        hundiendose = 0;
        return;
    }
    PasoHundirse();
    velocidadMov[0] = pasoMov.dx, velocidadMov[1] = pasoMov.dy;
    SetPosicionBicho(pasoMov.pos, pasoMov.poligono);
    hundiendose = 1;
}

// Climbs to the surface with the heading held. The overload is not tested here, so a climb once
// begun runs to its end or aborts.
void MotorPeaton::PasoEstado34() {
    if (!dueno) return;
    anguloDestino = dueno->angulo;
    velAngular = 10 * kUnGrado;
    CalculaGiro();
    PasoHaciaDestinoBuceo();
    if (!PasoValido(pasoMov)) {
        Abortar();
        PasoTorsion();
        return;
    }
    const float d = Dist2Buceo(pasoMov.pos, puntoDestino);
    // Horizontal length only. In a straight climb it is zero, and the two-unit distance decides
    // the arrival.
    const float paso2 = pasoMov.dx * pasoMov.dx + pasoMov.dy * pasoMov.dy;
    if (pasoMov.pos[2] <= puntoDestino[2] && d >= 4.0f && MismoLado(dueno->pos, pasoMov.pos, puntoDestino) &&
        d >= paso2) {
        inclinacion = 0.9f * inclinacion + 0.1f * InclinacionDe(velVertical);
        dueno->SetArticulacion9(inclinacion);
        AplicaAnguloDestino();
        AplicaPosicionDestino();
        PasoTorsion();
        return;
    }
    // The last step stops at the surface.
    pasoMov.pos[2] = std::min(pasoMov.pos[2], puntoDestino[2]);
    AplicaAnguloDestino();
    AplicaPosicionDestino();
    // The owner is already at the surface; when swimming cannot start, the ending below is
    // skipped.
    if (nadarAlLlegar && !AccionEnPoligono(puntoAccion, poligonoAccion())) return;
    peticionAnim.Aplica();
    MarcaTerminado();
    if (nadarAlLlegar && marcaCaidaAgua) {
        dueno->SetMarcaMovimientoB(1);
        marcaCaidaAgua = 0;
    }
    velVertical = 0;
    PasoTorsion();
}

// Checks the floor first, so a bad point returns false without aborting the current order. True
// means the order was passed on; BucearEn still ignores it when desactivado is set.
bool MotorPeaton::SumergeAEscenario(const float* punto, int32_t escenario, int32_t) {
    if (!punto || !dueno || !FindPoligonoEn(punto, escenario)) return false;
    BucearEn(punto, escenario, 0.0f);
    return true;
}

// The check runs on a copy that may be moved; the order gets the original point and searches
// again.
bool MotorPeaton::EmergeAEscenario(const float* punto, int32_t escenario) {
    if (!punto || !dueno) return false;
    float p[3] = {punto[0], punto[1], punto[2]};
    if (!FindPoligonoAccion(p, escenario)) return false;
    SubirYNadarA(punto, escenario);
    return true;
}
