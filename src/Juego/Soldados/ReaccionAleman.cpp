// The enemy soldier's reaction to the stimulus at the head of his senses' queue: which action it
// starts. The stimulus stays queued; the state machine drops it when the action ends.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"

#include <bit>
#include <cstddef>

namespace reaccion_aleman {

constexpr int32_t kAccionAlerta = 38;
constexpr int32_t kAccionEncoger = 42;
// The countdown ApartaEstimulo gives the senses for a kind he sets aside.
constexpr int32_t kTicksApartado = 3000;
// The bit PuedeMoverse reads from the soldier's own flags when neither a forced alert, a sniper's
// post nor a running script has settled the matter.
constexpr uint32_t kFlagMovil = 0x4;

// The kinds as the reaction names them.
constexpr int32_t kEnemigoVisto = 4;
constexpr int32_t kEnemigoEnVentana = 6;
constexpr int32_t kGranadaVentana = 5;
constexpr int32_t kGranadaVentanaPos = 13;
// Squared, so that ConCompanero needs no root: 50 and 80 apart give 2500 + 6400 = 8900, which is
// near; 60 and 80 give exactly 10000, which is not.
constexpr float kCercaCompanero2 = 10000.0f;
constexpr int32_t kEnemigoAvisado = 7;
constexpr int32_t kGranadaBicho = 3;
constexpr int32_t kIntruso = 8;
constexpr int32_t kGranadaPos = 14;
constexpr int32_t kGranadaDesdePunto = 15;
constexpr int32_t kAlarmaPos = 9;
constexpr int32_t kPosFrancotirador = 12;
constexpr uint32_t kEstadoFrancotirador = 0x10000;
constexpr int32_t kArmaFrancotirador = 8;
constexpr int32_t kAccionDarAlarma = 39;
constexpr int32_t kAccionGritarAlarma = 40;
constexpr int32_t kEnemigoLejano = 10;
constexpr int32_t kEnemigoLejano2 = 11;
constexpr int32_t kCompaneroAtado = 32;
constexpr int32_t kCadaver = 30;
constexpr int32_t kCadaver2 = 31;
constexpr int32_t kCadaver3 = 35;
constexpr int32_t kCadaver4 = 36;
constexpr int32_t kZonaSospechosa = 33;
constexpr int32_t kBichoCaido = 37;
constexpr int32_t kTicksApuntadoBreve = 25;
constexpr int32_t kAccionBichoCaido = 41;
constexpr int32_t kBotellaVista = 46;
constexpr int32_t kTabacoVisto = 47;
// His idle event hands him his own tobacco.
constexpr int32_t kFumarPropio = 50;
constexpr int32_t kBeberPropio = 49;
constexpr int32_t kTelefono = 42;
constexpr int32_t kAccionFumar = 27;
constexpr int32_t kPropiaPos = 51;
constexpr int32_t kInstantanea = 39;
constexpr int32_t kRuidoFuente = 25;
constexpr int32_t kRuido = 26;
constexpr int32_t kRuidoLejano = 27;
constexpr int32_t kRuidoLejano2 = 28;
constexpr int32_t kRuido2 = 29;
constexpr int32_t kGolpePared = 34;
constexpr int32_t kRuidoLejano3 = 48;
constexpr int32_t kAccionMirarRuido = 17;
constexpr int32_t kAccionAcudir = 22;
constexpr int32_t kAccionAcudirFuente = 23;
// The bound DecideReaccion tests before its switch. A kind added above it is refused, whatever
// case it has, until this is raised too.
constexpr int32_t kUltimoTipo = 51;
// A child's report, a decoy, the two chats; a partner busy elsewhere is not chatted with.
constexpr int32_t kAvisoNino = 38;
constexpr int32_t kSenuelo = 43;
constexpr int32_t kCharla2 = 44;
constexpr int32_t kCharla = 45;
constexpr uint32_t kEstadoOcupadoCharla = 0x200;
// Held at his place, he chats only with a partner of his sector nearer than 300 units.
constexpr float kCerca2Charla = 90000.0f;
// A comrade is asked where he was undressed: answered with a position and taken as a helper.
constexpr int32_t kEventoPreguntaZona = 233;
// Compared whole and not as a mask: an answer with flags 1 or 2 alone is refused.
constexpr uint32_t kRespuestaConZona = 3;
constexpr size_t kPuntosZonaIniciales = 8;
constexpr int32_t kAccionBuscarPuntos = 31;
// A grenadier is asked to throw at a point.
constexpr int32_t kEventoGranadaVentana = 208;
constexpr int32_t kEventoGranadaGrupo = 209;
constexpr int32_t kTicksTumbadoInvasion = 375;
constexpr uint32_t kEstadoGranadas = 0x1000000;

// The kinds that count as an alarm for the mission once reacted to.
bool CuentaComoAlarma(int32_t tipo) { return tipo == 3 || tipo == 4 || tipo == 6 || tipo == 7 || tipo == 8; }

// Another creature of the same side within 100 units (horizontal), whatever its state.
bool ConCompanero(const Bicho* b) {
    // With no world there is nobody to count, so the one asked about passes as alone.
    if (!g_Mundo) return false;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        const Bicho* o = it.Get();
        if (!o || o == b || o->bando != b->bando) continue;
        const float dx = o->pos[0] - b->pos[0], dy = o->pos[1] - b->pos[1];
        // Height is left out, so one on another floor straight above counts as near. The first one
        // found ends the walk.
        if (dx * dx + dy * dy < kCercaCompanero2) return true;
    }
    return false;
}

} // namespace reaccion_aleman

// A body: a grenade at the window its killer fired from or at where he stood among his own (or
// the nearest grenadier called there), at most once per body; else the alarm over it. A sniper
// also takes up a post toward where the killer was.
void ComporAlemanScript::ReaccionaCadaver(const Objetivo& cuerpo) {
    using namespace reaccion_aleman;
    // The creature can be missing. The code is then 0, neither grenade branch is taken and the
    // soldier goes straight to the alarm over the body's position.
    Bicho* muerto = cuerpo.GetBicho();
    const int32_t codigo = muerto ? muerto->codigoMuerte : 0;
    // Read before PreparaAccion, which leaves the current mode; the test at the end needs the mode
    // he was in when he came upon the body.
    const bool invadiendo = modo == MSA_INVASION;
    Bicho* ventana = muerto ? GetObjetivo<Bicho>(muerto->ventanaMuerte) : nullptr;
    // The two marks are independent. "visto" lets the sniper's and the invader's parts below run;
    // "atendido" says that he throws a grenade himself and so skips the alarm over the body.
    bool visto = false, atendido = false;
    if (muerto && codigo == Bicho::kMuertoDesdeVentana) {
        // Set even when the body is already used or its window is gone: no second grenade comes of
        // it, but a sniper still takes his post.
        visto = true;
        if (ventana && !(muerto->flagsVisualizacion & Bicho::kCadaverUsado)) {
            // Marked before anything is known about the other side of the window or a grenadier.
            // The body is spent even if no grenade follows, and later finders only raise the
            // alarm.
            muerto->flagsVisualizacion |= Bicho::kCadaverUsado;
            AvisaVentanas(ventana);
            if (Bicho* exterior = GetVentanaExterior(ventana)) {
                const PosMundo p = PosDelante(exterior);
                if (TieneGranadas()) {
                    PreparaAccion();
                    puntoInteres = p, hayPuntoInteres = 1;
                    IniciaGranadaVentanaPos(p);
                    atendido = true;
                } else if (Bicho* granadero = BuscaBichoMasCercano(p, kEstadoGranadas, true)) {
                    // The event carries the address of a local, good only while the call lasts, so
                    // the receiver must copy the point if it keeps it. "atendido" stays false
                    // here: the other man throws and this one still raises the alarm.
                    granadero->NotifyEvento(kEventoGranadaVentana, intptr_t(&p));
                }
            }
        }
    } else if (muerto && muerto->bando == bicho->bando && codigo == Bicho::kMuertoCercaDeLosSuyos &&
               muerto->matador.objetivo && !(muerto->flagsVisualizacion & Bicho::kCadaverUsado)) {
        muerto->flagsVisualizacion |= Bicho::kCadaverUsado;
        // The position saved on the dead creature is the target here, not where the body lies. The
        // sniper's part below reads the same one as the killer's place.
        const PosGuardada g = muerto->GetPosicionGuardada();
        const PosMundo p{g.pos[0], g.pos[1], g.pos[2], g.poligono};
        if (numGranadas != 0) {
            puntoInteres = p, hayPuntoInteres = 1;
            PreparaAccion();
            IniciaGranadaEnPos(p);
            atendido = true;
        } else if (Bicho* granadero = BuscaBichoMasCercano(p, kEstadoGranadas, true)) {
            granadero->NotifyEvento(kEventoGranadaGrupo, intptr_t(&p));
        }
    }
    // Reached when he threw nothing himself: an unknown or used body, a death of another kind, or
    // a throw left to a grenadier. The point of interest is then the body.
    if (!atendido) {
        puntoInteres = cuerpo.GetPosicion(), hayPuntoInteres = 1;
        PreparaAccion();
        IniciaCadaver(cuerpo);
    }
    // For a latched soldier a comrade killed lying down also opens the parts below, though it
    // earned no grenade above.
    if (latchAlerta && codigo == Bicho::kMuertoTumbado) visto = true;
    if (!visto) return;
    // This comes after the grenade or the alarm has been started and is laid over it.
    if (rol == ROL_FRANCOTIRADOR && muerto) {
        const PosGuardada g = muerto->GetPosicionGuardada();
        const PosMundo asesino{g.pos[0], g.pos[1], g.pos[2], g.poligono};
        // Two positions are given only when the window has a polygon and lies in the sniper's own
        // "escenario": the window first, then the killer's place. In the other cases the killer's
        // place goes alone with an empty second one.
        if (codigo == Bicho::kMuertoDesdeVentana && ventana && ventana->poligono && bicho &&
            GetEscenarioPoligono(ventana->poligono) == bicho->escenario)
            IniciaFrancotiradorPosicion(PosMundo{ventana->pos[0], ventana->pos[1], ventana->pos[2], ventana->poligono},
                                        asesino);
        else
            IniciaFrancotiradorPosicion(asesino, PosMundo{});
    }
    // An invader who finds a shot comrade throws himself down and crawls on for a while.
    if (invadiendo && ticksRuta == -1) {
        // A count of -1 means none is set, so a second body found while the 375 ticks stand does
        // not begin them again. AbandonaAccion comes last because it has to drop the action
        // started further up for this same body.
        EntraFaseTumbarse();
        ticksRuta = kTicksTumbadoInvasion;
        AbandonaAccion();
    }
}

// The first rule that applies decides: a forced alert frees even a posted sniper, and a posted
// sniper stays put even if his script would let him leave. It is more than a question, since each
// call also writes the answer into the senses.
bool ComporAlemanScript::PuedeMoverse() {
    bool puede;
    if (forzarAlerta)
        puede = true;
    else if (rol == ROL_FRANCOTIRADOR && francotiradorApostado)
        puede = false;
    else if (ScriptEnMarcha())
        puede = (script->flags & SALIR_DEL_SITIO) != 0;
    else
        puede = (flags & reaccion_aleman::kFlagMovil) != 0;
    if (sentidos) sentidos->puedeInvestigar = puede ? 1 : 0;
    return puede;
}

// The way out for something he notices but cannot go to. The target, if there is one, is noted for
// 25 ticks, the kind gets its countdown of 3000 and the shrug action starts. The result is that
// action's, so a stimulus set aside can still count as a reaction taken.
bool ComporAlemanScript::ApartaEstimulo(int32_t tipo, Bicho* objetivo) {
    if (objetivo) RegistraApuntado(objetivo, reaccion_aleman::kTicksApuntadoBreve);
    if (sentidos) sentidos->SetCuentaAtras(tipo, reaccion_aleman::kTicksApartado);
    return IniciaAccionSimple(reaccion_aleman::kAccionEncoger);
}

bool ComporAlemanScript::TieneGranadas() const {
    // Both are needed, the state bit and a count. The count is only compared with 0, so a negative
    // one passes as well.
    return bicho && (bicho->flagsEstado & reaccion_aleman::kEstadoGranadas) && numGranadas != 0;
}

// The reaction has already cleared two of the senses' marks, so the count does not ask for them:
// every reaction taken is counted.
void ComporAlemanScript::ConsumeEstimulo() {
    // Checked first because the head is read below, and an empty queue has none.
    if (!sentidos || sentidos->pendientes.IsVacia()) return;
    Estimulo e;
    sentidos->pendientes.GetActual(e);
    // The stimulus is read as a copy and stays in the queue; only these two marks go down, and
    // nuevoEstimuloTick is left as it is.
    sentidos->nuevoEstimulo = sentidos->releer = 0;
    // Kinds 3, 4, 6, 7 and 8 go on to the mission's count. A far enemy of kind 10 or a body of
    // kind 30 ends here.
    if (!reaccion_aleman::CuentaComoAlarma(e.tipo)) return;
    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) m->CuentaVecesVisto();
}

// With "false" the caller does the counting. The binocular watch works so: it passes false and
// then calls ConsumeEstimulo itself, which keeps one sighting from being counted twice.
bool ComporAlemanScript::ReaccionaEstimulo(bool contarAlarma) {
    if (!DecideReaccion()) return false;
    if (contarAlarma) ConsumeEstimulo();
    return true;
}

// Looks only at the head of the queue and returns true when a reaction was started. A false leaves
// the stimulus queued but may already have lowered its marks, so calling this twice in a row is
// not the same as calling it once.
bool ComporAlemanScript::DecideReaccion() {
    using namespace reaccion_aleman;
    const bool ocupado = DisparoOcupado();
    if (!bicho || bicho->IsEnEscala() || !sentidos) return false;
    // Any one of the three marks is enough. Without them an old stimulus still at the head would
    // start its reaction again at every call.
    if (!(sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) || sentidos->pendientes.IsVacia())
        return false;
    Estimulo e;
    sentidos->pendientes.GetActual(e);
    // Lowered before the kind is judged, so a refusal below also uses them up and the same head is
    // not judged again on their account.
    sentidos->nuevoEstimulo = sentidos->releer = 0;
    if (e.tipo < 0 || e.tipo > kUltimoTipo) return false;

    Bicho* otro = e.objetivo.GetBicho();
    // False both for a missing creature and for one out of action, so the cases that ask for it
    // need no null test of their own.
    const bool enAccion = otro && !(otro->flagsEstado & Bicho::kFueraDeAccion);
    // The attack shared by the enemy kinds. It records where the enemy is and hands on the answer
    // of IniciaReaccionEnemigo, so it can still come to false with the point already changed.
    auto ataca = [&] {
        puntoInteres = e.objetivo.GetPosicion();
        hayPuntoInteres = 1;
        return IniciaReaccionEnemigo(e.objetivo);
    };
    switch (e.tipo) {
        case kEnemigoVisto:
        case kEnemigoAvisado:
        case 16: // the other enemy kinds
        case 17:
        case 19:
        case 20:
        case 23:
            // A soldier busy shooting is not turned to another enemy.
            if (ocupado || !enAccion) return false;
            return ataca();
        case kGranadaVentana:
            if (ocupado || !TieneGranadas()) return false;
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            PreparaAccion();
            IniciaGranadaVentana(e.objetivo);
            return true;
        case kGranadaVentanaPos: {
            // The grenade requests carry their point as the stimulus's own position.
            const PosMundo p = e.pos;
            // A point without a polygon is refused before anything is changed, so the current
            // action goes on untouched.
            if (ocupado || !TieneGranadas() || !p.poligono) return false;
            puntoInteres = p, hayPuntoInteres = 1;
            PreparaAccion();
            IniciaGranadaVentanaPos(p);
            return true;
        }
        case kEnemigoEnVentana: {
            if (ocupado || !e.objetivo.HasPunto()) return false;
            // Without grenades he does two things: the nearest grenadier is told of the point, and
            // he attacks himself whether or not one was found.
            if (!TieneGranadas()) {
                const PosMundo p = e.objetivo.posPunto;
                if (Bicho* granadero = BuscaBichoMasCercano(p, kEstadoGranadas, true))
                    granadero->NotifyEvento(kEventoGranadaVentana, intptr_t(&p));
                return ataca();
            }
            // At the point in front of the window's other side, when the enemy is among his own.
            Bicho* exterior = otro && enAccion && ConCompanero(otro) ? GetVentanaExterior(otro->ventana) : nullptr;
            // A grenade is kept for an enemy with company. One alone, out of action or at a window
            // with no other side gets the ordinary attack.
            if (!exterior) return ataca();
            PreparaAccion();
            const PosMundo p = PosDelante(exterior);
            puntoInteres = p, hayPuntoInteres = 1;
            IniciaGranadaVentanaPos(p);
            return true;
        }
        case kIntruso:
            // Three answers in order of rank: shout the alarm if he began unarmed, throw a grenade
            // if he has one, else attack. Being busy shooting stops only the last.
            if (flags & FL_SIN_ARMA_INICIAL) {
                // Updated before the test for a shout already under way. A new sighting then gives
                // the alarm its latest target while the shout is not begun again.
                objetivoAlarma.CopyBicho(e.objetivo);
                if (modo == MSA_ACCION && accion == kAccionGritarAlarma) return false;
                PreparaAccion();
                IniciaGritarAlarma(Objetivo(objetivoAlarma));
                return true;
            }
            if (numGranadas != 0) {
                puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
                PreparaAccion();
                IniciaGranada(e.objetivo);
                return true;
            }
            if (ocupado || !otro) return false;
            return ataca();
        case kGranadaBicho:
            if (ocupado || !TieneGranadas() || !otro) return false;
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            PreparaAccion();
            IniciaGranada(e.objetivo);
            return true;
        case kGranadaDesdePunto:
            if (ocupado || !TieneGranadas()) return false;
            // This throw is described by the stimulus's own data, so a point left by an earlier
            // reaction is cleared rather than kept beside it.
            hayPuntoInteres = 0;
            PreparaAccion();
            IniciaLanzarGranada(e.datosA);
            return true;
        case kGranadaPos: {
            const PosMundo p = e.pos;
            if (ocupado || !TieneGranadas() || !p.poligono) return false;
            puntoInteres = p, hayPuntoInteres = 1;
            PreparaAccion();
            IniciaGranadaEnPos(p);
            return true;
        }
        case kPosFrancotirador:
            // Started in place, toward the stimulus' position with no second one.
            if (ocupado || !(bicho->flagsEstado & kEstadoFrancotirador) || !disparador ||
                !disparador->TieneArma(kArmaFrancotirador))
                return false;
            IniciaFrancotiradorPosicion(e.pos, PosMundo{});
            return true;
        case kAlarmaPos:
            // The same alarm arriving again while he is giving it must not restart the action.
            if (ocupado || (modo == MSA_ACCION && accion == kAccionDarAlarma)) return false;
            return IniciaAccionPos(kAccionDarAlarma, e.objetivo.GetPosicion());
        case kEnemigoLejano:
        case kEnemigoLejano2:
            if (ocupado || !enAccion) return false;
            // One already alert, a lookout or a sniper treats a far enemy like a near one. The
            // others only stop and wait for a better view.
            if (alertado == 1 || forzarAlerta || latchAlerta || rol == ROL_VIGIA || rol == ROL_FRANCOTIRADOR)
                return ataca();
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            PreparaAccion();
            IniciaEsperaVista(e.objetivo);
            return true;
        case kCadaver:
        case kCadaver2:
        case kCadaver3:
        case kCadaver4: {
            // Asked of the target and not of "otro": a body known only by its position still
            // counts, and ReaccionaCadaver copes with the missing creature.
            if (ocupado || e.objetivo.IsVacio()) return false;
            ReaccionaCadaver(Objetivo(e.objetivo));
            return true;
        }
        case kBichoCaido:
            // A soldier in alert, or already attending to a fallen creature, does not leave that
            // for another.
            if (ocupado || forzarAlerta || latchAlerta || (modo == MSA_ACCION && accion == kAccionBichoCaido) || !otro)
                return false;
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            PreparaAccion();
            IniciaBichoCaido(otro);
            return true;
        case kCompaneroAtado:
            if (ocupado) return false;
            // If he may leave his place he goes to free him; if not, the kind is set aside so that
            // the tied comrade does not hold his attention tick after tick.
            if (PuedeMoverse()) {
                puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
                PreparaAccion();
                IniciaLiberar(e.objetivo);
                return true;
            }
            return ApartaEstimulo(e.tipo, otro ? otro : e.GetObjeto());
        case kZonaSospechosa: {
            // Unlike the tied comrade, this kind gets no countdown when he must stay: it is simply
            // refused.
            if (!PuedeMoverse()) return false;
            // Without a comrade named the kind is set aside unaimed.
            if (!otro) return ApartaEstimulo(e.tipo);
            // The comrade seen undressed gives the place he was stripped to at most three askers.
            PreguntaPosicion q;
            q.quien = bicho;
            // The answer is written into "q" during the call and read right after it, so the event
            // has to be handled at once and cannot be queued.
            otro->NotifyEvento(kEventoPreguntaZona, reinterpret_cast<intptr_t>(&q));
            if (q.flags != kRespuestaConZona) return false;
            // The list is begun anew, so places left from an earlier search are not visited again.
            // The comrade's answer is its only entry when the action starts.
            puntosZona.clear();
            puntosZona.shrink_to_fit();
            puntosZona.reserve(kPuntosZonaIniciales);
            puntosZona.push_back(q.pos);
            puntoInteres = q.pos, hayPuntoInteres = 1;
            return IniciaAccionSimple(kAccionBuscarPuntos);
        }
        case kBotellaVista:
            if (latchAlerta || ocupado) return false;
            // All three must hold: free to move, a real bottle and one he can pick up. Otherwise
            // it is set aside, which also covers one he could reach but not take.
            if (PuedeMoverse() && otro && PuedeRecoger(otro)) {
                puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
                PreparaAccion();
                IniciaBeberBotella(e.objetivo);
                return true;
            }
            return ApartaEstimulo(e.tipo, otro ? otro : e.GetObjeto());
        case kTabacoVisto:
            // Stricter than the bottle: any action under way refuses it, while the bottle can
            // interrupt one.
            if (modo == MSA_ACCION || accion == kAccionFumar || latchAlerta || ocupado) return false;
            if (PuedeMoverse() && otro && PuedeRecoger(otro)) {
                puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
                PreparaAccion();
                IniciaFumar(otro);
                return true;
            }
            return ApartaEstimulo(e.tipo, otro ? otro : e.GetObjeto());
        case kFumarPropio:
            // Started in place: the current mode is not left first.
            if (ocupado || forzarAlerta || latchAlerta || !otro) return false;
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            IniciaFumar(otro);
            return true;
        case kBeberPropio:
            // Started in place: the current mode is not left first.
            if (ocupado || forzarAlerta || latchAlerta || e.objetivo.IsVacio()) return false;
            IniciaBeberBotella(e.objetivo);
            return true;
        case kTelefono: {
            // Answered even by a busy shooter; a call without its telephone starts nothing.
            Bicho* aparato = otro ? otro : e.GetObjeto();
            if (!aparato) return false;
            // Raised only once the telephone is known, so a refused call does not leave the
            // soldier marked as being on one.
            flags |= FL_LLAMADA_EN_CURSO;
            PreparaAccion();
            IniciaTelefono(aparato);
            return true;
        }
        case kInstantanea: {
            if (ocupado || !PuedeMoverse()) return false;
            const DatosInstantanea& d = e.datosB;
            InstantaneaBuscada i;
            i.clave = uint32_t(d.palabras[0]);
            // The word holds the bits of a float, not a whole number: 1065353216 (0x3F800000) is
            // 1.0. A plain cast would give a heading of over a thousand million.
            i.rumbo = std::bit_cast<float>(d.palabras[1]);
            i.palabras[0] = d.palabras[2], i.palabras[1] = d.palabras[3];
            i.pos = d.pos;
            PreparaAccion();
            IniciaBuscarInstantanea(i, e.GetObjeto());
            return true;
        }
        case kRuido:
        case kRuido2:
            if (ocupado) return false;
            // Noises are placed by the stimulus's own position, not by its target.
            puntoInteres = e.pos, hayPuntoInteres = 1;
            return IniciaAccionPos(kAccionAcudir, e.pos);
        case kRuidoLejano2:
            // A shout heard from afar: even a busy shooter looks, unless the alarm is latched.
            if (latchAlerta) return false;
            puntoInteres = e.pos, hayPuntoInteres = 1;
            return IniciaAccionPos(kAccionMirarRuido, e.pos);
        case kRuidoLejano:
        case kRuidoLejano3:
            if (ocupado) return false;
            puntoInteres = e.pos, hayPuntoInteres = 1;
            return IniciaAccionPos(kAccionMirarRuido, e.pos);
        case kRuidoFuente: {
            if (ocupado) return false;
            PosMundo p = e.pos;
            Bicho* fuente = e.GetObjeto();
            // The heard position is replaced by the source's real one only if the source is not
            // inside something and he may move or it lies in his own "escenario". A soldier held
            // at his place otherwise keeps to where he heard it.
            if (fuente && !fuente->dentroDe) {
                const PosMundo enFuente{fuente->pos[0], fuente->pos[1], fuente->pos[2], fuente->poligono};
                if (PuedeMoverse() || EnEscenarioPropio(enFuente)) p = enFuente;
            }
            // With no source or no state it is -1, which matches neither lying state below.
            const int32_t logico = fuente && fuente->estadoLogico ? fuente->estadoLogico->actual : -1;
            puntoInteres = p, hayPuntoInteres = 1;
            // States 2 and 5 are the lying ones, the same pair AnimPrismaticos tests. A latched
            // soldier watches the place of a source lying down instead of walking up to it.
            if (latchAlerta && fuente && (logico == 2 || logico == 5)) {
                Objetivo lugar;
                lugar.SetBichoPos(fuente, p);
                PreparaAccion();
                IniciaVigilarLugar(lugar);
                return true;
            }
            return IniciaAccionPos(kAccionAcudirFuente, p);
        }
        case kGolpePared:
            if (ocupado) return false;
            puntoInteres = e.ruido.pos, hayPuntoInteres = 1;
            PreparaAccion();
            IniciaGolpePared(e.ruido);
            return true;
        case kPropiaPos:
            // The brief alert does not restart itself: while its own action runs, the same
            // stimulus is refused.
            if (ocupado || forzarAlerta || latchAlerta || (modo == MSA_ACCION && accion == kAccionAlerta)) return false;
            puntoInteres = PosMundo{bicho->pos[0], bicho->pos[1], bicho->pos[2], bicho->poligono};
            hayPuntoInteres = 1;
            IniciaAlertaBreve(puntoInteres);
            return true;
        case kAvisoNino:
            if (ocupado) return false;
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            PreparaAccion();
            IniciaInformeNino(e.GetObjeto(), e.objetivo);
            return true;
        case kSenuelo:
            // Once the decoy is spent for him, further ones are refused and he keeps to what he
            // was doing.
            if (ocupado || senueloAgotado) return false;
            puntoInteres = e.ruido.pos, hayPuntoInteres = 1;
            PreparaAccion();
            IniciaPatada(e.ruido);
            return true;
        case kCharla2: {
            if (ocupado || !otro || (otro->flagsEstado & kEstadoOcupadoCharla)) return false;
            // The distance matters only to one who may not move. It is squared, so 200 units give
            // 40000 and he chats, while exactly 300 give 90000 and he does not.
            if (!PuedeMoverse() && !(Distancia2BichoPos(bicho, PosMundo{otro->pos[0], otro->pos[1], otro->pos[2],
                                                                        otro->poligono}) < kCerca2Charla))
                return false;
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            PreparaAccion();
            IniciaCharla2(e.objetivo);
            return true;
        }
        case kCharla:
            // PuedeMoverse comes first on purpose of its side effect being kept: the senses get
            // the fresh answer even when he is busy or has no partner. Here nearness does not make
            // up for being held.
            if (!PuedeMoverse() || ocupado || !otro) return false;
            puntoInteres = e.objetivo.GetPosicion(), hayPuntoInteres = 1;
            PreparaAccion();
            IniciaCharla(e.objetivo);
            return true;
        default: return false;
    }
}

// The reaction narrowed to enemies and the grenade at one, for callers that must not be drawn off
// by noises, bodies or chats. A kind refused here keeps its marks, since DecideReaccion is never
// reached, and a later full call can still take it.
bool ComporAlemanScript::ReaccionaEstimuloFiltrado(bool contarAlarma) {
    if (!bicho || bicho->IsEnEscala() || !sentidos) return false;
    // The same test as in DecideReaccion, needed here too because the head is read before that
    // method is called.
    if (!(sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) || sentidos->pendientes.IsVacia())
        return false;
    Estimulo e;
    sentidos->pendientes.GetActual(e);
    switch (e.tipo) {
        case 3:
        case 4:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
        case 17:
        case 19:
        case 20:
        // Passing the filter is not yet a reaction: the full decision follows and may still
        // refuse, for instance when the enemy is out of action.
        case 23: return ReaccionaEstimulo(contarAlarma);
        default: return false;
    }
}
