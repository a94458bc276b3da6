// The actions that aim at a target.
#include "Pantalla/AccionesInterfaz/AccionesObjetivo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "utils/StreamGrabacion.h"

// The orders these actions give.
namespace ordobj {
// These numbers go into Orden::tipo. The pistol, rifle, window, vehicle and static-weapon families
// each have separate values for an entity and a position, so the action has to pick both the
// weapon and the kind of target.
enum : int32_t {
    V_ENFUNDA_ARMA = 4,
    V_DISPARA_PISTOLA_A_BICHO = 5,
    V_DISPARA_RIFLE_A_BICHO = 7,
    V_DISPARA_PISTOLA_A_POSICION = 8,
    V_DISPARA_RIFLE_A_POSICION = 10,
    V_DISPARA_PISTOLA_A_DUMMY = 11,
    V_DISPARA_RIFLE_A_DUMMY = 13,
    V_METE_MIRA_EN_VENTANA = 14,
    V_SACA_MIRA_DE_VENTANA = 15,
    V_APUNTA_A_DIRECCION = 16,
    V_VEHICULO_DISPARA_BICHO = 33,
    V_VEHICULO_DISPARA_POSICION = 34,
    V_SAL_DE_ASIENTO_ARTILLERO = 40,
    V_COGE_BICHO = 44,
    V_COGE_CADAVER = 70,
    V_TIRA_MUERTO = 71,
    V_TIRA_MUERTO_A_POS = 72,
    V_DISTRAE_A_BICHO = 78,
    V_DEJA_DE_DISTRAER = 79,
    V_VETE_A_PUNTO_DISTRAYENDO = 80,
    V_ARMA_ESTATICA_DISPARA_BICHO = 93,
    V_ARMA_ESTATICA_DISPARA_POSICION = 94,
    V_REPARA_VEHICULO = 104,
    V_LANZA_GRANADA = 116,
    V_LANZA_GRANADA_POR_TRANSFER = 117,
    V_APUNTA_POR_TRANSFER = 125,
    V_DISPVENTANA_A_POSICION = 128,
    V_DISPVENTANA_A_BICHO = 129,
    V_DISPVENTANA_A_DUMMY = 130,
    V_VIGILA_ZONA = 142,
    // Base of a run of four. AIManejarExplosivos sends this value plus explosivo - 1, so explosivo
    // 1 gives 178 and 4 gives 181. The order of kExplosivos has to follow the same run.
    V_PON_BOMBA_ACT_EN_POSICION = 178,
    V_TRANSPORTA_OBJETO = 235,
    V_CARGA_EXPLOSIVO_EN_TRAMPA_CABLE = 257,
    V_COGE_A_TARVOK = 334,
};

// Entity types without a name in the shared table.
constexpr uint32_t kTipoTrampaCable = 77;
constexpr uint32_t kTipoMochila = 81;

// Use-mask bits: a fire target, a distractable one; usable-by bit 25: a place for a body.
constexpr uint32_t kUsoFuego = 0x2;
constexpr uint32_t kUsoDistraer = 0x8;
constexpr uint32_t kUsoSitioCadaver = 1u << 25;
// Pick-up mask bits.
constexpr uint32_t kCogeCadaver = 1u << 0;
constexpr uint32_t kCogeTransportable = 1u << 16;
constexpr uint32_t kCogePerro = 1u << 21;
// The player-unit record's first flag word: bit 15 keeps the sight, bit 17 aims at the pointer.
constexpr uint32_t kMantieneMira = 1u << 15;
constexpr uint32_t kApuntaPuntero = 1u << 17;
// The compartment's repairable flag.
constexpr uint32_t kHabReparable = 0x1;
// A polygon where nothing is laid.
constexpr uint32_t kPoligonoSinExplosivos = 0x20000;
// Compared for equality with the whole modifier word, so any further modifier held at the same
// time makes the match fail.
constexpr uint32_t kCtrlSolo = 2;
// Ranks.
constexpr int32_t kRangoNinguno = 0;

// A double press counts as a click too. Releases do not, which lets handlers process a right
// release first and then leave through this test.
bool EsClic(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }
// Only the left double press gives 1. Any other code gives 0, including the right release and the
// literal 0 that AIDistraerAleman passes.
int32_t Modificador(uint32_t c) { return c == MensajeRaton::kIzquierdoDoble ? 1 : 0; }

// The located point: P0-P2 the world point, P3 the polygon.
void PonPunto(Orden& o, const InfoPuntero& info) {
    // Parameters are addressed by byte offset, four bytes a slot, so offsets 0, 4 and 8 are P0 to
    // P2 and offset 12 is P3.
    o.SetFloat(0, info.mundo[0]);
    o.SetFloat(4, info.mundo[1]);
    o.SetFloat(8, info.mundo[2]);
    // The polygon is stored even when it is null. Callers whose order needs ground check
    // info.poligono before building it.
    o.SetRef(12, info.poligono);
}

Orden OrdenPunto(int32_t tipo, const InfoPuntero& info) {
    Orden o;
    o.tipo = tipo;
    PonPunto(o, info);
    return o;
}

// The target is an untyped pointer because dummies travel through here as well as entities. A null
// target serves the orders that only stop or leave something.
Orden OrdenBicho(int32_t tipo, void* objetivo) {
    Orden o;
    o.tipo = tipo;
    o.SetRef(0, objetivo);
    return o;
}

// The explosive into a trap: P0 the item, P1 the trap, P2-P4 the world point, P5 the polygon.
Orden OrdenTrampa(Bicho* objeto, Bicho* trampa, const InfoPuntero& info) {
    Orden o;
    o.tipo = V_CARGA_EXPLOSIVO_EN_TRAMPA_CABLE;
    o.SetRef(0, objeto);
    o.SetRef(4, trampa);
    // The point starts at offset 8 because the item and the trap take the first two slots.
    // PonPunto writes from offset 0 and would overwrite them, so the fields are set by hand.
    o.SetFloat(8, info.mundo[0]);
    o.SetFloat(12, info.mundo[1]);
    o.SetFloat(16, info.mundo[2]);
    o.SetRef(20, info.poligono);
    return o;
}

// The order is taken by value, so valor is set on a local copy. Whatever valor the caller had put
// in is replaced by 1 for a double press or 0 otherwise.
void Envia(Orden o, uint32_t codigo) {
    o.valor = Modificador(codigo);
    AccionInterfaz::EnviaOrdenAPanel(o, 0);
}

// Interaction tests take a column chosen by commando, so the index of the entity is translated to
// its column here.
int32_t ColumnaDe(const Bicho* b) { return GetColumnaComando(GetIndiceComando(b)); }

// The actor performing the interaction and the entity giving the column are separate, because a
// vehicle fires while the column is still that of its gunner.
bool PruebaPunto(int32_t n, Bicho* actor, const InfoPuntero& info, const Bicho* columna, int32_t escenario) {
    return TestInteraccionPos(n, actor, info.mundo, escenario, ColumnaDe(columna), 0, 1.0f);
}

// Without a polygon there is no scenario to ask for, and -1 stands for that.
int32_t EscenarioDe(const InfoPuntero& info) { return info.poligono ? GetEscenarioPoligono(info.poligono) : -1; }

// The reach tests of a weapon action kind over an entity, else a dummy, else (with neither) the
// located point.
bool PruebaArma(const InfoPuntero& info, Bicho* dueno, int32_t tipo, bool prueba) {
    // A failed entity test still lets the dummy be tried, but the ground only counts when the
    // pointer is over neither. An entity out of reach with no dummy therefore gives false, even if
    // the ground behind it could be hit.
    if (info.bicho && TestAccionSobreBicho(info.bicho, dueno, tipo, prueba)) return true;
    if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, tipo, prueba)) return true;
    return !info.bicho && !info.dummy && TestAccionSobrePunto2(info.mundo, info.poligono, dueno, tipo, prueba);
}

// The ordinary target-or-walk right release: the stop order while moving.
void ParaSiAnda(const MensajeRaton& m, const Bicho* dueno, int32_t parada) {
    // Nothing tells the caller that the release was used. Callers simply carry on, and their
    // EsClic test drops the message.
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado && AccionInterfaz::IsMoviendose(dueno)) {
        Orden o;
        o.tipo = parada;
        AccionInterfaz::EnviaOrdenAPanel(o, 0);
    }
}

const DatosTrampaCable* DatosTrampa(const Bicho* b) {
    // The type is checked before the cast, and a null entity gives null, so the helpers built on
    // this accept whatever is under the pointer.
    return b && b->tipo == kTipoTrampaCable ? dynamic_cast<const DatosTrampaCable*>(b->datosTipo) : nullptr;
}

// A cable trap with its record, in any state.
bool EsTrampaCable(const Bicho* b) { return DatosTrampa(b) != nullptr; }

// A trap neither loaded nor being loaded by another than the owner.
bool TrampaLibre(const Bicho* trampa, const Bicho* dueno) {
    const DatosTrampaCable* d = DatosTrampa(trampa);
    // A trap that the owner is already loading still counts as free, so a repeated click is
    // accepted. Something that is not a trap has no record and gives false.
    return d && !d->explosivo && (!d->asociando || d->asociando == dueno);
}

// Whether a grenade can pass through the passage: it has the record and the point the throw
// starts from.
bool PasoLanzable(const Bicho* e) {
    // The entity is read without a null check, so callers must pass a real one. TestLanzar does so
    // only inside its info.bicho branch.
    switch (e->tipo) {
        case TPB_VENTANA: {
            const auto* d = dynamic_cast<const DatosVentana*>(e->datosTipo);
            return d && d->tienePos;
        }
        case TPB_PUERTA: {
            const auto* d = dynamic_cast<const DatosPuerta*>(e->datosTipo);
            return d && d->tienePos;
        }
        // A ladder needs only its record, with no tienePos flag as windows and doors have.
        case TPB_ESCALA: return dynamic_cast<const DatosEscala*>(e->datosTipo) != nullptr;
        case TPB_ACCESOESCALA: {
            const auto* d = dynamic_cast<const DatosAccesoEscala*>(e->datosTipo);
            // An access point has no throw data of its own here. It is valid only if it links to a
            // ladder and that ladder has its record.
            return d && d->escala && dynamic_cast<const DatosEscala*>(d->escala->datosTipo);
        }
        default: return false;
    }
}

// A missing entity or one without contents gives null, so callers can treat both as not having the
// item.
Bicho* ObjetoTipo(const Bicho* b, uint32_t tipo) { return b && b->contenido ? b->contenido->FindTipo(tipo) : nullptr; }

// One explosive the player can select: the item type to look for in the contents, and the cursor
// names for ground that accepts it and ground that does not.
struct Explosivo {
    uint32_t tipo;
    const char* cursorSi;
    const char* cursorNo;
};
// The position matters: entry i belongs to explosivo i + 1 and to order
// V_PON_BOMBA_ACT_EN_POSICION + i. Moving an entry without the orders would lay a different
// explosive from the one the cursor shows.
constexpr Explosivo kExplosivos[4] = {
    {TPB_BOMBA_ACT, "Bomba", "NBomba"},
    {TPB_BOMBA, "BombaT", "NBombaT"},
    {TPB_MINA, "Mina", "NMina"},
    {TPB_MINACONTRACARRO, "MinaContraCarro", "NMinaContraCarro"},
};
// The selection counts from 1, so 1 maps to entry 0 and 4 to entry 3. Zero and anything else out
// of range give null, which callers take as no explosive selected.
const Explosivo* ExplosivoDe(int32_t v) { return v >= 1 && v <= 4 ? &kExplosivos[v - 1] : nullptr; }

} // namespace ordobj

// AIDispararArma.

int AIDispararArma::Init() {
    // These fields set the cursors, the target mask, the weapon kind and the order for a ground
    // point. The orders for entities and dummies are fixed in OrdenDisparo instead.
    cursorNo = 165;
    cursorSi = 164;
    mascaraObjetivo = ordobj::kUsoFuego;
    ordenPunto = ordobj::V_DISPARA_PISTOLA_A_POSICION;
    tipoAccion = ACCION_ARMA_PISTOLA;
    return AccionInterfaz::Init();
}

bool AIDispararArma::IsAplicable(const Bicho* e, const Bicho*) const { return e && (e->flagsA & mascaraObjetivo); }

// Facades are matched with the same mask as entities, so one field governs both kinds of target.
bool AIDispararArma::TestObjetivo(const AreaFachada* area, const Bicho*) const {
    return area && (area->flags & mascaraObjetivo);
}

int32_t AIDispararArma::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return cursorNo;
    // The test flag is true only while GetModoLote() is 0. OrdenDisparo derives it the same way,
    // so the cursor and the click agree on what can be hit.
    return ordobj::PruebaArma(info, dueno, tipoAccion, AccionInterfaz::GetModoLote() == 0) ? cursorSi : cursorNo;
}

// Repeats the sequence of PruebaArma, but returns which order applies instead of a plain yes. Zero
// means that nothing under the pointer can be hit.
int32_t AIDispararArma::OrdenDisparo(const InfoPuntero& info, Bicho* dueno) const {
    const bool prueba = AccionInterfaz::GetModoLote() == 0;
    if (info.bicho && TestAccionSobreBicho(info.bicho, dueno, tipoAccion, prueba))
        return ordobj::V_DISPARA_PISTOLA_A_BICHO;
    if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, tipoAccion, prueba))
        return ordobj::V_DISPARA_PISTOLA_A_DUMMY;
    if (!info.bicho && !info.dummy && TestAccionSobrePunto2(info.mundo, info.poligono, dueno, tipoAccion, prueba))
        return ordenPunto;
    return 0;
}

void AIDispararArma::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    // The right release ends here whether or not an order goes out. Watching a zone takes Ctrl
    // alone, a polygon, a unit able to watch and ground in a scenario that counts as its own.
    if (c == MensajeRaton::kDerechoSoltado) {
        if (m.modificadores == ordobj::kCtrlSolo && info.poligono && PuedeVigilarZona(dueno) &&
            EscenarioPropio(dueno, info))
            ordobj::Envia(ordobj::OrdenPunto(ordobj::V_VIGILA_ZONA, info), c);
        return;
    }
    if (!ordobj::EsClic(c)) return;
    // Reach is worked out again at the moment of the click, so the order does not depend on the
    // last cursor drawn.
    const int32_t tipo = OrdenDisparo(info, dueno);
    if (tipo == ordobj::V_DISPARA_PISTOLA_A_BICHO) {
        ordobj::Envia(ordobj::OrdenBicho(tipo, info.bicho), c);
    } else if (tipo == ordobj::V_DISPARA_PISTOLA_A_DUMMY) {
        ordobj::Envia(ordobj::OrdenBicho(tipo, info.dummy), c);
    } else if (tipo != 0) {
        // The entity and dummy orders are handled above, so any other nonzero value is ordenPunto
        // and carries the located point.
        ordobj::Envia(ordobj::OrdenPunto(tipo, info), c);
    }
}

void AIDispararArma::OnMueve(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno || !m.info->poligono || !dueno->interfaz) return;
    if (!(dueno->interfaz->p.flagsSituacion & ordobj::kApuntaPuntero)) return;
    // Comparing with cursorNo reuses the whole reach test, so the weapon follows the pointer only
    // over something it can hit.
    if (GetCursor(*m.info, dueno) == cursorNo) return;
    // Sent without Envia because a movement has no button code from which to take a modifier.
    EnviaOrdenAPanel(ordobj::OrdenPunto(ordobj::V_APUNTA_A_DIRECCION, *m.info), 0);
}

// While bit 15 is set the right button does not end the action. Without an owner or its record the
// answer is true, and the action ends.
bool AIDispararArma::TerminaConBotonDerecho(const Bicho* dueno) const {
    return !(dueno && dueno->interfaz && (dueno->interfaz->p.flagsSituacion & ordobj::kMantieneMira));
}

bool AIDispararArma::PuedeVigilarZona(const Bicho* b) {
    if (!b) return false;
    // This type is accepted before its record is looked at, so it needs neither a weapon bit nor
    // ammunition.
    if (b->tipo == TPB_CHUSMA) return true;
    const EstadoInterfazUnidad* e = b->interfaz;
    if (!e) return false;
    if (e->p.flagsAcciones & 0x1) {
        bool armado = false;
        // The requested weapon counts only with both its bit and some ammunition. A request of 4
        // with municionMetralleta at 0 is not enough by itself, but the unit still qualifies
        // through the pistol test below if bit 6 is set and municionPistola is not 0.
        switch (e->tipoArmaPedido) {
            case 1: armado = e->TestBit(6) && e->p.municionPistola != 0; break;
            case 3: armado = e->TestBit(42) && e->p.municionRifleCorto != 0; break;
            case 4: armado = e->TestBit(41) && e->p.municionMetralleta != 0; break;
            case 7: armado = e->TestBit(24) && e->p.municionBazooka != 0; break;
            default: break;
        }
        if (armado) return true;
    }
    // The pistol is the fallback for every way of getting here: bit 0 of flagsAcciones clear, a
    // weapon not in the switch, or one without its bit or ammunition.
    return e->TestBit(6) && e->p.municionPistola != 0;
}

bool AIDispararArma::EscenarioPropio(const Bicho* b, const InfoPuntero& info) {
    if (!b || !info.poligono) return false;
    const int32_t escenario = GetEscenarioPoligono(info.poligono);
    if (escenario == b->escenario) return true;
    // A unit at a window belongs to two scenarios at once, its own and that of its dummy's
    // polygon. Each link is checked because any of them may be null.
    return b->ventana && b->dummy && b->dummy->poligono && GetEscenarioPoligono(b->dummy->poligono) == escenario;
}

// A nonzero grabar saves and zero loads. The base part goes first and the five fields follow in a
// fixed sequence that both directions share, so changing it makes earlier recordings unreadable.
int AIDispararArma::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) {
        // Loading starts from known values instead of those left by Init. The weapon kind starts
        // at 1, not 0 like the rest.
        cursorNo = cursorSi = ordenPunto = 0;
        mascaraObjetivo = 0;
        tipoAccion = 1;
    }
    s->SerializaInt32(grabar, cursorNo);
    s->SerializaInt32(grabar, cursorSi);
    s->SerializaUint32(grabar, mascaraObjetivo);
    s->SerializaInt32(grabar, tipoAccion);
    s->SerializaInt32(grabar, ordenPunto);
    // Only a stream error gives 1. Having no stream or not being initialised returns 0 above, with
    // none of these fields touched.
    return s->HayError() ? 1 : 0;
}

// AIUsarAsientoArtillero.

Bicho* AIUsarAsientoArtillero::GetVehiculo(const Bicho* b) {
    if (!b) return nullptr;
    // The vehicle holding the seat comes first. If the seat is inside nothing, the entity's own
    // container is used, and that may also be null.
    if (b->asientoArtillero) return b->asientoArtillero->dentroDe ? b->asientoArtillero->dentroDe : b->dentroDe;
    return b->dentroDe;
}

bool AIUsarAsientoArtillero::IsAplicable(const Bicho* e, const Bicho*) const {
    return e && (e->flagsA & ordobj::kUsoFuego);
}

bool AIUsarAsientoArtillero::TestObjetivo(const AreaFachada* area, const Bicho*) const {
    return area && (area->flags & ordobj::kUsoFuego);
}

int32_t AIUsarAsientoArtillero::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    static const int32_t si = IndiceCursor("PtoMira"), no = IndiceCursor("nPtoMira");
    Bicho* v = GetVehiculo(dueno);
    if (!v) return no;
    const int32_t col = ordobj::ColumnaDe(dueno);
    // A valid fire target settles the answer alone: if it is out of reach, the ground under it is
    // not tried. An entity that is not a fire target is ignored and the ground decides. The
    // vehicle is the actor, but the column is the gunner's.
    if (info.bicho && IsAplicable(info.bicho, dueno)) return TestInteraccion(4, v, info.bicho, col, 0, 1.0f) ? si : no;
    if (info.poligono && ordobj::PruebaPunto(40, v, info, dueno, ordobj::EscenarioDe(info))) return si;
    return no;
}

void AIUsarAsientoArtillero::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // The order to leave goes out only if the owner really occupies a seat. Otherwise the
        // release does nothing.
        if (dueno->asientoArtillero) ordobj::Envia(ordobj::OrdenBicho(ordobj::V_SAL_DE_ASIENTO_ARTILLERO, nullptr), c);
        return;
    }
    Bicho* v = GetVehiculo(dueno);
    if (!ordobj::EsClic(c) || !v) return;
    // Same branches as GetCursor: interaction 4 for an entity and 40 for the ground, so a click
    // fires only where the cursor allowed it.
    if (info.bicho && IsAplicable(info.bicho, dueno)) {
        if (TestInteraccion(4, v, info.bicho, ordobj::ColumnaDe(dueno), 0, 1.0f))
            ordobj::Envia(ordobj::OrdenBicho(ordobj::V_VEHICULO_DISPARA_BICHO, info.bicho), c);
    } else if (info.poligono && ordobj::PruebaPunto(40, v, info, dueno, ordobj::EscenarioDe(info))) {
        ordobj::Envia(ordobj::OrdenPunto(ordobj::V_VEHICULO_DISPARA_POSICION, info), c);
    }
}

// The action ends with the right button only when seated, the same condition under which OnRaton
// sends the order to leave.
bool AIUsarAsientoArtillero::TerminaConBotonDerecho(const Bicho* dueno) const {
    return dueno && dueno->asientoArtillero;
}

// AICoger.

int AICoger::Init() {
    cursorNo = 15;
    cursorSi = 16;
    ordenAndar = V_VETE_A_PUNTO;
    reservado = 44;
    return AccionInterfaz::Init();
}

namespace ordobj {

// Having no remolque counts as not free, so a unit without one cannot take transportable objects.
bool HuecoLibre(const Bicho* b) { return b && b->remolque && b->remolque->GetLista().IsVacia(); }

Bicho* CadaverLlevado(const Bicho* b) { return b && b->interfaz ? b->interfaz->muertoLlevado : nullptr; }

// Bit 0 of estadoCuerpo is what lets the body be thrown into water.
bool CadaverArrojable(const Bicho* cadaver) { return cadaver && (cadaver->estadoCuerpo & 0x1); }

// Ground type 2 is treated as water. No polygon counts as dry ground.
bool SueloAgua(const PoligonoSuelo* p) { return p && p->tipoSuelo == 2; }

} // namespace ordobj

bool AICoger::IsAplicable(const Bicho* e, const Bicho* c) const {
    if (!e || !c) return false;
    // Transportable objects are decided here and nowhere else: neither a carried body nor the
    // pick-up mask is looked at, only whether the carrier's slot is free.
    if (e->flagsExtra & ordobj::kCogeTransportable) return ordobj::HuecoLibre(c);
    // With a body in hand the question changes from what can be picked up to where the body can
    // go, so ordinary items are refused.
    if (ordobj::CadaverLlevado(c)) return (e->flagsB & ordobj::kUsoSitioCadaver) != 0;
    // From here on the item must share at least one bit with the kinds this unit may pick up.
    if (!c->interfaz || !(e->flagsExtra & c->interfaz->p.mascaraObjetos)) return false;
    // A backpack answers only to its own commando, whose index is kept in the first word of its
    // record.
    if (e->tipo == ordobj::kTipoMochila) return e->datosTipo && e->datosTipo->palabras[0] == GetIndiceComando(c);
    if (e->tipo == TPB_ESCALA_ENROLLABLE) {
        const auto* r = dynamic_cast<const RegistroEscala*>(e->datosTipo);
        // A ladder that is not hung from a window can be taken from anywhere. A hung one can be
        // taken only by a unit at that same window. Checking bichoVentana first keeps two null
        // windows from matching.
        return r && (!r->colgadaDeVentana || (r->bichoVentana && r->bichoVentana == c->ventana));
    }
    // The remaining items must not be on the allied side nor lie in water. An item without a
    // polygon passes the water test.
    return e->bando != BANDO_ALIADO && !ordobj::SueloAgua(e->poligono);
}

int32_t AICoger::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return cursorNo;
    // Carrying a body replaces the pick-up cursors altogether. Over an item that could otherwise
    // be taken, the result is still cursorNo unless it is a place for the body or there is water
    // beneath.
    if (const Bicho* cadaver = ordobj::CadaverLlevado(dueno)) {
        static const int32_t soltar = IndiceCursor("CogerDes");
        const bool sitio =
            (info.bicho && (info.bicho->flagsB & ordobj::kUsoSitioCadaver)) || ordobj::SueloAgua(info.poligono);
        return ordobj::CadaverArrojable(cadaver) && sitio ? soltar : cursorNo;
    }
    return info.bicho && IsAplicable(info.bicho, dueno) ? cursorSi : cursorNo;
}

void AICoger::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    const uint32_t c = m.GetCodigo();
    // This comes before the check on m.info, so a walking unit can be stopped even when the
    // message brings no located point.
    ordobj::ParaSiAnda(m, dueno, V_DEJA_DE_IR);
    if (!ordobj::EsClic(c) || !m.info) return;
    const InfoPuntero& info = *m.info;
    // With a body in hand, a click that matches neither case below drops to the last line and the
    // unit walks there still carrying it.
    if (const Bicho* cadaver = ordobj::CadaverLlevado(dueno)) {
        if (info.bicho && (info.bicho->flagsB & ordobj::kUsoSitioCadaver))
            return ordobj::Envia(ordobj::OrdenBicho(ordobj::V_TIRA_MUERTO, info.bicho), c);
        if (ordobj::SueloAgua(info.poligono) && ordobj::CadaverArrojable(cadaver))
            return ordobj::Envia(ordobj::OrdenPunto(ordobj::V_TIRA_MUERTO_A_POS, info), c);
    } else if (info.bicho && IsAplicable(info.bicho, dueno)) {
        int32_t tipo = ordobj::V_COGE_BICHO;
        // Only a free slot gives access to the special orders; otherwise V_COGE_BICHO stays. The
        // first matching bit wins, so flags 0x10001 give V_COGE_CADAVER and not
        // V_TRANSPORTA_OBJETO.
        if (ordobj::HuecoLibre(dueno)) {
            const uint32_t f = info.bicho->flagsExtra;
            if (f & ordobj::kCogeCadaver)
                tipo = ordobj::V_COGE_CADAVER;
            else if (f & ordobj::kCogeTransportable)
                tipo = ordobj::V_TRANSPORTA_OBJETO;
            else if (f & ordobj::kCogePerro)
                tipo = ordobj::V_COGE_A_TARVOK;
        }
        return ordobj::Envia(ordobj::OrdenBicho(tipo, info.bicho), c);
    }
    // Whatever was not picked up or put down becomes a walk, provided there is a polygon to walk
    // to.
    if (info.poligono) ordobj::Envia(ordobj::OrdenPunto(ordenAndar, info), c);
}

int AICoger::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    // Loading clears the four fields before reading them in the sequence in which they were saved.
    if (!grabar) cursorNo = cursorSi = ordenAndar = reservado = 0;
    s->SerializaInt32(grabar, cursorNo);
    s->SerializaInt32(grabar, cursorSi);
    s->SerializaInt32(grabar, ordenAndar);
    s->SerializaInt32(grabar, reservado);
    return s->HayError() ? 1 : 0;
}

// AIDispararRifle.

bool AIDispararRifle::IsAplicable(const Bicho* e, const Bicho* dueno) const {
    // Besides fire targets, a window the owner could aim through is accepted. The cast is there
    // because the helper takes a non-const owner.
    return e && ((e->flagsA & ordobj::kUsoFuego) || PuedeApuntarPorVentana(e, const_cast<Bicho*>(dueno), false));
}

int32_t AIDispararRifle::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    static const int32_t ventana = IndiceCursor("ApVen"), si = IndiceCursor("Lupa1"), no = IndiceCursor("Lupa2");
    if (!dueno) return no;
    // The window is tested before any shot, and OnRaton keeps the same precedence, so a window
    // that qualifies takes the sight instead of a bullet.
    if (info.bicho && PuedeApuntarPorVentana(info.bicho, dueno, false)) return ventana;
    // The test flag is a fixed true here, unlike in AIDispararArma, where it depends on
    // GetModoLote().
    return ordobj::PruebaArma(info, dueno, ACCION_ARMA_MIRILLA, true) ? si : no;
}

void AIDispararRifle::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // A right release with Ctrl alone is ignored, so the rifle is not put away.
        if (m.modificadores == ordobj::kCtrlSolo) return;
        // The right button undoes one step at a time: with the sight in a window it is withdrawn,
        // and only otherwise is the weapon holstered.
        const bool mira = dueno->interfaz && dueno->interfaz->ventanaMira;
        ordobj::Envia(ordobj::OrdenBicho(mira ? ordobj::V_SACA_MIRA_DE_VENTANA : ordobj::V_ENFUNDA_ARMA, nullptr), c);
        return;
    }
    if (!ordobj::EsClic(c)) return;
    if (info.bicho && PuedeApuntarPorVentana(info.bicho, dueno, false))
        return ordobj::Envia(ordobj::OrdenBicho(ordobj::V_METE_MIRA_EN_VENTANA, info.bicho), c);
    if (info.bicho && TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_MIRILLA, true))
        return ordobj::Envia(ordobj::OrdenBicho(ordobj::V_DISPARA_RIFLE_A_BICHO, info.bicho), c);
    if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_MIRILLA, true))
        return ordobj::Envia(ordobj::OrdenBicho(ordobj::V_DISPARA_RIFLE_A_DUMMY, info.dummy), c);
    // The ground is the target only when the pointer is over neither an entity nor a dummy. If one
    // is there but cannot be hit, no order goes out.
    if (!info.bicho && !info.dummy &&
        TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_MIRILLA, true))
        ordobj::Envia(ordobj::OrdenPunto(ordobj::V_DISPARA_RIFLE_A_POSICION, info), c);
}

void AIDispararRifle::OnMueve(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno || !m.info->poligono || !dueno->interfaz) return;
    if (!(dueno->interfaz->p.flagsSituacion & ordobj::kApuntaPuntero)) return;
    // The filter is the scenario and not the reach, so the rifle also turns towards ground in the
    // owner's scenario that it could not hit.
    if (GetEscenarioPoligono(m.info->poligono) != dueno->escenario) return;
    EnviaOrdenAPanel(ordobj::OrdenPunto(ordobj::V_APUNTA_A_DIRECCION, *m.info), 0);
}

// AIDistraerAleman and AIDistraer.

namespace ordobj {

// Distracting: the entity, else the walk distracting (the point, with or without a polygon).
void DistraeOAnda(const MensajeRaton& m, const Bicho* objetivo) {
    const uint32_t c = m.GetCodigo();
    if (!EsClic(c) || !m.info) return;
    // A null target means the caller found nobody to distract, and the click turns into a walk.
    // The cast only removes const so that the order can hold the reference.
    if (objetivo) return Envia(OrdenBicho(V_DISTRAE_A_BICHO, const_cast<Bicho*>(objetivo)), c);
    Envia(OrdenPunto(V_VETE_A_PUNTO_DISTRAYENDO, *m.info), c);
}

} // namespace ordobj

bool AIDistraerAleman::IsAplicable(const Bicho* e, const Bicho* dueno) const {
    if (!e || !dueno || !(e->flagsA & ordobj::kUsoDistraer) || !e->compor) return false;
    // Any ammunition left in the target's behaviour rules it out, whatever the ranks.
    if (e->compor->GetMunicion() != 0) return false;
    // A target of rank 0 can be distracted by any owner, so the comparisons below only concern
    // ranked ones.
    if (e->rango == ordobj::kRangoNinguno) return true;
    // For this type its own rank is ignored: the owner must be above rank 1. For the others an
    // equal rank is enough, so a target of rank 3 accepts an owner of rank 3 and refuses one of
    // rank 2.
    if (e->tipo == TPB_PATRULLERO) return dueno->rango > 1;
    return dueno->rango >= e->rango;
}

int32_t AIDistraerAleman::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    static const int32_t si = IndiceCursor("Distrae0"), no = IndiceCursor("Distrae7");
    return dueno && info.bicho && IsAplicable(info.bicho, dueno) ? si : no;
}

void AIDistraerAleman::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado) {
        // Sent whether or not the owner is moving, unlike the stop in AIDistraer, which goes
        // through ParaSiAnda.
        ordobj::Envia(ordobj::OrdenBicho(ordobj::V_DEJA_DE_DISTRAER, nullptr), 0);
        return;
    }
    const Bicho* e = m.info ? m.info->bicho : nullptr;
    // An entity that fails the rank or ammunition rules is passed as null, so clicking on it makes
    // the owner walk there distracting.
    ordobj::DistraeOAnda(m, e && IsAplicable(e, dueno) ? e : nullptr);
}

// Only the use mask counts here. Rank, ammunition and behaviour, which AIDistraerAleman checks,
// are not considered.
bool AIDistraer::IsAplicable(const Bicho* e, const Bicho*) const { return e && (e->flagsA & ordobj::kUsoDistraer); }

// The cursor is the same over everything, so it does not show whether a click will distract or
// walk.
int32_t AIDistraer::GetCursor(const InfoPuntero&, Bicho*) {
    static const int32_t cursor = IndiceCursor("DistN0");
    return cursor;
}

void AIDistraer::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    ordobj::ParaSiAnda(m, dueno, V_DEJA_DE_IR);
    const Bicho* e = m.info ? m.info->bicho : nullptr;
    ordobj::DistraeOAnda(m, e && IsAplicable(e, dueno) ? e : nullptr);
}

// AIUsarArmaEstatica.

bool AIUsarArmaEstatica::TestDisparo(const InfoPuntero& info, Bicho* dueno) {
    // The polygon is required even when the pointer is over an entity, because the test below is
    // made on the ground point.
    if (!info.poligono || !dueno || !dueno->dentroDe || !dueno->dentroDe->datosTipo) return false;
    int32_t n = -1;
    // The record of the weapon the owner is in selects the interaction to test. Types 10 and 15
    // share 43, and a type not listed cannot fire.
    switch (dueno->dentroDe->datosTipo->GetTipo()) {
        case 8: n = 41; break;
        case 9: n = 42; break;
        case 10:
        case 15: n = 43; break;
        case 11: n = 35; break;
        default: return false;
    }
    // The owner is both the actor and the source of the column, unlike the vehicle seat, where the
    // vehicle acts.
    return ordobj::PruebaPunto(n, dueno, info, dueno, ordobj::EscenarioDe(info));
}

int32_t AIUsarArmaEstatica::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    static const int32_t si = IndiceCursor("PtoMira"), no = IndiceCursor("nPtoMira");
    return TestDisparo(info, dueno) ? si : no;
}

void AIUsarArmaEstatica::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) return ordobj::Envia(ordobj::OrdenBicho(V_DEJA_DE_IR, nullptr), c);
    if (!ordobj::EsClic(c) || !TestDisparo(*m.info, dueno)) return;
    // The entity only changes the order that is sent. Whether the shot is possible was already
    // decided on the located point.
    if (m.info->bicho)
        ordobj::Envia(ordobj::OrdenBicho(ordobj::V_ARMA_ESTATICA_DISPARA_BICHO, m.info->bicho), c);
    else
        ordobj::Envia(ordobj::OrdenPunto(ordobj::V_ARMA_ESTATICA_DISPARA_POSICION, *m.info), c);
}

int AIUsarArmaEstatica::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    // The elements go through the stream in array order, so the length of the array is part of the
    // saved layout.
    for (int32_t& r : reservados) s->SerializaInt32(grabar, r);
    return s->HayError() ? 1 : 0;
}

// AIReparar.

int AIReparar::Init() {
    // The three orders are fields and not constants, so Serializa saves and restores them along
    // with the cursors.
    cursorNo = 48;
    cursorSi = 49;
    ordenAndar = V_VETE_A_PUNTO;
    ordenObjetivo = ordobj::V_REPARA_VEHICULO;
    ordenParar = V_DEJA_DE_IR;
    return AccionInterfaz::Init();
}

bool AIReparar::IsAplicable(const Bicho* e, const Bicho*) const {
    // Only the target's compartment matters. Whether the owner is able to repair is not asked
    // here.
    return e && e->habitaculo && (e->habitaculo->capacidades & ordobj::kHabReparable);
}

int32_t AIReparar::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return dueno && info.bicho && IsAplicable(info.bicho, dueno) ? cursorSi : cursorNo;
}

void AIReparar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    // The stop goes first and needs no located point. The click test below then discards the
    // release.
    ordobj::ParaSiAnda(m, dueno, ordenParar);
    const uint32_t c = m.GetCodigo();
    if (!ordobj::EsClic(c) || !m.info) return;
    if (m.info->bicho && IsAplicable(m.info->bicho, dueno))
        return ordobj::Envia(ordobj::OrdenBicho(ordenObjetivo, m.info->bicho), c);
    // A click on anything that cannot be repaired becomes a walk to the located point.
    ordobj::Envia(ordobj::OrdenPunto(ordenAndar, *m.info), c);
}

int AIReparar::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) cursorNo = cursorSi = ordenAndar = ordenObjetivo = ordenParar = 0;
    // The sequence in this list is the stream layout, for saving and for loading alike.
    for (int32_t* v : {&cursorNo, &cursorSi, &ordenAndar, &ordenObjetivo, &ordenParar}) s->SerializaInt32(grabar, *v);
    return s->HayError() ? 1 : 0;
}

// AILanzarGranada.

bool AILanzarGranada::IsAplicable(const Bicho* e, const Bicho* dueno) const {
    if (!e) return false;
    switch (e->tipo) {
        case TPB_VENTANA: return dynamic_cast<const DatosVentana*>(e->datosTipo) != nullptr;
        case TPB_ESCALA: return dynamic_cast<const DatosEscala*>(e->datosTipo) != nullptr;
        case TPB_ACCESOESCALA: return dynamic_cast<const DatosAccesoEscala*>(e->datosTipo) != nullptr;
        case TPB_PUERTA: {
            const auto* d = dynamic_cast<const DatosPuerta*>(e->datosTipo);
            // A door marked as closed in the map is left out, while windows and ladders need only
            // their record.
            return d && !d->cerradaMapa;
        }
        // Among all other types only a free cable trap passes, as a place to load the grenade.
        default: return ordobj::TrampaLibre(e, dueno);
    }
}

bool AILanzarGranada::TestLanzar(const InfoPuntero& info, Bicho* dueno) {
    if (!info.poligono || !dueno || !ordobj::ObjetoTipo(dueno, TPB_GRANADA)) return false;
    // A nonzero GetModoLote() skips the reach tests below, but not the checks on the passage, the
    // grenade or the scenario.
    const bool lote = AccionInterfaz::GetModoLote() != 0;
    if (const Bicho* e = info.bicho) {
        // Any entity under the pointer that is not a throwable passage refuses the throw, even
        // over good ground. A cable trap ends here with false, which is what lets GetCursor go on
        // to its trap cursor.
        if (!ordobj::PasoLanzable(e)) return false;
        return lote || TestInteraccionPos(69, dueno, e->pos, e->escenario, ordobj::ColumnaDe(dueno), 0, 1.0f);
    }
    if (!dueno->interfaz) return false;
    const int32_t escenario = ordobj::EscenarioDe(info);
    // With no object in use the throw stays within the owner's scenario and uses interaction 57.
    if (!dueno->objetoEnUso) {
        if (escenario != dueno->escenario) return false;
        return lote || ordobj::PruebaPunto(57, dueno, info, dueno, escenario);
    }
    // With an object in use, the target scenario is the one GetValorVentana() returns instead of
    // the owner's, and the interaction is 58.
    const int32_t mirado = dueno->GetValorVentana();
    if (escenario != mirado) return false;
    return lote || ordobj::PruebaPunto(58, dueno, info, dueno, mirado);
}

int32_t AILanzarGranada::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    static const int32_t paso = IndiceCursor("LanzaGr0"), trampa = IndiceCursor("BombaTrampa"),
                         si = IndiceCursor("Granada"), no = IndiceCursor("NGranada");
    if (!dueno) return no;
    const bool lanza = TestLanzar(info, dueno);
    if (info.bicho && IsAplicable(info.bicho, dueno)) {
        // The throw is tried before the trap. A trap cannot pass TestLanzar, so a free one shows
        // the trap cursor and a loaded one falls through to the refusal.
        if (lanza) return paso;
        if (ordobj::EsTrampaCable(info.bicho)) return trampa;
    }
    return lanza ? si : no;
}

void AILanzarGranada::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    ordobj::ParaSiAnda(m, dueno, V_DEJA_DE_IR);
    const uint32_t c = m.GetCodigo();
    if (!ordobj::EsClic(c) || !m.info) return;
    const InfoPuntero& info = *m.info;
    // The click asks for the cursor again and picks the order from it, so the player gets what the
    // pointer shows. The three names must keep different indices for this to work.
    const int32_t cursor = GetCursor(info, dueno);
    if (cursor == IndiceCursor("Granada")) {
        ordobj::Envia(ordobj::OrdenPunto(ordobj::V_LANZA_GRANADA, info), c);
    } else if (cursor == IndiceCursor("LanzaGr0")) {
        ordobj::Envia(ordobj::OrdenBicho(ordobj::V_LANZA_GRANADA_POR_TRANSFER, info.bicho), c);
    } else if (cursor == IndiceCursor("BombaTrampa")) {
        // Without a grenade in hand there is nothing to load.
        if (Bicho* granada = ordobj::ObjetoTipo(dueno, TPB_GRANADA))
            ordobj::Envia(ordobj::OrdenTrampa(granada, info.bicho, info), c);
    }
}

// AIApuntarPorTransfer.

int AIApuntarPorTransfer::Init() {
    cursorNo = 58;
    cursorSi = 59;
    ordenAndar = V_VETE_A_PUNTO;
    ordenObjetivo = ordobj::V_APUNTA_POR_TRANSFER;
    ordenSoltar = V_DEJA_DE_APUNTAR_POR_TRANSFER;
    return AccionInterfaz::Init();
}

bool AIApuntarPorTransfer::IsAplicable(const Bicho* e, const Bicho* dueno) const {
    // The whole decision belongs to PuedeUsarVentanaH. The cast only adapts the owner to its
    // non-const parameter.
    return e && dueno && PuedeUsarVentanaH(e, const_cast<Bicho*>(dueno), false);
}

int32_t AIApuntarPorTransfer::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return dueno && info.bicho && IsAplicable(info.bicho, dueno) ? cursorSi : cursorNo;
}

void AIApuntarPorTransfer::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    const uint32_t c = m.GetCodigo();
    // The right release sends ordenSoltar whether or not the owner is moving, so this action does
    // not go through ParaSiAnda.
    if (c == MensajeRaton::kDerechoSoltado) return ordobj::Envia(ordobj::OrdenBicho(ordenSoltar, nullptr), c);
    if (!ordobj::EsClic(c) || !m.info) return;
    if (m.info->bicho && IsAplicable(m.info->bicho, dueno))
        return ordobj::Envia(ordobj::OrdenBicho(ordenObjetivo, m.info->bicho), c);
    // If the window cannot be used the unit walks to the point, but only when there is ground
    // there.
    if (m.info->poligono) ordobj::Envia(ordobj::OrdenPunto(ordenAndar, *m.info), c);
}

int AIApuntarPorTransfer::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) cursorNo = cursorSi = ordenAndar = ordenObjetivo = ordenSoltar = 0;
    for (int32_t* v : {&cursorNo, &cursorSi, &ordenAndar, &ordenObjetivo, &ordenSoltar}) s->SerializaInt32(grabar, *v);
    return s->HayError() ? 1 : 0;
}

// AIDispararPorVentana.

bool AIDispararPorVentana::IsAplicable(const Bicho* e, const Bicho* dueno) const {
    if (!e || !dueno) return false;
    Bicho* c = const_cast<Bicho*>(dueno);
    // Three ways to qualify, tried in order until one succeeds: the entity's own dummy can be hit,
    // the entity can be hit, or it is a window to aim through. The last passes true where
    // AIDispararRifle passes false.
    return (e->dummy && TestAccionSobreContenido(e->dummy, c, ACCION_ARMA_MIRILLA, true)) ||
           TestAccionSobreBicho(const_cast<Bicho*>(e), c, ACCION_ARMA_MIRILLA, true) ||
           PuedeApuntarPorVentana(e, c, true);
}

int32_t AIDispararPorVentana::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    static const int32_t ventana = IndiceCursor("ApVen"), si = IndiceCursor("Lupa1"), no = IndiceCursor("Lupa2");
    if (!dueno) return no;
    if (info.bicho && PuedeApuntarPorVentana(info.bicho, dueno, true)) return ventana;
    return ordobj::PruebaArma(info, dueno, ACCION_ARMA_MIRILLA, true) ? si : no;
}

void AIDispararPorVentana::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // This looks at ventanaMiraVentana, not at the ventanaMira that AIDispararRifle uses, so
        // the two actions keep track of the sight separately.
        const bool mira = dueno->interfaz && dueno->interfaz->ventanaMiraVentana;
        Orden o;
        // The two constants come from different enums, and the casts give both branches the same
        // type.
        o.tipo = mira ? int32_t(ordobj::V_SACA_MIRA_DE_VENTANA) : int32_t(V_DEJA_DE_APUNTAR_POR_TRANSFER);
        return EnviaOrdenAPanel(o, 0);
    }
    // Only the single press fires here. The double press is ignored, so the orders below go out
    // with valor 0.
    if (c != MensajeRaton::kIzquierdoPulsado) return;
    if (info.bicho && PuedeApuntarPorVentana(info.bicho, dueno, true))
        return ordobj::Envia(ordobj::OrdenBicho(ordobj::V_METE_MIRA_EN_VENTANA, info.bicho), c);
    if (info.bicho && TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_MIRILLA, true))
        return ordobj::Envia(ordobj::OrdenBicho(ordobj::V_DISPVENTANA_A_BICHO, info.bicho), c);
    if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_MIRILLA, true))
        return ordobj::Envia(ordobj::OrdenBicho(ordobj::V_DISPVENTANA_A_DUMMY, info.dummy), c);
    if (!info.bicho && !info.dummy &&
        TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_MIRILLA, true))
        ordobj::Envia(ordobj::OrdenPunto(ordobj::V_DISPVENTANA_A_POSICION, info), c);
}

bool AIDispararPorVentana::TerminaConBotonDerecho(const Bicho* dueno) const {
    const EstadoInterfazUnidad* e = dueno ? dueno->interfaz : nullptr;
    // The right button leaves the action armed only when bit 15 is set and the sight is in a
    // second window. That release withdraws the sight, and a later one can end the action.
    return !(e && (e->p.flagsSituacion & ordobj::kMantieneMira) && e->ventanaMiraVentana);
}

// AIManejarExplosivos.

bool AIManejarExplosivos::IsAplicable(const Bicho* e, const Bicho* dueno) const {
    return ordobj::TrampaLibre(e, dueno);
}

bool AIManejarExplosivos::TestColocar(const InfoPuntero& info, Bicho* dueno, uint32_t tipo) {
    const PoligonoSuelo* p = info.poligono;
    // These conditions apply to every explosive: ground that exists, is not deep water and is not
    // marked against laying, and an owner with contents.
    if (!p || !dueno || p->IsAguaProfunda() || (p->flags & ordobj::kPoligonoSinExplosivos) || !dueno->contenido)
        return false;
    // Mines are settled by the ground alone. The two bombs go on to need the item itself, because
    // its radius enters the last test.
    if (tipo == TPB_MINA || tipo == TPB_MINACONTRACARRO) return true;
    if (tipo != TPB_BOMBA && tipo != TPB_BOMBA_ACT) return false;
    const Bicho* bomba = ordobj::ObjetoTipo(dueno, tipo);
    if (!bomba || !bomba->datosTipo) return false;
    // A nonzero GetModoLote() skips the proximity test, but the ground and the item have already
    // been checked.
    if (AccionInterfaz::GetModoLote() != 0) return true;
    // The distance to keep clear comes from the bomb's own data, so a different bomb can be
    // refused at a point where this one is accepted.
    return !HayNinoCercaPos(info.mundo[0], info.mundo[1], info.mundo[2], p, GetRadioDatos(bomba), false, true);
}

int32_t AIManejarExplosivos::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const ordobj::Explosivo* x = ordobj::ExplosivoDe(explosivo);
    if (!x) return 0;
    // The trap cursor appears over a trap in any state. Whether it can still be loaded is checked
    // at the click.
    if (ordobj::EsTrampaCable(info.bicho)) return IndiceCursor("BombaTrampa");
    return TestColocar(info, dueno, x->tipo) ? IndiceCursor(x->cursorSi) : IndiceCursor(x->cursorNo);
}

void AIManejarExplosivos::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    ordobj::ParaSiAnda(m, dueno, V_DEJA_DE_IR);
    const uint32_t c = m.GetCodigo();
    const ordobj::Explosivo* x = ordobj::ExplosivoDe(explosivo);
    if (!ordobj::EsClic(c) || !m.info || !x) return;
    const InfoPuntero& info = *m.info;
    // A trap takes the click for itself. If it is already loaded or the owner lacks the item,
    // nothing is sent and no explosive is laid on the ground beneath it.
    if (ordobj::EsTrampaCable(info.bicho)) {
        Bicho* objeto = ordobj::ObjetoTipo(dueno, x->tipo);
        if (objeto && IsAplicable(info.bicho, dueno)) ordobj::Envia(ordobj::OrdenTrampa(objeto, info.bicho, info), c);
        return;
    }
    // The order number follows the selection: explosivo 3 is the mine and gives 178 + 3 - 1 = 180.
    if (TestColocar(info, dueno, x->tipo))
        ordobj::Envia(ordobj::OrdenPunto(ordobj::V_PON_BOMBA_ACT_EN_POSICION + explosivo - 1, info), c);
}

int AIManejarExplosivos::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    // Zero means no explosive selected: ExplosivoDe then returns null, GetCursor gives 0 and
    // clicks are ignored.
    if (!grabar) explosivo = 0;
    s->SerializaInt32(grabar, explosivo);
    return s->HayError() ? 1 : 0;
}
