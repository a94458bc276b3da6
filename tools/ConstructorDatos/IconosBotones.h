// The pictures of the panel's buttons: what each button does, drawn on its 32-pixel framed box
// (a knife, a pistol, an eye, a map, a figure crouching or standing up...).
#pragma once

#include "ConstructorDatos/EscritorGrl.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The colours the pictures use, added to a library's palette after its own colours.
constexpr uint8_t kColoresIcono[][3] = {
    {235, 235, 225}, // light: paper, an eye's white, highlights
    {30, 30, 36},    // dark: outlines, pupils
    {160, 165, 175}, // steel
    {130, 85, 45},   // wood
    {200, 50, 40},   // red
    {90, 150, 220},  // blue: glass, the iris
    {70, 140, 60},   // green: a figure's uniform
    {225, 185, 140}, // skin
};
constexpr size_t kNumColoresIcono = sizeof kColoresIcono / sizeof kColoresIcono[0];

// Draws the picture of the button image named (the library's image name, such as "BCUCHILLO" or
// "IAGACHARSE") on the box, the added colours starting at palette index "base"; false when the
// name has no picture, and the box is left as it was.
bool DibujaIconoBoton(ImagenGrl& im, const std::string& nombre, uint8_t base);
