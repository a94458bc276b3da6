// Slipping through a window.
#include "Juego/AccionesUsuario/AUColarsePorTransfer.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Takes a unit through a window in stages: walk, stand up, turn, pass. OnEvento starts or stops
// the action and Update moves it on whenever the movement, or in the last stage the motor, reports
// its end. PuedeColarsePorVentana is asked again before standing up and before passing, as the
// window may have changed since the order. The window is opened only when the pass begins;
// ventanaAbierta remembers that, so that CierraVentana closes only what this action opened.
ComporVentana* CompVentanaColarse(Bicho* v) { return v ? dynamic_cast<ComporVentana*>(v->compor) : nullptr; }

} // namespace

// Forgets the window without closing it, which is why Release calls CierraVentana first.
void AUColarsePorTransfer::Limpia() {
    estado = REPOSO;
    escenarioVisto = -1;
    ventanaAbierta = 0;
    ventana = nullptr;
}

void AUColarsePorTransfer::CierraVentana() {
    if (ventanaAbierta)
        if (ComporVentana* c = CompVentanaColarse(ventana)) c->Cierra();
    // Cleared even if the window has no behaviour to close, so a second call does nothing.
    ventanaAbierta = 0;
}

void AUColarsePorTransfer::Release() {
    CierraVentana();
    ReleaseB();
    Limpia();
}

int AUColarsePorTransfer::Init(NodoMsb* definicion) {
    Limpia();
    AccionUsuario::Init(definicion);
    return 0;
}

int AUColarsePorTransfer::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c) ? 1 : 0;
}

bool AUColarsePorTransfer::OnEvento(const Orden& o) {
    if (!IsInterrumpible() || !compor || !bicho) return false;
    if (o.tipo == 21) {
        // Only a unit walking in posture 0 is brought to a halt through PARANDO; otherwise the
        // action ends at once.
        if (estado == ANDANDO && bicho->estadoLogico && bicho->estadoLogico->actual == 0) {
            estado = PARANDO;
            compor->AbortaMovimiento();
        } else {
            Terminar(TERMINA_PROPIA);
        }
    } else if (o.tipo == 173) {
        // Must come before ventana is replaced, or the window opened earlier would stay open.
        CierraVentana();
        ventana = o.GetRef<Bicho>(0);
        if (PuedeColarsePorVentana(ventana, bicho)) {
            const auto* d = dynamic_cast<const DatosVentana*>(ventana->datosTipo);
            // Starts as the window's own scenario, or -1 without window data; PASANDO compares the
            // unit's scenario with it.
            escenarioVisto = d ? d->escenario : -1;
            compor->IrABicho(ventana, o.valor == 1, compor->TestGestorPostura(), 2);
            compor->SetAccionEnCurso(1);
            estado = ANDANDO;
        } else {
            Terminar(TERMINA_PROPIA);
        }
    }
    return false;
}

int AUColarsePorTransfer::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    const int32_t m = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (m == GestorMovimiento::HECHO) {
                if (ventana && PuedeColarsePorVentana(ventana, bicho)) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    Terminar(TERMINA_PROPIA);
                }
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case LEVANTANDO:
            if (m == GestorMovimiento::HECHO) {
                // Adds half of the 32-bit range to face against the window's angle. The unsigned
                // sum wraps: 0xC0000000 becomes 0x40000000.
                compor->Girar(ventana->angulo + 0x80000000u);
                estado = GIRANDO;
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case GIRANDO:
            // While the window cannot be passed, the unit stays in this state and asks again on
            // the next tick.
            if (!PuedeColarsePorVentana(ventana, bicho)) break;
            if (m == GestorMovimiento::HECHO) {
                ArgsMotor a;
                a.v[0] = reinterpret_cast<intptr_t>(ventana);
                if (bicho->motor) bicho->motor->VentanaAccionF(a);
                if (ComporVentana* c = CompVentanaColarse(ventana)) c->Abre();
                ventana->NotifyEvento(ComporVentana::EV_APROXIMA, reinterpret_cast<intptr_t>(bicho));
                ventanaAbierta = 1;
                estado = PASANDO;
            } else if (m == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PASANDO: {
            // Remembering the new scenario makes the view follow once per change, not on every
            // tick.
            if (bicho->escenario != escenarioVisto) {
                escenarioVisto = bicho->escenario;
                EnfocaBichoDesde(bicho, ventana, 0);
            }
            // A missing motor counts as a failed pass, so the action cannot stay in this state,
            // where orders are refused.
            const int32_t mot = bicho->motor ? bicho->motor->GetEstado() : Motor::ESTADO_FALLIDO;
            if (mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO) Terminar(TERMINA_PROPIA);
            break;
        }
        case PARANDO:
            if (m == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUColarsePorTransfer::Terminar(int32_t) {
    if (compor) compor->StopMovimiento();
    estado = REPOSO;
    if (compor) compor->SetAccionEnCurso(0);
    // Needs ventana, so the pointer is cleared only afterwards.
    CierraVentana();
    ventana = nullptr;
}

void AUColarsePorTransfer::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    // The bit is withheld only during the pass, the one state that cannot be interrupted.
    if (estado != PASANDO) e.p.flagsModos |= 0x100u;
}

int AUColarsePorTransfer::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, escenarioVisto);
    s->SerializaUint8(grabar, ventanaAbierta);
    // The window is looked up only if the fields before it were good. A failed save changes
    // nothing; a failed load releases the action.
    if (s->HayError() || estado < REPOSO || estado > PARANDO || SerializaRefBichoExistente(grabar, ventana, s)) {
        if (!grabar) {
            // Nothing was opened by this object: the flag came from the damaged block.
            ventanaAbierta = 0;
            Release();
        }
        return 1;
    }
    return 0;
}
