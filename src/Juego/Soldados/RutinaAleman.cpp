// The enemy soldier's own routine (keeping his post, standing still, his route) and the look at a
// creature or at the point ahead of him.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <climits>

namespace rutina_aleman {

constexpr uint32_t kControlMirando = 0x400;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr uint32_t kMirarPos = 73;
constexpr float kDistanciaMirada = 50.0f;
// Three degrees as a binary angle.
constexpr int32_t kToleranciaAngulo = 35791394;
constexpr int32_t kFaseGirandoHacia = 20;
constexpr int32_t kFaseApuntando = 21;
constexpr int32_t kEventoApuntado = 5;

// Reads the creature's current place into a value, so the result does not follow him when he
// moves.
PosMundo PosDe(const Bicho& b) { return PosMundo{b.pos[0], b.pos[1], b.pos[2], b.poligono}; }

// Exact on the three coordinates and blind to the polygon, unlike MismaPos in the noise code.
bool MismoPunto(const PosMundo& a, const PosMundo& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace rutina_aleman

using namespace rutina_aleman;

// Tells whether a point shares his sector. If his own polygon is missing or in another sector, the
// second sector that EnEscenarioDoble knows can still accept it. Points without a polygon are
// refused.
bool ComporAlemanScript::EnEscenarioPropio(const PosMundo& p) const {
    if (!p.poligono || !bicho) return false;
    if (bicho->poligono && p.poligono->GetSector() == bicho->poligono->GetSector()) return true;
    return EnEscenarioDoble(p);
}

// Applies only while ventana is set: the point is then compared with the sector of his dummy's
// polygon, so he can also deal with points in the sector where the dummy stands.
bool ComporAlemanScript::EnEscenarioDoble(const PosMundo& p) const {
    if (!p.poligono || !bicho || !bicho->ventana || !bicho->dummy || !bicho->dummy->poligono) return false;
    return p.poligono->GetSector() == bicho->dummy->poligono->GetSector();
}

// Three ways back: to a post node, a turn alone, or a walk to posInicial followed by a turn.
// Nonzero girar means that he is in place and only his heading is off. It has no effect when he
// has a node, which is gone to in either case.
void ComporAlemanScript::VuelveAPuesto(uint8_t girar) {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_POR_DEFECTO, tipoPorDefectoPendiente = 0, girarPendiente = girar;
        PosponCambio(1);
        return;
    }
    if (gestorMovimiento) gestorMovimiento->Stop();
    EntraPorDefecto(0);
    // An alerted soldier whose countdown has run out gets it loaded again with ticksCalma. A
    // countdown still running is not lengthened.
    if (alertado == 1 && ticksAlerta == 0) ticksAlerta = ticksCalma;
    if (!bicho || !gestorMovimiento) {
        volviendoAPuesto = 0;
        return;
    }
    // A post node is walked to and taken up with its heading and posture.
    if (Transfer* nodo = NodoPuesto()) {
        volviendoAPuesto = 0;
        gestorMovimiento->GoToObjeto(nodo, kVelocidadAndar, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                     GestorMovimiento::kFlagsMovimientoDefecto);
        return;
    }
    // The exact test avoids ordering a walk to the very point he stands on.
    if (girar || MismoPunto(PosDe(*bicho), posInicial)) {
        gestorMovimiento->GirarA(anguloInicial);
        volviendoAPuesto = 0;
        return;
    }
    if (modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
    gestorMovimiento->GoToPosYGirar(posInicial, kVelocidadAndar, 0, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                    GestorMovimiento::kFlagsMovimientoDefecto);
    // Marks that the turn to anguloInicial is still owed. ActualizaPorDefecto gives it when the
    // walk is done and clears the mark, so the next completed movement is taken as the end of the
    // return. The branches above clear it because they leave no such turn to be given.
    volviendoAPuesto = 1;
}

void ComporAlemanScript::QuedateEnPuesto() {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_POR_DEFECTO, tipoPorDefectoPendiente = 1;
        PosponCambio(1);
        return;
    }
    EntraPorDefecto(1);
    if (bicho) bicho->ApplyOpcionModelo();
}

void ComporAlemanScript::SigueRuta() {
    if (SalModo(0) == 1) {
        modoPendiente = MSA_POR_DEFECTO, tipoPorDefectoPendiente = 2;
        PosponCambio(1);
        return;
    }
    EntraPorDefecto(2);
    // From the start of the default route.
    if (gestorMovimiento) gestorMovimiento->IniciaPatrulla();
}

void ComporAlemanScript::QuedateQuieto() {
    if (SalModo(0) == 1) {
        if (bicho) bicho->ApplyOpcionModelo();
        modoPendiente = MSA_POR_DEFECTO, tipoPorDefectoPendiente = 3;
        PosponCambio(1);
        return;
    }
    EntraPorDefecto(3);
    if (gestorMovimiento) gestorMovimiento->Stop();
}

// A patrol with no route, suspended or ended does not count as under way, even while the manager
// says he is patrolling. ActualizaPorDefecto then falls back on the routine's type.
bool ComporAlemanScript::RutaEnMarcha() const {
    if (!gestorMovimiento || !gestorMovimiento->IsPatrullando()) return false;
    const MovimientoPatrullaje* p = gestorMovimiento->GetPatrulla();
    return p && p->estado != MovimientoPatrullaje::SIN_RUTA && p->estado != MovimientoPatrullaje::SUSPENDIDA &&
           p->estado != MovimientoPatrullaje::TERMINADA;
}

// A patrol under way takes precedence over the type. Otherwise type 0 leads from the walk to the
// turn and then to QuedateEnPuesto, whose type 1 checks the post at each update and sends him back
// through VuelveAPuesto when it no longer matches.
void ComporAlemanScript::ActualizaPorDefecto() {
    if (ReaccionaEstimulo(true)) return;
    if (RutaEnMarcha()) {
        // The model option is applied once, on the first update with the route under way that
        // finds opcionAplicada at 0, and not on each update.
        if (!opcionAplicada && bicho) {
            bicho->ApplyOpcionModelo();
            opcionAplicada = 1;
        }
        return;
    }
    const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    switch (tipoPorDefecto) {
        case 0:
            // The only way out of the switch to QuedateQuieto: if the way back fails, he stands
            // still where he is. A missing movement manager also reads as failed, so the code
            // below can use the pointer without testing it.
            if (e == GestorMovimiento::FALLIDO) break;
            if (e != GestorMovimiento::HECHO) return;
            if (volviendoAPuesto) {
                gestorMovimiento->GirarA(anguloInicial);
                volviendoAPuesto = 0;
            } else {
                QuedateEnPuesto();
            }
            return;
        case 1: CompruebaPuesto(); return;
        default: return;
    }
    QuedateQuieto();
}

// The world's name list holds only the position bank's entries.
Transfer* ComporAlemanScript::NodoPuesto() const { return static_cast<Transfer*>(nodoPuesto); }

// Place and posture are checked before heading, because a wrong place needs the whole return while
// a wrong heading alone needs a turn.
void ComporAlemanScript::CompruebaPuesto() {
    if (!bicho) return;
    // The post is the node's place, heading and posture when he has one.
    const Transfer* nodo = NodoPuesto();
    const int32_t postura = bicho->estadoLogico ? bicho->estadoLogico->actual : 0;
    // The place has to match exactly, so even a slight push off the spot sends him back. Posture
    // counts only when the post is a node.
    if (!MismoPunto(PosDe(*bicho), nodo ? nodo->GetPosicion() : posInicial) ||
        (nodo && nodo->GetEstadoLogico() != postura)) {
        VuelveAPuesto(0);
        return;
    }
    // The difference wraps with the binary angle, so as a signed number it takes the short way
    // round. With a post at 1 degree and him at 359 it is about +2 degrees, or 23860929, within
    // the tolerance, and not 358.
    const int32_t d = int32_t((nodo ? nodo->GetAngulo() : anguloInicial) - bicho->angulo);
    // Exactly half a turn can come out as INT_MIN, which has no positive counterpart. INT_MAX
    // stands in for it and is still far beyond the tolerance.
    const int32_t absoluto = d == INT_MIN ? INT_MAX : d < 0 ? -d : d;
    if (absoluto >= kToleranciaAngulo) VuelveAPuesto(1);
}

// Starts by number the actions that take a creature. False means an unknown number, or no creature
// for 6, 13 or 35; PreparaAccion has run by then all the same. Actions 2, 3 and 14 pass a null
// creature on.
bool ComporAlemanScript::IniciaAccionBicho(int32_t numero, Bicho* otro, int32_t valor) {
    PreparaAccion();
    switch (numero) {
        case 2: IniciaMirarObjetivo(otro, valor ? 1 : 0); return true;
        case 3: IniciaMirarDistraido(otro); return true;
        case 13:
            if (!otro) return false;
            // Actions 13 and 6 take the creature's place as it is at this moment, together with
            // the creature itself.
            IniciaBuscar(otro, PosMundo{otro->pos[0], otro->pos[1], otro->pos[2], otro->poligono});
            return true;
        case 14: IniciaBuscarAlrededor(otro); return true;
        case 35:
            if (!otro) return false;
            IniciaTelefono(otro);
            return true;
        case 6: {
            if (!otro) return false;
            Objetivo cuerpo;
            cuerpo.SetBichoPos(otro, PosMundo{otro->pos[0], otro->pos[1], otro->pos[2], otro->poligono});
            IniciaCadaver(cuerpo);
            return true;
        }
        default: return false;
    }
}

void ComporAlemanScript::IniciaMirarObjetivo(Bicho* otro, uint8_t continuar) {
    if (SalModo(1) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = 2;
        // A postponed look keeps the creature through RefSegura and not as a bare pointer, since
        // time passes before the change is made.
        RefSegura::Set(&bichoMirada, otro);
        continuarScriptTrasMirar = continuar;
        PosponCambio(1);
        return;
    }
    EntraAccion(2, 0);
    if (otro) {
        miradaSinBicho = 0;
        objetivoMirada.SetBicho(otro);
    } else {
        miradaSinBicho = 1;
        objetivoMirada.Clear();
        // With no creature, the target is a point 50 units ahead along his present heading, so the
        // later phases work on objetivoMirada.posicion in both cases.
        if (bicho) objetivoMirada.posicion = CalculaPuntoAngulo(PosDe(*bicho), bicho->angulo, kDistanciaMirada, 0);
    }
    continuarScriptTrasMirar = continuar;
    if (gestorMovimiento) gestorMovimiento->Stop();
    MirarObjetivoFase20();
    // Mode and action are tested again because MirarObjetivoFase20 may have called ContinuaScript,
    // and he may no longer be in this action.
    if (bicho && modo == MSA_ACCION && accion == 2) bicho->SetMotorFlag(0);
}

void ComporAlemanScript::MirarObjetivoFase20() {
    if (bicho) bicho->flagsControl &= ~kControlMirando;
    // Going back from aiming to turning puts the disparador in its waiting state. The test needs
    // the old phase, so it comes before SetFase.
    if (fase == kFaseApuntando && disparador) disparador->SetEstadoEspera();
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(kFaseGirandoHacia);
    if (EnEscenarioPropio(objetivoMirada.posicion)) {
        if (vigilador) vigilador->MirarPos(objetivoMirada.posicion, kMirarPos);
    } else {
        // A target outside his scenario cannot be looked at, and the script goes on at once,
        // whatever continuarScriptTrasMirar says.
        ContinuaScript();
    }
}

void ComporAlemanScript::MirarObjetivoFase21() {
    if (bicho) bicho->flagsControl &= ~kControlMirando;
    if (fase == kFaseApuntando && disparador) disparador->SetEstadoEspera();
    SetFase(kFaseApuntando);
    // With no disparador the phase is still set. The next update then reads DISP_BAJADO and ends
    // the action in the usual way.
    if (!disparador) return;
    // A weapon already raised fires at the point at once. Otherwise a nonzero ticksVistaEspecial
    // chooses Apuntar, and zero chooses SetEstado6.
    if (disparador->levantada)
        disparador->DispararAPosMundo(objetivoMirada.posicion);
    else if (ticksVistaEspecial != 0)
        disparador->Apuntar();
    else
        disparador->SetEstado6();
}

void ComporAlemanScript::ActualizaMirarObjetivo() {
    if (fase == kFaseGirandoHacia) {
        // Class 1 leads on to the weapon phase and class 2 ends the action without it. With no
        // vigilador he goes straight to the weapon phase.
        switch (vigilador ? vigilador->GetClaseEstado() : 1) {
            case 1: MirarObjetivoFase21(); break;
            case 2:
                if (continuarScriptTrasMirar)
                    ContinuaScript();
                else
                    AbandonaAccion();
                break;
            default: break;
        }
    } else if (fase == kFaseApuntando) {
        ActualizaApuntarObjetivo();
    }
}

void ComporAlemanScript::ActualizaApuntarObjetivo() {
    const int32_t e = disparador ? disparador->GetEstado() : Disparador::DISP_BAJADO;
    switch (e) {
        case Disparador::DISP_TERMINADO:
        case Disparador::DISP_PERDIDO:
            // The target creature is told who aimed at it. The event carries the address of a
            // local, valid only during the call, so a receiver must copy what it wants to keep.
            if (Bicho* otro = objetivoMirada.GetBicho(); otro && bicho) {
                Objetivo yo;
                yo.SetBicho(bicho);
                otro->NotifyEvento(kEventoApuntado, intptr_t(&yo));
            }
            // Does not end the action: the phase stays, and the end comes in a later update that
            // reads DISP_BAJADO.
            if (disparador) disparador->CancelaPostura();
            break;
        case Disparador::DISP_BAJADO:
            if (continuarScriptTrasMirar)
                ContinuaScript();
            else
                AbandonaAccion();
            break;
        // Needs no null test: without a disparador the state above is DISP_BAJADO, so this case is
        // reached only with one.
        case Disparador::DISP_LEVANTADO: disparador->DispararAPosMundo(objetivoMirada.posicion); break;
        default: break;
    }
}

// With opcion 0 a raised weapon has its posture cancelled on leaving. Any other value skips that
// step, and the disparador still goes to its waiting state.
void ComporAlemanScript::SalMirarObjetivo(int32_t opcion) {
    if (bicho) bicho->flagsControl &= ~kControlMirando;
    if (fase != kFaseApuntando || !disparador) return;
    if (disparador->levantada && opcion == 0) disparador->CancelaPostura();
    disparador->SetEstadoEspera();
}
