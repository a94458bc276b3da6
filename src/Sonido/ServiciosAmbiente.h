// What the storm ambience asks of the game: whether a message is shown, what the main viewer shows,
// and the game layer's sound functions. The game sets it at start-up; without one the storm runs
// its curves silently.
#pragma once

#include <cstdint>

struct ServiciosAmbiente {
    // The application shows a message (its state 10).
    virtual bool IsMensajeEnPantalla() const = 0;
    // The main viewer shows the scenario.
    virtual bool IsEscenarioVisible(int32_t escenario) const = 0;
    virtual int PrecargaSonido(int32_t clave) = 0;
    virtual int32_t PlaySonidoEscenario(int32_t clave, int32_t escenario, int32_t categoria, float volumen,
                                        float pan) = 0;
    virtual int32_t PlaySonidoLoopEscenario(int32_t clave, int32_t escenario, int32_t categoria, float volumen,
                                            float pan) = 0;
    virtual void SetVolumenSonidoLoop(int32_t id, float volumen) = 0;
    virtual void SetFrecuenciaSonidoLoop(int32_t id, float factor) = 0;
    virtual void StopSonidoLoop(int32_t id) = 0;
    virtual ~ServiciosAmbiente() = default;
};

extern ServiciosAmbiente* g_ServiciosAmbiente;
