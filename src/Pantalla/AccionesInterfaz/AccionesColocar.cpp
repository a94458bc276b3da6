// The actions that place or throw an item at a point.
#include "Pantalla/AccionesInterfaz/AccionesColocar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosTrampaCable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

namespace {

// Ground kinds of water; the blocked flag of a floor polygon; ground one can dig a pit in.
constexpr uint8_t kAguaColocar = 2;
constexpr uint8_t kAguaProfundaColocar = 4;
constexpr uint32_t kBloqueadoColocar = PoligonoSuelo::kBloqueado;
constexpr uint32_t kExcavableColocar = 0x100;
// The cable trap's entity type, and the player-unit bit of a remembered first end.
constexpr uint32_t kTipoTrampaCableColocar = 77;
constexpr uint32_t kPrimerExtremoColocar = 0x10;
// A window that takes a smoke bomb.
constexpr uint16_t kVentanaHumoColocar = DatosVentana::TIENE_SUELO;
// The element that takes the parachutist's orders.
constexpr const char* kElementoComandoColocar = "COMANDO";

// A null polygon counts as not walkable, so callers may pass the pointer's polygon unchecked.
bool IsTransitableColocar(const PoligonoSuelo* p) { return p && (p->flags & PoligonoSuelo::kTransitable); }

bool IsPulsaColocar(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

// The point order: x, y, z at the offset, then the floor polygon.
void PuntoColocar(Orden& o, const InfoPuntero& info, int32_t desde = 0) {
    // The point takes 16 bytes from the offset. With 0 the values sit at 0, 4, 8 and 12; with 8
    // they sit at 8, 12, 16 and 20, which leaves 0 and 4 free for two references.
    o.SetFloat(desde, info.mundo[0]);
    o.SetFloat(desde + 4, info.mundo[1]);
    o.SetFloat(desde + 8, info.mundo[2]);
    o.SetRef(desde + 12, info.poligono);
}

// The column that the interaction tests take, derived from the owner's commando index.
int32_t ColumnaColocar(const Bicho* dueno) { return GetColumnaComando(GetIndiceComando(dueno)); }

// The point in the owner's scenario, or in the one its window looks onto, then the interaction
// test of either case unless a batch is in play. Null arguments fail.
template <class SinVentana, class ConVentana>
bool TestEscenarioColocar(Bicho* dueno, const InfoPuntero& info, SinVentana sinVentana, ConVentana conVentana) {
    // The interface state is required here because pasoObservado is read from it next.
    if (!dueno || !dueno->interfaz || !info.poligono) return false;
    const int32_t escenario = GetEscenarioPoligono(info.poligono);
    // With no pasoObservado the point must lie in the owner's own scenario; otherwise it must lie
    // in the one GetValorVentana gives.
    if (!dueno->interfaz->pasoObservado) {
        if (escenario != dueno->escenario) return false;
        // The scenario check comes first, so batch mode skips the interaction test but never lets
        // a point in another scenario through.
        return AccionInterfaz::GetModoLote() != 0 || sinVentana();
    }
    if (escenario != dueno->GetValorVentana()) return false;
    return AccionInterfaz::GetModoLote() != 0 || conVentana(escenario);
}

// An owner with no contents holds nothing, so a null at either step answers false.
bool TieneColocar(const Bicho* dueno, uint32_t tipo) {
    return dueno && dueno->contenido && dueno->contenido->HasTipo(tipo);
}

// The order of a left press (and, when allowed, of a double click, modifier 1), as a point order.
void PuntoSiColocar(const MensajeRaton& m, Bicho* dueno, bool doble, bool vale, int32_t tipo, bool parar) {
    // Without pointer data or an owner nothing is sent at all. Past this line the panel gets an
    // order for each event, even when no branch gives it a type.
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // With parar false, or with a character standing still, the right release sends an order
        // without a type. Putting the action away is decided separately, by
        // TerminaConBotonDerecho.
        if (parar && AccionInterfaz::IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if ((c == MensajeRaton::kIzquierdoPulsado || (doble && c == MensajeRaton::kIzquierdoDoble)) && vale) {
        o.tipo = tipo;
        // The modifier can be 1 only when doble let the double click in; the actions that pass
        // false answer a double click with an order that has no type.
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        PuntoColocar(o, *m.info);
    }
    AccionInterfaz::EnviaOrdenAPanel(o, 0);
}

// Whether the entity offers a passage a bomb can be thrown through.
bool OfrecePasoColocar(const Bicho* b) {
    // The passage is read from the type record, so an entity without one offers none.
    if (!b || !b->datosTipo) return false;
    switch (b->tipo) {
        case TPB_VENTANA: {
            // The cast gives null when the record is of another class, and that counts as no
            // passage. The cases below rely on the same rule.
            const auto* d = dynamic_cast<const DatosVentana*>(b->datosTipo);
            return d && d->tienePos;
        }
        case TPB_PUERTA: {
            const auto* d = dynamic_cast<const DatosPuerta*>(b->datosTipo);
            return d && d->tienePos;
        }
        case TPB_ESCALA: {
            const auto* d = dynamic_cast<const DatosEscala*>(b->datosTipo);
            // A ladder counts only when both of its polygons are set.
            return d && d->poligonos[0] && d->poligonos[1];
        }
        case TPB_ACCESOESCALA: {
            const auto* d = dynamic_cast<const DatosAccesoEscala*>(b->datosTipo);
            // An access has no passage data of its own: it follows the link to its ladder and asks
            // for a type record there with a non-zero type.
            return d && d->escala && d->escala->datosTipo && d->escala->datosTipo->GetTipo() != 0;
        }
        default: return false;
    }
}

} // namespace

namespace colocar {

// Null is refused first, which makes this usable straight on info.poligono. Being walkable is not
// part of the test, so callers that need it check it separately.
bool IsSueloColocable(const PoligonoSuelo* p) {
    return p && p->tipoSuelo != kAguaColocar && p->tipoSuelo != kAguaProfundaColocar && !(p->flags & kBloqueadoColocar);
}

bool TestAlcance(Bicho* dueno, const InfoPuntero& info, uint32_t tipoObjeto) {
    // The cheap checks come first: the item in the owner's contents, then walkable floor. They
    // also guarantee a non-null owner and polygon for what follows.
    if (!TieneColocar(dueno, tipoObjeto) || !IsTransitableColocar(info.poligono)) return false;
    const int32_t columna = ColumnaColocar(dueno);
    // The lambdas capture by reference, which holds because they run inside this call. Only the
    // one matching the owner's situation is run: 67 for its own scenario, 68 with the scenario
    // seen through the window.
    return TestEscenarioColocar(
        dueno, info, [&] { return TestInteraccion67(dueno, info.mundo, columna, 0, 1.0f); },
        [&](int32_t esc) { return TestInteraccion68(dueno, info.mundo, esc, columna, 0, 1.0f); });
}

} // namespace colocar

// --- Dog food and bottles ---

int32_t AIComidaPerroNarcotizada::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // Both tests are needed: the first rules out water and blocked floor, the second covers the
    // item, walkability, scenario and reach.
    const bool si =
        colocar::IsSueloColocable(info.poligono) && colocar::TestAlcance(dueno, info, TPB_COMIDA_PERRO_NARCOTIZADA);
    return IndiceCursor(si ? "CPerroNar" : "NCPerroNar");
}

void AIComidaPerroNarcotizada::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // The click is judged by asking for the cursor again and comparing it with the positive one,
    // so cursor and click cannot disagree. The name must stay the same as in GetCursor, and the
    // two cursor names must resolve to different indices.
    const bool vale = m.info && GetCursor(*m.info, dueno) == IndiceCursor("CPerroNar");
    PuntoSiColocar(m, dueno, false, vale, colocar::V_LANZARCOMIDAPERRO_NARCOTIZADA, false);
}

int32_t AIPonerBotellaNarcotizada::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // Only ground kind 2 is ruled out here; walkable floor, the item and the reach are left to
    // TestAlcance. The null check must precede the read of tipoSuelo.
    const bool si = info.poligono && info.poligono->tipoSuelo != kAguaColocar &&
                    colocar::TestAlcance(dueno, info, TPB_BOTELLA_NARCOTIZADA);
    return IndiceCursor(si ? "DBoteN" : "NDBoteN");
}

void AIPonerBotellaNarcotizada::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Same pattern as the dog food: the positive cursor name decides, so renaming it in one method
    // alone would make the click fail.
    const bool vale = m.info && GetCursor(*m.info, dueno) == IndiceCursor("DBoteN");
    PuntoSiColocar(m, dueno, false, vale, colocar::V_PON_BOTELLA_NARCOTIZADA_EN_POSICION, false);
}

int32_t AIPonerBotella::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // The same conditions as for the drugged bottle, with the plain bottle as the item to be held.
    const bool si =
        info.poligono && info.poligono->tipoSuelo != kAguaColocar && colocar::TestAlcance(dueno, info, TPB_BOTELLA);
    return IndiceCursor(si ? "DBote" : "NDBote");
}

void AIPonerBotella::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // A changed cursor name must be changed here as well, since the comparison is what lets the
    // click through.
    const bool vale = m.info && GetCursor(*m.info, dueno) == IndiceCursor("DBote");
    PuntoSiColocar(m, dueno, false, vale, colocar::V_PON_BOTELLA_EN_POSICION, false);
}

// --- Decoy, dummy, traps ---

int32_t AIPonerSenuelo::GetCursor(const InfoPuntero& info, Bicho*) {
    // The owner is not consulted: neither the item, the scenario nor the distance changes this
    // cursor.
    return IndiceCursor(colocar::IsSueloColocable(info.poligono) ? "Senuelo" : "NSenuelo");
}

void AIPonerSenuelo::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const bool vale = m.info && colocar::IsSueloColocable(m.info->poligono);
    // Double clicks are accepted and go out with modifier 1, and a right release stops a moving
    // owner.
    PuntoSiColocar(m, dueno, true, vale, colocar::V_PON_SENUELO, true);
}

int32_t AIUsarMuneco::GetCursor(const InfoPuntero& info, Bicho*) {
    // IsSueloColocable does not ask for walkable floor, so that is tested on its own.
    const bool si = IsTransitableColocar(info.poligono) && colocar::IsSueloColocable(info.poligono);
    return IndiceCursor(si ? "Muneco" : "NMuneco");
}

void AIUsarMuneco::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Repeats the condition of GetCursor on the raw polygon, so a change to one must be made in
    // the other. The null check on m.info has to come first.
    const bool vale = m.info && IsTransitableColocar(m.info->poligono) && colocar::IsSueloColocable(m.info->poligono);
    PuntoSiColocar(m, dueno, false, vale, colocar::V_USA_MUNECO, false);
}

int32_t AIPonerCepo::GetCursor(const InfoPuntero& info, Bicho*) {
    // Floor alone decides, as with the decoy; the owner's reach is not tested.
    return IndiceCursor(colocar::IsSueloColocable(info.poligono) ? "Cepo" : "NCepo");
}

void AIPonerCepo::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Has to stay the same test as in GetCursor, or the cursor would promise a click that is
    // refused.
    const bool vale = m.info && colocar::IsSueloColocable(m.info->poligono);
    PuntoSiColocar(m, dueno, true, vale, colocar::V_PON_CEPO, true);
}

int32_t AIExcavarTrampaFoso::GetCursor(const InfoPuntero& info, Bicho*) {
    // The dig flag is the sole condition: water and blocked floor are not looked at separately.
    return IndiceCursor(info.poligono && (info.poligono->flags & kExcavableColocar) ? "Foso0" : "NFoso0");
}

void AIExcavarTrampaFoso::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const bool cava = m.info && m.info->poligono && (m.info->poligono->flags & kExcavableColocar);
    // Any floor polygon makes the click valid, and the dig flag only picks the order. A polygon
    // with flags 0x100 gives order 253, one without that bit gives the walk order, and a click off
    // the floor gives no type.
    PuntoSiColocar(m, dueno, true, m.info && m.info->poligono,
                   cava ? int32_t(colocar::V_EXCAVA_TRAMPA_FOSO) : int32_t(V_VETE_A_PUNTO), true);
}

// --- Cable trap ---

int32_t AITenderTrampaCable::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const PoligonoSuelo* p = info.poligono;
    // The owner needs a polygon too, because its sector is compared with the pointer's. These
    // conditions hold for both ends of the cable.
    if (!dueno || !dueno->poligono || !colocar::IsSueloColocable(p) || !IsTransitableColocar(p) ||
        p->GetSector() != dueno->poligono->GetSector())
        return IndiceCursor("NCableT");
    const EstadoInterfazUnidad* e = dueno->interfaz;
    // While the bit is clear no end is remembered, so any floor that passed above can be the first
    // end, at any distance from the owner.
    if (!e || !(e->p.flagsSituacion & kPrimerExtremoColocar)) return IndiceCursor("CableT1");
    const float dx = info.mundo[0] - e->posTrampa.x;
    const float dy = info.mundo[1] - e->posTrampa.y;
    const float dz = info.mundo[2] - e->posTrampa.z;
    // The distance is compared squared, which avoids a root, and both limits are included. Offsets
    // of 12, 16 and 0 give 144 + 256 = 400, just enough; 300, 10 and 0 give 90100, which is too
    // far.
    const float d2 = dx * dx + dy * dy + dz * dz;
    return IndiceCursor(d2 >= kMinimo2 && d2 <= kMaximo2 ? "CableT21" : "NCableT");
}

void AITenderTrampaCable::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Unlike an invalid spot, missing pointer data or a missing owner sends nothing.
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // The laying is called off; the right-button answer then puts the action away.
        o.tipo = colocar::V_ANULA_TENDER_TRAMPA_CABLE;
    } else if (IsPulsaColocar(c)) {
        // The cursor serves as the state of the laying: CableT1 remembers an end, CableT21 lays
        // the cable, and NCableT leaves the order without a type. The remembered end lives in the
        // owner's interface state, which this action reads but never writes.
        const int32_t cursor = GetCursor(*m.info, dueno);
        if (cursor == IndiceCursor("CableT1"))
            o.tipo = colocar::V_RECUERDA_PUNTO_TRAMPA_CABLE;
        else if (cursor == IndiceCursor("CableT21"))
            o.tipo = colocar::V_TIENDE_TRAMPA_CABLE;
        // The point is attached only to a real order. When laying, it is the second end; the first
        // is not sent along.
        if (o.tipo) {
            o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
            PuntoColocar(o, *m.info);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// --- Gas bomb ---

bool AILanzarBombaGas::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    // Answers only whether the kind and state of the entity allow the bomb; the item and the
    // distance are left to TestAlcanceGas.
    if (!objetivo) return false;
    switch (objetivo->tipo) {
        case TPB_VENTANA:
        case TPB_ESCALA:
        case TPB_ACCESOESCALA: return true;
        case TPB_PUERTA: {
            const auto* d = dynamic_cast<const DatosPuerta*>(objetivo->datosTipo);
            // A door without a door record is refused, and so is one with cerradaMapa set.
            return d && !d->cerradaMapa;
        }
        case kTipoTrampaCableColocar: {
            const auto* d = dynamic_cast<const DatosTrampaCable*>(objetivo->datosTipo);
            // The trap must hold no explosive yet and must be either not laid by anyone or laid by
            // this same owner.
            return d && !d->explosivo && (!d->tendidoPor || d->tendidoPor == dueno);
        }
        default: return false;
    }
}

bool AILanzarBombaGas::TestAlcanceGas(Bicho* dueno, const InfoPuntero& info) {
    if (!TieneColocar(dueno, TPB_BOMBA_GAS) || !info.poligono) return false;
    const int32_t columna = ColumnaColocar(dueno);
    // An entity under the pointer decides alone: if it offers no passage the answer is false, even
    // with reachable floor behind it. Reach is measured to the entity's position, and no scenario
    // is compared on this path.
    if (Bicho* b = info.bicho) {
        if (!OfrecePasoColocar(b)) return false;
        return AccionInterfaz::GetModoLote() != 0 || TestInteraccion69(dueno, b->pos, columna, 0, 1.0f);
    }
    // With no entity there, the bomb uses its own pair of interactions, 57 and 58, under the same
    // scenario and batch rules as the other items.
    return TestEscenarioColocar(
        dueno, info, [&] { return TestInteraccion57(dueno, info.mundo, columna, 0, 1.0f); },
        [&](int32_t esc) { return TestInteraccion58(dueno, info.mundo, esc, columna, 0, 1.0f); });
}

int32_t AILanzarBombaGas::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return IndiceCursor("NBombaGas");
    const bool alcanza = TestAlcanceGas(dueno, info);
    // A cable trap is not among the passages, so its reach is always false and it gets BombaTrampa
    // at any distance. A window or ladder out of reach matches neither return and ends as
    // NBombaGas.
    if (info.bicho && IsAplicable(info.bicho, dueno)) {
        if (alcanza) return IndiceCursor("GasTransfer");
        if (info.bicho->tipo == kTipoTrampaCableColocar) return IndiceCursor("BombaTrampa");
    }
    return IndiceCursor(alcanza ? "BombaGas" : "NBombaGas");
}

void AILanzarBombaGas::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if (IsPulsaColocar(c)) {
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        const int32_t cursor = GetCursor(*m.info, dueno);
        // Each positive cursor maps to one order with its own layout, so the names here must match
        // those in GetCursor. NBombaGas matches none and leaves the order without a type.
        if (cursor == IndiceCursor("BombaTrampa")) {
            o.tipo = colocar::V_CARGA_EXPLOSIVO_EN_TRAMPA_CABLE;
            // The layout of this order is the bomb at 0, the trap at 4 and the point from 8 to 20,
            // hence the offset given to PuntoColocar. The bomb reference is null for an owner
            // without contents.
            o.SetRef(0, dueno->contenido ? dueno->contenido->FindTipo(TPB_BOMBA_GAS) : nullptr);
            o.SetRef(4, m.info->bicho);
            PuntoColocar(o, *m.info, 8);
        } else if (cursor == IndiceCursor("GasTransfer")) {
            o.tipo = colocar::V_LANZA_BOMBA_GAS_POR_TRANSFER;
            // The throw through a passage carries the entity alone, with no point.
            o.SetRef(0, m.info->bicho);
        } else if (cursor == IndiceCursor("BombaGas")) {
            o.tipo = colocar::V_LANZA_BOMBA_GAS;
            PuntoColocar(o, *m.info);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// --- Smoke bomb ---

bool AIUsarBombaHumo::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    // The type is checked first, then the window record; a window without that record is refused.
    if (!objetivo || objetivo->tipo != TPB_VENTANA) return false;
    const auto* d = dynamic_cast<const DatosVentana*>(objetivo->datosTipo);
    return d && (d->flags & kVentanaHumoColocar);
}

int32_t AIUsarBombaHumo::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // The window wins over the floor, so a window that takes the bomb is chosen even when the
    // polygon under the pointer would do.
    if (dueno && info.bicho && IsAplicable(info.bicho, dueno)) return IndiceCursor("HumoVen");
    // Floor only has to share the owner's scenario. Walkability, the item and the distance are not
    // tested here.
    const bool suelo = dueno && info.poligono && GetEscenarioPoligono(info.poligono) == dueno->escenario;
    return IndiceCursor(suelo ? "BombaHumo" : "NBombaHumo");
}

void AIUsarBombaHumo::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if (IsPulsaColocar(c)) {
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        const int32_t cursor = GetCursor(*m.info, dueno);
        // The window order carries just the window and the floor order just the point, so whoever
        // reads them must tell them apart by type.
        if (cursor == IndiceCursor("HumoVen")) {
            o.tipo = colocar::V_USA_BOMBA_HUMO_EN_VENTANA;
            o.SetRef(0, m.info->bicho);
        } else if (cursor == IndiceCursor("BombaHumo")) {
            o.tipo = colocar::V_USA_BOMBA_HUMO;
            PuntoColocar(o, *m.info);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// --- Parachute landing point ---

bool AISaltarParacaidas::TestAterrizaje(const PoligonoSuelo* p) {
    // IsTransitableColocar also rejects null, so it must stay first: the later terms read through
    // the pointer.
    return IsTransitableColocar(p) && p->tipoSuelo != kAguaColocar && GetEscenarioPoligono(p) == 0;
}

int32_t AISaltarParacaidas::GetCursor(const InfoPuntero& info, Bicho*) {
    return IndiceCursor(TestAterrizaje(info.poligono) ? "Paraca" : "FlechaB");
}

void AISaltarParacaidas::OnRaton(const MensajeRaton& m, Bicho*) {
    // Without the main interface gi stays null; then nothing is disarmed and the order has no
    // receiver.
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    Orden o;
    const uint32_t c = m.GetCodigo();
    // A press on a bad landing spot matches neither branch, so the action stays armed and the
    // player can try again.
    if (IsPulsaColocar(c) && m.info && TestAterrizaje(m.info->poligono)) {
        o.tipo = colocar::V_VE_A_PUNTO_EN_PARACAIDAS;
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        PuntoColocar(o, *m.info);
        // The order is complete before the disarm and is sent after it, further down. A valid
        // landing passes true, the right release false.
        if (gi) gi->DesarmaElemento(true);
    } else if (c == MensajeRaton::kDerechoSoltado) {
        if (gi) gi->DesarmaElemento(false);
    }
    // Every event reaches the squad's element, an empty record included.
    auto* comando = gi ? dynamic_cast<SubInterfaz*>(gi->FindElementoPorNombre(kElementoComandoColocar)) : nullptr;
    // Nothing is sent if the element is not found or is not a SubInterfaz.
    if (comando) comando->OnOrden(o, 0);
}
