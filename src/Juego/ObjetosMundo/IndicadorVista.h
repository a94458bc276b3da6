// The view indicator: follows one chosen character's vision so that its area can be drawn.
#pragma once

#include <cstdint>

class Bicho;
class StreamGrabacion;

class IndicadorVista {
public:
    // No character.
    int Init();
    // A new clipping part; loaded.
    int Reset();
    void Release();
    void ReleaseB() {}
    // Switches the watched character; one without an active vision of kind 1 is not taken.
    void SetBicho(Bicho* b);
    // Forgets a character whose vision is no longer active.
    void Update();
    Bicho* GetBicho() const { return bicho; }
    // The scenario of the watched character, or -1.
    int32_t GetEscenario() const;
    bool IsCargado() const { return cargado != 0; }
    // Loaded byte; when loaded the watched character. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

private:
    uint8_t cargado = 0;
    Bicho* bicho = nullptr;
};
