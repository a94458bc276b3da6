// The group orders for firing, vehicles, climbing and watching.
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

namespace {

// Order numbers written to Orden::tipo by the handlers below; the other V_ names they use come
// from the included headers. The type is fixed to int32_t so the values can stand beside plain
// integers in the choices further down.
enum : int32_t {
    V_DISPARA_PISTOLA_A_BICHO = 5,
    V_DISPARA_PISTOLA_A_POSICION = 8,
    V_APUNTA_A_DIRECCION_GRUPO = 16,
    V_DISPARA_A_BICHO_RAW = 17,
    V_DISPARA_A_POSICION_RAW = 18,
    V_VEHICULO_DISPARA_BICHO = 33,
    V_VEHICULO_DISPARA_POSICION = 34,
    V_SAL_DE_ASIENTO_ARTILLERO = 40,
    V_VIGILA_ZONA = 142,
};

// Player-unit record: does not aim at the pointer; a weapon is ready.
constexpr uint32_t kNoApuntaPuntero = 1u << 30;
// Tested in flagsAcciones, whereas kNoApuntaPuntero is tested in flagsSituacion, so the two masks
// belong to different words and cannot be swapped or merged.
constexpr uint32_t kArmaLista = 1u << 0;
// The use-mask bits of a fire target and of a vehicle to give orders to.
constexpr uint32_t kUsoDisparo = 1u << 1;
// Like kUsoDisparo, this is tested on Bicho::flagsA and on AreaFachada::flags alike, so a bit has
// to keep the same meaning in both words.
constexpr uint32_t kUsoVehiculo = 1u << 0;
// Tested in Habitaculo::capacidades; a host with this bit does not count as driven when
// OrdenGrupoVehiculo picks its cursor.
constexpr uint32_t kHabMontableArmas = 0x1;

// A double click passes as well as a single press; ModificadorArmas then tells the two apart.
bool EsClicIrArmas(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

// The result goes into Orden::valor. Zero also covers codes that are no click at all, so callers
// filter with EsClicIrArmas first.
int32_t ModificadorArmas(uint32_t c) { return c == MensajeRaton::kIzquierdoDoble ? 1 : 0; }

// Lays out a position order: three floats at byte offsets 0, 4 and 8, then the floor polygon at
// 12. Orders against a character put its reference at offset 0 instead, so tipo decides how the
// bytes are read. Callers make sure there is a polygon before they come here.
void PuntoPunteroArmas(Orden& o, const InfoPuntero& info) {
    o.SetFloat(0, info.mundo[0]);
    o.SetFloat(4, info.mundo[1]);
    o.SetFloat(8, info.mundo[2]);
    o.SetRef(12, info.poligono);
}

bool TieneVisible(const Bicho* b, uint32_t tipo) { return b->contenido && b->contenido->HasTipo(tipo); }

// Null covers three cases: no character, a character that is not inside anything, and a host
// without a habitaculo.
const Habitaculo* HabitaculoDeAnfitrion(const Bicho* b) { return b && b->dentroDe ? b->dentroDe->habitaculo : nullptr; }

// The vehicle every selected character sits in, when all sit in one; null otherwise.
Bicho* VehiculoComun(const SeleccionGrupo& sel) {
    Bicho* v = nullptr;
    for (const Bicho* b : sel) {
        // The first member fixes the vehicle and one misfit rejects the whole group: hosts A, A, B
        // fail at the third member, and so does a null entry or someone on foot.
        if (!b || !b->dentroDe || (v && b->dentroDe != v)) return nullptr;
        v = b->dentroDe;
    }
    // An empty selection never enters the loop and also ends up as null.
    return v;
}

// Reads b without a null test, as Artillero does. The click handlers skip null entries first, and
// the cursor code runs these two only after VehiculoComun has rejected a group with a null entry.
bool Conductor(const Bicho* b) { return b->asientoConductor != nullptr; }
bool Artillero(const Bicho* b) { return b->asientoArtillero != nullptr; }

// The weapon kind in hand and its capability bit and loaded word.
bool ArmaUtilizable(const Bicho* b) {
    const EstadoInterfazUnidad* e = b->interfaz;
    if (!e || !(e->p.flagsAcciones & kArmaLista)) return false;
    // Three things must hold together: the ready flag above, the capability bit of the requested
    // weapon and a nonzero ammunition count. With ACCION_ARMA_FUSIL, bit 42 set and
    // municionRifleCorto at 0, the answer is false.
    switch (e->tipoArmaPedido) {
        case ACCION_ARMA_PISTOLA: return e->TestBit(6) && e->p.municionPistola != 0;
        case ACCION_ARMA_FUSIL: return e->TestBit(42) && e->p.municionRifleCorto != 0;
        case ACCION_ARMA_METRALLETA: return e->TestBit(41) && e->p.municionMetralleta != 0;
        case ACCION_ARMA_BAZOOKA: return e->TestBit(24) && e->p.municionBazooka != 0;
        default: return false;
    }
}

// The scenario of the pointer's polygon; -1 without one.
int32_t EscenarioPuntero(const InfoPuntero& info) { return info.poligono ? GetEscenarioPoligono(info.poligono) : -1; }

// The scenario a character is compared in: through its dummy's floor while it uses a window.
int32_t EscenarioBicho(const Bicho* b, bool porVentana) {
    // Without a dummy standing on a polygon, the character's own scenario is used even at a
    // window.
    if (porVentana && b->ventana && b->dummy && b->dummy->poligono) return b->dummy->GetEscenario();
    return b->escenario;
}

// Shared by the right click of OrdenGrupoDisparar and OrdenGrupoVigilar, which differ in
// porVentana. Members in another scenario than the pointer are passed over: with the pointer in
// scenario 3 and members in 3 and 5, only the first gets the order.
void DaVigilancia(const InfoPuntero& info, const SeleccionGrupo& sel, bool porVentana) {
    const int32_t escenario = EscenarioPuntero(info);
    for (Bicho* b : sel) {
        // The null test has to come first, because EscenarioBicho reads b directly.
        if (!b || !OrdenGrupoVigilar::PuedeVigilar(b) || EscenarioBicho(b, porVentana) != escenario) continue;
        Orden o;
        o.tipo = V_VIGILA_ZONA;
        PuntoPunteroArmas(o, info);
        OrdenGrupo::DaOrdenBicho(o, b);
    }
}

// Whether the pointer is above the point on the screen.
bool PunteroEncima(const InfoPuntero& info, const float p[3]) { return AIEscalar::IsEncima(info, p); }

} // namespace

// OrdenGrupoDisparar.

bool OrdenGrupoDisparar::PuedeApuntar(const Bicho* b, int32_t tipo) {
    if (!b || b->tipo == TPB_CHUSMA || b->dentroDe) return false;
    // A window onto an interior is no place to aim from.
    if (b->ventana && !GetEscenarioExterior(b->GetValorVentana())) return false;
    // Kinds 1 and 2 are checked against what the character carries; any other kind goes straight
    // on to the posture test.
    if (tipo == 1 && !TieneVisible(b, TPB_PISTOLA)) return false;
    if (tipo == 2 && (!TieneVisible(b, TPB_RIFLE) || !TieneVisible(b, TPB_CARGADOR))) return false;
    return b->tipoMotor == FST_ANDANDO || b->tipoMotor == FST_AGACHADO;
}

// TPB_CHUSMA may watch without a weapon check, although PuedeApuntar turns that same type away.
// Everyone else needs a ready, loaded weapon.
bool OrdenGrupoVigilar::PuedeVigilar(const Bicho* b) { return b && (b->tipo == TPB_CHUSMA || ArmaUtilizable(b)); }

bool OrdenGrupoDisparar::IsAplicable(const Bicho* e, const SeleccionGrupo*) const {
    return e && (e->flagsA & kUsoDisparo);
}

bool OrdenGrupoDisparar::TestObjetivo(const AreaFachada* area, const SeleccionGrupo*) const {
    return area && (area->flags & kUsoDisparo);
}

// One able member is enough for the positive cursor; the loop stops at the first one found and
// tests with weapon kind 1.
int32_t OrdenGrupoDisparar::GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) {
    if (!info || !sel) return 0;
    for (Bicho* b : *sel) {
        if (!PuedeApuntar(b, 1)) continue;
        // If the character under the pointer fails the test, the same member can still qualify
        // through the ground behind it.
        if (info->bicho && TestAccionSobreBicho(info->bicho, b, 1, true)) return IndiceCursor("PtoMGen");
        if (info->poligono && TestAccionSobrePunto2(info->mundo, info->poligono, b, 1, true))
            return IndiceCursor("PtoMGen");
    }
    return IndiceCursor("NPtoMGen");
}

void OrdenGrupoDisparar::OnMueve(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel || !m.info->poligono) return;
    for (Bicho* b : *sel) {
        // The pointer flag can only exclude members that have an interface record; those without
        // one still turn to the pointer.
        if (!PuedeApuntar(b, 1) || (b->interfaz && (b->interfaz->p.flagsSituacion & kNoApuntaPuntero))) continue;
        Orden o;
        o.tipo = V_APUNTA_A_DIRECCION_GRUPO;
        PuntoPunteroArmas(o, *m.info);
        DaOrdenBicho(o, b);
    }
}

void OrdenGrupoDisparar::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    // The right release ends here with or without a polygon, so it never runs on into the firing
    // code.
    if (c == MensajeRaton::kDerechoSoltado) {
        if (info.poligono) DaVigilancia(info, *sel, true);
        return;
    }
    if (!EsClicIrArmas(c)) return;
    for (Bicho* b : *sel) {
        if (!b) continue;
        // The weapon kind is taken per member, so one click can be tested with different weapons
        // across the group; without an interface record it is 0.
        const int32_t k = b->interfaz ? b->interfaz->tipoArmaPedido : 0;
        Orden o;
        // The character under the pointer is tried first and the ground second. In one click, a
        // member that can hit the character gets a target order while another gets a position
        // order.
        if (info.bicho && TestAccionSobreBicho(info.bicho, b, k, true)) {
            o.tipo = V_DISPARA_A_BICHO_RAW;
            o.SetRef(0, info.bicho);
        } else if (info.poligono && TestAccionSobrePunto2(info.mundo, info.poligono, b, k, true)) {
            o.tipo = V_DISPARA_A_POSICION_RAW;
            PuntoPunteroArmas(o, info);
        }
        DaOrdenBicho(o, b);
    }
}

// OrdenGrupoVehiculo.

int OrdenGrupoVehiculo::Init(int32_t cursor, int32_t a, int32_t b, uint32_t mascara, uint8_t botonDerecho) {
    param.cursor = cursor;
    param.palabraA = a;
    param.palabraB = b;
    param.mascaraObjetivo = mascara;
    param.botonDerecho = botonDerecho;
    return OrdenGrupo::Init();
}

// The order and width of these calls are the stored layout, four 32-bit values and then one byte.
// Moving or adding a field shifts everything after it in streams already written.
void OrdenGrupoVehiculo::SerializaParametros(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, param.cursor);
    s->SerializaInt32(grabar, param.palabraA);
    s->SerializaInt32(grabar, param.palabraB);
    s->SerializaUint32(grabar, param.mascaraObjetivo);
    s->SerializaUint8(grabar, param.botonDerecho);
}

bool OrdenGrupoVehiculo::IsAplicable(const Bicho* e, const SeleccionGrupo*) const {
    return e && (e->flagsA & kUsoVehiculo);
}

bool OrdenGrupoVehiculo::TestObjetivo(const AreaFachada* area, const SeleccionGrupo*) const {
    return area && (area->flags & kUsoVehiculo);
}

int32_t OrdenGrupoVehiculo::GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) {
    if (!info || !sel) return param.cursor;
    // Each member may sit in a different host, but a null entry, someone on foot or a host with
    // kHabMontableArmas gives "FlechaB". all_of is true for an empty selection, which therefore
    // gets param.cursor.
    const bool conducen = std::all_of(sel->begin(), sel->end(), [](const Bicho* b) {
        const Habitaculo* h = HabitaculoDeAnfitrion(b);
        return h && !(h->capacidades & kHabMontableArmas);
    });
    return conducen ? param.cursor : IndiceCursor("FlechaB");
}

void OrdenGrupoVehiculo::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel) return;
    const uint32_t c = m.GetCodigo();
    for (Bicho* b : *sel) {
        if (!IsPersonajeLibre(b)) continue;
        Orden o;
        if (c == MensajeRaton::kDerechoSoltado)
            o.tipo = b->dentroDe ? int32_t(V_DEJA_DE_CONDUCIR) : int32_t(V_DEJA_DE_IR);
        else if (EsClicIrArmas(c) && m.info->poligono) {
            // On foot the member walks and inside a TPB_VEHICULO it drives. In any other host tipo
            // stays as Orden was constructed, though the point is still filled in.
            if (!b->dentroDe)
                o.tipo = V_VETE_A_PUNTO;
            else if (b->dentroDe->tipo == TPB_VEHICULO)
                o.tipo = V_CONDUCE_A_PUNTO;
            o.valor = ModificadorArmas(c);
            PuntoPunteroArmas(o, *m.info);
        }
        DaOrdenBicho(o, b);
    }
}

// OrdenGrupoEscalar.

Bicho* OrdenGrupoEscalar::GetAscensor(const SeleccionGrupo& sel) {
    // The first member found in a lift decides; the others may be elsewhere.
    for (Bicho* b : sel) {
        const Habitaculo* h = HabitaculoDeAnfitrion(b);
        if (h && h->tipo == HAB_ASCENSOR) return b->dentroDe;
    }
    return nullptr;
}

namespace {

const DatosAscensor* DatosDeAscensor(const Bicho* a) {
    // Null when there is no character and also when its type data is of another class, so callers
    // need just one test.
    return a ? dynamic_cast<const DatosAscensor*>(a->datosTipo) : nullptr;
}

} // namespace

int32_t OrdenGrupoEscalar::GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) {
    if (!info || !sel) return 0;
    const Bicho* a = GetAscensor(*sel);
    if (!a) return 0;
    // The lift's own state goes before the pointer: no cursor while it moves, and a fixed arrow
    // when one direction is open. With both or neither open, the pointer's height against the lift
    // decides.
    if (const DatosAscensor* d = DatosDeAscensor(a)) {
        if (d->moviendose) return 0;
        if (!d->puedeBajar && d->puedeSubir) return IndiceCursor("Arriba");
        if (!d->puedeSubir && d->puedeBajar) return IndiceCursor("Abajo");
    }
    if (!info->poligono) return 0;
    return IndiceCursor(PunteroEncima(*info, a->pos) ? "Arriba" : "Abajo");
}

void OrdenGrupoEscalar::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel) return;
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        Orden o;
        o.tipo = V_PAUSA_ESCALADA;
        // The pause goes once to the active panel, not to each selected member.
        if (gi && gi->subInterfazActiva) gi->subInterfazActiva->OnOrden(o, 0);
        return;
    }
    // A double click is ignored here, unlike in the other handlers. The interface manager is
    // required because the climbing orders go out through the members' panels.
    if (c != MensajeRaton::kIzquierdoPulsado || !gi) return;
    const Bicho* a = GetAscensor(*sel);
    // The lift data counts only for these two character types; otherwise d is null and the pointer
    // sets the direction.
    const DatosAscensor* d = a && (a->tipo == ComporAscensor::kTipo || a->tipo == ComporAscensor::kTipoInterescenarios)
                                 ? DatosDeAscensor(a)
                                 : nullptr;
    for (Bicho* b : *sel) {
        if (!b) continue;
        const uint32_t e = b->tipoMotor;
        // Members in any other motor state have nothing to climb and get no order.
        if (e != FST_ESCALANDO && e != FST_ENHABITACULO && e != FST_TREPANDO && e != FST_ESCALANDO_MURO) continue;
        bool sube;
        // A lift that can only go up yields true wherever the pointer is. In the undecided case
        // the pointer is compared with each member's own position, so one click can send two
        // climbers opposite ways.
        if (d && d->puedeSubir && !d->puedeBajar)
            sube = true;
        else if (d && d->puedeBajar && !d->puedeSubir)
            sube = false;
        else
            sube = PunteroEncima(*m.info, b->pos);
        const Habitaculo* h = HabitaculoDeAnfitrion(b);
        Orden o;
        // Outside a lift, the motor state picks ladder, pole or wall, and only for members not
        // inside a host. Someone in another kind of host matches no branch.
        if (h && h->tipo == HAB_ASCENSOR)
            o.tipo = sube ? V_SUBE_ASCENSOR : V_BAJA_ASCENSOR;
        else if (!b->dentroDe && e == FST_ESCALANDO)
            o.tipo = sube ? V_SUBE_ESCALA : V_BAJA_ESCALA;
        else if (!b->dentroDe && e == FST_TREPANDO)
            o.tipo = sube ? V_SUBE_POSTE : V_BAJA_POSTE;
        else if (!b->dentroDe && e == FST_ESCALANDO_MURO)
            o.tipo = sube ? V_SUBE_MURO : V_BAJA_MURO;
        // The order is sent only if the member's interface element is a SubInterfaz and a branch
        // chose a type.
        if (SubInterfaz* panel = dynamic_cast<SubInterfaz*>(gi->FindElementoDeBicho(b)); panel && o.tipo)
            panel->OnOrden(o, 0);
    }
}

// OrdenGrupoConducir.

int OrdenGrupoConducir::Init() {
    // Puts all parameters back to their defaults, so values loaded earlier do not survive a new
    // Init.
    param = Parametros{};
    return OrdenGrupo::Init();
}

void OrdenGrupoConducir::SerializaParametros(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, param.cursor);
    s->SerializaInt32(grabar, param.palabraA);
    s->SerializaInt32(grabar, param.palabraB);
    // No handler here reads reservado, but it holds its place in the stream; without it
    // botonDerecho would be read from the wrong position.
    s->SerializaInt32(grabar, param.reservado);
    s->SerializaUint8(grabar, param.botonDerecho);
}

int32_t OrdenGrupoConducir::GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) {
    if (!info || !sel) return param.cursor;
    // VehiculoComun must stay on the left, since Conductor does not accept null. A driver and a
    // passenger in one vehicle give param.cursor; if the passenger steps out, the result is
    // "FlechaB".
    return VehiculoComun(*sel) && std::any_of(sel->begin(), sel->end(), Conductor) ? param.cursor
                                                                                   : IndiceCursor("FlechaB");
}

void OrdenGrupoConducir::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel) return;
    const uint32_t c = m.GetCodigo();
    for (Bicho* b : *sel) {
        if (!b) continue;
        Orden o;
        if (c == MensajeRaton::kDerechoSoltado)
            o.tipo = Conductor(b) ? int32_t(V_DEJA_DE_CONDUCIR) : !b->dentroDe ? int32_t(V_DEJA_DE_IR) : 0;
        else if (EsClicIrArmas(c) && m.info->poligono) {
            // A passenger is neither driver nor on foot and gets type 0, so only the driver steers
            // a shared vehicle.
            o.tipo = Conductor(b) ? int32_t(V_CONDUCE_A_PUNTO) : !b->dentroDe ? int32_t(V_VETE_A_PUNTO) : 0;
            o.valor = ModificadorArmas(c);
            PuntoPunteroArmas(o, *m.info);
        }
        DaOrdenBicho(o, b);
    }
}

// OrdenGrupoDispararPistola.

int OrdenGrupoDispararPistola::Init() {
    param = Parametros{};
    return OrdenGrupo::Init();
}

void OrdenGrupoDispararPistola::SerializaParametros(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, param.cursor);
    s->SerializaUint8(grabar, param.botonDerecho);
}

bool OrdenGrupoDispararPistola::IsAplicable(const Bicho* e, const SeleccionGrupo*) const {
    return e && (e->flagsA & kUsoDisparo);
}

bool OrdenGrupoDispararPistola::TestObjetivo(const AreaFachada* area, const SeleccionGrupo*) const {
    return area && (area->flags & kUsoDisparo);
}

int32_t OrdenGrupoDispararPistola::GetCursor(const InfoPuntero* info, const SeleccionGrupo* sel) {
    if (!info || !sel) return param.cursor;
    // Same scheme as for driving, but someone must hold the gunner's seat.
    return VehiculoComun(*sel) && std::any_of(sel->begin(), sel->end(), Artillero) ? param.cursor
                                                                                   : IndiceCursor("FlechaB");
}

void OrdenGrupoDispararPistola::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    if (!m.info || !sel) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    for (Bicho* b : *sel) {
        if (!b) continue;
        // The command column is worked out per member, since the interaction tests below depend on
        // who gives the order.
        const int32_t col = GetColumnaComando(GetIndiceComando(b));
        Orden o;
        if (c == MensajeRaton::kDerechoSoltado)
            o.tipo = Artillero(b)   ? int32_t(V_SAL_DE_ASIENTO_ARTILLERO)
                     : Conductor(b) ? int32_t(V_DEJA_DE_CONDUCIR)
                                    : 0;
        else if (EsClicIrArmas(c)) {
            o.valor = ModificadorArmas(c);
            // A character under the pointer rules out the ground: if its test fails there is no
            // fallback to a position shot, unlike in OrdenGrupoDisparar.
            if (info.bicho) {
                // For a gunner the vehicle is the one tested as shooter; on foot it is the
                // character itself. The position tests below follow the same split.
                if (Artillero(b) && TestInteraccion(4, b->dentroDe, info.bicho, col, 0, 1.0f))
                    o.tipo = V_VEHICULO_DISPARA_BICHO;
                else if (!b->dentroDe && TestInteraccion(2, b, info.bicho, col, 0, 1.0f))
                    o.tipo = V_DISPARA_PISTOLA_A_BICHO;
                o.SetRef(0, info.bicho);
            } else if (info.poligono) {
                const int32_t esc = GetEscenarioPoligono(info.poligono);
                if (Artillero(b) && TestInteraccionPos(40, b->dentroDe, info.mundo, esc, col, 0, 1.0f))
                    o.tipo = V_VEHICULO_DISPARA_POSICION;
                else if (!b->dentroDe && TestInteraccionPos(32, b, info.mundo, esc, col, 0, 1.0f))
                    o.tipo = V_DISPARA_PISTOLA_A_POSICION;
                PuntoPunteroArmas(o, info);
            }
        }
        DaOrdenBicho(o, b);
    }
}

// OrdenGrupoVigilar.

int32_t OrdenGrupoVigilar::GetCursor(const InfoPuntero*, const SeleccionGrupo*) { return IndiceCursor("Sensi1"); }

void OrdenGrupoVigilar::OnRaton(const MensajeRaton& m, const SeleccionGrupo* sel) {
    // Left clicks do nothing in this mode, and without a floor polygon there is no zone to watch.
    if (!m.info || !sel || m.GetCodigo() != MensajeRaton::kDerechoSoltado || !m.info->poligono) return;
    // False compares a member at a window by its own scenario, not by its dummy's floor.
    DaVigilancia(*m.info, *sel, false);
}
