// An animated 3D model in a menu screen: it loads the model, tints its paper sheet and copies the
// screen onto it, plays the model's animations, renders the model into an image of its own and
// draws that image.
#pragma once

#include "EngineGrafico/Animacion/GERenderModelo.h"

#include <cstdint>
#include <memory>

class GEAnimacion3d;
class GEAreaDibujo;
class GEBitmap;
class GECanalAnimacion3d;
class GEDatosAnimacion3d;
class GETransformacionColor;

class AnimacionMenu {
public:
    AnimacionMenu();
    ~AnimacionMenu();
    AnimacionMenu(const AnimacionMenu&) = delete;
    AnimacionMenu& operator=(const AnimacionMenu&) = delete;

    // Loads the model (none for an empty path or a file that does not load); with captura the
    // current screen goes onto the model's "HOJA.BMP" sheet. Starts animation 0 at frame 0
    // running backward and renders once. Always 0.
    int Init(const char* ruta, bool captura);
    // Advances the first channel (and a blend's second) by paso; renders when the frame moved or
    // when forced.
    void Actualiza(bool forzar, float paso);
    // The rendered image with its hot point (the model's origin) at (x, y); nothing before the
    // first render or when the model shows nothing.
    void Draw(GEAreaDibujo& area, int32_t x, int32_t y) const;
    // Starts animation i on the first channel (inicio -1: its first frame forward, its last
    // backward); 0, or 1 without a model or such an animation.
    int SetAnimacion(int32_t i, float inicio, bool adelante);
    // As SetAnimacion from the first channel's current frame.
    int SetAnimacionB(int32_t i, bool adelante);
    // The first channel stands on its last frame; true without a model, an animation or frames, so
    // that nothing waits on an animation that cannot play.
    bool IsFin() const;
    // Puts the first channel on the last frame of its sequence.
    void Salta();
    void Libera();

    bool IsModeloCargado() const { return modelo != nullptr; }
    // The last render, null when there is none.
    const GEBitmap* GetImagen() const { return imagen.get(); }
    GEAnimacion3d* GetAnimacion() const { return animacion.get(); }
    // The sheet's texels (256 x 256 bytes), null when the model has no "HOJA.BMP" of that size.
    uint8_t* GetHoja() const { return hoja; }

    uint8_t inicializado = 0;
    float velocidad = 1.0f;
    int32_t numRenders = 0;

    // The model's paper sheet: 256 x 256 bytes, 8 bits per pixel.
    static constexpr int32_t kLadoHoja = 256;
    // How far in front of the model the camera stands.
    static constexpr float kDistancia = 27.0f;

    // Moves the channel by the step (backward when it runs backward) through its chained
    // sequences and their loop, ping-pong and stop rules; returns the new frame.
    static float Avanza(GECanalAnimacion3d& canal, float paso);
    // The channel stands on the last frame of its sequence (frame -1 without one).
    static bool IsFin(const GECanalAnimacion3d& canal);

    // Reduces a screen of 5:6:5 pixels (pasoFila pixels from one row to the next) to an 8-bit
    // grey picture a third as wide and half as high, and copies it centred onto the sheet;
    // whatever a screen larger than 768 x 512 would put outside the sheet is cut.
    static void CapturaEnHoja(const uint16_t* pixeles, int32_t ancho, int32_t alto, int32_t pasoFila, uint8_t* hoja);
    // The sheet's tint: grey through four curves, one per channel selection 1, 2, 4 and 7.
    static bool CreaTintaHoja(GETransformacionColor& tinta);

private:
    void Renderiza();

    std::unique_ptr<GEBitmap> imagen;
    std::unique_ptr<GEDatosAnimacion3d> modelo;
    std::unique_ptr<GEAnimacion3d> animacion;
    uint8_t* hoja = nullptr;
    GERenderModelo render;
};
