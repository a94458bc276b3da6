// The demo's main menu library: the five choices as "off" images and their lit "on" images.
#pragma once

#include <cstdint>
#include <vector>

// Size of every button image.
constexpr int32_t kAnchoBotonPrincipal = 228;
constexpr int32_t kAltoBotonPrincipal = 44;

std::vector<uint8_t> GrlPrincipalDemo();
