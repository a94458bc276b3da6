// The game screen's answers to the pad interface.
#include "Pantalla/Interfaz/ServiciosConsolaJuego.h"

#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Volumenes/VolColision.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/AccionesInterfaz/AccionNombrada.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/PickVisor.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/DispositivoJoystick.h"

#include <cmath>
#include <cstring>

namespace {

// Connects the pad interface to the running game by forwarding its requests to the main viewer,
// the viewer manager, the world, the terminal and the active panel. These are looked up again on
// each request, and where one is absent the call does nothing or gives a neutral answer such as
// false, null or zero. For target picking, the list of candidates and the search under the cursor
// share the same visibility checks and the same table of interaction tests, so both apply the same
// acceptance rules.
constexpr float kAlcanceCercanos = 100.0f;
constexpr float kAlturaDummyDefecto = 50.0f;
constexpr float kAlturaSobreBichoConsola = 55.0f;
constexpr float kDistanciaCompanero2 = 5000.0f;
// Negative values stand in for a test number: kPasa accepts without a test and kFalla refuses.
// Since 0 is a real test number, the checks below compare with >= 0.
constexpr int32_t kPasa = -1, kFalla = -2;

// The interaction tests of each picking kind: on an entity, a dummy and a floor point.
struct PruebasObjetivoConsola {
    const char* elemento;
    int32_t bicho, dummy, suelo;
};

// PISTOLA, for example, runs test 2 on entities, 19 on dummies and 32 on the floor, while GRANADA
// takes entities and dummies untested and runs 57 on the floor.
constexpr PruebasObjetivoConsola kPruebasObjetivo[] = {
    {"PISTOLA", 2, 19, 32},        {"METRALLETA", 3, 20, 34},       {"RIFLECORTO", 9, 24, 51},
    {"RIFLE", 7, 22, 47},          {"BAZOOKA", 5, 17, 60},          {"ARPON", 0, 15, 30},
    {"GRANADA", kPasa, kPasa, 57}, {"BOMBA_GAS", kPasa, kPasa, 57}, {"LANZARTABACO", kPasa, kPasa, 67},
};

PruebasObjetivoConsola PruebasDe(int32_t tipo) {
    for (const PruebasObjetivoConsola& p : kPruebasObjetivo)
        if (GetIdElemento(p.elemento) == tipo) return p;
    // A kind outside the table can still target entities and dummies without an interaction test,
    // but no floor point.
    return {nullptr, kPasa, kPasa, kFalla};
}

int32_t ColumnaActor(const Bicho* actor) { return actor ? GetColumnaComando(GetIndiceComando(actor)) : 0; }

GestorVisores* VisoresConsola() { return g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr; }

} // namespace

Visor* ServiciosConsolaJuego::Principal() const {
    GestorVisores* g = VisoresConsola();
    return g ? g->GetVisorPrincipal() : nullptr;
}

bool ServiciosConsolaJuego::Proyecta(const float punto[3], PuntoVentana& p) const {
    Visor* v = Principal();
    // On failure p is left untouched; ProyectaSobre and ProyectaDelante count on this to return
    // their initial {0, 0}.
    if (!v || !v->vista || !v->control || !punto) return false;
    Vec2 q;
    v->vista->proyeccion.Proyecta(q, Vec3{punto[0], punto[1], punto[2]});
    const ProyeccionPanel t = v->GetTransformacionPantalla();
    p = t.Proyecta(q.x, q.y);
    // The panel transformation gives a point relative to the view's rectangle, so its corner is
    // added last to reach screen coordinates.
    p.x += v->rectVista.x;
    p.y += v->rectVista.y;
    return true;
}

const EstadoMando* ServiciosConsolaJuego::GetMando() {
    return g_DispositivoJoystick ? g_DispositivoJoystick->GetEstado() : nullptr;
}

SubInterfaz* ServiciosConsolaJuego::GetPanelActivo() { return gestor ? gestor->GetPanelActivo() : nullptr; }

void ServiciosConsolaJuego::GetElementosItems(SubInterfaz* panel, std::vector<int32_t>& elementos) {
    const auto* mochila = dynamic_cast<const PanelMochila*>(panel);
    if (!mochila) return;
    // Items are appended to what the caller already has in the list, and empty slots are skipped.
    // Panels other than PanelMochila add nothing.
    for (const auto& a : mochila->items)
        if (a) elementos.push_back(a->elemento);
}

// The leading :: is essential: without it the name would resolve to this method, which would call
// itself without end.
Bicho* ServiciosConsolaJuego::GetBichoComando(int32_t indice) { return ::GetBichoComando(indice); }

void ServiciosConsolaJuego::SeleccionaComando(int32_t indice) {
    if (gestor) gestor->SeleccionaPorCara(indice);
}

void ServiciosConsolaJuego::EnfocaBicho(Bicho* b) {
    if (b) EnfocaBichoEscenario(b, b->escenario);
}

void ServiciosConsolaJuego::AbreInventario(Bicho* b) {
    if (!gestor || !b) return;
    gestor->AbreExamen(b, nullptr);
}

void ServiciosConsolaJuego::SetCompaneroInventario(Bicho* b) {
    // The exchange window must already be open to receive a companion; nothing is opened here.
    if (InventarioIntercambio* v = g_VentanaInventario ? g_VentanaInventario->GetVentana() : nullptr; v && b)
        v->SetCompanero(b);
}

bool ServiciosConsolaJuego::TestCercaYVisible(Bicho* a, Bicho* b) {
    // With the character's own movement mode when it is a unit.
    if (const auto* u = a ? dynamic_cast<const ComporUsuario*>(a->GetComportamiento()) : nullptr)
        return u->TestCercaYVisible(b, kDistanciaCompanero2);
    // Reached when a is null or its behaviour is not a ComporUsuario. The :: is needed because the
    // member of the same name hides the free function.
    return ::TestCercaYVisible(a, b, 0, kDistanciaCompanero2);
}

void ServiciosConsolaJuego::MuestraCaras(const int32_t* claves, int32_t n, int32_t seleccion) {
    // As in the display methods that follow, the request is dropped when there is no interface
    // manager or no terminal yet.
    if (Terminal* t = gestor ? gestor->GetTerminal() : nullptr) t->MuestraCaras(claves, n, seleccion);
}

void ServiciosConsolaJuego::MuestraCursores(const int32_t* c, int32_t n, int32_t seleccion, const PuntoVentana& p) {
    if (Terminal* t = gestor ? gestor->GetTerminal() : nullptr) t->MuestraCursores(c, n, seleccion, p);
}

void ServiciosConsolaJuego::MuestraElementos(const int32_t* e, int32_t n, int32_t seleccion, const PuntoVentana& p) {
    if (Terminal* t = gestor ? gestor->GetTerminal() : nullptr) t->MuestraElementos(e, n, seleccion, p);
}

void ServiciosConsolaJuego::MuestraElemento(int32_t elemento) {
    if (Terminal* t = gestor ? gestor->GetTerminal() : nullptr) t->MuestraElemento(elemento);
}

void ServiciosConsolaJuego::QuitaElemento() {
    if (Terminal* t = gestor ? gestor->GetTerminal() : nullptr) t->QuitaElemento();
}

void ServiciosConsolaJuego::MuestraCursor(bool posible, const PuntoVentana& p) {
    if (Terminal* t = gestor ? gestor->GetTerminal() : nullptr)
        t->MuestraCursor(IndiceCursor(posible ? "PtoMGen" : "NPtoMGen"), p);
}

void ServiciosConsolaJuego::QuitaCursor() {
    if (Terminal* t = gestor ? gestor->GetTerminal() : nullptr) t->QuitaCursor();
}

// True says only that the manager exists; it may still have no main viewer, so the viewer methods
// check for one themselves.
bool ServiciosConsolaJuego::HayGestorVisores() { return VisoresConsola() != nullptr; }

void ServiciosConsolaJuego::SigueBicho(Bicho* b) {
    if (Visor* v = Principal(); v && b) v->SetCamaraSigueBicho(b, 1, 4.0f, 40.0f);
}

void ServiciosConsolaJuego::StopCamara() {
    if (Visor* v = Principal()) v->StopCamara();
}

uint32_t ServiciosConsolaJuego::GetAnguloVisor() {
    uint32_t a = 0;
    // The angle stays 0 when there is no main viewer, which a caller cannot tell from a real angle
    // of 0.
    if (Visor* v = Principal()) v->GetAngulo(a);
    return a;
}

void ServiciosConsolaJuego::Scroll(int32_t boton, float velocidad) {
    Visor* v = Principal();
    if (!v) return;
    switch (boton) {
        case 4: v->ScrollArriba(velocidad); break;
        case 5: v->ScrollAbajo(velocidad); break;
        case 6: v->ScrollIzquierda(velocidad); break;
        case 7: v->ScrollDerecha(velocidad); break;
        default: break;
    }
}

bool ServiciosConsolaJuego::IsVisor3d() {
    Visor* v = Principal();
    return v && v->IsEscenario3d();
}

bool ServiciosConsolaJuego::PuedeZoomPaso() {
    Visor* v = Principal();
    // ZoomPaso does not repeat these conditions, so a caller that depends on them has to ask here
    // first.
    return v && v->IsEscenario2d() && v->zoomHabilitado && !v->zoomBloqueado;
}

void ServiciosConsolaJuego::ZoomPaso(bool acerca) {
    Visor* v = Principal();
    if (!v) return;
    if (acerca)
        v->AcercaZoom(0);
    else
        v->AlejaZoom(0);
}

void ServiciosConsolaJuego::ZoomFactor(bool acerca, float factor) {
    // Unlike ZoomPaso, this goes to the viewer manager, so no main viewer is required at this
    // level.
    GestorVisores* g = VisoresConsola();
    if (!g) return;
    if (acerca)
        g->ZoomIn(factor);
    else
        g->ZoomOut(factor);
}

void ServiciosConsolaJuego::GiraCamara(uint32_t angulo) {
    if (Visor* v = Principal()) v->GiraCamara(angulo);
}

void ServiciosConsolaJuego::VistaVisor(bool siguiente) {
    Visor* v = Principal();
    if (!v) return;
    if (siguiente)
        v->PuntoVistaSiguiente();
    else
        v->PuntoVistaAnterior();
}

void ServiciosConsolaJuego::EscenarioVisores(bool siguiente) {
    GestorVisores* g = VisoresConsola();
    if (!g) return;
    if (siguiente)
        g->EscenarioSiguiente();
    else
        g->EscenarioAnterior();
}

PuntoVentana ServiciosConsolaJuego::ProyectaSobre(Bicho* b) {
    PuntoVentana p{0, 0};
    if (!b) return p;
    // Without a volume the point lies 55 units above the position. With a height of 60 and z at 10
    // it lies at 10 + 60 + 55 = 125.
    const float alto = b->volumen ? b->volumen->GetAltura() : 0.0f;
    const float punto[3] = {b->pos[0], b->pos[1], b->pos[2] + alto + kAlturaSobreBichoConsola};
    Proyecta(punto, p);
    return p;
}

bool ServiciosConsolaJuego::PickSueloCentro(float pos[3], PoligonoSuelo*& poligono) {
    Visor* v = Principal();
    if (!v) return false;
    PickVisor r;
    // The pick is at the middle of the viewer's rectangle: x 100 and width 640 give 420. Halves
    // are integer divisions, so an odd size rounds down.
    v->PickEnPantalla(r, v->rect.x + v->rect.ancho / 2, v->rect.y + v->rect.alto / 2);
    if (!r.poligono) return false;
    // The size comes from r.mundo because pos is a pointer here, and its sizeof would not be that
    // of the array. Both outputs are written only on success.
    std::memcpy(pos, r.mundo, sizeof r.mundo);
    poligono = r.poligono;
    return true;
}

void ServiciosConsolaJuego::FindBichosEnCono(Bicho* c, uint32_t mascaraB, uint32_t mascaraC, std::vector<Bicho*>& l) {
    // Without a world or a character the list is left exactly as the caller passed it, here and in
    // the next two searches.
    if (g_Mundo && c) g_Mundo->FindBichosEnCono(l, c, kAlcanceCercanos, 0, mascaraB, mascaraC);
}

void ServiciosConsolaJuego::FindObjetos(Bicho* c, std::vector<ResultadoContacto>& l) {
    if (g_Mundo && c) g_Mundo->FindObjetosVisiblesCamara(l, c->pos, c->poligono, c->angulo, kAlcanceCercanos);
}

void ServiciosConsolaJuego::FindPuntos(Bicho* c, std::vector<ResultadoContacto>& l) {
    if (g_Mundo && c) g_Mundo->FindObjetosVisiblesCamara2(l, c->pos, c->poligono, c->angulo, kAlcanceCercanos);
}

bool ServiciosConsolaJuego::IsBichoVisible(const Bicho* b) const {
    Visor* v = Principal();
    if (!v || !b) return false;
    // One visible point is enough: an entity whose position is hidden still counts as visible when
    // its eyes can be seen.
    if (v->IsPuntoVisible(b->pos)) return true;
    float ojos[3];
    GetPosOjosBicho(ojos, b, 0.0f);
    return v->IsPuntoVisible(ojos);
}

bool ServiciosConsolaJuego::IsDummyVisible(const Dummy* d) const {
    Visor* v = Principal();
    if (!v || !d) return false;
    if (v->IsPuntoVisible(d->pos)) return true;
    // The second point is the top of the dummy. One at z 20 without a collision volume is tested
    // at 20 + 50 = 70.
    const float alto = d->volcolision ? d->volcolision->GetAltura() : kAlturaDummyDefecto;
    const float arriba[3] = {d->pos[0], d->pos[1], d->pos[2] + alto};
    return v->IsPuntoVisible(arriba);
}

void ServiciosConsolaJuego::RecogeCandidatos(Bicho* actor, int32_t tipo, uint32_t mascara,
                                             std::vector<CandidatoObjetivo>& l) {
    if (!g_Mundo || !actor) return;
    std::vector<Bicho*> bichos;
    std::vector<Dummy*> dummies;
    // The world applies the mask and the angle; the loops below then narrow the result by
    // visibility and by the kind's test. Results are appended to l, so clearing it is up to the
    // caller.
    g_Mundo->FindObjetivosEnAngulo(bichos, dummies, actor, mascara);
    const PruebasObjetivoConsola pruebas = PruebasDe(tipo);
    const int32_t columna = ColumnaActor(actor);
    for (Bicho* b : bichos) {
        if (!IsBichoVisible(b)) continue;
        // For a kind with kPasa, being visible is enough.
        if (pruebas.bicho >= 0 && !TestInteraccion(pruebas.bicho, actor, b, columna, 0, 1.0f)) continue;
        CandidatoObjetivo c;
        c.bicho = b;
        std::memcpy(c.pos, b->pos, sizeof c.pos);
        // Height plays no part in the angle. With the actor facing 0 and the target at dx 0, dy
        // 10, the bearing is 0x40000000 and the result -0x40000000, so larger bearings sort
        // earlier here.
        c.angulo = AnguloRelativoObjetivo(actor->angulo, b->pos[0] - actor->pos[0], b->pos[1] - actor->pos[1]);
        l.push_back(c);
    }
    for (Dummy* d : dummies) {
        if (!IsDummyVisible(d)) continue;
        if (pruebas.dummy >= 0 && !TestInteraccionC(pruebas.dummy, actor, d, columna, 0, 1.0f)) continue;
        CandidatoObjetivo c;
        c.dummy = d;
        // The position is copied so that the nearest search need not know whether the candidate is
        // an entity or a dummy.
        std::memcpy(c.pos, d->pos, sizeof c.pos);
        c.angulo = AnguloRelativoObjetivo(actor->angulo, d->pos[0] - actor->pos[0], d->pos[1] - actor->pos[1]);
        l.push_back(c);
    }
}

bool ServiciosConsolaJuego::ProyectaCandidato(const CandidatoObjetivo& c, PuntoVentana& p) {
    Visor* v = Principal();
    if (c.bicho) {
        float ojos[3];
        GetPosOjosBicho(ojos, c.bicho, 0.0f);
        // The eyes are preferred, but if they are out of view the cursor falls back to the
        // position. Without a viewer Proyecta returns false.
        return Proyecta(v && v->IsPuntoVisible(ojos) ? ojos : c.bicho->pos, p);
    }
    const Dummy* d = c.dummy;
    // Activity is checked again here because the dummy may have been switched off since it was
    // gathered; the picker then removes its cursor.
    if (!d || !(d->flags & Dummy::FL_DUMMY_ACTIVO)) return false;
    const float alto = d->volcolision ? d->volcolision->GetAltura() : kAlturaDummyDefecto;
    const float arriba[3] = {d->pos[0], d->pos[1], d->pos[2] + alto};
    return Proyecta(v && v->IsPuntoVisible(arriba) ? arriba : d->pos, p);
}

PuntoVentana ServiciosConsolaJuego::ProyectaDelante(Bicho* actor, float distancia) {
    PuntoVentana p{0, 0};
    if (!actor) return p;
    // The inverse of AnguloBinarioHacia: 0x40000000 becomes pi/2, and the signed cast turns
    // 0xC0000000 into -pi/2. At angle 0 a distance of 70 adds 70 to x and leaves y alone.
    const double a = static_cast<double>(static_cast<int32_t>(actor->angulo)) * 3.14159265358979323846 / 2147483648.0;
    const float punto[3] = {actor->pos[0] + distancia * static_cast<float>(std::cos(a)),
                            actor->pos[1] + distancia * static_cast<float>(std::sin(a)), actor->pos[2]};
    Proyecta(punto, p);
    return p;
}

void ServiciosConsolaJuego::GetRectVisor(GERectangulo& r) {
    Visor* v = Principal();
    // r is overwritten even without a viewer, so the cursor is not clamped against stale bounds.
    r = v ? v->rect : GERectangulo{};
}

void ServiciosConsolaJuego::GetPosActor(Bicho* actor, float pos[3]) {
    for (int32_t i = 0; i < 3; ++i) pos[i] = actor ? actor->pos[i] : 0.0f;
}

bool ServiciosConsolaJuego::BuscaBajoCursor(const PuntoVentana& p, Bicho* actor, int32_t tipo, uint32_t mascara,
                                            CandidatoObjetivo& r) {
    Visor* v = Principal();
    if (!v || !v->vista || !actor || !g_Mundo) return false;
    float punto[2];
    v->PantallaAVista(punto, p.x, p.y);
    // The volume tests below receive whole view coordinates; truncation goes towards zero, so -3.7
    // becomes -3.
    const float x = std::trunc(punto[0]), y = std::trunc(punto[1]);
    const GEProyeccion& proyeccion = v->vista->proyeccion;
    const PruebasObjetivoConsola pruebas = PruebasDe(tipo);
    const int32_t columna = ColumnaActor(actor);
    // The first entity of the two categories, in list order.
    for (uint32_t bit : {2u, 1u}) {
        // The whole list for 2 is searched before the one for 1. The first match wins, with no
        // comparison of depth when several entities overlap under the cursor.
        ListaDiferida<Bicho*>* l = g_Mundo->GetListaCategoria(bit);
        for (NodoLista* n = l ? l->miembros.GetPrimerNodo() : nullptr; n; n = l->miembros.GetSiguiente(n)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
            // The viewer's projection alone cannot tell scenarios apart, so entities outside the
            // actor's own are excluded here, as is the actor itself.
            if (!b || b == actor || b->escenario != actor->escenario || !(b->flagsA & mascara)) continue;
            if (!VolumenEnPuntoVista(proyeccion, b->zonaSeleccion, b->pos, b->escenario, x, y)) continue;
            if (!IsBichoVisible(b)) continue;
            if (pruebas.bicho >= 0 && !TestInteraccion(pruebas.bicho, actor, b, columna, 0, 1.0f)) continue;
            // Resetting first clears any dummy left in r, keeping to one pointer set. The angle
            // stays 0, as a cursor pick is not sorted.
            r = CandidatoObjetivo{};
            r.bicho = b;
            std::memcpy(r.pos, b->pos, sizeof r.pos);
            return true;
        }
    }
    // Else the first active dummy of the world's.
    for (NodoLista* n = g_Mundo->dummies.miembros.GetPrimerNodo(); n; n = g_Mundo->dummies.miembros.GetSiguiente(n)) {
        Dummy* d = ListaEnlazada<Dummy*>::GetElemento(n);
        // A dummy is judged through its owner: it must have one, the mask is tested on the owner's
        // flags, and the actor's own dummies are passed over.
        if (!d || !(d->flags & Dummy::FL_DUMMY_ACTIVO) || !d->bicho || d->bicho == actor ||
            !(d->bicho->flagsA & mascara))
            continue;
        const int32_t escenario = d->GetEscenario();
        if (escenario != actor->escenario) continue;
        if (!VolumenEnPuntoVista(proyeccion, d->volumen, d->pos, escenario, x, y)) continue;
        if (!IsDummyVisible(d)) continue;
        if (pruebas.dummy >= 0 && !TestInteraccionC(pruebas.dummy, actor, d, columna, 0, 1.0f)) continue;
        r = CandidatoObjetivo{};
        r.dummy = d;
        std::memcpy(r.pos, d->pos, sizeof r.pos);
        return true;
    }
    // Nothing qualified, and r still holds whatever the caller put in it.
    return false;
}

bool ServiciosConsolaJuego::BuscaSueloBajoCursor(const PuntoVentana& p, Bicho* actor, int32_t tipo, float pos[3],
                                                 PoligonoSuelo*& poligono) {
    Visor* v = Principal();
    // A negative scenario means the viewer shows none, so there is no floor to pick.
    if (!v || !actor || v->escenario < 0) return false;
    PickVisor r;
    v->PickEnPantalla(r, p.x, p.y);
    if (!r.poligono) return false;
    const PruebasObjetivoConsola pruebas = PruebasDe(tipo);
    // kFalla needs its own check, since the >= 0 test below would let it through just like kPasa.
    if (pruebas.suelo == kFalla) return false;
    if (pruebas.suelo >= 0 &&
        !TestInteraccionPos(pruebas.suelo, actor, r.mundo, v->escenario, ColumnaActor(actor), 0, 1.0f))
        return false;
    // Reached only after the pick and the kind's test have passed, so a refused point leaves the
    // caller's pos and poligono unchanged.
    std::memcpy(pos, r.mundo, sizeof r.mundo);
    poligono = r.poligono;
    return true;
}

void ServiciosConsolaJuego::GetPalanca(int32_t& x, int32_t& y) {
    const EstadoMando* m = GetMando();
    // Without a pad both axes read 0, which the picker treats as a stick at rest.
    x = m ? m->x : 0;
    y = m ? m->y : 0;
}

void ServiciosConsolaJuego::DaOrden(const Orden& o) {
    // The order goes to whichever panel is active at this moment; with none it is dropped, and the
    // caller is not told.
    if (SubInterfaz* p = GetPanelActivo()) p->OnOrden(o, 0);
}
