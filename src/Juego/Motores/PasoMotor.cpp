// The step record's saved form and the binary-angle helpers of the motors.
#include "Juego/Motores/PasoMotor.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

int PasoMotor::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaUint32(grabar, angulo);
    s->SerializaUint32(grabar, velocidadGiro);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    if (s->HayError() || SerializaRefSector(grabar, poligono, s)) return 1;
    s->SerializaFloat(grabar, velocidad);
    s->SerializaFloat(grabar, dx);
    s->SerializaFloat(grabar, dy);
    return s->HayError() ? 1 : 0;
}

uint32_t GradosAAnguloMotor(double grados) {
    // The whole turn first, so that whole fractions of a turn come out exact.
    const double v = grados * 4294967296.0 / 360.0;
    if (!(v == v) || v >= 9.2e18 || v <= -9.2e18) return 0;
    return uint32_t(int64_t(v));
}

uint32_t DifAngulo(uint32_t a, uint32_t b) {
    const uint32_t d = a - b;
    if (d == 0x80000000u) return 0x7FFFFFFFu;
    return (d & 0x80000000u) ? uint32_t(0u - d) : d;
}

uint32_t RumboDe(float x, float y) {
    const double r = std::atan2(double(y), double(x)) * kBinarioPorRadian;
    return uint32_t(int64_t(r));
}
