// Direct steering on foot and along a bar: each tick's order gives a heading, a speed and a run
// flag, and the person turns quickly and moves that way, stopping (with a braking glide when running
// upright) once the orders stop; on a bar it moves along it, turning round first when the order
// points the other way. And the walk out to a second point and back while facing it.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"
#include "Juego/Mundo/Mundo.h"

#include <cmath>

namespace {

// Angles take a whole 32-bit turn, so adding and subtracting them wraps by itself; this factor
// turns them into radians.
constexpr double kRadianesDireccion = 2 * 3.14159265358979323846 / 4294967296.0;
constexpr float kAcelDireccion = 0.8f;
// Along a bar: the advance and turn codes, how near its end counts as reached.
constexpr int32_t kAvanceBarraDireccion = 38;
constexpr int32_t kGiroBarraDireccion = 11;
constexpr float kLlegadaBarra = 2.0f;
// A quarter and a half of the 32-bit turn.
constexpr uint32_t kCuartoVuelta = 0x40000000u, kMediaVueltaDireccion = 0x80000000u;
constexpr uint32_t kGiroArranque = 18 * kUnGrado;
constexpr uint32_t kGiroDireccion = 16 * kUnGrado;
constexpr float kRadioSegmento = 10.0f;
constexpr float kVelFrenada = 5.27f;
constexpr float kFrenadaTick = 0.16f;
constexpr int32_t kTicksFrenada = 25;
// The walk between two points.
constexpr float kVelEstado43 = 3.0f;
constexpr float kMargenSueloEstado43 = 20.0f;
constexpr float kAlturaVista43 = 15.000001f;
constexpr float kRetiroVista43 = 15.0f;
constexpr int32_t kEstadoFisico43 = 43;
constexpr int32_t kActividad43 = 18;
constexpr int32_t kAvanceIda43 = 60, kAvanceVuelta43 = 59, kQuieto43 = 32;

// The polygon filters of the segment tests, one per filter mode.
template <int32_t M> bool FiltroModo(const PoligonoSuelo* p) { return MotorPeaton::AdmiteFiltroPoligonos(M, p); }
// Indexed by modoFiltroPoligonos, so entry i must be FiltroModo<i>. The template puts the mode
// into the function itself, as the filter receives only the polygon.
constexpr FiltroPoligono kFiltros[MotorPeaton::kNumFiltrosPoligonos] = {FiltroModo<0>, FiltroModo<1>, FiltroModo<2>,
                                                                        FiltroModo<3>, FiltroModo<4>, FiltroModo<5>};

} // namespace

// Meant to be called again on each tick of steering. Each call sets ordenDireccion, which the
// state's step uses up; a tick without a new call therefore stops the movement.
void MotorPeaton::MoverEnDireccion(uint32_t rumbo, float vel, uint8_t correr) {
    if (!dueno) return;
    if (actividad == 5) return MoverEnDireccionBarra(rumbo, vel, correr);
    if (actividad != 0) return;
    // Already steering: only the order is refreshed. Going through ArrancaDireccion again would
    // bring back the starting turn rate each tick.
    if (estadoPeaton == 172) {
        anguloDestino = rumbo;
        velocidad = vel;
        corriendo = correr;
        ordenDireccion = 1;
        return;
    }
    if (estadoPeaton != 0 && estadoPeaton != 140 && estadoPeaton != 143 && estadoPeaton != 176) return;
    ArrancaDireccion(172, rumbo, vel, correr);
    PlayAvancePostura();
}

void MotorPeaton::ArrancaDireccion(int32_t e, uint32_t rumbo, float vel, uint8_t correr) {
    // Looks at the row of the state being left, so it must come before SetEstado.
    if (GetFila(estadoPeaton).flags & FL_PEATON_ANIM_LIBRE) StopAnim();
    SetEstado(e);
    anguloDestino = rumbo;
    velocidad = vel;
    acel = kAcelDireccion;
    corriendo = correr;
    // Selects the quicker turn, 18 degrees a tick instead of 16, until GiroRapido first reaches
    // the wanted heading.
    giroArranque = 1;
    ordenDireccion = 1;
}

void MotorPeaton::MoverEnDireccionBarra(uint32_t rumbo, float vel, uint8_t correr) {
    if (estadoPeaton == 174) {
        anguloDestino = rumbo;
        velocidad = vel;
        ordenDireccion = 1;
        return;
    }
    // The movement starts only from states 101 and 102; in other states of the bar the order is
    // dropped.
    if (estadoPeaton != 101 && estadoPeaton != 102) return;
    ArrancaDireccion(174, rumbo, vel, correr);
    peticionAnim.SetAvance(kAvanceBarraDireccion);
}

// One tick along the bar. The order's heading only picks one of the two ways; the owner then
// advances, or turns round through state 175 if it faces the other way.
void MotorPeaton::PasoEstado174() {
    if (!dueno) return;
    // Two nodes are the least that give the bar a direction.
    if (!barra || barra->GetNumNodos() < 2) return Abortar();
    if (!ordenDireccion) {
        ParaEnBarra(true);
        UpdateRepresentacion();
        return;
    }
    const Cable::Nodo& a = barra->GetNodo(0);
    const Cable::Nodo& b = barra->GetNodo(barra->GetNumNodos() - 1);
    const uint32_t direccion = RumboDe(b.x - a.x, b.y - a.y);
    // More than a quarter turn away from the direction first node to last means towards the first
    // node. With the bar at 0 degrees, an order of 120 goes to the start, and one of exactly 90 to
    // the end.
    const uint8_t haciaInicio = DifAngulo(anguloDestino, direccion) > kCuartoVuelta ? 1 : 0;
    anguloDestino = direccion;
    if (haciaInicio == sentidoBarra) {
        PasoEnCable();
        const Cable::Nodo& fin = sentidoBarra ? a : b;
        const float dPaso = std::hypot(pasoMov.pos[0] - fin.x, pasoMov.pos[1] - fin.y);
        const float dFin = std::hypot(dueno->pos[0] - fin.x, dueno->pos[1] - fin.y);
        const float dAvance = std::hypot(pasoMov.pos[0] - dueno->pos[0], pasoMov.pos[1] - dueno->pos[1]);
        // The end counts as reached within 2 units, or when less is left than this step covers,
        // such as 3 left with a step of 4. The owner stops only if it cannot pass on to an
        // adjoining cable.
        if ((dPaso <= kLlegadaBarra || dFin < dAvance) && !PasaACableContiguo()) {
            pasoMov.dx = pasoMov.dy = 0;
            ParaEnBarra(true);
        }
        AplicaPosicionDestino();
    } else {
        // The new way is stored before the turn, so that when state 174 comes back with the same
        // order it finds both equal and advances.
        sentidoBarra = haciaInicio;
        if (haciaInicio) anguloDestino = direccion + kMediaVueltaDireccion;
        velAngular = kDiezGrados;
        SetEstado(175);
        peticionAnim.SetGiro(kGiroBarraDireccion, int32_t(kMediaVueltaDireccion));
        peticionAnim.SetAvance(0);
        peticionAnim.SetQuieto(0);
    }
    // Used up here; unless a new order arrives before the next tick, the owner stops on the bar.
    ordenDireccion = 0;
    UpdateRepresentacion();
}

// Turns the owner round on the bar by velAngular a tick, without moving it, and then stops it
// there or carries out an abort that was waiting.
void MotorPeaton::PasoEstado175() {
    if (!dueno) return;
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    const uint32_t h = dueno->angulo;
    bool gira = false;
    if (h != anguloDestino) {
        pasoMov.velocidadGiro = 0u - velAngular;
        pasoMov.angulo = h + pasoMov.velocidadGiro;
        // Always the negative way: the target is crossed when what is left changes sign.
        const int64_t antes = int32_t(h - anguloDestino);
        const int64_t despues = int32_t(pasoMov.angulo - anguloDestino);
        // With 5 degrees left and a step of 10, the difference goes from 5 to -5, which is a
        // crossing. An exact half turn starts as the lowest negative number and becomes positive
        // on the first step, so it is not mistaken for one.
        const bool cruza = antes > 0 && despues <= 0;
        gira = (despues < 0 ? -despues : despues) >= int64_t(kCuartoVuelta) || !cruza;
    }
    if (!gira) {
        pasoMov.angulo = anguloDestino;
        pasoMov.velocidadGiro = 0;
        StopGiro();
        dueno->angulo = anguloDestino;
        // An abort asked for during the turn waits until here, so the owner is not left facing
        // across the bar.
        if (abortoPendiente)
            Abortar();
        else
            ParaEnBarra(true);
    }
    AplicaAnguloDestino();
    UpdateRepresentacion();
}

// Turns towards anguloDestino by the shorter side, filling only pasoMov; the caller applies it.
// From 0 to 100 degrees at the starting rate it goes 18, 36, 54, 72, 90 and then straight to 100.
void MotorPeaton::GiroRapido() {
    if (!dueno) return;
    const uint32_t h = dueno->angulo;
    const uint32_t giro = giroArranque ? kGiroArranque : kGiroDireccion;
    // The snap distance is 18 degrees at either rate, so the last step can be a little larger than
    // the usual 16.
    if (DifAngulo(anguloDestino, h) <= kGiroArranque) {
        pasoMov.angulo = anguloDestino;
        pasoMov.velocidadGiro = anguloDestino - h;
        giroArranque = 0;
        return;
    }
    // The wrapped difference tells the side: from 350 to 30 degrees it is 40, under half a turn,
    // so the angle grows.
    const uint32_t paso = (anguloDestino - h) < 0x80000000u ? giro : 0u - giro;
    pasoMov.angulo = h + paso;
    pasoMov.velocidadGiro = paso;
}

// Makes the proposed step reachable from the owner's place, sliding it along an edge if one is in
// the way. On false the step must not be applied.
bool MotorPeaton::AjustaPasoSegmento() {
    const Sector* s = andar::SectorDueno(dueno);
    if (!s) return false;
    const float* o = dueno->pos;
    ResultadoSegmento r;
    if (s->TestSegmento(o, pasoMov.pos, dueno->poligono, kRadioSegmento, kRadioSegmento, &r) && r.poligono) {
        // The polygon the test ended in replaces the proposed one, and the height follows it.
        pasoMov.poligono = r.poligono;
        pasoMov.pos[2] = r.poligono->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        return true;
    }
    const AristaPoligono* a = r.arista;
    if (!a || !a->poligono || !dueno->poligono) return false;
    // Onto the edge met, then a little toward the centre of the owner's polygon.
    Vertice2D q{}, en{};
    q.x = pasoMov.pos[0], q.y = pasoMov.pos[1];
    // The point of the edge nearest to the wanted place keeps the part of the movement that runs
    // along the edge, so an oblique hit slides instead of stopping.
    a->PuntoMasCercano(q, en);
    float p[3] = {en.x, en.y, a->poligono->GetAlturaEn(en.x, en.y)};
    const float c[2] = {dueno->poligono->cx - p[0], dueno->poligono->cy - p[1]};
    const float d = std::sqrt(c[0] * c[0] + c[1] * c[1]);
    if (d > 0) {
        // The nudge takes the point off the edge itself. It is 0.2, or half the way when the
        // centre is within 0.4, so it never passes the centre: at a distance of 0.3 it is 0.15.
        const float paso = d > 0.4f ? 0.2f : 0.5f * d;
        p[0] += paso * c[0] / d, p[1] += paso * c[1] / d;
    }
    ResultadoSegmento r2;
    // The moved point is a new goal and needs its own test, since another edge may lie before it,
    // as in a corner.
    if (!s->TestSegmento(o, p, dueno->poligono, kRadioSegmento, kRadioSegmento, &r2) || !r2.poligono) return false;
    pasoMov.pos[0] = p[0], pasoMov.pos[1] = p[1];
    pasoMov.poligono = r2.poligono;
    pasoMov.pos[2] = r2.poligono->GetAlturaEn(p[0], p[1]);
    return true;
}

// Builds the step from the owner's heading and last velocity. It reads dueno->angulo, so the turn
// of this tick has to be applied first.
bool MotorPeaton::PasoDireccion() {
    if (!dueno) return false;
    const double a = double(dueno->angulo) * kRadianesDireccion;
    const float u[2] = {float(std::cos(a)), float(std::sin(a))};
    float v[2] = {velocidadMov[0] + acel * u[0], velocidadMov[1] + acel * u[1]};
    const float tope = GetVelocidadMax();
    const float n = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // Scales both parts together, which keeps the direction: 3.8 against a limit of 3.5 becomes
    // 3.5.
    if (n > tope && n > 0) v[0] *= tope / n, v[1] *= tope / n;
    // Only forward: a velocity pointing behind the heading gives no step.
    float adelante = v[0] * u[0] + v[1] * u[1];
    if (!(adelante > 0)) adelante = 0;
    // Only the part along the heading is kept, so turning sheds speed: a velocity of 3 along x,
    // with the heading now along y, leaves just the 0.8 of acceleration, if the limit is not
    // reached.
    pasoMov.dx = adelante * u[0], pasoMov.dy = adelante * u[1];
    pasoMov.pos[0] = dueno->pos[0] + pasoMov.dx;
    pasoMov.pos[1] = dueno->pos[1] + pasoMov.dy;
    const Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p =
        s ? s->FindPoligonoDesde2D(dueno->pos[0], dueno->pos[1], pasoMov.pos[0], pasoMov.pos[1], dueno->poligono)
          : nullptr;
    // Keeps a polygon for the height when none is found at the goal; AjustaPasoSegmento still
    // decides whether the step can be made.
    if (!p) p = dueno->poligono;
    pasoMov.poligono = p;
    pasoMov.pos[2] = p ? p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) : dueno->pos[2];
    return AjustaPasoSegmento();
}

// One tick of steering on foot. With an order it turns, steps and perhaps passes through a
// transfer; without one it goes over to state 176, which does the stopping.
void MotorPeaton::PasoEstado172() {
    if (!dueno) return;
    if (ordenDireccion) {
        GiroRapido();
        AplicaAnguloDestino();
        if (!PasoDireccion()) {
            // A step that cannot be made even by sliding ends the steering and drops the speed, so
            // the next start is from rest.
            ordenDireccion = 0;
            velocidadMov[0] = velocidadMov[1] = 0;
            SetEstadoReposo();
            UpdateRepresentacion();
            return;
        }
        PoligonoSuelo* antes = dueno->poligono;
        PoligonoSuelo* nuevo = pasoMov.poligono;
        const EnlaceTransfer* e = nullptr;
        if (nuevo != antes) {
            const bool conDatos = nuevo && (nuevo->flags & kPoligonoEnlace);
            const bool antesConDatos = antes && (antes->flags & kPoligonoEnlace);
            // A transfer is taken only on stepping from a polygon without a link onto one with a
            // link while the mark is clear. Other changes of polygon clear the mark, and steps
            // within the same polygon leave it alone.
            if (conDatos && !antesConDatos && !enTransferPoligono) {
                enTransferPoligono = 1;
                e = g_Mundo ? g_Mundo->FindEnlaceTransfer(nuevo) : nullptr;
            } else {
                enTransferPoligono = 0;
            }
        }
        ordenDireccion = 0;
        // The ordinary step is completed first; the link's exit then replaces the position and the
        // angle in the same tick.
        AplicaPosicionDestino();
        if (e && e->poligono) {
            // Carried through the automatic transfer at once.
            pasoMov.pos[0] = e->pos[0], pasoMov.pos[1] = e->pos[1], pasoMov.pos[2] = e->pos[2];
            pasoMov.poligono = e->poligono;
            pasoMov.angulo = e->angulo;
            AplicaPosicionYAngulo();
        }
    } else {
        SetEstado(176);
        peticionAnim.SetAvance(0);
        ticksFrenada = 0;
        // dx and dy still hold the last step, which gives the direction of the glide. With no
        // movement there is nothing to normalise, and the stop is immediate.
        const float d = std::sqrt(pasoMov.dx * pasoMov.dx + pasoMov.dy * pasoMov.dy);
        if (corriendo && postura == 2 && d > 0) {
            vecFrenada[0] = pasoMov.dx / d, vecFrenada[1] = pasoMov.dy / d;
            // The glide starts at a fixed 5.27, whatever the running speed was.
            pasoMov.dx = velocidadMov[0] = kVelFrenada * vecFrenada[0];
            pasoMov.dy = velocidadMov[1] = kVelFrenada * vecFrenada[1];
            PlayAnim(GetIdAnimPeaton(ANP_CORRER_FRENADA), 0);
            ticksFrenada = kTicksFrenada;
            PlayAvancePostura();
        }
    }
    UpdateRepresentacion();
}

// Stops after steering: first the braking glide while ticksFrenada lasts, if there is one, then
// the change to rest.
void MotorPeaton::PasoEstado176() {
    if (!dueno) return;
    if (ticksFrenada != 0) {
        ticksFrenada--;
        pasoMov.pos[0] = dueno->pos[0] + velocidadMov[0];
        pasoMov.pos[1] = dueno->pos[1] + velocidadMov[1];
        pasoMov.pos[2] = dueno->pos[2];
        // This tick moves with the speed as it stands; the reduced one goes only into dx and dy.
        pasoMov.dx = velocidadMov[0] - kFrenadaTick * vecFrenada[0];
        pasoMov.dy = velocidadMov[1] - kFrenadaTick * vecFrenada[1];
        pasoMov.poligono = dueno->poligono;
        if (AjustaPasoSegmento() && PasoValido(pasoMov)) {
            AplicaPosicionDestino();
            return;
        }
        // An obstacle or a refused step ends the glide at once, with the owner still at its last
        // good place.
        ticksFrenada = 0;
        velocidadMov[0] = velocidadMov[1] = pasoMov.dx = pasoMov.dy = 0;
        SetEstadoReposo();
        StopAnim();
        UpdateRepresentacion();
        return;
    }
    // The pending step is set back to where the owner stands, so that nothing of the movement is
    // left for the resting state.
    for (int i = 0; i < 3; i++) pasoMov.pos[i] = dueno->pos[i];
    pasoMov.poligono = dueno->poligono;
    velocidadMov[0] = velocidadMov[1] = pasoMov.dx = pasoMov.dy = 0;
    velVertical = 0;
    if (postura == 1)
        PlayAnim(GetIdAnimPeaton(ANP_NADAR_A_QUIETO_NADAR), 0);
    else if (GetFila(estadoPeaton).flags & FL_PEATON_ANIM_LIBRE)
        StopAnim();
    SetEstadoReposo();
}

// Prepares the walk to the second point and back to the first. State 179 goes out to punto2 and
// state 178 returns to puntoDestino. Both points need a polygon, and the owner must have no other
// activity.
void MotorPeaton::IniciaEstado43(const PosMundo& primero, const PosMundo& segundo) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || actividad != 0 || !primero.poligono || !segundo.poligono) return Abortar();
    estadoFisico = estadoBicho = kEstadoFisico43;
    puntoDestino[0] = primero.x, puntoDestino[1] = primero.y, puntoDestino[2] = primero.z;
    punto2[0] = segundo.x, punto2[1] = segundo.y, punto2[2] = segundo.z;
    poligonoPunto2 = segundo.poligono;
    SetEstado(179);
    StopAnim();
    peticionAnim.Aplica();
    actividad = kActividad43;
    peticionAnim.SetAvance(kAvanceIda43);
    peticionAnim.Aplica();
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::IniciaEstado43(const ArgsMotor& a) {
    const auto* primero = reinterpret_cast<const PosMundo*>(a.v[0]);
    const auto* segundo = reinterpret_cast<const PosMundo*>(a.v[1]);
    if (!primero || !segundo) {
        if (!desactivado) Abortar();
        return estado;
    }
    // The coordinates are copied into the motor, so the two argument structures need to last only
    // for this call.
    IniciaEstado43(*primero, *segundo);
    return estado;
}

void MotorPeaton::TerminaEstado43() {
    if (desactivado) return;
    abortoPendiente = 0;
    // Only the walk started by IniciaEstado43 can be ended this way; in any other physical state
    // the call becomes an abort.
    if (estadoFisico != kEstadoFisico43) return Abortar();
    StopAnim();
    estado = ESTADO_HECHO;
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
}

// Tries one step towards the goal and returns 0 when it was applied and the walk goes on, 1 on
// arrival, with the last step left for the caller to apply, and 2 when the way is blocked and the
// order is already closed.
int32_t MotorPeaton::PasoEstado43Hacia(const float* objetivo, bool atras) {
    velocidad = kVelEstado43;
    const float* o = dueno->pos;
    const float d[3] = {objetivo[0] - o[0], objetivo[1] - o[1], objetivo[2] - o[2]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float u[3] = {l > 0 ? d[0] / l : 0, l > 0 ? d[1] / l : 0, l > 0 ? d[2] / l : 0};
    // The direction is scaled by the distance in space, so a height difference shortens the step
    // on the ground: a goal 3 away and 4 higher gives 3 * 3/5 = 1.8.
    pasoMov.pos[0] = o[0] + kVelEstado43 * u[0];
    pasoMov.pos[1] = o[1] + kVelEstado43 * u[1];
    pasoMov.pos[2] = o[2];
    pasoMov.dx = kVelEstado43 * u[0], pasoMov.dy = kVelEstado43 * u[1];
    Sector* s = andar::SectorDueno(dueno);
    PoligonoSuelo* p =
        s ? s->FindPoligonoZ(pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2] + kMargenSueloEstado43) : nullptr;
    pasoMov.poligono = p;
    if (p) pasoMov.pos[2] = p->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
    // On the way back the heading is fixed from the first point to the second, so the owner walks
    // backwards and keeps facing punto2.
    pasoMov.angulo = atras ? RumboDe(punto2[0] - puntoDestino[0], punto2[1] - puntoDestino[1]) : RumboDe(u[0], u[1]);
    pasoMov.velocidadGiro = pasoMov.angulo - dueno->angulo;
    bool pasa = p != nullptr;
    if (pasa) {
        const FiltroPoligono f =
            kFiltros[modoFiltroPoligonos >= 0 && modoFiltroPoligonos < kNumFiltrosPoligonos ? modoFiltroPoligonos : 0];
        // Tested up to punto2 in both directions, not up to the goal: the walk back also ends if
        // the way to the second point closes.
        pasa = s->TestSegmentoFiltro(o, punto2, dueno->poligono, 10.0f, 10.0f, f, dueno);
    }
    if (pasa) {
        // The line of sight from above the owner to just short of the second point.
        const float alto[3] = {o[0], o[1], o[2] + kAlturaVista43};
        const float v[3] = {alto[0] - punto2[0], alto[1] - punto2[1], alto[2] - punto2[2]};
        const float lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // The sight line stops 15 short of the point: with 60 between them f is 0.25. Within 15 it
        // shrinks to the starting point itself.
        const float f = lv > kRetiroVista43 ? kRetiroVista43 / lv : 1.0f;
        const float cerca[3] = {punto2[0] + f * v[0], punto2[1] + f * v[1], punto2[2] + f * v[2]};
        pasa = s->TestTrayectoria(alto, cerca);
    }
    if (pasa) pasa = PasoAdmisible() && PasoAdmisible();
    if (!pasa) {
        SetEstadoReposo();
        // A blocked walk ends as done, not as an abort.
        estado = ESTADO_HECHO;
        if (atras) {
            peticionAnim.SetQuieto(kQuieto43);
            postura = 2;
            StopAnim();
            SetEstadoQuietoC();
            peticionAnim.SetQuieto(kQuieto43);
            peticionAnim.Aplica();
        }
        return 2;
    }
    const float a[2] = {pasoMov.pos[0] - objetivo[0], pasoMov.pos[1] - objetivo[1]};
    const float b[2] = {pasoMov.pos[0] - o[0], pasoMov.pos[1] - o[1]};
    // Negative while the goal is still ahead. With the goal at 10, a step from 0 to 3 gives -7 * 3
    // = -21; a step from 9 to 12 gives 2 * 3 = 6 and has gone past.
    const bool entre = a[0] * b[0] + a[1] * b[1] < 0;
    if (entre && a[0] * a[0] + a[1] * a[1] >= 4.0f) {
        AplicaPosicionDestino();
        if (atras) AplicaAnguloDestino();
        return 0;
    }
    if (!entre) {
        // A step that would pass the goal is replaced by standing still, so the caller can apply
        // pasoMov on arrival in either case.
        for (int i = 0; i < 3; i++) pasoMov.pos[i] = o[i];
        pasoMov.poligono = dueno->poligono;
        pasoMov.dx = pasoMov.dy = 0;
    }
    return 1;
}

void MotorPeaton::PasoEstado179() {
    if (!dueno) return;
    const float d[2] = {punto2[0] - dueno->pos[0], punto2[1] - dueno->pos[1]};
    const bool yaAlli = d[0] * d[0] + d[1] * d[1] < 4.0f;
    // Only an arrival goes on to the way back. On 0 the walk continues, and on 2 the order has
    // already been closed.
    if (!yaAlli && PasoEstado43Hacia(punto2, false) != 1) return;
    SetEstado(178);
    StopAnim();
    peticionAnim.Aplica();
    actividad = kActividad43;
    peticionAnim.SetAvance(kAvanceVuelta43);
    peticionAnim.Aplica();
    // When the owner was already within 2 units, no step was worked out this tick, and pasoMov may
    // hold an old one.
    if (!yaAlli) AplicaPosicionDestino();
}

void MotorPeaton::PasoEstado178() {
    if (!dueno || PasoEstado43Hacia(puntoDestino, true) != 1) return;
    StopAnim();
    SetEstadoQuietoC();
    peticionAnim.Aplica();
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(kQuieto43);
    postura = 2;
    peticionAnim.Aplica();
    dueno->ClearAnguloGrafico();
    // The last step and the backward-walking heading are applied here, because the step function
    // leaves them pending on arrival.
    AplicaPosicionDestino();
    AplicaAnguloDestino();
}
