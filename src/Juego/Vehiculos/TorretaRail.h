// Turns the turret of a vehicle on a rail patrol: every aim becomes the vehicle's turn event with
// the angle relative to its heading, and the helper waits until the vehicle's turret stops. The
// turret's present angle is read from the vehicle's kind data (its turn control).
#pragma once

#include <cstdint>

class Bicho;
class ControlGiro;
class StreamGrabacion;

class TorretaRail {
public:
    // The vehicle's events: turn the turret ({relative angle, speed}), stop it.
    static constexpr int32_t kEventoGira = 13;
    static constexpr int32_t kEventoPara = 14;
    static constexpr float kVelocidadGiro = 5.0f;
    // On target within 7 degrees.
    static constexpr uint32_t kMargenObjetivo = 83513252;
    enum : int32_t { QUIETA = 0, GIRANDO = 1 };
    enum : int32_t { HECHO = 1, EN_CURSO = 3 };
    enum : int32_t { NINGUNO = 0, A_ANGULO = 1, A_POSICION = 3, A_OBJETO = 4, A_REPOSO = 5 };

    // What the vehicle gets with the turn event.
    struct Giro {
        uint32_t angulo = 0;
        float velocidad = kVelocidadGiro;
    };

    // The vehicle and, when it has one, the entity that shows its turret; 0.
    int Init(Bicho* vehiculo, Bicho* parte);
    void Release();

    void GiraA(uint32_t local, uint8_t seguir);
    void ApuntarAnguloMundo(uint32_t mundo, uint8_t seguir);
    void ApuntarABicho(const float* posicion, uint8_t seguir);
    void ApuntarAPos(const float* posicion, uint8_t seguir);
    void ApuntarAObjeto(const Bicho* objeto, uint8_t seguir);
    // Takes the turret's present angle as its rest angle.
    void Centrar();
    // Turns the turret back to its rest angle.
    void Disparar();
    void Update();
    void Stop();
    // Whether the turret points at the entity within 7 degrees.
    bool EnObjetivo(const Bicho* objetivo) const;

    // The turret's angle relative to the vehicle; 0 without a turn control.
    uint32_t GetAnguloActual() const;
    int32_t GetResultado() const { return resultado; }

    // Loaded byte, then state, keep-turning byte, result, kind, vehicle, turret part, rest angle
    // and centring byte. 0, or 1 when the block is bad.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    uint8_t seguir = 0;
    int32_t estado = QUIETA;
    int32_t resultado = HECHO;
    int32_t tipo = NINGUNO;
    Bicho* vehiculo = nullptr;
    Bicho* parte = nullptr;
    uint32_t anguloReposo = 0;
    uint8_t centrando = 0;

private:
    const ControlGiro* Control() const;
    void Gira(uint32_t relativo, int32_t tipoNuevo, uint8_t seguirNuevo);
    uint32_t RelativoAPunto(const float* p) const;
};
