// Jumping out through a window.
#include "Juego/AccionesUsuario/AUSaltarPorTransfer.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Takes a character to a window and out of it by whichever route both the window and the unit's
// options allow. Empieza starts the walk, Update adds standing up and turning, and Salta picks the
// route and hands it to the motor. From then on Update mostly follows the motor's state instead of
// the movement's. The window is kept in ventana from Empieza until Terminar clears it, so nothing
// may read it after Terminar.
constexpr uint32_t kMediaVueltaSaltoVentana = 0x80000000u;
constexpr uint32_t kListaSaltoVentana = 0x4;
constexpr int32_t kImpactoSaltoVentana = 5;

// The motor receives the window as an integer in slot 0.
ArgsMotor ArgsSaltoVentana(Bicho* v) {
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(v);
    return a;
}

// Null when there is no window or its type data is not that of a window, so callers test the
// result before reading a route.
const DatosVentana* DatosSaltoVentana(const Bicho* v) {
    return v ? dynamic_cast<const DatosVentana*>(v->datosTipo) : nullptr;
}

// A facade id of -1 means the window belongs to none.
bool EnFachadaSaltoVentana(const Bicho* v) {
    const auto* c = v ? dynamic_cast<const ComporVentana*>(v->GetComportamiento()) : nullptr;
    return c && c->GetIdFachada() != -1;
}

} // namespace

void AUSaltarPorTransfer::Limpia() {
    estado = REPOSO;
    ventana = nullptr;
    escenarioVisto = -1;
    marca = conImpulso = 0;
}

// The seven options come from the unit's definition and decide which routes Salta may take; a
// missing definition or tag leaves an option at 0. Limpia does not touch them, so they outlast
// each jump.
int AUSaltarPorTransfer::Init(NodoMsb* definicion) {
    Limpia();
    AccionUsuario::Init(definicion);
    auto lee = [definicion](const char* clave) -> uint8_t {
        return definicion && definicion->GetBoolTag(clave, false) ? 1 : 0;
    };
    fachada = lee("FACHADA"), canalon = lee("CANALON"), calle = lee("CALLE"), cable = lee("CABLE");
    escala = lee("ESCALA"), gancho = lee("GANCHO"), impulso = lee("IMPULSO");
    return 0;
}

int AUSaltarPorTransfer::SetBicho(Bicho* b, ComporUsuario* c) {
    estado = REPOSO;
    ventana = nullptr;
    escenarioVisto = -1;
    marca = 0;
    return AccionUsuario::SetBicho(b, c) ? 1 : 0;
}

void AUSaltarPorTransfer::Empieza(const Orden& o) {
    Bicho* v = o.GetRef<Bicho>(0);
    // A refused order changes nothing: the jump under way keeps its window and state.
    if (!v || !IsInterrumpible() || !bicho || !compor) return;
    // Comes before ventana is set because Terminar clears it. Terminar leaves conImpulso alone, so
    // that is reset here by hand.
    Terminar(TERMINA_PROPIA);
    ventana = v;
    conImpulso = 0;
    // The order number sets only the approach mode, for example 309 walks with mode 10, while 307
    // and 311 keep 8. The route out is chosen later in Salta from the window's data; only 307 also
    // affects that choice, through conImpulso.
    int32_t modo = 8;
    switch (o.tipo) {
        case 307: conImpulso = 1; break;
        case 308: modo = 11; break;
        case 309: modo = 10; break;
        case 310: modo = 9; break;
        case 312: modo = 12; break;
        default: break;
    }
    MarcaOrdenAceptada(bicho, 2);
    compor->IrABicho(v, o.valor == 1, compor->TestGestorPostura(), modo);
    compor->SetAccionEnCurso(1);
    estado = ANDANDO;
    marca = 0;
}

void AUSaltarPorTransfer::Salta() {
    // Remembers the scenario before the exit, so that Update refocuses only when the character has
    // changed scenario.
    escenarioVisto = bicho->escenario;
    ventana->NotifyEvento(ComporVentana::EV_APROXIMA, reinterpret_cast<intptr_t>(bicho));
    const DatosVentana* d = DatosSaltoVentana(ventana);
    Motor* m = bicho->motor;
    const ArgsMotor a = ArgsSaltoVentana(ventana);
    // The first match wins, so the order of these tests is the priority of the routes. With both
    // escala and canalon set, a window that has bicho1 and cableCanalon but no bicho2 uses
    // VentanaAccionD. A missing motor still changes the state, and the next Update reads it as
    // failed and ends the action.
    if (impulso && conImpulso) {
        if (m) m->VentanaAccionA(a);
        estado = CON_IMPULSO;
    } else if (d && d->bicho2 && gancho) {
        if (m) m->VentanaAccionE(a);
        estado = EN_SALIDA;
    } else if (d && d->bicho1 && escala) {
        if (m) m->VentanaAccionD(a);
        estado = EN_SALIDA;
    } else if (d && d->cable && cable) {
        // The action stays facing the window until another order replaces it.
        if (m) m->VentanaAccionC(a);
        // marca is set once an enemy has seen the character since the order began; a character
        // that was seen stays in the list.
        if (!marca && (bicho->listasMundo & kListaSaltoVentana) && g_Mundo)
            g_Mundo->QuitaBichoDeListas(bicho, kListaSaltoVentana, 1);
    } else if (EnFachadaSaltoVentana(ventana) && fachada) {
        if (m) m->AsomarseVentana(a);
        estado = EN_SALIDA;
    } else if (d && d->cableCanalon && canalon) {
        if (m) m->VentanaAccionB(a);
        estado = EN_SALIDA;
    } else {
        Terminar(TERMINA_PROPIA);
    }
}

bool AUSaltarPorTransfer::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    Motor* m = bicho->motor;
    switch (o.tipo) {
        case 21:
            // A character whose logical state is not 0 ends at once; otherwise PARANDO waits for
            // the aborted movement to finish.
            if (bicho->estadoLogico && bicho->estadoLogico->actual != 0) {
                Terminar(TERMINA_PROPIA);
            } else {
                estado = PARANDO;
                compor->AbortaMovimiento();
            }
            return true;
        case 132:
            // The order counts as handled even when the motor is not in activity 6 and nothing
            // happens.
            if (m && m->IsEnActividad6(ArgsMotor{})) {
                m->SalirActividad6(ArgsMotor{});
                estado = SOLTANDO;
            }
            return true;
        case 133:
            if (m) m->Actividad6Accion(ArgsSaltoVentana(o.GetRef<Bicho>(0)));
            estado = ENTRANDO;
            return true;
        case 307:
        case 308:
        case 309:
        case 310:
        case 311:
        case 312: Empieza(o); return true;
        default: return false;
    }
}

bool AUSaltarPorTransfer::OnMensaje(int32_t codigo, intptr_t parametro) {
    Motor* m = bicho ? bicho->motor : nullptr;
    // Message 5 makes a hanging character let go, as order 132 does. The message reaches the base
    // class in every case.
    if (codigo == kImpactoSaltoVentana && estado == COLGADO && m && m->IsEnActividad6(ArgsMotor{})) {
        m->SalirActividad6(ArgsMotor{});
        estado = SOLTANDO;
    }
    return AccionUsuario::OnMensaje(codigo, parametro);
}

int AUSaltarPorTransfer::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    // Latched: the flag may drop again, but marca stays set until the next order or reset.
    if (bicho->flagsEstado & 0x4) marca = 1;
    const int32_t mov = compor->GetEstadoMovimiento();
    // A missing motor reads as failed, so the states that wait for it end instead of hanging.
    const int32_t mot = bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
    const bool motorAcabado = mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO;
    // Moves the focus once per change of scenario, not on each tick.
    auto mira = [this]() {
        if (bicho->escenario == escenarioVisto) return;
        escenarioVisto = bicho->escenario;
        EnfocaBichoDesde(bicho, ventana, 0);
    };
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::HECHO) {
                // The turn needs the character in logical state 0, so any other state goes through
                // a posture change first.
                if (bicho->estadoLogico && bicho->estadoLogico->actual != 0) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    // Adding half a turn faces the character opposite to the window's angle,
                    // wrapping at 32 bits: 0xC0000000 becomes 0x40000000.
                    compor->Girar(ventana->angulo + kMediaVueltaSaltoVentana);
                    estado = GIRANDO;
                }
            } else if (mov == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case LEVANTANDO:
            if (mov == GestorMovimiento::HECHO) {
                compor->Girar(ventana->angulo + kMediaVueltaSaltoVentana);
                estado = GIRANDO;
            } else if (mov != GestorMovimiento::EN_CURSO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GIRANDO:
            // While the jump is not allowed the action waits here and asks again on each tick,
            // whatever the turn's result.
            if (!PuedeSaltarPorVentana(ventana, bicho)) break;
            if (mov == GestorMovimiento::HECHO)
                Salta();
            else if (mov == GestorMovimiento::FALLIDO)
                Terminar(TERMINA_PROPIA);
            break;
        case EN_SALIDA: {
            mira();
            if (mot == Motor::ESTADO_FALLIDO) {
                Terminar(TERMINA_PROPIA);
            } else if (mot == Motor::ESTADO_HECHO) {
                const DatosVentana* d = DatosSaltoVentana(ventana);
                // The state does not record which route was taken, so it is worked out again from
                // the window and the options. Only the canalon route, with no other route in the
                // way, ends in COLGADO; Update does nothing there, and an order or message 5 has
                // to move the action on.
                if (d && d->cableCanalon && canalon && !d->bicho2 && !d->bicho1 && !(d->cable && cable) &&
                    !(EnFachadaSaltoVentana(ventana) && fachada))
                    estado = COLGADO;
                else
                    Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case SOLTANDO:
            if (motorAcabado) Terminar(TERMINA_PROPIA);
            break;
        case CON_IMPULSO:
            mira();
            if (motorAcabado) Terminar(TERMINA_PROPIA);
            break;
        case ENTRANDO:
            // Unlike the other states after the jump, this one ends on the movement's result, not
            // the motor's.
            if (mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO) Terminar(TERMINA_PROPIA);
            break;
        case PARANDO:
            if (mov == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUSaltarPorTransfer::Terminar(int32_t) {
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    estado = REPOSO;
    ventana = nullptr;
}

void AUSaltarPorTransfer::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // The bit is offered only while a new order could replace the action.
    if (IsInterrumpible()) e.p.flagsAcciones |= 0x20u;
    const struct {
        uint8_t opcion;
        uint32_t bit;
    } bits[] = {{fachada, 0x1}, {cable, 0x2},    {calle, 0x4},    {canalon, 0x8},
                {escala, 0x10}, {impulso, 0x20}, {gancho, 0x2000}};
    // The bits are added to those already present: fachada and gancho alone add 0x2001.
    for (const auto& b : bits)
        if (b.opcion) e.p.flagsMarca |= b.bit;
}

int AUSaltarPorTransfer::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading starts from a cleared action, so no earlier window or state survives a failed load.
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded stores nothing beyond the base fields.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // PARANDO is the upper limit, so a state numbered above it would be refused. A failed load
    // releases the action; a failed save leaves it running.
    if (s->HayError() || estado < REPOSO || estado > PARANDO || SerializaRefBichoExistente(grabar, ventana, s)) {
        if (!grabar) Release();
        return 1;
    }
    s->SerializaInt32(grabar, escenarioVisto);
    // This order is the saved layout and must be the same for reading and writing. The options are
    // included, so a load replaces what Init read.
    for (uint8_t* o : {&marca, &fachada, &canalon, &calle, &cable, &escala, &gancho, &impulso, &conImpulso})
        s->SerializaUint8(grabar, *o);
    if (s->HayError()) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
