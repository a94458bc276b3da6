// The actions on characters and objects.
#include "Pantalla/AccionesInterfaz/AccionesSobreBicho.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <string>

namespace sb {

// Each value goes into Orden::tipo, and the value fixes the payload. V_APUNTA_A_DIRECCION,
// V_TIRA_MUERTO_A_POS, V_ORDENA_IR_A_PUNTO and V_ORDENA_MIRAR carry the point laid out by
// PuntoOrden; the others carry one reference at offset 0. Changing a type without its payload
// would make the receiver read the wrong fields.
enum : int32_t {
    V_APUNTA_A_DIRECCION = 16,
    V_USA_TRANSFER = 43,
    V_COGE_BICHO = 44,
    V_COGE_CADAVER = 70,
    V_TIRA_MUERTO = 71,
    V_TIRA_MUERTO_A_POS = 72,
    V_ORDENA_IR_A_PUNTO = 81,
    V_ORDENA_MIRAR = 82,
    V_USA_TRANSFER_SUMERGIDO = 90,
    V_DESACTIVA_MINA_MARINA = 193,
    V_ABRE_CIERRA_PUERTA_INTERIOR = 218,
    V_LANZA_CUCHILLO_A_BICHO = 314,
    V_LANZA_CUCHILLO_A_DUMMY = 315,
    V_ACTUAR_SOBRE = 341,
};

// These masks belong to different words of Bicho, so they are not interchangeable: kCuchillo,
// kInterrogable, kNarcotizable and kDeslumbrable are tested on flagsA, kSitioParaMuerto and
// kUsoNoBuceo on flagsB, kAmordazable and kMuertoArrojable on flagsEstado2.
constexpr uint32_t kCuchillo = 0x4;
constexpr uint32_t kInterrogable = 0x400;
constexpr uint32_t kNarcotizable = 0x1000;
constexpr uint32_t kDeslumbrable = 0x2000;
constexpr uint32_t kSitioParaMuerto = 0x2000000;
constexpr uint32_t kAmordazable = 0x80000;
constexpr uint32_t kMuertoArrojable = 1u << 27;
constexpr uint32_t kUsoNoBuceo = 1u << 16;
// Player-unit record, first flag word: aiming states.
constexpr uint32_t kApuntandoFijo = 0x8000;
constexpr uint32_t kApuntaAlPuntero = 0x20000;
// Tested on the flags of a floor polygon, not on the unit's situation word like the two masks
// above it.
constexpr uint32_t kPasoAutomatico = 1u << 23;
// Capabilities.
constexpr uint32_t kCapGanzua = 30;
// Capabilities are bit numbers handed to TestBit, not masks; 48 would not even fit a 32-bit mask.
constexpr uint32_t kCapLlave = 48;
constexpr uint32_t kCapPuertas = 66;
constexpr uint32_t kCapPuertasSector = 86;
constexpr int32_t kTipoEsconditeFosa = 65;
constexpr int32_t kSubtipoZodiak = 7;
constexpr int32_t kIndiceBarquero = 6;
// The straight-move test the soldier's walk must pass.
constexpr int32_t kModoSegmentoOrden = 7;

bool EsClic(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

// A double click passes EsClic too, so the same target yields the same order type and only valor
// differs: 0 for a press, 1 for a double click.
int32_t Modificador(uint32_t c) { return c == MensajeRaton::kIzquierdoDoble ? 1 : 0; }

// Three 4-byte floats fill offsets 0 to 11, which is why the polygon reference sits at 12. The
// polygon may be null: the walk orders of AISobreBichoBase (with andarSinSuelo) and of
// AILlevarMuerto can be sent with the pointer off any polygon.
void PuntoOrden(Orden& o, const InfoPuntero& info) {
    o.SetFloat(0, info.mundo[0]);
    o.SetFloat(4, info.mundo[1]);
    o.SetFloat(8, info.mundo[2]);
    o.SetRef(12, info.poligono);
}

// Null for no character and for one without a unit state. Capacidad and Situacion build on that
// and answer false and 0, so callers can ask them about any owner without checking first.
const EstadoInterfazUnidad* Estado(const Bicho* b) { return b ? b->interfaz : nullptr; }

bool Capacidad(const Bicho* b, uint32_t n) { return Estado(b) && Estado(b)->TestBit(n); }

uint32_t Situacion(const Bicho* b) { return Estado(b) ? Estado(b)->p.flagsSituacion : 0; }

bool Invulnerable() { return GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas; }

bool EsSoldado(const Bicho* b) { return b->tipo == TPB_SOLDADO || b->tipo == TPB_PATRULLERO; }

// The pointer's polygon lies in the owner's polygon's sector.
bool EnSectorDelDueno(const InfoPuntero& info, const Bicho* dueno) {
    return info.poligono && dueno && MismoSector(info.poligono, dueno->poligono);
}

int32_t EscenarioPunteroSB(const InfoPuntero& info) { return info.poligono ? GetEscenarioPoligono(info.poligono) : -1; }

const DatosPuerta* DatosDePuerta(const Bicho* b) {
    return b ? dynamic_cast<const DatosPuerta*>(b->datosTipo) : nullptr;
}

const DatosPuertaSector* DatosDePuertaSector(const Bicho* b) {
    return b ? dynamic_cast<const DatosPuertaSector*>(b->datosTipo) : nullptr;
}

// The live behaviour decides when the door has one; the flag in the door's data is only the
// fallback. A door with neither counts as shut.
bool PuertaAbiertaSB(const Bicho* p) {
    if (const auto* c = dynamic_cast<const ComporPuerta*>(p->GetComportamiento())) return c->IsAbierta();
    const DatosPuerta* d = DatosDePuerta(p);
    return d && d->abierta;
}

// The kind rule of a door: the first cursor when usable.
int32_t CursorClasePuerta(int32_t clase, bool usable, bool soplete, bool buceando) {
    switch (clase) {
        case 1: return IndiceCursor(usable ? "VehicuA0" : "NVehicuA");
        case 2: return IndiceCursor(usable ? "Paso0" : "Puerta1");
        case 3:
        case 6: return IndiceCursor(usable ? "Agujero0" : "NAgujero0");
        case 4:
            if (soplete) return IndiceCursor(usable ? "Soplete0" : "ConSop0");
            return IndiceCursor(usable ? "Vehicai0" : "NVehicai");
        // Kind 7 is the only one that looks at buceando. Out of the water it drops into the
        // default, which shows the same cursor whether or not the door is usable.
        case 7:
            if (buceando) return IndiceCursor("UEscala0");
            [[fallthrough]];
        default: return IndiceCursor("Puerta1");
    }
}

int32_t CursorPuertaSector(const Bicho* puerta, const Bicho* dueno) {
    const DatosPuertaSector* d = DatosDePuertaSector(puerta);
    if (!d) return IndiceCursor("PuertaC");
    const bool usable = PuedeUsarObjeto2(puerta, dueno);
    // The order of the tests is the priority of the locks. A padlocked door is settled here, even
    // if it can also be forced. Next comes a forcible door, unless it is barred: with Atrancada
    // and Forzable both set, the picklock branch is skipped and the door kind picks the cursor.
    if (d->Candada) return usable ? IndiceCursor("Llave1") : CursorTipoPuerta(d->TipoPuerta, false, "ConLlav1");
    if (!d->Atrancada && d->Forzable) {
        const bool ganzua = Capacidad(dueno, kCapGanzua);
        if (usable && ganzua) return IndiceCursor("Ganzua");
        return CursorTipoPuerta(d->TipoPuerta, false, ganzua ? "Ganzua" : "Puerta1");
    }
    return CursorTipoPuerta(d->TipoPuerta, usable, "Puerta1");
}

// The body the owner drags or carries in its towed list.
bool RemolcaMuerto(const Bicho* dueno) {
    // Walks the whole towed list, since the body need not be the first entry. It applies the same
    // two-flag test as AILlevarMuerto::GetMuertoLlevado, but to the towed list instead of the unit
    // state's muertoLlevado.
    if (!dueno || !dueno->remolque) return false;
    const auto& lista = dueno->remolque->GetLista();
    for (NodoLista* n = lista.GetPrimerNodo(); n; n = lista.GetSiguiente(n)) {
        const EntradaRemolque* e = ListaEnlazada<EntradaRemolque*>::GetElemento(n);
        if (e && e->bicho && ((e->bicho->flagsEstado & 0x1) || (e->bicho->flagsEstado2 & kMuertoArrojable)))
            return true;
    }
    return false;
}

bool EnListaActuables(const Bicho* b, const Bicho* dueno) {
    return b && Estado(dueno) && Estado(dueno)->actuables.Contiene(b);
}

// The sector-door order rule of the carrier.
bool PuertaSectorPasable(const Bicho* puerta, const Bicho* dueno) {
    const DatosPuertaSector* d = DatosDePuertaSector(puerta);
    if (!d) return false;
    if (Invulnerable()) return true;
    // On a padlocked door the key capability alone decides; Atrancada and Bloqueada are not
    // consulted. A door that is padlocked and barred therefore passes for an owner with capability
    // 48, while the same door without the padlock does not.
    if (d->Candada) return Capacidad(dueno, kCapLlave);
    return !d->Atrancada && !d->Bloqueada;
}

// A door the carrier passes: no torch, key or lock holds it and it is shut.
bool PuertaPasable(const Bicho* puerta) {
    // Invulnerability outranks every lock, and also the test for an already open door.
    if (Invulnerable()) return true;
    const DatosPuerta* d = DatosDePuerta(puerta);
    return d && !d->cerradaSoplete && !d->cerradaMapa && !d->forzableAhora && !PuertaAbiertaSB(puerta);
}

// The scenario the owner's window looks onto; at no window, the owner's own.
bool MismoEscenarioVentana(int32_t escenario, const Bicho* dueno) { return escenario == dueno->GetValorVentana(); }

int32_t ColumnaDe(const Bicho* dueno) { return GetColumnaComando(GetIndiceComando(dueno)); }

// Fewer than 0.5 of a word: the narcotic in hand is spent.
bool NarcoticoAgotado(const Bicho* dueno) {
    // Finding no narcotic at all counts as not spent, so AINarcotizar::IsAplicable still accepts
    // the bottle or the food in that case.
    const Bicho* n = dueno ? dueno->FindContenidoTipo(TPB_NARCOTICOS) : nullptr;
    return n && n->datosTipo && n->datosTipo->palabras[0] == 1 && n->datosTipo->GetFlag() == 0;
}

} // namespace sb

// The target-or-walk frame.

int AISobreBichoBase::Configura(const char* si, const char* no, int32_t orden, bool sinSuelo) {
    // Cursor names are turned into indices once, here, so GetCursor only has to pick between two
    // integers. The two cursors and the order type must be set before the action is used, because
    // GetCursor and OnRaton read them without a check.
    cursorSi = IndiceCursor(si);
    cursorNo = IndiceCursor(no);
    ordenObjetivo = orden;
    andarSinSuelo = sinSuelo;
    return AccionInterfaz::Init();
}

// IsAplicable is virtual in AccionInterfaz and OnRaton asks the same question, so a subclass that
// overrides it changes the cursor and the click together.
int32_t AISobreBichoBase::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return dueno && info.bicho && IsAplicable(info.bicho, dueno) ? cursorSi : cursorNo;
}

// A target under the pointer wins over the ground: a click on an applicable character sends
// ordenObjetivo with its reference, and any other click becomes a walk if there is a polygon or
// andarSinSuelo is set. A right release only produces a stop order while the owner is moving.
void AISobreBichoBase::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if (sb::EsClic(c) && m.info && dueno) {
        const InfoPuntero& info = *m.info;
        o.valor = sb::Modificador(c);
        if (info.bicho && IsAplicable(info.bicho, dueno)) {
            o.tipo = ordenObjetivo;
            o.SetRef(0, info.bicho);
        } else if (info.poligono || andarSinSuelo) {
            o.tipo = V_VETE_A_PUNTO;
            sb::PuntoOrden(o, info);
        }
    }
    // Reached for every mouse code. When no case above matched, the order leaves with the type its
    // constructor gave it.
    EnviaOrdenAPanel(o, 0);
}

bool AIDeslumbrar::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    return b && dueno && (b->flagsA & sb::kDeslumbrable) && b->escenario == dueno->escenario;
}

bool AIGolpearConBotella::IsAplicable(const Bicho* b, const Bicho*) const {
    if (!b || Bicho::FueraDeAccion(b)) return false;
    return sb::EsSoldado(b) || (b->tipo == TPB_CHUSMA && b->bando == BANDO_ALEMAN);
}

// Three conditions hold together: type data exists, its flag is nonzero and its subtype is 7. The
// null test must come first because both getters are called through datosTipo.
bool AICogerZodiak::IsAplicable(const Bicho* b, const Bicho*) const {
    return b && b->datosTipo && b->datosTipo->GetFlag() && b->datosTipo->GetTipo() == sb::kSubtipoZodiak;
}

bool AINarcotizar::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    if (!b || (b->tipo != TPB_BOTELLA && b->tipo != TPB_COMIDA_PERRO) || !(b->flagsA & sb::kNarcotizable)) return false;
    return !sb::NarcoticoAgotado(dueno);
}

bool AIInterrogar::IsAplicable(const Bicho* b, const Bicho*) const { return b && (b->flagsA & sb::kInterrogable); }

// While the owner's fixed-aim bit is set the right button does not end the action. An owner
// without a unit state has situation 0, so there it does.
bool AIInterrogar::TerminaConBotonDerecho(const Bicho* dueno) const {
    return !(sb::Situacion(dueno) & sb::kApuntandoFijo);
}

// Makes the aim follow the pointer: every move that passes the tests sends a fresh aiming order.
// It needs the kApuntaAlPuntero state, an owner who is not at a window, and a pointer over a
// polygon in the owner's own sector; otherwise nothing is sent.
void AIInterrogar::OnMueve(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno || !m.info->poligono || dueno->ventana) return;
    if (!sb::EnSectorDelDueno(*m.info, dueno) || !(sb::Situacion(dueno) & sb::kApuntaAlPuntero)) return;
    Orden o;
    o.tipo = sb::V_APUNTA_A_DIRECCION;
    sb::PuntoOrden(o, *m.info);
    EnviaOrdenAPanel(o, 0);
}

bool AIAmordazar::IsAplicable(const Bicho* b, const Bicho*) const {
    return b && sb::EsSoldado(b) && !Bicho::FueraDeAccion(b) && (b->flagsEstado2 & sb::kAmordazable);
}

// The knife.

bool AILanzarCuchillo::IsAplicable(const Bicho* b, const Bicho*) const { return b && (b->flagsA & sb::kCuchillo); }

// The flag is required in all modes, but a nonzero batch mode skips the interaction tests. At a
// window the target must also be in the scenario the window looks onto, and interaction 14
// replaces 13. TestDummy and TestPunto follow the same scheme with 29 and 28, and with 63 and 62.
bool AILanzarCuchillo::TestBicho(Bicho* b, Bicho* dueno) const {
    if (!b || !dueno || !(b->flagsA & sb::kCuchillo)) return false;
    if (AccionInterfaz::GetModoLote() != 0) return true;
    if (dueno->ventana)
        return sb::MismoEscenarioVentana(b->escenario, dueno) &&
               TestInteraccion14(dueno, b, sb::ColumnaDe(dueno), 0, 1.0f);
    return TestInteraccion13(dueno, b, sb::ColumnaDe(dueno), 0, 1.0f);
}

bool AILanzarCuchillo::TestDummy(Dummy* d, Bicho* dueno) const {
    if (!d || !d->bicho || !dueno || !(d->bicho->flagsA & sb::kCuchillo)) return false;
    if (AccionInterfaz::GetModoLote() != 0) return true;
    if (dueno->ventana)
        return sb::MismoEscenarioVentana(d->GetEscenario(), dueno) &&
               TestInteraccion29(dueno, d, sb::ColumnaDe(dueno), 0, 1.0f);
    return TestInteraccion28(dueno, d, sb::ColumnaDe(dueno), 0, 1.0f);
}

bool AILanzarCuchillo::TestPunto(const InfoPuntero& info, Bicho* dueno) const {
    if (!dueno) return false;
    if (AccionInterfaz::GetModoLote() != 0) return true;
    if (dueno->ventana) {
        // With no polygon under the pointer the scenario is -1, and that value is what gets
        // compared with the window's.
        const int32_t escenario = sb::EscenarioPunteroSB(info);
        return sb::MismoEscenarioVentana(escenario, dueno) &&
               TestInteraccion63(dueno, info.mundo, escenario, sb::ColumnaDe(dueno), 0, 1.0f);
    }
    return TestInteraccion62(dueno, info.mundo, sb::ColumnaDe(dueno), 0, 1.0f);
}

int32_t AILanzarCuchillo::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // Refuses before any interaction test runs, so a missing polygon or floor kind 2 gives the
    // negative cursor even with a valid target under the pointer.
    if (!info.poligono || info.poligono->tipoSuelo == 2) return IndiceCursor("NLCuchi");
    if (TestBicho(info.bicho, dueno) || TestDummy(info.dummy, dueno)) return IndiceCursor("LCuchiA0");
    return TestPunto(info, dueno) ? IndiceCursor("LCuchi") : IndiceCursor("NLCuchi");
}

void AILanzarCuchillo::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const uint32_t c = m.GetCodigo();
    if (!sb::EsClic(c) || !m.info || !dueno) return;
    Orden o;
    o.valor = sb::Modificador(c);
    // The character is tried before the dummy, so a pointer that has both throws at the character.
    // TestPunto is not asked here; it only affects the cursor.
    if (TestBicho(m.info->bicho, dueno)) {
        o.tipo = sb::V_LANZA_CUCHILLO_A_BICHO;
        o.SetRef(0, m.info->bicho);
    } else if (TestDummy(m.info->dummy, dueno)) {
        o.tipo = sb::V_LANZA_CUCHILLO_A_DUMMY;
        o.SetRef(0, m.info->dummy);
    }
    EnviaOrdenAPanel(o, 0);
}

// The orders to the distracted soldier.

namespace {

// -2: not looked up yet.
int32_t g_indiceLimiteOrdenar = -2;

} // namespace

// The cached index only means something for the table it was looked up in. Call this when the
// global parameters are replaced, so that the next Init searches by name again.
void AIOrdenarIrAPunto::OlvidaIndiceParametro() { g_indiceLimiteOrdenar = -2; }

int AIOrdenarIrAPunto::Init() {
    limite2 = 0;
    const ParametrosGlobales* pg = g_ParametrosGlobales;
    // The value -2 is kept apart from a failed search: any other negative index means the name was
    // searched and not found, and it is not searched again. Without a loaded table the cache stays
    // at -2, so a later Init can still look it up.
    if (pg && g_indiceLimiteOrdenar == -2) g_indiceLimiteOrdenar = pg->FindParametro(kParametroLimite);
    const ParametroNombrado* p = pg && g_indiceLimiteOrdenar >= 0 ? pg->GetParametro(g_indiceLimiteOrdenar) : nullptr;
    // Only positive values are accepted, because the cast to unsigned would turn -1 into
    // 4294967295, practically an unlimited reach. Otherwise limite2 stays 0, and since a squared
    // distance is never below 0, GetCursor refuses every point.
    if (p && p->valorInt > 0)
        limite2 = uint32_t(p->valorInt);
    else if (pg)
        pg->AvisaAusente(kParametroLimite, "0, so no order to go is possible");
    else
        std::fprintf(stderr, "PARGLOBAL.DAT is not loaded: %s is missing, no order to go is possible\n",
                     kParametroLimite);
    return AccionInterfaz::Init();
}

int32_t AIOrdenarIrAPunto::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const int32_t no = IndiceCursor("NEspiaVeAPunto");
    Bicho* soldado = sb::Estado(dueno) ? sb::Estado(dueno)->soldadoDistraido : nullptr;
    if (!info.poligono || !soldado || !soldado->poligono || !soldado->poligono->GetSector()) return no;
    // The straight walk is tested from the soldier's position, while the distance below is
    // measured from the owner. The point must therefore be reachable for the one and near enough
    // to the other.
    if (!soldado->poligono->GetSector()->TestSegmentoMovimiento(soldado->pos, info.mundo, soldado->poligono,
                                                                sb::kModoSegmentoOrden, nullptr, nullptr))
        return no;
    const double dx = double(info.mundo[0]) - dueno->pos[0], dy = double(info.mundo[1]) - dueno->pos[1];
    const double dz = double(info.mundo[2]) - dueno->pos[2];
    // The limit is compared with the squared distance, so the parameter has to hold a squared
    // value. With limite2 = 10000 the reach is just under 100 units: an offset of (60, 80, 0)
    // gives 3600 + 6400 = 10000 and is refused, because the comparison is strict.
    return dx * dx + dy * dy + dz * dz < double(limite2) ? IndiceCursor("EspiaVeAPunto") : no;
}

void AIOrdenarIrAPunto::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Repeats the whole cursor test at the moment of the click, so an order is sent only where the
    // positive cursor would show. A change to the rules in GetCursor changes the clicks as well.
    if (!sb::EsClic(m.GetCodigo()) || !m.info || GetCursor(*m.info, dueno) != IndiceCursor("EspiaVeAPunto")) return;
    Orden o;
    o.tipo = sb::V_ORDENA_IR_A_PUNTO;
    sb::PuntoOrden(o, *m.info);
    EnviaOrdenAPanel(o, 0);
}

int AIOrdenarIrAPunto::Serializa(int grabar, StreamGrabacion* s) {
    // The base part goes first because the initialised mark decides whether a limit follows. An
    // uninitialised action stores none, so saving and loading must keep this order and this early
    // return.
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    // Cleared first so that no limit from before the load can remain. The loaded value is the one
    // that was saved; the global parameters are not consulted again here.
    if (!grabar) limite2 = 0;
    s->SerializaUint32(grabar, limite2);
    return s->HayError() ? 1 : 0;
}

int32_t AIOrdenarMirar::GetCursor(const InfoPuntero&, Bicho*) { return IndiceCursor("EspiaMirar"); }

// Any click with pointer data is accepted, with no test of distance, sector or polygon.
void AIOrdenarMirar::OnRaton(const MensajeRaton& m, Bicho*) {
    if (!sb::EsClic(m.GetCodigo()) || !m.info) return;
    Orden o;
    o.tipo = sb::V_ORDENA_MIRAR;
    sb::PuntoOrden(o, *m.info);
    EnviaOrdenAPanel(o, 0);
}

// Door cursors.

int32_t CursorPuertaSobreBicho(const Bicho* puerta, const Bicho* dueno, bool buceando) {
    if (!puerta) return IndiceCursor("PuertaC");
    if (puerta->tipo == TPB_PUERTASECTOR) return sb::CursorPuertaSector(puerta, dueno);
    const DatosPuerta* d = sb::DatosDePuerta(puerta);
    if (!d) return IndiceCursor("PuertaC");
    const bool usable = PuedeUsarObjeto(puerta, dueno);
    // The tests run by priority. A door closed by cerradaMapa shows a key cursor even if it is
    // also forcible; a forcible one depends only on the picklock capability, not on usable; only
    // then does the door kind matter. Kind 0 is settled here, so it never reaches
    // CursorClasePuerta.
    if (d->cerradaMapa) return IndiceCursor(usable ? "Llave1" : "ConLlav1");
    if (d->forzable) return IndiceCursor(sb::Capacidad(dueno, sb::kCapGanzua) ? "Ganzua" : "PuertaC");
    if (d->tipoPuerta == 0) {
        if (d->forzableAhora) return IndiceCursor("PuertaC");
        return IndiceCursor(usable ? "Puerta1" : "PuertaC");
    }
    return sb::CursorClasePuerta(d->tipoPuerta, usable, d->cerradaSoplete != 0, buceando);
}

// Carrying a body.

Bicho* AILlevarMuerto::GetMuertoLlevado(const Bicho* dueno) {
    // The unit state may still point at a character that is no longer a body to carry. Requiring
    // one of the two flags makes this return null then, so callers can treat the result as both
    // the test and the body.
    Bicho* m = sb::Estado(dueno) ? sb::Estado(dueno)->muertoLlevado : nullptr;
    return m && ((m->flagsEstado & 0x1) || (m->flagsEstado2 & sb::kMuertoArrojable)) ? m : nullptr;
}

bool AILlevarMuerto::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    if (!b || !dueno || b == dueno || !sb::Estado(dueno)) return false;
    switch (b->tipo) {
        case TPB_VENTANA:
        // Windows and ladder accesses ask for a body in the towed list, whereas the places in the
        // default case ask for the one recorded in the unit state.
        case TPB_ACCESOESCALA: return sb::RemolcaMuerto(dueno);
        case TPB_PUERTA: {
            const DatosPuerta* d = sb::DatosDePuerta(b);
            // A door marked soloCanijos is open only to an owner with ESTADO_CANIJO; other doors
            // need just the capability.
            return d && sb::Capacidad(dueno, sb::kCapPuertas) &&
                   ((dueno->flagsEstado & ESTADO_CANIJO) || !d->soloCanijos);
        }
        case TPB_PUERTASECTOR: return sb::DatosDePuertaSector(b) && sb::Capacidad(dueno, sb::kCapPuertasSector);
        default: return (b->flagsB & sb::kSitioParaMuerto) && GetMuertoLlevado(dueno);
    }
}

int32_t AILlevarMuerto::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return IndiceCursor("FlechaB");
    if (info.bicho && IsAplicable(info.bicho, dueno)) {
        // Doors are singled out because their cursor depends on locks and kind; the remaining
        // applicable targets share one cursor.
        if (info.bicho->tipo == TPB_PUERTA || info.bicho->tipo == TPB_PUERTASECTOR)
            return CursorPuertaSobreBicho(info.bicho, dueno, false);
        return IndiceCursor("CogerDes");
    }
    if (info.poligono && info.poligono->tipoSuelo == 2 && GetMuertoLlevado(dueno)) return IndiceCursor("CogerDes");
    return info.poligono && (info.poligono->flags & sb::kPasoAutomatico) ? IndiceCursor("Paso0")
                                                                         : IndiceCursor("FlechaB");
}

void AILlevarMuerto::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (dueno) o.tipo = V_DEJA_DE_IR;
    } else if (sb::EsClic(c) && m.info && dueno) {
        const InfoPuntero& info = *m.info;
        o.valor = sb::Modificador(c);
        Bicho* b = info.bicho;
        if (b && IsAplicable(b, dueno)) {
            switch (b->tipo) {
                // A door that cannot be passed gives type 0 instead of falling back to a walk, so
                // clicking it does not send the owner toward the point behind it.
                case TPB_PUERTA: o.tipo = sb::PuertaPasable(b) ? sb::V_USA_TRANSFER : 0; break;
                case TPB_PUERTASECTOR:
                    o.tipo = sb::PuertaSectorPasable(b, dueno) ? sb::V_ABRE_CIERRA_PUERTA_INTERIOR : 0;
                    break;
                case TPB_VENTANA:
                case TPB_ACCESOESCALA: o.tipo = sb::V_TIRA_MUERTO; break;
                default:
                    // IsAplicable lets through any object with the kSitioParaMuerto flag, but only
                    // type 65 receives the drop order; the rest get type 0.
                    o.tipo = b->tipo == sb::kTipoEsconditeFosa && GetMuertoLlevado(dueno) ? sb::V_TIRA_MUERTO : 0;
                    break;
            }
            o.SetRef(0, b);
        } else {
            // Also reached when the character under the pointer is not applicable: the click then
            // counts as one on the ground. Deep water turns the walk into a throw only while a
            // body is carried.
            const bool agua = info.poligono && info.poligono->IsAguaProfunda();
            o.tipo = agua && GetMuertoLlevado(dueno) ? int32_t(sb::V_TIRA_MUERTO_A_POS) : int32_t(V_VETE_A_PUNTO);
            sb::PuntoOrden(o, info);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// Ladders and hooks.

bool AICogerEscala::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    if (!b || !dueno) return false;
    if (b->tipo == TPB_ESCALA_ENROLLABLE || b->tipo == TPB_ESCALA_SABANA) {
        const auto* r = dynamic_cast<const RegistroEscala*>(b->datosTipo);
        if (!r) return false;
        // A ladder hung from a window can be taken only from that same window, and a loose one
        // only by an owner at no window. The null test on bichoVentana matters: without it, a hung
        // ladder with no window recorded would match an owner whose ventana is also null.
        return r->colgadaDeVentana ? r->bichoVentana && r->bichoVentana == dueno->ventana : !dueno->ventana;
    }
    if (b->tipo != TPB_GANCHO || !dueno->ventana) return false;
    const auto* g = dynamic_cast<const RegistroGancho*>(b->datosTipo);
    return g && g->enVentana && g->ventana == dueno->ventana;
}

int32_t AICogerEscala::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return IndiceCursor(info.bicho && IsAplicable(info.bicho, dueno) ? "Coger1" : "FlechaB");
}

void AICogerEscala::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (dueno) o.tipo = V_DEJA_DE_IR;
    } else if (sb::EsClic(c) && m.info && m.info->bicho && IsAplicable(m.info->bicho, dueno)) {
        const auto* d = dynamic_cast<const DatosAcceso*>(m.info->bicho->datosTipo);
        // An occupied ladder or hook still passes IsAplicable and shows the taking cursor, but the
        // click produces no taking order.
        if (d && !d->IsOcupado()) {
            o.tipo = sb::V_COGE_BICHO;
            o.valor = sb::Modificador(c);
            o.SetRef(0, m.info->bicho);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// The diver.

bool AIActuarBuceando::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    if (!b || !sb::Estado(dueno)) return false;
    const uint32_t mascara = sb::Estado(dueno)->p.flagsAcciones;
    // When both words are nonzero this answer is final, and the rules below for mines, the
    // actionable list and doors are not reached. With flagsB 0x1 and mask 0x2 the object is
    // refused even if it is in the list; with flagsB 0x10001 and mask 0x1 it is refused by
    // kUsoNoBuceo.
    if (b->flagsB && mascara)
        return (b->flagsB & mascara) && !(b->flagsB & sb::kUsoNoBuceo) && !Bicho::FueraDeAccion(b);
    if (b->tipo == TPB_MINA_SUBMARINA && GetIndiceComando(dueno) == sb::kIndiceBarquero && TestMinaSubmarina(b))
        return true;
    if (sb::EnListaActuables(b, dueno)) return true;
    return b->tipo == TPB_PUERTA && sb::DatosDePuerta(b) && sb::Capacidad(dueno, sb::kCapPuertas);
}

int32_t AIActuarBuceando::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return IndiceCursor("FlechaB");
    const Bicho* b = info.bicho;
    if (!b) {
        // EnSectorDelDueno is true only with a polygon present, so it has to stand before the read
        // of its flags.
        const bool paso = sb::EnSectorDelDueno(info, dueno) && (info.poligono->flags & sb::kPasoAutomatico);
        return IndiceCursor(paso ? "Paso0" : "FlechaB");
    }
    if (b->tipo == TPB_PUERTA || b->tipo == TPB_PUERTASECTOR) return CursorPuertaSobreBicho(b, dueno, true);
    // Asked before IsAplicable, which may refuse the mine early through its flagsB.
    if (b->tipo == TPB_MINA_SUBMARINA && GetIndiceComando(dueno) == sb::kIndiceBarquero && TestMinaSubmarina(b))
        return IndiceCursor("Usar1");
    if (!IsAplicable(b, dueno)) return IndiceCursor("FlechaB");
    if (sb::EnListaActuables(b, dueno)) return IndiceCursor("Usar1");
    // An object that takes no inventory space, fits, or can be joined with one already held may be
    // taken. OnRaton relies on this result, so an object that does not fit gets no taking order.
    if (!b->GetDimCuad() || dueno->CanCoger(b) || FindObjetoJuntable(dueno, b)) return IndiceCursor("Coger1");
    return IndiceCursor("NCabeEnInv");
}

void AIActuarBuceando::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        if (dueno) o.tipo = V_DEJA_DE_IR;
        // A right release is sent and finished here. Other codes that are not clicks return just
        // below without sending anything.
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if (!sb::EsClic(c) || !m.info || !dueno) return;
    const InfoPuntero& info = *m.info;
    o.valor = sb::Modificador(c);
    Bicho* b = info.bicho;
    if (!b) {
        if (sb::EnSectorDelDueno(info, dueno)) {
            o.tipo = V_VETE_A_PUNTO;
            sb::PuntoOrden(o, info);
        }
    } else if ((b->tipo == TPB_PUERTA && PuedeUsarObjeto(b, dueno)) || b->tipo == TPB_VENTANA) {
        o.tipo = sb::V_USA_TRANSFER_SUMERGIDO;
        o.SetRef(0, b);
    } else {
        // The cursor decides the order, so both follow the same rules. The using cursor stands for
        // two cases: an object in the actionable list, and otherwise the mine. The taking cursor
        // splits on flagsB bit 0 into body or object. Other cursors leave the type as constructed.
        const int32_t cursor = GetCursor(info, dueno);
        if (cursor == IndiceCursor("Usar1"))
            o.tipo = sb::EnListaActuables(b, dueno) ? sb::V_ACTUAR_SOBRE : sb::V_DESACTIVA_MINA_MARINA;
        else if (cursor == IndiceCursor("Coger1"))
            o.tipo = (b->flagsB & 0x1) ? sb::V_COGE_CADAVER : sb::V_COGE_BICHO;
        o.SetRef(0, b);
    }
    EnviaOrdenAPanel(o, 0);
}
