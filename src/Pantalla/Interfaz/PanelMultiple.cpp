// The MULTIPLE panel.
#include "Pantalla/Interfaz/PanelMultiple.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/ItemsPanel.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Order types that this panel puts into Orden::tipo or compares it with.
enum : int32_t {
    V_EMPIEZA_CONTROL_POR_TECLADO_M = 31,
    V_TERMINA_CONTROL_POR_TECLADO_M = 32,
    V_CONDUCE_SEGUN_TECLADO_M = 35,
    V_TELETRANSPORTATE_A_PUNTO_M = 26,
    V_ATIENDE_USUARIO_M = 137,
};

// The input actions that steer a vehicle by keyboard, in the order of the driving order's bytes.
constexpr int32_t kAccionesConduccion[5] = {142, 141, 143, 144, 145};
// Characters with this command index are left out when GetElementosGrupo decides whether anyone
// stands or crouches.
constexpr int32_t kIndicePerroMultiple = 9;
// Bit of flagsSeleccion that AddBicho and Show answer with a V_ATIENDE_USUARIO_M order to that
// character alone.
constexpr uint32_t kPideAtencion = 0x40;
// The player-unit condition word: the walk is blocked; crowd attack mode; keyboard offered, held.
constexpr uint32_t kBloqueado = 0x2000;
constexpr uint32_t kModoAtaque = 0x200000;
constexpr uint32_t kTecladoOfrecido = 0x20, kTecladoActivo = 0x40;
// The compartment: driven by keys (panel), a driver place to give orders (kinds A and B).
constexpr uint32_t kHabTeclado = 0x100;
// EligeOrdenGrupo reads these two with opposite sense: with mode A the compartment must lack bit A
// for group order 4, without mode A it must have bit B. In both cases the driver place must be
// taken.
constexpr uint32_t kHabConductorA = 0x80, kHabConductorB = 0x04;
constexpr uint8_t kAgachado = 0x80;
// Bytes of a saved tracking record after its reference, and of a saved item at the least.
constexpr int32_t kBytesSeguimiento = 8;
constexpr int32_t kBytesItemMinimos = 5;

bool EsChusmaMultiple(const Bicho* b) { return b && b->tipo == TPB_CHUSMA; }

// A null character or one without a unit record reads as 0, so the bit tests on the result simply
// fail.
uint32_t Condicion(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.flagsSituacion : 0; }

// A firearm kind of the carried-kinds set: pistol, sub-machine gun, bazooka, short rifles.
bool LlevaArmaDeFuego(const Bicho* b) {
    const EstadoInterfazUnidad* e = b ? b->interfaz : nullptr;
    return e && (e->TestBit(6) || e->TestBit(8) || e->TestBit(24) || e->TestBit(41) || e->TestBit(42));
}

// Being inside a container is not enough: its compartment must hold an occupant record for the
// character, and that record must be marked as seated.
bool Sentado(const Bicho* b) {
    const Habitaculo* h = b && b->dentroDe ? b->dentroDe->habitaculo : nullptr;
    const OcupanteHabitaculo* o = h ? h->FindOcupante(b) : nullptr;
    return o && o->sentado;
}

// The side number counts only in a network game and only when positive; otherwise orders carry
// player 0.
int32_t JugadorLocal() {
    const EstadoPartida& e = GetEstadoPartida();
    return e.red && e.bandoLocal > 0 ? e.bandoLocal : 0;
}

Visor* VisorPrincipalMultiple() {
    GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return v ? v->GetVisorPrincipal() : nullptr;
}

// The scenario is compared first because the viewer can only judge a position that belongs to the
// scenario it displays.
bool VisibleEnPrincipal(const Bicho* b) {
    const Visor* v = VisorPrincipalMultiple();
    return b && v && v->escenario == b->escenario && v->IsPuntoVisible(b->pos);
}

GestorInterfaz* InterfazMultiple() { return g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr; }

// Null when there is no interface, no element for the character, or an element that is not a
// SubInterfaz, so callers test the result before use.
SubInterfaz* PanelDe(const Bicho* b) {
    GestorInterfaz* gi = InterfazMultiple();
    return gi ? dynamic_cast<SubInterfaz*>(gi->FindElementoDeBicho(b)) : nullptr;
}

bool IsAscensorMultiple(const Bicho* c) {
    return c && (c->tipo == TPB_ASCENSOR || c->tipo == FindTipoBichoNombre("TPB_ASCENSOR_INTERESCENARIOS"));
}

} // namespace

// Leaves the items, the selected characters and the tracking records alone; Serializa empties
// those itself before a load. The group order becomes null with index 0, and Init then sets both
// to the entry of index 1.
void PanelMultiple::Reset() {
    seleccion = candidato = conductor = nullptr;
    escenarioSeleccion = escenarioCandidato = escenarioRetardo = -1;
    cursorAccion = 0;
    indiceOrdenGrupo = 0;
    ordenGrupo = nullptr;
    armada = nullptr;
    seguimientoArmado = retardado = 0;
    cuentaRetardo = 0;
}

int PanelMultiple::Init(uint32_t i, const NodoMsb* interfaz) {
    Reset();
    SubInterfaz::Init(i, "MULTIPLE");
    // An interface without a MULTIPLE page gives the panel no items.
    const NodoMsb* nodo = interfaz ? interfaz->FindTag("MULTIPLE") : nullptr;
    // The first non-zero result stops the chain: later lists are not read, the bars are not
    // registered, and the items loaded so far are dropped.
    int r = 0;
    if (nodo)
        for (const char* lista : {"ITEMS_BASICOS", "ITEMS"})
            if (r == 0) r = LoadItems(nodo->FindTag(lista));
    if (r == 0) r = RegistraElemento(GestorInterfaz::kDuenoMultiple, ElementoPanel::kTriBarras);
    if (r != 0) {
        items.clear();
        return r;
    }
    // Index and pointer have to be set together, because EligeOrdenGrupo looks the pointer up
    // again only when the index changes.
    indiceOrdenGrupo = 1;
    ordenGrupo = ::GetOrdenGrupo(1);
    return 0;
}

// The shared loader does the walking: the first callback creates an entry tied to this panel, the
// second claims the entry's element id for the MULTIPLE owner.
int PanelMultiple::LoadItems(const NodoMsb* lista) {
    // Names the table does not know are left out.
    return CargaItemsPanel(
        lista, items, [this](const char* n) { return CreaAccionNombradaB(n, this); },
        [this](int32_t id) { return RegistraElemento(GestorInterfaz::kDuenoMultiple, id); }, true);
}

// Registers again what Init claimed. An element id of 0 means the entry has no button; the first
// failing registration ends the work, bars included.
void PanelMultiple::RegistraPagina() {
    for (const auto& item : items)
        if (item->elemento && RegistraElemento(GestorInterfaz::kDuenoMultiple, item->elemento) != 0) return;
    RegistraElemento(GestorInterfaz::kDuenoMultiple, ElementoPanel::kTriBarras);
}

namespace {

// What the tracking record copies of the character's passage in use: the door or window, else the
// floor polygon of the passage; null for none.
void* PasoEnUsoMultiple(const Bicho* b) {
    // SigueEscenario only compares this address with the one it stored a tick before, so the type
    // of the object behind it does not matter.
    if (!b->referencia) return nullptr;
    if (b->referencia->bicho) return b->referencia->bicho;
    return b->referencia->poligono;
}

} // namespace

void PanelMultiple::Libera() {
    if (puesto) {
        // items owns the entries and armada points at one of them, so both have to be dropped
        // together.
        items.clear();
        armada = nullptr;
        seguimientos.clear();
    }
    SubInterfaz::Libera();
}

PanelMultiple::~PanelMultiple() {
    // Inside a destructor the call resolves to this class's own Libera, even for a derived object.
    // The characters in entradas are not owned, so clearing the list only drops pointers.
    Libera();
    entradas.clear();
}

// A snapshot of where the character is and how it last moved between places. SigueEscenario
// compares the live values with it to notice a change of scenario.
void PanelMultiple::AddSeguimiento(Bicho* b) {
    SeguimientoBicho s;
    s.bicho = b;
    s.referencia = PasoEnUsoMultiple(b);
    s.marcaA = b->marcaMovimientoA;
    s.marcaB = b->marcaMovimientoB;
    s.escenario = b->escenario;
    seguimientos.push_back(s);
}

// With a null b all records go; otherwise only those of that character.
void PanelMultiple::VaciaSeguimientos(const Bicho* b) {
    std::erase_if(seguimientos, [b](const SeguimientoBicho& s) { return !b || s.bicho == b; });
}

// Adding a character already present creates neither a second entry nor a second tracking record,
// but the attention order, the indicator and the keyboard check run again. The result is 1 only
// for null. The kMaxBichos limit is not tested in this method, so a caller must do so beforehand,
// as PonBichos does.
int PanelMultiple::AddBicho(Bicho* b) {
    if (!b) return 1;
    const bool nuevo = !Contiene(b);
    if (nuevo) entradas.push_back(b);
    if (b->flagsSeleccion & kPideAtencion) {
        Orden o;
        o.tipo = V_ATIENDE_USUARIO_M;
        OnOrdenBicho(o, b);
    }
    b->SetIndicadorOpcion(2);
    // Has to run after the insertion: the newcomer may be the seated driver that turns keyboard
    // control on, or someone outside the shared vehicle, which turns it off.
    RevisaTeclado();
    // One tracking record per selected character.
    if (nuevo) AddSeguimiento(b);
    return 0;
}

void PanelMultiple::PonBichos(const std::vector<Bicho*>& lista) {
    entradas.clear();
    VaciaSeguimientos();
    for (Bicho* b : lista)
        if (int32_t(entradas.size()) < kMaxBichos) AddBicho(b);
}

// Returns 0 only when the character was in the selection. Tracking records are removed even when
// it was not, so none can outlive the membership.
int PanelMultiple::QuitaBicho(Bicho* b) {
    if (!b) return 1;
    int r = 1;
    if (auto it = std::find(entradas.begin(), entradas.end(), b); it != entradas.end()) {
        entradas.erase(it);
        b->SetIndicadorOpcion(0);
        // Called after the erase so that GetConductor judges only those who remain. For instance,
        // removing the one member on foot can leave a group that shares a vehicle, and keyboard
        // control starts.
        RevisaTeclado();
        r = 0;
    }
    VaciaSeguimientos(b);
    return r;
}

// The first named character holds its place: if another is already named, nothing changes and that
// one is returned. Null means the request was accepted. Passing null does not clear a named
// character, since it differs from the one held.
Bicho* PanelMultiple::SetSeleccion(Bicho* b, int32_t escenario) {
    if (seleccion && seleccion != b) return seleccion;
    seleccion = b;
    escenarioSeleccion = escenario;
    // A named character takes over from the automatically found candidate, so the candidate and
    // its scenario are dropped.
    candidato = nullptr;
    escenarioCandidato = -1;
    return nullptr;
}

// Not a plain getter: it first forgets a named character that has left the selection, together
// with the candidate and both scenarios. SigueEscenario calls it for that effect alone.
Bicho* PanelMultiple::GetSeleccion() {
    if (seleccion && !Contiene(seleccion)) {
        seleccion = candidato = nullptr;
        escenarioSeleccion = escenarioCandidato = -1;
    }
    return seleccion;
}

bool PanelMultiple::HayArmado() const { return std::any_of(entradas.begin(), entradas.end(), LlevaArmaDeFuego); }

// Picks the group order from the modes and the selection. The base is 1, or 2 with mode C. Mode A
// can raise it to 8 (all crowd), 4 (one shared vehicle with its driver place taken) or 3 (someone
// carries a firearm). Without mode A, a lift gives 5, a driven vehicle 4, and a climber 5 when
// nobody is in a vehicle. Called only while no entry is armed, since an armed entry dictates the
// order.
void PanelMultiple::EligeOrdenGrupo() {
    int32_t g = modoC ? 2 : 1;
    // The "all" flags start true only for a non-empty selection, so an empty one matches no
    // special case and keeps the base order.
    bool todosChusma = !entradas.empty(), unVehiculo = !entradas.empty(), algunVehiculo = false, escalando = false;
    const Bicho* v = nullptr;
    for (const Bicho* b : entradas) {
        todosChusma = todosChusma && EsChusmaMultiple(b);
        if (b->dentroDe) {
            algunVehiculo = true;
            // The first container found becomes the reference before the comparison, so the first
            // occupant always matches and only a later one elsewhere can clear unVehiculo.
            if (!v) v = b->dentroDe;
            if (b->dentroDe != v) unVehiculo = false;
        } else
            unVehiculo = false;
        const uint32_t e = b->tipoMotor;
        if (e == FST_ESCALANDO || e == 14 || e == 15) escalando = true;
    }
    // This is the compartment of the first container met, even when the members are spread over
    // several.
    const Habitaculo* h = v ? v->habitaculo : nullptr;
    if (modoA) {
        if (todosChusma) g = 8;
        // When all share one vehicle the firearm test is skipped. An all-crowd group in a vehicle
        // keeps 8 unless the driver condition turns it into 4.
        if (unVehiculo) {
            if (h && !(h->capacidades & kHabConductorA) && h->IsConductorOcupado()) g = 4;
        } else if (HayArmado())
            g = 3;
    } else if (unVehiculo || algunVehiculo) {
        // One member aboard is enough for this branch. With two characters in a lift and one on
        // foot, unVehiculo is false but algunVehiculo is true, and the result is still 5.
        if (h && h->tipo == HAB_ASCENSOR)
            g = 5;
        else if (h && (h->capacidades & kHabConductorB) && h->IsConductorOcupado())
            g = 4;
    } else if (escalando)
        g = 5;
    // The table is consulted only on a change, which keeps index and pointer in step.
    if (g != indiceOrdenGrupo) {
        indiceOrdenGrupo = g;
        ordenGrupo = ::GetOrdenGrupo(uint32_t(g));
    }
}

// Null for an empty selection, for anyone on foot and for members in different containers.
// Otherwise the last seated member whose compartment is driven by keys, if there is one.
Bicho* PanelMultiple::GetConductor() const {
    const Bicho* c = nullptr;
    for (const Bicho* b : entradas) {
        if (!b->dentroDe || (c && b->dentroDe != c)) return nullptr;
        c = b->dentroDe;
    }
    Bicho* d = nullptr;
    for (Bicho* b : entradas) {
        // The first loop returned unless each member had a container, so dentroDe can be followed
        // without a test.
        const Habitaculo* h = b->dentroDe->habitaculo;
        if (Sentado(b) && h && (h->capacidades & kHabTeclado)) d = b;
    }
    return d;
}

// Turns changes in the selection into one start order or one end order. It has to be called after
// entradas changes. While a driver exists and teclado is already set it does nothing, so repeated
// calls send no duplicate orders.
void PanelMultiple::RevisaTeclado() {
    Bicho* d = GetConductor();
    if (d) {
        // A driver already climbing out is not given the keyboard; a later call can start it if
        // the state has changed by then.
        if (!teclado && d->tipoMotor != FST_SALIENDO_HABITACULO) {
            conductor = d;
            teclado = 1;
            Orden o;
            o.tipo = V_EMPIEZA_CONTROL_POR_TECLADO_M;
            o.SetRef(0, d->dentroDe);
            OnOrdenBicho(o, d);
        }
    } else if (teclado && conductor) {
        // GetConductor gives null at this point, so the end order has to go to the driver
        // remembered when control began.
        teclado = 0;
        Orden o;
        o.tipo = V_TERMINA_CONTROL_POR_TECLADO_M;
        o.SetRef(0, conductor->dentroDe);
        OnOrdenBicho(o, conductor);
    }
}

// Without a group order the last cursor stays as it was. The pointer record may be null, as when
// Update has none.
void PanelMultiple::PideCursor(const InfoPuntero* info) {
    if (ordenGrupo) cursorAccion = ordenGrupo->GetCursor(info, &entradas);
}

// Only the entry is let go: ordenGrupo still belongs to it until EligeOrdenGrupo runs, which
// callers do directly or leave to the next Update. armado mirrors whether armada is set.
void PanelMultiple::SueltaArmada() {
    if (armada && armada->pulsada) armada->Suelta();
    armada = nullptr;
    armado = 0;
}

// Driving goes out first, then the scenario follow, then the choice of group order, and last the
// cursor, which has to be asked of the order just chosen.
void PanelMultiple::Update() {
    if (teclado)
        for (Bicho* b : entradas)
            if (b->dentroDe && Sentado(b)) {
                Orden o;
                o.tipo = V_CONDUCE_SEGUN_TECLADO_M;
                // Each parameter is 1 while its input action is active, in the order of
                // kAccionesConduccion. With actions 142 and 143 held, the five values are 1, 0, 1,
                // 0, 0.
                for (int32_t k = 0; k < 5; k++)
                    o.parametros[k] = GestorInterfaz::IsAccion(kAccionesConduccion[k]) ? 1 : 0;
                OnOrdenBicho(o, b);
                // Only the first seated member gets the driving order, so a vehicle with several
                // seated members is not steered twice in a tick.
                break;
            }
    SigueEscenario();
    if (!armada)
        EligeOrdenGrupo();
    else if (!armada->pulsada) {
        // The entry was released from elsewhere, so it is forgotten without calling Suelta again.
        armada = nullptr;
        armado = 0;
        EligeOrdenGrupo();
    }
    GestorInterfaz* gi = InterfazMultiple();
    if (ordenGrupo) PideCursor(gi && gi->hayInfoPuntero ? &gi->infoPuntero : nullptr);
}

// Always returns false, whatever the group order did with the message.
bool PanelMultiple::OnRaton(const MensajeRaton& m) {
    if (!ordenGrupo) return false;
    // The order gets the message before the armed entry is released, so a right click still
    // reaches the action it ends.
    ordenGrupo->OnRaton(m, &entradas);
    const uint32_t c = m.GetCodigo();
    if ((c == MensajeRaton::kDerechoPulsado || c == MensajeRaton::kDerechoSoltado) &&
        ordenGrupo->TerminaConBotonDerecho() && armada) {
        SueltaArmada();
        // With nobody selected the choice waits for the next Update.
        if (!entradas.empty()) EligeOrdenGrupo();
    }
    return false;
}

void PanelMultiple::OnMueve(const MensajeRaton& m) {
    if (!ordenGrupo) return;
    ordenGrupo->OnMueve(m, &entradas);
    // The cursor is asked after the move has been handled, so it reflects whatever the order
    // changed in response.
    PideCursor(m.info);
}

// Pressing the armed entry again does nothing, and an id that no entry has releases the armed one.
// Otherwise the old entry is released before the new one is pressed, so two are never armed at
// once.
void PanelMultiple::OnElemento(int32_t id) {
    AccionNombradaB* e = nullptr;
    for (const auto& item : items)
        if (item->elemento == id) {
            e = item.get();
            break;
        }
    if (e == armada) return;
    SueltaArmada();
    if (!e) return;
    e->Pulsa();
    // Pulsa may leave the entry unpressed; such an entry acts on the press alone and is not armed.
    if (!e->pulsada) return;
    OrdenGrupo* o = ::GetOrdenGrupo(uint32_t(e->GetIndiceAccion()));
    // An entry whose group order the table lacks is never armed.
    if (!o) {
        e->pulsada = 0;
        return;
    }
    armada = e;
    armado = 1;
    // Set directly rather than through EligeOrdenGrupo, which Update skips while an entry stays
    // armed and pressed.
    indiceOrdenGrupo = e->GetIndiceAccion();
    ordenGrupo = o;
}

// This query and the two below answer false when there is no group order.
bool PanelMultiple::IsAplicable(const Bicho* b) const { return ordenGrupo && ordenGrupo->IsAplicable(b, &entradas); }

bool PanelMultiple::TestObjetivo(const AreaFachada* area) const {
    return ordenGrupo && ordenGrupo->TestObjetivo(area, &entradas);
}

bool PanelMultiple::AceptaClicEnAliado() const { return ordenGrupo && ordenGrupo->AceptaClicEnAliado(); }

// Gives the order to each selected character in the local player's name. Teleporting goes once per
// container: with three members in one vehicle and two on foot, DaOrden is called three times. The
// second parameter has no effect.
void PanelMultiple::OnOrden(const Orden& orden, int32_t) {
    Orden o = orden;
    o.jugador = JugadorLocal();
    const Bicho* servidos[kMaxBichos] = {};
    int32_t numServidos = 0;
    // Works on a copy, because carrying out an order may change the selection and invalidate an
    // iterator over entradas.
    const std::vector<Bicho*> lista = entradas;
    for (Bicho* b : lista) {
        if (o.tipo == V_TELETRANSPORTATE_A_PUNTO_M && b->dentroDe) {
            const Bicho* c = b->dentroDe;
            if (std::find(servidos, servidos + numServidos, c) != servidos + numServidos) continue;
            if (numServidos < kMaxBichos) servidos[numServidos++] = c;
        }
        if (g_SupraInterfaz) g_SupraInterfaz->DaOrden(b, o);
    }
}

// Unlike OnOrden, this reaches a single character, which keyboard control and attention orders
// need. A null character is ignored.
void PanelMultiple::OnOrdenBicho(const Orden& orden, Bicho* b) {
    if (!b || !g_SupraInterfaz) return;
    Orden o = orden;
    o.jugador = JugadorLocal();
    g_SupraInterfaz->DaOrden(b, o);
}

// The keyboard is checked first because the selection may have been built, or its members moved,
// while the panel was not shown. Members in view then store the main viewer's angles in their own
// panels.
void PanelMultiple::Show() {
    RevisaTeclado();
    candidato = nullptr;
    escenarioCandidato = -1;
    MarcaIndicadores();
    Destella();
    for (Bicho* b : entradas) {
        if (VisibleEnPrincipal(b))
            if (SubInterfaz* p = PanelDe(b)) p->GuardaAngulosCamara();
        if (b->flagsSeleccion & kPideAtencion) {
            Orden o;
            o.tipo = V_ATIENDE_USUARIO_M;
            OnOrdenBicho(o, b);
        }
    }
}

// The selection survives hiding; Suelta is what empties it. Crowd members do not store the view
// angles, although Show makes no such exception. Releasing the armed entry comes before the new
// choice of group order, which must not be that of the entry.
void PanelMultiple::Hide() {
    for (Bicho* b : entradas)
        if (!EsChusmaMultiple(b) && VisibleEnPrincipal(b))
            if (SubInterfaz* p = PanelDe(b)) p->GuardaAngulosCamara();
    SueltaArmada();
    if (!entradas.empty()) EligeOrdenGrupo();
    escenarioSeleccion = escenarioCandidato = -1;
    seleccion = nullptr;
}

void PanelMultiple::MarcaIndicadores() {
    for (Bicho* b : entradas)
        if (!Bicho::FueraDeAccion(b)) b->SetIndicadorOpcion(2);
}

void PanelMultiple::QuitaIndicadores() {
    for (Bicho* b : entradas)
        if (!Bicho::FueraDeAccion(b)) b->SetIndicadorOpcion(0);
}

void PanelMultiple::Destella() {
    // Someone inside a container cannot be picked out on their own, so the container flashes
    // instead.
    for (Bicho* b : entradas)
        if (!Bicho::FueraDeAccion(b)) (b->dentroDe ? b->dentroDe : b)->SetFlashFijo();
}

// Indicators are cleared and the seated member is noted before entradas is emptied, since both
// need the list.
void PanelMultiple::Suelta() {
    QuitaIndicadores();
    Bicho* sentado = nullptr;
    for (Bicho* b : entradas)
        if (b->dentroDe && b->dentroDe->habitaculo && Sentado(b)) sentado = b;
    entradas.clear();
    VaciaSeguimientos();
    if (teclado && sentado) {
        // Cleared by hand instead of through RevisaTeclado. The end order goes through the seated
        // character's own panel, found by its token, and not through this panel, whose selection
        // is already empty.
        teclado = 0;
        Orden o;
        o.tipo = V_TERMINA_CONTROL_POR_TECLADO_M;
        o.SetRef(0, sentado->dentroDe);
        GestorInterfaz* gi = InterfazMultiple();
        if (auto* p = gi ? dynamic_cast<SubInterfaz*>(gi->FindElementoPorNombre(sentado->GetNombreToken())) : nullptr)
            p->OnOrden(o, 0);
    }
}

// The new mode is stored even when nothing is chosen again. An armed entry keeps its group order,
// and with recalcula false the next Update applies the mode.
void PanelMultiple::SetModoA(uint8_t m, bool recalcula, const InfoPuntero* info) {
    if (m == modoA) return;
    modoA = m;
    if (!armada && recalcula) {
        EligeOrdenGrupo();
        PideCursor(info);
    }
}

void PanelMultiple::SetModoC(uint8_t m, bool recalcula, const InfoPuntero* info) {
    if (m == modoC) return;
    modoC = m;
    if (!armada && recalcula) {
        EligeOrdenGrupo();
        PideCursor(info);
    }
}

// The dead are gathered first and erased afterwards, because erasing inside the first loop would
// invalidate its iterator. The keyboard is checked after each removal, since the driver may be
// among them.
void PanelMultiple::PurgaMuertos() {
    std::vector<Bicho*> quitados;
    for (Bicho* b : entradas)
        if (Bicho::FueraDeAccion(b)) quitados.push_back(b);
    for (Bicho* b : quitados) {
        entradas.erase(std::find(entradas.begin(), entradas.end(), b));
        b->SetIndicadorOpcion(0);
        RevisaTeclado();
    }
    for (Bicho* b : quitados) VaciaSeguimientos(b);
}

// Three steps whose order matters: find whom to follow, follow that one, then refresh the
// snapshots. Refreshing earlier would make the stored scenario equal the live one and hide each
// change from the search.
void PanelMultiple::SigueEscenario() {
    GetSeleccion();
    if (candidato && !Contiene(candidato)) candidato = nullptr, escenarioCandidato = -1;
    // A search is made only when nobody is being followed, and the first matching record wins, so
    // a group crossing together does not make the view jump among its members.
    if (!seleccion && !candidato)
        for (SeguimientoBicho& s : seguimientos) {
            Bicho* b = s.bicho;
            if (!b || s.escenario == b->escenario) continue;
            const bool ascensor =
                b->dentroDe && b->dentroDe->tipo == FindTipoBichoNombre("TPB_ASCENSOR_INTERESCENARIOS");
            void* paso = PasoEnUsoMultiple(b);
            // A change of scenario counts only with a recognised cause: an inter-scenario lift, a
            // passage other than the one stored last tick, or one of the movement marks being set.
            bool cambio = ascensor || (paso && paso != s.referencia);
            if (b->marcaMovimientoB) s.marcaB = b->marcaMovimientoB, cambio = true;
            if (b->marcaMovimientoA) s.marcaA = b->marcaMovimientoA, cambio = true;
            if (!cambio) continue;
            candidato = b;
            // The scenario left behind is stored, not the new one, so the follow rules can see the
            // difference from where the character is now.
            escenarioCandidato = s.escenario;
            break;
        }
    // A named character goes before a candidate. The base class works on a temporary state record,
    // so the fields are copied in, and the updated values copied back afterwards.
    if (Bicho* b = seleccion ? seleccion : candidato) {
        const bool nombrado = seleccion != nullptr;
        EstadoSeguimiento e;
        e.escenario = nombrado ? escenarioSeleccion : escenarioCandidato;
        e.armado = seguimientoArmado;
        e.retardado = retardado;
        e.cuenta = cuentaRetardo;
        e.escenarioRetardo = escenarioRetardo;
        ReglasSeguimiento r;
        r.destella = false;
        r.ascensorArma = true;
        r.escenarioPropio = nombrado;
        SubInterfaz::SigueEscenario(b, e, r);
        seguimientoArmado = e.armado;
        retardado = e.retardado;
        cuentaRetardo = e.cuenta;
        escenarioRetardo = e.escenarioRetardo;
        // Focusing names the character it followed; the follow then goes on with the named one.
        if (nombrado && seleccion == b)
            escenarioSeleccion = e.escenario;
        else if (!nombrado && candidato == b)
            escenarioCandidato = e.escenario;
    }
    for (SeguimientoBicho& s : seguimientos) {
        Bicho* b = s.bicho;
        if (!b) continue;
        // Parent scenarios are compared, so moving between two places under the same parent does
        // not flash.
        if (GetEscenarioPadre(s.escenario) != GetEscenarioPadre(b->escenario))
            (b->dentroDe ? b->dentroDe : b)->SetFlashFijo();
        s.escenario = b->escenario;
        s.referencia = PasoEnUsoMultiple(b);
        s.marcaA = b->marcaMovimientoA;
        s.marcaB = b->marcaMovimientoB;
    }
}

// Element requests.

namespace {

// Facts of the selection's physical states, narrowed character by character.
enum : uint32_t {
    kTodosHabitaculo = 1,
    kTodosNadando = 2,
    kTodosBuceando = 4,
    kTodosEscalando = 8,
    kTodosOtro = 16,
};

// The bits that may stay set for a physical state. A result of 0 clears the whole mask and so
// leads to kCasoPie. Mixed groups do the same: states 5 and 6 give 2 and 4, and 2 & 4 is 0.
uint32_t MascaraEstado(uint32_t e) {
    switch (e) {
        case 1:
        case 11:
        case 13:
        case 16:
        case 17: return 0;
        case 2: return kTodosEscalando | kTodosOtro;
        case 5: return kTodosNadando;
        case 6: return kTodosBuceando;
        case 7:
        case 39: return kTodosHabitaculo;
        default: return kTodosOtro;
    }
}

// kCasoPie is the fallback when no bit survives; the others follow the precedence in GetElementos.
enum CasoGrupo : int32_t { kCasoOtros, kCasoHabitaculo, kCasoNadando, kCasoBuceando, kCasoPie };

} // namespace

// Drops members out of action, works out the worst bar values and the group's common state, then
// writes the bars at index 0 and the buttons after them.
void PanelMultiple::GetElementos(int32_t& cuenta, ElementoPanel* elementos) {
    cuenta = 0;
    float barras[3] = {100, 100, 100};
    bool bloqueado = false;
    uint32_t mascara = kTodosHabitaculo | kTodosNadando | kTodosBuceando | kTodosEscalando | kTodosOtro;
    for (size_t i = 0; i < entradas.size();) {
        Bicho* b = entradas[i];
        if (Bicho::FueraDeAccion(b)) {
            // The index does not advance after an erase, because the next character has moved into
            // this slot.
            entradas.erase(entradas.begin() + std::ptrdiff_t(i));
            VaciaSeguimientos(b);
            continue;
        }
        ++i;
        if (const EstadoInterfazUnidad* e = b->interfaz) {
            // Each bar shows the lowest positive value in the group, and zero or less is ignored.
            // Values of 80, 35 and 0 give 35.
            const float v[3] = {e->p.barraAire, e->p.barraAgarre, e->p.barraFrio};
            for (int32_t k = 0; k < 3; k++)
                if (v[k] > 0 && v[k] < barras[k]) barras[k] = v[k];
            if (e->p.flagsSituacion & kBloqueado) bloqueado = true;
        }
        mascara &= MascaraEstado(b->tipoMotor);
    }
    const int32_t valores[3] = {int32_t(barras[0]), int32_t(barras[1]), int32_t(barras[2])};
    // A bar appears only when someone is below 100, tested before truncation: 99.5 is shown, with
    // the value 99.
    const uint8_t mostradas[3] = {uint8_t(barras[0] < 100), uint8_t(barras[1] < 100), uint8_t(barras[2] < 100)};
    GestorInterfaz* gi = InterfazMultiple();
    elementos[cuenta++] = ElementoPanel::Barras(uint8_t(gi && gi->consola), valores, mostradas);
    int32_t caso = kCasoPie;
    // This test comes first, so a blocked member restricts the whole group to the crowd's attack
    // buttons, even when all are swimming or in vehicles.
    if (entradas.empty() || bloqueado || (mascara & kTodosOtro))
        caso = kCasoOtros;
    else if (mascara & kTodosHabitaculo)
        caso = kCasoHabitaculo;
    else if (mascara & kTodosNadando)
        caso = kCasoNadando;
    else if (mascara & kTodosBuceando)
        caso = kCasoBuceando;
    GetElementosGrupo(caso, cuenta, elementos);
}

void PanelMultiple::GetElementosGrupo(int32_t caso, int32_t& cuenta, ElementoPanel* elementos) const {
    bool chusmaSinAtaque = false, chusmaAtaque = false, hayChusma = false, tecladoOn = false, tecladoOff = false;
    bool sumergir = !entradas.empty(), emerger = !entradas.empty(), pistola = false, dePie = false, agachado = false;
    bool todosAscensor = !entradas.empty();
    uint8_t grisSalir = 0;
    for (const Bicho* b : entradas) {
        const uint32_t c = Condicion(b);
        const uint32_t modos = b->interfaz ? b->interfaz->p.flagsModos : 0;
        if (EsChusmaMultiple(b)) {
            hayChusma = true;
            if (c & kModoAtaque)
                chusmaAtaque = true;
            else
                chusmaSinAtaque = true;
        } else if (b->interfaz && b->interfaz->TestBit(6) && !b->dentroDe &&
                   (b->tipoMotor == FST_ANDANDO || b->tipoMotor == FST_AGACHADO) && !(c & 0x100) && !(c & 0x1000))
            pistola = true;
        if ((c & kTecladoOfrecido) && !(c & kTecladoActivo)) tecladoOn = true;
        if (c & kTecladoActivo) tecladoOff = true;
        // One member without the mode bit, or without a unit record, withdraws the button for the
        // whole group.
        if (!(modos & 0x80)) sumergir = false;
        if (!(modos & 0x40)) emerger = false;
        if (::GetIndiceComando(b) != kIndicePerroMultiple) {
            if ((b->flagsEstado & kAgachado) || b->tipoMotor == FST_AGACHADO)
                agachado = true;
            else
                dePie = true;
        }
        if (IsAscensorMultiple(b->dentroDe)) {
            // The lift's data may be of another type, and the cast then gives null and counts as
            // not moving. When members are in several lifts, the last one decides.
            const auto* d = dynamic_cast<const DatosAscensor*>(b->dentroDe->datosTipo);
            grisSalir = d ? d->moviendose : 0;
        } else
            todosAscensor = false;
    }
    for (const auto& e : items) {
        // The bars already took a place in the array, so entries beyond kMaxElementos get no
        // button.
        if (cuenta >= kMaxElementos) return;
        bool disponible = false, marcado = e.get() == armada, gris = false;
        const int32_t id = e->id;
        // Each button is offered by those not yet in that mode, so a crowd with members in both
        // shows the two at once.
        const bool ataque = (id == kElementoAtacar && chusmaSinAtaque) || (id == kElementoNoAtacar && chusmaAtaque);
        switch (caso) {
            case kCasoOtros: disponible = ataque; break;
            case kCasoHabitaculo:
                if (id == 5) {
                    disponible = true;
                    // Leaving is greyed only while all members are in lifts and the last one
                    // examined is moving.
                    gris = todosAscensor && grisSalir;
                } else
                    disponible = ataque || (id == 6 && tecladoOn) || (id == 7 && tecladoOff);
                break;
            case kCasoNadando: disponible = id == 13 && sumergir; break;
            case kCasoBuceando: disponible = id == 14 && emerger; break;
            default:
                switch (id) {
                    case 1: disponible = pistola; break;
                    case 2:
                        // Buttons 2 and 3 mirror each other: available if someone can change to
                        // that posture, marked if someone already has it. With one standing and
                        // one crouching, both are available and marked.
                        disponible = dePie;
                        marcado = marcado || agachado;
                        break;
                    case 3:
                        disponible = agachado;
                        marcado = marcado || dePie;
                        break;
                    case 4: disponible = true; break;
                    case 10:
                    case 11:
                    case 12: disponible = hayChusma; break;
                    default: disponible = ataque; break;
                }
        }
        elementos[cuenta++] = ElementoPanel::Boton(e->elemento, disponible, -1, false, marcado, gris);
    }
}

// Save and load.

int PanelMultiple::FallaCarga(int grabar, StreamGrabacion* s, const char* motivo) {
    // An error already on the stream is kept, so the first cause is the one reported.
    if (s && motivo && !s->HayError()) s->MarcaError(motivo);
    // Only a failed load empties the panel; a failed save leaves the live one as it was. The
    // constant result lets callers return the call directly.
    if (!grabar) {
        items.clear();
        armada = nullptr;
        seguimientos.clear();
        puesto = 0;
    }
    return 1;
}

// The same sequence of calls writes and reads, so the order of the fields is the save format and
// any change to it breaks existing saves.
int PanelMultiple::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        items.clear();
        seguimientos.clear();
        entradas.clear();
        Reset();
        ResetEstado();
    }
    if (SubInterfaz::Serializa(grabar, s)) return FallaCarga(grabar, s, nullptr);
    // A panel that is not in place has nothing saved beyond the base block.
    if (!puesto) return 0;
    s->SerializaInt32(grabar, cursorAccion);
    s->SerializaInt32(grabar, indiceOrdenGrupo);
    int32_t num = int32_t(entradas.size());
    s->SerializaInt32(grabar, num);
    if (s->HayError()) return FallaCarga(grabar, s, nullptr);
    // The range test comes before the product, so num * 4 cannot overflow. A reference takes at
    // least 4 bytes, and a count the stream cannot hold is refused before the loop.
    if (!grabar && (num < 0 || num > kMaxBichos || num * 4 > s->GetRestante()))
        return FallaCarga(grabar, s, "MULTIPLE panel: bad selection count");
    // Checked on loading because the index is used further down to look up the group order.
    if (!grabar && (indiceOrdenGrupo < 0 || indiceOrdenGrupo >= kNumOrdenesGrupo))
        return FallaCarga(grabar, s, "MULTIPLE panel: bad group order");
    for (int32_t i = 0; i < num; i++) {
        Bicho* b = grabar ? entradas[size_t(i)] : nullptr;
        if (SerializaRefBicho(grabar, b, s)) return FallaCarga(grabar, s, "MULTIPLE panel: bad character");
        if (!grabar) {
            if (!b) return FallaCarga(grabar, s, "MULTIPLE panel: unknown character");
            entradas.push_back(b);
        }
    }
    int32_t numSeg = int32_t(seguimientos.size());
    s->SerializaInt32(grabar, numSeg);
    if (s->HayError()) return FallaCarga(grabar, s, nullptr);
    // This count has no upper limit of its own, so the product is taken in 64 bits. Each record
    // needs 4 + 8 = 12 bytes (reference, two marks, two reserved, scenario), so 100 records need
    // 1200 left.
    if (!grabar && (numSeg < 0 || int64_t(numSeg) * (4 + kBytesSeguimiento) > s->GetRestante()))
        return FallaCarga(grabar, s, "MULTIPLE panel: bad tracking count");
    for (int32_t i = 0; i < numSeg; i++) {
        SeguimientoBicho seg = grabar ? seguimientos[size_t(i)] : SeguimientoBicho{};
        if (SerializaRefBicho(grabar, seg.bicho, s)) return FallaCarga(grabar, s, "MULTIPLE panel: bad character");
        uint8_t reservado[2] = {};
        s->SerializaUint8(grabar, seg.marcaA);
        s->SerializaUint8(grabar, seg.marcaB);
        s->Serializa(grabar, reservado, sizeof reservado);
        s->SerializaInt32(grabar, seg.escenario);
        if (s->HayError()) return FallaCarga(grabar, s, nullptr);
        if (!grabar) {
            if (!seg.bicho) return FallaCarga(grabar, s, "MULTIPLE panel: unknown tracked character");
            seguimientos.push_back(seg);
        }
    }
    uint8_t reservado[2] = {};
    s->SerializaUint8(grabar, seguimientoArmado);
    s->SerializaUint8(grabar, retardado);
    s->Serializa(grabar, reservado, sizeof reservado);
    s->SerializaInt32(grabar, escenarioRetardo);
    s->SerializaInt32(grabar, cuentaRetardo);
    if (SerializaRefBicho(grabar, seleccion, s)) return FallaCarga(grabar, s, "MULTIPLE panel: bad character");
    if (SerializaItems(grabar, s)) return FallaCarga(grabar, s, nullptr);
    if (!grabar) {
        // The passage is an address and is not saved. Taking it again from each character keeps
        // the first SigueEscenario from seeing the loaded passage as a new one.
        for (SeguimientoBicho& seg : seguimientos) seg.referencia = PasoEnUsoMultiple(seg.bicho);
        ordenGrupo = ::GetOrdenGrupo(uint32_t(indiceOrdenGrupo));
    }
    if (SerializaRefBicho(grabar, conductor, s)) return FallaCarga(grabar, s, "MULTIPLE panel: bad character");
    s->SerializaInt32(grabar, escenarioSeleccion);
    if (SerializaRefBicho(grabar, candidato, s)) return FallaCarga(grabar, s, "MULTIPLE panel: bad character");
    s->SerializaInt32(grabar, escenarioCandidato);
    if (s->HayError()) return FallaCarga(grabar, s, nullptr);
    // Not saved on its own but derived from the armed entry that SerializaItems restored.
    if (!grabar) armado = armada ? 1 : 0;
    return 0;
}

int PanelMultiple::SerializaItems(int grabar, StreamGrabacion* s) {
    return SerializaItemsPanel(
        grabar, s, items, armada, kBytesItemMinimos, "MULTIPLE panel",
        [this](int32_t id) {
            std::unique_ptr<AccionNombradaB> e = CreaAccionNombradaBDeId(id);
            // The factory by id receives no panel, so the link is made by hand, as the factory by
            // name does with its second argument. An unknown id gives null, which is passed on to
            // the shared routine.
            if (e) e->panel = this;
            return e;
        },
        [](const AccionNombradaB&) { return true; });
}
