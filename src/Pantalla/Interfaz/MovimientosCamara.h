// Camera moves that last several ticks, owned and stepped by a viewer: the travel to a point or
// after an entity, the smooth turn, and the zoom transitions out and in.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <array>
#include <cstdint>
#include <vector>

class Bicho;
class StreamGrabacion;
class Visor;

class ViajeCamara {
public:
    void Start(Visor* v, float x, float y, float aceleracion, float velocidadMaxima);
    void StartSigue(Visor* v, Bicho* b, float aceleracion, float velocidadMaxima);
    // Stands still for 10 ticks.
    void Pausa() {
        pausa = 10;
        velocidad = 0.0f;
    }
    // One tick; true when a travel to a point landed or could not move (a follow never ends).
    bool Update();
    Bicho* GetBicho() const;
    bool IsSiguiendo() const { return GetBicho() != nullptr; }
    void SetObjetivo(float x, float y) { objetivo[0] = x, objetivo[1] = y; }
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activo = 0;
    Visor* visor = nullptr;
    RefSegura bicho;
    float objetivo[2] = {};
    int32_t pausa = 0;
    float aceleracion = 0.0f, velocidadMaxima = 0.0f, velocidad = 0.0f;
};

// A smooth turn and tilt toward target angles (binary), at a speed in degrees per tick.
class GiroCamara {
public:
    void Start(Visor* v, float aceleracion, float velocidadMaxima, uint32_t giro, uint32_t inclinacion);
    // Toward the scenario's angle preset nearest to the current angles.
    void StartPreset(Visor* v, float aceleracion, float velocidadMaxima);
    // true when both angles landed.
    bool Update();

    uint8_t activo = 0;
    Visor* visor = nullptr;
    uint32_t giro = 0, inclinacion = 0;
    uint8_t giroHecho = 0, inclinacionHecha = 0;
    float aceleracion = 0.0f, velocidadMaxima = 0.0f, velocidad = 0.0f;
};

// The preset (turn, tilt in degrees) nearest to the given angles: smallest sum of differences the
// shorter way round; standing on one gives the next. Without presets four at 0, 90, 180, 270.
void PresetCercano(const std::vector<std::array<float, 2>>& presets, float giro, float inclinacion, float& g, float& i);

// A zoom transition: a level one steps by its factor a number of times and then lands on the
// level; a free one steps until it passes the final zoom.
class TransicionZoom {
public:
    explicit TransicionZoom(bool alejando) : alejando_(alejando) {}
    void StartNivel(Visor* v, float inicio, float final, float factor, int32_t pasos, int32_t tipo);
    void Start(Visor* v, float inicio, float final, float factor, int32_t tipo);
    // One tick; true when the final zoom is reached.
    bool Update();

    uint8_t activo = 0;
    int32_t tipo = 0;
    int32_t pasos = 0;
    float zoom = 1.0f, final = 1.0f, factor = 1.0f;
    Visor* visor = nullptr;
    int32_t pausa = 0;
    uint8_t libre = 0, terminada = 0, esperando = 0;

private:
    bool alejando_;
};

class TransicionZoomFuera : public TransicionZoom {
public:
    TransicionZoomFuera() : TransicionZoom(true) {}
};

class TransicionZoomDentro : public TransicionZoom {
public:
    TransicionZoomDentro() : TransicionZoom(false) {}
};
