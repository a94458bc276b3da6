// The item and hand actions on one target.
#include "Pantalla/AccionesInterfaz/AccionesManos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/ComporVallaElectrificable.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosCaja.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Type codes without a name elsewhere: the fish trap, the entity the cutters always take.
constexpr uint32_t kTipoTrampaPecesManos = 62;
constexpr uint32_t kTipoCortableManos = 129;
// The squad characters these rules name: the one who may not stun, the one healed when down.
constexpr int32_t kComandoSinAtontarManos = 5;
constexpr int32_t kComandoCurableCaidoManos = 9;
// Player-unit record bits: the third word's stun permission and bar, and its steal permission.
constexpr uint32_t kPuedeAtontarManos = 0x1;
constexpr uint32_t kPuedeRobarManos = 0x2;
constexpr uint32_t kNoAtontarManos = 0x10000;
// The player-unit mode of a character whose special state lets the first-aid kit treat him.
constexpr int32_t kModoCurableManos = 2;
// The entity's special-state bit, which hands the first-aid test to the player-unit mode.
constexpr uint32_t kEstadoEspecialManos = 0x1;
// Second flags word: a fellow character who takes orders; characters one may stick to; an owner
// who heals the other side; an owner who keeps the action when stopped while walking.
constexpr uint32_t kAcataOrdenesManos = 0x8000;
constexpr uint32_t kPegableManos = 0x1 | 0x8;
constexpr uint32_t kCuraAjenosManos = 0x100;
constexpr uint32_t kSigueAlPararManos = 0x2000000;
// Flags word of a fence that can be cut.
constexpr uint32_t kCortableManos = 0x4000;
// A wall edge one can knock on; ground one can dig into.
constexpr uint32_t kParedGolpeableManos = AristaPoligono::kMuroGolpeable;
constexpr uint32_t kSueloExcavableManos = 0x100;
// Mine state bits: detected, armed, gone off.
constexpr uint32_t kMinaDetectadaManos = 0x10;
constexpr uint32_t kMinaArmadaManos = 0x4;
constexpr uint32_t kMinaExplotadaManos = 0x1;
// Squared reach of an order to a fellow character.
constexpr float kAlcanceOrden2Manos = 100000.0f;

bool IsSoldadoManos(const Bicho* b) { return b && (b->tipo == TPB_SOLDADO || b->tipo == TPB_PATRULLERO); }

// A soldier or patrol member still in action.
bool IsSoldadoEnPieManos(const Bicho* b) { return IsSoldadoManos(b) && !Bicho::FueraDeAccion(b); }

// Both ways of clicking; callers tell them apart afterwards to set the modifier.
bool IsPulsacionManos(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

// The located point at the offset: x, y, z, then the floor polygon.
void PuntoManos(Orden& o, const InfoPuntero& info, int32_t desde) {
    o.SetFloat(desde, info.mundo[0]);
    o.SetFloat(desde + 4, info.mundo[1]);
    o.SetFloat(desde + 8, info.mundo[2]);
    o.SetRef(desde + 12, info.poligono);
}

// The entity under the pointer when the action takes it for the owner.
Bicho* ObjetivoManos(const AccionInterfaz& a, const InfoPuntero* info, const Bicho* dueno) {
    // Null means either that nothing is there or that the action refuses what is there, so callers
    // need a single check. IsAplicable runs only with both a target and an owner present.
    return info && dueno && info->bicho && a.IsAplicable(info->bicho, dueno) ? info->bicho : nullptr;
}

// Picks the cursor with the same target test that PatronManos applies to the click, which keeps
// what is shown and what is ordered in step.
int32_t CursorManos(const AccionInterfaz& a, const InfoPuntero& info, const Bicho* dueno, const char* si,
                    const char* no) {
    return IndiceCursor(ObjetivoManos(a, &info, dueno) ? si : no);
}

// The target-or-walk pattern: a click (or double click, modifier 1) on a valid target gives the
// target's order with the target first, on the floor a walk there; the right-button release stops
// a moving owner. The action stays armed.
template <class F>
void PatronManos(const AccionInterfaz& a, const MensajeRaton& m, Bicho* dueno, uint32_t simple, uint32_t doble,
                 F ordenDe) {
    // Without pointer information nothing happens at all, not even the stop on the right button.
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (AccionInterfaz::IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if (c == simple || c == doble) {
        o.valor = c == doble ? 1 : 0;
        // The target is tested afresh at the click. The order must be asked for after this test,
        // because the blowtorch's IsAplicable records the target kind that its order function then
        // reads.
        if (Bicho* b = ObjetivoManos(a, m.info, dueno)) {
            o.tipo = ordenDe(b);
            o.SetRef(0, b);
        } else if (m.info->poligono) {
            o.tipo = V_VETE_A_PUNTO;
            PuntoManos(o, *m.info, 0);
        }
    }
    AccionInterfaz::EnviaOrdenAPanel(o, 0);
}

// Shorthand for actions that act on the press and give one fixed order whatever the target.
void PatronManos(const AccionInterfaz& a, const MensajeRaton& m, Bicho* dueno, int32_t orden) {
    PatronManos(a, m, dueno, MensajeRaton::kIzquierdoPulsado, MensajeRaton::kIzquierdoDoble,
                [orden](const Bicho*) { return orden; });
}

// Whether the two edges belong to one wall.
bool MismaParedManos(const AristaPoligono* a, const AristaPoligono* b) {
    // Edges match when they are the same one or share a chain number of 0 or more. Two different
    // edges of chain 4 match; two with chain -1 do not, since a negative number stands for no
    // chain.
    return a && b && (a == b || (a->cadena >= 0 && a->cadena == b->cadena));
}

} // namespace

namespace manos {

bool TerminaEstandar(const Bicho* dueno) { return !AccionInterfaz::IsMoviendose(dueno); }

// Unlike TerminaEstandar, it answers false when there is no owner or the owner has no player-unit
// record.
bool TerminaEstricto(const Bicho* dueno) { return dueno && dueno->interfaz && !AccionInterfaz::IsMoviendose(dueno); }

} // namespace manos

// --- Fish food ---

bool AIUsarComidaPeces::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    return objetivo && objetivo->tipo == kTipoTrampaPecesManos;
}

int32_t AIUsarComidaPeces::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "ComidaPeces", "NComidaPeces");
}

void AIUsarComidaPeces::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Here the single click counts on the release of the left button, not on the press as in the
    // other actions built on PatronManos.
    PatronManos(*this, m, dueno, MensajeRaton::kIzquierdoSoltado, MensajeRaton::kIzquierdoDoble,
                [](const Bicho*) { return manos::V_USARCOMIDAPECES; });
}

// --- Syringe and neck break ---

bool AIUsarJeringuilla::IsAplicable(const Bicho* objetivo, const Bicho*) const { return IsSoldadoEnPieManos(objetivo); }

// The owner plays no part in the target rule beyond having to exist, which CursorManos checks.
int32_t AIUsarJeringuilla::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "JerinEsp0", "NJerinEsp");
}

void AIUsarJeringuilla::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    PatronManos(*this, m, dueno, manos::V_USA_JERINGUILLA);
}

bool AIRomperCuello::IsAplicable(const Bicho* objetivo, const Bicho*) const { return IsSoldadoEnPieManos(objetivo); }

int32_t AIRomperCuello::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "RomperCuello", "NRomperCuello");
}

void AIRomperCuello::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    PatronManos(*this, m, dueno, manos::V_ROMPE_CUELLO);
}

// --- Stun ---

bool AIAtontar::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    if (!objetivo || !dueno || Bicho::FueraDeAccion(objetivo)) return false;
    // This character is refused before his record is read, so the permission bit cannot let him
    // stun.
    if (GetIndiceComando(dueno) == kComandoSinAtontarManos) return false;
    const EstadoInterfazUnidad* e = dueno->interfaz;
    // The permission bit must be set and the bar clear, and the bar wins: 0x1 passes, 0x10001 does
    // not.
    if (!e || !(e->p.flagsModos & kPuedeAtontarManos) || (e->p.flagsModos & kNoAtontarManos)) return false;
    // Soldiers and patrol members count whatever their side; crowd characters only when they are
    // on the German side.
    return IsSoldadoManos(objetivo) || (objetivo->tipo == TPB_CHUSMA && objetivo->bando == BANDO_ALEMAN);
}

int32_t AIAtontar::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // A knockable wall gives the positive cursor without asking for the stun permission, since
    // knocking is open to an owner who may not stun.
    const bool si =
        ObjetivoManos(*this, &info, dueno) || (dueno && info.arista && (info.arista->flags & kParedGolpeableManos));
    return IndiceCursor(si ? "Atontar" : "NAtontar");
}

void AIAtontar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const InfoPuntero* info = m.info;
    const uint32_t c = m.GetCodigo();
    // The knock needs a click, a knockable edge and no valid target, so a character who can be
    // stunned takes precedence over the wall behind him. Everything else, the right-button release
    // included, goes through the common pattern.
    if (!info || !dueno || !IsPulsacionManos(c) || ObjetivoManos(*this, info, dueno) || !info->arista ||
        !(info->arista->flags & kParedGolpeableManos)) {
        PatronManos(*this, m, dueno, manos::V_ATONTA);
        return;
    }
    // The knock on a wall: from the wall itself when the owner is stuck to it.
    const bool fuerte = c == MensajeRaton::kIzquierdoDoble;
    // May be null, when there is no record or no current wall; MismaParedManos then answers false
    // and the ordinary knock is given.
    const AristaPoligono* pegada = dueno->interfaz ? dueno->interfaz->paredActual : nullptr;
    // Both conditions are needed: an owner stuck to one wall who clicks on another gets the
    // ordinary knock.
    const bool desdePared = dueno->tipoMotor == FST_PEGADO_PARED && MismaParedManos(pegada, info->arista);
    Orden o;
    o.valor = fuerte ? 1 : 0;
    if (desdePared)
        o.tipo = fuerte ? manos::V_GOLPEA_FUERTE_PARED_DESDE_PARED : manos::V_GOLPEA_PARED_DESDE_PARED;
    else
        o.tipo = fuerte ? manos::V_GOLPEA_FUERTE_PARED : manos::V_GOLPEA_PARED;
    // The edge takes offset 0, so the point moves up by four: x, y and z at 4, 8 and 12, the
    // polygon at 16.
    o.SetRef(0, info->arista);
    PuntoManos(o, *info, 4);
    EnviaOrdenAPanel(o, 0);
}

// --- Lockpick and key ---

bool AIAbrirCerradura::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    if (!objetivo) return false;
    switch (objetivo->tipo) {
        case TPB_PUERTA: {
            const auto* d = dynamic_cast<const DatosPuerta*>(objetivo->datosTipo);
            if (!d) return false;
            // Picking a door needs both flags at once. When either is missing the lockpick is
            // refused, because the next line accepts the key alone, and only on a door locked by
            // the map.
            if (modo == kGanzua && d->forzableAhora && d->forzable) return true;
            return d->cerradaMapa && modo == kLlave;
        }
        case TPB_CAJAFUERTE: {
            const auto* d = dynamic_cast<const DatosCajaFuerte*>(objetivo->datosTipo);
            return d && modo == kGanzua && d->abierta == 0;
        }
        case TPB_CAJA: {
            const auto* d = dynamic_cast<const DatosCaja*>(objetivo->datosTipo);
            return d && modo == kGanzua && d->cerrada != 0;
        }
        case TPB_PUERTASECTOR: {
            const auto* d = dynamic_cast<const DatosPuertaSector*>(objetivo->datosTipo);
            // Either of the two states is enough for the lockpick; the key is refused on sector
            // doors.
            return d && modo == kGanzua && (d->Bloqueada || d->Atrancada);
        }
        default: return false;
    }
}

// PatronManos calls this only for a target IsAplicable has accepted, so a click does not reach the
// branches that answer 0. They must stay in agreement: a type accepted there needs its order here.
int32_t AIAbrirCerradura::GetOrden(const Bicho* objetivo) const {
    if (!objetivo) return 0;
    switch (objetivo->tipo) {
        case TPB_PUERTA:
        case TPB_PUERTASECTOR: return modo == kLlave ? manos::V_ABRE_CON_LLAVE : manos::V_FUERZA_CERRADURA;
        case TPB_CAJAFUERTE: return modo == kGanzua ? manos::V_ABRE_CAJA_FUERTE : 0;
        case TPB_CAJA: return modo == kGanzua ? manos::V_FUERZA_CAJA : 0;
        default: return 0;
    }
}

int32_t AIAbrirCerradura::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (modo == kLlave) return CursorManos(*this, info, dueno, "Llave1", "NLlave");
    return CursorManos(*this, info, dueno, "Ganzua", "NGanzua");
}

void AIAbrirCerradura::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // The order depends on the type of the target and on the mode, so it is worked out at the
    // click and not fixed beforehand.
    PatronManos(*this, m, dueno, MensajeRaton::kIzquierdoPulsado, MensajeRaton::kIzquierdoDoble,
                [this](const Bicho* b) { return GetOrden(b); });
}

int AIAbrirCerradura::Serializa(int grabar, StreamGrabacion* s) {
    // The base part goes first, and the initialised state is checked only after it. An action that
    // is not initialised has no mode in the stream, so saving and loading must keep this same
    // order.
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    s->SerializaInt32(grabar, modo);
    return s->HayError() ? 1 : 0;
}

// --- Orders to a fellow character ---

namespace {

// Shared by the wait and follow orders: the fellow must take orders, be in the owner's scenario
// and be near.
bool IsCompaneroCercaManos(const Bicho* objetivo, const Bicho* dueno) {
    if (!objetivo || !dueno || !(objetivo->flagsB & kAcataOrdenesManos) || objetivo->escenario != dueno->escenario)
        return false;
    const float dx = objetivo->pos[0] - dueno->pos[0];
    const float dy = objetivo->pos[1] - dueno->pos[1];
    const float dz = objetivo->pos[2] - dueno->pos[2];
    // Squared distances are compared, which spares a square root; the reach is about 316 units,
    // height included. Offsets of 300 and 90 give 98100 and pass, while 300 and 100 give exactly
    // 100000 and fail.
    return dx * dx + dy * dy + dz * dz < kAlcanceOrden2Manos;
}

} // namespace

bool AIMandarQueEspere::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    return IsCompaneroCercaManos(objetivo, dueno);
}

int32_t AIMandarQueEspere::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "Quedate1", "Quedate2");
}

void AIMandarQueEspere::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    PatronManos(*this, m, dueno, manos::V_MANDA_QUE_ESPERE);
}

bool AIMandarQueTeSiga::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    return IsCompaneroCercaManos(objetivo, dueno);
}

int32_t AIMandarQueTeSiga::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "Sigueme1", "Sigueme2");
}

void AIMandarQueTeSiga::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    PatronManos(*this, m, dueno, manos::V_MANDA_QUE_TE_SIGA);
}

// --- Blowtorch ---

bool AIUsarSoplete::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    if (!objetivo) return false;
    if (objetivo->tipo == TPB_VENTANA) {
        // The target kind is noted during the test because OnRaton chooses the order from it: 0
        // for a window or a door, 1 for a soldier. This makes the method change state although it
        // is const.
        modoObjetivo = 0;
        const auto* d = dynamic_cast<const DatosVentana*>(objetivo->datosTipo);
        return d && d->abierta2;
    }
    if (objetivo->tipo == TPB_PUERTA) {
        modoObjetivo = 0;
        const auto* d = dynamic_cast<const DatosPuerta*>(objetivo->datosTipo);
        return d && d->cerradaSoplete;
    }
    // A refusal here, or for want of a blowtorch, leaves the kind from an earlier call in place.
    // That does no harm, as the kind is read only after an acceptance, which has just set it.
    if (!IsSoldadoEnPieManos(objetivo)) return false;
    const Bicho* soplete = dueno ? dueno->FindContenidoTipo(TPB_SOPLETE) : nullptr;
    if (!soplete) return false;
    modoObjetivo = 1;
    const DatosEspecificos* d = soplete->datosTipo;
    if (!d) return false;
    // The first word is the number of charges and the low byte of the second tells whether the
    // tool is ready. Two charges pass either way, a single one only when that byte is not zero,
    // and none never passes.
    const int32_t cargas = d->palabras[0];
    const bool lista = (d->palabras[1] & 0xff) != 0;
    return cargas > 1 || (cargas == 1 && lista);
}

int32_t AIUsarSoplete::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "Soplete0", "SopleteN");
}

void AIUsarSoplete::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // The target argument is ignored: PatronManos has just run IsAplicable on it, which left the
    // kind in modoObjetivo.
    PatronManos(*this, m, dueno, MensajeRaton::kIzquierdoPulsado, MensajeRaton::kIzquierdoDoble, [this](const Bicho*) {
        return modoObjetivo == 1 ? manos::V_SOPLETEA_BICHO : manos::V_ABRE_CON_SOPLETE;
    });
}

int AIUsarSoplete::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) modoObjetivo = 0;
    // The value passes through a local byte and is copied back, so the same lines serve both
    // saving and loading.
    uint8_t m = modoObjetivo;
    s->SerializaUint8(grabar, m);
    modoObjetivo = m;
    return s->HayError() ? 1 : 0;
}

// --- Wire cutters ---

bool AIUsarTenazas::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    // The cuttable flag is asked of every type, including the one accepted below without further
    // checks.
    if (!objetivo || !(objetivo->flagsA & kCortableManos)) return false;
    switch (objetivo->tipo) {
        case TPB_ALAMBRADA: {
            const auto* d = dynamic_cast<const DatosAlambrada*>(objetivo->datosTipo);
            // A fence stops being a target once it is cut, and already when its warned flag is
            // set.
            return d && !d->avisada && !d->cortada;
        }
        case TPB_VALLA_ELECTRIFICABLE: {
            const auto* d = dynamic_cast<const DatosVallaElectrificable*>(objetivo->datosTipo);
            return d && !d->Avisada && !d->Cortada;
        }
        case kTipoCortableManos: return true;
        default: return false;
    }
}

int32_t AIUsarTenazas::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "Cizalla0", "NCizalla");
}

void AIUsarTenazas::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    PatronManos(*this, m, dueno, manos::V_CORTA_ALAMBRADA);
}

// --- First-aid kit ---

bool AIUsarBotiquin::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    if (!objetivo || !dueno) return false;
    // The special state decides alone: side, health and being out of action are not looked at, and
    // a target without a player-unit record is refused.
    if (objetivo->estadoCuerpo & kEstadoEspecialManos)
        return objetivo->interfaz && objetivo->interfaz->p.palabra24 == kModoCurableManos;
    // Someone of another side is treated only by an owner who carries the flag for it.
    if (objetivo->bando != dueno->bando && !(dueno->flagsB & kCuraAjenosManos)) return false;
    // Full health leaves nothing to heal; the crowd is refused whatever its health.
    if (objetivo->vida == objetivo->vidaMaxima || objetivo->tipo == TPB_CHUSMA) return false;
    // At difficulty 0 anyone who is down can still be healed; at other levels only the one
    // character named above.
    if (Bicho::FueraDeAccion(objetivo) && GetEstadoPartida().dificultad != 0 &&
        GetIndiceComando(objetivo) != kComandoCurableCaidoManos)
        return false;
    return true;
}

int32_t AIUsarBotiquin::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return CursorManos(*this, info, dueno, "Curar0", "NCurar");
}

void AIUsarBotiquin::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    PatronManos(*this, m, dueno, manos::V_CURA_A_BICHO);
}

// --- Mine detector ---

bool AIDetectarExplosivos::TestMina(const Bicho* b) {
    if (!b || (b->tipo != TPB_MINA && b->tipo != TPB_MINACONTRACARRO) || !b->datosTipo) return false;
    // The state bits sit in the first word of the type data, hence the null check before it.
    const uint32_t f = uint32_t(b->datosTipo->palabras[0]);
    // Detected and armed are both required and gone off must be clear: 0x14 passes, 0x4 is still
    // undetected and 0x15 has already exploded.
    return (f & kMinaDetectadaManos) && (f & kMinaArmadaManos) && !(f & kMinaExplotadaManos);
}

int32_t AIDetectarExplosivos::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // There is no refusing cursor: whatever is not a mine ready to be disarmed shows the searching
    // one.
    return IndiceCursor(dueno && TestMina(info.bicho) ? "Desact0" : "Detector1");
}

void AIDetectarExplosivos::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if (c == MensajeRaton::kIzquierdoPulsado) {
        if (m.info->bicho) {
            o.tipo = manos::V_DESACTIVA_EXPLOSIVO;
            o.SetRef(0, m.info->bicho);
        } else {
            // Searching on the way, wherever the pointer is, floor or not.
            o.tipo = manos::V_VETE_A_PUNTO_DETECTANDO;
            PuntoManos(o, *m.info, 0);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// --- Burying oneself ---

int32_t AIEnterrarse::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // Only the ground is judged; an entity under the pointer makes no difference.
    return IndiceCursor(dueno && info.poligono && (info.poligono->flags & kSueloExcavableManos) ? "Enterrarse"
                                                                                                : "NEnterrarse");
}

void AIEnterrarse::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if (IsPulsacionManos(c) && m.info->poligono) {
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        // On diggable ground an owner who carries something buries it, and otherwise buries
        // himself. On other ground the click is a plain walk, although the cursor refuses.
        if (m.info->poligono->flags & kSueloExcavableManos)
            o.tipo = dueno->tipoMotor == FST_LLEVANDO_ALGO ? manos::V_ENTIERRA_MUERTO : manos::V_ENTIERRATE;
        else
            o.tipo = V_VETE_A_PUNTO;
        // The three orders share the same layout, so the point is written once after the choice.
        PuntoManos(o, *m.info, 0);
    }
    EnviaOrdenAPanel(o, 0);
}

// --- Sticking to a character's back ---

bool AIPegarseABicho::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    // A target held inside a container is refused as well as one out of action.
    if (!objetivo || !dueno || Bicho::FueraDeAccion(objetivo) || objetivo->contenedor) return false;
    if (!(objetivo->flagsB & kPegableManos) || objetivo->escenario != dueno->escenario) return false;
    PoligonoSuelo* pol = objetivo->poligono;
    // The walk test below belongs to the sector, so a target without a floor polygon, or whose
    // polygon has no sector, cannot be approached.
    const Sector* sector = pol ? pol->GetSector() : nullptr;
    if (!sector) return false;
    // Its back: the point behind it along its heading turned half a turn, walkable from its floor.
    const uint32_t espalda = objetivo->angulo + 0x80000000u;
    // Half a turn is 2147483648 units, so the factor gives radians: 0x40000000 becomes half of pi.
    const double a = double(espalda) * (3.14159265358979323846 / 2147483648.0);
    const float hasta[3] = {objetivo->pos[0] + float(std::cos(a) * kDistanciaEspalda),
                            objetivo->pos[1] + float(std::sin(a) * kDistanciaEspalda), objetivo->pos[2]};
    // The segment starts at the target, not at the owner, so this tells that there is room behind
    // the target and not that the owner can get there.
    return sector->TestSegmento(objetivo->pos, hasta, pol, 1e8f, 1e8f);
}

bool AIPegarseABicho::IsRobo(const Bicho* objetivo, const Bicho* dueno) {
    const EstadoInterfazUnidad* e = dueno ? dueno->interfaz : nullptr;
    // Stealing requires being stuck already to this same character, so the first click on him
    // sticks and a later one steals. He must also have a grid, and the owner the steal permission.
    return objetivo && e && e->pegadoA == objetivo && objetivo->cuadricula && (e->p.flagsModos & kPuedeRobarManos);
}

int32_t AIPegarseABicho::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const Bicho* b = ObjetivoManos(*this, &info, dueno);
    if (!b) return IndiceCursor("NPegarseABicho");
    return IndiceCursor(IsRobo(b, dueno) ? "Robar0" : "PegarseABicho0");
}

void AIPegarseABicho::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // Sent whether or not the owner is stuck or moving, unlike the stop order of the other
        // actions.
        o.tipo = manos::V_DESPEGATE_DE_BICHO;
    } else if (IsPulsacionManos(c)) {
        // A click without a valid target gives neither a walk nor a modifier, in contrast to the
        // common pattern.
        if (Bicho* b = ObjetivoManos(*this, m.info, dueno)) {
            o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
            // The steal order carries no target reference; IsRobo has just confirmed that the
            // target is the one held in pegadoA.
            if (IsRobo(b, dueno)) {
                o.tipo = manos::V_ROBA;
            } else {
                o.tipo = manos::V_PEGATE_A_BICHO;
                o.SetRef(0, b);
            }
        }
    }
    EnviaOrdenAPanel(o, 0);
}

bool AIPegarseABicho::TerminaConBotonDerecho(const Bicho* dueno) const {
    // Only an owner who is walking and not stuck to anyone reaches the flag test, and gets true
    // just when the flag is set. In all other cases, a null owner included, the answer is true.
    if (dueno && dueno->interfaz && !dueno->interfaz->pegadoA && IsMoviendose(dueno))
        return (dueno->flagsB & kSigueAlPararManos) != 0;
    return true;
}
