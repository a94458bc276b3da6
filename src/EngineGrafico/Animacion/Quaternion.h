// Quaternions and 3 x 3 matrices of the model engine: the product, the matrix of a rotation, the
// one spherical interpolation every pass uses, and sines of radians.
#pragma once

#include <cstdint>

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
};

inline void SetQuaternion(Quaternion& q, float x, float y, float z, float w) { q = {x, y, z, w}; }
inline void NiegaQuaternion(Quaternion& q) { q = {-q.x, -q.y, -q.z, -q.w}; }
// out = a x b (Hamilton product); out may be a or b.
void ProductoQuaternion(Quaternion& out, const Quaternion& a, const Quaternion& b);
// Rows of the rotation matrix, row by row; a matrix applies to a column vector.
void QuaternionAMatriz(float out[9], const Quaternion& q);
// Spherical interpolation from a to b, weight t for b, along the short arc; not renormalised.
Quaternion InterpolaQuaternion(const Quaternion& a, const Quaternion& b, float t);
// Rotation by angulo radians about the unit axis (x, y, z).
Quaternion QuaternionEje(float x, float y, float z, float angulo);
inline Quaternion Conjugado(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
void GetSinCosRad(float radianes, float& seno, float& coseno);
// A binary angle (2^32 to the turn) in radians.
inline float AnguloARadianes(uint32_t a) { return float(double(a) * (6.283185307179586 / 4294967296.0)); }
