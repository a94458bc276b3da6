// The map's fixed particle emitters (fountains, splashes, sparks, steam): read from the mission's
// PARTICULAS section, stepped every world tick and released with the world. Nothing is saved: a
// saved game's load releases them with the scenes.
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"

#include <cstdint>
#include <memory>

class NodoMsb;

class GestorParticulas {
public:
    GestorParticulas() = default;
    ~GestorParticulas() { Libera(); }
    GestorParticulas(const GestorParticulas&) = delete;
    GestorParticulas& operator=(const GestorParticulas&) = delete;

    // Reads every emitter block of the section in order. A bad block (unknown scenario, a position
    // that is not three numbers, no hoses, an emitter that cannot be made) is said on standard
    // error and left unmade; the others run. Always 0: a bad section never stops a mission.
    int Load(const NodoMsb* seccion);
    // Steps every emitter that was made, while any was.
    void Update();
    // Releases every emitter and empties the list.
    void Libera();

    bool IsActivo() const { return activo != 0; }
    int32_t GetNumEmisores() const { return numEmisores; }
    // Null past the end; an emitter whose block was bad is there but not made.
    const EmisorParticulas* GetEmisor(int32_t i) const;

private:
    // 0, or 1 with the reason in "motivo".
    int LoadEmisor(const NodoMsb* nodo, EmisorParticulas& e, const char*& motivo);

    uint8_t activo = 0;
    std::unique_ptr<EmisorParticulas[]> emisores;
    int32_t numEmisores = 0;
};
