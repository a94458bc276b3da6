// The vehicle animation manager: motor sample, steering wheel, wheels, body, occupants, explosion.
#include "Juego/Vehiculos/GestorAnimVehiculo.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "Juego/Vehiculos/UtilesAnimVehiculo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// The entity's moved mark.
constexpr uint32_t kMovidoAV = 0x4000;
constexpr float kPiAV = 3.14159265358979f;
// Both four-wheel lists go round the vehicle in one order, rear left, front left, front right,
// rear right, so one index means the same wheel in posRuedas, in the contact points and in
// alturaRuedas whichever list was used.
const char* const kNodosRuedas4AV[4] = {"RuedaBL", "RuedaFL", "RuedaFR", "RuedaBR"};
const char* const kNodosCamionAV[4] = {"RUEDA_TRASERA_IZDA", "RUEDA_DELANTERA_IZDA", "RUEDA_DELANTERA_DCHA",
                                       "RUEDA_TRASERA_DCHA"};
// The position in this list is the wheel's index in posRuedasJapo and alturaRuedasJapo, and the
// number AplicaModelo hands to articulation 44, so the order must not change.
const char* const kNodosJapoAV[6] = {"CAMION JAP R1", "CAMION JAP R2", "CAMION JAP R3",
                                     "CAMION JAP R4", "CAMION JAP R5", "CAMION JAP R6"};

// Init, SetBicho and Serializa accept a type only through this test. It compares a range, so it
// depends on the order of the type enumerators.
bool TipoConAnimAV(int32_t t) {
    return (t >= TV_WILLIS && t <= TV_CAMION_ROTO) || t == TV_ZODIAC || t == TV_LANCHA_MOTORA;
}

bool EsBoteAV(int32_t t) { return t == TV_ZODIAC || t == TV_LANCHA_MOTORA; }

// Four characters without a terminator, so it is copied and compared by length, never as a string.
constexpr char kEtiquetaAnim[4] = {'G', 'E', 'S', 'T'};

// Half a turn when the full circle is 2^32. A wave whose phase is below it is in its first, upper
// half.
constexpr uint32_t kMediaVueltaAV = 0x80000000u;

// Degrees a tick as a binary angle, truncated; whole turns fall away first and a speed that is no
// number gives none.
uint32_t VelocidadMamboleoAV(float grados) {
    // Converting an infinity or a NaN to an integer is undefined, so such a speed has to leave
    // before the cast.
    if (!std::isfinite(grados)) return 0;
    // The cast goes through int64_t so that a negative speed wraps modulo 2^32 instead of being
    // undefined: 370 degrees counts as 10, and -90 as about three quarters of a circle.
    return uint32_t(int64_t(std::fmod(double(grados), 360.0) * kGradABinAV));
}

// The tilt of a wave of that height over that length at the phase; a wave without length is flat.
float InclinacionOndaAV(uint32_t fase, float altura, float longitud) {
    // Guards the division below.
    if (longitud == 0.0f) return 0.0f;
    // The phase becomes radians, its sine scales the height, and the arc tangent of height over
    // length is the tilt, also in radians. With height 3.05 and length 134 the peak is
    // atan(0.0228), about 1.3 degrees.
    return std::atan(std::sin(float(double(fase) * (kPiAV / 2147483648.0))) * altura / longitud);
}

} // namespace

// Init and a loading Serializa both start here, so nothing from an earlier vehicle leaks into the
// new values.
void GestorAnimVehiculo::Reset() {
    // The previous TIPO and MODO and the attached vehicle stay.
    const int32_t modoPrevio = modo, tipoPrevio = tipo;
    Bicho* b = vehiculo;
    GestorEstadosVehiculo* e = gestorEstados;
    // Assigning a fresh base object resets whatever is declared in DatosAnimVehiculo, so a field
    // added there is covered without touching this method. The four values to keep must be copied
    // out beforehand.
    static_cast<DatosAnimVehiculo&>(*this) = DatosAnimVehiculo{};
    modo = modoPrevio, tipo = tipoPrevio, vehiculo = b, gestorEstados = e;
}

// Returns 0 with the manager loaded, or 1 for a null section or a type without animation. cargado
// is raised only at the end, so a failed call leaves the manager unloaded.
int GestorAnimVehiculo::Init(const NodoMsb* nodo) {
    Reset();
    cargado = 0;
    if (!nodo) return 1;
    // One buffer serves TIPO, MODO and SEC_EXPLOTANDO in turn, so each text must be used before
    // the next is read.
    char texto[100] = {};
    if (nodo->FindTag("TIPO")) {
        nodo->GetCadenaTag("TIPO", texto, 50, "DESCONOCIDO");
        const int32_t t = TipoVehiculoDeNombre(texto);
        // An unknown name leaves the type that was there before, which Reset kept on purpose.
        if (t >= 0) tipo = t;
    }
    // A missing MODO, or one that is neither RAILES nor LIBRE, keeps the previous mode.
    if (nodo->FindTag("MODO")) {
        nodo->GetCadenaTag("MODO", texto, 50, "");
        if (std::strcmp(texto, "RAILES") == 0) modo = MODO_RAILES;
        if (std::strcmp(texto, "LIBRE") == 0) modo = MODO_LIBRE;
    }
    cambiarAni = nodo->GetBoolTag("CAMBIAR_ANI", false) ? 1 : 0;
    nodo->GetCadenaTag("ANI_EXPLOTANDO", aniExplotando, int32_t(sizeof aniExplotando), "");
    nodo->GetCadenaTag("SEC_EXPLOTANDO", texto, 50, "");
    // An empty name means no explosion sequence, stored as -1, a value the range check in
    // Serializa also accepts.
    secExplotando = texto[0] ? FindIdAnimacion(texto) : -1;
    retardoCambioAni = nodo->GetIntTag("RETARDO_CAMBIO_ANI", 0);
    ruedasRadio = nodo->GetFloatTag("RUEDAS_RADIO", 0);
    ruedasMaxAnguloVelMin = nodo->GetFloatTag("RUEDAS_MAX_ANGULO_A_VEL_MIN", 0);
    ruedasMaxAnguloVelMax = nodo->GetFloatTag("RUEDAS_MAX_ANGULO_A_VEL_MAX", 0);
    ruedasAvanceLineal = nodo->GetFloatTag("RUEDAS_AVANCE_FACTOR_LINEAL", 0);
    ruedasAvanceAngular = nodo->GetFloatTag("RUEDAS_AVANCE_FACTOR_ANGULAR", 0);
    volanteAnguloVelMin = nodo->GetFloatTag("VOLANTE_ANGULO_A_VEL_MIN", 0);
    volanteAnguloVelMax = nodo->GetFloatTag("VOLANTE_ANGULO_A_VEL_MAX", 0);
    volanteAceleracion = nodo->GetFloatTag("VOLANTE_ACELERACION", 0);
    velAngRefVolante = nodo->GetFloatTag("VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE", 0);
    maxAnguloLong = nodo->GetFloatTag("MAX_ANGULO_LONGITUDINAL", 0);
    maxAnguloTrans = nodo->GetFloatTag("MAX_ANGULO_TRANSVERSAL", 0);
    aceleracionLong = nodo->GetFloatTag("ACELERACION_LONGITUDINAL", 0);
    aceleracionTrans = nodo->GetFloatTag("ACELERACION_TRANSVERSAL", 0);
    factorLong = nodo->GetFloatTag("FACTOR_LONGITUDINAL", 0);
    factorTrans = nodo->GetFloatTag("FACTOR_TRANSVERSAL", 0);
    anguloLongDefecto = nodo->GetFloatTag("ANGULO_LONGITUDINAL_DEFECTO", 0);
    anguloTransDefecto = nodo->GetFloatTag("ANGULO_TRANSVERSAL_DEFECTO", 0);
    numBrazosExplosion = nodo->GetIntTag("NUM_BRAZOS_EXPLOSION_VEHICULO", 0);
    LeeDerrape(nodo);
    // The check comes after the common tags, so a refused type still has those values filled in,
    // but cargado stays 0.
    if (!TipoConAnimAV(tipo)) return 1;
    // Only the boats read the rocking tags; for other types these fields keep what Reset gave
    // them.
    if (EsBoteAV(tipo)) {
        longMamboleoAlfa = nodo->GetFloatTag("LONG_MAMBOLEO_ALFA", 134.0f);
        longMamboleoBeta = nodo->GetFloatTag("LONG_MAMBOLEO_BETA", 45.0f);
        alturaMamboleoAlfa = nodo->GetFloatTag("ALTURA_MAXIMA_MAMBOLEO_ALFA", 3.05f);
        alturaMamboleoBeta = nodo->GetFloatTag("ALTURA_MAXIMA_MAMBOLEO_BETA", 2.28f);
        alturaPlataformaMamboleo = nodo->GetFloatTag("ALTURA_MAXIMA_PLATAFORMA_MAMBOLEO", 2.28f);
        // Degrees a tick in the data, binary angle a tick in memory, so that AvanzaMamboleo can
        // simply add them to the phases.
        velMamboleo[ONDA_CABECEO] = VelocidadMamboleoAV(nodo->GetFloatTag("VEL_MAMBOLEO_ALFA", 11.05f));
        velMamboleo[ONDA_BALANCEO] = VelocidadMamboleoAV(nodo->GetFloatTag("VEL_MAMBOLEO_BETA", 8.59f));
        velMamboleo[ONDA_ALTURA] = VelocidadMamboleoAV(nodo->GetFloatTag("VEL_MAMBOLEO_VERTICAL", 11.48f));
    }
    cargado = 1;
    // The sound UpdateRemo plays on an oar stroke, loaded here ahead of its first use.
    PrecargaSonido(ClaveAnimVehiculo("REMR"));
    return 0;
}

// The six-wheeled truck is left out because it has its own wheel arrays and body update. Like
// TipoConAnimAV, this relies on the order of the enumerators.
bool GestorAnimVehiculo::ConRuedas4() const { return tipo >= TV_WILLIS && tipo <= TV_CAMION; }

// Attaches the vehicle once: a null argument, a missing animator or an already attached vehicle
// changes nothing and returns 0. A type without animation returns 1, but by then the vehicle is
// attached. Otherwise the result is 0, or what the node search returns for types with wheels.
int GestorAnimVehiculo::SetBicho(Bicho* b, GestorEstadosVehiculo* estados) {
    if (!b || vehiculo || !b->animador || !estados) return 0;
    vehiculo = b, gestorEstados = estados;
    GuardaPosicion();
    if (!TipoConAnimAV(tipo)) return 1;
    const char* const* nombres = nullptr;
    int32_t n = 0;
    if (tipo >= TV_WILLIS && tipo <= TV_SCOUT) nombres = kNodosRuedas4AV, n = 4;
    if (tipo == TV_CAMION) nombres = kNodosCamionAV, n = 4;
    if (tipo == TV_CAMION_JAPO) nombres = kNodosJapoAV, n = 6;
    // Boats and other types without a node list have no wheel positions to read.
    if (!n) return 0;
    // Positions in the rest pose; a missing node stays at 0.
    return b->animador->GetPosicionNodos(n, nombres, n == 6 ? posRuedasJapo : posRuedas);
}

void GestorAnimVehiculo::GuardaPosicion() {
    if (!vehiculo) return;
    std::memcpy(ultimaPos, vehiculo->pos, sizeof ultimaPos);
    ultimoAngulo = vehiculo->angulo;
}

// Takes one sample of the motor that the rest of the tick works from, so it must run before the
// other updates.
void GestorAnimVehiculo::LeeMotor() {
    // Cleared first, so that without a vehicle or a motor the tick sees a standstill and not the
    // last sample.
    vel[0] = vel[1] = rapidez = rapidezRumbo = 0.0f;
    velGiro = 0;
    if (!vehiculo) return;
    if (Motor* m = vehiculo->motor) {
        if (const float* v = m->GetVectorVelocidad()) vel[0] = v[0], vel[1] = v[1];
        rapidez = m->GetVelocidad();
        m->GetAnguloA(&velGiro);
    }
    double x = 1, y = 0;
    VectorRumbo(vehiculo->angulo, x, y);
    // The dot product of velocity and heading: the speed along the vehicle's nose, negative when
    // it moves backwards. Heading along x with velocity (-3, 0) gives -3, and pure sideways motion
    // gives 0.
    rapidezRumbo = float(vel[0] * x + vel[1] * y);
    GuardaPosicion();
}

// The order matters: the steering fraction is set before the wheels that turn by it, the body
// attitude before the occupants and the model that read it, and the model comes last so it shows
// this tick's values.
void GestorAnimVehiculo::Update() {
    LeeMotor();
    // The skid advances whatever the mode is, which is why it stands before the mode test.
    if (cargado && derrape) UpdateDerrape();
    // Any other mode: nothing more this tick.
    if (modo != MODO_RAILES && modo != MODO_LIBRE) return;
    if (ConRuedas4() || tipo == TV_CAMION_JAPO || tipo == TV_LANCHA_MOTORA) UpdateVolante();
    // A Zodiac has no steering slide here; in free mode it gets the oar sounds instead.
    if (tipo == TV_ZODIAC && modo == MODO_LIBRE) UpdateRemo();
    if (tipo == TV_CAMION_JAPO) UpdateRuedas(true);
    if (ConRuedas4()) UpdateRuedas(false);
    if (ConRuedas4()) UpdateCarroceria();
    if (tipo == TV_CAMION_JAPO) UpdateCarroceriaJapo();
    if (tipo == TV_LANCHA_MOTORA) UpdateCarroceriaLancha();
    // Values are taken before the phases advance, so the first tick after EmpiezaMamboleo shows
    // phase 0, which is level.
    if (EsBoteAV(tipo)) ValoresMamboleo();
    if (explotando) UpdateExplosion();
    AvanzaMamboleo();
    UpdateOcupantes();
    AplicaModelo();
}

// Moves the steering fraction toward t, where 0.5 is centred. A gap wider than volanteAceleracion
// starts a slide that UpdateVolante advances: with a step of 0.1, going from 0.5 to 0.8 slides,
// while going to 0.55 is set at once. During a slide a target within one step is ignored and the
// slide keeps its own.
void GestorAnimVehiculo::DeslizaVolante(float t) {
    if (std::fabs(t - volante) > volanteAceleracion) {
        volanteDeslizando = 1;
        volantePaso = t > volante ? volanteAceleracion : -volanteAceleracion;
        volanteObjetivo = t;
    } else if (!volanteDeslizando) {
        volante = t;
    }
}

// Turns the angle between the direction of travel and the heading into a steering fraction, with a
// degrees of drift for full lock. With a = 30, a drift of 15 gives (30 + 15) / 60 = 0.75, and -30
// or less gives 0.
float GestorAnimVehiculo::GetFraccionVolanteLibre() const {
    const float a = velocidadModo <= 0 ? volanteAnguloVelMax : volanteAnguloVelMin;
    // Below this speed the direction of travel means little, and a limit of 0 would divide by
    // zero; the wheel stays as it is.
    if (std::fabs(rapidez) < 0.5f || a <= 0.0f) return volante;
    const double ang = std::atan2(double(vel[1]), double(vel[0])) * kRadABinAV;
    // Unsigned subtraction wraps, and reading the result as signed gives the short way round: a
    // heading of 350 degrees and travel toward 10 gives +20, not -340.
    const uint32_t binario = uint32_t(int64_t(std::llround(ang))) - (vehiculo ? vehiculo->angulo : 0u);
    const float b = float(double(int32_t(binario)) * (360.0 / 4294967296.0));
    if (b >= 0 && b <= 90) return b > a ? 1.0f : (a + b) / (2 * a);
    if (b >= -90 && b < 0) return b < -a ? 0.0f : (a + b) / (2 * a);
    // Past 90 degrees the vehicle is reversing, so the drift is measured from straight back. With
    // a = 30, 170 gives 40 / 60 = 0.67, 120 gives 1, and 180 is centred again.
    if (b > 90) return b >= 180 - a ? (a + 180 - b) / (2 * a) : 1.0f;
    // The mirror of the case above: with a = 30, -170 gives 20 / 60 = 0.33 and -120 gives 0,
    // meeting the other branch at 0.5 for straight back.
    return b > -(180 - a) ? 0.0f : (a + (-180 - b)) / (2 * a);
}

void GestorAnimVehiculo::UpdateVolante() {
    Habitaculo* h = vehiculo ? vehiculo->habitaculo : nullptr;
    const OcupanteHabitaculo* c = h ? h->GetConductor() : nullptr;
    // Without a driver the wheel freezes, even in the middle of a slide.
    if (!c || !c->bicho) return;
    if (rapidezRumbo != 0.0f) {
        float t = volante;
        if (modo == MODO_RAILES) {
            // Without a reference turn speed t stays at the present fraction, and the division
            // below is avoided.
            if (velAngRefVolante > 0.0f) {
                const float giro = float(double(int32_t(velGiro)) * (360.0 / 4294967296.0));
                const float d = std::fmin(std::fabs(giro), velAngRefVolante);
                // The turn speed, capped at the reference, gives a share from 0 to 0.5. With a
                // reference of 4 degrees a tick, a turn of +2 gives 0.25 and a fraction of 0.25;
                // in reverse it is mirrored to 0.75.
                const float f = d / (2 * velAngRefVolante);
                t = giro > 0 ? 0.5f - f : (giro < 0 ? 0.5f + f : 0.5f);
                if (rapidez < 0) t = 1 - t;
            }
        } else {
            t = GetFraccionVolanteLibre();
        }
        // Not moving along the heading recentres the wheel instead, but only once no slide is
        // running.
        DeslizaVolante(t);
    } else if (!volanteDeslizando) {
        DeslizaVolante(0.5f);
    }
    // A slide started above takes its first step in this same tick.
    if (volanteDeslizando) {
        volante += volantePaso;
        // The last step may overshoot, so the fraction lands exactly on the target and the slide
        // ends.
        if ((volantePaso > 0 && volante >= volanteObjetivo) || (volantePaso <= 0 && volante <= volanteObjetivo))
            volante = volanteObjetivo, volanteDeslizando = 0;
    }
}

// Steers the wheels and rolls them on. japo selects the single shared rotation in place of the
// four separate ones.
void GestorAnimVehiculo::UpdateRuedas(bool japo) {
    const float w = velocidadModo <= 0 ? ruedasMaxAnguloVelMin : ruedasMaxAnguloVelMax;
    // Maps the fraction 0..1 to +w..-w degrees: with w = 30, 0.5 gives 0, 0.75 gives -15 and 1
    // gives -30.
    anguloRuedas = -(volante - 0.5f) * 2 * w;
    const bool adelante = rapidez >= 0 && rapidezRumbo >= 0;
    const float d = std::fabs(volante - 0.5f) * 2;
    // The more the wheels are turned, the slower they roll: at full lock down to 0.2 of the rate
    // when velocidadModo is 0 or less, and to 0.66 otherwise.
    const float k = velocidadModo <= 0 ? 1 - 0.8f * d : 1 - 0.34f * d;
    // Guards the division by the radius. It comes after the steering angle so that wheels without
    // a radius still steer.
    if (ruedasRadio == 0.0f) return;
    // Distance a tick over radius is the roll in radians: speed 2 on radius 10 with the wheels
    // straight gives 0.2, about 11.5 degrees. The counters are unsigned, so adding and subtracting
    // wrap cleanly at a full turn.
    const uint32_t giro = uint32_t(int64_t(std::llround(double(std::fabs(rapidez) / ruedasRadio * k) * kRadABinAV)));
    if (japo) {
        giroComun = adelante ? giroComun + giro : giroComun - giro;
        return;
    }
    for (uint32_t& g : giroRuedas) g = adelante ? g + giro : g - giro;
}

// Height of the ground at a point given in the vehicle's own axes, x along the heading and y
// across it. The search starts at the vehicle's polygon and walks to the point; 0 is returned when
// there is no polygon to start from or none is found.
float GestorAnimVehiculo::AlturaSuelo(float x, float y) const {
    if (!vehiculo || !vehiculo->poligono) return 0.0f;
    double c = 1, s = 0;
    VectorRumbo(vehiculo->angulo, c, s);
    const float px = vehiculo->pos[0] + float(x * c - y * s), py = vehiculo->pos[1] + float(x * s + y * c);
    const Sector* sector = vehiculo->poligono->GetSector();
    const PoligonoSuelo* p =
        sector ? sector->FindPoligonoDesde2D(vehiculo->pos[0], vehiculo->pos[1], px, py, vehiculo->poligono) : nullptr;
    return p ? p->GetAlturaEn(px, py) : 0.0f;
}

// Splits the velocity and its change since the last call into parts along and across the heading.
// It overwrites velAnterior, so it must run once a tick: a second call would see no change, and
// the acceleration tilts would lose their input.
void GestorAnimVehiculo::VelocidadEnVehiculo() {
    double c = 1, s = 0;
    VectorRumbo(vehiculo ? vehiculo->angulo : 0u, c, s);
    const float lon = float(vel[0] * c + vel[1] * s), lat = float(-vel[0] * s + vel[1] * c);
    const float dx = vel[0] - velAnterior[0], dy = vel[1] - velAnterior[1];
    cambioLongitudinal = float(dx * c + dy * s), cambioLateral = float(-dx * s + dy * c);
    velLongitudinal = lon, velLateral = lat;
    velAnterior[0] = vel[0], velAnterior[1] = vel[1];
}

// Average of the planes through each three of the four points.
void GestorAnimVehiculo::PlanoCuatro(const float (*p)[3], const int* i, float* abc) const {
    // Each trio leaves out one of the four points, so no wheel weighs more than another. The list
    // i picks which entries of p take part.
    static const int kTrios[4][3] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 0}, {3, 0, 1}};
    float suma[3] = {};
    int n = 0;
    for (const auto& t : kTrios) {
        float a = 0, b = 0, c = 0;
        // A trio that yields no plane is left out, and the average is taken over those that
        // remain.
        if (!CalculaPlano3Puntos(p[i[t[0]]], p[i[t[1]]], p[i[t[2]]], &a, &b, &c)) continue;
        suma[0] += a, suma[1] += b, suma[2] += c, n++;
    }
    for (int k = 0; k < 3; k++) abc[k] = n ? suma[k] / float(n) : 0.0f;
    // With no plane at all the result is level ground at the vehicle's height, which makes the
    // body height come out as 0.
    if (!n && vehiculo) abc[2] = vehiculo->pos[2];
}

// Ramps pitch and roll toward targets set by the change of velocity, each with its own factor,
// limit and step. It reads what VelocidadEnVehiculo has just stored, so that call must come first.
void GestorAnimVehiculo::Inclinacion() {
    RampaAV(LimitaAV(cambioLongitudinal * factorLong, maxAnguloLong), aceleracionLong, cabeceoAcel, rampaCabeceo,
            pasoCabeceo, objetivoCabeceo);
    RampaAV(LimitaAV(-(cambioLateral * factorTrans), maxAnguloTrans), aceleracionTrans, balanceoAcel, rampaBalanceo,
            pasoBalanceo, objetivoBalanceo);
}

// Sets the body on the ground under the four wheels: contact heights, the mean plane through them,
// then pitch, roll, wheel heights and body height from that plane.
void GestorAnimVehiculo::UpdateCarroceria() {
    if (!vehiculo) return;
    float contacto[4][3];
    for (int i = 0; i < 4; i++) {
        const float x = posRuedas[i][0], y = posRuedas[i][1], r = ruedasRadio * 0.5f;
        // The offset is added without turning it, while AlturaSuelo does turn it by the heading.
        // The plane is therefore fitted in the vehicle's axes placed at its position, and its
        // slopes are directly pitch and roll.
        contacto[i][0] = vehiculo->pos[0] + x, contacto[i][1] = vehiculo->pos[1] + y;
        // The mean of two samples half a radius ahead and behind, so a wheel rises over an edge in
        // two stages and not in one jump.
        contacto[i][2] = (AlturaSuelo(x + r, y) + AlturaSuelo(x - r, y)) * 0.5f;
    }
    VelocidadEnVehiculo();
    static const int kCuatro[4] = {0, 1, 2, 3};
    PlanoCuatro(contacto, kCuatro, plano);
    float ix = 0, iy = 0;
    GetInclinacionPlano(plano[0], plano[1], &ix, &iy);
    cabeceoSuelo = ix * 180.0f / kPiAV, balanceoSuelo = -(iy * 180.0f / kPiAV);
    Inclinacion();
    for (int i = 0; i < 4; i++) alturaRuedas[i] = contacto[i][2] - vehiculo->pos[2];
    // The plane's height at the vehicle's position, less the vehicle's own height. With plane
    // (0.1, 0, 5) and position (20, 0, 6) it is 2 + 5 - 6 = 1.
    alturaCuerpo = plano[0] * vehiculo->pos[0] + plano[1] * vehiculo->pos[1] + plano[2] - vehiculo->pos[2];
}

// The same steps as UpdateCarroceria for six wheels, with three four-wheel planes blended into
// one.
void GestorAnimVehiculo::UpdateCarroceriaJapo() {
    if (!vehiculo) return;
    float contacto[6][3];
    for (int i = 0; i < 6; i++) {
        const float x = posRuedasJapo[i][0], y = posRuedasJapo[i][1], r = ruedasRadio * 0.5f;
        contacto[i][0] = vehiculo->pos[0] + x, contacto[i][1] = vehiculo->pos[1] + y;
        contacto[i][2] = (AlturaSuelo(x + r, y) + AlturaSuelo(x - r, y)) * 0.5f;
    }
    VelocidadEnVehiculo();
    static const int kA[4] = {1, 2, 4, 5}, kB[4] = {0, 1, 3, 4}, kC[4] = {0, 2, 3, 5};
    float a[3], b[3], c[3];
    PlanoCuatro(contacto, kA, a), PlanoCuatro(contacto, kB, b), PlanoCuatro(contacto, kC, c);
    // The weights come to 0.275 for b, 0.225 for a and 0.5 for c. They add up to 1, so on flat
    // ground the blend returns that same ground; a change to one must be balanced in the others.
    for (int k = 0; k < 3; k++) plano[k] = ((1.1f * b[k] + 0.9f * a[k]) / 2 + c[k]) / 2;
    float ix = 0, iy = 0;
    GetInclinacionPlano(plano[0], plano[1], &ix, &iy);
    cabeceoSuelo = ix * 180.0f / kPiAV, balanceoSuelo = -(iy * 180.0f / kPiAV);
    Inclinacion();
    for (int i = 0; i < 6; i++) alturaRuedasJapo[i] = contacto[i][2] - vehiculo->pos[2];
    alturaCuerpo = plano[0] * vehiculo->pos[0] + plano[1] * vehiculo->pos[1] + plano[2] - vehiculo->pos[2];
}

// No ground is sampled: the motor boat leans only by acceleration, and AplicaModelo adds the
// rocking.
void GestorAnimVehiculo::UpdateCarroceriaLancha() {
    VelocidadEnVehiculo();
    Inclinacion();
    cabeceoSuelo = balanceoSuelo = alturaCuerpo = 0.0f;
}

// Degrees: the ground's slope, the acceleration ramp and the default angle added together.
float GestorAnimVehiculo::GetCabeceo() const { return cabeceoSuelo + cabeceoAcel + anguloLongDefecto; }

// For the boats the acceleration part is subtracted, so they lean the opposite way to the wheeled
// types in a turn.
float GestorAnimVehiculo::GetBalanceo() const {
    return EsBoteAV(tipo) ? balanceoSuelo - balanceoAcel + anguloTransDefecto
                          : balanceoSuelo + balanceoAcel + anguloTransDefecto;
}

// Only a boarding driver matters. The wheel and the driver's animation are centred together, since
// AplicaModelo later drives that animation from volante.
void GestorAnimVehiculo::PasajeroSube(bool conduciendo, bool) {
    Habitaculo* h = conduciendo && vehiculo ? vehiculo->habitaculo : nullptr;
    const OcupanteHabitaculo* c = h ? h->GetConductor() : nullptr;
    if (!c || !c->bicho) return;
    volante = 0.5f;
    c->bicho->SetFraccionAnimacion(0.5f);
}

// Reads the rowing data of the driver's forward (index 0) and backward (index 1) animations.
// UpdateRemo uses the same indices, so this has to have run for the present driver.
void GestorAnimVehiculo::PreparaRemo(bool conduciendo) {
    if (tipo != TV_ZODIAC || !conduciendo || !vehiculo || !vehiculo->habitaculo) return;
    const Habitaculo* h = vehiculo->habitaculo;
    const OcupanteHabitaculo* c = h->GetConductor();
    if (!c || !c->bicho || !c->bicho->animador) return;
    const Animador* a = c->bicho->animador;
    const int32_t anims[2] = {h->animDelante, h->animAtras};
    for (int i = 0; i < 2; i++) {
        frameSonidoRemo[i] = a->GetFrameMarca(anims[i], "SONIDO_REMAR");
        frameChapuzonRemo[i] = a->GetFrameMarca(anims[i], "CHAPUZON_REMO");
        anguloRemo[i] = 0, distanciaRemo[i] = alturaRemo[i] = 0.0f;
        a->GetPosRelGeneral(anims[i], &anguloRemo[i], &distanciaRemo[i], &alturaRemo[i]);
    }
}

void GestorAnimVehiculo::UpdateRemo() {
    if (rapidezRumbo == 0.0f || !vehiculo || !vehiculo->habitaculo) return;
    const Habitaculo* h = vehiculo->habitaculo;
    const OcupanteHabitaculo* c = h->GetConductor();
    Bicho* conductor = c ? c->bicho : nullptr;
    if (!conductor || !conductor->animador) return;
    // The sign of the speed along the heading picks the stroke, in the order PreparaRemo filled.
    const int i = rapidezRumbo > 0.0f ? 0 : 1;
    const int32_t anim = i == 0 ? h->animDelante : h->animAtras;
    const Animador* a = conductor->animador;
    // The animation can stay on the sound frame for several ticks. This latch keeps the stroke
    // from sounding again until the animation has left that frame.
    if (remoEnganchado[i]) {
        if (!a->IsEnFrame(anim, frameEnganchado[i])) remoEnganchado[i] = 0;
        return;
    }
    double x = 1, y = 0;
    VectorRumbo(conductor->angulo + anguloRemo[i], x, y);
    // Where the oar meets the water: the stored distance and angle taken from the driver's
    // position and heading, plus the stored height.
    const float punto[3] = {conductor->pos[0] + float(x) * distanciaRemo[i],
                            conductor->pos[1] + float(y) * distanciaRemo[i], conductor->pos[2] + alturaRemo[i]};
    PoligonoSuelo* p = nullptr;
    if (vehiculo->poligono)
        if (const Sector* s = vehiculo->poligono->GetSector())
            p = s->FindPoligonoDesde(vehiculo->pos, punto, vehiculo->poligono);
    // Without a polygon under the oar, or off the sound frame, there is no stroke and the latch
    // stays open.
    if (!p || !a->IsEnFrame(anim, frameSonidoRemo[i])) return;
    remoEnganchado[i] = 1, frameEnganchado[i] = frameSonidoRemo[i];
    AddRuido(ClaveAnimVehiculo("CHP1"), punto, p, conductor);
    const Sector* s = p->GetSector();
    // The sector's index is passed on only if it lies inside the world's sector table; otherwise
    // -1 is.
    const int32_t n =
        s && g_Mundo && g_Mundo->tablaSectores && s->GetIndice() < g_Mundo->tablaSectores->GetNumSectores()
            ? s->GetIndice()
            : -1;
    PlaySonidoEnPosCategoria(ClaveAnimVehiculo("REMR"), Vec3{punto[0], punto[1], punto[2]}, n, 1, nullptr, 0.75f);
}

// Phase 0 is level in all three waves, so the rocking starts without a jump.
void GestorAnimVehiculo::EmpiezaMamboleo() {
    modoMamboleo = MAMBOLEO_SI;
    for (uint32_t& f : faseMamboleo) f = 0;
}

// Does not stop at once: it notes which half of its wave each phase is in, and AvanzaMamboleo lets
// each run to its next level crossing.
void GestorAnimVehiculo::ParaMamboleo() {
    modoMamboleo = MAMBOLEO_PARANDO;
    for (int i = 0; i < 3; i++) {
        // A phase of exactly 0 counts as the second half, so a wave that has not left level can
        // stop at its next step.
        ladoParadaMamboleo[i] = faseMamboleo[i] > 0 && faseMamboleo[i] < kMediaVueltaAV ? 1 : 0;
        paradoMamboleo[i] = 0;
    }
}

void GestorAnimVehiculo::ValoresMamboleo() {
    if (modoMamboleo == MAMBOLEO_NO) {
        cabeceoMamboleo = balanceoMamboleo = alturaMamboleo = 0.0f;
        return;
    }
    // These two tilts are in radians, unlike the body's degrees; AplicaModelo converts before
    // adding them.
    cabeceoMamboleo = InclinacionOndaAV(faseMamboleo[ONDA_CABECEO], alturaMamboleoAlfa, longMamboleoAlfa);
    balanceoMamboleo = InclinacionOndaAV(faseMamboleo[ONDA_BALANCEO], alturaMamboleoBeta, longMamboleoBeta);
    alturaMamboleo =
        std::sin(float(double(faseMamboleo[ONDA_ALTURA]) * (kPiAV / 2147483648.0))) * alturaPlataformaMamboleo;
}

void GestorAnimVehiculo::AvanzaMamboleo() {
    if (modoMamboleo == MAMBOLEO_SI) {
        // The unsigned sum wraps at a full turn, so the phases need no reduction.
        for (int i = 0; i < 3; i++) faseMamboleo[i] += velMamboleo[i];
    } else if (modoMamboleo == MAMBOLEO_PARANDO) {
        bool todas = true;
        for (int i = 0; i < 3; i++) {
            if (!paradoMamboleo[i]) {
                faseMamboleo[i] += velMamboleo[i];
                const bool pasada = faseMamboleo[i] >= kMediaVueltaAV;
                // A wave stops when it changes half. At 170 degrees with a step of 11.05 it
                // reaches 181.05 and stops; from 350 it wraps to 1.05 and stops too.
                if (ladoParadaMamboleo[i] ? pasada : !pasada) paradoMamboleo[i] = 1;
            }
            todas = todas && paradoMamboleo[i];
        }
        // Waves that have crossed hold their phase until the last one does; from then on
        // ValoresMamboleo returns zeros.
        if (todas) modoMamboleo = MAMBOLEO_NO;
    }
}

// The bobbing fields as they lie in the fourth block: 68 bytes; the three direction bytes are
// always 1.
void GestorAnimVehiculo::CamposMamboleo(CamposBloque& c) {
    // One list serves both saving and loading, so the order of the calls is the format: a field
    // moved or added here changes the recorded layout.
    c.F(longMamboleoAlfa), c.F(longMamboleoBeta), c.F(alturaMamboleoAlfa), c.F(alturaMamboleoBeta),
        c.F(alturaPlataformaMamboleo);
    for (uint32_t& v : velMamboleo) c.U(v);
    // A local copy, so the bytes read back are dropped.
    uint8_t sentido[3] = {1, 1, 1};
    for (uint8_t& b : sentido) c.B(b);
    for (uint8_t& b : ladoParadaMamboleo) c.B(b);
    for (uint8_t& b : paradoMamboleo) c.B(b);
    // Pads the nine single bytes to twelve, bringing the phases to offset 44.
    c.Cero(3);
    for (uint32_t& f : faseMamboleo) c.U(f);
    c.F(cabeceoMamboleo), c.F(balanceoMamboleo), c.F(alturaMamboleo);
}

// The rowing fields as they lie in the second block: 52 bytes.
void GestorAnimVehiculo::CamposRemo(CamposBloque& c) {
    // Sixteen bytes of frames, two groups of twelve, four of marks and padding, and eight of
    // latched frames make the 52.
    c.I(frameSonidoRemo[0]), c.I(frameSonidoRemo[1]), c.I(frameChapuzonRemo[0]), c.I(frameChapuzonRemo[1]);
    for (int i = 0; i < 2; i++) c.U(anguloRemo[i]), c.F(distanciaRemo[i]), c.F(alturaRemo[i]);
    c.B(remoEnganchado[0]), c.B(remoEnganchado[1]), c.Cero(2), c.I(frameEnganchado[0]), c.I(frameEnganchado[1]);
}

// Gives the tilts in radians. With the manager unloaded the outputs are not touched, so the caller
// must have set them.
void GestorAnimVehiculo::GetInclinacionPasajeros(float* longitudinal, float* transversal) const {
    if (!cargado) return;
    *longitudinal = (cabeceoSuelo + cabeceoAcel + anguloLongDefecto) * kPiAV / 180.0f;
    *transversal = (balanceoSuelo + balanceoAcel + anguloTransDefecto) * kPiAV / 180.0f;
}

// Hands this tick's values to the model. It computes no state of its own, so it must follow the
// other updates.
void GestorAnimVehiculo::AplicaModelo() {
    if (!vehiculo) return;
    // An exploding boat is left to its explosion animation; the lines below would put its model
    // back to mode 0.
    if (EsBoteAV(tipo) && explotando) return;
    Habitaculo* h = vehiculo->habitaculo;
    const OcupanteHabitaculo* c = h ? h->GetConductor() : nullptr;
    if (c && c->bicho && (ConRuedas4() || tipo == TV_CAMION_JAPO || EsBoteAV(tipo)))
        c->bicho->SetFraccionAnimacion(volante);
    const float cab = BinarioGrados(GetCabeceo()), bal = BinarioGrados(GetBalanceo());
    if (ConRuedas4()) {
        vehiculo->SetArticulacion29(BinarioGrados(anguloRuedas));
        // Read as signed, so a rotation beyond half a turn goes to the model as a negative angle.
        vehiculo->SetArticulacion31(float(int32_t(giroRuedas[0])), float(int32_t(giroRuedas[1])),
                                    float(int32_t(giroRuedas[2])), float(int32_t(giroRuedas[3])));
        vehiculo->SetArticulacion4(cab, bal);
        vehiculo->SetArticulacion5(alturaCuerpo);
        // The heights go in the order front right, front left, rear right, rear left, which is not
        // the order of the wheel lists, hence the named indices.
        vehiculo->SetArticulacion33(1, 1, 1, 1, alturaRuedas[RUEDA_DD], alturaRuedas[RUEDA_DI], alturaRuedas[RUEDA_TD],
                                    alturaRuedas[RUEDA_TI]);
    } else if (tipo == TV_CAMION_JAPO) {
        vehiculo->SetArticulacion29(BinarioGrados(anguloRuedas));
        vehiculo->SetArticulacion32(float(int32_t(giroComun)));
        vehiculo->SetArticulacion4(cab, bal);
        vehiculo->SetArticulacion5(alturaCuerpo);
        for (int i = 0; i < 6; i++) vehiculo->SetArticulacion44(float(i), alturaRuedasJapo[i]);
    } else if (EsBoteAV(tipo)) {
        vehiculo->SetModoModelo(0);
        // The body angle is in degrees and the rocking in radians, so the first is converted
        // before the sum.
        vehiculo->SetArticulacion4(BinarioRadianes(GetCabeceo() * kPiAV / 180.0f + cabeceoMamboleo),
                                   BinarioRadianes(GetBalanceo() * kPiAV / 180.0f + balanceoMamboleo));
        vehiculo->SetArticulacion5(alturaMamboleo + alturaCuerpo);
    }
}

// Carries the occupants along with the vehicle, after its attitude is known and before the model
// is updated.
void GestorAnimVehiculo::UpdateOcupantes() {
    Habitaculo* h = vehiculo ? vehiculo->habitaculo : nullptr;
    if (!h || !h->cargado) return;
    const float cab = GetCabeceo() * kPiAV / 180.0f, bal = GetBalanceo() * kPiAV / 180.0f;
    // In these types the occupant stands at the vehicle's own origin and heading, and the tilt
    // goes to its model. In the others the seat's place is worked out below.
    const bool sigue = (tipo >= TV_WILLIS && tipo <= TV_SCOUT) || EsBoteAV(tipo);
    for (const auto& o : h->ocupantes) {
        Bicho* b = o ? o->bicho : nullptr;
        if (!b || b == vehiculo) continue;
        // A skid turns boarding occupants too; only seated ones are moved.
        if (estadoDerrape != STD_SIN_DERRAPAR && b->animador)
            b->animador->SetArticulacion22(BinarioGrados(-anguloDerrape));
        if (o->marcaB) continue;
        if (sigue) {
            b->SetArticulacion19(BinarioRadianes(cab + cabeceoMamboleo), BinarioRadianes(bal + balanceoMamboleo));
            // On the same stage copying the position is enough; an occupant on another one has to
            // be moved across with Teleporta.
            if (b->escenario == vehiculo->escenario) {
                std::memcpy(b->pos, vehiculo->pos, sizeof b->pos);
                b->angulo = vehiculo->angulo;
                b->flagsEstado |= kMovidoAV;
            } else {
                b->Teleporta(vehiculo->pos, vehiculo->angulo, vehiculo->escenario, nullptr, 1);
                b->poligono = nullptr;
            }
            continue;
        }
        // The seat offset pitched about the width, rolled about the pitched length, then headed.
        float p[3] = {};
        // Without a seat the offset is 0 and the occupant sits at the vehicle's origin.
        if (o->plaza) std::memcpy(p, o->plaza->posDentro, sizeof p);
        const float cc = std::cos(cab), sc = std::sin(cab), cb = std::cos(bal), sb = std::sin(bal);
        // Pitch first: a seat at (10, 0, 5) under a pitch of 90 degrees goes to (-5, 0, 10).
        // Swapping the two rotations would give another place whenever both angles are set.
        const float x1 = p[0] * cc - p[2] * sc, z1 = p[0] * sc + p[2] * cc, y1 = p[1];
        const float y2 = y1 * cb - z1 * sb, z2 = y1 * sb + z1 * cb;
        double c = 1, s = 0;
        VectorRumbo(vehiculo->angulo, c, s);
        b->pos[0] = vehiculo->pos[0] + float(x1 * c - y2 * s);
        b->pos[1] = vehiculo->pos[1] + float(x1 * s + y2 * c);
        // The body's lift over the ground is added, or the occupant would sink into or float above
        // the seat.
        b->pos[2] = vehiculo->pos[2] + z2 + alturaCuerpo;
        b->angulo = vehiculo->angulo + (o->plaza ? o->plaza->anguloDentro : 0u);
        b->flagsEstado |= kMovidoAV;
        b->SetArticulacion9(BinarioRadianes(cab));
    }
}

// The animation set has to be changed first, because the sequence and its frame count are looked
// up in it.
void GestorAnimVehiculo::CambiaAnimacionExplosion() {
    if (!vehiculo) return;
    vehiculo->SetConjuntoAnimaciones(aniExplotando);
    vehiculo->SetAnimacion(secExplotando, -1.0f, 1.0f);
    framesExplosion = vehiculo->GetFramesAnimacion(secExplotando);
    if (tipo == TV_LANCHA_MOTORA && framesExplosion != 0) vehiculo->SetModoModelo(9);
}

// Ends any skid, starts the explosion animation if the data asks for one, and sets off the blast
// and its sound at once, whatever the animation's delay.
void GestorAnimVehiculo::Destruye() {
    if (!vehiculo) return;
    if (estadoDerrape != STD_SIN_DERRAPAR) AcabaDerrape();
    if (cambiarAni) {
        explotando = 1;
        // With a delay the change is left to UpdateExplosion; until then the old animation goes
        // on.
        if (retardoCambioAni != 0)
            retardoExplosion = retardoCambioAni;
        else
            CambiaAnimacionExplosion();
    }
    float p[3] = {vehiculo->pos[0], vehiculo->pos[1], vehiculo->pos[2]};
    // The blast is centred at half the height of the collision volume, not at the ground.
    if (vehiculo->volumen) p[2] += vehiculo->volumen->GetAltura() * 0.5f;
    if (g_Mundo) g_Mundo->AddEfectoExplosion(p, vehiculo->poligono, 7);
    (void)TestPuntoEnVehiculo(p, vehiculo->poligono);
    PlaySonidoEnPos(ClaveAnimVehiculo("EXVE"), Vec3{vehiculo->pos[0], vehiculo->pos[1], vehiculo->pos[2]},
                    vehiculo->escenario, vehiculo->GetNombreToken(), 0.75f);
}

// First runs down the delay, then the animation's frames. A delay of 3 changes the animation on
// the third call.
void GestorAnimVehiculo::UpdateExplosion() {
    if (retardoExplosion != 0) {
        if (--retardoExplosion == 0) CambiaAnimacionExplosion();
        return;
    }
    // Compares the value before the decrement: 3 frames end on the third call, and 0 frames end on
    // the first.
    if (framesExplosion-- <= 1) explotando = 0, framesExplosion = 0;
}

// True when no tilt ramp, explosion or rocking is under way and neither watched value is set; a
// null watch pointer counts as still.
bool GestorAnimVehiculo::IsQuieto() const {
    return !rampaCabeceo && !rampaBalanceo && !explotando && !reservado && modoMamboleo != 1 &&
           (!vigilado1 || !*vigilado1) && (!vigilado2 || !*vigilado2);
}

// Saves or loads by the same path, so both follow one layout. Returns 0, or 1 with the manager
// unloaded.
int GestorAnimVehiculo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // gestorEstados is not among the fields recorded in this method, so after a load it stays null
    // until it is set again.
    if (!grabar) Reset(), vehiculo = nullptr, gestorEstados = nullptr;
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return cargado = 0, 1;
    // An unloaded manager is recorded as this single byte; nothing else follows it in the stream.
    if (!cargado) return 0;
    auto falla = [&] {
        cargado = 0;
        if (!grabar) vehiculo = nullptr;
        return 1;
    };
    // Writes the tag or reads it back. On loading, a mismatch means the stream is out of step and
    // the load is given up.
    auto etiqueta = [&] {
        char t[4];
        std::memcpy(t, kEtiquetaAnim, 4);
        s->Serializa(grabar, t, 4);
        return !s->HayError() && std::memcmp(t, kEtiquetaAnim, 4) == 0;
    };
    if (!etiqueta()) return falla();
    if (SerializaRefBicho(grabar, vehiculo, s)) return falla();

    uint8_t b1[kBloque1] = {};
    // Saving packs the fields before the block is written, loading unpacks them after it is read,
    // which is why this is called on either side of the stream call.
    auto campos1 = [&] {
        CamposBloque c(grabar, b1, kBloque1);
        c.I(modo), c.I(tipo), c.I(modoMamboleo), c.I(velocidadModo);
        c.B(reservado), c.B(explotando), c.Cero(2), c.Cero(12);
        c.F(ruedasRadio), c.F(ruedasMaxAnguloVelMin), c.F(ruedasMaxAnguloVelMax), c.F(ruedasAvanceLineal),
            c.F(ruedasAvanceAngular);
        for (auto& p : posRuedas) c.F(p, 3);
        c.F(alturaRuedas, 4);
        for (auto& p : posRuedasJapo) c.F(p, 3);
        c.F(alturaRuedasJapo, 6);
        c.F(anguloRuedas);
        c.F(velAngRefVolante), c.F(volanteAnguloVelMin), c.F(volanteAnguloVelMax), c.F(volanteAceleracion);
        c.B(volanteDeslizando), c.Cero(3), c.F(volantePaso), c.F(volanteObjetivo);
        c.F(anguloLongDefecto), c.F(anguloTransDefecto), c.I(numBrazosExplosion);
        c.F(maxAnguloLong), c.F(maxAnguloTrans), c.F(aceleracionLong), c.F(aceleracionTrans), c.F(factorLong),
            c.F(factorTrans);
        c.B(rampaCabeceo), c.B(rampaBalanceo), c.Cero(2);
        c.F(pasoCabeceo), c.F(pasoBalanceo), c.F(objetivoCabeceo), c.F(objetivoBalanceo);
        c.F(cabeceoAcel), c.F(balanceoAcel), c.F(cabeceoSuelo), c.F(balanceoSuelo), c.F(alturaCuerpo), c.Cero(4);
        c.F(plano, 3), c.F(volante);
        for (uint32_t& g : giroRuedas) c.U(g);
        c.U(giroComun), c.F(ultimaPos, 3), c.U(ultimoAngulo);
        c.F(vel, 2), c.Cero(4), c.F(rapidez), c.F(rapidezRumbo), c.U(velGiro), c.F(velAnterior, 2);
        c.F(velLateral), c.F(velLongitudinal), c.F(cambioLateral), c.F(cambioLongitudinal);
        return c.Completo();
    };
    if (grabar && !campos1()) return falla();
    s->Serializa(grabar, b1, kBloque1);
    if (!grabar && (s->HayError() || !campos1())) return falla();
    // The floor polygon reference, always none.
    int32_t ninguno[2] = {-1, -1};
    // Written as -1 and ignored on loading, but the eight bytes must stay or the blocks after them
    // would shift.
    s->SerializaInt32(grabar, ninguno[0]);
    s->SerializaInt32(grabar, ninguno[1]);

    uint8_t b2[kBloque2] = {};
    CamposBloque c2(grabar, b2, kBloque2);
    if (grabar) {
        // Forces a terminator before the name is saved.
        aniExplotando[sizeof aniExplotando - 1] = 0;
        c2.Bytes(reinterpret_cast<uint8_t*>(aniExplotando), int32_t(sizeof aniExplotando));
        c2.B(cambiarAni), c2.Cero(3), c2.I(secExplotando), c2.I(framesExplosion), c2.I(retardoCambioAni),
            c2.I(retardoExplosion);
        CamposRemo(c2);
    }
    s->Serializa(grabar, b2, kBloque2);
    if (!grabar) {
        c2.Bytes(reinterpret_cast<uint8_t*>(aniExplotando), int32_t(sizeof aniExplotando));
        aniExplotando[sizeof aniExplotando - 1] = 0; // an unterminated name is cut
        c2.B(cambiarAni), c2.Cero(3), c2.I(secExplotando), c2.I(framesExplosion), c2.I(retardoCambioAni),
            c2.I(retardoExplosion);
        CamposRemo(c2);
    }
    if (!c2.Completo()) return falla();
    uint8_t b3[kBloque3] = {};
    CamposBloque c3(grabar, b3, kBloque3);
    // As with the first block, the fields are packed before the write and unpacked after the read.
    if (grabar && !CamposDerrape(c3)) return falla();
    s->Serializa(grabar, b3, kBloque3);
    if (!grabar && (s->HayError() || !CamposDerrape(c3))) return falla();
    uint8_t b4[kBloque4] = {};
    CamposBloque c4(grabar, b4, kBloque4);
    if (grabar) CamposMamboleo(c4);
    s->Serializa(grabar, b4, kBloque4);
    if (!grabar) CamposMamboleo(c4);
    if (!c4.Completo()) return falla();
    if (s->HayError() || !etiqueta()) return falla();
    if (!grabar) {
        // The loaded numbers are used as indices, states and counters, so they are checked before
        // the manager is accepted. The skid history has ten entries: its position must be 0 to 9,
        // while its count may reach 10. A negative delay would never count down to 0.
        const bool valido =
            TipoConAnimAV(tipo) && (secExplotando == -1 || (secExplotando >= 0 && secExplotando < NUM_ANIMACIONES)) &&
            framesExplosion >= 0 && retardoExplosion >= 0 && retardoCambioAni >= 0 && explotando <= 1 &&
            modoMamboleo >= MAMBOLEO_NO && modoMamboleo <= MAMBOLEO_PARANDO && estadoDerrape >= STD_SIN_DERRAPAR &&
            estadoDerrape <= STD_INESTABILIDAD && posHistorialDerrape >= 0 && posHistorialDerrape < 10 &&
            numHistorialDerrape >= 0 && numHistorialDerrape <= 10 && ladoDerrape <= 1;
        if (!valido) {
            // Marks the stream as well, so that whoever is reading it learns of the failure too.
            s->MarcaError("vehicle animation manager out of range");
            return falla();
        }
    }
    return 0;
}
