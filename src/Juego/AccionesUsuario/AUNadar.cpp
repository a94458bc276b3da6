// Swimming: to a point, out of the water at a point, through a water passage; the transfer link
// of the polygon reached and the water passage's destination.
#include "Juego/AccionesUsuario/AUNadar.h"

#include "Juego/AccionesUsuario/AUUsarTransfer.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Runs a unit's swimming orders as a small state machine. OnEvento hands an order to a helper that
// starts the movement through IrAPosB and sets estado, and Update then polls the movement state
// until it ends. On arrival a surface swim may take the floor polygon's transfer link, an exit
// passes to the motor through FinSalida, and a passage swim goes through UsaPasoAcuatico. Terminar
// closes an order and wipes the target fields, so poligonoSalida and paso have to be used before
// it is called.
constexpr uint32_t kPoligonoConEnlaceAgua = 0x800000;
constexpr uint32_t kBitAgachadoNado = 0x80;
constexpr uint32_t kNadandoNado = 5;
constexpr int32_t kIndiceVaziriNado = 9;
constexpr int32_t kPosturaNormalNado = 0, kPosturaAgachadoNado = 5;
// The door record's ways in, and the motor's placing kinds they lead to.
constexpr int32_t kPasoAndando = 1, kPasoBuceando = 2, kPasoAgachado = 3, kPasoNadando = 4;
constexpr int kColocaDePieAgua = 1, kColocaNadandoAgua = 5, kColocaBuceandoAgua = 6, kColocaAgachadoAgua = 11;

} // namespace

bool TomaTransferPoligono(Bicho* b) {
    if (!b || !b->poligono || !(b->poligono->flags & kPoligonoConEnlaceAgua) || !b->motor) return false;
    // Copied before the motor acts, because b->pos and b->angulo may already hold the new place
    // when the view is told where the character was.
    const float antes[3] = {b->pos[0], b->pos[1], b->pos[2]};
    const uint32_t angulo = b->angulo;
    b->SetReferencia2(b->poligono);
    b->motor->UsarTransferPoligono(ArgsMotor{});
    if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBichoReferencia(b, antes, angulo);
    return true;
}

bool PasoAcuaticoUsable(const Bicho* paso) {
    // The cast also turns down a passage whose record is of another type. A true result therefore
    // guarantees a non-null passage with a DatosPuerta record, and UsaPasoAcuatico relies on that
    // for its static_cast.
    const auto* d = paso ? dynamic_cast<const DatosPuerta*>(paso->datosTipo) : nullptr;
    return d && !d->cerradaMapa && !AUUsarTransfer::IsBloqueada(paso);
}

void UsaPasoAcuatico(Bicho* b, Bicho* paso) {
    if (!b || !b->motor || !PasoAcuaticoUsable(paso)) return;
    const auto* d = static_cast<const DatosPuerta*>(paso->datosTipo);
    Motor* m = b->motor;
    // busca carries the address of this array as an integer, so the array must stay alive through
    // the motor queries below.
    float punto[3] = {d->pos[0], d->pos[1], d->pos[2]};
    ArgsMotor busca;
    busca.v[0] = reinterpret_cast<intptr_t>(punto);
    busca.v[1] = d->escenario;
    // Kinds 1 and 3 use the polygon stored in the record, while 2 and 4 ask the motor for the
    // polygon at the point and set no destination if it finds none. For example, modoEntrar 3 goes
    // straight to SetDestino with placing kind 11, and 4 first needs FindPoligonoAccion to succeed
    // and then uses kind 5.
    switch (d->modoEntrar) {
        case kPasoAndando: m->SetDestino(d->poligono, d->pos, d->angulo, 1, kColocaDePieAgua); break;
        case kPasoAgachado: m->SetDestino(d->poligono, d->pos, d->angulo, 1, kColocaAgachadoAgua); break;
        case kPasoBuceando:
            if (auto* p = reinterpret_cast<PoligonoSuelo*>(m->FindPoligonoEn(busca)))
                m->SetDestino(p, d->pos, d->angulo, 1, kColocaBuceandoAgua);
            break;
        case kPasoNadando:
            if (auto* p = reinterpret_cast<PoligonoSuelo*>(m->FindPoligonoAccion(busca)))
                m->SetDestino(p, punto, d->angulo, 1, kColocaNadandoAgua);
            break;
        default: break;
    }
    EnfocaBichoDesde(b, paso, 0);
}

void AUNadar::Limpia() {
    estado = REPOSO;
    puntoSalida[0] = puntoSalida[1] = puntoSalida[2] = 0;
    poligonoSalida = nullptr;
    paso = nullptr;
    for (int32_t& w : trabajo) w = 0;
    refTrabajo[0] = refTrabajo[1] = nullptr;
}

int AUNadar::Init(NodoMsb* definicion) {
    Limpia();
    // Assigned after Limpia, which leaves this byte alone so that later calls from SetBicho and
    // Terminar keep the definition's setting. Without a definition it is 0.
    soloDeBuzo = definicion && definicion->GetBoolTag("SOLO_DE_BUZO", false) ? 1 : 0;
    return AccionUsuario::Init(definicion);
}

int AUNadar::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    AccionUsuario::SetBicho(b, c);
    return 0;
}

// Keeps the 0x80 bit and the logical state in step: a run order clears the bit and sets state 0,
// any other order sets the bit and state 5. The character with command index 9 is left as it is.
void AUNadar::PosturaSalida(bool corriendo) {
    if (!bicho || GetIndiceComandoToken(bicho->GetNombreToken()) == kIndiceVaziriNado) return;
    if (corriendo)
        bicho->flagsEstado &= ~kBitAgachadoNado;
    else
        bicho->flagsEstado |= kBitAgachadoNado;
    if (bicho->estadoLogico)
        bicho->estadoLogico->SetEstado(corriendo ? kPosturaNormalNado : kPosturaAgachadoNado, nullptr);
}

void AUNadar::NadaAPunto(const Orden& o) {
    auto* p = o.GetRef<PoligonoSuelo>(12);
    // An order that arrives during the climb-out is dropped without touching the state, so the
    // motor's change can finish. Value 7 has no name in the enum but is treated the same way.
    if (estado == SALIENDO || estado == 7 || !p) return;
    // A nonzero result means the movement did not start, so the order closes here. Zero leaves it
    // running for Update to follow.
    if (compor->IrAPosB(o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), p, o.valor == 1, compor->TestGestorPostura())) {
        MarcaObjetivo(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    // The motor type at this moment decides how the swim ends: only NADANDO_EN_AGUA tries the
    // polygon's transfer link on arrival, and it also reacts differently to V_DEJA_DE_IR.
    estado = bicho->tipoMotor == kNadandoNado ? NADANDO_EN_AGUA : NADANDO;
    MarcaOrdenAceptada(bicho, 2);
}

void AUNadar::SalDelAgua(const Orden& o) {
    puntoSalida[0] = o.GetFloat(0), puntoSalida[1] = o.GetFloat(4), puntoSalida[2] = o.GetFloat(8);
    poligonoSalida = o.GetRef<PoligonoSuelo>(12);
    if (estado == SALIENDO || estado == 7 || !poligonoSalida) return;
    const bool corriendo = o.valor == 1;
    // The posture is chosen now because the order is no longer at hand on arrival; FinSalida reads
    // the choice back from the flagsEstado bit.
    PosturaSalida(corriendo);
    if (compor->IrAPosB(puntoSalida[0], puntoSalida[1], puntoSalida[2], poligonoSalida, corriendo,
                        compor->TestGestorPostura())) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    compor->SetAccionEnCurso(1);
    estado = A_SALIDA;
}

void AUNadar::UsaTransferAcuatico(const Orden& o) {
    if (estado == SALIENDO || estado == 7) return;
    paso = o.GetRef<Bicho>(0);
    const bool corriendo = o.valor == 1;
    // This test also covers a null reference, so paso can be dereferenced inside. An unusable
    // passage and a movement that does not start both fall through to the refusal below, where
    // Terminar clears paso again.
    if (PasoAcuaticoUsable(paso)) {
        PosturaSalida(corriendo);
        if (compor->IrAPosB(paso->pos[0], paso->pos[1], paso->pos[2], paso->poligono, corriendo,
                            compor->TestGestorPostura()) == 0) {
            MarcaOrdenAceptada(bicho, 2);
            compor->SetAccionEnCurso(1);
            estado = A_PASO;
            return;
        }
    }
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

bool AUNadar::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_NADA_A_PUNTO:
        case V_SAL_DEL_AGUA_EN_PUNTO:
        case V_PARA_NADAR:
        case V_USA_TRANSFER_ACUATICO:
        case V_DEJA_DE_IR: break;
        default: return false;
    }
    // The order is one of this action's, so it counts as handled even with no character to carry
    // it out.
    if (!bicho || !compor) return true;
    switch (o.tipo) {
        case V_NADA_A_PUNTO: NadaAPunto(o); break;
        case V_SAL_DEL_AGUA_EN_PUNTO: SalDelAgua(o); break;
        case V_PARA_NADAR:
            MarcaObjetivo(bicho, 4);
            Terminar(TERMINA_PROPIA);
            break;
        case V_USA_TRANSFER_ACUATICO: UsaTransferAcuatico(o); break;
        // Only V_DEJA_DE_IR gets here, since the first switch let no other type through. NADANDO
        // asks the path to stop and waits in PARANDO, carrying on if DetieneCamino returns false;
        // NADANDO_EN_AGUA and A_SALIDA end at once. The remaining states ignore the order.
        default:
            if (estado == NADANDO) {
                if (DetieneCamino()) estado = PARANDO;
            } else if (estado == NADANDO_EN_AGUA || estado == A_SALIDA) {
                Terminar(TERMINA_PROPIA);
            }
            break;
    }
    return true;
}

void AUNadar::FinSalida() {
    Motor* m = bicho->motor;
    if (!poligonoSalida || !m) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    // The bit picks the motor change, and the motor is asked whether it can make it before it is
    // told to. After a walking order the bit is normally set, so change 11 is tried; after a
    // running order it is change 1. A refusal ends the action.
    const bool agachado = bicho->flagsEstado & kBitAgachadoNado;
    if (agachado && m->PuedeEstadoBicho11(ArgsMotor{})) {
        m->CambiaEstadoBicho11(ArgsMotor{});
    } else if (!agachado && m->PuedeEstadoBicho1(ArgsMotor{})) {
        m->CambiaEstadoBicho1(ArgsMotor{});
    } else {
        Terminar(TERMINA_PROPIA);
        return;
    }
    compor->SetAccionEnCurso(1);
    // From here Update watches the motor's state instead of the movement's.
    estado = SALIENDO;
}

int AUNadar::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t mov = compor->GetEstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    switch (estado) {
        case NADANDO:
            if (hecho || fallido) Terminar(TERMINA_PROPIA);
            break;
        case NADANDO_EN_AGUA:
            // The link is tried before Terminar, and its result is not needed: without a link the
            // swim simply ends where the character is.
            if (hecho) TomaTransferPoligono(bicho);
            if (hecho || fallido) Terminar(TERMINA_PROPIA);
            break;
        case A_SALIDA:
            if (hecho)
                FinSalida();
            else if (fallido)
                Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (hecho) Terminar(TERMINA_PROPIA);
            break;
        case SALIENDO: {
            // A refused change of posture ends the climb-out too, rather than waiting for good.
            const int32_t mot = bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
            if (mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO) Terminar(TERMINA_PROPIA);
            break;
        }
        case A_PASO:
            if (!paso) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho || fallido) {
                // UsaPasoAcuatico tests the passage again, so one that was blocked during the swim
                // leaves the character where it arrived.
                if (hecho) UsaPasoAcuatico(bicho, paso);
                Terminar(TERMINA_PROPIA);
            }
            break;
        default: break;
    }
    return 0;
}

// The reason makes no difference here. With no order under way the call only stops the movement
// and resets the fields, so it can be repeated.
void AUNadar::Terminar(int32_t) {
    if (compor) compor->StopMovimiento();
    Limpia();
    if (compor) compor->SetAccionEnCurso(0);
}

void AUNadar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho || bicho->HasContenidoTipo(6) || bicho->HasContenidoTipo(7)) return;
    // With soloDeBuzo at 0 the bit is set for whoever passes the test above; at 1 it also needs
    // bit 0x20 of the unit's flags.
    if (!soloDeBuzo || (compor && (compor->flagsUnidad & 0x20))) e.p.flagsModos |= 0x4;
}

int AUNadar::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading starts from cleared fields; saving must leave the running action as it is.
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded stores nothing beyond the base part, and that counts as
    // success.
    if (!cargada) return 0;
    // The same calls serve saving and loading, so their order is the stored layout. Moving one, or
    // joining the two loops around puntoSalida, would make existing recordings unreadable.
    s->SerializaInt32(grabar, estado);
    for (int i = 0; i < 3; i++) s->SerializaInt32(grabar, trabajo[i]);
    SerializaFloats(grabar, s, puntoSalida, 3);
    for (int i = 3; i < 6; i++) s->SerializaInt32(grabar, trabajo[i]);
    // The tests stop at the first failure, leaving the later references unread and the stream out
    // of step, so a load has to be abandoned here. The range check lets the unnamed values 4 and 7
    // through.
    if (s->HayError() || estado < REPOSO || estado > A_PASO || SerializaRefBichoExistente(grabar, refTrabajo[0], s) ||
        SerializaRefSector(grabar, poligonoSalida, s) || SerializaRefBichoExistente(grabar, refTrabajo[1], s)) {
        // Only a load releases the action; a failed save leaves the live one running.
        if (!grabar) Release();
        return 1;
    }
    s->SerializaInt32(grabar, trabajo[6]);
    s->SerializaUint8(grabar, soloDeBuzo);
    if (s->HayError() || SerializaRefBichoExistente(grabar, paso, s)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
