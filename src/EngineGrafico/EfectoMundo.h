// The base of the world's timed effects: the game keeps them in a list and updates each once a
// tick; they end by removing themselves from their scene.
#pragma once

#include <cstdint>

class GEEscena;

class EfectoMundo {
public:
    EfectoMundo() = default;
    virtual ~EfectoMundo() = default;
    EfectoMundo(const EfectoMundo&) = delete;
    EfectoMundo& operator=(const EfectoMundo&) = delete;

    virtual void Quita() {}
    virtual void Update() {}
    bool IsActivo() const { return escena != nullptr; }

    GEEscena* escena = nullptr;
    int32_t ticks = 0;
};
