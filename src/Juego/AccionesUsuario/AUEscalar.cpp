// Wall, ledge and fence crossings: the walk to the better side, standing up first where needed,
// the motor's crossing, the fence's landing noise and the grip running out on a wall.
#include "Juego/AccionesUsuario/AUEscalar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

constexpr uint32_t kAgachadoCruce = 11;

// A missing character or motor reads as a failed crossing, so the waiting states end instead of
// waiting forever.
int32_t EstadoMotorCruce(const Bicho* b) { return b && b->motor ? b->motor->GetEstado() : Motor::ESTADO_FALLIDO; }

// Side 1 and side 2 of an order, each a point and its floor polygon from the offset given.
PosMundo LadoOrdenCruce(const Orden& o, int32_t d) {
    // One side takes 16 bytes: with d = 16 the floats are at 16, 20 and 24 and the polygon at 28.
    return {o.GetFloat(d), o.GetFloat(d + 4), o.GetFloat(d + 8), o.GetRef<PoligonoSuelo>(d + 12)};
}

// The motor takes its arguments as integers, so the pointer travels in the first slot and the
// receiver has to know its type.
ArgsMotor ArgsCruce(const void* a) {
    ArgsMotor r;
    r.v[0] = reinterpret_cast<intptr_t>(a);
    return r;
}

} // namespace

// The flags go back to the starting value given by FlagsIniciales, which need not be zero.
void AccionCruceArista::Limpia() {
    estado = REPOSO;
    flags = FlagsIniciales();
    arista = nullptr;
}

int AccionCruceArista::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AccionCruceArista::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    AccionUsuario::SetBicho(b, c);
    return 0;
}

// Walks to the better of the two sides and finds the edge leading to the other one. Returns false
// when there is no way there or no such edge, with the action already ended.
bool AccionCruceArista::EmpiezaCruce(const Orden& o) {
    const bool gestos = ConGestos();
    compor->SetAccionEnCurso(1);
    const PosMundo lados[2] = {LadoOrdenCruce(o, 0), LadoOrdenCruce(o, 16)};
    int32_t elegido = 0;
    const bool llega = compor->IrAMejorPos(lados, 2, o.valor == 1, compor->TestGestorPostura(), &elegido) == 0;
    if (llega) {
        estado = ANDANDO;
        // The side chosen for the walk is where the crossing starts: with elegido 1 the edge is
        // sought from lados[1] toward lados[0].
        const PoligonoSuelo* desde = lados[elegido == 1 ? 1 : 0].poligono;
        const PoligonoSuelo* hacia = lados[elegido == 1 ? 0 : 1].poligono;
        arista = desde && hacia ? desde->FindAristaHacia(hacia) : nullptr;
    }
    // The walk may already be under way when the edge turns out to be missing; Terminar stops it,
    // as the state is ANDANDO by then.
    if (!llega || !arista) {
        if (gestos) MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return false;
    }
    if (gestos) MarcaOrdenAceptada(bicho, 2);
    return true;
}

int AccionCruceArista::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t mov = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::FALLIDO || !arista) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // A crouched character stands up first if this kind of crossing asks for it. The
                // posture change is followed through the movement state, hence the separate
                // LEVANTANDO step.
                if (SeLevantaAntes() && bicho->tipoMotor == kAgachadoCruce) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    Cruza();
                    estado = CRUZANDO;
                }
            }
            break;
        case LEVANTANDO:
            if (mov != GestorMovimiento::HECHO) break;
            if (!arista) {
                Terminar(TERMINA_PROPIA);
            } else {
                Cruza();
                estado = CRUZANDO;
            }
            break;
        case CRUZANDO: {
            const int32_t mot = EstadoMotorCruce(bicho);
            // A finished motor is not enough: while the physical type is still the one used during
            // the crossing, the action keeps waiting. A failure ends it at once.
            if (mot == Motor::ESTADO_FALLIDO ||
                (mot == Motor::ESTADO_HECHO && bicho->tipoMotor != EstadoDuranteCruce()))
                Terminar(TERMINA_PROPIA);
            break;
        }
        case PARANDO:
            // Whatever the motor answers other than still running ends the stop, including having
            // no motor at all.
            if (EstadoMotorCruce(bicho) != Motor::ESTADO_EN_CURSO) {
                compor->SetAccionEnCurso(0);
                Terminar(TERMINA_PROPIA);
            }
            break;
        default: break;
    }
    return 0;
}

int AccionCruceArista::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaUint32(grabar, flags);
    // The edge comes last and is read only if the state is valid and the stream has no error. A
    // failed load releases the action, while a failed save only returns 1.
    if (s->HayError() || estado < REPOSO || estado > PARANDO || SerializaRefPoligono(grabar, arista, s)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}

bool AUEscalar::OnEvento(const Orden& o) {
    if (o.tipo != V_ESCALA_MURO) return false;
    if (bicho && compor) EmpiezaCruce(o);
    return true;
}

// The grip message is consumed in every state but matters only during the crossing. The motor is
// told to leave its activity, and PARANDO waits for it to finish.
bool AUEscalar::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeAgarre) return AccionUsuario::OnMensaje(codigo, parametro);
    if (estado == CRUZANDO && bicho) {
        if (bicho->motor) bicho->motor->SalirActividad(ArgsMotor{});
        estado = PARANDO;
    }
    return true;
}

void AUEscalar::Cruza() {
    if (bicho->motor) bicho->motor->CogerMuro(ArgsCruce(arista));
}

void AUEscalar::Terminar(int32_t razon) {
    // Update ends a crossing with TERMINA_PROPIA only after the motor has finished or failed, so
    // there is nothing to undo. For another reason the climb is still on and the motor must leave
    // it. This has to come before estado is reset.
    if (razon != TERMINA_PROPIA && estado == CRUZANDO && bicho && bicho->motor) bicho->motor->SalirEscala(ArgsMotor{});
    if (compor) compor->StopMovimiento();
    estado = REPOSO;
    arista = nullptr;
    if (compor) compor->SetAccionEnCurso(0);
}

void AUEscalar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    e.p.flagsAcciones |= flags;
    if (estado == CRUZANDO) e.p.escalandoMuro = 1;
}

bool AUEncaramarse::OnEvento(const Orden& o) {
    // A new order is ignored while crossing, so the edge and state of the crossing in progress are
    // not replaced.
    if (o.tipo == V_ENCARAMATE && estado != CRUZANDO && bicho && compor) EmpiezaCruce(o);
    return true;
}

void AUEncaramarse::Cruza() {
    if (bicho->motor) bicho->motor->SaltitoA(ArgsCruce(arista));
}

void AUEncaramarse::Terminar(int32_t) {
    // A crossing under way is left for the motor to finish.
    if (compor && estado != CRUZANDO) compor->StopMovimiento();
    estado = REPOSO;
    arista = nullptr;
    if (compor) compor->SetAccionEnCurso(0);
}

void AUEncaramarse::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= flags; }

void AUSaltarValla::Limpia() {
    estado = REPOSO;
    valla = nullptr;
}

int AUSaltarValla::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

int AUSaltarValla::SetBicho(Bicho* b, ComporUsuario* c) {
    Limpia();
    AccionUsuario::SetBicho(b, c);
    return 0;
}

void AUSaltarValla::Empieza(const Orden& o) {
    Bicho* v = o.GetRef<Bicho>(0);
    if (!v) return;
    compor->SetAccionEnCurso(1);
    valla = v;
    const bool corriendo = o.valor == 1;
    const int32_t postura = compor->TestGestorPostura();
    // The fence reference is at offset 0 and the sides are at 28 and 8, so the one at 28 comes
    // first in the list.
    const PosMundo lados[2] = {LadoOrdenCruce(o, 28), LadoOrdenCruce(o, 8)};
    // Starts as refused, so an order with no polygon on either side ends the action. With just one
    // polygon the character walks to that side, without a choice.
    int rechazo = 1;
    if (lados[0].poligono && lados[1].poligono) {
        rechazo = compor->IrAMejorPos(lados, 2, corriendo, postura);
    } else {
        for (const PosMundo& l : lados)
            if (l.poligono) rechazo = compor->IrAPosB(l.x, l.y, l.z, l.poligono, corriendo, postura);
    }
    if (rechazo) {
        Terminar(TERMINA_PROPIA);
        return;
    }
    estado = ANDANDO;
}

// The walk is stopped before the motor takes over. With no motor the state still becomes SALTANDO,
// and the next Update reads a failure and ends the action.
void AUSaltarValla::Salta() {
    compor->StopMovimiento();
    if (bicho->motor) bicho->motor->SaltarBaranda(ArgsCruce(valla));
    estado = SALTANDO;
}

bool AUSaltarValla::OnEvento(const Orden& o) {
    if (o.tipo == V_SALTA_VALLA) {
        if (bicho && compor) Empieza(o);
        return true;
    }
    if (o.tipo != V_DEJA_DE_IR) return false;
    // The stop works only during the walk and only if DetieneCamino accepts it. Once he is
    // standing up or jumping, the order is consumed without effect.
    if (estado == ANDANDO && DetieneCamino()) estado = PARANDO;
    return true;
}

int AUSaltarValla::Update() {
    AccionUsuario::Update();
    if (!bicho || !compor) return 0;
    const int32_t mov = compor->GetEstadoMovimiento();
    switch (estado) {
        case ANDANDO:
            if (mov == GestorMovimiento::FALLIDO || !valla) {
                Terminar(TERMINA_PROPIA);
            } else if (mov == GestorMovimiento::HECHO) {
                // The fence is always jumped standing, so a crouched character gets up first.
                if (bicho->tipoMotor == kAgachadoCruce) {
                    compor->CambiarPostura(0, nullptr);
                    estado = LEVANTANDO;
                } else {
                    Salta();
                }
            }
            break;
        case LEVANTANDO:
            if (mov != GestorMovimiento::HECHO) break;
            // The fence is tested again because standing up takes several updates and it may no
            // longer be there.
            if (valla)
                Salta();
            else
                Terminar(TERMINA_PROPIA);
            break;
        case SALTANDO: {
            const int32_t mot = EstadoMotorCruce(bicho);
            // The noise is made where the character lands, and only by a completed jump; a failed
            // one is silent.
            if (mot == Motor::ESTADO_HECHO) AddRuido(IdCuatroLetras("SAHI"), bicho->pos, bicho->poligono, bicho);
            if (mot == Motor::ESTADO_HECHO || mot == Motor::ESTADO_FALLIDO) Terminar(TERMINA_PROPIA);
            break;
        }
        case PARANDO:
            if (mov == GestorMovimiento::HECHO) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUSaltarValla::Terminar(int32_t) {
    // A jump in progress is left to the motor. The state must be read before Limpia resets it.
    if (compor && estado != SALTANDO) compor->StopMovimiento();
    Limpia();
    if (compor) compor->SetAccionEnCurso(0);
}

void AUSaltarValla::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsAcciones |= 0x100; }

int AUSaltarValla::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    // The fence is read only after the state has proved valid, and a reference that fails makes
    // the whole record fail.
    if (s->HayError() || estado < REPOSO || estado > PARANDO || SerializaRefBichoExistente(grabar, valla, s)) {
        if (!grabar) Release();
        return 1;
    }
    return 0;
}
