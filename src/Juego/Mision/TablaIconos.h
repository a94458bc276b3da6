// Stand-in for the head-icon table until the mission's icons are built: it loads no icon.
#pragma once

#include <cstdint>

class GEBitmap;

class TablaIconos {
public:
    int Load() { return 0; }
    void Update() {}
    // The current image of a row and its data word; no row has one yet.
    GEBitmap* GetIcono(int32_t) const { return nullptr; }
    int32_t GetIconoInfo(int32_t) const { return 0; }
};

// The running mission's table, owned by the game screen; null outside a mission.
inline TablaIconos* g_TablaIconosMision = nullptr;
