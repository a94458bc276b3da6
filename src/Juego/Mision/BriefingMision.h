// Stand-in for the tutorial script until scripts are built: it alternates scripted and game
// phases and names the player script it runs.
#pragma once

#include <cstdint>

class GEAreaDibujo;

class BriefingMision {
public:
    int Load(const char*) { return 1; }
    void Update() { ++frames; }
    void Draw(GEAreaDibujo&) {}
    void Stop() {}
    void OnEvento(int32_t) {}
    // The player script the tutorial names.
    const char* GetScriptReproductor() const { return ""; }

    bool juegoCorre = false; // game phase
    bool terminado = false;
    int32_t frames = 0;
};
