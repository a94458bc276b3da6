// World-to-screen projection: a turn about the vertical axis, then a tilt, no perspective.
#pragma once

#include "utils/UtilesMotor.h"

#include <cstdint>

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Point {
    int32_t x = 0, y = 0;
};

// Binary angles (2^32 per turn); the right angles come from the engine's utilities.
constexpr uint32_t ANGULO_40 = 477218588u;

// Degrees to a binary angle, truncated; wraps for any finite value, 0 for NaN or infinities.
uint32_t GradosAAngulo(double grados);
// Exact floor and ceil of a float as the view code rounds rectangles.
int32_t RedondeaAbajo(float v);
int32_t RedondeaArriba(float v);

class GEProyeccion {
public:
    int Init(uint32_t giro, uint32_t inclinacion, const Vec3& offset);
    int InitPunto(uint32_t giro, uint32_t inclinacion, const Vec2& offset) {
        return Init(giro, inclinacion, Vec3{offset.x, offset.y, 0.0f});
    }
    void Proyecta(Vec2& out, const Vec3& p) const;
    void ProyectaEntero(Point& out, const Vec3& p) const;
    // The point at height z that projects onto s. Without tilt (m5 = 0) there is no such point:
    // the depth term is then taken as 0 instead of dividing by zero.
    void Desproyecta(Vec3& out, const Vec2& s, float z) const;

    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, -1.0f};
    float ox = 0.0f, oy = 0.0f, oz = 0.0f;
};
