// Examining: the walk, the switch's camera shot, the inventory view and the network exchange
// request or proposal, and the saved block.
#include "Juego/AccionesUsuario/AUExaminar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Walks a character to a target and then either plays a camera shot, for a switch, or opens an
// inventory view. Update only drives the walk; after arrival the action waits for an order to
// confirm or stop. While an examination lasts, kExaminado on both characters keeps either from
// being taken for another one. In network play with control per character, who controls each side
// decides between opening the view, asking for an exchange or proposing one, and the allies of the
// players involved stay locked until Terminar.
constexpr int32_t kAproxExaminar = 2;
constexpr uint32_t kBitLiberado = 0x2;
constexpr uint32_t kModoMochila = 0x2;

// Both settings are needed: a network game without control per character opens the view directly,
// like a local one.
bool RedPorPersonaje() {
    const EstadoPartida& p = GetEstadoPartida();
    return p.red && p.controlPorPersonaje;
}

const char* Nombre(const Bicho* b) { return b ? b->GetNombreToken() : ""; }

} // namespace

void AUExaminar::Limpia() {
    AccionCuerpoACuerpo::Limpia();
    estado = REPOSO;
    esInterruptor = 0;
    idEvento = -1;
    peticionAbierta = propuestaAbierta = 0;
}

// Either control bit is enough. The test fails once an examination has begun, since both sides
// then carry kExaminado, so it suits only the order and the walk.
bool AUExaminar::IsObjetivoValido(const Bicho* b) const {
    if (!b || !(b->flagsControl & (0x10 | 0x20)) || (b->flagsEstado & kExaminado)) return false;
    return !(bicho && (bicho->flagsEstado & kExaminado)) && !b->remolcador;
}

bool AUExaminar::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_EXAMINA_BICHO:
            // In later states the order is consumed without effect, which keeps a running view
            // from being replaced.
            if (estado == REPOSO || estado == ANDANDO) Empieza(o, false);
            return true;
        case V_EXAMINA_INTERRUPTOR:
            // The current shot is removed first, because arriving at the next switch overwrites
            // idEvento and the old event could no longer be found.
            if (estado == VIENDO_INTERRUPTOR && GetVictima()) QuitaEvento();
            Empieza(o, true);
            return true;
        case V_DEJA_DE_EXAMINAR:
        case V_CANCELA_PETICION_INTERCAMBIO:
        case V_CANCELA_PROPUESTA_INTERCAMBIO:
            // Must come before Terminar, which drops the target.
            LiberaObjetivo();
            if (bicho) bicho->flagsEstado &= ~kExaminado;
            MarcaObjetivo(bicho, 4);
            Terminar(TERMINA_PROPIA);
            return true;
        case V_ABRE_INVENTARIO:
        case V_CONFIRMA_PETICION_INTERCAMBIO: Confirma(); return true;
        default: return false;
    }
}

void AUExaminar::Empieza(const Orden& o, bool interruptor) {
    Bicho* objetivo = o.GetRef<Bicho>(0);
    if (!bicho || !compor || !IsObjetivoValido(objetivo)) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    // Set only after the validity test, so a refused order leaves the previous target in place for
    // Terminar to clean up.
    SetVictima(objetivo);
    if (IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxExaminar) != 0) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    esInterruptor = interruptor;
    estado = ANDANDO;
}

// Opens the view on a machine that controls either side. The pending request or proposal is closed
// in every case, even when nothing was opened.
void AUExaminar::Confirma() {
    Bicho* objetivo = GetVictima();
    if (estado == EXAMINANDO && objetivo && bicho && RedPorPersonaje()) {
        const EstadoPartida& p = GetEstadoPartida();
        if (p.PuedeControlar(Nombre(bicho)) || p.PuedeControlar(Nombre(objetivo))) {
            bicho->flagsEstado |= kExaminado;
            objetivo->flagsEstado |= kExaminado;
            if (ServiciosPartida* s = GetServiciosPartida()) s->AbreExamen(bicho, objetivo);
        }
    }
    CierraVentanas();
}

// Examina raises at most one of the two marks, so a single branch is enough. The marks are cleared
// even without services.
void AUExaminar::CierraVentanas() {
    ServiciosPartida* s = GetServiciosPartida();
    if (peticionAbierta) {
        if (s) s->CierraPeticionIntercambio();
    } else if (propuestaAbierta) {
        if (s) s->CierraPropuestaIntercambio();
    }
    peticionAbierta = propuestaAbierta = 0;
}

void AUExaminar::LiberaObjetivo() {
    Bicho* objetivo = GetVictima();
    if (!objetivo) return;
    objetivo->flagsEstado &= ~kExaminado;
    // The released bit is kept from soldiers, patrollers and commandos; other targets get it along
    // with the loss of kExaminado.
    if (objetivo->tipo != TPB_SOLDADO && objetivo->tipo != TPB_PATRULLERO && !IsComando(objetivo))
        objetivo->flagsEstado2 |= kBitLiberado;
}

void AUExaminar::QuitaEvento() {
    // The -1 guard makes repeated calls harmless.
    if (idEvento == -1) return;
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    idEvento = -1;
}

int AUExaminar::Update() {
    // PasoActivo is evaluated first, so its check runs in the waiting states too.
    if (!PasoActivo(estado != REPOSO) || estado != ANDANDO) return 0;
    if (!IsObjetivoValido(GetVictima())) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t mov = EstadoMovimiento();
    if (mov == GestorMovimiento::FALLIDO) Terminar(TERMINA_PROPIA);
    if (mov == GestorMovimiento::HECHO) Llega();
    return 0;
}

void AUExaminar::Llega() {
    Bicho* objetivo = GetVictima();
    // The switch branch sets no kExaminado and takes no locks, so Terminar only has the camera
    // event to undo. Without services or a switch record the state is still entered, with no
    // event.
    if (esInterruptor) {
        estado = VIENDO_INTERRUPTOR;
        ServiciosPartida* s = GetServiciosPartida();
        const auto* info = dynamic_cast<const InfoInterruptor*>(objetivo->datosTipo);
        if (s && info) idEvento = s->AddEventoCamaraPlano(bicho, info->camara, kDramaCamara);
        return;
    }
    if ((objetivo->flagsEstado & kExaminado) || bicho->noSeleccionable) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = EXAMINANDO;
    Examina();
}

// Say player 1 owns the examiner and player 2 the commando examined: machine 1 opens a request,
// machine 2 a proposal, and a third machine opens nothing. All three still set the flags and lock
// the allies of players 1 and 2.
void AUExaminar::Examina() {
    Bicho* objetivo = GetVictima();
    ServiciosPartida* s = GetServiciosPartida();
    const EstadoPartida& p = GetEstadoPartida();
    const bool red = RedPorPersonaje();
    const bool aliadoAjeno = IsComando(objetivo) && !p.PuedeControlar(Nombre(objetivo));
    if (!red) {
        if (s) s->AbreExamen(bicho, objetivo);
    } else if (p.PuedeControlar(Nombre(bicho))) {
        if (aliadoAjeno) {
            if (s) s->AbrePeticionIntercambio(bicho, objetivo, p.GetControlador(Nombre(objetivo)));
            peticionAbierta = 1;
        } else if (s) {
            s->AbreExamen(bicho, objetivo);
        }
    } else if (IsComando(objetivo) && p.PuedeControlar(Nombre(objetivo))) {
        if (s) s->AbrePropuestaIntercambio(bicho, objetivo, p.GetControlador(Nombre(bicho)));
        propuestaAbierta = 1;
    }
    bicho->flagsEstado |= kExaminado;
    objetivo->flagsEstado |= kExaminado;
    if (!red) return;
    const int32_t jugador = p.GetControlador(Nombre(bicho));
    LockAliadosDeJugador(jugador);
    // A target that is not a commando counts as the examiner's own, so one player is locked once
    // rather than twice.
    const int32_t otro = IsComando(objetivo) ? p.GetControlador(Nombre(objetivo)) : jugador;
    if (otro != jugador) LockAliadosDeJugador(otro);
}

void AUExaminar::Terminar(int32_t razon) {
    if (razon != TERMINA_MUERTE && compor) compor->StopMovimiento();
    Bicho* objetivo = GetVictima();
    ServiciosPartida* s = GetServiciosPartida();
    // Done while the target is still set, since control of either side decides whether this
    // machine closes its inventory.
    if (objetivo && bicho && RedPorPersonaje() && s && s->IsInventarioAbierto()) {
        const EstadoPartida& p = GetEstadoPartida();
        if (p.PuedeControlar(Nombre(bicho)) || (IsComando(objetivo) && p.PuedeControlar(Nombre(objetivo))))
            s->CierraVentanaInventario();
    }
    if (estado == VIENDO_INTERRUPTOR) QuitaEvento();
    if (estado == EXAMINANDO && objetivo && bicho) {
        bicho->flagsEstado &= ~kExaminado;
        objetivo->flagsEstado &= ~kExaminado;
        if (RedPorPersonaje()) {
            const EstadoPartida& p = GetEstadoPartida();
            const int32_t jugador = p.GetControlador(Nombre(bicho));
            UnlockAliadosDeJugador(jugador);
            // Same choice of players as in Examina, so each lock taken there is matched by one
            // unlock.
            const int32_t otro = IsComando(objetivo) ? p.GetControlador(Nombre(objetivo)) : jugador;
            if (otro != jugador) UnlockAliadosDeJugador(otro);
        }
        CierraVentanas();
    }
    SetVictima(nullptr);
    estado = REPOSO;
    if (compor) compor->SetAccionEnCurso(0);
}

void AUExaminar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // Depends on the character carrying contents and a grid, not on the state of this action.
    if (bicho && bicho->contenido && bicho->cuadricula) e.p.flagsModos |= kModoMochila;
}

int AUExaminar::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, esInterruptor);
        s->SerializaInt32(grabar, idEvento);
        // An active state needs its target, because Llega and Examina dereference it untested; a
        // block with estado ANDANDO and no target is rejected.
        return fallo || estado < REPOSO || estado > EXAMINANDO || (estado != REPOSO && !GetVictima()) ||
               esInterruptor > 1;
    });
}
