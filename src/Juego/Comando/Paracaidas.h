// The parachute of one character coming down: the canopy above it and its shadow on the floor,
// and the folded canopy left on the ground after landing.
#pragma once

#include <cstdint>
#include <memory>

class Bicho;
class PoligonoSuelo;
class RepresentacionObjeto;
class StreamGrabacion;

class Paracaidas {
public:
    // The heading a character takes on jumping (binary angle, -139 degrees).
    static constexpr uint32_t kAnguloSalto = 0x9D27D27Eu;
    static constexpr float kEscalaMinima = 0.05f;
    // The shadow shrinks to its minimum over this height.
    static constexpr float kAlturaSombra = 600.0f;

    Paracaidas();
    ~Paracaidas();
    Paracaidas(const Paracaidas&) = delete;
    Paracaidas& operator=(const Paracaidas&) = delete;

    // Canopy at the given height above the character, shadow on the floor under it; the character
    // turns to the jump heading.
    void Inicia(Bicho* b, float alturaDosel);
    // Each tick until landing: both sprites follow the character; the shadow grows as it nears
    // the floor.
    void Update();
    // Landed: the canopy and shadow go and the folded canopy lies under the character.
    void Termina();
    // The sprites go and the parachute is no longer active.
    void Release();
    // Polygon, character, the 20 plain bytes, then each sprite as a presence word and its own
    // block. 1 as soon as a reference, a sprite or the stream fails.
    int Serializa(int grabar, StreamGrabacion* s);

    // The shadow's scale for a character dz above the floor.
    static float EscalaSombra(float dz);

    PoligonoSuelo* sector = nullptr;
    Bicho* bicho = nullptr;
    uint8_t activo = 0;
    uint8_t aterrizado = 0;
    // Saved as they lie; nothing reads them.
    int32_t palabras[3] = {};
    float altura = 0;
    float escalaSombra = kEscalaMinima;
    std::unique_ptr<RepresentacionObjeto> dosel;
    std::unique_ptr<RepresentacionObjeto> sombra;

private:
    void LiberaSprites();
};
