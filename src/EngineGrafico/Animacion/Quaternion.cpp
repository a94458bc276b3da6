// Quaternion helpers of the model engine.
#include "EngineGrafico/Animacion/Quaternion.h"

#include <cmath>

void ProductoQuaternion(Quaternion& out, const Quaternion& a, const Quaternion& b) {
    // The result is built in r because out may be a or b, whose components are still being read.
    Quaternion r;
    r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    r.y = a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x;
    r.z = a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w;
    r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    out = r;
}

// Needs a unit quaternion, since the diagonal's 1 - 2(...) form holds only at length 1. For
// example z = w = 0.7071 gives m[0] = m[4] = 0, m[1] = 1 and m[3] = -1.
void QuaternionAMatriz(float m[9], const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[3] = 2.0f * (x * y - z * w);
    m[4] = 1.0f - 2.0f * (x * x + z * z);
    m[5] = 2.0f * (y * z + x * w);
    m[6] = 2.0f * (x * z + y * w);
    m[7] = 2.0f * (y * z - x * w);
    m[8] = 1.0f - 2.0f * (x * x + y * y);
}

Quaternion InterpolaQuaternion(const Quaternion& a0, const Quaternion& b, float t) {
    Quaternion a = a0;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping a makes the dot product positive and selects the
    // short arc.
    if (d < 0.0f) {
        NiegaQuaternion(a);
        d = -d;
    }
    float wa, wb;
    // Near-equal rotations would divide by a sine close to 0, so from d above 0.95 the weights are
    // plain linear ones.
    if (1.0f - d >= 0.05f) {
        float theta = std::acos(d > 1.0f ? 1.0f : d);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    } else {
        wa = 1.0f - t;
        wb = t;
    }
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Half the angle goes in: a half turn about z gives about {0, 0, 1, 0}.
Quaternion QuaternionEje(float x, float y, float z, float angulo) {
    float s, c;
    GetSinCosRad(angulo * 0.5f, s, c);
    return {x * s, y * s, z * s, c};
}

void GetSinCosRad(float radianes, float& seno, float& coseno) {
    seno = std::sin(radianes);
    coseno = std::cos(radianes);
}
