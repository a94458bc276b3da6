// The group-order table, the base group order and the two formation members (walk and act on).
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns one mouse message for a selection of characters into separate orders, and picks the cursor
// that announces them. A click reaches an order object's OnRaton, which either works out an order
// for the entity under the pointer or spreads the group over formation slots around the clicked
// floor point; the results leave through DaOrdenBicho to the active panel. The cursor methods run
// many of the same use, boarding and door tests as the order methods, so a changed rule has to be
// followed through both. The order objects live in one global table, filled by InitOrdenesGrupo
// and emptied by FreeOrdenesGrupo, which does nothing until an initialisation has succeeded.
enum : int32_t {
    V_USA_TRANSFER = 43,
    V_USA_TRANSFER_SUMERGIDO = 90,
    V_USA_ESCALA_GRUPO = 63,
    V_USA_ACCESO_A_ESCALA = 64,
    V_ESCONDETE = 194,
    V_ABRE_CIERRA_PUERTA_INTERIOR = 218,
    V_MONTA_VEHICULO = 27,
    V_USA_ASCENSOR = 175,
};

constexpr uint32_t kTipoEscondite = ComporEscondite::kTipo;
constexpr uint32_t kTipoEsconditeFosa = 65;
constexpr int32_t kIndicePerro = 9;
// The entity's state flag of a posted character, and of one allowed in demanding hiding places.
constexpr uint32_t kApostadoGrupo = 1u << 19;
constexpr uint32_t kEsconditeExigente = 1u << 10;
// The player-unit record: hidden, may swim.
constexpr uint32_t kEscondidoGrupo = 1u << 18;
constexpr uint32_t kPuedeNadarGrupo = 1u << 2;
// A floor polygon that is an automatic passage.
constexpr uint32_t kPasoAutomaticoGrupo = 1u << 23;
// A compartment that takes riders by the act-on click.
constexpr uint32_t kHabMontableGrupo = 0x1;
// Marks a formation slot as used. It is compared with ==, which is exact here because the same
// constant is stored, and it must stay different from every offset in TablaFormacion.
constexpr float kTomado = -10000.0f;

// Owns its entries: FreeOrdenesGrupo deletes whatever object is stored here at that moment.
OrdenGrupo* g_OrdenesGrupo[kNumOrdenesGrupo] = {};
bool g_OrdenesGrupoHechas = false;

// What a character may use (matched against the target's usable-by word) and board.
uint32_t PalabraUso(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.flagsAcciones : 0; }
// Zero for a null character or one without an interface record, so every mask test made with the
// result fails for it.
uint32_t PalabraMonta(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.permisosConduccion : 0; }

bool PuedeNadarGrupo(const Bicho* b) { return b && b->interfaz && (b->interfaz->p.flagsModos & kPuedeNadarGrupo); }

bool IsEscondite(const Bicho* e) { return e && (e->tipo == kTipoEscondite || e->tipo == kTipoEsconditeFosa); }

// Null both for an entity that is no hiding place and for a record of another class. Callers
// differ on null: CumpleExigencia accepts it, while OrdenParaBicho counts no free places.
const DatosEscondite* DatosDeEscondite(const Bicho* e) {
    return IsEscondite(e) ? dynamic_cast<const DatosEscondite*>(e->datosTipo) : nullptr;
}

// The hiding record's demand: only characters with the state flag may hide there.
bool CumpleExigencia(const DatosEscondite* d, const Bicho* b) {
    // The character is read only when the record makes the demand, so b must not be null in that
    // case.
    return !d || !d->soloCanijos || (b->flagsEstado & kEsconditeExigente);
}

bool Escondido(const Bicho* b) { return b->interfaz && (b->interfaz->p.flagsSituacion & kEscondidoGrupo); }

// Whether one character may use the entity: the two must share a usage bit and windows are
// excluded. A hiding place must also have room (3 occupants of 3 fails), have its demand met, and
// not be asked of a character who is already hidden.
bool TestUso(const Bicho* b, const Bicho* e) {
    if (!b || !e || !(e->flagsB & PalabraUso(b)) || e->tipo == TPB_VENTANA) return false;
    if (!IsEscondite(e)) return true;
    const DatosEscondite* d = DatosDeEscondite(e);
    if (d && d->ocupantes == d->capacidad) return false;
    return CumpleExigencia(d, b) && !Escondido(b);
}

// A compartment without German occupants, or one that takes a mixed crew.
bool HabitaculoAbierto(const Habitaculo* h) { return h && (h->GetNumAlemanes() == 0 || h->montableConAlemanes); }

// Sharing a boarding bit is not enough: an entity without a compartment fails too, because
// HabitaculoAbierto rejects null.
bool TestMonta(const Bicho* b, const Bicho* e) {
    return b && e && (e->flagsC & PalabraMonta(b)) && HabitaculoAbierto(e->habitaculo);
}

bool MotorMovil(const Bicho* e) { return e && e->motor && e->motor->IsMovil(); }

// The usage bits shared by the whole selection. Starting from all ones makes the first AND copy
// the first character's word: 0x6 and 0x3 leave 0x2. One character without an interface record
// brings the result to 0, and an empty selection returns all ones.
uint32_t UsoComun(const SeleccionGrupo& sel) {
    uint32_t m = ~0u;
    for (const Bicho* b : sel) m &= PalabraUso(b);
    return m;
}

// Same reduction as UsoComun over the boarding words, with the same results for an empty selection
// and for a character without an interface record.
uint32_t MontaComun(const SeleccionGrupo& sel) {
    uint32_t m = ~0u;
    for (const Bicho* b : sel) m &= PalabraMonta(b);
    return m;
}

// True for an empty selection, as all_of is; one character who cannot swim makes it false for the
// group.
bool TodosPuedenNadar(const SeleccionGrupo& sel) {
    return std::all_of(sel.begin(), sel.end(), [](const Bicho* b) { return PuedeNadarGrupo(b); });
}

// Either flag is enough. The door tests use it to ignore locks, after the check on who may pass.
bool Invulnerable() { return GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas; }

// A door is usable when every selected character may pass it and neither lock holds it.
bool PuertaUsable(const Bicho* e, const SeleccionGrupo& sel) {
    // A record of another class counts as no door and makes the entity unusable.
    const DatosPuerta* d = e ? dynamic_cast<const DatosPuerta*>(e->datosTipo) : nullptr;
    if (!d) return false;
    for (const Bicho* b : sel)
        if (!PuedeUsarTipoMotor(e, b)) return false;
    // Invulnerability lifts only the locks; a character refused by PuedeUsarTipoMotor has already
    // made the door unusable above.
    return Invulnerable() || (!d->cerradaMapa && !d->cerradaSoplete);
}

bool PuertaSectorUsable(const Bicho* e, const SeleccionGrupo& sel) {
    const DatosPuertaSector* d = e ? dynamic_cast<const DatosPuertaSector*>(e->datosTipo) : nullptr;
    if (!d) return false;
    for (const Bicho* b : sel)
        if (!PuedeUsarTipoMotor(e, b)) return false;
    // Any one of the four states closes the door to the group unless invulnerability is on.
    return Invulnerable() || (!d->Candada && !d->Bloqueada && !d->Atrancada && !d->Electrificada);
}

int32_t CursorPuerta(const Bicho* e, const SeleccionGrupo& sel) {
    const DatosPuerta* d = dynamic_cast<const DatosPuerta*>(e->datosTipo);
    if (!d) return IndiceCursor("PuertaC");
    // The map lock is tested first, so a door held by both locks shows ConLlav1.
    if (d->cerradaMapa) return IndiceCursor("ConLlav1");
    if (d->cerradaSoplete) return IndiceCursor("ConSop0");
    return CursorTipoPuerta(d->tipoPuerta, PuertaUsable(e, sel), "Puerta1");
}

int32_t CursorPuertaSector(const Bicho* e, const SeleccionGrupo& sel) {
    const DatosPuertaSector* d = dynamic_cast<const DatosPuertaSector*>(e->datosTipo);
    if (!d) return IndiceCursor("PuertaC");
    // Only Candada has a cursor of its own; the other three states reach CursorTipoPuerta as a
    // false usable flag.
    if (d->Candada) return IndiceCursor("ConLlav1");
    return CursorTipoPuerta(d->TipoPuerta, PuertaSectorUsable(e, sel), "Puerta1");
}

// The cursor of a compartment by its kind.
int32_t CursorHabitaculo(const Bicho* e, bool sensible) {
    // Needs a non-null compartment: CursorPorBicho gets here only after HabitaculoAbierto
    // succeeds, and CursorPorHabitaculo tests the pointer itself. The sensible flag tells the two
    // callers apart, and changes the result for kind 5 and for a lift whose motor can move.
    switch (e->habitaculo->tipo) {
        case 0:
        case 4:
        case 6: return IndiceCursor("VehicT1");
        case 5: return IndiceCursor(sensible ? "VehicT1" : "Usar1");
        case 1:
        case 9: return IndiceCursor("VehicuA0");
        case HAB_ASCENSOR:
            if (sensible) return IndiceCursor(MotorMovil(e) ? "Sensi1" : "Usar1");
            return MotorMovil(e) ? IndiceCursor("VehicT1") : IndiceCursor("Usar1");
        default: return IndiceCursor("Usar1");
    }
}

// The cursor for an entity that passed the use test. A usage bit must be common to the whole
// group, which is stricter than each character matching some bit: with target bits 0x3, characters
// holding 0x1 and 0x2 both pass TestUso, yet they share nothing and get Sensi1.
int32_t CursorPorBicho(const Bicho* e, const SeleccionGrupo& sel) {
    if (!(e->flagsB & UsoComun(sel))) return IndiceCursor("Sensi1");
    // True for an entity without a compartment as well as for a closed one, so the switch by type
    // serves both; an open compartment goes on to CursorHabitaculo.
    if (!HabitaculoAbierto(e->habitaculo)) {
        switch (e->tipo) {
            case TPB_PUERTA: return CursorPuerta(e, sel);
            case TPB_ESCALA:
            case TPB_ACCESOESCALA:
            case TPB_ESCALA_ENROLLABLE: return IndiceCursor("UEscala0");
            case TPB_ACCESO_CABLE: return IndiceCursor("Poste0");
            case kTipoEscondite:
            case kTipoEsconditeFosa: return IndiceCursor("Esconde0");
            case TPB_PUERTASECTOR: return CursorPuertaSector(e, sel);
            default: return IndiceCursor("Sensi1");
        }
    }
    return CursorHabitaculo(e, true);
}

int32_t CursorPorHabitaculo(const Bicho* e, const SeleccionGrupo& sel) {
    if (!(e->flagsC & MontaComun(sel))) return IndiceCursor("VehicT1");
    // Stricter than HabitaculoAbierto: any German occupant gives VehicT1 here, even in a
    // compartment that takes a mixed crew.
    if (!e->habitaculo || e->habitaculo->GetNumAlemanes() != 0) return IndiceCursor("VehicT1");
    return CursorHabitaculo(e, false);
}

// Squared distance, with no root taken: the callers only compare these values with each other, and
// squaring keeps their order.
float Distancia2Grupo(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

bool EsClicIrGrupo(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

bool IsPerro(const Bicho* b) { return b && GetIndiceComandoToken(b->GetNombreToken()) == kIndicePerro; }

// Writes a point order's arguments: three floats at offsets 0, 4 and 8, then the polygon reference
// at 12. Orders aimed at an entity put their reference at offset 0 instead.
void PuntoLocalizadoGrupo(Orden& o, const float p[3], PoligonoSuelo* pol) {
    o.SetFloat(0, p[0]);
    o.SetFloat(4, p[1]);
    o.SetFloat(8, p[2]);
    o.SetRef(12, pol);
}

} // namespace

// Offsets in x and y from the destination, all layouts packed end to end: 1 + 2 + ... + 10 = 55
// entries. A layout must keep exactly as many entries as it has characters, since the position of
// every later one is computed from that count.
const float TablaFormacion[kNumFormacion][2] = {
    {0, 0},
    {-16, 0},
    {16, 0},
    {-32, 0},
    {0, 0},
    {32, 0},
    {-20, -20},
    {20, -20},
    {-20, 20},
    {20, 20},
    {0, -25},
    {-25, 0},
    {0, 0},
    {25, 0},
    {0, 25},
    {-40, -20},
    {0, -20},
    {40, -20},
    {-40, 20},
    {0, 20},
    {40, 20},
    {-40, -20},
    {0, -20},
    {40, -20},
    {-40, 20},
    {0, 20},
    {40, 20},
    {0, 20},
    {-40, 0},
    {-40, 40},
    {-40, -40},
    {0, 0},
    {0, 40},
    {0, -40},
    {40, 0},
    {0, -40},
    {0, -40},
    {40, -40},
    {-40, 0},
    {0, 0},
    {40, 0},
    {-40, 40},
    {0, 40},
    {40, 0},
    {-40, 0},
    // The ten-character layout's tenth slot is a place of its own to the west.
    {-40, 40},
    {-40, -40},
    {0, 0},
    {0, 40},
    {0, -40},
    {40, 0},
    {40, 40},
    {40, 0},
    {64, 0},
    {-64, 0},
};

void OrdenGrupo::DaOrdenBicho(const Orden& orden, Bicho* b) {
    // Callers may pass an order whose type came out as 0; it is dropped here.
    if (orden.tipo == 0 || !b) return;
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (gi && gi->subInterfazActiva) gi->subInterfazActiva->OnOrdenBicho(orden, b);
}

int OrdenGrupo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 0;
    // The ready byte must come before the block, because its value decides whether a block
    // follows. Saving and loading share this sequence, so both change together.
    s->SerializaUint8(grabar, listo);
    if (listo) SerializaParametros(grabar, s);
    return s->HayError() ? 1 : 0;
}

// The formation walk.

void OrdenGrupoActuar::AjustaPuntoFormacion(Bicho* b, const float d[3], PoligonoSuelo* p, const float f[3],
                                            int32_t modo, float out[3], PoligonoSuelo** poligono) {
    // The plain destination is the fallback, set before anything can fail. A null character or
    // polygon, or a character inside something, returns with it unchanged.
    std::memcpy(out, d, sizeof(float) * 3);
    *poligono = p;
    if (!b || !p || b->dentroDe) return;
    Sector* s = p->GetSector();
    // Looks for the slot's floor starting from the destination's polygon. If none is found, or it
    // does not admit the character, the output stays at the destination and the slot is given up.
    PoligonoSuelo* q = s ? s->FindPoligonoDesde(d, f, p) : nullptr;
    if (q && PoligonoSuelo::AdmiteBicho(q, b, modo, 0)) {
        // The slot on its floor, so that a slope is not taken for a step.
        out[0] = f[0], out[1] = f[1], out[2] = q->GetAlturaEn(f[0], f[1]);
        *poligono = q;
    }
    // The motor state takes precedence over the caller's mode in the movement test: FST_AGACHADO
    // gives 3, state 6 gives 1, and any other state keeps modo.
    const int32_t tipo = b->tipoMotor == FST_AGACHADO ? 3 : b->tipoMotor == 6 ? 1 : modo;
    ResultadoSegmento r;
    // A slot can lie on valid floor yet behind an obstacle. The straight move from the destination
    // is tested, and when blocked the character is sent to the point where it stopped.
    if (s && !s->TestSegmentoMovimiento(d, out, p, tipo, nullptr, b, &r)) {
        std::memcpy(out, r.punto, sizeof(float) * 3);
        if (r.poligono) *poligono = r.poligono;
    }
    // Height is taken last, because the blocked move may have changed both the point and the
    // polygon.
    out[2] = (*poligono)->GetAlturaEn(out[0], out[1]);
}

void OrdenGrupoActuar::CaminaFormacion(const InfoPuntero& info, const SeleccionGrupo& sel, int32_t modificador,
                                       bool mover, bool perro, int32_t tipoOrden) {
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (!gi || !gi->subInterfazActiva || !info.poligono) return;
    const int32_t modo = mover ? 4 : 0;
    // The local arrays hold kMaxBichos entries and the table has no layout beyond ten, so
    // characters past the tenth get no order.
    const int32_t n = std::min<int32_t>(int32_t(sel.size()), kMaxBichos);
    Bicho* bichos[kMaxBichos];
    float pos[kMaxBichos][3];
    float dist[kMaxBichos];
    for (int32_t i = 0; i < n; i++) {
        bichos[i] = sel[size_t(i)];
        std::memcpy(pos[i], bichos[i]->pos, sizeof(float) * 3);
    }
    float d[3] = {info.mundo[0], info.mundo[1], info.mundo[2]};
    PoligonoSuelo* p = info.poligono;
    // Moves the common destination until it suits the group: each correction replaces both point
    // and polygon, and the next character is tested against the corrected pair.
    for (int32_t i = 0; i < n; i++) {
        // In the plain walk a character without a floor polygon has no say in where the
        // destination goes.
        if (mover && !bichos[i]->poligono) continue;
        if (PoligonoSuelo::AdmiteBicho(p, bichos[i], modo, 0)) continue;
        float ajustado[3];
        PoligonoSuelo* q = nullptr;
        // One character for whom no valid point is found cancels the walk for the whole group; no
        // order has been given yet at this stage.
        if (!PoligonoSuelo::AjustaPosicionBicho(d, p, bichos[i], &q, ajustado, modo, 0) || !q) return;
        std::memcpy(d, ajustado, sizeof d);
        p = q;
    }
    // Measured only now, since the loop above may have moved the destination.
    for (int32_t i = 0; i < n; i++) dist[i] = Distancia2Grupo(pos[i], d);
    // Bubble sort, farthest character first: distances 100, 400, 900 become 400, 900, 100 after
    // one pass and 900, 400, 100 after the second. Distance, character and position are swapped
    // together because the slot search below reads them by the same index.
    for (int32_t pasada = 0; pasada + 1 < n; pasada++)
        for (int32_t i = 0; i + 1 < n; i++)
            if (dist[i] < dist[i + 1]) {
                std::swap(dist[i], dist[i + 1]);
                std::swap(bichos[i], bichos[i + 1]);
                for (int32_t k = 0; k < 3; k++) std::swap(pos[i][k], pos[i + 1][k]);
            }
    float huecos[kNumFormacion][2];
    // A working copy, so that marking slots as taken leaves the shared table intact for the next
    // click.
    std::memcpy(huecos, TablaFormacion, sizeof huecos);
    // The layouts for 1 to n-1 characters come first and take n(n-1)/2 entries. For n = 4 that is
    // 6, so slots 6 to 9 are used; for n = 10 it is 45, ending at the last entry, 54.
    const int32_t primero = n * (n - 1) / 2;
    // Each character in turn takes the nearest slot still free, so the sort order above decides
    // who chooses first.
    for (int32_t i = 0; i < n; i++) {
        int32_t elegido = -1;
        float mejor = 0;
        for (int32_t k = primero; k < primero + n; k++) {
            if (huecos[k][0] == kTomado || huecos[k][1] == kTomado) continue;
            const float punto[3] = {d[0] + huecos[k][0], d[1] + huecos[k][1], d[2]};
            const float dd = Distancia2Grupo(pos[i], punto);
            // The first free slot is accepted whatever its distance, so mejor needs no large
            // starting value. On a tie the earlier slot stays.
            if (elegido < 0 || dd < mejor) elegido = k, mejor = dd;
        }
        if (elegido < 0) break;
        const float f[3] = {d[0] + huecos[elegido][0], d[1] + huecos[elegido][1], d[2]};
        // Marked only after f has been computed from the same entry; the other way round the
        // character would be sent to the marker's coordinates.
        huecos[elegido][0] = huecos[elegido][1] = kTomado;
        Bicho* b = bichos[i];
        float destino[3];
        PoligonoSuelo* pd = nullptr;
        AjustaPuntoFormacion(b, d, p, f, modo, destino, &pd);
        Orden o;
        o.valor = modificador;
        o.tipo = tipoOrden;
        // A swimmer needs a different order according to where its own slot ended up: deep water
        // keeps it swimming, any other floor has it leave the water. Two swimmers of one group can
        // therefore get different orders.
        if (mover && b->tipoMotor == FST_NADANDO)
            o.tipo = pd && pd->IsAguaProfunda() ? V_NADA_A_PUNTO : V_SAL_DEL_AGUA_EN_PUNTO;
        PuntoLocalizadoGrupo(o, destino, pd);
        // Tested after the slot was taken, so a character who cannot obey still occupies its place
        // and the others do not close the gap.
        if (!IsPersonajeLibre(b)) continue;
        if (mover && IsPerro(b) && !perro) continue;
        // When acting, a character inside something gets only the plain walk order; any other
        // floor order type is withheld from it.
        if (!mover && b->dentroDe && o.tipo != V_VETE_A_PUNTO) continue;
        DaOrdenBicho(o, b);
    }
}

// OrdenGrupoMover.

namespace {

// The last selected character's owner, when it names one, is in the selection: the dog goes too.
bool PerroConDueno(const SeleccionGrupo& sel) {
    const Bicho* dueno = nullptr;
    for (const Bicho* b : sel)
        if (b && b->interfaz && b->interfaz->duenoPerro) dueno = b->interfaz->duenoPerro;
    // With no owner named by any selected character the result is false, and OrdenGrupoMover then
    // leaves a selected dog out of both walking and stopping.
    return dueno && std::find(sel.begin(), sel.end(), dueno) != sel.end();
}

} // namespace

int32_t OrdenGrupoMover::GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) {
    if (!info || !sel || !info->poligono) return 0;
    // The passage flag is tested before the water, so a polygon with both shows Paso0.
    if (info->poligono->flags & kPasoAutomaticoGrupo) return IndiceCursor("Paso0");
    if (info->poligono->IsAguaProfunda()) return IndiceCursor("Nadar0");
    return 0;
}

void OrdenGrupoMover::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel) return;
    const bool perro = PerroConDueno(*sel);
    const uint32_t c = m.GetCodigo();
    if (EsClicIrGrupo(c)) {
        // A click off the floor gives no order; a double click passes 1 as the order's value
        // instead of 0.
        if (m.info->poligono)
            OrdenGrupoActuar::CaminaFormacion(*m.info, *sel, c == MensajeRaton::kIzquierdoDoble ? 1 : 0, true, perro,
                                              V_VETE_A_PUNTO);
        return;
    }
    if (c != MensajeRaton::kDerechoSoltado) return;
    for (Bicho* b : *sel) {
        if (!IsPersonajeLibre(b) || (IsPerro(b) && !perro)) continue;
        Orden o;
        o.tipo = (b->flagsEstado & kApostadoGrupo) ? V_DESAPOSTATE : V_DEJA_DE_IR;
        DaOrdenBicho(o, b);
    }
}

// OrdenGrupoActuar.

int OrdenGrupoActuar::Init(int32_t cursor, int32_t a, int32_t b, int32_t tipoSuelo, int32_t tipoParada,
                           uint8_t botonDerecho) {
    param.cursor = cursor;
    param.palabraA = a;
    param.palabraB = b;
    param.tipoSuelo = tipoSuelo;
    param.tipoParada = tipoParada;
    // While the mask is zero the shortcut in IsAplicable cannot succeed, and the use and boarding
    // tests decide alone.
    param.mascaraObjetivo = 0;
    param.botonDerecho = botonDerecho;
    return OrdenGrupo::Init();
}

// The field order is the stored layout, shared by both directions; moving or adding a field
// changes how existing data is read.
void OrdenGrupoActuar::SerializaParametros(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, param.cursor);
    s->SerializaInt32(grabar, param.palabraA);
    s->SerializaInt32(grabar, param.palabraB);
    s->SerializaInt32(grabar, param.tipoSuelo);
    s->SerializaInt32(grabar, param.tipoParada);
    s->SerializaUint32(grabar, param.mascaraObjetivo);
    s->SerializaUint8(grabar, param.botonDerecho);
}

// Each character may qualify by either test, so a group in which some can only use the entity and
// others can only board it is accepted. An empty selection is accepted too.
bool OrdenGrupoActuar::IsAplicable(const Bicho* e, const SeleccionGrupo* sel) const {
    if (!e || !sel) return false;
    if (e->flagsA & param.mascaraObjetivo) return true;
    for (const Bicho* b : *sel)
        if (!TestUso(b, e) && !TestMonta(b, e)) return false;
    return true;
}

int32_t OrdenGrupoActuar::GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) {
    if (!info || !sel) return param.cursor;
    if (const Bicho* e = info->bicho) {
        auto todos = [&](bool (*test)(const Bicho*, const Bicho*)) {
            return std::all_of(sel->begin(), sel->end(), [&](const Bicho* b) { return test(b, e); });
        };
        // Here one test must hold for the whole group, and use is tried before boarding. A group
        // that qualifies only as a mixture gets FlechaB.
        if (todos(TestUso)) return CursorPorBicho(e, *sel);
        if (todos(TestMonta)) return CursorPorHabitaculo(e, *sel);
        return IndiceCursor("FlechaB");
    }
    const PoligonoSuelo* p = info->poligono;
    if (!p) return param.cursor;
    if (p->flags & kPasoAutomaticoGrupo) return IndiceCursor("Paso0");
    // The swimming cursor needs a pointer that is over no area and a group that can all swim;
    // otherwise the order's own cursor is shown.
    if (!info->area && p->IsAguaProfunda() && TodosPuedenNadar(*sel)) return IndiceCursor("Nadar0");
    return param.cursor;
}

// A positive result is a type that OnRaton then gives to each free character on foot. Zero means
// no order, and -1 means that the orders were handled here, so OnRaton must not send more.
int32_t OrdenGrupoActuar::OrdenParaBicho(Bicho* e, const SeleccionGrupo& sel, int32_t modificador) const {
    const uint32_t uso = UsoComun(sel);
    if (e->flagsB && uso) {
        // Once both sides have usage bits the boarding bits are not consulted: without a common
        // bit the answer is 0, even if the group could board.
        if (!(e->flagsB & uso)) return 0;
        if (!e->habitaculo) {
            switch (e->tipo) {
                case TPB_PUERTA:
                    if (!PuertaUsable(e, sel)) return 0;
                    {
                        const DatosPuerta* d = dynamic_cast<const DatosPuerta*>(e->datosTipo);
                        return d && d->poligono && d->poligono->tipoSuelo == 4 ? V_USA_TRANSFER_SUMERGIDO
                                                                               : V_USA_TRANSFER;
                    }
                case TPB_ESCALA:
                case TPB_ESCALA_ENROLLABLE: return V_USA_ESCALA_GRUPO;
                case TPB_ACCESOESCALA: return V_USA_ACCESO_A_ESCALA;
                case kTipoEscondite:
                case kTipoEsconditeFosa: {
                    const DatosEscondite* d = DatosDeEscondite(e);
                    // Places are counted down locally as orders go out, since the characters have
                    // yet to arrive. With capacity 4 and 2 occupants, a group of three sends its
                    // first two qualifying members.
                    int32_t sitio = d ? d->capacidad - d->ocupantes : 0;
                    for (Bicho* b : sel) {
                        if (sitio <= 0) break;
                        // Skipped before the countdown, so an unsuitable character does not use up
                        // a place.
                        if (!b->interfaz || !CumpleExigencia(d, b) || Escondido(b)) continue;
                        Orden o;
                        o.tipo = V_ESCONDETE;
                        o.valor = modificador;
                        o.SetRef(0, e);
                        DaOrdenBicho(o, b);
                        sitio--;
                    }
                    return -1;
                }
                case TPB_PUERTASECTOR: {
                    if (!PuertaSectorUsable(e, sel)) return 0;
                    // One character is enough to work the door, so only the nearest free one on
                    // foot is sent; if there is none, nobody is.
                    Bicho* cercano = nullptr;
                    float mejor = 0;
                    for (Bicho* b : sel) {
                        if (!IsPersonajeLibre(b) || b->dentroDe) continue;
                        const float dd = Distancia2Grupo(b->pos, e->pos);
                        if (!cercano || dd < mejor) cercano = b, mejor = dd;
                    }
                    if (cercano) {
                        Orden o;
                        o.tipo = V_ABRE_CIERRA_PUERTA_INTERIOR;
                        o.valor = modificador;
                        o.SetRef(0, e);
                        DaOrdenBicho(o, cercano);
                    }
                    return -1;
                }
                default: return 0;
            }
        }
        if (!(e->habitaculo->capacidades & kHabMontableGrupo)) return 0;
    } else {
        // Reached when the entity has no usage bits or the group shares none; boarding then needs
        // a bit common to the whole selection and an existing compartment.
        if (!(e->flagsC & MontaComun(sel)) || !e->habitaculo) return 0;
        // Lifts leave before the count of places, so OnRaton sends the order to every free
        // character on foot.
        if (e->habitaculo->tipo == HAB_ASCENSOR) return V_USA_ASCENSOR;
        if (!(e->habitaculo->capacidades & kHabMontableGrupo)) return 0;
    }
    // Boarding: everyone when there is room, else the drivers of its kind first, then riders.
    const int32_t libres = int32_t(e->habitaculo->numPlazas) - e->habitaculo->GetNumOcupantes();
    auto Monta = [&](Bicho* b) {
        Orden o;
        o.tipo = V_MONTA_VEHICULO;
        o.valor = modificador;
        o.SetRef(0, e);
        DaOrdenBicho(o, b);
    };
    if (int32_t(sel.size()) <= libres) {
        for (Bicho* b : sel) Monta(b);
        return -1;
    }
    std::vector<Bicho*> conductores;
    // A driver needs the riding permission and also a bit matching this entity's boarding word;
    // selection order is kept.
    for (Bicho* b : sel)
        if ((b->permisosConduccion & kHabMonta) && (b->permisosConduccion & e->flagsC)) conductores.push_back(b);
    // With at least as many drivers as places, only the first ones board: three drivers and two
    // places leave the third without an order.
    if (int32_t(conductores.size()) < libres) {
        for (Bicho* b : conductores) Monta(b);
        int32_t resto = libres - int32_t(conductores.size());
        for (Bicho* b : sel) {
            if (resto <= 0) break;
            if (!(b->permisosConduccion & kHabMonta)) continue;
            Monta(b);
            resto--;
        }
    } else
        for (int32_t i = 0; i < libres; i++) Monta(conductores[size_t(i)]);
    return -1;
}

void OrdenGrupoActuar::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        for (Bicho* b : *sel) {
            // The stop order is withheld from characters who are inside something.
            if (!IsPersonajeLibre(b) || b->dentroDe) continue;
            Orden o;
            o.tipo = param.tipoParada;
            DaOrdenBicho(o, b);
        }
        return;
    }
    if (!EsClicIrGrupo(c)) return;
    const int32_t modificador = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
    // An applicable entity takes precedence over the floor beneath it. One that is not applicable
    // is ignored, and the click is treated as a click on the floor.
    if (info.bicho && IsAplicable(info.bicho, sel)) {
        const int32_t tipo = OrdenParaBicho(info.bicho, *sel, modificador);
        // Both 0 and -1 end the click here, so a refused door or a full hiding place does not turn
        // into a walk.
        if (tipo <= 0) return;
        for (Bicho* b : *sel) {
            if (!IsPersonajeLibre(b) || b->dentroDe) continue;
            Orden o;
            o.tipo = tipo;
            o.valor = modificador;
            o.SetRef(0, info.bicho);
            DaOrdenBicho(o, b);
        }
        return;
    }
    const PoligonoSuelo* p = info.poligono;
    // In deep water the whole group is sent to the same point, without formation slots. If one
    // character cannot swim, the click goes to the formation walk instead.
    if (p && p->IsAguaProfunda() && TodosPuedenNadar(*sel)) {
        for (Bicho* b : *sel) {
            if (!IsPersonajeLibre(b) || b->dentroDe) continue;
            Orden o;
            o.tipo = V_NADA_A_PUNTO;
            o.valor = modificador;
            PuntoLocalizadoGrupo(o, info.mundo, info.poligono);
            DaOrdenBicho(o, b);
        }
        return;
    }
    // With mover false the dog argument has no effect, since CaminaFormacion reads it only for the
    // plain walk.
    if (p) CaminaFormacion(info, *sel, modificador, false, true, param.tipoSuelo);
}

// The table.

int InitOrdenesGrupo() {
    std::fill(std::begin(g_OrdenesGrupo), std::end(g_OrdenesGrupo), nullptr);
    auto* actuar = new (std::nothrow) OrdenGrupoActuar;
    auto* vehiculo = new (std::nothrow) OrdenGrupoVehiculo;
    auto* conducir = new (std::nothrow) OrdenGrupoConducir;
    auto* pistola = new (std::nothrow) OrdenGrupoDispararPistola;
    // The position in this list is the table index by which GetOrdenGrupo finds each kind, so the
    // order must not change.
    OrdenGrupo* const objetos[kNumOrdenesGrupo] = {nullptr,
                                                   new (std::nothrow) OrdenGrupoMover,
                                                   actuar,
                                                   new (std::nothrow) OrdenGrupoDisparar,
                                                   vehiculo,
                                                   new (std::nothrow) OrdenGrupoEscalar,
                                                   conducir,
                                                   pistola,
                                                   new (std::nothrow) OrdenGrupoVigilar};
    int r = 0;
    for (int32_t i = 1; i < kNumOrdenesGrupo && r == 0; i++) {
        OrdenGrupo* o = objetos[i];
        g_OrdenesGrupo[i] = o;
        // A failed allocation leaves its entry null and is not reported as an error; GetOrdenGrupo
        // then returns null for that index.
        if (!o) continue;
        // Init is not virtual. The members with their own version must be called through their
        // concrete pointer, because o->Init() runs the base one, which only sets the ready byte.
        if (o == actuar)
            r = actuar->Init(1, 1, 0, V_VETE_A_PUNTO, V_DEJA_DE_IR, 1);
        else if (o == vehiculo)
            r = vehiculo->Init(13, 28, 29, 1, 0);
        else if (o == conducir)
            r = conducir->Init();
        else if (o == pistola)
            r = pistola->Init();
        else
            r = o->Init();
    }
    if (r != 0) {
        // Deletes from the local list and not from the table: the loop stopped at the failure, so
        // later objects were never stored there.
        for (int32_t i = 1; i < kNumOrdenesGrupo; i++) delete objetos[i];
        std::fill(std::begin(g_OrdenesGrupo), std::end(g_OrdenesGrupo), nullptr);
        return r;
    }
    g_OrdenesGrupoHechas = true;
    return 0;
}

// Entries are nulled as they are deleted, so a second call finds only null pointers, on which
// delete does nothing.
void FreeOrdenesGrupo() {
    if (!g_OrdenesGrupoHechas) return;
    for (OrdenGrupo*& o : g_OrdenesGrupo) {
        delete o;
        o = nullptr;
    }
}

OrdenGrupo* GetOrdenGrupo(uint32_t indice) {
    return indice < uint32_t(kNumOrdenesGrupo) ? g_OrdenesGrupo[indice] : nullptr;
}

// A stored object passes to the table and is deleted by FreeOrdenesGrupo, so it must come from
// new. The caller has to fetch the previous object first if it is still to be freed.
int SetOrdenGrupo(uint32_t indice, OrdenGrupo* orden) {
    if (!orden) return 0;
    if (indice >= uint32_t(kNumOrdenesGrupo)) return 1;
    g_OrdenesGrupo[indice] = orden;
    return 0;
}
