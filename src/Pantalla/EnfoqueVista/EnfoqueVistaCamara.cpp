// Focusing the main viewer's camera on a position or an entity: the viewer and panel queries, the
// panel gate, the searches for a clear view and the focusing functions.
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Juego/Mundo/Escenario.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

namespace {

// Decides where the main viewer's camera goes to show a position or an entity. An entity first
// passes the panel gate, which may also select it; then its visible point is worked out, the
// current angles are tried against the sector's view line test, and if they fail a search through
// the scenario's stored placements supplies others. Angles are 32-bit binary, a full turn being
// 2^32, so sums and differences wrap by themselves; they become degrees only when handed to the
// viewer. Everything works on the viewer held by g_SupraInterfaz, and without one nothing moves.
constexpr uint32_t kMediaVuelta = 0x80000000u;
constexpr uint32_t kCuartoVuelta = 0x40000000u;
// The camera's travel to a point already on screen.
constexpr float kAceleracionViaje = 1.0f;
constexpr float kVelocidadViaje = 16.0f;

GestorInterfaz* Interfaz() { return g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr; }

GestorVisores* Visores() { return g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr; }

// The parent's index when the sector's scenario has one; SectorPos below gives the sector's own
// index instead.
int32_t EscenarioPos(const PosMundo& pos) { return GetEscenarioPadrePoligono(pos.poligono); }

int32_t SectorPos(const PosMundo& pos) {
    return pos.poligono && pos.poligono->GetSector() ? pos.poligono->GetSector()->GetIndice() : -1;
}

PosMundo PosDe(const Bicho* b) { return PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}; }

bool IsSubjetiva(const PosMundo& pos) { return GetEscenarioSubjetiva(EscenarioPos(pos)) != nullptr; }

void Punto(const PosMundo& pos, float out[3]) { out[0] = pos.x, out[1] = pos.y, out[2] = pos.z; }

// The main viewer opens on the eye's scenario at the eye with the angles.
void AbreEn(const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2) {
    Visor* v = GetVisorPrincipalJuego();
    if (!v) return;
    float p[3];
    Punto(ojo, p);
    // Open takes degrees with the tilt before the turn, the reverse of the order used by the
    // functions here.
    v->Open(EscenarioPos(ojo), p, -1, BinarioAGrados(angulo2), BinarioAGrados(angulo1));
}

// The main viewer looks at the target from the eye's scenario with the angles.
void MiraDesde(const float objetivo[3], const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2) {
    Visor* v = GetVisorPrincipalJuego();
    if (!v) return;
    // Only the eye's scenario is used; the point handed to the viewer is the target.
    v->Open(EscenarioPos(ojo), objetivo, -1, BinarioAGrados(angulo2), BinarioAGrados(angulo1));
}

// Projects the point with the main viewer's view; false without one.
bool Proyecta(const float p[3], float out[2]) {
    Visor* v = GetVisorPrincipalJuego();
    if (!v || !v->vista) return false;
    Vec2 q;
    v->vista->proyeccion.Proyecta(q, Vec3{p[0], p[1], p[2]});
    out[0] = q.x, out[1] = q.y;
    return true;
}

// When the point is on screen and inside the camera limits the camera travels to it.
void ViajaSiDentro(const float p[3]) {
    float q[2];
    if (!Proyecta(p, q) || !IsPuntoEnLimitesCamara(q)) return;
    // The viewer needs no null check here, since IsPuntoEnLimitesCamara has already answered false
    // without one.
    GetVisorPrincipalJuego()->MoveCamaraA(p, kAceleracionViaje, kVelocidadViaje);
}

// The main viewer shows the position's scenario, sees it and the view line test passes.
bool IsVisibleEnPrincipal(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2) {
    Visor* v = GetVisorPrincipalJuego();
    // Compares with the parent scenario's index, so a viewer holding the index of a child scenario
    // does not match.
    if (!v || v->escenario != EscenarioPos(pos)) return false;
    float p[3];
    Punto(pos, p);
    return v->IsPuntoVisible(p) && TestPuntoSector(pos, angulo1, angulo2);
}

PosMundo PosDe(const PosGuardada& g) { return PosMundo{g.pos[0], g.pos[1], g.pos[2], g.poligono}; }

} // namespace

bool GetOjoPasaje(const Bicho* b, PosMundo& ojo, uint32_t& angulo) {
    // Every path that answers false leaves ojo and angulo untouched.
    if (!b || !b->datosTipo) return false;
    switch (b->tipo) {
        case TPB_VENTANA: {
            const auto* d = dynamic_cast<const DatosVentana*>(b->datosTipo);
            if (!d) return false;
            ojo = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
            // The sum wraps: 315 degrees (0xE0000000) plus the quarter turn gives 45 (0x20000000).
            angulo = d->mejorAnguloForzado ? d->mejorAngulo : d->angulo + kCuartoVuelta;
            return true;
        }
        case TPB_PUERTA: {
            const auto* d = dynamic_cast<const DatosPuerta*>(b->datosTipo);
            if (!d) return false;
            ojo = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
            angulo = d->tieneMejorAngulo ? d->mejorAngulo : d->angulo + kCuartoVuelta;
            return true;
        }
        case TPB_ESCALA:
        case TPB_ACCESOESCALA: {
            // An access looks from the record of the ladder it belongs to.
            const Bicho* escala = b->tipo == TPB_ESCALA ? b : static_cast<const Bicho*>(b->datosTipo->GetObjeto());
            Bicho::PosPaso r;
            // An access whose object is not a ladder is refused here.
            if (!escala || escala->tipo != TPB_ESCALA || !Bicho::GetDatosPaso(escala, r)) return false;
            ojo = PosDe(r.punto);
            angulo = r.angulo;
            return true;
        }
        case TPB_GANCHO: {
            // A hook hung on a window looks from the window's other side.
            const auto* v = b->datosTipo->GetFlag() ? static_cast<const Bicho*>(b->datosTipo->GetObjeto()) : nullptr;
            const auto* d = v && v->tipo == TPB_VENTANA ? dynamic_cast<const DatosVentana*>(v->datosTipo) : nullptr;
            // The other side is the twin window; a window without one gives no eye point. The
            // twin's own angle is used as it is, without the quarter turn added for windows and
            // doors.
            if (!d || !d->gemela) return false;
            ojo = PosDe(d->gemela);
            angulo = d->gemela->angulo;
            return true;
        }
        default: return false;
    }
}

namespace {} // namespace

Visor* GetVisorPrincipalJuego() {
    GestorVisores* g = Visores();
    return g ? g->GetVisorPrincipal() : nullptr;
}

bool IsPosEnEscenarioVisor(const PosMundo& pos) {
    const Visor* v = GetVisorPrincipalJuego();
    // The polygon is checked first because EscenarioPos answers -1 without one, and that must not
    // be compared as if it were a scenario.
    return v && pos.poligono && v->escenario == EscenarioPos(pos);
}

bool IsBichoEnEscenarioVisor(const Bicho* b) { return b && IsPosEnEscenarioVisor(PosDe(b)); }

ElementoInterfaz* GetVisorSiguiendo(const Bicho* b) {
    GestorInterfaz* gi = Interfaz();
    ElementoInterfaz* e = gi ? gi->elementoActivo : nullptr;
    return b && e && e->bicho == b ? e : nullptr;
}

ElementoInterfaz* FindVisorBicho(const Bicho* b) {
    // The active element wins even when another element shows the same entity.
    if (ElementoInterfaz* e = GetVisorSiguiendo(b)) return e;
    GestorInterfaz* gi = Interfaz();
    return gi ? gi->FindElementoDeBicho(b) : nullptr;
}

// This is not a pure query: with the multiple panel active, a yes also changes the panel's
// selection. Call it only when the focus is really going to be attempted.
bool PuedeVerseEnVisor(Bicho* b) {
    GestorInterfaz* gi = Interfaz();
    if (!b || !gi) return false;
    PanelMultiple* m = gi->panelMultiple;
    if (m && gi->elementoActivo == m) {
        if (!m->Contiene(b)) return false;
        // A panel that already has a selection admits only that entity; one without a selection
        // admits any entity it lists.
        if (m->GetSeleccion() && m->GetSeleccion() != b) return false;
        m->SetSeleccion(b, GetEscenarioPadrePoligono(b->poligono));
        return true;
    }
    return GetVisorSiguiendo(b) != nullptr;
}

uint32_t GetAnguloCamara() {
    // Without a viewer the answer is 0, which cannot be told from a real angle of 0.
    uint32_t a = 0;
    if (const Visor* v = GetVisorPrincipalJuego()) v->GetAngulo(a);
    return a;
}

uint32_t GetCamaraValor() {
    const Visor* v = GetVisorPrincipalJuego();
    return v && v->vista ? v->vista->inclinacion : 0;
}

bool IsPuntoEnLimitesCamara(const float pantalla[2], int32_t* arriba) {
    const Visor* v = GetVisorPrincipalJuego();
    if (!v || !v->vista || !v->control) return false;
    const GERectangulo& r = v->rectVista;
    // Written as soon as there is a view, even if the point then turns out to lie outside; without
    // a view it keeps its old value.
    if (arriba) *arriba = r.y;
    // Moves the point from the camera's frame to the viewer's rectangle. With origin 100, zoom 2
    // and the rectangle at 50, a point at 130 lands on (130 - 100) * 2 + 50 = 110. The right and
    // bottom edges are exclusive.
    const float x = (pantalla[0] - v->vista->origen.x) * v->control->zoom + float(r.x);
    const float y = (pantalla[1] - v->vista->origen.y) * v->control->zoom + float(r.y);
    return x >= float(r.x) && x < float(r.x + r.ancho) && y >= float(r.y) && y < float(r.y + r.alto);
}

// The angles are both input and output: the searches may leave them unchanged, so the caller must
// set them first.
void BuscaPuntoVista(const PosMundo& pos, uint32_t& angulo1, uint32_t& angulo2) {
    if (IsSubjetiva(pos))
        BuscaPuntoVistaRed(pos, angulo1, angulo2);
    else
        BuscaPuntoVistaRuta(pos, angulo1, angulo2);
}

void BuscaPuntoVistaRuta(const PosMundo& pos, uint32_t& angulo1, uint32_t& angulo2) {
    const Escenario* e = GetEscenario(EscenarioPos(pos));
    if (!e || !e->escena) return;
    const GEEscena& escena = *e->escena;
    // An empty list starts at -1 and skips the loop, keeping the caller's angles.
    for (int32_t i = int32_t(escena.numPuntosVista) - 1; i >= 0; i--) {
        // A 3D scene keeps its placements as cameras, a 2D one as pre-drawn viewpoints.
        uint32_t a1 = 0, a2 = 0;
        if (e->tipo == Escenario::TIPO_3D) {
            if (!escena.camaras) return;
            a1 = escena.camaras[i].giro, a2 = escena.camaras[i].inclinacion;
        } else {
            const GEPuntoVista* p = escena.GetPuntoVista(i);
            if (!p) continue;
            a1 = p->giro, a2 = p->inclinacion;
        }
        if (!TestPuntoSector(pos, a1, a2)) continue;
        // Placement 0 ends the search without writing, so the caller gets the same angles as when
        // no placement passes.
        if (i > 0) angulo1 = a1, angulo2 = a2;
        return;
    }
}

void BuscaPuntoVistaRed(const PosMundo& pos, uint32_t& angulo1, uint32_t& angulo2) {
    const Escenario* e = GetEscenario(EscenarioPos(pos));
    // Without viewpoints in the scene or presets in the scenario the caller's angles stay.
    if (!e || !e->escena || e->escena->numPuntosVista == 0 || e->camaras.empty()) return;
    for (const PresetCamara& p : e->camaras) {
        // The preset keeps the turn in its first field and the tilt in the second, in degrees.
        const uint32_t a1 = GradosABinario(p.zoom), a2 = GradosABinario(p.inclinacion);
        if (TestPuntoSector(pos, a1, a2)) {
            angulo1 = a1, angulo2 = a2;
            return;
        }
    }
    // No preset passed, so the first is handed out although it failed the test; the caller gets a
    // definite view but not necessarily a clear one.
    angulo1 = GradosABinario(e->camaras[0].zoom);
    angulo2 = GradosABinario(e->camaras[0].inclinacion);
}

bool EnfocaSiValido(const float objetivo[3], const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2) {
    return EnfocaPosicionAngulos(objetivo, ojo, angulo1, angulo2, true, false);
}

bool EnfocaPosicionAngulos(const float objetivo[3], const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2,
                           bool mirando, bool aceptaInvalido) {
    // The test is made at the eye, not at the target. The target counts only when mirando is set;
    // otherwise the viewer opens at the eye point itself.
    const bool pasa = TestPuntoSector(ojo, angulo1, angulo2);
    if (mirando) {
        if (pasa) {
            MiraDesde(objetivo, ojo, angulo1, angulo2);
            return true;
        }
        if (!aceptaInvalido) return false;
    }
    // With mirando set this is reached only after a failed test with invalid placements accepted,
    // and the viewer then opens at the eye instead of the target.
    if (pasa || aceptaInvalido) AbreEn(ojo, angulo1, angulo2);
    return pasa || aceptaInvalido;
}

bool TestVistaPosicion(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2) {
    if (!IsVisibleEnPrincipal(pos, angulo1, angulo2)) return false;
    float p[3];
    Punto(pos, p);
    ViajaSiDentro(p);
    return true;
}

void EnfocaVista(const float objetivo[3], const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2, Bicho* enfocado,
                 bool mirando, bool compruebaArco, bool directo, uint32_t anguloDirecto) {
    Visor* v = GetVisorPrincipalJuego();
    if (!v) return;
    const int32_t sector = SectorPos(ojo);
    // Switches to the sector's own scenario before the tilt is read below, so the tilt comes from
    // the viewer as it stands after the change.
    if (sector != -1 && v->escenario != sector) v->SetEscenario(sector);
    const uint32_t t = GetCamaraValor();
    // The direct angle is used without a view line test, and only when mirando is set.
    if (directo && mirando) {
        MiraDesde(objetivo, ojo, anguloDirecto, t);
        return;
    }
    // The heading must face away from the camera: outside the half turn from angle 1 + half a turn.
    const bool arcoMalo =
        compruebaArco && !IsSubjetiva(ojo) && uint32_t(angulo2 - (angulo1 + kMediaVuelta)) < kMediaVuelta;
    // With angulo1 = 0, a heading of 270 degrees gives 270 - 180 = 90, under half a turn, and is
    // rejected; a heading of 90 wraps to 270 and is accepted.
    if (!arcoMalo) {
        if (mirando && EnfocaSiValido(objetivo, ojo, angulo1, t)) return;
        // If the look above failed, this same test fails too, so after a failed look the viewer
        // opens here only when compruebaArco is false. Such calls therefore always end in this
        // block; the passage and the search below serve only calls with the check set.
        if (!compruebaArco || TestPuntoSector(ojo, angulo1, t)) {
            AbreEn(ojo, angulo1, t);
            return;
        }
    }
    PosMundo desde = ojo;
    uint32_t a1 = angulo1, a2 = t;
    if (enfocado) {
        PosMundo pasaje;
        uint32_t va = 0;
        // An entity that is no usable passage gets no search: the original eye and angle are used,
        // tested when mirando is set and untested otherwise.
        if (!GetOjoPasaje(enfocado, pasaje, va)) {
            if (mirando)
                EnfocaSiValido(objetivo, ojo, angulo1, t);
            else
                AbreEn(ojo, angulo1, t);
            return;
        }
        if (mirando ? EnfocaSiValido(objetivo, pasaje, va, t) : TestPuntoSector(pasaje, va, t)) {
            if (!mirando) AbreEn(pasaje, va, t);
            return;
        }
        // The passage's own angle failed the test, so the search starts from the passage and not
        // from the original eye.
        desde = pasaje, a1 = va;
    }
    BuscaPuntoVista(desde, a1, a2);
    // Invalid placements are accepted here, so the camera is placed even when the search found no
    // clear view.
    EnfocaPosicionAngulos(objetivo, desde, a1, a2, mirando, true);
}

PosMundo GetPosVisibleBicho(const Bicho* b) {
    if (!b) return {};
    // The passage in use, when its point lies where the camera is not subjective.
    const Bicho* pasos[] = {b->accesoEscala, b->escala, b->puerta, b->ventana};
    for (const Bicho* paso : pasos) {
        if (!paso) continue;
        Bicho::PosPaso r;
        if (Bicho::GetDatosPaso(paso, r) && r.punto.poligono &&
            GetEscenarioSinSubjetiva(GetEscenarioPadrePoligono(r.punto.poligono)))
            return PosDe(r.punto);
        // Only the first passage set, in the order of the array, is considered. If its point does
        // not serve, the choice falls to the entities below, not to the next passage.
        break;
    }
    const Bicho* p = b->dentroDe         ? b->dentroDe
                     : b->bichoAuxiliar4 ? b->bichoAuxiliar4
                     : b->contenedor     ? b->contenedor
                                         : b;
    return PosDe(p);
}

// The -1 turns off the saved scenario shortcut.
void EnfocaBicho(Bicho* b) { EnfocaBichoEscenario(b, -1); }

void EnfocaBichoEscenario(Bicho* b, int32_t escenarioGuardado) {
    if (!PuedeVerseEnVisor(b) || !GetVisorPrincipalJuego()) return;
    const PosMundo v = GetPosVisibleBicho(b);
    uint32_t a1 = GetAnguloCamara(), a2 = GetCamaraValor();
    // The view already works, so its angles are kept and the camera at most travels to the point.
    if (IsVisibleEnPrincipal(v, a1, a2)) {
        float p[3];
        Punto(v, p);
        ViajaSiDentro(p);
        return;
    }
    // When the saved scenario is the entity's, the current angles are tried before those stored in
    // the interface element, which keeps the present heading if it is clear.
    if (escenarioGuardado != -1 && escenarioGuardado == EscenarioPos(v) && TestPuntoSector(v, a1, a2)) {
        AbreEn(v, a1, a2);
        return;
    }
    if (const ElementoInterfaz* e = FindVisorBicho(b); e && e->hayAngulos) {
        const uint32_t g1 = GradosABinario(e->angulos[0]), g2 = GradosABinario(e->angulos[1]);
        if (TestPuntoSector(v, g1, g2)) {
            AbreEn(v, g1, g2);
            return;
        }
    }
    BuscaPuntoVista(v, a1, a2);
    // Opens with whatever the search left in the angles, tested or not.
    AbreEn(v, a1, a2);
}

void EnfocaPosicion(const float objetivo[3], const PosMundo& ojo, uint32_t angulo2) {
    // Without a focused entity, a failed arc or view line test goes straight to the search from
    // ojo. As mirando is false, the viewer opens at ojo; EnfocaPosicion2 tries the target first.
    EnfocaVista(objetivo, ojo, GetAnguloCamara(), angulo2, nullptr, false, true, false, 0);
}

void EnfocaPosicion2(const float objetivo[3], const PosMundo& ojo, uint32_t angulo2) {
    EnfocaVista(objetivo, ojo, GetAnguloCamara(), angulo2, nullptr, true, true, false, 0);
}

void EnfocaBichoPos(Bicho* b, const float objetivo[3]) {
    if (!PuedeVerseEnVisor(b)) return;
    EnfocaVista(objetivo, PosDe(b), GetAnguloCamara(), b->angulo, nullptr, false, true, false, 0);
}

void EnfocaBichoPos2(Bicho* b, const float objetivo[3]) {
    if (!PuedeVerseEnVisor(b)) return;
    EnfocaVista(objetivo, PosDe(b), GetAnguloCamara(), b->angulo, nullptr, true, true, false, 0);
}

bool TestRutaPoligonos(const float pantalla[2], const GEProyeccion& proyeccion, const float (*ruta)[7],
                       int32_t numPuntos) {
    constexpr float kDistancia = 3.5f;
    if (!ruta) return false;
    auto Proyecta = [&](const float* r) {
        Vec2 s;
        proyeccion.Proyecta(s, Vec3{r[0], r[1], r[2] + r[3]});
        return s;
    };
    // A route with fewer than two points has no segment and answers false.
    for (int32_t i = 0; i + 1 < numPuntos; i++) {
        const Vec2 a = Proyecta(ruta[i]), b = Proyecta(ruta[i + 1]);
        const float dx = b.x - a.x, dy = b.y - a.y, px = pantalla[0] - a.x, py = pantalla[1] - a.y;
        const float largo2 = dx * dx + dy * dy;
        // Finds the nearest point of the segment; a segment of zero length falls back to its
        // start. From (0,0) to (10,0), the point (5,3) is 3 pixels away and hits, while (12,3) has
        // t cut from 1.2 to 1 and a squared distance of 13, over 12.25.
        float t = largo2 > 0.0f ? (px * dx + py * dy) / largo2 : 0.0f;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
        const float ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey <= kDistancia * kDistancia) return true;
    }
    return false;
}
