// Stand-in for the named mouse cursors until the interface actions are built: no cursor images.
#pragma once

#include <cstdint>

class GEBitmap;

class GestorCursores {
public:
    int Load(const char*) { return 0; }
    GEBitmap* GetImagen(int32_t) const { return nullptr; }
    void ResetAnimacion(int32_t) {}
    // True when the cursor's frame changed.
    bool UpdateAnimacion(int32_t) { return false; }
};
