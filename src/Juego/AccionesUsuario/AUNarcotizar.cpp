// Drugging: the object's validity, the walk, the crouched work and the dose.
#include "Juego/AccionesUsuario/AUNarcotizar.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// Spends doses of carried narcotics on an object, either at the end of a walk or directly between
// two inventory items. Order 298 enters at Inicia, after which Update steps through approach,
// turn, crouch, work and standing up. Order 299 is settled inside UsaInventario without changing
// estado. Both paths end in Narcotiza, whose callers first check the object with IsObjetivoValido.
// golpeDado records that the current run's dose has been given, which keeps Update, Inicia and
// Terminar from giving it twice.
constexpr int32_t kOrdenNarcotizar = 298;
constexpr int32_t kOrdenNarcotizarInventario = 299;
constexpr int32_t kAproxNarcotizar = 2;
// The narcotics' byte after the dose count: used on a box of bottles.
constexpr int32_t kByteUsadoEnCaja = 4;

// A missing character or logical state counts as standing, so the crouch and stand-up animations
// are then played.
bool DePieNarcotizar(const Bicho* b) { return !b || !b->estadoLogico || b->estadoLogico->actual == EL_NORMAL; }

} // namespace

int32_t AUNarcotizar::IdAnim(int32_t cual) {
    // Looked up once, on the first call, and kept. The order must match ANIM_AGACHARSE,
    // ANIM_TRABAJO and ANIM_LEVANTARSE, which index it.
    static const int32_t ids[3] = {FindIdAnimacion("DE_PIE_A_CUCLILLAS"), FindIdAnimacion("CUCLILLAS_ACTIVIDAD"),
                                   FindIdAnimacion("CUCLILLAS_A_DE_PIE")};
    return cual >= 0 && cual < 3 ? ids[cual] : -1;
}

void AUNarcotizar::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    golpeDado = 0;
}

bool AUNarcotizar::IsObjetivoValido(const Bicho* o) const {
    // A true result implies that bicho exists and carries narcotics, which is why callers use
    // bicho without another check after it.
    if (!o || !bicho || !bicho->HasContenidoTipo(TPB_NARCOTICOS)) return false;
    if (o->tipo == TPB_BOTELLA || o->tipo == TPB_COMIDA_PERRO) return true;
    return o->tipo == TPB_CAJADEBOTELLAS && ByteDatosTipo(o, 0) == 0;
}

void AUNarcotizar::Narcotiza(Bicho* narcoticos, Bicho* o) {
    // Set before the checks, so a missing item still counts as this run's dose and is not tried
    // again on every tick.
    golpeDado = 1;
    if (!narcoticos || !o || !narcoticos->datosTipo) return;
    DatosEspecificos& d = *narcoticos->datosTipo;
    if (!GetEstadoPartida().invulnerable) d.palabras[0]--;
    o->NotifyEvento(kEventoNarcotizado, 0);
    // With kByteUsadoEnCaja at 4 the word is 4 / 4 = 1 and the shift is 8 * (4 % 4) = 0, so bit 0
    // of palabras[1] is set and the dose count in palabras[0] is untouched.
    if (o->tipo == TPB_CAJADEBOTELLAS) d.palabras[kByteUsadoEnCaja / 4] |= 1 << (8 * (kByteUsadoEnCaja % 4));
    // Spent narcotics leave the backpack and the world disposes of them.
    if (d.palabras[0] <= 0 && narcoticos->contenedor && narcoticos->contenedor->DropContenidoOculto(narcoticos) == 0 &&
        g_Mundo)
        g_Mundo->AddBichoABorrar(narcoticos);
}

bool AUNarcotizar::AplicaOTermina() {
    Bicho* o = GetObjetivo();
    if (!IsObjetivoValido(o)) {
        Terminar(TERMINA_PROPIA);
        return false;
    }
    Narcotiza(bicho->FindContenidoTipo(TPB_NARCOTICOS), o);
    return true;
}

bool AUNarcotizar::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case kOrdenDejaDeIr: Terminar(TERMINA_PROPIA); return true;
        case kOrdenNarcotizar: Inicia(o); return true;
        case kOrdenNarcotizarInventario: UsaInventario(o); return true;
        default: return false;
    }
}

void AUNarcotizar::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    // A new order that interrupts crouched work gives the old object its dose first, because
    // SetVictima below forgets that object. golpeDado then returns to 0 for the new run.
    if ((estado == AGACHANDOSE || estado == TRABAJANDO) && !golpeDado && IsObjetivoValido(GetObjetivo()))
        Narcotiza(bicho->FindContenidoTipo(TPB_NARCOTICOS), GetObjetivo());
    golpeDado = 0;
    Bicho* nuevo = o.GetRef<Bicho>(0);
    SetVictima(nuevo);
    // Checked after the dose above, which may have used up the narcotics; in that case the new
    // order is refused.
    if (IsObjetivoValido(nuevo)) {
        compor->SetAccionEnCurso(1);
        FindContenidoMarca(bicho, TPB_NARCOTICOS, 1);
        if (compor->IrABicho(nuevo, o.valor == 1, compor->TestGestorPostura(), kAproxNarcotizar) == 0) {
            estado = APROXIMANDO;
            MarcaOrdenAceptada(bicho, 2);
            return;
        }
    }
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

void AUNarcotizar::UsaInventario(const Orden& o) {
    if (!bicho || !compor) return;
    Bicho* narcoticos = o.GetRef<Bicho>(0);
    Bicho* otro = o.GetRef<Bicho>(4);
    const auto esNarcotico = [](const Bicho* b) { return b && b->tipo == TPB_NARCOTICOS; };
    // The two items may come in either order. They are swapped so that narcoticos is the drug, and
    // with no drug among them nothing happens.
    if (!esNarcotico(narcoticos)) {
        if (!esNarcotico(otro)) return;
        std::swap(narcoticos, otro);
    }
    SetVictima(otro);
    if (IsObjetivoValido(otro)) {
        compor->SetAccionEnCurso(1);
        Narcotiza(narcoticos, otro);
    }
    // The inventory window that gave the order unlocks.
    if (o.jugador == GetEstadoPartida().jugadorLocal)
        if (ServiciosPartida* s = GetServiciosPartida()) s->TerminaOrdenInventario();
}

int AUNarcotizar::Update() {
    if (estado != REPOSO && (!bicho || !compor)) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    // TRABAJANDO is left out on purpose: once the dose is given, the object may stop being valid
    // or the narcotics may be gone, yet the work still has to play out. AplicaOTermina makes the
    // check in that state.
    if (estado >= APROXIMANDO && estado <= AGACHANDOSE && !IsObjetivoValido(GetObjetivo())) {
        Terminar(TERMINA_PROPIA);
        LimpiaMarca();
        return 0;
    }
    // compor is known to exist only outside REPOSO, thanks to the first check, so it is not
    // touched when idle.
    const int32_t mov = estado != REPOSO ? compor->GetEstadoMovimiento() : 0;
    const bool animando = estado != REPOSO && compor->GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO;
    switch (estado) {
        case APROXIMANDO:
            if (mov == GestorMovimiento::HECHO) {
                GirarHaciaPosDe(GetObjetivo());
                estado = GIRANDO;
            } else if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GIRANDO:
            // Any result other than still turning moves on, so a failed turn does not hold up the
            // work.
            if (mov == GestorMovimiento::EN_CURSO) break;
            if (DePieNarcotizar(bicho)) {
                compor->StartAnim(IdAnim(ANIM_AGACHARSE));
                estado = AGACHANDOSE;
            } else {
                compor->StartAnim(IdAnim(ANIM_TRABAJO));
                estado = TRABAJANDO;
            }
            break;
        case AGACHANDOSE:
            if (!animando) {
                compor->StartAnim(IdAnim(ANIM_TRABAJO));
                estado = TRABAJANDO;
            }
            break;
        case TRABAJANDO: {
            ReproductorAnim* r = compor->GetReproductorAnim();
            const int32_t trabajo = IdAnim(ANIM_TRABAJO);
            if (animando) {
                // The dose falls on the animation's event point while it plays. If there is no
                // such point, or it was missed, the line after this block gives the dose when the
                // animation ends.
                if (!golpeDado && r && r->HasPuntoEvento(trabajo) && r->IsEnEvento(trabajo, nullptr)) AplicaOTermina();
                break;
            }
            // On false Terminar has already reset the action, so going on would start the stand-up
            // animation for an action that is over.
            if (!golpeDado && !AplicaOTermina()) break;
            if (!DePieNarcotizar(bicho)) {
                Terminar(TERMINA_PROPIA);
            } else {
                compor->StartAnim(IdAnim(ANIM_LEVANTARSE));
                estado = LEVANTANDOSE;
            }
            break;
        }
        case LEVANTANDOSE:
            if (!animando) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    LimpiaMarca();
    return 0;
}

void AUNarcotizar::Terminar(int32_t razon) {
    if (compor) {
        compor->StopMovimiento();
        // On death the animation is left alone and no pending dose is given.
        if (razon != TERMINA_MUERTE) {
            compor->StopAnim();
            // Ending during the crouch or the work still delivers the dose once. This has to come
            // before Limpia, which drops the target and resets both estado and golpeDado.
            if ((estado == AGACHANDOSE || estado == TRABAJANDO) && !golpeDado && IsObjetivoValido(GetObjetivo())) {
                Narcotiza(bicho->FindContenidoTipo(TPB_NARCOTICOS), GetObjetivo());
                if (ReproductorAnim* r = compor->GetReproductorAnim()) r->SetAnimacionBase(IdAnim(ANIM_TRABAJO));
            }
        }
        compor->SetAccionEnCurso(0);
    }
    // The narcotics keep following their holder but are no longer in use.
    if (bicho && bicho->contenido)
        if (Bicho* n = bicho->contenido->FindTipo(TPB_NARCOTICOS)) bicho->contenido->SetEnUso(n, false);
    Limpia();
}

void AUNarcotizar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.SetPalabra(22, e.GetPalabra(22) | 0x100000);
    const Bicho* n = bicho ? bicho->FindContenidoTipo(TPB_NARCOTICOS) : nullptr;
    if (!n) return;
    const int32_t dosis = n->datosTipo ? n->datosTipo->palabras[0] : 0;
    e.SetPalabra(48, uint32_t(dosis));
    // The bit needs at least one dose: narcotics with a count of 0 show 0 in word 48 and leave
    // word 12 unchanged.
    if (dosis > 0) e.SetPalabra(12, e.GetPalabra(12) | 0x800000);
}

int AUNarcotizar::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, golpeDado);
        // A true result reports failure. estado is tested only after all three fields have gone
        // through the stream, so the sequence is the same whatever its value.
        return fallo || estado < REPOSO || estado > LEVANTANDOSE;
    });
}
