// The boat animation managers: rocking, the barge's tilt, shot kicks, the patrol boat's turret and
// bursts, passengers and sinking.
#include "Juego/Vehiculos/GestorAnimBarco.h"

#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/UtilesAnimVehiculo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr double kPiAB = 3.14159265358979323846;
// A full turn of a binary angle is 2^32, so half a turn, 2^31, maps to pi. 0x40000000 gives pi/2.
constexpr double kBinARadAB = kPiAB / 2147483648.0;
constexpr uint32_t kMovidoAB = 0x4000;
constexpr int32_t kTipoExplosionBarco = 7;
// Four characters with no terminator, so it must be copied and compared by length, as Serializa
// does with memcpy and memcmp.
constexpr char kEtiquetaBarco[4] = {'G', 'E', 'S', 'T'};
// Bullets leave only where the floor lies this close to the target's height.
constexpr float kDifAlturaBala = 15.0f;
// The splashes of a sinking patrol boat, in its own axes.
constexpr float kSalpicadurasAB[5][2] = {
    {-109.899f, -26.298f}, {28.513f, 30.174f}, {120.972f, 12.18f}, {-3.876f, -15.502f}, {65.331f, -44.015f}};

// Degrees to a binary angle, wrapped; 0 for a value that is not finite.
uint32_t BinarioDeGradosAB(double g) {
    if (!std::isfinite(g)) return 0;
    // fmod first brings the value within one turn so that it fits the integer. The step through
    // int64_t matters for negative angles: converting a negative double straight to uint32_t is
    // undefined, while narrowing an int64_t wraps.
    return uint32_t(int64_t(std::fmod(g, 360.0) * kGradABinAV));
}

uint32_t BinarioDeRadianesAB(double r) {
    if (!std::isfinite(r)) return 0;
    return uint32_t(int64_t(std::fmod(r, 2 * kPiAB) * kRadABinAV));
}

// e^(ln(1/(1-p))/t); 1 (a flat curve) for a share not below 1 or a span that is not positive.
float BaseAB(float p, int32_t t) {
    // A base of 1 makes 1 - base^-t equal 0 for every t, so that stage of the kick stays level
    // instead of dividing by zero or taking the log of infinity. The negated test also catches a
    // NaN share.
    if (t <= 0 || !(p < 1.0f)) return 1.0f;
    // Solves 1 - base^-t = p. For p = 0.9 and t = 10 the base is about 1.259, and 1 - 1.259^-10 is
    // 0.9 again.
    return float(std::exp(std::log(1.0 / (1.0 - double(p))) / double(t)));
}

// Turns the vector counterclockwise by a radians. Callers pass plus the heading to go from boat
// axes to world axes and minus the heading to go back.
void GiraAB(double x, double y, double a, double& ox, double& oy) {
    const double c = std::cos(a), s = std::sin(a);
    ox = x * c - y * s, oy = x * s + y * c;
}

} // namespace

int32_t GestorAnimBarco::AnimDisparo() {
    // The static local runs the name lookup on the first call and keeps the id. Init makes that
    // first call early, so a burst doesn't have to search by name.
    static const int32_t anim = FindIdAnimacion("PATRULLERA_DISPARANDO");
    return anim;
}

void GestorAnimBarco::Reset() {
    const int32_t m = modo, paso = pasoExplosion;
    // Assigns just the base part, so barcaza, which lives in the derived class, survives. The boat
    // and turret pointers are in the base and become null, so SetBicho and SetTorreta have to be
    // called after Init or a load.
    static_cast<DatosAnimBarco&>(*this) = DatosAnimBarco{};
    modo = m, pasoExplosion = paso;
}

int GestorAnimBarco::Init(const NodoMsb* n) {
    Reset();
    (void)AnimDisparo();
    if (n) {
        char texto[101] = {};
        n->GetCadenaTag("TIPO", texto, 50, "DESCONOCIDO");
        n->GetCadenaTag("MODO", texto, 50, "DESCONOCIDO");
        // Any other text, the default included, matches neither test and leaves modo as it was.
        // Reset keeps modo, so on a new manager that means free motion.
        if (!std::strcmp(texto, "RAILES")) modo = MODO_RAILES;
        if (!std::strcmp(texto, "LIBRE")) modo = MODO_LIBRE;
        cambiarAni = n->GetBoolTag("CAMBIAR_ANI", false) ? 1 : 0;
        n->GetCadenaTag("ANI_EXPLOTANDO", aniExplotando, 100, "");
        n->GetCadenaTag("SEC_EXPLOTANDO", texto, 50, "");
        // -1 stands for no sequence; the range check after a load accepts it beside the valid
        // animation ids.
        secExplotando = texto[0] ? FindIdAnimacion(texto) : -1;
        frameInicio = n->GetIntTag("FRAME_INICIO", 0);
        auto f = [n](const char* k) { return n->GetFloatTag(k, 0.0f); };
        maxAnguloLong = f("MAX_ANGULO_LONGITUDINAL"), maxAnguloTrans = f("MAX_ANGULO_TRANSVERSAL");
        aceleracionLong = f("ACELERACION_LONGITUDINAL"), aceleracionTrans = f("ACELERACION_TRANSVERSAL");
        factorLong = f("FACTOR_LONGITUDINAL"), factorTrans = f("FACTOR_TRANSVERSAL");
        anchuraIzq = f("VEHICULO_ANCHURA_IZ"), anchuraDer = f("VEHICULO_ANCHURA_DER");
        larguraDetras = f("VEHICULO_LARGURA_DETRAS"), larguraDelante = f("VEHICULO_LARGURA_DELANTE");
        anguloLongDefecto = f("ANGULO_LONGITUDINAL_DEFECTO"), anguloTransDefecto = f("ANGULO_TRANSVERSAL_DEFECTO");
        // These are marks on one running counter, not the length of each stage. With 10, 30 and 60
        // the rise ends at 10, the fall at 30 and the swing at 60.
        tEtapa[0] = n->GetIntTag("T_ETAPA0_DISPARO", 0), tEtapa[1] = n->GetIntTag("T_ETAPA1_DISPARO", 0);
        tEtapa[2] = n->GetIntTag("T_ETAPA2_DISPARO", 0);
        maxAngDisparo[0] = f("MAX_ANG_LONG_DISPARO"), maxAngDisparo[1] = f("MAX_ANG_TRAN_DISPARO");
        tantoMax[0] = f("TANTO_X_UNO_MAX_LONG"), tantoMax[1] = f("TANTO_X_UNO_MAX_TRAN");
        ampIni[0] = f("T_ETAPA2_AMP_INI_LONG"), ampIni[1] = f("T_ETAPA2_AMP_INI_TRAN");
        ampFin[0] = f("T_ETAPA2_AMP_FIN_LONG"), ampFin[1] = f("T_ETAPA2_AMP_FIN_TRAN");
        t2Ang = f("T_2_ANG");
        hacerExplosion = n->GetBoolTag("HACER_EXPLOSION", false) ? 1 : 0;
        longArcoRafaga = f("RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO");
        velGiroRafaga = BinarioDeGradosAB(f("RAFAGA_AMETRALLADORA_VEL_GIRO"));
        ticksEntreBalas = n->GetIntTag("RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS", 0);
        alturaAgua = n->GetIntTag("ALTURA_AGUA", 0);
        alturaMaxBamboleo[0] = f("ALTURA_MAXIMA_BAMBOLEO_ALFA"),
        alturaMaxBamboleo[1] = f("ALTURA_MAXIMA_BAMBOLEO_BETA");
        alturaMaxBamboleo[2] = f("ALTURA_MAXIMA_PLATAFORMA");
        longBamboleo[0] = f("LONG_MAMBOLEO_ALFA"), longBamboleo[1] = f("LONG_MAMBOLEO_BETA");
        // Rocking speeds are degrees of phase per tick. A value of 3 completes one cycle in 120
        // ticks.
        velBamboleo[0] = BinarioDeGradosAB(f("VEL_MAMBOLEO_ALFA"));
        velBamboleo[1] = BinarioDeGradosAB(f("VEL_MAMBOLEO_BETA"));
        velBamboleo[2] = BinarioDeGradosAB(f("VEL_MAMBOLEO_VERTICAL"));
    }
    // Set even when there is no node. Update needs it before it runs the sinking, and Serializa
    // writes the rest of the state just when it is 1.
    cargado = 1;
    PrecargaSonido(ClaveAnimVehiculo("EXB2"));
    return 0;
}

void GestorAnimBarco::SetBicho(Bicho* b) {
    // A boat without an animator is refused and the one attached before stays in place.
    if (!b || !b->animador) return;
    barco = b;
    if (barcaza) return;
    static const char* const kTorreta[1] = {"torreta"};
    float p[1][3] = {};
    // posTorreta keeps its old value unless the node lookup returns 0.
    if (b->animador->GetPosicionNodos(1, kTorreta, p) == 0) std::memcpy(posTorreta, p[0], sizeof posTorreta);
}

// Sets the starting point that CapturaMovimiento measures from. On rails, velocity is position
// minus ultimaPos, so without this call the first tick would see a jump from the origin. The model
// scale that Inclinacion and LlevaPasajeros use is also taken here.
void GestorAnimBarco::CapturaPosicion() {
    if (!barco) return;
    std::memcpy(ultimaPos, barco->pos, sizeof ultimaPos);
    ultimoAngulo = barco->angulo;
    escalaModelo = barco->GetEscalaModelo();
}

bool GestorAnimBarco::IsEnReposo() const {
    // Rocking that is running out (mode 2) already counts as rest; just mode 1 blocks it. The
    // turret matters for the patrol boat alone, and a missing turret counts as stopped.
    return !hundiendose && !rampaCabeceo && !rampaBalanceo && etapaRafaga == 0 && modoBamboleo != 1 && !retrocediendo &&
           (barcaza || !torreta || torreta->GetModo() == ControlGiro::PARADO);
}

void GestorAnimBarco::Reinicia() {
    // The phases are left alone, so rocking picks up where it stopped. After AcabaBamboleo that is
    // just past a zero of the sine, which keeps the restart close to level.
    modoBamboleo = 1;
    subiendo[0] = subiendo[1] = 1;
}

void GestorAnimBarco::ParaBamboleo() {
    modoBamboleo = 2;
    // Read as signed, a phase between 0 and 180 degrees is positive and one between 180 and 360
    // negative. The flag records which zero of the sine comes next, so AcabaBamboleo can let each
    // axis swing on to level rather than snap there. A phase of exactly 0 gets flag 0 and ends on
    // its first step.
    for (int k = 0; k < 3; k++) acabaNegativa[k] = int32_t(fase[k]) > 0 ? 1 : 0, acabada[k] = 0;
}

void GestorAnimBarco::Retroceso(const float p[3]) {
    if (!barco || !p) return;
    const double dx = double(barco->pos[0]) - p[0], dy = double(barco->pos[1]) - p[1],
                 dz = double(barco->pos[2]) - p[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Full strength up to 100 units, then a straight fall to nothing at 300. A shot 200 units away
    // kicks at 0.5.
    const double c = d <= 100.0 ? 1.0 : (d <= 300.0 ? 1.0 - (d - 100.0) * 0.005 : 0.0);
    // Bearing from the shot to the boat, relative to the heading. A shot from dead ahead gives 180
    // degrees, so all of the kick goes into positive pitch and none into roll.
    const double b = std::atan2(dy, dx) - double(barco->angulo) * kBinARadAB;
    dirRetroceso[0] = float(-c * std::cos(b)), dirRetroceso[1] = float(c * std::sin(b));
    cabeceoRetroceso = balanceoRetroceso = 0.0f;
    // A new shot restarts the curve from tick 0 and replaces a kick still under way; the two don't
    // add up. Beyond 300 units the curve still runs its full length, at zero strength.
    retrocediendo = 1, contadorRetroceso = 0;
    // The order is roll before pitch, the reverse of tantoMax and dirRetroceso. CurvaRetroceso
    // undoes it by picking bases 1 and 3 for pitch, so both places must change together.
    bases[0] = BaseAB(tantoMax[1], tEtapa[0]), bases[1] = BaseAB(tantoMax[0], tEtapa[0]);
    bases[2] = BaseAB(tantoMax[1], tEtapa[1] - tEtapa[0]), bases[3] = BaseAB(tantoMax[0], tEtapa[1] - tEtapa[0]);
}

float GestorAnimBarco::CurvaRetroceso(int e, int32_t t) const {
    const float subida = e == 0 ? bases[1] : bases[0], bajada = e == 0 ? bases[3] : bases[2];
    double v = 0.0;
    if (t < tEtapa[0]) {
        // Climbs fast, then levels off, reaching the share tantoMax of the maximum at tEtapa[0].
        // With a maximum of 10 degrees, a share of 0.9 and a mark of 10, tick 5 gives about 6.8
        // and the climb ends at 9.
        v = (1 - std::pow(double(subida), -double(t))) * maxAngDisparo[e];
    } else if (t < tEtapa[1]) {
        // The same curve run backwards. At tEtapa[0] it starts from the share where the rise
        // ended, so the stages join without a step, and at tEtapa[1] it reaches 0.
        v = (1 - std::pow(double(bajada), -double(tEtapa[1] - t))) * maxAngDisparo[e];
    } else if (t < tEtapa[2]) {
        const double k = double(t - tEtapa[1]);
        // A swing about level whose amplitude goes in a straight line from ampIni to ampFin. t2Ang
        // is in radians per tick, and the minus sign carries the motion through level to the other
        // side. The divisor can't be zero, because this branch needs tEtapa[1] <= t < tEtapa[2].
        v = -std::sin(k * double(t2Ang)) *
            (double(ampIni[e]) + k * double(ampFin[e] - ampIni[e]) / double(tEtapa[2] - tEtapa[1]));
    }
    return float(v * dirRetroceso[e]);
}

void GestorAnimBarco::PasoRetroceso() {
    const int32_t t = contadorRetroceso;
    cabeceoRetroceso = CurvaRetroceso(0, t), balanceoRetroceso = CurvaRetroceso(1, t);
    // Zeroing both angles before the height is worked out makes alturaRetroceso end at 0 too, so
    // no lift is left behind after the kick.
    if (t >= tEtapa[2]) cabeceoRetroceso = balanceoRetroceso = 0.0f, retrocediendo = 0;
    const double p = double(cabeceoRetroceso) * kPiAB / 180.0, r = double(balanceoRetroceso) * kPiAB / 180.0;
    // Adds up how far each tilted edge moves vertically, taking the rear or front length by the
    // sign of the pitch and the left or right width by that of the roll. A pitch of 5 degrees with
    // 100 units to the rear adds about 8.7. SalidaModelo adds the sum to the model's height.
    alturaRetroceso = float(std::tan(std::fabs(p)) * (p >= 0 ? larguraDetras : larguraDelante) +
                            std::tan(std::fabs(r)) * (r >= 0 ? anchuraIzq : anchuraDer));
    // The counter moves by 2 during the rise and by 1 afterwards, so a first mark of 10 is passed
    // in 5 ticks. The guard keeps it from overflowing.
    if (contadorRetroceso < INT_MAX - 2) contadorRetroceso += t < tEtapa[0] ? 2 : 1;
}

void GestorAnimBarco::CapturaMovimiento() {
    if (!barco) return;
    // Has to come before the rails branch, which overwrites ultimaPos with the present position.
    movido = std::memcmp(ultimaPos, barco->pos, sizeof ultimaPos) != 0 ? 1 : 0;
    Motor* m = barco->motor;
    if (modo == MODO_LIBRE) {
        // Cleared first, so a boat without an engine reads as standing still. The vertical speed
        // stays 0 in this mode even with an engine.
        vel[0] = vel[1] = vel[2] = rapidez = rapidezFijada = 0.0f;
        velGiro = 0;
        if (m) {
            if (const float* v = m->GetVectorVelocidad()) vel[0] = v[0], vel[1] = v[1];
            rapidez = m->GetVelocidad(), rapidezFijada = m->GetVelocidadMax();
            m->GetAnguloA(&velGiro);
        }
    } else if (modo == MODO_RAILES) {
        // On rails the motion is taken from the change in position since the last tick, so speeds
        // are in units per tick and the fixed speed equals the measured one.
        for (int k = 0; k < 3; k++) vel[k] = barco->pos[k] - ultimaPos[k];
        rapidez = rapidezFijada = std::sqrt(vel[0] * vel[0] + vel[1] * vel[1] + vel[2] * vel[2]);
        // Unsigned subtraction wraps, so a turn from 350 to 10 degrees gives 20, not -340.
        velGiro = barco->angulo - ultimoAngulo;
        std::memcpy(ultimaPos, barco->pos, sizeof ultimaPos);
        ultimoAngulo = barco->angulo;
    }
}

void GestorAnimBarco::Inclinacion() {
    // Turning by minus the heading brings world vectors into the boat's axes: fx is forward and fy
    // is left. They are stored the other way round, left first.
    const double h = -double(barco ? barco->angulo : ultimoAngulo) * kBinARadAB;
    double fx = 0, fy = 0;
    GiraAB(vel[0], vel[1], h, fx, fy);
    velLocal[0] = float(fy), velLocal[1] = float(fx);
    // Acceleration is the change in velocity since the last tick, so velAnterior may be updated
    // only after this.
    GiraAB(double(vel[0]) - velAnterior[0], double(vel[1]) - velAnterior[1], h, fx, fy);
    acelLocal[0] = float(fy), acelLocal[1] = float(fx);
    velAnterior[0] = vel[0], velAnterior[1] = vel[1];
    // Forward acceleration drives the pitch, and leftward acceleration, negated, drives the roll.
    // Each axis keeps its own ramp flag, step and target from tick to tick, and all of them are
    // saved in Bloque1.
    RampaAV(LimitaAV(factorLong * acelLocal[1], maxAnguloLong), aceleracionLong, cabeceoAcel, rampaCabeceo, pasoCabeceo,
            objetivoCabeceo);
    RampaAV(LimitaAV(-(factorTrans * acelLocal[0]), maxAnguloTrans), aceleracionTrans, balanceoAcel, rampaBalanceo,
            pasoBalanceo, objetivoBalanceo);
    cabeceoPendiente = balanceoPendiente = 0.0f;
    // LlevaPasajeros and SalidaModelo both read this for the barge, so Update runs Inclinacion
    // before them.
    correccionAltura = -escalaModelo;
}

void GestorAnimBarco::Bamboleo() {
    if (modoBamboleo == 0) {
        // Pitch and roll are the angle of a lever: a height of 5 over a length of 100 peaks at
        // atan(0.05), about 2.9 degrees. They are in radians, while the third value, the heave, is
        // a plain height.
        bamboleo[0] = bamboleo[1] = bamboleo[2] = 0.0f;
        return;
    }
    // A lever of no length gives no rocking.
    for (int k = 0; k < 2; k++)
        bamboleo[k] = longBamboleo[k] != 0.0f
                          ? float(std::atan2(
                                std::sin(double(fase[k]) * kBinARadAB) * alturaMaxBamboleo[k] / longBamboleo[k], 1.0))
                          : 0.0f;
    bamboleo[2] = float(std::sin(double(fase[2]) * kBinARadAB) * alturaMaxBamboleo[2]);
}

void GestorAnimBarco::LlevaPasajeros() {
    Habitaculo* h = barco ? barco->habitaculo : nullptr;
    if (!h || !h->cargado) return;
    // Acceleration tilt and default tilt are in degrees, the rocking in radians, hence the mixed
    // conversion. The kick of a shot isn't passed on to the passengers.
    const double a = double(cabeceoAcel + anguloLongDefecto) * kPiAB / 180.0 + bamboleo[0];
    const double r = double(balanceoAcel + anguloTransDefecto) * kPiAB / 180.0 + bamboleo[1];
    for (const auto& o : h->ocupantes) {
        Bicho* b = o ? o->bicho : nullptr;
        if (!b || b == barco || !o->plaza) continue;
        float p[3];
        uint32_t ang = 0;
        if (barcaza) {
            const float* l = o->plaza->posDentro;
            // The seat is raised by the model scale before the deck is tilted and lowered by the
            // same amount in p[2], so the tilt turns about a point that far below the boat's
            // origin.
            const double x = l[0], y = l[1], z = double(l[2]) + escalaModelo;
            const double ca = std::cos(a), sa = std::sin(a);
            // Pitch first: a positive angle lifts what is forward. A seat 100 units ahead rises by
            // about 10 at 0.1 radians.
            const double x1 = x * ca - z * sa, z1 = x * sa + z * ca;
            // About the pitched long axis (cos a, 0, sin a) by -r.
            const double ux = ca, uz = sa, cr = std::cos(-r), sr = std::sin(-r);
            // Rodrigues' rotation about a unit axis: the dot product, then the cross product, then
            // the three terms summed. The axis has no y part, so y2 needs no axis term.
            const double punto = ux * x1 + uz * z1;
            const double cx = -uz * y, cy = uz * x1 - ux * z1, cz = ux * y;
            const double x2 = x1 * cr + cx * sr + ux * punto * (1 - cr);
            const double y2 = y * cr + cy * sr;
            const double z2 = z1 * cr + cz * sr + uz * punto * (1 - cr);
            double wx = 0, wy = 0;
            GiraAB(x2, y2, double(barco->angulo) * kBinARadAB, wx, wy);
            p[0] = barco->pos[0] + float(wx), p[1] = barco->pos[1] + float(wy);
            p[2] = barco->pos[2] + float(z2) + correccionAltura - escalaModelo;
            ang = o->plaza->anguloDentro + barco->angulo;
            b->SetArticulacion19(float(a), float(r));
            b->SetArticulacion9(float(double(cabeceoAcel + anguloLongDefecto) * kPiAB / 180.0));
        } else {
            // The patrol boat's passengers follow its position, polygon and heading; none of the
            // tilt or rocking reaches them.
            GetPuntoMundo(o->plaza->posDentro, &o->plaza->anguloDentro, barco->pos, barco->poligono, &barco->angulo, p,
                          &ang);
        }
        // Within one scenario the place is written directly and the moved flag is raised by hand.
        // A passenger still in another scenario has to be teleported, with the floor polygon
        // searched for from the boat's own.
        if (b->escenario == barco->escenario) {
            std::memcpy(b->pos, p, sizeof p);
            b->angulo = ang, b->flagsEstado |= kMovidoAB;
        } else {
            const Sector* s = barco->poligono ? barco->poligono->GetSector() : nullptr;
            PoligonoSuelo* pol = s ? s->FindPoligonoDesde(barco->pos, p, barco->poligono) : nullptr;
            b->Teleporta(p, ang, barco->escenario, pol, 1);
            // Must follow the teleport, so that the passenger ends up without a polygon whatever
            // the call set.
            b->poligono = nullptr;
        }
    }
}

void GestorAnimBarco::SalidaModelo() {
    if (!barco) return;
    // Sent every tick, so the new alturaAgua that SecuenciaHundimiento sets reaches the model on
    // the next Update.
    barco->SetModoModelo(alturaAgua);
    double cabeceo = 0, balanceo = 0, altura = 0;
    if (barcaza) {
        // The rocking is kept in radians; the binder takes degrees.
        cabeceo = double(bamboleo[0]) * 180.0 / kPiAB + cabeceoRetroceso + cabeceoAcel + anguloLongDefecto;
        balanceo = double(bamboleo[1]) * 180.0 / kPiAB - balanceoAcel + balanceoRetroceso + anguloTransDefecto;
        altura = double(bamboleo[2]) + alturaRetroceso + correccionAltura;
    } else {
        // Update works out the rocking beforehand just for the barge, whose passengers need it;
        // the patrol boat gets it here.
        Bamboleo();
        cabeceo = double(bamboleo[0]) * 180.0 / kPiAB + cabeceoRetroceso + anguloLongDefecto;
        balanceo = double(bamboleo[1]) * 180.0 / kPiAB + balanceoRetroceso + anguloTransDefecto;
        altura = double(alturaRetroceso) + bamboleo[2];
    }
    barco->SetArticulacion4(BinarioGrados(float(cabeceo)), BinarioGrados(float(balanceo)));
    barco->SetArticulacion5(float(altura));
}

void GestorAnimBarco::Rafaga(const float p[3], PoligonoSuelo* pol) {
    if (barcaza || !barco || !p) return;
    const int32_t a = AnimDisparo();
    barco->SetAnimacion(a, -1.0f, 1.0f);
    // The burst lasts at least this many ticks: PasoRafaga counts them down and waits for them
    // even when the sweep ends sooner.
    framesDisparo = barco->GetFramesAnimacion(a);
    // Just records the request; the next Update aims and the one after it starts firing. A second
    // call during a burst starts it again with the new target.
    etapaRafaga = 1;
    std::memcpy(objetivoRafaga, p, sizeof objetivoRafaga);
    poligonoRafaga = pol;
}

namespace {

// The gun's place: the owner plus its weapon data's offset turned by the heading as the gun sits.
void PuntoCanionAB(const Bicho* b, float out[3]) {
    // Without type data or an offset, the gun sits at the boat's own position.
    const float* g = b->datosTipo ? b->datosTipo->posicion : nullptr;
    const double h = double(b->angulo) * kBinARadAB;
    out[0] = b->pos[0] + (g ? float(std::cos(h) * g[0]) : 0.0f);
    out[1] = b->pos[1] + (g ? float(std::sin(h) * g[1]) : 0.0f);
    out[2] = b->pos[2] + (g ? g[2] : 0.0f);
}

} // namespace

void GestorAnimBarco::PreparaRafaga() {
    etapaRafaga = 2;
    float canion[3];
    PuntoCanionAB(barco, canion);
    const double dx = double(objetivoRafaga[0]) - canion[0], dy = double(objetivoRafaga[1]) - canion[1],
                 dz = double(objetivoRafaga[2]) - canion[2];
    const double g = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Starting the counter at 1000 lets the first bullet leave at once for any interval below
    // that.
    barrido = 0, contadorRafaga = 1000, difAltura = float(dz);
    // A target on the gun itself gives no sweep and so no bullets.
    if (!(g > 1e-3) || !std::isfinite(g)) {
        // With a total of 0 PasoRafaga finds the sweep already done and just waits for the
        // animation to finish.
        barridoTotal = 0, intervaloBalas = 0, dirInicio[0] = dirInicio[1] = 0.0f;
        return;
    }
    // The angle under which a line of length longArcoRafaga is seen from the gun. A length of 100
    // at distance 200 gives 2 * atan(0.25), about 28 degrees.
    const double total = 2 * std::atan(double(longArcoRafaga) / (2 * g));
    barridoTotal = BinarioDeRadianesAB(total);
    double ix = 0, iy = 0;
    // The sweep starts half its angle to one side and PasoRafaga turns it back the other way, so
    // it crosses the target at the middle. The vector keeps its length, so the impact points lie
    // on an arc around the gun.
    GiraAB(dx, dy, double(int32_t(barridoTotal)) * kBinARadAB / 2, ix, iy);
    dirInicio[0] = float(ix), dirInicio[1] = float(iy);
    // The interval shrinks with distance: with 4 ticks it is 4 at 266 units and 2 at 532. The
    // clamp is needed because a tiny distance can push the result past the int range, where the
    // conversion is undefined.
    const double intervalo = double(ticksEntreBalas) * 266.0 / g;
    intervaloBalas = intervalo >= double(INT_MAX)   ? INT_MAX
                     : intervalo <= double(INT_MIN) ? INT_MIN
                                                    : int32_t(intervalo);
}

void GestorAnimBarco::PasoRafaga() {
    const int32_t antes = framesDisparo;
    if (framesDisparo > 0) framesDisparo--;
    // The burst ends when the sweep is complete and the animation has run out, whichever comes
    // last. antes holds the count before this tick's decrement, so 1 means the last frame has just
    // passed.
    if (!barco->datosTipo || barrido >= barridoTotal) {
        if (antes <= 1) etapaRafaga = 0;
        return;
    }
    if (intervaloBalas < contadorRafaga) {
        float canion[3];
        PuntoCanionAB(barco, canion);
        double ax = 0, ay = 0;
        GiraAB(dirInicio[0], dirInicio[1], -double(barrido) * kBinARadAB, ax, ay);
        float punto[3] = {canion[0] + float(ax), canion[1] + float(ay), canion[2]};
        const Sector* s = barco->poligono ? barco->poligono->GetSector() : nullptr;
        PoligonoSuelo* pol = s ? s->FindPoligono(punto[0], punto[1]) : nullptr;
        // With no floor under the point, or floor too far from the target's height, no bullet
        // leaves and the counter isn't reset, so the next tick tries again further along the arc.
        if (pol) {
            punto[2] = pol->GetAlturaEn(punto[0], punto[1]);
            if (std::fabs(punto[2] - objetivoRafaga[2]) < kDifAlturaBala) {
                BalaExplosiva* bala = nullptr;
                switch (barco->bando) {
                    case 0: bala = new (std::nothrow) BalaExplosivaTipo0; break;
                    case 1: bala = new (std::nothrow) BalaExplosivaTipo1; break;
                    case 2: bala = new (std::nothrow) BalaExplosivaTipo2; break;
                    default: break;
                }
                // The world takes the bullet when AddProyectil returns 0, and only then does the
                // wait start again. On failure it is deleted here; a side other than 0 to 2 leaves
                // a null pointer, which delete accepts.
                if (bala && bala->Init(barco, punto, pol, 0, 0, 0, 0, 0, 0) == 0 && g_Mundo &&
                    g_Mundo->AddProyectil(bala) == 0)
                    contadorRafaga = 0;
                else
                    delete bala;
            }
        }
    } else if (contadorRafaga < INT_MAX) {
        // The test is strict and the count restarts at 0, so an interval of 4 puts 6 ticks between
        // bullets: five to count up to 5, and one to fire.
        contadorRafaga++;
    }
    // The sweep moves on each tick whether or not a bullet left. At 2 degrees a tick, a sweep of
    // 30 takes 15 ticks.
    barrido += velGiroRafaga;
}

void GestorAnimBarco::AvanzaBamboleo() {
    // A phase runs over the whole 32-bit range, so overflow is simply the start of the next cycle.
    for (int k = 0; k < 3; k++) fase[k] += subiendo[k] ? velBamboleo[k] : -velBamboleo[k];
}

void GestorAnimBarco::AcabaBamboleo() {
    bool todas = true;
    for (int k = 0; k < 3; k++) {
        // An axis that is done holds its phase while the others go on. The mode changes to still
        // once all three are level, and from then on Bamboleo gives zeros.
        if (!acabada[k]) {
            fase[k] += subiendo[k] ? velBamboleo[k] : -velBamboleo[k];
            // Past 180 degrees for a phase that started in the first half, past 360 otherwise.
            if (acabaNegativa[k] ? int32_t(fase[k]) < 0 : int32_t(fase[k]) >= 0) acabada[k] = 1;
        }
        todas = todas && acabada[k];
    }
    if (todas) modoBamboleo = 0;
}

void GestorAnimBarco::Hunde() {
    // Further calls while sinking do nothing, so the sequence can't be started twice over.
    if (hundiendose || !barco) return;
    const float fija[3] = {barco->pos[0], barco->pos[1], barco->pos[2] - 1.0f};
    // Moves the drawn position 1 unit down; barco->pos isn't changed.
    barco->SetPosGrafico(fija);
    if (barco->motor) barco->motor->Desactivar();
    hundiendose = 1, pasoExplosion = 0;
}

void GestorAnimBarco::Destruccion() {
    if (pasoExplosion == 0) {
        // The explosion waits until the engine that Hunde switched off has left its running state.
        // A boat with no engine explodes on the first tick.
        if (barco->motor && barco->motor->GetEstado() == Motor::ESTADO_EN_CURSO) return;
        // Moving on to step 1 makes the explosion and its sound happen once; later ticks go to
        // SecuenciaHundimiento.
        pasoExplosion = 1;
        float p[3] = {barco->pos[0], barco->pos[1], barco->pos[2]};
        if (barco->volumen) p[2] += barco->volumen->GetAltura() * 0.5f;
        if (g_Mundo) g_Mundo->AddEfectoExplosion(p, barco->poligono, kTipoExplosionBarco);
        PlaySonidoEnPos(ClaveAnimVehiculo("EXB2"), Vec3{barco->pos[0], barco->pos[1], barco->pos[2]}, barco->escenario,
                        barco->GetNombreToken(), 0.75f);
        return;
    }
    SecuenciaHundimiento();
}

void GestorAnimBarco::Salpicaduras() {
    if (!g_Mundo || barco->escenario < 0 || barco->escenario >= g_Mundo->GetNumEscenarios()) return;
    Escenario* esc = g_Mundo->GetEscenario(barco->escenario);
    if (!esc || !esc->escena) return;
    const uint32_t cero = 0;
    for (const auto& s : kSalpicadurasAB) {
        const float local[3] = {s[0], s[1], 0.0f};
        float p[3];
        uint32_t a = 0;
        GetPuntoMundo(local, &cero, barco->pos, barco->poligono, &barco->angulo, p, &a);
        auto* e = new (std::nothrow) GEEfectoSueloNombrado();
        // Short-circuiting keeps an effect that failed to be created from reaching the world. If
        // either call fails the effect is still owned here and is deleted.
        if (e && (e->Crea(esc->escena.get(), Vec3{p[0], p[1], p[2]}, "JumpSplash", 30.0f, 5) != 0 ||
                  g_Mundo->AddEfecto(e) != 0))
            delete e;
    }
}

void GestorAnimBarco::SecuenciaHundimiento() {
    const int32_t n = contadorHundimiento;
    // The counter runs up to frameInicio, starts the animation there and stops one past it. With
    // 30, ticks 0 to 29 wait, tick 30 starts the animation and later ones count its frames down.
    // Without cambiarAni there are no frames to count, so the sinking ends on the tick after the
    // mark.
    if (n > frameInicio) {
        if (framesExplosion > 0) framesExplosion--;
        if (framesExplosion <= 0) {
            // Clearing the flag stops Update from calling Destruccion again. The patrol boat is
            // hidden at this point, while the barge stays in view.
            framesExplosion = 0, hundiendose = 0;
            if (!barcaza) barco->SetVisible(false);
        }
        return;
    }
    if (n == frameInicio && cambiarAni) {
        barco->SetConjuntoAnimaciones(aniExplotando);
        barco->SetAnimacion(secExplotando, -1.0f, 1.0f);
        framesExplosion = barco->GetFramesAnimacion(secExplotando);
        if (!barcaza) {
            Salpicaduras();
            alturaAgua = -10;
        }
    }
    contadorHundimiento = n + 1;
}

void GestorAnimBarco::Update() {
    if (!barco) return;
    if (barcaza) CapturaMovimiento();
    // The order matters: tilt and rocking are worked out first, then the passengers are seated
    // with them, and then the model gets its joints. Bursts, phase steps and sinking come
    // afterwards, so their changes show on the next tick.
    if (modo == MODO_RAILES || modo == MODO_LIBRE) {
        if (barcaza) Inclinacion(), Bamboleo();
        if (retrocediendo) PasoRetroceso();
        if (!barcaza) barco->SetArticulacion37(float(double(torreta ? torreta->GetAngulo() : 0u) * kBinARadAB));
        LlevaPasajeros();
        SalidaModelo();
    }
    if (etapaRafaga == 1)
        PreparaRafaga();
    else if (etapaRafaga == 2)
        PasoRafaga();
    if (modoBamboleo == 1) AvanzaBamboleo();
    if (modoBamboleo == 2) AcabaBamboleo();
    if (cargado && hundiendose) Destruccion();
    movido = 0;
}

// --- Saved form ---

bool GestorAnimBarco::Bloque1(int grabar, uint8_t* d) {
    // One list of fields serves both saving and loading, with grabar choosing the direction. Its
    // order and the zero padding after single bytes fix the layout, so moving or adding a field
    // changes the saved format and the 220-byte size.
    CamposBloque c(grabar, d, kBloque1);
    c.I(etapaRafaga), c.I(modoBamboleo), c.I(modo), c.I(pasoExplosion);
    c.B(retrocediendo), c.B(hundiendose), c.Cero(2), c.I(palabraLibre);
    c.F(anguloLongDefecto), c.F(anguloTransDefecto), c.F(maxAnguloLong), c.F(maxAnguloTrans);
    c.F(aceleracionLong), c.F(aceleracionTrans), c.F(factorLong), c.F(factorTrans);
    c.B(rampaCabeceo), c.B(rampaBalanceo), c.Cero(2), c.F(pasoCabeceo), c.F(pasoBalanceo);
    c.F(objetivoCabeceo), c.F(objetivoBalanceo), c.F(cabeceoAcel), c.F(balanceoAcel);
    c.F(cabeceoPendiente), c.F(balanceoPendiente), c.F(correccionAltura), c.F(escalaModelo);
    c.F(anchuraIzq), c.F(anchuraDer), c.F(larguraDetras), c.F(larguraDelante);
    c.I(contadorRetroceso);
    for (int32_t& t : tEtapa) c.I(t);
    c.F(dirRetroceso, 2), c.F(maxAngDisparo, 2);
    c.F(cabeceoRetroceso), c.F(balanceoRetroceso), c.F(alturaRetroceso);
    c.F(ampIni[0]), c.F(ampIni[1]), c.F(ampFin[0]), c.F(ampFin[1]);
    c.F(bases, 4), c.F(tantoMax, 2), c.F(t2Ang), c.B(hacerExplosion), c.Cero(3), c.F(objetivoRafaga, 3);
    return c.Completo();
}

bool GestorAnimBarco::Bloque2(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, kBloque2);
    c.F(posTorreta, 3), c.F(ultimaPos, 3), c.U(ultimoAngulo), c.F(vel, 3), c.F(rapidez), c.F(rapidezFijada);
    c.U(velGiro), c.B(movido), c.Cero(3), c.F(velAnterior, 2), c.F(velLocal, 2), c.F(acelLocal, 2);
    return c.Completo();
}

bool GestorAnimBarco::Bloque3(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, kBloque3);
    c.Nombre(aniExplotando, 100);
    c.B(cambiarAni), c.Cero(3), c.I(frameInicio), c.I(contadorHundimiento), c.I(secExplotando), c.I(framesExplosion);
    return c.Completo();
}

bool GestorAnimBarco::Bloque4(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, kBloque4);
    c.F(longArcoRafaga), c.U(velGiroRafaga), c.I(ticksEntreBalas), c.I(intervaloBalas);
    c.U(barridoTotal), c.U(barrido), c.I(contadorRafaga), c.F(dirInicio, 2), c.F(difAltura), c.I(framesDisparo);
    return c.Completo();
}

bool GestorAnimBarco::Bloque5(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, barcaza ? kBloque5Barcaza : kBloque5);
    c.I(alturaAgua);
    // Both kinds store the same lengths, heights and speeds but in a different order. The barge
    // also keeps its present rocking, which makes up the extra 12 bytes; the patrol boat works it
    // out anew in SalidaModelo.
    if (barcaza) {
        c.F(longBamboleo, 2), c.F(alturaMaxBamboleo, 3);
        for (uint32_t& v : velBamboleo) c.U(v);
    } else {
        c.F(alturaMaxBamboleo, 3);
        for (uint32_t& v : velBamboleo) c.U(v);
        c.F(longBamboleo, 2);
    }
    c.Bytes(subiendo, 3), c.Bytes(acabaNegativa, 3), c.Bytes(acabada, 3), c.Cero(3);
    for (uint32_t& f : fase) c.U(f);
    if (barcaza) c.F(bamboleo, 3);
    return c.Completo();
}

int GestorAnimBarco::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        cargado = 0;
        // Loading starts from defaults, which also drops the boat and turret pointers. The boat
        // comes back from the stream, but the turret isn't saved and has to be attached again.
        Reset();
    }
    s->SerializaUint8(grabar, cargado);
    if (s->HayError() || cargado > 1) return cargado = 0, 1;
    // An unloaded manager is saved as this single byte, and reading it back counts as success.
    if (!cargado) return 0;
    auto falla = [&] {
        cargado = 0;
        // A failed load lets go of references read so far; a failed save leaves the live manager
        // its boat, though unloaded.
        if (!grabar) barco = nullptr, poligonoRafaga = nullptr;
        return 1;
    };
    auto etiqueta = [&] {
        char t[4];
        std::memcpy(t, kEtiquetaBarco, 4);
        s->Serializa(grabar, t, 4);
        // When saving, the comparison holds by itself. When loading, it checks the bytes read, and
        // the second tag at the end shows up a stream that has slipped out of step.
        return !s->HayError() && std::memcmp(t, kEtiquetaBarco, 4) == 0;
    };
    if (!etiqueta() || SerializaRefBicho(grabar, barco, s)) return falla();
    uint8_t b1[kBloque1] = {}, b2[kBloque2] = {}, b3[kBloque3] = {}, b4[kBloque4] = {}, b5[kBloque5Barcaza] = {};
    const int32_t n5 = barcaza ? kBloque5Barcaza : kBloque5;
    // All blocks are packed before the first is written, so one that doesn't fill its size stops
    // the save ahead of any block data.
    if (grabar && (!Bloque1(1, b1) || !Bloque2(1, b2) || !Bloque3(1, b3) || !Bloque4(1, b4) || !Bloque5(1, b5)))
        return falla();
    s->Serializa(grabar, b1, kBloque1);
    if (s->HayError() || SerializaRefSectorImpl(grabar, poligonoRafaga, s)) return falla();
    s->Serializa(grabar, b2, kBloque2);
    s->Serializa(grabar, b3, kBloque3);
    s->Serializa(grabar, b4, kBloque4);
    s->Serializa(grabar, b5, n5);
    if (s->HayError() || !etiqueta()) return falla();
    if (!grabar) {
        // Fields are unpacked once the whole stream, closing tag included, has been read without
        // error.
        Bloque1(0, b1), Bloque2(0, b2), Bloque3(0, b3), Bloque4(0, b4), Bloque5(0, b5);
        auto byte = [](uint8_t v) { return v <= 1; };
        // Stages, flags and counters index or steer the code above, so a loaded value outside its
        // range rejects the whole manager. The animation id is among them because
        // SecuenciaHundimiento hands it to the boat.
        bool valido = etapaRafaga >= 0 && etapaRafaga <= 2 && modoBamboleo >= 0 && modoBamboleo <= 2 &&
                      pasoExplosion >= 0 && pasoExplosion <= 1 && byte(retrocediendo) && byte(hundiendose) &&
                      byte(rampaCabeceo) && byte(rampaBalanceo) && byte(movido) && byte(cambiarAni) &&
                      (secExplotando == -1 || (secExplotando >= 0 && secExplotando < NUM_ANIMACIONES)) &&
                      framesExplosion >= 0 && contadorRetroceso >= 0 && contadorHundimiento >= 0;
        for (int k = 0; k < 3; k++) valido = valido && byte(subiendo[k]) && byte(acabaNegativa[k]) && byte(acabada[k]);
        // The barge has no burst.
        if (barcaza && etapaRafaga != 0) valido = false;
        if (!valido) {
            s->MarcaError("boat animation manager out of range");
            return falla();
        }
    }
    return 0;
}
