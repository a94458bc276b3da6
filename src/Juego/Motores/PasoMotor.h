// The movement step that motors compute each tick, the push one body gives another, and the
// binary-angle arithmetic the motors share.
#pragma once

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;

// Where the owner will be after one step.
struct PasoMotor {
    uint32_t angulo = 0;
    uint32_t velocidadGiro = 0;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    float velocidad = 0;
    float dx = 0, dy = 0;

    // 20 raw bytes (heading, turn, x, y, z), the polygon reference, 12 raw bytes (speed, dx, dy);
    // 0, or 1 when the stream or the reference failed.
    int Serializa(int grabar, StreamGrabacion* s);
};

// The push of a moving body: who pushes, from where, and the push vector.
struct EmpujeMotor {
    Bicho* empujador = nullptr;
    float pos[3] = {};
    float vector[2] = {};
};

// Binary angles: 2^32 a turn.
constexpr uint32_t kUnGrado = 11930464;
constexpr uint32_t kDiezGrados = 119304647;
constexpr double kBinarioPorGrado = 4294967296.0 / 360.0;
constexpr double kBinarioPorRadian = 683565256.5544953;

// Degrees to a binary angle, truncated toward zero and wrapped.
uint32_t GradosAAnguloMotor(double grados);
// The absolute difference of two binary angles as a signed turn, 0x80000000 counting as 0x7FFFFFFF.
uint32_t DifAngulo(uint32_t a, uint32_t b);
// The bearing of (x, y) as a binary angle.
uint32_t RumboDe(float x, float y);
