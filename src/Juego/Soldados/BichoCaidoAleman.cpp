// The enemy soldier over a fallen character: he runs to it, looks at it and stands alert and, when
// the character asks for it, shouts the alarm over it. The aim pair of the soldiers is kept here too.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

namespace bicho_caido_aleman {

// Takes a soldier to a fallen character and through what he does there. IniciaBichoCaido registers
// the pair and orders the run; ActualizaBichoCaido then moves the phases on, each change passing
// through EntraFaseBichoCaido, which closes the old phase first. A character that asks for the
// shout is looked at, then the soldier stands alert and shouts; otherwise he only stands alert.
// RegistraApuntado and QuitaApuntado keep the soldier's single aim pair, which the bottle action
// uses too.
constexpr int32_t kAccionBichoCaido = 41;
constexpr int32_t kAccionEncoger = 42;
constexpr int32_t kFaseCorrer = 141;
constexpr int32_t kFaseAlerta = 142;
constexpr int32_t kFaseMirar = 143;
constexpr int32_t kFaseGritar = 144;
constexpr int32_t kTipoBichoCaido = 37;
constexpr int32_t kTicksApartado = 3000;
constexpr int32_t kTicksTrasFallo = 1000;
constexpr int32_t kTicksApuntadoBreve = 25;
constexpr int32_t kMensajeAlLlegar = 183;
constexpr int32_t kIndicadorAlerta = 23;
constexpr int32_t kTicksIndicadorAlerta = 15;
constexpr float kVelocidadCarrera = 5.5f;
constexpr int32_t kAproximacion = 2;

ListaLineasVision* Lineas() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->lineasVision.get() : nullptr;
}

// An id of -1 or a missing player counts as not playing, so a phase that waits for its animation
// moves on instead of hanging.
bool Animando(int32_t anim, const ReproductorAnim* r) {
    return anim != -1 && r && r->GetEstado() == ReproductorAnim::REPRODUCIENDO;
}

} // namespace bicho_caido_aleman

// Drops the previous pair before it sets the new one, so a soldier has one at a time. A null otro
// only clears the pair and leaves ticksEspera as it was.
void ComporAlemanScript::RegistraApuntado(Bicho* otro, int32_t ticks) {
    using namespace bicho_caido_aleman;
    QuitaApuntado();
    if (!otro) return;
    RefSegura::Set(&apuntadoPorBicho, otro);
    ticksEspera = ticks;
    if (ListaLineasVision* l = Lineas(); l && bicho) l->Add(bicho, otro, kTipoLineaObjetivo, true);
}

void ComporAlemanScript::QuitaApuntado() {
    using namespace bicho_caido_aleman;
    // Read before the reset below, which empties the reference.
    Bicho* previo = GetObjetivo<Bicho>(apuntadoPorBicho);
    if (ListaLineasVision* l = Lineas(); l && bicho && previo) l->Has(bicho, previo);
    RefSegura::Reset(&apuntadoPorBicho);
}

// The third byte of the character's kind data: set when the alarm is to be shouted over it.
bool ComporAlemanScript::BichoCaidoPideGrito() const {
    const Bicho* caido = GetObjetivo<Bicho>(bichoCaido);
    // Shifts the first word by 16 and keeps eight bits: 0x00010000 gives 1 and asks for the shout,
    // 0x0000FFFF gives 0 and doesn't. A character gone or without kind data asks for nothing.
    return caido && caido->datosTipo && ((uint32_t(caido->datosTipo->palabras[0]) >> 16) & 0xFFu) != 0;
}

// Goes by the current fase, so it has to run before SetFase. The run has nothing to close here.
void ComporAlemanScript::CierraFaseBichoCaido() {
    using namespace bicho_caido_aleman;
    if (fase == kFaseAlerta && vigilador) vigilador->ResetVistaB();
    if (fase == kFaseMirar || fase == kFaseGritar) ParaAnimAccionSiHay();
}

void ComporAlemanScript::SalBichoCaido() { CierraFaseBichoCaido(); }

void ComporAlemanScript::EntraFaseBichoCaido(int32_t nueva) {
    using namespace bicho_caido_aleman;
    CierraFaseBichoCaido();
    SetFase(nueva);
    if (nueva == kFaseAlerta) {
        if (vigilador) vigilador->Alertar();
        SetIndicadorSoldado(kIndicadorAlerta, kTicksIndicadorAlerta);
    } else if (nueva == kFaseMirar || nueva == kFaseGritar) {
        const int32_t id = FindIdAnimacion(nueva == kFaseMirar ? "MIRAR_MUERTO" : "GRITAR_ALARMA");
        // A soldier without the shout still raises the alarm, as the shout begins.
        if (!IniciaAnimAccion(id, 1) && nueva == kFaseGritar) DaVozDeAlarma(false);
    }
}

void ComporAlemanScript::IniciaBichoCaido(Bicho* caido) {
    using namespace bicho_caido_aleman;
    // Stored before SalModo, so that a start left pending still knows which character it is for.
    RefSegura::Set(&bichoCaido, caido);
    if (SalModo(0) == 1) {
        modoPendiente = MSA_ACCION, accionPendiente = kAccionBichoCaido;
        PosponCambio(1);
        return;
    }
    RegistraApuntado(caido, -1);
    EntraAccion(kAccionBichoCaido, 0);
    if (gestorMovimiento) gestorMovimiento->Stop();
    // A soldier who can't move never enters the run: the pair is registered again with a short
    // count of 25 in place of -1, a countdown of 3000 is set for this stimulus and action 42 takes
    // over.
    if (!PuedeMoverse()) {
        RegistraApuntado(caido, kTicksApuntadoBreve);
        if (sentidos) sentidos->SetCuentaAtras(kTipoBichoCaido, kTicksApartado);
        IniciaAccionSimple(kAccionEncoger);
        return;
    }
    SetFase(kFaseCorrer);
    if (gestorMovimiento)
        gestorMovimiento->GoToBicho(caido, kVelocidadCarrera, 1, 0, kAproximacion,
                                    GestorMovimiento::kTipoMovimientoDefecto,
                                    GestorMovimiento::kFlagsMovimientoDefecto);
}

void ComporAlemanScript::ActualizaBichoCaido() {
    using namespace bicho_caido_aleman;
    // The reaction runs a second time when the first took nothing: each run may take a stimulus.
    if (ReaccionaEstimulo(false) || ReaccionaEstimulo(false)) return;
    switch (fase) {
        case kFaseCorrer: {
            // No movement manager counts as a failed run, so the action ends rather than waiting
            // for an arrival.
            const int32_t e = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
            if (e == GestorMovimiento::HECHO) {
                // The character gets its event before its byte is read on the next line, so a
                // change it makes while handling the event already decides the phase.
                if (Bicho* caido = GetObjetivo<Bicho>(bichoCaido)) caido->NotifyEvento(kMensajeAlLlegar, 0);
                EntraFaseBichoCaido(BichoCaidoPideGrito() ? kFaseMirar : kFaseAlerta);
            } else if (e == GestorMovimiento::FALLIDO) {
                // After a failed run the countdown is 1000, a third of the one set for a soldier
                // who can't move at all.
                if (sentidos) sentidos->SetCuentaAtras(kTipoBichoCaido, kTicksTrasFallo);
                AbandonaAccion();
            }
            break;
        }
        case kFaseAlerta: {
            const int32_t clase = vigilador ? vigilador->GetClaseEstado() : 1;
            // The alert ran its course. The byte is read again here, so the shout follows for a
            // character that asks for it now, whatever it said on arrival. Class 2 ends the action
            // without a shout.
            if (clase == 1) {
                QuitaIndicador();
                if (BichoCaidoPideGrito())
                    EntraFaseBichoCaido(kFaseGritar);
                else
                    AbandonaAccion();
            } else if (clase == 2) {
                QuitaIndicador();
                AbandonaAccion();
            }
            break;
        }
        case kFaseMirar:
            if (!Animando(animAccion, reproductorAnim.get())) EntraFaseBichoCaido(kFaseAlerta);
            break;
        case kFaseGritar: {
            const int32_t id = FindIdAnimacion("GRITAR_ALARMA");
            // The alarm goes out on the animation's event frame. The test of animAccion limits
            // this to a shout that is really playing; one that couldn't start has raised the alarm
            // on entering the phase.
            if (id >= 0 && animAccion == id && reproductorAnim && reproductorAnim->IsEnEvento(id, nullptr))
                DaVozDeAlarma(false);
            if (!Animando(animAccion, reproductorAnim.get())) {
                ParaAnimAccionSiHay();
                AbandonaAccion();
            }
            break;
        }
        default: break;
    }
}
