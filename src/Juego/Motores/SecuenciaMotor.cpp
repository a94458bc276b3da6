// The motor sequence runner of network routes.
#include "Juego/Motores/SecuenciaMotor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/EstadoRutaNodos.h"
#include "Juego/Motores/Motor.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

// Feeds a route to the owner's motor as a chain of orders: Start issues the first, and Update
// reads the motor's state and lets Paso issue the next once the last is done. siguiente is the
// node the next order aims at, and finalDado marks that no order remains, so the done state seen
// after it ends the run. A failed motor ends it too. Init clears the route, so SetSecuencia must
// come after it and before Start. resultado still holds the outcome once enMarcha has dropped.
intptr_t SecuenciaMotor::PalabraFloat(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return intptr_t(bits);
}

// Takes the low 32 bits back as a float without converting the value: 1.0f travels as 0x3F800000
// and returns as 1.0f.
float SecuenciaMotor::FloatDePalabra(intptr_t v) {
    const uint32_t bits = uint32_t(v);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

int32_t SecuenciaMotor::Init(Bicho* d) {
    ruta = nullptr;
    resultado = INACTIVO;
    enMarcha = finalDado = pausado = 0;
    siguiente = 0;
    velocidad = 1.0f;
    dueno = d;
    cargado = 1;
    return 0;
}

void SecuenciaMotor::Reset() {
    velocidad = 1.0f;
    dueno = nullptr;
    ruta = nullptr;
    resultado = INACTIVO;
    enMarcha = finalDado = pausado = 0;
    siguiente = 0;
}

// A missing owner or motor reads as failed, which ends the loops in Start and Update.
int32_t SecuenciaMotor::EstadoMotor() const {
    return dueno && dueno->motor ? dueno->motor->GetEstado() : int32_t(Motor::ESTADO_FALLIDO);
}

int32_t SecuenciaMotor::Mapea(int32_t estado) const {
    if (pausado) return PAUSADO;
    return estado == Motor::ESTADO_FALLIDO ? FALLIDO : estado;
}

void SecuenciaMotor::Paso() {
    Motor* m = dueno ? dueno->motor : nullptr;
    const int32_t n = ruta ? int32_t(ruta->GetNumNodos()) : 0;
    if (!m) return;
    // A next node past the route's end has nothing left to drive: the route is over.
    if (siguiente >= n) {
        finalDado = 1;
        return;
    }
    // Nodes before the last get a rail order and the last gets the end position. With 4 nodes,
    // nodes 1 and 2 are rail orders and node 3 the final one; with 2 nodes the final order comes
    // first.
    if (siguiente < n - 1) {
        ArgsMotor a;
        a.v[0] = siguiente < int32_t(ruta->tramos.size()) ? ruta->tramos[size_t(siguiente)] : -1;
        a.v[1] = reinterpret_cast<intptr_t>(ruta->nodos[size_t(siguiente)]);
        a.v[2] = PalabraFloat(velocidad);
        m->CambiaRail(a);
        siguiente++;
    } else {
        ArgsMotor a;
        a.v[0] = PalabraFloat(ruta->tDestino);
        a.v[1] = PalabraFloat(velocidad);
        m->IrAPosicionRuta(a);
        finalDado = 1;
    }
}

int32_t SecuenciaMotor::Start() {
    if (!dueno || !dueno->motor || (dueno->motor->flags & Motor::kDesactivado)) return resultado;
    if (enMarcha) enMarcha = finalDado = 0, resultado = INACTIVO;
    siguiente = 1;
    // A route of fewer than two nodes has nothing to drive: it is over at once.
    if (!ruta || ruta->GetNumNodos() < 2) {
        resultado = HECHO;
        return resultado;
    }
    if (!finalDado) {
        do {
            Paso();
        } while (EstadoMotor() == Motor::ESTADO_HECHO && !finalDado);
    }
    enMarcha = 1;
    resultado = Mapea(EstadoMotor());
    return resultado;
}

void SecuenciaMotor::Update() {
    if (!enMarcha) return;
    int32_t a = EstadoMotor();
    // Several orders may finish within one call. The loop ends because siguiente rises with each
    // rail order until finalDado is set, and the next done state then clears enMarcha.
    while (enMarcha && a != Motor::ESTADO_EN_CURSO && a != Motor::ESTADO_INACTIVO) {
        if (a == Motor::ESTADO_HECHO) {
            if (finalDado)
                enMarcha = finalDado = 0;
            else
                Paso();
        } else {
            enMarcha = finalDado = 0;
        }
        a = EstadoMotor();
    }
    resultado = Mapea(a);
}

void SecuenciaMotor::Stop() {
    if (!enMarcha) return;
    if (dueno && dueno->motor) dueno->motor->Stop();
    enMarcha = finalDado = 0;
    resultado = INACTIVO;
}

void SecuenciaMotor::Pausa() {
    if (pausado) return;
    pausado = 1;
    // With enMarcha clear, Update returns at once and cannot overwrite PAUSADO.
    enMarcha = 0;
    resultado = PAUSADO;
    if (dueno && dueno->motor) dueno->motor->Pausar();
}

void SecuenciaMotor::Reanuda() {
    if (!pausado) return;
    pausado = 0;
    enMarcha = 1;
    resultado = EN_CURSO;
    if (dueno && dueno->motor) dueno->motor->Reanudar();
}

int32_t SecuenciaMotor::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint8(grabar, cargado);
    s->SerializaInt32(grabar, resultado);
    s->SerializaUint8(grabar, enMarcha);
    s->SerializaUint8(grabar, finalDado);
    s->SerializaUint8(grabar, pausado);
    s->SerializaInt32(grabar, siguiente);
    s->SerializaFloat(grabar, velocidad);
    if (s->HayError()) return 1;
    // Only reading is checked. siguiente needs no upper limit here, because Paso takes a node past
    // the end as the end of the route.
    if (!grabar && (cargado > 1 || enMarcha > 1 || finalDado > 1 || pausado > 1 || resultado < INACTIVO ||
                    resultado > FALLIDO || siguiente < 0)) {
        s->MarcaError("saved motor sequence out of range");
        return 1;
    }
    return 0;
}
