// Walking flat against a wall through the motor's activity 7.
#include "Juego/AccionesUsuario/AUIrPegaoAPared.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// Brings a character to a wall, flattens it there, slides it along and takes it off again, as a
// state machine driven by orders and by Update. OnEvento picks a starter by order number; the
// starter stores the edge and the point, begins a walk or a motor phase and sets estado. Update
// then polls the movement state while walking and the motor in the other phases, and either moves
// on or calls Terminar. The edge in pared outlives a normal end, so a resting action can still
// have its character held against a wall.
int32_t EstadoMotorPared(const Bicho* b) { return b && b->motor ? b->motor->GetEstado() : Motor::ESTADO_FALLIDO; }

ArgsMotor ArgsPared(const void* p) {
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(p);
    return a;
}

} // namespace

void AUIrPegaoAPared::Limpia() {
    pared = nullptr;
    posicion = PosMundo{};
    estado = REPOSO;
    correr = 0;
}

int AUIrPegaoAPared::Init(NodoMsb* definicion) {
    Limpia();
    AccionUsuario::Init(definicion);
    return 0;
}

int AUIrPegaoAPared::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    return AccionUsuario::SetBicho(b, c) ? 1 : 0;
}

// The edge lies at byte 0, x, y and z at 4, 8 and 12, and the floor polygon at 16. Order 101
// carries no edge, so Despega reads the same position four bytes earlier.
void AUIrPegaoAPared::TomaPared(const Orden& o) {
    pared = o.GetRef<AristaPoligono>(0);
    posicion = PosMundo{o.GetFloat(4), o.GetFloat(8), o.GetFloat(12), o.GetRef<PoligonoSuelo>(16)};
}

// IrAPos answers 0 when it takes the walk on, which becomes true here.
bool AUIrPegaoAPared::Anda() { return compor->IrAPos(posicion, correr != 0, compor->TestGestorPostura()) == 0; }

bool AUIrPegaoAPared::OnEvento(const Orden& o) {
    if (!compor || !bicho) return false;
    switch (o.tipo) {
        // Order 21 ends the action yet answers false, so the caller sees it as not taken.
        case 21: Terminar(TERMINA_PROPIA); return false;
        case 98: return Empieza(o);
        case 99: return Desliza(o);
        case 100: return CambiaDePared(o);
        case 101: return Despega(o);
        default: return false;
    }
}

bool AUIrPegaoAPared::Empieza(const Orden& o) {
    if (!o.GetRef<AristaPoligono>(0)) return false;
    compor->SetAccionEnCurso(1);
    TomaPared(o);
    correr = o.valor == 1;
    if (!Anda()) {
        MarcaOrdenRechazada(bicho, 3);
        return false;
    }
    MarcaOrdenAceptada(bicho, 2);
    // A crouched character walks to the point without pressing itself against the wall.
    if (bicho->tipoMotor == kAgachado) return false;
    estado = ANDANDO;
    return true;
}

bool AUIrPegaoAPared::Desliza(const Orden& o) {
    if (!o.GetRef<AristaPoligono>(0)) return false;
    compor->SetAccionEnCurso(1);
    TomaPared(o);
    // The motor gets the address of this local array, which is valid only during the call.
    const float p[3] = {posicion.x, posicion.y, posicion.z};
    if (bicho->motor) bicho->motor->Actividad7Accion(ArgsPared(p));
    estado = DESLIZANDO;
    MarcaOrdenAceptada(bicho, 2);
    return true;
}

bool AUIrPegaoAPared::CambiaDePared(const Orden& o) {
    if (!o.GetRef<AristaPoligono>(0)) return false;
    compor->SetAccionEnCurso(1);
    MarcaOrdenAceptada(bicho, 2);
    TomaPared(o);
    correr = o.valor == 1;
    if (estado == ANDANDO) {
        // Still walking to the first wall: only the walk changes.
        if (bicho->motor) bicho->motor->Stop();
        if (!Anda()) Terminar(TERMINA_PROPIA);
    } else {
        // REPOSO comes here too: pressing ends the action while the motor still holds the
        // character. The hold has to finish before Update can start the walk to the new edge.
        if (bicho->motor) bicho->motor->TerminaActividad7(ArgsMotor{});
        estado = CAMBIANDO;
    }
    return true;
}

bool AUIrPegaoAPared::Despega(const Orden& o) {
    compor->SetAccionEnCurso(1);
    MarcaOrdenAceptada(bicho, 2);
    PoligonoSuelo* p = o.GetRef<PoligonoSuelo>(12);
    // Without a floor polygon there is no destination, so the character only leaves the wall.
    if (!p) {
        if (bicho->motor) bicho->motor->TerminaActividad7(ArgsMotor{});
        estado = DESPEGANDOSE;
        return true;
    }
    posicion = PosMundo{o.GetFloat(0), o.GetFloat(4), o.GetFloat(8), p};
    correr = o.valor == 1;
    // Already clear of the wall, so the walk is just aimed at the new point. From the other states
    // activity 7 must end first, and Update starts the walk.
    if (estado == ALEJANDOSE) {
        if (bicho->motor) bicho->motor->Stop();
        if (!Anda()) {
            Terminar(TERMINA_PROPIA);
        } else {
            pared = nullptr;
            estado = ALEJANDOSE;
        }
    } else {
        if (bicho->motor) bicho->motor->TerminaActividad7(ArgsMotor{});
        estado = DESPEGANDOSE_Y_ANDANDO;
    }
    return true;
}

int AUIrPegaoAPared::Update() {
    AccionUsuario::Update();
    if (!compor || !bicho) return 0;
    switch (estado) {
        case ANDANDO: {
            const int32_t m = compor->GetEstadoMovimiento();
            if (m == GestorMovimiento::HECHO) {
                if (bicho->motor) bicho->motor->PegarseAPared(ArgsPared(pared));
                estado = PEGANDOSE;
            } else if (m == GestorMovimiento::FALLIDO) {
                pared = nullptr;
                Terminar(TERMINA_PROPIA);
            }
            break;
        }
        case DESLIZANDO:
        case PEGANDOSE:
            // Anything but a phase in progress ends the action, failure included; a character
            // without a motor reads as ESTADO_FALLIDO and ends as well.
            if (EstadoMotorPared(bicho) != Motor::ESTADO_EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        case DESPEGANDOSE:
        case DESPEGANDOSE_Y_ANDANDO:
        case CAMBIANDO: {
            if (EstadoMotorPared(bicho) == Motor::ESTADO_EN_CURSO) break;
            // DESPEGANDOSE is tested first so that stepping off in place never starts a walk. A
            // refused walk drops to the end below.
            if (estado != DESPEGANDOSE && Anda()) {
                // CAMBIANDO keeps pared, because PegarseAPared needs the new edge on arrival.
                if (estado == DESPEGANDOSE_Y_ANDANDO) pared = nullptr;
                estado = estado == DESPEGANDOSE_Y_ANDANDO ? ALEJANDOSE : ANDANDO;
                break;
            }
            pared = nullptr;
            Terminar(TERMINA_PROPIA);
            break;
        }
        case ALEJANDOSE:
            if (compor->GetEstadoMovimiento() != GestorMovimiento::EN_CURSO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUIrPegaoAPared::Terminar(int32_t) {
    // estado tells who is moving the character, compor in the two walks and the motor otherwise,
    // so it must be read before the reset below.
    if (compor && (estado == ANDANDO || estado == ALEJANDOSE))
        compor->StopMovimiento();
    else if (bicho && bicho->motor)
        bicho->motor->Stop();
    // The wall stays: the motor holds the character against it.
    posicion = PosMundo{};
    estado = REPOSO;
    if (compor) compor->SetAccionEnCurso(0);
}

void AUIrPegaoAPared::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.paredActual = pared;
}

int AUIrPegaoAPared::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    if (SerializaRefPoligono(grabar, pared, s) || SerializaPosMundo(grabar, posicion, s)) {
        if (!grabar) Release();
        return 1;
    }
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, correr);
    // A loaded -1 or 8 is refused here. A failed save also returns 1 but leaves the action as it
    // was.
    if (s->HayError() || estado < REPOSO || estado > ALEJANDOSE) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
