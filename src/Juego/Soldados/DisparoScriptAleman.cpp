// The soldier's shot by script: he looks at a point or a creature, raises his weapon, fires while
// it stays aimed (a creature shot at is told so), lowers it and the script goes on.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace disparo_script_aleman {

// Walks the shot through phases whose normal order is look (1), fire (2) and lower (3), with
// raising (4) put first for a window posture. IniciaDisparar stores the point and the target in
// posDisparoScript and bichoDisparoScript; ActualizaDisparar then polls the watcher and the
// shooter and changes phase on what they report. ContinuaScript gives control back to the script
// once the weapon is down, and a reaction to a stimulus can cut in at any update.
constexpr int32_t kInstruccionDisparar = 4;
enum : int32_t { FASE_MIRAR = 1, FASE_DISPARAR = 2, FASE_BAJAR = 3, FASE_LEVANTAR = 4 };
constexpr uint32_t kControlApuntando = 0x400;
constexpr uint32_t kMirarDisparo = 73;
constexpr int32_t kEventoDisparado = 5;
constexpr int32_t kOrdenDisparado = 10;

} // namespace disparo_script_aleman

// Drops the aiming flag at every phase change. Only the look phase does more: it stops the walk,
// checks the point and turns his gaze to it.
void ComporAlemanScript::SetFaseDisparar(int32_t nuevaFase) {
    using namespace disparo_script_aleman;
    if (bicho) bicho->flagsControl &= ~kControlApuntando;
    SetFaseInstruccion(nuevaFase);
    if (nuevaFase != FASE_MIRAR) return;
    if (gestorMovimiento) gestorMovimiento->Stop();
    // A point outside his scenario skips the shot: leaving the action would run the same shot again.
    if (!EnEscenarioPropio(posDisparoScript)) {
        ContinuaScript();
        return;
    }
    if (vigilador) vigilador->MirarPos(posDisparoScript, kMirarDisparo);
}

void ComporAlemanScript::IniciaDisparar(const PosMundo& pos, Bicho* objetivo) {
    using namespace disparo_script_aleman;
    // When the change is postponed, pos is kept as given beside the reference to the target; the
    // target's own place is read only at a real start, below.
    if (SalModo(1) == 1) {
        modoPendiente = MSA_SCRIPT, instruccionPendiente = kInstruccionDisparar;
        posDisparoScript = pos;
        RefSegura::Set(&bichoDisparoScript, objetivo);
        PosponCambio(1);
        return;
    }
    EntraInstruccion(kInstruccionDisparar, 0);
    RefSegura::Set(&bichoDisparoScript, objetivo);
    // Taken once at the start: this code does not follow a target that moves later, so the look
    // and the shot go to where it stood.
    posDisparoScript =
        objetivo ? PosMundo{objetivo->pos[0], objetivo->pos[1], objetivo->pos[2], objetivo->poligono} : pos;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (disparador) disparador->SetModoRafaga(kModoRafagaScript);
    if (bicho) {
        bicho->SetMotorFlag(0);
        bicho->ApplyOpcionModelo();
    }
    // From a window posture without the window in use he raises the weapon before he looks.
    if (bicho && bicho->estadoLogico && bicho->estadoLogico->IsEnVentana() && !bicho->ventana) {
        SetFaseDisparar(FASE_LEVANTAR);
        PreparaArma();
        return;
    }
    SetFaseDisparar(FASE_MIRAR);
}

void ComporAlemanScript::ActualizaDisparar() {
    using namespace disparo_script_aleman;
    if (ReaccionaEstimulo(true)) return;
    const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
    switch (faseInstruccion) {
        case FASE_MIRAR: {
            // Classes 1 and 2 end the look, and a missing watcher counts as 1 so that he does not
            // wait for it.
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            if (clase != 1 && clase != 2) return;
            SetFaseDisparar(FASE_DISPARAR);
            // A weapon already up fires at once. Otherwise PreparaArma starts raising it and the
            // shot waits in FASE_DISPARAR for DISP_LEVANTADO.
            if (disparador && disparador->levantada == 1)
                disparador->DispararAPos(posDisparoScript);
            else
                PreparaArma();
            return;
        }
        case FASE_DISPARAR:
            if (disparo == Disparador::DISP_TERMINADO || disparo == Disparador::DISP_PERDIDO) {
                SetFaseDisparar(FASE_BAJAR);
                if (disparador) disparador->Bajar();
            } else if (disparo == Disparador::DISP_LEVANTADO) {
                if (disparador) disparador->DispararAPos(posDisparoScript);
                if (Bicho* objetivo = GetObjetivo<Bicho>(bichoDisparoScript)) {
                    // The target learns who shoots at it and from where.
                    PlantillaOrden orden;
                    orden.Set(kOrdenDisparado);
                    RegistroImpacto r;
                    r.atacante = bicho;
                    r.plantilla = &orden;
                    if (bicho) {
                        r.pos[0] = bicho->pos[0], r.pos[1] = bicho->pos[1], r.pos[2] = bicho->pos[2];
                        r.poligono = bicho->poligono;
                    }
                    // orden and r live on this stack, so the receiver may use the pointer only
                    // during the call and must copy what it keeps.
                    objetivo->NotifyEvento(kEventoDisparado, reinterpret_cast<intptr_t>(&r));
                }
            }
            return;
        case FASE_BAJAR:
            if (disparo == Disparador::DISP_BAJADO || disparo == Disparador::DISP_NINGUNO) ContinuaScript();
            return;
        case FASE_LEVANTAR:
            if (disparo == Disparador::DISP_LEVANTADO) SetFaseDisparar(FASE_MIRAR);
            return;
        default: return;
    }
}
