// A campfire: four flame sprites in one scene object at the entity's place.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <memory>

class GEEfectoSprites;
class GEObjeto3D;

class ComporFogata : public Compor {
public:
    static constexpr int32_t kNumLlamas = 4;

    ComporFogata();
    ~ComporFogata() override;
    void Libera() override;
    int Init(NodoMsb* parametros) override;
    // Type code, no item data.
    int SetBicho(Bicho* dueno) override;
    // Both take the entity's place and build the flames when its scenario has a scene.
    void PostInit() override;
    void PostCargaPartida() override;
    // While the scenario is shown the four flames step.
    void Update() override;
    // The frame's block, two words and the position (20 bytes).
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t palabras[2] = {};
    float pos[3] = {};
    GEObjeto3D* objeto = nullptr;
    int32_t escenarioObjeto = -1;
    std::unique_ptr<GEEfectoSprites> llamas[kNumLlamas];

private:
    void Construye();
    void LiberaGraficos();
};
