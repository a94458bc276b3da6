// The character panel: its item entries, the armed one and the batch buttons.
#include "Pantalla/Interfaz/PanelMochila.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/AccionesUsuario/AUManejarExplosivos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/ItemsPanel.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/ElementoPanel.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Sonido/MapeadorInput.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kElementoRecBatch = 131, kElementoPlayBatch = 132;
constexpr int32_t kElementoSenueloOn = 16, kElementoSenueloOff = 17, kElementoActivador1 = 144;
constexpr int32_t kTicksEventoCamara = 75;
constexpr int32_t kIdPistola = 1;
// A saved entry is at least its item id and its valid byte.
constexpr int64_t kBytesEntradaMinimos = 4 + 1;

} // namespace

// Rows 0 and 11 hold the same values, so the first and the last match for that item differ.
const FilaArmaMochila TablaArmasMochila[kNumFilasArmasMochila] = {
    {2, 10, 7},   {1, 6, 6},   {45, 45, 22}, {46, 46, 24}, {14, 17, 8}, {83, 8, 42}, {55, 55, 31},
    {72, 65, 37}, {81, 7, 41}, {60, 58, 33}, {38, 25, 23}, {2, 10, 7},  {3, 83, 7},  {108, 88, 61},
};

// Returns the first row of the item, or the last one with ultima, and -1 when there is none. The
// item shared by rows 0 and 11 gives 0 or 11.
int32_t GetFilaArmaMochila(int32_t idItem, bool ultima) {
    int32_t fila = -1;
    for (int32_t i = 0; i < kNumFilasArmasMochila; ++i)
        if (TablaArmasMochila[i].idItem == idItem) {
            fila = i;
            if (!ultima) break;
        }
    return fila;
}

void PanelMochila::Reset() {
    armada = nullptr;
    bicho = nullptr;
    lote = nullptr;
    indiceAliado = 0;
    cursorAccion = 0;
    indiceAccion = 0;
    filaArma = filaPistola = -1;
    modoLote = 0;
    // -1 marks that no camera angles are stored yet; Init then sets 0 and 40.
    angulos[0] = angulos[1] = -1.0f;
    miraX = miraY = 0;
    seguimientoArmado = 1;
    cuentaEvento = 0;
    idEvento = -1;
    eventoActivo = 0;
    zoomado = 0;
    visorZoom = -1;
    retardado = 0;
    cuentaRetardo = escenarioRetardo = 0;
    escenarioSeguido = 0;
    armado = 0;
}

int PanelMochila::Init(uint32_t i, const NodoMsb* definicion) {
    items.clear();
    Reset();
    char token[41] = {};
    if (definicion) definicion->GetCadenaTag("TOKEN", token, sizeof token, "");
    // A null definition also leaves the token empty and returns here, so the code below can use
    // definicion without a check.
    if (!token[0]) return 1;
    SubInterfaz::Init(i, token);
    // Looks the character up by nombre, so it follows the base Init that receives the token.
    BuscaBicho();
    cursorAccion = 1;
    // The page's bars and batch buttons, then its items.
    int r = RegistraBarras();
    // After a failure the remaining lists are skipped and the first error code is returned.
    for (const char* lista : {"ITEMS_BASICOS", "ITEMS"})
        if (r == 0) r = LoadItems(definicion->FindTag(lista));
    if (r != 0) {
        items.clear();
        Libera();
        return r;
    }
    filaArma = GetFilaArmaMochila(kIdPistola);
    // Scenarios keep no camera pair: the stored view is the default one.
    angulos[0] = 0.0f, angulos[1] = 40.0f;
    if (const Bicho* b = GetBicho()) escenarioSeguido = b->escenario;
    indiceAccion = EligeAccion();
    return 0;
}

namespace {

Visor* GetVisorPrincipalPanel() {
    GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return v ? v->GetVisorPrincipal() : nullptr;
}

// The character stands in the main viewer's scenario at a point the view shows.
bool EnVisorPrincipal(const Bicho* b) {
    const Visor* v = GetVisorPrincipalPanel();
    return b && v && v->escenario == b->escenario && v->IsPuntoVisible(b->pos);
}

// Whether the character, shown, takes the keyboard: at a crewed tank's wheel in no container or a
// lift, or seated in a container whose compartment drives by keys.
bool TomaTeclado(const Bicho* b) {
    // While leaving a compartment the character does not take the keyboard, even if still recorded
    // inside it.
    if (!b || b->tipoMotor == FST_SALIENDO_HABITACULO) return false;
    const Bicho* c = b->dentroDe;
    if (!c || c->tipo == TPB_ASCENSOR) return b->asientoConductor != nullptr;
    const Habitaculo* h = c->habitaculo;
    const OcupanteHabitaculo* o = h ? h->FindOcupante(b) : nullptr;
    // Both bits of 0x101 must be set: capabilities of 0x001 or 0x100 alone are not enough. The
    // occupant must also be seated.
    return h && (h->capacidades & 0x101) == 0x101 && o && o->sentado;
}

// The order type is looked up by name, and the entity goes in reference 0.
Orden OrdenConBicho(const char* tipo, Bicho* b) {
    Orden o;
    o.tipo = GetTipoOrdenDeNombre(tipo);
    o.SetRef(0, b);
    return o;
}

} // namespace

void PanelMochila::Show() {
    visible = 1;
    MarcaIndicadores();
    Destella();
    Bicho* b = GetBicho();
    // The teclado flag ensures one start order per control period; Hide sends the matching end
    // order and clears it.
    if (!teclado && TomaTeclado(b)) {
        OnOrden(OrdenConBicho("V_EMPIEZA_CONTROL_POR_TECLADO", b->dentroDe), 0);
        teclado = 1;
    }
    // The angles are kept when the main viewer actually shows this character, so a view of
    // somewhere else does not replace them.
    if (EnVisorPrincipal(b)) GuardaAngulosCamara();
}

void PanelMochila::Hide() {
    visible = 0;
    QuitaIndicadores();
    Bicho* b = GetBicho();
    // The end order is sent because control was started, without testing TomaTeclado again. If the
    // character has left its container meanwhile, the reference is null.
    if (teclado) {
        OnOrden(OrdenConBicho("V_TERMINA_CONTROL_POR_TECLADO", b ? b->dentroDe : nullptr), 0);
        teclado = 0;
    }
    if (EnVisorPrincipal(b)) GuardaAngulosCamara();
    // A nonzero low byte of lanzallamas leads to the order to stop firing when the panel goes
    // away.
    if (b && b->interfaz && (b->interfaz->p.lanzallamas & 0xff)) {
        Orden o;
        o.tipo = GetTipoOrdenDeNombre("V_DEJA_DISPARAR_LANZALLAMAS");
        OnOrden(o, 0);
    }
}

void PanelMochila::PasoTeclado() {
    ServiciosPantalla* servicios = GetServiciosPantalla();
    const MapeadorInput* m = servicios ? servicios->GetMapeador() : nullptr;
    // The parameter bytes' order: forward, back... as the driving order reads them.
    static constexpr int kAcciones[8] = {142, 141, 143, 144, 145, 147, 148, 146};
    uint8_t estados[8] = {};
    // Without an input mapper all eight states are 0 and no order is sent.
    for (int i = 0; i < 8; ++i) estados[i] = m && m->IsAccionActiva(kAcciones[i]) ? 1 : 0;
    bool moviendo = estados[0] || estados[1] || estados[2] || estados[3];
    Orden o;
    if (controlB) {
        // When controlB is set, entries 5 and 6 count as movement too. Action 147 alone therefore
        // sends the diving order, but would send nothing when driving.
        moviendo = moviendo || estados[5] || estados[6];
        if (!moviendo) return;
        // Moving with controlB set puts away the armed entry first; the driving order keeps it.
        if (armada) SueltaArmada();
        o.tipo = GetTipoOrdenDeNombre("V_BUCEA_SEGUN_TECLADO");
    } else {
        if (!moviendo) return;
        o.tipo = GetTipoOrdenDeNombre("V_CONDUCE_SEGUN_TECLADO");
    }
    // All eight states travel in the parameters, including those that do not trigger an order by
    // themselves.
    std::memcpy(o.parametros, estados, sizeof estados);
    OnOrden(o, 0);
}

void PanelMochila::MarcaIndicadores() {
    if (Bicho* b = GetBicho()) b->SetIndicadorOpcion(1);
}

void PanelMochila::QuitaIndicadores() {
    if (Bicho* b = GetBicho()) b->SetIndicadorOpcion(0);
}

// Inside a container it is the container that flashes, in place of the character.
void PanelMochila::Destella() {
    Bicho* b = GetBicho();
    if (!b) return;
    (b->dentroDe ? b->dentroDe : b)->SetFlashFijo();
}

// Without a main viewer the stored angles stay as they were.
void PanelMochila::GuardaAngulosCamara() {
    if (const Visor* v = GetVisorPrincipalPanel()) {
        angulos[0] = v->GetGiroGrados();
        angulos[1] = v->GetInclinacionGrados();
    }
}

// Repeats the zoom on the current main viewer while zoomado is set, and records which viewer
// received it.
void PanelMochila::TransicionZoom() {
    if (!zoomado) return;
    if (Visor* v = GetVisorPrincipalPanel()) {
        v->SetTransicionZoom(4.0f, 1.0f);
        visorZoom = v->id;
    }
}

// Works on a visible panel with a main viewer; otherwise the flag is not set either.
void PanelMochila::ActivaZoom() {
    if (!visible) return;
    if (Visor* v = GetVisorPrincipalPanel()) {
        v->SetTransicionZoom(4.0f, 1.0f);
        zoomado = 1;
        visorZoom = v->id;
    }
}

// Just the flag is cleared; no zoom transition is started from here.
void PanelMochila::RestauraZoom() { zoomado = 0; }

int PanelMochila::LoadItems(const NodoMsb* lista) {
    return CargaItemsPanel(
        lista, items, [](const char* n) { return CreaAccionNombrada(n); },
        [this](int32_t id) { return RegistraElemento(GestorInterfaz::kDuenoMochila, id); });
}

// The condition bars need a difficulty value for the token and the life bar a life value; -1 means
// none in both cases. The batch buttons follow, and a failure skips the rest.
int PanelMochila::RegistraBarras() {
    int r = 0;
    if (GetValorDificultad2(nombre) != -1.0f)
        r = RegistraElemento(GestorInterfaz::kDuenoMochila, ElementoPanel::kTriBarras);
    if (r == 0 && GetVidaComandoToken(nombre) != -1)
        r = RegistraElemento(GestorInterfaz::kDuenoMochila, ElementoPanel::kBarraVida);
    for (int32_t id : {ElementoPanel::kRecBatch, ElementoPanel::kPlayBatch})
        if (r == 0) r = RegistraElemento(GestorInterfaz::kDuenoMochila, id);
    return r;
}

// Bars and batch buttons come before the items, in the same order as Init.
void PanelMochila::RegistraPagina() {
    if (RegistraBarras() != 0) return;
    for (const auto& item : items)
        if (item->elemento && RegistraElemento(GestorInterfaz::kDuenoMochila, item->elemento) != 0) return;
}

void PanelMochila::Libera() {
    if (puesto) {
        items.clear();
        armada = nullptr;
    }
    SubInterfaz::Libera();
}

// The token gives the allied index, and the index gives the character.
void PanelMochila::BuscaBicho() {
    indiceAliado = GetIndiceComandoToken(nombre);
    bicho = GetBichoComando(indiceAliado);
}

void PanelMochila::SueltaArmada() {
    if (armada && armada->pulsada) armada->Suelta(GetBicho());
    // Cleared before ReeligeAccion, which would otherwise choose the released entry's action
    // again.
    armada = nullptr;
    armado = 0;
    ReeligeAccion();
}

// The armed entry decides the action, or else the default does. The old action is disarmed when
// the index really changes, so calling this on each tick does not disturb an action in progress.
void PanelMochila::ReeligeAccion() {
    const int32_t c = armada ? armada->GetIndiceAccion() : EligeAccion();
    if (c == indiceAccion) return;
    if (AccionInterfaz* a = GetAccionInterfaz(indiceAccion)) a->Desarma();
    indiceAccion = c;
}

void PanelMochila::PideCursor(const InfoPuntero* info) {
    AccionInterfaz* a = GetAccion();
    if (a && info) cursorAccion = a->GetCursor(*info, GetBicho());
}

void PanelMochila::SetModoA(uint8_t m, bool recalcula, const InfoPuntero* info) {
    if (m == modoA) return;
    modoA = m;
    if (armada || !recalcula) return;
    ReeligeAccion();
    PideCursor(info);
}

void PanelMochila::SetModoC(uint8_t m, bool recalcula, const InfoPuntero* info) {
    if (m == modoC) return;
    modoC = m;
    // With nothing armed the action is chosen again even if recalcula is false. With an entry
    // armed this happens when the mode is switched on with recalcula; otherwise the index is just
    // set back to the entry's action, without disarming or asking for a cursor.
    if (!armada || (m && recalcula)) {
        ReeligeAccion();
        PideCursor(info);
    } else {
        indiceAccion = armada->GetIndiceAccion();
    }
}

void PanelMochila::OnElemento(int32_t id) {
    // Batch modes are 0 idle, 1 recording and 2 playing. This button goes from 0 to 1, and from 1
    // or 2 back to 0.
    if (id == kElementoRecBatch) modoLote = modoLote == 0 ? 1 : 0;
    if (id == kElementoPlayBatch) {
        // While recording or playing this button stops the batch; from idle it starts playback.
        if (modoLote != 0) {
            if (lote) lote->Para();
            modoLote = 0;
        } else {
            if (lote) lote->Reproduce();
            modoLote = 2;
        }
    }
    // The id is also looked up among the items. One that matches none, as a batch button normally
    // would, releases the armed entry.
    ArmaElemento(id);
    MuestraObjetivoElemento(id, false);
}

// The secondary click forces the camera event even when the target is already in view.
void PanelMochila::OnElementoSecundario(int32_t, int32_t id) { MuestraObjetivoElemento(id, true); }

void PanelMochila::ArmaElemento(int32_t id) {
    AccionNombrada* e = nullptr;
    for (const auto& item : items)
        if (item->elemento == id) {
            e = item.get();
            break;
        }
    // Pressing the armed entry again does nothing, and neither does an unknown id with nothing
    // armed.
    if (e == armada) return;
    SueltaArmada();
    if (!e) return;
    e->Pulsa(GetBicho());
    if (!e->pulsada) return;
    // An entry whose action the table lacks is never armed: the default action stays.
    if (!GetAccionInterfaz(e->GetIndiceAccion())) {
        e->pulsada = 0;
        return;
    }
    armada = e;
    armado = 1;
    // Called after armada is set, so that it switches to the entry's action and disarms the
    // previous one.
    ReeligeAccion();
    filaPistola = GetFilaArmaMochila(kIdPistola);
    // Takes the last matching row. An entry without a row leaves the previous weapon row in place.
    if (const int32_t f = GetFilaArmaMochila(e->id, true); f >= 0) filaArma = f;
}

// Elements 144 to 148 become activator numbers 1 to 5, so 146 gives 3.
void PanelMochila::MuestraObjetivoElemento(int32_t id, bool forzado) {
    if (id == kElementoSenueloOn || id == kElementoSenueloOff)
        MuestraSenuelo(forzado);
    else if (id >= kElementoActivador1 && id < kElementoActivador1 + 5)
        MuestraActivador(id - kElementoActivador1 + 1, id, forzado);
}

void PanelMochila::MuestraSenuelo(bool forzado) {
    const Bicho* b = GetBicho();
    const Bicho* activador = b ? b->FindContenidoTipo(TPB_ACTIVADOR) : nullptr;
    const Bicho* objetivo =
        activador && activador->datosTipo ? static_cast<const Bicho*>(activador->datosTipo->GetObjeto()) : nullptr;
    // A target that is inside a container is not shown.
    if (objetivo && !objetivo->contenedor) MuestraObjetivo(objetivo, forzado);
}

void PanelMochila::MuestraActivador(int32_t n, int32_t elemento, bool forzado) {
    const Bicho* b = GetBicho();
    const EstadoInterfazUnidad* e = b ? b->interfaz : nullptr;
    if (!e) return;
    bool gris = false;
    // When EstadoActivador returns true, the bomb searched for has the previous number: element
    // 146 then looks for 2 instead of 3.
    const int32_t numero = EstadoActivador(elemento, gris) ? n - 1 : n;
    for (int32_t i = 0; i < e->bombasPuestas.GetNum(); ++i) {
        const Bicho* bomba = e->bombasPuestas.Get(i);
        if (!bomba || !bomba->datosTipo) continue;
        const int32_t* w = bomba->datosTipo->palabras;
        // Word 0 holds flags and word 1 the bomb's number. Spent bombs are skipped and the first
        // match is shown.
        if (!(w[0] & AUManejarExplosivos::kBombaGastada) && w[1] == numero) {
            MuestraObjetivo(bomba, forzado);
            return;
        }
    }
}

namespace {

// The point projects strictly inside the viewer's rectangle.
bool ProyectaDentro(const Visor& v, const float p[3]) {
    if (!v.vista || !v.control) return false;
    Vec2 q;
    v.vista->proyeccion.Proyecta(q, Vec3{p[0], p[1], p[2]});
    const GERectangulo& r = v.rectVista;
    // Projected coordinates become screen ones by removing the view origin, scaling and adding the
    // rectangle's corner. With 300 projected, origin 200, zoom 0.5 and corner 10, x is 60.
    const float x = (q.x - v.vista->origen.x) * v.control->zoom + float(r.x);
    const float y = (q.y - v.vista->origen.y) * v.control->zoom + float(r.y);
    return x > float(r.x) && x < float(r.x + r.ancho) && y > float(r.y) && y < float(r.y + r.alto);
}

} // namespace

void PanelMochila::MuestraObjetivo(const Bicho* objeto, bool forzado) {
    Visor* v = GetVisorPrincipalPanel();
    Bicho* b = GetBicho();
    GestorVisores* visores = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    // The camera shot needs the object's polygon, and the event needs the panel's character and
    // the drama manager.
    if (!objeto || !objeto->poligono || !v || !b || !visores || !visores->drama) return;
    const int32_t escenario = GetEscenarioPadre(objeto->escenario);
    // An unforced request does nothing if the object is already on screen. Its parent scenario is
    // compared, since that is what the viewer would show.
    if (!forzado && v->escenario == escenario && ProyectaDentro(*v, objeto->pos)) return;
    PlanoCamara plano;
    plano.pos[0] = objeto->pos[0], plano.pos[1] = objeto->pos[1], plano.pos[2] = objeto->pos[2];
    plano.poligono = objeto->poligono;
    plano.escenario = objeto->escenario;
    plano.giro = GetAnguloCamara();
    plano.inclinacion = GetCamaraValor();
    plano.zoom = v->GetZoom();
    const PosMundo pos{objeto->pos[0], objeto->pos[1], objeto->pos[2], objeto->poligono};
    // The panel's own angles serve when the object shares the character's scenario and passes the
    // sector test; otherwise BuscaPuntoVista is called for the position.
    if (objeto->escenario != b->escenario || !TestPuntoSector(pos, plano.giro, plano.inclinacion))
        BuscaPuntoVista(pos, plano.giro, plano.inclinacion);
    // The panel tracks one event at a time. The previous one has to end before idEvento is
    // overwritten, or its id would be lost and it could not be removed.
    if (eventoActivo) FinEventoCamara();
    eventoActivo = 1;
    cuentaEvento = kTicksEventoCamara;
    idEvento = visores->drama->AddEventoCamara(b, plano, EventoDrama::CAMARA);
}

void PanelMochila::TickEventoCamara() {
    // The count falls while an event is active, so an event set to 75 ends on the 75th call.
    if (eventoActivo && --cuentaEvento <= 0) FinEventoCamara();
}

// The panel's own state is cleared even when there is no drama manager to remove the event from.
void PanelMochila::FinEventoCamara() {
    eventoActivo = 0;
    cuentaEvento = 0;
    if (g_SupraInterfaz)
        if (GestorVisores* v = g_SupraInterfaz->GetGestorVisores(); v && v->drama) v->drama->RemoveEvento(idEvento);
    idEvento = -1;
}

void PanelMochila::ActualizaMira(bool miradaActiva, int32_t dx, int32_t dy) {
    const Bicho* b = GetBicho();
    // Leaving mouse look returns the offsets to the centre.
    if (!miradaActiva || !b || !b->interfaz) {
        miraX = miraY = 0;
        return;
    }
    // Wide sums: a delta never overflows the offsets before the clamp.
    const int64_t x = int64_t(miraX) + dx, y = int64_t(miraY) + dy;
    // In this mode the look moves sideways only, from 0 to 256.
    if (b->interfaz->pasoObservado) {
        miraX = int32_t(std::clamp<int64_t>(x, 0, 256));
        miraY = 0;
        return;
    }
    // At the 0.2 degrees per unit used by the offset getters, these limits are 44.8 degrees to
    // either side, and 15.8 one way and 7.8 the other in tilt.
    miraX = int32_t(std::clamp<int64_t>(x, -224, 224));
    miraY = int32_t(std::clamp<int64_t>(y, -79, 39));
}

void PanelMochila::Update() {
    // The game screen's free relative mouse is its mouse look; a clipped drag is not.
    const SupraInterfaz* s = g_SupraInterfaz;
    const bool mirada = s && s->focoDrama && !s->rectFoco;
    ActualizaMira(mirada, mirada ? s->movimientoRaton[0] : 0, mirada ? s->movimientoRaton[1] : 0);
    if (teclado || controlB) PasoTeclado();
    TickEventoCamara();
    // Playback that has finished, or that has no batch, returns to idle so that OnOrden accepts
    // orders again.
    if (modoLote == 2 && (!lote || !lote->IsReproduciendo())) modoLote = 0;
    // An entry that came up by itself is dropped before ReeligeAccion, which then goes back to the
    // default action.
    if (armada && !armada->pulsada) {
        armada = nullptr;
        armado = 0;
    }
    ReeligeAccion();
    SigueEscenarioMochila();
}

void PanelMochila::SigueEscenarioMochila() {
    Bicho* b = GetBicho();
    if (!b) return;
    // A delayed focus holds while the character remains in the scenario it was set for and flag
    // 0x100 is clear. Otherwise it is cancelled and the normal follow runs at once.
    if (retardado && b->escenario == escenarioRetardo && !(b->interfaz && (b->interfaz->p.flagsMarca & 0x100))) {
        // With a count of 3, three ticks just wait and the fourth moves the camera, then continues
        // into the normal follow.
        if (cuentaRetardo != 0) {
            --cuentaRetardo;
            return;
        }
        // The flash marks a change of parent scenario; moving between scenarios of the same parent
        // does not cause it.
        if (GetEscenarioPadre(b->escenario) != GetEscenarioPadre(escenarioSeguido)) Destella();
        EnfocaBichoPos(b, b->pos);
        MarcaEscenarioPanel(b->escenario);
    }
    // The old delay is cleared before the state is copied, so a delay present afterwards was set
    // by this call to SigueEscenario.
    retardado = 0;
    cuentaRetardo = 0;
    EstadoSeguimiento e;
    e.escenario = escenarioSeguido;
    e.armado = seguimientoArmado;
    e.retardado = retardado;
    e.cuenta = cuentaRetardo;
    e.escenarioRetardo = escenarioRetardo;
    SigueEscenario(b, e, ReglasSeguimiento{});
    escenarioSeguido = e.escenario;
    seguimientoArmado = e.armado;
    retardado = e.retardado;
    cuentaRetardo = e.cuenta;
    escenarioRetardo = e.escenarioRetardo;
}

// Reads or writes the panel in one fixed order, which is the save layout. Loading empties the
// panel first and checks values as it goes, and errors go through FallaCarga.
int PanelMochila::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        items.clear();
        Reset();
        ResetEstado();
    }
    if (SubInterfaz::Serializa(grabar, s)) return FallaCarga(grabar);
    if (!puesto) return 0;
    s->SerializaInt32(grabar, modoLote);
    Bicho* b = bicho;
    if (SerializaRefBicho(grabar, b, s)) return FallaCarga(grabar);
    if (!grabar) bicho = b;
    s->SerializaInt32(grabar, filaArma);
    s->SerializaInt32(grabar, filaPistola);
    // The index is brought up to date before saving, so that it matches the armed entry or the
    // default at that moment.
    if (grabar) indiceAccion = armada ? armada->GetIndiceAccion() : EligeAccion();
    // Written as 0, and ignored when read; it just keeps its place in the layout.
    int32_t palabraAccion = 0;
    s->SerializaInt32(grabar, indiceAliado);
    s->SerializaInt32(grabar, cursorAccion);
    s->SerializaInt32(grabar, palabraAccion);
    s->SerializaInt32(grabar, indiceAccion);
    s->SerializaInt32(grabar, miraX);
    s->SerializaInt32(grabar, miraY);
    s->SerializaInt32(grabar, cuentaEvento);
    s->SerializaInt32(grabar, idEvento);
    s->SerializaUint8(grabar, eventoActivo);
    // Three bytes that complete the preceding flag byte to four. The same buffer serves again
    // after retardado.
    uint8_t reservado[3] = {};
    s->Serializa(grabar, reservado, sizeof reservado);
    if (s->HayError()) return FallaCarga(grabar);
    // The ranges are checked before the items are read, so a bad mode, weapon row or allied index
    // stops the load early.
    if (!grabar) {
        if (modoLote < 0 || modoLote > 2) return FallaCarga(grabar, s, "character panel: bad batch mode");
        if (filaArma < -1 || filaArma >= kNumFilasArmasMochila || filaPistola < -1 ||
            filaPistola >= kNumFilasArmasMochila)
            return FallaCarga(grabar, s, "character panel: bad weapon row");
        if (indiceAliado < 0 || indiceAliado >= kNumRegistroAliados)
            return FallaCarga(grabar, s, "character panel: bad allied index");
    }
    if (SerializaItems(grabar, s)) return FallaCarga(grabar);
    s->SerializaFloat(grabar, angulos[0]);
    s->SerializaFloat(grabar, angulos[1]);
    s->SerializaUint8(grabar, seguimientoArmado);
    s->SerializaUint8(grabar, zoomado);
    s->SerializaInt32(grabar, visorZoom);
    s->SerializaInt32(grabar, escenarioSeguido);
    s->SerializaUint8(grabar, retardado);
    s->Serializa(grabar, reservado, sizeof reservado);
    s->SerializaInt32(grabar, cuentaRetardo);
    s->SerializaInt32(grabar, escenarioRetardo);
    if (s->HayError()) return FallaCarga(grabar);
    if (!grabar) {
        // An infinite or NaN angle is rejected here, before it can be used as a stored camera
        // view.
        if (!std::isfinite(angulos[0]) || !std::isfinite(angulos[1]))
            return FallaCarga(grabar, s, "character panel: bad camera angle");
        armado = armada ? 1 : 0;
        // Once the items are loaded, the action comes from the armed entry or the default and
        // replaces the index read earlier.
        indiceAccion = armada ? armada->GetIndiceAccion() : EligeAccion();
    }
    return 0;
}

int PanelMochila::SerializaItems(int grabar, StreamGrabacion* s) {
    // An unknown id is skipped; an entry whose action the table lacks is never armed.
    return SerializaItemsPanel(
        grabar, s, items, armada, kBytesEntradaMinimos, "character panel",
        [](int32_t id) { return CreaAccionNombradaDeId(id); },
        [](const AccionNombrada& e) { return GetAccionInterfaz(e.GetIndiceAccion()) != nullptr; }, true);
}

// Returns 1 and keeps an error already set on the stream. A failed save changes nothing in the
// panel; a failed load empties it and releases it, clearing the items even if the panel was not in
// place.
int PanelMochila::FallaCarga(int grabar, StreamGrabacion* s, const char* motivo) {
    if (s && !s->HayError()) s->MarcaError(motivo);
    if (!grabar) {
        items.clear();
        armada = nullptr;
        armado = 0;
        bicho = nullptr;
        SubInterfaz::Libera();
    }
    return 1;
}

int32_t PanelMochila::GetCursor() const {
    const Bicho* b = GetBicho();
    // A character out of action shows cursor 1, whatever the current action last asked for.
    return b && (b->flagsEstado & Bicho::kFueraDeAccion) ? 1 : cursorAccion;
}

// The look offset becomes a binary angle, with the sign reversed for the turn: 100 units give -20
// degrees. The tilt below keeps its sign.
int32_t& PanelMochila::GetDesvioGiro(int32_t& d) const { return d = int32_t(GradosABinario(float(miraX) * -0.2f)); }

int32_t& PanelMochila::GetDesvioInclinacion(int32_t& d) const {
    return d = int32_t(GradosABinario(float(miraY) * 0.2f));
}

AccionInterfaz* PanelMochila::GetAccion() const {
    // Worked out afresh instead of read from indiceAccion, so it is right even before
    // ReeligeAccion has run this tick.
    return GetAccionInterfaz(armada ? armada->GetIndiceAccion() : EligeAccion());
}

bool PanelMochila::OnRaton(const MensajeRaton& m) {
    AccionInterfaz* a = GetAccion();
    Bicho* b = GetBicho();
    if (!a) return false;
    // Anything but a right release without modifiers goes straight to the action and cannot
    // release the armed entry.
    if (m.GetCodigo() != MensajeRaton::kDerechoSoltado || m.modificadores != 0) {
        a->OnRaton(m, b);
        return false;
    }
    // While falling, jumping a fence or climbing up, the right release is dropped: the action does
    // not see it and the entry stays armed.
    if (b && (b->tipoMotor == FST_CAYENDO || b->tipoMotor == FST_SALTANDO_VALLA || b->tipoMotor == FST_ENCARAMANDOSE))
        return false;
    // Asked before the action handles the release, because handling it may change the state the
    // answer depends on.
    const bool termina = a->TerminaConBotonDerecho(b);
    a->OnRaton(m, b);
    if (termina && armada) SueltaArmada();
    return false;
}

void PanelMochila::OnOrden(const Orden& orden, int32_t soltar) {
    Orden o = orden;
    const EstadoPartida& e = GetEstadoPartida();
    o.jugador = e.red && e.bandoLocal > 0 ? e.bandoLocal : 0;
    // While recording, the order is added to the batch instead of being given, and the armed entry
    // stays so that more can follow.
    if (lote && modoLote == 1) {
        lote->Add(&o);
        return;
    }
    // During playback the orders that reach the panel are discarded.
    if (lote && modoLote == 2) return;
    // The armed entry is released before the order is given, and just when the caller asks for it.
    if (soltar && armada) SueltaArmada();
    if (g_SupraInterfaz && GetBicho()) g_SupraInterfaz->DaOrden(GetBicho(), o);
}
