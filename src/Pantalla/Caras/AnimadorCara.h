// Stand-in for the portrait-face animation player until the portrait faces are built: it keeps
// its position and its queue of face sequences, and draws nothing.
#pragma once

#include <cstdint>
#include <vector>

class GEAreaDibujo;

class AnimadorCara {
public:
    struct Secuencia {
        int32_t cara;
        int32_t secuencia;
        bool loop;
    };

    void Init(int32_t px, int32_t py) {
        x = px;
        y = py;
        cola.clear();
    }
    // Empties the queue.
    void Stop() { cola.clear(); }
    // Queues a sequence of a face, emptying the queue first when asked.
    void Play(int32_t cara, int32_t secuencia, bool loop, bool limpia) {
        if (limpia) cola.clear();
        cola.push_back({cara, secuencia, loop});
    }
    void Draw(GEAreaDibujo&) {}
    // The "CARAS3D" option.
    static bool IsCaras3D();

    const std::vector<Secuencia>& GetCola() const { return cola; }
    int32_t x = 0, y = 0;

private:
    std::vector<Secuencia> cola;
};
