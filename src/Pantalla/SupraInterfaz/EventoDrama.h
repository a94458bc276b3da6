// One dramatic event: what the dramatic viewer is to show (a character at a passage, watching a
// soldier, out of sight, or a fixed camera shot) and its saved block.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;
struct ElementoInterfaz;

// A camera shot as the callers fill it.
struct PlanoCamara {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    int32_t escenario = 0;
    uint32_t giro = 0;
    uint32_t inclinacion = 0;
    float zoom = 1.0f;
};

struct EventoDrama {
    enum : int32_t {
        VENTANA_PRISMATICOS = 1,
        ACCION = 2,
        ACCION_ADELANTADA = 3,
        APUNTADO = 4,
        FUERA_DE_VISTA = 5,
        OBSERVADO = 6,
        OBSERVADO_DUMMY = 7,
        CAMARA = 8,
    };

    EventoDrama() = default;
    EventoDrama(const EventoDrama& otro) { *this = otro; }
    EventoDrama& operator=(const EventoDrama& otro);

    Bicho* GetBicho() const;
    Bicho* GetObjetivo() const;
    void SetBicho(Bicho* b);
    void SetObjetivo(Bicho* b);
    // Kind 0, id -1, everything else cleared.
    void Limpia();

    // The block: kind, id, the entity-event byte, then "INFO", the entity event's references and
    // element name or the shot's position and camera, and "INFO". 0, or 1 when the stream failed.
    int Serializa(int grabar, StreamGrabacion* s);

    int32_t tipo = 0;
    int32_t id = -1;
    uint8_t deBicho = 0;
    // Entity events: safe references, so an event of a removed entity reads null.
    RefSegura bicho, objetivo;
    ElementoInterfaz* elemento = nullptr;
    // Camera shots.
    PlanoCamara plano;
};
