// Sticking to a character: the approach, the close following, the theft and letting go.
#include "Juego/AccionesUsuario/AUPegarseABicho.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Brings a character up to another, keeps it attached while the other moves, and opens a theft
// from there. Inicia stores the target, Update leads the approach, with a stand-up if needed, into
// Pegate, and PEGADO lasts until the following stops or soltarPedido is set. Roba blocks both
// characters and parks the action in ROBANDO, where Update only waits for DejaDeExaminar or
// another ending. Terminar takes back the marks left on both characters, which it must do before
// Limpia drops the target.
constexpr int32_t kOrdenDejaDeExaminarPegado = 97;
constexpr int32_t kOrdenPegarse = 222;
constexpr int32_t kOrdenSoltarPegado = 223;
constexpr int32_t kOrdenRobar = 224;
constexpr int32_t kAproxPegarse = 2;

} // namespace

void AUPegarseABicho::Limpia() {
    SetVictima(nullptr);
    estado = REPOSO;
    soltarPedido = 0;
}

int AUPegarseABicho::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

bool AUPegarseABicho::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeSoltar) return AccionUsuario::OnMensaje(codigo, parametro);
    // Only noted here; Update acts on it in PEGADO. A request made during the approach stays set
    // and ends the attachment on the tick after it begins.
    soltarPedido = 1;
    return true;
}

bool AUPegarseABicho::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case kOrdenPegarse: Inicia(o); return true;
        case kOrdenSoltarPegado:
            MarcaObjetivo(bicho, 4);
            Terminar(TERMINA_PROPIA);
            return true;
        case kOrdenRobar: Roba(); return true;
        case kOrdenDejaDeExaminarPegado: DejaDeExaminar(); return true;
        default: return false;
    }
}

void AUPegarseABicho::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    MarcaOrdenAceptada(bicho, 2);
    Bicho* v = o.GetRef<Bicho>(0);
    // A character cannot stick to itself: such an order stores no target, and the next Update ends
    // the action.
    SetVictima(v == bicho ? nullptr : v);
    IrAVictima(false, compor->TestGestorPostura(), kAproxPegarse);
    compor->SetAccionEnCurso(1);
    estado = APROXIMANDO;
}

// Needs bicho, compor and the target to be non-null, which Update has checked earlier in the same
// tick.
void AUPegarseABicho::Pegate() {
    Bicho* v = GetVictima();
    bicho->flagsVisibilidad |= kVisPegado;
    v->NotifyEvento(kEventoPegado, reinterpret_cast<intptr_t>(bicho));
    compor->IrAObjetoB(v);
    if (bicho->motor) bicho->motor->SetPareja(v);
    estado = PEGADO;
}

int AUPegarseABicho::Update() {
    LimpiaMarca();
    if (estado == REPOSO) return 0;
    const Bicho* v = GetVictima();
    // A target with any of these three bits set ends the action. ROBANDO is exempt because Roba
    // itself sets kBloqueado on the target, so the theft would otherwise be cancelled on the next
    // tick.
    if (!bicho || !compor || (estado != ROBANDO && (!v || (v->flagsEstado & (0x01 | 0x20 | kBloqueado))))) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t mov = compor->GetEstadoMovimiento();
    switch (estado) {
        case APROXIMANDO:
            if (mov == GestorMovimiento::EN_CURSO) break;
            if (mov != GestorMovimiento::HECHO) {
                // Attaching requires the normal posture, so a character in any other one stands up
                // first and Pegate waits for LEVANTANDOSE.
                Terminar(TERMINA_PROPIA);
            } else if (bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
                compor->CambiarPostura(0);
                estado = LEVANTANDOSE;
            } else {
                Pegate();
            }
            break;
        case LEVANTANDOSE:
            // Any end of the posture change leads on to Pegate, a failed one included.
            if (mov != GestorMovimiento::EN_CURSO) Pegate();
            break;
        case PEGADO:
            // The following counts as a movement in progress for as long as it works, so any other
            // state means contact was lost.
            if (soltarPedido || mov != GestorMovimiento::EN_CURSO) {
                soltarPedido = 0;
                Terminar(TERMINA_PROPIA);
            }
            break;
        default: break;
    }
    return 0;
}

void AUPegarseABicho::Roba() {
    if (!bicho) return;
    Bicho* v = GetVictima();
    if (!IsAliadoSeleccionable(bicho) || !v) {
        MarcaOrdenRechazada(bicho, 3);
        return;
    }
    bicho->flagsEstado |= kBloqueado;
    v->flagsEstado |= kBloqueado;
    const EstadoPartida& partida = GetEstadoPartida();
    // Outside a network game the examination opens directly. In one, it opens only where the local
    // side can control the character, while the lock on the next line does not depend on that.
    const bool abre = !partida.red || partida.PuedeControlar(bicho->GetNombreToken());
    if (partida.red) LockAliadosDeJugador(partida.GetControlador(bicho->GetNombreToken()));
    if (abre)
        if (ServiciosPartida* s = GetServiciosPartida()) s->AbreExamen(bicho, v);
    if (!partida.red) MarcaObjetivo(bicho, 4);
    estado = ROBANDO;
}

void AUPegarseABicho::DejaDeExaminar() {
    if (Bicho* v = GetVictima()) v->flagsEstado &= ~kBloqueado;
    if (bicho) bicho->flagsEstado &= ~kBloqueado;
    const EstadoPartida& partida = GetEstadoPartida();
    // Read before Terminar resets estado. The unlock pairs with the lock taken in Roba, so order
    // 97 without a theft under way releases nobody.
    if (estado == ROBANDO && partida.red && bicho)
        UnlockAliadosDeJugador(partida.GetControlador(bicho->GetNombreToken()));
    MarcaObjetivo(bicho, 4);
    Terminar(TERMINA_PROPIA);
}

void AUPegarseABicho::Terminar(int32_t) {
    if (compor) compor->StopMovimiento();
    Bicho* v = GetVictima();
    // During the approach nothing has been put on the target yet, so a kBloqueado found there
    // belongs to someone else and must stay.
    if (estado != APROXIMANDO && v && bicho) {
        bicho->flagsVisibilidad &= ~kVisPegado;
        v->NotifyEvento(kEventoSeparado, reinterpret_cast<intptr_t>(bicho));
        v->flagsEstado &= ~kBloqueado;
        bicho->flagsEstado &= ~kBloqueado;
    }
    Limpia();
    if (compor) compor->SetAccionEnCurso(0);
    if (bicho && bicho->motor) bicho->motor->SetPareja(nullptr);
}

void AUPegarseABicho::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (estado == PEGADO) e.pegadoA = GetVictima();
}

int AUPegarseABicho::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, soltarPedido);
        return fallo || estado < REPOSO || estado > ROBANDO;
    });
}
