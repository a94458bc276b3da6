// The movement steps, their catalogue and the order tables.
#include "Juego/UtilesCompor/PasosMovimiento.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include <cmath>
#include <iterator>

namespace pasosmov {

using G = GestorMovimiento;

constexpr int32_t kAnimSaltarPorTrampilla = 704;
constexpr int32_t kEventoPasoAtravesado = 75;
// PegateACulo steers for a point this far behind the target along its heading: a target at (100,
// 50) with heading 0 gives (75, 50).
constexpr float kDistanciaTrasBicho = 25.0f;
// The counter is set to this value when a point is computed and uses up one call per unit, so
// PegateACulo looks at the target again on every seventh call.
constexpr int32_t kTicksReplanifica = 6;
constexpr int32_t kFstBuceando = 6;

Motor* MotorDe(const G& g) { return g.bicho ? g.bicho->motor : nullptr; }
// An owner without a motor reads as inactive, which sends the motor waits to their default case
// instead of leaving them waiting for ever.
int32_t EstadoMotor(const G& g) {
    Motor* m = MotorDe(g);
    return m ? m->GetEstado() : Motor::ESTADO_INACTIVO;
}
// The motor's state number, or 0 without an owner; 0 is in neither list of SalDeFSTChungo, so that
// step fails then.
int32_t Fisico(const G& g) { return g.bicho ? int32_t(g.bicho->tipoMotor) : 0; }
Bicho* ObjetivoPaso(const G& g) { return G::ObjetivoDe(g); }
// Takes true as success. Calls that return 0 on success, such as PideCamino and the approach
// request, are compared with 0 before they come here.
int Acepta(bool ok) { return ok ? PASO_SIGUIENTE : PASO_FALLA; }

// The heading limited to 35 degrees either side of the window's back when the owner is at one.
uint32_t LimitaVentana(const G& g, uint32_t rumbo) {
    return g.bicho && g.bicho->ventana ? G::LimitaAEspaldas(rumbo, g.bicho->ventana->angulo) : rumbo;
}

// Headings are unsigned 32-bit fractions of a turn, 4294967296 being the full circle, so sums and
// differences wrap by themselves. Without a motor nothing is turned.
void GiraMotor(G& g, uint32_t rumbo, int32_t modo) {
    if (Motor* m = MotorDe(g)) {
        ArgsMotor a;
        a.v[0] = intptr_t(rumbo);
        a.v[1] = modo;
        m->Girar(a);
    }
}

// Inside a compartment the turn is the carried one, measured from the place's own heading.
void GiraMotorLlevado(G& g, uint32_t rumbo, int32_t modo) {
    if (Motor* m = MotorDe(g)) {
        ArgsMotor a;
        a.v[0] = intptr_t(rumbo);
        a.v[1] = modo;
        m->GirarLlevado(a);
    }
}

} // namespace pasosmov

using namespace pasosmov;

// Forgets the passages still to be crossed; with the list empty PasaSiguienteTr no longer goes
// back for another one.
void PasosMovimiento::VaciaPasos(G& g) { g.pasosRuta.clear(); }

// Brings the logical state back into line with the motor's after a movement ends or is cut short.
// Motor state 1 demands the normal state; 11 admits both crouched and lying, so a lying owner is
// not turned into a crouched one. Other motor states leave the logical one alone.
void PasosMovimiento::Restaura(G& g) {
    if (!g.bicho || !g.bicho->estadoLogico) return;
    EstadoLogico& e = *g.bicho->estadoLogico;
    const int32_t f = Fisico(g);
    if (f == 1 && e.actual != EL_NORMAL)
        e.SetEstado(EL_NORMAL, nullptr);
    else if (f == 11 && e.actual != EL_AGACHADO && e.actual != EL_TUMBADO)
        e.SetEstado(EL_AGACHADO, nullptr);
}

// Commits the pending logical state. The old window has to be released before AplicaPendiente,
// while the current state still tells that there is one; the new window can be taken only
// afterwards, from the object of the state just applied. Going from one window to another
// therefore runs both branches.
void PasosMovimiento::AplicaPostura(G& g) {
    if (!g.bicho || !g.bicho->estadoLogico) return;
    EstadoLogico& e = *g.bicho->estadoLogico;
    if (e.actual == EL_VIGILANDO_VENTANA) g.bicho->ClearVentana();
    e.AplicaPendiente();
    if (e.actual == EL_VIGILANDO_VENTANA) g.bicho->SetVentana(e.objetoActual, 1);
}

int PasosMovimiento::PideCaminoDestino(G& g) {
    const float p[3] = {g.destino.x, g.destino.y, g.destino.z};
    return PideCaminoA(g, g.destino.poligono, p);
}

// Asks the path tool for a way to the point with the order's own speed, movement type and route
// options. It only starts the walk; one of the path waits must follow to see it through.
int PasosMovimiento::PideCaminoA(G& g, PoligonoSuelo* poligono, const float p[3]) {
    if (!g.pathTool || !poligono) return PASO_FALLA;
    return Acepta(g.pathTool->PideCamino(poligono, p, g.velocidad, g.tipoMovimiento, g.corriendo,
                                         uint32_t(g.flagsMovimiento), float(g.opcionesRuta), g.opcionCamino) == 0);
}

// The steps, in catalogue order.
struct PasosMovimientoImpl {
    // Ends every table and stands in for step numbers out of range, so an order that gets here
    // fails instead of reading on.
    static int Nula(G&) { return PASO_FALLA; }
    // With -1 there is no animation to play: the flag stays as it was, and EsperaSec waits only
    // when that flag is set. The step passes either way.
    static int LanzaSec(G& g) {
        if (g.animSecuencia != -1 && g.bicho) {
            g.bicho->SetAnimacion(g.animSecuencia, -1.0f, 1.0f);
            g.estado |= G::kAnimacionPropia;
        }
        return PASO_SIGUIENTE;
    }
    static int LanzaSecLibre(G& g) { return LanzaSec(g); }
    static int QuitaSecLibre(G& g) {
        g.ResetAnimacionPropia();
        return PASO_SIGUIENTE;
    }
    // The sequence is cleared first so that one left from before is not played at this passage.
    // Only a target of type 2, and an owner that has the jump animation, set it again; any other
    // passage is crossed without an animation.
    static int LanzaSecTr(G& g) {
        Bicho* t = ObjetivoPaso(g);
        g.animSecuencia = -1;
        if (t && t->tipo == 2 && g.bicho && g.bicho->HasAnimacion(kAnimSaltarPorTrampilla))
            g.animSecuencia = kAnimSaltarPorTrampilla;
        return LanzaSec(g);
    }
    // Only an owner of the allied side is announced to the passage; the event carries the owner's
    // pointer as its argument.
    static int NotificaTr(G& g) {
        Bicho* t = ObjetivoPaso(g);
        if (t && g.bicho && g.bicho->bando == BANDO_ALIADO)
            t->NotifyEvento(kEventoPasoAtravesado, reinterpret_cast<intptr_t>(g.bicho));
        return PASO_SIGUIENTE;
    }
    // Takes the next passage off the route and starts the approach to it. The entry is removed
    // before it is tested, so a null one is used up and fails the order. The passage becomes the
    // order's target, which the later steps of the round work on.
    static int PasaPrimerTr(G& g) {
        if (g.pasosRuta.empty()) return PASO_FALLA;
        Bicho* t = g.pasosRuta.front();
        g.pasosRuta.erase(g.pasosRuta.begin());
        if (!t) return PASO_FALLA;
        RefSegura::Set(&g.objetivo, t);
        return Acepta(g.aproximador.Pide(t, g.modoAproximacion, g.velocidad, g.tipoMovimiento, g.corriendo,
                                         g.opcionesRuta, g.opcionCamino, g.flagsMovimiento, 0) == 0);
    }
    // Closes the loop over the route: while passages remain, it moves the step index back so that
    // PasaPrimerTr runs again; with none left the order simply goes on.
    static int PasaSiguienteTr(G& g) {
        if (g.pasosRuta.empty()) return PASO_SIGUIENTE;
        int32_t n = 0;
        const uint8_t* t = PasosMovimiento::GetTabla(g.tipoOrden, &n);
        for (int32_t i = 0; t && i < n; i++)
            if (t[i] == P_PASA_PRIMER_TR) {
                // One before the wanted step, because PASO_SIGUIENTE then advances by one: in kT7
                // PPT is entry 9, so 8 is stored. The index shares the word with the state flags,
                // hence the mask, and a table must not begin with PPT, since -1 would overwrite
                // those flags.
                g.estado = (g.estado & ~G::kMascaraPaso) | uint32_t(i - 1);
                break;
            }
        return PASO_SIGUIENTE;
    }
    // To the passage's far side: a window's or a door's record names it; another passage is its
    // own place.
    static int AtraviesaTr(G& g) {
        // A missing motor does not fail here; EsperaAtraviesaTr finds the motor inactive and fails
        // the order there, dropping the passage in use and the rest of the route.
        Bicho* t = ObjetivoPaso(g);
        if (!t || !g.bicho || !g.bicho->motor) return PASO_SIGUIENTE;
        Bicho::PosPaso r;
        if ((t->tipo == TPB_VENTANA || t->tipo == TPB_PUERTA) && Bicho::GetDatosPaso(t, r))
            g.bicho->motor->SetDestino(r.punto.poligono, r.punto.pos, r.angulo, 1, 0);
        else
            g.bicho->motor->SetDestino(t->poligono, t->pos, 0, 1, 0);
        g.bicho->SetReferencia1(t);
        return PASO_SIGUIENTE;
    }
    // Marks the passage as in use before the owner reaches it. NoUsareTr takes the mark off after
    // the crossing; the passage waits, when they fail, and the stop and abort handlers do the
    // same, so that a broken crossing does not keep it.
    static int UsareTr(G& g) {
        if (g.bicho) g.bicho->SetObjetoEnUso(ObjetivoPaso(g), 1);
        return PASO_SIGUIENTE;
    }
    static int NoUsareTr(G& g) {
        g.OlvidaObjetoEnUso();
        return PASO_SIGUIENTE;
    }
    // Only starts the lowering. The tables put EDI before it, to let a shot finish, and again
    // after it, to wait until the weapon is down.
    static int EnfundaArma(G& g) {
        if (g.disparador) g.disparador->BajarSiApuntando();
        return PASO_SIGUIENTE;
    }
    // Only asks for the change; the logical state is committed by EsperaPostura once the motor has
    // finished, so the two go together in the tables.
    static int CambiaPostura(G& g) { return Acepta(g.PideEstadoLogico(g.estadoLogico, nullptr)); }
    static int CambiaPosturaPos(G& g) {
        if (!g.posicion) return PASO_FALLA;
        return Acepta(g.PideEstadoLogico(g.posicion->GetEstadoLogico(), g.posicion->GetAsociado()));
    }
    static int CambiaPosturaTr(G& g) { return Acepta(g.PideEstadoLogico(g.estadoLogico, g.objetoEstado)); }
    // Sets the logical state and the motor's posture at once, with no transition and nothing
    // pending, which is why its tables have no posture wait after it.
    static int CambiaPosASaco(G& g) {
        if (g.bicho && g.bicho->estadoLogico) {
            g.bicho->estadoLogico->SetEstado(g.estadoLogico, g.objetoEstado);
            if (Motor* m = MotorDe(g)) m->PonPostura(EstadoLogico::GetPostura(g.estadoLogico), g.objetoEstado);
        }
        return PASO_SIGUIENTE;
    }
    // A window is left by way of the kneeling state; the wait that follows applies it through
    // AplicaPostura, which is where the window itself is released.
    static int SalDeVentana(G& g) { return Acepta(g.PideEstadoLogico(EL_ARRODILLADO, nullptr)); }
    // Sorts the motor states by what the order must do before it can move. For the first list the
    // flag is taken off again and EsperaFSTChungo passes at once; for the second it stays on and
    // that wait holds until the motor ends. Any other state fails the order.
    static int SalDeFSTChungo(G& g) {
        g.estado |= G::kSaliendoFST;
        switch (Fisico(g)) {
            case 1:
            case 5:
            case 6:
            case 11:
            case 12:
            case 16:
            case 17:
            case 18:
            case 19:
            case 24:
            case 25:
            case 26:
            case 27:
            case 28:
            case 29:
            case 38: g.estado &= ~G::kSaliendoFST; return PASO_SIGUIENTE;
            case 2:
            case 8:
            case 9:
            case 10:
            case 13:
            case 14:
            case 15:
            case 21:
            case 23:
            case 34:
            case 41:
            case 42: return PASO_SIGUIENTE;
            default: return PASO_FALLA;
        }
    }
    static int VeADescPos(G& g) { return PasosMovimiento::PideCaminoDestino(g); }
    // Moves the destination to a place where the owner fits and then asks for the path to it.
    static int VeAAndar(G& g) {
        if (!g.bicho || !g.destino.poligono) return PASO_FALLA;
        const float p[3] = {g.destino.x, g.destino.y, g.destino.z};
        PoligonoSuelo* pol = nullptr;
        float out[3] = {};
        if (!PoligonoSuelo::AjustaPosicionBicho(p, g.destino.poligono, g.bicho, &pol, out, g.tipoMovimiento,
                                                uint32_t(g.flagsMovimiento)) ||
            !pol)
            return PASO_FALLA;
        // Kept in the order and not just used for this request, because EsperaCamino and the later
        // VDP step ask again for the path to destino.
        g.destino = PosMundo{out[0], out[1], out[2], pol};
        return PasosMovimiento::PideCaminoDestino(g);
    }
    // To the shore point where the owner gets into the water toward the destination, keeping the
    // heading that faces the water for the turn before the dive.
    static int VeANadar(G& g) {
        // The destination itself is not replaced by the shore point: after the dive, the VDP step
        // of kT5 still has to swim to it. Only the order's heading is overwritten, for the GIR
        // step.
        if (!g.bicho || !g.destino.poligono) return PASO_FALLA;
        const float p[3] = {g.destino.x, g.destino.y, g.destino.z};
        PoligonoSuelo* pol = nullptr;
        float entrada[3] = {};
        uint32_t a = 0;
        if (!PoligonoSuelo::EntradaAgua(g.bicho, p, g.destino.poligono, &pol, entrada, &a) || !pol) return PASO_FALLA;
        g.angulo = a;
        return PasosMovimiento::PideCaminoA(g, pol, entrada);
    }
    // The dive starts from the place and heading the owner has at this moment, so the turn toward
    // the water must have ended before it.
    static int Zambullete(G& g) {
        if (Motor* m = MotorDe(g)) {
            ArgsMotor a;
            a.v[0] = reinterpret_cast<intptr_t>(g.bicho->pos);
            a.v[1] = reinterpret_cast<intptr_t>(g.bicho->poligono);
            a.v[2] = intptr_t(g.bicho->angulo);
            m->DeCabezaSobreBicho(a);
        }
        return PASO_SIGUIENTE;
    }
    // The posture the order asks for picks the motor state in which the owner leaves the water: 11
    // for crouched, 1 for anything else.
    static int SalDelAgua(G& g) {
        if (Motor* m = MotorDe(g)) {
            if (g.estadoLogico == EL_AGACHADO)
                m->CambiaEstadoBicho11(ArgsMotor{});
            else
                m->CambiaEstadoBicho1(ArgsMotor{});
        }
        return PASO_SIGUIENTE;
    }
    static int Teleport(G& g) {
        if (!g.bicho) return PASO_FALLA;
        const float p[3] = {g.destino.x, g.destino.y, g.destino.z};
        // Without a polygon there is no scenario to read from it, and -1 is passed instead.
        const int32_t e = g.destino.poligono ? GetEscenarioPoligono(g.destino.poligono) : -1;
        return Acepta(g.bicho->Teleporta(p, g.angulo, e, g.destino.poligono, 1));
    }
    static int VeAPuntoManejo(G& g) {
        Bicho* t = ObjetivoPaso(g);
        if (!t) return PASO_FALLA;
        return Acepta(g.aproximador.Pide(t, g.modoAproximacion, g.velocidad, g.tipoMovimiento, g.corriendo,
                                         g.opcionesRuta, g.opcionCamino, g.flagsMovimiento, 0) == 0);
    }
    static int Gira(G& g) {
        GiraMotor(g, LimitaVentana(g, g.angulo), g.modoGiro);
        return PASO_SIGUIENTE;
    }
    static int GiraHaciaPos(G& g) {
        if (g.bicho) {
            const double a = std::atan2(double(g.destino.y - g.bicho->pos[1]), double(g.destino.x - g.bicho->pos[0]));
            // Turns radians from -pi to pi into the 32-bit heading. Straight toward negative y,
            // -pi/2 gives -1073741824, and adding a full turn makes 3221225472; for +pi/2 the
            // added turn is removed again by fmod, leaving 1073741824. Without the added turn,
            // negative angles would stay negative.
            const double v = std::fmod(a / (2.0 * 3.14159265358979323846) * 4294967296.0 + 4294967296.0, 4294967296.0);
            GiraMotor(g, LimitaVentana(g, uint32_t(int64_t(v))), g.modoGiro);
        }
        return PASO_SIGUIENTE;
    }
    // The heading is relative to the compartment, so the window limit of the other turns is not
    // applied.
    static int GiraEnHabitaculo(G& g) {
        GiraMotorLlevado(g, g.angulo, g.modoGiro);
        return PASO_SIGUIENTE;
    }
    // Keeps the owner close behind a moving target. It either asks to go on or fails and never
    // passes to the next step, so the order lasts until the target is lost, a path is refused or
    // something else ends it.
    static int PegateACulo(G& g) {
        Bicho* t = ObjetivoPaso(g);
        if (!t || !g.pathTool) return PASO_FALLA;
        if (g.contador > 0) {
            g.contador--;
            return PASO_SIGUE;
        }
        g.contador = kTicksReplanifica;
        // From the 32-bit heading to radians: 1073741824 is a quarter turn, so the point lies 25
        // units from the target toward negative y.
        const double h = double(t->angulo) * (2.0 * 3.14159265358979323846 / 4294967296.0);
        const PosMundo p{t->pos[0] - kDistanciaTrasBicho * float(std::cos(h)),
                         t->pos[1] - kDistanciaTrasBicho * float(std::sin(h)), t->pos[2], t->poligono};
        // An exact comparison is enough: a target that has not moved or turned gives the very same
        // numbers, and the path in progress is kept instead of being asked for again.
        if (p.x == g.destino.x && p.y == g.destino.y && p.z == g.destino.z && p.poligono == g.destino.poligono)
            return PASO_SIGUE;
        g.destino = p;
        if (t->motor) g.corriendo = t->motor->IsParadoEnSuelo(ArgsMotor{}) ? 1 : 0;
        const float l = g.GetDistanciaA(p, g.tipoMovimiento, uint32_t(g.flagsMovimiento));
        // The speed grows with the distance left, an eighth of it: 80 units behind gives 10, and
        // 16 gives 2, so the owner slows down as it closes in.
        g.velocidad = l * 0.125f;
        return PasosMovimiento::PideCaminoDestino(g) == PASO_SIGUIENTE ? PASO_SIGUE : PASO_FALLA;
    }
    static int SigueBicho(G& g) { return PegateACulo(g); }
    // Takes the place before the owner sets out; OcupaPosicion reports it as occupied only after
    // arrival. The tables free any earlier place first with LPO.
    static int ReservaPosicion(G& g) { return Acepta(g.bicho && g.bicho->EnterTransfer(g.posicion)); }
    static int OcupaPosicion(G& g) {
        if (g.bicho) g.bicho->NotifyTransfer();
        return PASO_SIGUIENTE;
    }
    // Holding no place is fine here, so that any order can begin with this step; LiberaPosicionCF
    // fails in that case, for the order whose whole purpose is leaving one.
    static int LiberaPosicion(G& g) {
        if (g.bicho && g.bicho->IsEnTransfer()) g.bicho->LeaveTransfer();
        return PASO_SIGUIENTE;
    }
    static int LiberaPosicionCF(G& g) {
        if (!g.bicho || !g.bicho->IsEnTransfer()) return PASO_FALLA;
        g.bicho->LeaveTransfer();
        return PASO_SIGUIENTE;
    }
    // Down to the scenario below the owner's water, or up to the one above it.
    static int Sumerge(G& g) {
        // An owner already diving cannot dive again. The lower scenario is looked up from the
        // polygon when there is one, as it is more exact than the owner's scenario, and a negative
        // answer means there is none.
        if (!g.bicho || Fisico(g) == kFstBuceando || !g_Mundo) return PASO_FALLA;
        const int32_t e = g.bicho->poligono ? g_Mundo->GetDestinoBuceo(g.bicho->poligono)
                                            : g_Mundo->GetDestinoBuceo(g.bicho->escenario);
        Escenario* esc = e >= 0 ? g_Mundo->GetEscenario(e) : nullptr;
        Motor* m = MotorDe(g);
        if (!esc || !m) return PASO_FALLA;
        float p[3] = {g.bicho->pos[0], g.bicho->pos[1], g.bicho->pos[2]};
        // The owner keeps its x and y; only the height is taken from the surface of the scenario
        // it goes down to.
        p[2] = esc->GetZSuperficie(g.bicho->poligono, p);
        // Success is PASO_HECHO, the result Cumple gives, and not PASO_SIGUIENTE: the order is
        // done without going on to CUM.
        return m->SumergeAEscenario(p, e, 0) ? PASO_HECHO : PASO_FALLA;
    }
    // The reverse of Sumerge, accepted only from the diving state; the position is handed over
    // unchanged.
    static int Emerge(G& g) {
        if (!g.bicho || Fisico(g) != kFstBuceando || !g_Mundo) return PASO_FALLA;
        const int32_t e = g_Mundo->GetDestinoSalidaBuceo(g.bicho->escenario);
        Motor* m = MotorDe(g);
        if (e < 0 || !m) return PASO_FALLA;
        const float p[3] = {g.bicho->pos[0], g.bicho->pos[1], g.bicho->pos[2]};
        return m->EmergeAEscenario(p, e) ? PASO_HECHO : PASO_FALLA;
    }
    static int Frena(G& g) {
        if (g.pathTool) g.pathTool->Reinicia();
        PasosMovimiento::Restaura(g);
        return PASO_SIGUIENTE;
    }
    static int FrenaPuntoManejo(G& g) {
        g.aproximador.Frena();
        PasosMovimiento::Restaura(g);
        return PASO_SIGUIENTE;
    }
    static int EsperaSec(G& g) {
        if (!(g.estado & G::kAnimacionPropia)) return PASO_SIGUIENTE;
        if (!g.bicho) return PASO_SIGUIENTE;
        // Frames count from 0, so an animation of 20 frames is over at frame 19.
        const int32_t ultimo = g.bicho->GetFramesAnimacion(g.animSecuencia) - 1;
        return g.bicho->TestAnimacionUnica(g.animSecuencia, ultimo) ? PASO_SIGUIENTE : PASO_SIGUE;
    }
    static int EsperaSecTr(G& g) { return EsperaSec(g); }
    // When the approach fails, the passage in use and the rest of the route are dropped as well;
    // otherwise a later order would find passages left over from this one.
    static int EsperaLlegaATr(G& g) {
        switch (g.aproximador.GetEstado()) {
            case Aproximador::TRABAJANDO: return PASO_SIGUE;
            case Aproximador::LLEGADO: return PASO_SIGUIENTE;
            default:
                g.OlvidaObjetoEnUso();
                PasosMovimiento::VaciaPasos(g);
                return PASO_FALLA;
        }
    }
    static int EsperaAtraviesaTr(G& g) {
        switch (EstadoMotor(g)) {
            case Motor::ESTADO_EN_CURSO: return PASO_SIGUE;
            case Motor::ESTADO_HECHO: return PASO_SIGUIENTE;
            default:
                g.OlvidaObjetoEnUso();
                PasosMovimiento::VaciaPasos(g);
                return PASO_FALLA;
        }
    }
    static int EsperaSecLibre(G& g) { return EsperaSec(g); }
    static int EsperaTiempo(G& g) {
        // A count below 0 ends like 0 instead of counting down for ever.
        if (g.contador <= 0) return PASO_SIGUIENTE;
        g.contador--;
        return PASO_SIGUE;
    }
    // The normal end of an order; the logical state is matched to the motor's one last time before
    // success is reported.
    static int Cumple(G& g) {
        PasosMovimiento::Restaura(g);
        return PASO_HECHO;
    }
    static int EsperaMotor(G& g) {
        switch (EstadoMotor(g)) {
            case Motor::ESTADO_EN_CURSO: return PASO_SIGUE;
            case Motor::ESTADO_HECHO: return PASO_SIGUIENTE;
            default: return PASO_FALLA;
        }
    }
    // The flag tells whether SalDeFSTChungo left anything to wait for. It is removed when the
    // motor ends, well or badly, so that it does not reach the next order.
    static int EsperaFSTChungo(G& g) {
        if (!(g.estado & G::kSaliendoFST)) return PASO_SIGUIENTE;
        const int r = EsperaMotor(g);
        if (r != PASO_SIGUE) g.estado &= ~G::kSaliendoFST;
        return r;
    }
    // With no change pending there is nothing to wait for. Once the motor ends well the pending
    // state is committed. With sinFallo a failed change still lets the order continue: EPS stands
    // near the start of the tables, where the change may belong to an earlier order and must not
    // spoil the new one.
    static int EsperaPosturaCon(G& g, bool sinFallo) {
        if (!g.bicho || !g.bicho->cambioEstadoPendiente || !g.bicho->estadoLogico) return PASO_SIGUIENTE;
        switch (EstadoMotor(g)) {
            case Motor::ESTADO_EN_CURSO: return PASO_SIGUE;
            case Motor::ESTADO_HECHO: PasosMovimiento::AplicaPostura(g); return PASO_SIGUIENTE;
            case Motor::ESTADO_FALLIDO:
                g.bicho->estadoLogico->GuardaActual();
                return sinFallo ? PASO_SIGUIENTE : PASO_FALLA;
            default: return sinFallo ? PASO_SIGUIENTE : PASO_FALLA;
        }
    }
    static int EsperaPostura(G& g) { return EsperaPosturaCon(g, false); }
    static int EsperaPosturaSF(G& g) { return EsperaPosturaCon(g, true); }
    // A shot, a lowering or a raising under way is waited for; a lost weapon fails.
    static int EsperaDisparador(G& g) {
        if (!g.disparador) return PASO_SIGUIENTE;
        const int32_t e = g.disparador->GetEstado();
        if (e > Disparador::DISP_PERDIDO) return PASO_FALLA;
        if (e == Disparador::DISP_DISPARANDO || e == Disparador::DISP_BAJANDO || e == Disparador::DISP_LEVANTANDO)
            return PASO_SIGUE;
        return PASO_SIGUIENTE;
    }
    // Follows the path until arrival. A request to replan is answered by asking again for the path
    // to the order's destination, and only a refusal fails the step.
    static int EsperaCamino(G& g, bool miraDestino) {
        if (!g.pathTool) return PASO_FALLA;
        int r;
        switch (g.pathTool->GetEstado()) {
            case PathTool::SIGUIENDO: r = PASO_SIGUE; break;
            case PathTool::LLEGADO: return PASO_SIGUIENTE;
            case PathTool::REPLANIFICAR:
                if (PasosMovimiento::PideCaminoDestino(g) != PASO_SIGUIENTE) return PASO_FALLA;
                r = PASO_SIGUE;
                break;
            default: return PASO_FALLA;
        }
        if (miraDestino && g.bicho) {
            const int32_t f = Fisico(g);
            Vista* v = g.bicho->vista;
            // Seeing the destination counts as having arrived: the path is stopped and the order
            // goes on, in kT3 to turn toward it. Motor states 2, 14 and 15 and an inactive sight
            // are left out and walk the whole way.
            if (f != 2 && f != 14 && f != 15 && v && v->IsActiva() && v->PuedeVerPos(g.destino)) {
                g.pathTool->Para();
                return PASO_SIGUIENTE;
            }
        }
        return r;
    }
    static int EsperaPathTool(G& g) { return EsperaCamino(g, false); }
    static int EsperaPathToolParaSiVesDestino(G& g) { return EsperaCamino(g, true); }
    static int EsperaPuntoManejo(G& g) {
        switch (g.aproximador.GetEstado()) {
            case Aproximador::TRABAJANDO: return PASO_SIGUE;
            case Aproximador::LLEGADO: return PASO_SIGUIENTE;
            default: return PASO_FALLA;
        }
    }
    static int EsperaFrenadaPT(G& g) { return EsperaCamino(g, false); }
    static int EsperaFrenadaPM(G& g) { return EsperaPuntoManejo(g); }
};

namespace pasosmov {

using I = PasosMovimientoImpl;
using GP = GrupoPaso;

// The step's name is made from the same word as its function, so the two cannot drift apart.
#define KSTV_PASO(nombre, grupo, moviendo)                                                                             \
    { &I::nombre, #nombre, GP::grupo, moviendo }
// A step's number is its position here, so this order and that of the enum below must change
// together. The group tells the four handlers what is under way if the order is interrupted at
// that step; steps that finish in one call are OTRO. The last field is 1 for the waits in which
// the owner travels by path or approach, and 0 for the braking ones.
const EntradaPaso kCatalogo[PasosMovimiento::kNumPasos] = {
    KSTV_PASO(Nula, NADA, 0),
    KSTV_PASO(LanzaSecLibre, OTRO, 0),
    KSTV_PASO(QuitaSecLibre, OTRO, 0),
    KSTV_PASO(LanzaSecTr, OTRO, 0),
    KSTV_PASO(NotificaTr, OTRO, 0),
    KSTV_PASO(PasaPrimerTr, OTRO, 0),
    KSTV_PASO(PasaSiguienteTr, OTRO, 0),
    KSTV_PASO(AtraviesaTr, OTRO, 0),
    KSTV_PASO(UsareTr, OTRO, 0),
    KSTV_PASO(NoUsareTr, OTRO, 0),
    KSTV_PASO(EnfundaArma, OTRO, 0),
    KSTV_PASO(CambiaPostura, OTRO, 0),
    KSTV_PASO(CambiaPosturaPos, OTRO, 0),
    KSTV_PASO(CambiaPosturaTr, OTRO, 0),
    KSTV_PASO(CambiaPosASaco, OTRO, 0),
    KSTV_PASO(SalDeVentana, OTRO, 0),
    KSTV_PASO(SalDeFSTChungo, OTRO, 0),
    KSTV_PASO(VeADescPos, OTRO, 0),
    KSTV_PASO(VeAAndar, OTRO, 0),
    KSTV_PASO(VeANadar, OTRO, 0),
    KSTV_PASO(Zambullete, OTRO, 0),
    KSTV_PASO(SalDelAgua, OTRO, 0),
    KSTV_PASO(Teleport, OTRO, 0),
    KSTV_PASO(VeAPuntoManejo, OTRO, 0),
    KSTV_PASO(Gira, OTRO, 0),
    KSTV_PASO(GiraHaciaPos, OTRO, 0),
    KSTV_PASO(GiraEnHabitaculo, OTRO, 0),
    KSTV_PASO(SigueBicho, OTRO, 0),
    KSTV_PASO(ReservaPosicion, OTRO, 0),
    KSTV_PASO(OcupaPosicion, OTRO, 0),
    KSTV_PASO(LiberaPosicion, OTRO, 0),
    KSTV_PASO(LiberaPosicionCF, OTRO, 0),
    KSTV_PASO(Sumerge, OTRO, 0),
    KSTV_PASO(Emerge, OTRO, 0),
    KSTV_PASO(Frena, OTRO, 0),
    KSTV_PASO(FrenaPuntoManejo, OTRO, 0),
    KSTV_PASO(EsperaSecTr, SEC_TR, 0),
    KSTV_PASO(EsperaLlegaATr, LLEGA_TR, 1),
    KSTV_PASO(EsperaAtraviesaTr, ATRAVIESA_TR, 0),
    KSTV_PASO(EsperaSecLibre, SEC_LIBRE, 0),
    KSTV_PASO(EsperaTiempo, NADA, 0),
    KSTV_PASO(Cumple, NADA, 0),
    KSTV_PASO(EsperaMotor, MOTOR, 0),
    KSTV_PASO(EsperaFSTChungo, MOTOR, 0),
    KSTV_PASO(EsperaPostura, POSTURA, 0),
    KSTV_PASO(EsperaPosturaSF, POSTURA, 0),
    KSTV_PASO(EsperaDisparador, DISPARADOR, 0),
    KSTV_PASO(PegateACulo, CAMINO, 1),
    KSTV_PASO(EsperaPathTool, CAMINO, 1),
    KSTV_PASO(EsperaPathToolParaSiVesDestino, CAMINO, 1),
    KSTV_PASO(EsperaPuntoManejo, APROXIMA, 1),
    KSTV_PASO(EsperaFrenadaPT, CAMINO, 0),
    KSTV_PASO(EsperaFrenadaPM, APROXIMA, 0),
};
#undef KSTV_PASO

// Catalogue numbers by name, for the tables.
enum : uint8_t {
    // Listed exactly as in kCatalogo, counting from 0; one byte each, as the tables store them.
    NUL = 0,
    LSL,
    QSL,
    LST,
    NTR,
    PPT,
    PST,
    ATR,
    UTR,
    NUT,
    ENF,
    CPO,
    CPP,
    CPT,
    CPS,
    SDV,
    SFC,
    VDP,
    VAA,
    VAN,
    ZAM,
    SDA,
    TEL,
    VPM,
    GIR,
    GHP,
    GEH,
    SBI,
    RPO,
    OPO,
    LPO,
    LPC,
    SUM,
    EME,
    FRE,
    FPM,
    EST,
    ELL,
    EAT,
    ESL,
    ETI,
    CUM,
    EMO,
    EFC,
    EPO,
    EPS,
    EDI,
    PAC,
    EPT,
    EPV,
    EPM,
    EFT,
    EFM,
};
// Catches a step added on one side only, but not two entries swapped; the order still has to be
// checked by eye.
static_assert(EFM == PasosMovimiento::kNumPasos - 1);
// These steps are also known outside the tables by their public numbers, as PasaSiguienteTr does
// with P_PASA_PRIMER_TR, so both numberings must agree.
static_assert(int(CUM) == int(P_CUMPLE) && int(EMO) == int(P_ESPERA_MOTOR) && int(EPO) == int(P_ESPERA_POSTURA) &&
              int(EPS) == int(P_ESPERA_POSTURA_SF) && int(PPT) == int(P_PASA_PRIMER_TR) &&
              int(EST) == int(P_ESPERA_SEC_TR));

// The common start of the orders that move: leave the place held, let a pending posture change
// end, wait for the weapon, lower it, wait again, get out of a motor state that prevents moving,
// and take the posture asked for. Each request comes before its wait.
#define KSTV_P LPO, EPS, EDI, ENF, EDI, SFC, EFC, CPO, EPO
const uint8_t kT0[] = {NUL};
const uint8_t kT1[] = {CUM, NUL};
const uint8_t kT2[] = {KSTV_P, VDP, EPT, CUM, NUL};
const uint8_t kT3[] = {KSTV_P, VDP, EPV, GHP, EMO, CUM, NUL};
const uint8_t kT4[] = {KSTV_P, VAA, EPT, SDA, EMO, VDP, EPT, CUM, NUL};
// Walk to the shore, turn to the water, dive, and only then ask for the path to the real
// destination.
const uint8_t kT5[] = {KSTV_P, VAN, EPT, GIR, EMO, ZAM, EMO, VDP, EPT, CUM, NUL};
const uint8_t kT6[] = {KSTV_P, VPM, EPM, CUM, NUL};
// The steps from PPT to PST repeat once per passage. With a route of A and B, PPT takes A, PST
// finds B left and goes back, PPT takes B, and PST finds the list empty and lets CUM end the
// order.
const uint8_t kT7[] = {KSTV_P, PPT, UTR, ELL, LST, EST, ATR, EAT, NUT, NTR, PST, CUM, NUL};
// The common start is written out because RPO must come right after LPO: the new place is reserved
// before any walking. TEL then sets the owner exactly on the spot, and the place's own posture is
// finished before OPO reports it occupied.
const uint8_t kT8[] = {LPO, RPO, EPS, EDI, ENF, EDI, SFC, EFC, CPO, EPO,
                       VDP, EPT, GIR, EMO, TEL, CPP, EPO, OPO, CUM, NUL};
// The same entry into a place without the walk and without a posture of the order's own
// beforehand.
const uint8_t kT9[] = {LPO, RPO, EPS, EDI, ENF, EDI, SFC, EFC, GIR, EMO, TEL, CPP, EPO, OPO, CUM, NUL};
// Goes straight into the place, with no wait between its steps.
const uint8_t kT10[] = {LPO, RPO, TEL, CPS, OPO, CUM, NUL};
const uint8_t kT11[] = {LPC, CUM, NUL};
const uint8_t kT12[] = {EPS, SFC, EFC, GIR, EMO, CUM, NUL};
// SDV takes the owner from the window before the turn, as a turn made at the window is limited to
// its sides.
const uint8_t kT13[] = {EDI, ENF, EDI, EPS, SDV, EPO, GIR, EMO, CUM, NUL};
const uint8_t kT14[] = {EDI, GEH, EMO, CUM, NUL};
const uint8_t kT15[] = {LPO, EPS, EDI, ENF, EDI, SFC, EFC, CPT, EPO, CUM, NUL};
const uint8_t kT16[] = {LPO, CPS, CUM, NUL};
const uint8_t kT17[] = {KSTV_P, VDP, EPT, GIR, EMO, CUM, NUL};
const uint8_t kT18[] = {FRE, EFT, CUM, NUL};
const uint8_t kT19[] = {FPM, EFM, CUM, NUL};
const uint8_t kT20[] = {ETI, CUM, NUL};
// Has no CUM because PAC never passes on to a next step.
const uint8_t kT21[] = {KSTV_P, PAC, NUL};
const uint8_t kT22[] = {SUM, CUM, NUL};
const uint8_t kT23[] = {EME, CUM, NUL};
#undef KSTV_P

struct Tabla {
    const uint8_t* pasos;
    int32_t n;
};
// The length counts the closing NUL too: kT1 has length 2.
#define KSTV_T(t)                                                                                                      \
    { t, int32_t(std::size(t)) }
// The position is the order number, so the tables must stay in the order of the manager's
// enumeration. A missing one would leave a null pointer with length 0, which PasoEn reads as
// P_NULA.
const Tabla kTablas[G::kNumOrdenes] = {
    KSTV_T(kT0),  KSTV_T(kT1),  KSTV_T(kT2),  KSTV_T(kT3),  KSTV_T(kT4),  KSTV_T(kT5),  KSTV_T(kT6),  KSTV_T(kT7),
    KSTV_T(kT8),  KSTV_T(kT9),  KSTV_T(kT10), KSTV_T(kT11), KSTV_T(kT12), KSTV_T(kT13), KSTV_T(kT14), KSTV_T(kT15),
    KSTV_T(kT16), KSTV_T(kT17), KSTV_T(kT18), KSTV_T(kT19), KSTV_T(kT20), KSTV_T(kT21), KSTV_T(kT22), KSTV_T(kT23),
};
#undef KSTV_T

} // namespace pasosmov

using namespace pasosmov;

// A number out of range gives entry 0, the step that fails, so the reference returned is valid for
// whatever comes in.
const EntradaPaso& PasosMovimiento::GetPaso(int32_t i) { return kCatalogo[i >= 0 && i < kNumPasos ? i : 0]; }

// An unknown order gives a null table and length 0; callers must test the pointer. The length may
// be left out by passing null.
const uint8_t* PasosMovimiento::GetTabla(int32_t tipo, int32_t* longitud) {
    if (tipo < 0 || tipo >= G::kNumOrdenes) {
        if (longitud) *longitud = 0;
        return nullptr;
    }
    if (longitud) *longitud = kTablas[tipo].n;
    return kTablas[tipo].pasos;
}

int32_t PasosMovimiento::PasoEn(int32_t tipo, int32_t indice) {
    int32_t n = 0;
    const uint8_t* t = GetTabla(tipo, &n);
    return t && indice >= 0 && indice < n ? int32_t(t[indice]) : int32_t(P_NULA);
}

// Cuts the current step short at once, halting whatever its group says is running. It does not
// change the order here, unlike HandlerAborta, which hands the movement over to a braking order.
void PasosMovimiento::HandlerStop(G& g) {
    Motor* m = MotorDe(g);
    switch (GetPaso(PasoEn(g.tipoOrden, g.GetIndicePaso())).grupo) {
        case GP::MOTOR:
            if (m) m->Stop();
            break;
        case GP::CAMINO:
            if (g.pathTool) g.pathTool->Para();
            Restaura(g);
            break;
        case GP::APROXIMA:
            g.aproximador.Para();
            Restaura(g);
            break;
        case GP::POSTURA:
            if (m) m->Stop();
            // The motor will not finish the change now, so the pending state is applied here and
            // the logical state does not stay half changed.
            AplicaPostura(g);
            break;
        case GP::LLEGA_TR:
            g.aproximador.Para();
            Restaura(g);
            g.OlvidaObjetoEnUso();
            VaciaPasos(g);
            break;
        case GP::SEC_TR:
            g.ResetAnimacionPropia();
            g.OlvidaObjetoEnUso();
            VaciaPasos(g);
            break;
        case GP::ATRAVIESA_TR:
            if (m) m->Stop();
            g.OlvidaObjetoEnUso();
            VaciaPasos(g);
            break;
        case GP::SEC_LIBRE: g.ResetAnimacionPropia(); break;
        case GP::DISPARADOR:
            if (g.disparador) g.disparador->Cancelar();
            break;
        default: break;
    }
}

// Gives the order up gently: path and approach go over to orders that brake and wait for the owner
// to stop. Plain waits have nothing to undo, and the animation groups only drop their animation,
// keeping the order. Motor, posture, weapon and one-call steps change to the null order.
void PasosMovimiento::HandlerAborta(G& g) {
    switch (GetPaso(PasoEn(g.tipoOrden, g.GetIndicePaso())).grupo) {
        case GP::NADA: break;
        case GP::CAMINO: g.CambiaAOrden(G::ORDEN_FRENAR_CAMINO); break;
        case GP::APROXIMA: g.CambiaAOrden(G::ORDEN_FRENAR_APROXIMACION); break;
        case GP::LLEGA_TR:
            g.CambiaAOrden(G::ORDEN_FRENAR_APROXIMACION);
            g.OlvidaObjetoEnUso();
            VaciaPasos(g);
            break;
        case GP::ATRAVIESA_TR:
            g.CambiaAOrden(G::ORDEN_NULA);
            g.OlvidaObjetoEnUso();
            VaciaPasos(g);
            break;
        case GP::SEC_TR:
            g.ResetAnimacionPropia();
            g.OlvidaObjetoEnUso();
            VaciaPasos(g);
            break;
        case GP::SEC_LIBRE: g.ResetAnimacionPropia(); break;
        default: g.CambiaAOrden(G::ORDEN_NULA); break;
    }
}

// Freezes the step so that HandlerReanuda can continue it. Passages and the object in use are
// kept, since the crossing goes on afterwards.
void PasosMovimiento::HandlerPausa(G& g) {
    Motor* m = MotorDe(g);
    switch (GetPaso(PasoEn(g.tipoOrden, g.GetIndicePaso())).grupo) {
        case GP::MOTOR:
        case GP::CAMINO:
        case GP::APROXIMA:
        case GP::LLEGA_TR:
        case GP::ATRAVIESA_TR:
            if (m) m->Pausar();
            break;
        case GP::POSTURA:
            if (m) m->Pausar();
            // The posture is committed at the pause and not on resuming, so the logical state is
            // already the new one while the motor is held.
            AplicaPostura(g);
            break;
        case GP::DISPARADOR:
            if (g.disparador) g.disparador->SetEstadoEspera();
            break;
        case GP::SEC_TR:
        // An animation is not held but dropped, and its wait is skipped: in kT7 a pause at EST,
        // entry 13, leaves the index at 14, so the order resumes with the crossing itself.
        case GP::SEC_LIBRE: {
            g.ResetAnimacionPropia();
            // The next step, kept inside the table.
            int32_t n = 0;
            GetTabla(g.tipoOrden, &n);
            const int32_t i = g.GetIndicePaso();
            if (i + 1 < n) g.estado = (g.estado & ~G::kMascaraPaso) | uint32_t(i + 1);
            break;
        }
        default: break;
    }
}

// Resumes the motor for just those groups in which HandlerPausa held it. Animation steps have
// already moved on, and the weapon wait needs nothing from the motor.
void PasosMovimiento::HandlerReanuda(G& g) {
    Motor* m = MotorDe(g);
    switch (GetPaso(PasoEn(g.tipoOrden, g.GetIndicePaso())).grupo) {
        case GP::MOTOR:
        case GP::CAMINO:
        case GP::APROXIMA:
        case GP::POSTURA:
        case GP::LLEGA_TR:
        case GP::ATRAVIESA_TR:
            if (m) m->Reanudar();
            break;
        default: break;
    }
}
