// The small operations of the motor interface: turning on the spot, the sidestep order, pausing,
// disabling and re-enabling, sinking a body and the door-breaking blow.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Caminos/EnlacesTransfer.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <cmath>

namespace {

// Headings here are unsigned 32-bit fractions of a turn, 2^32 being the full circle, and this
// factor turns them into radians: 0x40000000, a quarter turn, gives about 1.5708.
constexpr double kRadianesOperaciones = 2 * 3.14159265358979323846 / 4294967296.0;

} // namespace

// The order's result is estado as the overload leaves it, so an order ignored because the motor is
// disabled reports the earlier estado unchanged.
intptr_t MotorPeaton::Girar(const ArgsMotor& a) {
    Girar(uint32_t(a.v[0]), int32_t(a.v[1]));
    return estado;
}

// Sets up a turn on the spot: goal, rate and state 46, without writing the owner's angle here.
// Activity 9 is admitted only with giroEnPoste; activities outside the list abort.
void MotorPeaton::Girar(uint32_t rumbo, int32_t tipo) {
    if (desactivado) return;
    abortoPendiente = 0;
    const bool permitido =
        actividad == 0 || actividad == 10 || actividad == 12 || actividad == 16 || (actividad == 9 && giroEnPoste);
    if (!dueno || !permitido) return Abortar();
    if (DifAngulo(rumbo, dueno->angulo) <= kUnGrado) return SetEstadoQuieto();
    anguloDestino = rumbo;
    // The old step is wiped before being seeded with the owner's present place, so that no
    // movement from an earlier order carries into the turn.
    pasoMov = PasoMotor{};
    pasoMov.angulo = dueno->angulo;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1], pasoMov.pos[2] = dueno->pos[2];
    pasoMov.poligono = dueno->poligono;
    giroActual = 0;
    giroIniciado = 0;
    corriendo = 0;
    if (actividad == 12)
        PlayGiroPose(rumbo);
    else
        PlayGiroQuieto(rumbo);
    velGiroFijo = (tipo == 1 ? 4 : 15) * kUnGrado;
    SetEstado(46);
    estado = ESTADO_EN_CURSO;
}

// v[0] carries the address of the point. GirarSentado copies its two plane coordinates into
// puntoMira, so the array need not outlive the call.
intptr_t MotorPeaton::GirarHaciaSentado(const ArgsMotor& a) {
    GirarSentado(reinterpret_cast<const float*>(a.v[0]), 0, int32_t(a.v[1]));
    return estado;
}

intptr_t MotorPeaton::GirarLlevado(const ArgsMotor& a) {
    GirarSentado(nullptr, uint32_t(a.v[0]), int32_t(a.v[1]));
    return estado;
}

// Null when there is no owner, carrier or habitaculo, or when the owner is not among its
// occupants. GirarSentado then takes a zero offset, while PasoGiroSentado aborts.
const PlazaHabitaculo* MotorPeaton::PlazaSentado() const {
    const Bicho* c = dueno ? dueno->portador : nullptr;
    const OcupanteHabitaculo* o = c && c->habitaculo ? c->habitaculo->FindOcupante(dueno) : nullptr;
    return o ? o->plaza : nullptr;
}

namespace {

// The seat's own heading turned with its carrier. Carriers carry no gun record, so there is no
// gun heading to add.
uint32_t RumboPlaza(const PlazaHabitaculo& p, const Bicho& portador) {
    // The sum wraps at a full circle: a seat at 0xC0000000 (270 degrees) on a carrier at
    // 0x80000000 (180) faces 0x40000000 (90).
    return (p.tieneExterior ? p.anguloFuera : p.anguloDentro) + portador.angulo;
}

// Whether the carrier's motor reports a turn this tick.
bool PortadorGirando(const Bicho& portador) {
    // Starting from zero makes a carrier without a motor count as still.
    uint32_t giro = 0;
    if (portador.motor) portador.motor->GetAnguloA(&giro);
    return giro != 0;
}

constexpr uint32_t kCentesimaGrado = 119305; // 0.01 degree

} // namespace

// Starts a seated turn toward a point (state 47) or, with punto null, toward a fixed heading
// (state 48). The owner's heading is kept as giroSentado, an offset from the seat, so
// PasoGiroSentado can rebuild it after the carrier has turned.
void MotorPeaton::GirarSentado(const float* punto, uint32_t rumbo, int32_t tipo) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || actividad != 16 || !dueno->portador) return Abortar();
    if (punto) rumbo = RumboDe(punto[0] - dueno->pos[0], punto[1] - dueno->pos[1]);
    // Another tipo keeps the rate of the previous order. The rate must be set before the next
    // test, which uses it as tolerance: a goal 10 kUnGrado away is already reached for type 0 but
    // starts a turn for type 1.
    if (tipo == 0 || tipo == 1) velGiroFijo = (tipo == 1 ? 4 : 15) * kUnGrado;
    if (DifAngulo(rumbo, dueno->angulo) <= velGiroFijo) return SetEstadoQuieto();
    if (punto) puntoMira[0] = punto[0], puntoMira[1] = punto[1];
    anguloDestino = rumbo;
    // The wrapped difference picks the shorter way: from 350 to 10 degrees it is 20, a positive
    // step; from 10 to 350 it is 340, over half a turn, so the step is negative in two's
    // complement.
    giroActual = (rumbo - dueno->angulo) < 0x80000000u ? velGiroFijo : 0u - velGiroFijo;
    const PlazaHabitaculo* p = PlazaSentado();
    giroSentado = p ? dueno->angulo - RumboPlaza(*p, *dueno->portador) : 0;
    SetEstado(punto ? 47 : 48);
    estado = ESTADO_EN_CURSO;
}

// Advances a seated turn by one step: rebuilds the heading from seat and offset, limits the step,
// applies it, then either finishes or picks the direction of the next one.
void MotorPeaton::PasoGiroSentado(bool reApunta) {
    const PlazaHabitaculo* p = PlazaSentado();
    if (!p) return Abortar();
    // A seat was found, which implies both an owner and a carrier.
    const Bicho& portador = *dueno->portador;
    const uint32_t base = RumboPlaza(*p, portador);
    // Where the owner faces once carried round by the seat but before his own step; it can differ
    // from dueno->angulo when the carrier has turned.
    const uint32_t h = base + giroSentado;
    // Never past the goal: a step that would cross it stops a hundredth of a degree short.
    uint32_t giro = giroActual;
    const int32_t resta = int32_t(anguloDestino - h);
    // Limited only when the goal is under a quarter turn away, lies in the step's direction and is
    // no farther than the step. With 7 degrees left and a step of 15, the step becomes 6.99; with
    // 20 left it stays 15.
    if (DifAngulo(h, anguloDestino) < 0x40000000u && giro != 0 && (int32_t(giro) < 0) == (resta < 0) &&
        DifAngulo(giro, 0) >= DifAngulo(uint32_t(resta), 0)) {
        // Taking a hundredth off so small a remainder would give zero or reverse the step's sign.
        if (DifAngulo(uint32_t(resta), 0) <= kCentesimaGrado)
            giro = 0;
        else
            giro = uint32_t(resta) + (resta < 0 ? kCentesimaGrado : 0u - kCentesimaGrado);
    }
    giroSentado += giro;
    pasoMov.angulo = base + giroSentado;
    pasoMov.velocidadGiro = giro;
    AplicaAnguloDestino();
    const bool girando = PortadorGirando(portador);
    // While the carrier turns, the seat would take the heading off the goal again, so the turn
    // stays open until the carrier is still.
    if (DifAngulo(dueno->angulo, anguloDestino) <= kUnGrado && !girando) return SetEstadoQuieto();
    if (girando && reApunta) anguloDestino = RumboDe(puntoMira[0] - dueno->pos[0], puntoMira[1] - dueno->pos[1]);
    giroActual = (anguloDestino - dueno->angulo) < 0x80000000u ? velGiroFijo : 0u - velGiroFijo;
}

// Sidesteps toward a point, from activity 0 and postura 2 alone. A point within 2 units in the
// plane counts as reached; height is not compared.
void MotorPeaton::Desplazar(const float* punto, float vel) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || !punto || actividad != 0 || postura != 2) return Abortar();
    velocidad = vel;
    const double h = double(dueno->angulo) * kRadianesOperaciones;
    const double dx = double(punto[0]) - double(dueno->pos[0]), dy = double(punto[1]) - double(dueno->pos[1]);
    // This is the point's sideways coordinate in the owner's frame. At heading 0, dy = 5 gives 1
    // and advance code 7; dy = -5 gives 0 and code 6.
    ladoDesplazar = -std::sin(h) * dx + std::cos(h) * dy > 0 ? 1 : 0;
    if (dx * dx + dy * dy > 4.0) {
        puntoDestino[0] = punto[0], puntoDestino[1] = punto[1], puntoDestino[2] = punto[2];
        SetEstado(28);
        peticionAnim.SetAvance(ladoDesplazar ? 7 : 6);
        estado = ESTADO_EN_CURSO;
        return;
    }
    SetEstadoQuieto();
}

// State and listo are saved before they are overwritten. A second pause is ignored, since it would
// save 142 itself and Reanudar could not get back to the real state.
void MotorPeaton::Pausar() {
    if (estadoPeaton == 142 || actividad == 13) return;
    estadoPausa = estadoPeaton;
    listoPausa = listo;
    SetEstado(142);
    listo = 0;
}

void MotorPeaton::Reanudar() {
    if (estadoPeaton != 142) return;
    listo = listoPausa;
    // The kept state comes back with its step, the activity as it is now.
    const int32_t act = actividad;
    SetEstado(estadoPausa);
    actividad = act;
}

// Three endings: activity 13 runs on with the flag set, 16 and 17 finish at once lying in state 1,
// and the rest go through Muere and stay in progress.
void MotorPeaton::Desactivar() {
    desactivado = 1;
    if (actividad == 13) {
        flags |= kDesactivado;
        estado = ESTADO_EN_CURSO;
        return;
    }
    if (actividad == 16 || actividad == 17) {
        SetEstado(1);
        listo = 0;
        tendido = 1;
        flags |= kDesactivado;
        estado = ESTADO_HECHO;
        return;
    }
    Muere();
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::DesactivarMuerto() {
    SetEstado(2);
    flags |= kDesactivado;
    listo = 0;
    desactivado = 1;
    tendido = 1;
    estado = ESTADO_HECHO;
    return 1;
}

// desactivado is cleared before the rest state is entered, because animation requests in this
// motor are skipped while it is set.
void MotorPeaton::Reactivar() {
    if (!desactivado) return Abortar();
    desactivado = 0;
    velocidad = 0;
    flags &= ~kDesactivado;
    SetEstadoReposo();
    Activa();
}

// The non-zero difficulty returned doubles as the sign that the order was accepted; at difficulty
// 0 it aborts and returns 0.
int32_t MotorPeaton::HundirCuerpo() {
    const int32_t dificultad = GetEstadoPartida().dificultad;
    if (dificultad == 0) {
        Abortar();
        return 0;
    }
    hundirCuerpo = 1;
    return dificultad;
}

intptr_t MotorPeaton::TerminaActividad7(const ArgsMotor&) {
    if (actividad != 7) return 0;
    actividad = 0;
    estadoBicho = 1;
    CambiaEstadoBicho();
    SetEstadoReposo();
    estado = ESTADO_HECHO;
    return 1;
}

intptr_t MotorPeaton::SalirActividad(const ArgsMotor& a) {
    switch (actividad) {
        case 3: SalirEscala(); break;
        case 6: SalirActividad6(); break;
        case 9: SoltarPoste(); break;
        case 15: SalirFachada(a); break;
        default: break;
    }
    return estado;
}

// cargaPuerta works as a latch: repeated calls do nothing until it is cleared, as the go and
// advance orders do when they start from a state other than 0.
void MotorPeaton::DerribarPuerta() {
    if (cargaPuerta) return;
    cargaPuerta = 1;
    if (!desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_DERRIBAR_PUERTA_T1));
    if (dueno) dueno->SetAnimAvance(53);
}

namespace {

bool SueloDeAgua(const PoligonoSuelo* p) { return p->tipoSuelo == 2 || p->tipoSuelo == 4; }

} // namespace

void MotorPeaton::ColocaEstadoBicho(int32_t codigo, const float* punto, PoligonoSuelo* p, uint32_t rumbo) {
    pasoMov.pos[0] = punto[0], pasoMov.pos[1] = punto[1], pasoMov.pos[2] = punto[2];
    pasoMov.poligono = p;
    pasoMov.angulo = rumbo;
    pasoMov.velocidadGiro = 0;
    pasoMov.dx = pasoMov.dy = 0;
    AplicaPosicionYAngulo();
    estadoBicho = codigo;
    EntraActividad11();
    CambiaEstadoBicho();
}

// Places the owner on a polygon in the manner tipo asks. A link polygon first swaps point, polygon
// and heading for those of its far end, so the later tests concern the real destination. With
// comprueba zero, the obstacle and floor tests are skipped, but a null polygon still aborts.
bool MotorPeaton::SetDestino(PoligonoSuelo* p, const float* q, uint32_t rumbo, int comprueba, int tipo) {
    if (desactivado || !dueno || !q) return false;
    abortoPendiente = 0;
    float punto[3] = {q[0], q[1], q[2]};
    // A polygon that sends its visitors elsewhere.
    if (p && (p->flags & kPoligonoEnlace) && g_Mundo)
        if (const EnlaceTransfer* e = g_Mundo->FindEnlaceTransfer(p); e && e->poligono) {
            punto[0] = e->pos[0], punto[1] = e->pos[1], punto[2] = e->pos[2];
            p = e->poligono;
            rumbo = e->angulo;
        }
    // A refused placement fails the order.
    auto rechaza = [this] {
        Abortar();
        return false;
    };
    if (!p) return rechaza();
    PasoMotor destino;
    destino.pos[0] = punto[0], destino.pos[1] = punto[1], destino.pos[2] = punto[2];
    destino.poligono = p;
    destino.angulo = rumbo;
    if (comprueba && HayObstaculoEn(destino)) return rechaza();
    const float suelo = p->GetAlturaEn(punto[0], punto[1]);
    // Runs before the placement because it compares the destination's sector with that of the
    // polygon the owner still stands on.
    PosModeloBuceo(p, punto);
    // The placement may change actividad, yet SueltaCable must judge by the activity the owner
    // came from.
    const int32_t actividadPrevia = actividad;
    bool cae = false;
    switch (tipo) {
        case 1:
            // Bit 0x20 bars type 1 but not type 11, whose mask is 0x800; the other conditions are
            // the same.
            if (comprueba && (!p->IsTransitable() || SueloDeAgua(p) || (p->flags & 0x820))) return rechaza();
            ColocaEstadoBicho(1, punto, p, rumbo);
            break;
        case 6:
            if (comprueba && (!p->IsTransitable() || (p->tipoSuelo < 2 || p->tipoSuelo > 4))) return rechaza();
            EntraBuceoQuieto(punto, p, rumbo, 0);
            peticionAnim.Aplica();
            break;
        case 11:
            if (comprueba && (!p->IsTransitable() || SueloDeAgua(p) || (p->flags & 0x800))) return rechaza();
            ColocaEstadoBicho(11, punto, p, rumbo);
            break;
        default:
            if (comprueba && !AdmiteFiltroPoligonos(modoFiltroPoligonos, p)) return rechaza();
            // Up to 3 units above the floor, or below it, the owner is set on the floor. With the
            // floor at 10, a point at 12.5 lands at 10, while one at 14 starts a fall.
            if (suelo + 3 >= punto[2]) {
                const float enSuelo[3] = {punto[0], punto[1], suelo};
                dueno->SetPosicionPoligono(enSuelo, p, rumbo);
                break;
            }
            // Above the floor: dropped from there.
            cae = true;
            SetPosicionBicho(punto, p);
            dueno->angulo = rumbo;
            estadoBicho = 8;
            CambiaEstadoBicho();
            if (!desactivado) peticionAnim.SetAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3));
            velVertical = -1;
            SetMarcaSalto(false);
            SetEstado(133);
            deCabeza = 0;
            tipoSalto = 1;
            peticionAnim.SetAvance(0);
            // Read after SetPosicionBicho, so it holds the height the fall starts from.
            alturaCaida = dueno->pos[2];
            break;
    }
    dueno->ClearPosGrafico();
    dueno->ClearPuntoMirada();
    nuevoPunto = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    pasoMov.velocidad = 0;
    SueltaCable(actividadPrevia);
    // A drop keeps its free animation and runs on; a placement is done.
    if (!cae && (GetFila(estadoPeaton).flags & FL_PEATON_ANIM_LIBRE)) StopAnim();
    dueno->ClearSeleccionModelo();
    estado = cae ? ESTADO_EN_CURSO : ESTADO_HECHO;
    return true;
}

// Acts only in estadoFisico 6. Within the same sector the auxiliary model goes to the floor's
// height at the point; across sectors, or with no current polygon, EnderezaCuerpo is called
// instead.
void MotorPeaton::PosModeloBuceo(const PoligonoSuelo* p, const float* punto) {
    if (!dueno || !p || estadoFisico != 6) return;
    if (dueno->poligono && p->GetSector() == dueno->poligono->GetSector())
        dueno->SetPosModeloAux(punto[0], punto[1], p->GetAlturaEn(punto[0], punto[1]));
    else
        EnderezaCuerpo();
}

void MotorPeaton::SueltaCable(int32_t enActividad) {
    if ((enActividad != 5 && enActividad != 6) || !barra) return;
    if (dueno) barra->QuitaBicho(dueno);
    barra = nullptr;
}

intptr_t MotorPeaton::UsarTransferPoligono(const ArgsMotor&) {
    if (desactivado) return 0;
    abortoPendiente = 0;
    // Taken before the move, since SetPosicionPoligono puts the owner on another polygon and the
    // one left is still needed for sectorTemp.
    PoligonoSuelo* origen = dueno ? dueno->poligono : nullptr;
    const EnlaceTransfer* e =
        origen && (origen->flags & kPoligonoEnlace) && g_Mundo ? g_Mundo->FindEnlaceTransfer(origen) : nullptr;
    if (!e || !e->poligono) {
        Abortar();
        return 0;
    }
    pasoMov.pos[0] = e->pos[0], pasoMov.pos[1] = e->pos[1], pasoMov.pos[2] = e->pos[2];
    pasoMov.poligono = e->poligono;
    pasoMov.angulo = e->angulo;
    const float en[3] = {e->pos[0], e->pos[1], e->pos[2]};
    dueno->SetPosicionPoligono(en, e->poligono, e->angulo);
    DejaActividad();
    estado = ESTADO_HECHO;
    // The polygon left is held for two ticks.
    flagsSectorTemp |= 1;
    ticksSectorTemp = 2;
    sectorTemp = origen;
    return 2;
}
