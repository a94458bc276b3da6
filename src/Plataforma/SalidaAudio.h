// The audio output: an SDL audio device whose callback pulls 16-bit stereo frames from a mixer.
#pragma once

#include <cstdint>

class MezcladorAudio;

class SalidaAudio {
public:
    SalidaAudio() = default;
    ~SalidaAudio() { Cierra(); }
    SalidaAudio(const SalidaAudio&) = delete;
    SalidaAudio& operator=(const SalidaAudio&) = delete;

    // Opens the default device at the mixer's rate and starts pulling; 0 on success, 1 when
    // there is no audio driver or device.
    int Abre(MezcladorAudio* mezclador);
    void Cierra();
    bool IsAbierta() const { return dispositivo_ != 0; }

private:
    uint32_t dispositivo_ = 0;
    bool subsistema_ = false;
};
