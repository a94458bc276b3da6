// The firing, watching and binocular actions.
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Volumenes/VolColision.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "utils/StreamGrabacion.h"

namespace {

using OF = OrdenesFuego;

// The player-unit record's situation bits: the weapon is out (aim at the pointer), being drawn.
constexpr uint32_t kArmaFueraFuego = 0x20000;
// While this bit is set the right button does not end a heavy weapon's action; the bit above
// governs aiming instead.
constexpr uint32_t kDesenfundandoFuego = 0x8000;
// The use-mask bit of a fire target.
constexpr uint32_t kUsoDisparoFuego = 0x2;
// Ctrl alone in the modifier-key word.
constexpr uint32_t kSoloControlFuego = 0x2;

// The cursors, looked up once.
int32_t CursorPtoMGen() {
    // The lookup runs on the first call and its result is kept for the rest of the run, so the
    // cursors must be available by then and keep their indices.
    static const int32_t c = IndiceCursor("PtoMGen");
    return c;
}
int32_t CursorNPtoMGen() {
    // OnMueve compares against this same index to learn that a shot is refused, so it serves as a
    // result as well as a picture.
    static const int32_t c = IndiceCursor("NPtoMGen");
    return c;
}

// A double click passes as a click too; handlers that care tell the two apart through the order's
// value.
bool EsClicFuego(uint32_t c) { return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble; }

// One shared bit is enough when several are asked for, and a missing entity or record counts as
// having none.
bool TieneSituacionFuego(const Bicho* b, uint32_t bits) {
    return b && b->interfaz && (b->interfaz->p.flagsSituacion & bits);
}

void PuntoFuego(Orden& o, const InfoPuntero& info) {
    // Every point order here uses this layout: x, y and z at offsets 0, 4 and 8 and the floor
    // polygon at 12. The polygon is stored as it comes, even when null.
    o.SetFloat(0, info.mundo[0]);
    o.SetFloat(4, info.mundo[1]);
    o.SetFloat(8, info.mundo[2]);
    o.SetRef(12, info.poligono);
}

// The reachability check is made only while no batch records or plays.
bool CompruebaAlcanceFuego() { return AccionInterfaz::GetModoLote() == 0; }

// The scenario of the owner's dummy's floor; -1 without one.
int32_t EscenarioDummyFuego(const Bicho* b) { return b->dummy && b->dummy->poligono ? b->dummy->GetEscenario() : -1; }

// The scenario is the owner's, or that of its dummy's floor.
bool EnEscenarioFuego(const Bicho* b, int32_t escenario) {
    // The lower bound matters because EscenarioDummyFuego answers -1 for an owner without a dummy
    // on a floor; without it an unknown scenario of -1 would match that answer.
    return escenario >= 0 && (escenario == b->escenario || escenario == EscenarioDummyFuego(b));
}

// The eye height: the vision's, else the collision volume's.
float AlturaOjosFuego(const Bicho* b) {
    // An eye height of zero or less counts as not given and falls through to the volume; with
    // neither, the height is 0 and sight lines run from the entity's own position.
    if (b->vista && b->vista->alturaOjos > 0) return b->vista->alturaOjos;
    return b->volumen ? b->volumen->GetAltura() : 0.0f;
}

// Only z is raised: position (10, 20, 5) with a height of 160 becomes (10, 20, 165).
void ElevaFuego(float out[3], const float p[3], float h) { out[0] = p[0], out[1] = p[1], out[2] = p[2] + h; }

// The sector the owner looks in: that of its floor, else of its scenario.
Sector* SectorMiradaFuego(const Bicho* b) {
    if (b->poligono && b->poligono->GetSector()) return b->poligono->GetSector();
    // The sign test precedes the cast because -1 would turn into a huge unsigned index.
    return g_Mundo && b->escenario >= 0 ? g_Mundo->GetSector(uint32_t(b->escenario)) : nullptr;
}

bool TrayectoriaLibreFuego(const Bicho* dueno, const float desde[3], const float hasta[3]) {
    Sector* s = SectorMiradaFuego(dueno);
    // An owner with no sector sees nothing: the path counts as blocked.
    return s && s->TestTrayectoria(desde, hasta);
}

} // namespace

// Shared by the weapons that watch a zone and by AIApostarse. It tests both the owner's ability to
// watch and the place, so callers only have to check the keys and the button.
bool PuedeVigilarZona(const Bicho* dueno, const InfoPuntero& info) {
    if (!dueno || !info.poligono || !OrdenGrupoVigilar::PuedeVigilar(dueno)) return false;
    const int32_t escenario = GetEscenarioPoligono(info.poligono);
    if (escenario < 0) return false;
    // The dummy's scenario counts only while the owner is at a window, which is stricter than
    // EnEscenarioFuego. With the owner in scenario 2 and its dummy in 6, a point in 6 is refused
    // away from a window.
    return escenario == dueno->escenario || (dueno->ventana && escenario == EscenarioDummyFuego(dueno));
}

// The heavy weapons.

bool AIDispararArmaPesada::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    return objetivo && (objetivo->flagsA & kUsoDisparoFuego);
}

bool AIDispararArmaPesada::TerminaConBotonDerecho(const Bicho* dueno) const {
    // With no owner or no interface record the bit reads as clear, so the action may end.
    return !TieneSituacionFuego(dueno, kDesenfundandoFuego);
}

void AIDispararArmaPesada::OnMueve(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno || !m.info->poligono || !TieneSituacionFuego(dueno, kArmaFueraFuego)) return;
    // Asks the derived weapon's own GetCursor, so aiming follows the same reach rule as the
    // cursor. It comes after the flag test, which keeps the reach tests from running on each move
    // while the weapon is not out.
    if (GetCursor(*m.info, dueno) == CursorNPtoMGen()) return;
    Orden o;
    o.tipo = OF::V_APUNTA_A_DIRECCION;
    PuntoFuego(o, *m.info);
    EnviaOrdenAPanel(o, 0);
}

// The common click path of machine gun, harpoon and bazooka. The derived class supplies
// OrdenDisparo and the button code that asks for watching; a code of 0 switches watching off.
void AIDispararArmaPesada::OnRatonArma(const MensajeRaton& m, Bicho* dueno, uint32_t codigoVigilar) {
    if (!m.info || !dueno) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    Orden o;
    if (EsClicFuego(c)) {
        // Set before OrdenDisparo, which fills in only the type and arguments. When it finds no
        // valid target the order keeps this value but gets no type.
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        OrdenDisparo(info, dueno, o);
    } else if (codigoVigilar != 0 && c == codigoVigilar && m.modificadores == kSoloControlFuego &&
               PuedeVigilarZona(dueno, info)) {
        o.tipo = OF::V_VIGILA_ZONA;
        PuntoFuego(o, info);
    }
    EnviaOrdenAPanel(o, 0);
}

// The machine gun.

int32_t AIDispararMetralleta::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return CursorNPtoMGen();
    // Read once so that all three tests of one pointer position run under the same rule; it is
    // false while a batch records or plays.
    const bool comprueba = CompruebaAlcanceFuego();
    const bool si = (info.bicho && TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_METRALLETA, comprueba)) ||
                    (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_METRALLETA, comprueba)) ||
                    (!info.bicho && !info.dummy &&
                     TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_METRALLETA, comprueba));
    return si ? CursorPtoMGen() : CursorNPtoMGen();
}

// Mirrors the cursor's three tests in the same order, so a click gives an order just where the
// cursor allows one. A change to one needs the same change in the other.
void AIDispararMetralleta::OrdenDisparo(const InfoPuntero& info, Bicho* dueno, Orden& o) {
    const bool comprueba = CompruebaAlcanceFuego();
    if (info.bicho && TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_METRALLETA, comprueba)) {
        o.tipo = OF::V_DISPARA_METRALLETA_A_BICHO;
        o.SetRef(0, info.bicho);
    } else if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_METRALLETA, comprueba)) {
        o.tipo = OF::V_DISPARA_METRALLETA_A_DUMMY;
        o.SetRef(0, info.dummy);
    } else if (!info.bicho && !info.dummy &&
               TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_METRALLETA, comprueba)) {
        o.tipo = OF::V_DISPARA_METRALLETA_A_POSICION;
        PuntoFuego(o, info);
    }
}

void AIDispararMetralleta::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Watching is asked for when the right button is released.
    OnRatonArma(m, dueno, MensajeRaton::kDerechoSoltado);
}

// The harpoon.

int32_t AIDispararArpon::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return CursorNPtoMGen();
    const bool comprueba = CompruebaAlcanceFuego();
    // The floor is the last alternative with no condition on entity or dummy, so the cursor can
    // allow a shot at the point even over a target that was refused.
    const bool si = (info.bicho && TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_ARPON, comprueba)) ||
                    (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_ARPON, comprueba)) ||
                    TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_ARPON, comprueba);
    return si ? CursorPtoMGen() : CursorNPtoMGen();
}

void AIDispararArpon::OrdenDisparo(const InfoPuntero& info, Bicho* dueno, Orden& o) {
    const bool comprueba = CompruebaAlcanceFuego();
    // An entity must also carry the fire-target bit. One that fails either test is passed over,
    // and the click goes on to the dummy and then to the floor point.
    if (info.bicho && IsAplicable(info.bicho, dueno) &&
        TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_ARPON, comprueba)) {
        o.tipo = OF::V_DISPARA_ARPON_A_BICHO;
        o.SetRef(0, info.bicho);
    } else if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_ARPON, comprueba)) {
        o.tipo = OF::V_DISPARA_ARPON_A_DUMMY;
        o.SetRef(0, info.dummy);
    } else if (TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_ARPON, comprueba)) {
        o.tipo = OF::V_DISPARA_ARPON_A_POSICION;
        PuntoFuego(o, info);
    }
}

// The zero turns off the watch branch, so for this weapon only left clicks give orders.
void AIDispararArpon::OnRaton(const MensajeRaton& m, Bicho* dueno) { OnRatonArma(m, dueno, 0); }

// The bazooka.

int32_t AIBazooka::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return CursorNPtoMGen();
    const bool comprueba = CompruebaAlcanceFuego();
    const bool si =
        (info.bicho && TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_BAZOOKA, comprueba)) ||
        (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_BAZOOKA, comprueba)) ||
        (!info.dummy && TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_BAZOOKA, comprueba));
    return si ? CursorPtoMGen() : CursorNPtoMGen();
}

void AIBazooka::OrdenDisparo(const InfoPuntero& info, Bicho* dueno, Orden& o) {
    const bool comprueba = CompruebaAlcanceFuego();
    if (info.bicho && TestAccionSobreBicho(info.bicho, dueno, ACCION_ARMA_BAZOOKA, comprueba)) {
        o.tipo = OF::V_DISPARA_BAZOOKA_A_BICHO;
        o.SetRef(0, info.bicho);
    } else if (info.dummy && TestAccionSobreContenido(info.dummy, dueno, ACCION_ARMA_BAZOOKA, comprueba)) {
        o.tipo = OF::V_DISPARA_BAZOOKA_A_DUMMY;
        o.SetRef(0, info.dummy);
    } else if (!info.dummy && comprueba &&
               TestAccionSobrePunto2(info.mundo, info.poligono, dueno, ACCION_ARMA_BAZOOKA, true)) {
        o.tipo = OF::V_DISPARA_BAZOOKA_A_POSICION;
        PuntoFuego(o, info);
    }
}

// Watching is asked for on the press of the right button, where the machine gun waits for its
// release.
void AIBazooka::OnRaton(const MensajeRaton& m, Bicho* dueno) { OnRatonArma(m, dueno, MensajeRaton::kDerechoPulsado); }

// The flamethrower.

bool AILanzallamas::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    return objetivo && !(objetivo->flagsA & kUsoDisparoFuego);
}

int32_t AILanzallamas::GetCursor(const InfoPuntero&, Bicho*) {
    // The cursor is the same everywhere and says nothing about reach, so OnMueve cannot rely on it
    // and makes its own scenario test.
    static const int32_t c = IndiceCursor("Bazoka");
    return c;
}

void AILanzallamas::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const uint32_t c = m.GetCodigo();
    Orden o;
    if (EsClicFuego(c)) {
        // Firing starts on the press and needs only a floor in the owner's scenario or its
        // dummy's; there is no reach test as with the other weapons.
        if (m.info->poligono && EnEscenarioFuego(dueno, m.info->escenario)) {
            o.tipo = OF::V_DISPARA_LANZALLAMAS;
            PuntoFuego(o, *m.info);
        }
    } else if (c == MensajeRaton::kIzquierdoSoltado) {
        o.tipo = OF::V_DEJA_DISPARAR_LANZALLAMAS;
    }
    EnviaOrdenAPanel(o, 0);
}

void AILanzallamas::OnMueve(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno || !m.info->poligono || !TieneSituacionFuego(dueno, kArmaFueraFuego)) return;
    // Takes the scenario from the polygon itself. A polygon without a valid one gives a negative
    // number, which EnEscenarioFuego refuses.
    if (!EnEscenarioFuego(dueno, GetEscenarioPoligono(m.info->poligono))) return;
    Orden o;
    o.tipo = OF::V_APUNTA_A_DIRECCION;
    PuntoFuego(o, *m.info);
    EnviaOrdenAPanel(o, 0);
}

void AILanzallamas::Desarma() {
    Orden o;
    // The same stop order as the left release, so the fire ends even if the button is still held
    // and no release reaches OnRaton.
    o.tipo = OF::V_DEJA_DISPARAR_LANZALLAMAS;
    EnviaOrdenAPanel(o, 0);
}

// The pistol.

namespace {

bool PistolaAlcanzaBicho(Bicho* dueno, Bicho* objetivo) {
    // The interaction is looked up by the owner's own command column, so the answer depends on
    // which character holds the pistol and not only on the target.
    return TestInteraccion(2, dueno, objetivo, GetColumnaComando(GetIndiceComando(dueno)), 0, 1.0f);
}

bool PistolaAlcanzaPunto(Bicho* dueno, const InfoPuntero& info) {
    // The polygon's scenario is preferred, and the pointer's own stands in when there is no floor.
    // A point without a polygon can therefore still be a target.
    const int32_t escenario = info.poligono ? GetEscenarioPoligono(info.poligono) : info.escenario;
    return TestInteraccionPos(32, dueno, info.mundo, escenario, GetColumnaComando(GetIndiceComando(dueno)), 0, 1.0f);
}

} // namespace

bool AIDispararPistola::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    // The mask is a field and not a constant, so what counts as a target depends on how the action
    // was set up; a mask of 0 accepts nothing.
    return objetivo && (objetivo->flagsA & mascaraObjetivo);
}

int32_t AIDispararPistola::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return cursorNo;
    // With an entity under the pointer only the entity is tested; the point behind it does not
    // influence the cursor.
    const bool si = info.bicho ? PistolaAlcanzaBicho(dueno, info.bicho) : PistolaAlcanzaPunto(dueno, info);
    return si ? cursorSi : cursorNo;
}

void AIDispararPistola::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno || !EsClicFuego(m.GetCodigo())) return;
    const InfoPuntero& info = *m.info;
    Orden o;
    if (info.bicho && PistolaAlcanzaBicho(dueno, info.bicho)) {
        o.tipo = OF::V_DISPARA_PISTOLA_A_BICHO;
        o.SetRef(0, info.bicho);
    } else if (PistolaAlcanzaPunto(dueno, info)) {
        o.tipo = OF::V_DISPARA_PISTOLA_A_POSICION;
        PuntoFuego(o, info);
    }
    EnviaOrdenAPanel(o, 0);
}

int AIDispararPistola::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    // An uninitialised action has no fields in the stream, so both directions stop here and the
    // members keep their values.
    if (!s || !inicializada) return 0;
    // Clearing first means a read that fails part way leaves zeros and not a mix of old and new
    // setup.
    if (!grabar) cursorSi = cursorNo = 0, mascaraObjetivo = 0;
    // One sequence serves both saving and loading, so reordering these calls or adding one in the
    // middle makes earlier recordings load into the wrong fields.
    s->SerializaInt32(grabar, cursorSi);
    s->SerializaInt32(grabar, cursorNo);
    s->SerializaUint32(grabar, mascaraObjetivo);
    return s->HayError() ? 1 : 0;
}

// Watching.

int32_t AIVigilar::GetCursor(const InfoPuntero&, Bicho*) {
    static const int32_t c = IndiceCursor("PtoMira");
    return c;
}

void AIVigilar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const uint32_t c = m.GetCodigo();
    Orden o;
    // A click without a floor under it matches neither branch, so the order stays without a type.
    if (EsClicFuego(c) && m.info->poligono) {
        o.tipo = OF::V_VIGILA_ZONA;
        PuntoFuego(o, *m.info);
    } else if (c == MensajeRaton::kDerechoSoltado) {
        // The right release needs no floor and carries no point: it asks to watch from the present
        // stance instead of a chosen zone.
        o.tipo = OF::V_VIGILA_COMO_ESTES;
    }
    EnviaOrdenAPanel(o, 0);
}

int32_t AIApostarse::GetCursor(const InfoPuntero&, Bicho*) {
    static const int32_t c = IndiceCursor("Sensi1");
    return c;
}

void AIApostarse::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Only the right release does anything; left clicks return before an order is built.
    if (!m.info || !dueno || m.GetCodigo() != MensajeRaton::kDerechoSoltado) return;
    Orden o;
    if (m.modificadores == kSoloControlFuego && m.info->poligono) {
        // This test is nested on purpose of the flow: a Control release on a floor that cannot be
        // watched gives no order type, instead of falling into the branch that makes the owner
        // leave its post.
        if (PuedeVigilarZona(dueno, *m.info)) {
            o.tipo = OF::V_VIGILA_ZONA;
            PuntoFuego(o, *m.info);
        }
    } else {
        // Taken by a release without Control, by Control with another key, and by Control alone
        // when there is no floor under the pointer.
        o.tipo = OF::V_DESAPOSTATE;
    }
    EnviaOrdenAPanel(o, 0);
}

bool AIVigilarEnVentana::IsAplicable(const Bicho* objetivo, const Bicho*) const {
    // A window is recognised by the type of its data and not by its kind number. The cast of a
    // null pointer gives null, so an entity without data is refused as well.
    return objetivo && dynamic_cast<const DatosVentana*>(objetivo->datosTipo) != nullptr;
}

int32_t AIVigilarEnVentana::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // Both cursors are fields set up from outside this function and restored by Serializa, so
    // nothing is looked up here.
    return dueno && info.bicho && IsAplicable(info.bicho, dueno) ? cursorSi : cursorNo;
}

void AIVigilarEnVentana::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const InfoPuntero& info = *m.info;
    const uint32_t c = m.GetCodigo();
    Orden o;
    if (c == MensajeRaton::kDerechoSoltado) {
        // The types for the right release and for the window come from fields, so the action can
        // be set up with other orders without touching this code.
        o.tipo = ordenSoltar;
    } else if (EsClicFuego(c)) {
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        if (info.bicho && IsAplicable(info.bicho, dueno)) {
            o.tipo = ordenObjetivo;
            o.SetRef(0, info.bicho);
        } else if (info.poligono) {
            o.tipo = V_VETE_A_PUNTO;
            PuntoFuego(o, info);
        }
    }
    EnviaOrdenAPanel(o, 0);
}

int AIVigilarEnVentana::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) cursorNo = cursorSi = ordenObjetivo = ordenSoltar = 0;
    // The negative cursor goes first here, the reverse of the pistol's sequence, so the two must
    // not be merged without care for the recordings.
    s->SerializaInt32(grabar, cursorNo);
    s->SerializaInt32(grabar, cursorSi);
    s->SerializaInt32(grabar, ordenObjetivo);
    s->SerializaInt32(grabar, ordenSoltar);
    return s->HayError() ? 1 : 0;
}

// The binoculars.

Bicho* AIPrismaticos::GetObjetivo(const InfoPuntero& info) {
    // The entity itself is preferred; otherwise a dummy stands for the entity it belongs to. The
    // result may be null, which IsAplicable refuses.
    if (info.bicho) return info.bicho;
    return info.dummy ? info.dummy->bicho : nullptr;
}

bool AIPrismaticos::IsAplicable(const Bicho* objetivo, const Bicho* dueno) const {
    if (!objetivo || !dueno) return false;
    const float h = AlturaOjosFuego(dueno);
    float ojo[3], hacia[3];
    // The sight line starts at the owner's eyes; each case below chooses where it ends, and a path
    // blocked in the sector means no target.
    ElevaFuego(ojo, dueno->pos, h);
    switch (objetivo->tipo) {
        case TPB_VENTANA:
            // The window must be usable by the owner before any sight line is tried. Its end is
            // raised by the owner's eye height, since the window has no eyes of its own to
            // measure.
            if (!PuedeUsarVentanaB(objetivo, dueno)) return false;
            ElevaFuego(hacia, objetivo->pos, h);
            return TrayectoriaLibreFuego(dueno, ojo, hacia);
        case TPB_PATRULLERO:
        case TPB_SOLDADO: {
            // A soldier in a passage is seen at its dummy when that stands on the owner's side.
            const Dummy* d = objetivo->dummy;
            const bool enPaso = objetivo->GetAccesoEnUso() && EscenarioDummyFuego(objetivo) == dueno->escenario;
            // A soldier is aimed at by its own eye height, not the owner's. If it is using a
            // passage and its dummy's floor is in scenario 4, where the owner is, the line ends at
            // the dummy; otherwise it ends at the soldier's position.
            ElevaFuego(hacia, enPaso ? d->pos : objetivo->pos, AlturaOjosFuego(objetivo));
            return TrayectoriaLibreFuego(dueno, ojo, hacia);
        }
        // Other kinds of entity are no target for the binoculars, however clear the view.
        default: return false;
    }
}

int32_t AIPrismaticos::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    static const int32_t si = IndiceCursor("Prismat1"), no = IndiceCursor("Prismat2");
    // Runs the full sight test for the pointer's target, the same one the click makes, so the
    // positive cursor means that a press would be accepted.
    return IsAplicable(GetObjetivo(info), dueno) ? si : no;
}

void AIPrismaticos::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!m.info || !dueno) return;
    const uint32_t c = m.GetCodigo();
    Orden o;
    // Only the single press counts: a double click matches neither branch and leaves the order
    // without a type.
    if (c == MensajeRaton::kIzquierdoPulsado) {
        Bicho* objetivo = GetObjetivo(*m.info);
        if (IsAplicable(objetivo, dueno)) {
            o.tipo = OF::V_MIRA_CON_PRISMATICOS;
            o.SetRef(0, objetivo);
        }
    } else if (c == MensajeRaton::kDerechoPulsado) {
        // Putting the binoculars away needs no target, but the handler still requires pointer data
        // and an owner.
        o.tipo = OF::V_GUARDA_PRISMATICOS;
    }
    EnviaOrdenAPanel(o, 0);
}
