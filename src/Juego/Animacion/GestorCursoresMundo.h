// Stand-in for the world cursor until the GRL animation libraries are built: it loads nothing and
// only keeps whether it is shown.
#pragma once

#include <cstdint>

class GestorCursoresMundo {
public:
    int Load() { return 0; }
    void Update() {}
    void SetVisible(uint8_t v) { visible = v; }
    uint8_t visible = 1;
};
