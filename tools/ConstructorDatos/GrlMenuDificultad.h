// The demo's difficulty menu library and credits picture.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlDificultadDemo();
// The credits page picture: a 640 x 480 JPEG.
std::vector<uint8_t> JpegCreditosDemo();
