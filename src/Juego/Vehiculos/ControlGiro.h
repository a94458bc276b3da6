// The turn of one angle of a vehicle part (a turret, a gun): it accelerates to a top speed, brakes
// to a stop before turning back, chases a target angle within a tolerance or turns freely while a
// turn key is held.
#pragma once

#include <cstdint>

class StreamGrabacion;

class ControlGiro {
public:
    enum : int32_t { PARADO = 0, A_OBJETIVO = 1, LIBRE = 2 };

    void Reset();
    // Cleared at that angle and loaded; 0.
    int Init(uint32_t angulo);
    void Release() { cargado = 0; }
    // The angle, the top speed and acceleration in degrees a tick, the tolerance in degrees; 0.
    int SetLimites(uint32_t angulo, float velMaxGrados, float acelGrados, float toleranciaGrados);
    // Turns to the target; the shorter way round when corto is 1, the other way when 0.
    void SetObjetivo(const uint32_t& objetivo, int corto);
    // A free turn toward larger or smaller angles, kept while repeated every second tick.
    void GiraMas() { GiraLibre(1); }
    void GiraMenos() { GiraLibre(0); }
    void Stop() { modo = PARADO; }
    void Update();
    uint32_t GetAngulo() const { return angulo; }
    int32_t GetModo() const { return modo; }
    // The loaded byte, then 34 bytes when it is 1; 0, or 1 when the stream failed.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t modo = PARADO;
    uint32_t angulo = 0;
    uint32_t velocidad = 0;
    uint8_t frenando = 0;
    float tolerancia = 1.0f;
    uint32_t objetivo = 0;
    uint32_t velMax = 0;
    uint32_t aceleracion = 0;
    uint8_t direccion = 1;
    uint8_t retencion = 0;

private:
    void GiraLibre(uint8_t dir);
    void Paso();
};
