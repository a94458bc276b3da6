// The act-on action.
#include "Pantalla/AccionesInterfaz/AccionesActuar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/DatosCaja.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Entity kinds the action tells apart besides those of the entity code.
enum : uint32_t {
    // These values are compared directly with the tipo field of a target, in the same switches as
    // the TPB_ kinds, so each has to stay distinct from the TPB_ kinds used beside it.
    kActVehiculoInterior = 24,
    kActAsientoConductor = 25,
    kActAsientoArtillero = 26,
    kActEscotilla = 27,
    kActEscondite = 51,
    kActRadio = 57,
    kActRadioSimple = 58,
    kActCajaGranadas = 63,
    kActEsconditeFosa = 65,
    kActInterruptor = 68,
    kActMochila = 81,
    kActArmario = 95,
    kActTelefono = 97,
};

// The orders it gives besides the walking ones.
enum : int32_t {
    // No order here has the value 0, because the methods that choose an order return 0 to say that
    // the click has none to give.
    kOrdMontaVehiculo = 27,
    kOrdMontaInterior = 37,
    kOrdSientateConductor = 38,
    kOrdSientateArtillero = 39,
    kOrdSalPorEscotilla = 41,
    kOrdUsaTransfer = 43,
    kOrdCogeBicho = 44,
    kOrdUsaEscala = 63,
    kOrdUsaAccesoEscala = 64,
    kOrdCogeCadaver = 70,
    kOrdTiraMuerto = 71,
    kOrdTiraMuertoAPos = 72,
    kOrdUsaArmaEstatica = 92,
    kOrdExaminaBicho = 95,
    kOrdUsaPosteConCable = 105,
    kOrdCuelateDesdeCanalon = 133,
    kOrdAbreCajaFuerte = 134,
    kOrdUsaTrampolin = 135,
    kOrdCortaAlambrada = 158,
    kOrdAbreConSoplete = 159,
    kOrdCuelatePorTransfer = 173,
    kOrdUsaAscensor = 175,
    kOrdFuerzaCerradura = 188,
    kOrdAbreConLlave = 190,
    kOrdEscondete = 194,
    kOrdAbreCierraPuertaInterior = 218,
    kOrdUsaRadio = 221,
    kOrdTransportaObjeto = 235,
    kOrdUsaInterruptor = 236,
    kOrdLiberaChusma = 273,
    kOrdDerribarPuerta = 288,
    kOrdInteractuoContigo = 297,
    kOrdUsaTelefono = 302,
    kOrdUsaGarfio = 325,
    kOrdCogeATarvok = 334,
    kOrdActuarSobre = 341,
    kOrdDesactivaDetonador = 347,
};

// The use mask's bits.
constexpr uint32_t kUsoChusma = 1u << 8;
// This bit and its neighbours are tested on the target's flagsA. The character's own use word is
// matched against flagsB instead, so the two sets of bits must not be mixed.
constexpr uint32_t kUsoInteraccion = 1u << 11;
constexpr uint32_t kUsoAlambrada = 1u << 14;
constexpr uint32_t kUsoDetonador = 1u << 15;
// The usable-by mask's place for a carried body.
constexpr uint32_t kSitioMuerto = 1u << 25;
// The pick-up mask's body, kind-8, transportable-object and dog bits.
constexpr uint32_t kCogeCuerpo = 1u << 0;
constexpr uint32_t kCogeTipo8 = 1u << 3;
// Bodies, transportable objects and the dog are carried rather than stored, so their bits are
// tested before the inventory rules and need a character that is not already carrying something.
constexpr uint32_t kCogeTransportable = 1u << 16;
constexpr uint32_t kCogePerro = 1u << 21;
// State flags: no cursor / throwable body, demanding places, barred partner.
constexpr uint32_t kEstadoSinCursor = 1u << 0;
// A door or hideout marked soloCanijos accepts only characters whose flagsEstado has this bit.
constexpr uint32_t kEstadoExigente = 1u << 10;
constexpr uint32_t kEstadoNoPareja = (1u << 0) | (1u << 5) | (1u << 25);
// The player-unit record's situation word: moving, hidden, in a pit, aiming through a passage and
// leaning out.
constexpr uint32_t kSitMoviendose = 1u << 7;
constexpr uint32_t kSitEscondido = 1u << 18;
constexpr uint32_t kSitEnHoyo = 1u << 19;
constexpr uint32_t kSitApuntandoTransfer = 1u << 12;
// The mask covers bits 8 to 11 and bit 31, and any one of them counts as leaning out.
constexpr uint32_t kSitAsomado = 0x80000f00u;
// Its abilities word.
constexpr uint32_t kPuedeLiberar = 1u << 0;
constexpr uint32_t kPuedeExaminar = 1u << 1;
constexpr uint32_t kPuedeNadarAct = 1u << 2;
constexpr uint32_t kPuedeDerribar = 1u << 17;
constexpr uint32_t kPuedeDesactivar = 1u << 23;
// Its capability bits: force locks, open doors with keys.
constexpr uint32_t kCapForzar = 30;
// These two are bit numbers for TestBit and not masks like the constants above. The value 48 would
// not even fit as a bit of a 32-bit word.
constexpr uint32_t kCapLlaves = 48;
// Its use word's doors and interior doors.
constexpr uint32_t kUsaPuertas = 1u << 2;
constexpr uint32_t kUsaPuertasSector = 1u << 22;
// Compartment kinds: fixed guns, the lift, and one that never takes riders by this click.
constexpr int32_t kHabArma1 = 7, kHabArma2 = 8, kHabAscensor = 11, kHabSinMonta = 15;
// A floor polygon that is an automatic passage.
constexpr uint32_t kPoligonoPaso = 1u << 23;

// Gives null for a null character or one without an interface record. The word readers below turn
// that into 0, so every mask test on such a character fails and no ability is granted.
const EstadoInterfazUnidad::Plana* PlanaDe(const Bicho* b) { return b && b->interfaz ? &b->interfaz->p : nullptr; }
uint32_t SituacionAct(const Bicho* b) { return PlanaDe(b) ? PlanaDe(b)->flagsSituacion : 0; }
uint32_t HabilidadesAct(const Bicho* b) { return PlanaDe(b) ? PlanaDe(b)->flagsModos : 0; }
uint32_t UsoAct(const Bicho* b) { return PlanaDe(b) ? PlanaDe(b)->flagsAcciones : 0; }
uint32_t CogeAct(const Bicho* b) { return PlanaDe(b) ? PlanaDe(b)->mascaraObjetos : 0; }
uint32_t MontaAct(const Bicho* b) { return PlanaDe(b) ? PlanaDe(b)->permisosConduccion : 0; }
bool CapacidadAct(const Bicho* b, uint32_t bit) { return b && b->interfaz && b->interfaz->TestBit(bit); }
// The list belongs to the acting character, so the same target can be actionable for one character
// and not for another.
bool EnListaActuar(const Bicho* b, const Bicho* e) { return b && b->interfaz && b->interfaz->actuables.Contiene(e); }

// Either flag is enough. The door orders use this to skip the lock checks.
bool InvulnerableAct() { return GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas; }

// Only in these three states does AIActuar weigh the full set of reasons to act on a target.
// Crossing a gutter and carrying something have short rules of their own.
bool EstadoDePieAct(uint32_t e) { return e == FST_ANDANDO || e == FST_AGACHADO || e == FST_PEGADO_PARED; }

// The result is null when the kind differs or when the data is absent or of another class, so
// callers must test it even after checking the kind themselves.
const DatosPuerta* PuertaDeAct(const Bicho* e) {
    return e && e->tipo == TPB_PUERTA ? dynamic_cast<const DatosPuerta*>(e->datosTipo) : nullptr;
}
const DatosPuertaSector* PuertaSectorDe(const Bicho* e) {
    return e && e->tipo == TPB_PUERTASECTOR ? dynamic_cast<const DatosPuertaSector*>(e->datosTipo) : nullptr;
}
// The kind is not checked because three hideout kinds share this data class; the cast alone
// rejects everything else.
const DatosEscondite* EsconditeDe(const Bicho* e) {
    return e ? dynamic_cast<const DatosEscondite*>(e->datosTipo) : nullptr;
}
// The target must not be null. Missing data reads as not open.
bool CajaFuerteAbierta(const Bicho* e) {
    const auto* d = dynamic_cast<const DatosCajaFuerte*>(e->datosTipo);
    return d && d->abierta;
}
// Missing data reads as not closed, which does not mean open. Callers that need a box that is
// really open also test datosTipo.
bool CajaCerrada(const Bicho* e) {
    const auto* d = dynamic_cast<const DatosCaja*>(e->datosTipo);
    return d && d->cerrada;
}
bool IsCaja(const Bicho* e) { return e->tipo == TPB_CAJA || e->tipo == kActCajaGranadas; }

// A compartment without German occupants, or one that takes a mixed crew.
bool HabitaculoAceptable(const Bicho* e) {
    // A target without a compartment gives false, so code that runs after a true result may use
    // e->habitaculo without another null test.
    return e->habitaculo && (e->habitaculo->GetNumAlemanes() == 0 || e->habitaculo->montableConAlemanes);
}
bool MotorMovilAct(const Bicho* e) { return e->motor && e->motor->IsMovil(); }

// True for every state except carrying. It says that the hands are free, not that the character is
// able to lift a given thing.
bool PuedeLlevarAlgo(const Bicho* b) { return b->tipoMotor != FST_LLEVANDO_ALGO; }
// A target with no floor polygon counts as being on dry ground.
bool SobreAgua(const Bicho* e) { return e->poligono && e->poligono->tipoSuelo == 2; }

// The body the owner carries allows a throw into water or a pit.
bool MuertoArrojable(const Bicho* b) {
    // Bit 0 is read here on the carried body, where it permits the throw. On the acting character
    // the same bit makes GetCursor fall back to the default cursor.
    const Bicho* m = b && b->interfaz ? b->interfaz->muertoLlevado : nullptr;
    return m && (m->flagsEstado & kEstadoSinCursor);
}

// Accepts null, so the result of PuertaDeAct can be passed straight in and a target that is not a
// door simply gives false.
bool PuertaRota(const DatosPuerta* d) { return d && d->forzableAhora && !d->derribada; }

// Decides whether the character can use the target now. The shared bit between flagsB and the use
// word is required first, and then the lift or the kind may add its own condition.
bool TestUsoAct(const Bicho* e, const Bicho* b) {
    if (!(e->flagsB & UsoAct(b))) return false;
    // The lift is settled before the kind is looked at, so whatever entity kind it has, it is
    // refused while its motor reports IsMovil.
    if (e->habitaculo && e->habitaculo->tipo == kHabAscensor) return !MotorMovilAct(e);
    switch (e->tipo) {
        case TPB_VENTANA: return PuedeSaltarPorVentana(e, b) || PuedeColarsePorVentana(e, b);
        case TPB_PUERTA: return PuertaDeAct(e) && (UsoAct(b) & kUsaPuertas);
        // A strongbox that is already open fails here on purpose of the rule: it is no longer
        // something to force, and TestContenedor picks it up as something to examine.
        case TPB_CAJAFUERTE: return e->datosTipo && !CajaFuerteAbierta(e) && CapacidadAct(b, kCapForzar);
        case TPB_CAJA:
        case kActCajaGranadas: return CajaCerrada(e) && CapacidadAct(b, kCapForzar);
        case kActEscondite:
        case kActEsconditeFosa:
        // Someone already hidden cannot choose another hideout. Free room is not tested here, so a
        // full hideout still passes and CursorEntidad can show the refusal cursor.
        case TPB_ASIENTOESCONDITE: return EsconditeDe(e) && !(SituacionAct(b) & kSitEscondido);
        // A switch opens to a key word no switch publishes yet.
        case kActInterruptor: return false;
        // For the remaining kinds the shared bit is sufficient.
        default: return true;
    }
}

// An item for which GetDimCuad gives zero takes no room and fits. Any other needs either a free
// place or a carried object it can be joined to, so a full inventory can still accept it.
bool CabeEnMochila(const Bicho* e, const Bicho* b) {
    return !e->GetDimCuad() || b->CanCoger(e) || FindObjetoJuntable(b, e);
}

// The bits shared by flagsC and the pick-up mask are tried in order of priority, and the first
// group that matches decides the result.
bool TestCogerAct(const Bicho* e, const Bicho* b) {
    const uint32_t m = e->flagsC & CogeAct(b);
    if (!m) return false;
    if (m & (kCogeCuerpo | kCogeTransportable)) return PuedeLlevarAlgo(b) && !SobreAgua(e);
    if (m & kCogePerro) return PuedeLlevarAlgo(b) && !SobreAgua(e) && !(e->flagsEstado & (1u << 25));
    // This looks at all of flagsC, not just the shared bits. With flagsC 0x18 and a mask of 0x10
    // the target is refused, although 0x10 matches. With flagsC 0x9 and a mask of 0x1 the body
    // rule above has already answered.
    if (e->flagsC & kCogeTipo8) return false;
    if (e->tipo == kActMochila) return false;
    return !SobreAgua(e);
}

// Needs the examining ability first. A strongbox qualifies when open or when the character can
// force it, a plain box only when it has data and is not closed, and a cabinet without further
// conditions.
bool TestContenedor(const Bicho* e, const Bicho* b) {
    if (!(HabilidadesAct(b) & kPuedeExaminar)) return false;
    if (e->tipo == TPB_CAJAFUERTE) return e->datosTipo && (CajaFuerteAbierta(e) || CapacidadAct(b, kCapForzar));
    if (e->tipo == TPB_CAJA) return e->datosTipo && !CajaCerrada(e);
    return e->tipo == kActArmario;
}

bool ParejaDeInteraccion(const Bicho* e) {
    return (e->flagsA & kUsoInteraccion) && !(e->flagsEstado & kEstadoNoPareja);
}

int32_t CursorPuertaSectorAct(const Bicho* e, const Bicho* b) {
    const DatosPuertaSector* d = PuertaSectorDe(e);
    if (!d) return IndiceCursor("PuertaC");
    const bool usable = PuedeUsarObjeto2(e, b);
    if (d->Candada) return usable ? IndiceCursor("Llave1") : CursorTipoPuerta(d->TipoPuerta, false, "ConLlav1");
    // A barred door is not treated as forceable: with both Forzable and Atrancada set, control
    // goes on to the cursor of the door's type below.
    if (d->Forzable && !d->Atrancada) {
        if (!CapacidadAct(b, kCapForzar)) return CursorTipoPuerta(d->TipoPuerta, false, "Puerta1");
        return usable ? IndiceCursor("Ganzua") : CursorTipoPuerta(d->TipoPuerta, false, "Ganzua");
    }
    return CursorTipoPuerta(d->TipoPuerta, usable, "Puerta1");
}

// The target must have a compartment; the callers make sure of it through HabitaculoAceptable. The
// kinds not listed share the plain use cursor.
int32_t CursorCompartimento(const Bicho* e) {
    switch (e->habitaculo->tipo) {
        case 0:
        case 4:
        case 6: return IndiceCursor("VehicT1");
        case 1:
        case 9: return IndiceCursor("VehicuA0");
        case kHabAscensor: return IndiceCursor(MotorMovilAct(e) ? "FlechaB" : "Usar1");
        case kHabSinMonta: return IndiceCursor("FlechaB");
        default: return IndiceCursor("Usar1");
    }
}

// Runs only after TestUsoAct has accepted the target. The compartment is considered first, then
// the wire flag, and the entity kind last, so a flagged or boardable target never reaches the
// switch. The hideout seat is exempt from the first step because its room is judged by the hideout
// data.
int32_t CursorEntidad(const Bicho* e, const Bicho* b) {
    if (e->habitaculo && e->tipo != TPB_ASIENTOESCONDITE && HabitaculoAceptable(e)) return CursorCompartimento(e);
    if (e->flagsA & kUsoAlambrada) return IndiceCursor(b->FindContenidoTipo(TPB_TENAZAS) ? "Cizalla0" : "ConTena0");
    switch (e->tipo) {
        case TPB_VENTANA:
            return IndiceCursor(PuedeSaltarPorVentana(e, b) || PuedeColarsePorVentana(e, b) ? "SaltVen1" : "FlechaB");
        case TPB_PUERTA: return UsoAct(b) & kUsaPuertas ? AIActuar::CursorPuerta(e, b) : IndiceCursor("FlechaB");
        case TPB_ESCALA:
        case TPB_ACCESOESCALA:
        case TPB_ESCALA_ENROLLABLE:
        case TPB_GANCHO:
        case TPB_ESCALA_SABANA: return IndiceCursor("UEscala0");
        case TPB_ACCESO_CABLE:
        case TPB_POSTE: return IndiceCursor("Poste0");
        case TPB_TRAMPOLIN: return IndiceCursor("Tirarse0");
        case kActRadio:
        case kActRadioSimple:
        case kActInterruptor:
        case kActTelefono: return IndiceCursor("Usar1");
        case TPB_CAJAFUERTE:
        case TPB_CAJA:
        case kActCajaGranadas: {
            // A strongbox without data would read as closed here, but TestUsoAct has already
            // turned such a one away.
            const bool cerrada = e->tipo == TPB_CAJAFUERTE ? !CajaFuerteAbierta(e) : CajaCerrada(e);
            return IndiceCursor(cerrada && CapacidadAct(b, kCapForzar) ? "Ganzua" : "FlechaB");
        }
        case kActEscondite:
        case kActEsconditeFosa:
        case TPB_ASIENTOESCONDITE: {
            const DatosEscondite* d = EsconditeDe(e);
            if (!d || (SituacionAct(b) & kSitEscondido)) return IndiceCursor("FlechaB");
            // Room is checked before the restriction on who may enter, so with capacity 2 and 2
            // occupants even a character allowed by soloCanijos gets the refusal cursor.
            if (d->ocupantes >= d->capacidad) return IndiceCursor("NEsconde0");
            if (d->soloCanijos) return IndiceCursor(b->flagsEstado & kEstadoExigente ? "Esconde0" : "NEsconde0");
            return IndiceCursor("Esconde0");
        }
        case TPB_PUERTASECTOR:
            return UsoAct(b) & kUsaPuertasSector ? CursorPuertaSectorAct(e, b) : IndiceCursor("FlechaB");
        default: return IndiceCursor(EnListaActuar(b, e) ? "Usar1" : "Sensi1");
    }
}

// The target must have a compartment. Fixed guns and the lift have orders of their own, the rest
// are boarded, and a lift in motion gives 0.
int32_t OrdenCompartimento(const Bicho* e) {
    const int32_t k = e->habitaculo->tipo;
    if (k == kHabArma1 || k == kHabArma2) return kOrdUsaArmaEstatica;
    if (k == kHabAscensor) return MotorMovilAct(e) ? 0 : kOrdUsaAscensor;
    return kOrdMontaVehiculo;
}

// The checks form a ladder in which the first that applies decides. A door that is both welded and
// map-locked depends on the torch alone, and the key ability is never consulted for it.
int32_t OrdenPuerta(const Bicho* e, const Bicho* b) {
    const DatosPuerta* d = PuertaDeAct(e);
    if (!d || !PuedeUsarTipoMotor(e, b)) return 0;
    // With invulnerability on, locks are ignored and the door is simply gone through.
    // PuedeUsarTipoMotor has already had its say, so this does not override it.
    if (InvulnerableAct()) return kOrdUsaTransfer;
    // Must come before the lock checks, otherwise a character able to break the door down would be
    // stopped by the forcing rule two lines below.
    if ((HabilidadesAct(b) & kPuedeDerribar) && PuertaRota(d)) return kOrdDerribarPuerta;
    if (d->cerradaSoplete) return b->FindContenidoTipo(TPB_SOPLETE) ? kOrdAbreConSoplete : 0;
    if (d->forzableAhora) return d->forzable && CapacidadAct(b, kCapForzar) ? kOrdFuerzaCerradura : 0;
    if (d->cerradaMapa) return CapacidadAct(b, kCapLlaves) ? kOrdAbreConLlave : 0;
    return kOrdUsaTransfer;
}

// Turns a usable target into its order by kind alone. A result of 0 means there is nothing to do,
// and the caller does not look for another reason to act.
int32_t OrdenPorTipo(const Bicho* e, const Bicho* b) {
    switch (e->tipo) {
        case TPB_VENTANA:
            // The state of the character decides here, not the window: from a gutter the order
            // differs from the one given on the ground.
            if (b->tipoMotor == FST_PASANDO_CANALON) return kOrdCuelateDesdeCanalon;
            return PuedeColarsePorVentana(e, b) ? kOrdCuelatePorTransfer : 0;
        case TPB_PUERTA: return OrdenPuerta(e, b);
        case TPB_ESCALA:
        case TPB_ESCALA_ENROLLABLE:
        case TPB_ESCALA_SABANA: return kOrdUsaEscala;
        case TPB_CAJAFUERTE:
            if (CajaFuerteAbierta(e)) return kOrdExaminaBicho;
            return CapacidadAct(b, kCapForzar) ? kOrdAbreCajaFuerte : 0;
        case TPB_TRAMPOLIN: return kOrdUsaTrampolin;
        case kActVehiculoInterior: return kOrdMontaInterior;
        case kActAsientoConductor: return kOrdSientateConductor;
        case kActAsientoArtillero: return kOrdSientateArtillero;
        case kActEscotilla: return kOrdSalPorEscotilla;
        case TPB_CAJA:
        case kActCajaGranadas: return CajaCerrada(e) && CapacidadAct(b, kCapForzar) ? kOrdFuerzaCerradura : 0;
        case TPB_PUERTASECTOR: {
            const DatosPuertaSector* d = PuertaSectorDe(e);
            if (!d) return 0;
            if (InvulnerableAct()) return kOrdAbreCierraPuertaInterior;
            if (d->Forzable && !d->Atrancada) return CapacidadAct(b, kCapForzar) ? kOrdFuerzaCerradura : 0;
            if (d->Candada) return CapacidadAct(b, kCapLlaves) ? kOrdAbreCierraPuertaInterior : 0;
            return d->Atrancada || d->Bloqueada ? 0 : kOrdAbreCierraPuertaInterior;
        }
        case TPB_POSTE: return kOrdUsaPosteConCable;
        case TPB_ACCESOESCALA: return kOrdUsaAccesoEscala;
        case kActRadio:
        case kActRadioSimple: return kOrdUsaRadio;
        case kActEsconditeFosa:
            // Throwing the carried body into the pit takes priority. Without a throwable body the
            // pit is handled like the other hideouts, which is why the case falls through.
            if (MuertoArrojable(b)) return kOrdTiraMuerto;
            [[fallthrough]];
        case kActEscondite:
        case TPB_ASIENTOESCONDITE: {
            const DatosEscondite* d = EsconditeDe(e);
            // Repeats the hideout conditions behind the cursor, so a change here needs the same
            // change in CursorEntidad. With capacity 3 and 2 occupants there is room; with 3
            // occupants the result is 0.
            const bool cabe = d && (!d->soloCanijos || (b->flagsEstado & kEstadoExigente)) &&
                              !(SituacionAct(b) & kSitEscondido) && d->ocupantes < d->capacidad;
            return cabe ? kOrdEscondete : 0;
        }
        case kActInterruptor: return kOrdUsaInterruptor;
        case kActTelefono: return kOrdUsaTelefono;
        case TPB_GANCHO: return kOrdUsaGarfio;
        default: return 0;
    }
}

// Follows the priority of TestCogerAct: body, transportable object, dog, then inventory items. A
// target with both the body and the object bit is therefore picked up as a body.
int32_t OrdenCoger(const Bicho* e, const Bicho* b) {
    const uint32_t m = e->flagsC & CogeAct(b);
    const bool libre = PuedeLlevarAlgo(b);
    if (m & kCogeCuerpo) return libre ? kOrdCogeCadaver : 0;
    if (m & kCogeTransportable) return libre ? kOrdTransportaObjeto : 0;
    if (m & kCogePerro) return libre && !(e->flagsEstado & (1u << 25)) ? kOrdCogeATarvok : 0;
    // For inventory items this is the test that also chooses between the Coger1 and NCabeEnInv
    // cursors, so an item shown as not fitting yields no order.
    if (!CabeEnMochila(e, b)) return 0;
    if (e->tipo == TPB_VEHICULO) return 0;
    return kOrdCogeBicho;
}

// Picks the orders for which OnRaton passes 1 instead of 0 as the second argument of
// EnviaOrdenAPanel.
bool SueltaTrasOrden(int32_t tipo) {
    return tipo == kOrdCogeCadaver || tipo == kOrdTransportaObjeto || tipo == kOrdMontaVehiculo ||
           tipo == V_NADA_A_PUNTO;
}

// Wider than EstadoDePieAct: a character that is kneeling, lying, at a window or carrying
// something can be sent to a point on the floor, even where it cannot act on most targets.
bool EstadoQueAnda(uint32_t e) {
    switch (e) {
        case FST_ANDANDO:
        case FST_AGACHADO:
        case FST_PEGADO_PARED:
        case FST_ARRODILLADO:
        case FST_TUMBADO:
        case FST_VENTANA_ABAJO:
        case FST_VENTANA_LATERAL:
        case FST_PARAPETADO_LATERAL:
        case FST_PARAPETADO_ABAJO:
        case FST_LLEVANDO_ALGO:
        case FST_VIGILANDO_VENTANA: return true;
        default: return false;
    }
}

// States of a character riding or boarding: the action does nothing.
constexpr uint32_t kEnHabitaculo = 7;
constexpr uint32_t kEnExteriorHabitaculo = 39;

} // namespace

int AIActuar::Init() {
    cursorDefecto = 1;
    segundaPalabra = 1;
    ordenAndar = V_VETE_A_PUNTO;
    ordenParar = V_DEJA_DE_IR;
    // With an empty mask the first test in IsAplicable matches nothing, so targets have to qualify
    // by the other reasons until a bit is set.
    mascaraObjetivo = 0;
    terminaDerecho = 0;
    return AccionInterfaz::Init();
}

// The kind of lock is judged before the type of door, so a lock cursor hides the cursor of the
// type. The welded lock comes first, then the key, then forcing.
int32_t AIActuar::CursorPuerta(const Bicho* e, const Bicho* b) {
    const DatosPuerta* d = PuertaDeAct(e);
    if (!d) return IndiceCursor("PuertaC");
    const bool usable = PuedeUsarObjeto(e, b);
    if (d->cerradaSoplete) return IndiceCursor(usable ? "Soplete0" : "ConSop0");
    if (d->cerradaMapa) return IndiceCursor(usable ? "Llave1" : "ConLlav1");
    if (d->forzable) return IndiceCursor(CapacidadAct(b, kCapForzar) ? "Ganzua" : "PuertaC");
    // Reached only when forzable is false: a type 0 door that is shut in this way shows the closed
    // cursor without regard to usable.
    if (d->tipoPuerta == 0 && d->forzableAhora) return IndiceCursor("PuertaC");
    if (d->tipoPuerta == 7) return IndiceCursor("UEscala0");
    return CursorTipoPuerta(d->tipoPuerta, usable, "Puerta1");
}

// Says only that some reason to act exists, not which one. GetCursor and OrdenParaBicho each work
// out the reason again, so a new reason added here must be handled in both. The character itself
// is never a target.
bool AIActuar::IsAplicable(const Bicho* e, const Bicho* b) const {
    if (!e || !b || e == b) return false;
    const uint32_t estado = b->tipoMotor;
    if (EstadoDePieAct(estado)) {
        if (e->flagsA & mascaraObjetivo) return true;
        if (TestUsoAct(e, b) || EnListaActuar(b, e) || TestCogerAct(e, b)) return true;
        if (HabitaculoAceptable(e) && (e->flagsC & MontaAct(b))) return true;
        if ((HabilidadesAct(b) & kPuedeDerribar) && PuertaRota(PuertaDeAct(e))) return true;
        if (TestContenedor(e, b)) return true;
        if ((e->flagsA & kUsoDetonador) && (HabilidadesAct(b) & kPuedeDesactivar)) return true;
        // Passes whatever the character's abilities are, so the interaction cursor appears.
        // Whether a freeing order follows depends on kPuedeLiberar in OrdenParaBicho.
        if (e->flagsA & kUsoChusma) return true;
        return ParejaDeInteraccion(e);
    }
    if (estado == FST_PASANDO_CANALON) return e->tipo == TPB_VENTANA;
    if (estado == FST_LLEVANDO_ALGO) {
        // With a load, a door needs the door bit of the use word, and one marked soloCanijos also
        // needs bit 10 of the character's state. Other targets need their place-for-a-body bit,
        // except interior doors, which have their own use bit.
        if (e->tipo == TPB_PUERTA)
            return PuertaDeAct(e) && (UsoAct(b) & kUsaPuertas) &&
                   ((b->flagsEstado & kEstadoExigente) || !PuertaDeAct(e)->soloCanijos);
        if (e->tipo == TPB_PUERTASECTOR) return (UsoAct(b) & kUsaPuertasSector) != 0;
        return (e->flagsB & kSitioMuerto) != 0;
    }
    return false;
}

// The cursor is worked out from scratch and is not remembered for the click. OrdenParaBicho uses
// its own sequence of tests, so after a change in either, check that both still agree for the same
// target.
int32_t AIActuar::GetCursor(const InfoPuntero& info, Bicho* b) {
    int32_t defecto = cursorDefecto;
    // Replaces the fallback before the character is examined, so an automatic passage shows its
    // cursor even with no character at all.
    if (info.poligono && (info.poligono->flags & kPoligonoPaso)) defecto = IndiceCursor("Paso0");
    if (!b || (b->flagsEstado & kEstadoSinCursor)) return defecto;
    const Bicho* e = info.bicho;
    const uint32_t estado = b->tipoMotor;
    if (EstadoDePieAct(estado)) {
        if (e && IsAplicable(e, b)) {
            if (TestUsoAct(e, b)) return CursorEntidad(e, b);
            if (HabitaculoAceptable(e) && (e->flagsC & MontaAct(b))) return CursorCompartimento(e);
            if (TestCogerAct(e, b)) return IndiceCursor(CabeEnMochila(e, b) ? "Coger1" : "NCabeEnInv");
            if (TestContenedor(e, b)) {
                // Boxes without data were refused by TestContenedor, so a box that is not closed
                // can be taken as open here.
                const bool abierto = (e->tipo == TPB_CAJAFUERTE && CajaFuerteAbierta(e)) ||
                                     (e->tipo == TPB_CAJA && !CajaCerrada(e)) || e->tipo == kActArmario;
                return IndiceCursor(abierto ? "ECaja" : "FlechaB");
            }
            if (ParejaDeInteraccion(e) || (e->flagsA & kUsoChusma)) return IndiceCursor("Inter1");
            if ((e->flagsA & kUsoDetonador) && (HabilidadesAct(b) & kPuedeDesactivar)) return IndiceCursor("Desact0");
            if ((HabilidadesAct(b) & kPuedeDerribar) && PuertaRota(PuertaDeAct(e))) return CursorPuerta(e, b);
            if (EnListaActuar(b, e)) return IndiceCursor("Usar1");
            // With this class's IsAplicable, only a target accepted through mascaraObjetivo alone
            // gets this far.
            return defecto;
        }
        // Deep water counts only when the pointer has no applicable target; otherwise the target's
        // cursor has already been returned.
        if (info.poligono && info.poligono->IsAguaProfunda() && (HabilidadesAct(b) & kPuedeNadarAct))
            return IndiceCursor("Nadar0");
        return defecto;
    }
    if (estado == FST_PASANDO_CANALON) return e && e->tipo == TPB_VENTANA ? IndiceCursor("SaltVen1") : defecto;
    if (estado == FST_LLEVANDO_ALGO) {
        if (e && IsAplicable(e, b)) {
            if (e->tipo == TPB_PUERTA) return CursorPuerta(e, b);
            if (e->tipo == TPB_PUERTASECTOR) return CursorPuertaSectorAct(e, b);
            if (!(e->flagsB & kSitioMuerto)) return defecto;
        } else if (!info.poligono || info.poligono->tipoSuelo != 2)
            return defecto;
        // Two paths lead here while carrying: an applicable place that takes a body, and floor of
        // type 2. Both show the drop cursor only if the carried body can be thrown.
        return MuertoArrojable(b) ? IndiceCursor("CogerDes") : defecto;
    }
    return defecto;
}

// Both pointers must be valid; OnRaton guarantees it by calling IsAplicable first. The first group
// of tests that matches is final even if it gives 0: wire without pliers ends with no order, and
// the pick-up rules are never tried.
int32_t AIActuar::OrdenParaBicho(const Bicho* e, const Bicho* b, bool doble) const {
    (void)doble;
    if (((HabilidadesAct(b) & kPuedeDerribar) && PuertaRota(PuertaDeAct(e))) || TestUsoAct(e, b)) {
        // A hideout seat is left to OrdenPorTipo, which gives the hiding order. Without the
        // exception it would be boarded like a vehicle.
        if (e->habitaculo && e->tipo != TPB_ASIENTOESCONDITE && HabitaculoAceptable(e)) return OrdenCompartimento(e);
        if (e->flagsA & kUsoAlambrada) return b->FindContenidoTipo(TPB_TENAZAS) ? kOrdCortaAlambrada : 0;
        return OrdenPorTipo(e, b);
    }
    // A shared boarding bit settles the matter. If the occupants make the compartment unacceptable
    // the answer is 0 and not a later alternative.
    if (e->flagsC & MontaAct(b)) return HabitaculoAceptable(e) ? OrdenCompartimento(e) : 0;
    if (TestCogerAct(e, b)) return OrdenCoger(e, b);
    if ((e->flagsA & kUsoChusma) && (HabilidadesAct(b) & kPuedeLiberar)) return kOrdLiberaChusma;
    if (ParejaDeInteraccion(e)) return kOrdInteractuoContigo;
    if ((e->flagsA & kUsoDetonador) && (HabilidadesAct(b) & kPuedeDesactivar)) return kOrdDesactivaDetonador;
    if ((e->tipo == TPB_CAJAFUERTE && CajaFuerteAbierta(e)) || e->tipo == kActArmario ||
        (IsCaja(e) && e->datosTipo && !CajaCerrada(e)))
        return kOrdExaminaBicho;
    if (((e->tipo == TPB_CAJAFUERTE && !CajaFuerteAbierta(e)) || (IsCaja(e) && CajaCerrada(e))) &&
        CapacidadAct(b, kCapForzar))
        return kOrdFuerzaCerradura;
    // Being in the list is the last resort here, so a more specific order wins.
    // AIActuarSobre::GetOrden does the opposite and asks the list first.
    return EnListaActuar(b, e) ? kOrdActuarSobre : 0;
}

// Chooses what the release of the right button interrupts. States in which the character is in
// mid-movement give 0, and then the situation bits are tried from the most specific to plain
// walking.
int32_t AIActuar::OrdenParada(const Bicho* b) const {
    const uint32_t e = b->tipoMotor;
    // The range test depends on the numeric order of the FST_ states: a state inserted between its
    // two ends would also refuse to stop.
    if (e == FST_CAYENDO || e == FST_SALTANDO_VALLA || e == FST_ENCARAMANDOSE || e == FST_SALTANDO_TRANSFER ||
        e == FST_SALTANDO || (e >= FST_ESCALANDO_MURO && e <= FST_SALIENDO_HABITACULO) || e == FST_EN_PARACAIDAS)
        return 0;
    const uint32_t s = SituacionAct(b);
    // Several bits can be set together and only the first match is undone. With a situation of
    // 0x1080, aiming (0x1000) and moving (0x80), the character stops aiming and gets no order to
    // stop walking.
    if (s & kSitApuntandoTransfer) return V_DEJA_DE_APUNTAR_POR_TRANSFER;
    if (s & kSitAsomado) return V_DEJA_DE_ASOMARTE;
    if (e == FST_PASANDO_CANALON) return V_DEJA_CANALON;
    if (s & kSitEscondido) return V_SAL_DEL_ESCONDITE;
    if (s & kSitEnHoyo) return V_SAL_DEL_HOYO;
    if (s & kSitMoviendose) return V_DEJA_DE_IR;
    return ordenParar;
}

// Builds a single order per accepted click. Nothing is sent while the character is in or on a
// compartment, or while GetAccesoEnUso reports an access in use.
void AIActuar::OnRaton(const MensajeRaton& m, Bicho* b) {
    if (!b || b->tipoMotor == kEnHabitaculo || b->tipoMotor == kEnExteriorHabitaculo || b->GetAccesoEnUso()) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    // Handled before the pointer data is checked, since stopping needs no target and m.info may be
    // null.
    if (c == MensajeRaton::kDerechoSoltado) {
        o.tipo = OrdenParada(b);
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if ((c != MensajeRaton::kIzquierdoPulsado && c != MensajeRaton::kIzquierdoDoble) || !m.info) return;
    const InfoPuntero& info = *m.info;
    // The order carries 1 for a double click and 0 for a single one.
    o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
    Bicho* e = info.bicho;
    PoligonoSuelo* p = info.poligono;
    // A hidden character must come out before doing anything else, so the entity under the pointer
    // is ignored.
    if (SituacionAct(b) & kSitEscondido) {
        const Bicho* escondite = b->interfaz ? b->interfaz->escondite : nullptr;
        // The exit angle is sent only when the clicked floor and the hideout are in the same
        // sector. For another sector, or with either polygon missing, the plain exit order is
        // used.
        if (escondite && p && escondite->poligono && p->GetSector() == escondite->poligono->GetSector()) {
            o.tipo = V_SAL_DEL_ESCONDITE_CON_ANGULO;
            o.SetPalabra(0, AIIrAPunto::AnguloSalida(escondite, info));
        } else
            o.tipo = V_SAL_DEL_ESCONDITE;
    } else if (e && IsAplicable(e, b)) {
        // An unusable door swallows the click with no order sent, whereas other applicable targets
        // go on to EnviaOrdenAPanel even if their order turns out to be 0.
        if (e->tipo == TPB_PUERTA && !PuedeUsarObjeto(e, b)) return;
        o.tipo = OrdenParaBicho(e, b, o.valor != 0);
        o.SetRef(0, e);
    } else if (p) {
        // A pointed entity that is not applicable also lands here, so the click refers to the
        // floor beneath it. On type 2 a throwable body is thrown; on types 2 and 4 a swimmer
        // swims; failing both, the walking order is used if the state allows it.
        const uint8_t suelo = p->tipoSuelo;
        if ((suelo == 2 || suelo == 4) && MuertoArrojable(b) && suelo == 2)
            o.tipo = kOrdTiraMuertoAPos;
        else if ((suelo == 2 || suelo == 4) && (HabilidadesAct(b) & kPuedeNadarAct))
            o.tipo = V_NADA_A_PUNTO;
        else if (EstadoQueAnda(b->tipoMotor))
            o.tipo = ordenAndar;
        // The point takes bytes 0 to 11 as three 4-byte floats, and the polygon reference follows
        // at 12. Orders on an entity use offset 0 for its reference instead, so the receiver must
        // read the data according to the order type.
        o.SetFloat(0, info.mundo[0]);
        o.SetFloat(4, info.mundo[1]);
        o.SetFloat(8, info.mundo[2]);
        o.SetRef(12, p);
    }
    EnviaOrdenAPanel(o, SueltaTrasOrden(o.tipo) ? 1 : 0);
}

// The base part goes first, and inicializada is read only after it. An uninitialised action stores
// nothing of its own and still returns 0, which here means no stream error.
int AIActuar::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) {
        // Cleared before loading so that no value from the previous state survives a read that
        // does not fill its field.
        cursorDefecto = segundaPalabra = ordenAndar = ordenParar = 0;
        mascaraObjetivo = 0;
        terminaDerecho = 0;
    }
    // The same calls save and load, so their order and widths are the record layout: five 32-bit
    // words and then one byte. Changing either breaks existing saves.
    s->SerializaInt32(grabar, cursorDefecto);
    s->SerializaInt32(grabar, segundaPalabra);
    s->SerializaInt32(grabar, ordenAndar);
    s->SerializaInt32(grabar, ordenParar);
    s->SerializaUint32(grabar, mascaraObjetivo);
    s->SerializaUint8(grabar, terminaDerecho);
    return s->HayError() ? 1 : 0;
}

namespace {

// The boarding word's bit that lets a character board vehicles.
constexpr uint32_t kMontaVehiculos = 1u << 31;
// The use word's bit for radios.
constexpr uint32_t kUsaRadios = 1u << 23;

// Compares boarding bits only. Unlike the tests in AIActuar, it ignores who is in the compartment,
// and the target may have none.
bool ComparteMonta(const Bicho* e, const Bicho* b) { return (e->flagsC & MontaAct(b)) != 0; }

} // namespace

// Much looser than AIActuar: the character's state is not considered, and doors and ladders
// qualify by kind alone. Whether the character can really use them is left to GetOrden, which may
// answer 0.
bool AIActuarSobre::IsAplicable(const Bicho* e, const Bicho* b) const {
    if (!e || !b) return false;
    switch (e->tipo) {
        case TPB_PUERTA:
        case TPB_ESCALA:
        case TPB_PUERTASECTOR:
        case TPB_ACCESOESCALA: return true;
        case TPB_VEHICULO:
            // Without the vehicle bit the target is not refused yet: the break leads to the shared
            // boarding bits and the character's list below. Radios work the same way.
            if (MontaAct(b) & kMontaVehiculos) return true;
            break;
        case kActRadio:
            if (UsoAct(b) & kUsaRadios) return true;
            break;
        default: break;
    }
    return ComparteMonta(e, b) || EnListaActuar(b, e);
}

// Here the key comes first, and a welded lock matters only for type 4. For that type the torch
// cursors replace the vehicle ones as long as cerradaSoplete is set.
int32_t AIActuarSobre::CursorPuerta(const Bicho* e, const Bicho* b) {
    const DatosPuerta* d = PuertaDeAct(e);
    if (!d) return IndiceCursor("PuertaC");
    const bool usable = PuedeUsarObjeto(e, b);
    if (d->cerradaMapa) return IndiceCursor(usable ? "Llave1" : "ConLlav1");
    if (d->forzable) return IndiceCursor(CapacidadAct(b, kCapForzar) ? "Ganzua" : "PuertaC");
    switch (d->tipoPuerta) {
        // Type 0 needs both conditions: a door that is still to be forced shows as closed even
        // when usable is true.
        case 0: return IndiceCursor(!d->forzableAhora && usable ? "Puerta1" : "PuertaC");
        case 1: return IndiceCursor(usable ? "VehicuA0" : "NVehicuA");
        case 2: return IndiceCursor(usable ? "Paso0" : "Puerta1");
        case 3:
        case 6: return IndiceCursor(usable ? "Agujero0" : "NAgujero0");
        case 4:
            if (d->cerradaSoplete) return IndiceCursor(usable ? "Soplete0" : "ConSop0");
            return IndiceCursor(usable ? "Vehicai0" : "NVehicai");
        default: return IndiceCursor("Puerta1");
    }
}

int32_t AIActuarSobre::GetCursor(const InfoPuntero& info, Bicho* b) {
    if (!b || (b->flagsEstado & kEstadoSinCursor)) return cursorDefecto;
    const Bicho* e = info.bicho;
    const PoligonoSuelo* p = info.poligono;
    if (!e) {
        // Deep water answers in both cases, so a character that cannot swim gets the default
        // cursor and the passage flag of that polygon is not examined.
        if (p && p->IsAguaProfunda())
            return HabilidadesAct(b) & kPuedeNadarAct ? IndiceCursor("Sensi1") : cursorDefecto;
        if (p && (p->flags & kPoligonoPaso)) return IndiceCursor("Paso0");
        return cursorDefecto;
    }
    switch (e->tipo) {
        case TPB_PUERTA: return CursorPuerta(e, b);
        case TPB_ESCALA:
        case TPB_ACCESOESCALA: return IndiceCursor("UEscala0");
        case TPB_PUERTASECTOR: return CursorPuertaSectorAct(e, b);
        case TPB_VEHICULO:
            if (MontaAct(b) & kMontaVehiculos) return IndiceCursor("VehicT1");
            break;
        case kActRadio:
            if (UsoAct(b) & kUsaRadios) return IndiceCursor("Usar1");
            break;
        default: break;
    }
    if (ComparteMonta(e, b)) {
        // The null test also protects the switch below, which reads the compartment kind. German
        // occupants hide that kind behind the general vehicle cursor.
        if (!e->habitaculo || e->habitaculo->GetNumAlemanes() > 0) return IndiceCursor("VehicT1");
        switch (e->habitaculo->tipo) {
            case 0:
            case 4:
            case 6: return IndiceCursor("VehicT1");
            case 1: return IndiceCursor("VehicuA0");
            case kHabAscensor: return IndiceCursor(MotorMovilAct(e) ? "VehicT1" : "Usar1");
            default: return IndiceCursor("Usar1");
        }
    }
    return EnListaActuar(b, e) ? IndiceCursor("Usar1") : cursorDefecto;
}

// The character's own list overrides the kind, so even a listed door gets the act-on order and its
// lock is not examined.
int32_t AIActuarSobre::GetOrden(const Bicho* e, const Bicho* b) {
    if (!e || !b) return 0;
    if (EnListaActuar(b, e)) return kOrdActuarSobre;
    switch (e->tipo) {
        case TPB_PUERTA: {
            const DatosPuerta* d = PuertaDeAct(e);
            // Only the map lock is judged here, by the key ability. Doors without it depend on
            // PuedeUsarTipoMotor alone.
            if (d && d->cerradaMapa) return CapacidadAct(b, kCapLlaves) ? kOrdAbreConLlave : 0;
            return PuedeUsarTipoMotor(e, b) ? kOrdUsaTransfer : 0;
        }
        case TPB_ESCALA: return kOrdUsaEscala;
        case TPB_VEHICULO: return kOrdMontaVehiculo;
        case TPB_PUERTASECTOR: {
            const DatosPuertaSector* d = PuertaSectorDe(e);
            if (!d) return 0;
            if (InvulnerableAct()) return kOrdAbreCierraPuertaInterior;
            // The same ladder as the interior door case in OrdenPorTipo, so the two should be
            // changed together. Forcing comes first, the padlock next, and the barred and blocked
            // flags matter only without a padlock.
            if (d->Forzable && !d->Atrancada) return CapacidadAct(b, kCapForzar) ? kOrdFuerzaCerradura : 0;
            if (!d->Candada) return d->Atrancada || d->Bloqueada ? 0 : kOrdAbreCierraPuertaInterior;
            return CapacidadAct(b, kCapLlaves) ? kOrdAbreCierraPuertaInterior : 0;
        }
        case TPB_ACCESOESCALA: return kOrdUsaAccesoEscala;
        case kActRadio: return kOrdUsaRadio;
        default: return 0;
    }
}

// Unlike AIActuar::OnRaton, this does not look at the character's state or situation: releasing
// the right button always gives the same stop order, even to someone hidden or aiming.
void AIActuarSobre::OnRaton(const MensajeRaton& m, Bicho* b) {
    if (!b) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        o.tipo = V_DEJA_DE_IR;
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if ((c != MensajeRaton::kIzquierdoPulsado && c != MensajeRaton::kIzquierdoDoble) || !m.info) return;
    const InfoPuntero& info = *m.info;
    o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
    if (info.bicho && IsAplicable(info.bicho, b)) {
        o.tipo = GetOrden(info.bicho, b);
        o.SetRef(0, info.bicho);
    } else {
        // Used when nothing applicable is under the pointer. The layout matches the floor orders
        // of AIActuar: the point at offsets 0, 4 and 8, and the polygon at 12.
        o.tipo = V_VETE_A_PUNTO;
        o.SetFloat(0, info.mundo[0]);
        o.SetFloat(4, info.mundo[1]);
        o.SetFloat(8, info.mundo[2]);
        o.SetRef(12, info.poligono);
    }
    EnviaOrdenAPanel(o, 0);
}

// Only the default cursor is stored after the base part, so this record is shorter than that of
// AIActuar and the two cannot be read by each other's method.
int AIActuarSobre::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) cursorDefecto = 0;
    s->SerializaInt32(grabar, cursorDefecto);
    return s->HayError() ? 1 : 0;
}
