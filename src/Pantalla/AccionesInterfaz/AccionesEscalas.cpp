// The ladder, hook, swimming and ranged-weapon actions.
#include "Pantalla/AccionesInterfaz/AccionesEscalas.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Turns pointer events into orders for ladders, the hook and its cable, swimming and two ranged
// weapons. In each action GetCursor picks a cursor for what lies under the pointer, and OnRaton
// runs related tests to fill an Orden, which goes out through EnviaOrdenAPanel. The order's type
// says what to do, and its arguments are written by byte offset, so the small fillers here fix the
// layout. State lives mostly in the owner's interface record, whose flag words gate the steps. The
// hook also keeps its cable's first end between two clicks, and the swim action changes a state
// bit of the owner itself.
enum : int32_t {
    V_APUNTA_A_DIRECCION_ESC = 16,
    V_MONTA_VEHICULO_ESC = 27,
    V_USA_ESCALA_ESC = 63,
    V_USA_TRANSFER_ACUATICO_ESC = 77,
    V_VIGILA_ZONA_ESC = 142,
    V_DEJA_ESCALA_ESC = 242,
    V_SACA_ESCALA_POR_VENTANA_ESC = 243,
    V_DEJA_ESCALA_SABANA_ESC = 244,
    V_SACA_ESCALA_SABANA_POR_VENTANA_ESC = 245,
    V_DISPARA_RIFLECORTO_A_BICHO_ESC = 249,
    V_DISPARA_RIFLECORTO_A_POSICION_ESC = 250,
    V_DISPARA_RIFLECORTO_A_DUMMY_ESC = 251,
    V_DISPARA_TIRACHINAS_A_BICHO_ESC = 279,
    V_DISPARA_TIRACHINAS_A_POSICION_ESC = 280,
    V_DISPARA_TIRACHINAS_A_DUMMY_ESC = 281,
    V_TREPA_PARED_DESDE_AGUA_ESC = 304,
    V_PON_GARFIO_ESC = 319,
    V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO_ESC = 320,
    V_CUELGA_GARFIO_DE_VENTANA_ESC = 321,
    V_DESCUELGA_GARFIO_DE_VENTANA_ESC = 322,
    V_CUELGA_GARFIO_DE_PARED_ESC = 323,
    V_ANULA_TENDER_CABLE_GARFIO_ESC = 324,
};

// Second flag word of the player-unit record: a hook cable is being laid; its second end may go.
constexpr uint32_t kTendiendoCableEsc = 0x800;
// FinCableGarfio needs this bit and the one above together, 0x4800 in all, before it takes a point
// as the second end.
constexpr uint32_t kSegundoExtremoEsc = 0x4000;
// First flag word: aiming states.
constexpr uint32_t kApuntandoEsc = 0x8000;
// OnMueve sends aim orders only while this bit is set; the bit above instead decides whether the
// right button may end the action.
constexpr uint32_t kApuntaAlMoverEsc = 0x20000;
// A wall edge the hook's cable can start from.
constexpr uint32_t kAristaCableEsc = 0x100000;
// The entity state bit the swim action sets on the way out of the water.
constexpr uint32_t kSaleDelAguaEsc = 0x80;
// A fire target's use bit.
constexpr uint32_t kUsoDisparoEsc = 0x2;
// The capability that lets a swimmer take a water passage.
constexpr uint32_t kCapacidadPasoAcuaticoEsc = 66;
// Control alone held.
constexpr uint32_t kSoloControlEsc = 2;

// Press and double click both count as a click, so a double click reaches the same branches and
// differs only by the order's value.
bool EsClicEsc(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

// The order's value carries the click kind: 1 for a double click, 0 for a single one.
int32_t ModificadorEsc(uint32_t c) { return c == MensajeRaton::kIzquierdoDoble ? 1 : 0; }

// Point layout: three floats at offsets 0, 4 and 8, then the floor polygon at 12. It has to agree
// with whatever reads these order types.
void PuntoOrdenEsc(Orden& o, const float p[3], PoligonoSuelo* pol) {
    o.SetFloat(0, p[0]);
    o.SetFloat(4, p[1]);
    o.SetFloat(8, p[2]);
    o.SetRef(12, pol);
}

// A wall order: the edge, the pointer's point and its floor polygon.
void AristaOrdenEsc(Orden& o, const InfoPuntero& info) {
    // The edge takes offset 0, which pushes the point to 4, 8 and 12 and the polygon to 16. A wall
    // order therefore cannot be read with the layout of PuntoOrdenEsc.
    o.SetRef(0, info.arista);
    o.SetFloat(4, info.mundo[0]);
    o.SetFloat(8, info.mundo[1]);
    o.SetFloat(12, info.mundo[2]);
    o.SetRef(16, info.poligono);
}

// Gives null both for a null entity and for one whose behaviour is not a window's, so callers need
// a single test.
const ComporVentana* ComporVentanaEsc(const Bicho* v) {
    return v ? dynamic_cast<const ComporVentana*>(v->GetComportamiento()) : nullptr;
}

// A window with its kind data.
bool IsVentanaEsc(const Bicho* v) { return v && v->tipo == TPB_VENTANA && v->datosTipo; }

// Without an entity or an interface record the word reads as 0, so every bit test on it fails
// instead of dereferencing null. SituacionEsc follows the same rule.
uint32_t FlagsMarcaEsc(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.flagsMarca : 0; }
uint32_t SituacionEsc(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.flagsSituacion : 0; }

// Floor types 2 and 4 are water to swim in. Type 3 passes only the wider test below, so a boat or
// passage may stand on it, but a click on it is not a swim destination.
bool IsAguaEsc(const PoligonoSuelo* p) { return p && (p->tipoSuelo == 2 || p->tipoSuelo == 4); }
bool IsSueloNadoEsc(const PoligonoSuelo* p) { return p && p->tipoSuelo >= 2 && p->tipoSuelo <= 4; }

// The ladder's wall test: access to the edge from the pointer's point.
bool AccesoAristaEsc(const InfoPuntero& info) { return info.arista && info.arista->GetPuntoAcceso(info.mundo, true); }

// A ladder action's left click: the window, else the wall edge that passes its test.
void ClicEscala(const MensajeRaton& m, const Bicho* dueno, const AccionInterfaz& a, int32_t ordenVentana,
                int32_t ordenPared) {
    // The right release and the left click share one order, and the send at the end runs whether
    // or not a branch gave it a type.
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // The stop order is given only to an owner that is moving; for one standing still the
        // release leaves the type unset.
        if (AccionInterfaz::IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if (EsClicEsc(c) && dueno && m.info) {
        const InfoPuntero& info = *m.info;
        o.valor = ModificadorEsc(c);
        // The test is virtual, so each ladder applies its own idea of a usable window. An entity
        // that fails it does not end the click: the wall edge is tried next. For the rolled ladder
        // a good window gives order 243 and an edge with access gives 242.
        if (info.bicho && a.IsAplicable(info.bicho, dueno)) {
            o.tipo = ordenVentana;
            o.SetRef(0, info.bicho);
        } else if (AccesoAristaEsc(info)) {
            o.tipo = ordenPared;
            AristaOrdenEsc(o, info);
        }
    }
    AccionInterfaz::EnviaOrdenAPanel(o, 0);
}

} // namespace

// The ladders.

bool AIDejarEscalaSabana::IsAplicable(const Bicho* v, const Bicho*) const { return IsVentanaEsc(v); }

// An edge alone is enough for the positive cursor; the access test is left to the click.
int32_t AIDejarEscalaSabana::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const bool si = dueno && ((info.bicho && IsAplicable(info.bicho, dueno)) || info.arista);
    return IndiceCursor(si ? "EscSab0" : "NEscSab0");
}

void AIDejarEscalaSabana::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Window order first, wall order second; both are plain int32_t, so swapping them would
    // compile and send the wrong order.
    ClicEscala(m, dueno, *this, V_SACA_ESCALA_SABANA_POR_VENTANA_ESC, V_DEJA_ESCALA_SABANA_ESC);
}

bool AISoltarEscalaEnrollable::IsAplicable(const Bicho* v, const Bicho*) const {
    // The kind test comes before the cast, so PuedeDesenrollarEscala is asked only of a window
    // that has kind data and a window behaviour.
    const ComporVentana* c = IsVentanaEsc(v) ? ComporVentanaEsc(v) : nullptr;
    return c && c->PuedeDesenrollarEscala();
}

int32_t AISoltarEscalaEnrollable::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // Uses the same two tests as ClicEscala, window then accessible edge, so the cursor and the
    // click agree for this ladder.
    const bool si = dueno && ((info.bicho && IsAplicable(info.bicho, dueno)) || AccesoAristaEsc(info));
    return IndiceCursor(si ? "EscalaEnrollable" : "NEscalaEnrollable");
}

void AISoltarEscalaEnrollable::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    ClicEscala(m, dueno, *this, V_SACA_ESCALA_POR_VENTANA_ESC, V_DEJA_ESCALA_ESC);
}

// The hook.

namespace {

// True when the window's own behaviour reports a clone; this is the state in which a click hangs
// the hook.
bool HasClonEsc(const Bicho* v) {
    const ComporVentana* c = ComporVentanaEsc(v);
    return c && c->HasClon();
}

// Looks at the paired window rather than this one: its behaviour must report a near clone. A
// window without a pair, or whose pair has no window behaviour, gives false.
bool ParejaConClonCercano(const Bicho* v) {
    const ComporVentana* c = ComporVentanaEsc(v);
    const ComporVentana* p = c ? ComporVentanaEsc(c->GetBichoPareja()) : nullptr;
    return p && p->IsClonCercano();
}

// How far the pointer's height on the wall lies from the wall edge's height under it; 0 without
// an edge.
float AlturaSobreArista(const InfoPuntero& info) {
    const AristaPoligono* a = info.arista;
    if (!a) return 0;
    // The height at the first vertex is the fallback, kept when a vertex is missing or both
    // vertices share the same x and y.
    float h = a->h0;
    if (a->v0 && a->v1) {
        const float ex = a->v1->x - a->v0->x, ey = a->v1->y - a->v0->y;
        const float l2 = ex * ex + ey * ey;
        if (l2 > 0) {
            // Projects the pointer on the edge in plan to get the fraction t along it, then blends
            // the two end heights. With an edge from (0,0) to (100,0), heights 0 and 20 and the
            // pointer at x = 25, t is 0.25 and h is 5; a wall height of 60 then gives 55.
            float t = ((info.mundo[0] - a->v0->x) * ex + (info.mundo[1] - a->v0->y) * ey) / l2;
            // Clamping keeps a pointer beyond either end at that end's height, where the line
            // would otherwise be extended past the edge.
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            h = a->h0 + (a->h1 - a->h0) * t;
        }
    }
    // The distance has no sign: 55 above the edge and 55 below it give the same result.
    return std::fabs(info.alturaPared - h);
}

bool ParedParaGarfio(const InfoPuntero& info) {
    // The comparison is strict, so a height of exactly 50 is refused and 55 is accepted. The edge
    // must also be accessible from the pointer's point.
    return info.arista && info.arista->TestAccesoDesde(info.mundo) &&
           AlturaSobreArista(info) > AIUsarGarfio::kAlturaMinima;
}

bool InicioCableGarfio(const InfoPuntero& info) {
    // The polygon is required because the order that stores the first end carries it along with
    // the point.
    return info.arista && (info.arista->flags & kAristaCableEsc) && info.poligono;
}

bool FinCableGarfio(const InfoPuntero& info, const float primera[3], uint32_t marca) {
    // Masking with both bits and comparing with both demands the two at once; a plain non-zero
    // test would accept either. This also keeps a stale first end from being used when no cable is
    // being laid.
    if ((marca & (kTendiendoCableEsc | kSegundoExtremoEsc)) != (kTendiendoCableEsc | kSegundoExtremoEsc) ||
        !info.poligono)
        return false;
    // The length is measured in three dimensions and compared squared, which avoids a root.
    // Offsets of 200, 200 and 100 give 40000 + 40000 + 10000 = 90000, exactly the limit, and are
    // accepted.
    const float dx = info.mundo[0] - primera[0], dy = info.mundo[1] - primera[1], dz = info.mundo[2] - primera[2];
    return dx * dx + dy * dy + dz * dz <= AIUsarGarfio::kMaxCable2;
}

} // namespace

// Accepts a window in either of two states: with a clone of its own, where the click hangs the
// hook, or with a near clone on its pair, where the click takes it down.
bool AIUsarGarfio::IsAplicable(const Bicho* v, const Bicho*) const {
    return IsVentanaEsc(v) && (HasClonEsc(v) || ParejaConClonCercano(v));
}

int32_t AIUsarGarfio::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno || !dueno->interfaz) return IndiceCursor("NGarfio10");
    const uint32_t marca = FlagsMarcaEsc(dueno);
    // Before laying begins, a window or wall is preferred to a cable start on the same edge. Once
    // the laying bit is set this block is skipped and only a valid second end gives a positive
    // cursor.
    if (!(marca & kTendiendoCableEsc)) {
        if (info.bicho && IsAplicable(info.bicho, dueno)) return IndiceCursor("EGarfio");
        if (ParedParaGarfio(info)) return IndiceCursor("EGarfio");
        if (InicioCableGarfio(info)) return IndiceCursor("Garfio10");
    }
    if (FinCableGarfio(info, primera, marca)) return IndiceCursor("Garfio21");
    return IndiceCursor("NGarfio10");
}

void AIUsarGarfio::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // Needs neither an owner nor pointer data, so a right release always produces the cancel
        // order.
        o.tipo = V_ANULA_TENDER_CABLE_GARFIO_ESC;
    } else if (EsClicEsc(c) && dueno && dueno->interfaz && m.info) {
        const InfoPuntero& info = *m.info;
        const uint32_t marca = FlagsMarcaEsc(dueno);
        o.valor = ModificadorEsc(c);
        // The window's own clone is tested before the pair's, so a window that meets both
        // conditions gets the hang order.
        if (info.bicho && IsVentanaEsc(info.bicho) && HasClonEsc(info.bicho)) {
            o.tipo = V_CUELGA_GARFIO_DE_VENTANA_ESC;
            o.SetRef(0, info.bicho);
        } else if (info.bicho && IsVentanaEsc(info.bicho) && ParejaConClonCercano(info.bicho)) {
            o.tipo = V_DESCUELGA_GARFIO_DE_VENTANA_ESC;
            o.SetRef(0, info.bicho);
        } else if (ParedParaGarfio(info)) {
            o.tipo = V_CUELGA_GARFIO_DE_PARED_ESC;
            AristaOrdenEsc(o, info);
        } else if (!(marca & kTendiendoCableEsc) && InicioCableGarfio(info)) {
            o.tipo = V_GUARDA_PRIMERA_POSICION_CABLE_GARFIO_ESC;
            PuntoOrdenEsc(o, info.mundo, info.poligono);
            // The order carries the point away, but the action keeps its own copy: GetCursor and
            // the second click measure the cable from it. Without it the length would be taken
            // from the previous start, or from the origin after Init.
            for (int k = 0; k < 3; k++) primera[k] = info.mundo[k];
        } else if (FinCableGarfio(info, primera, marca)) {
            // Only the second end travels in this order; the first one went out with the earlier
            // order.
            o.tipo = V_PON_GARFIO_ESC;
            PuntoOrdenEsc(o, info.mundo, info.poligono);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

int AIUsarGarfio::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s) return 0;
    // The clearing comes before the test of the initialised state, so loading an action that was
    // never initialised still leaves a zero point and not the one from before.
    if (!grabar) primera[0] = primera[1] = primera[2] = 0;
    if (!inicializada) return s->HayError() ? 1 : 0;
    // The three floats are read and written by the same loop, so both directions keep the order x,
    // y, z.
    for (float& v : primera) s->SerializaFloat(grabar, v);
    return s->HayError() ? 1 : 0;
}

// Swimming.

namespace {

// A boat: a compartment of kind 1, 9 or 18 with no German aboard, afloat.
bool IsBarcaNado(const Bicho* e) {
    // Reads the entity without a null test, as do the two tests after it; IsAplicable checks the
    // pointer before calling them.
    const Habitaculo* h = e->habitaculo;
    return h && (h->tipo == 1 || h->tipo == 9 || h->tipo == 18) && h->GetNumAlemanes() == 0 &&
           IsSueloNadoEsc(e->poligono);
}

bool IsPasoAcuatico(const Bicho* e, const Bicho* dueno) {
    // The swimmer needs an interface record with the capability bit; without it a door is no
    // target at all, whatever its state.
    if (e->tipo != TPB_PUERTA || !dueno || !dueno->interfaz || !dueno->interfaz->TestBit(kCapacidadPasoAcuaticoEsc))
        return false;
    const auto* d = dynamic_cast<const DatosPuerta*>(e->datosTipo);
    const auto* c = dynamic_cast<const ComporPuerta*>(e->GetComportamiento());
    // The passage must be a door that is not open, is not marked cerradaSoplete and stands on
    // floor of type 2, 3 or 4.
    return d && c && !c->IsAbierta() && !d->cerradaSoplete && IsSueloNadoEsc(e->poligono);
}

bool IsEscalaNado(const Bicho* e) { return (e->tipo == TPB_ESCALA || e->tipo == TPB_ESCALA_SABANA) && e->datosTipo; }

// The facade's base point under the pointer; false when the facade's base cannot be reached.
bool PickBaseNado(const InfoPuntero& info, float punto[3], PoligonoSuelo** pol) {
    *pol = nullptr;
    const DescFachada* d = info.area ? info.area->GetDesc() : nullptr;
    // The projection is needed to turn the screen point into a place on the facade's base, so
    // pointer data without one fails here.
    if (!d || (d->flags & FACHADA_BASE_INACCESIBLE) || !info.proyeccion) return false;
    // Success also requires a polygon. A caller that gets true can therefore use both the polygon
    // and the area's descriptor without further tests.
    return info.area->PickBase(Vec2{info.pantalla[0], info.pantalla[1]}, *info.proyeccion, punto, pol) && *pol;
}

// An owner without a user behaviour reads as posture 0, the same value OnRaton uses for a
// destination that was moved.
int32_t EstadoPosturaNado(const Bicho* b) {
    const auto* u = b ? dynamic_cast<const ComporUsuario*>(b->GetComportamiento()) : nullptr;
    return u ? u->TestGestorPostura() : 0;
}

} // namespace

bool AINadar::IsAplicable(const Bicho* e, const Bicho* dueno) const {
    return e && (IsBarcaNado(e) || IsPasoAcuatico(e, dueno) || IsEscalaNado(e));
}

bool AINadar::TestObjetivo(const AreaFachada* area, const Bicho* dueno) const { return TestObjetoClase4(area, dueno); }

int32_t AINadar::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return IndiceCursor("Flecha");
    if (const Bicho* e = info.bicho; e && IsAplicable(e, dueno)) {
        if (IsBarcaNado(e)) {
            const uint32_t monta = dueno->interfaz ? dueno->interfaz->p.permisosConduccion : 0;
            // The owner's driving permissions and the boat's flags must share at least one bit; an
            // empty mask on either side means no boarding cursor.
            if (monta && e->flagsC && (monta & e->flagsC)) {
                const int32_t k = e->habitaculo->tipo;
                return IndiceCursor(k == 18 ? "Usar1" : "VehicuA0");
            }
            return IndiceCursor("Flecha");
        }
        if (e->tipo == TPB_PUERTA) return IndiceCursor(PuedeUsarObjeto(e, dueno) ? "Agujero0" : "Flecha");
        return IndiceCursor("UEscala0");
    }
    // Entities were dealt with above, so a ladder or boat gets its cursor even with no floor
    // polygon under the pointer. From here on a polygon is required.
    if (!info.poligono) return IndiceCursor("Flecha");
    if (TestObjetivo(info.area, dueno)) {
        float p[3];
        PoligonoSuelo* pol = nullptr;
        // The facade cursor appears only when its base lies on floor of type 2, the narrower of
        // the two water kinds.
        return IndiceCursor(PickBaseNado(info, p, &pol) && pol->tipoSuelo == 2 ? "Escalar0" : "Flecha");
    }
    return IndiceCursor(IsAguaEsc(info.poligono) ? "Nadar0" : "Flecha");
}

void AINadar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    // Handled before the pointer data is tested, so swimming can be stopped with the pointer over
    // nothing.
    if (c == MensajeRaton::kDerechoSoltado) {
        o.tipo = V_PARA_NADAR;
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if (!EsClicEsc(c) || !m.info) return;
    const InfoPuntero& info = *m.info;
    const bool doble = c == MensajeRaton::kIzquierdoDoble;
    o.valor = ModificadorEsc(c);
    if (Bicho* e = info.bicho; e && IsAplicable(e, dueno)) {
        // The order follows the order of the tests: boat, then door, then ladder. The last case
        // needs no test, since IsAplicable lets through nothing else.
        o.tipo = IsBarcaNado(e)          ? int32_t(V_MONTA_VEHICULO_ESC)
                 : e->tipo == TPB_PUERTA ? int32_t(V_USA_TRANSFER_ACUATICO_ESC)
                                         : int32_t(V_USA_ESCALA_ESC);
        o.SetRef(0, e);
    } else if (TestObjetivo(info.area, dueno)) {
        float p[3];
        PoligonoSuelo* pol = nullptr;
        if (PickBaseNado(info, p, &pol)) {
            o.tipo = V_TREPA_PARED_DESDE_AGUA_ESC;
            // The descriptor sits at offset 0, the base point at 20, 24 and 28 and its polygon at
            // 32; nothing is written between the descriptor and the point.
            o.SetRef(0, info.area->GetDesc());
            o.SetFloat(20, p[0]);
            o.SetFloat(24, p[1]);
            o.SetFloat(28, p[2]);
            o.SetRef(32, pol);
        }
    } else if (info.poligono) {
        float p[3] = {info.mundo[0], info.mundo[1], info.mundo[2]};
        PoligonoSuelo* pol = info.poligono;
        // Remembers that the destination was moved to nearby floor, which changes how the posture
        // is treated below.
        bool cercano = false;
        if (!IsAguaEsc(pol) && !pol->IsTransitable()) {
            // The point and polygon are replaced together, so the order never pairs the adjusted
            // point with the clicked polygon. When no walkable place is found the polygon becomes
            // null and the click gives no order.
            cercano = PoligonoSuelo::AjustaPosicionTransitable(info.mundo, info.poligono, &pol, p);
            if (!cercano) pol = nullptr;
        }
        // Water is tested before walkable floor, so a polygon that is both is swum to and not
        // treated as a way out.
        if (pol && IsAguaEsc(pol)) {
            o.tipo = V_NADA_A_PUNTO;
        } else if (pol && pol->IsTransitable()) {
            o.tipo = V_SAL_DEL_AGUA_EN_PUNTO;
            // A single click sets the exit bit unless the posture is 5, and a double click clears
            // it unless the posture is 0; in those two cases the bit keeps its old value. A moved
            // destination skips the exceptions: the bit follows the click alone.
            const int32_t postura = cercano ? 0 : EstadoPosturaNado(dueno);
            if (!doble && (cercano || postura != 5))
                dueno->flagsEstado |= kSaleDelAguaEsc;
            else if (doble && (cercano || postura != 0))
                dueno->flagsEstado &= ~kSaleDelAguaEsc;
        }
        // One call serves swimming and leaving the water, using the adjusted point when there is
        // one.
        if (o.tipo) PuntoOrdenEsc(o, p, pol);
    }
    EnviaOrdenAPanel(o, 0);
}

// The ranged weapons.

bool AIDispararADistancia::IsAplicable(const Bicho* e, const Bicho*) const { return e && (e->flagsA & kUsoDisparoEsc); }

int32_t AIDispararADistancia::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return IndiceCursor("NPtoMGen");
    // The full test is used outside batch mode, and in any mode by a weapon that demands it. With
    // a batch mode of 1 the slingshot gets false and the short rifle true.
    const bool completo = arma.siempreCompleto || AccionInterfaz::GetModoLote() == 0;
    bool si;
    // With an entity or dummy under the pointer the floor behind it is not considered, so a target
    // out of reach gives the negative cursor even if the floor could be hit.
    if (info.bicho || info.dummy)
        si = (info.bicho && TestAccionSobreBicho(info.bicho, dueno, arma.tipoAccion, completo)) ||
             (info.dummy && TestAccionSobreContenido(info.dummy, dueno, arma.tipoAccion, completo));
    else
        si = info.poligono && TestAccionSobrePunto2(info.mundo, info.poligono, dueno, arma.tipoAccion, completo);
    return IndiceCursor(si ? "PtoMGen" : "NPtoMGen");
}

void AIDispararADistancia::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const uint32_t c = m.GetCodigo();
    if (!dueno || !m.info || !EsClicEsc(c)) return;
    const InfoPuntero& info = *m.info;
    // The floor uses the batch mode alone. In a batch the short rifle still asks the full test for
    // entities and dummies here, but not for a bare point.
    const bool completoPunto = AccionInterfaz::GetModoLote() == 0;
    const bool completo = arma.siempreCompleto || completoPunto;
    Orden o;
    o.valor = ModificadorEsc(c);
    if (info.bicho && TestAccionSobreBicho(info.bicho, dueno, arma.tipoAccion, completo)) {
        o.tipo = arma.ordenBicho;
        o.SetRef(0, info.bicho);
    } else if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, arma.tipoAccion, completo)) {
        o.tipo = arma.ordenDummy;
        // Reached also when an entity is present but failed its test, so the dummy gets its own
        // chance before the click is dropped.
        o.SetRef(0, info.dummy);
    } else if (!info.bicho && !info.dummy && info.poligono &&
               TestAccionSobrePunto2(info.mundo, info.poligono, dueno, arma.tipoAccion, completoPunto)) {
        o.tipo = arma.ordenPosicion;
        PuntoOrdenEsc(o, info.mundo, info.poligono);
    }
    EnviaOrdenAPanel(o, 0);
}

void AIDispararADistancia::OnMueve(const MensajeRaton& m, Bicho* dueno) {
    // The cheap flag test comes before ApuntaAlMover, whose base form runs the whole cursor test;
    // this spares that work on moves made without the weapon ready.
    if (!dueno || !m.info || !(SituacionEsc(dueno) & kApuntaAlMoverEsc) || !ApuntaAlMover(*m.info, dueno)) return;
    Orden o;
    o.tipo = V_APUNTA_A_DIRECCION_ESC;
    PuntoOrdenEsc(o, m.info->mundo, m.info->poligono);
    EnviaOrdenAPanel(o, 0);
}

bool AIDispararADistancia::ApuntaAlMover(const InfoPuntero& info, Bicho* dueno) {
    // Goes through the virtual GetCursor, so aiming follows exactly the points for which the
    // cursor allows a shot. The polygon test guarantees that the aim order has a floor.
    return info.poligono && GetCursor(info, dueno) != IndiceCursor("NPtoMGen");
}

bool AIDispararADistancia::TerminaConBotonDerecho(const Bicho* dueno) const {
    // A missing owner or record reads as no flags, so the right button then ends the action.
    return !(SituacionEsc(dueno) & kApuntandoEsc);
}

// The braces fill Arma by field position: entity, dummy, then position. The dummy order therefore
// comes before the position one, though their numbers run the other way.
AIDispararTirachinas::AIDispararTirachinas()
    : AIDispararADistancia({ACCION_ARMA_PISTOLA_LIBRE, V_DISPARA_TIRACHINAS_A_BICHO_ESC,
                            V_DISPARA_TIRACHINAS_A_DUMMY_ESC, V_DISPARA_TIRACHINAS_A_POSICION_ESC, false}) {}

bool AIDispararTirachinas::ApuntaAlMover(const InfoPuntero& info, Bicho* dueno) {
    // Replaces the cursor test with a looser one: the point must share the owner's sector and the
    // owner must not be at a window. Aiming can thus follow the pointer where a shot would be
    // refused.
    return info.poligono && !dueno->ventana && MismoSector(info.poligono, dueno->poligono);
}

// The final true makes this weapon ask the full test for the cursor, entities and dummies whatever
// the batch mode.
AIDispararRifleCorto::AIDispararRifleCorto()
    : AIDispararADistancia({ACCION_ARMA_FUSIL, V_DISPARA_RIFLECORTO_A_BICHO_ESC, V_DISPARA_RIFLECORTO_A_DUMMY_ESC,
                            V_DISPARA_RIFLECORTO_A_POSICION_ESC, true}) {}

void AIDispararRifleCorto::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (m.GetCodigo() != MensajeRaton::kDerechoSoltado) {
        AIDispararADistancia::OnRaton(m, dueno);
        return;
    }
    // Every failed condition from here returns without sending anything. The modifier word must
    // equal Control exactly, so Control with another key does not count.
    if (!dueno || !m.info || !m.info->poligono || m.modificadores != kSoloControlEsc) return;
    if (!OrdenGrupoVigilar::PuedeVigilar(dueno)) return;
    const int32_t escenario = GetEscenarioPoligono(m.info->poligono);
    const bool propio = escenario == dueno->escenario;
    // At a window the owner may also watch the side where its dummy stands. With the owner in
    // scenario 3 and its dummy's floor in 5, a point in 5 is accepted only through this test.
    const bool porVentana = dueno->ventana && dueno->dummy && dueno->dummy->poligono &&
                            GetEscenarioPoligono(dueno->dummy->poligono) == escenario;
    if (!propio && !porVentana) return;
    Orden o;
    o.tipo = V_VIGILA_ZONA_ESC;
    PuntoOrdenEsc(o, m.info->mundo, m.info->poligono);
    EnviaOrdenAPanel(o, 0);
}
