// The drama manager: queue, plans by target, the dramatic viewer's requests, the binocular
// information window, the dramatic focus and the saved part.
#include "Pantalla/SupraInterfaz/GestorDrama.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Geometria/PosMundo.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/InterfazConsola.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/VentanaInfoPrismaticos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Juego/Volumenes/VolColision.h"
#include "Ventanas/ServiciosVentanas.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// The flash the watched entity shows while the information window is up.
constexpr uint32_t kFlashObservado = 2;

// Half a turn is 2147483648 binary units, so 1073741824 gives 90 degrees.
float GradosDeBinario(uint32_t a) { return float(double(a) * (180.0 / 2147483648.0)); }
// The angle is first brought into one turn, since converting a negative double to unsigned is
// undefined. For example, -90 degrees gives -1073741824, which wraps to 3221225472 (270 degrees),
// and 450 degrees ends up as 90.
uint32_t BinarioDeGrados(float g) {
    double v = double(g) * (2147483648.0 / 180.0);
    v = std::fmod(v, 4294967296.0);
    if (v < 0) v += 4294967296.0;
    return uint32_t(v);
}

// A null entity counts as controllable, which lets AddEventoCamara queue a shot that belongs to
// nobody.
bool PuedoControlar(const Bicho* b) { return !b || GetEstadoPartida().PuedeControlar(b->GetNombreToken()); }

GestorInterfaz* GetInterfaz() { return g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr; }

const ElementoInterfaz* GetElementoActivo() {
    GestorInterfaz* gi = GetInterfaz();
    return gi ? gi->elementoActivo : nullptr;
}

bool Consolas() { return g_ParametrosGlobales && g_ParametrosGlobales->interfazConsolas; }

// A signed binary angle (an offset either way) in degrees.
float GradosDeDesvio(int32_t a) { return float(double(a) * (180.0 / 2147483648.0)); }

// The player's turn and tilt offsets for the dramatic view, in degrees: the pad interface's look
// offsets, else those of the event's panel (only the backpack panel has any).
void AjusteVistaJugador(const ElementoInterfaz* elemento, float& giro, float& inclinacion) {
    // Both offsets start at zero, so the angles stay as they came when neither the console
    // interface nor a panel supplies any.
    int32_t dg = 0, di = 0;
    if (Consolas()) {
        const GestorInterfaz* gi = GetInterfaz();
        if (const InterfazConsola* c = gi ? gi->GetInterfazConsola() : nullptr) {
            c->GetDesvioGiro(dg);
            c->GetDesvioInclinacion(di);
        }
    } else if (const auto* panel = dynamic_cast<const SubInterfaz*>(elemento)) {
        panel->GetDesvioGiro(dg);
        panel->GetDesvioInclinacion(di);
    }
    // The offsets are converted as signed values: -1073741824 turns the view by -90 degrees, where
    // the unsigned conversion would add 270.
    giro += GradosDeDesvio(dg);
    inclinacion += GradosDeDesvio(di);
}

// The dramatic viewer's screen rectangle, where the viewer manager put it (not its view's rectangle
// in the projected plane, which moves with what it shows).
GERectangulo GetRectDramatico(const GestorVisores* v) {
    // Without a manager or a dramatic viewer the rectangle is empty and at the origin.
    const Visor* d = v ? v->GetVisorDramatico() : nullptr;
    return d ? d->rect : GERectangulo{0, 0, 0, 0};
}

} // namespace

GestorDrama::GestorDrama(GestorVisores* v) : visores(v) {}

GestorDrama::~GestorDrama() { Libera(); }

// Can be called again on a used manager: the old window is taken down before it is replaced. The
// manager only counts as initialised once the new window has been set up; otherwise it answers 1
// and keeps no window.
int GestorDrama::Init() {
    QuitaInfo();
    ventanaInfo.reset();
    actual.Limpia();
    anterior.Limpia();
    cola.clear();
    vistaActiva = infoMostrada = 0;
    giroRecordado = inclinacionRecordada = 0;
    siguienteId = 0;
    inicializado = 0;
    ventanaInfo = std::make_unique<VentanaInfoPrismaticos>();
    if (ventanaInfo->Init(100) != 0) {
        ventanaInfo.reset();
        return 1;
    }
    inicializado = 1;
    return 0;
}

void GestorDrama::Libera() {
    // The window has to leave its parent before it is destroyed, or the parent would keep a
    // pointer to a dead child.
    QuitaInfo();
    ventanaInfo.reset();
    cola.clear();
}

// Does nothing unless the window is up, so the other methods call it freely. It undoes PonInfo:
// window out of its parent, flash bit off, reference dropped.
void GestorDrama::QuitaInfo() {
    if (!infoMostrada) return;
    if (ventanaInfo && ventanaInfo->padre) ventanaInfo->padre->RemoveHija(ventanaInfo.get());
    infoMostrada = 0;
    // The reference may read null if the entity was removed meanwhile; otherwise only this one
    // flash bit is cleared and the others are kept.
    if (Bicho* b = static_cast<Bicho*>(static_cast<Referenciable*>(bichoInfo.objetivo)))
        b->flagsFlash &= ~kFlashObservado;
    RefSegura::Reset(&bichoInfo);
}

void GestorDrama::PonInfo(Bicho* observado) {
    if (!ventanaInfo) return;
    GERectangulo r = GetRectDramatico(visores);
    // The window hangs just under the dramatic viewer: for a rectangle at (50, 100) that is 200
    // high it goes to (49, 302).
    ventanaInfo->SetPosicion(r.x - 1, r.y + r.alto + 2);
    ventanaInfo->SetBicho(observado);
    V_Ventana* raiz = visores ? visores->GetRaiz() : nullptr;
    // The parent check keeps the window from being added twice to the same root.
    if (raiz && ventanaInfo->padre != raiz) raiz->AddHija(ventanaInfo.get());
    infoMostrada = 1;
    // The entity is remembered so that QuitaInfo can put out the flash on the same one later,
    // whatever event is current by then.
    RefSegura::Set(&bichoInfo, observado);
    if (observado) observado->flagsFlash |= kFlashObservado;
}

// Closes what is on screen but leaves the queue and the current event alone, so a method can close
// the old view and open its own straight after.
void GestorDrama::TerminaVista() {
    vistaActiva = 0;
    if (visores) visores->CierraVistaDramatica();
    QuitaInfo();
}

// Ends the current event without closing the viewer: the next Update either finds another event or
// closes it. The kind stays in place and only the id becomes -1, the mark for no current event.
void GestorDrama::TerminaEvento() {
    if (actual.tipo == EventoDrama::OBSERVADO || actual.tipo == EventoDrama::OBSERVADO_DUMMY) QuitaInfo();
    anterior = actual;
    actual.id = -1;
}

void GestorDrama::InsertaDelante(const EventoDrama& e) { cola.push_front(e); }

// Keeps one queued event per entity: older ones of the same entity are erased before the new one
// goes in. The id is used up and returned even when the switch below does not queue the event; -1
// means the player may not control the entity.
int32_t GestorDrama::AddEvento(Bicho* bicho, int32_t tipo, Bicho* objetivo) {
    if (!PuedoControlar(bicho)) return -1;
    const int32_t id = siguienteId++;
    EventoDrama e;
    e.tipo = tipo;
    e.id = id;
    e.deBicho = 1;
    e.SetBicho(bicho);
    GestorInterfaz* gi = GetInterfaz();
    e.elemento = gi ? gi->FindElementoDeBicho(bicho) : nullptr;
    for (auto it = cola.begin(); it != cola.end();) {
        if (it->deBicho && it->GetBicho() == bicho) {
            // The id has to be compared before the erase, which destroys the node the iterator
            // points to.
            if (it->id == actual.id) TerminaEvento();
            it = cola.erase(it);
        } else {
            ++it;
        }
    }
    switch (tipo) {
        case EventoDrama::FUERA_DE_VISTA: InsertaDelante(e); break;
        case EventoDrama::OBSERVADO:
        case EventoDrama::OBSERVADO_DUMMY:
            // The watched entity goes into the event first, because the queue stores a copy.
            e.SetObjetivo(objetivo);
            InsertaDelante(e);
            break;
        case EventoDrama::VENTANA_PRISMATICOS:
        case EventoDrama::ACCION:
        case EventoDrama::ACCION_ADELANTADA:
        case EventoDrama::APUNTADO:
            e.SetObjetivo(objetivo);
            // The action kinds need a panel that the player may control; without one nothing is
            // queued.
            if (!e.elemento || !GetEstadoPartida().PuedeControlar(e.elemento->nombre)) break;
            // An event whose panel is the active one is not interrupted. With such an event A in
            // front, a new B gives A, B; otherwise B goes in front and is shown at the next
            // Update.
            if (!cola.empty() && cola.front().elemento && cola.front().elemento == GetElementoActivo())
                cola.push_back(e);
            else
                InsertaDelante(e);
            break;
        default: break;
    }
    return id;
}

// The entity only serves for the control check and is not stored. The shot goes straight to the
// front, and Update shows it without looking at any entity's state.
int32_t GestorDrama::AddEventoCamara(Bicho* bicho, const PlanoCamara& plano, int32_t tipo) {
    if (!PuedoControlar(bicho) || tipo != EventoDrama::CAMARA) return -1;
    EventoDrama e;
    e.tipo = EventoDrama::CAMARA;
    e.id = siguienteId++;
    e.deBicho = 0;
    e.plano = plano;
    // The shot keeps the parent scenario, as the other plans do, because MuestraEventoCamara hands
    // it on unchanged.
    e.plano.escenario = GetEscenarioPadre(plano.escenario);
    InsertaDelante(e);
    return e.id;
}

int32_t GestorDrama::AddEventoCamaraBicho(Bicho* bicho) {
    if (!bicho) return -1;
    PlanoCamara plano;
    // The position is copied once, so the shot does not follow the entity if it moves afterwards.
    plano.pos[0] = bicho->pos[0], plano.pos[1] = bicho->pos[1], plano.pos[2] = bicho->pos[2];
    plano.poligono = bicho->poligono;
    plano.escenario = bicho->escenario;
    // The shot takes over the main viewer's camera; without that viewer it keeps turn 0, tilt 0
    // and zoom 1.0.
    if (const Visor* v = visores ? visores->GetVisorPrincipal() : nullptr) {
        EstadoCamaraVisor e;
        v->GetEstadoCamara(e);
        plano.giro = uint32_t(e.giro);
        plano.inclinacion = uint32_t(e.inclinacion);
        plano.zoom = e.zoom;
    }
    return AddEventoCamara(bicho, plano, EventoDrama::CAMARA);
}

void GestorDrama::RemoveEventoCola(int32_t id) {
    for (auto it = cola.begin(); it != cola.end();) {
        if (it->id != id) {
            ++it;
            continue;
        }
        it = cola.erase(it);
        // The current event is a copy of a queued one, so removing the original must also end the
        // copy.
        if (actual.id == id) TerminaEvento();
    }
}

// Looks only at entity events in the queue; a camera shot asked for an entity does not count,
// since it keeps no reference to it.
bool GestorDrama::HasBicho(const Bicho* bicho) const {
    if (!bicho) return false;
    for (const EventoDrama& e : cola)
        if (e.deBicho && e.GetBicho() == bicho) return true;
    return false;
}

void GestorDrama::AdelantaEvento(Bicho* bicho, int32_t tipo) {
    for (auto it = cola.begin(); it != cola.end(); ++it) {
        if (it->deBicho && it->GetBicho() == bicho && it->tipo == tipo) {
            // The splice relinks the node without copying the event, and the return is needed
            // because the iterator now stands at the front.
            cola.splice(cola.begin(), cola, it);
            return;
        }
    }
}

// The front of the queue is copied, not taken out, so an event stays on show update after update
// until it is removed, replaced in front or dropped here. The previous one is saved first, before
// the current one is overwritten.
void GestorDrama::Update() {
    anterior = actual;
    actual.id = -1;
    actual.tipo = 0;
    while (!cola.empty() && actual.id == -1) {
        actual = cola.front();
        // Camera shots have no entity to check, so the first one reached is accepted.
        if (!actual.deBicho) break;
        // An entity out of action drops its event (but for kind 5); one that is gone always does.
        const Bicho* b = actual.GetBicho();
        if (b && (actual.tipo == EventoDrama::FUERA_DE_VISTA || !(b->flagsEstado & Bicho::kFueraDeAccion))) break;
        // Dropping the event and setting the id back to -1 makes the loop try the next one: with A
        // out of action and B fit, A is popped and B becomes current.
        cola.pop_front();
        actual.id = -1;
    }
    if (actual.id == -1) {
        actual.tipo = 0;
        TerminaVista();
    } else {
        MuestraActual();
    }
    // Comes after the view has been updated, as it reads the current event and the dramatic
    // viewer's rectangle.
    if (!Consolas()) ActualizaFoco();
}

// Runs on each update with a current event, not just when it starts, so the methods below decide
// themselves whether to open, aim again or leave the view.
void GestorDrama::MuestraActual() {
    switch (actual.tipo) {
        case EventoDrama::VENTANA_PRISMATICOS:
        case EventoDrama::ACCION:
        case EventoDrama::ACCION_ADELANTADA:
        case EventoDrama::APUNTADO: MuestraEventoAccion(); break;
        case EventoDrama::FUERA_DE_VISTA: MuestraEventoBicho(); break;
        case EventoDrama::OBSERVADO:
        case EventoDrama::OBSERVADO_DUMMY: MuestraEventoObservado(); break;
        case EventoDrama::CAMARA: MuestraEventoCamara(); break;
        default: break;
    }
}

// Works out point and angles from the target's kind. On false the plan may be half filled and the
// caller drops it.
bool GestorDrama::GetPlanoAccion(Plano& p) const {
    const Bicho* o = actual.GetObjetivo();
    const Bicho* b = actual.GetBicho();
    if (!o) return false;
    // Where the view looks from: a passage's record, or the entity a ladder or hook hangs from.
    const Bicho* ancla = nullptr;
    Bicho::PosPaso paso;
    // Height added to the anchor point for the viewpoint; the ladder access replaces it with the
    // ladder's length.
    float subida = 60.0f;
    switch (o->tipo) {
        case TPB_VENTANA:
            if (!Bicho::GetDatosPaso(o, paso)) return false;
            if (actual.tipo == EventoDrama::VENTANA_PRISMATICOS) {
                // Looks through the window along the watcher's heading, taken relative to the
                // window's own: a passage at 30, a watcher at 120 and a window at 90 degrees give
                // 30 + 120 - 90 + 90 = 150.
                p.giro = GradosDeBinario(paso.angulo) + (b ? GradosDeBinario(b->angulo) : 0.0f) -
                         GradosDeBinario(o->angulo) + 90.0f;
                p.inclinacion = 5.0f;
                p.overlay = 1;
            } else {
                // The view is turned half round from the passage's angle, plus the same 90 degree
                // offset: a passage at 30 gives 300. The sum is not wrapped, so it can pass 360.
                p.giro = GradosDeBinario(paso.angulo) + 180.0f + 90.0f;
                p.inclinacion = 10.0f;
            }
            break;
        case TPB_PUERTA:
        case TPB_ESCALA:
            if (!Bicho::GetDatosPaso(o, paso)) return false;
            p.giro = GradosDeBinario(paso.angulo) + 180.0f + 90.0f;
            p.inclinacion = 10.0f;
            break;
        case TPB_ESCALA_ENROLLABLE:
        case TPB_ESCALA_SABANA:
        case TPB_GANCHO:
            // Only while hung: the view is on what it hangs from.
            ancla = o->datosTipo && o->datosTipo->GetFlag() ? static_cast<const Bicho*>(o->datosTipo->GetObjeto())
                                                            : nullptr;
            if (!ancla) return false;
            // What it hangs from has no passage record here, so its position is put into one and
            // the common code at the end can use it.
            paso.punto = PosGuardada{{ancla->pos[0], ancla->pos[1], ancla->pos[2]}, ancla->poligono};
            p.giro = GradosDeBinario(ancla->angulo) + 180.0f + 90.0f;
            p.inclinacion = 10.0f;
            break;
        case TPB_ACCESOESCALA: {
            // From above the ladder the access leads to, looking straight down.
            const Bicho* escala = o->datosTipo ? static_cast<const Bicho*>(o->datosTipo->GetObjeto()) : nullptr;
            // The cast confirms that the linked entity really carries ladder data before its
            // length is read.
            const auto* d = escala ? dynamic_cast<const DatosEscala*>(escala->datosTipo) : nullptr;
            if (!d || !Bicho::GetDatosPaso(escala, paso)) return false;
            subida = d->longitud;
            p.giro = GradosDeBinario(paso.angulo) + 90.0f;
            p.inclinacion = 90.0f;
            break;
        }
        default: return false;
    }
    p.pos[0] = paso.punto.pos[0];
    p.pos[1] = paso.punto.pos[1];
    p.pos[2] = paso.punto.pos[2] + subida;
    p.poligono = paso.punto.poligono;
    // The polygon decides the scenario, so a point without one cannot be shown.
    if (!p.poligono) return false;
    p.escenario = GetEscenarioPadrePoligono(p.poligono);
    return true;
}

bool GestorDrama::GetPlanoBicho(Plano& p) const {
    const Bicho* b = actual.GetBicho();
    // An entity inside another is shown by the outer one's position, angle and scenario.
    if (b && b->dentroDe) b = b->dentroDe;
    if (!b || !b->poligono) return false;
    p.pos[0] = b->pos[0], p.pos[1] = b->pos[1], p.pos[2] = b->pos[2];
    p.poligono = b->poligono;
    p.escenario = GetEscenarioPadre(b->escenario);
    p.inclinacion = 45.0f;
    p.giro = GradosDeBinario(b->angulo) + 90.0f;
    // A clear view of the point: outdoors one of the scenario's camera placements, indoors a turn
    // found around the first choice.
    const PosMundo pos{p.pos[0], p.pos[1], p.pos[2], b->poligono};
    // The searches work in binary angles; the starting pair is kept to tell whether they found
    // something else.
    const uint32_t giro0 = BinarioDeGrados(p.giro), inclinacion0 = BinarioDeGrados(p.inclinacion);
    uint32_t giro = giro0, inclinacion = inclinacion0;
    if (GetEscenarioSinSubjetiva(GetEscenarioPadrePoligono(b->poligono)))
        BuscaPuntoVistaRuta(pos, giro, inclinacion);
    else
        BuscaPuntoVistaGiro(pos, giro0, inclinacion0, giro, inclinacion);
    // Only a changed result is converted back, so an unchanged first choice keeps its exact
    // degrees.
    if (giro != giro0 || inclinacion != inclinacion0) {
        p.giro = GradosDeBinario(giro);
        p.inclinacion = GradosDeBinario(inclinacion);
    }
    return true;
}

// With nuevo it opens the viewer and sets its overlay; otherwise it only aims the open one, whose
// overlay stays as it was.
void GestorDrama::Abre(const Plano& p, float zoom, int32_t vista, bool nuevo) {
    if (!visores) return;
    PeticionVistaDramatica r;
    r.escenario = p.escenario;
    r.pasoTamano = 0;
    r.punto[0] = p.pos[0], r.punto[1] = p.pos[1], r.punto[2] = p.pos[2];
    r.flag = 0;
    r.zoom = zoom;
    r.vista = vista;
    r.inclinacion = p.inclinacion;
    r.giro = p.giro;
    if (nuevo) {
        vistaActiva = 1;
        visores->AbreVistaDramatica(r);
        visores->SetOverlayDramatica(p.overlay);
    } else {
        visores->ApuntaVistaDramatica(r);
    }
}

// Aims again on each update, so the view follows a target that moves and the player's offsets.
// When there is no plan the viewer is left as it is.
void GestorDrama::MuestraEventoAccion() {
    Plano p;
    if (!GetPlanoAccion(p)) return;
    AjusteVistaJugador(actual.elemento, p.giro, p.inclinacion);
    const bool nuevo = IsNuevo();
    // An open view is reused here and not closed through TerminaVista, so the information window
    // of an earlier watched event has to be taken down separately.
    if (nuevo) QuitaInfo();
    Abre(p, 1.0f, -1, nuevo || !vistaActiva);
}

void GestorDrama::MuestraEventoBicho() {
    // The view is laid once per event; the search for a clear view is not repeated while it is up.
    if (vistaActiva && !IsNuevo()) return;
    Plano p;
    // The plan is made before the old view is closed, so a failure leaves that view in place.
    if (!GetPlanoBicho(p)) return;
    if (vistaActiva) TerminaVista();
    Abre(p, 1.0f, -1, true);
}

void GestorDrama::MuestraEventoObservado() {
    Bicho* o = actual.GetObjetivo();
    if (!o) return;
    Plano p;
    // The dummy kind aims 25 units above the dummy; the rest aim at the top of the entity's
    // volume, or at its base when it has none.
    if (actual.tipo == EventoDrama::OBSERVADO_DUMMY && o->dummy) {
        p.pos[0] = o->dummy->pos[0], p.pos[1] = o->dummy->pos[1], p.pos[2] = o->dummy->pos[2] + 25.0f;
        p.poligono = o->dummy->poligono;
    } else {
        p.pos[0] = o->pos[0], p.pos[1] = o->pos[1],
        p.pos[2] = o->pos[2] + (o->volumen ? o->volumen->GetAltura() : 0.0f);
        p.poligono = o->poligono;
    }
    p.escenario = GetEscenarioPadre(o->escenario);
    // While the same event lasts, the point follows the entity but the angles stay those
    // remembered when the view was opened.
    if (vistaActiva && !IsNuevo()) {
        p.inclinacion = GradosDeBinario(inclinacionRecordada);
        p.giro = GradosDeBinario(giroRecordado);
        // The scenario's pre-drawn view nearest the remembered turn.
        const Escenario* e = g_Mundo && p.escenario >= 0 && p.escenario < g_Mundo->GetNumEscenarios()
                                 ? g_Mundo->GetEscenario(p.escenario)
                                 : nullptr;
        Abre(p, 1.0f, e ? e->FindVistaPorAngulo(p.giro) : -1, false);
        return;
    }
    if (vistaActiva) TerminaVista();
    Visor* principal = visores ? visores->GetVisorPrincipal() : nullptr;
    if (principal) {
        // The main viewer's angles are taken once, at opening, so turning it later does not swing
        // the dramatic view. Without a main viewer the last remembered pair is used.
        principal->GetAngulo(giroRecordado);
        inclinacionRecordada = BinarioDeGrados(principal->GetInclinacionGrados());
    }
    p.giro = GradosDeBinario(giroRecordado);
    p.inclinacion = GradosDeBinario(inclinacionRecordada);
    p.overlay = 1;
    Abre(p, 1.0f, -1, true);
    // Must follow TerminaVista, which would take the window down again, and Abre, since the window
    // is placed against the dramatic viewer.
    PonInfo(o);
}

void GestorDrama::MuestraEventoCamara() {
    if (!actual.plano.poligono) return;
    // A shot is fixed, so it is laid once and not aimed again.
    if (vistaActiva && !IsNuevo()) return;
    if (vistaActiva) TerminaVista();
    Plano p;
    p.pos[0] = actual.plano.pos[0], p.pos[1] = actual.plano.pos[1], p.pos[2] = actual.plano.pos[2];
    p.poligono = actual.plano.poligono;
    p.escenario = actual.plano.escenario;
    p.giro = GradosDeBinario(actual.plano.giro);
    p.inclinacion = GradosDeBinario(actual.plano.inclinacion);
    // The shot brings its own zoom, where the other events use 1.0.
    Abre(p, actual.plano.zoom, -1, true);
}

void GestorDrama::ActualizaFoco() {
    SupraInterfaz* si = g_SupraInterfaz;
    if (!si) return;
    ServiciosPantalla* servicios = GetServiciosPantalla();
    const int32_t estado = servicios ? servicios->GetNumEstadoActual() : 0;
    // Restored before the test below, which may set it to 0 again for this update.
    if (estado != 10 && estado != 11) si->ratonVisores = 1;
    // The range relies on the four action kinds having consecutive values, 1 to 4.
    const bool accion = actual.tipo >= EventoDrama::VENTANA_PRISMATICOS && actual.tipo <= EventoDrama::APUNTADO;
    if (actual.id != -1 && accion && actual.GetBicho() && actual.elemento && actual.elemento == GetElementoActivo()) {
        // The cursor and focus calls run only on entry; the rectangle or centre below is renewed
        // on each update.
        if (!si->focoDrama) {
            si->ActivaFocoDrama();
            if (visores) visores->SetCursorMundoVisible(0);
            if (ServiciosVentanas* v = GetServiciosVentanas()) v->ShowCursor(false);
        }
        const GERectangulo r = GetRectDramatico(visores);
        if (actual.tipo == EventoDrama::APUNTADO) {
            si->SetRectFocoDrama(r);
        } else {
            si->ratonVisores = 0;
            // The centre uses whole halves: x 100 with width 321 gives 260.
            si->centroFoco[0] = r.x + r.ancho / 2;
            si->centroFoco[1] = r.y + r.alto / 2;
        }
    } else if (si->focoDrama) {
        // Undoes the entry steps once, as soon as the event ends or its panel stops being the
        // active one.
        si->DesactivaFocoDrama();
        if (visores) visores->SetCursorMundoVisible(1);
        if (ServiciosVentanas* v = GetServiciosVentanas()) v->ShowCursor(true);
    }
}

namespace {

// Written, or read and compared.
void SerializaGest(int grabar, StreamGrabacion* s) {
    char marca[4] = {'G', 'E', 'S', 'T'};
    s->Serializa(grabar, marca, 4);
    if (!grabar && !s->HayError() && std::memcmp(marca, "GEST", 4) != 0)
        s->MarcaError("drama part: GEST mark not found");
}

} // namespace

// The first byte says whether the manager was initialised; when it is 0 nothing else follows.
// Loading clears the old state before reading, and the fields must keep this order for both
// directions.
int GestorDrama::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t ini = inicializado;
    s->SerializaUint8(grabar, ini);
    if (s->HayError()) return 1;
    if (!grabar) {
        QuitaInfo();
        actual.Limpia();
        anterior.Limpia();
        cola.clear();
        vistaActiva = infoMostrada = 0;
        siguienteId = 0;
        inicializado = ini;
    }
    if (!ini) return 0;
    bool ok = true;
    SerializaGest(grabar, s);
    s->SerializaUint8(grabar, inicializado);
    // The second event is not touched if the first fails, as the stream is then of no further use.
    if (actual.Serializa(grabar, s) || anterior.Serializa(grabar, s)) ok = false;
    int32_t n = int32_t(cola.size());
    if (ok) {
        // The count is checked before any event is created. Two 4-byte numbers, one byte and two
        // 4-byte marks already make 17 bytes, so with 170 bytes left more than 10 events are
        // refused.
        s->SerializaInt32(grabar, n);
        // Every event block holds at least its head, its marks and two references.
        if (!grabar && !s->HayError() && (n < 0 || n > s->GetRestante() / 17)) {
            s->MarcaError("drama part: event count out of range");
            ok = false;
        }
        ok = ok && !s->HayError();
    }
    if (ok && grabar) {
        for (EventoDrama& e : cola)
            if (e.Serializa(grabar, s)) {
                ok = false;
                break;
            }
    } else if (ok) {
        for (int32_t i = 0; i < n && ok; ++i) {
            // The event is created in the list and read in place, so no second copy of its
            // references is needed.
            cola.emplace_back();
            if (cola.back().Serializa(grabar, s)) ok = false;
        }
    }
    if (ok) {
        s->SerializaUint8(grabar, vistaActiva);
        s->SerializaUint32(grabar, giroRecordado);
        s->SerializaUint32(grabar, inclinacionRecordada);
        s->SerializaUint8(grabar, infoMostrada);
        s->SerializaInt32(grabar, siguienteId);
        ok = !s->HayError();
    }
    // Needs the current event and both view flags already loaded, as it decides from them whether
    // the window comes back.
    if (ok && !grabar && PostCarga() != 0) ok = false;
    if (ok) {
        SerializaGest(grabar, s);
        ok = !s->HayError();
    }
    // A failed load leaves the manager uninitialised and without a window, which is detached first
    // because PostCarga may already have shown it.
    if (!ok && !grabar) {
        QuitaInfo();
        infoMostrada = 0;
        ventanaInfo.reset();
        inicializado = 0;
    }
    return ok ? 0 : 1;
}

int GestorDrama::PostCarga() {
    // The loaded flag only says that the window was up when saving. It is read and then cleared,
    // because the new window has no parent yet; PonInfo sets it again once the window is attached.
    const uint8_t mostrar = infoMostrada && vistaActiva;
    infoMostrada = 0;
    ventanaInfo = std::make_unique<VentanaInfoPrismaticos>();
    if (ventanaInfo->Init(100) != 0) {
        ventanaInfo.reset();
        return 1;
    }
    // The window returns for the target of the loaded current event, which also renews the flash
    // and the remembered reference.
    if (mostrar) PonInfo(actual.GetObjetivo());
    return 0;
}
