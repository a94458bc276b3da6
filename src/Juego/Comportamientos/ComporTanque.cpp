// The tank behaviour.
#include "Juego/Comportamientos/ComporTanque.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/EstelaVehiculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "Juego/Vehiculos/UtilesAnimVehiculo.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/PoligonoAristas.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using GET = GestorEstadosVehiculo;

constexpr int32_t kSubtipoTanque = 6;
constexpr int32_t kInteraccionCanion = 40;
constexpr int32_t kImpactoExplosion = 8;
constexpr int32_t kSueloAgua = 2;
// 447 is 511 without 64, so these lists and the painting list below don't overlap. Update takes a
// wreck out of the two sets at separate moments.
constexpr uint32_t kListasRestoTanque = 447;
constexpr uint32_t kListaPintadoTanque = 64;
constexpr uint32_t kFlagMuertoTanque = 0x1;
// Added to the target's height in TestVista, so sight is tested towards a point above the ground.
constexpr float kAlturaVista = 50.0f;
// Radians to binary angle, where a whole turn is 2 to the 32nd: a quarter turn gives about 1.07e9,
// or 0x40000000 nearly.
constexpr double kRadABinTanque = 683565256.5544953;
// The wake's area behind and beside the hull.
constexpr AreaEstela kAreaEstelaTanque = {{-200, -100}, {90, -40}, {90, 40}, {-200, 100}};
constexpr double kBinAGradosTanque = 8.381903e-8;
constexpr int32_t kExtraTorreta = 1, kExtraCanion = 2;
// Shared by two measures in Update, the motor's speed and its turn in degrees.
constexpr float kUmbralMovTanque = 0.5f;

// The signed cast makes angles beyond half a turn negative: 0xC0000000 gives about -90, not 270.
double GradosDeTanque(uint32_t b) { return double(int32_t(b)) * kBinAGradosTanque; }

} // namespace

ComporTanque::~ComporTanque() {
    SueltaTipo();
    ComporTanque::Libera();
    DestroyBase();
}

// The passengers hold a plain pointer to the animation manager, so it is cleared before the
// manager is destroyed.
void ComporTanque::LiberaTanque() {
    if (tanque) tanque->Release();
    if (pasajeros) pasajeros->SetTanque(nullptr);
    tanque.reset();
    puntosIzq.clear(), puntosDer.clear();
    estela.reset();
    torreta.Release(), canion.Release();
}

void ComporTanque::Libera() {
    if (activo) LiberaTanque();
    ComporVehiculo::Libera();
}

// Defaults for Init and for a load. LiberaTanque is called here without the activo test that
// Libera makes, so old parts go even from an inactive behaviour.
void ComporTanque::Limpia() {
    LimpiaVehiculo();
    LiberaTanque();
    torreta.Reset(), canion.Reset();
    std::memset(posTorreta, 0, sizeof posTorreta);
    umbralDisparo = 1.0f;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(posApuntado, 0, sizeof posApuntado);
    anguloApuntado = 0;
    direccionMostrada = 0;
    ultimoGiroTorreta = 0;
    apuntando = apuntePendiente = sonidoTorreta = giroTorretaMas = 0;
    cuentaDisparo = ticksNuevoDisparo = 0;
    autocentrado = 0;
    minDistDisparo = 70.0f, maxAngInclinacion = 8.0f;
    railes = comienzaArrancado = 0;
    quitaPendiente = explotado = 0;
    cuentaCentrado = 0;
    miradaAgua = 0;
    alturaColision = 70.0f;
    estelaAtras = 0;
}

// Every error ends in Libera and 1. operativo is set as the last step, after turret, parts and
// animations have been accepted.
int ComporTanque::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    if (!p) {
        Libera();
        return 1;
    }
    datos.SetTipo(kSubtipoTanque);
    // The kind data point to the turret's and the gun's turn controls.
    datos.SetRepresentacion(&torreta);
    datos.SetObjeto(&canion);
    ticksPeticion = p->GetIntTag("TICKS_PETICION_LARGA_A_CORTA", 0);
    autocentrado = p->GetIntTag("AUTOCENTRADO", 0) != 0 ? 1 : 0;
    railes = p->GetIntTag("RAILES", 0) != 0 ? 1 : 0;
    ticksNuevoDisparo = p->GetIntTag("TICKS_NUEVO_DISPARO", 0);
    comienzaArrancado = p->GetBoolTag("COMIENZAARRANCADO", false) ? 1 : 0;
    estropeado = p->GetBoolTag("ESTROPEADO", false) ? 1 : 0;
    LeeLadoEstela(p, "POSICIONES_PARTICULAS_L_AVANZAR", "POSICIONES_PARTICULAS_L_RETROCEDER", puntosIzq);
    LeeLadoEstela(p, "POSICIONES_PARTICULAS_R_AVANZAR", "POSICIONES_PARTICULAS_R_RETROCEDER", puntosDer);
    const char* error = nullptr;
    const NodoMsb* t = p->FindTag("TORRETA");
    torreta.Init(0), canion.Init(0);
    if (!t) {
        error = "TORRETA";
    } else {
        const float xyz[3] = {};
        std::memcpy(posTorreta, xyz, sizeof posTorreta);
        // With an XYZ that doesn't have three elements the turret's offset stays at zero.
        if (const NodoMsb* v = t->FindTag("XYZ"); v && v->GetNumElementos() == 3)
            v->GetVector3(posTorreta[0], posTorreta[1], posTorreta[2]);
        umbralDisparo = t->GetFloatTag("UMBRAL_DISPARO", 1.0f);
        maxAngInclinacion = t->GetFloatTag("MAX_ANG_INCLINACION_CANION", 8.0f);
        minDistDisparo = t->GetFloatTag("MIN_DIST_DISPARO_CANION", 70.0f);
        // The angles come in degrees and are converted, while speed and acceleration are passed as
        // read.
        torreta.SetLimites(GiroDeGrados(t->GetFloatTag("ANGULO", 0.0f)), t->GetFloatTag("GIROVEL", 0.0f),
                           t->GetFloatTag("GIROACEL", 0.0f), umbralDisparo);
        const float velCanion = t->GetFloatTag("CANIONVEL", 0.0f);
        // The gun's last limit is its own speed plus 0.1, so a speed of 2 gives 2.1. The turret
        // takes its last limit from UMBRAL_DISPARO.
        canion.SetLimites(GiroDeGrados(t->GetFloatTag("CANIONANGULO", 0.0f)), velCanion,
                          t->GetFloatTag("CANIONACEL", 0.0f), velCanion + 0.1f);
        error = LeePartes(p, false);
    }
    // error holds the name of the first tag that failed, and the animations are read only if there
    // is none yet.
    if (!error) {
        tanque = std::make_unique<GestorAnimTanque>();
        tanque->Init(p->FindTag("GESTOR_ANIMACIONES"));
        // A tank of no known kind could be saved but never loaded again.
        if (tanque->tipo < GestorAnimTanque::PANZER || tanque->tipo > GestorAnimTanque::TIGER)
            error = "GESTOR_ANIMACIONES TIPO";
    }
    if (error) {
        std::fprintf(stderr, "ComporTanque: falta o no vale %s\n", error);
        Libera();
        return 1;
    }
    operativo = 1;
    return 0;
}

// Joins the parts through plain pointers to members and owned objects. It must run again whenever
// tanque or pasajeros is created anew, which is why both SetBicho and a load call it.
void ComporTanque::Enlaza() {
    // The kind data point to the turret's and the gun's turn controls (a load has cleared them).
    datos.SetRepresentacion(&torreta);
    datos.SetObjeto(&canion);
    if (tanque) tanque->SetControlAngulo(&torreta), tanque->SetAux(&canion);
    if (pasajeros) pasajeros->SetGestorEstados(&estados), pasajeros->SetTanque(tanque.get());
}

// pasajeros must exist already, as it is used without a test.
int ComporTanque::EnlazaPasajeros(Bicho* dueno) {
    return pasajeros->SetVehiculoConTanque(dueno, tanque.get(), &estados);
}

int ComporTanque::SetBicho(Bicho* dueno) {
    if (EnlazaBicho(dueno, 1) != 0) return 1;
    // A model without the turret or wheel nodes cannot carry the tank.
    if (tanque && tanque->BindTorreta(dueno) != 0) {
        std::fprintf(stderr, "kstv2: entity \"%s\": its model lacks the turret or wheel nodes\n",
                     dueno->GetNombreToken());
        return 1;
    }
    Enlaza();
    // Arms the single removal from the world lists that Update makes once the tank has been
    // destroyed.
    quitaPendiente = 1;
    if (tanque) std::memcpy(datos.posicion, tanque->posTorreta, sizeof tanque->posTorreta);
    return 0;
}

// The animation manager outlives the entity, so its links to the model and to the turn controls
// are cut. Enlaza restores the control links when a new entity is set.
void ComporTanque::QuitaBicho() {
    ComporVehiculo::QuitaBicho();
    if (tanque) tanque->ClearModelo(), tanque->SetControlAngulo(nullptr), tanque->SetAux(nullptr);
}

void ComporTanque::PostInit() {
    if (comienzaArrancado) estados.CambiaEstado(GET::ST_ARRANCANDO);
    // The animation manager keeps its own copy of place and angle, which has to start equal to the
    // entity's.
    if (tanque && bicho) std::memcpy(tanque->pos, bicho->pos, sizeof tanque->pos), tanque->angulo = bicho->angulo;
}

void ComporTanque::PostCargaPartida() {
    if (tanque) tanque->RecuperaArtillero();
}

void ComporTanque::Para() {
    if (!Moviendose()) return;
    modoVelocidad = 0;
    if (bicho->motor) bicho->motor->Stop();
    // The engine drops to idle only with a driver aboard. Without one the motor stops and the
    // engine state is left alone.
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GET::ST_RALENTI);
        ConductorAnima(c, false);
    }
    direccionMostrada = 0;
}

// Direct control by keys. Key 4 together with 0 or 1 turns the turret, and the call ends there
// without driving. Other combinations go to the motor as movement bits. The keys are ignored
// unless pasajeros reports IsVacio, and also while the engine is shutting down.
void ComporTanque::Teclas(const uint8_t* t) {
    if (!t) return;
    int32_t bits = BitsTeclasVehiculo(t);
    if (!bits) return;
    if (!pasajeros->IsVacio() || estados.GetEstado() == GET::ST_APAGANDO) return;
    modoVelocidad = t[5] || t[6] ? 1 : 0;
    if (t[4] && (t[0] || t[1])) {
        // With both turn keys down this is 0 and the turret turns the negative way.
        const uint8_t mas = t[0] && !t[1] ? 1 : 0;
        if (mas)
            torreta.GiraMas();
        else
            torreta.GiraMenos();
        // The sound is restarted at the beginning of a turn or on a change of direction, so
        // holding the key doesn't cut the loop on every call.
        if (!sonidoTorreta || giroTorretaMas != mas) {
            estados.DesactivaExtra(kExtraTorreta);
            estados.ActivaExtra(kExtraTorreta);
        }
        sonidoTorreta = 1, giroTorretaMas = mas;
        // Turning by hand gives up the current target, and the countdown to recentring starts
        // again.
        apuntando = 0;
        cuentaCentrado = kCuentaCentrado;
        return;
    }
    const int32_t dir = bits & 3, giroSitio = bits & 12;
    // Opposite keys together give 3 or 12 and make no request.
    if (dir == 1 || dir == 2 || giroSitio == 4 || giroSitio == 8) {
        const int32_t e = estados.GetEstado();
        const bool pendiente = peticion != 0;
        cuentaPeticion = ticksPeticion;
        peticion = 1;
        // The first press leaves a request pending, and a second one arriving while it is pending
        // changes the engine state to the current speed mode. A lone press without the speed keys,
        // during fast movement, marks the drop to normal speed instead.
        if (pendiente) {
            estados.CambiaEstado(EstadoModoVehiculo(modoVelocidad));
            peticion = 0;
        } else if (!t[5] && !t[6] && e == GET::ST_MOVIENDOSE_RAPIDO) {
            bajaAMoviendose = 1;
        }
    }
    if (modoVelocidad == 1) bits |= 0x40;
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(bits);
}

// The driver serves as gunner if there is one, otherwise the occupant GetOcupanteAzar gives. Null
// without crew, and callers then neither aim nor fire.
Bicho* ComporTanque::Artillero() const {
    Habitaculo* h = bicho ? bicho->habitaculo : nullptr;
    if (!h) return nullptr;
    OcupanteHabitaculo* o = h->GetConductor();
    if (!o) o = h->GetOcupanteAzar();
    return o ? o->bicho : nullptr;
}

// A gunner of German origin passes without any test. For the rest the line goes to the raised
// point, with the column of the gunner's commando index.
bool ComporTanque::TestVista(Bicho* artillero, const float p[3]) const {
    if (artillero->bandoOriginal == BANDO_ALEMAN) return true;
    const float alto[3] = {p[0], p[1], p[2] + kAlturaVista};
    return TestInteraccionPos(kInteraccionCanion, bicho, alto, bicho->escenario,
                              GetColumnaComando(GetIndiceComando(artillero)), 2, 1.0f);
}

// Takes an angle relative to the hull. Mode and direction are noted before the new target is set,
// so that the sound restarts only when the turret starts moving, changes direction or was silent.
// If the turret is already there, the sound stops.
void ComporTanque::GiraTorreta(uint32_t angulo) {
    const int32_t antes = torreta.GetModo();
    const uint8_t direccionAntes = torreta.direccion;
    torreta.SetObjetivo(angulo, 1);
    const bool gira = torreta.GetModo() != ControlGiro::PARADO;
    if (gira && (antes == ControlGiro::PARADO || torreta.direccion != direccionAntes || !sonidoTorreta)) {
        estados.DesactivaExtra(kExtraTorreta);
        estados.ActivaExtra(kExtraTorreta);
        sonidoTorreta = 1;
    } else if (!gira) {
        estados.DesactivaExtra(kExtraTorreta);
        sonidoTorreta = 0;
    }
}

// Beginning of a shot: checks sight, stores the target and starts the turn. While the turret
// turns, PasoApuntado takes over from Update and calls IntentaDisparo. A rejected point leaves an
// earlier target in place.
void ComporTanque::Apunta(const float p[3]) {
    Bicho* artillero = Artillero();
    if (!artillero || !p) return;
    const float dx = p[0] - bicho->pos[0], dy = p[1] - bicho->pos[1], dz = p[2] - bicho->pos[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!TestVista(artillero, p)) return;
    // Restarted before the hull test, so a point under the tank also postpones recentring.
    cuentaCentrado = kCuentaCentrado;
    // A point under the hull itself is never a target.
    if (auto* casco = dynamic_cast<Poligono*>(bicho->volumen);
        casco && casco->GetContornoMundo(bicho->pos, bicho->angulo).IsInside(p[0], p[1]))
        return;
    std::memcpy(posApuntado, bicho->pos, sizeof posApuntado);
    anguloApuntado = bicho->angulo;
    const double ax = p[0] - (bicho->pos[0] + posTorreta[0]), ay = p[1] - (bicho->pos[1] + posTorreta[1]);
    // World bearing less the hull's angle, wrapping in 32 bits. A bearing of 0x40000000 with the
    // hull at 0x80000000 gives 0xC0000000, a quarter turn the other way. The step through int64_t
    // matters because atan2 can be negative, and converting a negative double straight to unsigned
    // is undefined.
    const uint32_t rumbo = uint32_t(int64_t(std::atan2(ay, ax) * kRadABinTanque)) - bicho->angulo;
    apuntando = apuntePendiente = 1;
    std::memcpy(objetivo, p, sizeof objetivo);
    GiraTorreta(rumbo);
    // If the turret already points there, the shot is tried in this same call, and the minimum
    // distance is not applied.
    if (torreta.GetModo() == ControlGiro::PARADO && !(tanque && tanque->disparando) && apuntePendiente)
        IntentaDisparo(d, false);
}

// Ends the aim but keeps apuntePendiente, unlike FinApunteComun. With apuntando at 0, Update stops
// calling PasoApuntado.
void ComporTanque::FinApunte() {
    apuntando = 0;
    cuentaCentrado = kCuentaCentrado;
}

void ComporTanque::IntentaDisparo(float d, bool paso) {
    // While the turret turns, a shot is in progress or the reload count runs, the target is kept
    // and the next tick tries again.
    if (torreta.GetModo() != ControlGiro::PARADO || (tanque && tanque->disparando) || !apuntePendiente ||
        cuentaDisparo != 0)
        return;
    Bicho* artillero = Artillero();
    if (!artillero) return;
    const int32_t columna = GetColumnaComando(GetIndiceComando(artillero));
    const bool aleman = bicho->bando == BANDO_ALEMAN;
    // A German tank has no distance limit. Others need the table's range, and on the tick path the
    // minimum as well: with the default of 70, a target at 50 passes from Apunta but ends the aim
    // when it comes from PasoApuntado.
    const bool enAlcance = aleman || (GetTablaDificultad1(columna) >= d && (!paso || d >= minDistDisparo));
    if (!enAlcance) {
        estados.DesactivaExtra(kExtraTorreta);
        estados.DesactivaExtra(kExtraCanion);
        sonidoTorreta = 0;
        torreta.Stop();
        FinApunte();
        return;
    }
    // A copy, because the height is replaced below by that of the floor and objetivo must stay as
    // it was given.
    float p[3] = {objetivo[0], objetivo[1], objetivo[2]};
    const Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    PoligonoSuelo* pol = sector ? sector->FindPoligonoDesde(bicho->pos, p, bicho->poligono) : nullptr;
    // A target on no floor is not fired at.
    if (!pol) {
        torreta.Stop();
        FinApunte();
        return;
    }
    p[2] = pol->GetAlturaEn(p[0], p[1]);
    // Sight is tested again, now towards the floor point, since the tank may have moved since the
    // aim began.
    if (!TestVista(artillero, p)) {
        FinApunte();
        return;
    }
    if (tanque) tanque->IniciaDisparo(p, pol);
    StartInteraccionPos(kInteraccionCanion, bicho, p, bicho->escenario, columna, 0, 1.0f);
    // Update lowers this once per tick, starting with the current one if the shot came from there.
    // With 50 ticks, a shot on tick 100 allows the next on tick 150.
    cuentaDisparo = ticksNuevoDisparo;
    FinApunte();
}

// Follows the target on each tick while aiming. On the move the bearing is worked out again,
// because the hull changes place under the turret. While the engine shuts down the aim is dropped.
// In other states the turn already ordered is finished and then the shot is tried.
void ComporTanque::PasoApuntado() {
    if (!Artillero()) return;
    const int32_t e = estados.GetEstado();
    auto distancia = [this] {
        const float dx = objetivo[0] - bicho->pos[0], dy = objetivo[1] - bicho->pos[1],
                    dz = objetivo[2] - bicho->pos[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    if (e == GET::ST_MOVIENDOSE || e == GET::ST_MOVIENDOSE_RAPIDO) {
        torreta.Update();
        std::memcpy(posApuntado, bicho->pos, sizeof posApuntado);
        anguloApuntado = bicho->angulo;
        const float d = distancia();
        const double ax = objetivo[0] - (bicho->pos[0] + posTorreta[0]);
        const double ay = objetivo[1] - (bicho->pos[1] + posTorreta[1]);
        torreta.SetObjetivo(uint32_t(int64_t(std::atan2(ay, ax) * kRadABinTanque)) - bicho->angulo, 1);
        const bool gira = torreta.GetModo() != ControlGiro::PARADO;
        // The sound is switched on changes only, comparing the turn with sonidoTorreta before that
        // is updated.
        if (gira && !sonidoTorreta) estados.ActivaExtra(kExtraTorreta);
        if (!gira && sonidoTorreta) estados.DesactivaExtra(kExtraTorreta);
        sonidoTorreta = gira ? 1 : 0;
        IntentaDisparo(d, true);
    } else if (e == GET::ST_APAGANDO) {
        estados.DesactivaExtra(kExtraTorreta);
        estados.DesactivaExtra(kExtraCanion);
        sonidoTorreta = 0;
        torreta.Stop();
        apuntando = 0;
    } else {
        const float d = distancia();
        torreta.Update();
        if (torreta.GetModo() != ControlGiro::PARADO) return;
        estados.DesactivaExtra(kExtraTorreta);
        sonidoTorreta = 0;
        IntentaDisparo(d, true);
    }
}

// Cancels everything at once, including the pending shot and the turn under way. Used when someone
// gets out and on the order to stop aiming.
void ComporTanque::FinApunteComun() {
    apuntando = apuntePendiente = 0;
    cuentaCentrado = kCuentaCentrado;
    torreta.Stop();
    estados.DesactivaExtra(kExtraTorreta);
    sonidoTorreta = 0;
}

// The test of the driver is for the automatic recentring from Update: it spares a broken-down tank
// and one whose driver isn't of allied origin. An empty tank is recentred. The explicit order
// skips the test.
void ComporTanque::Centra(bool probarConductor) {
    if (probarConductor) {
        if (estropeado) return;
        const OcupanteHabitaculo* c = Conductor();
        if (c && c->bicho && c->bicho->bandoOriginal != BANDO_ALIADO) return;
    }
    const uint32_t a = torreta.GetAngulo();
    // Angles wrap, so half a degree to the negative side is a very large number. The second
    // comparison catches it, and the turret counts as centred within kUnGrado on either side.
    if (torreta.GetModo() == ControlGiro::A_OBJETIVO || (a <= kUnGrado || a >= 0u - kUnGrado)) return;
    GiraTorreta(0);
    estados.ActivaExtra(kExtraTorreta);
    // Besides the sound, this mark is what makes Update go on advancing the turret when there is
    // no target.
    sonidoTorreta = 1;
}

void ComporTanque::MontaArtillero() {
    Habitaculo* h = bicho->habitaculo;
    if (!h || !tanque || tanque->artilleroMontado) return;
    // Takes the first occupant whose seat isn't the driver's and has an exterior place. One gunner
    // at most is mounted, as the test above returns if there already is one.
    for (const auto& o : h->ocupantes) {
        if (!o || !o->plaza || o->plaza->conductor || !o->plaza->tieneExterior || o->marcaB) continue;
        tanque->MontaArtillero(o.get());
        return;
    }
}

void ComporTanque::Impacto(const AvisoImpacto* aviso) {
    // The exemption needs an allied aboard, or a tank with no habitaculo at all. An allied tank
    // left empty takes damage even under invulnerability.
    const EstadoPartida& partida = GetEstadoPartida();
    // Invulnerability spares an allied tank only.
    if ((partida.invulnerable || partida.invulnerableProtas) && bicho->bando == BANDO_ALIADO &&
        (!bicho->habitaculo || bicho->habitaculo->GetNumAliados() > 0))
        return;
    if (!receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    // operativo makes the destruction run once. Clearing it also sends Update to the wreck's
    // branch and makes Mensaje ignore what isn't a passenger getting out.
    if (receptor->IsDestruido() && operativo) {
        operativo = 0;
        if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
        if (bicho->contadores) bicho->contadores->ClearFlag();
        bicho->colorPunto = 0;
        bicho->flagsEstado |= kFlagMuertoTanque;
        if (tanque) tanque->Destruye();
        estados.CambiaEstado(GET::ST_INACTIVO);
    }
    // A hull already shaking isn't shaken again, and only orders of the explosion kind start it.
    if (tanque && !tanque->sacudiendo && aviso->plantilla) {
        DatosOrden d;
        aviso->plantilla->Get(d);
        if (d.tipo == kImpactoExplosion) tanque->IniciaSacudida(aviso->pos, aviso->poligono);
    }
}

void ComporTanque::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho) return;
    // Handled before the operativo test, so the crew can still leave a tank that is destroyed or
    // switched off.
    if (evento == EV_BAJA) {
        const AvisoBajada* aviso = reinterpret_cast<const AvisoBajada*>(parametro);
        if (pasajeros) pasajeros->BajaPasajero(aviso);
        // If the one leaving is the gunner mounted outside, he has to be taken off the turret too.
        if (tanque && aviso && tanque->artilleroMontado && aviso->bicho == tanque->artillero)
            tanque->DesmontaArtillero();
        FinApunteComun();
        return;
    }
    if (!operativo) return;
    // An amphibious tank ignores the turret orders below.
    const bool anfibio = IsAnfibio();
    switch (evento) {
        case EV_APAGA:
            estados.ReleaseB();
            if (bicho->motor) bicho->motor->Stop();
            operativo = 0;
            return;
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); return;
        case EV_APUNTA_BICHO:
            // The parameter is an entity here and three floats in the next case. Apunta itself
            // discards a null point.
            if (tanque && !anfibio && !estropeado && parametro) Apunta(reinterpret_cast<const Bicho*>(parametro)->pos);
            return;
        case EV_APUNTA_PUNTO:
            if (tanque && !anfibio && !estropeado) Apunta(reinterpret_cast<const float*>(parametro));
            return;
        case EV_DEJA_APUNTAR:
            // Works on a broken-down tank too, unlike the other turret orders.
            if (tanque && !anfibio) FinApunteComun();
            return;
        case EV_GIRA_TORRETA:
            if (tanque && !anfibio && !estropeado && parametro && estados.GetEstado() != GET::ST_APAGANDO) {
                // The parameter points to an angle relative to the hull. No target is set, so
                // Update turns the turret through sonidoTorreta and no shot follows.
                torreta.SetObjetivo(*reinterpret_cast<const uint32_t*>(parametro), 1);
                estados.ActivaExtra(kExtraTorreta);
                sonidoTorreta = 1;
                cuentaCentrado = kCuentaCentrado;
            }
            return;
        case EV_PARA_TORRETA:
            if (tanque && !anfibio && !estropeado) {
                torreta.Stop();
                estados.DesactivaExtra(kExtraTorreta);
                sonidoTorreta = 0;
                cuentaCentrado = kCuentaCentrado;
            }
            return;
        case EV_CENTRA_TORRETA:
            if (tanque && !anfibio && !estropeado) Centra(false);
            return;
        case EV_MONTA_ARTILLERO: MontaArtillero(); return;
        case EV_DESMONTA_ARTILLERO:
            if (tanque && tanque->artilleroMontado) tanque->DesmontaArtillero();
            return;
        default: break;
    }
    if (!pasajeros) return;
    // Driving messages come first, then direct control. Whichever accepts the event ends the
    // search, and boarding sees just what both refused.
    if (MensajeConduccion(evento, parametro, ARRANQUE_SANO) || MensajeControlDirecto(evento, parametro)) return;
    switch (evento) {
        case EV_SUBE:
        case EV_SUBE_B: pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false); break;
        case EV_SUBE_CANCELA: pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), true); break;
        default: break;
    }
}

// Follows entry into water and exit from it by the floor type. Entering lowers the look point and
// changes the collision height, and leaving undoes both. miradaAgua records that the change is in
// force.
void ComporTanque::Agua() {
    if (miradaAgua) {
        // Set again on each tick because the point is relative to a hull that moves.
        const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] - kBajadaMiradaAgua};
        bicho->SetPuntoMirada(p);
    }
    if (!tanque || !bicho->poligono) return;
    if (tanque->anfibio && tanque->enAgua && bicho->poligono->tipoSuelo != kSueloAgua) {
        tanque->enAgua = 0;
        if (miradaAgua) {
            miradaAgua = 0;
            bicho->ClearPuntoMirada();
            if (bicho->volumen) bicho->volumen->altura = alturaColision;
        }
    } else if (bicho->poligono->tipoSuelo == kSueloAgua) {
        // A tank that isn't amphibious stays marked as out of the water even on a water floor.
        tanque->enAgua = tanque->anfibio;
        if (!miradaAgua && tanque->anfibio) {
            miradaAgua = 1;
            const float p[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] - kBajadaMiradaAgua};
            bicho->SetPuntoMirada(p);
            if (bicho->volumen) {
                // The normal height is saved before it is overwritten. The miradaAgua guard keeps
                // this to the entry, since a second pass would save the water height as the normal
                // one.
                alturaColision = bicho->volumen->GetAltura();
                bicho->volumen->altura = kAlturaColisionAgua;
            }
        }
    }
}

void ComporTanque::Reposo() {
    // Compared with the last tick's values before they are replaced below. The comparison is
    // exact, so the smallest movement counts as activity.
    const bool quieto = std::memcmp(ultimaPos, bicho->pos, sizeof ultimaPos) == 0 && ultimoAngulo == bicho->angulo &&
                        ultimoGiroTorreta == torreta.GetAngulo();
    std::memcpy(ultimaPos, bicho->pos, sizeof ultimaPos);
    ultimoAngulo = bicho->angulo;
    ultimoGiroTorreta = torreta.GetAngulo();
    CuentaReposo(quieto && (!tanque || tanque->IsQuieto()) && (!pasajeros || pasajeros->IsVacio()) &&
                 estados.IsSinMovimiento() && IsEstelaAcabada(estela));
}

// A working tank goes through water, wake, driving, turret, passengers, animation and engine in
// that order. A tank out of service keeps just the wake, the engine states and, if it was
// destroyed, the explosion until it ends. Both finish with the rest count and the movement flag.
void ComporTanque::Update() {
    if (!activo || !bicho) return;
    Motor* m = bicho->motor;
    if (operativo) {
        // The record's flag byte, which its drivers wait on, and its saved copy.
        datos.flag = datos.flagA = apuntando;
        Agua();
        PasoEstelaVehiculo(bicho, estela, estelaAtras, puntosIzq, puntosDer, kAreaEstelaTanque,
                           bicho->poligono && bicho->poligono->tipoSuelo == kSueloAgua);
        OcupanteHabitaculo* c = Conductor();
        ConduccionTick(c, m && m->GetVelocidadMax() != 0, railes, direccionMostrada);
        if (apuntando) {
            PasoApuntado();
        } else if (sonidoTorreta) {
            torreta.Update();
            if (torreta.GetModo() == ControlGiro::PARADO) estados.DesactivaExtra(kExtraTorreta), sonidoTorreta = 0;
        }
        if (pasajeros) pasajeros->Update();
        if (tanque) {
            // The hull rocks on the water only at the top quality preset.
            if (tanque->anfibio && tanque->enAgua && (!g_Opciones || g_Opciones->nivel == 2)) {
                // Rocking gives way to an animation between land and water, and starts only with
                // the tank standing still.
                if (tanque->longTierra.activa || tanque->transTierra.activa) {
                    if (tanque->estadoBalanceo == 1) tanque->ParaBalanceo();
                } else if (tanque->estadoBalanceo != 1 && (!m || m->GetVelocidadMax() == 0)) {
                    tanque->IniciaBalanceo();
                }
            }
            tanque->velocidadModo = modoVelocidad;
            tanque->Update();
        }
        estados.Update();
        PeticionVehiculo();
        if (cuentaDisparo != 0) cuentaDisparo--;
        // Recentring is tried once, when the countdown reaches zero. Each new aim or turn order
        // sets it back to the full count.
        if (cuentaCentrado != 0 && --cuentaCentrado == 0) Centra(true);
    } else {
        if (estados.cargado) estados.Update();
        if (receptor && receptor->IsDestruido() && tanque && tanque->explotando) {
            tanque->Update();
            // The wreck leaves the lists and becomes neutral once its motor has stopped and the
            // wake is over. quitaPendiente prevents a repeat.
            if (quitaPendiente && !(m && m->GetEstado() == Motor::ESTADO_EN_CURSO) && IsEstelaAcabada(estela)) {
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasRestoTanque, 1);
                bicho->SetBando(BANDO_NEUTRAL);
                quitaPendiente = 0;
            }
            // Asked again because the Update above may have just finished the explosion.
            if (!tanque->explotando && estados.GetEstado() == GET::ST_INACTIVO && IsEstelaAcabada(estela)) {
                explotado = 1;
                bicho->SetAlturaCorte(1.0f);
            }
        }
        PasoEstelaVehiculo(bicho, estela, estelaAtras, puntosIzq, puntosDer, kAreaEstelaTanque,
                           bicho->poligono && bicho->poligono->tipoSuelo == kSueloAgua);
    }
    if (!explotado) Reposo();
    // Runs in the same tick that marks the end of the explosion, and clears the mark so it isn't
    // repeated.
    if (explotado) {
        explotado = 0;
        bicho->SetPartesVisibles(true);
        if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListaPintadoTanque, 1);
    }
    bool mueve = false;
    if (m) {
        uint32_t g = 0;
        m->GetAnguloA(&g);
        // The absolute values make reversing and turning either way count. A turn of 0xFF000000 is
        // about -1.4 degrees and passes the threshold of 0.5.
        mueve = std::fabs(m->GetVelocidad()) > kUmbralMovTanque || std::fabs(GradosDeTanque(g)) > kUmbralMovTanque;
    }
    datos.flagB = mueve ? 1 : 0;
}

// Writes or reads the tank with one sequence of calls, so changing their order changes the format.
// ok carries the first failure forward: later sections are skipped and CierraBloque receives the
// result.
int ComporTanque::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    const char tag[4] = {'T', 'A', 'N', 'Q'};
    bool ok =
        SerializaEtiqueta(grabar, s, tag) && torreta.Serializa(grabar, s) == 0 && canion.Serializa(grabar, s) == 0;
    if (ok) {
        for (float& f : posTorreta) s->SerializaFloat(grabar, f);
        for (float& f : objetivo) s->SerializaFloat(grabar, f);
        // The format has room for a reference here. A null one is written, and what is read is
        // dropped.
        Bicho* nadie = nullptr;
        ok = SerializaRefBicho(grabar, nadie, s) == 0;
    }
    if (ok) {
        s->SerializaFloat(grabar, umbralDisparo);
        SerializaVelocidades(grabar, s);
        s->SerializaInt32(grabar, modoVelocidad);
        for (float& f : posApuntado) s->SerializaFloat(grabar, f);
        s->SerializaUint32(grabar, anguloApuntado);
        s->SerializaInt32(grabar, tipoReceptor);
        s->SerializaUint8(grabar, direccionMostrada);
        // Five fields cleared at Init and otherwise only kept: a byte, a word, a world reference,
        // a word, a world reference.
        uint8_t b = 0;
        int32_t w = 0;
        Ruido* ninguno = nullptr;
        s->SerializaUint8(grabar, b);
        s->SerializaInt32(grabar, w);
        ok = SerializaIndiceMundo(grabar, ninguno, s) == 0;
        s->SerializaInt32(grabar, w);
        ok = ok && SerializaIndiceMundo(grabar, ninguno, s) == 0;
        ok = ok && !s->HayError() && modoVelocidad >= 0 && modoVelocidad <= 1 &&
             (tipoReceptor == ReceptorImpactos::MODELO_ENERGIA || tipoReceptor == ReceptorImpactos::MODELO_EXACTO);
    }
    uint32_t hay = 0;
    ok = ok && PresenciaVehiculo(grabar, tanque != nullptr, hay, s);
    if (ok && hay) {
        // On load the object is created empty and then reads its own part. Its links to the others
        // come at the end, in Enlaza.
        if (!grabar) tanque = std::make_unique<GestorAnimTanque>();
        ok = tanque->Serializa(grabar, s) == 0;
    }
    ok = ok && PresenciaVehiculo(grabar, pasajeros != nullptr, hay, s);
    if (ok && hay) {
        if (!grabar) pasajeros = std::make_unique<GestorPasajeros>();
        ok = pasajeros->Serializa(grabar, s) == 0;
    }
    if (ok) {
        for (float& f : ultimaPos) s->SerializaFloat(grabar, f);
        s->SerializaUint32(grabar, ultimoAngulo);
        s->SerializaUint32(grabar, ultimoGiroTorreta);
        // Fillers around apuntando: zeros when saving, dropped when loading.
        uint32_t w = 0;
        uint8_t b = 0;
        s->SerializaUint32(grabar, w);
        s->SerializaUint8(grabar, b);
        s->SerializaUint8(grabar, apuntando);
        s->SerializaUint8(grabar, b);
        ok = !s->HayError() && estados.Serializa(grabar, s) == 0;
    }
    if (ok) {
        s->SerializaInt32(grabar, estadoRecordado);
        uint8_t bloque[kBloqueTanque] = {};
        // One list of fields serves to pack and to unpack, so both directions share the same
        // layout. When saving it must run before the block is written, and when loading after it
        // is read.
        auto campos = [&](int g) {
            CamposBloque c(g, bloque, kBloqueTanque);
            c.I(cuentaPeticion), c.I(cuentaDisparo), c.I(ticksPeticion), c.B(peticion), c.B(bajaAMoviendose), c.Cero(2),
                c.I(ticksNuevoDisparo), c.B(autocentrado), c.B(apuntePendiente), c.Cero(6), c.B(operativo), c.Cero(3),
                c.F(minDistDisparo), c.F(maxAngInclinacion), c.Cero(20), c.I(estadoRecordado), c.B(atrasRecordado),
                c.B(railes);
            return c.Completo();
        };
        if (grabar) campos(1);
        s->Serializa(grabar, bloque, kBloqueTanque);
        if (!grabar) campos(0);
        // estadoRecordado also travels before the block. The block's copy is read last and is the
        // one checked here.
        ok = !s->HayError() && EsEstadoMotorVehiculo(estadoRecordado) && SerializaDatosVehiculo(grabar, datos, s) == 0;
    }
    // Three floats make a point, so 12 floats count as 4. The check below asks for an even number
    // on each side, and refuses a working tank without its animations or passengers, which other
    // methods use untested.
    uint32_t numIzq = uint32_t(puntosIzq.size() / 3), numDer = uint32_t(puntosDer.size() / 3);
    if (ok) {
        SerializaReposo(grabar, s);
        s->SerializaUint8(grabar, estropeado);
        s->SerializaUint8(grabar, quitaPendiente);
        s->SerializaUint8(grabar, explotado);
        s->SerializaInt32(grabar, cuentaCentrado);
        s->SerializaFloat(grabar, alturaColision);
        s->SerializaUint8(grabar, miradaAgua);
        uint8_t bloque[12] = {};
        CamposBloque c(grabar, bloque, 12);
        // One byte, three of filler and two counts of four make the 12 bytes. As above, they are
        // packed before the transfer and unpacked after it.
        if (grabar) c.B(estelaAtras), c.Cero(3), c.U(numIzq), c.U(numDer);
        s->Serializa(grabar, bloque, 12);
        if (!grabar) c.B(estelaAtras), c.Cero(3), c.U(numIzq), c.U(numDer);
        // Counts checked before any list is allocated.
        ok = !s->HayError() && numIzq % 2 == 0 && numDer % 2 == 0 && numIzq <= 2 * kMaxPuntosEstela &&
             numDer <= 2 * kMaxPuntosEstela && cuentaCentrado >= 0 && cuentaCentrado <= kCuentaCentrado &&
             (!operativo || (tanque && pasajeros));
    }
    ok = ok && SerializaPuntos(grabar, s, numIzq, numDer, puntosIzq, puntosDer);
    if (ok && !grabar) {
        // Pointers aren't saved, so the loaded parts are joined again.
        Enlaza();
        if (pasajeros) pasajeros->SetFisica(nullptr);
        // The turret's sound is the engine states' extra loop, which the save keeps: a turret saved
        // turning goes on turning.
        sonidoTorreta = estados.TieneFlag(kExtraTorreta) ? 1 : 0;
    }
    return CierraBloque(grabar, s, tag, ok);
}
