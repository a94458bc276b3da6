// Ladders and climbable walls: mounting from below or above, climbing step by step, resting,
// leaving at the top or the foot, letting go, and the ladder's occupancy while on it.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/UtilesAndar.h"

#include <cmath>

namespace {

// Headings are unsigned 32-bit values that wrap at a full turn, so adding this faces the opposite
// way and adding it twice gives the first heading back: 0x40000000 becomes 0xC0000000, then
// 0x40000000 again.
constexpr uint32_t k180 = 0x80000000u;
// PuntosEscala stops a fence climb this far below the ladder's top point, and SalidaPorValla
// spreads the same height over the exit's rising frames. Change both uses together or the climber
// ends above or below the top.
constexpr float kAlturaValla = 67.82f;
// Cut height while on the ladder or entering it. The ways off put alturaCorteNormal back, so a new
// way off must do the same.
constexpr float kCorteEscala = 8.0f;
// The climbing step defaults to 2 units as well, so the arrival tests look one default step ahead
// of the exact height.
constexpr float kMargenLlegada = 2.0f;
constexpr float kPasoSobreBorde = 22.0f;
// Distance from the edge at which the body stands, either at the foot of a wall or just past the
// far side of one.
constexpr float kDentroDelMuro = 12.0f;
// Taken off a window ladder's top height to get the height at which the climber meets the window.
constexpr float kMargenVentana = 50.0f;
// The hop over a fence onto a ladder: its height change and top.
constexpr float kCaidaEscalaValla = -16.955f;
// Besides shaping the hop's curve, it lowers the starting height on an automatica ladder in
// PasoEscalaEntrada.
constexpr float kPicoEscalaValla = 35.99f;
// Bits of capacidades. Without the wall bit, wall animations shrink to one frame; without the
// ladder bit, the advance request is kSinAnimEscala in both directions.
constexpr uint32_t kCapAnimsMuro = 0x10, kCapAnimsEscala = 0x100;

// Advance and idle request codes on a ladder.
constexpr int32_t kSubirEscala = 31, kBajarEscala = 33, kSubirSabana = 35, kBajarSabana = 36, kSinAnimEscala = 37;
constexpr int32_t kSubirMuro = 32, kBajarMuro = 34;
constexpr int32_t kQuietoEscala = 11, kQuietoSabana = 12, kQuietoSinEscala = 13;

// Gives null for a null creature and for one whose data is of another type. Much of the code below
// takes a null record to mean that a bare wall is being climbed.
RegistroEscala* Registro(Bicho* e) { return e ? dynamic_cast<RegistroEscala*>(e->datosTipo) : nullptr; }

bool EsEscala(const Bicho* e) {
    return e && (e->tipo == TPB_ESCALA || e->tipo == TPB_ESCALA_ENROLLABLE || e->tipo == TPB_ESCALA_SABANA);
}

// A ladder that leads to a window; one that has lost its window is climbed as a wall.
bool AVentana(const RegistroEscala* r) { return r && r->colgadaDeVentana && r->bichoVentana; }

// A ladder with a usable window counts as a window ladder even when it stands against a high wall,
// so the window test has to be part of this one.
bool SobreValla(const RegistroEscala* r) { return r && r->contraMuroAlto && !AVentana(r); }

// A ladder set over a fence is stood on at its foot unless it is a plain portable one.
bool PieSobreValla(const RegistroEscala* r) { return r->sabana || r->accesoEscotilla || !r->portatil || r->automatica; }

// The foot height of a sheet or hatch ladder, which hangs above its floor.
bool PieColgado(const RegistroEscala* r) { return r && (r->sabana || r->accesoEscotilla); }

} // namespace

// Turns the edge's direction by a quarter and scales it to length 1, then flips it if it points
// away from the polygon's centre. An edge with dx = 10, dy = 0 gives (0, 1), or (0, -1) when the
// centre lies on the negative y side.
bool andar::NormalInterior(const AristaPoligono* a, float n[2]) {
    const float l = std::sqrt(a->dx * a->dx + a->dy * a->dy);
    // Written as a negated test so that a NaN length is refused too. On failure n is left
    // untouched, which is why callers fill it with zeros first.
    if (!(l > 0) || !a->v0) return false;
    n[0] = -a->dy / l, n[1] = a->dx / l;
    const PoligonoSuelo* p = a->poligono;
    // An edge without a polygon keeps the unflipped normal, as there is no centre to compare it
    // with.
    if (p && (p->cx - a->v0->x) * n[0] + (p->cy - a->v0->y) * n[1] < 0) n[0] = -n[0], n[1] = -n[1];
    return true;
}

namespace {

using andar::NormalInterior;

// The heading that faces the edge from its own polygon.
uint32_t RumboHaciaArista(const AristaPoligono* a) {
    // The inward normal is negated to look from the polygon out to the edge. Without an edge or a
    // normal the result is 0, which a caller can't tell from a real heading of 0.
    float n[2] = {0, 0};
    if (!a || !NormalInterior(a, n)) return 0;
    return RumboDe(-n[0], -n[1]);
}

// The point of the edge nearest to p.
void PuntoMasCercano(const AristaPoligono* a, const float* p, float out[2]) {
    const Vertice2D q{p[0], p[1]};
    Vertice2D r{};
    a->PuntoMasCercano(q, r);
    out[0] = r.x, out[1] = r.y;
}

} // namespace

// Null on a bare wall, so occupancy calls are made behind a check. Through the file A counts those
// going up, B those going down and C those at rest.
ComporEscala* MotorPeaton::GetComporEscala() const {
    return escala ? dynamic_cast<ComporEscala*>(escala->GetComportamiento()) : nullptr;
}

// The arguments come in integer slots: creature, climb-on flag and speed. The speed is converted
// by value, so -1 arrives as exactly -1.0f, the request for the default speed.
intptr_t MotorPeaton::UsarEscala(const ArgsMotor& a) {
    UsarEscala(reinterpret_cast<Bicho*>(a.v[0]), uint8_t(a.v[1] != 0), float(a.v[2]));
    return estado;
}

// The speed is read from slot 2, as in UsarEscala; slot 1 is not used here.
intptr_t MotorPeaton::SubirEscalaDesdeAbajo(const ArgsMotor& a) {
    SubirEscalaDesdeAbajo(reinterpret_cast<Bicho*>(a.v[0]), float(a.v[2]));
    return estado;
}

intptr_t MotorPeaton::SubirEscala(const ArgsMotor&) {
    SubirEscala();
    return estado;
}

intptr_t MotorPeaton::BajarEscala(const ArgsMotor&) {
    BajarEscala();
    return estado;
}

intptr_t MotorPeaton::SalirEscala(const ArgsMotor&) {
    SalirEscala();
    return estado;
}

// Sends a climber already on a window ladder up or down to the window's height and leaves it
// resting there. On a rope (actividad 4) the rope's own routine takes over.
intptr_t MotorPeaton::IrAAlturaVentana(const ArgsMotor&) {
    if (desactivado) return estado;
    abortoPendiente = 0;
    if (actividad == 4) {
        if (!IrAVentanaEnCuerda()) Abortar();
        return estado;
    }
    RegistroEscala* r = Registro(escala);
    // The state is copied before TerminaTransicion runs, so the occupancy released further down is
    // the one that matches the state the order found.
    const int32_t e = estadoPeaton;
    if (!dueno || actividad != 3 || !r || !r->bichoVentana || (e != 50 && e != 51 && e != 52 && e != 143)) {
        Abortar();
        return estado;
    }
    TerminaTransicion();
    // The ladder's top stands a window's margin above the window.
    const float altura = r->puntoAbajo[2] + r->altura - kMargenVentana;
    // Already within 2 units of the height: come to rest here instead of starting a climb.
    if (std::fabs(dueno->pos[2] - altura) < kMargenLlegada) {
        ParaEnEscala();
        estado = ESTADO_HECHO;
        return estado;
    }
    const uint8_t sube = dueno->pos[2] < altura ? 1 : 0;
    // Release the place held now, then take the one for the new direction. This must come before
    // encaramarse is overwritten, because its old value tells whether A or B is held.
    if (ComporEscala* c = GetComporEscala()) {
        if (e == 52 || e == 143)
            c->RemoveOcupanteC();
        else if (!encaramarse)
            c->RemoveOcupanteB();
        else
            c->RemoveOcupanteA();
        sube ? c->AddOcupanteA() : c->AddOcupanteB();
    }
    encaramarse = sube;
    peticionAnim.SetAvance(AvanceEscala(sube));
    puntoDestino[2] = altura;
    // State 51 stops and rests at puntoDestino, whereas state 50 would carry on into the exit at
    // the top.
    SetEstado(51);
    estado = ESTADO_EN_CURSO;
    return estado;
}

// Checks a ladder and takes it for the owner, also deciding direction and heading. The checks come
// before the first write, so a refusal leaves the owner's fields as they were.
bool MotorPeaton::TomaEscala(Bicho* e, uint8_t seguir, float paso, uint32_t& rumbo) {
    RegistroEscala* r = Registro(e);
    if (!dueno || !r) return false;
    const bool ventana = AVentana(r);
    // A window ladder has no action edge, and needs just its lower polygon. Other ladders need the
    // edge, its twin and the upper polygon.
    AristaPoligono* arista = ventana ? nullptr : r->aristaAbajo;
    if (!r->poligonoAbajo || (!ventana && (!arista || !arista->gemela || !r->poligonoArriba))) return false;
    // A speed of -1 stands for 2 units per step. SubirEscalaPorValla passes velTrepar itself,
    // which keeps the speed already set.
    velTrepar = paso == -1.0f ? 2.0f : paso;
    escala = e;
    seguirSubiendo = seguir;
    topeSinSuelo = 0;
    aristaAccion = arista;
    // A window ladder is mounted upwards whatever the owner's height, facing against the ladder's
    // own heading.
    if (ventana) {
        encaramarse = 1;
        rumbo = e->angulo + k180;
        return true;
    }
    const float z = dueno->pos[2];
    const float hAbajo = r->poligonoAbajo->GetAlturaEn(dueno->pos[0], dueno->pos[1]);
    const float hArriba = r->poligonoArriba->GetAlturaEn(dueno->pos[0], dueno->pos[1]);
    // The nearer floor decides the direction. At z = 10 between floors at 0 and 200, 10 < 190
    // means going up; at exactly half way the result is going down.
    encaramarse = std::fabs(z - hAbajo) < std::fabs(z - hArriba) ? 1 : 0;
    rumbo = RumboHaciaArista(arista);
    // From above a ladder over a fence is faced from beyond the fence.
    if (SobreValla(r) && !encaramarse) rumbo += k180;
    return true;
}

// Works out the hop that carries the owner from beyond the fence to the ladder's side: landing
// point, shift per frame, curve and final heading.
void MotorPeaton::PreparaSaltoSobreValla() {
    float n[2] = {0, 0};
    if (!dueno || !aristaAccion || !NormalInterior(aristaAccion, n)) return;
    float q[2], d[2];
    PuntoMasCercano(aristaAccion, dueno->pos, q);
    // From the owner across the edge to 12 units inside its near polygon.
    const float s = std::hypot(dueno->pos[0] - q[0], dueno->pos[1] - q[1]) + kDentroDelMuro;
    const float v[2] = {s * n[0], s * n[1]};
    // Half a turn is added so that the owner ends facing back against its travel, towards the
    // fence and the ladder.
    anguloSobreValla = RumboDe(v[0], v[1]) + k180;
    AristaPoligono::PuntoInterior(aristaAccion, q, kDentroDelMuro, d);
    const PoligonoSuelo* cerca = aristaAccion->poligono;
    puntoDestino[0] = d[0], puntoDestino[1] = d[1];
    puntoDestino[2] = cerca ? cerca->GetAlturaEn(d[0], d[1]) : dueno->pos[2];
    // The hop lasts until the animation's first point. The minimum of 1 keeps the divisions below
    // valid when the animation names no point.
    limiteSalto = std::max(dueno->FindPuntoAnimacion(GetIdAnimPeaton(ANP_INC_ESCALA_POR_VALLA), nullptr), 1);
    // The whole shift is shared evenly between frames: 20 units over 10 frames is 2 units per
    // frame.
    desplazamientoSalto[0] = v[0] / float(limiteSalto), desplazamientoSalto[1] = v[1] / float(limiteSalto);
    alturaSalto() = dueno->pos[2];
    CalculaParabola(kCaidaEscalaValla, kPicoEscalaValla, curvaSaltoA(), curvaSaltoB());
}

// Takes the ladder from either end, going by which floor is nearer. The mount itself begins in
// PasoEstado49, even if the owner already faces the right way. An owner with another activity in
// course is refused.
void MotorPeaton::UsarEscala(Bicho* e, uint8_t seguir, float paso) {
    if (desactivado) return;
    abortoPendiente = 0;
    RegistroEscala* r = Registro(e);
    if (!dueno || actividad != 0 || !EsEscala(e) || !r) return Abortar();
    // Types other than TPB_ESCALA must also be marked usable. PasoEstado49 asks again before a
    // climb from below, as the turn takes time.
    if (e->tipo != TPB_ESCALA && !r->usable) return Abortar();
    uint32_t rumbo = 0;
    if (!TomaEscala(e, seguir, paso, rumbo)) return Abortar();
    const bool encarado = DifAngulo(dueno->angulo, rumbo) <= kUnGrado;
    // A window ladder's mount geometry waits for the turn.
    if (!AVentana(r)) {
        if (encarado && !r->automatica) {
            PuntosEscala();
        } else if (r->contraMuroAlto) {
            if (encaramarse && r->automatica) {
                alturaTope = r->puntoArriba[2] - kAlturaValla;
            } else {
                pasoMov.pos[0] = r->puntoArriba[0], pasoMov.pos[1] = r->puntoArriba[1];
                pasoMov.pos[2] = r->puntoArriba[2];
                pasoMov.poligono = r->poligonoArriba;
                // For a fence mounted from above PasoEstado49 doesn't call PuntosEscala, so the
                // height at which a later climb stops has to be set here.
                if (!encaramarse && !PieSobreValla(r)) alturaTope = r->puntoArriba[2] - kAlturaValla;
            }
        }
        // Comes after PuntosEscala because both write puntoDestino and the hop needs its own
        // landing point. On a mount from below PasoEstado49 works the points out again.
        if (r->contraMuroAlto) PreparaSaltoSobreValla();
    }
    // Within a degree the remainder is snapped away. With encaraEscalas off the owner takes the
    // heading outright, and the turn state then has nothing left to turn.
    if (encarado || !encaraEscalas) dueno->angulo = rumbo;
    GiraHaciaEscala(rumbo);
}

// Stops the walk and starts the turn on the spot. State 49 places the owner and begins the mount
// once it faces the heading.
void MotorPeaton::GiraHaciaEscala(uint32_t rumbo) {
    pasoMov.dx = pasoMov.dy = 0;
    pasoMov.velocidad = 0;
    velAngular = velAngularMax;
    anguloDestino = rumbo;
    SetEstado(49);
    PlayGiro(rumbo);
    corriendo = 0;
    estado = ESTADO_EN_CURSO;
}

intptr_t MotorPeaton::SubirEscalaPorValla(const ArgsMotor& a) {
    SubirEscalaPorValla(reinterpret_cast<Bicho*>(a.v[0]), uint8_t(a.v[1] != 0));
    return estado;
}

// Like UsarEscala, but an owner already facing the ladder is placed and starts mounting in this
// same call. The speed stays as last set.
void MotorPeaton::SubirEscalaPorValla(Bicho* e, uint8_t seguir) {
    if (desactivado) return;
    abortoPendiente = 0;
    RegistroEscala* r = Registro(e);
    if (!dueno || actividad != 0 || !EsEscala(e) || !r) return Abortar();
    uint32_t rumbo = 0;
    if (!TomaEscala(e, seguir, velTrepar, rumbo)) return Abortar();
    if (!AVentana(r)) {
        PreparaSaltoSobreValla();
        // Replaces the landing height the hop has just been given. It lasts if the owner goes on
        // to the hop, where PasoEscalaEntrada measures from it; PuntosEscala overwrites it on the
        // other paths.
        puntoDestino[2] = (PieColgado(r) ? r->cotaInferiorSabana : dueno->pos[2]) - kAlturaValla;
    }
    // The turn ends in PasoEstado49, which makes the usable check and places the owner itself, so
    // the rest of this method is for an owner that already faces the ladder.
    if (DifAngulo(dueno->angulo, rumbo) > kUnGrado) return GiraHaciaEscala(rumbo);
    pasoMov.dx = pasoMov.dy = 0;
    pasoMov.velocidad = 0;
    velAngular = velAngularMax;
    estado = ESTADO_EN_CURSO;
    if (e->tipo != TPB_ESCALA && !r->usable) return Abortar();
    PuntosEscala();
    pasoMov.angulo = dueno->angulo;
    AplicaPosicionYAngulo();
    PreparaSubidaDesdeAbajo();
}

intptr_t MotorPeaton::CogerMuro(const ArgsMotor& a) {
    CogerMuro(reinterpret_cast<AristaPoligono*>(a.v[0]));
    return estado;
}

// Takes a bare wall given by its edge. It leaves escala null, and that null is what makes the
// shared steps pick wall animations and wall physical states.
void MotorPeaton::CogerMuro(AristaPoligono* arista) {
    if (desactivado) return;
    abortoPendiente = 0;
    if (!dueno || actividad != 0 || !arista || !(arista->flags & 0x1) || !arista->gemela) return Abortar();
    seguirSubiendo = 0;
    escala = nullptr;
    // The action edge is taken from the lower side, so its own polygon is the foot and its twin's
    // polygon the top.
    aristaAccion = (arista->flags & AristaPoligono::kOtroLadoMasBajo) ? arista->gemela : arista;
    const PoligonoSuelo* cerca = aristaAccion->poligono;
    const PoligonoSuelo* lejos = aristaAccion->gemela ? aristaAccion->gemela->poligono : nullptr;
    if (!cerca || !lejos) return Abortar();
    // A top that can't be walked on has to be crossed to a floor beyond it. The point found here
    // is thrown away: the call just proves there is somewhere to arrive before the climb begins.
    topeSinSuelo = lejos->IsTransitable() ? 0 : 1;
    float llegada[3];
    if (topeSinSuelo && !PuntoSobreValla(llegada, nullptr)) return Abortar();
    const float z = dueno->pos[2];
    const float hCerca = cerca->GetAlturaEn(dueno->pos[0], dueno->pos[1]);
    const float hLejos = lejos->GetAlturaEn(dueno->pos[0], dueno->pos[1]);
    // Same rule as for ladders: the nearer floor decides, and a tie means going down.
    encaramarse = std::fabs(z - hCerca) < std::fabs(z - hLejos) ? 1 : 0;
    const uint32_t rumbo = RumboHaciaArista(aristaAccion);
    pasoMov.dx = pasoMov.dy = 0;
    pasoMov.velocidad = 0;
    velAngular = velAngularMax;
    anguloDestino = rumbo;
    estado = ESTADO_EN_CURSO;
    // An owner already facing the wall is placed and starts at once; otherwise state 49 turns it
    // first and then does the same.
    if (DifAngulo(dueno->angulo, rumbo) <= kUnGrado) {
        PuntosEscala();
        pasoMov.angulo = rumbo;
        AplicaPosicionYAngulo();
        if (encaramarse)
            PreparaSubidaDesdeAbajo();
        else
            PreparaEntradaDesdeArriba();
        return;
    }
    SetEstado(49);
    PlayGiro(rumbo);
    corriendo = 0;
}

// Mounts a ladder through its access, from above or below according to the access data. The owner
// is moved to the access at once and later, half way through the animation, onto the ladder
// itself.
void MotorPeaton::SubirEscalaDesdeAbajo(Bicho* acceso, float paso) {
    if (desactivado) return;
    abortoPendiente = 0;
    // Only a ladder access carries the access data; a ladder itself is refused.
    auto* datos =
        acceso && acceso->tipo == TPB_ACCESOESCALA ? dynamic_cast<RegistroAccesoEscala*>(acceso->datosTipo) : nullptr;
    RegistroEscala* r = datos ? Registro(datos->escala) : nullptr;
    if (!dueno || actividad != 0 || !r || !r->aristaAbajo || !datos->poligono) return Abortar();
    velTrepar = paso == -1.0f ? 2.0f : paso;
    escala = datos->escala;
    aristaAccion = r->aristaAbajo;
    // An access marked subida is the upper one, so the climb from it goes down.
    encaramarse = datos->subida ? 0 : 1;
    seguirSubiendo = 1;
    topeSinSuelo = 0;
    SetPosicionBicho(acceso->pos, acceso->poligono ? acceso->poligono : datos->poligono);
    velAngular = velAngularMax;
    estado = ESTADO_EN_CURSO;
    // The turn goes through state 63 instead of 49, because the owner still stands at the access
    // and must not be placed on the ladder yet.
    if (DifAngulo(dueno->angulo, datos->angulo) > kUnGrado && encaraEscalas) {
        anguloDestino = datos->angulo;
        SetEstado(63);
        PlayGiro(datos->angulo);
        return;
    }
    dueno->angulo = datos->angulo + k180;
    ComporEscala* c = GetComporEscala();
    if (estadoFisico == 5 || encaramarse) {
        SetEstado(60);
        PlayAnim(GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ABAJO), -1);
        dueno->SetAlturaCorte(kCorteEscala);
        // The occupant is counted here at the access. PasoEstado60 then enters state 59 directly
        // and not through PreparaSubidaDesdeAbajo, which would count it again.
        if (c) c->AddOcupanteA();
    } else {
        PreparaAccesoDesdeArriba();
        if (c) c->AddOcupanteB();
    }
}

// Works out where the owner stands to mount (pasoMov), where a climb up stops (alturaTope) and
// where this climb is heading (puntoDestino). Window ladders, ladders over a fence, other ladders
// and bare walls each have their own rule. The owner isn't moved until AplicaPosicionYAngulo.
void MotorPeaton::PuntosEscala() {
    if (!dueno) return;
    RegistroEscala* r = Registro(escala);
    const bool ventana = AVentana(r);
    if (!ventana && !aristaAccion) return;
    float alto[3] = {};
    // Where the standing point's floor is read.
    const PoligonoSuelo* suelo = ventana ? r->poligonoAbajo : aristaAccion->poligono;
    if (ventana) {
        pasoMov.pos[0] = r->puntoAbajo[0], pasoMov.pos[1] = r->puntoAbajo[1];
        pasoMov.poligono = r->poligonoAbajo;
        // With the foot at 0 and a height of 300 the climb stops at 250.
        alturaTope = r->altura + r->puntoAbajo[2] - kMargenVentana;
    } else if (r && r->contraMuroAlto) {
        // A plain portable ladder over a fence, mounted from above, is stood on at its top point;
        // the rest are stood on at the foot.
        const bool enCima = !encaramarse && !PieSobreValla(r);
        const float* p = enCima ? r->puntoArriba : r->puntoAbajo;
        pasoMov.pos[0] = p[0], pasoMov.pos[1] = p[1];
        pasoMov.poligono = enCima ? r->poligonoArriba : aristaAccion->poligono;
        alturaTope = r->puntoArriba[2] - kAlturaValla;
        FijaEstadoFisico(2);
    } else if (r) {
        const bool escotilla = r->accesoEscotilla != 0;
        const float* pie = escotilla ? r->puntoArriba : r->puntoAbajo;
        pasoMov.pos[0] = pie[0], pasoMov.pos[1] = pie[1];
        pasoMov.poligono = aristaAccion->poligono;
        dueno->GetPuntoAnimacion(GetIdAnimPeaton(ANP_SAL_ESCALA_POR_ARRIBA), alto);
        // The exit animation's rise is taken off the top, since the animation covers that last
        // stretch. A ladder 200 high with a rise of 60 is climbed to 140. Hatch ladders use a
        // fixed 50 instead.
        alturaTope = escotilla ? r->puntoArriba[2] - 50.0f : r->altura + r->puntoAbajo[2] - alto[2];
        FijaEstadoFisico(2);
    } else {
        float q[2], d[2];
        // A wall has no stored points, so the owner stands 12 units inside the lower polygon,
        // opposite the nearest point of the edge.
        PuntoMasCercano(aristaAccion, dueno->pos, q);
        AristaPoligono::PuntoInterior(aristaAccion, q, kDentroDelMuro, d);
        pasoMov.pos[0] = d[0], pasoMov.pos[1] = d[1];
        pasoMov.poligono = aristaAccion->poligono;
        const PoligonoSuelo* lejos = aristaAccion->gemela ? aristaAccion->gemela->poligono : nullptr;
        dueno->GetPuntoAnimacion(GetIdAnimPeaton(topeSinSuelo ? ANP_SAL_MURO_POR_VALLA : ANP_SAL_MURO_POR_ARRIBA),
                                 alto);
        // As with ladders, the climb ends below the top floor by the rise of the exit animation,
        // which differs when the top has to be crossed.
        alturaTope = (lejos ? lejos->GetAlturaEn(d[0], d[1]) : dueno->pos[2]) - alto[2];
        FijaEstadoFisico(31);
    }
    const float hSuelo = suelo ? suelo->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) : dueno->pos[2];
    // Going up starts on the floor and aims at the top. Going down starts high and aims at the
    // floor, or at cotaInferiorSabana for a ladder that hangs above it.
    if (encaramarse) {
        pasoMov.pos[2] = hSuelo;
        puntoDestino[2] = alturaTope;
    } else {
        if (r && (r->sabana || (r->accesoEscotilla && !ventana)))
            puntoDestino[2] = r->cotaInferiorSabana;
        else
            puntoDestino[2] = hSuelo;
        if (ventana)
            pasoMov.pos[2] = alturaTope;
        else if (!r || (escala->escenario == dueno->escenario && !r->accesoEscotilla))
            pasoMov.pos[2] = dueno->pos[2];
        else
            pasoMov.pos[2] = r->puntoArriba[2];
    }
    // The climb is vertical, so the destination shares the standing point's x and y.
    puntoDestino[0] = pasoMov.pos[0], puntoDestino[1] = pasoMov.pos[1];
}

// The turn before a mount. It repeats until the owner is within a degree of the heading, then
// places it and picks the mount from below, the hop over the fence or the mount from above.
void MotorPeaton::PasoEstado49() {
    if (!dueno) return;
    if (!GiroEnSitio()) return Abortar();
    AplicaAnguloDestino();
    if (DifAngulo(dueno->angulo, anguloDestino) > kUnGrado) return;
    const uint32_t rumbo = dueno->angulo;
    RegistroEscala* r = Registro(escala);
    const bool valla = SobreValla(r);
    if (encaramarse || !valla) {
        PuntosEscala();
    } else {
        // Over the fence from above: the hop starts at the ladder's top point.
        pasoMov.pos[0] = r->puntoArriba[0], pasoMov.pos[1] = r->puntoArriba[1], pasoMov.pos[2] = r->puntoArriba[2];
        pasoMov.poligono = r->poligonoArriba;
    }
    pasoMov.angulo = rumbo;
    AplicaPosicionYAngulo();
    StopGiro();
    if (encaramarse) {
        // Asked again here because the ladder may have stopped being usable while the owner
        // turned.
        if (r && escala->tipo != TPB_ESCALA && !r->usable) return Abortar();
        return PreparaSubidaDesdeAbajo();
    }
    // The two mounts from above don't count the occupant themselves, so it is done here. The mount
    // from below does it in PreparaSubidaDesdeAbajo.
    if (ComporEscala* c = GetComporEscala()) c->AddOcupanteB();
    if (valla) return EntraSaltoSobreValla();
    PreparaEntradaDesdeArriba();
}

void MotorPeaton::EntraSaltoSobreValla() {
    if (!dueno) return;
    FijaEstadoFisico(2);
    SetEstado(57);
    estado = ESTADO_EN_CURSO;
    PlayAnim(GetIdAnimPeaton(ANP_INC_ESCALA_POR_VALLA), -1);
    framesSalto = 0;
    anguloDestino = anguloSobreValla;
    dueno->SetAlturaCorte(kCorteEscala);
    // Pins the drawing to the take-off point while the steps of state 57 move the body.
    dueno->SetPosGrafico(dueno->pos);
}

void MotorPeaton::PasoEstado57() {
    if (!dueno) return;
    const int32_t id = GetIdAnimPeaton(ANP_INC_ESCALA_POR_VALLA);
    const int32_t frameSalto = std::max(dueno->FindPuntoAnimacion(id, nullptr), 1);
    // The hop moves until the animation's first point; the rest is played where it landed.
    const int32_t marcaFin = std::max(dueno->GetFramesAnimacion(id), 1) - frameSalto;
    --framesAnim;
    ++framesSalto;
    if (framesAnim >= marcaFin) {
        // The counter has already gone up in this step, so 1 is taken off to pass a frame index
        // that starts at 0.
        PasoSaltoFrame(framesSalto - 1, frameSalto);
        pasoMov.angulo = anguloDestino;
        // A blocked hop is abandoned, and the drawn position is cleared first so that the figure
        // isn't left pinned at the take-off point.
        if (!PasoAdmisible()) {
            dueno->ClearPosGrafico();
            return Abortar();
        }
        AplicaPosicionYAngulo();
    }
    if (framesAnim > 0) return;
    PasoEscalaEntrada();
}

// End of the hop: puts the owner on the ladder near its top and starts the climb down in state 50.
void MotorPeaton::PasoEscalaEntrada() {
    if (!dueno) return;
    RegistroEscala* r = Registro(escala);
    PoligonoSuelo* pie = r && r->poligonoAbajo ? r->poligonoAbajo : dueno->poligono;
    // With the foot at 0 and a height of 200 the owner starts at 132.18, or at 96.19 on an
    // automatica ladder. It reads puntoDestino[2] as the hop left it, so it has to run before that
    // value is replaced below.
    float z = (r ? r->altura : 0) + puntoDestino[2] - kAlturaValla;
    if (r && r->automatica) z -= kPicoEscalaValla;
    const float en[3] = {puntoDestino[0], puntoDestino[1], z};
    SetPosicionBicho(en, pie);
    dueno->angulo = anguloDestino;
    dueno->SetAlturaCorte(alturaCorteNormal);
    dueno->ClearPosGrafico();
    StopAnim();
    actividad = 3;
    peticionAnim.SetAvance(AvanceEscala(false));
    FijaEstadoFisico(2);
    // From here on puntoDestino[2] is the height at which the climb down ends, no longer the hop's
    // landing height.
    puntoDestino[2] = PieColgado(r) ? r->cotaInferiorSabana
                                    : (pie ? pie->GetAlturaEn(puntoDestino[0], puntoDestino[1]) : dueno->pos[2]);
    SetEstado(50);
}

// The turn at an access. Once the owner faces it, the mount starts and the occupant is counted for
// the direction chosen.
void MotorPeaton::PasoEstado63() {
    if (!dueno) return;
    if (!GiroEnSitio()) return Abortar();
    AplicaAnguloDestino();
    if (DifAngulo(dueno->angulo, anguloDestino) > kUnGrado) return;
    StopGiro();
    ComporEscala* c = GetComporEscala();
    dueno->SetAlturaCorte(kCorteEscala);
    if (encaramarse) {
        SetEstado(60);
        PlayAnim(GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ABAJO), -1);
        if (c) c->AddOcupanteA();
    } else {
        PreparaAccesoDesdeArriba();
        if (c) c->AddOcupanteB();
    }
}

// Starts the mount at the foot. The owner counts as going up if it is to climb on, or as resting
// if it just mounts, and ParaEnEscala and EntraCaidaHerido rely on that same choice when they
// release it.
void MotorPeaton::PreparaSubidaDesdeAbajo() {
    if (!dueno) return;
    ComporEscala* c = GetComporEscala();
    if (c) {
        if (seguirSubiendo)
            c->AddOcupanteA();
        else
            c->AddOcupanteC();
    }
    estado = ESTADO_EN_CURSO;
    dueno->SetAlturaCorte(kCorteEscala);
    SetEstado(59);
    // Floor type 2 is the one PasoEstado50 treats as water. From there the mounting animation is
    // skipped and the owner is on the ladder at once.
    if (dueno->poligono && dueno->poligono->tipoSuelo == 2) {
        peticionAnim.SetQuieto(Registro(escala) && Registro(escala)->sabana ? kQuietoSabana : kQuietoEscala);
        // Mounted to climb on, the order runs until the climb is over; mounted to rest, the
        // mount has done it.
        EntraEscala();
        dueno->ClearPuntoMirada();
        dueno->ClearPosGrafico();
        return;
    }
    // A mount begun through an access plays on with the frames left.
    if (escala && escala->escenario != dueno->escenario)
        PlayAnim(GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ABAJO), 0);
    else
        PlayAnimEscala(ANP_INC_ESCALA_DESDE_ABAJO, ANP_INC_MURO_DESDE_ABAJO);
}

void MotorPeaton::PasoEstado59() {
    if (--framesAnim > 0) return;
    EntraEscala();
}

// The owner is now on the ladder or wall. A ladder mounted just to rest ends the order here in
// state 52; otherwise state 50 climbs on with the order still running.
void MotorPeaton::EntraEscala() {
    actividad = 3;
    StopAnim();
    RegistroEscala* r = Registro(escala);
    if (r) {
        FijaEstadoFisico(2);
        if (!seguirSubiendo) {
            peticionAnim.SetAvance(0);
            peticionAnim.SetQuieto(r->sabana ? kQuietoSabana : kQuietoEscala);
            SetEstado(52);
            listo = 0;
            estado = ESTADO_HECHO;
            return;
        }
        peticionAnim.SetAvance(AvanceEscala(true));
        SetEstado(50);
        return;
    }
    // A wall has no resting mount: the climb goes on even though CogerMuro leaves seguirSubiendo
    // at 0.
    peticionAnim.SetAvance(AvanceEscala(true));
    FijaEstadoFisico(30);
    SetEstado(50);
}

// Starts the mount at the top. It doesn't count the occupant, so callers on a ladder must have
// done so.
void MotorPeaton::PreparaEntradaDesdeArriba() {
    if (!dueno) return;
    FijaEstadoFisico(2);
    dueno->SetAlturaCorte(kCorteEscala);
    SetEstado(56);
    estado = ESTADO_EN_CURSO;
    if (escala && escala->escenario != dueno->escenario)
        PlayAnim(GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ARRIBA), 0);
    else
        PlayAnimEscala(ANP_INC_ESCALA_DESDE_ARRIBA, ANP_INC_MURO_DESDE_ARRIBA);
}

// Lowers the body during the mount from above by an equal share of the animation's height change:
// -54 over 27 frames is -2 per step.
void MotorPeaton::PasoEstado56() {
    if (!dueno) return;
    const int32_t id = GetIdAnimPeaton(escala ? ANP_INC_ESCALA_DESDE_ARRIBA : ANP_INC_MURO_DESDE_ARRIBA);
    float rel[3] = {};
    dueno->GetPuntoAnimacion(id, rel);
    const int32_t n = dueno->GetFramesAnimacion(id);
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = dueno->pos[2] + rel[2] / float(n > 0 ? n : 1);
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    // A blocked step is skipped and not treated as a failure; the frame count goes on, so the
    // mount still ends.
    if (PasoAdmisible()) AplicaPosicionYAngulo();
    if (--framesAnim > 0) return;
    TerminaEntradaDesdeArriba();
}

void MotorPeaton::TerminaEntradaDesdeArriba() {
    if (!dueno) return;
    dueno->ClearPosGrafico();
    dueno->ClearPuntoMirada();
    StopAnim();
    if (RegistroEscala* r = Registro(escala)) {
        // A ladder shorter than the mount's drop starts at its foot, never below it.
        const float z = r->puntoArriba[2] - (SobreValla(r) ? 37.82f : 54.1f);
        const float en[3] = {dueno->pos[0], dueno->pos[1], std::max(z, puntoDestino[2])};
        SetPosicionBicho(en, r->poligonoAbajo ? r->poligonoAbajo : dueno->poligono);
        FijaEstadoFisico(2);
        peticionAnim.SetAvance(AvanceEscala(false));
    } else {
        // A wall has no stored top point, so the owner climbs on from the height the steps
        // reached, now in the wall's physical state.
        peticionAnim.SetAvance(AvanceEscala(false));
        FijaEstadoFisico(30);
    }
    SetEstado(50);
}

// Draws the figure 22 units behind the body, against its heading. The body stands at the access or
// exit while the animation crosses the edge.
void MotorPeaton::DibujoTrasAcceso() {
    if (!dueno) return;
    double x = 0, y = 0;
    VectorRumbo(dueno->angulo, x, y);
    dueno->SetPosGrafico(
        {dueno->pos[0] - kPasoSobreBorde * float(x), dueno->pos[1] - kPasoSobreBorde * float(y), dueno->pos[2]});
}

void MotorPeaton::PreparaAccesoDesdeArriba() {
    if (!dueno) return;
    SetEstado(58);
    FijaEstadoFisico(1);
    PlayAnim(GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ARRIBA), -1);
    dueno->SetAlturaCorte(kCorteEscala);
    DibujoTrasAcceso();
    peticionAnim.Aplica();
}

// Also counts down one frame, so it must be called once per step. With 30 frames it turns true
// when 15 are left.
bool MotorPeaton::PasaMarcaAcceso(NombreAnimPeaton anim) {
    // The mark is half the animation's length (1 for a one-frame animation).
    const int32_t n = dueno ? dueno->GetFramesAnimacion(GetIdAnimPeaton(anim)) : 1;
    const int32_t marca = n > 1 ? n / 2 : 1;
    return --framesAnim <= marca;
}

void MotorPeaton::PasoEstado58() {
    // Through an upper access: at the mark the mount goes on as one from above.
    if (!dueno || !PasaMarcaAcceso(ANP_INC_ESCALA_DESDE_ARRIBA)) return;
    // Sets state 56 first. PuntosEscala then gives the standing point on the ladder, because until
    // now the owner was placed at the access.
    PreparaEntradaDesdeArriba();
    PuntosEscala();
    // Drawn at the standing point while the body rises by half the animation's height change.
    dueno->SetPosGrafico({pasoMov.pos[0], pasoMov.pos[1], pasoMov.pos[2]});
    float rel[3] = {};
    dueno->GetPuntoAnimacion(GetIdAnimPeaton(ANP_INC_ESCALA_DESDE_ARRIBA), rel);
    pasoMov.pos[2] += rel[2] * 0.5f;
    pasoMov.angulo = RumboHaciaArista(aristaAccion);
    AplicaPosicionYAngulo();
    peticionAnim.Aplica();
}

void MotorPeaton::PasoEstado60() {
    // Through a lower access: at the mark the mount goes on from below with the frames left.
    if (!dueno || !PasaMarcaAcceso(ANP_INC_ESCALA_DESDE_ABAJO)) return;
    PuntosEscala();
    pasoMov.angulo = RumboHaciaArista(aristaAccion);
    AplicaPosicionYAngulo();
    // Just the state changes: framesAnim keeps its count, so the second half of the animation is
    // played on the ladder.
    SetEstado(59);
}

// One step of the free climb. It moves the owner by velTrepar, and at either end hands over to the
// way off that suits the place: window, fence, top or foot.
void MotorPeaton::PasoEstado50() {
    if (!dueno) return;
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = dueno->pos[2] + (encaramarse ? velTrepar : -velTrepar);
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    velVertical = pasoMov.pos[2] - dueno->pos[2];
    if (!PasoAdmisible()) return Abortar();
    RegistroEscala* r = Registro(escala);
    // Arrival is tested on the new height. With the top at 200 and steps of 2, moving from 197 to
    // 199 arrives, while moving from 196 to 198 takes one more step.
    const bool arriba = encaramarse && pasoMov.pos[2] > puntoDestino[2] - kMargenLlegada;
    if (arriba && AVentana(r)) {
        pasoMov.pos[2] = puntoDestino[2];
        AplicaPosicionYAngulo();
        return EntraVentanaDesdeEscala();
    }
    // A fence, or a wall whose top has no floor, is left by crossing it, which has its own rise
    // and landing.
    if (arriba && (SobreValla(r) || (!r && topeSinSuelo))) {
        if (r) {
            dueno->SetAlturaCorte(kCorteEscala);
            dueno->SetPosGrafico({pasoMov.pos[0], pasoMov.pos[1], r->puntoArriba[2]});
        } else {
            pasoMov.pos[2] = puntoDestino[2];
        }
        AplicaPosicionYAngulo();
        return SalidaPorValla();
    }
    if (arriba) {
        FijaEstadoFisico(1);
        const int32_t id = GetIdAnimPeaton(r ? ANP_SAL_ESCALA_POR_ARRIBA : ANP_SAL_MURO_POR_ARRIBA);
        float rel[3] = {};
        dueno->GetPuntoAnimacion(id, rel);
        const float dibujo[3] = {pasoMov.pos[0], pasoMov.pos[1], puntoDestino[2] + rel[2]};
        dueno->SetPosGrafico(dibujo);
        SetEstado(53);
        PlayAnimEscala(ANP_SAL_ESCALA_POR_ARRIBA, ANP_SAL_MURO_POR_ARRIBA);
        // From here velVertical holds the exit's rise per frame, which PasoEstado53 adds on each
        // step: 60 units over 30 frames is 2. A wall climber without the animations has one frame
        // and rises in one go.
        velVertical = rel[2] / float(framesAnim > 0 ? framesAnim : 1);
    } else if (!encaramarse && puntoDestino[2] + kMargenLlegada > pasoMov.pos[2]) {
        // A hanging ladder that doesn't reach the floor can't be stepped off at its foot, so the
        // climb down is aborted there.
        if (r && (r->sabana || r->accesoEscotilla) && !r->llegaAlSuelo) return Abortar();
        pasoMov.pos[2] = puntoDestino[2];
        if (pasoMov.poligono && pasoMov.poligono->tipoSuelo == 2) {
            // The ladder is let go before entering the water, while encaramarse still tells which
            // occupant to remove.
            SueltaEscala();
            return EntrarEnAgua(false);
        }
        SetEstado(61);
        postura = 2;
        actividad = 0;
        FijaEstadoFisico(1);
        PlayAnimEscala(ANP_SAL_ESCALA_POR_ABAJO, ANP_SAL_MURO_POR_ABAJO);
    }
    AplicaPosicionYAngulo();
}

// Climbs to a given height on a ladder and rests there. Unlike state 50 it has no way off at the
// end, so reaching the height completes the order.
void MotorPeaton::PasoEstado51() {
    if (!dueno || !escala) return Abortar();
    pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
    pasoMov.pos[2] = dueno->pos[2] + (encaramarse ? velTrepar : -velTrepar);
    pasoMov.poligono = dueno->poligono;
    pasoMov.angulo = dueno->angulo;
    velVertical = pasoMov.pos[2] - dueno->pos[2];
    if (!PasoAdmisible()) return Abortar();
    // Going down (to a window below) it holds as soon as it is within reach.
    const bool llega = encaramarse ? pasoMov.pos[2] > puntoDestino[2] - kMargenLlegada
                                   : pasoMov.pos[2] < puntoDestino[2] + kMargenLlegada;
    if (llega) {
        estado = ESTADO_HECHO;
        peticionAnim.SetAvance(0);
        peticionAnim.SetQuieto(Registro(escala) && Registro(escala)->sabana ? kQuietoSabana : kQuietoEscala);
        SetEstado(52);
        listo = 0;
        // The climber becomes a rester: its place going up or down is exchanged for one in C,
        // which later orders expect to find in state 52.
        if (ComporEscala* c = GetComporEscala()) {
            encaramarse ? c->RemoveOcupanteA() : c->RemoveOcupanteB();
            c->AddOcupanteC();
        }
    }
    AplicaPosicionYAngulo();
}

void MotorPeaton::EntraVentanaDesdeEscala() {
    RegistroEscala* r = Registro(escala);
    if (!dueno || !r) return;
    peticionAnim.SetAvance(0);
    peticionAnim.SetQuieto(r->sabana ? kQuietoSabana : kQuietoEscala);
    objetoUso = r->bichoVentana;
    SetEstado(64);
    tipoSalto = 5;
    FijaEstadoFisico(21);
    PlayAnim(GetIdAnimPeaton(ANP_COLARSE_VENTANA_T1), -1);
    // The place is given up here, although escala stays set until state 64 ends. That is why
    // EntraCaidaHerido leaves state 64 out.
    if (ComporEscala* c = GetComporEscala()) c->RemoveOcupanteA();
}

void MotorPeaton::PasoEstado64() {
    if (--framesAnim > 0 || !dueno) return;
    // Inside: the ladder is left behind, the window is the owner's reference.
    escala = nullptr;
    dueno->SetAlturaCorte(alturaCorteNormal);
    PasaVentanaT2(65);
}

// The second half of the way through the window is the same step as state 161.
void MotorPeaton::PasoEstado65() { PasoEstado161(); }

// Picks the advance request for the direction. A wall climber without wall animations gets 0,
// meaning no advance, while a ladder climber without ladder animations gets the same code for up
// and down.
int32_t MotorPeaton::AvanceEscala(bool sube) const {
    const RegistroEscala* r = escala ? dynamic_cast<const RegistroEscala*>(escala->datosTipo) : nullptr;
    if (!escala) return (capacidades & kCapAnimsMuro) ? (sube ? kSubirMuro : kBajarMuro) : 0;
    if (!(capacidades & kCapAnimsEscala)) return kSinAnimEscala;
    if (r && r->sabana) return sube ? kSubirSabana : kBajarSabana;
    return sube ? kSubirEscala : kBajarEscala;
}

void MotorPeaton::PlayAnimEscala(NombreAnimPeaton deEscala, NombreAnimPeaton deMuro) {
    if (escala || (capacidades & kCapAnimsMuro)) return PlayAnim(GetIdAnimPeaton(escala ? deEscala : deMuro), -1);
    // Nothing to play: one frame lets the state that counts it down finish on its next step.
    framesAnim = 1;
}

// Half the animation, at which the owner is moved to the exit. The 1 for a wall without animations
// matches the single frame PlayAnimEscala sets.
int32_t MotorPeaton::MarcaAnimEscala(NombreAnimPeaton deEscala, NombreAnimPeaton deMuro) const {
    if (!dueno || (!escala && !(capacidades & kCapAnimsMuro))) return 1;
    const int32_t n = dueno->GetFramesAnimacion(GetIdAnimPeaton(escala ? deEscala : deMuro));
    return n > 1 ? n / 2 : 1;
}

// Leaving at the top. The body rises by velVertical; if the ladder has a top exit, the owner is
// moved there half way and state 54 plays the remaining frames.
void MotorPeaton::PasoEstado53() {
    if (!dueno) return;
    RegistroEscala* r = Registro(escala);
    // With a top exit the rest of the animation is played at the exit.
    if (r && r->destinoSubida.poligono &&
        framesAnim <= MarcaAnimEscala(ANP_SAL_ESCALA_POR_ARRIBA, ANP_SAL_MURO_POR_ARRIBA)) {
        PreparaSalidaArriba();
        return SetEstado(54);
    }
    if (--framesAnim > 0) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
        pasoMov.pos[2] = dueno->pos[2] + velVertical;
        pasoMov.poligono = dueno->poligono;
        pasoMov.angulo = dueno->angulo;
        AplicaPosicionYAngulo();
        return;
    }
    if (r && r->destinoSubida.poligono) {
        SetEstado(54);
        return SalirEscalaArriba();
    }
    PasoEscalaFin();
}

// Ends a climb at the top: through the ladder's exit if it has one, otherwise by stepping over the
// edge.
void MotorPeaton::PasoEscalaFin() {
    RegistroEscala* r = Registro(escala);
    if (r && r->destinoSubida.poligono) return SalirEscalaArriba();
    StopAnim();
    PasoEscala();
    estado = ESTADO_HECHO;
}

void MotorPeaton::PreparaSalidaArriba() {
    RegistroEscala* r = Registro(escala);
    if (!dueno || !r || !r->destinoSubida.poligono) return;
    SetPosicionBicho(r->destinoSubida.pos, r->destinoSubida.poligono);
    dueno->angulo = r->destinoSubida.angulo;
    DibujoTrasAcceso();
}

// Moves the body to the bottom exit, where state 62 plays the frames left. The drawing is pinned
// to the same point.
void MotorPeaton::PreparaSalidaAbajo() {
    RegistroEscala* r = Registro(escala);
    if (!dueno || !r || !r->destinoBajada.poligono) return;
    FijaEstadoFisico(1);
    SetPosicionBicho(r->destinoBajada.pos, r->destinoBajada.poligono);
    dueno->angulo = r->destinoBajada.angulo;
    dueno->SetPosGrafico(dueno->pos);
}

void MotorPeaton::PasoEstado54() {
    if (--framesAnim > 0) return;
    SalirEscalaArriba();
}

// Sets the owner at the top exit, if the ladder has one, and leaves it standing there. The record
// must be read before QuietoTrasEscala, which lets go of the ladder.
void MotorPeaton::SalirEscalaArriba() {
    if (!dueno) return;
    StopAnim();
    dueno->ClearPosGrafico();
    dueno->ClearPuntoMirada();
    if (RegistroEscala* r = Registro(escala); r && r->destinoSubida.poligono) {
        SetPosicionBicho(r->destinoSubida.pos, r->destinoSubida.poligono);
        dueno->angulo = r->destinoSubida.angulo;
    }
    QuietoTrasEscala();
}

// Steps from the edge onto the floor at the top. A ladder's own upper polygon is preferred to the
// one behind the edge. With no floor to step on, nothing is changed.
void MotorPeaton::PasoEscala() {
    if (!dueno || !aristaAccion) return;
    float n[2] = {0, 0};
    NormalInterior(aristaAccion, n);
    // Over the top: 22 units beyond the edge, in the direction the owner faces it.
    PoligonoSuelo* otro = aristaAccion->gemela ? aristaAccion->gemela->poligono : nullptr;
    if (RegistroEscala* r = Registro(escala)) otro = r->poligonoArriba ? r->poligonoArriba : otro;
    if (!otro) return;
    float q[2];
    PuntoMasCercano(aristaAccion, dueno->pos, q);
    if (RegistroEscala* r = Registro(escala); SobreValla(r)) {
        // Over a fence: first onto the ladder's top point, facing away from the fence.
        pasoMov.pos[0] = r->puntoArriba[0], pasoMov.pos[1] = r->puntoArriba[1];
        pasoMov.pos[2] = otro->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]);
        pasoMov.poligono = otro;
        pasoMov.angulo = RumboHaciaArista(aristaAccion);
        AplicaPosicionYAngulo();
        // The owner has just been moved, so its nearest point on the edge must be found again
        // before looking across the fence's top.
        PuntoMasCercano(aristaAccion, dueno->pos, q);
        // The step beyond only where the way across the fence's top leads on to a floor; else the
        // owner stands on the top point.
        const PoligonoSuelo* tope = aristaAccion->gemela ? aristaAccion->gemela->poligono : nullptr;
        AristaPoligono* salida = nullptr;
        const float t = tope ? tope->FindAristaSalida(q[0], q[1], -n[0], -n[1], &salida) : kSinCorte;
        if (t == kSinCorte || !salida || !salida->gemela) {
            dueno->ClearPosGrafico();
            dueno->ClearPuntoMirada();
            return QuietoTrasEscala();
        }
        // Over a fence the step is measured from the ladder's top point, where the owner now
        // stands, and not from the edge.
        q[0] = dueno->pos[0], q[1] = dueno->pos[1];
    }
    float x = q[0] - n[0] * kPasoSobreBorde, y = q[1] - n[1] * kPasoSobreBorde;
    if (!otro->ContienePunto(x, y)) {
        // The direction is passed at its full 22 units, so t is a fraction of the step: with t =
        // 0.5 the owner goes 11 units. The point is then drawn towards the centre so that it
        // doesn't lie on the border.
        const float t = otro->FindAristaSalida(q[0], q[1], -n[0] * kPasoSobreBorde, -n[1] * kPasoSobreBorde, nullptr);
        if (t != kSinCorte) x = q[0] - n[0] * kPasoSobreBorde * t, y = q[1] - n[1] * kPasoSobreBorde * t;
        otro->AcercaPuntoAlCentro(x, y);
    }
    pasoMov.pos[0] = x, pasoMov.pos[1] = y, pasoMov.pos[2] = otro->GetAlturaEn(x, y);
    pasoMov.poligono = otro;
    pasoMov.angulo = dueno->angulo;
    dueno->ClearPosGrafico();
    dueno->ClearPuntoMirada();
    AplicaPosicionYAngulo();
    QuietoTrasEscala();
}

// Back on the ground after a ladder or a wall: standing still, the ladder let go.
void MotorPeaton::QuietoTrasEscala() {
    // The ladder is let go last of all, by a call that picks the occupant from encaramarse, so
    // that flag must still hold the direction climbed.
    actividad = 0;
    FijaEstadoFisico(1);
    UpdateTerreno();
    PlayQuietoPostura();
    SetEstadoQuieto();
    SueltaEscala();
}

// Removes the place held going up or down; an owner at rest in C must be released by the caller. A
// second call does no harm to the count, since escala is null by then.
void MotorPeaton::SueltaEscala() {
    if (ComporEscala* c = GetComporEscala()) {
        if (encaramarse)
            c->RemoveOcupanteA();
        else
            c->RemoveOcupanteB();
    }
    escala = nullptr;
    if (dueno) dueno->SetAlturaCorte(alturaCorteNormal);
}

// Leaving at the foot. With a bottom exit the owner is moved there half way and state 62 takes
// over; without one the animation ends in place.
void MotorPeaton::PasoEstado61() {
    if (!dueno) return;
    RegistroEscala* r = Registro(escala);
    // With a bottom exit the rest of the animation is played at the exit.
    if (r && r->destinoBajada.poligono &&
        framesAnim <= MarcaAnimEscala(ANP_SAL_ESCALA_POR_ABAJO, ANP_SAL_MURO_POR_ABAJO)) {
        PreparaSalidaAbajo();
        return SetEstado(62);
    }
    if (--framesAnim > 0) return;
    TerminaEscala();
}

void MotorPeaton::PasoEstado62() {
    // The check above zero lets a state entered with no frames left finish at once.
    if (framesAnim > 0 && --framesAnim > 0) return;
    if (!dueno) return;
    StopAnim();
    dueno->ClearPosGrafico();
    dueno->ClearPuntoMirada();
    actividad = 0;
    UpdateTerreno();
    PlayQuietoPostura();
    SetEstadoQuieto();
    SueltaEscala();
}

void MotorPeaton::TerminaEscala() {
    if (!dueno) return;
    // Done while escala is still set, since SueltaEscala clears it. An owner that doesn't turn to
    // face ladders takes the ladder's heading on leaving.
    if (!encaraEscalas && escala) dueno->angulo = escala->angulo;
    // Set before the ladder is let go, so that the place going down is the one removed.
    encaramarse = 0;
    SueltaEscala();
    actividad = 0;
    StopAnim();
    UpdateTerreno();
    PlayQuietoPostura();
    SetEstadoQuieto();
}

// Turns a climber or rester on a ladder or wall upwards. Orders given during a mount or a way off
// fall to the default case and change nothing.
void MotorPeaton::SubirEscala() {
    if (desactivado || actividad != 3) return;
    abortoPendiente = 0;
    TerminaTransicion();
    RegistroEscala* r = Registro(escala);
    ComporEscala* c = GetComporEscala();
    const int32_t avance = AvanceEscala(true);
    switch (estadoPeaton) {
        case 50:
            if (encaramarse) return;
            peticionAnim.SetAvance(avance);
            // The stopping height is worked out again from the top point, a fence's height below
            // it, and replaces the one PuntosEscala stored.
            if (r && (r->automatica || r->accesoEscotilla)) alturaTope = r->puntoArriba[2] - kAlturaValla;
            puntoDestino[2] = alturaTope;
            encaramarse = 1;
            if (c) c->RemoveOcupanteB(), c->AddOcupanteA();
            return;
        // State 51 is kept, so this climber goes to the top height and rests there. From state 50
        // or from rest it would leave at the top.
        case 51:
            if (!encaramarse) {
                peticionAnim.SetAvance(avance);
                encaramarse = 1;
                if (c) c->RemoveOcupanteB(), c->AddOcupanteA();
            }
            puntoDestino[2] = alturaTope;
            estado = ESTADO_EN_CURSO;
            return;
        case 52:
        case 143:
            encaramarse = 1;
            peticionAnim.SetAvance(avance);
            SetEstado(50);
            if (c) c->RemoveOcupanteC(), c->AddOcupanteA();
            puntoDestino[2] = alturaTope;
            estado = ESTADO_EN_CURSO;
            return;
        default: return;
    }
}

intptr_t MotorPeaton::Encaramarse(const ArgsMotor&) {
    Encaramarse();
    return estado;
}

// Climbs to the ladder's top height or its window and waits there. It needs a top exit or a window
// to lead to, and on a rope it needs a window.
void MotorPeaton::Encaramarse() {
    if (desactivado) return;
    abortoPendiente = 0;
    if (actividad == 4) {
        const RegistroGancho* g = RegistroCuerda();
        if (!g || !g->enVentana) return Abortar();
        return EncaramarseCuerda();
    }
    RegistroEscala* r = Registro(escala);
    if (actividad != 3 || !r || (!r->destinoSubida.poligono && !AVentana(r))) return Abortar();
    ComporEscala* c = GetComporEscala();
    const bool animaciones = (capacidades & kCapAnimsEscala) != 0;
    const int32_t avance = r->sabana ? kSubirSabana : kSubirEscala;
    const float fin = AVentana(r) ? r->puntoAbajo[2] + r->altura - kMargenVentana : alturaTope;
    switch (estadoPeaton) {
        case 50:
            if (!encaramarse) {
                if (animaciones) peticionAnim.SetAvance(avance);
                encaramarse = 1;
                if (c) c->RemoveOcupanteB(), c->AddOcupanteA();
            }
            puntoDestino[2] = fin;
            // Changing from state 50 to 51 is what makes the climber rest at the height instead of
            // going straight on into the exit.
            SetEstado(51);
            return;
        case 52:
            encaramarse = 1;
            peticionAnim.SetAvance(animaciones ? avance : kSinAnimEscala);
            SetEstado(51);
            if (c) c->RemoveOcupanteC(), c->AddOcupanteA();
            estado = ESTADO_EN_CURSO;
            puntoDestino[2] = fin;
            return;
        default: return;
    }
}

// Turns a climber or rester downwards, towards the hanging foot or the floor at the base of the
// edge. Without an edge the target is the owner's present height.
void MotorPeaton::BajarEscala() {
    if (desactivado || actividad != 3 || !dueno) return;
    abortoPendiente = 0;
    TerminaTransicion();
    RegistroEscala* r = Registro(escala);
    ComporEscala* c = GetComporEscala();
    const int32_t avance = AvanceEscala(false);
    const float fin = r && (r->sabana || r->accesoEscotilla)
                          ? r->cotaInferiorSabana
                          : (aristaAccion && aristaAccion->poligono
                                 ? aristaAccion->poligono->GetAlturaEn(puntoDestino[0], puntoDestino[1])
                                 : dueno->pos[2]);
    switch (estadoPeaton) {
        case 50:
        case 51:
            // A climber already going down in state 50 is left alone. One in state 51 changes to
            // 50, so it goes past its stopping height and on to the foot.
            if (estadoPeaton == 50 && !encaramarse) return;
            peticionAnim.SetAvance(avance);
            puntoDestino[2] = fin;
            // Exchanged just when the climber was going up, and before encaramarse is cleared; one
            // going down already holds its place in B.
            if (c && encaramarse) c->RemoveOcupanteA(), c->AddOcupanteB();
            encaramarse = 0;
            SetEstado(50);
            return;
        case 52:
        case 143:
            encaramarse = 0;
            peticionAnim.SetAvance(avance);
            SetEstado(50);
            if (c) c->RemoveOcupanteC(), c->AddOcupanteB();
            estado = ESTADO_EN_CURSO;
            puntoDestino[2] = fin;
            return;
        default: return;
    }
}

// Lets go of the ladder or wall in mid-climb. The owner's speeds are cleared and it falls from
// where it is in state 133. Mounts and ways off can't be broken off like this.
void MotorPeaton::SalirEscala() {
    if (desactivado) return;
    abortoPendiente = 0;
    const int32_t e = estadoPeaton;
    if (!dueno || actividad != 3 || (e != 50 && e != 51 && e != 52 && e != 143)) return;
    listo = 0;
    velocidad = velVertical = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    if (escala) {
        ComporEscala* c = GetComporEscala();
        RegistroEscala* r = Registro(escala);
        if (c) {
            // The place is released by state: by direction while climbing, from C while resting.
            // SueltaEscala can't be used, as it doesn't cover C.
            if (e == 50 || e == 51) {
                if (encaramarse)
                    c->RemoveOcupanteA();
                else
                    c->RemoveOcupanteB();
            } else if (e == 52 || (r && (r->sabana || r->accesoEscotilla))) {
                c->RemoveOcupanteC();
            }
        }
        PlayAnim(GetIdAnimPeaton(ANP_SALTO_BARANDA_T3), -1);
        escala = nullptr;
    }
    dueno->SetAlturaCorte(alturaCorteNormal);
    SetMarcaSalto(true);
    FijaEstadoFisico(8);
    SetEstado(133);
    // Records the height at which the fall starts.
    alturaCaida = dueno->pos[2];
    estado = ESTADO_EN_CURSO;
}

// Brings whatever is happening on the ladder to a stable end: climbers rest, those near the top
// are set down there, and those at the foot are released. It returns false without an owner or in
// a state it doesn't handle.
bool MotorPeaton::ParaEnEscala() {
    if (!dueno) return false;
    ComporEscala* c = GetComporEscala();
    RegistroEscala* r = Registro(escala);
    switch (estadoPeaton) {
        case 50:
        case 51:
            peticionAnim.SetAvance(0);
            peticionAnim.SetQuieto(!r ? kQuietoSinEscala : r->sabana ? kQuietoSabana : kQuietoEscala);
            if (c) {
                if (!encaramarse)
                    c->RemoveOcupanteB();
                else
                    c->RemoveOcupanteA();
                c->AddOcupanteC();
            }
            SetEstado(52);
            listo = 0;
            break;
        // The exit at the top and the two entries from above are all settled on the upper side, at
        // the ladder's exit or by stepping over the edge.
        case 53:
        case 56:
        case 57:
            if (r && r->destinoSubida.poligono) {
                SetPosicionBicho(r->destinoSubida.pos, r->destinoSubida.poligono);
                dueno->angulo = r->destinoSubida.angulo;
                SueltaEscala();
                dueno->ClearPosGrafico();
                dueno->ClearPuntoMirada();
                actividad = 0;
                UpdateTerreno();
                PlayQuietoPostura();
                SetEstadoQuieto();
            } else {
                PasoEscala();
            }
            break;
        // In these states the body still stands at the top exit or the access, so it isn't moved:
        // letting go and standing still is enough.
        case 54:
        case 58:
            SueltaEscala();
            dueno->ClearPosGrafico();
            dueno->ClearPuntoMirada();
            actividad = 0;
            SetEstadoQuieto();
            break;
        case 59:
        case 60:
        case 61:
        case 62:
            if (c) {
                // In state 59 a mount made just to rest holds C. Otherwise 59 and 60 are going up
                // and hold A, while 61 and 62 are leaving at the foot and hold B.
                if (estadoPeaton == 59 && !seguirSubiendo)
                    c->RemoveOcupanteC();
                else if (estadoPeaton == 59 || estadoPeaton == 60)
                    c->RemoveOcupanteA();
                else
                    c->RemoveOcupanteB();
            }
            escala = nullptr;
            dueno->SetAlturaCorte(alturaCorteNormal);
            actividad = 0;
            SetEstadoQuieto();
            break;
        case 52:
        case 143: break;
        default: return false;
    }
    return true;
}

// Starts the wounded fall from a ladder, in states 9, 10 and 11: coming loose, falling and hitting
// the ground.
void MotorPeaton::EntraCaidaHerido() {
    if (!dueno) return;
    // Whoever falls off no longer holds the ladder; squeezing into the window it holds it no more.
    if (ComporEscala* c = GetComporEscala(); c && estadoPeaton != 64) {
        const int32_t e = estadoPeaton;
        // Must match how the occupant was counted: C at rest or when mounting to rest, A going up,
        // B otherwise. A mismatch would leave the ladder's counts wrong after the fall.
        if (e == 52 || e == 143 || (e == 59 && !seguirSubiendo))
            c->RemoveOcupanteC();
        else if (encaramarse && e != 61 && e != 62)
            c->RemoveOcupanteA();
        else
            c->RemoveOcupanteB();
    }
    escala = nullptr;
    dueno->SetAlturaCorte(alturaCorteNormal);
    dueno->ResetAnimacion();
    SetEstado(9);
    peticionAnim.SetAvance(0);
    listo = 0;
    // From now on the ladder orders return at once, so none of them can pull the owner out of the
    // fall.
    desactivado = 1;
    tendido = 1;
    flags |= kDesactivado;
    FijaEstadoFisico(8);
    velocidad = velVertical = 0;
    velocidadMov[0] = velocidadMov[1] = 0;
    const int32_t id = GetIdAnimPeaton(ANP_ESCALA_CAERSE_HERIDO_T1);
    peticionAnim.SetAnim(id);
    framesAnim = dueno->GetFramesAnimacion(id);
    dueno->ClearPosGrafico();
    dueno->ClearAnguloGrafico();
    if (dueno->animador) dueno->animador->UpdatePartesEnCadena();
}

namespace {

// The frames of the named animation when the owner has it, else 1; requests it when it has.
int32_t SiguienteCaida(Bicho* b, PeticionAnim& peticion, NombreAnimPeaton n) {
    // The 1 for a missing animation ends that stage on the next countdown, so the fall goes on
    // without it.
    const int32_t id = GetIdAnimPeaton(n);
    if (!b->HasAnimacion(id)) return 1;
    peticion.SetAnim(id);
    return b->GetFramesAnimacion(id);
}

} // namespace

void MotorPeaton::PasoEstado9() {
    if (!dueno || --framesAnim > 0) return;
    SetEstado(10);
    framesAnim = SiguienteCaida(dueno, peticionAnim, ANP_ESCALA_CAERSE_HERIDO_T2);
}

// Falls step by step until the body would pass below the floor or its way is blocked, then state
// 11 plays the landing.
void MotorPeaton::PasoEstado10() {
    if (!dueno) return;
    const Sector* s = dueno->poligono ? dueno->poligono->GetSector() : nullptr;
    // The floor is looked up from the position before this step, so one crossed during the step is
    // still found.
    PoligonoSuelo* bajo = s ? s->FindPoligonoZ(dueno->pos[0], dueno->pos[1], dueno->pos[2]) : nullptr;
    PasoLento();
    auto llega = [this] {
        SetEstado(11);
        framesAnim = SiguienteCaida(dueno, peticionAnim, ANP_ESCALA_CAERSE_HERIDO_T3);
    };
    // A blocked step goes to the landing without being applied, leaving the owner where it was.
    if (!PasoAdmisible()) return llega();
    PoligonoSuelo* suelo = bajo ? bajo : pasoMov.poligono;
    const float h = suelo ? suelo->GetAlturaEn(pasoMov.pos[0], pasoMov.pos[1]) : pasoMov.pos[2];
    // The body has gone below the floor, so it is lifted back onto it: at -3 under a floor at 0 it
    // is set to 0 and its fall speed cleared.
    if (h > pasoMov.pos[2]) {
        pasoMov.pos[2] = h;
        pasoMov.poligono = suelo;
        velVertical = 0;
        llega();
    }
    AplicaPosicionDestino();
}

void MotorPeaton::PasoEstado11() {
    // Once the count reaches 0 this returns early, so the final pose is requested and the order
    // completed one time.
    if (!dueno || framesAnim <= 0 || --framesAnim > 0) return;
    peticionAnim.SetAnim(GetIdAnimPeaton(ANP_ESCALA_MUERTO_QUIETO));
    estado = ESTADO_HECHO;
}

// Finds where a climber lands after crossing a top with no floor to stand on. It goes from the
// edge across the top polygon to its far side, which must lead to a walkable polygon. On failure
// neither output is written.
bool MotorPeaton::PuntoSobreValla(float punto[3], PoligonoSuelo** poligono) const {
    if (!dueno || !aristaAccion || !aristaAccion->gemela) return false;
    const PoligonoSuelo* tope = aristaAccion->gemela->poligono;
    float n[2] = {0, 0};
    if (!tope || !NormalInterior(aristaAccion, n)) return false;
    float q[2];
    PuntoMasCercano(aristaAccion, dueno->pos, q);
    AristaPoligono* salida = nullptr;
    const float t = tope->FindAristaSalida(q[0], q[1], -n[0], -n[1], &salida);
    PoligonoSuelo* otro = salida && salida->gemela ? salida->gemela->poligono : nullptr;
    if (t == kSinCorte || !otro || !otro->IsTransitable()) return false;
    // The direction has length 1, so t is a distance: a top 30 units wide puts the landing 42
    // units from the near edge, 12 of them past the far one.
    float x = q[0] - n[0] * (t + kDentroDelMuro), y = q[1] - n[1] * (t + kDentroDelMuro);
    // The floor beyond may be too narrow for the 12 units, so the landing falls back to its edge
    // and is drawn inwards.
    if (!otro->ContienePunto(x, y)) {
        x = q[0] - n[0] * t, y = q[1] - n[1] * t;
        otro->AcercaPuntoAlCentro(x, y);
    }
    punto[0] = x, punto[1] = y, punto[2] = otro->GetAlturaEn(x, y);
    if (poligono) *poligono = otro;
    return true;
}

// A ladder brings its own arrival, the top point on its upper polygon; for a wall it is worked out
// across the top.
bool MotorPeaton::LlegadaSobreValla(float punto[3], PoligonoSuelo** poligono) const {
    const RegistroEscala* r = escala ? dynamic_cast<const RegistroEscala*>(escala->datosTipo) : nullptr;
    if (!r) return PuntoSobreValla(punto, poligono);
    PoligonoSuelo* p = r->poligonoArriba;
    if (!p) return false;
    punto[0] = r->puntoArriba[0], punto[1] = r->puntoArriba[1];
    punto[2] = p->GetAlturaEn(punto[0], punto[1]);
    if (poligono) *poligono = p;
    return true;
}

// Starts the crossing of a fence or a wall's top. The body rises on the spot, is moved to the
// arrival point and plays out the animation there.
void MotorPeaton::SalidaPorValla() {
    if (!dueno) return;
    SetEstado(55);
    FijaEstadoFisico(1);
    actividad = 0;
    postura = 2;
    PlayAnimEscala(ANP_SAL_ESCALA_POR_VALLA, ANP_SAL_MURO_POR_VALLA);
    int32_t frames = 1, apoyo = 1;
    FramesSalidaValla(frames, apoyo);
    // Replaces the count PlayAnimEscala set, so that it agrees with the figures PasoEstado55 asks
    // for again on each step.
    framesAnim = frames;
    // With the mark at frame 20 the rise is 67.82 / 20 = 3.391 units per step.
    velVertical = kAlturaValla / float(apoyo);
}

// Gives the exit's length and the frame at which its rise ends, with 1 <= apoyo <= frames whatever
// the animation holds, so callers can divide by apoyo.
void MotorPeaton::FramesSalidaValla(int32_t& frames, int32_t& apoyo) const {
    frames = apoyo = 1;
    // A wall exit without all the wall animations lasts one frame.
    if (!escala && !(capacidades & kCapAnimsMuro)) return;
    const int32_t id = GetIdAnimPeaton(escala ? ANP_SAL_ESCALA_POR_VALLA : ANP_SAL_MURO_POR_VALLA);
    frames = dueno ? dueno->GetFramesAnimacion(id) : 1;
    if (frames < 1) frames = 1;
    // The rise lasts until the animation's first point (half of it when it names none).
    apoyo = dueno ? dueno->FindPuntoAnimacion(id, nullptr) : 0;
    if (apoyo <= 0 || apoyo > frames) apoyo = frames > 1 ? frames / 2 : 1;
}

void MotorPeaton::PasoEstado55() {
    if (!dueno) return;
    int32_t frames = 1, apoyo = 1;
    FramesSalidaValla(frames, apoyo);
    const int32_t marcaFin = frames - apoyo;
    --framesAnim;
    // With 30 frames and the rise ending at 20, the steps that leave 29 to 11 raise the body. The
    // one that leaves 10 puts it at the arrival point, and the rest play there.
    if (framesAnim > marcaFin) {
        pasoMov.pos[0] = dueno->pos[0], pasoMov.pos[1] = dueno->pos[1];
        pasoMov.pos[2] = dueno->pos[2] + velVertical;
        pasoMov.poligono = dueno->poligono;
        pasoMov.angulo = dueno->angulo;
        AplicaPosicionYAngulo();
    } else if (framesAnim == marcaFin) {
        float en[3];
        PoligonoSuelo* p = nullptr;
        if (LlegadaSobreValla(en, &p)) SetPosicionBicho(en, p);
    }
    if (framesAnim > 0) return;
    TerminaSalidaPorValla();
}

// The arrival is set once more before the ladder is let go, because LlegadaSobreValla needs escala
// to find a ladder's top point.
void MotorPeaton::TerminaSalidaPorValla() {
    if (!dueno) return;
    float en[3];
    PoligonoSuelo* p = nullptr;
    if (LlegadaSobreValla(en, &p)) SetPosicionBicho(en, p);
    StopAnim();
    QuietoTrasEscala();
    dueno->ClearPosGrafico();
    listo = 1;
}
