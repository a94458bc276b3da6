// Small shared helpers: bit arrays, the view zoom levels, a vector multiply-add, progress
// reporting and the two timing values of the memory overlay.
#pragma once

#include <cstdint>

// Bit n of a caller-owned array of 32-bit words lives in word n / 32 at position n % 32.
int TestBit(const uint32_t* palabras, uint32_t n);
void SetBit(uint32_t* palabras, uint32_t n);

// The view zoom levels, from 4.0 down to 0.17; level 4 is the unit scale.
int GetNumNivelesZoom();
float GetFactorZoom(int i);
int FindNivelZoom(float f);
int GetNivelZoomRelativo(int i);
int FindNivelZoomRelativo(float f);
// The first level whose factor is below f; the last whose factor is above f. -1 when none.
int FindNivelZoomInferior(float f);
int FindNivelZoomSuperior(float f);

struct Vector3Float {
    float x, y, z;
};
// out = base + t × direccion.
void MultiplicaSuma(Vector3Float& salida, const Vector3Float& base, const Vector3Float& direccion, float t);

// Where a step's percentage goes: the progress screen sets it when it starts, null when it ends.
using AvisoProgreso = void (*)(int porcentaje);
void SetAvisoProgreso(AvisoProgreso aviso);
// Sets the percentage of the progress screen's current step, when the screen exists. Returns 0.
int AvanzaProgreso(int porcentaje);

// Timing values shown by the memory overlay; nothing measures them.
float GetTiempoFrame();
float GetTiempoFlip();
