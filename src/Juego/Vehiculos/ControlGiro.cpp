// The rotation controller of turrets and guns.
#include "Juego/Vehiculos/ControlGiro.h"

#include "Juego/Motores/PasoMotor.h"
#include "utils/StreamGrabacion.h"

namespace {

// The signed difference as a size in degrees; half a turn counts as the largest positive value.
double GradosDif(uint32_t a, uint32_t b) { return double(DifAngulo(a, b)) / kBinarioPorGrado; }

} // namespace

void ControlGiro::Reset() {
    modo = PARADO;
    angulo = velocidad = objetivo = velMax = aceleracion = 0;
    frenando = retencion = 0;
    tolerancia = 1.0f;
    direccion = 1;
}

int ControlGiro::Init(uint32_t a) {
    // Reset clears the angle and the limits, so it comes before the angle is set, and SetLimites
    // has to follow Init.
    Reset();
    angulo = a;
    cargado = 1;
    return 0;
}

int ControlGiro::SetLimites(uint32_t a, float velMaxGrados, float acelGrados, float toleranciaGrados) {
    angulo = a;
    velMax = GradosAAnguloMotor(double(velMaxGrados));
    aceleracion = GradosAAnguloMotor(double(acelGrados));
    tolerancia = toleranciaGrados;
    return 0;
}

void ControlGiro::SetObjetivo(const uint32_t& meta, int corto) {
    const int32_t d = int32_t(meta - angulo);
    // A target already within the tolerance stops the turn where it is, without moving onto the
    // target.
    if (!(GradosDif(meta, angulo) > double(tolerancia))) {
        modo = PARADO;
        return;
    }
    objetivo = meta;
    // d is the signed shorter way, and a direction of 1 means growing angles. With d = -100, corto
    // 1 gives 0, down through those 100 units, and corto 0 gives 1, up the long way round.
    const uint8_t nueva = (corto == 0) == (d < 0) ? 1 : 0;
    if (modo == A_OBJETIVO) {
        if (nueva != direccion) frenando = 1;
    } else {
        velocidad = aceleracion;
    }
    direccion = nueva;
    modo = A_OBJETIVO;
}

void ControlGiro::GiraLibre(uint8_t dir) {
    if (modo == A_OBJETIVO || modo == LIBRE) {
        if (dir != direccion) frenando = 1;
    } else {
        velocidad = aceleracion;
    }
    direccion = dir;
    retencion = 0;
    modo = LIBRE;
}

void ControlGiro::Paso() {
    if (frenando) {
        // Still the old way, against the new direction.
        angulo = direccion ? angulo - velocidad : angulo + velocidad;
        // With velocidad 5 and aceleracion 2, braking moves 5, 3 and 1 the old way. The
        // subtraction then wraps to -1, so the next tick moves 1 the new way, the signed test ends
        // the braking and the speed restarts at 2.
        if (int32_t(velocidad) < 0) {
            frenando = 0;
            velocidad = aceleracion;
        } else {
            velocidad -= aceleracion;
        }
        return;
    }
    if (modo == A_OBJETIVO) {
        // A step that would pass the target lands on it.
        const uint32_t falta = direccion ? objetivo - angulo : angulo - objetivo;
        // falta is the unsigned distance along the direction of turn, so it holds across the wrap
        // at zero: going up from 0xFFFFFFF0 to 0x10 leaves 0x20.
        if (falta <= velocidad) {
            angulo = objetivo;
            modo = PARADO;
            return;
        }
    }
    angulo = direccion ? angulo + velocidad : angulo - velocidad;
    // The speed is tested before the addition: with velMax 10 and aceleracion 4 it goes 4, 8, 12
    // and stays at 12.
    if (velocidad < velMax) velocidad += aceleracion;
}

void ControlGiro::Update() {
    if (modo == A_OBJETIVO) {
        if (GradosDif(objetivo, angulo) < double(tolerancia)) {
            angulo = objetivo;
            modo = PARADO;
        } else {
            Paso();
        }
    } else if (modo == LIBRE) {
        Paso();
        // One GiraMas or GiraMenos call lasts two updates: the first sets retencion, the second
        // clears it and stops. A repeated call puts retencion back to 0, which keeps the turn
        // going.
        if (!retencion) {
            retencion = 1;
        } else {
            retencion = 0;
            modo = PARADO;
        }
    }
}

int ControlGiro::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Reset();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return 1;
    if (!cargado) return 0;
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, modo);
    s->SerializaUint32(grabar, angulo);
    s->SerializaUint32(grabar, velocidad);
    s->SerializaUint8(grabar, frenando);
    s->Serializa(grabar, relleno, 3);
    s->SerializaFloat(grabar, tolerancia);
    s->SerializaUint32(grabar, objetivo);
    s->SerializaUint32(grabar, velMax);
    s->SerializaUint32(grabar, aceleracion);
    s->SerializaUint8(grabar, direccion);
    s->SerializaUint8(grabar, retencion);
    if (s->HayError()) {
        cargado = 0;
        return 1;
    }
    // A mode outside the enum would match no branch of Update, so the load is refused and the
    // controller left unloaded.
    if (!grabar && (modo < PARADO || modo > LIBRE)) {
        s->MarcaError("rotation mode out of range");
        cargado = 0;
        return 1;
    }
    return 0;
}
