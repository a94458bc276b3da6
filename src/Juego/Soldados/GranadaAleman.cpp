// The enemy soldier's hand grenades in the open: he walks toward a point and throws at an enemy
// that comes within range, throws again after a pause while he has grenades, or throws once at a
// point he can reach. The grenade is no flying object: when the throw ends, an explosion is queued
// at the point in the world's pending-grenade list, 10 ticks ahead.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "Juego/Volumenes/VolColision.h"

namespace granada_aleman {

// Runs action 10 as phases 42 to 46. Walking (42) leads to a throw at a target (43) or, when
// movement ends, to the alert (46); the target throw leads to the pause (45) while grenades
// remain, and the pause to another throw or back to walking. The throw at a point (44) ends the
// action. SetFaseGranada closes the old phase and prepares the new one, and ActualizaGranada
// decides each tick when to change.
constexpr int32_t kAccionGranada = 10;
enum : int32_t {
    FASE_ANDAR = 42,
    FASE_LANZAR_OBJETIVO = 43,
    FASE_LANZAR_PUNTO = 44,
    FASE_PAUSA = 45,
    FASE_ALERTA = 46,
};
// Action 11 has a strict order: run to the throwing point (47), throw (48), pause (49), end. It
// keeps its own countdown, ticksLanzamiento, apart from the ticksGranada of action 10.
constexpr int32_t kAccionLanzarGranada = 11;
enum : int32_t { FASE_CORRER_PUNTO = 47, FASE_LANZAR_DESDE_PUNTO = 48, FASE_PAUSA_PUNTO = 49 };
constexpr int32_t kGranadaBicho = 3;
// Used twice, for the queued explosion and for the life of the danger area, so a change here keeps
// the two in step.
constexpr int32_t kRetardoExplosion = 10;
constexpr float kValorGranada = 100.0f;
// The danger area reaches this far beyond the grenade's blast.
constexpr float kMargenEventoMundo = 100.0f;
constexpr int32_t kTicksPausa = 15;
constexpr int32_t kTicksAlerta = 100;
// Squared range, 900 * 900, so distances can be compared without a square root.
constexpr float kAlcance2 = 810000.0f;
constexpr float kAlturaArco = 200.0f;
constexpr float kVelocidadCarrera = 5.5f;
constexpr uint8_t kOpcionCamino = 75;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr uint32_t kEstadoGranadas = 0x1000000;
constexpr uint32_t kMirarPos = 73;
constexpr uint32_t kTumbado = 11;

// Squared distance in three dimensions; compare it with squared limits such as kAlcance2.
float Dist2(const float a[3], const PosMundo& b) {
    const float dx = b.x - a[0], dy = b.y - a[1], dz = b.z - a[2];
    return dx * dx + dy * dy + dz * dz;
}

PosMundo PosDe(const Bicho& b) { return PosMundo{b.pos[0], b.pos[1], b.pos[2], b.poligono}; }

} // namespace granada_aleman

// Tries the straight line from eye height to the point first, then an arc of two straight legs
// that meet above the middle. All tests run in the sector of the soldier's own floor, so without a
// floor or a sector the answer is no.
bool ComporAlemanScript::PuedeLanzarGranadaA(const PosMundo& pos) const {
    using namespace granada_aleman;
    if (!bicho || !EnEscenarioPropio(pos)) return false;
    // The limit itself is out: a point exactly 900 units away gives 810000, which is not less than
    // kAlcance2.
    if (!(Dist2(bicho->pos, pos) < kAlcance2)) return false;
    Sector* sector = bicho->poligono ? bicho->poligono->GetSector() : nullptr;
    if (!sector) return false;
    // Without a volume the height is 0 and the lines start at his feet.
    const float alto = bicho->volumen ? bicho->volumen->GetAltura() : 0.0f;
    const float ojos[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] + alto};
    const float punto[3] = {pos.x, pos.y, pos.z};
    if (sector->TestTrayectoria(ojos, punto)) return true;
    // The top of the arc is the midpoint raised by 200. With the eyes at height 170 and the point
    // at height 0 it lies at 85 + 200 = 285, enough to clear a low wall that blocks the straight
    // line.
    const float cima[3] = {(ojos[0] + punto[0]) / 2, (ojos[1] + punto[1]) / 2, (ojos[2] + punto[2]) / 2 + kAlturaArco};
    // Both legs must be free, and each is tested upward or downward to the same top, one from the
    // eyes and one from the point.
    return sector->TestTrayectoria(ojos, cima) && sector->TestTrayectoria(punto, cima);
}

// The danger area of the coming explosion, registered with the world for the throw and 10 ticks
// more; it replaces the soldier's previous one.
void ComporAlemanScript::PonEventoMundo(const PosMundo& pos) {
    // A point without a floor leaves an earlier danger area as it is, because this return comes
    // before the removal.
    if (!pos.poligono) return;
    QuitaEventoMundo();
    if (!g_Mundo) return;
    const TipoExplosion& t = GetTipoExplosion(kExplosionGranada);
    const float p[3] = {pos.x, pos.y, pos.z};
    // The identifier is the only handle for removing the area again; -1 means that none is
    // registered.
    idEventoMundo =
        g_Mundo->AddEventoMundo(GetEscenarioPoligono(pos.poligono), pos.poligono, p,
                                t.radioInicial + granada_aleman::kMargenEventoMundo, int32_t(t.radioMaximo));
    // The throw's own countdown: from the throwing point's, else the one in the open.
    const int32_t lanzamiento = accion == granada_aleman::kAccionLanzarGranada ? ticksLanzamiento : ticksGranada;
    // The throw countdown must already be set when this runs. A throw of 30 frames gives 30 + 10 =
    // 40 ticks. If the world refused the area, the tick count keeps the -1 from QuitaEventoMundo.
    if (idEventoMundo != -1) ticksEventoMundo = lanzamiento + granada_aleman::kRetardoExplosion;
}

// Can be called repeatedly: after the first call the identifier is -1 and the world is not asked
// again.
void ComporAlemanScript::QuitaEventoMundo() {
    if (idEventoMundo != -1 && g_Mundo) g_Mundo->QuitaEventoMundo(idEventoMundo);
    idEventoMundo = ticksEventoMundo = -1;
}

// Action 10 toward a target or a point; parked while the weapon goes down.
void ComporAlemanScript::EntraGranada(const Objetivo& objetivo, const PosMundo& pos, int32_t nuevaFase) {
    using namespace granada_aleman;
    // Copies: the arguments may be the fields written below.
    const Objetivo o(objetivo);
    const PosMundo p = pos;
    // Target and point are stored before the weapon check, so they are already in place when the
    // action is parked.
    objetivoGranada = o;
    posGranada = p;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionGranada;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionGranada, 0);
    SetFaseGranada(nuevaFase);
}

// The empty target marks a walk toward the point; an enemy stimulus on the way fills it in.
void ComporAlemanScript::IniciaGranadaPos(const PosMundo& pos) {
    EntraGranada(Objetivo(), pos, granada_aleman::FASE_ANDAR);
}

void ComporAlemanScript::IniciaGranadaPosDirecta(const PosMundo& pos) {
    EntraGranada(Objetivo(), pos, granada_aleman::FASE_LANZAR_PUNTO);
}

// The point can stay empty here, since the throw phase takes it from the target's position.
void ComporAlemanScript::IniciaGranada(const Objetivo& objetivo) {
    EntraGranada(objetivo, PosMundo{}, granada_aleman::FASE_LANZAR_OBJETIVO);
}

// Throws from where he stands when the range and one of the two trajectories allow it, and
// otherwise walks toward the point.
void ComporAlemanScript::IniciaGranadaEnPos(const PosMundo& pos) {
    if (PuedeLanzarGranadaA(pos))
        IniciaGranadaPosDirecta(pos);
    else
        IniciaGranadaPos(pos);
}

// Undoes what the current phase set up, judged by the field fase. It must therefore run before
// SetFase overwrites that field.
void ComporAlemanScript::CierraFaseGranada() {
    using namespace granada_aleman;
    switch (fase) {
        case FASE_ANDAR:
            if (vigilador) vigilador->ResetVista();
            if (gestorMovimiento) gestorMovimiento->Stop();
            break;
        case FASE_LANZAR_OBJETIVO:
        case FASE_LANZAR_PUNTO:
            ParaAnimAccion();
            if (vigilador) vigilador->ResetVista();
            break;
        case FASE_PAUSA:
        case FASE_ALERTA:
            if (vigilador) vigilador->ResetVista();
            break;
        default: break;
    }
}

// The sweep, the walk and the run toward a throwing point; false when the order is refused.
bool ComporAlemanScript::CorreHaciaLanzamiento(const PosMundo& pos) {
    using namespace granada_aleman;
    if (vigilador) vigilador->Barrer();
    // The run mark is cleared before the walk begins, except in script mode, where it is left as
    // it was.
    if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
    // A return of 1 from GoToPos is the refusal. A soldier without a movement manager is reported
    // as refused too, so callers handle both in one way.
    return gestorMovimiento && gestorMovimiento->GoToPos(pos, kVelocidadCarrera, 1, 0, 0,
                                                         GestorMovimiento::kTipoMovimientoDefecto, kOpcionCamino) != 1;
}

// The voice, the throw animation, the stop and the look at the point; the countdown takes the
// animation's frames.
void ComporAlemanScript::EmpiezaLanzamiento(const PosMundo& hacia, int32_t& ticks, bool comoAccion) {
    using namespace granada_aleman;
    if (!bicho) return;
    if (bicho->hablaAL || bicho->hablaJP)
        PlayVozBicho(int32_t(CodigoEventoRuta(bicho->hablaAL ? "AL07" : "JP07")), *bicho, 0.75f);
    // Motor type 11 selects the throw made on the ground; all other types use the standing one.
    const int32_t id = FindIdAnimacion(bicho->tipoMotor == kTumbado ? "LANZA_GRANADA_EN_TIERRA" : "LANZA_GRANADA");
    if (comoAccion)
        IniciaAnimAccion(id, 0);
    else if (reproductorAnim)
        reproductorAnim->Start(id);
    // The count of frames is the delay until release. Without an animation player it is 0, and the
    // countdown is over at the next update.
    ticks = reproductorAnim ? reproductorAnim->GetNumFrames(id) : 0;
    // Movement is stopped here only for throws run as the action's animation; the window throw
    // passes false and relies on the walking phase having stopped it on closing.
    if (gestorMovimiento && comoAccion) gestorMovimiento->Stop();
    if (vigilador) vigilador->MirarPos(hacia, kMirarPos);
}

// Only adds an entry to the list and spends nothing. Without a world, its managers or an active
// list the call has no effect.
void ComporAlemanScript::EncolaGranada(const PosMundo& pos, float valor) {
    GestoresMapa* gm = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    if (!gm || !gm->granadas || !gm->granadas->IsActivo()) return;
    const float p[3] = {pos.x, pos.y, pos.z};
    gm->granadas->Add(p, pos.poligono, granada_aleman::kRetardoExplosion, valor, bicho);
}

// Queues the explosion and spends the grenade; true when it was the last.
bool ComporAlemanScript::LanzaGranadaA(const PosMundo& pos, float valor) {
    using namespace granada_aleman;
    EncolaGranada(pos, valor);
    // Counted down whether or not the explosion was queued. With 2 grenades the count becomes 1
    // and the result is false; with 1 it becomes 0, the state mark is cleared and the result is
    // true.
    numGranadas--;
    if (numGranadas > 0) return false;
    if (bicho) bicho->flagsEstado &= ~kEstadoGranadas;
    return true;
}

// Closes the old phase, records the new one, then prepares it. It may call itself when the
// preparation fails, and fase already holds the new value by then, so the nested call closes the
// right phase.
void ComporAlemanScript::SetFaseGranada(int32_t nuevaFase) {
    using namespace granada_aleman;
    CierraFaseGranada();
    SetFase(nuevaFase);
    switch (nuevaFase) {
        case FASE_ANDAR:
            // A refused walk goes to the alert at once; closing the walk on the way resets the
            // view and stops movement.
            if (!CorreHaciaLanzamiento(posGranada)) SetFaseGranada(FASE_ALERTA);
            break;
        case FASE_LANZAR_OBJETIVO: {
            Bicho* objetivo = objetivoGranada.GetBicho();
            // With the target gone the phase stays set without an animation, and the next update
            // sends him back to walking.
            if (!objetivo) break;
            posGranada = PosDe(*objetivo);
            // This must come before PonEventoMundo, which reads the countdown written here to set
            // how long the danger area lasts.
            EmpiezaLanzamiento(posGranada, ticksGranada, true);
            PonEventoMundo(posGranada);
            break;
        }
        case FASE_LANZAR_PUNTO:
            // Nothing is prepared for a point without a floor; the next update abandons the
            // action.
            if (!posGranada.poligono) break;
            EmpiezaLanzamiento(posGranada, ticksGranada, true);
            PonEventoMundo(posGranada);
            break;
        case FASE_PAUSA: ticksGranada = kTicksPausa; break;
        case FASE_ALERTA:
            if (vigilador) vigilador->Alertar();
            ticksGranada = kTicksAlerta;
            break;
        default: break;
    }
}

void ComporAlemanScript::SalGranada() { CierraFaseGranada(); }

void ComporAlemanScript::ActualizaGranada() {
    using namespace granada_aleman;
    // The head stimulus when it is an enemy to throw at; any other may start a reaction.
    Estimulo e;
    // The order of the tests matters: the list must not be empty before GetActual fills e, and e
    // must be filled before its type is read. When the result is true, e.objetivo has a character.
    const bool enemigo = sentidos && !sentidos->pendientes.IsVacia() &&
                         (sentidos->pendientes.GetActual(e), e.tipo == kGranadaBicho) && e.objetivo.GetBicho();
    // An enemy to throw at never reaches ReaccionaEstimulo from here. When this returns true a
    // reaction has begun, so the callers return without touching the phase.
    auto reacciona = [&] { return !enemigo && ReaccionaEstimulo(false); };
    // Counts down once per call and stops at 0. From 15 it returns true on the fifteenth call;
    // from 0 it returns true at once.
    auto cuenta = [&] {
        if (ticksGranada > 0) ticksGranada--;
        return ticksGranada == 0;
    };
    switch (fase) {
        case FASE_ANDAR: {
            if (reacciona()) return;
            // A missing movement manager counts as a failed walk, which leads to the alert and not
            // to an endless wait.
            const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (mov == GestorMovimiento::EN_CURSO) {
                const float alcance2 = distLanzamientoGrupo * distLanzamientoGrupo;
                // Squares are compared: a launch distance of 300 gives 90000. An enemy farther off
                // does not stop the walk or start a reaction.
                if (enemigo && Distancia2Bichos(bicho, e.objetivo.GetBicho()) < alcance2) {
                    objetivoGranada = e.objetivo;
                    SetFaseGranada(FASE_LANZAR_OBJETIVO);
                }
            } else if (mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO) {
                // Arrival and failure end alike, with the alert; he does not throw merely because
                // he reached the point.
                SetFaseGranada(FASE_ALERTA);
            }
            break;
        }
        case FASE_LANZAR_OBJETIVO: {
            Bicho* objetivo = objetivoGranada.GetBicho();
            if (!objetivo) {
                // He walks toward posGranada, which still holds the last position read from the
                // lost target.
                SetFaseGranada(FASE_ANDAR);
                return;
            }
            // The position is read again on each update, so the explosion is queued where the
            // target stands at release. The danger area stays where it was registered at the start
            // of the throw.
            posGranada = PosDe(*objetivo);
            if (!cuenta()) return;
            if (LanzaGranadaA(posGranada, kValorGranada))
                AbandonaAccion();
            else
                SetFaseGranada(FASE_PAUSA);
            break;
        }
        case FASE_LANZAR_PUNTO:
            // A point without a floor is not thrown at.
            if (!posGranada.poligono) {
                AbandonaAccion();
                return;
            }
            if (!cuenta()) return;
            // The result is ignored because this phase throws once and ends, even if grenades
            // remain.
            LanzaGranadaA(posGranada, kValorGranada);
            AbandonaAccion();
            break;
        case FASE_PAUSA: {
            // Starts as false on each update, so only an enemy stimulus at the head on the tick
            // the pause runs out brings another throw.
            bool otraVez = false;
            if (enemigo) {
                objetivoGranada = e.objetivo;
                // Kept even if the stimulus is gone when the pause ends: the walk that follows
                // then leads to the enemy's last seen position.
                posGranada = PosDe(*e.objetivo.GetBicho());
                otraVez = true;
            } else if (reacciona()) {
                return;
            }
            if (cuenta()) SetFaseGranada(otraVez ? FASE_LANZAR_OBJETIVO : FASE_ANDAR);
            break;
        }
        case FASE_ALERTA:
            if (reacciona()) return;
            if (cuenta()) AbandonaAccion();
            break;
        default: break;
    }
}

// ---- Action 11: from a throwing point.

void ComporAlemanScript::IniciaLanzarGranada(const DatosDosPosiciones& puntos) {
    using namespace granada_aleman;
    // Copied first, since the argument may refer to the members written next. The first point is
    // where he throws from, the second where the grenade lands.
    const DatosDosPosiciones d = puntos;
    posLanzamiento = d.a;
    posImpactoGranada = d.b;
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionLanzarGranada;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionLanzarGranada, 0);
    // No phase of action 11 is open yet, so there is nothing to close.
    SetFaseLanzarGranada(FASE_CORRER_PUNTO, false);
}

void ComporAlemanScript::CierraFaseLanzarGranada() {
    using namespace granada_aleman;
    switch (fase) {
        case FASE_CORRER_PUNTO:
            if (vigilador) vigilador->ResetVista();
            if (gestorMovimiento) gestorMovimiento->Stop();
            break;
        case FASE_LANZAR_DESDE_PUNTO:
            ParaAnimAccion();
            if (vigilador) vigilador->ResetVista();
            break;
        case FASE_PAUSA_PUNTO:
            if (vigilador) vigilador->ResetVista();
            break;
        default: break;
    }
}

void ComporAlemanScript::SetFaseLanzarGranada(int32_t nuevaFase, bool cerrar) {
    using namespace granada_aleman;
    if (cerrar) CierraFaseLanzarGranada();
    SetFase(nuevaFase);
    switch (nuevaFase) {
        case FASE_CORRER_PUNTO:
            // Unlike action 10, which falls back to the alert, a refused run ends this action.
            if (!CorreHaciaLanzamiento(posLanzamiento)) AbandonaAccion();
            break;
        case FASE_LANZAR_DESDE_PUNTO:
            if (!posImpactoGranada.poligono) break;
            EmpiezaLanzamiento(posImpactoGranada, ticksLanzamiento, true);
            PonEventoMundo(posImpactoGranada);
            break;
        case FASE_PAUSA_PUNTO: ticksLanzamiento = kTicksPausa; break;
        // An unknown phase ends the action, where SetFaseGranada ignores it.
        default: AbandonaAccion(); break;
    }
}

void ComporAlemanScript::SalLanzarGranada() { CierraFaseLanzarGranada(); }

void ComporAlemanScript::ActualizaLanzarGranada() {
    using namespace granada_aleman;
    switch (fase) {
        case FASE_CORRER_PUNTO: {
            // Checked only during the run; once the throw has begun this test no longer interrupts
            // it.
            if (HayEstimuloBusqueda()) {
                AbandonaAccion();
                return;
            }
            const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            // Reaching the point is enough to start the throw; range and trajectory are not tested
            // again here.
            if (mov == GestorMovimiento::HECHO)
                SetFaseLanzarGranada(FASE_LANZAR_DESDE_PUNTO, true);
            else if (mov == GestorMovimiento::FALLIDO)
                AbandonaAccion();
            break;
        }
        case FASE_LANZAR_DESDE_PUNTO:
            // A target point without a floor is not thrown at and spends nothing.
            if (!posImpactoGranada.poligono) {
                AbandonaAccion();
                return;
            }
            if (ticksLanzamiento > 0) ticksLanzamiento--;
            if (ticksLanzamiento != 0) return;
            // The last grenade ends the action without the pause.
            if (LanzaGranadaA(posImpactoGranada, kValorGranada))
                AbandonaAccion();
            else
                SetFaseLanzarGranada(FASE_PAUSA_PUNTO, true);
            break;
        case FASE_PAUSA_PUNTO:
            if (ReaccionaEstimulo(false)) return;
            if (ticksLanzamiento > 0) ticksLanzamiento--;
            // After the 15 ticks the action is over even with grenades left; there is no second
            // throw.
            if (ticksLanzamiento == 0) AbandonaAccion();
            break;
        default: break;
    }
}
