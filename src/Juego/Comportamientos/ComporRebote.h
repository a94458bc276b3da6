// A piece of debris thrown by an explosion: its graphic follows the entity that its bouncing motor
// moves, is left lying when the motor stops, and goes from the world after lying still a while.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <memory>

class ObjetoGrafico;

class ComporRebote : public Compor {
public:
    enum : int32_t { kMoviendo = 0, kTirado = 1 };
    static constexpr int32_t kLargoAnimacion = 40;
    static constexpr int32_t kLadoCilindro = 10;
    // Ticks a piece lies still before the world removes it (ten seconds of play).
    static constexpr int32_t kTicksTirado = 250;

    ComporRebote();
    ~ComporRebote() override;
    void Libera() override;
    // Made by code: released, moving, with that model, and active without a description.
    void Reinicia(const char* animacion);
    // Builds the graphic from the model name at the entity's place.
    int SetBicho(Bicho* dueno) override;
    void Update() override;
    // The frame's block, the state, the name, the graphic's fields, its own block and the ticks lying.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t estado = kMoviendo;
    char animacion[kLargoAnimacion] = {};
    // Ticks lain still so far, up to kTicksTirado.
    int32_t ticksTirado = 0;
    std::unique_ptr<ObjetoGrafico> grafico;

private:
    void Limpia();
    // The graphic at the entity's position and heading plus half a turn.
    void SigueBicho();
};
