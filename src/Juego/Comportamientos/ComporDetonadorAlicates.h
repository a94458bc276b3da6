// A detonator with a blinking light: a character cuts it with pliers, which disarms it, puts the
// light out and fires its mission event.
#pragma once

#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <memory>

class EfectoEscenario;

class ComporDetonadorAlicates : public Compor {
public:
    // Detonator bit of the entity's flagsControl, the word the pliers action tests.
    static constexpr uint32_t kBitDetonador = 0x8000;
    static constexpr int32_t kFlagsLuz = 5;
    static constexpr float kTamanoLuz = 10.0f;

    ComporDetonadorAlicates();
    ~ComporDetonadorAlicates() override;
    void Libera() override;
    // EVENTO_AL_DESACTIVARSE (four characters), POS_LUZ [ .XYZ ( x y z ) .ESC name ]: the light's
    // floor is looked up in that scenario's sector. Armed.
    int Init(NodoMsb* parametros) override;
    // The detonator bit, then the light: at the entity when POS_LUZ named no floor. A light that
    // cannot start is left out.
    int SetBicho(Bicho* dueno) override;
    // The light blinks.
    void Update() override;
    // 46: cut with pliers.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, armed byte, event, light position, a presence word and the light's block.
    int Serializa(int grabar, StreamGrabacion* s) override;

    EfectoEscenario* GetLuz() const { return luz.get(); }

    uint8_t armado = 0;
    int32_t evento = 0;
    PosMundo posLuz;

private:
    void Limpia();

    std::unique_ptr<EfectoEscenario> luz;
};
