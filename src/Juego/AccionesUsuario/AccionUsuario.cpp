// User actions: the base's defaults, its hit mark and order gestures, the shared saved fields, the
// walk, the posture change and the use of a dummy.
#include "Juego/AccionesUsuario/AccionUsuario.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "utils/StreamGrabacion.h"

void AccionUsuario::ReleaseB() {
    // Only the owner, the unit and the loaded byte go; the hit mark and the gesture keep their
    // values until ClearDatos.
    bicho = nullptr;
    compor = nullptr;
    cargada = 0;
}

void AccionUsuario::ClearDatos() {
    bicho = nullptr;
    compor = nullptr;
    gestoRetrato = 0;
    gestoPendiente = 0;
    marcaPuesta = 0;
}

void AccionUsuario::ClearBichoB() {
    bicho = nullptr;
    compor = nullptr;
}

int AccionUsuario::Init(NodoMsb*) {
    cargada = 1;
    ClearDatos();
    return 0;
}

int AccionUsuario::SetBicho(Bicho* b, ComporUsuario* c) {
    // The fields are cleared before the test, so a refused call drops the former owner too, and
    // the action never holds a character without its unit after this call.
    ClearDatos();
    if (!b || !c) return 1;
    bicho = b;
    compor = c;
    return 0;
}

int32_t GetAnimSoltarPostura(const Bicho* b) {
    // The names are looked up once, on the first call, and the ids serve all characters from then
    // on.
    static const int32_t ids[2] = {FindIdAnimacion("SOLTAR"), FindIdAnimacion("SOLTAR_EN_TIERRA")};
    // A character without a logical state counts as standing.
    const int32_t p = b && b->estadoLogico ? b->estadoLogico->actual : EL_NORMAL;
    if (p == EL_NORMAL) return ids[0];
    return p == EL_AGACHADO ? ids[1] : -1;
}

bool AccionUsuario::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != 5 || !parametro || !compor) return false;
    // The record lives for this call only.
    const RegistroImpacto impacto = RegistroDeImpacto(*reinterpret_cast<const MensajeImpacto*>(parametro));
    // The damage is worked out before the impact is applied, so a deadly hit ends the action while
    // the unit has not yet received it. The mark is raised after that, and LimpiaMarca takes both
    // it and the interface bit 0x40 down again.
    if (Muerte* m = compor->GetMuerte())
        if (m->CalculaDanio(impacto, nullptr) == 0) Terminar(TERMINA_MUERTE);
    compor->RecibeImpacto(impacto);
    marcaPuesta = 1;
    if (bicho && bicho->interfaz) bicho->interfaz->p.flagsMarca |= 0x40;
    return true;
}

void AccionUsuario::MarcaObjetivo(Bicho* b, int32_t tipoSeleccion) {
    // While the hit mark is up the selection is left alone.
    if (b && !marcaPuesta) SelectBichoInterfaz(b, tipoSeleccion);
}

void AccionUsuario::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (!gestoPendiente) return;
    gestoPendiente = 0;
    e.gestoRetrato = gestoRetrato;
}

int AccionUsuario::Serializa(int grabar, StreamGrabacion* s, ComporUsuario* c) {
    // The unit is set after the fields are read because a load passes through ClearDatos, which
    // nulls compor. Setting it earlier would lose it.
    int r = SerializaDatos(grabar, s);
    if (!grabar) compor = c;
    return r;
}

void AccionUsuario::LimpiaMarca() {
    // The mark stays up until the unit reports state 2, and also for as long as there is no unit
    // to ask.
    if (!marcaPuesta || !compor || compor->estadoImpacto != 2) return;
    marcaPuesta = 0;
    if (bicho && bicho->interfaz) bicho->interfaz->p.flagsMarca &= ~0x40u;
}

void AccionUsuario::MarcaOrden(Bicho* b, int32_t tipoSeleccion, int32_t gesto) {
    if (b && compor) {
        Muerte* m = compor->GetMuerte();
        if (m && m->ConsumeEstado() == 1) SelectBichoInterfaz(b, tipoSeleccion);
    }
    // There is room for one gesture: a second order before the record is filled replaces the
    // first. It is stored even when no character was given to select.
    gestoRetrato = gesto;
    gestoPendiente = 1;
}

void AccionUsuario::MarcaOrdenAceptada(Bicho* b, int32_t tipoSeleccion) { MarcaOrden(b, tipoSeleccion, 2); }

void AccionUsuario::MarcaOrdenRechazada(Bicho* b, int32_t tipoSeleccion) { MarcaOrden(b, tipoSeleccion, 5); }

bool AccionUsuario::DetieneCamino() {
    if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual != 0) {
        Terminar(TERMINA_PROPIA);
        return false;
    }
    if (compor) compor->AbortaMovimiento();
    return true;
}

bool AccionUsuario::SerializaBase(int grabar, StreamGrabacion* s) {
    if (!s) return false;
    // A load starts from empty fields, so that a stream that breaks off leaves no owner or mark
    // from the former state.
    if (!grabar) {
        ClearDatos();
        cargada = 0;
    }
    s->SerializaUint8(grabar, cargada);
    if (s->HayError()) {
        cargada = 0;
        return false;
    }
    // Any nonzero byte read counts as loaded, so 7 becomes 1.
    if (!grabar) cargada = cargada ? 1 : 0;
    // An action that was not loaded is saved as this single byte and still counts as success.
    // Subclasses must therefore test cargada themselves before they touch their own fields, or
    // they would read bytes that belong to whatever follows.
    if (!cargada) return true;
    if (SerializaRefBicho(grabar, bicho, s)) {
        ReleaseB();
        return false;
    }
    s->SerializaUint8(grabar, marcaPuesta);
    s->SerializaInt32(grabar, gestoRetrato);
    s->SerializaUint8(grabar, gestoPendiente);
    if (s->HayError()) {
        // A failed save leaves the live fields as they are; only a failed load empties them.
        if (!grabar) {
            ClearDatos();
            cargada = 0;
        }
        return false;
    }
    return true;
}

int AccionUsuario::SerializaDatos(int grabar, StreamGrabacion* s) { return SerializaBase(grabar, s) ? 0 : 1; }

int AUCambiarPostura::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) postura = destino = 0;
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, postura);
    s->SerializaInt32(grabar, destino);
    return s->HayError() ? 1 : 0;
}

void AUUsarMuneco::LimpiaPropios() {
    // The dummy's pointer is only forgotten here; nothing is done to the entity itself.
    estado = REPOSO;
    colocado = 0;
    muneco = nullptr;
    posiciones[0] = posiciones[1] = PosMundo{};
}

int AUUsarMuneco::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) LimpiaPropios();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, colocado);
    // The tests run from left to right, so the stream order is state, colocado, dummy, first
    // position, second position, and the ranges are checked last. States 0 to 2 pass. On a failed
    // load only this class's fields are cleared here.
    if (s->HayError() || SerializaRefBicho(grabar, muneco, s) || SerializaPosMundo(grabar, posiciones[0], s) ||
        SerializaPosMundo(grabar, posiciones[1], s) || estado < REPOSO || estado > SOLTANDO || colocado > 1) {
        if (!grabar) LimpiaPropios();
        return 1;
    }
    return 0;
}

namespace {

constexpr uint32_t kPoligonoTransfer = 0x800000;
constexpr int32_t kPosturaNormal = 0;
constexpr int32_t kPosturaAgachado = 5;

int32_t PosturaLogica(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : kPosturaNormal; }

} // namespace

int AUGoTo::Init(NodoMsb* definicion) {
    estado = 0;
    esperaTick = 0;
    return AccionUsuario::Init(definicion);
}

int AUGoTo::SetBicho(Bicho* b, ComporUsuario* c) {
    // The state is dropped without Terminar, so no stop is sent to the former unit.
    estado = 0;
    esperaTick = 0;
    return AccionUsuario::SetBicho(b, c);
}

void AUGoTo::IrAPunto(const Orden& o) {
    compor->SetAccionEnCurso(1);
    const bool corriendo = o.valor == 1;
    PosMundo destino;
    // The order's data holds x, y and z as floats at bytes 0, 4 and 8, and the floor polygon at
    // byte 12.
    destino.x = o.GetFloat(0);
    destino.y = o.GetFloat(4);
    destino.z = o.GetFloat(8);
    destino.poligono = o.GetRef<PoligonoSuelo>(12);
    PosMundo admitida;
    // Each step needs the one before: a polygon, then an admissible position for this way of
    // moving, then the unit taking the walk, which it answers with 0. The walk goes to the
    // admitted position, not to the point as ordered.
    const bool llega = destino.poligono &&
                       GetPosicionAdmisibleOpciones(destino, bicho, compor->GetModoMovimiento(),
                                                    compor->GetCapacidades(corriendo), admitida) &&
                       compor->IrAPos(admitida, corriendo, compor->TestGestorPostura()) == 0;
    if (llega) {
        estado = 1;
        MarcaOrdenAceptada(bicho, 1);
        return;
    }
    // A refused order also ends a walk already under way, so the character does not go on to the
    // earlier destination.
    if (estado != 0) Terminar(TERMINA_PROPIA);
    MarcaOrdenRechazada(bicho, 3);
}

bool AUGoTo::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case 20: IrAPunto(o); return true;
        case 21:
            // A stop order outside state 1 counts as taken but changes nothing, so a second stop
            // during state 2 does no harm.
            if (estado != 1) return true;
            // In normal posture the action stays active in state 2 until Update sees the movement
            // finished; in another posture it ends at once.
            if (PosturaLogica(bicho) == kPosturaNormal) {
                compor->AbortaMovimiento();
                estado = 2;
            } else {
                Terminar(TERMINA_PROPIA);
            }
            return true;
        case 22:
            // A walk run by the movement manager is stopped first, since from here on the motor
            // moves the character.
            if (estado == 1 || estado == 2) compor->StopMovimiento();
            compor->SetAccionEnCurso(1);
            // The motor moves the character in the pad's direction by itself.
            if (bicho->motor) {
                const bool corre = o.valor == 1;
                bicho->motor->AvanzaSegunPad(uint32_t(o.GetPalabra(0)), bicho->GetDistanciaAproximacion(corre),
                                             corre ? 1 : 0);
            }
            // Pad movement lasts only while orders keep coming. The next Update lowers this byte
            // and the one after ends the action, unless another order 22 has raised it again in
            // between.
            esperaTick = 1;
            estado = 3;
            return true;
        default: return false;
    }
}

int AUGoTo::Update() {
    AccionUsuario::Update();
    if (!compor) return 0;
    const int32_t movimiento = compor->GetEstadoMovimiento();
    switch (estado) {
        case 1:
            if (movimiento == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (movimiento == GestorMovimiento::HECHO) {
                PoligonoSuelo* pol = bicho ? bicho->poligono : nullptr;
                // Only a walk that was completed on a polygon with this flag goes through the
                // link; a failed one ends above without it.
                if (pol && (pol->flags & kPoligonoTransfer)) {
                    // Through the link; the view follows from where the character stood, keeping
                    // the main camera's turn.
                    const float antes[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
                    bicho->SetReferencia2(pol);
                    // The angles are read before the transfer. Without game services they stay 0,
                    // and the view is then given a turn of 0.
                    uint32_t inclinacion = 0, giro = 0;
                    if (ServiciosPartida* s = GetServiciosPartida()) s->GetAngulosCamara(inclinacion, giro);
                    if (bicho->motor) bicho->motor->UsarTransferPoligono(ArgsMotor{});
                    EnfocaTrasTransfer(bicho, antes, giro);
                }
                Terminar(TERMINA_PROPIA);
            }
            break;
        case 2:
            if (movimiento == GestorMovimiento::HECHO || movimiento == GestorMovimiento::FALLIDO)
                Terminar(TERMINA_PROPIA);
            break;
        case 3:
            if (esperaTick)
                esperaTick = 0;
            else
                Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUGoTo::Terminar(int32_t) {
    // The reason makes no difference here: every end stops the movement and clears the action in
    // progress, and state 0 makes IsActiva false.
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    estado = 0;
    esperaTick = 0;
}

int AUGoTo::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        estado = 0;
        esperaTick = 0;
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, esperaTick);
    // Only states 0 to 3 exist in Update. A bad value or a short stream fails, and on a load
    // leaves the walk idle.
    if (s->HayError() || estado < 0 || estado > 3) {
        if (!grabar) estado = esperaTick = 0;
        return 1;
    }
    return 0;
}

int AUCambiarPostura::Init(NodoMsb* definicion) {
    postura = destino = 0;
    return AccionUsuario::Init(definicion);
}

void AUCambiarPostura::SetPostura(int32_t p) {
    // When the posture is already the one asked for, no change starts and postura stays 0, so the
    // action does not become active.
    if (PosturaLogica(bicho) == p) return;
    const uint32_t peaton = bicho->tipoMotor;
    // These motor types animate the change through the unit, and Update waits for its end. With
    // other motors the logical state is set on the spot and the action stays idle.
    if (peaton == 1 || peaton == 11 || peaton == 13) {
        compor->CambiarPostura(p, nullptr);
        compor->SetAccionEnCurso(1);
        postura = 1;
    } else if (bicho->estadoLogico) {
        bicho->estadoLogico->SetEstado(p, nullptr);
    }
}

void AUCambiarPostura::Agacha() {
    // RAVEVUR never crouches in her dress.
    constexpr int32_t kIndiceRavevur = 7;
    if ((compor->flagsUnidad & 0x40) && compor->trajeActual &&
        GetIndiceComandoToken(bicho->GetNombreToken()) == kIndiceRavevur)
        compor->SetTraje(nullptr);
    SetPostura(kPosturaAgachado);
    destino = kPosturaAgachado;
    // The bit follows the order, not the end of the animation, and it is what order 25 reads to
    // choose between crouching and standing.
    bicho->flagsEstado |= 0x80;
}

void AUCambiarPostura::Levanta() {
    // Standing is refused where the floor does not allow it, as under a low ceiling.
    if (bicho->tipoMotor == 11 && bicho->motor && !bicho->motor->PuedeEstadoBicho1(ArgsMotor{})) return;
    SetPostura(kPosturaNormal);
    destino = kPosturaNormal;
    bicho->flagsEstado &= ~0x80u;
}

bool AUCambiarPostura::OnEvento(const Orden& o) {
    if (o.tipo < 23 || o.tipo > 25) return false;
    // Orders that arrive during a change are taken but dropped, so a change under way is not
    // turned round halfway.
    if (postura == 1 || !bicho || !compor) return true;
    // Order 23 crouches, 24 stands and 25 toggles: with bit 0x80 set, 25 goes to Levanta, without
    // it to Agacha.
    if (o.tipo == 23 || (o.tipo == 25 && !(bicho->flagsEstado & 0x80)))
        Agacha();
    else
        Levanta();
    return true;
}

int AUCambiarPostura::Update() {
    AccionUsuario::Update();
    if (postura != 1 || !compor) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    // Only a completed change marks the character; a failed one just ends. Both leave the movement
    // no longer in progress, so Terminar skips its cut-short branch.
    if (m == GestorMovimiento::HECHO) {
        MarcaObjetivo(bicho, 4);
        Terminar(TERMINA_PROPIA);
    } else if (m == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_PROPIA);
    }
    return 0;
}

void AUCambiarPostura::Terminar(int32_t) {
    // A change cut short is stopped together with its animation, and the manager is then handed
    // the posture last asked for. A crouch interrupted halfway thus passes 5, in step with bit
    // 0x80, which was set when the order came.
    if (compor && compor->GetEstadoMovimiento() == GestorMovimiento::EN_CURSO) {
        compor->StopMovimiento();
        compor->StopAnim();
        if (GestorMovimiento* g = compor->GetGestorMovimiento()) g->CambiarPosturaB(destino, nullptr);
    }
    if (compor) compor->SetAccionEnCurso(0);
    postura = 0;
}

void AUCambiarPostura::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // This bit is set on every call, whether or not a posture change is running.
    e.p.flagsModos |= 0x200000;
}

int AccionUsuario::SerializaRefDummy(int grabar, Dummy*& dummy, StreamGrabacion* s) {
    if (!s) return 1;
    // A dummy without an owner is saved as absent, because the owner's name is all that identifies
    // it in the stream.
    uint32_t presente = grabar && dummy && dummy->bicho ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError() || presente > 1) return 1;
    if (!grabar) dummy = nullptr;
    if (!presente) return 0;
    Bicho* dueno = grabar ? dummy->bicho : nullptr;
    if (SerializaRefBichoExistente(grabar, dueno, s)) return 1;
    if (grabar) return 0;
    // The pointer is rebuilt from the owner found by name, so a load gives the dummy that owner
    // has now. An owner without one makes the load fail.
    dummy = dueno ? dueno->dummy : nullptr;
    return dummy ? 0 : 1;
}
