// Stand-in for the interlude scene until scripts are built: every scene loads empty and ends at
// its first frame.
#pragma once

#include <cstdint>

class GEAreaDibujo;

class EscenaInterludio {
public:
    int Load(const char*, const int32_t*, int32_t) {
        terminada = true;
        return 0;
    }
    // One frame; true when the scene has ended.
    bool Update() { return terminada; }
    void Draw(GEAreaDibujo&) {}
    void Stop() {}
    void Libera() { cargada = false; }

    bool cargada = false;
    bool terminada = false;
};
