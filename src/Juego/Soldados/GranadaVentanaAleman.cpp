// The enemy soldier's grenade through a window: he walks toward a point, throws through a window
// that an enemy uses or a closed one at the point once within range, watches the window, and walks
// on to the next window a character stands at while grenades remain. The explosion is queued at the
// window's counterpart, inside the building.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/PasoMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>

namespace granada_ventana_aleman {

// Runs action 9 as phases 37 to 41. From the walk (37) a window in use within range leads to the
// throw (38), then to a watch (39) while grenades remain, and from there to another throw or to
// the choice of the next goal (41), which goes straight back to walking. Lost targets and finished
// walks end in the alert (40). Windows come in linked pairs, and much of the code steps from one
// to its counterpart.
constexpr int32_t kAccionGranadaVentana = 9;
enum : int32_t {
    FASE_ANDAR = 37,
    FASE_LANZAR = 38,
    FASE_VIGILAR = 39,
    FASE_ALERTA = 40,
    FASE_OTRA_VENTANA = 41,
};
constexpr int32_t kGranadaVentana = 5;
constexpr int32_t kEnemigoEnVentana = 6;
// Twice the value passed for a throw in the open.
constexpr float kValorGranada = 200.0f;
constexpr int32_t kTicksVigilar = 40;
constexpr int32_t kTicksAlerta = 100;
// Squared limit of 2 units, so in effect the window must stand at the point itself.
constexpr float kCercaVentana2 = 4.0f;
// A usable window for a fallen comrade: within 200 units.
constexpr float kCercaVentanaUtil2 = 200.0f * 200.0f;
constexpr uint32_t kMirarPos = 73;
// A character stands at the window (its behaviour keeps the mark).
constexpr uint32_t kVentanaInteresante = 0x10;

PosMundo PosDe(const Bicho& b) { return PosMundo{b.pos[0], b.pos[1], b.pos[2], b.poligono}; }

// Accepts null and returns null, so a missing floor and a missing sector are handled alike.
const Sector* SectorDe(const PoligonoSuelo* p) { return p ? p->GetSector() : nullptr; }

// Calls f on every window standing in the sector.
template <class F> void ParaVentanas(const Sector* sector, F f) {
    // With no sector nothing is visited, so the callbacks can use their sector without a check of
    // their own.
    if (!g_Mundo || !sector) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* v = it.Get();
        // The callback returns true to end the search and false to go on. Windows without a floor
        // never match, because the sector is known not to be null here.
        if (v && v->tipo == TPB_VENTANA && SectorDe(v->poligono) == sector && f(v)) return;
    }
}

} // namespace granada_ventana_aleman

// Returns the linked window whichever side is passed in: from a window outside it gives the one in
// the room, despite the name. A null pointer, another type of object or missing window data gives
// null.
Bicho* ComporAlemanScript::GetVentanaExterior(const Bicho* ventana) {
    if (!ventana || ventana->tipo != TPB_VENTANA) return nullptr;
    auto* d = dynamic_cast<const DatosVentana*>(ventana->datosTipo);
    return d ? d->gemela : nullptr;
}

// Takes the first match in list order, not the nearest, which matters little within 2 units.
Bicho* ComporAlemanScript::BuscaVentanaCerrada(const PosMundo& pos) {
    using namespace granada_ventana_aleman;
    Bicho* hallada = nullptr;
    ParaVentanas(SectorDe(pos.poligono), [&](Bicho* v) {
        auto* d = dynamic_cast<const DatosVentana*>(v->datosTipo);
        const float dx = v->pos[0] - pos.x, dy = v->pos[1] - pos.y, dz = v->pos[2] - pos.z;
        // Returning false skips this window and continues. An offset of 1, 1, 1 gives 3 and
        // passes; 2, 0, 0 gives 4 and does not.
        if (!d || d->AlgunaMarca() || !(dx * dx + dy * dy + dz * dz < kCercaVentana2)) return false;
        hallada = v;
        return true;
    });
    return hallada;
}

// The state is read from the counterpart, while distance and trajectory are measured to the window
// in the caller's own sector, which is also the one returned.
Bicho* ComporAlemanScript::BuscaVentanaUtil(const PosMundo& pos) {
    using namespace granada_ventana_aleman;
    Sector* sector = pos.poligono ? pos.poligono->GetSector() : nullptr;
    Bicho* hallada = nullptr;
    const float desde[3] = {pos.x, pos.y, pos.z};
    ParaVentanas(sector, [&](Bicho* v) {
        const Bicho* exterior = GetVentanaExterior(v);
        auto* d = exterior ? dynamic_cast<const DatosVentana*>(exterior->datosTipo) : nullptr;
        const float dx = v->pos[0] - pos.x, dy = v->pos[1] - pos.y, dz = v->pos[2] - pos.z;
        // The trajectory test stands last, so it runs only for windows that pass the cheaper
        // checks.
        if (!d || !(d->flags & DatosVentana::TIENE_SUELO) || d->abierta ||
            !(dx * dx + dy * dy + dz * dz < kCercaVentanaUtil2) || !sector->TestTrayectoria(desde, v->pos))
            return false;
        hallada = v;
        return true;
    });
    return hallada;
}

// Here the window's own data must say it is open, whereas BuscaVentanaUtil asks the counterpart
// and wants it closed.
Bicho* ComporAlemanScript::BuscaVentanaAbierta(const PosMundo& pos) {
    using namespace granada_ventana_aleman;
    const Sector* sector = SectorDe(pos.poligono);
    Bicho* hallada = nullptr;
    const float desde[3] = {pos.x, pos.y, pos.z};
    ParaVentanas(sector, [&](Bicho* v) {
        auto* d = dynamic_cast<const DatosVentana*>(v->datosTipo);
        const float dx = v->pos[0] - pos.x, dy = v->pos[1] - pos.y, dz = v->pos[2] - pos.z;
        if (!d || !d->abierta || !(dx * dx + dy * dy + dz * dz < kCercaVentanaUtil2) ||
            !sector->TestSegmentoAltura(desde, v->pos, pos.poligono))
            return false;
        hallada = v;
        return true;
    });
    return hallada;
}

// Steps through the pair twice: from the given window to its counterpart, over the windows of that
// sector, and back to their counterparts. The result is thus on the far side of the room's
// windows, and distances run from the soldier to it.
Bicho* ComporAlemanScript::BuscaVentanaCercana(const Bicho* ventana) const {
    using namespace granada_ventana_aleman;
    const Bicho* exterior = GetVentanaExterior(ventana);
    if (!exterior || !bicho) return nullptr;
    Bicho* mejor = nullptr;
    float mejorD2 = 0;
    ParaVentanas(SectorDe(exterior->poligono), [&](Bicho* v) {
        Bicho* c = GetVentanaExterior(v);
        // Only the mark decides; the window passed in is not excluded from the search.
        if (!c || !(c->flagsControl2 & kVentanaInteresante)) return false;
        const float d2 = Distancia2Bichos(bicho, c);
        // The first candidate is taken without a comparison, so the starting 0 in mejorD2 has no
        // effect. On equal distances the earlier one stays.
        if (!mejor || d2 < mejorD2) mejor = c, mejorD2 = d2;
        // Always false, because the nearest is known only after the whole list has been visited.
        return false;
    });
    return mejor;
}

// Called at release. It tells the counterparts of the room's windows that they are no longer of
// interest, provided a segment from the thrown-at window's counterpart reaches them.
void ComporAlemanScript::AvisaVentanas2(Bicho* ventana) {
    using namespace granada_ventana_aleman;
    const Bicho* exterior = GetVentanaExterior(ventana);
    // Also guards the last line, since a null window has no counterpart.
    if (!exterior) return;
    const Sector* sector = SectorDe(exterior->poligono);
    ParaVentanas(sector, [&](Bicho* v) {
        Bicho* c = GetVentanaExterior(v);
        if (c && sector->TestSegmentoAltura(exterior->pos, v->pos, exterior->poligono))
            c->NotifyEvento(ComporVentana::EV_NO_INTERESANTE, 0);
        return false;
    });
    // Sent directly, so the window itself gets the event whatever the segment tests say.
    ventana->NotifyEvento(ComporVentana::EV_NO_INTERESANTE, 0);
}

// The opposite notice, starting from a window in the room itself: its sector is searched directly,
// and the counterparts of the windows it can reach become interesting.
void ComporAlemanScript::AvisaVentanas(Bicho* ventana) {
    using namespace granada_ventana_aleman;
    if (!ventana || ventana->tipo != TPB_VENTANA) return;
    const Sector* sector = SectorDe(ventana->poligono);
    ParaVentanas(sector, [&](Bicho* v) {
        Bicho* c = GetVentanaExterior(v);
        if (c && sector->TestSegmentoAltura(ventana->pos, v->pos, ventana->poligono))
            c->NotifyEvento(ComporVentana::EV_INTERESANTE, 0);
        return false;
    });
    // The window's own counterpart is told apart from the loop, with no segment test.
    if (Bicho* c = GetVentanaExterior(ventana)) c->NotifyEvento(ComporVentana::EV_INTERESANTE, 0);
}

// Gives a point one unit ahead of the character at the same height, with the floor found there.
// Without a sector or a floor ahead it falls back to his own position, and null gives an empty
// one.
PosMundo ComporAlemanScript::PosDelante(const Bicho* b) {
    if (!b) return PosMundo{};
    const PosMundo propia = granada_ventana_aleman::PosDe(*b);
    Sector* sector = b->poligono ? b->poligono->GetSector() : nullptr;
    if (!sector) return propia;
    // The angle is held in binary units and must become radians for cos and sin. An angle of 0
    // gives an offset of 1 in x and 0 in y.
    const double a = double(b->angulo) / kBinarioPorRadian;
    const float hasta[3] = {b->pos[0] + float(std::cos(a)), b->pos[1] + float(std::sin(a)), b->pos[2]};
    PoligonoSuelo* pol = sector->FindPoligonoDesdePunto(b->pos, hasta, b->poligono);
    return pol ? PosMundo{hasta[0], hasta[1], hasta[2], pol} : propia;
}

// Starts with a walk. The target is cleared so that one from an earlier action cannot be taken for
// the new one.
void ComporAlemanScript::IniciaGranadaVentanaPos(const PosMundo& pos) {
    using namespace granada_ventana_aleman;
    const PosMundo p = pos;
    posGranadaVentana = p;
    objetivoGranadaVentana.Clear();
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionGranadaVentana;
        PosponCambio(1);
        return;
    }
    // The action is entered before its first phase is set, as in the other grenade actions.
    EntraAccion(kAccionGranadaVentana, 0);
    SetFaseGranadaVentana(FASE_ANDAR);
}

// Starts with the throw itself and no range test; the target is expected to be the window, not the
// character behind it.
void ComporAlemanScript::IniciaGranadaVentana(const Objetivo& objetivo) {
    using namespace granada_ventana_aleman;
    const Objetivo o(objetivo);
    objetivoGranadaVentana = o;
    posGranadaVentana = PosMundo{};
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionGranadaVentana;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionGranadaVentana, 0);
    SetFaseGranadaVentana(FASE_LANZAR);
}

// Closes by the phase still in fase, so SetFaseGranadaVentana calls it before SetFase.
void ComporAlemanScript::CierraFaseGranadaVentana() {
    using namespace granada_ventana_aleman;
    switch (fase) {
        case FASE_ANDAR:
        case FASE_OTRA_VENTANA:
            if (vigilador) vigilador->ResetVista();
            if (gestorMovimiento) gestorMovimiento->Stop();
            break;
        case FASE_LANZAR:
            ParaAnimAccionSiHay();
            if (vigilador) vigilador->ResetVista();
            break;
        case FASE_VIGILAR:
        case FASE_ALERTA:
            if (vigilador) vigilador->ResetVista();
            break;
        default: break;
    }
}

void ComporAlemanScript::SetFaseGranadaVentana(int32_t nuevaFase) {
    using namespace granada_ventana_aleman;
    CierraFaseGranadaVentana();
    SetFase(nuevaFase);
    switch (nuevaFase) {
        case FASE_ANDAR:
            // The walk shares CorreHaciaLanzamiento with the grenades in the open; a refusal turns
            // into the alert.
            if (!CorreHaciaLanzamiento(posGranadaVentana)) SetFaseGranadaVentana(FASE_ALERTA);
            break;
        case FASE_LANZAR: {
            Bicho* ventana = objetivoGranadaVentana.GetBicho();
            if (!ventana) {
                SetFaseGranadaVentana(FASE_ALERTA);
                break;
            }
            // Not the action's animation: leaving the phase lets the throw finish.
            EmpiezaLanzamiento(PosDe(*ventana), ticksGranadaVentana, false);
            break;
        }
        case FASE_VIGILAR:
            // Closing the throw has just reset the view, so the look at the window is set again
            // here.
            if (Bicho* ventana = objetivoGranadaVentana.GetBicho(); ventana && vigilador)
                vigilador->MirarPos(PosDe(*ventana), kMirarPos);
            // The throw's countdown has run out by now and the same field is reused for the watch.
            ticksGranadaVentana = kTicksVigilar;
            break;
        case FASE_ALERTA:
            if (vigilador) vigilador->Alertar();
            ticksGranadaVentana = kTicksAlerta;
            break;
        case FASE_OTRA_VENTANA: {
            Bicho* ventana = objetivoGranadaVentana.GetBicho();
            if (!ventana) {
                SetFaseGranadaVentana(FASE_ALERTA);
                break;
            }
            Bicho* exterior = GetVentanaExterior(ventana);
            // The fallback goal is the counterpart of the window just dealt with, used when no
            // marked window is found below.
            posGranadaVentana = exterior ? PosDe(*exterior) : PosMundo{};
            if (Bicho* otra = BuscaVentanaCercana(ventana)) {
                posGranadaVentana = PosDe(*otra);
                // The next throw has to find its own target during the walk, so the old one is
                // dropped.
                objetivoGranadaVentana.Clear();
            }
            if (vigilador) vigilador->Barrer();
            // Phase 41 is left within the same call: only the new goal in posGranadaVentana
            // carries over into the walk.
            SetFaseGranadaVentana(FASE_ANDAR);
            break;
        }
        default: break;
    }
}

void ComporAlemanScript::SalGranadaVentana() { CierraFaseGranadaVentana(); }

void ComporAlemanScript::ActualizaGranadaVentana() {
    using namespace granada_ventana_aleman;
    Estimulo e;
    // The comma expression fills e and yields true. The list is checked first, so e is read only
    // after it has been filled.
    const bool hay = sentidos && !sentidos->pendientes.IsVacia() && (sentidos->pendientes.GetActual(e), true);
    // With no stimulus the type is -1, which matches neither 5 nor 6.
    const int32_t tipo = hay ? e.tipo : -1;
    Bicho* otro = hay ? e.objetivo.GetBicho() : nullptr;
    auto cuenta = [&] {
        if (ticksGranadaVentana > 0) ticksGranadaVentana--;
        return ticksGranadaVentana == 0;
    };
    auto estadoMov = [&] { return gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO; };
    switch (fase) {
        case FASE_ANDAR: {
            // A type 5 stimulus gives the window directly. Type 6 gives a character, and the
            // target becomes the counterpart of the window he stands at.
            Bicho* candidata = nullptr;
            if (tipo == kGranadaVentana)
                candidata = otro;
            else if (tipo == kEnemigoEnVentana && otro)
                candidata = GetVentanaExterior(otro->ventana);
            // A candidate out of range still holds back any reaction, so he keeps walking until he
            // is close enough.
            if (!candidata && ReaccionaEstimulo(false)) return;
            const int32_t mov = estadoMov();
            if (mov == GestorMovimiento::EN_CURSO) {
                const float alcance2 = distLanzamientoVentana * distLanzamientoVentana;
                if (candidata) {
                    // The distance is measured to the window to throw at, and compared as squares:
                    // a launch distance of 400 gives 160000.
                    if (Distancia2Bichos(bicho, candidata) < alcance2) {
                        objetivoGranadaVentana.SetBicho(candidata);
                        SetFaseGranadaVentana(FASE_LANZAR);
                    }
                } else if (bicho) {
                    const float dx = posGranadaVentana.x - bicho->pos[0], dy = posGranadaVentana.y - bicho->pos[1],
                                dz = posGranadaVentana.z - bicho->pos[2];
                    // Until he is within launch distance of the goal the sight test and the window
                    // search are skipped.
                    if (!(dx * dx + dy * dy + dz * dz < alcance2)) return;
                    float ojos[3];
                    PoligonoSuelo* pol = nullptr;
                    GetPosOjosBichoConPoligono(ojos, &pol, bicho, 0);
                    const float punto[3] = {posGranadaVentana.x, posGranadaVentana.y, posGranadaVentana.z};
                    if (!TestLineaVision(ojos, pol, punto, bicho, nullptr)) return;
                    // A closed, unmarked window at the goal does not start the throw from here; it
                    // becomes the target from which phase 41 works out where to go next.
                    if (Bicho* cerrada = BuscaVentanaCerrada(posGranadaVentana)) {
                        objetivoGranadaVentana.SetBicho(cerrada);
                        SetFaseGranadaVentana(FASE_OTRA_VENTANA);
                    }
                }
            } else if (mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO) {
                SetFaseGranadaVentana(FASE_ALERTA);
            }
            break;
        }
        case FASE_LANZAR: {
            Bicho* ventana = objetivoGranadaVentana.GetBicho();
            if (tipo == kGranadaVentana || tipo == kEnemigoEnVentana) {
                // A stimulus about another window does not divert a throw in progress; one about
                // the same window only refreshes the stored target.
                if (ventana && otro == ventana) objetivoGranadaVentana.Copy(e.objetivo);
            } else if (ReaccionaEstimulo(false)) {
                return;
            }
            // Read again because the copy above may have changed the stored target.
            ventana = objetivoGranadaVentana.GetBicho();
            if (!ventana) {
                SetFaseGranadaVentana(FASE_ALERTA);
                return;
            }
            if (!cuenta()) return;
            AvisaVentanas2(ventana);
            // The explosion goes to the far side of the window. A window without a counterpart
            // gets none.
            if (Bicho* exterior = GetVentanaExterior(ventana)) EncolaGranada(PosDe(*exterior), kValorGranada);
            // The grenade is spent even when no explosion could be queued.
            numGranadas--;
            if (numGranadas <= 0)
                AbandonaAccion();
            else
                SetFaseGranadaVentana(FASE_VIGILAR);
            break;
        }
        case FASE_VIGILAR: {
            bool otraVez = false;
            if (tipo == kGranadaVentana && otro) {
                // The target changes at once, even if the watch has ticks left, and stays changed
                // if the stimulus is gone by the end.
                objetivoGranadaVentana.Copy(e.objetivo);
                otraVez = true;
            } else if (tipo == kEnemigoEnVentana && otro) {
                Bicho* exterior = GetVentanaExterior(objetivoGranadaVentana.GetBicho());
                // An enemy character counts only if the window he stands at is the counterpart of
                // the one being watched.
                otraVez = exterior && otro->ventana == exterior;
            }
            if (!otraVez && ReaccionaEstimulo(false)) return;
            // The flag holds for this tick alone: without a fitting stimulus when the 40 ticks run
            // out, he moves on to choose another goal.
            if (cuenta()) SetFaseGranadaVentana(otraVez ? FASE_LANZAR : FASE_OTRA_VENTANA);
            break;
        }
        case FASE_ALERTA:
            if (ReaccionaEstimulo(false)) return;
            // The action ends after 100 quiet ticks; a reaction can end the wait earlier.
            if (cuenta()) AbandonaAccion();
            break;
        case FASE_OTRA_VENTANA: {
            if (ReaccionaEstimulo(false)) return;
            const int32_t mov = estadoMov();
            if (mov == GestorMovimiento::HECHO)
                SetFaseGranadaVentana(FASE_ALERTA);
            else if (mov == GestorMovimiento::FALLIDO)
                AbandonaAccion();
            break;
        }
        default: break;
    }
}
