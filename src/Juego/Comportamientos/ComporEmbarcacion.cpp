// The patrol boat and barge behaviours.
#include "Juego/Comportamientos/ComporEmbarcacion.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Comportamientos/EstelaVehiculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/Poligono.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/PoligonoAristas.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

using GEE = GestorEstadosVehiculo;

constexpr int32_t kExtraTorretaEmb = 1;
constexpr int32_t kImpactoExplosionEmb = 8;
constexpr uint32_t kListasHundidoEmb = 447;
constexpr uint32_t kListaVisiblesEmb = 64;
constexpr uint32_t kFlagFueraJuegoEmb = 0x1;
// Angles are whole numbers in which half a turn is 2147483648, so a full turn is 2^32 and unsigned
// sums wrap round by themselves. A quarter turn, pi / 2 radians, comes to about 1073741824.
constexpr double kRadABinEmb = 2147483648.0 / 3.14159265358979323846;
constexpr double kBinARadEmb = 3.14159265358979323846 / 2147483648.0;
constexpr AreaEstela kAreaPatrullera = {{-400, -140}, {0, -50}, {0, 50}, {-400, 140}};
constexpr AreaEstela kAreaBarcaza = {{-250, -80}, {-50, -40}, {-50, 40}, {-250, 80}};

// A list of (x y z) points used both ways; none when it is missing, too long or holds anything else.
void LeeEstelaEmb(const NodoMsb* p, const char* tag, std::vector<float>& puntos) {
    puntos.clear();
    const NodoMsb* lista = p->FindTag(tag);
    if (!lista) return;
    const int32_t n = lista->GetNumElementos();
    // The limit counts the points as written in the description, before they are doubled below.
    if (n <= 0 || uint32_t(n) > ComporVehiculo::kMaxPuntosEstela) return;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e || e->GetNumElementos() != 3) {
            puntos.clear();
            return;
        }
        float x = 0, y = 0, z = 0;
        e->GetVector3(x, y, z);
        puntos.insert(puntos.end(), {x, y, z});
    }
    // The copy is needed because a vector may not insert a range of its own elements: growing it
    // could invalidate the iterators being read.
    const std::vector<float> ida = puntos;
    // The same points follow a second time for going backwards: 2 points, 6 floats, become 4
    // points, 12 floats. Serializa relies on this when it asks for an even count and allows up to
    // twice kMaxPuntosEstela.
    puntos.insert(puntos.end(), ida.begin(), ida.end());
}

} // namespace

ComporEmbarcacion::~ComporEmbarcacion() {
    SueltaTipo();
    ComporEmbarcacion::Libera();
    DestroyBase();
}

// Frees the route in one of two ways. A route found in the table of live routes under its own slot
// is destroyed through the table; one that is not there, or whose slot holds another route, is
// deleted directly. Comparing the pointers keeps a stranger's route in that slot from being
// destroyed.
void ComporEmbarcacion::LiberaRuta() {
    if (!ruta) return;
    if (RutaNodos::GetVivo(ruta->indiceTabla) == ruta) {
        RutaNodos::Destruye(&ruta);
        return;
    }
    delete ruta;
    ruta = nullptr;
}

void ComporEmbarcacion::LiberaPartes() {
    ComporVehiculo::LiberaPartes();
    LiberaRuta();
    // The animation manager was handed the turret's raw pointer in Enlaza, so it goes before the
    // turret is freed.
    if (barcoAnim) barcoAnim->Release();
    barcoAnim.reset();
    torreta.reset();
    puntosIzq.clear();
    puntosDer.clear();
    estela.reset();
}

void ComporEmbarcacion::Limpia() {
    LimpiaVehiculo();
    haciaAtras = railes = comienzaArrancado = quitaListas = hundido = 0;
    estelaAtras = 0;
    std::memset(posTorreta, 0, sizeof posTorreta);
    // These two match the values Init falls back on when TORRETA does not give them.
    umbralDisparo = 1.0f;
    minDistDisparo = 70.0f;
    estadoFuego = FUEGO_NADA;
    std::memset(objetivo, 0, sizeof objetivo);
    std::memset(posApuntado, 0, sizeof posApuntado);
    anguloApuntado = 0;
    cuentaDisparo = ticksNuevoDisparo = 0;
    autocentrado = autocentradoB = sonidoTorreta = 0;
    ultimoGiroTorreta = 0;
}

int ComporEmbarcacion::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    if (patrullera) {
        torreta = std::make_unique<ControlGiro>();
        torreta->Init(0);
    }
    datos.SetTipo(patrullera ? kSubtipoPatrullera : kSubtipoBarcaza);
    if (torreta) datos.SetRepresentacion(torreta.get());
    if (!p) {
        Libera();
        return 1;
    }
    ticksPeticion = p->GetIntTag("TICKS_PETICION_LARGA_A_CORTA", 0);
    if (patrullera) autocentrado = p->GetIntTag("AUTOCENTRADO", 0) != 0 ? 1 : 0;
    railes = p->GetIntTag("RAILES", 0) != 0 ? 1 : 0;
    if (patrullera) ticksNuevoDisparo = p->GetIntTag("TICKS_NUEVO_DISPARO", 0);
    comienzaArrancado = p->GetBoolTag("COMIENZAARRANCADO", false) ? 1 : 0;
    estropeado = p->GetBoolTag("ESTROPEADO", false) ? 1 : 0;
    LeeEstelaEmb(p, "POSICIONES_PARTICULAS_L", puntosIzq);
    LeeEstelaEmb(p, "POSICIONES_PARTICULAS_R", puntosDer);
    // Holds the name of the first tag that is missing or not valid. Once it is set the later steps
    // are skipped, and a single exit at the end reports the name and releases everything built so
    // far.
    const char* error = nullptr;
    if (!p->FindTag("VEL")) error = "VEL";
    if (!error && patrullera) {
        const NodoMsb* t = p->FindTag("TORRETA");
        if (!t) {
            error = "TORRETA";
        } else {
            if (const NodoMsb* v = t->FindTag("XYZ"); v && v->GetNumElementos() == 3)
                v->GetVector3(posTorreta[0], posTorreta[1], posTorreta[2]);
            umbralDisparo = t->GetFloatTag("UMBRAL_DISPARO", 1.0f);
            minDistDisparo = t->GetFloatTag("MIN_DIST_DISPARO_CANION", 70.0f);
            if (torreta->SetLimites(GiroDeGrados(t->GetFloatTag("ANGULO", 0.0f)), t->GetFloatTag("GIROVEL", 0.0f),
                                    t->GetFloatTag("GIROACEL", 0.0f), umbralDisparo) != 0)
                error = "TORRETA";
        }
    }
    // Only a boat on rails gets a route. A nonzero result from either call is a failure, and Init
    // is not reached when Crea fails, so ruta is not used before it exists.
    if (!error && railes && (RutaNodos::Crea(&ruta) || ruta->Init())) error = "RAILES";
    if (!error) error = LeePartes(p, false);
    // The barge keeps no turning speed.
    if (!patrullera) giro = 0;
    if (!error) {
        barcoAnim = patrullera ? std::make_unique<GestorAnimBarco>() : std::make_unique<GestorAnimBarcoB>();
        if (barcoAnim->Init(p->FindTag("GESTOR_ANIMACIONES")) != 0) error = "GESTOR_ANIMACIONES";
    }
    if (error) {
        std::fprintf(stderr, "%s: falta o no vale %s\n", patrullera ? "ComporPatrullera" : "ComporBarcaza", error);
        Libera();
        return 1;
    }
    // Set only when all the parts were read, because Update and Mensaje take an operative boat as
    // one that can be driven and fought.
    operativo = 1;
    return 0;
}

int ComporEmbarcacion::EnlazaPasajeros(Bicho* dueno) {
    return patrullera ? pasajeros->SetVehiculoConPatrullera(dueno, barcoAnim.get(), &estados)
                      : pasajeros->SetVehiculoConBarcaza(dueno, barcoAnim.get(), &estados);
}

// Joins passengers, animation manager and turret by raw pointers, none of which own anything. It
// has to run again whenever one of those objects is replaced, which is why both the attach and a
// load end up here.
void ComporEmbarcacion::Enlaza() {
    if (pasajeros && patrullera) pasajeros->SetPatrullera(barcoAnim.get());
    if (pasajeros && !patrullera) pasajeros->SetBarcaza(barcoAnim.get());
    if (!barcoAnim) return;
    barcoAnim->SetTorreta(torreta.get());
    if (torreta) datos.SetRepresentacion(torreta.get());
}

int ComporEmbarcacion::SetBicho(Bicho* dueno) {
    if (EnlazaBicho(dueno, 1) != 0) return 1;
    if (ruta && ruta->SetBicho(dueno)) return 1;
    if (barcoAnim) barcoAnim->SetBicho(dueno);
    Enlaza();
    // Arms the single removal from the world's lists that Hundimiento makes when the boat goes
    // down.
    quitaListas = 1;
    if (patrullera && barcoAnim) datos.SetPosicion(barcoAnim->posTorreta);
    return 0;
}

void ComporEmbarcacion::QuitaBicho() {
    ComporVehiculo::QuitaBicho();
    if (ruta) ruta->ClearBicho();
    if (barcoAnim) barcoAnim->ClearBicho(), barcoAnim->ClearTorreta();
}

void ComporEmbarcacion::PostInit() {
    if (comienzaArrancado) estados.CambiaEstado(GEE::ST_ARRANCANDO);
    if (barcoAnim) barcoAnim->CapturaPosicion();
    // On rails the motor starts on the rail nearest to the boat.
    if (railes && bicho && bicho->motor) {
        // The motor takes its arguments as integers, in this order: the address of the position,
        // the floor's pointer and the angle.
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(bicho->pos);
        a.v[1] = reinterpret_cast<intptr_t>(bicho->poligono);
        a.v[2] = intptr_t(bicho->angulo);
        bicho->motor->SetRutaRailDesdePunto(a);
    }
}

// Works only while the moving states stay next to each other in the enum, from ST_MOVIENDOSE to
// ST_MOVIENDOSE_SUPER_RAPIDO; a state of another kind put between them would count as moving.
bool ComporEmbarcacion::Moviendose() const {
    const int32_t e = estados.GetEstado();
    return e >= GEE::ST_MOVIENDOSE && e <= GEE::ST_MOVIENDOSE_SUPER_RAPIDO;
}

void ComporEmbarcacion::AnimParado() {
    // The barge handles its rocking at any setting; the patrol boat does so only at option level
    // 2, or when there are no options. Testing modoBamboleo keeps the call made at each update
    // from restarting a rocking already under way.
    const bool calidad = !patrullera || !g_Opciones || g_Opciones->nivel == 2;
    if (calidad && barcoAnim->modoBamboleo != 1) barcoAnim->Reinicia();
    if (railes || !Moviendose()) return;
    // The motor has come to rest while the engine state still says moving. With a driver aboard
    // the engine drops to idle and the pending request is forgotten; his animation is touched only
    // if the boat was going backwards. Without a driver the engine state stays as it is.
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GEE::ST_RALENTI);
        peticion = 0;
        if (haciaAtras) ConductorAnima(c, false);
    }
    haciaAtras = 0;
}

void ComporEmbarcacion::AnimMovil() {
    const bool calidad = !patrullera || !g_Opciones || g_Opciones->nivel == 2;
    if (calidad && barcoAnim->modoBamboleo == 1) barcoAnim->ParaBamboleo();
    if (railes) return;
    AnimacionConduccion(Conductor(), haciaAtras, Moviendose());
}

void ComporEmbarcacion::IrA(const int32_t* registro) {
    if (!registro) return;
    if (railes) {
        // Planned over the network to the floor under the point, at the speed of the order's mode.
        const Sector* s = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
        // The first three words of the order are floats stored in integer slots, so they are
        // copied bit by bit and not converted. Word 4 is the speed mode.
        float punto[3];
        std::memcpy(punto, registro, sizeof punto);
        PoligonoSuelo* pol = s ? s->FindPoligonoDesde(bicho->pos, punto, bicho->poligono) : nullptr;
        int32_t modo = registro[4];
        // The mode indexes the table below, so a value outside 0 to 2 must be replaced first: 5 or
        // -1 becomes 0, the normal speed.
        if (modo < 0 || modo > 2) modo = 0;
        const float velocidades[3] = {normal, rapida, superRapida};
        // With no floor under the point the order is dropped, and a route already under way goes
        // on.
        if (pol && ruta) ruta->CalculaRuta(pol, punto, velocidades[modo], 0);
        return;
    }
    IrAVehiculo(registro);
}

void ComporEmbarcacion::Para() {
    // On rails only the route stops.
    if (railes) {
        if (ruta) ruta->Para();
        return;
    }
    if (!Moviendose()) return;
    modoVelocidad = 0;
    if (bicho->motor) bicho->motor->Stop();
    // Without a driver the motor has been stopped all the same, but the engine state is not
    // changed.
    if (OcupanteHabitaculo* c = Conductor()) {
        estados.CambiaEstado(GEE::ST_RALENTI);
        ConductorAnima(c, false);
    }
    haciaAtras = 0;
}

void ComporEmbarcacion::Impacto(const AvisoImpacto* aviso) {
    const EstadoPartida& partida = GetEstadoPartida();
    // With either invulnerability on, an allied boat ignores the hit if an ally is aboard or if it
    // has no cabin at all. An allied boat whose cabin holds no allies can still be damaged.
    if ((partida.invulnerable || partida.invulnerableProtas) && bicho->bando == BANDO_ALIADO &&
        (!bicho->habitaculo || bicho->habitaculo->GetNumAliados() > 0))
        return;
    if (!receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (operativo && receptor->IsDestruido()) {
        // From here on Mensaje drops what arrives and Update goes to Hundimiento instead of the
        // normal step, so the sinking starts only once.
        operativo = 0;
        if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
        if (bicho->contadores) bicho->contadores->ClearFlag();
        bicho->flagsEstado |= kFlagFueraJuegoEmb;
        if (patrullera) bicho->colorPunto = 0;
        if (barcoAnim) barcoAnim->Hunde();
        estados.CambiaEstado(GEE::ST_APAGANDO);
    }
    // A blow from an explosion rocks the boat, but not once it is sinking, so the hit that
    // destroys it does not disturb the animation just started.
    if (barcoAnim && !barcoAnim->hundiendose && aviso->plantilla) {
        DatosOrden d;
        aviso->plantilla->Get(d);
        if (d.tipo == kImpactoExplosionEmb) barcoAnim->Retroceso(aviso->pos);
    }
}

void ComporEmbarcacion::ParaSonidoTorreta() {
    estados.DesactivaExtra(kExtraTorretaEmb);
    sonidoTorreta = 0;
}

void ComporEmbarcacion::GiraTorreta(uint32_t relativo) {
    // Turning the turret by hand gives up a shot still being aimed.
    estadoFuego = FUEGO_NADA;
    torreta->SetObjetivo(relativo, 1);
    // Switched off before it is switched on, so the turret's extra starts afresh even if it was
    // already running. sonidoTorreta then tells Update to end it when the turret stops.
    estados.DesactivaExtra(kExtraTorretaEmb);
    estados.ActivaExtra(kExtraTorretaEmb);
    sonidoTorreta = 1;
}

// Takes an order to fire at a world point and only starts the turn: the burst comes later, from
// PasoFuego, once the turret has stopped. An order is refused while an earlier one is pending or
// the wait between shots has not run out.
void ComporEmbarcacion::Dispara(const float* p) {
    if (!p || estadoFuego != FUEGO_NADA || cuentaDisparo > 0 || !torreta) return;
    if (!datos.zona.ContienePunto(bicho, p)) return;
    // The wait starts as soon as the point lies in the zone, so a point refused further down,
    // inside the hull or too near, uses it up too.
    cuentaDisparo = ticksNuevoDisparo;
    const double a = double(int32_t(bicho->angulo)) * kBinARadEmb;
    const float* g = datos.posicion;
    const double cx = std::cos(a) * g[0] + bicho->pos[0], cy = std::sin(a) * g[1] + bicho->pos[1];
    const double cz = double(g[2]) + bicho->pos[2];
    const double dx = p[0] - cx, dy = p[1] - cy, dz = p[2] - cz;
    // A point inside the boat's own outline is refused. The test is skipped when the volume is not
    // a polygon.
    if (auto* casco = dynamic_cast<Poligono*>(bicho->volumen);
        casco && casco->GetContornoMundo(bicho->pos, bicho->angulo).IsInside(p[0], p[1]))
        return;
    // The distance is measured in three dimensions. With the default of 70, a difference of (40,
    // 30, 0) is 50 and is refused, while exactly 70 passes.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < double(minDistDisparo)) return;
    // Makes the world bearing relative to the boat. The step through int64_t matters because atan2
    // can be negative, and converting a negative double straight to an unsigned type is undefined.
    // A bearing of minus a quarter turn becomes about 3221225472; with the boat at 1073741824 the
    // difference is about 2147483648, half a turn.
    const uint32_t rumbo = uint32_t(int64_t(std::atan2(dy, dx) * kRadABinEmb)) - bicho->angulo;
    // Both are noted before SetObjetivo changes them. A turret already turning to a target in the
    // same direction keeps its sound going; otherwise the sound stops and starts again only if the
    // turret has to move.
    const int32_t modoAntes = torreta->GetModo();
    const uint8_t direccionAntes = torreta->direccion;
    torreta->SetObjetivo(rumbo, 1);
    if (!(modoAntes == ControlGiro::A_OBJETIVO && torreta->direccion == direccionAntes)) {
        ParaSonidoTorreta();
        if (torreta->GetModo() != ControlGiro::PARADO) {
            estados.ActivaExtra(kExtraTorretaEmb);
            sonidoTorreta = 1;
        }
    }
    std::memcpy(objetivo, p, sizeof objetivo);
    // The boat's place and angle at the moment of aiming, kept so that PasoFuego can tell whether
    // the bearing still holds.
    std::memcpy(posApuntado, bicho->pos, sizeof posApuntado);
    anguloApuntado = bicho->angulo;
    estadoFuego = FUEGO_GIRANDO;
}

// Second half of a shot, run from Update while the state is FUEGO_GIRANDO. It waits until the
// turret is still and no burst is at stage 1 or 2, then fires, or gives up when the target has no
// floor or the boat has moved.
void ComporEmbarcacion::PasoFuego() {
    if (torreta->GetModo() == ControlGiro::PARADO && sonidoTorreta) ParaSonidoTorreta();
    if (torreta->GetModo() != ControlGiro::PARADO || barcoAnim->etapaRafaga == 1 || barcoAnim->etapaRafaga == 2) return;
    const Sector* s = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    PoligonoSuelo* pol = s ? s->FindPoligonoDesde(bicho->pos, objetivo, bicho->poligono) : nullptr;
    if (!pol) {
        estadoFuego = FUEGO_NADA;
        return;
    }
    // The height given in the order is replaced by that of the floor found, so the burst lands on
    // the ground. This must come before Rafaga, which receives the corrected point.
    objetivo[2] = pol->GetAlturaEn(objetivo[0], objetivo[1]);
    if (std::memcmp(posApuntado, bicho->pos, sizeof posApuntado) != 0 || anguloApuntado != bicho->angulo) {
        // The boat moved or turned while the turret came round.
        estadoFuego = FUEGO_NADA;
        return;
    }
    barcoAnim->Rafaga(objetivo, pol);
    estadoFuego = FUEGO_RAFAGA;
    StartInteraccion39(bicho, objetivo, 0, 1, 1.0f);
}

void ComporEmbarcacion::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo || !bicho || !operativo || !pasajeros || !barcoAnim) return;
    const bool armada = patrullera && torreta;
    // Driving messages are tried first, and the switch sees only those not taken there. In the
    // switch the event alone tells what parametro points to, so sender and case must agree on the
    // type.
    if (MensajeConduccion(evento, parametro, ARRANQUE_SANO)) return;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_DISPARA:
            if (armada && !estropeado) Dispara(reinterpret_cast<const float*>(parametro));
            break;
        case EV_SUELTA_TORRETA:
            // Unlike EV_PARA_TORRETA, this also works on a broken-down boat, and it leaves
            // estadoFuego alone.
            if (!armada) break;
            autocentradoB = 0;
            ParaSonidoTorreta();
            torreta->Stop();
            break;
        case EV_GIRA_TORRETA:
            if (armada && !estropeado && parametro) GiraTorreta(*reinterpret_cast<const uint32_t*>(parametro));
            break;
        case EV_PARA_TORRETA:
            if (!armada || estropeado) break;
            torreta->Stop();
            estadoFuego = FUEGO_NADA;
            ParaSonidoTorreta();
            break;
        case EV_SUBE:
        case EV_SUBE_CANCELA:
        case EV_SUBE_B: pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false); break;
        case EV_BAJA: pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro)); break;
        default: break;
    }
}

void ComporEmbarcacion::Estela() {
    PasoEstelaVehiculo(bicho, estela, estelaAtras, puntosIzq, puntosDer, patrullera ? kAreaPatrullera : kAreaBarcaza,
                       true);
}

void ComporEmbarcacion::Reposo() {
    // Compared before the stored values are overwritten; the other way round the boat would look
    // still at each update. The comparison is exact, so the smallest movement counts.
    const bool quieto = std::memcmp(ultimaPos, bicho->pos, sizeof ultimaPos) == 0 && ultimoAngulo == bicho->angulo;
    std::memcpy(ultimaPos, bicho->pos, sizeof ultimaPos);
    ultimoAngulo = bicho->angulo;
    // A boat without a turret gives 0, so on the barge this part does not keep it from resting.
    const uint32_t giroTorreta = torreta ? torreta->GetAngulo() : 0u;
    const bool torretaQuieta = giroTorreta == ultimoGiroTorreta;
    ultimoGiroTorreta = giroTorreta;
    const bool vacio = !bicho->habitaculo || bicho->habitaculo->GetNumOcupantes() == 0;
    const bool ahora = quieto && (!barcoAnim || barcoAnim->IsEnReposo()) && vacio &&
                       (!pasajeros || pasajeros->IsVacio()) && estados.IsSinMovimiento() && IsEstelaAcabada(estela) &&
                       torretaQuieta;
    CuentaReposo(ahora);
}

void ComporEmbarcacion::Hundimiento() {
    estados.Update();
    if (!receptor || !receptor->IsDestruido() || !barcoAnim || !barcoAnim->hundiendose) return;
    barcoAnim->Update();
    // The boat leaves the lists and its side only when its motor is no longer running, and
    // quitaListas keeps it from happening twice. The mask 447 is 511 - 64, so it leaves out
    // kListaVisiblesEmb, which Update uses at the very end.
    if (quitaListas && !(bicho->motor && bicho->motor->GetEstado() == Motor::ESTADO_EN_CURSO)) {
        if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasHundidoEmb);
        bicho->SetBando(BANDO_NEUTRAL);
        quitaListas = 0;
    }
    if (!barcoAnim->hundiendose && estados.GetEstado() == GEE::ST_INACTIVO && IsEstelaAcabada(estela)) {
        hundido = 1;
        bicho->SetAlturaCorte(1.0f);
        if (bicho->animador) bicho->animador->SetRectanguloVolumen(1.0f, -142.0f, 114.0f, -93.0f, 117.0f);
    }
}

// Advances the route, then takes one of two paths: a working boat runs its animation, passengers,
// engine and turret; a destroyed one only sinks. The wake is run on both, since it has to fade
// after the boat has stopped.
void ComporEmbarcacion::Update() {
    if (!activo || !bicho) return;
    Motor* m = bicho->motor;
    if (ruta) ruta->Avanza();
    if (operativo && barcoAnim && pasajeros) {
        datos.flag = patrullera && (estadoFuego == FUEGO_GIRANDO || estadoFuego == FUEGO_RAFAGA) ? 1 : 0;
        if (m && m->GetVelocidadMax() != 0.0f)
            AnimMovil();
        else
            AnimParado();
        pasajeros->Update();
        barcoAnim->Update();
        estados.Update();
        if (torreta) {
            torreta->Update();
            if (sonidoTorreta && torreta->GetModo() == ControlGiro::PARADO) ParaSonidoTorreta();
            if (estadoFuego == FUEGO_GIRANDO) PasoFuego();
            // Runs in the same update as PasoFuego, so Rafaga must already have put etapaRafaga at
            // 1 or 2 when it returns; otherwise the new state would be dropped at once.
            if (estadoFuego == FUEGO_RAFAGA && barcoAnim->etapaRafaga != 1 && barcoAnim->etapaRafaga != 2)
                estadoFuego = FUEGO_NADA;
        }
        PeticionVehiculo();
        // With ticksNuevoDisparo at 3, an accepted order sets 3 and three updates bring it to 0,
        // after which another order can pass.
        if (cuentaDisparo > 0) cuentaDisparo--;
    } else {
        Hundimiento();
    }
    Estela();
    if (!hundido) Reposo();
    // hundido lasts a single update: Hundimiento sets it, Reposo is skipped, and here the last
    // steps are made and it is cleared.
    if (hundido) {
        hundido = 0;
        bicho->SetPartesVisibles(true);
        if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListaVisiblesEmb);
    }
    // The absolute value is used so that going backwards counts as well.
    datos.flagB = m && std::fabs(m->GetVelocidad()) > 0.5f ? 1 : 0;
}

// The same calls write and read, so their order is the format and a change on one side changes
// both. Each section runs only while ok holds, and some exist only for the patrol boat, so the two
// kinds have different blocks.
int ComporEmbarcacion::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    // Spells PATR for the patrol boat and Barc for the barge.
    const char tag[4] = {patrullera ? 'P' : 'B', patrullera ? 'A' : 'a', patrullera ? 'T' : 'r',
                         patrullera ? 'R' : 'c'};
    bool ok = SerializaEtiqueta(grabar, s, tag);
    // ruta is a raw pointer, so the old route must be released before a load stores a new one over
    // it.
    if (!grabar) LiberaRuta();
    uint32_t hayRuta = 0;
    ok = ok && PresenciaVehiculo(grabar, ruta != nullptr, hayRuta, s);
    if (ok && hayRuta) {
        // The route comes back at its saved slot of the table of live routes.
        if (!grabar) ruta = new (std::nothrow) RutaNodos;
        ok = ruta && ruta->Serializa(grabar, s) == 0;
    }
    if (ok && patrullera) {
        uint32_t hay = 0;
        ok = PresenciaVehiculo(grabar, torreta != nullptr, hay, s);
        if (ok && hay) {
            if (!grabar) torreta = std::make_unique<ControlGiro>();
            ok = torreta->Serializa(grabar, s) == 0;
        }
    }
    if (ok) {
        if (patrullera) {
            for (float& f : posTorreta) s->SerializaFloat(grabar, f);
            for (float& f : objetivo) s->SerializaFloat(grabar, f);
            s->SerializaInt32(grabar, estadoFuego);
            s->SerializaFloat(grabar, umbralDisparo);
            s->SerializaFloat(grabar, minDistDisparo);
        }
        s->SerializaFloat(grabar, normal);
        s->SerializaFloat(grabar, rapida);
        s->SerializaFloat(grabar, superRapida);
        s->SerializaUint32(grabar, giro);
        s->SerializaInt32(grabar, modoVelocidad);
        if (patrullera) {
            for (float& f : posApuntado) s->SerializaFloat(grabar, f);
            s->SerializaUint32(grabar, anguloApuntado);
        }
        s->SerializaInt32(grabar, tipoReceptor);
        s->SerializaUint8(grabar, haciaAtras);
        // The modes are checked as soon as they are read, before other code acts on them; a fire
        // state or speed mode out of range fails the load.
        ok = !s->HayError() && estadoFuego >= FUEGO_NADA && estadoFuego <= FUEGO_RAFAGA && haciaAtras <= 1 &&
             modoVelocidad >= 0 && modoVelocidad <= 2 &&
             (tipoReceptor == ReceptorImpactos::MODELO_ENERGIA || tipoReceptor == ReceptorImpactos::MODELO_EXACTO);
    }
    if (ok) {
        uint32_t hay = 0;
        ok = PresenciaVehiculo(grabar, barcoAnim != nullptr, hay, s);
        if (ok && hay) {
            if (!grabar)
                barcoAnim = patrullera ? std::make_unique<GestorAnimBarco>() : std::make_unique<GestorAnimBarcoB>();
            ok = barcoAnim->Serializa(grabar, s) == 0;
        }
    }
    ok = ok && SerializaPasajeros(grabar, s);
    // Counted in points of three floats, backing points included: 12 floats give 4. On a load both
    // are overwritten by the saved counts.
    uint32_t numIzq = uint32_t(puntosIzq.size() / 3), numDer = uint32_t(puntosDer.size() / 3);
    if (ok) {
        SerializaReposo(grabar, s);
        s->SerializaUint32(grabar, ultimoGiroTorreta);
        s->SerializaInt32(grabar, cuentaPeticion);
        s->SerializaInt32(grabar, ticksPeticion);
        s->SerializaUint8(grabar, peticion);
        s->SerializaUint8(grabar, bajaAMoviendose);
        s->SerializaUint8(grabar, operativo);
        s->SerializaUint8(grabar, railes);
        s->SerializaInt32(grabar, estadoRecordado);
        s->SerializaUint8(grabar, atrasRecordado);
        s->SerializaUint8(grabar, comienzaArrancado);
        s->SerializaUint8(grabar, estropeado);
        s->SerializaUint8(grabar, quitaListas);
        s->SerializaUint8(grabar, hundido);
        s->SerializaUint8(grabar, estelaAtras);
        s->SerializaInt32(grabar, cuentaDisparo);
        s->SerializaInt32(grabar, ticksNuevoDisparo);
        s->SerializaUint8(grabar, autocentrado);
        s->SerializaUint8(grabar, autocentradoB);
        s->SerializaUint8(grabar, sonidoTorreta);
        ok = !s->HayError() && EsEstadoMotorVehiculo(estadoRecordado) && SerializaDatosVehiculo(grabar, datos, s) == 0;
    }
    if (ok) {
        // The counts go before the points so that a load knows how many to read, and they are
        // checked against the limit first. The same test refuses an operative boat that lacks its
        // animation, its passengers or, on a patrol boat, its turret.
        s->SerializaUint32(grabar, numIzq);
        s->SerializaUint32(grabar, numDer);
        // Each side holds as many backing points as forward ones.
        ok = !s->HayError() && numIzq % 2 == 0 && numDer % 2 == 0 && numIzq <= 2 * kMaxPuntosEstela &&
             numDer <= 2 * kMaxPuntosEstela && (!operativo || (barcoAnim && pasajeros)) &&
             (!patrullera || !operativo || torreta);
    }
    ok = ok && SerializaPuntos(grabar, s, numIzq, numDer, puntosIzq, puntosDer);
    // Reached after a failure too: ok is handed over, and the result of closing the block is what
    // the caller gets.
    const int r = CierraBloque(grabar, s, tag, ok);
    // A load has replaced the turret and the animation manager, so the pointers between the parts
    // are joined again.
    if (r == 0 && !grabar) {
        datos.SetTipo(patrullera ? kSubtipoPatrullera : kSubtipoBarcaza);
        Enlaza();
    }
    return r;
}
