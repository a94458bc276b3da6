// Demo mode (section MODODEMO): a mission that may go on after its success conditions are met,
// launching an event instead of the success screen and pausing the end check for a while.
#pragma once

#include <cstdint>

class Mision;
class NodoMsb;
class StreamGrabacion;

class ModoDemo {
public:
    // Always 0.
    int Load(const NodoMsb* nodo);
    // Launches the start event through the mission (when given) and starts the countdown.
    void Arranca(Mision* mision);
    void Tick();
    void Clear() { *this = ModoDemo{}; }
    // The 20 bytes as saved.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    uint8_t corriendo = 0;
    uint8_t terminado = 0;
    uint8_t activo = 0;
    uint8_t hayEventoInicio = 0;
    int32_t tiempo = 0;
    int32_t cuenta = 0;
    int32_t eventoInicio = 0;
};
