// The generated images the engine's effects look up by name in the demo's effects library
// (smoke puffs, ground ellipse and flash, rays, explosion frames, debris) and the ripple frames
// of "ONDAS.GRL".
#pragma once

#include "ConstructorDatos/EscritorGrl.h"

#include <cstdint>
#include <vector>

// Palette indexes refer to the effects library's palettes: gris for grey, fuego for the warm ramp.
std::vector<ImagenGrl> ImagenesEfectosDemo(int32_t gris, int32_t fuego);
// "ONDA_00D" to "ONDA_10D": one quadrant of a ring wave per frame, lado x lado.
std::vector<uint8_t> GrlOndasDemo(int32_t lado = 32);
