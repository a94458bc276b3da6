// What the world tells the viewers above it, without waiting for an answer: a scenario whose
// colours changed is drawn again, and an explosion shakes the viewers on its scenario. The game
// screen sets them; nothing happens while they are unset, and the world reads nothing back.
#pragma once

#include <cstdint>

struct AvisosVisores {
    virtual void MarcaRedibujo(int32_t) {}
    virtual void Tiembla(int32_t, const float*) {}
    virtual ~AvisosVisores() = default;
};

void SetAvisosVisores(AvisosVisores* avisos);
AvisosVisores* GetAvisosVisores();
