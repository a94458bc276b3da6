// The poisoned soldier (action 34): each dose he takes does more. The first makes him stagger for a
// while and come round alert, the second knocks him out, the third and any later one kill him.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/VariablesTipadas.h"

#include <cstring>

namespace veneno_aleman {

// A dose enters through MensajeVeneno, which ignores it, adds it to a stun already running, or
// starts the action through IniciaVeneno. The count in dosisVeneno picks the phase, SetFaseVeneno
// does the work of entering it, and ActualizaVeneno carries it on each update. Staggering passes
// to recovery inside this action, while the knock-out and death phases hand the soldier over to
// other modes through Atonta and EntraMuerto. Doses taken while he is out of action raise the same
// count, so they bring death nearer too.
constexpr int32_t kAccionVeneno = 34;
constexpr int32_t kFaseTambaleo = 112;
constexpr int32_t kFaseDesmayo = 113;
constexpr int32_t kFaseMuerte = 114;
constexpr int32_t kFaseRecuperacion = 115;
constexpr int32_t kTicksRecuperacion = 150;
constexpr int32_t kTicksDesmayo = 500;
constexpr int32_t kIndicadorVeneno = 22;
constexpr int32_t kTicksIndicadorVeneno = 50;
constexpr int32_t kDosisMortal = 3;
// The order template of the poison's impact.
constexpr int32_t kPlantillaVeneno = 10;
// The entity's stun condition by phase.
constexpr int32_t kCondicionNormal = 2;
constexpr int32_t kCondicionMuerto = 3;
constexpr int32_t kCondicionAturdido = 4;

// A negative setting counts as 0, so -5 gives 0: the tick counters fed from here are compared with
// 0 and must not start below it.
int32_t VariableNoNegativa(const char* nombre) {
    const int32_t v = GetVariableInt(nombre);
    return v > 0 ? v : 0;
}

// The poison's impact on the soldier himself, from where he stands.
void ImpactoVeneno(Bicho& b) {
    PlantillaOrden orden;
    orden.Set(kPlantillaVeneno);
    MensajeImpacto m;
    // He is named as his own shooter. The message and the template it points to are locals, so
    // both last only as long as this method.
    m.tirador = &b;
    m.plantilla = &orden;
    std::memcpy(m.pos, b.pos, sizeof m.pos);
    m.poligono = b.poligono;
    b.NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
}

} // namespace veneno_aleman

int32_t ComporAlemanScript::TicksPrimeraDosis() {
    return veneno_aleman::VariableNoNegativa("TICKS_DURACION_PRIMERA_DOSIS_VENENO");
}

int32_t ComporAlemanScript::TicksSegundaDosis() {
    return veneno_aleman::VariableNoNegativa("TICKS_DURACION_SEGUNDA_DOSIS_VENENO");
}

// The -1 for a posture without a stagger is the same value SetFaseVeneno passes when there is no
// logical state to read.
int32_t ComporAlemanScript::AnimTambaleo(int32_t postura) {
    ID_ANIMACION(TAMBALEO_BORRACHO);
    ID_ANIMACION(TAMBALEO_BORRACHO_ARROD);
    ID_ANIMACION(TAMBALEO_BORRACHO_TUMB);
    switch (postura) {
        case EL_NORMAL: return TAMBALEO_BORRACHO;
        case EL_ARRODILLADO: return TAMBALEO_BORRACHO_ARROD;
        case EL_TUMBADO:
        case EL_AGACHADO: return TAMBALEO_BORRACHO_TUMB;
        default: return -1;
    }
}

void ComporAlemanScript::IniciaVeneno() {
    using namespace veneno_aleman;
    // When the mode cannot be left yet, the action is only noted as pending. The dose is not
    // counted on this path, since dosisVeneno is raised further down.
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionVeneno;
        PosponCambio(1);
        return;
    }
    EntraAccion(kAccionVeneno, 0);
    // His shot, gaze, senses and movement are all stopped before the phase begins. The recovery
    // phase turns the view and the senses back on.
    if (DisparoOcupado()) disparador->Cancelar();
    if (vigilador) vigilador->Detener();
    if (sentidos) sentidos->percibe = 0;
    if (gestorMovimiento) gestorMovimiento->Stop();
    // From the third dose on, the count stays at 3 and the phase is death again.
    if (dosisVeneno >= kDosisMortal) return SetFaseVeneno(kFaseMuerte, false);
    // The count before this dose decides: 0 gives the stagger and leaves 1, 1 gives the knock-out
    // and leaves 2, 2 gives death and leaves 3.
    const int32_t faseDosis = dosisVeneno == 0 ? kFaseTambaleo : dosisVeneno == 1 ? kFaseDesmayo : kFaseMuerte;
    dosisVeneno++;
    SetFaseVeneno(faseDosis, false);
}

void ComporAlemanScript::SetFaseVeneno(int32_t nuevaFase, bool saliendo) {
    using namespace veneno_aleman;
    if (saliendo) {
        if (bicho) bicho->estadoAtontado = kCondicionNormal;
        if (nuevaFase == kFaseTambaleo) ParaAnimAccion();
        // The old indicator has to go before the recovery case below puts up its own, or the new
        // one would be removed.
        if (nuevaFase == kFaseRecuperacion) QuitaIndicador();
    }
    SetFase(nuevaFase);
    switch (nuevaFase) {
        case kFaseTambaleo:
            if (bicho) bicho->estadoAtontado = kCondicionAturdido;
            ticksVeneno = TicksPrimeraDosis();
            // The animation is chosen once, from the posture he has on entering the phase.
            IniciaAnimAccion(bicho && bicho->estadoLogico ? AnimTambaleo(bicho->estadoLogico->actual) : -1, 1);
            break;
        case kFaseDesmayo:
            if (bicho) bicho->estadoAtontado = kCondicionAturdido;
            ticksVeneno = TicksSegundaDosis();
            break;
        case kFaseMuerte:
            if (bicho) bicho->estadoAtontado = kCondicionMuerto;
            break;
        case kFaseRecuperacion:
            if (bicho) bicho->estadoAtontado = kCondicionNormal;
            if (vigilador) {
                vigilador->ActivaVista();
                vigilador->Alertar();
            }
            if (sentidos) sentidos->percibe = 1;
            ticksVeneno = kTicksRecuperacion;
            SetIndicadorSoldado(kIndicadorVeneno, kTicksIndicadorVeneno);
            break;
        default: break;
    }
}

void ComporAlemanScript::ActualizaVeneno() {
    using namespace veneno_aleman;
    switch (fase) {
        case kFaseTambaleo:
            // A duration of 0 ends the stagger on the first update. With 3 the updates leave 2, 1
            // and 0, and the third one moves on to recovery.
            if (ticksVeneno > 0) ticksVeneno--;
            if (ticksVeneno != 0) break;
            ParaAnimAccion();
            SetFaseVeneno(kFaseRecuperacion, true);
            break;
        case kFaseDesmayo:
            // The knock-out changes the mode: this runs once.
            Atonta(kTicksDesmayo);
            break;
        case kFaseMuerte:
            if (bicho) ImpactoVeneno(*bicho);
            // The impact may already have ended him.
            if (modo != MSA_MUERTO) EntraMuerto();
            break;
        case kFaseRecuperacion:
            // A stimulus goes before the countdown: if he reacts to it, the tick is not counted
            // and the action is not abandoned from here.
            if (ReaccionaEstimulo(true)) break;
            if (ticksVeneno > 0) ticksVeneno--;
            if (ticksVeneno == 0) AbandonaAccion();
            break;
        default: break;
    }
}

void ComporAlemanScript::MensajeVeneno() {
    using namespace veneno_aleman;
    // A dead soldier takes no more doses.
    if (modo == MSA_MUERTO || (muerte && muerte->GetEstadoVida() == 2)) return;
    if (SoldadoFueraDeAccion()) {
        // With two doses already taken this is the fatal one, so the impact is sent at once
        // instead of adding ticks.
        if (dosisVeneno >= 2) {
            dosisVeneno = kDosisMortal;
            if (bicho) ImpactoVeneno(*bicho);
            return;
        }
        // Read before the count goes up, so a soldier with no doses gets the time of the first and
        // one with a single dose that of the second.
        const int32_t extra = dosisVeneno == 0 ? TicksPrimeraDosis() : TicksSegundaDosis();
        // The time goes to the counter of the state he is in. If none of these flags is set no
        // time is added, yet the dose still counts.
        if (flags & (FL_ATONTADO | FL_EMPUJADO | FL_NARCOTIZADO))
            ticksAtontado += extra;
        else if (flags & FL_TROPEZADO)
            ticksTropiezo += extra;
        dosisVeneno++;
        return;
    }
    if (sentidos) {
        // Stimuli gathered before the dose are dropped, so the action begins with none waiting.
        sentidos->pendientes.Clear();
        sentidos->nuevoEstimulo = 0;
    }
    PreparaAccion();
    IniciaVeneno();
}
