// "rlcS" sprite sets: a named run of "rlc " frames with a drawing offset, a frame position that
// its owner moves and a loop mode (clamp, ping-pong, wrap).
#pragma once

#include "EngineGrafico/GEBitmapRLC.h"
#include "utils/CArrayDin.h"

#include <cstdint>

class Fichero;

class GESpriteRLCS {
public:
    enum { BUCLE_LIMITE = 0, BUCLE_IDA_VUELTA = 1, BUCLE_CICLICO = 2 };
    static constexpr uint32_t kCabecera = 48;
    static constexpr uint32_t kNombre = 32;

    GESpriteRLCS() = default;
    ~GESpriteRLCS() { Libera(); }
    GESpriteRLCS(GESpriteRLCS&& o) noexcept;
    GESpriteRLCS(const GESpriteRLCS&) = delete;
    GESpriteRLCS& operator=(const GESpriteRLCS&) = delete;

    // One set at the stream's position; 0, or 1 with the set unloaded.
    int Carga(Fichero* f);
    void Libera();
    // Always true; copy out only while loaded.
    bool GetFrame(float& posicion, int32_t& modo) const;
    bool SetFrame(float posicion, int32_t modo);
    // The frame the position shows in the loop mode; -1 when not loaded.
    int32_t GetIndiceFrame() const;
    // Null when not loaded or the index lies outside the frames.
    GEBitmapRLC* GetBitmapActual();
    int32_t GetNumFrames() const { return cargado ? frames.GetNumElementos() : 0; }

    uint8_t cargado = 0;
    char nombre[kNombre] = {};
    CArrayDin<GEBitmapRLC> frames;
    float offsetX = 0.0f, offsetY = 0.0f;
    float posicion = 0.0f;
    int32_t modoBucle = BUCLE_LIMITE;
};
