// The demo's network game library: the frame of the centred notices, drawn here.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlRedDemo();
