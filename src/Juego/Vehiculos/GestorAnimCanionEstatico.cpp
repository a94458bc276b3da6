// The gun emplacement's animation manager: shots and bursts, the gunner at the gun and the
// emplacement's destruction.
#include "Juego/Vehiculos/GestorAnimCanionEstatico.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Efectos/EfectoNombradoMundo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/UtilesAnimVehiculo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Drives a fixed gun's shot as a small state machine advanced by one step per Update. Dispara
// records the kind, the animations and the impact point and sets estadoDisparo to 1; a shell then
// goes through CargaCanion and VueloProyectil, a burst through EmpiezaRafaga and Rafaga, and the
// state returns to 0. Destruction runs beside this on its own counters, started by Explota and
// advanced by UpdateExplosion. Nothing moves until Init has set cargado and a gun is attached.
// Effects and bullets belong to the world once it accepts them; until then they are deleted here.
constexpr uint32_t kMovidoCE = 0x4000;
// Radians to binary angle units, with 2^32 units to a full turn. The value is 2^31 over the
// single-precision pi, so it is not the exact inverse of kBinARadCE: a round trip is off by about
// 3 parts in 10^8.
constexpr double kRadABinCE = 683565256.5544953;
// Binary angle units to radians: 0x40000000, a quarter turn, gives pi/2.
constexpr double kBinARadCE = 3.14159265358979323846 / 2147483648.0;
constexpr int32_t kTipoExplosionCE = 5;
constexpr int32_t kContadorBalasInicial = 1000;
// Distance, in world units, by which Dispara pulls the impact point back from the target towards
// the gun.
constexpr float kRetrocesoImpacto = 0.5f;
constexpr float kElevacionModelo = 30.0f;
constexpr char kEtiquetaCE[4] = {'G', 'E', 'S', 'T'};

// A muzzle flash: the point in the emplacement's frame and the extra angle in degrees.
struct FogonazoCE {
    float x, y, z;
    float grados;
};
constexpr FogonazoCE kFogonazosCanion[1] = {{130.08609f, 0.0f, 37.924923f, 0.0f}};
constexpr FogonazoCE kFogonazosAntiaereo[3] = {{71.42066f, -4.152364f, 93.84343f, 34.46f},
                                               {71.42066f, 8.581552f, 93.84343f, 34.46f},
                                               {71.42066f, -17.716753f, 93.84343f, 34.46f}};

// A float to a count, truncated; out of range and NaN are held to the ends (NaN to 0).
int32_t TruncaCE(double v) {
    // NaN is the one value that differs from itself. It has to be caught first, since both range
    // tests below are false for it and the cast would then be undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

// Stops at INT32_MAX, because overflowing a signed counter is undefined.
void SubeCE(int32_t& v) {
    if (v < INT32_MAX) v++;
}

// Returns the value from before the step, which VueloProyectil compares with 1: a count of 2
// returns 2 and is left at 1. It stops at INT32_MIN instead of overflowing.
int32_t BajaCE(int32_t& v) {
    const int32_t antes = v;
    if (v > INT32_MIN) v--;
    return antes;
}

// The floor height at the point: the polygon's own when flat, else its plane's.
float AlturaCE(const PoligonoSuelo* p, float x, float y) { return p->GetAlturaEn(x, y); }

// -1 stands for no animation and is accepted; other ids must index the animation table.
bool IdAnimacionValido(int32_t id) { return id == -1 || (id >= 0 && id < NUM_ANIMACIONES); }

} // namespace

int32_t GestorAnimCanionEstatico::AnimCanionDeTipo(int32_t t) {
    // The ids are looked up on the first call and kept for the rest of the run.
    static const int32_t canonazo = FindIdAnimacion("CANONAZO"), metrallazo = FindIdAnimacion("METRALLAZO");
    if (t == PESADO || t == LIGERO || t == ANTIAEREO) return canonazo;
    if (t == METRALLETA || t == ANTIAEREO_SUBMARINO) return metrallazo;
    return -1;
}

int32_t GestorAnimCanionEstatico::AnimArtilleroDeTipo(int32_t t) {
    static const int32_t canonero = FindIdAnimacion("CANONERO_DISPARANDO_CANION"),
                         antiSub = FindIdAnimacion("ANTI_SUB_DISPARAR");
    // The machine gun falls through to -1: it has a gun animation but none for the gunner.
    if (t == PESADO || t == LIGERO || t == ANTIAEREO) return canonero;
    if (t == ANTIAEREO_SUBMARINO) return antiSub;
    return -1;
}

// Clears the state of the shot, the burst and the explosion. The values read from the
// configuration, the gun, the turn controller and cargado are left alone, so the manager can fire
// again without a new Init.
void GestorAnimCanionEstatico::Reset() {
    estadoDisparo = 0, controlGirando = 0;
    framesArtillero = framesCanion = frameMovCanion = framesArtillero2 = 0;
    desincronizado = 0;
    ticksVuelo = contador = 0;
    // 1 means no shell is in the air, so a manager that has not fired reports no pending impact.
    impactoHecho = 1;
    std::memset(puntoImpacto, 0, sizeof puntoImpacto);
    poligonoImpacto = nullptr;
    angulo = 0;
    std::memset(desplazamiento, 0, sizeof desplazamiento);
    tipo = 0, animCanion = animArtillero = -1;
    intervaloBalas = 0, arco = barrido = 0, contadorBalas = 0;
    std::memset(vectorInicio, 0, sizeof vectorInicio);
    explotando = 0, ticksExplosion = framesExplosion = 0;
}

int GestorAnimCanionEstatico::Init(const NodoMsb* n) {
    // The gun and the controller are set through their own setters, so they are kept aside while
    // the assignment below wipes the whole data part, and put back afterwards.
    Bicho* const b = canion;
    ControlGiro* const c = control;
    static_cast<DatosAnimCanionEstatico&>(*this) = DatosAnimCanionEstatico{};
    canion = b, control = c;
    Reset();
    if (n) {
        numBrazosExplosion = n->GetIntTag("NUM_BRAZOS_EXPLOSION_BALA_TNK", 0);
        explRadioIni = n->GetFloatTag("EXPL_RADIOINI", 0.0f);
        explRadioFin = n->GetFloatTag("EXPL_RADIOFIN", 0.0f);
        explAltura = n->GetFloatTag("EXPL_ALTURA", 0.0f);
        explVelExp = n->GetFloatTag("EXPL_VELEXP", 0.0f);
        explDuracion = n->GetIntTag("EXPL_DURACION", 0);
        explVelBala = n->GetFloatTag("EXPL_VEL_BALA", 0.0f);
        hacerExplosion = n->GetBoolTag("HACER_EXPLOSION", false) ? 1 : 0;
        elevarPosicion = n->GetBoolTag("ELEVAR_POS_ORD", true) ? 1 : 0;
        longArcoRafaga = n->GetFloatTag("RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO", 0.0f);
        // Degrees per tick become binary units, about 11930464.7 to the degree, so 1.5 degrees
        // gives 17895697. The step through int64_t makes a negative speed wrap round instead of
        // being an undefined conversion to unsigned.
        velGiroRafaga =
            uint32_t(int64_t(double(n->GetFloatTag("RAFAGA_AMETRALLADORA_VEL_GIRO", 0.0f)) * (4294967296.0 / 360.0)));
        ticksEntreBalas = n->GetIntTag("RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS", 0);
        cambiarAni = n->GetBoolTag("CAMBIAR_ANI", false) ? 1 : 0;
        n->GetCadenaTag("ANI_EXPLOTANDO", aniExplotando, 100, "");
        char texto[101] = {};
        n->GetCadenaTag("SEC_EXPLOTANDO", texto, 100, "");
        secExplotando = texto[0] ? FindIdAnimacion(texto) : -1;
        frameInicio = n->GetIntTag("FRAME_INICIO", 0);
    }
    // Also reached with a null node: the manager then works with its default values.
    cargado = 1;
    PrecargaSonido(ClaveAnimVehiculo("EXB2"));
    return 0;
}

int GestorAnimCanionEstatico::SetBicho(Bicho* b) {
    if (!b || !b->animador) return 0;
    canion = b;
    // elevarPosicion comes from Init, so a gun attached before Init is handled with the default,
    // which raises it. The drawn position goes up; pos, which the shots are measured from, stays
    // as it was.
    if (elevarPosicion) {
        const float p[3] = {b->pos[0], b->pos[1], b->pos[2] + kElevacionModelo};
        b->SetPosGrafico(p);
    }
    std::memset(desplazamiento, 0, sizeof desplazamiento);
    return 0;
}

bool GestorAnimCanionEstatico::IsListo() const {
    // A missing turn controller counts as one that has stopped.
    return estadoDisparo == 0 && !explotando && (!control || control->GetModo() == ControlGiro::PARADO);
}

bool GestorAnimCanionEstatico::IsImpactoHecho() const {
    // The two anti-aircraft kinds answer true even while their shot is still running; the other
    // three read the flag, which CargaCanion clears and VueloProyectil sets. A kind outside the
    // five gives false.
    if (tipo >= PESADO && tipo <= METRALLETA) return impactoHecho != 0;
    return tipo == ANTIAEREO || tipo == ANTIAEREO_SUBMARINO;
}

Bicho* GestorAnimCanionEstatico::Artillero() const {
    // The gunner is whoever the compartment reports as its driver. Null covers a gun without a
    // compartment as well as an empty seat.
    const OcupanteHabitaculo* o = canion && canion->habitaculo ? canion->habitaculo->GetConductor() : nullptr;
    return o ? o->bicho : nullptr;
}

void GestorAnimCanionEstatico::Dispara(const float* p, PoligonoSuelo* pol, int32_t tipoDisparo) {
    if (!cargado || !canion || !p) return;
    tipo = tipoDisparo;
    animCanion = AnimCanionDeTipo(tipo), animArtillero = AnimArtilleroDeTipo(tipo);
    canion->SetAnimacion(animCanion, -1.0f, 1.0f);
    framesCanion = canion->GetFramesAnimacion(animCanion);
    if (Bicho* a = Artillero()) {
        framesArtillero = a->GetFramesAnimacion(animArtillero);
        a->SetAnimacion(animArtillero, -1.0f, 1.0f);
        // -1 marks the frame as not found yet. For a shell fired by an animated gunner it becomes
        // the frame of the MOV_CANION mark, at which CargaCanion lets the shell go.
        frameMovCanion = -1;
        if (!IsTipoRafaga(tipo) && tipo >= PESADO && tipo <= ANTIAEREO && a->animador)
            frameMovCanion = a->animador->GetFrameMarca(animArtillero, "MOV_CANION");
        // With no mark, as with both burst kinds, the shot cannot wait for the gunner:
        // desincronizado makes CargaCanion fire on the next Update, and EmpiezaRafaga tests the
        // gun's animation at frame 1.
        if (frameMovCanion < 0) frameMovCanion = 1, desincronizado = 1;
    } else {
        // Without a gunner the counts are cut to 1, so the first countdown step uses them up and
        // no state waits for an animation that nobody is playing.
        framesArtillero = framesCanion = frameMovCanion = framesArtillero2 = 1;
        desincronizado = 1;
    }
    estadoDisparo = 1;
    const float dx = p[0] - canion->pos[0], dy = p[1] - canion->pos[1];
    const float dh = std::sqrt(dx * dx + dy * dy);
    float q[3] = {p[0], p[1], p[2]};
    // Half a unit back along the ground line to the gun. With the gun at the origin and a target
    // at (30, 40), dh is 50 and the point becomes (29.7, 39.6). A target straight above or below
    // the gun has dh 0 and is left where it is, which avoids a division by zero.
    if (dh > 0) q[0] -= kRetrocesoImpacto * dx / dh, q[1] -= kRetrocesoImpacto * dy / dh;
    const Sector* sector = pol ? pol->GetSector() : nullptr;
    // The half step may cross a polygon edge, so the polygon is looked up again, starting from the
    // target's own, and the height below is taken from the one found.
    poligonoImpacto = sector ? sector->FindPoligonoDesde(p, q, pol) : nullptr;
    // Without ground at the impact point the shot is called off, and Update will not advance it.
    if (!poligonoImpacto) {
        estadoDisparo = 0;
        return;
    }
    q[2] = AlturaCE(poligonoImpacto, q[0], q[1]);
    std::memcpy(puntoImpacto, q, sizeof puntoImpacto);
}

void GestorAnimCanionEstatico::Stop() {
    // Counters are left as they stand, since CargaCanion or EmpiezaRafaga sets them anew for the
    // next shot. A running explosion is not touched.
    if (canion) canion->ResetAnimacion();
    estadoDisparo = 0;
}

void GestorAnimCanionEstatico::Update() {
    if (!cargado || !canion) return;
    controlGirando = control && control->GetModo() == ControlGiro::A_OBJETIVO ? 1 : 0;
    angulo = canion->angulo;
    const bool rafaga = IsTipoRafaga(tipo);
    // One state step per tick: the else below keeps a shot that has just left state 1 from also
    // starting its flight or sweep in the same Update.
    if (estadoDisparo == 1) {
        if (rafaga)
            EmpiezaRafaga();
        else
            CargaCanion();
    } else if (estadoDisparo == 2) {
        if (rafaga)
            Rafaga();
        else
            VueloProyectil();
    }
    // Independent of estadoDisparo, so destruction proceeds even in the middle of a shot.
    if (explotando) UpdateExplosion();
    UpdateArtilleros();
}

void GestorAnimCanionEstatico::CargaCanion() {
    Bicho* a = Artillero();
    // The gunner has left or his animation has run out before the firing frame was seen. The shot
    // goes on without a flash and with a flight of 0 ticks, so the next VueloProyectil lands it.
    if ((framesArtillero < 2 || !a) && !desincronizado) {
        estadoDisparo = 2, contador = 0, impactoHecho = 0, ticksVuelo = 0;
        return;
    }
    BajaCE(framesArtillero);
    // A synchronised shot waits here, tick after tick, until the gunner's animation passes the
    // test at frameMovCanion. A desynchronised one goes straight through.
    if (!desincronizado && !(a && a->TestAnimacionUnica(animArtillero, frameMovCanion))) return;
    estadoDisparo = 2, contador = 0;
    Fogonazos();
    impactoHecho = 0;
    const float dx = puntoImpacto[0] - canion->pos[0], dy = puntoImpacto[1] - canion->pos[1],
                dz = puntoImpacto[2] - canion->pos[2];
    // Straight-line distance, height included. Adding 0.5 before truncating rounds the flight to
    // the nearest tick: 100 units at 8 per tick is 12.5 and becomes 13.
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz);
    // A shell without speed lands at once.
    ticksVuelo = explVelBala > 0 ? TruncaCE(d / double(explVelBala) + 0.5) : 0;
}

void GestorAnimCanionEstatico::Fogonazos() {
    // Stays null for the burst kinds, which therefore get no flash from here.
    const FogonazoCE* f = nullptr;
    int32_t n = 0;
    if (tipo == PESADO || tipo == LIGERO) f = kFogonazosCanion, n = 1;
    if (tipo == ANTIAEREO) f = kFogonazosAntiaereo, n = 3;
    Escenario* esc = g_Mundo && canion->escenario >= 0 && canion->escenario < g_Mundo->GetNumEscenarios()
                         ? g_Mundo->GetEscenario(canion->escenario)
                         : nullptr;
    if (!f || !esc || !esc->escena) return;
    // The table points are in the gun's own frame, so they are turned by its heading before its
    // position is added. Height needs no turning.
    const double h = double(angulo) * kBinARadCE;
    const double c = std::cos(h), s = std::sin(h);
    for (int32_t i = 0; i < n; i++) {
        const Vec3 p{canion->pos[0] + float(f[i].x * c - f[i].y * s), canion->pos[1] + float(f[i].x * s + f[i].y * c),
                     canion->pos[2] + f[i].z};
        auto* e = new (std::nothrow) EfectoNombradoMundo();
        if (!e) return;
        const uint32_t extra = uint32_t(int64_t(double(f[i].grados) * (4294967296.0 / 360.0)));
        // A non-zero result from either call means failure. The effect is then still owned here
        // and is deleted, and the remaining flashes are dropped; after success the world owns it.
        if (e->Init(esc->escena.get(), p, angulo, extra) || g_Mundo->AddEfecto(e)) {
            delete e;
            return;
        }
    }
}

void GestorAnimCanionEstatico::EmpiezaRafaga() {
    // The burst waits for its frame in the gun's own animation. A kind without a gun animation
    // would start at once.
    if (animCanion >= 0 && !(canion->animador && canion->TestAnimacionUnica(animCanion, frameMovCanion))) return;
    estadoDisparo = 2, contador = 0;
    const double dx = double(puntoImpacto[0]) - canion->pos[0], dy = double(puntoImpacto[1]) - canion->pos[1],
                 dz = double(puntoImpacto[2]) - canion->pos[2];
    // The arc is the angle that a stretch of longArcoRafaga covers at the target's distance: a
    // length of 100 seen from 50 gives 2 * atan(1), a quarter turn. The same length seen from
    // farther away gives a narrower sweep.
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A target at the gun itself gets no bullets: no arc to sweep.
    const double a = d > 0 ? 2.0 * std::atan(double(longArcoRafaga) / (2.0 * d)) : 0.0;
    // The angle is below pi, so it fits in 31 bits and the signed reading further down stays
    // positive. A non-finite angle becomes an empty arc.
    arco = std::isfinite(a) ? uint32_t(int64_t(a * kRadABinCE)) : 0u;
    barrido = 0;
    // Starts far above the usual interval so that the first bullet does not have to wait.
    contadorBalas = kContadorBalasInicial;
    // The vector to the target is turned by half the arc, and LanzaBala turns it back by barrido.
    // A 90 degree arc starts 45 degrees to one side, points at the target halfway and ends 45
    // degrees to the other side.
    const double m = -double(int32_t(arco)) * 0.5 * kBinARadCE;
    const double c = std::cos(-m), s = std::sin(-m);
    vectorInicio[0] = float(dx * c - dy * s);
    vectorInicio[1] = float(dx * s + dy * c);
    vectorInicio[2] = float(dz);
    // The wait shrinks as the target gets farther: with 5 ticks configured it is 5 at distance
    // 266, 10 at 133 and 2 at 532, where 2.5 is truncated.
    intervaloBalas = d > 0 ? TruncaCE(double(ticksEntreBalas) * (266.0 / d)) : 0;
}

void GestorAnimCanionEstatico::VueloProyectil() {
    // The gunner's countdown goes on during the flight; antes is its value before this tick.
    const int32_t antes = BajaCE(framesArtillero);
    // contador counts ticks since firing: with ticksVuelo 3, the calls at 0, 1 and 2 wait and the
    // one at 3 lands. impactoHecho makes the landing happen once.
    if (contador >= ticksVuelo && !impactoHecho) {
        impactoHecho = 1;
        // If the gunner has finished too, the shot ends on this tick; otherwise it stays in state
        // 2 and the branch below ends it later.
        if (antes <= 1) estadoDisparo = 0;
        // An anti-aircraft shell finishes its flight without a blast, noise or sound at the target
        // point.
        if (tipo != ANTIAEREO) {
            // This switch governs the visible effect and the vehicle test. The explosion, the
            // noise and the sound below happen without it.
            if (hacerExplosion && g_Mundo) {
                g_Mundo->AddEfectoExplosion(puntoImpacto, poligonoImpacto, kTipoExplosionCE);
                (void)TestPuntoEnVehiculo(puntoImpacto, poligonoImpacto);
            }
            if (g_Mundo) g_Mundo->AddExplosion(puntoImpacto, poligonoImpacto, kTipoExplosionCE, canion);
            AddRuido(ClaveAnimVehiculo("PING"), puntoImpacto, poligonoImpacto, canion);
            const int32_t esc = EscenarioDePoligono(poligonoImpacto);
            PlaySonidoEnPos(ClaveAnimVehiculo("EXB2"), Vec3{puntoImpacto[0], puntoImpacto[1], puntoImpacto[2]},
                            g_Mundo && esc >= 0 && esc < g_Mundo->GetNumEscenarios() ? esc : -1, nullptr, 0.75f);
        }
    } else if (impactoHecho && (desincronizado || antes <= 1)) {
        // The shot ends with the gunner's animation, but never before its shell has landed.
        estadoDisparo = 0;
    }
    SubeCE(contador);
}

void GestorAnimCanionEstatico::Rafaga() {
    if (framesCanion > 0) framesCanion--;
    // A sweep without speed would never end: it is over at once.
    const bool barriendo = barrido < arco && velGiroRafaga != 0;
    if (barriendo && tipo == METRALLETA) {
        // The test is strict and the counter restarts at 0, so an interval of 5 needs six waiting
        // ticks to reach 6 and fires on the seventh.
        if (contadorBalas > intervaloBalas)
            LanzaBala();
        else
            SubeCE(contadorBalas);
        // Compares what is left of the arc instead of adding first, so the unsigned sum cannot
        // wrap past the end. An arc of 10 at speed 4 goes 4, 8, 10.
        barrido = arco - barrido > velGiroRafaga ? barrido + velGiroRafaga : arco;
    }
    // The submarine anti-aircraft gun does not sweep, so its burst lasts as long as the gun's
    // animation. The machine gun needs both the end of the sweep and the end of the animation.
    const bool acabado = !(barrido < arco && velGiroRafaga != 0) || tipo == ANTIAEREO_SUBMARINO;
    if (acabado && framesCanion == 0) {
        estadoDisparo = 0;
        static const int32_t quieto = FindIdAnimacion("QUIETO");
        canion->SetAnimacion(quieto, -1.0f, 1.0f);
    }
}

void GestorAnimCanionEstatico::LanzaBala() {
    // The minus sign undoes the half-arc lead that EmpiezaRafaga put into vectorInicio, a bit more
    // on each tick as barrido grows.
    const double m = -double(barrido) * kBinARadCE;
    const double c = std::cos(m), s = std::sin(m);
    float p[3] = {canion->pos[0] + float(vectorInicio[0] * c - vectorInicio[1] * s),
                  canion->pos[1] + float(vectorInicio[0] * s + vectorInicio[1] * c), canion->pos[2] + vectorInicio[2]};
    // The search covers the gun's own sector; a point of the sweep with no polygon there gets no
    // bullet.
    const Sector* sector = canion->poligono ? canion->poligono->GetSector() : nullptr;
    PoligonoSuelo* pol = sector ? sector->FindPoligono(p[0], p[1]) : nullptr;
    if (!pol) return;
    p[2] = AlturaCE(pol, p[0], p[1]);
    // Skips ground too far above or below the target: with the target at height 0, a floor at 14
    // is hit and one at 15 is not. The negated form also rejects NaN.
    if (!(std::fabs(p[2] - puntoImpacto[2]) < kDifAlturaBala)) return;
    BalaExplosiva* b = nullptr;
    switch (canion->bando) {
        case BANDO_ALIADO: b = new (std::nothrow) BalaExplosivaTipo0(); break;
        case BANDO_ALEMAN: b = new (std::nothrow) BalaExplosivaTipo1(); break;
        case BANDO_NEUTRAL: b = new (std::nothrow) BalaExplosivaTipo2(); break;
        // A gun of another side fires nothing.
        default: return;
    }
    if (!b) return;
    // The bullet belongs to the world once AddProyectil returns 0. On a failure before that it is
    // deleted here, so Dispara runs on an accepted bullet.
    if (b->Init(canion, p, pol, 6, 0, 0, 1, 0, 0) != 0 || !g_Mundo || g_Mundo->AddProyectil(b) != 0) {
        delete b;
        return;
    }
    b->Dispara(1);
    // Reset on success alone. A bullet that was skipped leaves the counter high, so Rafaga tries
    // again on the next tick, a little farther along the arc.
    contadorBalas = 0;
}

void GestorAnimCanionEstatico::UpdateExplosion() {
    // n is the tick before the increment. With frameInicio 3 and an animation of 10 frames, ticks
    // 0 to 2 wait, tick 3 starts the animation, ticks 4 to 12 count it down to 1, and tick 13 ends
    // the explosion.
    const int32_t n = ticksExplosion;
    SubeCE(ticksExplosion);
    if (n == frameInicio) {
        framesExplosion = 0;
        // Without a change of animation the frame count stays 0 and the explosion ends on the
        // following tick.
        if (cambiarAni) {
            canion->SetConjuntoAnimaciones(aniExplotando);
            canion->SetAnimacion(secExplotando, -1.0f, 1.0f);
            framesExplosion = canion->GetFramesAnimacion(secExplotando);
        }
        return;
    }
    if (n < frameInicio) return;
    if (framesExplosion > 1) {
        framesExplosion--;
        return;
    }
    framesExplosion = 0;
    explotando = 0;
    if (canion->animador) canion->animador->SetLucesPreferente(true);
}

void GestorAnimCanionEstatico::UpdateArtilleros() {
    Habitaculo* h = canion->habitaculo;
    if (!h || !h->cargado) return;
    for (const auto& o : h->ocupantes) {
        Bicho* b = o ? o->bicho : nullptr;
        // Passed over: empty entries, the gun itself, occupants without a place and those with
        // marcaB set.
        if (!b || b == canion || !o->plaza || o->marcaB) continue;
        float p[3];
        uint32_t a = b->angulo;
        PoligonoSuelo* pol = nullptr;
        PosicionArtillero(o->plaza, p, &a, &pol);
        std::memcpy(b->pos, p, sizeof p);
        // Position is forced on each tick, but the heading is left alone while the occupant's
        // motor answers Test196 with true.
        if (!(b->motor && b->motor->Test196(ArgsMotor{}))) b->angulo = a;
        b->poligono = pol, b->flagsEstado |= kMovidoCE;
    }
}

void GestorAnimCanionEstatico::PosicionArtillero(const PlazaHabitaculo* plaza, float out[3], uint32_t* ang,
                                                 PoligonoSuelo** pol) const {
    // Cleared before any return, so a caller does not read an old polygon. The position, by
    // contrast, is left unwritten when the gun or the place is null.
    if (pol) *pol = nullptr;
    if (!canion || !plaza) return;
    const bool fuera = plaza->marca != 0;
    const float* local = fuera ? plaza->posFuera : plaza->posDentro;
    // Turns the place's offset by the gun's heading: at a quarter turn, an offset of (10, 0) lands
    // at (0, 10) from the gun.
    const double h = double(canion->angulo) * kBinARadCE;
    const double c = std::cos(h), s = std::sin(h);
    out[0] = canion->pos[0] + float(local[0] * c - local[1] * s);
    out[1] = canion->pos[1] + float(local[0] * s + local[1] * c);
    // On the floor under the point when the emplacement stands on one.
    const PoligonoSuelo* base = canion->poligono;
    out[2] = (base ? base->GetAlturaEn(out[0], out[1]) : canion->pos[2]) + local[2];
    // The inside angle is used for both positions, at the gun and on the seat.
    if (ang) *ang = canion->angulo + plaza->anguloDentro;
    const Sector* sector = base ? base->GetSector() : nullptr;
    if (fuera && pol && sector) *pol = sector->FindPoligonoDesde(canion->pos, out, canion->poligono);
}

void GestorAnimCanionEstatico::PonArtillero(OcupanteHabitaculo* o) {
    if (!canion || !o || !o->plaza || !o->bicho) return;
    Bicho* b = o->bicho;
    b->SetVisible(true);
    // An occupant already attached to something keeps that attachment.
    if (b->animador && !b->animador->GetEnganche()) b->animador->SetEnganche(canion);
    // Must be set before PosicionArtillero is called, since the mark is what selects the outside
    // offset and the polygon search.
    o->plaza->marca = 1;
    float p[3];
    uint32_t a = 0;
    PoligonoSuelo* pol = nullptr;
    PosicionArtillero(o->plaza, p, &a, &pol);
    std::memcpy(b->pos, p, sizeof p);
    b->angulo = a, b->poligono = pol, b->flagsEstado |= kMovidoCE;
    // Undone by RestoreFlags in QuitaArtillero, so the two calls belong together.
    if (b->interaccion) b->interaccion->SuspendFlags(0);
    b->SetVistaActiva(true);
    b->SetOidoActivo(true);
}

void GestorAnimCanionEstatico::QuitaArtillero(Bicho* b, int32_t numPlaza, bool mantieneSentidos) {
    Habitaculo* h = canion ? canion->habitaculo : nullptr;
    // numPlaza comes from the caller and indexes the place list, so it is checked against both
    // ends.
    if (!b || !h || numPlaza < 0 || size_t(numPlaza) >= h->plazas.size()) return;
    PlazaHabitaculo& plaza = h->plazas[size_t(numPlaza)];
    if (b->animador) b->animador->RemoveEnganche();
    // Cleared before PosicionArtillero, which then returns the seat inside. The occupant is left
    // without a polygon there.
    plaza.marca = 0;
    // Back inside, he stays visible if the place is one whose occupant is drawn.
    b->SetVisible(plaza.pintada != 0);
    if (!mantieneSentidos) {
        b->SetVistaActiva(false);
        b->SetOidoActivo(false);
    }
    if (b->motor) b->motor->Stop();
    float p[3];
    uint32_t a = 0;
    PosicionArtillero(&plaza, p, &a, nullptr);
    std::memcpy(b->pos, p, sizeof p);
    b->angulo = a, b->poligono = nullptr, b->flagsEstado |= kMovidoCE;
    if (b->interaccion) b->interaccion->RestoreFlags();
}

void GestorAnimCanionEstatico::Explota() {
    // A second call during the explosion changes nothing, so the blast is not repeated.
    if (explotando || !canion) return;
    explotando = 1, ticksExplosion = 0, framesExplosion = 0;
    // The model is drawn one unit below pos, which also replaces the raised position that SetBicho
    // may have given it.
    const float fija[3] = {canion->pos[0], canion->pos[1], canion->pos[2] - 1.0f};
    canion->SetPosGrafico(fija);
    // The blast is centred at half the height of the collision volume, or at pos when there is
    // none.
    float p[3] = {canion->pos[0], canion->pos[1], canion->pos[2]};
    if (canion->volumen) p[2] += canion->volumen->GetAltura() * 0.5f;
    if (g_Mundo) g_Mundo->AddEfectoExplosion(p, canion->poligono, kTipoExplosionCE);
    (void)TestPuntoEnVehiculo(p, canion->poligono);
    PlaySonidoEnPos(ClaveAnimVehiculo("EXB2"), Vec3{canion->pos[0], canion->pos[1], canion->pos[2]}, canion->escenario,
                    canion->GetNombreToken(), 0.75f);
}

// --- Saved form ---

bool GestorAnimCanionEstatico::CamposBloque1(int grabar, uint8_t* d) {
    // One list of fields serves both writing and reading, so a change of order or width here
    // changes the saved layout in both directions. With the zero filler the fields add up to the
    // 84 bytes of kBloque1.
    CamposBloque c(grabar, d, kBloque1);
    c.I(estadoDisparo), c.B(controlGirando), c.Cero(3), c.I(contador), c.I(framesArtillero), c.I(framesCanion);
    c.I(frameMovCanion), c.I(framesArtillero2), c.B(desincronizado), c.Cero(3);
    c.I(numBrazosExplosion), c.F(explRadioIni), c.F(explRadioFin), c.F(explAltura), c.F(explVelExp);
    c.I(explDuracion), c.F(explVelBala), c.I(ticksVuelo);
    c.B(impactoHecho), c.B(hacerExplosion), c.B(elevarPosicion), c.Cero(1);
    c.F(puntoImpacto, 3), c.U(angulo);
    return c.Completo();
}

bool GestorAnimCanionEstatico::CamposBloque2(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, kBloque2);
    // Ends on a lone byte without filler, which is why the block measures 65 bytes: sixteen 4-byte
    // values and explotando.
    c.F(desplazamiento, 3), c.I(animArtillero), c.I(animCanion), c.I(tipo);
    c.F(longArcoRafaga), c.U(velGiroRafaga), c.I(ticksEntreBalas), c.I(intervaloBalas);
    c.U(arco), c.U(barrido), c.I(contadorBalas), c.F(vectorInicio, 3), c.B(explotando);
    return c.Completo();
}

bool GestorAnimCanionEstatico::CamposBloque3(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, kBloque3);
    // 100 bytes of name, 3 of flag and filler and four 4-byte values make up the 119.
    c.Nombre(aniExplotando, 100);
    c.B(cambiarAni), c.Cero(2), c.I(frameInicio), c.I(ticksExplosion), c.I(secExplotando), c.I(framesExplosion);
    return c.Completo();
}

int GestorAnimCanionEstatico::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // The turn controller is not in the stream, so loading keeps the one already attached
        // while the rest goes back to defaults.
        ControlGiro* const c = control;
        static_cast<DatosAnimCanionEstatico&>(*this) = DatosAnimCanionEstatico{};
        control = c;
    }
    s->SerializaUint8(grabar, cargado);
    if (s->HayError() || cargado > 1) return cargado = 0, 1;
    // An unloaded manager is saved as this single byte.
    if (!cargado) return 0;
    // On a failed load the references just read are dropped too, so no half-restored gun or
    // polygon is used later.
    auto falla = [&] {
        cargado = 0;
        if (!grabar) canion = nullptr, poligonoImpacto = nullptr;
        return 1;
    };
    // The same four bytes open and close the record. When writing, the buffer keeps its own
    // contents and the comparison passes; when reading, it shows a stream that has lost step.
    auto etiqueta = [&] {
        char t[4];
        std::memcpy(t, kEtiquetaCE, 4);
        s->Serializa(grabar, t, 4);
        return !s->HayError() && std::memcmp(t, kEtiquetaCE, 4) == 0;
    };
    if (!etiqueta() || SerializaRefBicho(grabar, canion, s)) return falla();
    uint8_t b1[kBloque1] = {}, b2[kBloque2] = {}, b3[kBloque3] = {};
    // The blocks are filled before the first of them is written, so a field list that does not fit
    // stops the save here.
    if (grabar && (!CamposBloque1(1, b1) || !CamposBloque2(1, b2) || !CamposBloque3(1, b3))) return falla();
    s->Serializa(grabar, b1, kBloque1);
    if (s->HayError() || SerializaRefSectorImpl(grabar, poligonoImpacto, s)) return falla();
    s->Serializa(grabar, b2, kBloque2);
    s->Serializa(grabar, b3, kBloque3);
    if (s->HayError() || !etiqueta()) return falla();
    if (!grabar) {
        // Fields are unpacked after the closing tag has matched, so a cut stream does not spill
        // partial values into the manager.
        CamposBloque1(0, b1), CamposBloque2(0, b2), CamposBloque3(0, b3);
        // Loaded values select states and index tables, so they are held to their ranges before
        // Update can use them.
        const bool valido = estadoDisparo >= 0 && estadoDisparo <= 2 && tipo >= PESADO && tipo <= ANTIAEREO_SUBMARINO &&
                            IdAnimacionValido(animCanion) && IdAnimacionValido(animArtillero) &&
                            IdAnimacionValido(secExplotando) && controlGirando <= 1 && desincronizado <= 1 &&
                            impactoHecho <= 1 && hacerExplosion <= 1 && elevarPosicion <= 1 && explotando <= 1 &&
                            cambiarAni <= 1 && framesExplosion >= 0 && ticksExplosion >= 0;
        if (!valido) {
            s->MarcaError("gun emplacement animation manager out of range");
            return falla();
        }
    }
    return 0;
}
