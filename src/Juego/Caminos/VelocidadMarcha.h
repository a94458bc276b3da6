// The speed of each gait a path is walked at.
#pragma once

#include <cstdint>

class Bicho;

// The entity state bit of VELOCIDADES_PREFIJADAS.
constexpr uint32_t kVelocidadesPrefijadas = 0x10000000;

// Gaits 0 to 7 (0 walking, 1 running, 2 crouched, 3 and 4 walking and running after a posture
// step, a headfirst jump or a way into water); any other gait 0.1. A character with preset speeds
// (flag 0x10000000) takes its parametric record's eight values instead, where they are given.

float GetVelocidadMarcha(const Bicho* bicho, int32_t marcha);
