// A viewer's pointing: the pick under a pixel, the mouse events handed to the in-game interface,
// the right-button band selections, the tooltip and the cursor.
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/MovimientosCamara.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/Esfera.h"
#include "Sonido/EventoInput.h"
#include "Ventanas/GestorVentanas.h"

#include <algorithm>
#include <cmath>

namespace {

// Null until g_SupraInterfaz exists, so each caller tests the result before using it.
GestorInterfaz* Interfaz() { return g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr; }

// One row of the projection applied to v without any offset, so the result is good only for
// comparing points under the same projection; the smaller value is the nearer point.
float Profundidad(const GEProyeccion& p, const float v[3]) { return p.m[3] * v[0] + p.m[4] * v[1] + p.m[5] * v[2]; }

// The picking volume's tests for the entity's volume at its position.
bool VolumenEnPunto(const GEProyeccion& p, const Bicho* b, float x, float y) {
    // The scenario passed is the entity's own, which decides whether the floor may hide the
    // volume.
    return VolumenEnPuntoVista(p, b->zonaSeleccion, b->pos, b->escenario, x, y);
}

bool VolumenEnBanda(const GEProyeccion& p, const Bicho* b, const float banda[4]) {
    return VolumenEnBandaVista(p, b->zonaSeleccion, b->pos, b->escenario, banda);
}

// An entity the player may take into a band selection: a squad member, as a click on him takes
// him, a selectable ally, or a character.
bool SeleccionableEnBanda(const Bicho* b) {
    return IsComando(b) || ((b->flagsA & 0x40) && IsAliadoSeleccionable(b)) || (b->flagsA & 0x01);
}

// Whether the local player may control the character (always outside a network game).
bool PuedeControlarEnBanda(const Bicho* b) {
    const EstadoPartida& e = GetEstadoPartida();
    return !e.red || e.PuedeControlar(b->GetNombreToken());
}

// Calls f for each non-null entity of one category list, and not at all without a world or a list.
// The next node is read from n after f returns, so f must not take the entity out of the list.
template <class F> void RecorreCategoria(uint32_t bit, F f) {
    ListaDiferida<Bicho*>* l = g_Mundo ? g_Mundo->GetListaCategoria(bit) : nullptr;
    if (!l) return;
    for (NodoLista* n = l->miembros.GetPrimerNodo(); n; n = l->miembros.GetSiguiente(n))
        if (Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n)) f(b);
}

// Band rectangle (x, y, width, height) in whole view-space units from two corners.
void RectDesdePuntos(const float a[2], const float b[2], float r[4]) {
    // The corners may come in either order, and each is floored before subtracting. Corners (10.7,
    // 20.2) and (4.5, 30.9) give x 4, y 20, width 10 - 4 = 6 and height 30 - 20 = 10.
    const float x0 = std::floor(std::min(a[0], b[0])), y0 = std::floor(std::min(a[1], b[1]));
    r[0] = x0, r[1] = y0;
    r[2] = std::floor(std::max(a[0], b[0])) - x0;
    r[3] = std::floor(std::max(a[1], b[1])) - y0;
}

} // namespace

// The cheapest tests first: the radius around the volume's screen point, its outline, then the
// floor hiding it.
bool VolumenEnPuntoVista(const GEProyeccion& p, Esfera* v, const float pos[3], int32_t l, float x, float y) {
    if (!v) return false;
    // The volume is moved to pos with its size kept, and it stays there afterwards. This must come
    // before the projected point, the outline and the floor are asked for, as they depend on where
    // it stands.
    v->SetPosicion(pos, v->tamano);
    const Point q{RedondeaAbajo(x), RedondeaAbajo(y)};
    Point s;
    v->GetPuntoPantalla(s, p);
    // Worked in 64 bits so that the squares of far-off points do not overflow. A point on the
    // circle still passes: radius 10 with offsets 6 and 8 compares 100 < 100, while 7 and 8 give
    // 113 and are rejected.
    const int64_t r = v->radio, dx = int64_t(q.x) - s.x, dy = int64_t(q.y) - s.y;
    if (r * r < dx * dx + dy * dy) return false;
    if (!v->TestPuntoContorno(p, q, s)) return false;
    // The floor is asked about only when the volume's sector is l; in another sector the outline
    // hit is enough.
    return v->sector != l || !v->IsOcultoEnVista(p);
}

namespace {

// The volume placed at pos with its projected point inside the band; the band in whole units.
bool PuntoVolumenEnBanda(const GEProyeccion& p, Esfera* v, const float pos[3], const float banda[4], Point& s,
                         RectPantalla& r) {
    if (!v) return false;
    v->SetPosicion(pos, v->tamano);
    v->GetPuntoPantalla(s, p);
    // All four edges count as inside: a band at x 4 with width 6 accepts projected points from 4
    // to 10.
    if (float(s.x) < banda[0] || float(s.y) < banda[1] || float(s.x) > banda[0] + banda[2] ||
        float(s.y) > banda[1] + banda[3])
        return false;
    r.x = RedondeaAbajo(banda[0]), r.y = RedondeaAbajo(banda[1]);
    r.ancho = RedondeaAbajo(banda[2]), r.alto = RedondeaAbajo(banda[3]);
    return true;
}

} // namespace

// The band's counterpart of VolumenEnPuntoVista. PuntoVolumenEnBanda has to run first, because it
// places the volume and fills s and r for the outline test.
bool VolumenEnBandaVista(const GEProyeccion& p, Esfera* v, const float pos[3], int32_t l, const float banda[4]) {
    Point s;
    RectPantalla r;
    if (!PuntoVolumenEnBanda(p, v, pos, banda, s, r)) return false;
    if (!v->TestRectanguloContorno(p, r, s)) return false;
    return v->sector != l || !v->IsOcultoEnVista(p);
}

// Like VolumenEnBandaVista, but the screen test also takes the polygon zona, for volumes seen
// through another scenario's zone.
bool VolumenEnZonaVista(const GEProyeccion& p, Esfera* v, const float pos[3], int32_t l, const float banda[4],
                        const Poligono2D& zona) {
    Point s;
    RectPantalla r;
    if (!PuntoVolumenEnBanda(p, v, pos, banda, s, r)) return false;
    if (!v->TestRectanguloPantalla(p, r, s, zona)) return false;
    return v->sector != l || !v->IsOcultoEnVista(p);
}

namespace {

// A dummy's own volume stands where its placements put it (a partition across a window is not
// centred on the dummy), so it is tested where it is.
bool VolumenDummyEnPunto(const GEProyeccion& p, const Dummy* d, float x, float y, int32_t l) {
    // Handing the volume its own position makes the placing step of the shared test leave it where
    // it is. A dummy without a volume is not hit.
    Esfera* v = d->volumen;
    return v && VolumenEnPuntoVista(p, v, v->pos, l, x, y);
}

bool VolumenDummyEnBanda(const GEProyeccion& p, const Dummy* d, int32_t l, const float banda[4]) {
    Esfera* v = d->volumen;
    return v && VolumenEnBandaVista(p, v, v->pos, l, banda);
}

// The selection area the pick keeps in scenario l while the interface is active: the first one
// hit, replaced by a later one only when that one's ground point is valid and nearer.
Area* AreaBajoPick(const GEProyeccion& p, float x, float y, int32_t l) {
    GestorInterfaz* gi = Interfaz();
    if (!g_Mundo || !gi || !gi->IsActivo()) return nullptr;
    Area* elegida = nullptr;
    float menor = 0.0f;
    const Vec2 punto{x, y};
    for (Area* a : g_Mundo->areas) {
        // AceptaEnte is asked last, so the interface is consulted only about areas of this
        // scenario that are really under the point.
        if (!a || a->escenario != l || !a->IsPuntoDentro(p, punto) || !gi->AceptaEnte(a)) continue;
        float suelo[3] = {};
        PoligonoSuelo* poligono = nullptr;
        const bool valido = a->GetPuntoSuelo(p, punto, suelo, &poligono);
        // With hits at depths 12, 9 (valid) and 3 (not valid), the second replaces the first and
        // the third is passed over.
        const float d = Profundidad(p, suelo);
        if (!elegida || (valido && d < menor)) elegida = a, menor = d;
    }
    return elegida;
}

} // namespace

// Makes the next Pick start afresh. The null projection alone is enough to fail the cache test
// there, whatever pixel is asked for.
void Visor::InvalidaPick() {
    pickCache[0] = pickCache[1] = -1;
    pickCacheado.mundo[0] = pickCacheado.mundo[1] = pickCacheado.mundo[2] = 0.0f;
    pickCacheado.proyeccion = nullptr;
    pickCacheado.poligono = nullptr;
    pickCacheado.bicho = nullptr;
    pickCacheado.objetoEscena = nullptr;
    pickCacheado.ente = nullptr;
    pickCacheado.datosSuelo[0] = pickCacheado.datosSuelo[1] = 0;
}

// Returns the first match in list order, with no comparison of depths. With conInterfaz the
// dummy's entity must also be one the interface can point at; without an interface that filter is
// skipped.
Dummy* Visor::BuscaEnte(const GEProyeccion& p, float x, float y, bool conInterfaz) const {
    if (!g_Mundo) return nullptr;
    GestorInterfaz* gi = Interfaz();
    for (IteradorLista<Dummy*> it(g_Mundo->dummiesSeleccionables); !it.IsFin(); it.Next()) {
        Dummy* d = it.Get();
        if (!d || d->GetEscenario() != escenario || !VolumenDummyEnPunto(p, d, x, y, escenario)) continue;
        if (conInterfaz && gi && !gi->IsApuntable(d->bicho)) continue;
        return d;
    }
    return nullptr;
}

// Category 2 is searched to its end before category 1, so a hit in it wins even over a nearer
// entity of category 1. Depth matters only within one category, and only when cercano is set;
// otherwise the first hit stands.
Bicho* Visor::BuscaBicho(const GEProyeccion& p, float x, float y, int32_t l, bool cercano, bool conInterfaz) const {
    GestorInterfaz* gi = Interfaz();
    for (uint32_t bit : {2u, 1u}) {
        Bicho* mejor = nullptr;
        float menor = 0.0f;
        RecorreCategoria(bit, [&](Bicho* b) {
            if (b->escenario != l || !VolumenEnPunto(p, b, x, y)) return;
            if (conInterfaz && gi && !gi->IsApuntable(b)) return;
            const float d = Profundidad(p, b->pos);
            if (!mejor || (cercano && d < menor)) mejor = b, menor = d;
        });
        if (mejor) return mejor;
    }
    return nullptr;
}

// Fills r for a pixel counted from the view's corner. The ground point and selection area are
// reused when the same pixel is asked for again, while the entity and the dummy are searched for
// on each call.
void Visor::Pick(PickVisor& r, int32_t x, int32_t y) {
    const bool raton = !g_SupraInterfaz || g_SupraInterfaz->ratonVisores;
    // With the mouse off for viewers, r is emptied of its hits and the cache is left alone.
    if (!raton) {
        r.proyeccion = nullptr;
        r.poligono = nullptr;
        r.bicho = nullptr;
        r.objetoEscena = nullptr;
        r.ente = nullptr;
        r.datosSuelo[0] = r.datosSuelo[1] = 0;
        r.mundo[0] = r.mundo[1] = r.mundo[2] = 0.0f;
    }
    // Without a view r keeps whatever the caller passed in.
    if (!raton || !vista) return;
    const GEProyeccion& p = vista->proyeccion;
    pickCacheado.bicho = nullptr;
    pickCacheado.ente = nullptr;
    int32_t l = escenario;
    // The key holds the pixel, the scenario and the viewer, but not the view's origin or zoom. A
    // camera change under a still pointer therefore needs InvalidaPick, or the old ground point is
    // given again.
    const bool cacheado = x == pickCache[0] && y == pickCache[1] && pickCacheado.proyeccion &&
                          pickCacheado.escenario == escenario && pickCacheado.idVisor == id;
    if (cacheado) {
        r = pickCacheado;
        // The scenario under the point is not kept in the record, so it is worked out again from
        // the stored view position.
        l = GetEscenarioEnPunto(r.vista[0], r.vista[1]);
    } else {
        r = PickVisor{};
        // Pixels become view units: with an origin of 100 and an inverse scale of 0.5, pixel 40
        // lands on 120.
        r.vista[0] = vista->origen.x + float(x) * vista->escalaInversa;
        r.vista[1] = vista->origen.y + float(y) * vista->escalaInversa;
        r.proyeccion = &p;
        r.escenario = escenario;
        r.idVisor = id;
        l = GetEscenarioEnPunto(r.vista[0], r.vista[1]);
        // A ratio this close to zero, such as 0.000001 / 1, skips the ground pick and leaves the
        // record without a ground polygon. The test of m[8] comes first to keep the division from
        // being by zero.
        const bool degenerada = p.m[8] != 0.0f && std::fabs(p.m[5] / p.m[8]) <= 0.00001f;
        // l can differ from the viewer's own scenario. Negative values are stopped before the
        // cast, which would turn them into huge indices.
        Sector* s = g_Mundo && escenario >= 0 && l >= 0 ? g_Mundo->GetSector(uint32_t(l)) : nullptr;
        ResultadoPick pick;
        if (s && !degenerada && s->PickSuelo(r.vista[0], r.vista[1], p, pick)) {
            std::copy(pick.punto, pick.punto + 3, r.mundo);
            r.poligono = pick.poligono;
        }
    }
    // The volume and area tests get whole units, while the ground pick above used the exact
    // position.
    const float px = std::trunc(r.vista[0]), py = std::trunc(r.vista[1]);
    // The cached record keeps its selection area; entities and dummies move, so they are looked
    // for again.
    if (!cacheado) r.objetoEscena = AreaBajoPick(p, px, py, l);
    r.bicho = BuscaBicho(p, px, py, l, true, true);
    r.ente = BuscaEnte(p, px, py, true);
    pickCache[0] = x, pickCache[1] = y;
    pickCacheado = r;
}

// Converts a screen pixel to view units and tells whether it lies in the window. The position is
// clamped to the view first, so a drag that leaves it stays on its edge: with the view at x 100
// and 300 wide, pixel 450 counts as 300 and pixel 50 as 0.
bool Visor::PantallaAVista(float out[2], int32_t x, int32_t y) const {
    // The inner max keeps the upper limit from falling below 0, since std::clamp is undefined with
    // its limits crossed.
    const int32_t cx = std::clamp(x - rectVista.x, 0, std::max(rectVista.ancho, 0));
    const int32_t cy = std::clamp(y - rectVista.y, 0, std::max(rectVista.alto, 0));
    if (!vista) {
        out[0] = out[1] = 0.0f;
        return false;
    }
    out[0] = vista->origen.x + float(cx) * vista->escalaInversa;
    out[1] = vista->origen.y + float(cy) * vista->escalaInversa;
    return x >= rect.x && y >= rect.y && x < rect.x + rect.ancho && y < rect.y + rect.alto;
}

// The pick is made at the nearest edge even for a pixel outside the window; only the return value
// tells the two cases apart.
bool Visor::PickEnPantalla(PickVisor& r, int32_t x, int32_t y) {
    const int32_t cx = std::clamp(x - rectVista.x, 0, std::max(rectVista.ancho, 0));
    const int32_t cy = std::clamp(y - rectVista.y, 0, std::max(rectVista.alto, 0));
    Pick(r, cx, cy);
    return x >= rect.x && y >= rect.y && x < rect.x + rect.ancho && y < rect.y + rect.alto;
}

// Takes the first hits with no depth order and no interface filter, unlike Pick. The entity is
// looked for in the scenario under the point, the area in the viewer's own. Both come back null
// without a view.
void Visor::GetObjetosEn(int32_t x, int32_t y, Bicho*& b, Area*& objeto) {
    b = nullptr;
    objeto = nullptr;
    float v[2];
    PantallaAVista(v, x, y);
    if (!vista) return;
    const GEProyeccion& p = vista->proyeccion;
    b = BuscaBicho(p, v[0], v[1], GetEscenarioEnPunto(v[0], v[1]), false, false);
    if (!g_Mundo) return;
    // The area's volume alone, whatever the area's own kind adds to its hit test.
    const Vec2 punto{v[0], v[1]};
    for (Area* a : g_Mundo->areas)
        if (a && a->escenario == escenario && a->Area::IsPuntoDentro(p, punto)) {
            objeto = a;
            return;
        }
}

// Uses the pixel stored by the last mouse event that OnMouse accepted, not the pointer's present
// position.
Bicho* Visor::GetBichoEnPuntero() {
    Bicho* b = nullptr;
    Area* o = nullptr;
    GetObjetosEn(posPuntero[0], posPuntero[1], b, o);
    return b;
}

const char* Visor::GetTooltip(int32_t x, int32_t y) {
    GestorInterfaz* gi = Interfaz();
    // Texts are given only while the interface is active and in mode 4.
    if (!gi || !gi->IsActivo() || gi->GetModo() != 4) return nullptr;
    Bicho* b = nullptr;
    Area* o = nullptr;
    GetObjetosEn(x, y, b, o);
    if (const char* t = b ? b->GetTextoAyuda() : nullptr) return t;
    if (!vista) return nullptr;
    // Then the entity of a pickable dummy, then the last selection area hit that has a text.
    const GEProyeccion& p = vista->proyeccion;
    float v[2];
    PantallaAVista(v, x, y);
    // The interface filter is off here, so dummies it would not let the player point at can still
    // give a text.
    const Dummy* d = BuscaEnte(p, v[0], v[1], false);
    if (const char* t = d && d->bicho ? d->bicho->GetTextoAyuda() : nullptr) return t;
    const char* texto = nullptr;
    const Vec2 punto{v[0], v[1]};
    if (g_Mundo)
        for (Area* a : g_Mundo->areas)
            if (a && a->escenario == escenario && a->IsPuntoDentro(p, punto))
                if (const char* t = a->GetNombre()) texto = t;
    return texto;
}

ObjetoEnVentana Visor::GetObjetoEn(int32_t x, int32_t y) {
    // The right and bottom edges are outside: a window at x 10 with width 100 covers pixels 10 to
    // 109.
    if (ciego || !vista || x < rect.x || y < rect.y || x >= rect.x + rect.ancho || y >= rect.y + rect.alto) return {};
    Bicho* b = nullptr;
    Area* o = nullptr;
    GetObjetosEn(x, y, b, o);
    // Only the entity is handed back; an area under the pixel is not reported.
    return {b, 0};
}

int32_t Visor::GetCursor() {
    if (ciego) return 0;
    GestorInterfaz* gi = Interfaz();
    return gi ? gi->GetCursor() : 0;
}

// The band flags are left as they are, so a drag that holds the capture goes on outside the
// window.
void Visor::OnMouseLeave() {
    punteroDentro = 0;
    if (GestorInterfaz* gi = Interfaz(); gi && gi->IsActivo()) gi->OlvidaHover();
}

void Visor::TerminaBandas() { seleccionBanda = seleccionBandaObjetos = 0; }

// Once the capture is gone the button's release may never reach this viewer, so an open band must
// end here.
void Visor::OnPierdeCaptura() { TerminaBandas(); }

// The plain band lives only with no modifier held, and the object band only with exactly Shift and
// Alt. Adding Control to Shift and Alt therefore ends both.
void Visor::CompruebaArrastre(uint32_t m) {
    if (m & (MOD_SHIFT | MOD_CONTROL | MOD_ALT)) seleccionBanda = 0;
    if ((m & (MOD_SHIFT | MOD_ALT | MOD_CONTROL)) != (MOD_SHIFT | MOD_ALT)) seleccionBandaObjetos = 0;
}

void Visor::OnMouse(int32_t manejado, const EventoInput& e) {
    if (manejado || !gestorVisores || !gestorVisores->AceptaRaton(this, e)) return;
    posPuntero[0] = e.a, posPuntero[1] = e.b;
    // The pick goes with the event's own pixel: the one made at the end of the last tick may be
    // of a pixel the pointer has left, and the cursor and the click must name what is under it.
    PickEnPantalla(gestorVisores->pickRaton, e.a, e.b);
    PaqueteRaton paquete;
    paquete.evento = e;
    paquete.modificadores = e.modificadores;
    paquete.pick = gestorVisores->GetPickRaton();
    GestorInterfaz* gi = Interfaz();
    if (!gi) return;
    // Other modifier bits are masked off, so that m == 0 means none of these three keys is held.
    const uint32_t m = e.modificadores & (MOD_SHIFT | MOD_CONTROL | MOD_ALT);
    const bool shiftAlt = m == (MOD_SHIFT | MOD_ALT);
    GestorVentanas* ventanas = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVentanas() : nullptr;
    // The press callback gets the fresh pick before the interface handles the click.
    if (s_Pulsado && (e.tipo == EVT_IZQ_ABAJO || e.tipo == EVT_DCHO_ABAJO || e.tipo == EVT_MEDIO_ABAJO))
        s_Pulsado(paquete.pick);
    switch (e.tipo) {
        case EVT_RATON_MOVIDO:
            gi->OnMove(paquete);
            // A secondary viewer passes moves on to the interface but takes no part in bands or
            // camera moves.
            if (secundario) return;
            if (m) seleccionBanda = 0;
            // Moving the mouse with Alt held takes the camera by hand, which ends a running
            // travel.
            if (m & MOD_ALT) {
                if (viaje) BorraViaje();
                camaraTomada = 1;
            }
            if (!shiftAlt) seleccionBandaObjetos = 0;
            if (seleccionBanda || seleccionBandaObjetos) PantallaAVista(finBanda, e.a, e.b);
            return;
        case EVT_DCHO_ABAJO:
            if (!secundario && !(g_SupraInterfaz && g_SupraInterfaz->focoDrama)) {
                if (m == 0 || shiftAlt) {
                    PantallaAVista(inicioBanda, e.a, e.b);
                    // The band starts with no size, so a release without any movement is taken as
                    // a click.
                    finBanda[0] = inicioBanda[0], finBanda[1] = inicioBanda[1];
                    if (m == 0)
                        seleccionBanda = 1;
                    else
                        seleccionBandaObjetos = 1;
                    // Only the plain band captures the mouse; the object band goes on without it.
                    if (m == 0 && ventanas) ventanas->SetCaptura(this);
                }
            }
            // The interface gets the press even when a band has just begun, as it is not yet known
            // whether this will be a drag.
            gi->OnClick(paquete);
            return;
        case EVT_DCHO_ARRIBA: {
            if (secundario) {
                gi->OnClick(paquete);
                return;
            }
            float banda[4];
            RectDesdePuntos(inicioBanda, finBanda, banda);
            // Four whole view units on either side make a drag. From 10.7 to 13.9 the floored
            // width is 3 and counts as a click; to 14.0 it is 4 and counts as a band. At an
            // inverse scale of 0.5 that takes about 8 pixels.
            const bool arrastre = banda[2] >= 4.0f || banda[3] >= 4.0f;
            // The modifiers must still fit the kind of band on release; otherwise even a long drag
            // goes to the interface as a click.
            if (arrastre && seleccionBanda && m == 0)
                SeleccionaEnBanda(banda);
            else if (arrastre && seleccionBandaObjetos && shiftAlt)
                SeleccionaObjetosEnBanda(banda);
            else
                gi->OnClick(paquete);
            // The flags may be cleared only now, after the choice above has read them.
            seleccionBanda = 0;
            if (ventanas) ventanas->ReleaseCaptura(this);
            TerminaBandas();
            return;
        }
        case EVT_IZQ_ABAJO:
        case EVT_MEDIO_ABAJO:
        case EVT_IZQ_ARRIBA:
        case EVT_MEDIO_ARRIBA:
        case EVT_IZQ_DOBLE:
        case EVT_MEDIO_DOBLE:
        case EVT_DCHO_DOBLE: gi->OnClick(paquete); return;
        // The wheel moves the developer pages shown on the screen (a notch is 120).
        case EVT_RUEDA: SetOpcionTraza(e.c / 120, g_SupraInterfaz, m & MOD_ALT, m & MOD_SHIFT); return;
        default: return;
    }
}

// The zone through which this viewer sees scenario l from its present viewpoint, or null if l is
// not an additional scenario, has no restriction or the viewpoint is outside 0 to 3. If l is
// listed twice the last entry decides. The polygon still belongs to the restriction.
const Poligono2D* Visor::GetZonaPortal(int32_t l) const {
    if (!registroEscenario || puntoVista < 0 || puntoVista > 3) return nullptr;
    const Poligono2D* zona = nullptr;
    for (const EscenarioAdicional& a : registroEscenario->adicionales)
        if (a.escenario == l) zona = a.restriccion ? a.restriccion->zonas[puntoVista].get() : nullptr;
    return zona;
}

// For an entity inside another: the entity must be selectable, but the scenario and the volume
// tested are its container's.
bool Visor::IsVisibleEnBanda(const Bicho* b, const float banda[4]) const {
    if (!b || !b->contenedor || !vista || !SeleccionableEnBanda(b)) return false;
    const Bicho* c = b->contenedor;
    if (c->escenario != escenario && !GetZonaPortal(c->escenario)) return false;
    return VolumenEnBanda(vista->proyeccion, c, banda);
}

void Visor::SeleccionaEnBanda(const float banda[4]) {
    if (!vista) return;
    const GEProyeccion& p = vista->proyeccion;
    std::vector<Bicho*> lista;
    for (uint32_t bit : {2u, 1u})
        RecorreCategoria(bit, [&](Bicho* b) {
            // Null both for the viewer's own scenario and for one with no zone here; the next test
            // tells them apart.
            const Poligono2D* zona = b->escenario == escenario ? nullptr : GetZonaPortal(b->escenario);
            if (b->escenario != escenario && !zona) {
                // An entity in neither this scenario nor one seen through a zone can still be
                // taken through its container, but only in the category 1 pass.
                if (bit == 1u && IsVisibleEnBanda(b, banda)) lista.push_back(b);
                return;
            }
            if (!VolumenEnBanda(p, b, banda)) return;
            Bicho* candidato = nullptr;
            if (SeleccionableEnBanda(b)) {
                candidato = b;
            } else if (b->tipo == TPB_VEHICULO && b->habitaculo) {
                // A vehicle stands for its driver, or without one for an occupant the player may take.
                const OcupanteHabitaculo* c = b->habitaculo->GetConductor();
                // A driver the player may not take leaves the vehicle without a candidate; the
                // other occupants are not tried in his place.
                if (c && c->bicho)
                    candidato = PuedeControlarEnBanda(c->bicho) && (c->bicho->flagsA & 0x01) ? c->bicho : nullptr;
                else if (!c)
                    candidato = GestorInterfaz::GetOcupanteSeleccionable(b);
            }
            if (!candidato) return;
            // The zone is tested with the volume of the entity met in the list, so for a vehicle
            // it is the vehicle's and not the occupant's.
            if (zona && !VolumenEnZonaVista(p, b->zonaSeleccion, b->pos, b->escenario, banda, *zona)) return;
            lista.push_back(candidato);
        });
    // An empty band leaves the present selection as it was.
    if (lista.empty()) return;
    // The gathered list is kept as it came; the interface selects what of it the player controls.
    if (GestorInterfaz* gi = Interfaz()) {
        gi->SetSeleccionBanda(lista);
        gi->SeleccionaLista(lista);
    }
}

// Gathers whatever the band touches in the viewer's own scenario, with no test of who is
// selectable and no look through the zones of other scenarios.
void Visor::SeleccionaObjetosEnBanda(const float banda[4]) {
    if (!vista) return;
    std::vector<Bicho*> lista;
    for (uint32_t bit : {2u, 1u})
        RecorreCategoria(bit, [&](Bicho* b) {
            if (b->escenario == escenario && VolumenEnBanda(vista->proyeccion, b, banda)) lista.push_back(b);
        });
    std::vector<Dummy*> entes;
    if (g_Mundo)
        for (IteradorLista<Dummy*> it(g_Mundo->dummiesSeleccionables); !it.IsFin(); it.Next()) {
            Dummy* d = it.Get();
            if (d && d->GetEscenario() == escenario && VolumenDummyEnBanda(vista->proyeccion, d, escenario, banda))
                entes.push_back(d);
        }
    // The lists are handed over even when both are empty, unlike in SeleccionaEnBanda.
    if (GestorInterfaz* gi = Interfaz()) gi->SetObjetosBanda(lista, entes);
}
