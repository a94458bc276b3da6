// The wall, facade, window, cable and diving actions.
#include "Pantalla/AccionesInterfaz/AccionesPared.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "utils/StreamGrabacion.h"

#include <vector>

namespace pared {

// These values go into Orden::tipo. Codes used below without the pared:: prefix, such as
// V_DESPEGATE_DE_PARED and V_DEJA_DE_ASOMARTE, are not declared here.
enum : int32_t {
    V_BUCEA_A_PUNTO = 86,
    V_PARA_BUCEAR = 88,
    V_USA_POSTE_CON_CABLE = 105,
    V_GOTO_INICIO_CABLE = 106,
    V_GOTO_FIN_CABLE = 107,
    V_DEJA_CABLE = 108,
    V_CUELATE_POR_TRANSFER_DESDE_CABLE = 110,
    V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_CABLE = 111,
    V_CUELATE_POR_TRANSFER_ASOMADO_EN_CABLE = 112,
    V_CUELATE_POR_TRANSFER_ASOMADO = 124,
    V_TREPA_PARED_CON_CABLE = 199,
    V_TREPA_PARED_CON_VALLA = 200,
    V_TREPA_PARED = 201,
    V_DEJA_DE_TREPAR = 202,
    V_MUEVETE_POR_PARED = 203,
    V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED = 205,
    V_CUELATE_POR_TRANSFER_EN_PARED = 207,
    V_SAL_DE_FACHADA = 208,
    V_CUELATE_POR_TRANSFER_ASOMADO_EN_PARED = 209,
    V_SUBE_POR_PARED = 210,
    V_BAJA_POR_PARED = 211,
    V_SAL_DE_VENTANA_A_ESCALA = 290,
    V_SAL_DE_VENTANA_A_SUELO = 291,
    V_SAL_DE_VENTANA_A_FACHADA = 292,
    V_SAL_DE_VENTANA_A_GANCHO = 293,
    V_SAL_DE_VENTANA_A_CABLE = 294,
};

// Physical states.
constexpr uint32_t kPasandoCable = 3;
// Compared with the owner's tipoMotor, while the kinds below are compared with an entity's tipo;
// the two number ranges are unrelated.
constexpr uint32_t kEnFachada = 37;
// Kinds the lean-out leaves onto.
constexpr uint32_t kEscalaEnrollable = 70;
constexpr uint32_t kGancho = 105;
constexpr uint32_t kEscalaSabana = 122;
constexpr uint32_t kTipoVentana = 1;
// A wall one can move along; a floor polygon that is an automatic passage.
constexpr uint32_t kParedSeguible = 0x1000000;
// Tested on the flags of a floor polygon, whereas kParedSeguible is tested on the flags of an
// edge.
constexpr uint32_t kPasoAutomatico = 0x800000;
// The facade's base cannot be picked.
constexpr uint32_t kSinBase = FACHADA_BASE_INACCESIBLE;

// The left button acts on the press and the right one on the release, so a double click counts
// here as a click of its own.
bool EsClic(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

// Goes into Orden::valor: 1 for a double click, 0 for a single one.
int32_t Modificador(uint32_t c) { return c == MensajeRaton::kIzquierdoDoble ? 1 : 0; }

// Accepts a null entity, so callers need only check the result, which is also null for an entity
// without interface state.
const EstadoInterfazUnidad* Estado(const Bicho* b) { return b ? b->interfaz : nullptr; }

// Takes twelve bytes of the order's parameters from desde, so the next parameter starts at desde +
// 12: a point at 4 fills 4 to 15 and its polygon goes at 16.
void Punto(Orden& o, int32_t desde, const float p[3]) {
    o.SetFloat(desde, p[0]);
    o.SetFloat(desde + 4, p[1]);
    o.SetFloat(desde + 8, p[2]);
}

Vec2 Pantalla(const InfoPuntero& info) { return Vec2{info.pantalla[0], info.pantalla[1]}; }

// The pointer's polygon lies in the owner's polygon's sector.
bool EnSectorDelDueno(const InfoPuntero& info, const Bicho* dueno) {
    return info.poligono && dueno && MismoSector(info.poligono, dueno->poligono);
}

// The lean-out state lets the character leave the window: 0x100 and 0x2 set, 0x1 clear.
bool PuedeSalirAsomado(const Bicho* dueno) {
    // The mask 0x103 looks at three bits and ignores the rest: 0x102 and 0x112 pass, 0x103 fails
    // because bit 0x1 is set, and 0x100 fails because 0x2 is missing.
    const EstadoInterfazUnidad* e = Estado(dueno);
    return e && (e->p.flagsSituacion & 0x103) == 0x102;
}

// Null when there is no entity, no motor, or the motor has no cable to give; callers must check.
Cable* CableDelMotor(const Bicho* b) { return b && b->motor ? b->motor->GetBarra() : nullptr; }

// The pointer's facade exit from one description.
bool SalidaDe(DescFachada* d, const InfoPuntero& info, SalidaFachada& s) {
    if (!d || !info.proyeccion) return false;
    const Vec2 p = Pantalla(info);
    float punto[3];
    // The facade must be hit first, then the pointer must also be over an exit or a fence of it.
    // The result s is written only once both hold, so a caller can try several descriptions with
    // the same s.
    if (!d->PickSobreFachada(p, *info.proyeccion, punto)) return false;
    if (!d->IsSalidaBajoCursor(p, *info.proyeccion) && !d->IsVallaBajoCursor(p, *info.proyeccion)) return false;
    s.desc = d;
    for (int k = 0; k < 3; k++) s.punto[k] = punto[k];
    return true;
}

} // namespace pared

// Stuck to a wall.

int32_t AIIrPegaoAPared::GetCursor(const InfoPuntero&, Bicho*) { return IndiceCursor("FlechaB"); }

void AIIrPegaoAPared::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno || !m.info) return;
    const InfoPuntero& info = *m.info;
    // A double click gives the same order as a single one here, since valor is left alone. A click
    // on neither a usable edge nor a polygon leaves tipo at its default.
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        o.tipo = V_DESPEGATE_DE_PARED;
    } else if (pared::EsClic(c)) {
        // A wall that can be followed wins over the floor polygon beneath it. The edge takes the
        // first slot, which moves the point to 4 and the polygon to 16.
        if (info.arista && (info.arista->flags & pared::kParedSeguible)) {
            o.tipo = V_VES_SOBRE_PARED;
            o.SetRef(0, info.arista);
            pared::Punto(o, 4, info.mundo);
            o.SetRef(16, info.poligono);
        } else if (info.poligono) {
            // Same order as the right release, but with a destination: the point at 0 and its
            // polygon at 12.
            o.tipo = V_DESPEGATE_DE_PARED;
            pared::Punto(o, 0, info.mundo);
            o.SetRef(12, info.poligono);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// Climbing a wall.

int32_t AISubirBajarPared::LadoPuntero(const InfoPuntero& info, const Bicho* dueno) {
    if (!dueno || !info.proyeccion) return 0;
    Vec2 s;
    // The owner is projected to the screen because the pointer is in screen coordinates, where y
    // grows downwards. With the owner at y 200, a pointer at 260 gives -1 (down), one at 140 gives
    // 1 (up), and one at 200 gives 0.
    info.proyeccion->Proyecta(s, Vec3{dueno->pos[0], dueno->pos[1], dueno->pos[2]});
    if (info.pantalla[1] > s.y) return -1;
    return info.pantalla[1] < s.y ? 1 : 0;
}

int32_t AISubirBajarPared::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    return IndiceCursor(LadoPuntero(info, dueno) < 0 ? "Abajo" : "Arriba");
}

void AISubirBajarPared::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno || !m.info) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        o.tipo = pared::V_DEJA_DE_TREPAR;
    } else if (pared::EsClic(c)) {
        const int32_t lado = LadoPuntero(*m.info, dueno);
        // Level with the owner there is no direction, so the type is 0.
        o.tipo = lado > 0 ? pared::V_SUBE_POR_PARED : lado < 0 ? pared::V_BAJA_POR_PARED : 0;
        o.valor = pared::Modificador(c);
    }
    EnviaOrdenAPanel(o, 0);
}

bool AISubirBajarPared::TerminaConBotonDerecho(const Bicho* dueno) const {
    return pared::Estado(dueno) && !IsMoviendose(dueno);
}

// Facades.

bool AITreparPared::BuscaSalida(const InfoPuntero& info, const Bicho* dueno, SalidaFachada& s) {
    // The owner's own facade is tried first, so it wins where several overlap on the screen. After
    // it come the other facades of the same group, in the world's order, and the first hit ends
    // the search. Without an own facade there is no group to search.
    DescFachada* propia = dueno ? dueno->fachada : nullptr;
    if (!propia) return false;
    if (pared::SalidaDe(propia, info, s)) return true;
    if (!g_Mundo) return false;
    for (DescFachada* d : g_Mundo->fachadas)
        if (d && d != propia && d->GetGrupo() == propia->GetGrupo() && pared::SalidaDe(d, info, s)) return true;
    return false;
}

bool AITreparPared::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    return b && dueno && PuedeColarsePorVentana(b, dueno);
}

bool AITreparPared::TestObjetivo(const AreaFachada* area, const Bicho* dueno) const {
    return area && dueno && TestObjetoClase4(area, dueno);
}

int32_t AITreparPared::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // Same precedence as the click: window, then facade area, then exit. The exit search, which
    // may go through all the world's facades, runs only when the first two fail and there is a
    // polygon under the pointer.
    if (info.bicho && IsAplicable(info.bicho, dueno)) return IndiceCursor("SaltVen1");
    if (!info.poligono || (info.area && TestObjetivo(info.area, dueno))) return IndiceCursor("Flecha");
    SalidaFachada s;
    return BuscaSalida(info, dueno, s) ? IndiceCursor("SalirFachada1") : IndiceCursor("Flecha");
}

void AITreparPared::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno || !m.info) return;
    const InfoPuntero& info = *m.info;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        o.tipo = pared::V_DEJA_DE_TREPAR;
        EnviaOrdenAPanel(o, 0);
        return;
    }
    // Other mouse codes end here, without sending an order.
    if (!pared::EsClic(c)) return;
    o.valor = pared::Modificador(c);
    // -1 means the owner is on no facade yet. This decides whether a click on a facade area moves
    // him along it or starts a climb, and whether an exit is looked for at all.
    const bool enFachada = pared::Estado(dueno) && pared::Estado(dueno)->p.fachadaActual != -1;
    if (info.bicho && IsAplicable(info.bicho, dueno)) {
        o.tipo = pared::V_CUELATE_POR_TRANSFER_EN_PARED;
        o.SetRef(0, info.bicho);
    } else if (info.area && TestObjetivo(info.area, dueno)) {
        DescFachada* desc = info.area->GetDesc();
        if (!desc || !info.proyeccion) return;
        const Vec2 p = pared::Pantalla(info);
        if (enFachada) {
            // Zeroed beforehand because the result of GetPuntoSuelo is not checked; whatever it
            // leaves unwritten travels in the order as zeros and a null polygon.
            float suelo[3] = {};
            PoligonoSuelo* pol = nullptr;
            info.area->GetPuntoSuelo(*info.proyeccion, p, suelo, &pol);
            o.tipo = pared::V_MUEVETE_POR_PARED;
            o.SetRef(0, desc);
            pared::Punto(o, 4, suelo);
            o.SetRef(16, pol);
        } else {
            float a[3] = {}, b[3] = {};
            PoligonoSuelo *polA = nullptr, *polB = nullptr;
            // The base point b is optional. It stays zero with a null polygon when the facade
            // forbids picking its base, and is cleared again when the pick fails, so that no
            // half-written result reaches the order.
            if (!(desc->flags & pared::kSinBase) && !info.area->PickBase(p, *info.proyeccion, b, &polB)) {
                b[0] = b[1] = b[2] = 0;
                polB = nullptr;
            }
            const void* objeto = nullptr;
            int32_t tipo = 0;
            // The ray yields the climbing point a and what it met: tipo 0 or 3 gives a plain
            // climb, 1 a climb by a fence and 2 one by a cable, with the fence or cable in objeto.
            info.area->PickRayo(p, *info.proyeccion, a, &objeto, &tipo, &polA);
            if (tipo == 0 || tipo == 3) {
                o.tipo = pared::V_TREPA_PARED;
                // Layout of the plain climb: facade at 0, point a at 4, its polygon at 16, base b
                // at 20, its polygon at 32.
                o.SetRef(0, desc);
                pared::Punto(o, 4, a);
                o.SetRef(16, polA);
                pared::Punto(o, 20, b);
                o.SetRef(32, polB);
            } else if (tipo == 1 || tipo == 2) {
                o.tipo = tipo == 1 ? pared::V_TREPA_PARED_CON_VALLA : pared::V_TREPA_PARED_CON_CABLE;
                // The layout differs from the plain climb: the points come first, at 0 and 16,
                // each followed by its polygon, then the facade at 32 and the fence or cable at
                // 36. The two must not be mixed up.
                pared::Punto(o, 0, a);
                o.SetRef(12, polA);
                pared::Punto(o, 16, b);
                o.SetRef(28, polB);
                o.SetRef(32, desc);
                o.SetRef(36, const_cast<void*>(objeto));
            }
        }
    } else if (enFachada) {
        SalidaFachada s;
        if (BuscaSalida(info, dueno, s)) {
            o.tipo = pared::V_SAL_DE_FACHADA;
            // The exit may belong to another facade of the group, so the one found is sent and not
            // the owner's.
            o.SetRef(0, s.desc);
            pared::Punto(o, 4, s.punto);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

// Leaning out of a window.

bool AISalirDeVentana::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    // The owner must be in a lean-out state that allows leaving; then only the two ladder kinds
    // and the hook qualify.
    if (!b || !pared::PuedeSalirAsomado(dueno)) return false;
    return b->tipo == pared::kEscalaEnrollable || b->tipo == pared::kGancho || b->tipo == pared::kEscalaSabana;
}

bool AISalirDeVentana::TestObjetivo(const AreaFachada* area, const Bicho* dueno) const {
    return area && pared::PuedeSalirAsomado(dueno) && (TestObjetoClase4(area, dueno) || TestObjetoClase1(area, dueno));
}

bool AISalirDeVentana::TestCable(const InfoPuntero& info, const Bicho* dueno) {
    // The cable comes from the window in use, not from the pointer. The cast gives null when the
    // entity's type data is not a window's, and a route needs at least two nodes to have a
    // segment.
    const Bicho* ventana = dueno ? dueno->GetObjetoEnUso() : nullptr;
    const auto* d = ventana ? dynamic_cast<const DatosVentana*>(ventana->datosTipo) : nullptr;
    const Cable* cable = d ? d->cable : nullptr;
    if (!cable || cable->GetNumNodos() < 2 || !info.proyeccion) return false;
    // TestRutaPoligonos takes rows of seven floats, of which only the first three, the position,
    // are filled here. Node 2 starts at index 14: x, y and z go to 14, 15 and 16, and 17 to 20
    // stay zero.
    std::vector<float> ruta(size_t(cable->GetNumNodos()) * 7, 0.0f);
    for (uint32_t i = 0; i < cable->GetNumNodos(); i++) {
        const Cable::Nodo& n = cable->GetNodo(i);
        ruta[i * 7] = n.x, ruta[i * 7 + 1] = n.y, ruta[i * 7 + 2] = n.z;
    }
    return TestRutaPoligonos(info.pantalla, *info.proyeccion, reinterpret_cast<const float(*)[7]>(ruta.data()),
                             int32_t(cable->GetNumNodos()));
}

int32_t AISalirDeVentana::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (info.bicho && IsAplicable(info.bicho, dueno)) return IndiceCursor("UEscala0");
    const EstadoInterfazUnidad* e = pared::Estado(dueno);
    // Bit 0x2 is checked first, so the route is built only when the mark allows leaving by the
    // cable.
    if (e && (e->p.flagsMarca & 0x2) && TestCable(info, dueno)) return IndiceCursor("Cable0");
    if (info.area && TestObjetivo(info.area, dueno)) return IndiceCursor("Escalar0");
    return IndiceCursor("Flecha");
}

void AISalirDeVentana::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const EstadoInterfazUnidad* e = pared::Estado(dueno);
    if (!e || !m.info) return;
    const InfoPuntero& info = *m.info;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        // How the owner stops leaning out depends on what he hangs from: a facade, a cable, or
        // neither. The cast gives the branches a common integer type.
        o.tipo = dueno->tipoMotor == pared::kEnFachada      ? pared::V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED
                 : dueno->tipoMotor == pared::kPasandoCable ? pared::V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_CABLE
                                                            : int32_t(V_DEJA_DE_ASOMARTE);
        EnviaOrdenAPanel(o, 0);
        return;
    }
    Bicho* ventana = dueno->GetObjetoEnUso();
    if (!pared::EsClic(c) || !ventana) return;
    o.valor = pared::Modificador(c);
    const bool cable = (e->p.flagsMarca & 0x2) && TestCable(info, dueno);
    // Any one of these links is enough to allow the plain passage below, even if
    // PuedeColarsePorVentana refuses.
    const bool usaPaso = dueno->puerta || dueno->escala || dueno->accesoEscala || dueno->acceso;
    // Scenario of the polygon where the owner's dummy stands, or -1 without one. Leaving to the
    // ground requires the pointer to be in that same scenario.
    const int32_t escenarioDoble =
        dueno->dummy && dueno->dummy->poligono ? GetEscenarioPoligono(dueno->dummy->poligono) : -1;
    // The order of the tests is the priority. What lies under the pointer comes first: ladder or
    // hook, cable, facade. Next comes going through the window, by facade, by cable or plainly,
    // and last the ground. An owner on a facade whom the window refuses can still reach the later
    // branches. If none matches, tipo keeps its default.
    if (info.bicho && IsAplicable(info.bicho, dueno))
        o.tipo =
            info.bicho->tipo == pared::kGancho ? pared::V_SAL_DE_VENTANA_A_GANCHO : pared::V_SAL_DE_VENTANA_A_ESCALA;
    else if (cable)
        o.tipo = pared::V_SAL_DE_VENTANA_A_CABLE;
    else if (info.area && TestObjetivo(info.area, dueno))
        o.tipo = pared::V_SAL_DE_VENTANA_A_FACHADA;
    else if (dueno->tipoMotor == pared::kEnFachada && PuedeColarsePorVentana(ventana, dueno))
        o.tipo = pared::V_CUELATE_POR_TRANSFER_ASOMADO_EN_PARED;
    else if (dueno->tipoMotor == pared::kPasandoCable)
        o.tipo = pared::V_CUELATE_POR_TRANSFER_ASOMADO_EN_CABLE;
    else if (usaPaso || PuedeColarsePorVentana(ventana, dueno))
        o.tipo = pared::V_CUELATE_POR_TRANSFER_ASOMADO;
    else if ((e->p.flagsMarca & 0x20) && info.poligono && info.escenario == escenarioDoble)
        o.tipo = pared::V_SAL_DE_VENTANA_A_SUELO;
    // Each of these orders carries the window being left; the ladder, hook or facade clicked is
    // not passed along.
    o.SetRef(0, ventana);
    EnviaOrdenAPanel(o, 0);
}

int AISalirDeVentana::Serializa(int grabar, StreamGrabacion* s) {
    // The base goes first because it handles the initialised byte, and on a load the check below
    // depends on the value just read.
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    // A load starts from zeros. The order of the three calls below is the saved format and must be
    // the same for saving and loading.
    if (!grabar) palabraA = palabraB = 0, marca = 0;
    s->SerializaUint32(grabar, palabraA);
    s->SerializaUint32(grabar, palabraB);
    s->SerializaUint8(grabar, marca);
    return s->HayError() ? 1 : 0;
}

// Hanging from a cable.

bool AITreparCable::IsAplicable(const Bicho* b, const Bicho* dueno) const {
    const EstadoInterfazUnidad* e = pared::Estado(dueno);
    if (!b || !e) return false;
    // A window must be assigned to the owner; otherwise only the posts at the two ends of his
    // cable are valid.
    if (b->tipo == pared::kTipoVentana && IsVentanaAsignada(b, dueno)) return true;
    return e->cable && (b == e->cable->GetPoste(false) || b == e->cable->GetPoste(true));
}

int32_t AITreparCable::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (info.bicho && IsAplicable(info.bicho, dueno))
        return IndiceCursor(info.bicho->tipo == pared::kTipoVentana ? "SaltVen1" : "Poste0");
    // Already a cursor index, kept and saved as such, so it does not go through IndiceCursor.
    return cursorDefecto;
}

void AITreparCable::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const Cable* cable = pared::CableDelMotor(dueno);
    // The sector check comes before the button is looked at, so with the pointer outside the
    // owner's sector even the right release sends nothing.
    if (!pared::Estado(dueno) || !m.info || !cable || !pared::EnSectorDelDueno(*m.info, dueno)) return;
    const InfoPuntero& info = *m.info;
    Orden o;
    const uint32_t c = m.GetCodigo();
    if (c == MensajeRaton::kDerechoSoltado) {
        o.tipo = pared::V_DEJA_CABLE;
    } else if (pared::EsClic(c)) {
        o.valor = pared::Modificador(c);
        if (info.bicho && IsAplicable(info.bicho, dueno)) {
            o.tipo = info.bicho->tipo == pared::kTipoVentana ? pared::V_CUELATE_POR_TRANSFER_DESDE_CABLE
                                                             : pared::V_USA_POSTE_CON_CABLE;
            o.SetRef(0, info.bicho);
        } else if (info.proyeccion && cable->GetNumNodos() > 0) {
            const Cable::Nodo& n0 = cable->GetNodo(0);
            const Cable::Nodo& n1 = cable->GetNodo(cable->GetNumNodos() - 1);
            Vec2 a, b, d;
            // Both ends and the owner are projected so that they can be compared with the pointer
            // on the screen.
            info.proyeccion->Proyecta(a, Vec3{n0.x, n0.y, n0.z});
            info.proyeccion->Proyecta(b, Vec3{n1.x, n1.y, n1.z});
            info.proyeccion->Proyecta(d, Vec3{dueno->pos[0], dueno->pos[1], dueno->pos[2]});
            const float pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y}, pd[2] = {d.x, d.y};
            const bool inicio = HaciaInicio(info.pantalla, pa, pb, pd);
            o.tipo = inicio ? pared::V_GOTO_INICIO_CABLE : pared::V_GOTO_FIN_CABLE;
        }
    }
    EnviaOrdenAPanel(o, 0);
}

bool AITreparCable::HaciaInicio(const float puntero[2], const float inicio[2], const float fin[2],
                                const float dueno[2]) {
    // Horizontal position decides, and height only when pointer and owner share the same x. With
    // the owner at x 100 and the pointer at 150 the way is right; if the start is at 300 and the
    // end at 50, the start lies further right and the result is true. Swap the ends and it is
    // false. Ends level on the tested axis also give false, meaning the end.
    if (puntero[0] != dueno[0]) {
        const bool derecha = puntero[0] > dueno[0];
        return derecha ? inicio[0] > fin[0] : inicio[0] < fin[0];
    }
    const bool abajo = puntero[1] > dueno[1];
    return abajo ? inicio[1] > fin[1] : inicio[1] < fin[1];
}

int AITreparCable::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    // Loading replaces the default cursor, beginning from 0; saving leaves it as it is.
    if (!grabar) cursorDefecto = 0;
    s->SerializaInt32(grabar, cursorDefecto);
    return s->HayError() ? 1 : 0;
}

// Diving.

int32_t AIBucear::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // The sector test also rules out a null polygon, so it must stay ahead of the flags.
    const bool paso = pared::EnSectorDelDueno(info, dueno) && (info.poligono->flags & pared::kPasoAutomatico);
    return IndiceCursor(paso ? "Paso0" : "FlechaB");
}

void AIBucear::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno || !m.info) return;
    Orden o;
    const uint32_t c = m.GetCodigo();
    // Unlike the other actions here, a right double click also stops the dive.
    if (c == MensajeRaton::kDerechoSoltado || c == MensajeRaton::kDerechoDoble) {
        o.tipo = pared::V_PARA_BUCEAR;
    } else if (pared::EsClic(c) && m.info->poligono && m.info->poligono->IsAguaProfunda()) {
        o.tipo = pared::V_BUCEA_A_PUNTO;
        o.valor = pared::Modificador(c);
        pared::Punto(o, 0, m.info->mundo);
        o.SetRef(12, m.info->poligono);
    }
    EnviaOrdenAPanel(o, 0);
}
