// Stand-in for a scenario until the scenario record is built: the zones of its sector that it
// lists (indices into the sector's zones).
#pragma once

#include <cstdint>
#include <vector>

class Escenario {
public:
    std::vector<int32_t> zonas;
};
