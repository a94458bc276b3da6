// Climbing poles and moving along their cables.
#include "Juego/AccionesUsuario/AUTreparCable.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPoste.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Physical states: hanging from a cable, in the water, crouched.
constexpr uint32_t kPeatonColgadoCable = 3;
constexpr uint32_t kPeatonAguaCable = 6;
constexpr uint32_t kPeatonAgachadoCable = 11;
// The dramatic event of a look through a window.
constexpr int32_t kDramaMiradaCable = 2;

// Packs two values into a motor argument block, pointers included, as integers. Several callers
// pass the address of a local float array, so that address is valid only during the motor call it
// is built for.
ArgsMotor ArgsCable(intptr_t a = 0, intptr_t b = 0) {
    ArgsMotor r;
    r.v[0] = a, r.v[1] = b;
    return r;
}

} // namespace

// Resets the fields of a run but leaves usoCables, which is a setting Init reads from the
// definition. It touches neither the motor nor the world lists; undoing those effects is the job
// of Terminar.
void AUTreparCable::Limpia() {
    estado = REPOSO;
    mirando = 0;
    poste = ventana = nullptr;
    conservaLista = 0;
    contador = 0;
    escenarioCable = -1;
    idEvento = -1;
}

int AUTreparCable::Init(NodoMsb* definicion) {
    Limpia();
    AccionUsuario::Init(definicion);
    // Cable use is on by default: with no definition at all, or with a definition that leaves the
    // tag out, the result is 1.
    usoCables = !definicion || definicion->GetBoolTag("USO_CABLES", true) ? 1 : 0;
    return 0;
}

int AUTreparCable::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c);
}

// Bit 0 of the pole's flags rules it out. Update asks again during the walk and after standing up,
// because the pole can change while the character is on its way.
bool AUTreparCable::PosteUsable() const { return poste && !(poste->flagsA & 0x1); }

// Judged from the unit's physical state and not from estado, so it also notices when the motor has
// taken the character off the cable during a move.
bool AUTreparCable::Colgado() const { return bicho && bicho->tipoMotor == kPeatonColgadoCable; }

Cable* AUTreparCable::GetCable() const { return bicho && bicho->motor ? bicho->motor->GetBarra() : nullptr; }

// A missing unit or motor reads as a failed motor, so the states that wait for the motor take
// their failure branch instead of waiting for ever.
int32_t AUTreparCable::GetEstadoMotor() const {
    return bicho && bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
}

ComporVentana* AUTreparCable::GetComporVentana() const {
    return ventana ? dynamic_cast<ComporVentana*>(ventana->GetComportamiento()) : nullptr;
}

// Serves as the test for a window that can't be approached: VaAVentana refuses an open one, and
// Update gives up the approach when it opens on the way. No window, or an entity that is no
// window, counts as closed.
bool AUTreparCable::VentanaAbierta() const {
    const ComporVentana* c = GetComporVentana();
    return c && c->IsAbierta();
}

// Reads the scenario through the unit's own window value, not through the ventana field. That is
// why Update calls it after SetVentana and CierraMirada before ClearVentana.
bool AUTreparCable::VentanaInterior() const {
    ServiciosPartida* s = GetServiciosPartida();
    return s && bicho && s->IsEscenarioInterior(bicho->GetValorVentana());
}

void AUTreparCable::ParaMotor() {
    if (bicho && bicho->motor) bicho->motor->Stop();
}

// Latches the flag: one tick with the bit set during the climb is enough to keep the character in
// the list, even if the bit drops later. CogePoste starts the latch afresh.
void AUTreparCable::RecogeFlag() {
    if (bicho && (bicho->flagsA & kFlagConservaLista)) conservaLista = 1;
}

// Tests membership first, so calling it after the grab and again after the climb removes the
// character once.
void AUTreparCable::QuitaDeLista() {
    if (!conservaLista && bicho && g_Mundo && (bicho->listasMundo & kListaClimber))
        g_Mundo->QuitaBichoDeListas(bicho, kListaClimber, 1);
}

// Ignores conservaLista and adds the character only if it is absent. Suelta, the grip message and
// Terminar can therefore all call it during one ending without listing it twice.
void AUTreparCable::RestauraLista() {
    if (bicho && g_Mundo && !(bicho->listasMundo & kListaClimber)) g_Mundo->AddBichoAListas(bicho, kListaClimber, 1);
}

// The motor's second argument says whether a cable is strung from this pole; a pole whose data is
// not a RegistroPoste counts as having none. The caller must have a unit, which is used here
// without a check.
void AUTreparCable::CogePoste() {
    RegistroPoste* r = poste ? dynamic_cast<RegistroPoste*>(poste->datosTipo) : nullptr;
    if (bicho->motor) bicho->motor->CogerPoste(ArgsCable(reinterpret_cast<intptr_t>(poste), r && r->cable ? 1 : 0));
    estado = COGIENDO;
    conservaLista = (bicho->flagsA & kFlagConservaLista) ? 1 : 0;
}

void AUTreparCable::SubePoste() {
    // The climb goes on to the cable when both this action's setting and bit 0 of the interface's
    // mode flags allow it.
    const bool aCable = usoCables && compor && (compor->estadoInterfaz.p.flagsModos & 0x1);
    if (bicho->motor) bicho->motor->SubirPoste(ArgsCable(aCable ? 1 : 0));
    estado = SUBIENDO;
}

// Undoes what Update set up on reaching the window: drama event, open window, unit's window, dummy
// and motor flag. It does nothing unless mirando is set, so Terminar and the grip message can call
// it in any state.
void AUTreparCable::CierraMirada() {
    if (!mirando || !bicho) return;
    if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idEvento);
    idEvento = -1;
    if (ComporVentana* c = GetComporVentana()) c->Cierra();
    // Must be worked out before ClearVentana, since the answer comes from the unit's window value.
    // The dummy was attached for a window that is not interior, so it is detached under the same
    // condition.
    const bool interior = VentanaInterior();
    bicho->ClearVentana();
    if (!interior) DetachDummy(bicho);
    bicho->SetMotorFlag(1);
    mirando = 0;
}

void AUTreparCable::Suelta() {
    const uint32_t w = compor ? compor->estadoInterfaz.p.flagsModos : 0;
    // Moves the mode bits from 13 upwards to bit 8 and bit 5 to bit 0. With w = 0x6020, w >> 13 is
    // 3, which gives 0x300, and bit 5 adds 1, so the motor gets 0x301.
    const intptr_t flags = intptr_t(((w >> 13) << 8) | ((w >> 5) & 1));
    if (bicho->motor) bicho->motor->SoltarBarra(ArgsCable(flags));
    estado = SOLTANDO;
    RestauraLista();
}

// Two ways to reach a pole: along the cable when already hanging, otherwise on foot to its
// climbing point. An order without a pole just clears the target, and a walk in progress then ends
// at the next Update because PosteUsable turns false.
void AUTreparCable::UsaPoste(const Orden& o) {
    poste = o.GetRef<Bicho>(0);
    if (!poste) return;
    if (Colgado()) {
        PosMundo p;
        Cable* cable = GetCable();
        if (cable && cable->CalculaPosicionBicho(poste, p, bicho->pos)) {
            const float punto[3] = {p.x, p.y, p.z};
            if (bicho->motor) bicho->motor->MoverEnBarraB(ArgsCable(reinterpret_cast<intptr_t>(punto)));
            estado = HACIA_POSTE;
        } else {
            // With no cable or no point on it for that pole, the character stays hanging where it
            // is and the action stays active.
            ParaMotor();
            estado = QUIETO_CABLE;
        }
        return;
    }
    if (const auto* r = dynamic_cast<const RegistroPoste*>(poste->datosTipo); r && r->cable)
        escenarioCable = r->cable->GetEscenario();
    // Set before the walk is requested; if that request fails, Terminar puts it back to 0.
    compor->SetAccionEnCurso(1);
    PosMundo subida;
    if (!ComporPoste::GetPuntoSubida(poste, subida) ||
        compor->IrAPos(subida, o.valor == 1, compor->TestGestorPostura()) != 0) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = ANDANDO;
}

// The reference is checked before ventana is overwritten, so an empty order leaves the current
// target alone. A target that is no window, one already open, or a character not hanging ends the
// action.
void AUTreparCable::VaAVentana(const Orden& o) {
    Bicho* v = o.GetRef<Bicho>(0);
    if (!v) return;
    ventana = v;
    if (!GetComporVentana() || VentanaAbierta() || !Colgado()) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    PosMundo p;
    Cable* cable = GetCable();
    if (cable && cable->GetPosicionExtremo(ventana, p)) {
        const float punto[3] = {p.x, p.y, p.z};
        if (bicho->motor) bicho->motor->MoverEnBarraB(ArgsCable(reinterpret_cast<intptr_t>(punto)));
        // Both orders make the same move along the cable; the state chosen here decides whether
        // arrival starts a look or a passage.
        estado = o.tipo == V_ASOMATE_A_TRANSFER_EN_CABLE ? A_VENTANA_MIRAR : A_VENTANA_PASAR;
    } else {
        ParaMotor();
        estado = QUIETO_CABLE;
    }
}

// True means the order belongs to this action, even when the current state makes it a no-op. False
// is left for unknown orders and for an action without unit or controller.
bool AUTreparCable::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    switch (o.tipo) {
        case V_USA_POSTE_CON_CABLE: UsaPoste(o); return true;
        case V_GOTO_INICIO_CABLE:
        case V_GOTO_FIN_CABLE: {
            Cable* cable = GetCable();
            // The node count is tested because the far end is node count minus one: a cable of 12
            // nodes ends at 11, and an empty one would give -1.
            if (!cable || !Colgado() || cable->GetNumNodos() == 0) return true;
            escenarioCable = cable->GetEscenario();
            const Cable::Nodo& n = cable->GetNodo(o.tipo == V_GOTO_INICIO_CABLE ? 0 : cable->GetNumNodos() - 1);
            const float punto[3] = {n.x, n.y, n.z};
            if (bicho->motor) bicho->motor->MoverEnBarraA(ArgsCable(reinterpret_cast<intptr_t>(punto)));
            estado = EN_CABLE;
            return true;
        }
        case V_AVANZA_SEGUN_PAD:
            if (bicho->motor)
                bicho->motor->AvanzaSegunPad(uint32_t(o.GetPalabra(0)), bicho->GetDistanciaAproximacion(o.valor == 1),
                                             o.valor == 1 ? 1 : 0);
            estado = EN_CABLE;
            return true;
        case V_DEJA_CABLE:
            // Letting go takes two orders from a moving state: the first stops the motor and
            // leaves the character hanging, the second drops it. At rest the motor is asked
            // whether it is on the bar, since REPOSO alone doesn't tell.
            if (estado == REPOSO || estado == QUIETO_CABLE || estado == EN_POSTE) {
                if (bicho->motor && bicho->motor->IsEnBarra(ArgsMotor{})) Suelta();
            } else if (estado == EN_CABLE || estado == HACIA_POSTE || estado == A_VENTANA_MIRAR ||
                       estado == A_VENTANA_PASAR) {
                ParaMotor();
                estado = QUIETO_CABLE;
            }
            return true;
        case V_ASOMATE_A_TRANSFER_EN_CABLE:
        case V_CUELATE_POR_TRANSFER_DESDE_CABLE: VaAVentana(o); return true;
        case V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_CABLE:
            if (estado == EN_VENTANA && mirando) CierraMirada();
            return true;
        case V_CUELATE_POR_TRANSFER_ASOMADO_EN_CABLE:
            if (estado != EN_VENTANA) return true;
            // If the window has been closed meanwhile, this order opens it again and the character
            // goes on looking; another order is needed to pass.
            if (!VentanaAbierta()) {
                if (ComporVentana* c = GetComporVentana()) c->Abre();
                return true;
            }
            // Ending the look also closes the window, hence the second opening below. It clears
            // mirando too, so Terminar won't undo the look again.
            CierraMirada();
            if (bicho->motor) bicho->motor->BarraAVentana(ArgsCable(reinterpret_cast<intptr_t>(ventana)));
            if (ComporVentana* c = GetComporVentana()) c->Abre();
            estado = PASANDO_VENTANA;
            return true;
        case V_SUBE_POSTE:
            // A climb down can be reversed halfway, just as V_BAJA_POSTE can reverse a climb up.
            if (estado == REPOSO || estado == BAJANDO || estado == EN_POSTE) SubePoste();
            return true;
        case V_BAJA_POSTE:
            if (estado == REPOSO || estado == SUBIENDO || estado == EN_POSTE) {
                if (bicho->motor) bicho->motor->BajarPoste(ArgsMotor{});
                estado = BAJANDO;
            }
            return true;
        case V_PAUSA_ESCALADA_POSTE:
            if (bicho->motor) bicho->motor->SalirActividad(ArgsMotor{});
            estado = SALIENDO;
            RestauraLista();
            return true;
        case V_DEJA_DE_IR:
            if (estado == ANDANDO) {
                // A unit whose logical state is not normal ends at once. Otherwise the movement is
                // aborted and PARANDO waits until the controller reports it finished.
                if (bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
                    Terminar(TERMINA_PROPIA);
                } else {
                    estado = PARANDO;
                    compor->AbortaMovimiento();
                }
            }
            return true;
        default: return false;
    }
}

bool AUTreparCable::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo == kMensajeAgarre) {
        CierraMirada();
        // Covers states 5 to 8, that is SOLTANDO, EN_AGUA, GOLPEADO and SALIENDO, where the
        // character is already coming off.
        if (estado >= SOLTANDO && estado <= SALIENDO) return true;
        if (!bicho) return true;
        if (Colgado()) {
            Suelta();
        } else {
            if (bicho->motor) bicho->motor->SalirActividad(ArgsMotor{});
            estado = SALIENDO;
        }
        RestauraLista();
        return true;
    }
    // A hit changes the state of a running action only, and the base class still gets the message.
    if (codigo == kMensajeImpacto && estado != REPOSO) estado = GOLPEADO;
    return AccionUsuario::OnMensaje(codigo, parametro);
}

// Shared ending for a drop and a hit. Success and failure count alike, because what matters is
// where the unit ended up: in water it waits before the view follows, elsewhere the action ends.
void AUTreparCable::MotorHecho(int32_t m) {
    if (m == Motor::ESTADO_HECHO || m == Motor::ESTADO_FALLIDO) {
        if (bicho->tipoMotor == kPeatonAguaCable) {
            contador = kTicksEnfoqueAgua;
            estado = EN_AGUA;
        } else {
            Terminar(TERMINA_PROPIA);
        }
    }
}

int AUTreparCable::Update() {
    AccionUsuario::Update();
    if (estado == REPOSO || !compor || !bicho) return 0;
    // Movement and motor are sampled once, before the switch. An order given to the motor in one
    // case is therefore judged at the next Update.
    const int32_t mov = compor->GetEstadoMovimiento();
    const int32_t m = GetEstadoMotor();
    const bool hecho = m == Motor::ESTADO_HECHO, fallido = m == Motor::ESTADO_FALLIDO;
    switch (estado) {
        case ANDANDO:
            if (!PosteUsable() || mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // A crouched character stands up first; the change of posture is followed through
                // the same movement state as the walk.
                if (bicho->tipoMotor == kPeatonAgachadoCable) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    CogePoste();
                }
            }
            break;
        case LEVANTANDO:
            if (mov != GestorMovimiento::HECHO) break;
            if (PosteUsable())
                CogePoste();
            else
                Terminar(TERMINA_PROPIA);
            break;
        case COGIENDO:
        case SUBIENDO:
            if (m == Motor::ESTADO_EN_CURSO) {
                RecogeFlag();
            } else if (hecho) {
                if (estado == COGIENDO)
                    SubePoste();
                else
                    estado = EN_POSTE;
                // Reached after the grab and after the climb. RecogeFlag has run on the ticks in
                // between, so the latch is up to date when the list is left.
                QuitaDeLista();
            } else if (fallido) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case EN_POSTE: RecogeFlag(); break;
        case BAJANDO:
            if (m == Motor::ESTADO_EN_CURSO)
                RecogeFlag();
            else if (hecho || fallido)
                Terminar(TERMINA_PROPIA);
            break;
        case HACIA_POSTE:
            if (hecho) {
                if (bicho->motor) bicho->motor->BarraAPoste(ArgsCable(reinterpret_cast<intptr_t>(poste)));
                estado = CABLE_A_POSTE;
            } else if (fallido) {
                ParaMotor();
                estado = QUIETO_CABLE;
            }
            break;
        case CABLE_A_POSTE:
            // Failing to change from cable to pole also leads to the climb down, whose own failure
            // branch ends the action.
            if (hecho || fallido) {
                if (bicho->motor) bicho->motor->BajarPoste(ArgsMotor{});
                estado = BAJANDO;
            }
            break;
        case EN_CABLE:
            // The new scenario is stored before the view is moved, so the view is focused once per
            // change and not on each tick.
            if (bicho->escenario != escenarioCable) {
                escenarioCable = bicho->escenario;
                if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBicho(bicho);
            }
            if (hecho) {
                // Finishing a move while still hanging leaves the character at rest on the cable;
                // if the move took it off, there is nothing more to do.
                if (Colgado()) {
                    ParaMotor();
                    estado = QUIETO_CABLE;
                } else {
                    Terminar(TERMINA_PROPIA);
                }
            } else if (fallido) {
                ParaMotor();
                estado = QUIETO_CABLE;
            }
            break;
        case A_VENTANA_MIRAR:
            // Checked on each tick of the approach, since the window may be opened after the order
            // was accepted.
            if (VentanaAbierta()) {
                ParaMotor();
                estado = QUIETO_CABLE;
            } else if (hecho) {
                if (ServiciosPartida* s = GetServiciosPartida())
                    idEvento = s->AddEventoDrama(bicho, kDramaMiradaCable, ventana);
                // From here CierraMirada has something to undo. SetVentana has to come before
                // VentanaInterior, which reads the value of the unit's window.
                mirando = 1;
                bicho->SetVentana(ventana, 0);
                if (ComporVentana* c = GetComporVentana()) c->Abre();
                if (!VentanaInterior()) AttachDummy(bicho, ventana);
                bicho->SetMotorFlag(0);
                estado = EN_VENTANA;
            } else if (fallido) {
                ParaMotor();
                estado = QUIETO_CABLE;
            }
            break;
        case A_VENTANA_PASAR:
            if (VentanaAbierta()) {
                ParaMotor();
                estado = QUIETO_CABLE;
            } else if (hecho) {
                if (bicho->motor) bicho->motor->BarraAVentana(ArgsCable(reinterpret_cast<intptr_t>(ventana)));
                if (ComporVentana* c = GetComporVentana()) c->Abre();
                estado = PASANDO_VENTANA;
            } else if (fallido) {
                ParaMotor();
                estado = QUIETO_CABLE;
            }
            break;
        case PASANDO_VENTANA:
            if (hecho) {
                // Needs ventana, so it comes before Terminar, which clears the pointer.
                EnfocaBichoDesde(bicho, ventana, 0);
                if (ComporVentana* c = GetComporVentana()) c->Cierra();
                Terminar(TERMINA_PROPIA);
            } else if (fallido) {
                if (ComporVentana* c = GetComporVentana()) c->Cierra();
                ParaMotor();
                estado = QUIETO_CABLE;
            }
            break;
        case SOLTANDO: MotorHecho(m); break;
        case EN_AGUA:
            // Set to 10 by MotorHecho, the counter reaches 0 on the tenth tick in this state; then
            // the view moves to the character and the action ends.
            if (contador > 0) contador--;
            if (contador == 0) {
                if (ServiciosPartida* s = GetServiciosPartida()) s->EnfocaBichoPos(bicho, bicho->pos);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GOLPEADO:
            if (compor->estadoImpacto == 2) MotorHecho(m);
            break;
        case SALIENDO:
            if (m != Motor::ESTADO_EN_CURSO) {
                compor->SetAccionEnCurso(0);
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PARANDO:
            if (mov == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

// The order matters: CierraMirada needs ventana, and the choice between stopping the walk and
// stopping the motor needs the old estado, so both are cleared afterwards. The reason passed in is
// not used.
void AUTreparCable::Terminar(int32_t) {
    CierraMirada();
    if (estado == ANDANDO || estado == PARANDO) {
        if (compor) compor->StopMovimiento();
    } else {
        ParaMotor();
    }
    poste = ventana = nullptr;
    estado = REPOSO;
    RestauraLista();
    if (compor) compor->SetAccionEnCurso(0);
}

void AUTreparCable::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (estado == REPOSO || estado == ANDANDO) {
        e.p.flagsAcciones |= 0x1000000;
        e.p.flagsModos |= 0x400;
    }
    if (estado == SUBIENDO || estado == BAJANDO || estado == COGIENDO) e.p.flagsMarca |= 0x80;
    e.cable = Colgado() ? GetCable() : nullptr;
    // The window is shown once the unit itself has one set, so a window still being approached is
    // not reported.
    if (ventana && bicho && bicho->ventana) e.pasoObservado = ventana;
}

// The order of the calls is the saved format, shared by saving and loading. A failed load releases
// the action, while a failed save leaves the running one untouched.
int AUTreparCable::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, mirando);
    if (SerializaRefBichoExistente(grabar, poste, s) || SerializaRefBichoExistente(grabar, ventana, s)) {
        if (!grabar) Release();
        return 1;
    }
    s->SerializaUint8(grabar, conservaLista);
    s->SerializaUint8(grabar, usoCables);
    s->SerializaInt32(grabar, contador);
    s->SerializaInt32(grabar, escenarioCable);
    s->SerializaInt32(grabar, idEvento);
    // The range check comes after all the fields are read, so a bad value is caught before Update
    // can switch on it.
    if (s->HayError() || estado < REPOSO || estado > PASANDO_VENTANA || mirando > 1 || conservaLista > 1 ||
        usoCables > 1) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
