// The fixed gun behaviour.
#include "Juego/Comportamientos/ComporCanionEstatico.h"

#include "Juego/Animacion/AnimadorRecorrido.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"
#include "Juego/Vehiculos/UtilesAnimVehiculo.h"
#include "Juego/Volumenes/Poligono.h"
#include "utils/NodoMsb.h"
#include "utils/PoligonoAristas.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using GEC = GestorEstadosVehiculo;

// Turns fire and facing orders into a turret movement, a shot and its interaction, spread over
// several updates. DisparaA checks the target and sets MODO_GIRANDO; Update waits for the turret,
// PasoGirando fires and PasoDisparando closes the shot. Encara uses the same turret with soloGiro
// set and no shot. The entity's angle follows the turret's, so the turret is the source of the
// heading. Destruction clears operativo, and Update then plays the explosion and takes the wreck
// off the world's lists in two stages.
constexpr double kRadABinCanion = 683565256.5544953;
// Does not contain kListaPintadoCanion (64), so the exploding gun keeps that list until Update
// sees the explosion finished.
constexpr uint32_t kListasRestoCanion = 447;
constexpr uint32_t kListaPintadoCanion = 64;
constexpr uint32_t kFlagMuertoCanion = 0x1;
constexpr uint32_t kFlagCambiadoCanion = 0x4000;
constexpr int32_t kTrazaVehiculoCanion = 2;

// tipo is the gun kind that indexes the interaction tables below; subtipo is the code stored in
// the vehicle's record.
struct TipoExactoCanion {
    const char* nombre;
    int32_t tipo, subtipo;
};
constexpr TipoExactoCanion kTiposCanion[] = {{"CANION_PESADO", 0, 8},
                                             {"CANION_LIGERO", 1, 9},
                                             {"CANION_METRALLETA", 2, 11},
                                             {"CANION_ANTIAEREO", 3, 10},
                                             {"CANION_ANTIAEREO_SUBMARINO", 4, 15}};

// The firing interactions by gun kind: an allied gunner's, then any other's, with their value.
constexpr int32_t kInteraccionAliado[5] = {41, 42, 35, 43, 37};
// Indexed by tipoCanion from 0 to 4, so callers check the range first.
constexpr int32_t kInteraccionOtro[5] = {44, 45, 36, 46, 38};
constexpr int32_t kValorInteraccionAliado[5] = {0, 0, 1, 0, 0};
// The fire tests of the kinds that have one.
constexpr int32_t kTestDisparo[3] = {41, 42, 35};

// Whether the angle lies on the arc from "desde" turning toward larger angles by "largo".
bool EnArcoCanion(uint32_t angulo, uint32_t desde, uint32_t largo) { return angulo - desde <= largo; }

// The shorter way round between two headings, at most half a turn. From 0xF0000000 to 0x10000000
// the difference is 0x20000000 or 0xE0000000 depending on the order of the arguments, and both
// come out as 0x20000000.
uint32_t DistanciaAngular(uint32_t a, uint32_t b) {
    const uint32_t d = a - b;
    return d > 0x80000000u ? 0u - d : d;
}

} // namespace

ComporCanionEstatico::~ComporCanionEstatico() {
    SueltaTipo();
    ComporCanionEstatico::Libera();
    DestroyBase();
}

// Also runs on a gun whose Init failed halfway or has not run, so the manager may be absent.
void ComporCanionEstatico::LiberaPartes() {
    ComporVehiculo::LiberaPartes();
    if (gestor) gestor->Release();
    gestor.reset();
}

// Frees the parts and puts every setting back to its default. Both Init and a load begin from
// here, which keeps values of an earlier gun out of tags or checks that are skipped.
void ComporCanionEstatico::Limpia() {
    LiberaPartes();
    estados.Reset();
    torreta.Reset();
    operativo = reservado = 0;
    cuentaReposoActiva = 0, cuentaReposo = 0, enReposo = 0;
    ticksNuevoDisparo = cuentaDisparo = 0;
    eventoReventar = 0;
    std::memset(objetivo, 0, sizeof objetivo);
    modo = MODO_QUIETO, soloGiro = 0, tipoCanion = 0;
    datos = DatosEspecificos();
    ultimoAngulo = 0;
    tipoReceptor = 0;
    interaccionIniciada = 0;
    limiteAngular = 0, limiteDerecho = limiteIzquierdo = 0;
    quitaPendiente = explotado = 0;
    // No mission tag sets recargaPausa; it keeps this default unless a load replaces it.
    recargaPausa = kRecargaPausa, cuentaPausa = 0;
}

// Ignores case. With a null or unknown text both outputs stay untouched, so after Init's Limpia
// such a gun works as kind 0.
bool ComporCanionEstatico::TipoExacto(const char* texto, int32_t& tipo, int32_t& subtipo) {
    for (const TipoExactoCanion& t : kTiposCanion)
        if (texto && IgualTextoSinCaso(texto, t.nombre)) {
            tipo = t.tipo, subtipo = t.subtipo;
            return true;
        }
    return false;
}

// Builds the parts in order of dependence and stops at the first one that fails. All those
// failures share one exit, which names the missing section, releases what was built and returns 1.
int ComporCanionEstatico::Init(NodoMsb* p) {
    Libera();
    Limpia();
    Compor::Init(p);
    if (!p) {
        Libera();
        return 1;
    }
    char texto[101] = {};
    // Room for four characters and the terminator. They are packed with the first in the highest
    // byte, so "ABCD" becomes 0x41424344; zero means that no event is launched on destruction.
    p->GetCadenaTag("EVENTO_AL_REVENTAR", texto, 5, "");
    if (texto[0])
        eventoReventar = int32_t((uint32_t(uint8_t(texto[0])) << 24) | (uint32_t(uint8_t(texto[1])) << 16) |
                                 (uint32_t(uint8_t(texto[2])) << 8) | uint32_t(uint8_t(texto[3])));
    datos.SetObjeto(&torreta);
    ticksNuevoDisparo = p->GetIntTag("TICKS_NUEVO_DISPARO", 0);
    const float giroVel = p->GetFloatTag("GIROVEL", 0.0f), giroAcel = p->GetFloatTag("GIROACEL", 0.0f);
    const float umbral = p->GetFloatTag("UMBRAL_DISPARO", 1.0f);
    limiteAngular = p->GetBoolTag("LIMITE_ANGULAR", false) ? 1 : 0;
    // The limits are kept here as binary angles. The firing zone itself has to wait for SetBicho,
    // because it is built around the owner's position.
    if (limiteAngular) {
        limiteDerecho = GiroDeGrados(p->GetFloatTag("LIMITE_DERECHO", 0.0f));
        limiteIzquierdo = GiroDeGrados(p->GetFloatTag("LIMITE_IZQUIERDO", 0.0f));
    }
    const char* error = nullptr;
    std::memset(texto, 0, sizeof texto);
    p->GetCadenaTag("TIPO_RECEPCION_IMPACTO", texto, 100, "");
    receptor = CreaReceptorImpactos(texto);
    if (!receptor || receptor->Init(p->FindTag("RECEPTOR_IMPACTOS")) != 0) {
        error = "RECEPTOR_IMPACTOS";
    } else {
        // Remembered because a load has to create the same kind of receiver before it can read its
        // state.
        tipoReceptor = receptor->modelo;
        if (auto* exacto = dynamic_cast<ReceptorImpacto*>(receptor.get())) exacto->reparte = 1;
        torreta.Init(0);
        torreta.SetLimites(0, giroVel, giroAcel, umbral);
        std::memset(texto, 0, sizeof texto);
        p->GetCadenaTag("TIPO_EXACTO", texto, 100, "");
        int32_t subtipo = 0;
        if (TipoExacto(texto, tipoCanion, subtipo)) datos.SetTipo(subtipo);
        const NodoMsb* nodoAnim = p->FindTag("GESTOR_ANIMACIONES");
        if (!nodoAnim) {
            error = "GESTOR_ANIMACIONES";
        } else {
            gestor = std::make_unique<GestorAnimCanionEstatico>();
            gestor->Init(nodoAnim);
            pasajeros = std::make_unique<GestorPasajeros>();
            if (pasajeros->Init(p->FindTag("GESTOR_PASAJEROS")) != 0)
                error = "GESTOR_PASAJEROS";
            else if (estados.Init(p->FindTag("GESTOR_ESTADOS")) != 0)
                error = "GESTOR_ESTADOS";
        }
    }
    if (error) {
        std::fprintf(stderr, "ComporCanionEstatico: falta o no vale %s\n", error);
        Libera();
        return 1;
    }
    // Set last, since Mensaje and the working branch of Update count on the parts being ready.
    operativo = 1;
    return 0;
}

// Joins the parts by plain pointers. Serializa needs it after a load because the managers it has
// just created know neither the turret nor each other.
void ComporCanionEstatico::Enlaza() {
    if (gestor) gestor->SetControlGiro(&torreta);
    if (pasajeros) pasajeros->SetGestorEstados(&estados), pasajeros->SetCanion(gestor.get());
    datos.SetObjeto(&torreta);
}

// A null owner is an error here. Any later failure also returns 1, so the gun is fully linked only
// when the result is 0.
int ComporCanionEstatico::SetBicho(Bicho* dueno) {
    if (!dueno || Compor::SetBicho(dueno) != 0) return 1;
    dueno->tipo = TPB_VEHICULO;
    dueno->datosTipo = &datos;
    dueno->tipoTraza = kTrazaVehiculoCanion;
    dueno->valorTraza = 1;
    datos.SetPropietario(dueno);
    // Without angular limits the zone is left uninitialised, and SentidoGiro and LimitaRumbo then
    // impose no restriction when it is inactive.
    if (limiteAngular) datos.zona.Init(dueno->pos, limiteDerecho, limiteIzquierdo);
    if (!receptor || receptor->SetValor(dueno) != 0) return 1;
    estados.SetBicho(dueno);
    if (!pasajeros || pasajeros->SetVehiculoConCanion(dueno, gestor.get(), &estados) != 0) return 1;
    if (!gestor || gestor->SetBicho(dueno) != 0) return 1;
    gestor->SetControlGiro(&torreta);
    // Arms the single removal from the lists that Update performs when the gun explodes.
    quitaPendiente = 1;
    // Taken after the manager has its owner. DisparaA adds this offset to the entity's position to
    // get the point it aims from.
    datos.SetPosicion(gestor->desplazamiento);
    // The gun starts facing the way the emplacement was placed.
    torreta.angulo = dueno->angulo;
    // Starts equal to the entity's angle so that the first rest test does not see a turn.
    ultimoAngulo = dueno->angulo;
    return 0;
}

void ComporCanionEstatico::QuitaBicho() {
    // The entity must not keep a record this behaviour may outlive.
    SueltaTipo();
    Compor::QuitaBicho();
    estados.ClearBicho();
    if (pasajeros) pasajeros->ClearVehiculo();
    if (gestor) gestor->ClearBicho();
}

// The occupant of the driver's place, or null when that place is empty; callers have to test it.
Bicho* ComporCanionEstatico::Artillero() const {
    const OcupanteHabitaculo* o = Conductor();
    return o ? o->bicho : nullptr;
}

// Gives 0 when the shorter arc to the heading contains both limits, and 1 otherwise. For two
// headings inside the zone, passing both limits means crossing the closed part from edge to edge.
// From 0x10000000 to 0x50000000 with limits at 0x20000000 and 0x40000000 the result is 0.
int32_t ComporCanionEstatico::SentidoGiro(uint32_t rumbo) const {
    if (!datos.zona.IsActiva()) return 1;
    const uint32_t actual = torreta.GetAngulo();
    const uint32_t d = rumbo - actual;
    // The shorter arc, walked toward larger angles from its start.
    const uint32_t desde = d <= 0x80000000u ? actual : rumbo;
    // Unsigned wrap handles the arc through zero: from 0x10000000 to 0xF0000000, d is 0xE0000000,
    // so the arc starts at 0xF0000000 and is 0x20000000 long.
    const uint32_t largo = d <= 0x80000000u ? d : 0u - d;
    return EnArcoCanion(limiteDerecho, desde, largo) && EnArcoCanion(limiteIzquierdo, desde, largo) ? 0 : 1;
}

// Brings a heading into the permitted part. Encara needs this because it accepts any heading,
// whereas DisparaA turns down points outside the zone.
uint32_t ComporCanionEstatico::LimitaRumbo(uint32_t h) const {
    if (!limiteAngular || !datos.zona.IsActiva()) return h;
    const int32_t clase = datos.zona.GetSector()->ClasificaAngulo(h);
    const uint32_t aDer = DistanciaAngular(h, limiteDerecho), aIzq = DistanciaAngular(h, limiteIzquierdo);
    // In a normal zone a heading past one edge goes to that edge. One that is past neither in
    // particular goes to the nearer limit, and a tie goes to the right one.
    if (!datos.zona.IsInvertida()) {
        switch (clase) {
            case SectorAngular::DENTRO: return h;
            case SectorAngular::TRAS_BORDE1: return limiteDerecho;
            case SectorAngular::TRAS_BORDE2: return limiteIzquierdo;
            default: return aDer <= aIzq ? limiteDerecho : limiteIzquierdo;
        }
    }
    // In an inverted zone the sector is the closed part, so headings outside it pass unchanged and
    // those inside go to the nearer limit, the left one on a tie.
    if (clase != SectorAngular::DENTRO) return h;
    return aIzq <= aDer ? limiteIzquierdo : limiteDerecho;
}

// Nobody can fire an unmanned gun. A gunner of BANDO_ALEMAN and gun kinds 3 and 4 skip the
// interaction test; the range check also keeps the index within kTestDisparo.
bool ComporCanionEstatico::TestDisparo(const float p[3]) const {
    Bicho* a = Artillero();
    if (!a) return false;
    if (a->bandoOriginal == BANDO_ALEMAN) return true;
    if (tipoCanion < 0 || tipoCanion > 2) return true;
    return TestInteraccionPos(kTestDisparo[tipoCanion], bicho, p, bicho->escenario,
                              GetColumnaComando(GetIndiceComando(a)), 2, 1.0f);
}

// Restarts the gunner's animation and runs it forwards or backwards to match the turret's
// direction, so it must come after SetObjetivo has chosen one.
void ComporCanionEstatico::AnimaGiro(Bicho* a) {
    if (!a || tipoCanion == GestorAnimCanionEstatico::ANTIAEREO_SUBMARINO) return;
    a->ResetAnimacion();
    a->SetAnimAvance(torreta.direccion ? kAvanceMas : kAvanceMenos);
}

// Accepts a target in stages: a manned gun, a point inside the zone, no shot in progress, a passed
// fire test and a point outside the gun's own outline. Acceptance only starts the turn; the shot
// comes from PasoGirando in a later Update.
void ComporCanionEstatico::DisparaA(const float p[3]) {
    const Habitaculo* h = bicho->habitaculo;
    if (!p || !h || !h->IsConductorOcupado() || !datos.zona.ContienePunto(bicho, p)) return;
    // A shot in progress can be replaced only once its interaction has started and its impact is
    // done.
    if (modo == MODO_DISPARANDO && !(interaccionIniciada && gestor->IsImpactoHecho())) return;
    if (!TestDisparo(p)) return;
    gestor->Stop();
    const float* d = datos.GetPosicion();
    const double dx = double(p[0]) - (bicho->pos[0] + d[0]), dy = double(p[1]) - (bicho->pos[1] + d[1]);
    // A point under the gun itself is never a target.
    if (auto* contorno = dynamic_cast<Poligono*>(bicho->volumen);
        contorno && contorno->GetContornoMundo(bicho->pos, bicho->angulo).IsInside(p[0], p[1]))
        return;
    // atan2 gives minus pi to pi, and the signed step wraps negatives onto the full circle: minus
    // a quarter turn becomes about 0xC0000000. Converting a negative double straight to unsigned
    // would be undefined.
    const uint32_t rumbo = uint32_t(int64_t(std::atan2(dy, dx) * kRadABinCanion));
    std::memcpy(objetivo, p, sizeof objetivo);
    // Read before SetObjetivo, which can change both.
    const int32_t modoAntes = torreta.GetModo();
    const uint8_t direccionAntes = torreta.direccion;
    torreta.SetObjetivo(rumbo, SentidoGiro(rumbo));
    // Already turning the same way: the new heading is enough, and the turning state and the
    // gunner's animation carry on without a restart.
    if (modoAntes == ControlGiro::A_OBJETIVO && modo != MODO_DISPARANDO && torreta.direccion == direccionAntes) {
        modo = MODO_GIRANDO;
        return;
    }
    // Switched off and on again so that the turning state starts afresh. It stays off when the
    // turret is already on the heading, and MODO_GIRANDO then lets the next Update fire.
    estados.DesactivaExtra(kExtraGiro);
    if (torreta.GetModo() != ControlGiro::PARADO) estados.ActivaExtra(kExtraGiro);
    AnimaGiro(Artillero());
    modo = MODO_GIRANDO;
}

// Turns without firing. MODO_QUIETO drops a target that was still waiting, and soloGiro tells
// Update to tidy up when the turret arrives.
void ComporCanionEstatico::Encara(uint32_t h) {
    const uint32_t rumbo = LimitaRumbo(h);
    const int32_t modoAntes = torreta.GetModo();
    const uint8_t direccionAntes = torreta.direccion;
    torreta.SetObjetivo(rumbo, SentidoGiro(rumbo));
    modo = MODO_QUIETO, soloGiro = 1;
    if (modoAntes == ControlGiro::A_OBJETIVO && torreta.direccion == direccionAntes) {
        estados.ActivaExtra(kExtraGiro);
        return;
    }
    estados.DesactivaExtra(kExtraGiro);
    if (torreta.GetModo() != ControlGiro::PARADO) estados.ActivaExtra(kExtraGiro);
    AnimaGiro(Artillero());
}

// Drops the target and the turn, freezes the gunner's animation and tells him that firing is over.
void ComporCanionEstatico::Para() {
    modo = MODO_QUIETO, soloGiro = 0;
    torreta.Stop();
    estados.DesactivaExtra(kExtraGiro);
    if (Bicho* a = Artillero()) {
        a->SetAnimAvance(0);
        a->NotifyEvento(kFinFuego, 0);
    }
}

void ComporCanionEstatico::Impacto(const AvisoImpacto* aviso) {
    const EstadoPartida& partida = GetEstadoPartida();
    // With either invulnerability option on, an allied gun ignores hits if it has no compartment
    // or has an ally inside; an unmanned allied gun can still be destroyed.
    if ((partida.invulnerable || partida.invulnerableProtas) && bicho->bando == BANDO_ALIADO &&
        (!bicho->habitaculo || bicho->habitaculo->GetNumAliados() > 0))
        return;
    if (!receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (!receptor->IsDestruido()) return;
    // Ends message handling and the working branch of Update. The side change and the removal from
    // the lists are not done here but on the first update of the explosion.
    operativo = 0;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    bicho->flagsEstado |= kFlagMuertoCanion;
    if (eventoReventar != 0 && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(eventoReventar);
    if (gestor) gestor->Explota();
    estados.CambiaEstado(GEC::ST_INACTIVO);
}

void ComporCanionEstatico::Mensaje(int32_t evento, intptr_t parametro) {
    // A destroyed gun has operativo at 0 and so ignores every event, descents included.
    if (!activo || !bicho || !operativo || !gestor || !pasajeros) return;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_DISPARA_A: DisparaA(reinterpret_cast<const float*>(parametro)); break;
        case EV_ENCARA:
            // The parameter is a pointer to the heading, not the heading itself; a heading of zero
            // is therefore valid and only a null pointer is refused.
            if (parametro) Encara(*reinterpret_cast<const uint32_t*>(parametro));
            break;
        case EV_PARA: Para(); break;
        case EV_SUBE:
        case EV_SUBE_B: {
            const AvisoSubida* aviso = reinterpret_cast<const AvisoSubida*>(parametro);
            if (aviso) gestor->PonArtillero(aviso->ocupante);
            pasajeros->SubePasajero(aviso, false);
            // Holds back the rest state for a while after a boarding, and likewise after a
            // cancelled one.
            cuentaPausa = recargaPausa;
            break;
        }
        case EV_SUBE_CANCELA:
            pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), true);
            cuentaPausa = recargaPausa;
            break;
        case EV_BAJA: {
            const AvisoBajada* aviso = reinterpret_cast<const AvisoBajada*>(parametro);
            if (!aviso) break;
            // Only the driver's descent halts the turret and the shot; another occupant can leave
            // without disturbing them.
            if (aviso->conduciendo) {
                modo = MODO_QUIETO;
                torreta.Stop();
                estados.DesactivaExtra(kExtraGiro);
                gestor->Stop();
            }
            gestor->QuitaArtillero(aviso->bicho, aviso->numPlaza, true);
            pasajeros->BajaPasajero(aviso);
            break;
        }
        default: break;
    }
}

// Called on each update in MODO_GIRANDO. Every early return leaves the mode as it is, so the shot
// is tried again on the next update until the turret, the previous shot, the cooldown and the
// floor all allow it.
void ComporCanionEstatico::PasoGirando(Bicho* a) {
    if (torreta.GetModo() == ControlGiro::A_OBJETIVO) return;
    estados.DesactivaExtra(kExtraGiro);
    if (gestor->estadoDisparo == 1 || gestor->estadoDisparo == 2 || cuentaDisparo > 0) return;
    const Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    // Looks for the target's floor polygon starting from the gun's own. With no floor under the
    // target there is no shot.
    PoligonoSuelo* pol = sector ? sector->FindPoligonoDesde(bicho->pos, objetivo, bicho->poligono) : nullptr;
    if (!pol) return;
    // The floor's height replaces the one that came with the order, so the shot lands on the
    // ground at that point.
    objetivo[2] = pol->GetAlturaEn(objetivo[0], objetivo[1]);
    if (a) {
        a->SetAnimAvance(0);
        // The name is looked up once, the first time a manned gun gets this far.
        static const int32_t ametralladora = FindIdAnimacion("DISPARAR_AMETRALLADORA");
        if (tipoCanion == GestorAnimCanionEstatico::METRALLETA) a->SetAnimacion(ametralladora, -1.0f, 1.0f);
    }
    // Update takes one off at the end of this same tick. With 10 the counter ends this update at
    // 9, and the tenth update from now is the first that can fire again.
    cuentaDisparo = ticksNuevoDisparo;
    gestor->Dispara(objetivo, pol, tipoCanion);
    // An optional hook; the gunner passed to it may be null.
    if (s_Disparo) s_Disparo(bicho, a, objetivo);
    modo = MODO_DISPARANDO;
    interaccionIniciada = 0;
}

// Picks the interaction by kind and by the gunner's original side, which PasoDisparando has
// checked is present. Kind 2 gives 35 with value 1 for an allied gunner and 36 with value 0 for
// any other.
void ComporCanionEstatico::IniciaInteraccion(Bicho* a) {
    if (tipoCanion < 0 || tipoCanion > 4) return;
    const bool aliado = a->bandoOriginal == BANDO_ALIADO;
    const int32_t n = aliado ? kInteraccionAliado[tipoCanion] : kInteraccionOtro[tipoCanion];
    const int32_t valor = aliado ? kValorInteraccionAliado[tipoCanion] : 0;
    StartInteraccionPos(n, bicho, objetivo, bicho->escenario, GetColumnaComando(GetIndiceComando(a)), valor, 1.0f);
}

void ComporCanionEstatico::PasoDisparando(Bicho* a) {
    // Reaching stage 2 starts the interaction, and the flag holds it to one per shot even though
    // the stage can last several updates.
    if (a && !interaccionIniciada && gestor->estadoDisparo == 2) {
        interaccionIniciada = 1;
        IniciaInteraccion(a);
    }
    // Stages 1 and 2 mean the shot is still running; any other value ends it, whether or not a
    // gunner is left.
    if (gestor->estadoDisparo == 1 || gestor->estadoDisparo == 2) return;
    modo = MODO_QUIETO;
    if (a) {
        const OcupanteHabitaculo* o = Conductor();
        // Puts the gunner back in the animation of his seat, replacing the firing one.
        if (o && o->plaza) a->SetAnimacion(o->plaza->animDentro, -1.0f, 1.0f);
        a->NotifyEvento(kFinFuego, 0);
    }
}

// The gun counts as resting when its heading has not changed since the last call, a route animator
// is idle, and the managers and states have nothing under way. ultimoAngulo is refreshed on each
// call, so one still update is enough to pass the heading test.
void ComporCanionEstatico::Reposo() {
    const bool mismoRumbo = ultimoAngulo == bicho->angulo;
    ultimoAngulo = bicho->angulo;
    const auto* recorrido = dynamic_cast<const AnimadorRecorrido*>(bicho->animador);
    const bool quieto = mismoRumbo && !(recorrido && !recorrido->IsEnQuieto());
    bool ahora =
        quieto && (!gestor || gestor->IsListo()) && (!pasajeros || pasajeros->IsVacio()) && estados.IsSinMovimiento();
    // Someone just boarded: the model keeps its parts a few tests longer.
    if (cuentaPausa > 0) cuentaPausa--;
    // Tested after the decrement, so a pause of 3 blocks two tests and lets the third through.
    if (cuentaPausa > 0) ahora = false;
    CuentaReposo(ahora);
}

// The managers and the turret advance before the mode step, so PasoGirando sees an arrival in the
// same update in which it happens.
void ComporCanionEstatico::Update() {
    if (!activo || !bicho) return;
    if (operativo && gestor && pasajeros) {
        datos.SetFlagA(modo == MODO_GIRANDO || modo == MODO_DISPARANDO ? 1 : 0);
        pasajeros->Update();
        gestor->Update();
        estados.Update();
        torreta.Update();
        // The body takes its heading from the turret, and the flag is raised only when the angle
        // really changed.
        if (torreta.GetAngulo() != bicho->angulo) {
            bicho->angulo = torreta.GetAngulo();
            bicho->flagsEstado |= kFlagCambiadoCanion;
        }
        Bicho* a = Artillero();
        if (modo == MODO_GIRANDO)
            PasoGirando(a);
        else if (modo == MODO_DISPARANDO)
            PasoDisparando(a);
        // The facing order is finished, either because the turret arrived or because it was
        // stopped.
        if (soloGiro && torreta.GetModo() != ControlGiro::A_OBJETIVO) {
            modo = MODO_QUIETO, soloGiro = 0;
            estados.DesactivaExtra(kExtraGiro);
            if (a) a->SetAnimAvance(0);
        }
        if (cuentaDisparo > 0) cuentaDisparo--;
    } else {
        if (estados.cargado) estados.Update();
        // Once the explosion is over this block is skipped, and a wreck only goes through the
        // state update and the rest test.
        if (receptor && receptor->IsDestruido() && gestor && gestor->explotando) {
            gestor->Update();
            // Runs on the first update of the explosion; SetBicho set the flag and clearing it
            // here prevents a repeat.
            if (quitaPendiente) {
                if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasRestoCanion, 1);
                bicho->SetBando(BANDO_NEUTRAL);
                quitaPendiente = 0;
            }
            // Tested after the manager's update, which may just have ended the explosion. The cut
            // height and the final removal then follow in this same update.
            if (!gestor->explotando && estados.GetEstado() == GEC::ST_INACTIVO) {
                explotado = 1;
                bicho->SetAlturaCorte(1.0f);
            }
        }
    }
    if (explotado) {
        explotado = 0;
        bicho->SetPartesVisibles(true);
        // Removes the last list that the earlier mask left in place.
        if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListaPintadoCanion, 1);
    }
    Reposo();
}

// Writes or reads the gun in one fixed sequence, each section depending on the success of those
// before it. Loading begins with a cleared, ownerless gun, rebuilds the parts that were present
// and links them before the receiver's state is read.
int ComporCanionEstatico::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    const char tag[4] = {'C', 'A', 'N', 'I'};
    bool ok = SerializaEtiqueta(grabar, s, tag);
    if (ok) {
        int32_t cabecera[3] = {modo, soloGiro, tipoCanion};
        for (int32_t& v : cabecera) s->SerializaInt32(grabar, v);
        uint8_t bloque[kBloqueCanion] = {};
        // One field list serves both directions, so the two layouts cannot drift apart: saving
        // packs the fields before the block is written, and loading unpacks them after it is read.
        auto campos = [&](int g) {
            CamposBloque c(g, bloque, kBloqueCanion);
            c.B(operativo), c.B(reservado), c.B(cuentaReposoActiva), c.Cero(1), c.I(cuentaReposo), c.B(enReposo),
                c.Cero(3), c.I(ticksNuevoDisparo), c.I(cuentaDisparo), c.I(eventoReventar), c.F(objetivo, 3), c.I(modo),
                c.I(soloGiro), c.I(tipoCanion), c.B(interaccionIniciada);
            return c.Completo();
        };
        if (grabar) campos(1);
        s->Serializa(grabar, bloque, kBloqueCanion);
        if (!grabar) campos(0);
        // The words before the block repeat three of its fields.
        ok = !s->HayError() && cabecera[0] == modo && cabecera[1] == soloGiro && cabecera[2] == tipoCanion &&
             modo >= MODO_QUIETO && modo <= MODO_DISPARANDO && soloGiro >= 0 && soloGiro <= 1 && tipoCanion >= 0 &&
             tipoCanion <= 4 && operativo <= 1 && cuentaReposoActiva <= 1 && enReposo <= 1 &&
             // The rest countdown ends one below 0.
             interaccionIniciada <= 1 && cuentaReposo >= -1 && cuentaReposo <= kCuentaReposoVehiculo;
    }
    // The record needs its owner before its own data is read.
    if (!grabar && bicho) datos.SetPropietario(bicho);
    ok = ok && SerializaDatosVehiculo(grabar, datos, s) == 0;
    if (ok && !grabar) {
        // The angular limits come back with the record's firing zone.
        limiteAngular = datos.zona.activa;
        limiteDerecho = limiteAngular ? datos.zona.angulo1 : 0;
        limiteIzquierdo = limiteAngular ? datos.zona.angulo2 : 0;
    }
    if (ok) {
        s->SerializaUint32(grabar, ultimoAngulo);
        s->SerializaInt32(grabar, tipoReceptor);
        // Only the two known receiver models pass, because the number is used further on to create
        // the receiver.
        ok = !s->HayError() &&
             (tipoReceptor == ReceptorImpactos::MODELO_ENERGIA || tipoReceptor == ReceptorImpactos::MODELO_EXACTO) &&
             estados.Serializa(grabar, s) == 0 && torreta.Serializa(grabar, s) == 0;
    }
    if (ok) {
        uint8_t bloque[12] = {};
        auto campos = [&](int g) {
            CamposBloque c(g, bloque, 12);
            // Two flag bytes, two zero bytes and two 32-bit counters fill the 12 bytes exactly.
            c.B(quitaPendiente), c.B(explotado), c.Cero(2), c.I(recargaPausa), c.I(cuentaPausa);
            return c.Completo();
        };
        if (grabar) campos(1);
        s->Serializa(grabar, bloque, 12);
        if (!grabar) campos(0);
        ok = !s->HayError() && quitaPendiente <= 1 && explotado <= 1 && recargaPausa >= 0 && cuentaPausa >= 0;
    }
    uint32_t hay = 0;
    // A presence mark precedes each manager, so a gun without one stores no block for it and a
    // load knows whether to create it.
    ok = ok && PresenciaVehiculo(grabar, gestor != nullptr, hay, s);
    if (ok && hay) {
        if (!grabar) gestor = std::make_unique<GestorAnimCanionEstatico>();
        ok = gestor->Serializa(grabar, s) == 0;
    }
    ok = ok && PresenciaVehiculo(grabar, pasajeros != nullptr, hay, s);
    if (ok && hay) {
        if (!grabar) pasajeros = std::make_unique<GestorPasajeros>();
        ok = pasajeros->Serializa(grabar, s) == 0;
    }
    // An operative gun runs both managers.
    ok = ok && (!operativo || (gestor && pasajeros));
    if (ok && !grabar) {
        // The receiver has to exist before its state can be read into it. Enlaza comes after both
        // managers have been loaded, since it points them at each other.
        receptor = CreaReceptorImpactos(tipoReceptor);
        Enlaza();
        if (bicho) {
            bicho->tipo = TPB_VEHICULO;
            bicho->datosTipo = &datos;
            datos.SetPropietario(bicho);
        }
    }
    if (ok && receptor) ok = receptor->Serializa(grabar, s) == 0;
    // The closing tag stands first in the expression so that it is processed even after an earlier
    // failure; with ok in front it would be skipped.
    ok = SerializaEtiqueta(grabar, s, tag) && ok;
    // A failure in either direction frees the parts and leaves the gun inoperative. On a load the
    // owner's type is released first, before the parts go.
    if (!ok) {
        if (!grabar) SueltaTipo();
        LiberaPartes();
        operativo = 0;
        Compor::Libera();
        return 1;
    }
    return 0;
}
