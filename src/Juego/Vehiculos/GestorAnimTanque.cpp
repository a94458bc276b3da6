// The tank animation manager: motor sample, tracks and wheels, turret, attitude, rocking, shots,
// kicks, hatch, gunner, occupants and explosion.
#include "Juego/Vehiculos/GestorAnimTanque.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Efectos/EfectoNombradoMundo.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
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
#include <string>
#include <utility>

namespace {

// Turns a tank's motion and events into model joint values, tick by tick. Update first copies
// speed, position and heading from the motor and the tank, then advances tracks or wheels, shots,
// kicks and rocking, works out the attitude on ground or water, and writes the result to the
// tank's joints. Shots and kicks share contador, angSacudida and elevacion, which the ground
// attitude adds to the body. Hatch and destruction advance at the end of Update, whatever the
// drive mode. Init has to come before BindTorreta, because the type decides which model nodes are
// looked up.
constexpr uint32_t kMovidoAT = 0x4000;
// The state word of a character manning the turret hatch, and of one back inside.
constexpr uint32_t kEstadoArtilleroFueraAT = 39, kEstadoArtilleroDentroAT = 7;
constexpr double kPiAT = 3.14159265358979323846;
constexpr double kBinARad = kPiAT / 2147483648.0;
// Used on the signed reading of an angle, so results lie between -180 and 180 degrees.
constexpr double kBinAGrados = 360.0 / 4294967296.0;
constexpr uint32_t kMediaVuelta = 0x80000000u;
constexpr int32_t kTipoExplosionBala = 6;
constexpr int32_t kTipoExplosionTanque = 7;
constexpr int32_t kEstadoArtillero = 39;
constexpr char kEtiquetaTanque[4] = {'G', 'E', 'S', 'T'};

// The position in this list is the type number that Init stores, and it also selects the row of
// kBocaAT, so the two tables must keep the same order.
const char* const kTiposAT[6] = {"TANQUE_PANZER", "TANQUE_T18",     "TANQUE_SDK",
                                 "TANQUE_97",     "TANQUE_ANFIBIO", "TANQUE_TIGER"};

// Muzzle constants (f, e, d, c, b, a) per type; type 4 has no cannon.
const float kBocaAT[6][6] = {
    {61.17816f, 51.580666f, 2.9952385f, 62.246704f, 1.4201086f, 0.37094453f},
    {61.17816f, 51.580666f, 2.9952385f, 62.246704f, 1.4201086f, 0.37094453f},
    {56.195328f, 41.520042f, -2.221238f, 70.34991f, 18.168531f, 1.2061234f},
    {25.191008f, 28.40217f, 0.1688628f, 58.924812f, 6.707452f, -0.083047286f},
    {},
    {130.38423f, 45.490532f, 0.0f, 75.53426f, -9.724836f, -0.92459303f},
};

// Mount and dismount animations, by type; -1 where the type has none.
int32_t AnimTapaAT(int32_t tipo, bool abrir) {
    const char* n = nullptr;
    switch (tipo) {
        case GestorAnimTanque::PANZER:
        case GestorAnimTanque::TIGER: n = abrir ? "MONTAR_TANKE" : "SALIR_DE_TANKE"; break;
        case GestorAnimTanque::SDK: n = abrir ? "MONTAR_TANKE_SDK" : "SALIR_DE_TANKE_SDK"; break;
        case GestorAnimTanque::T97: n = abrir ? "MONTAR_TANKE_97" : "SALIR_DE_TANKE_97"; break;
        case GestorAnimTanque::ANFIBIO: n = abrir ? "MONTAR_TANKE_ANFIBIO" : "SALIR_DE_TANKE_ANFIBIO"; break;
        default: return -1;
    }
    return FindIdAnimacion(n);
}

// Degrees to a binary angle in a float, truncated.
float GradosBinAT(double g) { return float(double(int32_t(uint32_t(int64_t(g * kGradABinAV))))); }
// Passing through int32_t keeps the result in the signed half-turn range: three quarters of a turn
// comes out as about -2^30, not 3 * 2^30. A float holds 24 significant bits, so the lowest bits of
// large angles are lost.
float RadianesBinAT(double r) { return float(double(int32_t(uint32_t(int64_t(r * kRadABinAV))))); }
// Signed reading: 0xC0000000 gives -90 degrees, not 270.
double GradosDeAT(uint32_t binario) { return double(int32_t(binario)) * kBinAGrados; }

// Plane through three points; a level plane at their mean height when they are in line.
void Plano3AT(const float* p0, const float* p1, const float* p2, float* abc) {
    // abc holds the coefficients of z = abc[0] * x + abc[1] * y + abc[2]. Three points in line at
    // heights 10, 12 and 14 give the level plane at 12.
    if (CalculaPlano3Puntos(p0, p1, p2, &abc[0], &abc[1], &abc[2])) return;
    abc[0] = abc[1] = 0.0f;
    abc[2] = (p0[2] + p1[2] + p2[2]) / 3.0f;
}

// Averages the planes of four point triples, coefficient by coefficient, so that one wheel on
// uneven ground does not set the whole attitude.
void Media4AT(const float* const (&t)[4][3], float* abc) {
    abc[0] = abc[1] = abc[2] = 0.0f;
    for (const auto& trio : t) {
        float p[3];
        Plano3AT(trio[0], trio[1], trio[2], p);
        for (int k = 0; k < 3; k++) abc[k] += p[k] / 4.0f;
    }
}

// e^(ln(1/(1-p))/t): the per-tick growth reaching the fraction p after t ticks; 1 (no growth) for
// a fraction that is not below 1 or a span that is not positive.
float FactorAT(float p, int32_t t) {
    // With p 0.9 and t 10 the factor is 10^(1/10), about 1.259, and 1 - 1/factor^10 is 0.9 again.
    // The test on p also keeps the division below away from zero.
    if (t <= 0 || p >= 1.0f) return 1.0f;
    return float(std::exp(std::log(1.0 / (1.0 - double(p))) / double(t)));
}

} // namespace

void GestorAnimTanque::Limpia() {
    // The mode, the type and the explosion sub-state outlive the wipe; the rest returns to its
    // defaults.
    const int32_t m = modo, t = tipo, sub = subEstadoExplosion;
    static_cast<DatosAnimTanque&>(*this) = DatosAnimTanque{};
    modo = m, tipo = t, subEstadoExplosion = sub;
}

int GestorAnimTanque::Init(const NodoMsb* n) {
    // Marked unloaded while the values are being replaced; the flag comes back at the end, also
    // when the node is null.
    cargado = 0;
    Limpia();
    if (n) {
        char texto[101] = {};
        n->GetCadenaTag("TIPO", texto, 50, "DESCONOCIDO");
        // A name that matches none of the six leaves the type Limpia preserved.
        for (int32_t i = 0; i < 6; i++)
            if (!std::strcmp(texto, kTiposAT[i])) tipo = i;
        // An unknown mode likewise leaves the earlier one. With neither rails nor free mode,
        // Update skips the joints, attitude and occupants.
        n->GetCadenaTag("MODO", texto, 50, "DESCONOCIDO");
        if (!std::strcmp(texto, "RAILES")) modo = MODO_RAILES;
        if (!std::strcmp(texto, "LIBRE")) modo = MODO_LIBRE;
        cambiarAni = n->GetBoolTag("CAMBIAR_ANI", false) ? 1 : 0;
        n->GetCadenaTag("ANI_EXPLOTANDO", aniExplotando, 100, "");
        n->GetCadenaTag("SEC_EXPLOTANDO", texto, 50, "");
        secExplotando = texto[0] ? FindIdAnimacion(texto) : -1;
        frameInicio = n->GetIntTag("FRAME_INICIO", 0);
        auto f = [n](const char* k, float d = 0.0f) { return n->GetFloatTag(k, d); };
        volanteAnguloVelMin = f("VOLANTE_ANGULO_A_VEL_MIN"), volanteAnguloVelMax = f("VOLANTE_ANGULO_A_VEL_MAX");
        volanteAceleracion = f("VOLANTE_ACELERACION"), velAngRefVolante = f("VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE");
        ruedasRadio = f("RUEDAS_RADIO");
        ruedasAvanceLineal = f("RUEDAS_AVANCE_FACTOR_LINEAL"), ruedasAvanceAngular = f("RUEDAS_AVANCE_FACTOR_ANGULAR");
        ruedasMaxAnguloVelMin = f("RUEDAS_MAX_ANGULO_A_VEL_MIN"),
        ruedasMaxAnguloVelMax = f("RUEDAS_MAX_ANGULO_A_VEL_MAX");
        static const char* const kTilt[2][3] = {
            {"MAX_ANGULO_LONGITUDINAL", "ACELERACION_LONGITUDINAL", "FACTOR_LONGITUDINAL"},
            {"MAX_ANGULO_TRANSVERSAL", "ACELERACION_TRANSVERSAL", "FACTOR_TRANSVERSAL"}};
        for (int e = 0; e < 2; e++)
            for (int k = 0; k < 3; k++) {
                tierra[e][k] = f(kTilt[e][k]);
                // The water value has the ground tag's name with a suffix. The temporary string
                // lives until the end of the statement, so its pointer is valid throughout the
                // call.
                agua[e][k] = f((std::string(kTilt[e][k]) + "_AGUA").c_str());
            }
        anchuraIzq = f("VEHICULO_ANCHURA_IZ"), anchuraDer = f("VEHICULO_ANCHURA_DER");
        larguraDetras = f("VEHICULO_LARGURA_DETRAS"), larguraDelante = f("VEHICULO_LARGURA_DELANTE");
        anguloLongDefecto = f("ANGULO_LONGITUDINAL_DEFECTO"), anguloTransDefecto = f("ANGULO_TRANSVERSAL_DEFECTO");
        // The three stage times are limits on one running counter, not separate lengths: the kick
        // rises up to the first, falls back up to the second and sways up to the third.
        tEtapa[0] = n->GetIntTag("T_ETAPA0_DISPARO", 0), tEtapa[1] = n->GetIntTag("T_ETAPA1_DISPARO", 0);
        tEtapa[2] = n->GetIntTag("T_ETAPA2_DISPARO", 0);
        maxAngDisparo[0] = f("MAX_ANG_LONG_DISPARO"), maxAngDisparo[1] = f("MAX_ANG_TRAN_DISPARO");
        tantoMax[0] = f("TANTO_X_UNO_MAX_LONG"), tantoMax[1] = f("TANTO_X_UNO_MAX_TRAN");
        ampIni[0] = f("T_ETAPA2_AMP_INI_LONG"), ampIni[1] = f("T_ETAPA2_AMP_INI_TRAN");
        ampFin[0] = f("T_ETAPA2_AMP_FIN_LONG"), ampFin[1] = f("T_ETAPA2_AMP_FIN_TRAN");
        t2Ang = f("T_2_ANG");
        holguraRuedasDisparo = f("HOLGURA_RUEDAS_DISPARO"), maxDifAlturaRuedas = f("MAX_DIF_ALTURA_RUEDAS");
        static const char* const kPlanos[6] = {"PLANO0_FACTOR",      "PLANO1_FACTOR",      "PLANO2_FACTOR",
                                               "PLANO0_FACTOR_AGUA", "PLANO1_FACTOR_AGUA", "PLANO2_FACTOR_AGUA"};
        for (int k = 0; k < 3; k++) planoFactor[k] = f(kPlanos[k]), planoFactorAgua[k] = f(kPlanos[k + 3]);
        tRetroceso[0] = n->GetIntTag("T_ETAPA0_RETROCESO_CANION", 0);
        tRetroceso[1] = n->GetIntTag("T_ETAPA1_RETROCESO_CANION", 0);
        maxRetroceso = f("MAX_RETROCESO"), retrocesoTanto = f("RETROCESO_TANTO_X_UNO_MAX");
        numBrazosExplosion = n->GetIntTag("NUM_BRAZOS_EXPLOSION_TNK", 0);
        explVelBala = f("EXPL_VEL_BALA");
        hacerExplosion = n->GetBoolTag("HACER_EXPLOSION", false) ? 1 : 0;
        maxTapa = f("MAXTAPA");
        anfibio = n->GetBoolTag("ANFIBIO", false) ? 1 : 0;
        // The rocking values have working defaults, unlike most of the numbers above, which fall
        // back to 0.
        longMamboleo[0] = f("LONG_MAMBOLEO_ALFA", 134.0f), longMamboleo[1] = f("LONG_MAMBOLEO_BETA", 45.0f);
        alturaMamboleo[0] = f("ALTURA_MAXIMA_MAMBOLEO_ALFA", 3.05f);
        alturaMamboleo[1] = f("ALTURA_MAXIMA_MAMBOLEO_BETA", 2.28f);
        alturaMamboleo[2] = f("ALTURA_MAXIMA_PLATAFORMA_MAMBOLEO", 2.28f);
        velMamboleo[0] = f("VEL_MAMBOLEO_ALFA", 11.05f), velMamboleo[1] = f("VEL_MAMBOLEO_BETA", 8.59f);
        velMamboleo[2] = f("VEL_MAMBOLEO_VERTICAL", 11.48f);
    }
    // The amphibious flag is dropped for other types, whatever the configuration says.
    if (tipo != ANFIBIO) anfibio = 0;
    cargado = 1;
    PrecargaSonido(ClaveAnimVehiculo("EXB2"));
    return 0;
}

int GestorAnimTanque::BindTorreta(Bicho* b) {
    // Kept even when the lookup below is skipped or fails.
    tanque = b;
    // Without a model there are no nodes to look up.
    const Representacion* r = b && b->animador ? b->animador->GetRepresentacion() : nullptr;
    if (!r || !r->GetModelo()) return 0;
    // The amphibian has no turret node to look up. For the other types a failed lookup makes the
    // whole call return 1.
    if (tipo != ANFIBIO) {
        static const char* const kTorreta[1] = {"torreta"};
        float p[1][3] = {};
        if (b->animador->GetPosicionNodos(1, kTorreta, p) != 0) return 1;
        // This is the pivot about which GetPosArtillero swings the gunner when the turret turns.
        std::memcpy(posTorreta, p[0], sizeof posTorreta);
    }
    return BuscaRuedas();
}

int GestorAnimTanque::BuscaRuedas() {
    if (tipo < PANZER || tipo > TIGER) return 1;
    if (!tanque || !tanque->animador) return 0;
    static const char* const kDer[6] = {"rueda_drh01", "rueda_drh02", "rueda_drh03",
                                        "rueda_drh04", "rueda_drh05", "rueda_drh06"};
    // The SDK model names its right-hand wheels differently and has four per side, so NumRuedas
    // must not exceed 4 for that type.
    static const char* const kDerSdk[4] = {"rueda_dch01", "rueda_dch02", "rueda_dch03", "rueda_dch04"};
    static const char* const kIzq[6] = {"rueda_izq01", "rueda_izq02", "rueda_izq03",
                                        "rueda_izq04", "rueda_izq05", "rueda_izq06"};
    const int32_t n = NumRuedas();
    // Both sides are looked up even if the first fails, and either failure gives 1.
    const int r1 = tanque->animador->GetPosicionNodos(n, tipo == SDK ? kDerSdk : kDer, posRuedasDer);
    const int r2 = tanque->animador->GetPosicionNodos(n, kIzq, posRuedasIzq);
    return r1 != 0 || r2 != 0 ? 1 : 0;
}

void GestorAnimTanque::LeeMotor() {
    // Cleared first, so a tank without a motor, or a motor that gives no velocity vector, reads as
    // standing still.
    vel[0] = vel[1] = rapidez = rapidezRumbo = 0.0f;
    velGiro = 0;
    if (!tanque) return;
    if (Motor* m = tanque->motor) {
        if (const float* v = m->GetVectorVelocidad()) vel[0] = v[0], vel[1] = v[1];
        rapidez = m->GetVelocidad();
        rapidezRumbo = m->GetVelocidadMax();
        m->GetAnguloA(&velGiro);
    }
    // Position and heading come from the tank itself. The rest of Update works on this copy.
    std::memcpy(pos, tanque->pos, sizeof pos);
    angulo = tanque->angulo;
}

void GestorAnimTanque::Update() {
    // Comes first because the steps below use these copies of speed, position and heading.
    LeeMotor();
    if (modo == MODO_RAILES || modo == MODO_LIBRE) {
        if (tipo == SDK) UpdateVolante();
        if (tipo == SDK)
            GiraRuedasSdk();
        else if (!(tipo == ANFIBIO && enAgua))
            AvanzaOrugas();
        // Reads the phases left by the previous tick; they are advanced further down, after the
        // joints of turret and gun.
        if (tipo == ANFIBIO) GetBalanceo();
        if (disparando) AvanzaDisparo();
        if (sacudiendo) AvanzaSacudida();
        if (artilleroMontado) ColocaArtillero();
        if (tanque) {
            // A missing controller counts as angle 0, straight ahead. These two joints take
            // radians, unlike the attitude joint, which takes binary angles.
            tanque->SetArticulacion37(float(double(torreta ? torreta->GetAngulo() : 0u) * kBinARad));
            tanque->SetArticulacion36(float(double(canion ? canion->GetAngulo() : 0u) * kBinARad));
            tanque->SetArticulacion38(retroceso);
        }
        // Moving on leaves the state at 1, so this and the finishing step below do not both run in
        // one tick.
        if (estadoBalanceo == 1) AvanzaBalanceo();
        if (estadoBalanceo == 2) AcabaBalanceo();
        const bool flota = tipo == ANFIBIO && enAgua;
        if (flota)
            InclinaAgua();
        else
            InclinaTierra();
        // Placed after the attitude has been worked out and before it is written to the joints.
        ColocaOcupantes();
        if (flota)
            AplicaAgua();
        else
            AplicaTierra();
    }
    // Outside the mode test, so hatch and explosion go on for a tank with no drive mode.
    if (abriendo || cerrando) AvanzaTapa();
    if (cargado && tanque && explotando) {
        // Sub-state 0 waits for the tank to come to a stop, 1 plays the destruction.
        if (subEstadoExplosion == 0)
            ExplotaEnMarcha();
        else
            AvanzaExplosion();
    }
}

bool GestorAnimTanque::IsQuieto() const {
    // Rocking that is dying down, state 2, already counts as still. The ramps used on water and
    // the hatch are not part of the test.
    return !explotando && !longTierra.activa && !transTierra.activa && !disparando && !sacudiendo &&
           estadoBalanceo != 1 && (!torreta || torreta->GetModo() == ControlGiro::PARADO) &&
           (!canion || canion->GetModo() == ControlGiro::PARADO);
}

// --- Tracks, wheels and steering wheel ---

void GestorAnimTanque::AvanzaOrugas() {
    // The speed along the heading moves both tracks, and the turn is added to one and taken from
    // the other. At 10 forward, a 2 degree turn, a linear factor of 1 and an angular one of 0.5,
    // the left track advances 9 and the right 11.
    double c = 1, s = 0;
    VectorRumbo(angulo, c, s);
    const float f = float(vel[0] * c + vel[1] * s) * ruedasAvanceLineal;
    const float g = velGiro ? float(GradosDeAT(velGiro)) * ruedasAvanceAngular : 0.0f;
    orugaIzq += f - g;
    orugaDer += f + g;
}

void GestorAnimTanque::GiraRuedasSdk() {
    const float m = velocidadModo >= 1 ? ruedasMaxAnguloVelMax : ruedasMaxAnguloVelMin;
    // volante runs from 0 to 1 with 0.5 as the centre, so this maps it to minus or plus the
    // greatest angle: with m 30, a value of 1 gives -30 and 0.25 gives 15.
    anguloRuedasSdk = (volante - 0.5f) * 2 * -m;
    // Direction of travel relative to the hull. The unsigned subtraction wraps round, and the
    // signed reading then gives -180 to 180 degrees; beyond 90 either way the tank is moving
    // backwards.
    const uint32_t viaje = uint32_t(int64_t(std::atan2(double(vel[1]), double(vel[0])) * kRadABinAV)) - angulo;
    const double d = GradosDeAT(viaje);
    const bool adelante = d >= -90.0 && d <= 90.0;
    // A wheel without radius does not spin.
    if (ruedasRadio == 0.0f) return;
    // 0 with the wheel centred, 1 at full lock.
    const double e = std::fabs(volante - 0.5) * 2;
    // On rails the turning speed adds to the distance rolled; in free mode the linear speed alone
    // counts.
    const double giro = (modo == MODO_LIBRE ? 0.0 : 0.4 * std::fabs(GradosDeAT(velGiro))) + std::fabs(rapidez);
    // Distance over radius is the turn in radians, reduced as the wheel is turned. A distance of 5
    // on a radius of 10 gives 0.5 when centred; at full lock with velocidadModo 0 it drops to 0.1.
    const double radianes = giro / ruedasRadio * (1 - e * (velocidadModo <= 0 ? 0.8 : 0.34));
    const uint32_t paso = uint32_t(int64_t(radianes * kRadABinAV));
    // Unsigned, so the spin wraps cleanly at a full turn in both directions.
    for (uint32_t& g : giroRuedasSdk) g = adelante ? g + paso : g - paso;
}

float GestorAnimTanque::GetVolanteLibre() const {
    const float a = velocidadModo >= 1 ? volanteAnguloVelMin : volanteAnguloVelMax;
    // Without a full-turn angle the wheel stays where it is.
    if (rapidez < 0.5f || a <= 0.0f) return volante;
    // Angle between the direction of travel and the hull, from which the steering position is
    // read.
    const uint32_t viaje = uint32_t(int64_t(std::atan2(double(vel[1]), double(vel[0])) * kRadABinAV)) - angulo;
    const float b = float(GradosDeAT(viaje));
    // Spreads -a to a over 0 to 1 and holds the ends. With a 30, moving straight ahead gives 0.5,
    // 15 degrees gives 0.75 and anything past 30 gives 1.
    if (b >= 0 && b <= 90) return b > a ? 1.0f : (a + b) / (2 * a);
    if (b >= -90 && b < 0) return b < -a ? 0.0f : (a + b) / (2 * a);
    // Reversing is measured from the tail: with a 30, 180 degrees is centred again, 165 gives 0.75
    // and -165 gives 0.25.
    if (b > 90) return b < 180 - a ? 1.0f : (a + 180 - b) / (2 * a);
    return b > -(180 - a) ? 0.0f : (a - 180 - b) / (2 * a);
}

void GestorAnimTanque::UpdateVolante() {
    Habitaculo* h = tanque ? tanque->habitaculo : nullptr;
    const OcupanteHabitaculo* c = h ? h->GetConductor() : nullptr;
    // The steering wheel stays as it is without a driver.
    if (!c || !c->bicho) return;
    // Sets the wheel turning towards t at a fixed step. A difference no larger than one step is
    // taken at once, unless a move is under way, which then continues to its earlier goal.
    auto hacia = [this](float t) {
        if (std::fabs(t - volante) > volanteAceleracion) {
            volantePaso = t > volante ? volanteAceleracion : -volanteAceleracion;
            volanteObjetivo = t, volanteMoviendo = 1;
        } else if (!volanteMoviendo) {
            volante = t;
        }
    };
    if (rapidezRumbo != 0.0f) {
        float t = 0.5f;
        if (modo == MODO_RAILES) {
            // Without a reference turning speed the wheel stays centred.
            if (velAngRefVolante > 0.0f) {
                const float g = float(GradosDeAT(velGiro));
                // r is the share of the reference speed in use, between -1 and 1. With a reference
                // of 4 degrees and a turn of 2, r is 0.5 and the wheel goes to 0.25 forwards or
                // 0.75 in reverse.
                const float r = LimitaAV(g, velAngRefVolante) / velAngRefVolante;
                t = rapidez < 0 ? (1 + r) / 2 : (1 - r) / 2;
            }
        } else {
            t = GetVolanteLibre();
        }
        hacia(t);
    } else if (!volanteMoviendo) {
        // A standing tank lets its wheel return to the centre, once any move in progress is over.
        hacia(0.5f);
    }
    if (volanteMoviendo) {
        volante += volantePaso;
        // Lands exactly on the goal when a step has passed it; without this the wheel would keep
        // turning.
        if ((volantePaso > 0 && volante > volanteObjetivo) || (volantePaso < 0 && volante < volanteObjetivo))
            volante = volanteObjetivo, volanteMoviendo = 0;
    }
}

// --- Attitude ---

float GestorAnimTanque::AlturaSuelo(float x, float y) const {
    // x and y are in the hull's own frame. The height is 0 when the tank has no polygon or none is
    // found at the point.
    if (!tanque || !tanque->poligono) return 0.0f;
    double c = 1, s = 0;
    VectorRumbo(angulo, c, s);
    const float px = pos[0] + float(x * c - y * s), py = pos[1] + float(x * s + y * c);
    const Sector* sector = tanque->poligono->GetSector();
    // The search goes from the tank's own position and polygon to the point, not across the whole
    // map.
    const PoligonoSuelo* p = sector ? sector->FindPoligonoDesde2D(pos[0], pos[1], px, py, tanque->poligono) : nullptr;
    return p ? p->GetAlturaEn(px, py) : 0.0f;
}

void GestorAnimTanque::MovimientoLocal() {
    // Turns velocity and its change since the last call into the hull's frame: at a quarter turn,
    // a velocity of (0, 5) reads as (5, 0), straight ahead.
    double c = 1, s = 0;
    VectorRumbo(angulo, c, s);
    velLocal[0] = float(vel[0] * c + vel[1] * s), velLocal[1] = float(-vel[0] * s + vel[1] * c);
    const float dx = vel[0] - velAnterior[0], dy = vel[1] - velAnterior[1];
    acelLocal[0] = float(dx * c + dy * s), acelLocal[1] = float(-dx * s + dy * c);
    // Must come after the differences above. It also means one call per tick: a second one would
    // read an acceleration of 0.
    velAnterior[0] = vel[0], velAnterior[1] = vel[1];
}

void GestorAnimTanque::Rampas(const float (&k)[2][3], RampaTanque& l, RampaTanque& t) {
    // Each row of k holds the limit, the ramp step and the factor. With a factor of 2, an
    // acceleration of 3 and a limit of 5, the goal is 5 and not 6. The sideways goal takes the
    // opposite sign.
    RampaAV(LimitaAV(k[0][2] * acelLocal[0], k[0][0]), k[0][1], l.valor, l.activa, l.paso, l.objetivo);
    RampaAV(LimitaAV(-(k[1][2] * acelLocal[1]), k[1][0]), k[1][1], t.valor, t.activa, t.paso, t.objetivo);
}

void GestorAnimTanque::GetPuntosSuelo(float (&izq)[6][3], float (&der)[6][3]) const {
    // The ground is sampled half a radius ahead of and behind the wheel's centre, and the two
    // heights are averaged, which softens steps: for a radius of 10 the samples lie at -5 and 5.
    const float r = ruedasRadio * 0.5f;
    for (int32_t i = 0; i < NumRuedas(); i++) {
        for (auto [rueda, punto] : {std::pair{posRuedasIzq[i], izq[i]}, std::pair{posRuedasDer[i], der[i]}}) {
            // The offsets are added without turning them, although AlturaSuelo does turn them to
            // find the height. The plane fitted through these points is therefore in the hull's
            // own axes, which gives pitch and roll directly.
            punto[0] = pos[0] + rueda[0], punto[1] = pos[1] + rueda[1];
            punto[2] = (AlturaSuelo(rueda[0] - r, rueda[1]) + AlturaSuelo(rueda[0] + r, rueda[1])) * 0.5f;
        }
    }
}

void GestorAnimTanque::InclinaTierra() {
    float izq[6][3] = {}, der[6][3] = {};
    GetPuntosSuelo(izq, der);
    AjustaSuelo(izq, der);
}

void GestorAnimTanque::AjustaSuelo(const float (&izq)[6][3], const float (&der)[6][3]) {
    // Updates the acceleration that Rampas uses further down.
    MovimientoLocal();
    const int32_t n = NumRuedas();
    // Combines four wheels, positions i and j on both sides, into one plane: each of the four
    // triples leaves out a different wheel.
    auto par = [&](int i, int j, float* abc) {
        const float* const t[4][3] = {
            {der[j], der[i], izq[j]}, {izq[j], izq[i], der[j]}, {der[j], der[i], izq[i]}, {izq[j], izq[i], der[i]}};
        Media4AT(t, abc);
    };
    float m1[3], m2[3], m3[3];
    if (tipo == SDK) {
        const float* const a[4][3] = {
            {der[2], der[1], izq[2]}, {der[2], der[1], izq[1]}, {izq[2], izq[1], der[2]}, {izq[2], izq[1], der[1]}};
        const float* const b[4][3] = {
            {izq[3], izq[1], der[3]}, {izq[3], izq[0], der[0]}, {der[3], der[0], izq[3]}, {der[3], der[0], izq[0]}};
        Media4AT(a, m1), Media4AT(b, m2);
        // The factors are weights over 2, so they have to add up to 2 for the plane to lie on flat
        // ground: at height 10 with 1 and 1 the result is 10.
        for (int k = 0; k < 3; k++) plano[k] = (planoFactor[0] * m1[k] + planoFactor[1] * m2[k]) / 2;
    } else if (tipo == TIGER) {
        // Four wheel positions taken two by two, averaged evenly without the configured factors.
        par(1, 2, m1), par(0, 3, m2);
        for (int k = 0; k < 3; k++) plano[k] = (m1[k] + m2[k]) / 2;
    } else {
        // Six positions paired from the middle outwards. The middle factor counts twice, so flat
        // ground is matched when the first, twice the second and the third add up to 4.
        par(2, 3, m1), par(1, 4, m2), par(0, 5, m3);
        for (int k = 0; k < 3; k++)
            plano[k] = (planoFactor[0] * m1[k] + 2 * planoFactor[1] * m2[k] + planoFactor[2] * m3[k]) / 4;
    }
    float ix = 0, iy = 0;
    GetInclinacionPlano(plano[0], plano[1], &ix, &iy);
    // Kept in degrees, like the ramp, default and kick angles that AplicaTierra adds to them.
    cabeceoSuelo = float(ix * 180.0 / kPiAT), balanceoSuelo = float(-(iy * 180.0 / kPiAT));
    Rampas(tierra, longTierra, transTierra);
    for (int32_t i = 0; i < n; i++) {
        for (auto [punto, altura] : {std::pair{izq[i], &alturaRuedasIzq[i]}, std::pair{der[i], &alturaRuedasDer[i]}}) {
            float h = punto[2];
            const float k = plano[0] * punto[0] + plano[1] * punto[1] + plano[2];
            // A wheel drops at most maxDifAlturaRuedas below the plane: with the plane at 20, the
            // floor at 5 and a limit of 8, it hangs at 12. Floor above the plane is followed
            // without a limit.
            if (k - h > maxDifAlturaRuedas) h = k - maxDifAlturaRuedas;
            *altura = h - pos[2];
        }
    }
    // Height of the plane under the hull's centre, relative to the tank's own position, so that
    // the body rests on the wheels and not on pos.
    alturaCuerpo = plano[0] * pos[0] + plano[1] * pos[1] + plano[2] - pos[2];
}

void GestorAnimTanque::AplicaTierra() {
    if (!tanque) return;
    tanque->SetArticulacion34(orugaIzq);
    tanque->SetArticulacion35(orugaDer);
    // Ground slope, acceleration ramp, configured rest angle and kick are added in degrees and
    // converted once.
    tanque->SetArticulacion4(
        GradosBinAT(double(cabeceoSuelo) + longTierra.valor + anguloLongDefecto + angSacudida[0]),
        GradosBinAT(double(balanceoSuelo) + transTierra.valor + anguloTransDefecto + angSacudida[1]));
    // The lift from the kick is added so that the tilted body does not sink into the ground.
    tanque->SetArticulacion5(alturaCuerpo + elevacion);
    const double tl = std::tan(double(angSacudida[0]) * kPiAT / 180.0);
    const double tt = std::tan(double(angSacudida[1]) * kPiAT / 180.0);
    // During a shot the wheels are pushed while the kick rises and falls back, not in the final
    // sway. For a shake without a shot the push applies throughout.
    const bool empuja = !disparando || contador < tEtapa[1];
    for (int32_t i = 0; i < NumRuedas(); i++) {
        float empuje[2] = {};
        const float(*ruedas[2])[3] = {posRuedasIzq, posRuedasDer};
        for (int lado = 0; lado < 2; lado++) {
            // Half of the height that the kick gives the body at this wheel.
            const float p = float((tl * ruedas[lado][i][0] - tt * ruedas[lado][i][1]) / 2);
            // A wheel follows the body once the suspension slack is used up: with p 3, a lift of 2
            // and a slack of 4, it moves by 1.
            if (p >= 0 && empuja && p + elevacion >= holguraRuedasDisparo)
                empuje[lado] = p + elevacion - holguraRuedasDisparo;
        }
        tanque->SetArticulacion42(float(i), alturaRuedasIzq[i] + empuje[0]);
        tanque->SetArticulacion43(float(i), alturaRuedasDer[i] + empuje[1]);
    }
    if (tipo == SDK) {
        // The two steering joints take opposite angles.
        tanque->SetArticulacion29(GradosBinAT(anguloRuedasSdk));
        tanque->SetArticulacion30(GradosBinAT(-anguloRuedasSdk));
        tanque->SetArticulacion32(float(int32_t(giroRuedasSdk[0])));
    }
}

void GestorAnimTanque::InclinaAgua() {
    MovimientoLocal();
    Rampas(agua, longAgua, transAgua);
    // The ramp and the rest angle are in degrees, the rocking is already in radians.
    const double a = double(anguloLongDefecto + longAgua.valor) * kPiAT / 180.0 + balanceoAgua[0];
    const double b = double(anguloTransDefecto - transAgua.valor) * kPiAT / 180.0 + balanceoAgua[1];
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    for (int32_t i = 0; i < NumRuedas(); i++) {
        for (auto [rueda, altura] :
             {std::pair{posRuedasIzq[i], &alturaRuedasIzq[i]}, std::pair{posRuedasDer[i], &alturaRuedasDer[i]}}) {
            // Turns the wheel's node position by roll and then by pitch and keeps the height. With
            // both angles at 0 it is the node's own height: afloat, the wheels go with the hull
            // and no ground is looked up.
            const double z1 = rueda[1] * sb + rueda[2] * cb;
            *altura = float(-rueda[0] * sa + z1 * ca);
        }
    }
}

void GestorAnimTanque::AplicaAgua() {
    if (!tanque) return;
    // Must be the same angles as in InclinaAgua; otherwise the wheels would come away from the
    // hull.
    const double a = double(anguloLongDefecto + longAgua.valor) * kPiAT / 180.0 + balanceoAgua[0];
    const double b = double(anguloTransDefecto - transAgua.valor) * kPiAT / 180.0 + balanceoAgua[1];
    tanque->SetArticulacion4(RadianesBinAT(a), RadianesBinAT(b));
    tanque->SetArticulacion5(balanceoAgua[2]);
    for (int32_t i = 0; i < NumRuedas(); i++) {
        tanque->SetArticulacion42(float(i), alturaRuedasIzq[i]);
        tanque->SetArticulacion43(float(i), alturaRuedasDer[i]);
    }
}

// --- Rocking ---

void GestorAnimTanque::IniciaBalanceo() {
    estadoBalanceo = 1;
    // Starts the three movements level and rising, whatever phase they had before.
    for (int k = 0; k < 3; k++) fase[k] = 0, subiendo[k] = 1, parada[k] = 0;
}

void GestorAnimTanque::ParaBalanceo() {
    estadoBalanceo = 2;
    // Notes which half of the swing each movement is in, so that AcabaBalanceo knows which level
    // point comes next. A phase of 0 counts as the second half and comes to rest on the next tick.
    for (int k = 0; k < 3; k++) primeraMitad[k] = int32_t(fase[k]) > 0 ? 1 : 0, parada[k] = 0;
}

void GestorAnimTanque::AvanzaBalanceo() {
    // Degrees per tick as binary units; the unsigned phase wraps by itself after a full swing.
    for (int k = 0; k < 3; k++) fase[k] += uint32_t(int64_t(double(velMamboleo[k]) * kGradABinAV));
}

void GestorAnimTanque::AcabaBalanceo() {
    bool todas = true;
    for (int k = 0; k < 3; k++) {
        if (parada[k]) continue;
        // The signed reading changes sign at the half turn and at the full turn. At 11.05 degrees
        // per tick the first half goes from 176.8 to 187.85, which reads as negative, and the
        // phase is set to exactly 180.
        fase[k] += uint32_t(int64_t(double(velMamboleo[k]) * kGradABinAV));
        // It rests on the level point it crossed.
        if (primeraMitad[k] ? int32_t(fase[k]) < 0 : int32_t(fase[k]) >= 0)
            parada[k] = 1, fase[k] = primeraMitad[k] ? kMediaVuelta : 0u;
        todas = todas && parada[k];
    }
    // Reached when the three movements have stopped; GetBalanceo then returns plain zeros.
    if (todas) estadoBalanceo = 0;
}

void GestorAnimTanque::GetBalanceo() {
    if (estadoBalanceo == 0) {
        balanceoAgua[0] = balanceoAgua[1] = balanceoAgua[2] = 0.0f;
        return;
    }
    const double s0 = std::sin(double(fase[0]) * kBinARad), s1 = std::sin(double(fase[1]) * kBinARad);
    // The greatest angle comes from the height over the length: the defaults of 3.05 and 134 give
    // about 1.3 degrees. A length of 0 turns that movement off instead of dividing by it.
    balanceoAgua[0] = longMamboleo[0] != 0 ? float(std::atan(s0 * alturaMamboleo[0] / longMamboleo[0])) : 0.0f;
    balanceoAgua[1] = longMamboleo[1] != 0 ? float(std::atan(s1 * alturaMamboleo[1] / longMamboleo[1])) : 0.0f;
    // The third component is a vertical shift in units, not an angle.
    balanceoAgua[2] = float(std::sin(double(fase[2]) * kBinARad) * alturaMamboleo[2]);
}

// --- Shots, kicks and destruction ---

void GestorAnimTanque::Factores() {
    // Growth factors for the kick on both axes. The second uses the length of stage 1, the
    // difference between the two limits. They are worked out again at the start of each shot or
    // shake.
    for (int e = 0; e < 2; e++)
        k0[e] = FactorAT(tantoMax[e], tEtapa[0]), k1[e] = FactorAT(tantoMax[e], tEtapa[1] - tEtapa[0]);
    factorRetroceso = FactorAT(retrocesoTanto, tRetroceso[0]);
    const int32_t tramo = tRetroceso[1] - tRetroceso[0];
    // The slope that brings the gun from its furthest recoil back to 0 in a straight line: a
    // recoil of 20 at a fraction of 0.9 over 6 ticks gives -3 per tick.
    pendienteRetroceso = tramo > 0 ? -maxRetroceso * retrocesoTanto / float(tramo) : 0.0f;
}

bool GestorAnimTanque::GetPosBoca(float out[3]) const {
    // Rejected before indexing the table; the output is left unwritten.
    if (tipo < PANZER || tipo > TIGER || tipo == ANFIBIO) return false;
    const float* k = kBocaAT[tipo];
    const double t = double(torreta ? torreta->GetAngulo() : 0u) * kBinARad;
    const double h = double(angulo) * kBinARad;
    const double e = double(canion ? canion->GetAngulo() : 0u) * kBinARad;
    // The barrel's length and its side offset turn with the turret about the point (k[4], k[5]).
    // For type 0 with the angles at 0 this gives about (114.18, 3.37).
    const double x = k[4] + (k[0] + k[1]) * std::cos(t) - k[2] * std::sin(t);
    const double y = k[5] + (k[0] + k[1]) * std::sin(t) + k[2] * std::cos(t);
    out[0] = pos[0] + float(x * std::cos(h) - y * std::sin(h));
    out[1] = pos[1] + float(x * std::sin(h) + y * std::cos(h));
    // Elevation raises the muzzle by the first length alone; the horizontal reach above is not
    // shortened by it.
    out[2] = pos[2] + float(k[0] * std::sin(e) + k[3]);
    return true;
}

void GestorAnimTanque::IniciaDisparo(const float p[3], PoligonoSuelo* pol) {
    // Without a cannon there is no shot.
    if (!tanque || tipo == ANFIBIO || !p) return;
    // The shot may start between two Updates, so position and heading are read afresh for the
    // muzzle and the distance.
    std::memcpy(pos, tanque->pos, sizeof pos);
    angulo = tanque->angulo;
    // The counter is shared with IniciaSacudida, so starting either one restarts the timing of
    // both.
    disparando = 1, contador = 0, impactado = 0;
    angSacudida[0] = angSacudida[1] = 0.0f;
    // The half turn makes the kick point away from the barrel. With the turret ahead the direction
    // is (1, 0), pure pitch; with it a quarter turn round it is (0, -1), pure roll, on a tank
    // without ramp angles.
    const double t = double((torreta ? torreta->GetAngulo() : 0u) + kMediaVuelta) * kBinARad;
    dirSacudida[0] = float(-std::cos(double(longTierra.valor) * kPiAT / 180.0) * std::cos(t));
    dirSacudida[1] = float(std::cos(double(transTierra.valor) * kPiAT / 180.0) * std::sin(t));
    Factores();
    float boca[3];
    if (GetPosBoca(boca)) {
        Escenario* esc = g_Mundo && tanque->escenario >= 0 && tanque->escenario < g_Mundo->GetNumEscenarios()
                             ? g_Mundo->GetEscenario(tanque->escenario)
                             : nullptr;
        if (esc && esc->escena) {
            auto* e = new (std::nothrow) EfectoNombradoMundo();
            // A non-zero result means the effect was not taken and still belongs here, so it is
            // deleted. The shot continues without its flash.
            if (e && (e->Init(esc->escena.get(), Vec3{boca[0], boca[1], boca[2]},
                              (torreta ? torreta->GetAngulo() : 0u) + angulo, canion ? canion->GetAngulo() : 0u) ||
                      g_Mundo->AddEfecto(e)))
                delete e;
        }
    }
    const float dx = p[0] - pos[0], dy = p[1] - pos[1], dz = p[2] - pos[2];
    // The full distance in space, rounded to whole ticks: 100 units at 8 per tick is 12.5 and
    // becomes 13.
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A shell without speed lands at once.
    ticksVuelo = explVelBala > 0 ? int32_t(std::lround(d / explVelBala)) : 0;
    const float dh = std::sqrt(dx * dx + dy * dy);
    float q[3] = {p[0], p[1], p[2]};
    // Half a unit back towards the tank along the ground. The polygon and the height are then
    // looked up for the shifted point, as it may lie across an edge.
    if (dh > 0) q[0] -= 0.5f * dx / dh, q[1] -= 0.5f * dy / dh;
    const Sector* sector = pol ? pol->GetSector() : nullptr;
    poligonoImpacto = sector ? sector->FindPoligonoDesde(p, q, pol) : nullptr;
    // With no ground at the impact point the shot is called off before AvanzaDisparo can run.
    if (!poligonoImpacto) {
        disparando = 0;
        return;
    }
    q[2] = poligonoImpacto->GetAlturaEn(q[0], q[1]);
    std::memcpy(puntoImpacto, q, sizeof puntoImpacto);
}

void GestorAnimTanque::IniciaSacudida(const float e[3], PoligonoSuelo*) {
    if (!tanque || !e) return;
    const float dx = tanque->pos[0] - e[0], dy = tanque->pos[1] - e[1], dz = tanque->pos[2] - e[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Full strength up to 100 units, then falling evenly to nothing at 300: a blast 200 away gives
    // 0.5. Beyond that the shake still runs its course, with zero angles.
    const float s = d <= 100.0f ? 1.0f : (d <= 300.0f ? 1.0f - (d - 100.0f) * 0.005f : 0.0f);
    // Direction from the blast to the tank, relative to the hull. A blast straight ahead gives pi
    // and so the direction (s, 0), the same sign as firing forwards.
    const double delta = std::atan2(double(dy), double(dx)) - double(tanque->angulo) * kBinARad;
    dirSacudida[0] = float(-s * std::cos(delta)), dirSacudida[1] = float(s * std::sin(delta));
    sacudiendo = 1, contador = 0;
    angSacudida[0] = angSacudida[1] = 0.0f;
    Factores();
}

// The kick angles and the lift at the counter; false once past the last stage.
void GestorAnimTanque::AnguloSacudida() {
    // Stage 0 climbs from 0 to the fraction tantoMax of the greatest angle, stage 1 runs the same
    // curve backwards to 0, and stage 2 sways as a sine whose amplitude goes from ampIni to
    // ampFin. With limits 10 and 20, a fraction of 0.9 and 5 degrees, the angle is 4.5 at tick 10
    // and 0 at tick 20, where the sine also starts from 0.
    const int32_t n = contador;
    for (int e = 0; e < 2; e++) {
        float v = 0.0f;
        if (n < tEtapa[0])
            v = float((1 - 1 / std::pow(double(k0[e]), n)) * maxAngDisparo[e]);
        else if (n < tEtapa[1])
            v = float((1 - 1 / std::pow(double(k1[e]), tEtapa[1] - n)) * maxAngDisparo[e]);
        else if (n < tEtapa[2])
            v = float(-std::sin((n - tEtapa[1]) * double(t2Ang)) *
                      (ampIni[e] + float(n - tEtapa[1]) * (ampFin[e] - ampIni[e]) / float(tEtapa[2] - tEtapa[1])));
        // The direction splits the kick between pitch and roll and carries its sign and strength.
        angSacudida[e] = v * dirSacudida[e];
    }
    const double l = double(angSacudida[0]) * kPiAT / 180.0, t = double(angSacudida[1]) * kPiAT / 180.0;
    // A tilt about the centre lowers one end and one side. The body is raised by the tangent times
    // the distance to them: a tangent of 0.1 over 50 units gives 5. The sign of each angle picks
    // which end or side counts.
    elevacion = float((l >= 0 ? std::tan(l) * larguraDetras : std::tan(-l) * larguraDelante) +
                      (t >= 0 ? std::tan(t) * anchuraIzq : std::tan(-t) * anchuraDer));
}

void GestorAnimTanque::AvanzaDisparo() {
    const int32_t n = contador;
    AnguloSacudida();
    // Recoil approaches its fraction of the maximum along a curve, then returns along a straight
    // line. Both formulas give retrocesoTanto * maxRetroceso at the changeover, so the gun does
    // not jump.
    if (n < tRetroceso[0])
        retroceso = float((1 - 1 / std::pow(double(factorRetroceso), n)) * maxRetroceso);
    else if (n < tRetroceso[1])
        retroceso = float(n - tRetroceso[0]) * pendienteRetroceso + retrocesoTanto * maxRetroceso;
    else
        retroceso = 0.0f;
    // Lands once, on the first tick at or after the flight time, independently of the kick's
    // stages.
    if (n >= ticksVuelo && !impactado) {
        impactado = 1;
        // The switch covers the visible effect and the vehicle test. The explosion, the noise and
        // the sound follow without it.
        if (hacerExplosion && g_Mundo) {
            g_Mundo->AddEfectoExplosion(puntoImpacto, poligonoImpacto, kTipoExplosionBala);
            (void)TestPuntoEnVehiculo(puntoImpacto, poligonoImpacto);
        }
        if (g_Mundo) g_Mundo->AddExplosion(puntoImpacto, poligonoImpacto, kTipoExplosionBala, tanque);
        AddRuido(ClaveAnimVehiculo("EXPL"), puntoImpacto, poligonoImpacto, tanque);
        const int32_t esc = EscenarioDePoligono(poligonoImpacto);
        PlaySonidoEnPos(ClaveAnimVehiculo("EXB2"), Vec3{puntoImpacto[0], puntoImpacto[1], puntoImpacto[2]},
                        g_Mundo && esc >= 0 && esc < g_Mundo->GetNumEscenarios() ? esc : -1, nullptr, 0.75f);
    }
    // A shell still flying keeps the shot on until it lands.
    if (n >= tEtapa[2]) {
        angSacudida[0] = angSacudida[1] = elevacion = 0.0f;
        if (impactado) disparando = 0;
    }
    // Also times the flight, so it keeps counting after the last stage; otherwise a long shot
    // would not land and disparando would stay set.
    contador++;
}

void GestorAnimTanque::AvanzaSacudida() {
    AnguloSacudida();
    // Clears the tilt and the lift together, leaving the body level for the next AplicaTierra.
    if (contador >= tEtapa[2]) sacudiendo = 0, angSacudida[0] = angSacudida[1] = elevacion = 0.0f;
    // The rise runs at double speed, so a blast hits harder than the gun's own kick: a first stage
    // of 10 ticks takes 5.
    contador += contador < tEtapa[0] ? 2 : 1;
}

void GestorAnimTanque::Destruye() {
    // A second call while the tank is being destroyed is ignored.
    if (explotando || !tanque) return;
    const float fija[3] = {tanque->pos[0], tanque->pos[1], tanque->pos[2] - 1.0f};
    tanque->SetPosGrafico(fija);
    // The motor is told to stop here, but the blast waits for it in ExplotaEnMarcha.
    if (tanque->motor) tanque->motor->Desactivar();
    explotando = 1, subEstadoExplosion = 0, contadorExplosion = 0;
}

void GestorAnimTanque::ExplotaEnMarcha() {
    // Tried again on each Update while the motor is still running, so the blast happens where the
    // tank comes to rest.
    if (tanque->motor && tanque->motor->GetEstado() == Motor::ESTADO_EN_CURSO) return;
    subEstadoExplosion = 1;
    float p[3] = {tanque->pos[0], tanque->pos[1], tanque->pos[2]};
    // Raises the blast to the middle of the collision volume.
    if (tanque->volumen) p[2] += tanque->volumen->GetAltura() * 0.5f;
    if (g_Mundo) g_Mundo->AddEfectoExplosion(p, tanque->poligono, kTipoExplosionTanque);
    (void)TestPuntoEnVehiculo(p, tanque->poligono);
    PlaySonidoEnPos(ClaveAnimVehiculo("EXB2"), Vec3{tanque->pos[0], tanque->pos[1], tanque->pos[2]}, tanque->escenario,
                    tanque->GetNombreToken(), 0.75f);
}

void GestorAnimTanque::AvanzaExplosion() {
    // Uses the value before the increment. With frameInicio 2 and 5 frames, tick 2 starts the
    // animation, ticks 3 to 6 count down to 1 and tick 7 ends it.
    const int32_t n = contadorExplosion++;
    if (n == frameInicio) {
        framesRestantes = 0;
        // Without a change of animation the count stays 0 and the next tick ends the destruction.
        if (cambiarAni) {
            tanque->SetConjuntoAnimaciones(aniExplotando);
            tanque->SetAnimacion(secExplotando, -1.0f, 1.0f);
            framesRestantes = tanque->GetFramesAnimacion(secExplotando);
        }
        return;
    }
    if (n < frameInicio) return;
    if (framesRestantes > 1) {
        framesRestantes--;
        return;
    }
    framesRestantes = 0;
    explotando = 0;
    if (tanque->animador) tanque->animador->SetLucesPreferente(true);
    // Once destroyed, a tank that is in the water over ground of type 2 disappears.
    if (enAgua && tanque->poligono && tanque->poligono->tipoSuelo == 2) tanque->SetVisible(false);
}

// --- Hatch ---

void GestorAnimTanque::AbreTapa(const OcupanteHabitaculo* o, int32_t, bool va) {
    const int32_t a = AnimTapaAT(tipo, true);
    if (!va || a < 0 || !o || !o->bicho) return;
    static const char* const kMarcas[4] = {"T0_TAPA_ABRIR", "T1_TAPA_ABRIR", "T2_TAPA_ABRIR", "T3_TAPA_ABRIR"};
    // The four times are marks in the crew member's own climbing animation, so the lid moves in
    // step with the person using it.
    for (int k = 0; k < 4; k++) marcasTapa[k] = o->bicho->FindPuntoAnimacion(a, kMarcas[k]);
    // Opening and closing exclude each other and share one counter; a new move replaces the one in
    // progress.
    abriendo = 1, cerrando = 0, contadorTapa = 0;
}

void GestorAnimTanque::CierraTapa(const OcupanteHabitaculo* o, bool estado1, bool estado2) {
    CierraTapaDe(o ? o->bicho : nullptr, estado1, estado2);
}

void GestorAnimTanque::CierraTapa(const AvisoBajada* aviso) {
    // A null notice is ignored. The two overloads lead to the same closing code.
    if (aviso) CierraTapaDe(aviso->bicho, aviso->hayAnimacion != 0, aviso->engancha != 0);
}

void GestorAnimTanque::CierraTapaDe(Bicho* tripulante, bool estado1, bool estado2) {
    const int32_t a = AnimTapaAT(tipo, false);
    // Both conditions are needed, as well as a closing animation for the type and a crew member to
    // read its marks from.
    if (!estado1 || !estado2 || a < 0 || !tripulante) return;
    static const char* const kMarcas[4] = {"T0_TAPA_CERRAR", "T1_TAPA_CERRAR", "T2_TAPA_CERRAR", "T3_TAPA_CERRAR"};
    for (int k = 0; k < 4; k++) marcasTapa[k] = tripulante->FindPuntoAnimacion(a, kMarcas[k]);
    cerrando = 1, abriendo = 0, contadorTapa = 0;
}

float GestorAnimTanque::GetTapa() const {
    // The lid opens from t[0] to t[1], stays open to t[2] and closes by t[3], in both kinds of
    // move. With marks 5, 10, 20, 25 and maxTapa 90, tick 7 gives -36, tick 15 gives -90 and tick
    // 22 gives -54. The strict comparisons ensure that equal marks do not lead to a division by
    // zero.
    const int32_t n = contadorTapa, *t = marcasTapa;
    if (n >= t[0] && n < t[1]) return -maxTapa * float(n - t[0]) / float(t[1] - t[0]);
    if (n >= t[1] && n <= t[2]) return -maxTapa;
    if (n > t[2] && n <= t[3]) return -maxTapa * float(t[3] - n) / float(t[3] - t[2]);
    return 0.0f;
}

void GestorAnimTanque::AvanzaTapa() {
    // Counted before the angle is read, so the first angle used is that of tick 1.
    contadorTapa++;
    tapa = GetTapa();
    // The SDK's lid is joint 40; the other types with a hatch use joint 39.
    if (tanque && tipo == SDK) tanque->SetArticulacion40(tapa);
    if (tanque && (tipo == PANZER || tipo == T97 || tipo == ANFIBIO || tipo == TIGER)) tanque->SetArticulacion39(tapa);
    // Past the last mark GetTapa has already returned 0, and that has been written, so the lid
    // ends up closed.
    if (contadorTapa > marcasTapa[3]) abriendo = cerrando = 0;
}

// --- Gunner and occupants ---

void GestorAnimTanque::GetPosArtillero(const PlazaHabitaculo* plaza, Bicho* ocupante, float out[3], uint32_t* ang,
                                       PoligonoSuelo** pol) const {
    // Cleared before the early returns. An occupant inside keeps this null polygon.
    if (pol) *pol = nullptr;
    if (!plaza || !tanque) return;
    // The outside position is for the mounted gunner's own place, so it depends on
    // artilleroMontado and registroArtillero being up to date when this is called.
    const bool fuera = artilleroMontado && registroArtillero && registroArtillero->plaza == plaza;
    if (!fuera) {
        GetPuntoMundo(plaza->posDentro, &plaza->anguloDentro, pos, tanque->poligono, &angulo, out, ang);
        return;
    }
    const uint32_t giroTorreta = torreta ? torreta->GetAngulo() : 0u;
    const double t = double(giroTorreta) * kBinARad, h = double(angulo) * kBinARad;
    // Swings the place about the turret's pivot, then turns the result with the hull. With the
    // pivot at (10, 0), a place at (30, 0) and the turret a quarter turn round, the gunner stands
    // at (10, 20).
    const double ox = plaza->posFuera[0] - posTorreta[0], oy = plaza->posFuera[1] - posTorreta[1];
    const double x = ox * std::cos(t) - oy * std::sin(t) + posTorreta[0];
    const double y = ox * std::sin(t) + oy * std::cos(t) + posTorreta[1];
    out[0] = pos[0] + float(x * std::cos(h) - y * std::sin(h));
    out[1] = pos[1] + float(x * std::sin(h) + y * std::cos(h));
    out[2] = pos[2] + plaza->posFuera[2];
    uint32_t a = giroTorreta + angulo + plaza->anguloFuera;
    // The gunner's motor can add an angle of its own on top of turret and hull.
    if (ocupante && ocupante->motor) a += uint32_t(ocupante->motor->GetTickMarca(ArgsMotor{}));
    if (ang) *ang = a;
    const Sector* sector = tanque->poligono ? tanque->poligono->GetSector() : nullptr;
    if (pol && sector) *pol = sector->FindPoligonoDesde(pos, out, tanque->poligono);
}

void GestorAnimTanque::MontaArtillero(OcupanteHabitaculo* o) {
    // One gunner at a time: a second is refused until DesmontaArtillero has run.
    if (!cargado || artilleroMontado || !o || !o->plaza || !o->bicho || !tanque) return;
    // Set before GetPosArtillero is called below, which needs all three to return the position
    // outside.
    artillero = o->bicho, registroArtillero = o, artilleroMontado = 1;
    artillero->SetVisible(true);
    if (artillero->animador) artillero->animador->SetEnganche(tanque);
    float p[3];
    uint32_t a = 0;
    PoligonoSuelo* pol = nullptr;
    GetPosArtillero(o->plaza, artillero, p, &a, &pol);
    std::memcpy(artillero->pos, p, sizeof p);
    artillero->angulo = a, artillero->poligono = pol, artillero->flagsEstado |= kMovidoAT;
    if (artillero->interaccion) artillero->interaccion->SuspendFlags(0);
    artillero->SetVistaActiva(true);
    artillero->SetOidoActivo(true);
    artillero->tipoMotor = kEstadoArtilleroFueraAT;
    // He is attached to the tank, so he is drawn with the tank's position and heading, while pos
    // and angulo hold the place where he stands.
    artillero->SetAnguloGrafico(tanque->angulo);
    artillero->SetPosGrafico(tanque->pos);
}

void GestorAnimTanque::ColocaArtillero() {
    if (!artillero || !registroArtillero || !tanque) return;
    float p[3];
    uint32_t a = 0;
    PoligonoSuelo* pol = nullptr;
    GetPosArtillero(registroArtillero->plaza, artillero, p, &a, &pol);
    // Within the same scenario the position is written directly; if the tank has moved to another
    // one, he has to be teleported after it.
    if (artillero->escenario == tanque->escenario) {
        std::memcpy(artillero->pos, p, sizeof p);
        // The heading is left alone while his motor answers Test196 with true; the position is
        // updated regardless.
        if (!(artillero->motor && artillero->motor->Test196(ArgsMotor{}))) artillero->angulo = a;
        artillero->poligono = pol, artillero->flagsEstado |= kMovidoAT;
    } else {
        artillero->Teleporta(p, a, tanque->escenario, pol, 1);
    }
    artillero->SetAnguloGrafico(tanque->angulo);
    artillero->SetPosGrafico(tanque->pos);
}

void GestorAnimTanque::DesmontaArtillero() {
    if (!cargado || !tanque || !registroArtillero || !artilleroMontado || !artillero) return;
    Bicho* b = artillero;
    if (b->animador) b->animador->RemoveEnganche();
    b->ClearAnguloGrafico();
    b->ClearPosGrafico();
    // Cleared before GetPosArtillero below, which then returns the seat inside.
    artilleroMontado = 0;
    b->SetVisible(registroArtillero->plaza && registroArtillero->plaza->pintada);
    b->SetVistaActiva(false);
    b->SetOidoActivo(false);
    b->tipoMotor = kEstadoArtilleroDentroAT;
    // Matches the SuspendFlags made when he went up.
    if (b->interaccion) b->interaccion->RestoreFlags();
    if (b->motor) b->motor->Stop();
    float p[3];
    uint32_t a = 0;
    GetPosArtillero(registroArtillero->plaza, b, p, &a, nullptr);
    std::memcpy(b->pos, p, sizeof p);
    b->angulo = a, b->poligono = nullptr, b->flagsEstado |= kMovidoAT;
    // Last, because the place and the occupant's record are still read above.
    artillero = nullptr, registroArtillero = nullptr;
}

void GestorAnimTanque::RecuperaArtillero() {
    // The record pointer is not part of the saved form, whereas the gunner is. It is found again
    // through the tank's compartment, which must therefore already hold its occupants.
    registroArtillero = nullptr;
    if (!artillero) return;
    if (tanque && tanque->habitaculo) registroArtillero = tanque->habitaculo->FindOcupante(artillero);
    // A gunner no longer aboard is forgotten.
    if (!registroArtillero) artillero = nullptr, artilleroMontado = 0;
}

void GestorAnimTanque::ColocaOcupantes() {
    Habitaculo* h = tanque ? tanque->habitaculo : nullptr;
    if (!h || !h->cargado) return;
    for (const auto& o : h->ocupantes) {
        Bicho* b = o ? o->bicho : nullptr;
        // The mounted gunner is skipped, because ColocaArtillero has already put him at the hatch.
        if (!b || b == tanque || (artilleroMontado && b == artillero) || !o->plaza) continue;
        float p[3];
        uint32_t a = 0;
        GetPuntoMundo(o->plaza->posDentro, &o->plaza->anguloDentro, pos, tanque->poligono, &angulo, p, &a);
        if (b->escenario == tanque->escenario) {
            std::memcpy(b->pos, p, sizeof p);
            b->angulo = a, b->flagsEstado |= kMovidoAT;
        } else {
            b->Teleporta(p, a, tanque->escenario, tanque->poligono, 1);
            // The teleport is given the tank's polygon to arrive on, but someone inside has none
            // of his own, so it is cleared again.
            b->poligono = nullptr;
        }
    }
}

// --- Saved form ---

bool GestorAnimTanque::CamposBloque1(int grabar, uint8_t* d) {
    // The same list writes and reads, so its order is the saved layout: a field added or moved
    // here shifts what follows it in both directions.
    CamposBloque c(grabar, d, kBloque1);
    c.I(modo), c.I(subEstadoExplosion), c.I(tipo), c.I(estadoBalanceo);
    c.B(anfibio), c.B(enAgua), c.B(explotando), c.Cero(1), c.I(velocidadModo);
    c.F(ruedasRadio);
    for (auto& p : posRuedasIzq) c.F(p, 3);
    for (auto& p : posRuedasDer) c.F(p, 3);
    c.F(vel, 2), c.F(rapidez), c.F(rapidezRumbo), c.U(velGiro), c.F(pos, 3), c.U(angulo);
    c.F(velAnterior, 2), c.F(velLocal, 2);
    c.F(orugaIzq), c.F(orugaDer);
    for (uint32_t& g : giroRuedasSdk) c.U(g);
    c.F(anguloRuedasSdk), c.F(volante), c.B(volanteMoviendo), c.Cero(3), c.F(volantePaso), c.F(volanteObjetivo);
    c.F(volanteAnguloVelMin), c.F(volanteAnguloVelMax), c.F(volanteAceleracion), c.F(velAngRefVolante);
    c.F(ruedasAvanceLineal), c.F(ruedasAvanceAngular), c.F(ruedasMaxAnguloVelMin), c.F(ruedasMaxAnguloVelMax);
    for (auto& k : tierra) c.F(k, 3);
    for (auto& k : agua) c.F(k, 3);
    c.F(anchuraIzq), c.F(anchuraDer), c.F(larguraDetras), c.F(larguraDelante);
    c.F(anguloLongDefecto), c.F(anguloTransDefecto);
    for (int32_t& t : tEtapa) c.I(t);
    c.F(maxAngDisparo, 2), c.F(tantoMax, 2), c.F(ampIni, 2), c.F(ampFin, 2), c.F(t2Ang);
    c.F(holguraRuedasDisparo), c.F(maxDifAlturaRuedas), c.F(planoFactor, 3), c.F(planoFactorAgua, 3);
    c.I(tRetroceso[0]), c.I(tRetroceso[1]), c.F(maxRetroceso), c.F(retrocesoTanto);
    c.I(numBrazosExplosion), c.F(explVelBala), c.B(hacerExplosion), c.Cero(3), c.F(maxTapa);
    c.F(cabeceoSuelo), c.F(balanceoSuelo), c.F(alturaCuerpo);
    // The four ramps share one layout and are told apart by this order alone.
    for (RampaTanque* r : {&longTierra, &transTierra, &longAgua, &transAgua})
        c.F(r->valor), c.B(r->activa), c.Cero(3), c.F(r->paso), c.F(r->objetivo);
    c.F(alturaRuedasIzq, 6), c.F(alturaRuedasDer, 6), c.F(plano, 3);
    c.B(disparando), c.B(sacudiendo), c.Cero(2), c.I(contador), c.F(dirSacudida, 2);
    c.F(k0, 2), c.F(k1, 2), c.F(factorRetroceso), c.F(pendienteRetroceso);
    c.F(angSacudida, 2), c.F(elevacion), c.F(retroceso);
    c.I(ticksVuelo), c.B(impactado), c.Cero(3), c.F(puntoImpacto, 3);
    c.B(abriendo), c.B(cerrando), c.Cero(2), c.I(contadorTapa);
    for (int32_t& t : marcasTapa) c.I(t);
    c.F(tapa), c.F(posTorreta, 3), c.B(artilleroMontado), c.Cero(3);
    c.Cero(80);
    c.F(acelLocal, 2);
    return c.Completo();
}

bool GestorAnimTanque::CamposBloque2(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, kBloque2);
    // Rocking data, kept apart from the main block: first the configuration, then the state of the
    // three movements and the offsets last computed.
    c.F(longMamboleo, 2), c.F(alturaMamboleo, 3), c.F(velMamboleo, 3);
    c.Bytes(subiendo, 3), c.Bytes(primeraMitad, 3), c.Bytes(parada, 3), c.Cero(3);
    for (uint32_t& f : fase) c.U(f);
    c.F(balanceoAgua, 3);
    return c.Completo();
}

bool GestorAnimTanque::CamposBloque3(int grabar, uint8_t* d) {
    CamposBloque c(grabar, d, kBloque3);
    // The explosion's animation set with its counters, so a tank saved while blowing up continues
    // from the same tick.
    c.Nombre(aniExplotando, 100);
    c.B(cambiarAni), c.Cero(3), c.I(frameInicio), c.I(contadorExplosion), c.I(secExplotando), c.I(framesRestantes);
    return c.Completo();
}

int GestorAnimTanque::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // Loading starts from a cleared manager, so a record that turns out to be unloaded or
        // broken leaves no old values behind.
        cargado = 0;
        Limpia();
    }
    s->SerializaUint8(grabar, cargado);
    if (s->HayError() || cargado > 1) return cargado = 0, 1;
    // An unloaded manager takes up this byte alone.
    if (!cargado) return 0;
    auto falla = [&] {
        cargado = 0;
        // The references already read are dropped, so a failed load does not leave a partly
        // restored manager pointing at characters or ground.
        if (!grabar) tanque = nullptr, artillero = nullptr, poligonoImpacto = nullptr;
        return 1;
    };
    // Written as it stands, or read over and compared: a mismatch at either end of the record
    // means the stream is out of step.
    auto etiqueta = [&] {
        char t[4];
        std::memcpy(t, kEtiquetaTanque, 4);
        s->Serializa(grabar, t, 4);
        return !s->HayError() && std::memcmp(t, kEtiquetaTanque, 4) == 0;
    };
    if (!etiqueta() || SerializaRefBicho(grabar, tanque, s)) return falla();
    uint8_t b1[kBloque1] = {}, b2[kBloque2] = {}, b3[kBloque3] = {};
    // All three blocks are packed before any is written, so a failure here leaves no partial block
    // in the stream.
    if (grabar && (!CamposBloque1(1, b1) || !CamposBloque2(1, b2) || !CamposBloque3(1, b3))) return falla();
    s->Serializa(grabar, b1, kBloque1);
    s->Serializa(grabar, b2, kBloque2);
    // The references sit between the second and third blocks, and reading must follow the same
    // order as writing.
    if (s->HayError() || SerializaRefSectorImpl(grabar, poligonoImpacto, s) || SerializaRefBicho(grabar, artillero, s))
        return falla();
    s->Serializa(grabar, b3, kBloque3);
    if (s->HayError() || !etiqueta()) return falla();
    if (!grabar) {
        // Unpacked after the closing tag has matched, not block by block.
        CamposBloque1(0, b1), CamposBloque2(0, b2), CamposBloque3(0, b3);
        // The type indexes tables and the sub-state selects a branch, so both are checked. The
        // gunner flag must agree with the reference: set with a gunner, clear without one.
        const bool valido = tipo >= PANZER && tipo <= TIGER && estadoBalanceo >= 0 && estadoBalanceo <= 2 &&
                            (secExplotando == -1 || (secExplotando >= 0 && secExplotando < NUM_ANIMACIONES)) &&
                            framesRestantes >= 0 && explotando <= 1 && subEstadoExplosion >= 0 &&
                            subEstadoExplosion <= 1 && (artilleroMontado == 0) == (artillero == nullptr);
        if (!valido) {
            s->MarcaError("tank animation manager out of range");
            return falla();
        }
    }
    return 0;
}
