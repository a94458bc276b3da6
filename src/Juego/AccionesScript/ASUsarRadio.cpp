// The radio, vehicle and act-on steps.
#include "Juego/AccionesScript/ASUsarRadio.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Sent by both the radio step and the act-on step, with the acting person as its parameter.
constexpr int32_t kMensajeActuarAS = 46;
// Angle tolerance given to TestAnguloBicho; within it the radio is used without turning first.
constexpr float kAnguloRadioAS = 5.0f;
// The owner crouched in its pedestrian motor.
constexpr uint32_t kPeatonAgachadoVehiculoAS = 11;

// The walk up to the entity; false when the order failed (the owner is told it was refused).
bool AcercaPasoAS(AccionScript& paso, Bicho* objetivo, const Orden& o, int32_t aproximacion) {
    ComporAliadoScript* c = paso.compor;
    // An owner without the scripted component is refused just like one whose walk fails. IrABicho
    // returns nonzero on failure, and the walk keeps the posture that fits the owner's present
    // state.
    if (!c || c->IrABicho(objetivo, o.valor == 1, c->GetPosturaSegunEstado(), aproximacion)) {
        SelectBichoInterfaz(paso.bicho, 3);
        return false;
    }
    SelectBichoInterfaz(paso.bicho, 2);
    return true;
}

} // namespace

int ASUsarRadio::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo) ? 1 : 0;
}

bool ASUsarRadio::ProcesaOrden(const Orden& o) {
    if (o.tipo == 21) {
        if (estado == ACERCANDO) DetieneAndar(estado, PARANDO);
        return true;
    }
    if (o.tipo != 221) return false;
    Bicho* r = o.GetRef<Bicho>(0);
    // An order without a target is consumed, and a step already in progress carries on with its
    // old radio.
    if (!r) return true;
    radio = r;
    if (AcercaPasoAS(*this, r, o, 2))
        estado = ACERCANDO;
    else
        Terminar(TERMINA_AS_PROPIA);
    return true;
}

void ASUsarRadio::Usa() {
    // The message goes out before Terminar, which clears radio. If the radio has gone, the step
    // just ends.
    if (radio) radio->NotifyEvento(kMensajeActuarAS, reinterpret_cast<intptr_t>(bicho));
    Terminar(TERMINA_AS_PROPIA);
}

void ASUsarRadio::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    switch (estado) {
        case ACERCANDO:
            if (e == GestorMovimiento::FALLIDO) {
                Terminar(TERMINA_AS_PROPIA);
            } else if (e == GestorMovimiento::HECHO) {
                // An owner already facing the radio uses it in this same update. A lost radio also
                // goes to Usa, which skips the message, and so PosBichoAS below never gets a null.
                if (!radio || TestAnguloBicho(bicho, radio, kAnguloRadioAS)) return Usa();
                compor->GirarHacia(PosBichoAS(radio));
                estado = GIRANDO;
            }
            break;
        // A failed turn waits for another order.
        case GIRANDO:
            if (e == GestorMovimiento::HECHO) Usa();
            break;
        case PARANDO:
            if (e == GestorMovimiento::HECHO) Terminar(TERMINA_AS_PROPIA);
            break;
        default: break;
    }
}

void ASUsarRadio::Terminar(int32_t razon) {
    if (compor) {
        compor->Stop();
        if (razon) compor->PararAnim();
    }
    // Comes last in the clean-up and returns the step to idle without a target, ready for another
    // order.
    LimpiaPropios();
}

void ASUsarRadio::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= 0x800000; }

int ASUsarRadio::SerializaPropios(int grabar, StreamGrabacion* s) {
    // PARANDO, 3, is the highest valid state; a load with a value outside 0 to 3 fails.
    return SerializaEstadoYBicho(grabar, s, radio, PARANDO, "radio step state out of range");
}

int ASEntrarEnVehiculo::Init(NodoMsb* nodo) {
    LimpiaPropios();
    return AccionScript::Init(nodo);
}

bool ASEntrarEnVehiculo::ProcesaOrden(const Orden& o) {
    if (o.tipo == 0) return true;
    // There is no stopping state in this step: order 21 ends it at once, whatever it was doing.
    if (o.tipo == 21) {
        Terminar(TERMINA_AS_PROPIA);
        return true;
    }
    if (o.tipo != 27) return false;
    vehiculo = o.GetRef<Bicho>(0);
    // The tests run in this order so that no walk is started, and no acceptance shown, for a
    // missing vehicle or one with flag 0x1 set.
    if (!vehiculo || (vehiculo->flagsEstado & 0x1) || !AcercaPasoAS(*this, vehiculo, o, 0))
        Terminar(TERMINA_AS_PROPIA);
    else
        estado = ACERCANDO;
    return true;
}

void ASEntrarEnVehiculo::IntentaEntrar() {
    if (!vehiculo) return Terminar(TERMINA_AS_PROPIA);
    // Refused: tried again on the next tick.
    if (bicho && bicho->interaccion && bicho->interaccion->Start(vehiculo, false)) {
        if (compor) compor->Stop();
        estado = DENTRO;
    }
}

void ASEntrarEnVehiculo::UpdateActiva() {
    ClearOcupado();
    const int32_t e = EstadoMovimiento();
    if (estado == ACERCANDO) {
        if (e == GestorMovimiento::FALLIDO) {
            Terminar(TERMINA_AS_PROPIA);
        } else if (e == GestorMovimiento::HECHO) {
            // A crouched owner has to stand up before getting in, so posture 0 is requested and
            // the attempt waits for LEVANTANDO to finish.
            if (bicho && bicho->tipoMotor == kPeatonAgachadoVehiculoAS) {
                compor->CambiarPosturaHacia(0, nullptr);
                estado = LEVANTANDO;
            } else {
                IntentaEntrar();
            }
        }
    } else if (estado == LEVANTANDO && e == GestorMovimiento::HECHO && vehiculo && !(vehiculo->flagsEstado & 0x1)) {
        // A vehicle with flag 0x1 set does not end the step at this point; the attempt is held
        // back and the condition is tested again on the next update.
        IntentaEntrar();
    }
}

void ASEntrarEnVehiculo::Terminar(int32_t razon) {
    if (compor) {
        if (razon) compor->PararAnim();
        compor->Stop();
    }
    LimpiaPropios();
}

int ASEntrarEnVehiculo::SerializaPropios(int grabar, StreamGrabacion* s) {
    return SerializaEstadoYBicho(grabar, s, vehiculo, DENTRO, "vehicle step state out of range");
}

int ASActuarSobre::Init(NodoMsb* nodo) {
    LimpiaPropios();
    tokens.clear();
    objetivos.clear();
    if (AccionScript::Init(nodo)) return 1;
    // A node without this tag leaves the list empty and is not an error. The names are only stored
    // here; Update looks them up in the world.
    NodoMsb* lista = nodo ? nodo->FindTag("TOKENS_ACTUA_SOBRE") : nullptr;
    for (int32_t i = 0; lista && i < lista->GetNumElementos(); i++) {
        char token[kLargoToken] = {};
        if (NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(token, sizeof(token));
        tokens.emplace_back(token);
    }
    return 0;
}

void ASActuarSobre::Update() {
    for (const std::string& t : tokens)
        if (Bicho* b = g_Mundo ? g_Mundo->FindBicho(t.c_str()) : nullptr) objetivos.push_back(b);
    tokens.clear();
}

bool ASActuarSobre::ProcesaOrden(const Orden& o) {
    if (o.tipo == 0) return true;
    if (o.tipo != 341) return false;
    objetivo = o.GetRef<Bicho>(0);
    if (!objetivo) {
        // Also clears objetivo, so a refused order leaves no target behind.
        Terminar(TERMINA_AS_PROPIA);
    } else if (!compor || compor->IrABicho(objetivo, o.valor == 1, compor->GetPosturaSegunEstado(), 2)) {
        Terminar(TERMINA_AS_PROPIA);
        SelectBichoInterfaz(bicho, 3);
    } else {
        SelectBichoInterfaz(bicho, 2);
        estado = ACERCANDO;
    }
    return true;
}

void ASActuarSobre::UpdateActiva() {
    ClearOcupado();
    // This step does not turn or stop gradually: arriving is enough to act, and the states are
    // just idle and walking.
    if (estado != ACERCANDO) return;
    const int32_t e = EstadoMovimiento();
    if (e == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_AS_PROPIA);
    } else if (e == GestorMovimiento::HECHO) {
        // Sent before Terminar, which sets objetivo to null.
        if (objetivo) objetivo->NotifyEvento(kMensajeActuarAS, reinterpret_cast<intptr_t>(bicho));
        SelectBichoInterfaz(bicho, 4);
        Terminar(TERMINA_AS_PROPIA);
    }
}

void ASActuarSobre::Terminar(int32_t razon) {
    if (compor) {
        if (razon) compor->PararAnim();
        compor->Stop();
    }
    LimpiaPropios();
}

void ASActuarSobre::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    // The Contiene test keeps an entity from being listed twice when it is already among the
    // actuables, for instance through a repeated token.
    for (Bicho* b : objetivos)
        if (!e.actuables.Contiene(b)) e.actuables.Add(b);
}

int ASActuarSobre::SerializaPropios(int grabar, StreamGrabacion* s) {
    // Needed on load because LimpiaPropios, which SerializaDatos calls beforehand, leaves this
    // list alone; without it the loaded targets would be added to the old ones.
    if (!grabar) objetivos.clear();
    if (SerializaEstadoYBicho(grabar, s, objetivo, ACERCANDO, "act-on step state out of range")) return 1;
    int32_t n = int32_t(objetivos.size());
    // A saved reference takes at least its length word.
    if (!SerializaCuenta(grabar, s, n, 4, kMaxObjetivos)) return 1;
    for (int32_t i = 0; i < n; i++) {
        // When loading, the pointer starts null and is filled in by the call below; when saving,
        // it is the stored target.
        Bicho* b = grabar ? objetivos[size_t(i)] : nullptr;
        if (SerializaRefBichoExistente(grabar, b, s)) return 1;
        if (!grabar) objetivos.push_back(b);
    }
    return 0;
}
