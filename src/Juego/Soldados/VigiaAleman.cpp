// The lookout's sighting of a far enemy: he watches him through his special view, is alerted when
// he keeps seeing him and every 100 ticks orders his gunner to fire at him while he stays far and
// inside the cannon zone; a nearer enemy he fights himself.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace vigia_aleman {

// IniciaVigiaAvistar stores the enemy in objetivoVigia and starts by looking at him, or goes to
// the lost phase if he is outside the soldier's scenario. ActualizaVigiaAvistar deals with a new
// stimulus first and then with the phase: looking leads to confirmed or lost, confirmed leads to
// lost or to the lookout's own reaction, and lost ends the action. CambiaFaseVigia does the work
// common to these changes. SalVigiaAvistar clears up when the action is left.
constexpr int32_t kAccionVigia = 24;
enum : int32_t { FASE_MIRANDO = 84, FASE_PERDIDO = 85, FASE_CONFIRMADO = 86 };
constexpr int32_t kIndicadorAtaque = 21;
constexpr int32_t kTicksIndicadorAtaque = 15;
constexpr int32_t kIndicadorPerdido = 22;
constexpr int32_t kTicksPerdido = 30;
constexpr int32_t kTicksEntreAvisos = 100;
constexpr int32_t kMensajeArtillero = 24;
constexpr uint32_t kMirarEnemigo = 2;
constexpr uint32_t kControlApuntando = 0x400;
constexpr int32_t kSentidosConfirmado = 0x2;
// Beyond 400 units the gunner fires; nearer the lookout fights.
constexpr float kDistanciaCanonCuad = 160000.0f;

// Squared, so no root is needed: 300 units give 90000, under the limit, and 500 give 250000, over
// it. Without a soldier the result is 0, which counts as near.
float Distancia2(const Bicho* a, const PosMundo& p) {
    if (!a) return 0.0f;
    const float dx = p.x - a->pos[0], dy = p.y - a->pos[1], dz = p.z - a->pos[2];
    return dx * dx + dy * dy + dz * dz;
}

} // namespace vigia_aleman

// The comparison is strict, so exactly 400 units is not far here.
bool ComporAlemanScript::VigiaLejos(const PosMundo& p) const {
    return vigia_aleman::Distancia2(bicho, p) > vigia_aleman::kDistanciaCanonCuad;
}

void ComporAlemanScript::IniciaVigiaAvistar(const Objetivo& objetivo) {
    using namespace vigia_aleman;
    // The copy keeps the target steady through SalModo, whatever object the reference points to.
    const Objetivo o(objetivo);
    // If the mode cannot be left yet, the target is kept for the pending action and nothing else
    // is started.
    if (SalModo(1) == 1) {
        objetivoVigia.CopyBicho(o);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionVigia;
        PosponCambio(1);
        return;
    }
    AsignaContador(contadoA, 0, o.GetBicho());
    // Taken before EntraAccion puts the new action in place. Coming from action 1, 12 or 24 he
    // does not show the attack indicator again.
    const bool yaAtacando = modo == MSA_ACCION && (accion == 1 || accion == 12 || accion == kAccionVigia);
    EntraAccion(kAccionVigia, 0);
    if (sentidos) sentidos->SetModoVista(1);
    objetivoVigia.CopyBicho(o);
    if (!yaAtacando) SetIndicadorSoldado(kIndicadorAtaque, kTicksIndicadorAtaque);
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (EnEscenarioPropio(objetivoVigia.GetPosicion())) {
        CambiaFaseVigia(FASE_MIRANDO);
        if (vigilador) vigilador->MirarBicho(objetivoVigia, kMirarEnemigo);
    } else {
        EntraPerdidoVigia();
    }
    // EntraPerdidoVigia may already have abandoned the action, so the model is touched only if the
    // lookout action is still the current one.
    if (bicho && modo == MSA_ACCION && accion == kAccionVigia) {
        bicho->SetMotorFlag(0);
        bicho->ApplyOpcionModelo();
    }
}

// Each phase starts with the aiming bit off, the movement stopped and view mode 1 set again, so
// callers give their look order after this call, not before it.
void ComporAlemanScript::CambiaFaseVigia(int32_t nueva) {
    if (bicho) bicho->flagsControl &= ~vigia_aleman::kControlApuntando;
    if (gestorMovimiento) gestorMovimiento->Stop();
    SetFase(nueva);
    if (sentidos) sentidos->SetModoVista(1);
}

void ComporAlemanScript::EntraPerdidoVigia() {
    using namespace vigia_aleman;
    CambiaFaseVigia(FASE_PERDIDO);
    ticksPerdido = kTicksPerdido;
    // An enemy outside the scenario cannot be followed with the eyes, so the action ends at once,
    // with no 30-tick wait and no indicator.
    if (!EnEscenarioPropio(objetivoVigia.GetPosicion())) {
        AbandonaAccion();
        return;
    }
    if (vigilador) vigilador->MirarBicho(objetivoVigia, kMirarEnemigo);
    SetIndicadorSoldado(kIndicadorPerdido, kTicksPerdido);
}

void ComporAlemanScript::EntraConfirmadoVigia() {
    using namespace vigia_aleman;
    CambiaFaseVigia(FASE_CONFIRMADO);
    if (sentidos) sentidos->opciones |= kSentidosConfirmado;
    AlertaSoldado();
    if (vigilador && EnEscenarioPropio(objetivoVigia.GetPosicion()))
        vigilador->MirarBicho(objetivoVigia, kMirarEnemigo);
    // Starting at 0 makes the next update in this phase check sight and distance without waiting
    // 100 ticks first.
    ticksAvisoArtillero = 0;
}

// The gunner and the cannon zone are those his role setup found; a zone index outside the mission's
// zones never matches.
void ComporAlemanScript::AvisaArtillero() {
    using namespace vigia_aleman;
    Bicho* enemigo = objetivoVigia.GetBicho();
    Bicho* canonero = GetObjetivo<Bicho>(artillero);
    const ListaZonasMapa* zonas = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr;
    // The sign of the index is tested before the cast, since -1 as an unsigned value would become
    // 4294967295.
    if (!canonero || !enemigo || !zonas || indiceZonaCanon < 0 ||
        !zonas->ContieneBicho(enemigo, uint32_t(indiceZonaCanon)))
        return;
    const PosMundo p = objetivoVigia.GetPosicion();
    // The position travels as the address of a local copy, which is gone once this method returns.
    canonero->NotifyEvento(kMensajeArtillero, intptr_t(&p));
}

void ComporAlemanScript::ActualizaVigiaAvistar() {
    using namespace vigia_aleman;
    // The queue is read only when the senses flag something new and it holds an entry, so
    // GetActual has one to give.
    if (sentidos && (sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) &&
        !sentidos->pendientes.IsVacia()) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        Bicho* otro = e.objetivo.GetBicho();
        const bool delEnemigo = otro && otro == objetivoVigia.GetBicho();
        const bool ocupado = DisparoOcupado();
        // Type 1 about the watched enemy ends the action. Types 4 and 8 refresh him while looking,
        // or turn the lookout to another enemy; in the lost phase the same enemy sets off the
        // reaction too, and in the confirmed phase they change nothing. Type 25 is ignored, and
        // the rest go to the general reaction. A shot in progress holds back every reaction here.
        switch (e.tipo) {
            case 1:
                if (!delEnemigo) break;
                QuitaIndicador();
                AbandonaAccion();
                return;
            case 4:
            case 8:
                if (fase == FASE_MIRANDO) {
                    if (delEnemigo) {
                        objetivoVigia.Update();
                    } else if (!ocupado) {
                        // The stimulus's target is copied so that Update works on this copy.
                        Objetivo t(e.objetivo);
                        t.Update();
                        IniciaReaccionEnemigo(t);
                        return;
                    }
                } else if (fase == FASE_PERDIDO && !ocupado) {
                    IniciaReaccionEnemigo(e.objetivo);
                    return;
                }
                break;
            case 25: break;
            default:
                if (!ocupado && ReaccionaEstimulo(false)) return;
                break;
        }
    }
    switch (fase) {
        case FASE_MIRANDO: {
            // Without a vigilador the look counts as class 1, so the phase does not wait for ever.
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            if (clase != 1 && clase != 2) return;
            if (!VeObjetivo(objetivoVigia)) {
                EntraPerdidoVigia();
                return;
            }
            objetivoVigia.Update();
            ticksSinVer = 0;
            Bicho* enemigo = objetivoVigia.GetBicho();
            // An enemy seen to be out of action is not confirmed: the lookout goes to the lost
            // phase, with no alert and no order to the gunner.
            if (enemigo && (enemigo->flagsEstado & Bicho::kFueraDeAccion))
                EntraPerdidoVigia();
            else
                EntraConfirmadoVigia();
            return;
        }
        case FASE_PERDIDO:
            // Set to 30, the count falls on thirty updates and the next one reports the enemy to
            // the mission and leaves. The action is abandoned even if there is no target or
            // mission to report.
            if (ticksPerdido <= 0) {
                if (!objetivoVigia.IsVacio())
                    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) {
                        const PosMundo p = objetivoVigia.GetPosicion();
                        m->OnBichoDetectado(objetivoVigia.GetBicho(), &p);
                    }
                AbandonaAccion();
                return;
            }
            ticksPerdido--;
            return;
        case FASE_CONFIRMADO:
            // While this count runs, neither sight nor distance is checked. After an order the
            // next 100 updates only count down, and the one after them looks again.
            if (ticksAvisoArtillero > 0) {
                ticksAvisoArtillero--;
                return;
            }
            if (!VeObjetivo(objetivoVigia)) {
                EntraPerdidoVigia();
                return;
            }
            objetivoVigia.Update();
            ticksSinVer = 0;
            // At exactly 400 units the gunner is still called. AvisaArtillero may send nothing,
            // for instance outside the cannon zone, but the wait starts all the same.
            if (Distancia2(bicho, objetivoVigia.GetPosicion()) >= kDistanciaCanonCuad) {
                AvisaArtillero();
                ticksAvisoArtillero = kTicksEntreAvisos;
            } else {
                IniciaReaccionEnemigo(objetivoVigia);
            }
            return;
        default: return;
    }
}

// The counts the start took on the enemy are released with the action.
void ComporAlemanScript::SalVigiaAvistar() {
    // Leaving does not pass through CambiaFaseVigia, so the aiming bit is cleared here as well.
    if (bicho) bicho->flagsControl &= ~vigia_aleman::kControlApuntando;
    QuitaContador(contadoC, 2);
    QuitaContador(contadoA, 0);
}
