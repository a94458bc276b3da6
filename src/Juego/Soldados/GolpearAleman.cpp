// The enemy soldier's fight with fists and feet when he has no firearm of his own at hand: he stares
// at the enemy, chases him, hits him at close range, follows him to where he was last expected and
// ends alert or calling the alarm. The senses' stimulus of each tick becomes a set of event bits;
// small tables map the first bit set to the next phase.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>
#include <cstring>

namespace golpear_aleman {

constexpr int32_t kAccionGolpear = 37;
// Serializa writes fase to the saved block as this raw number, so renumbering a phase would make
// blocks already saved resume in another one.
enum : int32_t {
    FASE_MIRAR = 127,
    FASE_PERSEGUIR = 128,
    FASE_GOLPEAR = 129,
    FASE_IR = 130,
    FASE_ALERTA = 131,
    FASE_ALARMA = 132,
};
// The event bits of a tick; the high bits carry no meaning for the transitions.
enum : uint32_t {
    // These values travel too: Serializa stores bitsGolpear whole. VISTO also stands for an enemy
    // who was only heard, since LeeEventosGolpear sets it for his noises.
    VISTO = 0x1,
    CERCA = 0x2,
    LEJOS = 0x4,
    MOVIDO = 0x8,
    PERDIDO = 0x10,
    kBitsAltos = 0x3F000000,
    kSinVer = 0x1000010,
};
// A square, as are the other constants ending in 2, to be compared with Dist2 without a root: 900
// is 30 units, 1 is 1 unit and 1e8 is 10000 units.
constexpr float kCerca2 = 900.0f;
constexpr float kMovido2 = 1.0f;
constexpr float kMismoSector2 = 1e8f;
constexpr float kRutaLarga = 600.0f;
constexpr float kFactorRodeo = 4.0f;
constexpr float kVelocidadCarrera = 5.5f;
constexpr uint8_t kOpcionCamino = 0x4B;
constexpr uint32_t kEstadoCorre = 0x10;
constexpr int32_t kPlantillaGolpe = 21;
constexpr int32_t kIndicadorAlerta = 22;
constexpr int32_t kTicksIndicadorMirar = 50;
constexpr int32_t kTicksAlerta = 85;
constexpr int32_t kTicksAlarma = 100;
constexpr uint32_t kTumbado = 11;
// The stimulus kinds the fight reads.
constexpr int32_t kPerdidoDeVista = 1;
constexpr int32_t kRuidoLejano = 27;
constexpr int32_t kIntruso = 8;
constexpr int32_t kOtroAviso = 18;

// One row: when bit is set, go to fase. With cerrar false the phase being left is not closed, so a
// move under way is not stopped before the next one is asked for.
struct Transicion {
    uint32_t bit;
    int32_t fase;
    bool cerrar;
};
// Row order is priority, because Busca returns the first match.
constexpr Transicion kMirar[] = {{PERDIDO, FASE_IR, true}, {MOVIDO, FASE_PERSEGUIR, true}};
// MOVIDO stands before CERCA, so an enemy at close range who has shifted over 1 unit from his
// expected place is chased again, not hit. Bits 0xB (VISTO, CERCA, MOVIDO) give FASE_PERSEGUIR;
// 0x3 gives FASE_GOLPEAR.
constexpr Transicion kPerseguir[] = {
    {PERDIDO, FASE_IR, false}, {MOVIDO, FASE_PERSEGUIR, false}, {CERCA, FASE_GOLPEAR, true}};
constexpr Transicion kIr[] = {{CERCA, FASE_GOLPEAR, true}, {LEJOS, FASE_PERSEGUIR, false}};
constexpr Transicion kAlerta[] = {{CERCA, FASE_GOLPEAR, true}, {LEJOS, FASE_PERSEGUIR, true}};

template <size_t N> const Transicion* Busca(const Transicion (&tabla)[N], uint32_t bits) {
    for (const Transicion& t : tabla)
        if (bits & t.bit) return &t;
    return nullptr;
}

float Dist2(const float a[3], const PosMundo& b) {
    const float dx = b.x - a[0], dy = b.y - a[1], dz = b.z - a[2];
    return dx * dx + dy * dy + dz * dz;
}

float Dist2(const PosMundo& a, const PosMundo& b) {
    const float p[3] = {a.x, a.y, a.z};
    return Dist2(p, b);
}

} // namespace golpear_aleman

void ComporAlemanScript::GiraVistaHacia(const PosMundo& pos) {
    if (!bicho || !bicho->vista) return;
    // Angles are 32-bit fractions of a turn, with pi as 2^31. A target straight along +y gives
    // pi/2, or 0x40000000; one along -y gives -0x40000000, which wraps to 0xC0000000. The step
    // through int64_t is needed because converting a negative double straight to unsigned is
    // undefined, and pi itself would not fit in int32_t.
    const double a = std::atan2(double(pos.y) - double(bicho->pos[1]), double(pos.x) - double(bicho->pos[0]));
    const uint32_t hacia = uint32_t(int64_t(a * (2147483648.0 / 3.14159265358979323846)));
    // The view takes its heading relative to the body. The unsigned subtraction wraps, so
    // 0x40000000 less a body angle of 0x80000000 gives 0xC0000000, a quarter turn to the other
    // side.
    bicho->vista->SetDireccion(hacia - bicho->angulo);
}

void ComporAlemanScript::IniciaGolpear(const Objetivo& objetivo) {
    using namespace golpear_aleman;
    // A copy: the target may be the field written below.
    const Objetivo o(objetivo);
    // A result of 1 means the change has to wait: the target and the action are parked in the
    // pending fields and no phase is entered yet.
    if (SalModo(0) == 1) {
        objetivoGolpeado = o;
        modoPendiente = MSA_ACCION, accionPendiente = kAccionGolpear;
        PosponCambio(1);
        return;
    }
    objetivoGolpeado = o;
    // The estimate and VISTO must be in place before SetFaseGolpear, whose entry code turns the
    // view to the expected position only when that bit is set.
    datosAtaque2.Update(objetivoGolpeado);
    bitsGolpear |= VISTO;
    EntraAccion(kAccionGolpear, 0);
    // A soldier already alerted skips the stare and goes straight into the chase.
    SetFaseGolpear(alertado == 1 ? FASE_PERSEGUIR : FASE_MIRAR, false);
}

// Starts a run to the enemy's expected place. Zero means the move was accepted; callers take any
// other value as no way there, which is also the answer without a movement manager.
int ComporAlemanScript::PersigueGolpeado() {
    using namespace golpear_aleman;
    if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
    if (!gestorMovimiento) return 1;
    return gestorMovimiento->GoToPos(datosAtaque2.GetPosPrevista(), kVelocidadCarrera, 1, 0, 0,
                                     GestorMovimiento::kTipoMovimientoDefecto, kOpcionCamino);
}

// The path to the enemy's expected place, in the same sector, is a long detour: over 600 units and
// over four times the straight distance.
bool ComporAlemanScript::RodeoLargoGolpear() {
    using namespace golpear_aleman;
    // Ask only after PersigueGolpeado has returned 0, since the length read is that of the
    // manager's current route. For 100 units straight, a route of 700 counts as a detour (over 600
    // and over 400); for 200 units it does not, as 700 is under 800.
    if (!bicho || !gestorMovimiento) return false;
    const float d2 = Dist2(bicho->pos, datosAtaque2.GetPosPrevista());
    if (!(d2 < kMismoSector2)) return false;
    const float ruta = gestorMovimiento->GetDistanciaRuta();
    return ruta > kRutaLarga && ruta > kFactorRodeo * std::sqrt(d2);
}

// Undoes what the entry of the current phase set going. It reads fase, so it has to run before
// SetFase replaces it.
void ComporAlemanScript::CierraFaseGolpear() {
    using namespace golpear_aleman;
    switch (fase) {
        case FASE_MIRAR: QuitaIndicador(); break;
        case FASE_PERSEGUIR:
        case FASE_IR:
            if (gestorMovimiento) gestorMovimiento->Stop();
            break;
        case FASE_GOLPEAR: ParaAnimAccion(); break;
        case FASE_ALERTA:
            if (vigilador) vigilador->ResetVista();
            QuitaIndicador();
            break;
        default: break;
    }
}

// Closes the old phase if asked, then runs the entry work of the new one. Entry can fail and call
// this again: a chase falls to FASE_ALARMA and a walk to FASE_ALERTA. Neither of those enters a
// further phase here, so the nesting stops at one level.
void ComporAlemanScript::SetFaseGolpear(int32_t nuevaFase, bool cerrar) {
    using namespace golpear_aleman;
    if (cerrar) CierraFaseGolpear();
    SetFase(nuevaFase);
    const bool visto = (bitsGolpear & VISTO) != 0;
    switch (nuevaFase) {
        case FASE_MIRAR:
            if (vigilador) vigilador->ResetVista();
            if (visto) GiraVistaHacia(datosAtaque2.GetPosPrevista());
            ticksGolpear = tiempoApuntandoFijo;
            break;
        case FASE_PERSEGUIR:
            if (vigilador) vigilador->ResetVista();
            if (visto) GiraVistaHacia(datosAtaque2.GetPosPrevista());
            AlertaSoldado();
            if (PersigueGolpeado() != 0)
                SetFaseGolpear(FASE_ALARMA, true);
            else if (RodeoLargoGolpear())
                IniciaGritarAlarma(Objetivo(objetivoGolpeado));
            break;
        case FASE_GOLPEAR: {
            if (visto) GiraVistaHacia(datosAtaque2.GetPosPrevista());
            const Bicho* enemigo = objetivoGolpeado.GetBicho();
            // The random draw is taken only when the kick is not chosen. The generator's state is
            // saved with the soldier, so an extra draw here would shift all his later ones.
            const char* nombre = enemigo && enemigo->tipoMotor == kTumbado ? "GOLPEAR_PATADA"
                                 : (aleatorio.Next() & 1)                  ? "GOLPEAR"
                                                                           : "GOLPEAR_2";
            IniciaAnimAccion(FindIdAnimacion(nombre), 1);
            // Counts down the whole round, of which the blow is one tick; see FASE_GOLPEAR in
            // ActualizaGolpear.
            ticksGolpe = ticksEntreGolpesJaimito;
            break;
        }
        case FASE_IR:
            if (vigilador) vigilador->ResetVista();
            if (PersigueGolpeado() != 0 || RodeoLargoGolpear()) SetFaseGolpear(FASE_ALERTA, true);
            break;
        case FASE_ALERTA:
            SetIndicadorSoldado(kIndicadorAlerta, -1);
            if (vigilador) vigilador->ResetVista();
            ticksGolpear = kTicksAlerta;
            if (vigilador) vigilador->Alertar();
            break;
        case FASE_ALARMA:
            ticksGolpear = kTicksAlarma;
            DaVozDeAlarma(true);
            break;
        default: break;
    }
}

void ComporAlemanScript::SalGolpear() {
    // The phase is closed first, while fase still tells what has to be stopped.
    CierraFaseGolpear();
    bitsGolpear = 0;
    objetivoGolpeado.Clear();
}

// The tick's event bits from the senses' current stimulus; false when the tick ends here.
bool ComporAlemanScript::LeeEventosGolpear() {
    using namespace golpear_aleman;
    bitsGolpear &= PERDIDO | kBitsAltos;
    bool visto = false;
    if (HayEstimuloBusqueda()) {
        Estimulo e;
        sentidos->pendientes.GetActual(e);
        Bicho* enemigo = objetivoGolpeado.GetBicho();
        Bicho* otro = e.objetivo.GetBicho();
        switch (e.tipo) {
            case kPerdidoDeVista:
                // The null test matters: with no entity on either side the two pointers would be
                // equal and the fight would be dropped.
                if (otro && otro == enemigo) {
                    QuitaIndicador();
                    AbandonaAccion();
                    return false;
                }
                break;
            case 4:
            case 6:
            case 7: {
                sentidos->nuevoEstimulo = sentidos->releer = 0;
                bitsGolpear = (bitsGolpear & ~(PERDIDO | kBitsAltos)) | VISTO;
                // The stimulus's target replaces the old one, so the fight can pass to another
                // enemy in mid-action.
                objetivoGolpeado = e.objetivo;
                const PosMundo donde = e.objetivo.GetPosicion();
                // Read before Update, so that MOVIDO measures the new sighting against the earlier
                // estimate. An estimate without a polygon counts as moved.
                const PosMundo prevista = datosAtaque2.GetPosPrevista();
                if (!prevista.poligono || Dist2(prevista, donde) > kMovido2) bitsGolpear |= MOVIDO;
                datosAtaque2.Update(e.objetivo);
                // Exactly one of the two bits is set. At 30 units the square is 900 and gives
                // LEJOS; at 29 it is 841 and gives CERCA. Without a character the result is CERCA.
                bitsGolpear |= bicho && Dist2(bicho->pos, donde) >= kCerca2 ? LEJOS : CERCA;
                visto = true;
                break;
            }
            case kRuidoLejano:
                // A noise from the enemy himself moves the estimate to where it was heard. It is
                // marked LEJOS and MOVIDO whatever the distance, so it leads to a chase and cannot
                // land a blow on that tick.
                if (e.GetObjeto() && e.GetObjeto() == enemigo) {
                    Objetivo oido;
                    oido.SetBichoPos(enemigo, e.pos);
                    datosAtaque2.Update(oido);
                    bitsGolpear = (bitsGolpear & ~(CERCA | PERDIDO | kBitsAltos)) | VISTO | LEJOS | MOVIDO;
                    visto = true;
                    break;
                }
                ReaccionaEstimulo(false);
                return false;
            case kIntruso:
            case kOtroAviso: break;
            default: ReaccionaEstimulo(false); return false;
        }
    }
    // Assigned, not added: a tick with no sighting or noise of the enemy drops the other bits and
    // leaves PERDIDO set.
    if (!visto) bitsGolpear = kSinVer;
    // Runs in each phase, but not on ticks that returned false above, so those lengthen the waits.
    if (ticksGolpear != 0) ticksGolpear--;
    return true;
}

// Applies the phase's transition table; true when a row fired.
bool ComporAlemanScript::TransicionGolpear() {
    using namespace golpear_aleman;
    const Transicion* t = nullptr;
    switch (fase) {
        case FASE_MIRAR: t = Busca(kMirar, bitsGolpear); break;
        case FASE_PERSEGUIR: t = Busca(kPerseguir, bitsGolpear); break;
        case FASE_IR: t = Busca(kIr, bitsGolpear); break;
        case FASE_ALERTA: t = Busca(kAlerta, bitsGolpear); break;
        // FASE_GOLPEAR and FASE_ALARMA have no table; ActualizaGolpear decides their changes
        // itself.
        default: break;
    }
    if (!t) return false;
    // Needed for the row to FASE_IR, whose entry does not alert the soldier as that of
    // FASE_PERSEGUIR does.
    if (fase == FASE_MIRAR) AlertaSoldado();
    SetFaseGolpear(t->fase, t->cerrar);
    return true;
}

// The blow: an impact with the blow's template on the enemy and a noise where the soldier stands.
void ComporAlemanScript::GolpeaEnemigo() {
    using namespace golpear_aleman;
    Bicho* enemigo = objetivoGolpeado.GetBicho();
    if (!bicho || !enemigo) return;
    PlantillaOrden orden;
    orden.Set(kPlantillaGolpe);
    MensajeImpacto m;
    m.tirador = bicho;
    // The message points at a local template and is itself a local, so both pointers are good only
    // until this method returns.
    m.plantilla = &orden;
    std::memcpy(m.pos, bicho->pos, sizeof m.pos);
    m.poligono = bicho->poligono;
    enemigo->NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    AddRuido(int32_t(CodigoEventoRuta("CACU")), bicho->pos, bicho->poligono, bicho);
}

void ComporAlemanScript::ActualizaGolpear() {
    using namespace golpear_aleman;
    if (!LeeEventosGolpear()) return;
    const bool visto = (bitsGolpear & VISTO) != 0;
    // Without a manager the move counts as failed, which sends a chase to FASE_ALARMA and a walk
    // to FASE_ALERTA.
    const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    switch (fase) {
        case FASE_MIRAR:
            if (TransicionGolpear()) return;
            if (visto) GiraVistaHacia(datosAtaque2.GetPosPrevista());
            // The second decrement of the tick, after the one in LeeEventosGolpear, so a stare of
            // 50 lasts 25 ticks. The indicator gets the remainder in twentieths: on the first tick
            // 48 * 20 / 50 = 19. The floor of 1 on total avoids a division by zero.
            if (ticksGolpear > 0) {
                ticksGolpear--;
                const int32_t total = tiempoApuntandoFijo > 0 ? tiempoApuntandoFijo : 1;
                SetIndicadorSoldado(int32_t(int64_t(ticksGolpear) * 20 / total), kTicksIndicadorMirar);
            }
            // Whichever decrement reaches 0 ends the stare.
            if (ticksGolpear <= 0) {
                AlertaSoldado();
                SetFaseGolpear(FASE_PERSEGUIR, true);
            }
            break;
        case FASE_PERSEGUIR:
            if (TransicionGolpear()) return;
            if (visto) GiraVistaHacia(datosAtaque2.GetPosPrevista());
            // He arrived and the enemy is neither close nor lost, so the phase is entered again to
            // ask for a path to the current estimate.
            if (mov == GestorMovimiento::HECHO)
                SetFaseGolpear(FASE_PERSEGUIR, false);
            else if (mov == GestorMovimiento::FALLIDO)
                SetFaseGolpear(FASE_ALARMA, true);
            break;
        case FASE_GOLPEAR: {
            if (bitsGolpear & PERDIDO) {
                SetFaseGolpear(FASE_IR, true);
                return;
            }
            if (visto) {
                const PosMundo prevista = datosAtaque2.GetPosPrevista();
                GiraVistaHacia(prevista);
                if (gestorMovimiento) {
                    const float punto[3] = {prevista.x, prevista.y, prevista.z};
                    gestorMovimiento->GirarHaciaPos(punto);
                }
            }
            // The blow lands on the tick when the count left equals the event frame of "GOLPEAR",
            // whichever animation is playing. With a round of 20 and an event at 8, that is the
            // 12th tick, and the round ends on the 20th. The first count tested is 19, so an event
            // frame of 20 or more would not hit.
            if (ticksGolpe != 0) ticksGolpe--;
            const Bicho* enemigo = objetivoGolpeado.GetBicho();
            const int32_t impacto =
                reproductorAnim ? reproductorAnim->GetFrameEvento(FindIdAnimacion("GOLPEAR"), nullptr) : -1;
            // CERCA comes from the stimulus's position, while this measures to where the enemy
            // stands now; both must hold.
            if ((bitsGolpear & CERCA) && ticksGolpe == impacto && enemigo && bicho &&
                Dist2(bicho->pos, PosMundo{enemigo->pos[0], enemigo->pos[1], enemigo->pos[2], enemigo->poligono}) <
                    distGolpeJaimito2)
                GolpeaEnemigo();
            // Closing and entering FASE_GOLPEAR again stops the old animation, picks a new one and
            // refills ticksGolpe.
            if (ticksGolpe == 0) SetFaseGolpear((bitsGolpear & LEJOS) ? FASE_PERSEGUIR : FASE_GOLPEAR, true);
            break;
        }
        case FASE_IR:
            if (TransicionGolpear()) return;
            // Arriving and failing end alike, because a sighting on the way would already have
            // fired the table above.
            if (mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO) SetFaseGolpear(FASE_ALERTA, true);
            break;
        case FASE_ALERTA:
            if (TransicionGolpear()) return;
            if (ticksGolpear == 0) AbandonaAccion();
            break;
        case FASE_ALARMA:
            if (visto) GiraVistaHacia(datosAtaque2.GetPosPrevista());
            if (bitsGolpear & PERDIDO) {
                SetFaseGolpear(FASE_IR, true);
                return;
            }
            // Until the 100 ticks run out only losing the enemy ends this phase; being close does
            // not start a blow earlier.
            if (ticksGolpear != 0) return;
            if (bitsGolpear & CERCA)
                SetFaseGolpear(FASE_GOLPEAR, true);
            else if (bitsGolpear & LEJOS)
                SetFaseGolpear(FASE_PERSEGUIR, true);
            else
                AbandonaAccion();
            break;
        default: break;
    }
}
