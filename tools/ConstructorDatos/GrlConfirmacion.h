// The demo's confirmation pop-up library: the background panel and the Yes, No and OK buttons,
// each normal (1) and pressed (2), drawn here.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlConfirmacionDemo();
